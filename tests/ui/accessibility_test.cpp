// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard user find in the app: every text a
// sighted user reads and every control in the accessibility tree, named, with
// the right role and state; the contrast of the colours in both appearances;
// the way through the main screen by Tab and the arrow keys.

#include <QAccessible>
#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "base/dispatch.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/appearance.h"
#include "ui/preview_player.h"
#include "ui/project_adapter.h"
#include "ui/shortcut_text.h"
#include "ui_fixtures.h"

// Opens real windows of the app without a display and compares two views of them: the visible
// items of the Qt Quick scene and the nodes a screen reader can walk to from the window. Helpers
// collect the differences as readable lines, so a test can check one state of the screen after
// another and report everything wrong at once. Other tests press keys and watch the focus and the
// project, measure colour contrast, or check translated text. Each test function gets a new engine
// and window manager, while the application, its workers and the active accessibility state last
// for the whole program.
Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

using namespace sorvida;
using namespace sorvida::ui;

namespace {

// Shown to the user: visible, not fully transparent, nor inside anything that is.
bool shown(const QQuickItem* item) {
    // An item's opacity() is its own value and does not include its parents', so a fully
    // transparent ancestor is found only by climbing.
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() <= 0.0) {
            return false;
        }
    }
    return true;
}

// Matches by class name through the meta-object, base classes included, so Qt Quick's private
// headers are not needed.
bool isA(const QObject* o, const char* className) { return o->inherits(className); }

// Controls the user acts on, which must each be a named node of their own.
bool isControl(const QQuickItem* item) {
    // The button class is the base of Qt Quick Controls' check boxes, radio buttons and tab
    // buttons too, so those count as well.
    return isA(item, "QQuickAbstractButton") || isA(item, "QQuickSlider") ||
           isA(item, "QQuickTextField") || isA(item, "QQuickProgressBar") ||
           isA(item, "QQuickScrollBar");
}

// Roles whose node says everything inside it (Qt gives them no children).
bool isLeafRole(QAccessible::Role role) {
    // treeProblems stops asking for separate nodes inside these: the label in a button is read as
    // the button's own name.
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::ProgressBar:
        case QAccessible::PageTab:
        case QAccessible::SpinBox:
        case QAccessible::MenuItem: return true;
        default: return false;
    }
}

// Names an item in a failure message: its object name or else its class, then up to 40 characters
// of its text.
QString describe(const QQuickItem* item) {
    QString name = item->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(item->metaObject()->className());
    }
    const QString text = item->property("text").toString();
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

// Every node reachable from the window, as a screen reader walks it.
void collectTree(QAccessibleInterface* node, QSet<QObject*>& seen, int depth = 0) {
    // The depth limit ends the walk even if the nodes should form a loop.
    if (!node || depth > 60) {
        return;
    }
    // A node without an object adds nothing to the set, but its children are still visited.
    if (QObject* o = node->object()) {
        seen.insert(o);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectTree(node->child(i), seen, depth + 1);
    }
}

// Whether a sheet over the window is a dialog a screen reader reaches,
// named by its title.
bool sheetInTree(QQuickWindow* window, const QString& title) {
    // A std::function, because the lambda has to call itself.
    std::function<bool(QAccessibleInterface*, int)> find = [&](QAccessibleInterface* node,
                                                               int depth) {
        if (!node || depth > 60) return false;
        // The name must equal the title exactly; a dialog with another name does not end the
        // search.
        if (node->role() == QAccessible::Dialog && node->text(QAccessible::Name) == title) {
            return true;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            if (find(node->child(i), depth + 1)) return true;
        }
        return false;
    };
    return find(QAccessible::queryAccessibleInterface(window), 0);
}

