// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Sorvida

// 2. Style: "Auto" and the ten styles.
ColumnLayout {
    id: section
    required property Project project
    spacing: 10

    SectionHeading { id: heading; symbol: "wand.and.stars"; title: qsTr("2. Style") }
    ChipRow {
        objectName: "styleRow"
        Layout.fillWidth: true
        Accessible.name: heading.title
        model: section.project.styleChips
        selected: section.project.style
        onChosen: (id) => section.project.pickStyle(id)
    }
    Note {
        objectName: "styleLine"
        Layout.fillWidth: true
        visible: text !== ""
        text: section.project.styleLine
    }
}
