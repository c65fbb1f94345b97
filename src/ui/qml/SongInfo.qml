// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// The user's song or video: its name, the tempo line and where it starts.
ColumnLayout {
    id: info
    required property Project project
    visible: project.hasMyMusic
    spacing: 6

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "myMusicName"
        text: info.project.myMusicName
        font.pixelSize: Brand.subheadline
        font.weight: Font.DemiBold
        color: Brand.label
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "tempoLine"
        text: info.project.tempoLine
        font.pixelSize: Brand.caption
        color: Brand.soft
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Start the song at")
            font.pixelSize: Brand.footnote
            color: Brand.label
        }
        BrandSlider {
            objectName: "startSlider"
            Layout.fillWidth: true
            from: 0
            to: info.project.maxMusicStart
            value: info.project.musicStart
            onMoved: info.project.musicStart = value
            Accessible.name: qsTr("Start the song at")
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "startValue"
            Layout.preferredWidth: 48
            text: info.project.musicStartText
            font.pixelSize: Brand.footnote
            color: Brand.label
        }
    }
}
