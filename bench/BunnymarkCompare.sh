#!/usr/bin/env bash
# Runs our bunnymark, the peer engine's and the plain SDL2 + OpenGL ES 2 program (the naive
# floor: one vertex buffer, one draw call a frame) side by side in one Xvfb server on this
# machine. For each case (32x32 at N = 1,000 and 10,000; 4x4 at N = 10,000 and 50,000) it
# takes ROUNDS (5) rounds, each running the three programs one after the other, so that load
# from elsewhere hits all alike; then prints the medians, the ratios and the goals, and the
# number of sprites each program keeps at 60 fps (median of three measurements per step).
#   bench/BunnymarkCompare.sh BUILD_DIR
# ROUNDS, FRAMES (frames per measurement, 120), FIND_FRAMES (per search step, 30) and
# FIND_SIZES (picture sizes searched, "32 4"; empty: no search) change the run.
set -euo pipefail

build=${1:?usage: BunnymarkCompare.sh BUILD_DIR}
ROUNDS=${ROUNDS:-5} FRAMES=${FRAMES:-120} FIND_FRAMES=${FIND_FRAMES:-30}
FIND_SIZES=${FIND_SIZES-32 4}
here=$(cd "$(dirname "$0")" && pwd)
program() { find "$build" -name "$1" -type f -perm -u+x | head -n1; }
LOVE_DIR=$here/BunnymarkLove
OURS=$(program bench_bunnymark)
RAW=$(program bench_bunnymarkraw)
[ -n "$OURS" ] && [ -n "$RAW" ] || { echo "no bench_bunnymark(raw) in $build" >&2; exit 2; }
command -v love >/dev/null || { echo "the peer engine is not installed (package love)" >&2; exit 2; }

# In the Xvfb server: one line "CASE PROGRAM MS" per measurement, then the search results.
measure_all() {
  # The mean frame time of one program and case: "mean frame 12.34 ms" in its output.
  frame_ms() {
    local who=$1 size=$2 n=$3 line
    case $who in
      ours) line=$("$OURS" --measure "$n" --size "$size" --frames "$FRAMES" 2>/dev/null) ;;
      peer) line=$(love "$LOVE_DIR" "$n" "$size" "$FRAMES" 2>/dev/null) ;;
      raw) line=$("$RAW" "$n" "$size" "$FRAMES" 2>/dev/null) ;;
    esac
    sed -n 's/.*mean frame \([0-9.]*\) ms.*/\1/p' <<<"$line" | grep . || echo nan
  }
  for round in $(seq "$ROUNDS"); do
    echo "round $round of $ROUNDS" >&2
    for c in 32:1000 32:10000 4:10000 4:50000; do
      for who in ours peer raw; do
        echo "$c $who $(frame_ms "$who" "${c%%:*}" "${c##*:}")"
      done
    done
  done
  for size in $FIND_SIZES; do
    echo "sprites at 60 fps, ${size}x$size" >&2
    echo "find:$size ours $("$OURS" --find-60fps --size "$size" --frames "$FIND_FRAMES" |
      sed -n 's/.*, \([0-9]*\) sprites at 60 fps.*/\1/p')"
    echo "find:$size peer $(love "$LOVE_DIR" find "$size" "$FIND_FRAMES" 2>/dev/null |
      sed -n 's/.*, \([0-9]*\) sprites at 60 fps.*/\1/p')"
    echo "find:$size raw $("$RAW" find "$size" "$FIND_FRAMES" |
      sed -n 's/.*, \([0-9]*\) sprites at 60 fps.*/\1/p')"
  done
}
# The script runs itself again inside the Xvfb server for the measurements.
if [ "${2:-}" = --in-xvfb ]; then measure_all; exit; fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
start=$SECONDS
xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" --in-xvfb >"$results"

# Medians per case and program, the ratios, and the goals: 4x4 at 50,000 ours/peer <= 0.5,
# 32x32 at 10,000 ours/peer <= 0.7, ours/raw <= 0.8 on both.
awk -v rounds="$ROUNDS" -v frames="$FRAMES" -v seconds=$((SECONDS - start)) '
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) {
      t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function goal(ratio, limit) {
    if (limit == "") return "-"
    return sprintf("<= %.1f %s", limit, ratio <= limit ? "met" : "MISSED")
  }
  $1 ~ /^find:/ { found[substr($1, 6), $2] = $3; sizes[substr($1, 6)] = 1; next }
  { times[$1, $2] = times[$1, $2] " " $3; if (!($1 in seen)) { seen[$1] = 1; order[++cases] = $1 } }
  END {
    printf "bunnymark: medians of %d alternating rounds, %d frames each, in one Xvfb server\n",
      rounds, frames
    printf "%-12s %9s %9s %9s %10s %-12s %9s %-12s\n", "case", "ours ms", "peer ms", "raw ms",
      "ours/peer", "goal", "ours/raw", "goal"
    peerGoal["4:50000"] = 0.5; peerGoal["32:10000"] = 0.7
    rawGoal["4:50000"] = 0.8; rawGoal["32:10000"] = 0.8
    for (i = 1; i <= cases; i++) {
      c = order[i]; split(c, part, ":")
      ours = median(times[c, "ours"]); peer = median(times[c, "peer"]); raw = median(times[c, "raw"])
      printf "%-12s %9.2f %9.2f %9.2f %10.2f %-12s %9.2f %-12s\n", part[1] "x" part[1] " " part[2],
        ours, peer, raw, ours / peer, goal(ours / peer, peerGoal[c]), ours / raw,
        goal(ours / raw, rawGoal[c])
    }
    for (s in sizes)
      printf "sprites at 60 fps, %sx%s: ours %s, peer %s, raw %s\n", s, s, found[s, "ours"],
        found[s, "peer"], found[s, "raw"]
    printf "(%d s)\n", seconds
  }' "$results"
