// SPDX-License-Identifier: GPL-3.0-or-later
// The QML boundary: what the adapter over Project shows and does.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QUuid>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTranslator>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "base/dispatch.h"
#include "base/files.h"
#include "catalog/destination.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/appearance.h"
#include "ui/file_dialog.h"
#include "ui/interface_language.h"
#include "ui/list_models.h"
#include "ui/project_adapter.h"
#include "ui/support.h"
#include "ui_fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

// Checks the adapter, its list models, the windows and the file dialog from outside, the way QML
// uses them: set a property or call a method, then read labels, roles and signals. Most work
// starts at once but ends in the event loop, so tests check the immediate state first and then
// wait with QTRY macros or spies for the rest. Slots run in declaration order within one process
// and share its environment, palette and dialog kind, so a test that changes one of these for its
// own use has to think of those after it. The plugin import links the statically built QML module
// into this program.
Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

using namespace sorvida;
using namespace sorvida::ui;

namespace {

// A bare adapter over the fixtures' tracks and bundle, with no window and no QML engine. Tests
// that only need properties, models and signals use this one; those about what is drawn or dropped
// use OneWindow.
std::unique_ptr<ProjectAdapter> newProject() {
    return std::make_unique<ProjectAdapter>(testing::testTracks(), testing::testBundle());
}

// Picks `count` photos and waits until they are in.
void pick(ProjectAdapter& p, int count) {
    // The count has to be read before the pick, since the wait is for growth and not for a total.
    // The limit of 100 holds for one pick, not for the project: picking 103 on top of 5 waits for
    // 105. Both conditions are needed, because loading ends only after the photos have been
    // assigned.
    const int before = p.photoCount();
    p.pickPhotos(testing::makePhotos(count));
    QTRY_VERIFY_WITH_TIMEOUT(!p.loading() && p.photoCount() >= before + std::min(count, 100),
                             10000);
}

// Reads a cell through data() with a role, the same way a delegate in the strip gets it, so a role
// that is wired wrongly shows up here and not just in the window.
QVariant role(PhotoListModel* model, int row, PhotoRow::Role r) {
    return model->data(model->index(row), r);
}

// One window of the app as the program opens it; `window` is null when it
// could not be made. Shown with shown().
struct OneWindow {
    // Declared first, so it is also destroyed last: the windows below hold on to the engine by
    // reference and have to be gone before it.
    QQmlEngine engine;
    // The engine is prepared before the windows are made: members start in order.
    bool prepared = (AppWindows::prepareEngine(engine), true);
    AppWindows windows{engine};
    QQuickWindow* window = windows.newWindow();

    // Tests the pointer before it waits, so one QVERIFY on this covers both a window that could
    // not be made and one that never appeared.
    bool shown() const { return window != nullptr && QTest::qWaitForWindowExposed(window); }
    // The adapter belongs to the window and goes with it, so the pointer must not be used after
    // the window closes. It needs a window that exists; call shown() first.
    ProjectAdapter* project() const { return window->property("project").value<ProjectAdapter*>(); }
};

}  // namespace

// Each private slot is one test. A slot whose name ends in _data runs before the slot of the same
// name and fills the table whose rows that test is then run with, one call for each row. Objects
// made inside a test live for one row only.
class AdapterTest : public QObject {
    Q_OBJECT
  private slots:
    void newProjectShowsItsDefaults();
    void pickingPhotosSignalsInOrderAndChangesLabels();
    void aPickTakesAtMostOneHundred();
    void draggingFilesOverTheWindowHighlightsIt();
    void aDropTakesEveryKindItHolds();
    void filesNotThereAreNamedInTheWindow();
    void menuStatesFollowThePosition();
    void movingSwapsNeighboursWithTheirWords();
    void aMovedPhotoMovesItsRowOnly_data();
    void aMovedPhotoMovesItsRowOnly();
    void savingWordsTrimsAndClears_data();
    void savingWordsTrimsAndClears();
    void removeShuffleAndClear();
    void choosingAStyleForgetsThePickedSong();
    void effectChipsDistinguishStylesOwnFromNone();
    void previewStateMachine();
    void songFilesAreCopiedUnderTheirOwnExtension_data();
    void songFilesAreCopiedUnderTheirOwnExtension();
    void droppedAudioBecomesMyMusic();
    void aVideosSoundIsTakenFromItsCopy();
    void openedFilesGoWhereTheirKindBelongs();
    void tempoLine_data();
    void tempoLine();
    void photosThatCannotBeShownAreMarkedAndCounted();
    void destinationLineFollowsTheShape_data();
    void destinationLineFollowsTheShape();
    void makeButtonFollowsTheTimeline();
    void progressText_data();
    void progressText();
    void closingTheResultClearsIt();
    void aFailedMakeIsToldInTheUsersLanguage();
    void missingPhotosAreCountedInEachLanguage_data();
    void missingPhotosAreCountedInEachLanguage();
    void savingACopy_data();
    void savingACopy();
    void saveDialogProposesTheVideoInTheVideosFolder();
    void aMissingFolderIsNeverTakenForAName();
    void dialogSelectionReadsInBothAppearances();
    void portalChooserAnswers();
    void mailtoLinkDecodesToTheExactTexts();
    void twoWindowsHaveIndependentProjects();
    void quitAsksWhereWorkWouldBeLost();
    void aProjectWindowAsksBeforeLosingChanges();
    void appearanceFollowsTheDesktop_data();
    void appearanceFollowsTheDesktop();
    void appearanceReactsToPaletteChanges();
};

void AdapterTest::newProjectShowsItsDefaults() {
    auto p = newProject();
    QCOMPARE(p->pickerLabel(), QStringLiteral("Pick photos"));
    QCOMPARE(p->summary(), QStringLiteral("Pick some photos to start"));
    // Empty strings carry meaning here: an empty style is Auto and an empty effect is the style's
    // own. They are choices and not missing values, which is why "none" exists as a separate
    // effect.
    QCOMPARE(p->style(), QString());
    QCOMPARE(p->effect(), QString());
    QCOMPARE(p->musicMode(), QStringLiteral("ours"));
    QCOMPARE(p->destination(), QStringLiteral("whatsappStatus"));
    QCOMPARE(p->pace(), 1.0);
    QCOMPARE(p->noMusicBPM(), 110.0);
    // An invalid QVariant says there is no value at all. It keeps "not making a video" apart from
    // a progress of 0, and "no tempo known" apart from a number.
    QVERIFY(!p->progress().isValid());
    QVERIFY(!p->myMusicBPM().isValid());
    QVERIFY(p->styleLine().isEmpty());  // no photos yet
    QVERIFY(!p->canMake());
    QCOMPARE(p->songButtonLabel(), QStringLiteral("Choose a song file"));
    QCOMPARE(p->videoButtonLabel(), QStringLiteral("Choose a video"));
    // Both counts include the leading chip that stands for the empty choice, so there are 10 named
    // styles and 12 named effects, "none" among them. Adding one to the catalog means raising the
    // count here.
    QCOMPARE(p->styleChips().size(), 11);
    QCOMPARE(p->effectChips().size(), 13);
    QCOMPARE(p->styleChips().first().toMap().value("name"), QVariant(QStringLiteral("Auto")));
    QCOMPARE(p->effectChips().first().toMap().value("name"),
             QVariant(QStringLiteral("Style's own")));
}

void AdapterTest::pickingPhotosSignalsInOrderAndChangesLabels() {
    auto p = newProject();
    // One shared list and not a spy for each signal, because spies count but cannot tell which
    // signal came first. The handler reads loading() while the signal is being sent, so it also
    // proves that the value has changed by then.
    QStringList order;
    connect(p.get(), &ProjectAdapter::loadingChanged, this,
            [&] { order << (p->loading() ? "loading" : "loaded"); });
    connect(p.get(), &ProjectAdapter::photosChanged, this, [&] { order << "photos"; });
    connect(p.get(), &ProjectAdapter::resultChanged, this, [&] { order << "result"; });
    QSignalSpy derived(p.get(), &ProjectAdapter::derivedChanged);

    pick(*p, 3);
    // The photos arrive in one assignment, then the result is cleared, then loading ends.
    QCOMPARE(order, (QStringList{"loading", "photos", "result", "loaded"}));
    // As many as the four changes recorded above. The labels that depend on several properties
    // hang on this signal, so one too few leaves a stale label and one too many redraws for
    // nothing.
    QCOMPARE(derived.count(), 4);
    QCOMPARE(p->photoCount(), 3);
    QCOMPARE(p->photos()->count(), 3);
    QCOMPARE(p->pickerLabel(), QStringLiteral("Add more photos"));
    // The chosen style's name is asked for and not written out, since which style Auto picks is
    // not what is tested here.
    QCOMPARE(p->styleLine(), QStringLiteral("Auto picked ") + p->chosenStyleName() + " for you.");
    QVERIFY(p->summary().startsWith(QStringLiteral("3 photos \u00B7 ")));
    QVERIFY(p->canMake());

    pick(*p, 2);  // appended after the first pick
    QCOMPARE(p->photoCount(), 5);
    // Rows count from 0 and the numbers shown count from 1, so the fifth photo is row 4.
    QCOMPARE(role(p->photos(), 4, PhotoRow::NumberRole).toInt(), 5);
}

