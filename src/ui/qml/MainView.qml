import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Dialogs
import QtCore
import Sorvida

// The main screen: one scrolling column of sections over the window's
// Project, with the sheets and the overlay presented over it.
Item {
    id: view
    required property Project project

    // The screen's own state.
    property bool showSettings: false
    property int captionIndex: -1
    property string captionText: ""
    property bool showAllSongs: false

    // Opens the file dialogs; tests replace the dialogs by calling the
    // project's actions directly.
    function pickPhotos() { photoPicker.open() }
    function chooseSongFile() { songDialog.open() }
    function chooseVideo() { videoDialog.open() }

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
        onEntered: (drag) => { drag.accepted = view.project.hasImages(drag.urls) }
        onDropped: (drop) => {
            view.project.dropPhotos(drop.urls)
            drop.acceptProposedAction()
        }
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Item {
            width: scroll.availableWidth
            implicitHeight: column.implicitHeight + 2 * Brand.margin

            // An audio file dropped on the music section becomes "My music".
            DropArea {
                objectName: "songDrop"
                x: column.x + music.x
                y: column.y + music.y
                width: music.width
                height: music.height
                z: 1
                keys: ["text/uri-list"]
                onEntered: (drag) => { drag.accepted = view.project.hasAudio(drag.urls) }
                onDropped: (drop) => {
                    view.project.dropSong(drop.urls)
                    drop.acceptProposedAction()
                }
            }

            ColumnLayout {
                id: column
                objectName: "column"
                // At most 720 wide with its margins, centred when wider.
                width: Math.min(720, parent.width) - 2 * Brand.margin
                x: (parent.width - width) / 2
                y: Brand.margin
                spacing: 22

                PhotosSection {
                    id: photos
                    Layout.fillWidth: true
                    project: view.project
                    onPickRequested: view.pickPhotos()
                    onWordsRequested: (index) => view.editWords(index)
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
                MakeBlock {
                    Layout.fillWidth: true
                    project: view.project
                }
            }
        }
    }

    PhotoPicker {
        id: photoPicker
        onPicked: (urls) => view.project.pickPhotos(urls)
    }

    FileDialog {
        id: songDialog
        title: "Choose a song file"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Audio (*.mp3 *.m4a *.aac *.wav *.flac *.ogg *.opus *.MP3 *.M4A)", "All files (*)"]
        currentFolder: StandardPaths.writableLocation(StandardPaths.MusicLocation)
        onAccepted: view.project.takeSongFile(selectedFile)
    }

    FileDialog {
        id: videoDialog
        title: "Choose a video"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Videos (*.mp4 *.mov *.m4v *.mkv *.webm *.avi *.MP4 *.MOV)", "All files (*)"]
        currentFolder: StandardPaths.writableLocation(StandardPaths.MoviesLocation)
        onAccepted: view.project.takeVideoFile(selectedFile)
    }

    SettingsView {
        id: settings
        objectName: "settingsSheet"
        visible: view.showSettings
        onClosed: view.showSettings = false
    }

    MakingOverlay {
        objectName: "makingOverlay"
        project: view.project
    }

    ResultView {
        objectName: "resultSheet"
        project: view.project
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
        onClosed: view.captionIndex = -1
    }
}
