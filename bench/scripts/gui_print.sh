#!/usr/bin/env bash
# Printing in the desktop program (orvel_gui_bench beside ORVEL):
#   100,000 lines of a Viewer page to a PDF (the target: at most 20 s);
#   one page of a Data Editor grid of 1,000,000 x 50 (the target: at most
#   200 ms).
# Usage: gui_print.sh ORVEL
set -euo pipefail
orvel=$1
bench=$(dirname "$orvel")/orvel_gui_bench
export QT_QPA_PLATFORM=offscreen
"$bench" --benchmark_filter='viewer_to_pdf|grid_page'
