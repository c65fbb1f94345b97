# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the candidates the bash completion offers for a command line, one a
# line, with the words split as bash splits them (":" and "=" are words of
# their own). Arguments: the completion file, the line.
source /usr/share/bash-completion/bash_completion || exit 3
source "$1" || exit 3
compopt() { :; }  # only meaningful inside a real completion
line=$2
COMP_LINE=$line
COMP_POINT=${#line}
spaced=${line//:/ : }
spaced=${spaced//=/ = }
read -ra COMP_WORDS <<< "$spaced"
[[ $line == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_sorvida_cli
printf '%s\n' "${COMPREPLY[@]}"
