#!/usr/bin/python3
"""The monitor as a screen reader meets it, through the desktop's
accessibility bus: its tree in both layouts, a read-out's text, a meter's
value, the buttons pressed through their action and from the keyboard.

Run with the monitor started on DISPLAY with the bus of
DBUS_SESSION_BUS_ADDRESS. With --layer-at X,Y the monitor is a layer of a
Wayland desktop whose top-left corner is at X,Y: the walk checks the frame is
there and leaves out the X11 keyboard. With --box it walks the message box of a
failed save instead, and presses its OK. Exits 0 when every check holds (the last press,
"X", ends the monitor), 1 after the first that fails, 77 without pyatspi.
"""
import re
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("python3-pyatspi is not installed")
    sys.exit(77)


def fail(message):
    print(message)
    sys.exit(1)


def eventually(probe, seconds=20):
    """The probe's first true answer, asked until the time is up; None then."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            answer = probe()
            if answer:
                return answer
        except Exception:  # an object gone between two calls: ask again
            pass
        time.sleep(0.1)
    return None


def monitor_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        for j in range(application.childCount if application else 0):
            window = application.getChildAtIndex(j)
            if window.name == "Tarnwick 95" and window.getRoleName() == "frame":
                return window
    return None


def children(frame):
    return [frame.getChildAtIndex(i) for i in range(frame.childCount)]


def child(frame, role, name):
    for each in children(frame):
        if each.getRoleName() == role and each.name == name:
            return each
    return None


def readout(frame, name):
    """The read-out named so: a label with a text, not the heading above it."""
    for each in children(frame):
        if each.getRoleName() == "label" and each.name == name and "Text" in pyatspi.listInterfaces(each):
            return each
    return None


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def inside(frame, accessible):
    outer = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.width > 0 and box.height > 0 and box.x >= outer.x and box.y >= outer.y
            and box.x + box.width <= outer.x + outer.width and box.y + box.height <= outer.y + outer.height)


def press(frame, name, ends_program=False):
    button = child(frame, "push button", name)
    if button is None:
        fail("no button %r among %s" % (name, [c.name for c in children(frame)]))
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["Press"]:
        fail("button %r offers %s" % (name, names))
    try:
        action.doAction(0)
    except Exception as error:
        # A press that ends the program may end it before its answer leaves;
        # the test then reads how the program ended.
        if not (ends_program and "disconnected" in str(error)):
            raise


def box_of_a_failed_save():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        for window in children(application) if application else []:
            if window.name == "Tarnwick" and window.getRoleName() == "alert":
                return window
    return None


# The box is an alert titled with the product's name, modal, and says its
# icon, its whole text and its button, which has the focus.
if sys.argv[1:2] == ["--box"]:
    box = eventually(box_of_a_failed_save)
    if box is None:
        desktop = pyatspi.Registry.getDesktop(0)
        shown = [(a.name, [(w.getRoleName(), w.name) for w in children(a)]) for a in children(desktop) if a]
        fail("no alert named 'Tarnwick' on the accessibility bus: %s" % shown)
    if not box.getState().contains(pyatspi.STATE_MODAL):
        fail("the box is not modal")
    heard = [(c.getRoleName(), c.name) for c in children(box)]
    if len(heard) != 3 or heard[0] != ("image", "Warning") or heard[2] != ("push button", "OK"):
        fail("the box says %s" % heard)
    text = children(box)[1]
    if text.getRoleName() != "label" or not text.name.startswith("Cannot save the window settings to "):
        fail("the box's text: %s" % (heard[1],))
    if text_of(text) != text.name:
        fail("the box's text reads %r under the name %r" % (text_of(text), text.name))
    if not eventually(lambda: child(box, "push button", "OK").getState().contains(pyatspi.STATE_FOCUSED), 5):
        fail("OK does not have the focus")
    press(box, "OK", ends_program=True)
    print("ok")
    sys.exit(0)

layer_at = None
if sys.argv[1:2] == ["--layer-at"]:
    layer_at = tuple(int(n) for n in sys.argv[2].split(","))

frame = eventually(monitor_frame)
if frame is None:
    desktop = pyatspi.Registry.getDesktop(0)
    shown = [(a.name, [(w.getRoleName(), w.name) for w in children(a)]) for a in children(desktop) if a]
    fail("no frame named 'Tarnwick 95' on the accessibility bus: %s" % shown)
if layer_at is not None:
    corner = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (corner.x, corner.y) != layer_at or not frame.getState().contains(pyatspi.STATE_SHOWING):
        fail("the layer's frame is at %d,%d %dx%d, showing: %s" % (corner.x, corner.y, corner.width, corner.height,
                                                                   frame.getState().contains(pyatspi.STATE_SHOWING)))

# The compact layout: three buttons, four headings, four meters.
compact = eventually(lambda: children(frame) if frame.childCount == 11 else None)
if compact is None:
    fail("compact layout: %d children: %s" % (frame.childCount, [(c.getRoleName(), c.name) for c in children(frame)]))
if [c.name for c in compact[:3]] != ["E", "O", "X"]:
    fail("the buttons come first, left to right: %s" % [c.name for c in compact])
if child(frame, "push button", "E").description != "Show every read-out":
    fail("E's description: %r" % child(frame, "push button", "E").description)
meter = child(frame, "progress bar", "Physical Memory Load")
if meter is None:
    fail("no meter 'Physical Memory Load'")
value = meter.queryValue()
if not (value.minimumValue == 0 and value.maximumValue == 100 and 0 <= value.currentValue <= 100):
    fail("meter value %s of %s..%s" % (value.currentValue, value.minimumValue, value.maximumValue))
if not all(inside(frame, c) for c in compact):
    fail("a child lies outside the window")

# "E" pressed through its action: the tree grows to the full layout.
press(frame, "E")
free = eventually(lambda: readout(frame, "Free Physical Memory") if frame.childCount > 11 else None)
if free is None:
    fail("after E: %s" % [(c.getRoleName(), c.name) for c in children(frame)])
figure = text_of(free)
if not re.fullmatch(r"[0-9]+", figure):
    fail("Free Physical Memory reads %r" % figure)
clock = readout(frame, "Time")
if clock is None or not re.fullmatch(r"[0-9]{2}.[0-9]{2}.[0-9]{2}", text_of(clock)):
    fail("the clock reads %r" % (text_of(clock) if clock else None))
if child(frame, "push button", "C") is None or child(frame, "push button", "C").description != "Compact layout":
    fail("E did not become C: %s" % [c.name for c in children(frame)])
# Three buttons, twelve headings, four meters, six identification labels,
# eight read-outs and the refresh indicator.
if frame.childCount != 34:
    fail("full layout: %d children: %s" % (frame.childCount, [(c.getRoleName(), c.name) for c in children(frame)]))

if layer_at is not None:
    press(frame, "X", ends_program=True)
    print("ok")
    sys.exit(0)

# Tab and Space from the keyboard: the focus moves from "C" to "O", which
# keeps the window above others and becomes "F".
window = subprocess.run(["xdotool", "search", "--name", "^Tarnwick 95$"], capture_output=True, text=True).stdout.split()
if not window:
    fail("no X window named 'Tarnwick 95'")
subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=False)
subprocess.run(["xdotool", "key", "--window", window[0], "Tab", "space"], check=True)
above = eventually(lambda: child(frame, "push button", "F"))
if above is None:
    fail("Tab and Space did not press O: %s" % [c.name for c in children(frame)])
if not eventually(lambda: above.getState().contains(pyatspi.STATE_FOCUSED), 5):
    fail("F does not have the focus")

# "X" through its action saves the place and ends the monitor.
press(frame, "X", ends_program=True)
print("ok")
