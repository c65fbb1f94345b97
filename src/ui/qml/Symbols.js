// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library
// Our own drawings of the symbols the screens name, on a 24 × 24 grid.
// Each entry has an optional `fill` path, an optional `stroke` path (drawn
// 2 wide with round ends), `holes: true` when the fill uses even-odd holes,
// and `dashed: true` for a dashed stroke.

function circle(cx, cy, r) {
    return "M" + (cx - r) + "," + cy + " a" + r + "," + r + " 0 1,0 " + (2 * r) + ",0" +
           " a" + r + "," + r + " 0 1,0 " + (-2 * r) + ",0 Z ";
}

function rect(x, y, w, h) {
    return "M" + x + "," + y + " h" + w + " v" + h + " h" + (-w) + " Z ";
}

function rrect(x, y, w, h, r) {
    return "M" + (x + r) + "," + y + " H" + (x + w - r) + " Q" + (x + w) + "," + y + " " + (x + w) + "," + (y + r) +
           " V" + (y + h - r) + " Q" + (x + w) + "," + (y + h) + " " + (x + w - r) + "," + (y + h) +
           " H" + (x + r) + " Q" + x + "," + (y + h) + " " + x + "," + (y + h - r) +
           " V" + (y + r) + " Q" + x + "," + y + " " + (x + r) + "," + y + " Z ";
}

// A four-pointed sparkle with curved sides.
function sparkle(cx, cy, r) {
    return "M" + cx + "," + (cy - r) + " Q" + cx + "," + cy + " " + (cx + r) + "," + cy +
           " Q" + cx + "," + cy + " " + cx + "," + (cy + r) +
           " Q" + cx + "," + cy + " " + (cx - r) + "," + cy +
           " Q" + cx + "," + cy + " " + cx + "," + (cy - r) + " Z ";
}

function rays(cx, cy, r0, r1, count, fromDeg, toDeg) {
    var p = "";
    for (var i = 0; i < count; ++i) {
        var a = (fromDeg + (toDeg - fromDeg) * i / (toDeg - fromDeg >= 360 ? count : count - 1)) * Math.PI / 180;
        p += "M" + (cx + r0 * Math.cos(a)).toFixed(2) + "," + (cy + r0 * Math.sin(a)).toFixed(2) +
             " L" + (cx + r1 * Math.cos(a)).toFixed(2) + "," + (cy + r1 * Math.sin(a)).toFixed(2) + " ";
    }
    return p;
}

function gear() {
    var p = "";
    var teeth = 8;
    for (var i = 0; i < teeth * 4; ++i) {
        var a = (i * 360 / (teeth * 4) - 6) * Math.PI / 180;
        var r = (i % 4 < 2) ? 10.5 : 8;
        p += (i === 0 ? "M" : "L") + (12 + r * Math.cos(a)).toFixed(2) + "," + (12 + r * Math.sin(a)).toFixed(2) + " ";
    }
    return p + "Z " + circle(12, 12, 3.2);
}

