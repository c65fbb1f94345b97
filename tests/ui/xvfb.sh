# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the UI test scripts: a private Xvfb on a display the server
# picks itself as free (-displayfd). xvfb-run -a picks by looking for lock
# files first, so two tests starting together can pick the same number and
# one then talks to the other's server, which goes away when that test ends.

# Starts the server, exports DISPLAY and sets xvfb_pid; 1 when it cannot start.
start_xvfb() {
    xvfb_dir=$(mktemp -d) || return 1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/display" \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    i=0
    until [ -s "$xvfb_dir/display" ]; do
        i=$((i + 1))
        if [ "$i" -gt 300 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            rm -rf "$xvfb_dir"
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(head -1 "$xvfb_dir/display")
    export DISPLAY
    rm -rf "$xvfb_dir"
}

stop_xvfb() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}
