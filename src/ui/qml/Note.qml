// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// Secondary text in the soft colour, wrapping to the width it is given.
Text {
    font.pixelSize: Brand.footnote
    color: Brand.soft
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
