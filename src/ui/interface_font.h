// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface is set in Inter, the family the videos' texts are drawn in,
// from the same files: the resource bundle's fonts/ folder, or the system's
// Inter where the build uses the system's fonts.

#include <QString>

namespace sorvida::ui {

// Registers the Inter faces the interface uses (regular, medium, semibold)
// with Qt and makes Inter the application font. Returns the family that is
// now the application font: "Inter", or the previous family when no Inter
// file could be loaded.
QString useInterfaceFont();

}  // namespace sorvida::ui
