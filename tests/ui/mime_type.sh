#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The project files' type is one the desktop's database takes, matched by
# its extension, and the desktop entry offers to open it.
# Usage: mime_type.sh DATA_FOLDER
set -eu
data=$1
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
mkdir -p "$db/packages"
cp "$data/io.github.sorvida.Sorvida.xml" "$db/packages/"
update-mime-database "$db"
grep -q '^[0-9]*:application/x-sorvida-project:\*\.sorvida$' "$db/globs2" || {
    echo "*.sorvida is not application/x-sorvida-project in the database" >&2
    exit 1
}
grep -q '^MimeType=.*application/x-sorvida-project;' "$data/io.github.sorvida.Sorvida.desktop" || {
    echo "the desktop entry does not open application/x-sorvida-project" >&2
    exit 1
}
echo "mime type: ok"