void AdapterTest::aPickTakesAtMostOneHundred() {
    auto p = newProject();
    QList<QUrl> urls = testing::makePhotos(103);
    urls.insert(50, QUrl(QStringLiteral("https://example.org/remote.jpg")));  // not counted
    // The answer is how many photos were left out: 103 local files less the 100 that fit gives 3.
    // The remote address is dropped before counting; otherwise this would be 4.
    QCOMPARE(p->pickPhotos(urls), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!p->loading() && p->photoCount() == 100, 20000);
    // The project already holds 100, yet two more leave none out, which shows that the limit is
    // for one pick and not for the whole project.
    QCOMPARE(p->pickPhotos(testing::makePhotos(2)), 0);
    testing::Fixtures f;
    QList<QUrl> drop = testing::makePhotos(101);
    drop.prepend(f.file(QStringLiteral("notes.txt")));
    // A drop follows the same limit: 101 photos leave out 1. The text file in front neither takes
    // up one of the hundred places nor adds to the answer.
    QCOMPARE(p->dropFiles(drop), 1);
}

void AdapterTest::draggingFilesOverTheWindowHighlightsIt() {
    OneWindow app;
    QVERIFY(app.shown());
    QQuickWindow* window = app.window;
    auto* project = app.project();
    auto* highlight = window->findChild<QQuickItem*>(QStringLiteral("dropHighlight"));
    QVERIFY(highlight != nullptr);
    QVERIFY(!highlight->isVisible());

    // The events below keep only a pointer to this data, so it has to outlive each of them.
    QMimeData data;
    data.setUrls(testing::makePhotos(2));
    const QPointF place(window->width() / 2.0, 120);
    // Drag events are sent straight to the window, since the offscreen platform has no pointer to
    // drag with. The order is that of a real drag, enter, move, then drop, because the window
    // learns what is being dragged on entering.
    QDragEnterEvent enter(place.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(place.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QVERIFY(enter.isAccepted());
    QTRY_VERIFY(highlight->isVisible());
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QTRY_VERIFY(!highlight->isVisible());
    // The drop starts a load that ends later in the event loop, so the count is waited for and not
    // read at once.
    QTRY_COMPARE_WITH_TIMEOUT(project->photoCount(), 2, 10000);

    // Files the window cannot take are not highlighted.
    testing::Fixtures f;
    QMimeData text;
    text.setUrls({f.file(QStringLiteral("notes.txt"))});
    QDragEnterEvent other(place.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &other);
    // Waiting for the highlight to be hidden would pass at once, because it is hidden already. A
    // short fixed wait gives a wrong highlight the time to appear before the check.
    QTest::qWait(50);
    QVERIFY(!highlight->isVisible());
    // Ends the drag that was entered above, so the window is not torn down in the middle of one.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

// Photos and a song dropped together on the window: the photos join and
// the song becomes the music, and the window said so while it was dragged.
void AdapterTest::aDropTakesEveryKindItHolds() {
    OneWindow app;
    QVERIFY(app.shown());
    QQuickWindow* window = app.window;
    auto* project = app.project();
    auto* highlight = window->findChild<QQuickItem*>(QStringLiteral("dropHighlight"));
    QVERIFY(highlight != nullptr);

    testing::Fixtures f;
    QList<QUrl> urls = testing::makePhotos(2);
    // The song goes between the two photos to show that sorting by kind does not depend on the
    // order. It stays at index 1, where the table further down picks it up again. It is a real
    // recording, unlike what file() makes, because it has to survive being read.
    urls.insert(1, f.drumSong(QStringLiteral("Beach Song.wav"), 120, 6));
    urls.append(f.file(QStringLiteral("notes.txt")));
    QMimeData data;
    data.setUrls(urls);
    const QPoint place(window->width() / 2, 120);
    QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QTRY_VERIFY(highlight->isVisible());
    QCOMPARE(highlight->property("text").toString(),
             QStringLiteral("Drop to add the photos and use the song"));
    QDropEvent drop(QPointF(place), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QTRY_COMPARE_WITH_TIMEOUT(project->photoCount(), 2, 10000);
    QCOMPARE(project->musicMode(), QStringLiteral("mine"));
    QCOMPARE(project->myMusicName(), QStringLiteral("Beach Song"));
    // Read, and kept: it is the music.
    QTRY_VERIFY_WITH_TIMEOUT(project->tempoLine() != QStringLiteral("Finding the beat…"), 10000);
    QCOMPARE(project->soundProblem(), QString());
    QVERIFY(project->hasMyMusic());

    // What a drag would take, in words; a video's sound only without a song.
    const QUrl video = f.file(QStringLiteral("Clip.MOV"));
    const QUrl photo = testing::makePhotos(1).first();
    // Both functions are static and look at the list of addresses alone, so no project is needed.
    // A song wins over a video's sound, as in the row with a video, a song and a photo. Files of
    // no use are passed over when something else can be taken, and give no text when they are
    // alone.
    struct Case {
        QList<QUrl> urls;
        bool takes;
        QString text;
    } cases[] = {
        {{photo}, true, QStringLiteral("Drop photos to add them")},
        {{urls[1]}, true, QStringLiteral("Drop the song to use it")},
        {{video, f.file(QStringLiteral("notes.txt"))},
         true,
         QStringLiteral("Drop the video to use its sound")},
        {{video, photo}, true, QStringLiteral("Drop to add the photos and use the video's sound")},
        {{video, urls[1], photo}, true, QStringLiteral("Drop to add the photos and use the song")},
        {{f.file(QStringLiteral("notes.txt"))}, false, QString()},
    };
    for (const Case& c : cases) {
        QCOMPARE(ProjectAdapter::canTake(c.urls), c.takes);
        QCOMPARE(ProjectAdapter::dropText(c.urls), c.text);
    }
}

// Files named on the command line that are not there: the music stays as it
// was, the rest is taken in, and the window names them until dismissed.
void AdapterTest::filesNotThereAreNamedInTheWindow() {
    OneWindow app;
    QVERIFY(app.shown());
    QQuickWindow* window = app.window;
    auto* project = app.project();
    auto* notice = window->findChild<QQuickItem*>(QStringLiteral("noticeText"));
    auto* ok = window->findChild<QQuickItem*>(QStringLiteral("dismissNoticeButton"));
    QVERIFY(notice != nullptr && ok != nullptr);
    QVERIFY(!notice->isVisible());

    // None of these paths is ever created. The third has no extension, so its kind cannot be told,
    // yet it has to be named too.
    const QDir scratch = testing::scratchFolder();
    const QUrl song = QUrl::fromLocalFile(scratch.filePath(QStringLiteral("Gone Song.mp3")));
    const QUrl video = QUrl::fromLocalFile(scratch.filePath(QStringLiteral("gone.mp4")));
    const QUrl other = QUrl::fromLocalFile(scratch.filePath(QStringLiteral("gone-too")));
    const QList<QUrl> photos = testing::makePhotos(1);
    // The song is given twice, at both ends of the list, so that the check for one mention of each
    // name below also covers duplicates.
    project->openFiles({song, photos[0], video, other, song});
    QTRY_COMPARE_WITH_TIMEOUT(project->photoCount(), 1, 10000);
    QCOMPARE(project->musicMode(), QStringLiteral("ours"));
    QVERIFY(!project->hasMyMusic());
    QVERIFY(!project->hasError());
    const QString line = project->notFoundLine();
    QVERIFY2(
        line.startsWith(QStringLiteral("These files are not there, so they were not taken in: ")),
        qPrintable(line));
    // The names are searched for with the slash in front, which ties each match to the end of a
    // folder path and not to a part of some other name.
    for (const QString& name : {QStringLiteral("/Gone Song.mp3"), QStringLiteral("/gone.mp4"),
                                QStringLiteral("/gone-too")}) {
        QCOMPARE(line.count(name), 1);
    }
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->property("text").toString(), line);
    QVERIFY(ok->isVisible());
    // Sends the button's signal directly. It tests what the button is connected to, with no need
    // to work out where it lies on the screen.
    QMetaObject::invokeMethod(ok, "clicked");
    QTRY_VERIFY(!notice->isVisible());
    QCOMPARE(project->notFoundLine(), QString());

    // One file alone is named alone; a song that is there then is taken.
    project->openFiles({song});
    // The expected place goes through placeOf, so the test does not depend on where the scratch
    // folder lies.
    QCOMPARE(project->notFoundLine(), QStringLiteral("“%1” is not there, so it was not taken in.")
                                          .arg(ProjectAdapter::placeOf(song.toLocalFile())));
    QCOMPARE(project->musicMode(), QStringLiteral("ours"));
    // Opening files that are all there also clears the line left by the call before, so an old
    // notice does not stay beside music that was just taken.
    project->openFiles({testing::Fixtures().drumSong(QStringLiteral("Here.wav"), 120, 3)});
    QCOMPARE(project->notFoundLine(), QString());
    QCOMPARE(project->musicMode(), QStringLiteral("mine"));
}

void AdapterTest::menuStatesFollowThePosition() {
    auto p = newProject();
    pick(*p, 3);
    PhotoListModel* m = p->photos();
    // With three photos the rows are 0 to 2. Only the two ends lose a direction, and the middle
    // row keeps both.
    QCOMPARE(role(m, 0, PhotoRow::CanMoveEarlierRole).toBool(), false);
    QCOMPARE(role(m, 0, PhotoRow::CanMoveLaterRole).toBool(), true);
    QCOMPARE(role(m, 1, PhotoRow::CanMoveEarlierRole).toBool(), true);
    QCOMPARE(role(m, 1, PhotoRow::CanMoveLaterRole).toBool(), true);
    QCOMPARE(role(m, 2, PhotoRow::CanMoveLaterRole).toBool(), false);
    QCOMPARE(role(m, 1, PhotoRow::WordsItemTitleRole).toString(),
             QStringLiteral("Add words on this photo…"));
    // The model has to pick the new words up by itself: the same row is read again with no reload
    // in between, and its menu title has changed.
    p->saveCaption(1, QStringLiteral("Goa"));
    QCOMPARE(role(m, 1, PhotoRow::WordsItemTitleRole).toString(),
             QStringLiteral("Change the words…"));
    QCOMPARE(role(m, 1, PhotoRow::HasCaptionRole).toBool(), true);
}

void AdapterTest::movingSwapsNeighboursWithTheirWords() {
    auto p = newProject();
    pick(*p, 3);
    PhotoListModel* m = p->photos();
    const QString first = role(m, 0, PhotoRow::PhotoIDRole).toString();
    const QString second = role(m, 1, PhotoRow::PhotoIDRole).toString();
    p->saveCaption(0, QStringLiteral("first"));
    // The spy starts after the caption is saved, so the count is of moves alone.
    QSignalSpy photos(p.get(), &ProjectAdapter::photosChanged);

    // The second argument is a step, not a position: -1 is one earlier and 1 is one later. A step
    // past either end must not even send the signal, since listeners would take it for a change.
    p->movePhoto(0, -1);  // already first: nothing happens
    p->movePhoto(2, 1);   // already last
    QCOMPARE(photos.count(), 0);

    p->movePhoto(0, 1);
    QCOMPARE(photos.count(), 1);  // one change
    QCOMPARE(role(m, 0, PhotoRow::PhotoIDRole).toString(), second);
    QCOMPARE(role(m, 1, PhotoRow::PhotoIDRole).toString(), first);
    // The words belong to the photo and travel with it, while the number on the next line belongs
    // to the position and is counted afresh.
    QCOMPARE(role(m, 1, PhotoRow::CaptionRole).toString(), QStringLiteral("first"));
    QCOMPARE(role(m, 1, PhotoRow::NumberRole).toInt(), 2);
    QCOMPARE(p->captionAt(1), QStringLiteral("first"));
}

// A photo moved (dragged, or stepped with the keyboard) and its undo move
// one row of the strip: the other delegates stay, and the numbers follow.
void AdapterTest::aMovedPhotoMovesItsRowOnly_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::newRow("first to last") << 0 << 4 << "bcdea";
    QTest::newRow("last to first") << 4 << 0 << "eabcd";
    QTest::newRow("one later") << 1 << 2 << "acbde";
    QTest::newRow("one earlier") << 3 << 2 << "abdce";
    QTest::newRow("inside") << 3 << 1 << "adbce";
}

void AdapterTest::aMovedPhotoMovesItsRowOnly() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    auto p = newProject();
    pick(*p, 5);
    PhotoListModel* m = p->photos();
    QStringList ids;
    for (int i = 0; i < 5; ++i) {
        ids << role(m, i, PhotoRow::PhotoIDRole).toString();
    }
    // Turns each letter back into the identifier noted before the move, with 'a' as 0. For
    // "bcdea", row 0 must hold ids[1] and row 4 must hold ids[0]. The numbers have to read 1 to 5
    // whatever the order is.
    const auto expect = [&](const QString& letters) {
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(role(m, i, PhotoRow::PhotoIDRole).toString(), ids[letters[i].unicode() - 'a']);
            QCOMPARE(role(m, i, PhotoRow::NumberRole).toInt(), i + 1);
        }
    };
    // Made after the pick, so that whatever the model sends while it is being filled is not
    // counted.
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    QSignalSpy moved(m, &QAbstractItemModel::rowsMoved);

    p->movePhotoTo(from, to);
    expect(order);
    QCOMPARE(moved.count(), 1);
    p->undo();
    expect(QStringLiteral("abcde"));
    // One move for the action and one for its undo. A reset would give the right order as well,
    // but it would throw all the delegates away, and with them the movement on the screen and the
    // keyboard focus; hence the check for none.
    QCOMPARE(moved.count(), 2);
    QCOMPARE(reset.count(), 0);
}

