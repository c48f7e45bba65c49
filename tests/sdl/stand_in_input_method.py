#!/usr/bin/python3
"""A stand-in input method for kerimo2's end-to-end tests.

It answers on the session bus as fcitx 5's D-Bus frontend, the part of it SDL 2 speaks to when
SDL_IM_MODULE is "fcitx": an input context that takes the window's focus and the caret's
rectangle, and that sends what the player composes and commits. So a commit reaches the program
exactly as a real input method's does, through SDL's own code, cut into text events of at most
31 bytes.

The test drives it through the input context's object with the interface CONTROL:
    Compose(s)   the text being composed, as shown in the field (an empty text ends it)
    Commit(s)    a committed text, the composition ending with it
Every call SDL makes is written as a line to the log file given as the only argument; the line
"ready" when the bus name is held.

Usage: stand_in_input_method.py LOG   (with DBUS_SESSION_BUS_ADDRESS set)
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Fcitx"
INPUT_METHOD_PATH = "/org/freedesktop/portal/inputmethod"
INPUT_METHOD = "org.fcitx.Fcitx.InputMethod1"
CONTEXT_PATH = "/org/freedesktop/portal/inputcontext/1"
CONTEXT = "org.fcitx.Fcitx.InputContext1"
CONTROL = "org.kerimo2.test.StandInInputMethod"
UNDERLINE = 1 << 3


class Log:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8")

    def note(self, *words):
        self.file.write(" ".join(str(word) for word in words) + "\n")
        self.file.flush()


class InputMethod(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, INPUT_METHOD_PATH)
        self.log = log

    @dbus.service.method(INPUT_METHOD, in_signature="a(ss)", out_signature="oay")
    def CreateInputContext(self, details):
        self.log.note("CreateInputContext", *(f"{key}={value}" for key, value in details))
        return dbus.ObjectPath(CONTEXT_PATH), dbus.ByteArray(b"\0" * 16)


class InputContext(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, CONTEXT_PATH)
        self.log = log

    # What SDL calls.
    @dbus.service.method(CONTEXT, in_signature="iiii")
    def SetCursorRect(self, x, y, width, height):
        self.log.note("SetCursorRect", x, y, width, height)

    @dbus.service.method(CONTEXT, in_signature="t")
    def SetCapability(self, capability):
        self.log.note("SetCapability", capability)

    @dbus.service.method(CONTEXT, in_signature="uuubu", out_signature="b")
    def ProcessKeyEvent(self, keysym, keycode, state, release, time):
        # Every key goes on to the program as if the input method were switched off.
        return False

    @dbus.service.method(CONTEXT)
    def FocusIn(self):
        self.log.note("FocusIn")

    @dbus.service.method(CONTEXT)
    def FocusOut(self):
        self.log.note("FocusOut")

    @dbus.service.method(CONTEXT)
    def Reset(self):
        self.log.note("Reset")

    @dbus.service.method(CONTEXT)
    def DestroyIC(self):
        self.log.note("DestroyIC")

    # What the input method sends.
    @dbus.service.signal(CONTEXT, signature="s")
    def CommitString(self, text):
        pass

    @dbus.service.signal(CONTEXT, signature="a(si)i")
    def UpdateFormattedPreedit(self, pieces, cursor):
        pass

    # The test's hand on the keyboard.
    @dbus.service.method(CONTROL, in_signature="s")
    def Compose(self, text):
        self.log.note("Compose", text)
        pieces = dbus.Array([dbus.Struct((text, UNDERLINE), signature="si")] if text else [],
                            signature="(si)")
        self.UpdateFormattedPreedit(pieces, len(text.encode("utf-8")))

    @dbus.service.method(CONTROL, in_signature="s")
    def Commit(self, text):
        self.log.note("Commit", text)
        self.CommitString(text)
        self.UpdateFormattedPreedit(dbus.Array([], signature="(si)"), 0)


def main(argv):
    log = Log(argv[1])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    objects = [InputMethod(bus, log), InputContext(bus, log)]
    log.note("ready")
    GLib.MainLoop().run()
    return 0 if name and objects else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
