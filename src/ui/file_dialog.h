// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The app's file dialogs, one family for photos, songs, videos and saving:
// the desktop's own chooser through the XDG desktop portal where a portal
// runs, otherwise QFileDialog (the platform theme's dialog where it has one,
// else Qt's widget dialog, given the brand's selection colour so that it
// reads in the light and the dark appearance alike).

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtDBus/QDBusMessage>
#include <QtQml/qqmlregistration.h>

#include <QFileDialog>

namespace sorvida::ui {

class FileDialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopFileDialog)
  public:
    enum Mode { OpenFile, OpenFiles, SaveFile, OpenFolder };
    Q_ENUM(Mode)

    // Which kind of dialog open() shows. Automatic asks the session bus
    // once whether a portal with a file chooser runs.
    enum class Kind { automatic, portal, widget };

  private:
    Q_PROPERTY(Mode mode MEMBER mode_ NOTIFY changed)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
    // The accept button's label; the dialog's own ("Open", "Save") when empty.
    Q_PROPERTY(QString acceptLabel MEMBER acceptLabel_ NOTIFY changed)
    // "Images (*.jpg *.png)" and so on; the first is the one shown first.
    Q_PROPERTY(QStringList nameFilters MEMBER nameFilters_ NOTIFY changed)
    // Where the dialog starts; the home folder when it does not exist.
    Q_PROPERTY(QUrl folder MEMBER folder_ NOTIFY changed)
    // The name a save dialog proposes.
    Q_PROPERTY(QString fileName MEMBER fileName_ NOTIFY changed)
    // True from open() until the user accepts or cancels.
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)

  public:
    explicit FileDialog(QObject* parent = nullptr);
    ~FileDialog() override;

    bool showing() const { return showing_; }

    // Shows the dialog without blocking; accepted(urls) or rejected() follows.
    // Does nothing while it is already showing.
    Q_INVOKABLE void open();

    static void setKind(Kind kind);
    static bool portalRuns();

    // The folder the dialog starts in for `folder`: itself when it is an
    // existing folder, else the home folder, so a missing folder's name is
    // never taken for a file name.
    static QString startFolder(const QUrl& folder);
    // The application palette with a selection that white text reads on.
    static QPalette dialogPalette();

    // Qt's dialog while one is showing (tests).
    QFileDialog* widgetDialog() const { return widget_; }

  signals:
    void changed();
    void showingChanged();
    void accepted(const QList<QUrl>& urls);
    void rejected();

  private slots:
    void portalResponse(const QDBusMessage& message);

  private:
    void openWidget(bool allowNative);
    bool openPortal();
    void finish(bool accepted, const QList<QUrl>& urls);
    void setShowing(bool showing);
    void disconnectRequest();

    Mode mode_ = OpenFile;
    QString title_;
    QString acceptLabel_;
    QStringList nameFilters_;
    QUrl folder_;
    QString fileName_;
    bool showing_ = false;
    QPointer<QFileDialog> widget_;
    QString requestPath_;
};

}  // namespace sorvida::ui
