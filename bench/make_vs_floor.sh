#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a make costs against its floor and against an ffmpeg slideshow.
#
#   bench/make_vs_floor.sh [BUILD_DIR] [PHOTOS] [MEGAPIXELS]
#
# 1. make:   the whole make of PHOTOS photos (decode, compose every frame,
#            encode, mux), as the app runs it, timed in the process from the
#            render's start (the photos already taken in).
#    cli:    the same video as the user runs it: `sorvida-cli make` of the
#            same photos with the same choices, from start to exit (the
#            process starting, the photos taken in, the make, the exit);
#            target <= 1.15 × the floor.
# 2. floor:  the same frames, composed into memory beforehand, through the
#            encoder alone at the make's preset and rates and x264's own
#            threading (what ffmpeg's libx264 does by default). The encoder
#            at the make's own threading is printed beside it.
# 3. ffmpeg: the usual filter-graph slideshow of the same photos (zoompan per
#            photo, xfade between them) at the same size, rate and length,
#            with the make's preset and rates and everything else at ffmpeg's
#            defaults; target: the make >= 2 × faster.
# 4. quality: SSIM of the make's video and of the floor's against the
#            composed frames themselves; the make may lose <= 0.1 dB.
# 5. memory: peak resident memory of a make of 10 and of 100 photos of 24 MP;
#            flat in the photo count and <= 700 MB.
#
# The contenders run in turn, RUNS rounds (default 5), so that a busy machine
# hurts each alike; figures are medians, of each contender's times and of
# the rounds' own ratios. Photos are generated (plasma fractals
# with grain: detailed, hard to compress) and cached in WORK.
set -euo pipefail

BUILD=${1:-build}
PHOTOS=${2:-10}
MP=${3:-12}
RUNS=${RUNS:-5}
WORK=${WORK:-${TMPDIR:-/tmp}/sorvida-bench}
BENCH="$BUILD/bench/make_bench"
CLI="$BUILD/src/cli/sorvida-cli"
[ -x "$BENCH" ] || { echo "build $BENCH first (cmake --build $BUILD --target make_bench)" >&2; exit 2; }
[ -x "$CLI" ] || { echo "build $CLI first (cmake --build $BUILD --target sorvida-cli)" >&2; exit 2; }
mkdir -p "$WORK"

# A photo of about MP megapixels in 4:3.
photo() {  # file megapixels seed
    local w h
    w=$(awk -v mp="$2" 'BEGIN { printf "%d", sqrt(mp * 1e6 * 4 / 3) }')
    h=$(( w * 3 / 4 ))
    [ -f "$1" ] || convert -size "${w}x${h}" -seed "$3" plasma:fractal \
        -attenuate 0.25 +noise Gaussian -quality 90 "$1"
}
# Ten distinct photos, then copies: every file is decoded on its own anyway.
photoSet() {  # count megapixels -> prints the files
    local dir="$WORK/${2}mp" i
    mkdir -p "$dir"
    for i in $(seq 1 10); do photo "$dir/base$i.jpg" "$2" "$i" & done
    wait
    for i in $(seq 1 "$1"); do
        local f="$dir/photo$i.jpg"
        [ -f "$f" ] || cp "$dir/base$(( (i - 1) % 10 + 1 )).jpg" "$f"
        echo "$f"
    done
}

mapfile -t SET < <(photoSet "$PHOTOS" "$MP")
read -r D X DURATION FRAMES < <("$BENCH" plan "${SET[@]}")
{ read -r ENCODER; read -r THREADING || true; } < <("$BENCH" encoder)
echo "photos: $PHOTOS × ${MP} MP; video: ${DURATION} s, $FRAMES frames, 1080 × 1920, $(nproc) cores"
echo "encoder: $ENCODER; the make's threading: ${THREADING:-left to x264}"

