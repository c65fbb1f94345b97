// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// The video before it is made: the frame in the destination's shape, play
// and pause, the time, and the beat strip that seeks. Space plays and
// pauses, Left and Right step one beat.
FocusScope {
    id: pane
    required property PreviewPlayer player
    // The tallest the picture may be, so the pane fits where it is shown.
    property real maxFrameHeight: 960
    // Width ÷ height of the destination's frame.
    readonly property real aspect: player.project ? player.project.frameAspect : 9 / 16

    // At most 540 wide, the width it is given at most, and never taller
    // than allowed: the renderer draws at most 540 wide, so nothing is
    // ever scaled up beyond what it drew.
    readonly property real frameWidth: Math.max(120, Math.min(540, width,
                                                    maxFrameHeight * pane.aspect))
    implicitWidth: 540
    implicitHeight: content.implicitHeight
    activeFocusOnTab: true
    // The focus came with a click on the picture: the ring is for the
    // keyboard only, as a button's is.
    property bool focusByClick: false
    onActiveFocusChanged: if (!activeFocus) focusByClick = false

    Keys.onSpacePressed: (event) => { player.togglePlaying(); event.accepted = true }
    Keys.onLeftPressed: (event) => { player.stepBeats(-1); event.accepted = true }
    Keys.onRightPressed: (event) => { player.stepBeats(1); event.accepted = true }

    ColumnLayout {
        id: content
        width: pane.width
        spacing: 10

        Rectangle {
            objectName: "previewFrame"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: pane.frameWidth
            Layout.preferredHeight: pane.frameWidth / pane.aspect
            radius: 10
            color: "black"
            clip: true

            PreviewFrameView {
                objectName: "previewPicture"
                anchors.fill: parent
                player: pane.player
                visible: pane.player.hasVideo
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.fill: parent
                anchors.margins: 24
                visible: !pane.player.hasVideo
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: qsTr("Add photos to see your video here.")
                font.pixelSize: Brand.body
                color: "#c9c4c5"
            }
            MouseArea {
                anchors.fill: parent
                enabled: pane.player.hasVideo
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    pane.focusByClick = true
                    pane.forceActiveFocus()
                    pane.player.togglePlaying()
                }
            }
            // Around the picture while the pane itself holds the focus, not
            // one of its controls.
            FocusRing {
                objectName: "pictureFocusRing"
                visible: pane.activeFocus && pane.Window.activeFocusItem === pane && !pane.focusByClick
                baseRadius: 10
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SymbolButton {
                objectName: "playButton"
                symbol: pane.player.playing ? "pause.fill" : "play.fill"
                text: pane.player.playing ? qsTr("Pause") : qsTr("Play")
                enabled: pane.player.hasVideo
                onClicked: pane.player.togglePlaying()
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                objectName: "previewTime"
                Layout.fillWidth: true
                text: pane.player.timeText
                font.pixelSize: Brand.subheadline
                color: Brand.label
                opacity: 0.7
            }
        }

        BeatStripView {
            objectName: "beatStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: 58
            player: pane.player
            ink: Brand.label
            accent: Brand.accent
            backdrop: Brand.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
            // A stop of its own for the keyboard: Left and Right step a beat
            // (the pane's keys), Home and End go to the ends.
            activeFocusOnTab: pane.player.hasVideo
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Home) {
                    pane.player.seek(0)
                } else if (event.key === Qt.Key_End) {
                    pane.player.seek(pane.player.duration)
                } else {
                    return
                }
                event.accepted = true
            }
            Accessible.role: Accessible.Slider
            Accessible.name: qsTr("Beat strip")
            // Where the play head is, in seconds, as a screen reader reads a slider.
            readonly property real value: Math.round(pane.player.position)
            readonly property real minimumValue: 0
            readonly property real maximumValue: Math.round(pane.player.duration)
            FocusRing { objectName: "stripFocusRing"; visible: parent.visualFocus; baseRadius: 8 }

            Rectangle {
                objectName: "playHead"
                visible: pane.player.hasVideo && pane.player.duration > 0
                width: 3
                radius: 1.5
                height: parent.height
                x: Math.round(parent.width * pane.player.position / Math.max(pane.player.duration, 0.001) - width / 2)
                color: Brand.label
            }
        }

        // The pictures stop, with why, when composing failed; the next change tries again.
        Text {
            objectName: "previewVideoProblem"
            Layout.fillWidth: true
            visible: pane.player.videoProblem !== ""
            text: qsTr("The preview could not be drawn: %1").arg(pane.player.videoProblem)
            wrapMode: Text.Wrap
            font.pixelSize: Brand.footnote
            color: Brand.red
        }

        // The video plays on without its sound when the song cannot be read.
        Text {
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            objectName: "previewSoundProblem"
            Layout.fillWidth: true
            visible: pane.player.soundProblem !== ""
            text: pane.player.soundProblem
            wrapMode: Text.Wrap
            font.pixelSize: Brand.footnote
            color: Brand.red
        }
    }
}
