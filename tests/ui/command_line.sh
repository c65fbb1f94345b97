#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The app's own answers on the command line. --version and --help print and
# exit with no display to be had (opening a window would fail there); an
# unknown option is a usage error. Arguments: the program, its version.
set -u
app=$1
version=$2
failed=0

fail() {
    echo "FAIL: $1"
    failed=1
}

out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" --version 2>&1)
rc=$?
[ "$rc" -eq 0 ] && [ "$out" = "sorvida $version" ] || fail "--version gave $rc: $out"

for flag in --help -h; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" $flag 2>&1)
    rc=$?
    case "$out" in
        "Usage: sorvida [OPTION]... [FILE]..."*) [ "$rc" -eq 0 ] || fail "$flag gave $rc" ;;
        *) fail "$flag gave $rc: $out" ;;
    esac
done

err=$(QT_QPA_PLATFORM=offscreen "$app" --bogus 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 2 ] || fail "--bogus gave $rc"
case "$err" in
    *"sorvida: unknown option '--bogus'; see sorvida --help"*) ;;
    *) fail "--bogus said: $err" ;;
esac

# Refused before Qt starts, so also with no display.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" --bogus 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 2 ] || fail "--bogus without a display gave $rc"
case "$err" in
    *"Usage: sorvida [OPTION]..."*"sorvida: unknown option '--bogus'; see sorvida --help"*) ;;
    *) fail "--bogus without a display said: $err" ;;
esac

# No display, or one that does not answer: a sentence and 1, never an abort.
for display in "" ":9999"; do
    if [ -n "$display" ]; then
        err=$(env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb "$app" 2>&1 >/dev/null)
    else
        err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" 2>&1 >/dev/null)
    fi
    rc=$?
    [ "$rc" -eq 1 ] || fail "no display '$display' gave $rc"
    case "$err" in
        *"sorvida: no display"*) ;;
        *) fail "no display '$display' said: $err" ;;
    esac
done

# The desktop entry's New Window action: --new-window is taken (the error is
# about what follows it), not refused as unknown.
err=$(QT_QPA_PLATFORM=offscreen "$app" --new-window --bogus 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 2 ] || fail "--new-window --bogus gave $rc"
case "$err" in
    *"'--new-window'"*) fail "--new-window refused: $err" ;;
    *"unknown option '--bogus'"*) ;;
    *) fail "--new-window --bogus said: $err" ;;
esac

[ "$failed" -eq 0 ] && echo "sorvida command line: ok"
exit "$failed"