void AdapterTest::savingWordsTrimsAndClears_data() {
    // Which white space is trimmed is the project's rule (tested there);
    // here, that the words reach it and come back as typed, in any script.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("trimmed, letters beyond ASCII kept")
        << QStringLiteral("  \n \u00C9t\u00E9 \u00E0 Goa \t\n")
        << QStringLiteral("\u00C9t\u00E9 \u00E0 Goa");
    // Words made of white space alone count as no words, so saving them removes the caption and
    // does not store an empty-looking one.
    QTest::newRow("blank clears") << " \n\t "
                                  << "";
}

void AdapterTest::savingWordsTrimsAndClears() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto p = newProject();
    pick(*p, 2);
    // Gives the blank row something to clear. Without it the caption would be empty from the start
    // and that row would prove nothing.
    p->saveCaption(0, QStringLiteral("before"));
    p->saveCaption(0, typed);
    QCOMPARE(p->captionAt(0), stored);
    QCOMPARE(role(p->photos(), 0, PhotoRow::HasCaptionRole).toBool(), !stored.isEmpty());
    // A position that no longer exists saves nothing.
    QSignalSpy photos(p.get(), &ProjectAdapter::photosChanged);
    // Positions can go stale when a photo is removed while its words are being edited. One past
    // the end and one below zero are both tried, and neither may send a change.
    p->saveCaption(5, QStringLiteral("x"));
    p->saveCaption(-1, QStringLiteral("x"));
    QCOMPARE(photos.count(), 0);
}

void AdapterTest::removeShuffleAndClear() {
    auto p = newProject();
    pick(*p, 6);
    QStringList before;
    for (int i = 0; i < 6; ++i) {
        before << role(p->photos(), i, PhotoRow::PhotoIDRole).toString();
    }
    p->removePhoto(2);
    QCOMPARE(p->photoCount(), 5);
    // The rows behind the removed one move up, so row 2 now holds what was at 3.
    QVERIFY(!before.mid(0, 2).contains(QString()) &&
            role(p->photos(), 2, PhotoRow::PhotoIDRole).toString() == before[3]);

    QSignalSpy photos(p.get(), &ProjectAdapter::photosChanged);
    p->shuffle();
    // A shuffle moves many photos but is told as one change, so listeners work out the rest only
    // once.
    QCOMPARE(photos.count(), 1);
    QStringList after;
    for (int i = 0; i < 5; ++i) {
        after << role(p->photos(), i, PhotoRow::PhotoIDRole).toString();
    }
    QStringList expected = before;
    expected.removeAt(2);
    // Sorting both lists compares which photos there are and leaves the order aside. The test
    // makes no claim that the order changed, since a random one may come out the same.
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(after, expected);  // the same photos, in some order

    p->clearPhotos();
    QCOMPARE(p->photoCount(), 0);
    QCOMPARE(p->pickerLabel(), QStringLiteral("Pick photos"));
    QCOMPARE(p->summary(), QStringLiteral("Pick some photos to start"));
}

void AdapterTest::choosingAStyleForgetsThePickedSong() {
    auto p = newProject();
    pick(*p, 2);
    // trackID is the song picked by hand, and it is empty when there is none. chosenTrackID is the
    // song in use: the picked one, or else the one that goes with the style. Picking a style
    // empties the first, so the second goes over to the style's song.
    p->chooseTrack(QStringLiteral("romantic"));
    QCOMPARE(p->trackID(), QStringLiteral("romantic"));
    p->pickStyle(QStringLiteral("party"));
    QCOMPARE(p->style(), QStringLiteral("party"));
    QCOMPARE(p->trackID(), QString());
    QCOMPARE(p->chosenTrackID(), QStringLiteral("party"));
    // This line explains what Auto picked, so it is empty once the user has named a style and
    // comes back when Auto is chosen again below.
    QVERIFY(p->styleLine().isEmpty());
    QCOMPARE(p->effectLine(), QStringLiteral("Using Beat Pulse, which goes with Party."));

    p->chooseTrack(QStringLiteral("happy"));
    p->pickStyle(QString());  // "Auto"
    QCOMPARE(p->style(), QString());
    QCOMPARE(p->trackID(), QString());
    QVERIFY(!p->styleLine().isEmpty());

    // An identifier the catalog does not know leaves the style as it was, here Auto.
    p->pickStyle(QStringLiteral("no-such-style"));  // ignored
    QCOMPARE(p->style(), QString());
}

void AdapterTest::effectChipsDistinguishStylesOwnFromNone() {
    auto p = newProject();
    QVERIFY2(p->effectLine().isEmpty(), "Auto with no photos has picked no style to name");
    p->pickStyle(QStringLiteral("party"));
    // "none" is a choice of no effect, while the empty string leaves the choice to the style. Only
    // the second has something to explain, so only then is there a line naming the style's effect.
    p->pickEffect(QStringLiteral("none"));
    QCOMPARE(p->effect(), QStringLiteral("none"));
    QVERIFY(p->effectLine().isEmpty());
    p->pickEffect(QString());
    QCOMPARE(p->effect(), QString());
    QVERIFY(!p->effectLine().isEmpty());
    p->pickStyle(QStringLiteral("happy"));  // its own effect: none? then no line
    // The catalog is asked and no answer is written down, so the test still holds if this style is
    // given another effect. The line must be there exactly when the style has one.
    const bool happyHasEffect = Style::named("happy").effect != VideoEffect::none;
    QCOMPARE(!p->effectLine().isEmpty(), happyHasEffect);
}

