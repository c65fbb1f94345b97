// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Quick Test runner for the app's screens: the QML module, the thumbnail
// images and `fixtures` (photos, files and projects made at run time).

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "base/dispatch.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/interface_font.h"
#include "ui/interface_language.h"
#include "ui_fixtures.h"

Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

class Setup : public QObject {
    Q_OBJECT
  public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        // Laid out in the app's own font, so widths are the app's.
        sorvida::ui::useInterfaceFont();
        // English with its forms for one, as the program reads it.
        language_.install(QLocale(QLocale::English), QStringLiteral(SORVIDA_QM_DIR));
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        sorvida::ui::AppWindows::prepareEngine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"),
                                                  new sorvida::ui::testing::Fixtures(engine));
    }
    // The projects' workers are joined while the application is still up.
    void cleanupTestCase() { workers_.group().stop(); }

  private:
    sorvida::ProgramWorkers workers_;
    sorvida::ui::InterfaceLanguage language_;
};

int main(int argc, char** argv) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "sorvida_screens", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "qml_test_main.moc"
