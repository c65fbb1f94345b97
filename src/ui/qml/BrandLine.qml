// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// The 1-point divider.
Rectangle {
    implicitHeight: 1
    height: 1
    color: Brand.accent
    opacity: 0.35
}