void AdapterTest::previewStateMachine() {
    auto p = newProject();
    // The chosen song sits alone in the first model and the others fill the second; together they
    // are the fixtures' three. Choosing a song moves it between the two, so the small functions
    // below read row 0 afresh each time and hold on to nothing.
    TrackListModel* top = p->chosenTrackRow();
    TrackListModel* others = p->otherTrackRows();
    auto topID = [&] { return top->data(top->index(0), TrackRow::TrackIDRole).toString(); };
    auto topSymbol = [&] {
        return top->data(top->index(0), TrackRow::PreviewSymbolRole).toString();
    };
    auto topLabel = [&] { return top->data(top->index(0), TrackRow::PreviewLabelRole).toString(); };
    QCOMPARE(top->count() + others->count(), 3);

    // A song without a file cannot be previewed: nothing changes.
    p->togglePreview(QStringLiteral("party"));
    QCOMPARE(p->playingID(), QString());
    QCOMPARE(p->trackID(), QString());

    // Starting a preview also chooses the song, even when it cannot play.
    p->togglePreview(QStringLiteral("romantic"));
    QCOMPARE(p->playingID(), QStringLiteral("romantic"));
    QCOMPARE(p->trackID(), QStringLiteral("romantic"));
    QCOMPARE(topID(), QStringLiteral("romantic"));
    QCOMPARE(topSymbol(), QStringLiteral("stop.circle.fill"));
    QCOMPARE(topLabel(), QStringLiteral("Stop"));
    QCOMPARE(top->data(top->index(0), TrackRow::ChosenRole).toBool(), true);

    // A second song takes over; only its row shows the stop symbol.
    p->togglePreview(QStringLiteral("happy"));
    // One identifier holds what is playing, so starting a song stops the one before it without a
    // separate call. The first song is now among the others and has to show the play symbol again.
    QCOMPARE(p->playingID(), QStringLiteral("happy"));
    for (int i = 0; i < others->count(); ++i) {
        QCOMPARE(others->data(others->index(i), TrackRow::PreviewSymbolRole).toString(),
                 QStringLiteral("play.circle.fill"));
        QVERIFY(others->data(others->index(i), TrackRow::PreviewLabelRole)
                    .toString()
                    .startsWith(QStringLiteral("Play ")));
    }

    // Pressing the playing song again only clears the marker.
    p->togglePreview(QStringLiteral("happy"));
    QCOMPARE(p->playingID(), QString());
    // Stopping does not undo the choice made by starting.
    QCOMPARE(p->trackID(), QStringLiteral("happy"));
    QCOMPARE(topSymbol(), QStringLiteral("play.circle.fill"));
    QCOMPARE(topLabel(), QStringLiteral("Play Sunny Side"));

    // A song missing its file leaves a running preview alone.
    p->togglePreview(QStringLiteral("romantic"));
    p->togglePreview(QStringLiteral("party"));
    QCOMPARE(p->playingID(), QStringLiteral("romantic"));
    p->stopPreview();
    QCOMPARE(p->playingID(), QString());
}

// The suffix is what the private copy must end with, in the case it was written in. Only the last
// dot counts, so "a.b.c.wav" gives ".wav" and is shown as "a.b.c". A name without a dot gives a
// copy that ends in a bare dot.
void AdapterTest::songFilesAreCopiedUnderTheirOwnExtension_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("mp3") << "My Song.mp3"
                         << ".mp3"
                         << "My Song";
    QTest::newRow("upper-case extension") << "LOUD.M4A"
                                          << ".M4A"
                                          << "LOUD";
    QTest::newRow("dots in the name") << "a.b.c.wav"
                                      << ".wav"
                                      << "a.b.c";
    QTest::newRow("no extension") << "bare"
                                  << "."
                                  << "bare";
}

void AdapterTest::songFilesAreCopiedUnderTheirOwnExtension() {
    QFETCH(QString, fileName);
    QFETCH(QString, suffix);
    QFETCH(QString, shownName);
    auto p = newProject();
    testing::Fixtures f;
    p->setMusicMode(QStringLiteral("mine"));
    // A start other than 0, so that both steps can be seen: a new song begins at 0, and giving the
    // song up brings the 12 back.
    p->setMusicStart(12);
    p->takeSongFile(f.file(fileName));
    const QString copy = QFileInfo(p->myMusic().toLocalFile()).fileName();
    QVERIFY2(copy.startsWith(QStringLiteral("song-")) && copy.endsWith(suffix), qPrintable(copy));
    // "song-" is 5 characters, 36 more follow, and then the suffix. For "a.b.c.wav" that is 5 + 36
    // + 4 = 45, and for "bare" 5 + 36 + 1 = 42. Nothing of the user's own file name may get into
    // the copy's name.
    QCOMPARE(copy.size(), 5 + 36 + suffix.size());
    QVERIFY(QFileInfo::exists(p->myMusic().toLocalFile()));
    QCOMPARE(p->myMusicName(), shownName);
    QCOMPARE(p->musicStart(), 0.0);
    QCOMPARE(p->songButtonLabel(), QStringLiteral("Choose another song"));
    QCOMPARE(p->videoButtonLabel(), QStringLiteral("Choose another video"));
    // Up to here the event loop has not run, so these checks see the state in which the song is
    // taken but not yet read. The spy below is made in time for the same reason: the answer is
    // still to come.
    QCOMPARE(p->tempoLine(), QStringLiteral("Finding the beat…"));
    QCOMPARE(p->soundProblem(), QString());
    // Not a song: it goes again, the music is as it was, and the section says why.
    QSignalSpy bpm(p.get(), &ProjectAdapter::myMusicBPMChanged);
    QVERIFY(bpm.wait(10000));
    QVERIFY(!p->hasMyMusic());
    // The mode stays at "mine" because the test chose it before taking the file; only what the
    // file itself had changed is put back.
    QCOMPARE(p->musicMode(), QStringLiteral("mine"));
    QCOMPARE(p->musicStart(), 12.0);
    QCOMPARE(p->songButtonLabel(), QStringLiteral("Choose a song file"));
    QCOMPARE(
        p->soundProblem(),
        QStringLiteral("“%1” can't be played as a song. The music stays as it was.").arg(fileName));
}

void AdapterTest::droppedAudioBecomesMyMusic() {
    auto p = newProject();
    testing::Fixtures f;
    p->dropFiles({f.file(QStringLiteral("notes.txt"))});
    QCOMPARE(p->musicMode(), QStringLiteral("ours"));
    // The text file comes first to show that a useless file does not stop the search for a song.
    // The checks follow with no wait, so they see the song as taken, before it has been read.
    p->dropFiles({f.file(QStringLiteral("notes.txt")), f.file(QStringLiteral("tune.mp3"))});
    QCOMPARE(p->musicMode(), QStringLiteral("mine"));
    QCOMPARE(p->myMusicName(), QStringLiteral("tune"));
}

void AdapterTest::aVideosSoundIsTakenFromItsCopy() {
    auto p = newProject();
    testing::Fixtures f;
    // A video that cannot be had changes nothing.
    p->takeVideoFile(
        QUrl::fromLocalFile(testing::scratchFolder().filePath(QStringLiteral("gone.mov"))));
    QVERIFY(!p->hasMyMusic());

    p->setMusicMode(QStringLiteral("video"));
    p->takeVideoFile(f.file(QStringLiteral("Clip.MOV")));
    QVERIFY(p->hasMyMusic());
    const QString copy = QFileInfo(p->myMusic().toLocalFile()).fileName();
    // The copy of a video has its own prefix, which keeps it apart from song files, and it keeps
    // the upper-case extension as given. The name shown is a fixed text and not the video's file
    // name.
    QVERIFY2(copy.startsWith(QStringLiteral("sound-")) && copy.endsWith(QStringLiteral(".MOV")),
             qPrintable(copy));
    QCOMPARE(p->myMusicName(), QStringLiteral("Sound from your video"));
    QCOMPARE(p->videoButtonLabel(), QStringLiteral("Choose another video"));
}

void AdapterTest::openedFilesGoWhereTheirKindBelongs() {
    testing::Fixtures f;
    const QUrl notes = f.file(QStringLiteral("notes.txt"));
    // A real recording, because the test waits for the photos before it looks at the music, and by
    // then an unplayable song could have been given up.
    const QUrl song = f.drumSong(QStringLiteral("tune.wav"), 120, 5);
    const QUrl video = f.file(QStringLiteral("Clip.MOV"));
    QList<QUrl> photos = testing::makePhotos(2);

    // Photos, a song and a video: the photos in order, the song as the music.
    auto p = newProject();
    p->openFiles({photos[0], notes, video, song, photos[1]});
    QTRY_COMPARE(p->photoCount(), 2);
    QCOMPARE(p->musicMode(), QStringLiteral("mine"));
    QCOMPARE(p->myMusicName(), QStringLiteral("tune"));

    // A video alone: its sound becomes the music.
    auto q = newProject();
    q->openFiles({notes, video});
    // The mode follows from the kind of file: a video's sound gives "video" and a song gives
    // "mine". With both in one list, as above, the song wins whatever the order.
    QCOMPARE(q->musicMode(), QStringLiteral("video"));
    QCOMPARE(q->myMusicName(), QStringLiteral("Sound from your video"));
    QCOMPARE(q->photoCount(), 0);

    // Photos alone leave the music as it was.
    auto r = newProject();
    r->openFiles(photos);
    QTRY_COMPARE(r->photoCount(), 2);
    QCOMPARE(r->musicMode(), QStringLiteral("ours"));
    QVERIFY(!r->hasMyMusic());
}

