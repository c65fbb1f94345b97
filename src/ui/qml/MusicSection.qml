// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// 3. Music: where the sound comes from, and the block of that source.
ColumnLayout {
    id: section
    required property Project project
    property bool showAllSongs: false
    signal songFileRequested()
    signal videoRequested()

    spacing: 10

    // A tap on a song row: the song is chosen and the list folds. Choosing
    // rebuilds the rows, so this runs here rather than in the row.
    function choose(id) {
        showAllSongs = false
        project.chooseTrack(id)
    }

    SectionHeading { symbol: "music.note"; title: qsTr("3. Music") }

    SegmentedControl {
        objectName: "musicMode"
        Layout.fillWidth: true
        Accessible.name: qsTr("Music")
        options: section.project.musicModes
        current: section.project.musicMode
        onPicked: (id) => { section.project.musicMode = id }
    }

    // Said under the choice it left alone, whichever that is.
    Text {
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        objectName: "soundProblem"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.project.soundProblem
        font.pixelSize: Brand.footnote
        color: Brand.red
        wrapMode: Text.Wrap
    }

    // Our music.
    ColumnLayout {
        objectName: "oursBlock"
        visible: section.project.musicMode === "ours"
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: section.project.chosenTrackRow
            delegate: TrackRowView {
                objectName: "chosenTrack"
                Layout.fillWidth: true
                onPreviewPressed: section.project.togglePreview(trackID)
                onRowPressed: section.choose(trackID)
            }
        }
        AbstractButton {
            id: allSongsToggle
            objectName: "allSongsToggle"
            focusPolicy: Qt.StrongFocus
            text: qsTr("Choose another song")
            checkable: true
            checked: section.showAllSongs
            onToggled: section.showAllSongs = checked
            Accessible.role: Accessible.Button
            Accessible.name: text
            contentItem: Row {
                spacing: 6
                Symbol {
                    name: section.showAllSongs ? "chevron.down" : "chevron.right"
                    size: 12
                    color: Brand.accentText
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Choose another song")
                    font.pixelSize: Brand.subheadline
                    color: Brand.label
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Item {
                FocusRing { visible: allSongsToggle.visualFocus; offset: 2; baseRadius: 4 }
            }
        }
        ColumnLayout {
            objectName: "allSongs"
            visible: section.showAllSongs
            Layout.fillWidth: true
            Layout.leftMargin: 18
            spacing: 6
            Repeater {
                model: section.project.otherTrackRows
                delegate: TrackRowView {
                    Layout.fillWidth: true
                    onPreviewPressed: section.project.togglePreview(trackID)
                    onRowPressed: section.choose(trackID)
                }
            }
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: qsTr("All our songs are free to post anywhere, including Instagram, YouTube and Facebook.")
            font.pixelSize: Brand.caption
            color: Brand.soft
            wrapMode: Text.Wrap
        }
    }

    // My music.
    ColumnLayout {
        objectName: "mineBlock"
        visible: section.project.musicMode === "mine"
        Layout.fillWidth: true
        spacing: 10
        SymbolButton {
            objectName: "songButton"
            symbol: "folder"
            text: section.project.songButtonLabel
            onClicked: section.songFileRequested()
        }
        SongInfo { Layout.fillWidth: true; project: section.project }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: qsTr("Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.")
            font.pixelSize: Brand.caption
            color: Brand.soft
            wrapMode: Text.Wrap
        }
    }

    // From a video.
    ColumnLayout {
        objectName: "videoBlock"
        visible: section.project.musicMode === "video"
        Layout.fillWidth: true
        spacing: 10
        SymbolButton {
            objectName: "videoButton"
            symbol: "video"
            text: section.project.videoButtonLabel
            onClicked: section.videoRequested()
        }
        SongInfo { Layout.fillWidth: true; project: section.project }
    }

    // No music.
    ColumnLayout {
        objectName: "noneBlock"
        visible: section.project.musicMode === "none"
        Layout.fillWidth: true
        spacing: 10
        Note {
            Layout.fillWidth: true
            text: qsTr("The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: qsTr("Beat speed")
                font.pixelSize: Brand.body
                color: Brand.label
            }
            BrandSlider {
                objectName: "beatSlider"
                Layout.fillWidth: true
                from: section.project.minNoMusicBPM
                to: section.project.maxNoMusicBPM
                value: section.project.noMusicBPM
                onMoved: section.project.noMusicBPM = value
                Accessible.name: qsTr("Beat speed")
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                objectName: "beatValue"
                Layout.preferredWidth: 36
                text: section.project.noMusicBPMText
                font.pixelSize: Brand.body
                color: Brand.label
            }
        }
    }
}
