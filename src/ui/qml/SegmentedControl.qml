import QtQuick
import QtQuick.Controls
import Sorvida

// A segmented control: one segment per option ({name, and the value under
// `valueKey`}), the current one filled.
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
    Accessible.role: Accessible.PageTabList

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
            model: control.options
            delegate: AbstractButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool on: modelData[control.valueKey] === control.current
                objectName: "segment_" + modelData.name
                width: row.width / control.options.length
                height: row.height
                text: modelData.name
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: on
                Accessible.selectable: true
                onClicked: control.picked(modelData[control.valueKey])
                background: Rectangle {
                    radius: 5
                    color: segment.on ? Brand.accent : "transparent"
                    // Which segment the keyboard is on, inside the ring around them all.
                    border.width: segment.visualFocus ? 2 : 0
                    border.color: segment.on ? "white" : Brand.accent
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
