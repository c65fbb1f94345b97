#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence on its first line (after a script's
# "#!" line). `scripts/spdx.sh --check` lists the files without one and fails;
# `scripts/spdx.sh --add` gives them one.
set -eu
cd "$(dirname "$0")/.."
mode=${1:---check}
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
for f in $(git ls-files '*.cpp' '*.h' '*.qml' '*.js' '*.sh' '*.py' '*.bash' '*.zsh' '*.fish' \
                         '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run'); do
    [ -f "$f" ] || continue
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier:' && continue
    case "$f" in
        *.cpp | *.h | *.qml | *.js) line="// $tag" ;;
        *) line="# $tag" ;;
    esac
    if [ "$mode" = --add ]; then
        if head -n 1 "$f" | grep -q '^#!'; then
            { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } > "$f.spdx"
        else
            { echo "$line"; cat "$f"; } > "$f.spdx"
        fi
        chmod --reference="$f" "$f.spdx"
        mv "$f.spdx" "$f"
    else
        echo "no SPDX line: $f"
        missing=1
    fi
done
exit $missing