// An empty tempo has two meanings, and the flag tells them apart: not read yet, or read with no
// steady beat found. An invalid QVariant stands for the empty tempo in the table. Fractions are
// cut off and not rounded, so 89.6 reads as 89.
void AdapterTest::tempoLine_data() {
    QTest::addColumn<QVariant>("bpm");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("line");
    QTest::newRow("unknown") << QVariant() << false << "Finding the beat…";
    QTest::newRow("none found") << QVariant() << true << "No steady beat found";
    QTest::newRow("fraction dropped") << QVariant(89.6) << true << "Beat found: 89 per minute";
    QTest::newRow("whole") << QVariant(120.0) << true << "Beat found: 120 per minute";
}

void AdapterTest::tempoLine() {
    QFETCH(QVariant, bpm);
    QFETCH(QString, line);
    QFETCH(bool, read);
    std::optional<double> value;
    if (bpm.isValid()) {
        value = bpm.toDouble();
    }
    QCOMPARE(ProjectAdapter::tempoLineFor(value, read), line);
}

void AdapterTest::photosThatCannotBeShownAreMarkedAndCounted() {
    const QDir dir = testing::scratchFolder();
    // The name is unique for each run, so a file left in the scratch folder by an earlier one
    // cannot get in the way. The contents do not match the extension, so only an attempt to read
    // the file can find it out.
    const QString text = dir.filePath(
        QStringLiteral("notes-%1.jpg").arg(QUuid::createUuid().toString(QUuid::Id128)));
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a shopping list, not a photo");
    }
    // 40:1: shown in a wide frame (a mismatch of 22), a plain colour in a tall one (71).
    QImage strip(400, 10, QImage::Format_RGB32);
    strip.fill(Qt::darkCyan);
    const QString panorama = dir.filePath(
        QStringLiteral("strip-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128)));
    QVERIFY(strip.save(panorama));

    auto p = newProject();
    p->setDestination(QStringLiteral("youtubeVideo"));
    // One good photo goes first, so a rule that marked the whole strip would be noticed at row 0.
    pick(*p, 1);
    QSignalSpy unshown(p.get(), &ProjectAdapter::unshownChanged);
    p->pickPhotos({QUrl::fromLocalFile(text), QUrl::fromLocalFile(panorama)});
    QTRY_VERIFY_WITH_TIMEOUT(!p->loading() && p->photoCount() == 3, 10000);
    // The photos stay in the project; the tile says so, and the count is told.
    auto* rows = static_cast<PhotoListModel*>(p->photoModel());
    QCOMPARE(role(rows, 0, PhotoRow::ShownRole).toBool(), true);
    QCOMPARE(role(rows, 1, PhotoRow::ShownRole).toBool(), false);
    QCOMPARE(role(rows, 2, PhotoRow::ShownRole).toBool(), true);
    QCOMPARE(p->unshownPhotoCount(), 1);
    // At least one and not exactly one, since the photos may be judged together or one after
    // another.
    QVERIFY(unshown.count() >= 1);

    // Nothing is loaded again here. The count changes at once from what is already known of each
    // photo, so these checks need no wait.
    p->setDestination(QStringLiteral("whatsappStatus"));
    QCOMPARE(role(rows, 2, PhotoRow::ShownRole).toBool(), false);
    QCOMPARE(p->unshownPhotoCount(), 2);
    // Row 1 is the text file. Taking it out leaves the panorama as the one photo that cannot be
    // shown, so the count goes from 2 to 1.
    p->removePhoto(1);
    QCOMPARE(p->unshownPhotoCount(), 1);
}

// The aspect is width divided by height, so 9:16 is 0.5625 and 4:5 is 0.8. Two destinations share
// the tall shape, so the shape alone does not tell which one is chosen.
void AdapterTest::destinationLineFollowsTheShape_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("shapeLabel");
    QTest::addColumn<double>("aspect");
    QTest::newRow("whatsappStatus") << "whatsappStatus"
                                    << "Tall 9:16" << 0.5625;
    QTest::newRow("feed") << "feed"
                          << "Feed 4:5" << 0.8;
    QTest::newRow("squarePost") << "squarePost"
                                << "Square 1:1" << 1.0;
    QTest::newRow("youtubeVideo") << "youtubeVideo"
                                  << "Wide 16:9" << 1920.0 / 1080.0;
    QTest::newRow("save") << "save"
                          << "Tall 9:16" << 0.5625;
}

void AdapterTest::destinationLineFollowsTheShape() {
    QFETCH(QString, destination);
    QFETCH(QString, shapeLabel);
    QFETCH(double, aspect);
    auto p = newProject();
    p->setDestination(destination);
    // The limit comes from the catalog, so a change there does not break this test. The optional
    // is dereferenced unchecked, which means that each name in the table has to be one the catalog
    // knows.
    const int limit = maxSeconds(*destinationFromRaw(destination.toStdString()));
    QCOMPARE(p->destinationLine(),
             shapeLabel + QStringLiteral(" \u00B7 up to ") + QString::number(limit) + " seconds");
    QCOMPARE(p->frameAspect(), aspect);
}

void AdapterTest::makeButtonFollowsTheTimeline() {
    auto p = newProject();
    QVERIFY(!p->canMake());  // no photos
    // A disabled button says why.
    QCOMPARE(p->makeHint(), QStringLiteral("Add photos first"));
    // At 70 beats a minute, 70 photos of one beat each run past a minute.
    p->setMusicMode(QStringLiteral("none"));
    // This tempo counts only while there is no music, so the mode is set before it. At 70 beats a
    // minute one beat is 60/70, about 0.86 seconds.
    p->setNoMusicBPM(70);
    pick(*p, 70);
    QVERIFY(!p->canMake());
    QVERIFY(
        p->summary().startsWith(QStringLiteral("Too many photos for WhatsApp Status: use up to ")));
    // The hint for the disabled button is the same text as the summary, so the two cannot give
    // different reasons. It is empty once the button works.
    QCOMPARE(p->makeHint(), p->summary());
    // The photos and the tempo stay as they are and only the destination changes. That is enough
    // to allow making the video, so the limit is the destination's and not the project's.
    p->setDestination(QStringLiteral("youtubeVideo"));
    QVERIFY(p->canMake());
    QCOMPARE(p->makeHint(), QString());
}

// The percentage is cut off and not rounded: 0.999 gives 99. So 100% is shown only when the
// progress is a full 1.
void AdapterTest::progressText_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "Making your video… 0%";
    QTest::newRow("0.5") << 0.5 << "Making your video… 50%";
    QTest::newRow("0.999") << 0.999 << "Making your video… 99%";
    QTest::newRow("1") << 1.0 << "Making your video… 100%";
}

void AdapterTest::progressText() {
    QFETCH(double, progress);
    QFETCH(QString, text);
    QCOMPARE(ProjectAdapter::progressTextFor(progress), text);
}

void AdapterTest::closingTheResultClearsIt() {
    auto p = newProject();
    QSignalSpy result(p.get(), &ProjectAdapter::resultChanged);
    // Sets the result on the core project beneath the adapter, which saves making a video and
    // shows that the adapter passes on changes it did not start. The path is only turned into an
    // address, so no file is needed.
    p->project().setResult(std::filesystem::path("/tmp/video.mp4"));
    QVERIFY(p->hasResult());
    QCOMPARE(p->result(), QUrl::fromLocalFile(QStringLiteral("/tmp/video.mp4")));
    p->closeResult();
    QVERIFY(!p->hasResult());
    QVERIFY(p->result().isEmpty());
    // One signal for setting and one for clearing. Closing again adds none, so a signal always
    // means that something changed.
    QCOMPARE(result.count(), 2);
    p->closeResult();  // nothing left to clear
    QCOMPARE(result.count(), 2);
}

// The core hands the adapter what failed; the app words it in the desktop's
// language and names the photo as the user picked it, not its private copy.
void AdapterTest::aFailedMakeIsToldInTheUsersLanguage() {
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(SORVIDA_QM_DIR "/sorvida_de")));
    QCoreApplication::installTranslator(&german);
    // Made after the translator, so it runs before the translator is destroyed, and it runs on an
    // early return from a failed check too. The tests that follow compare English texts and depend
    // on it.
    const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });

    auto p = newProject();
    pick(*p, 2);
    const Photo& second = p->project().photos()[1];
    // source is the file the user picked and path is the project's own copy. Both names are noted
    // before making starts, and they have to differ, or the check of the message could not tell
    // which of them was used.
    const QString picked = QFile::decodeName(second.source.filename().c_str());
    const QString copy = QFile::decodeName(second.path.filename().c_str());
    QVERIFY(picked != copy);
    // Only the copy is deleted. The picked file is still there, so the failure also proves that
    // making reads the copy.
    QVERIFY(QFile::remove(QFile::decodeName(second.path.c_str())));

    p->make();
    QTRY_VERIFY_WITH_TIMEOUT(p->hasError(), 20000);
    QCOMPARE(p->error(), QStringLiteral("Das Video konnte nicht erstellt werden: Die Kopie von "
                                        "„%1“ wurde entfernt, während das Video erstellt wurde.")
                             .arg(picked));
}

