#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the desktop portal's file chooser on a private session bus.
# Every request's options are appended to argv[1] as one JSON line; the
# answer is at once: a save gets current_folder/current_name, an open one
# file (two with "multiple") in current_folder; the title "cancel" cancels.
import json, sys
import dbus, dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
log_path = sys.argv[1]
REQUEST = "org.freedesktop.portal.Request"


def plain(value):
    if isinstance(value, (dbus.Array, list)):
        if getattr(value, "signature", None) == "y":
            return bytes(value).decode("utf-8", "replace")
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.UInt32, dbus.Int32)):
        return int(value)
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    return str(value)


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def answer(self, sender, method, parent, title, options):
        token = str(options.get("handle_token", "t"))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        opts = plain(options)
        with open(log_path, "a") as log:
            log.write(json.dumps({"method": method, "parent": str(parent), "title": str(title),
                                  "options": opts}) + "\n")
        folder = opts.get("current_folder", "/").rstrip("\0")
        if method == "SaveFile":
            uris = ["file://" + folder + "/" + opts.get("current_name", "unnamed")]
        else:
            uris = ["file://" + folder + "/one.png"]
            if opts.get("multiple"):
                uris.append("file://" + folder + "/two.png")
        request = Request(bus, path)
        code = 1 if title == "cancel" else 0

        def respond():
            request.Response(dbus.UInt32(code), dbus.Dictionary({"uris": dbus.Array(uris, signature="s")},
                                                                 signature="sv"))
            request.remove_from_connection()
            return False

        GLib.timeout_add(50, respond)
        return dbus.ObjectPath(path)

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        return self.answer(sender, "OpenFile", parent, title, options)

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def SaveFile(self, parent, title, options, sender=None):
        return self.answer(sender, "SaveFile", parent, title, options)

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == "org.freedesktop.portal.FileChooser" and name == "version":
            return dbus.UInt32(3)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")


bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
portal = Portal(bus, "/org/freedesktop/portal/desktop")
print("portal ready", flush=True)
GLib.MainLoop().run()