// What a screen reader would miss or misread on the window as it is now.
QStringList treeProblems(QQuickWindow* window, int* namedNodes = nullptr) {
    // Collected from the window down before the items are walked, since an item can have an
    // accessible node that no parent leads to.
    QSet<QObject*> inTree;
    collectTree(QAccessible::queryAccessibleInterface(window), inTree);
    QStringList problems;
    int named = 0;

    std::function<void(QQuickItem*, bool)> walk = [&](QQuickItem* item, bool insideLeaf) {
        // Leaves out the whole subtree, so hidden pages and closed sheets cause no complaints.
        if (!shown(item)) {
            return;
        }
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
        // Both are needed: the item has a node, and a screen reader starting at the window arrives
        // at it.
        const bool accessible = node && inTree.contains(item);
        const QString name = accessible ? node->text(QAccessible::Name) : QString();
        if (accessible && !name.isEmpty()) {
            ++named;
        }
        if (isControl(item) && !insideLeaf) {
            if (!accessible) {
                // The note in brackets tells a missing node from one that exists but is cut off
                // from the tree.
                problems << QStringLiteral("control not in the tree: ") + describe(item) +
                                (node ? QStringLiteral(" (a node, not reached)") : QString());
            } else {
                const QAccessible::Role role = node->role();
                if (name.trimmed().isEmpty()) {
                    problems << QStringLiteral("control without a name: ") + describe(item);
                }
                // These roles would not tell the user what kind of control it is.
                if (role == QAccessible::NoRole || role == QAccessible::Pane ||
                    role == QAccessible::Client) {
                    problems << QStringLiteral("control without a role: ") + describe(item);
                }
                // One flag says disabled and the other enabled, so equal values are a
                // contradiction: both true, or both false.
                if (node->state().disabled == item->isEnabled()) {
                    problems << QStringLiteral("control's enabled state misread: ") +
                                    describe(item);
                }
                if (QAccessibleValueInterface* value = node->valueInterface()) {
                    // A slider or progress bar whose minimum is not below its maximum gives a
                    // reader no scale to place the value on.
                    if (value->minimumValue().toDouble() >= value->maximumValue().toDouble()) {
                        problems << QStringLiteral("empty range: ") + describe(item);
                    }
                }
            }
        }
        if (isA(item, "QQuickText") && !insideLeaf) {
            const QString text = item->property("text").toString().trimmed();
            // The node must say the same words as the screen, apart from spaces at the ends; empty
            // texts need no node.
            if (!text.isEmpty() && (!accessible || name.trimmed() != text)) {
                problems << QStringLiteral("text not read: ") + describe(item);
            }
        }
        if (isA(item, "QQuickPopupItem") && accessible && node->role() == QAccessible::Dialog) {
            if (name.trimmed().isEmpty()) {
                problems << QStringLiteral("sheet without a name: ") + describe(item);
            }
        }
        // Inside a button, or a named node with no nodes of its own, the
        // node's name says it all.
        const bool leaf =
            insideLeaf ||
            (accessible &&
             (isLeafRole(node->role()) || (!name.isEmpty() && node->childCount() == 0) ||
              (node->role() == QAccessible::ListItem && !name.isEmpty())));
        // The walk goes on below a leaf with the flag set: controls and texts there are excused,
        // but a dialog further down is still checked for a name.
        for (QQuickItem* child : item->childItems()) {
            walk(child, leaf);
        }
    };
    // Starts at the root of the scene, with nothing above it that could speak for it.
    walk(window->contentItem(), false);
    if (namedNodes) {
        *namedNodes = named;
    }
    return problems;
}

// The item of this name in the window's scene, delegates and popups included.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    // Depth first and in child order, so the first match wins when a name occurs twice.
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Gives null when the item does not exist, perhaps because its sheet has not been opened yet;
// callers test for that where it can happen.
QQuickItem* find(QQuickWindow* window, const char* name) {
    return findIn(window->contentItem(), QString::fromLatin1(name));
}

