// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Sorvida

// Effect: "Style's own" and the twelve effects.
ColumnLayout {
    id: section
    required property Project project
    spacing: 10

    SectionHeading { id: heading; symbol: "camera.filters"; title: qsTr("Effect") }
    ChipRow {
        objectName: "effectRow"
        Layout.fillWidth: true
        Accessible.name: heading.title
        model: section.project.effectChips
        selected: section.project.effect
        onChosen: (id) => section.project.pickEffect(id)
    }
    Note {
        objectName: "effectLine"
        Layout.fillWidth: true
        visible: text !== ""
        text: section.project.effectLine
    }
}
