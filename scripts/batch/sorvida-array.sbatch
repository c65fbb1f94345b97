#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#SBATCH --job-name=sorvida
#SBATCH --output=sorvida-%A_%a.log
#SBATCH --exclusive
# One video per array task, from a list of project files (one a line):
#
#   ls *.sorvida > projects.txt
#   sbatch --array=0-$(($(wc -l < projects.txt) - 1)) sorvida-array.sbatch projects.txt
#
# Task i makes line i+1, "NAME.sorvida", into "NAME.mp4" beside it. x264 fills
# a machine's cores, so each task asks for a whole node (--exclusive) and a
# node makes its videos one after another.
#
# The task's exit status is sorvida-cli's: 0 made (or made before), 1 failed
# (the reason is the last line of its log, e.g. "trip.sorvida: 1 photo could
# not be found: beach.jpg."), 2 a mistake in the list or the command. A
# failed task is rerun alone with sbatch --array=i; a video that is there is
# finished (sorvida-cli writes to a temporary and renames it when complete),
# so a task whose video exists does nothing and a rerun never overwrites one.
set -eu
list=${1:?usage: sbatch --array=0-N sorvida-array.sbatch LIST}
line=$((${SLURM_ARRAY_TASK_ID:?not an array task} + 1))
project=$(sed -n "${line}p" "$list")
if [ -z "$project" ]; then
    echo "task $SLURM_ARRAY_TASK_ID: $list has no line $line" >&2
    exit 2
fi
video="${project%.sorvida}.mp4"
if [ -e "$video" ]; then
    echo "$video: made before, kept"
    exit 0
fi
exec "${SORVIDA_CLI:-sorvida-cli}" make --project "$project" -o "$video"