double luminance(const QColor& c) {
    // Undoes the sRGB curve, since luminance adds up linear light: the straight part covers dark
    // values, the power the rest. The result runs from 0 for black to 1 for white. Alpha plays no
    // part, so a translucent colour must be blended with its background first.
    auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs init() and cleanup() around
// each test function, and around each row where a slot ending in _data supplies rows.
class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void everyTextAndControlIsInTheTree();
    void contrastReachesAAInBothAppearances_data();
    void contrastReachesAAInBothAppearances();
    void tabReachesMakeVideoInFewStops();
    void arrowKeysMoveInsideAGroup();
    void f10OpensTheMenuBar();
    void shortcutHintsAreInTheUsersLanguage();
    void statusLineCountsInEachLanguagesPlurals();
    void undoAndRedoKeys();
    void beatStripNumbersStayReadable_data();
    void beatStripNumbersStayReadable();

  private:
    QQuickWindow* openWindow(int photos);
    // Returns void and hands the colour out through a pointer because QVERIFY2 leaves the function
    // with a plain return.
    void evaluateIn(QQuickWindow* window, const QString& expression, QColor* out);

    // Declared before windows_, which is built on it, so that it is also destroyed after it.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<AppWindows> windows_;
};

void AccessibilityTest::init() {
    // A new engine for each run keeps one test's QML state out of the next. It is prepared before
    // the window manager receives it.
    engine_ = std::make_unique<QQmlEngine>();
    AppWindows::prepareEngine(*engine_);
    windows_ = std::make_unique<AppWindows>(*engine_);
}

void AccessibilityTest::cleanup() {
    for (QQuickWindow* w : windows_->windows()) {
        // Set before close(), so that it is already in place when the window handles the close.
        w->setProperty("closeConfirmed", true);
        w->close();
    }
    // Runs the event loop so that work queued by closing is done while the windows and the engine
    // still exist.
    QTest::qWait(50);
    windows_.reset();
    engine_.reset();
}

QQuickWindow* AccessibilityTest::openWindow(int photos) {
    // Any step that fails gives null, which the tests check with QVERIFY before they use the
    // window.
    QQuickWindow* window = windows_->newWindow();
    if (!window) {
        return nullptr;
    }
    window->show();
    // The key tests need the window to be active, because the focus item they follow is that of
    // the active window.
    window->requestActivate();
    if (!QTest::qWaitForWindowExposed(window)) {
        return nullptr;
    }
    if (photos > 0) {
        auto* project = window->property("project").value<ProjectAdapter*>();
        project->pickPhotos(testing::makePhotos(photos));
        // Picking returns before the photos are in, so the test waits for both the end of loading
        // and the right count, for up to 10 seconds.
        if (!QTest::qWaitFor([&] { return !project->loading() && project->photoCount() == photos; },
                             10000)) {
            return nullptr;
        }
    }
    return window;
}

void AccessibilityTest::evaluateIn(QQuickWindow* window, const QString& expression, QColor* out) {
    // The placeholder becomes a quoted colour name: Qt.tint(windowColour, Brand.tint) turns into
    // Qt.tint("#efefef", Brand.tint) with the light palette.
    QString e2 = expression;
    e2.replace(
        QStringLiteral("windowColour"),
        QLatin1Char('"') + QGuiApplication::palette().window().color().name() + QLatin1Char('"'));
    // Evaluated in the window's own context, where names such as Brand resolve as they do for its
    // items.
    QQmlExpression e(qmlContext(window), window, e2);
    const QVariant v = e.evaluate();
    // On an error the function returns here and leaves the caller's colour untouched.
    QVERIFY2(!e.hasError(), qPrintable(e.error().toString()));
    *out = v.value<QColor>();
}

