// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import "Symbols.js" as Symbols

// A symbol by name, drawn from our own paths in one colour.
Item {
    id: root
    property string name
    property color color: palette.windowText
    property real size: 18

    readonly property var drawing: Symbols.get(name)

    implicitWidth: size
    implicitHeight: size
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true

    Shape {
        width: 24
        height: 24
        transform: Scale { xScale: root.size / 24; yScale: root.size / 24 }

        ShapePath {
            fillColor: root.drawing.fill ? root.color : "transparent"
            fillRule: root.drawing.holes ? ShapePath.OddEvenFill : ShapePath.WindingFill
            strokeWidth: -1
            PathSvg { path: root.drawing.fill || "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.drawing.stroke ? root.color : "transparent"
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            strokeStyle: root.drawing.dashed ? ShapePath.DashLine : ShapePath.SolidLine
            dashPattern: [1.5, 1.6]
            PathSvg { path: root.drawing.stroke || "" }
        }
    }
}