// The photos a project names that are not there, counted with the
// language's plural forms; English reads as it always has, "1 photo".
void AdapterTest::missingPhotosAreCountedInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("line");
    QTest::newRow("English, one") << "en" << 1 << "1 photo could not be found: gone-1.jpg.";
    QTest::newRow("English, two") << "en" << 2
                                  << "2 photos could not be found: gone-1.jpg, gone-2.jpg.";
    QTest::newRow("German, one") << "de" << 1 << "1 Foto wurde nicht gefunden: gone-1.jpg.";
    QTest::newRow("German, two") << "de" << 2
                                 << "2 Fotos wurden nicht gefunden: gone-1.jpg, gone-2.jpg.";
    QTest::newRow("Spanish, two") << "es" << 2
                                  << "No se encontraron 2 fotos: gone-1.jpg, gone-2.jpg.";
    QTest::newRow("Indonesian, one") << "id" << 1 << "1 foto tidak ditemukan: gone-1.jpg.";
    // A language the app has no words for reads as English.
    QTest::newRow("French, one") << "fr" << 1 << "1 photo could not be found: gone-1.jpg.";
}

void AdapterTest::missingPhotosAreCountedInEachLanguage() {
    QFETCH(QString, language);
    QFETCH(int, missing);
    QFETCH(QString, line);
    // Its translators leave the application with it, at the end of the test.
    InterfaceLanguage words;
    words.install(QLocale(language), QStringLiteral(SORVIDA_QM_DIR));

    const QDir dir = testing::scratchFolder();
    // Rows with the same language share this folder, which does no harm: opening the project file
    // for writing empties it first.
    const QString folder = dir.filePath(QStringLiteral("missing-") + language);
    QVERIFY(QDir().mkpath(folder));
    QJsonArray photos;
    // One photo that is there, so that the number in the line can only be that of the missing ones
    // and not of all the photos.
    photos.append(QJsonObject{{"path", testing::makePhotos(1)[0].toLocalFile()}});
    for (int i = 1; i <= missing; ++i) {
        photos.append(QJsonObject{{"path", folder + QStringLiteral("/gone-%1.jpg").arg(i)}});
    }
    const QString file = folder + QStringLiteral("/Trip.sorvida");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"format", 1}, {"photos", photos}}).toJson());
    // Has to come before the project is opened: what was written may still be in the buffer, and
    // the reader would find a file cut short.
    f.close();

    auto p = newProject();
    // Missing photos do not make opening fail. The project opens with the rest and the line tells
    // what is gone.
    QVERIFY(p->openProject(QUrl::fromLocalFile(file)));
    QCOMPARE(p->missingLine(), line);
}

namespace {

// A file that cannot be opened reads as empty. The callers compare with contents that are not
// empty, so a missing file still fails their check.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A temporary's name beside a target: ".NAME.XXXXXXXX.part".
QStringList leftovers(const QDir& dir) {
    // Names that start with a dot are hidden on Unix and left out by default, so without the
    // Hidden filter this list would always be empty and the checks would prove nothing.
    return dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
}

}  // namespace

// The file names in the table have to match those that savingACopy sets up in its folder: old.mp4,
// link.mp4 and kept.mp4. The messages are compared by their start only, since the rest may hold a
// path that differs from run to run.
void AdapterTest::savingACopy_data() {
    QTest::addColumn<QString>("target");  // relative to a fresh folder; "VIDEO" is the video itself
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");  // the start of the answer
    QTest::newRow("a new name") << "copies/My video.mp4" << true << "Saved to ";
    QTest::newRow("in the home folder") << "home/My video.mp4" << true << "Saved to ~/";
    QTest::newRow("over an older file") << "copies/old.mp4" << true << "Saved to ";
    QTest::newRow("the video itself")
        << "VIDEO" << false << "Not saved: “video.mp4” is the video itself.";
    QTest::newRow("a link to the video")
        << "copies/link.mp4" << false << "Not saved: “link.mp4” is the video itself.";
    QTest::newRow("over a read-only file")
        << "copies/kept.mp4" << false << "Not saved: “kept.mp4” is read-only.";
    QTest::newRow("a folder's name")
        << "copies" << false << "Not saved: “copies” is not a regular file.";
    QTest::newRow("a missing folder")
        << "nowhere/video.mp4" << false << "Not saved: could not write to “";
}

void AdapterTest::savingACopy() {
    QFETCH(QString, target);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    // A folder of its own for each row, so that no row finds a file or a leftover from another.
    const QDir root(testing::scratchFolder().filePath(
        QStringLiteral("save-") + QString::number(QRandomGenerator::global()->generate())));
    QVERIFY(root.mkpath(QStringLiteral("copies")));
    QVERIFY(root.mkpath(QStringLiteral("home")));
    // A home of the test's own, so that where the build lives (under the
    // user's home or not) changes nothing.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
    const QString video = root.filePath(QStringLiteral("video.mp4"));
    // 19 characters repeated 5000 times give 95,000 bytes, long enough for a copy that stops early
    // to be noticed when the contents are compared.
    const QByteArray bytes = QByteArray("not really a video ").repeated(5000);
    writeFile(video, bytes);
    writeFile(root.filePath(QStringLiteral("copies/old.mp4")), "an older file");
    // A symbolic link to the video. Writing through it would destroy the video while it is being
    // read, so the check for "the same file" has to follow links and not just compare paths.
    QVERIFY(QFile::link(video, root.filePath(QStringLiteral("copies/link.mp4"))));
    const QString kept = root.filePath(QStringLiteral("copies/kept.mp4"));
    writeFile(kept, "keep me");
    // Putting a finished temporary in the target's place needs write permission on the folder
    // only, so the system would not stop it from replacing this file. The refusal has to come from
    // a check made beforehand.
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString path = target == QLatin1String("VIDEO") ? video : root.filePath(target);

    auto p = newProject();
    const QVariantMap answer =
        p->saveResultCopy(QUrl::fromLocalFile(video), QUrl::fromLocalFile(path));
    QCOMPARE(answer.value(QStringLiteral("saved")).toBool(), saved);
    const QString text = answer.value(QStringLiteral("message")).toString();
    QVERIFY2(text.startsWith(message), qPrintable(text));
    QCOMPARE(contents(video), bytes);  // the video is never touched
    QCOMPARE(contents(kept), QByteArray("keep me"));
    if (saved) {
        // The place as the user knows it: the home folder written "~".
        const QString home = root.filePath(QStringLiteral("home/"));
        QCOMPARE(text, QStringLiteral("Saved to ") +
                           (path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size())
                                                  : QDir::cleanPath(path)));
        QCOMPARE(contents(path), bytes);
        QVERIFY(!QFileInfo(path).isSymLink());
    }
    // Checked for refused saves as well as for good ones: whatever the outcome, no temporary may
    // stay in the folders a save could have touched.
    QCOMPARE(leftovers(root), QStringList());
    QCOMPARE(leftovers(QDir(root.filePath(QStringLiteral("home")))), QStringList());
    QCOMPARE(leftovers(QDir(root.filePath(QStringLiteral("copies")))), QStringList());
}

void AdapterTest::saveDialogProposesTheVideoInTheVideosFolder() {
    // Forces Qt's own dialog, whose parts can be found and clicked from here; a portal's dialog
    // lives in another process. The setting is static and holds for the whole program, so it goes
    // back to automatic at the end.
    FileDialog::setKind(FileDialog::Kind::widget);
    const QDir root(testing::scratchFolder().filePath(QStringLiteral("dialog")));
    QVERIFY(root.mkpath(QStringLiteral("Videos/Sorvida")));
    const QString videos = root.filePath(QStringLiteral("Videos"));

    FileDialog dialog;
    // The properties are set by name, as QML sets them, and all before open(), which builds the
    // dialog from them.
    dialog.setProperty("mode", FileDialog::SaveFile);
    dialog.setProperty("title", QStringLiteral("Save a copy"));
    dialog.setProperty("acceptLabel", QStringLiteral("Save"));
    dialog.setProperty("nameFilters", QStringList{QStringLiteral("MPEG-4 video (*.mp4)")});
    dialog.setProperty("folder", QUrl::fromLocalFile(videos));
    dialog.setProperty("fileName", QStringLiteral("Sorvida 2026-01-01 10.00.00.mp4"));
    QSignalSpy accepted(&dialog, &FileDialog::accepted);
    dialog.open();
    QVERIFY(dialog.showing());
    QFileDialog* d = dialog.widgetDialog();
    QVERIFY(d != nullptr);
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(d->labelText(QFileDialog::Accept), QStringLiteral("Save"));
    QCOMPARE(QDir::cleanPath(d->directory().absolutePath()), QDir::cleanPath(videos));
    QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));  // asks before replacing
    // This is the name Qt's dialog gives its own name field, not one set by the app. The dialog
    // has to be Qt's and not the desktop's for it to be found.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    QCOMPARE(name->text(), QStringLiteral("Sorvida 2026-01-01 10.00.00.mp4"));
    QPushButton* accept = nullptr;
    for (QAbstractButton* b : d->findChild<QDialogButtonBox*>()->buttons()) {
        // The button is found by its role and not by its text, because the text is one of the
        // things being checked.
        if (d->findChild<QDialogButtonBox*>()->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            accept = qobject_cast<QPushButton*>(b);
        }
    }
    QVERIFY(accept != nullptr);
    QCOMPARE(accept->text(), QStringLiteral("Save"));

    // The button follows the name as it is typed, with no Enter needed.
    name->clear();
    QVERIFY(!accept->isEnabled());
    QTest::keyClicks(name, QStringLiteral("party"));
    QVERIFY(accept->isEnabled());
    // Going into another folder keeps the name.
    d->setDirectory(root.filePath(QStringLiteral("Videos/Sorvida")));
    QCOMPARE(name->text(), QStringLiteral("party"));
    QTest::mouseClick(accept, Qt::LeftButton);
    QTRY_COMPARE(accepted.count(), 1);
    // "party" was typed with no extension and comes back as party.mp4, in the folder entered last.
    // The signal carries a list even when saving, so one handler shape serves both modes.
    QCOMPARE(accepted.first().first().value<QList<QUrl>>(),
             QList<QUrl>{
                 QUrl::fromLocalFile(root.filePath(QStringLiteral("Videos/Sorvida/party.mp4")))});
    QVERIFY(!dialog.showing());
    FileDialog::setKind(FileDialog::Kind::automatic);
}