void AccessibilityTest::everyTextAndControlIsInTheTree() {
    QQuickWindow* window = openWindow(0);
    QVERIFY(window);
    auto* project = window->property("project").value<ProjectAdapter*>();
    // Nothing to make yet: "Make video" and "Preview" are read as disabled.
    QStringList problems = treeProblems(window);
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("empty screen:\n") + problems.join('\n')));
    QAccessibleInterface* make = QAccessible::queryAccessibleInterface(find(window, "makeButton"));
    QVERIFY(make && make->state().disabled);

    project->pickPhotos(testing::makePhotos(3));
    QTRY_VERIFY_WITH_TIMEOUT(!project->loading() && project->photoCount() == 3, 10000);
    // Asks the node taken on the empty screen again: its state must follow the button, not stay as
    // it was when first read.
    QVERIFY(!make->state().disabled);
    int named = 0;
    problems = treeProblems(window, &named);
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("main screen:\n") + problems.join('\n')));
    qInfo("main screen: %d named nodes", named);

    // The page's scroll bar: named, read as a scroll bar, its value how far
    // down the page is.
    QQuickItem* pageBar = find(window, "pageScrollBar");
    QVERIFY(pageBar && shown(pageBar));
    QAccessibleInterface* barNode = QAccessible::queryAccessibleInterface(pageBar);
    QVERIFY(barNode);
    QCOMPARE(barNode->role(), QAccessible::ScrollBar);
    QCOMPARE(barNode->text(QAccessible::Name), QStringLiteral("Page"));
    QVERIFY(barNode->valueInterface());
    QCOMPARE(barNode->valueInterface()->currentValue().toDouble(), 0.0);
    // A scroll bar's position is where the visible part begins, as a fraction of the page. With a
    // size of 0.4 the end is therefore at 0.6, which the node must report as 100.
    QMetaObject::invokeMethod(pageBar, "setPosition",
                              Q_ARG(qreal, 1.0 - pageBar->property("size").toReal()));
    QCOMPARE(barNode->valueInterface()->currentValue().toDouble(), 100.0);
    // Back to the top, so the checks that follow start from the same place as before.
    QMetaObject::invokeMethod(pageBar, "setPosition", Q_ARG(qreal, 0.0));

    // Each section's group of choices, and the sheets over the screen.
    for (const char* mode : {"mine", "video", "none"}) {
        project->setMusicMode(QString::fromLatin1(mode));
        // Gives the bindings and the layout a turn of the event loop before the tree is read.
        QTest::qWait(20);
        problems = treeProblems(window);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("music mode ") + mode + ":\n" + problems.join('\n')));
    }
    project->setMusicMode(QStringLiteral("none"));

    auto* view = window->property("mainView").value<QObject*>();
    QVERIFY(view);
    // Opened through the view's property, so this check does not depend on the menu or a button.
    view->setProperty("showSettings", true);
    // The button is looked up on each try, because it may not exist until the sheet has been
    // built.
    QTRY_VERIFY(find(window, "closeSettings") && shown(find(window, "closeSettings")));
    problems = treeProblems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("settings:\n") + problems.join('\n')));
    // treeProblems walks the visible items and would accept a sheet that is not a dialog, so the
    // role and title are checked apart.
    QVERIFY(sheetInTree(window, QStringLiteral("Settings")));
    view->setProperty("showSettings", false);

    // Help > About: the version, the licence and the credits, all read.
    view->setProperty("showAbout", true);
    QTRY_VERIFY(find(window, "closeAbout") && shown(find(window, "closeAbout")));
    // main() sets the application version, so the text has to end in 1.2.3 here.
    QVERIFY(find(window, "aboutVersion")
                ->property("text")
                .toString()
                .endsWith(QCoreApplication::applicationVersion()));
    problems = treeProblems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("about:\n") + problems.join('\n')));
    QVERIFY(sheetInTree(window, QStringLiteral("About Sorvida")));
    view->setProperty("showAbout", false);

    // The making overlay, while a make runs.
    project->make();
    QTRY_VERIFY(find(window, "progressText") && shown(find(window, "progressText")));
    // Read while the overlay is up, but judged only after the make has been cancelled, so that a
    // problem found here does not end the test with the work still running.
    problems = treeProblems(window);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(find(window, "progressBar"));
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    // The overlay's name is the progress text of the moment. No events run between reading the
    // text and searching the tree, so the two can be compared.
    const bool overlayInTree = sheetInTree(window, project->progressText());
    project->cancelMake();
    // Cancelling is a request; the work may take a while to stop, and the result sheet below
    // should not meet a make in progress.
    QTRY_VERIFY_WITH_TIMEOUT(!project->making(), 20000);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("overlay:\n") + problems.join('\n')));
    QVERIFY(overlayInTree);

    // The result sheet over a finished video.
    testing::Fixtures fixtures;
    // A real one-second video, so the sheet has an existing file to show; an empty URL means it
    // could not be made.
    const QUrl movie = fixtures.movie(QStringLiteral("a11y.mp4"), {QStringLiteral("red")}, 1.0);
    QVERIFY(!movie.isEmpty());
    fixtures.setResult(project, movie);
    QTRY_VERIFY(find(window, "doneButton") && shown(find(window, "doneButton")));
    // It says where the video is: its name and its folder.
    const QString place = find(window, "resultPlace")->property("text").toString();
    QVERIFY2(place.contains(QStringLiteral("a11y.mp4")) &&
                 place.contains(ProjectAdapter::folderOf(movie)),
             qPrintable(place));
    // The button can be visible before the sheet has settled, so events get a moment more before
    // the tree is read.
    QTest::qWait(50);
    problems = treeProblems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("result:\n") + problems.join('\n')));
    QVERIFY(sheetInTree(window, QStringLiteral("Your video is ready")));
}

