#!/usr/bin/env bash
# The SEM canvas in the desktop program (orvel_semcanvas_bench beside
# ORVEL): a 2,000-object diagram replayed into the canvas's image cache
# (the target: at most 100 ms) against the same stream replayed onto the
# recording view (the ratio), the objects a selection change replays, the
# idle canvas's share of a core (the target: at most 2 %), the hit tests
# of a point (at most 10 ms) and of a marquee over all (at most 100 ms)
# against a loop over the objects' boxes alone (the ratios), and a drag
# step (at most 16 ms, no full render).
# Usage: gui_semcanvas.sh ORVEL
set -euo pipefail
orvel=$1
source "$(dirname "$0")/figures.bash"
bench=$(dirname "$orvel")/orvel_semcanvas_bench
export QT_QPA_PLATFORM=offscreen
out=$("$bench" --benchmark_filter='BM_sc_' 2>&1)
echo "$out"
cache=$(echo "$out" | awk '/^BM_sc_replay_into_cache/ {print $2}')
rec=$(echo "$out" | awk '/^BM_sc_replay_recording_view/ {print $2}')
awk -v a="$cache" -v b="$rec" "$figures_awk"'BEGIN { printf "replay into the cache / recording view: %.2f\n", ratio(a, b, "replay into the cache / recording view") }'
ratio() {
  local a b
  a=$(echo "$out" | awk -v n="$1" '$1 == n {print $2}')
  b=$(echo "$out" | awk -v n="$2" '$1 == n {print $2}')
  awk -v a="$a" -v b="$b" -v l="$3" "$figures_awk"'BEGIN { printf "%s: %.2f\n", l, ratio(a, b, l) }'
}
ratio BM_sc_hit_point BM_sc_hit_point_bounds_loop "point hit test / hit-box loop"
ratio BM_sc_hit_marquee BM_sc_hit_marquee_bounds_loop "marquee over all / hit-box loop"
