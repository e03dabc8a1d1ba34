#!/usr/bin/env bash
# The graph editor in the desktop program (orvel_grapheditor_bench beside
# ORVEL): over a graph of 5,000 objects, a mouse move to the repainted
# overlay (the target: p99 at most 10 ms) and the 0.1-second modifier
# timer's share of a core (the target: at most 1 %).
# Usage: gui_grapheditor.sh ORVEL
set -euo pipefail
orvel=$1
bench=$(dirname "$orvel")/orvel_grapheditor_bench
export QT_QPA_PLATFORM=offscreen
"$bench" --benchmark_filter='BM_ge_'
