#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every language the app ships has every text of the interface, translated:
# each .ts file is what lupdate makes of the current sources (no text missing,
# none left over), lrelease finds nothing unfinished or untranslated in it, and
# each translation (each plural form) keeps its source's %1 and %2. English
# holds only the texts with a count, for its forms for one.
# Arguments: lupdate, lrelease, the ui source folder, a scratch folder.
set -u
lupdate=$1
lrelease=$2
ui=$3
scratch=$4
failed=0
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1

set -- "$ui"/translations/*.ts
[ -e "$1" ] || { echo "no .ts files in $ui/translations"; exit 1; }
for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$scratch/$name"
    only=
    case $name in *_en.ts) only=-pluralonly ;; esac
    (cd "$ui" && "$lupdate" -silent -locations none -no-obsolete $only *.cpp qml/*.qml -ts "$scratch/$name") ||
        { echo "FAIL $name: lupdate failed"; failed=1; continue; }
    if ! cmp -s "$ts" "$scratch/$name"; then
        echo "FAIL $name: not up to date with the sources (run the update_translations target):"
        diff "$ts" "$scratch/$name" | head -20
        failed=1
    fi
    out=$("$lrelease" "$ts" -qm "$scratch/${name%.ts}.qm" 2>&1)
    case $out in
        *"0 unfinished"*) ;;
        *) echo "FAIL $name: unfinished translations: $out"; failed=1 ;;
    esac
    case $out in
        *"untranslated"*) echo "FAIL $name: untranslated texts: $out"; failed=1 ;;
    esac
    # lupdate writes a message's source and translation one line each, and
    # each plural form on a line of its own under a bare <translation>.
    awk -v file="$name" '
        function keeps(line) {
            for (i = 1; i <= 2; i++) {
                p = "%" i
                if ((index(source, p) > 0) != (index(line, p) > 0)) {
                    print "FAIL " file ": " p " lost or added in" source; bad = 1
                }
            }
        }
        /<source>/ { source = $0; next }
        /<numerusform>/ { keeps($0); next }
        /<translation/ && /<\/translation>/ { keeps($0) }
        END { exit bad }' "$ts" || failed=1
done
[ $failed -eq 0 ] && echo "all translations complete"
exit $failed
