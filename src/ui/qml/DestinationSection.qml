import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// 4. Where will you post it? The destinations in an adaptive grid.
ColumnLayout {
    id: section
    required property Project project
    spacing: 10

    SectionHeading { symbol: "paperplane"; title: qsTr("4. Where will you post it?") }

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

        Repeater {
            id: repeater
            model: section.project.destinations
            delegate: AbstractButton {
                id: cell
                required property var modelData
                readonly property bool on: modelData.id === section.project.destination
                objectName: "destination_" + modelData.id
                Layout.fillWidth: true
                // Equal shares of the row, however wide the names are.
                Layout.minimumWidth: 0
                Layout.preferredWidth: 150
                implicitHeight: cellRow.implicitHeight + 20
                text: modelData.name
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: on
                onClicked: section.project.destination = modelData.id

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
                            color: Brand.accent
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
        objectName: "destinationLine"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: section.project.destinationLine
        font.pixelSize: Brand.caption
        color: Brand.soft
    }
}
