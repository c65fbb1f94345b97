// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Sorvida

// A segmented control: one segment per option ({name, and the value under
// `valueKey`}), the current one filled. One Tab stop, on the current
// segment; Left and Right (Home and End too) pick the neighbour, as a group
// of radio buttons does.
Rectangle {
    id: control
    property var options: []
    property string valueKey: "id"
    property var current
    signal picked(var value)
    // Whether the keyboard is on one of the segments.
    readonly property bool keyboardOn: {
        const item = control.Window.activeFocusItem
        return !!item && item.parent === row && item.visualFocus
    }

    implicitHeight: 28
    implicitWidth: row.implicitWidth
    radius: 7
    color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.35)
    Accessible.role: Accessible.Grouping

    // Picks the option at `index` and puts the keyboard on its segment.
    function pickAt(index) {
        if (index < 0 || index >= options.length) {
            return
        }
        // The keyboard first, so the segment it leaves may stop being a Tab stop.
        const segment = segments.itemAt(index)
        if (segment) {
            segment.forceActiveFocus(Qt.TabFocusReason)
        }
        picked(options[index][valueKey])
    }
    // Whether any option is the current one; when none is, the first
    // segment is the Tab stop.
    readonly property bool hasCurrent: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i][valueKey] === current) {
                return true
            }
        }
        return false
    }

    FocusRing {
        objectName: "focusRing"
        visible: control.keyboardOn
        baseRadius: control.radius
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            id: segments
            model: control.options
            delegate: T.RadioButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool on: modelData[control.valueKey] === control.current
                objectName: "segment_" + modelData.name
                width: row.width / control.options.length
                height: row.height
                text: modelData.name
                focusPolicy: on || (!control.hasCurrent && index === 0) ? Qt.StrongFocus : Qt.ClickFocus
                Accessible.name: text
                autoExclusive: false
                checked: on
                onClicked: {
                    control.picked(modelData[control.valueKey])
                    // The click checked it; whether it stays so is the owner's answer.
                    checked = Qt.binding(() => segment.on)
                }
                Keys.onPressed: (event) => {
                    const last = control.options.length - 1
                    const step = event.key === Qt.Key_Left || event.key === Qt.Key_Up ? -1
                               : event.key === Qt.Key_Right || event.key === Qt.Key_Down ? 1 : 0
                    if (step !== 0) {
                        control.pickAt(Math.max(0, Math.min(last, index + step)))
                    } else if (event.key === Qt.Key_Home) {
                        control.pickAt(0)
                    } else if (event.key === Qt.Key_End) {
                        control.pickAt(last)
                    } else {
                        return
                    }
                    event.accepted = true
                }
                background: Rectangle {
                    radius: 5
                    color: segment.on ? Brand.accentFill : "transparent"
                    // Which segment the keyboard is on, inside the ring around them all.
                    border.width: segment.visualFocus ? 2 : 0
                    border.color: segment.on ? "white" : Brand.accentText
                }
                contentItem: Text {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Brand.subheadline
                    font.weight: segment.on ? Font.DemiBold : Font.Normal
                    color: segment.on ? "white" : Brand.label
                    elide: Text.ElideRight
                }
            }
        }
    }
}
