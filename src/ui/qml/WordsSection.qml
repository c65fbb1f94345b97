// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// 5. Words (optional): title, end line and the name on every frame, stored as typed.
ColumnLayout {
    id: section
    required property Project project
    spacing: 10

    SectionHeading { symbol: "textformat"; title: qsTr("5. Words (optional)") }

    BrandField {
        objectName: "titleField"
        Layout.fillWidth: true
        placeholderText: qsTr("Title, e.g. Happy Birthday Zelvi")
        text: section.project.title
        onTextEdited: section.project.title = text
    }
    BrandField {
        objectName: "endLineField"
        Layout.fillWidth: true
        placeholderText: qsTr("End line, e.g. With love")
        text: section.project.endLine
        onTextEdited: section.project.endLine = text
    }
    BrandField {
        objectName: "watermarkField"
        Layout.fillWidth: true
        placeholderText: qsTr("Your name or @handle on every frame (optional)")
        text: section.project.watermark
        onTextEdited: section.project.watermark = text
    }
}
