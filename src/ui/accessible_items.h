// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The app's items as a screen reader reads them, where Qt Quick 6.4 falls
// short: a disabled control is reported disabled (Qt reports every control
// enabled), and says so when it changes; a popup sheet is named by the
// `title` property its QML declares.

namespace sorvida::ui {

// Puts the app's reading of items before Qt Quick's. Call after the QtQuick
// module has been imported (its own reading is installed then, and the last
// one installed is asked first); calling it again changes nothing.
void installAccessibleItems();

}  // namespace sorvida::ui
