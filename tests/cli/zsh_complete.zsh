#!/bin/zsh -f
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the candidates zsh's completion system offers for a command line,
# one a line: an interactive zsh in a pseudo-terminal, with compadd wrapped to
# print what each call would add. Arguments: a folder for fpath, the line.
zmodload zsh/zpty || exit 3
zpty shell zsh -f -i
setup=$(mktemp) || exit 3
trap 'rm -f $setup' EXIT
cat > $setup <<SETUP
PROMPT=
fpath=(${(q)1} \$fpath)
autoload -U compinit && compinit -u -D
zmodload zsh/zutil
bindkey '^I' complete-word
bindkey '^M' undefined
bindkey '^J' undefined
zstyle ':completion:*' insert-tab false
mark() { print -r -- '@@MARK@@' }
compprefuncs=(mark)
comppostfuncs=(mark exit)
compadd() {
  if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then
    builtin compadd "\$@"
    return
  fi
  local -a found
  local -A pre suf
  zparseopts -E P:=pre S:=suf
  builtin compadd -O found "\$@"
  local f
  for f in \$found; do print -r -- "\$IPREFIX\${pre[-P]}\$f"; done
  builtin compadd "\$@"
}
print -r -- READY
SETUP
zpty -w shell "source $setup"
local line
repeat 20; do
  zpty -r shell line || break
  [[ $line == READY* ]] && break
done
zpty -w -n shell "$2"$'\t'
integer marks=0
while zpty -r shell line; do
  line=${${line//$'\r'/}%$'\n'}
  if [[ $line == *@@MARK@@* ]]; then
    (( ++marks == 2 )) && break
    continue
  fi
  (( marks == 1 )) && print -r -- $line
done
zpty -d shell
