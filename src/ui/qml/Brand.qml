// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import Sorvida

// The app's design vocabulary: colours, the divider, text sizes. Everything
// that depends on the appearance follows Appearance.dark at once.
QtObject {
    readonly property bool dark: Appearance.dark

    readonly property color accent: Qt.rgba(1.0, 0.36, 0.42, 1.0)
    readonly property color accent2: Qt.rgba(1.0, 0.65, 0.2, 1.0)
    // The coral as text and symbols on the window: on the light window the
    // brand's own coral reads at 2.6:1, so a deeper shade of it there.
    readonly property color accentText: dark ? accent : "#c0253a"
    // The coral behind white text (prominent buttons, the chosen segment):
    // deep enough for white to read at 4.5:1 in both appearances.
    readonly property color accentFill: "#cf2e45"
    // Text and symbols on the brand gradient of a chosen chip, which is too
    // bright for white.
    readonly property color onGradient: "#1d1b1c"
    readonly property color soft: dark ? Qt.rgba(1.0, 0.74, 0.68, 1.0) : Qt.rgba(0.6, 0.2, 0.27, 1.0)
    // The system red of destructive labels and error text.
    readonly property color red: dark ? "#ff5f57" : Qt.rgba(0.84, 0.0, 0.08, 1.0)
    readonly property color label: dark ? "#f4f1f1" : "#1d1b1c"
    // The keyboard focus ring: drawn a gap away from the control, over the
    // window colour, so it shows beside white, coral and the gradient alike.
    readonly property color focusRing: dark ? "#ffb3bb" : "#b3213a"
    // Text fields and tinted buttons: a filled, rounded well with a hairline.
    readonly property color fieldFill: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.85)
    readonly property color fieldBorder: dark ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(0, 0, 0, 0.18)
    readonly property color tint: Qt.rgba(accent.r, accent.g, accent.b, dark ? 0.16 : 0.12)
    // The card of a menu, and how strongly its keyboard hints are drawn.
    function menuFill(window) { return dark ? Qt.lighter(window, 1.25) : "white" }
    readonly property real hintOpacity: 0.7
    // The header bar's hairline below it.
    readonly property color hairline: dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)

    // Named text styles, in pixels.
    readonly property int title2: 20
    readonly property int headline: 15
    readonly property int body: 14
    readonly property int subheadline: 13
    readonly property int footnote: 12
    readonly property int caption: 11
    readonly property int caption2: 10

    // The platform's default margin around content.
    readonly property int margin: 20
    // The widest the main column grows, and the corner radius of fields and buttons.
    readonly property int columnWidth: 720
    readonly property int radius: 9
}