// Two rows, so the contrast test runs once in each appearance, each time with a new window.
void AccessibilityTest::contrastReachesAAInBothAppearances_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void AccessibilityTest::contrastReachesAAInBothAppearances() {
    QFETCH(bool, dark);
    // The palette belongs to the whole application and would carry over into later tests.
    const QPalette original = QGuiApplication::palette();
    // Set before the window opens. The light palette is derived by Qt from one light grey, so the
    // result does not depend on the desktop's colours.
    QGuiApplication::setPalette(dark ? Appearance::darkPalette()
                                     : QPalette(QColor(0xef, 0xef, 0xef)));
    QQuickWindow* window = openWindow(0);
    QVERIFY(window);
    // The measurements make sense only once the QML side has taken up the same appearance, so the
    // test waits for it.
    QTRY_COMPARE(QQmlExpression(qmlContext(window), window, QStringLiteral("Brand.dark"))
                     .evaluate()
                     .toBool(),
                 dark);

    // What is drawn on what, as QML expressions in the window (windowColour
    // is the palette's window of that appearance), and the least
    // ratio it needs: 4.5 for text, 3 for symbols, large text and the ring.
    struct Pair {
        const char* what;
        const char* fg;
        const char* bg;
        double least;
    };
    // Translucent layers are blended over what lies beneath them, giving the solid colour seen on
    // screen. The making overlay needs two steps: the window is darkened by 45 % black, and the
    // overlay's own colour then covers that at 92 %.
    const Pair pairs[] = {
        {"text", "Brand.label", "windowColour", 4.5},
        {"secondary text", "Brand.soft", "windowColour", 4.5},
        {"coral text (Shuffle, Done, Close)", "Brand.accentText", "windowColour", 4.5},
        {"red text (Clear, errors)", "Brand.red", "windowColour", 4.5},
        {"white on the coral fill", "'white'", "Brand.accentFill", 4.5},
        {"chosen chip, coral end", "Brand.onGradient", "Brand.accent", 4.5},
        {"chosen chip, orange end", "Brand.onGradient", "Brand.accent2", 4.5},
        {"chip name on its tint", "Brand.label",
         "Qt.tint(windowColour, Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.12))",
         4.5},
        {"chosen destination", "Brand.label",
         "Qt.tint(windowColour, Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.18))",
         4.5},
        {"symbol on a tinted button", "Brand.accentText", "Qt.tint(windowColour, Brand.tint)", 3.0},
        {"section symbols", "Brand.accentText", "windowColour", 3.0},
        {"focus ring", "Brand.focusRing", "windowColour", 3.0},
        {"menu text", "Brand.label", "Brand.menuFill(windowColour)", 4.5},
        {"menu shortcut",
         "Qt.tint(Brand.menuFill(windowColour), Qt.rgba(Brand.label.r, Brand.label.g, "
         "Brand.label.b, Brand.hintOpacity))",
         "Brand.menuFill(windowColour)", 4.5},
        {"red menu text", "Brand.red", "Brand.menuFill(windowColour)", 4.5},
        {"making overlay", "'white'",
         "Qt.tint(Qt.tint(windowColour, Qt.rgba(0, 0, 0, 0.45)), Qt.rgba(0.24, 0.06, 0.12, 0.92))",
         4.5},
    };
    QStringList failures;
    for (const Pair& p : pairs) {
        QColor fg, bg;
        evaluateIn(window, QString::fromLatin1(p.fg), &fg);
        evaluateIn(window, QString::fromLatin1(p.bg), &bg);
        const double ratio = contrast(fg, bg);
        qInfo("%-5s %-36s %s on %s  %5.2f:1 (at least %.1f)", dark ? "dark" : "light", p.what,
              qPrintable(fg.name()), qPrintable(bg.name()), ratio, p.least);
        // Failures are gathered so that one run lists every pair that falls short. The unrounded
        // ratio decides: 4.496 is printed as 4.50 and still fails.
        if (ratio < p.least) {
            failures << QStringLiteral("%1: %2:1").arg(QLatin1String(p.what)).arg(ratio, 0, 'f', 2);
        }
    }
    // Restored before the verdict, since QVERIFY2 returns at once on failure.
    QGuiApplication::setPalette(original);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

void AccessibilityTest::tabReachesMakeVideoInFewStops() {
    QQuickWindow* window = openWindow(3);
    QVERIFY(window);
    QQuickItem* make = find(window, "makeButton");
    // Photos are loaded first because a disabled button cannot take the focus.
    QVERIFY(make && make->isEnabled());
    QStringList stops;
    // The limit of 100 ends the loop if Tab goes round without meeting the button; the comparison
    // after it then fails.
    for (int i = 0; i < 100 && window->activeFocusItem() != make; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* item = window->activeFocusItem();
        QVERIFY(item);
        stops << describe(item);
    }
    QCOMPARE(window->activeFocusItem(), make);
    qInfo("%lld Tab stops to Make video: %s", static_cast<long long>(stops.size()),
          qPrintable(stops.join(QStringLiteral(", "))));
    // The count includes the stop on the button itself.
    QVERIFY2(stops.size() <= 20, qPrintable(stops.join('\n')));
}

void AccessibilityTest::arrowKeysMoveInsideAGroup() {
    QQuickWindow* window = openWindow(3);
    QVERIFY(window);
    auto* project = window->property("project").value<ProjectAdapter*>();

    // A segmented control: the arrows choose, as in a group of radio buttons.
    QQuickItem* normal = find(window, "segment_Normal");
    QVERIFY(normal);
    // Focus is given as if by Tab, so the control takes it as keyboard focus.
    normal->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    // Written as two comparisons, so that any change from the normal pace passes, whichever way
    // the number moves.
    QVERIFY(project->pace() < 1.0 || project->pace() > 1.0);
    QCOMPARE(window->activeFocusItem(), find(window, "segment_Faster"));
    QTest::keyClick(window, Qt::Key_Home);
    // Home goes to the first choice from the far end, passing over the middle one.
    QCOMPARE(window->activeFocusItem(), find(window, "segment_Slower"));

    // The destinations: Right chooses the next, Down the one below.
    QQuickItem* status = find(window, "destination_whatsappStatus");
    status->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    QVERIFY(project->destination() != QStringLiteral("whatsappStatus"));
    // The expected item is built from the project's new destination, which shows that focus and
    // choice moved together.
    QCOMPARE(window->activeFocusItem(),
             find(window, qPrintable(QStringLiteral("destination_") + project->destination())));

    // A chip row: the arrows only move; Return or Space chooses.
    QQuickItem* autoChip = find(window, "chip_default");
    QVERIFY(autoChip);
    autoChip->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    // Two moves have changed the focus but must leave the style alone.
    QCOMPARE(project->style(), QString());
    // Remembered before Return is pressed, so that the choice can be compared with the chip that
    // had the focus then.
    QQuickItem* reached = window->activeFocusItem();
    QVERIFY(reached != autoChip);
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!project->style().isEmpty());
    QCOMPARE(reached->property("text").toString(), project->chosenStyleName());
    // The checked state follows the project's choice, not the last click.
    QVERIFY(reached->property("checked").toBool());
    QVERIFY(!autoChip->property("checked").toBool());
}

