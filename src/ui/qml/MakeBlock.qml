// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Sorvida

// The last render's error and the "Make video" button.
ColumnLayout {
    id: block
    required property Project project
    spacing: 8

    Text {
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        objectName: "errorText"
        visible: block.project.hasError
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: block.project.error
        font.pixelSize: Brand.footnote
        color: Brand.red
        wrapMode: Text.Wrap
    }
    // Said before the make, so that no plain frame comes as a surprise.
    Text {
        objectName: "unshownText"
        visible: block.project.unshownPhotoCount > 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Photos that can't be shown: %1. The video will have a plain colour in their place.")
                  .arg(block.project.unshownPhotoCount)
        font.pixelSize: Brand.footnote
        color: Brand.soft
        wrapMode: Text.Wrap
    }
    ProminentButton {
        objectName: "makeButton"
        Layout.fillWidth: true
        symbol: "film"
        text: qsTr("Make video")
        textSize: Brand.headline
        bold: true
        extraSpace: 8
        enabled: block.project.canMake
        onClicked: block.project.make()
        // Read with the button when it cannot be pressed.
        Accessible.description: block.project.makeHint
    }
    // Why the button cannot be pressed.
    Text {
        objectName: "makeHint"
        visible: text !== ""
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: block.project.makeHint
        font.pixelSize: Brand.footnote
        color: Brand.soft
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
