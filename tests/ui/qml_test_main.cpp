// Qt Quick Test runner for the app's screens: the QML module, the thumbnail
// images and `fixtures` (photos, files and projects made at run time).

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "ui/app_windows.h"
#include "ui/interface_font.h"
#include "ui_fixtures.h"

Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        // Laid out in the app's own font, so widths are the app's.
        sorvida::ui::useInterfaceFont();
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        sorvida::ui::AppWindows::prepareEngine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"),
                                                  new sorvida::ui::testing::Fixtures(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(sorvida_screens, Setup)

#include "qml_test_main.moc"
