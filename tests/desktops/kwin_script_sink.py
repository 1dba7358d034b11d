"""Receives what a KWin script reports over the session bus and prints it, one line each.

KWin's scripts can call D-Bus methods but return nothing to whoever loaded
them; this service (name given as the argument) takes their Report(text).
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


class Sink(dbus.service.Object):
    def __init__(self, bus, name):
        super().__init__(bus, "/", dbus.service.BusName(name, bus))

    @dbus.service.method(dbus_interface=sys.argv[1], in_signature="s", out_signature="")
    def Report(self, text):
        sys.stdout.write(text.replace("\n", " ") + "\n")
        sys.stdout.flush()


def main():
    DBusGMainLoop(set_as_default=True)
    sink = Sink(dbus.SessionBus(), sys.argv[1])  # noqa: F841 (its name lives as long as it)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
