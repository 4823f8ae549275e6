#!/usr/bin/python3
"""A C3D percentage meter rendered off-screen by the Tarnwick automation
server and saved as a picture: the form is never shown, so this works on a
server started with --no-window and no display at all.

Usage: meter.py PERCENT PICTURE.png
"""
import sys

import dbus

SERVICE = "org.tarnwick.Tarnwick95"
PREFIX = "org.tarnwick.Tarnwick95."


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    percent, picture = int(sys.argv[1]), sys.argv[2]
    bus = dbus.SessionBus()
    factory = dbus.Interface(bus.get_object(SERVICE, "/org/tarnwick/Tarnwick95"), PREFIX + "Factory")
    properties = "org.freedesktop.DBus.Properties"

    form = factory.CreateForm(False)
    form_object = bus.get_object(SERVICE, form)
    form_object.Set(PREFIX + "Form", "Width", dbus.Double(3240), dbus_interface=properties)
    form_object.Set(PREFIX + "Form", "Height", dbus.Double(885), dbus_interface=properties)
    label = dbus.Interface(form_object, PREFIX + "HostedForm").AddControl("Label", "lblLoad")
    dbus.Interface(bus.get_object(SERVICE, label), PREFIX + "Label").Move(
        dbus.Double(120), dbus.Double(120), dbus.Double(2880), dbus.Double(240))

    meter = bus.get_object(SERVICE, factory.CreateObject("Tarnwick.C3D", False))
    meter.Set(PREFIX + "_C3D", "FillColor", dbus.Int32(0x00C000 if percent <= 70 else 0x0000FF),
              dbus_interface=properties)
    # A typed call: the label's path stands for the control.
    dbus.Interface(meter, PREFIX + "_C3D").PercentMeter(dbus.ObjectPath(label), dbus.Int16(percent))
    dbus.Interface(form_object, PREFIX + "Surface").SavePicture(picture)
    print("saved", picture)


if __name__ == "__main__":
    main()
