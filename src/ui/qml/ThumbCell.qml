// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// One photo of the strip: the picture (or the placeholder), its number and,
// when it carries words, the words badge.
Item {
    id: cell
    required property int index
    required property string photoID
    required property int number
    required property bool hasCaption
    required property bool hasThumb
    required property string thumbSource
    required property string wordsItemTitle
    required property bool canMoveEarlier
    required property bool canMoveLater
    required property bool shown
    property bool selected: false
    // While this photo is dragged it shows as the empty place where it will
    // land; a copy of it follows the pointer.
    property bool lifted: false
    // How far the photo stands aside for one dragged past it, and whether
    // it slides there.
    property real shift: 0
    property bool slides: false

    signal clicked()
    signal contextMenuRequested(Item item, real x, real y)
    // A drag with the mouse, the pointer in the window's coordinates; `grab`
    // is where in the photo it was pressed.
    signal dragStarted(point grab)
    signal dragMoved(point pointer)
    signal dragEnded(bool dropped)

    width: 72
    height: 96
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("Photo %1").arg(number)

    transform: Translate {
        x: cell.shift
        Behavior on x {
            enabled: cell.slides
            NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
        }
    }

    // The landing place of a dragged photo: a frame a little wider than the
    // lifted copy, so that it shows around it.
    Rectangle {
        objectName: "landingPlace"
        anchors.fill: parent
        anchors.margins: -4
        visible: cell.lifted
        radius: 14
        color: Brand.tint
        border.width: 2
        border.color: Brand.accentText
    }
    Item {
        id: face
        anchors.fill: parent
        visible: !cell.lifted

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Brand.accent
            opacity: 0.2
            visible: !cell.hasThumb || picture.status !== Image.Ready
        }
        // The provider delivers the picture cropped to fill and with rounded corners.
        Image {
            id: picture
            anchors.fill: parent
            visible: cell.hasThumb
            source: cell.thumbSource
            sourceSize: Qt.size(cell.width * Screen.devicePixelRatio, cell.height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectCrop
            asynchronous: false
            Accessible.ignored: true
        }
        // The photo stays in the project; the video shows a plain colour in its place.
        Rectangle {
            objectName: "unshownMark"
            visible: !cell.shown
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.6)
            Text {
                anchors.fill: parent
                anchors.margins: 4
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Can't be shown")
                color: "white"
                font.pixelSize: Brand.caption2
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        FocusRing {
            objectName: "focusRing"
            visible: cell.selected
            baseRadius: 10
        }
        Rectangle {
            objectName: "numberBadge"
            x: 4
            y: 4
            width: Math.max(numberText.implicitWidth + 8, height)
            height: numberText.implicitHeight + 8
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.55)
            Text {
                id: numberText
                anchors.centerIn: parent
                text: cell.number
                color: "white"
                font.pixelSize: Brand.caption2
                font.bold: true
            }
        }
        Rectangle {
            objectName: "wordsBadge"
            visible: cell.hasCaption
            width: Brand.caption + 8
            height: width
            radius: width / 2
            x: cell.width - width + 2
            y: cell.height - height + 2
            color: Qt.rgba(0, 0, 0, 0.55)
            Symbol {
                anchors.centerIn: parent
                name: "text.bubble.fill"
                size: Brand.caption
                color: "white"
            }
        }
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property point pressedAt
        property bool dragging: false
        onPressed: (mouse) => {
            dragging = false
            pressedAt = Qt.point(mouse.x, mouse.y)
            // The mouse drags the photo along; a finger still scrolls the strip.
            preventStealing = mouse.button === Qt.LeftButton
                && mouse.source === Qt.MouseEventNotSynthesized
        }
        onPositionChanged: (mouse) => {
            if (!preventStealing) {
                return
            }
            if (!dragging) {
                const far = Qt.styleHints.startDragDistance
                if (Math.abs(mouse.x - pressedAt.x) < far && Math.abs(mouse.y - pressedAt.y) < far) {
                    return
                }
                dragging = true
                cell.dragStarted(pressedAt)
            }
            cell.dragMoved(mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: if (dragging) cell.dragEnded(true)
        onCanceled: if (dragging) cell.dragEnded(false)
        onClicked: (mouse) => {
            if (dragging) {
                return
            }
            if (mouse.button === Qt.RightButton) {
                cell.contextMenuRequested(cell, mouse.x, mouse.y)
            } else {
                cell.clicked()
            }
        }
        onPressAndHold: (mouse) => {
            if (!dragging) {
                cell.contextMenuRequested(cell, mouse.x, mouse.y)
            }
        }
    }
}
