#!/usr/bin/python3
"""A StatusNotifierWatcher that is also the host, for the end-to-end tests.

It records the items that register, drops those whose owner leaves the bus,
and says a host is present, which is what makes Qt choose StatusNotifierItem
over XEmbed. For each item it also keeps every tooltip the item showed, read
at each NewToolTip signal, so that a test sees a text that stood for less
than a second. Run it on a private session bus; it prints "ready" once its
names are owned. With --gnome-shell it also owns org.gnome.Shell, as the
watcher of GNOME's AppIndicator extension runs in the shell.
"""
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
PROPERTIES = "org.freedesktop.DBus.Properties"
ITEM = "org.kde.StatusNotifierItem"
# Test helpers call these; they are not part of the watcher protocol.
HISTORY = "org.nachtwerk.test.TrayHistory"

# dbus-python leaves properties out of its introspection, but Qt builds its
# proxy from the introspection and reads IsStatusNotifierHostRegistered through it.
INTROSPECTION = """<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
 <interface name="org.nachtwerk.test.TrayHistory">
  <method name="ToolTipHistory"><arg name="item" type="s" direction="in"/><arg type="a(ds)" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg type="s" direction="out"/></method>
 </interface>
</node>"""


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.items = []  # "bus name/object path", in the order they came
        # item -> [(monotonic seconds, tooltip text)], kept after the item goes
        self.tooltips = {}
        self.tooltip_receivers = {}
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # Qt passes its well-known name, others an object path on their connection.
        if service.startswith("/"):
            item = sender + service
        else:
            item = service + "/StatusNotifierItem"
        if item not in self.items:
            self.items.append(item)
            self._follow_tooltip(item)
        self.StatusNotifierItemRegistered(item)

    def _follow_tooltip(self, item):
        service, path = item.split("/", 1)
        path = "/" + path
        self.tooltips.setdefault(item, [])
        # The match is in place before the item gets the answer to its
        # registration, so no change after the first read below goes unseen.
        self.tooltip_receivers[item] = self.bus.add_signal_receiver(
            lambda: self._read_tooltip(item), "NewToolTip", ITEM, service, path)
        self._read_tooltip(item)

    def _read_tooltip(self, item):
        service, path = item.split("/", 1)
        # The text is read as soon as the signal comes; asking without waiting
        # keeps the watcher answering while the item is busy.
        signalled = time.monotonic()
        self.bus.call_async(service, "/" + path, PROPERTIES, "Get", "ss", (ITEM, "ToolTip"),
                            lambda tooltip: self._record_tooltip(item, signalled, tooltip),
                            lambda error: print("reading the tooltip of %s failed: %s" % (item, error),
                                                file=sys.stderr, flush=True))

    def _record_tooltip(self, item, signalled, tooltip):
        # (icon name, icon pixmaps, title, text): Qt puts the tooltip into the title.
        _, _, title, text = tooltip
        self.tooltips[item].append((signalled, str(title or text)))

    @dbus.service.method(HISTORY, in_signature="s", out_signature="a(ds)")
    def ToolTipHistory(self, item):
        """Every tooltip the item showed since it registered, with the monotonic time of its signal."""
        return dbus.Array([dbus.Struct((dbus.Double(when), text), signature="ds")
                           for when, text in self.tooltips.get(item, [])], signature="(ds)")

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    def name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in list(self.items):
            owner = item.split("/", 1)[0]
            if owner in (name, old_owner):
                self.items.remove(item)
                self.tooltip_receivers.pop(item).remove()
                self.StatusNotifierItemUnregistered(item)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    names = [dbus.service.BusName(WATCHER, bus, do_not_queue=True),
             dbus.service.BusName("org.kde.StatusNotifierHost-%d" % os.getpid(), bus)]
    if "--gnome-shell" in sys.argv[1:]:
        names.append(dbus.service.BusName("org.gnome.Shell", bus, do_not_queue=True))
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    del watcher, names


if __name__ == "__main__":
    sys.exit(main())
