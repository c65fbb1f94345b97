# SPDX-License-Identifier: GPL-3.0-or-later
# Steps for session.sh: words on three photos, a style, the menu, the editor, settings.
# Window at 780 x 920 in the top-left corner; positions for twelve photos.
words() { # x y text
  xdotool mousemove $1 $2 click 3; sleep 0.6
  xdotool mousemove $(($1+40)) $(($2+14)) click 1; sleep 0.6
  xdotool key ctrl+a; xdotool type --delay 30 "$3"; sleep 0.2
  xdotool key Return; sleep 0.5
}
words 166 210 "Goa, 2026"
words 406 210 "  Beach day  "
words 646 210 "Sunset"
shot twelve
xdotool mousemove 562 438 click 1; sleep 0.6
shot style
xdotool mousemove 246 210 click 3; sleep 0.7
shot menu
xdotool key Escape; sleep 0.5
xdotool mousemove 166 210 click 3; sleep 0.6
xdotool mousemove 206 224 click 1; sleep 0.7
shot editor
xdotool key Escape; sleep 0.5
xdotool mousemove 751 42 click 1; sleep 0.7
shot settings
xdotool key Escape; sleep 0.5
shot after-escape
