// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCore
import Sorvida

// The main screen: one scrolling column of sections over the window's
// Project, with the sheets and the overlay presented over it.
Item {
    id: view
    required property Project project

    // The screen's own state.
    property bool showSettings: false
    property bool showAbout: false
    property int captionIndex: -1
    property string captionText: ""
    property bool showAllSongs: false
    property bool showPreview: false
    // From about 1100 wide the preview stands beside the column; narrower
    // windows open it as a sheet.
    readonly property bool wide: width >= 1100
    readonly property alias previewPlayer: previewPlayer

    PreviewPlayer {
        id: previewPlayer
        objectName: "previewPlayer"
        project: view.project
        // Nothing is composed while it cannot be seen, nor while a make
        // needs the cores.
        active: (view.wide || previewSheet.visible) && !view.project.making
    }

    // --- what a screen reader is told as it changes ---
    Announcer {
        id: announcer
        objectName: "announcer"
    }
    // The status line (how many photos, or the problem), the automatic
    // style, the beat of the user's song or why it cannot be used, a failed make and each tenth of
    // a make's way.
    readonly property string spokenSummary: project.photoCount > 0 ? project.summary : ""
    onSpokenSummaryChanged: announcer.say(spokenSummary)
    readonly property string spokenStyle: project.styleLine
    onSpokenStyleChanged: announcer.say(spokenStyle)
    readonly property string spokenTempo: project.hasMyMusic ? project.tempoLine : ""
    onSpokenTempoChanged: announcer.say(spokenTempo)
    onSoundProblemChanged: if (soundProblem !== "") announcer.say(soundProblem)
    readonly property string soundProblem: project.soundProblem
    readonly property string spokenNotFound: project.notFoundLine
    onSpokenNotFoundChanged: if (spokenNotFound !== "") announcer.say(spokenNotFound)
    readonly property string spokenError: project.hasError ? project.error : ""
    onSpokenErrorChanged: announcer.say(spokenError)
    readonly property int makingTenth: project.making && project.progress !== undefined
                                       ? Math.floor(project.progress * 10) : -1
    onMakingTenthChanged: if (makingTenth >= 0) announcer.say(project.progressText)

    // Opens the file dialogs; tests replace the dialogs by calling the
    // project's actions directly.
    function pickPhotos() { photoDialog.open() }
    function chooseSongFile() { songDialog.open() }
    function chooseVideo() { videoDialog.open() }

    // Photos picked or dropped: taken in, and a word when some were left out.
    // A drop takes every kind it holds: the photos, and a song or a video's
    // sound as the music.
    function takePhotos(urls) { photos.leftOut = project.pickPhotos(urls) }
    function dropFiles(urls) { photos.leftOut = project.dropFiles(urls) }
    // What a drop being dragged over the window would take, in words.
    property string dropText: ""

    // --- focus ---
    // Whether `item` is `ancestor` or inside it.
    function isInside(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor) {
                return true
            }
        }
        return false
    }
    // The item the keyboard is on when it is on the main screen, else null.
    function focusedItem() {
        const item = view.Window.activeFocusItem
        return item && isInside(item, view.Window.contentItem) ? item : null
    }
    // Gives the focus back to `item` after a menu or a sheet, or to
    // `fallback` when `item` is gone; not while another sheet is up.
    function giveFocusBack(item, fallback) {
        if (settings.visible || about.visible || resultSheet.visible || wordsEditor.visible || overlay.visible ||
                previewSheet.visible) {
            return
        }
        const target = item && item.visible && item.enabled ? item : fallback
        if (target) {
            target.forceActiveFocus()
        }
    }
    // Scrolls the page so that the item the keyboard is on shows whole.
    function revealFocus() {
        const item = view.Window.activeFocusItem
        if (!item || !isInside(item, column)) {
            return
        }
        const flick = scroll.contentItem
        const p = item.mapToItem(flick.contentItem, 0, 0)
        const top = p.y - 16
        const bottom = p.y + item.height + 16
        if (top < flick.contentY) {
            flick.contentY = Math.max(0, top)
        } else if (bottom > flick.contentY + flick.height) {
            flick.contentY = Math.max(0, Math.min(bottom - flick.height, flick.contentHeight - flick.height))
        }
    }

    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { view.revealFocus() }
    }

    // Words: the menu item of the photo at `index`.
    function editWords(index) {
        captionText = project.captionAt(index)
        captionIndex = index
    }

    DropArea {
        id: photoDrop
        objectName: "photoDrop"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: (drag) => {
            drag.accepted = view.project.canTake(drag.urls)
            if (drag.accepted) view.dropText = view.project.dropText(drag.urls)
        }
        onDropped: (drop) => {
            view.dropFiles(drop.urls)
            drop.acceptProposedAction()
        }
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width - (view.wide ? previewSide.width : 0)
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        // Shown whenever the page is longer than the window, not only while
        // it moves, so the length of the page can be seen; a rounded bar
        // that reads on the light and the dark window alike.
        ScrollBar.vertical: ScrollBar {
            id: pageBar
            objectName: "pageScrollBar"
            Accessible.name: qsTr("Page", "the scroll bar of the window's page")
            // What a screen reader reads as its value: how far down the
            // page is scrolled, in percent.
            readonly property real value: size < 1 ? Math.round(position / (1 - size) * 100) : 0
            readonly property real minimumValue: 0
            readonly property real maximumValue: 100
            parent: scroll
            x: scroll.mirrored ? 0 : scroll.width - width
            y: scroll.topPadding
            height: scroll.availableHeight
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            padding: 3
            contentItem: Rectangle {
                implicitWidth: pageBar.hovered || pageBar.pressed ? 8 : 6
                implicitHeight: 40
                radius: width / 2
                color: Brand.label
                opacity: pageBar.pressed ? 0.5 : pageBar.hovered ? 0.4 : 0.28
            }
            background: Item {}
        }

        Item {
            width: scroll.availableWidth
            implicitHeight: column.implicitHeight + 2 * Brand.margin

            // A drop holding a song, over the music section, says so there;
            // it takes the rest of what it holds as a drop anywhere does.
            DropArea {
                id: songDrop
                objectName: "songDrop"
                x: column.x + music.x
                y: column.y + music.y
                width: music.width
                height: music.height
                z: 1
                keys: ["text/uri-list"]
                onEntered: (drag) => {
                    drag.accepted = view.project.hasAudio(drag.urls)
                    if (drag.accepted) view.dropText = view.project.dropText(drag.urls)
                }
                DropHighlight {
                    objectName: "songDropHighlight"
                    anchors.fill: parent
                    anchors.margins: -8
                    visible: parent.containsDrag
                    text: view.dropText
                }
                onDropped: (drop) => {
                    view.dropFiles(drop.urls)
                    drop.acceptProposedAction()
                }
            }

            ColumnLayout {
                id: column
                objectName: "column"
                // At most 720 wide, never wider than the window less its
                // margins, centred when there is room to spare.
                width: Math.min(Brand.columnWidth, parent.width - 2 * Brand.margin)
                x: (parent.width - width) / 2
                y: Brand.margin
                spacing: 22

                PhotosSection {
                    id: photos
                    Layout.fillWidth: true
                    project: view.project
                    onPickRequested: view.pickPhotos()
                    onWordsRequested: (index) => view.editWords(index)
                    // After a menu action the keyboard is back on the photo.
                    onMenuClosed: if (view.captionIndex < 0) strip.forceActiveFocus()
                }
                StyleSection {
                    Layout.fillWidth: true
                    project: view.project
                }
                EffectSection {
                    Layout.fillWidth: true
                    project: view.project
                }
                MusicSection {
                    id: music
                    Layout.fillWidth: true
                    project: view.project
                    showAllSongs: view.showAllSongs
                    onShowAllSongsChanged: view.showAllSongs = showAllSongs
                    onSongFileRequested: view.chooseSongFile()
                    onVideoRequested: view.chooseVideo()

                }
                DestinationSection {
                    Layout.fillWidth: true
                    project: view.project
                }
                WordsSection {
                    Layout.fillWidth: true
                    project: view.project
                }
                SymbolButton {
                    objectName: "previewButton"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !view.wide
                    symbol: "play.rectangle"
                    text: qsTr("Preview")
                    enabled: view.project.photoCount > 0 && !view.project.making
                    onClicked: view.showPreview = true
                }
                MakeBlock {
                    Layout.fillWidth: true
                    project: view.project
                }
            }
        }
    }

    // The preview beside the column in a wide window.
    Rectangle {
        id: previewSide
        objectName: "previewSide"
        visible: view.wide
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.min(540, view.width * 0.45) + 2 * Brand.margin
        color: Qt.rgba(Brand.label.r, Brand.label.g, Brand.label.b, 0.03)
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Brand.hairline
        }
        PreviewPane {
            objectName: "previewPane"
            x: Brand.margin
            y: Brand.margin
            width: parent.width - 2 * Brand.margin
            maxFrameHeight: parent.height - 2 * Brand.margin - 110
            player: previewPlayer
        }
    }

    // The preview as a sheet in a narrower window.
    Popup {
        id: previewSheet
        objectName: "previewSheet"
        // What a screen reader calls the sheet.
        property string title: qsTr("Preview")
        property Item returnTo
        visible: view.showPreview && !view.wide
        modal: true
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        anchors.centerIn: Overlay.overlay
        padding: 20
        width: Math.min(540 + 2 * padding, view.width - 40)
        background: Rectangle {
            color: palette.window
            radius: 12
            border.width: 1
            border.color: Brand.fieldBorder
        }
        contentItem: ColumnLayout {
            // The sheet as a screen reader meets it (see SettingsView).
            Accessible.role: Accessible.Dialog
            Accessible.name: previewSheet.title
            spacing: 12
            PreviewPane {
                id: sheetPane
                objectName: "sheetPreviewPane"
                Layout.fillWidth: true
                focus: true
                maxFrameHeight: view.height - 40 - 2 * previewSheet.padding - 160
                player: previewPlayer
            }
            SheetButton {
                objectName: "previewDone"
                Layout.alignment: Qt.AlignRight
                primary: true
                text: qsTr("Done")
                onClicked: previewSheet.close()
            }
        }
        onAboutToShow: returnTo = view.focusedItem()
        onOpened: sheetPane.forceActiveFocus()
        onClosed: {
            view.showPreview = false
            previewPlayer.playing = false
            view.giveFocusBack(returnTo, null)
        }
    }

    // Every file dialog is of one kind (see DesktopFileDialog).
    DesktopFileDialog {
        id: photoDialog
        objectName: "photoDialog"
        mode: DesktopFileDialog.OpenFiles
        title: qsTr("Pick photos")
        nameFilters: [qsTr("Images") + " (*.jpg *.jpeg *.png *.webp *.heic *.heif *.tif *.tiff *.gif " +
                      "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF *.TIF *.TIFF *.GIF)"]
        folder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
        onAccepted: (urls) => view.takePhotos(urls)
    }

    DesktopFileDialog {
        id: songDialog
        objectName: "songDialog"
        mode: DesktopFileDialog.OpenFile
        title: qsTr("Choose a song file")
        nameFilters: [qsTr("Audio") + " (*.mp3 *.m4a *.aac *.wav *.flac *.ogg *.opus *.MP3 *.M4A)", qsTr("All files") + " (*)"]
        folder: StandardPaths.writableLocation(StandardPaths.MusicLocation)
        onAccepted: (urls) => view.project.takeSongFile(urls[0])
    }

    DesktopFileDialog {
        id: videoDialog
        objectName: "videoDialog"
        mode: DesktopFileDialog.OpenFile
        title: qsTr("Choose a video")
        nameFilters: [qsTr("Videos") + " (*.mp4 *.mov *.m4v *.mkv *.webm *.avi *.MP4 *.MOV)", qsTr("All files") + " (*)"]
        folder: view.project.videosFolder()
        onAccepted: (urls) => view.project.takeVideoFile(urls[0])
    }

    // Files dragged over the window: the whole window says it takes them.
    DropHighlight {
        objectName: "dropHighlight"
        anchors.fill: parent
        anchors.margins: 8
        visible: photoDrop.containsDrag && !songDrop.containsDrag
        text: view.dropText
    }

    // Each sheet gives the focus back where it was when it closes.
    SettingsView {
        id: settings
        objectName: "settingsSheet"
        property Item returnTo
        visible: view.showSettings
        onAboutToShow: returnTo = view.focusedItem()
        onClosed: {
            view.showSettings = false
            view.giveFocusBack(returnTo, null)
        }
    }

    AboutView {
        id: about
        objectName: "aboutSheet"
        property Item returnTo
        visible: view.showAbout
        onAboutToShow: returnTo = view.focusedItem()
        onClosed: {
            view.showAbout = false
            view.giveFocusBack(returnTo, null)
        }
    }

    MakingOverlay {
        id: overlay
        objectName: "makingOverlay"
        property Item returnTo
        project: view.project
        onAboutToShow: returnTo = view.focusedItem()
        onClosed: view.giveFocusBack(returnTo, null)
    }

    ResultView {
        id: resultSheet
        objectName: "resultSheet"
        project: view.project
        onClosed: view.giveFocusBack(overlay.returnTo, null)
    }

    WordsEditor {
        id: wordsEditor
        objectName: "wordsEditor"
        visible: view.captionIndex >= 0
        text: view.captionText
        onTextEdited: (t) => { view.captionText = t }
        onSaveRequested: {
            view.project.saveCaption(view.captionIndex, view.captionText)
            view.captionIndex = -1
        }
        onClosed: {
            view.captionIndex = -1
            view.giveFocusBack(photos.strip, null)
        }
    }
}
