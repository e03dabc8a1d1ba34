#!/usr/bin/env bash
# The SEM canvas in the desktop program (orvel_semcanvas_bench beside
# ORVEL): a 2,000-object diagram replayed into the canvas's image cache
# (the target: at most 100 ms) against the same stream replayed onto the
# recording view (the ratio), the objects a selection change replays, and
# the idle canvas's share of a core (the target: at most 2 %).
# Usage: gui_semcanvas.sh ORVEL
set -euo pipefail
orvel=$1
bench=$(dirname "$orvel")/orvel_semcanvas_bench
export QT_QPA_PLATFORM=offscreen
out=$("$bench" --benchmark_filter='BM_sc_' 2>&1)
echo "$out"
cache=$(echo "$out" | awk '/^BM_sc_replay_into_cache/ {print $2}')
rec=$(echo "$out" | awk '/^BM_sc_replay_recording_view/ {print $2}')
awk -v a="$cache" -v b="$rec" 'BEGIN { if (b > 0) printf "replay into the cache / recording view: %.2f\n", a / b }'