# The ffmpeg slideshow: each photo filled to the frame, a slow zoom about its
# centre for its whole slot, cross-faded into the next at the same moments.
ffmpegSlideshow() {  # out
    local inputs=() graph="" chain="" i n=${#SET[@]} frames offset
    for ((i = 0; i < n; i++)); do
        inputs+=(-i "${SET[$i]}")
        if ((i < n - 1)); then
            frames=$(awk -v d="$D" -v x="$X" 'BEGIN { printf "%d", (d + x) * 30 + 0.5 }')
        else
            frames=$(awk -v d="$D" 'BEGIN { printf "%d", (d + 1) * 30 + 0.5 }')
        fi
        graph+="[$i:v]scale=2160:3840:force_original_aspect_ratio=increase,crop=2160:3840,"
        graph+="zoompan=z='1+0.12*on/$frames':x='iw/2-iw/zoom/2':y='ih/2-ih/zoom/2'"
        graph+=":d=$frames:s=1080x1920:fps=30,setsar=1,format=yuv420p[v$i];"
    done
    chain="[v0]"
    for ((i = 1; i < n; i++)); do
        offset=$(awk -v d="$D" -v k="$i" 'BEGIN { printf "%.6f", k * d }')
        graph+="${chain}[v$i]xfade=transition=fade:duration=$X:offset=$offset[x$i];"
        chain="[x$i]"
    done
    graph=${graph%;}
    # shellcheck disable=SC2086  # ENCODER is a list of options
    ffmpeg -nostdin -v error -y "${inputs[@]}" -filter_complex "$graph" -map "$chain" \
        -r 30 $ENCODER -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 -colorspace bt709 \
        -color_range tv -movflags +faststart -an "$1"
}

field() { awk -v k="$1=" '{ for (i = 1; i <= NF; i++) if (index($i, k) == 1) print substr($i, length(k) + 1) }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A wall cpu
ratios='' cliRatios='' speedups=''
record() {  # name seconds cpu
    wall[$1]+="$2 " cpu[$1]+="$3 "
}
for ((r = 1; r <= RUNS; r++)); do
    line=$("$BENCH" make "$WORK/make.mp4" "${SET[@]}")
    record make "$(field seconds <<<"$line")" "$(field cpu <<<"$line")"
    # make_bench's job: style happy, no music at 110 bpm, the default place and pace.
    /usr/bin/time -o "$WORK/cli.time" -f "%e %U %S" "$CLI" make "${SET[@]}" --style happy \
        --music none:110 -o "$WORK/cli.mp4" >/dev/null 2>"$WORK/cli.err" ||
        { cat "$WORK/cli.err" >&2; exit 1; }
    times=$(tail -1 "$WORK/cli.time")
    record cli "$(awk '{ print $1 }' <<<"$times")" "$(awk '{ print $2 + $3 }' <<<"$times")"
    while read -r line; do
        record "${line%% *}" "$(field seconds <<<"$line")" "$(field cpu <<<"$line")"
    done < <("$BENCH" floor "$WORK/floor.mp4" "${SET[@]}")
    times=$( { /usr/bin/time -f "%e %U %S" bash -c "$(declare -f ffmpegSlideshow); \
        D=$D X=$X ENCODER='$ENCODER'; SET=($(printf '%q ' "${SET[@]}")); ffmpegSlideshow '$WORK/ffmpeg.mp4'"; } 2>&1 | tail -1)
    record ffmpeg "$(awk '{ print $1 }' <<<"$times")" "$(awk '{ print $2 + $3 }' <<<"$times")"
    printf 'run %d:' "$r"
    for k in make cli floor floor-make ffmpeg; do
        w=(${wall[$k]}) c=(${cpu[$k]})
        printf ' %s %.2f s (cpu %.1f)' "$k" "${w[-1]}" "${c[-1]}"
    done
    echo
    # The same round's figures side by side: the host's speed drifts between
    # rounds by more than the gap measured.
    w=(${wall[make]}) f=(${wall[floor]}) g=(${wall[ffmpeg]}) l=(${wall[cli]})
    ratios+="$(awk -v m="${w[-1]}" -v f="${f[-1]}" 'BEGIN { print m / f }') "
    cliRatios+="$(awk -v m="${l[-1]}" -v f="${f[-1]}" 'BEGIN { print m / f }') "
    speedups+="$(awk -v m="${w[-1]}" -v g="${g[-1]}" 'BEGIN { print g / m }') "
done
declare -A W C
for k in make cli floor floor-make ffmpeg; do
    W[$k]=$(tr ' ' '\n' <<<"${wall[$k]}" | grep . | median)
    C[$k]=$(tr ' ' '\n' <<<"${cpu[$k]}" | grep . | median)
done
awk -v m="${W[make]}" -v f="${W[floor]}" -v fm="${W[floor-make]}" -v g="${W[ffmpeg]}" \
    -v l="${W[cli]}" -v lc="${C[cli]}" \
    -v mc="${C[make]}" -v fc="${C[floor]}" -v fmc="${C[floor-make]}" -v gc="${C[ffmpeg]}" 'BEGIN {
    printf "medians, wall: make %.2f s, sorvida-cli make %.2f s, floor %.2f s (at the make threading %.2f s), ffmpeg slideshow %.2f s\n", m, l, f, fm, g
    printf "  make / floor = %.2f (in the process); sorvida-cli make / floor = %.2f (the whole process, target <= 1.15); ffmpeg / make = %.2f (target >= 2.0)\n", m / f, l / f, g / m
    printf "medians, cpu:  make %.1f s, sorvida-cli make %.1f s, floor %.1f s (at the make threading %.1f s), ffmpeg slideshow %.1f s\n", mc, lc, fc, fmc, gc
}'
spread() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f to %.2f", v[1], v[NR] }'; }
printf 'per round, median: make / floor = %.2f (%s); sorvida-cli make / floor = %.2f (%s); ffmpeg / make = %.2f (%s)\n' \
    "$(tr ' ' '\n' <<<"$ratios" | grep . | median)" "$(spread <<<"$ratios")" \
    "$(tr ' ' '\n' <<<"$cliRatios" | grep . | median)" "$(spread <<<"$cliRatios")" \
    "$(tr ' ' '\n' <<<"$speedups" | grep . | median)" "$(spread <<<"$speedups")"

# Quality: each encoding against the lossless composed frames.
"$BENCH" compose "$WORK/reference.yuv" "${SET[@]}" >/dev/null
ssim() {  # video -> "All" SSIM in dB
    ffmpeg -nostdin -v info -i "$1" -f rawvideo -pix_fmt yuv420p -s 1080x1920 -r 30 \
        -i "$WORK/reference.yuv" -lavfi "[0:v][1:v]ssim" -f null - 2>&1 |
        sed -n 's/.*All:[0-9.]* (\([0-9.inf]*\)).*/\1/p' | tail -1
}
SM=$(ssim "$WORK/make.mp4") SF=$(ssim "$WORK/floor.mp4")
rm -f "$WORK/reference.yuv"
awk -v m="$SM" -v f="$SF" 'BEGIN {
    printf "SSIM against the composed frames: make %.3f dB, floor (x264 defaults) %.3f dB: loss %.3f dB (target <= 0.1)\n", m, f, f - m
}'

# Peak memory: flat in the photo count, in the process and for the whole
# of sorvida-cli (its intake included).
for count in 10 100; do
    mapfile -t BIG < <(photoSet "$count" 24)
    rss=$( { /usr/bin/time -f "%M" "$BENCH" make "$WORK/mem.mp4" "${BIG[@]}" >/dev/null; } 2>&1 | tail -1)
    /usr/bin/time -o "$WORK/cli.time" -f "%M" "$CLI" make "${BIG[@]}" --style happy \
        --music none:110 -o "$WORK/mem.mp4" >/dev/null 2>&1
    echo "peak memory, $count photos of 24 MP: make $((rss / 1024)) MB, sorvida-cli make $(($(tail -1 "$WORK/cli.time") / 1024)) MB (target <= 700 MB)"
done
