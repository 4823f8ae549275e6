#!/usr/bin/python3
"""An LCD clock and a message sign in a window of the Tarnwick automation
server, driven from Python (python3-dbus). The clock ticks every second; the
script ends when the sign reports that it has finished, with the signal
DorvelElectronicDisplay_Finished. Objects are created with keep=False, so
they go when this script ends.

Usage: lcd_clock.py [--message TEXT] [--interval MS] [--picture FILE.png] [--timeout SECONDS]
"""
import argparse
import sys
import time

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

SERVICE = "org.tarnwick.Tarnwick95"
PREFIX = "org.tarnwick.Tarnwick95."


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--message", default="Tarnwick 95 on the bus")
    parser.add_argument("--picture", help="save the window as a picture when the sign has finished")
    # A new sign steps every millisecond, too fast to read.
    parser.add_argument("--interval", type=int, default=30, help="milliseconds between scroll steps (default 30)")
    parser.add_argument("--timeout", type=float, default=60,
                        help="give up, with status 1, after this many seconds (default 60)")
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    factory = dbus.Interface(bus.get_object(SERVICE, "/org/tarnwick/Tarnwick95"), PREFIX + "Factory")

    def obj(path):
        return bus.get_object(SERVICE, path)

    def props(path, interface):
        proxy = obj(path)
        return lambda name, value: proxy.Set(PREFIX + interface, name, value,
                                             dbus_interface="org.freedesktop.DBus.Properties")

    form = factory.CreateForm(False)
    hosted = dbus.Interface(obj(form), PREFIX + "HostedForm")
    clock_box = hosted.AddControl("PictureBox", "picClock")
    sign_box = hosted.AddControl("PictureBox", "picSign")

    set_form = props(form, "Form")
    set_form("Caption", "Tarnwick clock")
    set_form("Width", dbus.Double(5460))
    set_form("Height", dbus.Double(1920))
    for path, top in ((clock_box, 60), (sign_box, 600)):
        dbus.Interface(obj(path), PREFIX + "PictureBox").Move(
            dbus.Double(60), dbus.Double(top), dbus.Double(5220), dbus.Double(480))

    clock = factory.CreateObject("Tarnwick.CLCD", False)
    set_clock = props(clock, "_CLCD")
    set_clock("Container", dbus.ObjectPath(clock_box))
    set_clock("AutoSize", dbus.Int16(2))
    set_clock("Alignment", dbus.Int16(2))
    set_clock("BlinkColon", True)
    set_clock("ForeColor", dbus.Int32(0x00FF00))

    sign = factory.CreateObject("Tarnwick.CElectronicDisplay", False)
    set_sign = props(sign, "_CElectronicDisplay")
    set_sign("Container", dbus.ObjectPath(sign_box))
    set_sign("NotifyWhenFinished", True)
    set_sign("NotifyDelay", dbus.Int16(1))
    set_sign("Interval", dbus.Int16(options.interval))

    loop = GLib.MainLoop()
    outcome = {"status": 1}

    def tick():
        set_clock("Caption", time.strftime("%H:%M:%S"))
        return True

    def finished(display):
        print("the sign has finished:", display)
        if options.picture:
            dbus.Interface(obj(form), PREFIX + "Surface").SavePicture(options.picture)
        outcome["status"] = 0
        loop.quit()

    def error(number, source, description):
        print("the sign raised %d (%s): %s" % (number, source, description))
        loop.quit()

    bus.add_signal_receiver(finished, "DorvelElectronicDisplay_Finished", PREFIX + "HostedForm", SERVICE, form)
    bus.add_signal_receiver(error, "AutomationError", PREFIX + "Dispatch", SERVICE, sign)
    tick()
    GLib.timeout_add(1000, tick)
    def give_up():
        print("the sign has not finished after %g s" % options.timeout, file=sys.stderr)
        loop.quit()

    GLib.timeout_add(int(options.timeout * 1000), give_up)
    dbus.Interface(obj(form), PREFIX + "Form").Show()
    set_sign("Caption", options.message)
    loop.run()
    return outcome["status"]


if __name__ == "__main__":
    sys.exit(main())
