# SPDX-License-Identifier: GPL-3.0-or-later
# Steps for session.sh: the keyboard's way in a wide window (the preview and
# its beat strip beside the column), the menu bar by F10, Help > About.
xdotool windowsize "$WID" 1240 960; sleep 2
xdotool mousemove 700 20 click 1; sleep 0.3
shot main
# Tab to the style row, then along it with the arrow keys (nothing chosen).
xdotool key Tab Tab Tab Tab Tab Tab Tab; sleep 0.3
xdotool key Right Right; sleep 0.5
shot keyboard
xdotool key F10; sleep 0.8
shot menu
xdotool key Right; sleep 0.7
xdotool key Down; sleep 0.3
shot helpmenu
xdotool key Return; sleep 0.8
shot about
xdotool key Escape; sleep 0.5
