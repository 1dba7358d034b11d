#!/usr/bin/python3
"""The running program as the version before the launcher's token spoke on the session bus:
Command takes the arguments, the folder and the answer's deadline, and nothing more. It answers
every call with status 0 and "Restzeit: 7 Minuten", and writes each call's arguments as a line.

Usage: earlier_version.py (on the session bus of DBUS_SESSION_BUS_ADDRESS)
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.nachtwerk.nachtwerk"
PATH = "/org/nachtwerk/nachtwerk"
INTERFACE = """
<node>
  <interface name="org.nachtwerk.nachtwerk">
    <method name="Command">
      <arg direction="in" type="as"/>
      <arg direction="in" type="s"/>
      <arg direction="in" type="x"/>
      <arg direction="out" type="i"/>
      <arg direction="out" type="s"/>
      <arg direction="out" type="s"/>
    </method>
  </interface>
</node>"""


def on_call(connection, sender, path, interface, method, parameters, invocation):
    print(repr(parameters.unpack()[0]), flush=True)
    invocation.return_value(GLib.Variant("(iss)", (0, "Restzeit: 7 Minuten\n", "")))


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    # GDBus checks each call against the interface, as the earlier version's Qt did: a call of
    # another signature is refused with org.freedesktop.DBus.Error.UnknownMethod or InvalidArgs.
    bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0], on_call)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("owned", flush=True), lambda *_: sys.exit(1))
    loop.run()


if __name__ == "__main__":
    main()
