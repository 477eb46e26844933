#!/usr/bin/env bash
# Runs our bunnymark and the peer engine's side by side in one Xvfb server on this machine:
# frame time at N = 1,000 and 10,000 (alternating, ROUNDS times, default 3, so that load from
# elsewhere hits both alike) and the number of sprites at 60 fps for each.
#   bench/BunnymarkCompare.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: BunnymarkCompare.sh BUILD_DIR}
rounds=${ROUNDS:-3}
here=$(cd "$(dirname "$0")" && pwd)
ours=$(find "$build" \( -name bench_bunnymark -o -name Bunnymark \) -type f -perm -u+x | head -n1)
[ -n "$ours" ] || { echo "no bunnymark program in $build" >&2; exit 2; }
command -v love >/dev/null || { echo "the peer engine is not installed (package love)" >&2; exit 2; }

xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  for n in 1000 10000; do
    echo \"== N = \$n\"
    for round in \$(seq $rounds); do
      '$ours' --benchmark_filter=\"BM_Bunnymark/\$n/\" 2>/dev/null | grep BM_Bunnymark
      love '$here/BunnymarkLove' \$n 2>&1 | grep bunnymark
    done
  done
  echo '== sprites at 60 fps'
  '$ours' --find-60fps
  love '$here/BunnymarkLove' find 2>&1 | grep bunnymark
"
