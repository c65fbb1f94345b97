// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the app draws in its dark or light appearance, following the
// system at run time.
//
// The freedesktop colour-scheme setting (read through the settings portal,
// and its change signal) decides when the desktop offers one; otherwise the
// lightness of the window colour of the palette Qt reports. When the desktop
// asks for an appearance that Qt's palette does not show (no platform theme
// follows the setting), the app gets a palette of that appearance, so the
// standard controls match the brand colours.

#include <QObject>
#include <QPalette>
#include <QVariant>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace sorvida::ui {

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
  public:
    // The desktop's preference as the portal gives it.
    enum class Scheme { noPreference = 0, dark = 1, light = 2 };

    explicit Appearance(QObject* parent = nullptr);

    bool dark() const { return dark_; }

    // The answer for a palette whose window colour has this lightness and a
    // desktop preference (absent when the desktop offers none).
    static bool isDark(const QPalette& palette, std::optional<Scheme> scheme);
    static QPalette darkPalette();

  signals:
    void darkChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    // The portal's SettingChanged(group, key, value).
    void portalSettingChanged(const QDBusMessage& message);

  private:
    void readPortal();
    void setScheme(std::optional<Scheme> scheme);
    void update();

    bool dark_ = false;
    std::optional<Scheme> scheme_;
    QPalette systemPalette_;
    bool applyingOwnPalette_ = false;
    bool ownPalette_ = false;
};

}  // namespace sorvida::ui
