# SPDX-License-Identifier: GPL-3.0-or-later
# Steps for session.sh: a bundled song from the list, a title, "Make video", then a
# screenshot every 3 s (overlay, then the result sheet playing).
shot 1-photos
xdotool mousemove 400 600
for i in $(seq 1 5); do xdotool click 5; done
sleep 0.5
xdotool mousemove 150 454 click 1
sleep 0.7
shot 2-songs-open
xdotool mousemove 400 492 click 1
sleep 0.7
shot 3-song-chosen
xdotool mousemove 400 600
for i in $(seq 1 5); do xdotool click 5; done
sleep 0.5
xdotool mousemove 390 748 click 1
sleep 0.3
xdotool type --delay 40 "Goa trip 2026"
sleep 0.5
shot 4-title
xdotool mousemove 390 875 click 1
sleep 0.8
shot 5-making-00
for i in $(seq 1 30); do
  sleep 3
  shot 5-making-$(printf %02d $i)
done
