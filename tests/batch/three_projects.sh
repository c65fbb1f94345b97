# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the batch tests: in the current folder, three projects of two
# small photos each, one.sorvida, two.sorvida and three.sorvida, whose second
# photo (white.jpg) is put away as white.away, so that three cannot be made.
# Usage: three_projects SORVIDA_CLI
three_projects() {
    for colour in red green blue white; do
        ffmpeg -loglevel error -f lavfi -i "color=c=$colour:s=320x240" -frames:v 1 "$colour.jpg"
    done
    recipe="--music none:150 --pace faster --destination squarePost"
    # shellcheck disable=SC2086
    {
        "$1" plan red.jpg green.jpg $recipe --save-project one.sorvida
        "$1" plan blue.jpg red.jpg $recipe --save-project two.sorvida
        "$1" plan green.jpg white.jpg $recipe --save-project three.sorvida
    } >/dev/null
    mv white.jpg white.away
}
