#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Many videos on one machine with GNU parallel, one make at a time: three
# projects, one naming a photo that is not there. Two videos are made and
# parallel's status counts the one failure; with the photo back,
# --resume-failed makes only that one and leaves the others as they are.
# Usage: parallel.sh SORVIDA_CLI. Exit 77 (skipped) without GNU parallel.
set -eu
cli=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in parallel ffmpeg; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvida-parallel.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/three_projects.sh"
three_projects "$cli"

# The recipe as the documentation gives it, with a job log to resume from.
export PATH="$(dirname "$cli"):$PATH"
status=0
parallel --will-cite -j1 --joblog jobs.log sorvida-cli make --project {} -o {.}.mp4 ::: *.sorvida \
    >out.txt 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "parallel's status is $status, not one failed job"
[ -s one.mp4 ] && [ -s two.mp4 ] || fail "one.mp4 and two.mp4 were not made"
[ -e three.mp4 ] && fail "three.mp4 was made without its photo"
grep -qx "three.sorvida: 1 photo could not be found: white.jpg." err.txt ||
    fail "the failure does not name the missing photo"
echo "two videos, one failure: $(grep 'could not be found' err.txt)"

mv white.away white.jpg
before=$(stat -c %i-%Y one.mp4)
parallel --will-cite -j1 --joblog jobs.log --resume-failed \
    sorvida-cli make --project {} -o {.}.mp4 ::: *.sorvida >/dev/null 2>&1 ||
    fail "the rerun failed"
[ -s three.mp4 ] || fail "the rerun did not make three.mp4"
[ "$(stat -c %i-%Y one.mp4)" = "$before" ] || fail "the rerun made one.mp4 again"
echo "resumed: three.mp4 made, one.mp4 kept"
echo "parallel: ok"
