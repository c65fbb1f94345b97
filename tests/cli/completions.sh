#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell completions for sorvida-cli in bash, zsh and fish (each where it is
# installed): commands, options and the ids the built program lists.
# Arguments: the folder with the completion files, the folder with the program.
set -u
here=$(dirname "$0")
completions=$1
PATH=$2:$PATH
export PATH
passed=0
failed=0

# candidates SHELL LINE: what SHELL offers, one a line, without descriptions.
candidates() {
    case $1 in
        bash) bash "$here/bash_complete.bash" "$completions/sorvida-cli.bash" "$2" 2>/dev/null ;;
        zsh) timeout 30 zsh -f "$here/zsh_complete.zsh" "$completions" "$2" ;;
        fish) fish -c "source '$completions/sorvida-cli.fish'; complete -C'$2'" ;;
    esac | cut -f1 | sed -e 's/^--music=//' -e 's/^ours://' | grep -v '^$'
}

# expect SHELL LINE WORD [absent]: WORD is among the candidates (or is not).
expect() {
    got=$(candidates "$1" "$2")
    if printf '%s\n' "$got" | grep -qxF -- "$3"; then found=yes; else found=no; fi
    want=yes
    [ "${4-}" = absent ] && want=no
    if [ "$found" = "$want" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $1: '$2' ${4:+does not }offer '$3'; got:" $got
    fi
}

for sh in bash zsh fish; do
    case $sh in
        bash) [ -r /usr/share/bash-completion/bash_completion ] || { echo "bash-completion not installed, bash not checked"; continue; } ;;
        *) command -v $sh >/dev/null || { echo "$sh not installed, not checked"; continue; } ;;
    esac
    expect $sh "sorvida-cli m" make
    expect $sh "sorvida-cli --v" --version
    expect $sh "sorvida-cli make --style h" happy
    expect $sh "sorvida-cli plan --effect gl" glitch
    expect $sh "sorvida-cli frame --destination ti" tiktok
    expect $sh "sorvida-cli make --music ours:ro" romantic
    expect $sh "sorvida-cli make --music=ours:ro" romantic
    expect $sh "sorvida-cli plan --pace f" faster
    expect $sh "sorvida-cli frame --o" --output
    expect $sh "sorvida-cli plan --ph" --photos
    expect $sh "sorvida-cli plan --sv" --svg
    expect $sh "sorvida-cli make --sv" --svg absent
    expect $sh "sorvida-cli styles --" --json
    expect $sh "sorvida-cli styles --" --style absent
    expect $sh "sorvida-cli make --" --at absent
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
