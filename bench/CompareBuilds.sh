#!/usr/bin/env bash
# Compares a Google Benchmark program of two build folders in one run: ROUNDS (5) rounds, each
# running A and B one after the other (A first in odd rounds, B first in even ones), so that
# load from elsewhere on the machine hits both alike; then the median time of each benchmark,
# B/A and the change (with each side's lowest and highest time, to judge the noise).
#   bench/CompareBuilds.sh BUILD_A BUILD_B [PROGRAM [FILTER]]
# PROGRAM is a program of BUILD/bench (bench_jigsawbench), FILTER a --benchmark_filter regex.
# Without PROGRAM: the jigsaw's play frame and the menu's scrolling frame.
set -euo pipefail

usage="usage: CompareBuilds.sh BUILD_A BUILD_B [PROGRAM [FILTER]]"
build_a=${1:?$usage} build_b=${2:?$usage}
rounds=${ROUNDS:-5}
if [ $# -ge 3 ]; then
  jobs=("$3|${4:-.}")
else
  jobs=("bench_jigsawbench|BM_JigsawPlayFrame" "bench_menubench|BM_MenuScrollingFrame")
fi
for job in "${jobs[@]}"; do
  for build in "$build_a" "$build_b"; do
    [ -x "$build/bench/${job%%|*}" ] || { echo "no program $build/bench/${job%%|*}" >&2; exit 2; }
  done
done

results=$(mktemp) out=$(mktemp)
trap 'rm -f "$results" "$out"' EXIT

# One run of a program: a line "SIDE NAME MILLISECONDS" per benchmark. The name drops what
# only says how the time was taken (/iterations:N, /real_time, /process_time), so a benchmark
# keeps its row when one build measures it differently.
run() {
  local side=$1 build=$2 program=$3 filter=$4
  "$build/bench/$program" --benchmark_filter="$filter" --benchmark_out="$out" \
    --benchmark_out_format=json >/dev/null 2>&1 || { echo "$build/bench/$program failed" >&2; exit 1; }
  jq -r --arg side "$side" '.benchmarks[] | select(.run_type == "iteration" and (.error_occurred | not))
    | (.real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit])) as $ms
    | (.name | gsub("/(iterations:[0-9]+|real_time|process_time|manual_time)"; "")) as $name
    | "\($side) \($name) \($ms)"' "$out" >>"$results"
}

start=$SECONDS
for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  for job in "${jobs[@]}"; do
    program=${job%%|*} filter=${job#*|}
    if [ $((round % 2)) -eq 1 ]; then
      run A "$build_a" "$program" "$filter"; run B "$build_b" "$program" "$filter"
    else
      run B "$build_b" "$program" "$filter"; run A "$build_a" "$program" "$filter"
    fi
  done
done

awk -v a="$build_a" -v b="$build_b" -v rounds="$rounds" -v seconds=$((SECONDS - start)) '
  # The median of a list of numbers; the global range then holds "lowest-highest".
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) {
      t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
    }
    range = sprintf("%.3f-%.3f", v[1], v[n])
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { times[$1, $2] = times[$1, $2] " " $3; if (!($2 in seen)) { seen[$2] = 1; order[++count] = $2 } }
  END {
    printf "medians of %d alternating rounds: A = %s, B = %s\n", rounds, a, b
    printf "%-40s %9s %-15s %9s %-15s %6s %8s\n", "benchmark", "A ms", "(range)", "B ms",
      "(range)", "B/A", "change"
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (!((("A", name) in times) && (("B", name) in times))) {
        printf "%-40s only in build %s\n", name, (("A", name) in times) ? "A" : "B"
        continue
      }
      ma = median(times["A", name]); ra = range; mb = median(times["B", name]); rb = range
      printf "%-40s %9.3f %-15s %9.3f %-15s %6.2f %+7.1f%%\n", name, ma, ra, mb, rb, mb / ma,
        (mb / ma - 1) * 100
    }
    printf "(%d s)\n", seconds
  }' "$results"
