# SPDX-License-Identifier: GPL-3.0-or-later
# Steps for session.sh: the first photo dragged along the strip to the fourth
# place, then one undo. Window at 780 x 920 in the top-left corner, twelve photos.
shot before
xdotool mousemove 66 210 mousedown 1; sleep 0.2
for x in $(seq 76 10 306); do xdotool mousemove $x 214; sleep 0.02; done
sleep 0.5
shot dragging
xdotool mouseup 1; sleep 0.6
shot dropped
xdotool key ctrl+z; sleep 0.6
shot undone
