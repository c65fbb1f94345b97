# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for sorvida-cli: commands, options and the ids the options
# take. The ids of styles, effects, destinations and songs are asked of
# sorvida-cli itself (the first column of its listings, the rest as their
# descriptions), so they always match the program and the songs installed.

set -l commands styles destinations effects songs plan tempo frame make

function __sorvida_cli_list
    set -l program (commandline -opc)[1]
    command -q $program; or return
    $program $argv[1] 2>/dev/null | string replace -r '^(\S+)\s+(.*)$' '$1\t$2' | string replace -ra ' +' ' '
end

function __sorvida_cli_music
    set -l token (string replace -r '^--music=' '' -- (commandline -ct))
    switch $token
        case 'ours:*'
            __sorvida_cli_list songs | string replace -r '^' 'ours:'
        case 'mine:*' 'video:*'
            set -l mode (string split -m1 : -- $token)[1]
            __fish_complete_path (string replace -r '^[^:]*:' '' -- $token) | string replace -r '^' "$mode:"
        case '*'
            printf '%s\t%s\n' ours "the style's song" ours: 'a bundled song' mine: 'your own song file' \
                video: 'the sound of a video' none 'no music' none: 'no music, at a beat speed'
    end
end

complete -c sorvida-cli -f
complete -c sorvida-cli -s h -l help -d 'Print help and exit'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version and exit'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a styles -d 'List the styles'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a destinations -d 'List the destinations and their frame shapes'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a effects -d 'List the colour effects'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a songs -d 'List the bundled songs'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a plan -d 'Show the style, beat and timeline of a project'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a tempo -d 'Find the tempo of song or video files'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a frame -d 'Write the picture at one moment as a PNG'
complete -c sorvida-cli -n "not __fish_seen_subcommand_from $commands" -a make -d 'Make the video'

complete -c sorvida-cli -n "__fish_seen_subcommand_from styles destinations effects songs plan tempo" -l json -d 'Print JSON'

set -l project "__fish_seen_subcommand_from plan frame make"
complete -c sorvida-cli -n $project -l project -r -F -d 'A .sorvida project file; options beside it win'
complete -c sorvida-cli -n $project -l style -x -a "auto\t'chosen from the photos and the date' (__sorvida_cli_list styles)" -d 'Style id, or auto'
complete -c sorvida-cli -n $project -l effect -x -a "style\t\"the style's own\" (__sorvida_cli_list effects)" -d 'Effect id, or style'
complete -c sorvida-cli -n $project -l music -x -a "(__sorvida_cli_music)" -d 'ours[:SONG] | mine:FILE | video:FILE | none[:BPM]'
complete -c sorvida-cli -n $project -l start -x -d 'Seconds into your own sound where the video starts'
complete -c sorvida-cli -n $project -l destination -x -a "(__sorvida_cli_list destinations)" -d 'Where the video will be posted'
complete -c sorvida-cli -n $project -l pace -x -a 'slower normal faster' -d 'How long each photo stays'
complete -c sorvida-cli -n $project -l date -x -d 'YYYY-MM-DD: the day the automatic style choice uses'
complete -c sorvida-cli -n $project -F -d 'Photo file'

complete -c sorvida-cli -n "__fish_seen_subcommand_from plan" -l save-project -r -F -d 'Also write the project as a .sorvida file'
complete -c sorvida-cli -n "__fish_seen_subcommand_from plan" -l photos -x -d 'Plan for this many photos instead of files'
complete -c sorvida-cli -n "__fish_seen_subcommand_from plan" -l svg -r -F -d 'Also write the beat strip as an SVG picture'
complete -c sorvida-cli -n "__fish_seen_subcommand_from plan frame" -l at -x -d 'Seconds from the start of the video'

set -l words "__fish_seen_subcommand_from plan frame make"
complete -c sorvida-cli -n $words -l title -x -d 'Title shown at the start'
complete -c sorvida-cli -n $words -l end-line -x -d 'Line shown at the end'
complete -c sorvida-cli -n $words -l watermark -x -d 'Name or handle shown on every frame'
complete -c sorvida-cli -n $words -l caption -x -d 'N=TEXT: words on photo N (from 1)'
complete -c sorvida-cli -n "__fish_seen_subcommand_from frame make" -s o -l output -r -F -d 'The file to write (not -)'

complete -c sorvida-cli -n "__fish_seen_subcommand_from tempo" -F -d 'Song or video file'
