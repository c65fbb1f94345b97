#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop app as a user drives it, many times over: start with photos,
# make a video, then close the window while the result plays (after Done,
# from the sheet itself, or with a second make running, answering the
# question). Every run must end with status 0, no heap fault reported by
# glibc's checking allocator, and nothing half-made left in the videos folder.
# Skipped (77) without Xvfb, xdotool or ImageMagick. A failed run shows what
# the app said.
# usage: close_after_make.sh APP [RUNS]
set -u
app=$1
runs=${2:-20}

for tool in Xvfb xdotool convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
. "$(dirname "$0")/xvfb.sh"
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }

scratch=${SORVIDA_TEST_TMP:-${TMPDIR:-/tmp}}/close-after-make.$$
rm -rf "$scratch" && mkdir -p "$scratch/home" || exit 1
trap 'rm -rf "$scratch"; stop_xvfb' EXIT
for c in red green; do
    convert -size 640x480 "xc:$c" "$scratch/$c.jpg" || exit 1
done
videos=$scratch/home/Videos/Sorvida

# glibc's checking allocator: a heap fault aborts at once, with its name.
debug_malloc=
for f in /usr/lib/*/libc_malloc_debug.so.0 /lib/*/libc_malloc_debug.so.0; do
    [ -e "$f" ] && { debug_malloc=$f; break; }
done

failed=0
run_failed=0
fail() {
    echo "FAIL run $1: $2"
    # What the app said, so that a failure seen once can be read.
    sed 's/^/    app: /' "$scratch/app.log" 2>/dev/null | tail -20
    failed=1
    run_failed=1
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
    i=0
    while ! eval "$1" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -ge "$2" ] && return 1
        sleep 0.1
    done
}

run=1
while [ "$run" -le "$runs" ]; do
    rm -rf "$scratch/home/Videos"
    run_failed=0
    HOME=$scratch/home LD_PRELOAD=$debug_malloc MALLOC_CHECK_=3 QT_QPA_PLATFORM=xcb \
        "$app" "$scratch/red.jpg" "$scratch/green.jpg" >"$scratch/app.log" 2>&1 &
    pid=$!
    if ! wait_for 'xdotool search --onlyvisible --name "^Sorvida$"' 300; then
        fail "$run" "no window"; kill "$pid"; wait "$pid"; run=$((run + 1)); continue
    fi
    wid=$(xdotool search --onlyvisible --name '^Sorvida$' 2>/dev/null | head -1)
    eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)"
    # The make button ends the page: scroll to the end, then press it until
    # the make starts (the photos may still be coming in).
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    make() {
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
        for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do xdotool click 5; done
        n=0
        until ls -A "$videos" 2>/dev/null | grep -q .; do
            n=$((n + 1))
            [ "$n" -gt 40 ] && return 1
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 46)) click 1
            sleep 0.5
        done
    }
    if ! make || ! wait_for 'ls "$videos"/*.mp4' 1200; then
        fail "$run" "no video was made"; kill "$pid"; wait "$pid"; run=$((run + 1)); continue
    fi
    sleep 1.5  # the result plays
    case $((run % 3)) in
        0) xdotool key Escape; sleep 0.5; xdotool key ctrl+w ;;
        1) xdotool key ctrl+w ;;
        2)  # Done, a second make, then close and confirm.
            xdotool key Escape; sleep 0.5
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 46)) click 1
            sleep 0.3
            xdotool key ctrl+w; sleep 0.5; xdotool key Tab space ;;
    esac
    if ! wait_for "! kill -0 $pid" 300; then
        fail "$run" "the app did not end"; kill -9 "$pid"
    fi
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "$run" "exit status $rc"
    if grep -qi "corrupt\|double free\|free(): \|malloc(): \|AddressSanitizer" "$scratch/app.log"; then
        fail "$run" "heap fault"
    fi
    left=$(ls -A "$videos" 2>/dev/null | grep -v '\.mp4$')
    [ -z "$left" ] || fail "$run" "left behind: $left"
    run=$((run + 1))
done
[ "$failed" -eq 0 ] && echo "PASS: $runs runs"
exit "$failed"
