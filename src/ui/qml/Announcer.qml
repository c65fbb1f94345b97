// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// Says a change aloud through the screen reader, the way a live region does:
// a notification in the accessibility tree that shows again with each new
// message, which is what screen readers speak. It draws nothing.
Item {
    id: announcer
    // The last thing said.
    property string message

    function say(text) {
        if (text === "") {
            return
        }
        message = text
        // Hidden and shown again, so the same words twice are said twice.
        visible = false
        visible = true
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: message
}