void AccessibilityTest::f10OpensTheMenuBar() {
    QQuickWindow* window = openWindow(0);
    QVERIFY(window);
    // Searched among the window's child objects, because find() sees only the items below the
    // content item.
    QObject* bar = window->findChild<QObject*>(QStringLiteral("menuBar"));
    QVERIFY(bar);
    // The first menu of the bar, fetched through QML, where the list can be indexed directly.
    QObject* file = qvariant_cast<QObject*>(
        QQmlExpression(qmlContext(bar), bar, QStringLiteral("menus[0]")).evaluate());
    QVERIFY(file);
    // Closed beforehand, so its opening can be put down to the key.
    QVERIFY(!file->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_F10);
    QTRY_VERIFY(file->property("visible").toBool());
    // Escape has to close it again, or a keyboard user would be stuck in the menu.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!file->property("visible").toBool());
}

void AccessibilityTest::shortcutHintsAreInTheUsersLanguage() {
    struct Case {
        const char* language;
        QStringList expected;  // Return, Ctrl+Left, Del, Ctrl+O
    };
    // The modifier is translated as well as the key: German turns Ctrl into Strg, while Spanish
    // and Portuguese keep it.
    const Case cases[] = {
        {"de", {"Eingabe", "Strg+Links", "Entf", "Strg+O"}},
        {"es", {"Intro", "Ctrl+Izquierda", "Supr", "Ctrl+O"}},
        {"pt_BR", {"Enter", "Ctrl+Esquerda", "Del", "Ctrl+O"}},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        // Loaded from the folder compiled in as SORVIDA_QM_DIR; a missing translation file fails
        // the test here.
        QVERIFY(translator.load(QStringLiteral(SORVIDA_QM_DIR "/sorvida_") +
                                QLatin1String(c.language)));
        QCoreApplication::installTranslator(&translator);
        const QStringList got{ShortcutText::of(QStringLiteral("Return")),
                              ShortcutText::of(QStringLiteral("Ctrl+Left")),
                              ShortcutText::of(QStringLiteral("Del")),
                              ShortcutText::of(static_cast<int>(QKeySequence::Open))};
        // Removed before the comparison; the strings are already made, and the next language and
        // the English check start without it.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(got, c.expected);
    }
    // Untranslated, the keys keep their English names.
    QCOMPARE(ShortcutText::of(QStringLiteral("Ctrl+Left")), QStringLiteral("Ctrl+Left"));
}

