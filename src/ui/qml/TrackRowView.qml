// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// A song of the catalogue: preview button, title and mood, check mark when
// chosen. A click anywhere else on the row chooses the song.
Item {
    id: row
    required property string trackID
    required property string title
    required property string mood
    required property bool chosen
    required property bool playing
    required property string previewSymbol
    required property string previewLabel

    signal previewPressed()
    signal rowPressed()

    implicitHeight: content.implicitHeight + 6
    Accessible.role: Accessible.ListItem
    Accessible.name: title

    // Below the preview button, so that button keeps its own clicks.
    MouseArea {
        anchors.fill: parent
        onClicked: row.rowPressed()
    }

    RowLayout {
        id: content
        anchors.fill: parent
        spacing: 10
        AbstractButton {
            id: previewButton
            objectName: "preview_" + row.trackID
            implicitWidth: Brand.title2 + 8
            implicitHeight: Brand.title2 + 8
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: row.previewLabel
            onClicked: row.previewPressed()
            contentItem: Symbol {
                name: row.previewSymbol
                size: Brand.title2 + 6
                color: Brand.accentText
            }
            background: Item {
                FocusRing {
                    visible: previewButton.visualFocus
                    offset: 1
                    baseRadius: previewButton.width / 2
                }
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                text: row.title
                font.pixelSize: Brand.subheadline
                font.weight: Font.DemiBold
                color: Brand.label
                elide: Text.ElideRight
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                text: row.mood
                font.pixelSize: Brand.caption
                color: Brand.soft
                elide: Text.ElideRight
            }
        }
        Symbol {
            objectName: "check"
            visible: row.chosen
            name: "checkmark.circle.fill"
            size: 18
            color: Brand.accentText
        }
    }
}