void AdapterTest::aMissingFolderIsNeverTakenForAName() {
    FileDialog::setKind(FileDialog::Kind::widget);
    // Neither "no-such" nor the folder inside it exists. Handed on as it is, its last part could
    // end up in the name field as if it were a file, so startFolder falls back to the home folder;
    // the same goes for an empty address.
    const QString missing = testing::scratchFolder().filePath(QStringLiteral("no-such/Pictures"));
    QCOMPARE(FileDialog::startFolder(QUrl::fromLocalFile(missing)), QDir::homePath());
    QCOMPARE(FileDialog::startFolder(QUrl()), QDir::homePath());
    FileDialog dialog;
    dialog.setProperty("mode", FileDialog::OpenFiles);
    dialog.setProperty("folder", QUrl::fromLocalFile(missing));
    QSignalSpy rejected(&dialog, &FileDialog::rejected);
    dialog.open();
    QFileDialog* d = dialog.widgetDialog();
    QVERIFY(d != nullptr);
    QCOMPARE(d->fileMode(), QFileDialog::ExistingFiles);
    // The name field has to be empty and the folder has to be the home folder. Checking the folder
    // alone would not show "Pictures" left behind as a name.
    QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QString());
    QCOMPARE(QDir::cleanPath(d->directory().absolutePath()), QDir::cleanPath(QDir::homePath()));
    d->reject();
    QTRY_COMPARE(rejected.count(), 1);
    QVERIFY(!dialog.showing());
    FileDialog::setKind(FileDialog::Kind::automatic);
}

void AdapterTest::dialogSelectionReadsInBothAppearances() {
    // WCAG's contrast of two colours.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    // The lighter colour always goes on top, so the order of the arguments does not matter and the
    // result is at least 1. Black and white give 1.05 / 0.05 = 21; two equal colours give 1.
    auto contrast = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    const QPalette original = QApplication::palette();
    for (const QPalette& app : {QPalette(QColor(0xef, 0xef, 0xef)), Appearance::darkPalette()}) {
        // Has to come before dialogPalette() is asked for, since that takes no argument and works
        // from the palette the application has at that moment.
        QApplication::setPalette(app);
        const QPalette p = FileDialog::dialogPalette();
        // A selection stays on the screen when the dialog loses focus, and it is then drawn from
        // the inactive group, so both groups have to be readable. 4.5 is the usual minimum for
        // text of normal size.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY(contrast(p.color(g, QPalette::HighlightedText),
                             p.color(g, QPalette::Highlight)) >= 4.5);
            QVERIFY(contrast(p.color(g, QPalette::Text), p.color(g, QPalette::Base)) >= 4.5);
            QVERIFY(contrast(p.color(g, QPalette::ButtonText), p.color(g, QPalette::Button)) >=
                    4.5);
        }
    }
    QApplication::setPalette(original);
}

// The portal's chooser where one runs: the requests carry the dialog's
// words, folder, name and filters in the portal's own types, and the
// answers come back as accepted or rejected. Run by the ui_portal_dialogs
// test, which provides a stand-in portal on a private bus.
void AdapterTest::portalChooserAnswers() {
    const QString log = qEnvironmentVariable("SORVIDA_FAKE_PORTAL_LOG");
    if (log.isEmpty()) {
        QSKIP("needs the stand-in portal of the ui_portal_dialogs test");
    }
    FileDialog::setKind(FileDialog::Kind::automatic);
    QVERIFY(FileDialog::portalRuns());
    const QString folder = testing::scratchFolder().filePath(QStringLiteral("portal"));
    QVERIFY(QDir().mkpath(folder));

    FileDialog save;
    save.setProperty("mode", FileDialog::SaveFile);
    save.setProperty("title", QStringLiteral("Save a copy"));
    save.setProperty("acceptLabel", QStringLiteral("Save"));
    save.setProperty("nameFilters", QStringList{QStringLiteral("MPEG-4 video (*.mp4)")});
    save.setProperty("folder", QUrl::fromLocalFile(folder));
    save.setProperty("fileName", QStringLiteral("Sorvida 1.mp4"));
    QSignalSpy saved(&save, &FileDialog::accepted);
    save.open();
    QVERIFY(save.showing());
    // No widget dialog exists while this one is showing, which proves that the request went to the
    // portal and did not fall back to Qt's own dialog.
    QVERIFY(save.widgetDialog() == nullptr);
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().value<QList<QUrl>>(),
             QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/Sorvida 1.mp4"))});
    QVERIFY(!save.showing());

    FileDialog photos;
    photos.setProperty("mode", FileDialog::OpenFiles);
    photos.setProperty("title", QStringLiteral("Pick photos"));
    photos.setProperty("nameFilters", QStringList{QStringLiteral("Images (*.jpg *.png)"),
                                                  QStringLiteral("All files (*)")});
    photos.setProperty("folder", QUrl::fromLocalFile(folder));
    QSignalSpy picked(&photos, &FileDialog::accepted);
    photos.open();
    QTRY_COMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QList<QUrl>>().size(), 2);

    FileDialog cancelled;
    cancelled.setProperty("title", QStringLiteral("cancel"));
    QSignalSpy rejected(&cancelled, &FileDialog::rejected);
    cancelled.open();
    QTRY_COMPARE(rejected.count(), 1);
    QVERIFY(!cancelled.showing());

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The log holds one JSON object on each line, in the order of the requests. It is trimmed
    // first because the last line break would otherwise give an empty fourth entry.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(first.value("method").toString(), QStringLiteral("SaveFile"));
    QCOMPARE(first.value("title").toString(), QStringLiteral("Save a copy"));
    const QJsonObject o = first.value("options").toObject();
    QCOMPARE(o.value("accept_label").toString(), QStringLiteral("Save"));
    QCOMPARE(o.value("current_name").toString(), QStringLiteral("Sorvida 1.mp4"));
    // The portal takes the folder as bytes that end in a zero, not as a text, so the zero has to
    // be part of what was sent.
    QCOMPARE(o.value("current_folder").toString(), folder + QChar(0));
    QCOMPARE(o.value("modal").toBool(), true);
    QVERIFY(!o.value("handle_token").toString().isEmpty());
    // A filter written as "Name (*.a *.b)" is split into its name and a list of patterns. Each
    // pattern is a pair, where 0 marks a file name pattern in the portal's terms. Two patterns in
    // the brackets have to become two pairs, as in the second request.
    QCOMPARE(QJsonDocument(o.value("filters").toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([["MPEG-4 video",[[0,"*.mp4"]]]])"));
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    QCOMPARE(second.value("method").toString(), QStringLiteral("OpenFile"));
    const QJsonObject o2 = second.value("options").toObject();
    QCOMPARE(o2.value("multiple").toBool(), true);
    QCOMPARE(QJsonDocument(o2.value("filters").toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([["Images",[[0,"*.jpg"],[0,"*.png"]]],["All files",[[0,"*"]]]])"));
}

void AdapterTest::mailtoLinkDecodesToTheExactTexts() {
    const QUrl link = Support::featureRequestURL(QStringLiteral("help@example.org"));
    QVERIFY(link.isValid());
    const QString raw = QString::fromUtf8(link.toEncoded());
    // The encoded form is compared letter for letter. Spaces have to be %20, since mail programs
    // show a plus sign as it is, and line breaks have to be %0A or the end of the text would be
    // lost.
    QCOMPARE(raw, QStringLiteral("mailto:help@example.org?subject=Sorvida:%20feature%20request"
                                 "&body=Hello,%20I%20would%20like%20Sorvida%20to:%0A%0A"));
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QStringLiteral("help@example.org"));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItems().at(0).first, QStringLiteral("subject"));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Sorvida: feature request"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Hello, I would like Sorvida to:\n\n"));
    // The build's own address is the one used by default.
    QCOMPARE(Support::featureRequestURL().path(), Support::address());
    // Without a usable address there is no link at all: the answer is an invalid URL and not a
    // mailto with nothing in it. In the second case the space cannot be in an address, and the
    // question mark would begin the subject part too early.
    QVERIFY(!Support::featureRequestURL(QString()).isValid());
    QVERIFY(!Support::featureRequestURL(QStringLiteral("a b@c?x")).isValid());
}

void AdapterTest::twoWindowsHaveIndependentProjects() {
    QQmlEngine engine;
    AppWindows::prepareEngine(engine);
    AppWindows windows(engine);
    // Both windows come from one engine, so anything kept for the whole engine and not for a
    // window would show up as one project leaking into the other.
    QQuickWindow* one = windows.newWindow();
    QQuickWindow* two = windows.newWindow();
    QVERIFY(one != nullptr && two != nullptr);
    auto* p1 = one->property("project").value<ProjectAdapter*>();
    auto* p2 = two->property("project").value<ProjectAdapter*>();
    QVERIFY(p1 != nullptr && p2 != nullptr && p1 != p2);
    QCOMPARE(one->title(), QStringLiteral("Sorvida"));
    QCOMPARE(one->minimumWidth(), 560);
    QVERIFY(one->minimumHeight() >= 700);

    pick(*p1, 2);
    p1->pickStyle(QStringLiteral("travel"));
    QCOMPARE(p2->photoCount(), 0);
    QCOMPARE(p2->style(), QString());

    // "New window" from a window opens a third, fresh one.
    QVERIFY(QMetaObject::invokeMethod(one, "newWindowRequested"));
    QCOMPARE(windows.windows().size(), 3);
    auto* p3 = windows.windows().last()->property("project").value<ProjectAdapter*>();
    QCOMPARE(p3->photoCount(), 0);

    // Closing a window discards it and its project.
    QPointer<ProjectAdapter> gone(p2);
    two->close();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(windows.windows().size(), 2);
}