// Ctrl+Z undoes a photo edit and Ctrl+Shift+Z redoes it, wherever the
// keyboard is in the window; the menu's items follow what can be done.
void AccessibilityTest::undoAndRedoKeys() {
    QQuickWindow* window = openWindow(3);
    QVERIFY(window);
    auto* project = window->property("project").value<ProjectAdapter*>();
    QVERIFY(!project->canRedo());
    // Clearing three photos must count as one edit, since a single Ctrl+Z is expected to bring all
    // of them back.
    project->clearPhotos();
    QCOMPARE(project->photoCount(), 0);
    QVERIFY(project->canUndo());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    // Waits for the count, because the shortcut's effect may need a turn of the event loop.
    QTRY_COMPARE(project->photoCount(), 3);
    QVERIFY(project->canRedo());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(project->photoCount(), 0);
    QVERIFY(project->canUndo());
    // The one undone edit has been redone, so nothing is left to redo, while undo is available
    // again.
    QVERIFY(!project->canRedo());
}

void AccessibilityTest::statusLineCountsInEachLanguagesPlurals() {
    struct Case {
        const char* language;
        int count;
        const char* photos;
        const char* seconds;
    };
    // German, Spanish and Portuguese change the word after 1, whereas the Hindi and Indonesian
    // rows keep one form. Without a translator the source text is used as it stands, which gives
    // "1 photos".
    const Case cases[] = {
        {"de", 1, "1 Foto", "1 Sekunde"},      {"de", 2, "2 Fotos", "2 Sekunden"},
        {"es", 1, "1 foto", "1 segundo"},      {"es", 5, "5 fotos", "5 segundos"},
        {"pt_BR", 1, "1 foto", "1 segundo"},   {"pt_BR", 3, "3 fotos", "3 segundos"},
        {"hi", 1, "1 फ़ोटो", "1 सेकंड"},          {"id", 4, "4 foto", "4 detik"},
        {nullptr, 1, "1 photos", "1 seconds"},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        if (c.language != nullptr) {
            QVERIFY(translator.load(QStringLiteral(SORVIDA_QM_DIR "/sorvida_") +
                                    QLatin1String(c.language)));
            QCoreApplication::installTranslator(&translator);
        }
        // translate() puts the count in place of %n and also lets the translator choose the plural
        // form by it.
        const QString photos =
            QCoreApplication::translate("ProjectAdapter", "%n photos", nullptr, c.count);
        const QString seconds =
            QCoreApplication::translate("ProjectAdapter", "%n seconds", nullptr, c.count);
        // In the row without a language nothing was installed, and the call then just returns
        // false.
        QCoreApplication::removeTranslator(&translator);
        // Decoded as UTF-8 because the Hindi texts are not ASCII.
        QCOMPARE(photos, QString::fromUtf8(c.photos));
        QCOMPARE(seconds, QString::fromUtf8(c.seconds));
    }
}

