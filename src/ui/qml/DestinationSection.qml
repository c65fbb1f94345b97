// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Sorvida

// 4. Where will you post it? The destinations in an adaptive grid: one Tab
// stop, on the chosen cell; the arrow keys (Home and End too) choose the
// neighbour in reading order, as a group of radio buttons does.
ColumnLayout {
    id: section
    required property Project project
    spacing: 10

    SectionHeading { id: heading; symbol: "paperplane"; title: qsTr("4. Where will you post it?") }

    // Chooses the destination at `index` and puts the keyboard on its cell.
    function pickAt(index) {
        if (index < 0 || index >= repeater.count) {
            return
        }
        // The keyboard first, so the cell it leaves may stop being a Tab stop.
        const cell = repeater.itemAt(index)
        cell.forceActiveFocus(Qt.TabFocusReason)
        project.destination = cell.modelData.id
    }

    GridLayout {
        id: grid
        objectName: "destinationGrid"
        Layout.fillWidth: true
        // As many columns of at least 150 as fit the section's width, 8
        // apart. Counted from the section, never from the grid itself, whose
        // width follows its columns.
        columns: Math.max(1, Math.min(repeater.count, Math.floor((section.width + columnSpacing) / (150 + columnSpacing))))
        columnSpacing: 8
        rowSpacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: heading.title

        Repeater {
            id: repeater
            model: section.project.destinations
            delegate: T.RadioButton {
                id: cell
                required property var modelData
                required property int index
                readonly property bool on: modelData.id === section.project.destination
                objectName: "destination_" + modelData.id
                Layout.fillWidth: true
                // Equal shares of the row, however wide the names are.
                Layout.minimumWidth: 0
                Layout.preferredWidth: 150
                implicitHeight: cellRow.implicitHeight + 20
                text: modelData.name
                focusPolicy: on ? Qt.StrongFocus : Qt.ClickFocus
                Accessible.name: text
                autoExclusive: false
                checked: on
                onClicked: {
                    section.project.destination = modelData.id
                    // The click checked it; whether it stays so is the project's answer.
                    checked = Qt.binding(() => cell.on)
                }
                Keys.onPressed: (event) => {
                    const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                               : event.key === Qt.Key_Up ? -grid.columns : event.key === Qt.Key_Down ? grid.columns : 0
                    if (step !== 0) {
                        section.pickAt(Math.max(0, Math.min(repeater.count - 1, index + step)))
                    } else if (event.key === Qt.Key_Home) {
                        section.pickAt(0)
                    } else if (event.key === Qt.Key_End) {
                        section.pickAt(repeater.count - 1)
                    } else {
                        return
                    }
                    event.accepted = true
                }

                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, cell.on ? 0.18 : 0.08)
                    border.width: cell.on ? 2 : 0
                    border.color: Brand.accent
                    FocusRing { visible: cell.visualFocus; baseRadius: 10 }
                }
                contentItem: Item {
                    RowLayout {
                        id: cellRow
                        anchors.fill: parent
                        anchors.margins: 0
                        spacing: 8
                        Symbol {
                            name: cell.modelData.symbol
                            size: 17
                            color: Brand.accentText
                        }
                        Text {
                            objectName: "destinationName"
                            Layout.fillWidth: true
                            text: cell.text
                            font.pixelSize: Brand.subheadline
                            font.weight: Font.Medium
                            color: Brand.label
                            // Shrinks to 80 % before it is cut.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.floor(Brand.subheadline * 0.8)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                padding: 10
            }
        }
    }

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "destinationLine"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: section.project.destinationLine
        font.pixelSize: Brand.caption
        color: Brand.soft
    }
}
