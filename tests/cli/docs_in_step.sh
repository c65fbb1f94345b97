#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages and the shell completions are in step with the programs:
# every option and command that a --help lists appears in the program's
# manual page, and for sorvida-cli in its bash, zsh and fish completions.
# What is checked is read from the --help output itself, so an option added
# to a program fails here until it is documented and completed.
# Arguments: the folder with the manual pages' sources, the folder with the
# completion files, sorvida-cli, and (optionally) sorvida.
set -u
man=$1
completions=$2
cli=$3
app=${4-}
failed=0
checked=0

fail() {
    echo "FAIL: $1"
    failed=$((failed + 1))
}

# options HELP: the options in the first column of a --help text ("-o,--output
# TEXT", "-h, --help", "--version"), one a line.
options() {
    printf '%s\n' "$1" | grep -E '^[[:space:]]+-' |
        sed -E 's/^[[:space:]]+//; s/  .*//' |
        grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[ ,]//' | sort -u
}

# commands HELP: the commands under "Subcommands:", one a line.
commands() {
    printf '%s\n' "$1" | awk '/^[^[:space:]].*:$/ { on = ($0 == "Subcommands:") ; next }
                              on && /^[[:space:]]+[a-z]/ { print $1 }'
}

# has FILE ERE: FILE has a line matching ERE.
has() {
    grep -qE -- "$2" "$1"
}

# in_man PAGE WORD: the page shows WORD in bold, as scdoc marks options.
in_man() {
    checked=$((checked + 1))
    has "$man/$1.scd" "\\*$2\\*" || fail "$1.scd does not document '$2'"
}

# option_completed OPTION: each shell's completion offers OPTION.
option_completed() {
    checked=$((checked + 3))
    opt=$1
    # bash: among the words a list offers (options="...", compgen -W "...").
    has "$completions/sorvida-cli.bash" "(=|-W )\"([^\"]* )?$opt( |\")" ||
        fail "sorvida-cli.bash does not offer '$opt'"
    has "$completions/_sorvida-cli" "(^|[ '\"{,()*])$opt([=+'},[])" ||
        fail "_sorvida-cli does not offer '$opt'"
    case $opt in
        --*) fish_ere="(^| )-l ${opt#--}( |$)" ;;
        *) fish_ere="(^| )-s ${opt#-}( |$)" ;;
    esac
    has "$completions/sorvida-cli.fish" "$fish_ere" ||
        fail "sorvida-cli.fish does not offer '$opt'"
}

# command_completed COMMAND: each shell's completion offers COMMAND.
command_completed() {
    checked=$((checked + 3))
    has "$completions/sorvida-cli.bash" "commands=\"([^\"]* )?$1( |\")" ||
        fail "sorvida-cli.bash does not offer the command '$1'"
    has "$completions/_sorvida-cli" "'$1:" ||
        fail "_sorvida-cli does not offer the command '$1'"
    has "$completions/sorvida-cli.fish" " -a $1 " ||
        fail "sorvida-cli.fish does not offer the command '$1'"
}

top=$("$cli" --help) || fail "sorvida-cli --help failed"
cli_commands=$(commands "$top")
[ -n "$cli_commands" ] || fail "sorvida-cli --help lists no commands"
for opt in $(options "$top"); do
    in_man sorvida-cli.1 "$opt"
    option_completed "$opt"
done
for cmd in $cli_commands; do
    in_man sorvida-cli.1 "$cmd"
    command_completed "$cmd"
    help=$("$cli" "$cmd" --help) || fail "sorvida-cli $cmd --help failed"
    for opt in $(options "$help"); do
        in_man sorvida-cli.1 "$opt"
        option_completed "$opt"
    done
done

if [ -n "$app" ]; then
    # The app answers --help before it looks for a display.
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$app" --help) || fail "sorvida --help failed"
    for opt in $(options "$help"); do
        in_man sorvida.1 "$opt"
    done
fi

echo "$checked checks, $failed failed"
[ "$failed" -eq 0 ]
