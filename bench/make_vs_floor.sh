#!/usr/bin/env bash
# What a make costs against its floor and against an ffmpeg slideshow.
#
#   bench/make_vs_floor.sh [BUILD_DIR] [PHOTOS] [MEGAPIXELS]
#
# 1. make:  the whole make of PHOTOS photos (decode, compose every frame,
#           encode, mux), as the app runs it; target <= 1.15 × the floor.
# 2. floor: the same frames, composed into memory beforehand, through the same
#           encoding run (same x264 settings, same muxer): the encoder alone.
# 3. ffmpeg: the usual filter-graph slideshow of the same photos (zoompan per
#           photo, xfade between them) at the same size, rate, length and
#           encoder settings (the make's own, from `make_bench encoder`: the
#           preset, rates, x264's frame threads and lookahead buffer); a make
#           must be >= 1.7 × faster.
# 4. memory: peak resident memory of a make of 10 and of 100 photos of 24 MP;
#           it must stay flat in the photo count and under 400 MB.
#
# Each timing is the best of RUNS runs (default 3), taken in turn so that a
# busy machine hurts every contender alike. Photos are generated (plasma
# fractals with grain: detailed, hard to compress) and cached in WORK.
set -euo pipefail

BUILD=${1:-build}
PHOTOS=${2:-10}
MP=${3:-12}
RUNS=${RUNS:-3}
WORK=${WORK:-${TMPDIR:-/tmp}/sorvida-bench}
BENCH="$BUILD/bench/make_bench"
[ -x "$BENCH" ] || { echo "build $BENCH first (cmake --build $BUILD --target make_bench)" >&2; exit 2; }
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
ENCODER=$("$BENCH" encoder)
echo "photos: $PHOTOS × ${MP} MP; video: ${DURATION} s, $FRAMES frames, 1080 × 1920"
echo "encoder: $ENCODER"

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
best() { sort -g | head -1; }

makeT=() floorT=() ffT=() makeC=() floorC=() ffC=()
for ((r = 1; r <= RUNS; r++)); do
    line=$("$BENCH" make "$WORK/make.mp4" "${SET[@]}")
    makeT+=("$(field seconds <<<"$line")") makeC+=("$(field cpu <<<"$line")")
    line=$("$BENCH" floor "$WORK/floor.mp4" "${SET[@]}" 2>/dev/null)
    floorT+=("$(field seconds <<<"$line")") floorC+=("$(field cpu <<<"$line")")
    times=$( { /usr/bin/time -f "%e %U %S" bash -c "$(declare -f ffmpegSlideshow); \
        D=$D X=$X ENCODER='$ENCODER'; SET=($(printf '%q ' "${SET[@]}")); ffmpegSlideshow '$WORK/ffmpeg.mp4'"; } 2>&1 | tail -1)
    ffT+=("$(awk '{ print $1 }' <<<"$times")") ffC+=("$(awk '{ print $2 + $3 }' <<<"$times")")
    echo "run $r: make ${makeT[-1]} s (cpu ${makeC[-1]}), floor ${floorT[-1]} s (cpu ${floorC[-1]})," \
         "ffmpeg ${ffT[-1]} s (cpu ${ffC[-1]})"
done
M=$(printf '%s\n' "${makeT[@]}" | best)  MC=$(printf '%s\n' "${makeC[@]}" | best)
F=$(printf '%s\n' "${floorT[@]}" | best) FC=$(printf '%s\n' "${floorC[@]}" | best)
G=$(printf '%s\n' "${ffT[@]}" | best)    GC=$(printf '%s\n' "${ffC[@]}" | best)
awk -v m="$M" -v f="$F" -v g="$G" -v mc="$MC" -v fc="$FC" -v gc="$GC" 'BEGIN {
    printf "wall: make %.2f s, floor %.2f s, ffmpeg slideshow %.2f s\n", m, f, g
    printf "  make / floor = %.2f (target <= 1.15); ffmpeg / make = %.2f (target >= 1.7)\n", m / f, g / m
    printf "cpu:  make %.1f s, floor %.1f s, ffmpeg slideshow %.1f s\n", mc, fc, gc
    printf "  make / floor = %.2f; ffmpeg / make = %.2f\n", mc / fc, gc / mc
}'

# Peak memory: flat in the photo count.
for count in 10 100; do
    mapfile -t BIG < <(photoSet "$count" 24)
    rss=$( { /usr/bin/time -f "%M" "$BENCH" make "$WORK/mem.mp4" "${BIG[@]}" >/dev/null; } 2>&1 | tail -1)
    echo "peak memory, $count photos of 24 MP: $((rss / 1024)) MB (target < 400 MB)"
done
