#!/usr/bin/env bash
# The graph view in the desktop program (orvel_graphview_bench beside
# ORVEL): a scatter of 10^6 observations drawn live into a shown view
# against the same drawing with no view (the ratio), the screen flushes a
# second while it draws (the target: at most 20), and the repaint of the
# finished graph (the target: at most 5 ms).
# Usage: gui_graphview.sh ORVEL
set -euo pipefail
orvel=$1
bench=$(dirname "$orvel")/orvel_graphview_bench
export QT_QPA_PLATFORM=offscreen
"$bench" --benchmark_filter='BM_gv_'
