// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A slider in whole steps that also answers Home and End (the ends) and
// Page Up and Page Down (a tenth of the range).
Slider {
    id: slider
    stepSize: 1
    snapMode: Slider.SnapAlways
    // What a screen reader reads as the slider's range.
    readonly property real minimumValue: from
    readonly property real maximumValue: to

    function moveTo(v) {
        const next = Math.max(from, Math.min(to, Math.round(v / stepSize) * stepSize))
        if (next !== value) {
            value = next
            moved()
        }
    }

    Keys.onPressed: (event) => {
        const page = Math.max(stepSize, Math.round((to - from) / 10 / stepSize) * stepSize)
        if (event.key === Qt.Key_Home) {
            moveTo(from)
        } else if (event.key === Qt.Key_End) {
            moveTo(to)
        } else if (event.key === Qt.Key_PageUp) {
            moveTo(value + page)
        } else if (event.key === Qt.Key_PageDown) {
            moveTo(value - page)
        } else {
            return
        }
        event.accepted = true
    }
}