// Quit closes the windows one by one; one with photos asks first, and
// keeping it ends the quit with every window still open.
void AdapterTest::quitAsksWhereWorkWouldBeLost() {
    QQmlEngine engine;
    AppWindows::prepareEngine(engine);
    AppWindows windows(engine);
    QQuickWindow* busy = windows.newWindow();
    QQuickWindow* empty = windows.newWindow();
    QVERIFY(busy != nullptr && empty != nullptr);
    pick(*busy->property("project").value<ProjectAdapter*>(), 2);
    // Looked up as a plain QObject, because a popup in Qt Quick is not an item.
    auto* question = busy->findChild<QObject*>(QStringLiteral("closeQuestion"));
    QVERIFY(question != nullptr);

    windows.quit();
    QTRY_VERIFY(question->property("opened").toBool());
    // The empty window has nothing to lose, yet it must not close before the question is answered,
    // or cancelling could not leave everything as it was.
    QVERIFY(busy->isVisible() && empty->isVisible());
    QVERIFY(QMetaObject::invokeMethod(question, "close"));  // Cancel
    QTRY_VERIFY(!question->property("visible").toBool());
    // Gives a quit that wrongly goes on after Cancel the time to close something. Without the wait
    // the check could pass too early.
    QTest::qWait(50);
    QVERIFY(busy->isVisible() && empty->isVisible());

    // Quitting a second time has to ask again, so a cancelled quit leaves nothing behind that
    // would block it or answer for the user.
    windows.quit();
    QTRY_VERIFY(question->property("opened").toBool());
    // The answer is this property, and closing the question is what acts on it, so it has to be
    // set first. Closing with it unset, as above, means Cancel.
    question->setProperty("confirmed", true);  // Close
    QVERIFY(QMetaObject::invokeMethod(question, "close"));
    QTRY_COMPARE(windows.windows().size(), 0);
}

// A project opened in a window: its name in the title, a mark once a
// caption changes, the question on closing until it is saved; the desktop's
// recent files list it; another project opens in a window of its own.
void AdapterTest::aProjectWindowAsksBeforeLosingChanges() {
    const QDir dir = sorvida::ui::testing::scratchFolder();
    QVERIFY(dir.mkpath(QStringLiteral("project-window/data")));
    const QString folder = dir.filePath(QStringLiteral("project-window"));
    // Set before any project is opened, so that the list of recent files is written inside the
    // test's folder and not into the user's own.
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    QStringList photos;
    for (const QUrl& url : sorvida::ui::testing::makePhotos(2)) {
        // The path goes into the JSON as it is, without escaping, so the scratch folder must not
        // have quotes or backslashes in its path.
        photos.append(QStringLiteral("{\"path\": \"%1\"}").arg(url.toLocalFile()));
    }
    auto writeProject = [&](const QString& name) {
        // The file is closed when the function returns, and only then is all of it sure to be on
        // disk, ready to be opened as a project.
        QFile f(folder + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"format\": 1, \"photos\": [%1], \"style\": \"travel\"}")
                    .arg(photos.join(QLatin1Char(',')))
                    .toUtf8());
    };
    writeProject(QStringLiteral("Trip.sorvida"));
    writeProject(QStringLiteral("Other.sorvida"));

    QQmlEngine engine;
    AppWindows::prepareEngine(engine);
    AppWindows windows(engine);
    QQuickWindow* w = windows.newWindow();
    QVERIFY(w != nullptr);
    auto* p = w->property("project").value<ProjectAdapter*>();
    // The window is still empty, so the project opens in it and the adapter fetched above stays
    // the right one.
    windows.openProject(QUrl::fromLocalFile(folder + QStringLiteral("/Trip.sorvida")), w);
    QTRY_COMPARE(p->photoCount(), 2);
    QTRY_COMPARE(w->title(), QStringLiteral("Trip \u2014 Sorvida"));
    QCOMPARE(p->style(), QStringLiteral("travel"));
    // Loading fills in photos and a style, but that is not the user's work: a project just opened
    // must close without a question.
    QVERIFY(!p->hasWorkToLose());
    const QVariantList recent = ProjectAdapter::recentProjects();
    QVERIFY(!recent.isEmpty());
    QCOMPARE(recent.first().toMap().value(QStringLiteral("name")).toString(),
             QStringLiteral("Trip"));

    p->saveCaption(0, QStringLiteral("New words"));
    // The title is read with no wait, so the mark has to appear in the same step as the change and
    // not after some delay.
    QCOMPARE(w->title(), QStringLiteral("\u2022 Trip \u2014 Sorvida"));
    auto* question = w->findChild<QObject*>(QStringLiteral("closeQuestion"));
    QVERIFY(question != nullptr);
    w->close();
    QTRY_VERIFY(question->property("opened").toBool());
    auto* questionTitle = question->findChild<QObject*>(QStringLiteral("questionTitle"));
    QVERIFY(questionTitle != nullptr);
    QCOMPARE(questionTitle->property("text").toString(), QStringLiteral("Close without saving?"));
    QVERIFY(QMetaObject::invokeMethod(question, "close"));  // Cancel
    QTRY_VERIFY(!question->property("visible").toBool());
    QVERIFY(w->isVisible());

    // The project came from a file, so it is saved there again with no need to ask for a place,
    // and the mark goes from the title.
    QVERIFY(p->saveProject());
    QCOMPARE(w->title(), QStringLiteral("Trip \u2014 Sorvida"));

    // This window holds a project now: the next one gets its own.
    QVERIFY(QMetaObject::invokeMethod(
        w, "openProjectRequested",
        Q_ARG(QUrl, QUrl::fromLocalFile(folder + QStringLiteral("/Other.sorvida")))));
    QCOMPARE(windows.windows().size(), 2);
    QTRY_COMPARE(windows.windows().last()->title(), QStringLiteral("Other \u2014 Sorvida"));

    // Saved, it closes without a question.
    QPointer<QQuickWindow> gone(w);
    w->close();
    QTRY_VERIFY(gone.isNull());
}

// The palette decides only where the desktop does not. In the last two rows the window colour says
// one thing and the desktop the other, and the desktop wins.
void AdapterTest::appearanceFollowsTheDesktop_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<int>("scheme");  // -1: the desktop offers none
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << QColor(0xef, 0xef, 0xef) << -1 << false;
    QTest::newRow("dark palette") << QColor(0x24, 0x22, 0x23) << -1 << true;
    QTest::newRow("no preference keeps the palette") << QColor(0x24, 0x22, 0x23) << 0 << true;
    QTest::newRow("desktop asks for dark") << QColor(0xef, 0xef, 0xef) << 1 << true;
    QTest::newRow("desktop asks for light") << QColor(0x24, 0x22, 0x23) << 2 << false;
}

void AdapterTest::appearanceFollowsTheDesktop() {
    QFETCH(QColor, window);
    QFETCH(int, scheme);
    QFETCH(bool, dark);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    std::optional<Appearance::Scheme> s;
    if (scheme >= 0) {
        s = static_cast<Appearance::Scheme>(scheme);
    }
    // "No preference" is turned into no value before the call, so isDark is handed either a clear
    // wish or nothing. In the third row that leaves the dark palette to decide.
    QCOMPARE(Appearance::isDark(palette, s == Appearance::Scheme::noPreference ? std::nullopt : s),
             dark);
}

void AdapterTest::appearanceReactsToPaletteChanges() {
    const QPalette original = QGuiApplication::palette();
    Appearance appearance;
    QSignalSpy changed(&appearance, &Appearance::darkChanged);
    const bool before = appearance.dark();
    // Goes to the opposite of whatever the desktop gave at the start, so the test changes
    // something on a light and on a dark one alike.
    QGuiApplication::setPalette(before ? QPalette(QColor(0xef, 0xef, 0xef))
                                       : Appearance::darkPalette());
    QTRY_COMPARE(appearance.dark(), !before);
    // Setting a palette can reach the object in more than one step, but only a real change from
    // light to dark may be told, and that once.
    QCOMPARE(changed.count(), 1);
    // Puts the palette back and also covers the way back, since the object has to follow in both
    // directions.
    QGuiApplication::setPalette(original);
    QTRY_COMPARE(appearance.dark(), before);
}

int main(int argc, char* argv[]) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    // Has to be set before QApplication is made, because its constructor loads the platform
    // plugin. It lets the windows open on a machine without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application like the program, so Qt's file dialog can be shown.
    QApplication app(argc, argv);
    // Made after the application and so destroyed before it: background work ends while there is
    // still an application to deliver to. The test object comes last and goes first.
    sorvida::ProgramWorkers workers;
    AdapterTest test;
    // Gives the number of failed tests as the exit code, so 0 means that all of them passed.
    return QTest::qExec(&test, argc, argv);
}

#include "adapter_test.moc"
