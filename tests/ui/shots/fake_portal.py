#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the desktop's settings portal: answers the colour-scheme
# setting (argv[1]: 0 none, 1 dark, 2 light) and flips it on SIGUSR1.
import signal, sys
import dbus, dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
state = {"scheme": int(sys.argv[1]) if len(sys.argv) > 1 else 1}

class Portal(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Settings", in_signature="ss", out_signature="v")
    def Read(self, group, key):
        if group == "org.freedesktop.appearance" and key == "color-scheme":
            return dbus.UInt32(state["scheme"], variant_level=1)
        raise dbus.exceptions.DBusException("no such setting", name="org.freedesktop.portal.Error.NotFound")

    @dbus.service.signal("org.freedesktop.portal.Settings", signature="ssv")
    def SettingChanged(self, group, key, value):
        pass

bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
portal = Portal(bus, "/org/freedesktop/portal/desktop")

def flip():
    state["scheme"] = 2 if state["scheme"] == 1 else 1
    portal.SettingChanged("org.freedesktop.appearance", "color-scheme", dbus.UInt32(state["scheme"]))
    return False

GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, flip)
print("portal ready", flush=True)
GLib.MainLoop().run()