var table = {
    "plus": { stroke: "M12,5 V19 M5,12 H19" },
    "gearshape": { fill: gear(), holes: true },
    "photo.on.rectangle.angled": {
        stroke: "M7,4.5 L18.5,3 Q20,2.8 20.2,4.3 L21.5,14 " + rrect(3, 8, 15, 12, 2),
        fill: "M5,18 L9,13.5 L11.8,16.3 L13.5,14.8 L16,18 Z " + circle(13.5, 11.2, 1.3)
    },
    "text.bubble.fill": {
        fill: "M4.5,3.5 H19.5 Q22,3.5 22,6 V14.5 Q22,17 19.5,17 H10.5 L5.5,21 V17 H4.5 Q2,17 2,14.5 V6 Q2,3.5 4.5,3.5 Z " +
              rect(6, 7.5, 12, 2) + rect(6, 11.5, 8, 2),
        holes: true
    },
    "wand.and.stars": {
        stroke: "M4,20 L14.5,9.5",
        fill: sparkle(18, 5.5, 3.5) + sparkle(9, 4.5, 2.2) + sparkle(19.5, 14.5, 2.2)
    },
    "wand.and.rays": {
        stroke: "M4,20 L14,10 M17,3 V5.5 M17,11.5 V14 M11.5,8.5 H14 M20,8.5 H22.5 M13.3,4.8 L14.8,6.3 M20.7,4.8 L19.2,6.3 M20.7,12.2 L19.2,10.7"
    },
    "sparkles": { fill: sparkle(10, 13.5, 7.5) + sparkle(18.5, 5, 3.5) + sparkle(19, 17.5, 2.8) },
    "sparkle": { fill: sparkle(12, 12, 10) },
    "sparkles.rectangle.stack": {
        stroke: rrect(3, 7.5, 14, 13.5, 2) + "M6.5,4 H18.5 Q20.5,4 20.5,6 V17",
        fill: sparkle(10, 14.2, 4.5)
    },
    "camera.filters": { stroke: circle(9, 9.5, 5.5) + circle(15, 9.5, 5.5) + circle(12, 15, 5.5) },
    "music.note": {
        fill: circle(8.5, 18, 3.5) + "M10.3,18 V3 H12.3 Q12.8,6.5 18,8.8 L17.2,10.8 Q13.8,9.6 12.3,7.6 V18 Z"
    },
    "play.circle.fill": { fill: circle(12, 12, 10.5) + "M9.8,7.3 L16.8,12 L9.8,16.7 Z", holes: true },
    "stop.circle.fill": { fill: circle(12, 12, 10.5) + rrect(8.3, 8.3, 7.4, 7.4, 1), holes: true },
    "checkmark.circle.fill": {
        fill: circle(12, 12, 10.5) + "M6.8,12.6 L8.4,11 L10.6,13.2 L15.6,8.2 L17.2,9.8 L10.6,16.4 Z",
        holes: true
    },
    "folder": { stroke: "M3,6.5 Q3,5 4.5,5 H9.5 L11.5,7 H19.5 Q21,7 21,8.5 V17.5 Q21,19 19.5,19 H4.5 Q3,19 3,17.5 Z M3,10 H21" },
    "video": { stroke: rrect(2, 6, 14, 12, 2.5), fill: "M17.5,10.5 L22.5,7.5 V16.5 L17.5,13.5 Z" },
    "paperplane": { stroke: "M21,3 L3,10.5 L10,13.7 L13.5,21 Z M21,3 L10,13.7" },
    "textformat": { stroke: "M2.5,18.5 L7.5,5.5 L12.5,18.5 M4.3,14 H10.7 " + circle(17.5, 15.5, 3) + "M20.5,12 V18.5" },
    "film": {
        stroke: rrect(3, 3, 18, 18, 2) + "M7.5,3 V21 M16.5,3 V21 M3,8 H7.5 M3,12 H7.5 M3,16 H7.5 M16.5,8 H21 M16.5,12 H21 M16.5,16 H21"
    },
    "film.fill": {
        fill: rrect(3, 3, 18, 18, 2.5) + rect(8.5, 4.5, 7, 15) +
              rect(4.6, 5, 2.2, 2) + rect(4.6, 9, 2.2, 2) + rect(4.6, 13, 2.2, 2) + rect(4.6, 17, 2.2, 2) +
              rect(17.2, 5, 2.2, 2) + rect(17.2, 9, 2.2, 2) + rect(17.2, 13, 2.2, 2) + rect(17.2, 17, 2.2, 2),
        holes: true
    },
    "square.and.arrow.up": {
        stroke: "M8.5,9 H6.5 Q5,9 5,10.5 V19.5 Q5,21 6.5,21 H17.5 Q19,21 19,19.5 V10.5 Q19,9 17.5,9 H15.5 M12,2.5 V14 M8.5,6 L12,2.5 L15.5,6"
    },
    "square.and.arrow.down": {
        stroke: "M8.5,9 H6.5 Q5,9 5,10.5 V19.5 Q5,21 6.5,21 H17.5 Q19,21 19,19.5 V10.5 Q19,9 17.5,9 H15.5 M12,2.5 V14 M8.5,10.5 L12,14 L15.5,10.5"
    },
    "sun.max.fill": { fill: circle(12, 12, 4.6), stroke: rays(12, 12, 7.5, 10.3, 8, 0, 360) },
    "heart.fill": {
        fill: "M12,20.5 C5,15 2.5,11.5 2.5,8.5 C2.5,5.5 4.8,3.5 7.3,3.5 C9.3,3.5 11,4.6 12,6.3 C13,4.6 14.7,3.5 16.7,3.5 C19.2,3.5 21.5,5.5 21.5,8.5 C21.5,11.5 19,15 12,20.5 Z"
    },
    "birthday.cake.fill": {
        fill: rrect(3, 12, 18, 9, 2) + rect(6.8, 7.5, 2, 4.5) + rect(11, 7.5, 2, 4.5) + rect(15.2, 7.5, 2, 4.5) +
              "M7.8,3 Q9.2,5 7.8,6.3 Q6.4,5 7.8,3 Z M12,3 Q13.4,5 12,6.3 Q10.6,5 12,3 Z M16.2,3 Q17.6,5 16.2,6.3 Q14.8,5 16.2,3 Z"
    },
    "airplane": {
        fill: "M21.5,16 V14 L13.2,9 V3.8 Q13.2,2 12,2 Q10.8,2 10.8,3.8 V9 L2.5,14 V16 L10.8,13.5 V18.8 L8.8,20.3 V22 L12,21 L15.2,22 V20.3 L13.2,18.8 V13.5 Z"
    },
    "leaf.fill": {
        fill: "M20.5,3.5 C10,3.5 4,8.5 4,15.5 C4,17 4.3,18.2 4.8,19.2 L2.8,21.2 L3.8,22.2 L5.8,20.2 C6.8,20.8 8.2,21 9.5,21 C16.5,21 20.5,15 20.5,3.5 Z"
    },
    "flame.fill": {
        fill: "M12,2 C13,6 18.5,8.5 18.5,14.5 A6.5,6.5 0 0,1 5.5,14.5 C5.5,11 7.5,9.2 8.7,7.2 C9.2,9.2 10.3,10.3 11.4,10.8 C10.8,7.8 10.9,4.6 12,2 Z"
    },
    "bolt.fill": { fill: "M13.5,2 L4.5,13.8 H11 L10,22 L19.5,9.8 H13 Z" },
    "bolt.horizontal.fill": { fill: "M2,12.5 L12.5,5 V10 L22,10.8 L11.5,19 V14 Z" },
    "circle.slash": { stroke: circle(12, 12, 9) + "M5.7,18.3 L18.3,5.7" },
    "paintpalette.fill": {
        fill: "M12,3 C6.5,3 2.5,7 2.5,12 C2.5,17 6.5,21 12,21 C13.4,21 14,20.2 14,19.2 C14,18 13,17.5 13,16.3 C13,15.2 13.9,14.5 15,14.5 H17.5 C19.7,14.5 21.5,12.7 21.5,10.5 C21.5,6.3 17.3,3 12,3 Z " +
              circle(7, 11.5, 1.6) + circle(9.5, 7, 1.6) + circle(14.5, 6.8, 1.6) + circle(18, 10.3, 1.4),
        holes: true
    },
    "sun.haze.fill": { fill: circle(12, 10.5, 4.2), stroke: rays(12, 10.5, 7, 9.5, 5, 180, 360) + "M3,17.5 H21 M6,21 H18" },
    "snowflake": {
        stroke: "M12,2 V22 M3.3,7 L20.7,17 M3.3,17 L20.7,7 M9.5,3.8 L12,6.3 L14.5,3.8 M9.5,20.2 L12,17.7 L14.5,20.2"
    },
    "circle.lefthalf.filled": { stroke: circle(12, 12, 9), fill: "M12,3 A9,9 0 0,0 12,21 Z" },
    "light.max": { fill: circle(12, 12, 3.8), stroke: rays(12, 12, 6.5, 11, 8, 0, 360) },
    "waveform.path.ecg": { stroke: "M2,12.5 H6 L8.5,5.5 L12,19 L15,8.5 L16.7,12.5 H22" },
    "circle.dashed": { stroke: circle(12, 12, 9), dashed: true },
    "play.rectangle": { stroke: rrect(2, 4, 20, 16, 3.5), fill: "M10,8.5 L15.5,12 L10,15.5 Z" },
    "rectangle.portrait": { stroke: rrect(5.5, 2.5, 13, 19, 2.5) },
    "rectangle.portrait.fill": { fill: rrect(5, 2, 14, 20, 3) },
    "square": { stroke: rrect(3.5, 3.5, 17, 17, 3) },
    "tv": { stroke: rrect(2, 4, 20, 13.5, 2.5) + "M8,20.5 H16" },
    "chevron.left": { stroke: "M15,5 L8,12 L15,19" },
    "chevron.right": { stroke: "M9,5 L16,12 L9,19" },
    "chevron.down": { stroke: "M5,9 L12,16 L19,9" },
    "pause.fill": { fill: rrect(6, 4.5, 4.2, 15, 1) + rrect(13.8, 4.5, 4.2, 15, 1) },
    "play.fill": { fill: "M7,4.5 L19.5,12 L7,19.5 Z" },
    "xmark": { stroke: "M6,6 L18,18 M18,6 L6,18" }
};

function get(name) {
    return table[name] || { stroke: rrect(4, 4, 16, 16, 3) };
}