void AccessibilityTest::beatStripNumbersStayReadable_data() {
    QTest::addColumn<int>("photos");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("every");
    // The steps follow from the room per number. 540 px for 18 photos is 30 px each, enough for
    // all of them. For 40 photos it is 13.5 px, so every second number would get 27 px, which is
    // too little, and the step goes to five. 100 photos on 500 px have 5 px each: every fifth gets
    // 25 px, every tenth 50.
    QTest::newRow("room for all") << 10 << 500.0 << 1;
    QTest::newRow("just room for all") << 18 << 540.0 << 1;
    QTest::newRow("every second") << 30 << 540.0 << 2;
    QTest::newRow("every fifth") << 40 << 540.0 << 5;
    QTest::newRow("every tenth of a hundred") << 100 << 500.0 << 10;
    // At 0.2 px a photo even a step of 100 leaves just 20 px, but the step stops at the number of
    // photos.
    QTest::newRow("never beyond the count") << 100 << 20.0 << 100;
    // Before the first layout the width is 0, and the answer must still be a usable step.
    QTest::newRow("no width yet") << 3 << 0.0 << 1;
}

void AccessibilityTest::beatStripNumbersStayReadable() {
    QFETCH(int, photos);
    QFETCH(double, width);
    QFETCH(int, every);
    // Calls the calculation directly, without a window, so the result does not depend on fonts or
    // layout.
    QCOMPARE(BeatStripView::numberEvery(photos, width), every);
}

int main(int argc, char* argv[]) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    // Must come before QApplication, which chooses its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    // The style has to be fixed before any QML that imports the controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // As when a screen reader is listening: the controls fill in their
    // accessible names, roles and states.
    QAccessible::setActive(true);
    // Created after the application and before the test object, so that it is destroyed after the
    // test and while the application still exists.
    sorvida::ProgramWorkers workers;
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
