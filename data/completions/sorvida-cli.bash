# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for sorvida-cli                          -*- shell-script -*-
#
# Commands, options and the ids the options take. The ids of styles, effects,
# destinations and songs are asked of sorvida-cli itself (the first column of
# its listings), so they always match the program and the songs installed.

_sorvida_cli_ids()
{
    "$1" "$2" 2>/dev/null | awk '{ print $1 }'
}

_sorvida_cli()
{
    local cur prev words cword split
    _init_completion -s -n : || return

    local prog=${words[0]}
    local commands="styles destinations effects songs plan tempo frame make"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) break ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "-h --help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $prev in
        --style)
            COMPREPLY=($(compgen -W "auto $(_sorvida_cli_ids "$prog" styles)" -- "$cur"))
            return
            ;;
        --effect)
            COMPREPLY=($(compgen -W "style $(_sorvida_cli_ids "$prog" effects)" -- "$cur"))
            return
            ;;
        --destination)
            COMPREPLY=($(compgen -W "$(_sorvida_cli_ids "$prog" destinations)" -- "$cur"))
            return
            ;;
        --pace)
            COMPREPLY=($(compgen -W "slower normal faster" -- "$cur"))
            return
            ;;
        --music)
            case $cur in
                ours:*)
                    local song songs=""
                    for song in $(_sorvida_cli_ids "$prog" songs); do
                        songs+=" ours:$song"
                    done
                    COMPREPLY=($(compgen -W "$songs" -- "$cur"))
                    ;;
                mine:* | video:*)
                    local IFS=$'\n'
                    COMPREPLY=($(compgen -f -P "${cur%%:*}:" -- "${cur#*:}"))
                    compopt -o filenames
                    ;;
                none:*) ;;
                *)
                    COMPREPLY=($(compgen -W "ours ours: mine: video: none none:" -- "$cur"))
                    [[ ${COMPREPLY[*]} == *: ]] && compopt -o nospace
                    ;;
            esac
            __ltrim_colon_completions "$cur"
            return
            ;;
        --project | --save-project)
            _filedir sorvida
            return
            ;;
        --svg)
            _filedir svg
            return
            ;;
        -o | --output)
            if [[ $command == frame ]]; then
                _filedir png
            else
                _filedir mp4
            fi
            return
            ;;
        --photos | --start | --date | --at | --title | --end-line | --watermark | --caption)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        local project="--project --style --effect --music --start --destination --pace --date"
        local words_options="--title --end-line --watermark --caption"
        local options="-h --help"
        case $command in
            styles | destinations | effects | songs) options+=" --json" ;;
            plan) options+=" $project $words_options --photos --at --json --svg --save-project" ;;
            tempo) options+=" --json" ;;
            frame) options+=" $project $words_options --at -o --output" ;;
            make) options+=" $project $words_options -o --output" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    case $command in
        plan | frame | make) _filedir '@(jpg|jpeg|png|webp|heic|heif|tif|tiff|gif|JPG|JPEG|PNG|WEBP|HEIC|HEIF|TIF|TIFF|GIF)' ;;
        tempo) _filedir ;;
    esac
} &&
    complete -F _sorvida_cli sorvida-cli

# ex: filetype=sh
