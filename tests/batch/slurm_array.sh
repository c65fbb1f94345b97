#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Many videos on a cluster: a one-node Slurm (with munge) started in a
# temporary folder, an array of three projects submitted to it, one naming a
# photo that is not there. Two videos are made, the third task fails with
# the missing photo named; rerun alone once the photo is back it makes its
# video, and a rerun of a finished task leaves its video untouched.
# Usage: slurm_array.sh SORVIDA_CLI ARRAY_SCRIPT. Exit 77 (skipped) without
# root or without Slurm and munge.
set -eu
cli=$(realpath "$1")
array=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
PATH=$PATH:/usr/sbin:/sbin
for tool in munged mungekey slurmctld slurmd sbatch scontrol sinfo ffmpeg; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: slurmd needs root"; exit 77; }

# Under /tmp, not TMPDIR: munge's socket path must stay within the 108
# bytes a socket's name may have.
root=$(mktemp -d /tmp/sorvida-slurm.XXXXXX)
chmod 700 "$root"
stop() {
    for pidfile in "$root/slurmd.pid" "$root/slurmctld.pid" "$root/munge/munged.pid"; do
        [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    sleep 1
    rm -rf "$root"
}
trap stop EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$root"/*.log "$root"/work/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; } >&2
    done
    exit 1
}

# munge, with a key and a socket of its own.
mkdir -m 700 "$root/munge"
mungekey --create --keyfile="$root/munge/munge.key" 2>/dev/null ||
    mungekey -c -k "$root/munge/munge.key"
munged --force --key-file="$root/munge/munge.key" --socket="$root/munge/socket" \
    --pid-file="$root/munge/munged.pid" --log-file="$root/munge/munged.log" \
    --seed-file="$root/munge/munged.seed"

# Slurm: this machine as controller and only node, on ports of its own.
host=$(hostname -s)
port=$((20000 + $$ % 20000))
mkdir -p "$root/state" "$root/spool"
cat > "$root/slurm.conf" <<CONF
ClusterName=sorvidatest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$root/munge/socket
StateSaveLocation=$root/state
SlurmdSpoolDir=$root/spool
SlurmctldPidFile=$root/slurmctld.pid
SlurmdPidFile=$root/slurmd.pid
SlurmctldLogFile=$root/slurmctld.log
SlurmdLogFile=$root/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MinJobAge=600
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=videos Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$root/slurm.conf"
slurmctld -i
slurmd
i=0
until [ "$(sinfo -h -o %T 2>/dev/null)" = idle ]; do
    i=$((i + 1))
    [ $i -le 60 ] || fail "the node did not come up"
    sleep 1
done

# Three projects of two photos each; the third's second photo is gone.
mkdir "$root/work"
cd "$root/work"
. "$here/three_projects.sh"
three_projects "$cli"
printf '%s\n' one.sorvida two.sorvida three.sorvida > projects.txt
export SORVIDA_CLI="$cli"

job=$(sbatch --parsable --array=0-2 --wait "$array" projects.txt) && fail "a task with a missing photo passed"
job=${job%%;*}
echo "array job $job:"
for task in 0 1 2; do
    scontrol -o show job "${job}_$task" | grep -o 'ArrayTaskId=[0-9]*\|JobState=[A-Z]*\|ExitCode=[0-9:]*' |
        tr '\n' ' ' | sed 's/^/  /; s/ $/\n/'
done
[ -s one.mp4 ] && [ -s two.mp4 ] || fail "one.mp4 and two.mp4 were not made"
[ -e three.mp4 ] && fail "three.mp4 was made without its photo"
# Each task's state and exit status as Slurm recorded them.
state() {
    scontrol -o show job "${job}_$1" | grep -o 'JobState=[A-Z]*\|ExitCode=[0-9:]*' | tr '\n' ' '
}
[ "$(state 0)" = "JobState=COMPLETED ExitCode=0:0 " ] || fail "task 0: $(state 0)"
[ "$(state 1)" = "JobState=COMPLETED ExitCode=0:0 " ] || fail "task 1: $(state 1)"
[ "$(state 2)" = "JobState=FAILED ExitCode=1:0 " ] || fail "task 2: $(state 2)"
grep -qx "three.sorvida: 1 photo could not be found: white.jpg." "sorvida-${job}_2.log" ||
    fail "task 2 does not name the missing photo"
for v in one two; do
    ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$v.mp4" | grep -qx h264 ||
        fail "$v.mp4 is not an H.264 video"
done
echo "two videos, and task 2: $(tail -1 "sorvida-${job}_2.log")"

# The photo back, task 2 alone; task 0 again keeps its video as it is.
mv white.away white.jpg
before=$(stat -c %i-%Y one.mp4)
rerun=$(sbatch --parsable --array=0,2 --wait "$array" projects.txt) || fail "the rerun failed"
rerun=${rerun%%;*}
[ -s three.mp4 ] || fail "the rerun did not make three.mp4"
[ "$(stat -c %i-%Y one.mp4)" = "$before" ] || fail "the rerun wrote over one.mp4"
grep -q "made before, kept" "sorvida-${rerun}_0.log" || fail "task 0 of the rerun did not keep one.mp4"
echo "rerun $rerun: three.mp4 made, one.mp4 kept"
echo "slurm array: ok"
