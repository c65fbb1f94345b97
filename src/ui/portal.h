// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the XDG desktop portal answers on the session bus.

#include <QString>

namespace sorvida::ui::portal {

inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

}  // namespace sorvida::ui::portal
