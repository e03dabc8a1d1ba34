#!/usr/bin/env bash
# The expression builder in the desktop program: a category's list picked
# and painted (orvel_expb_bench; the target: 100,000 names in at most
# 100 ms): Variables over the 32,767 variables a dataset can hold, Global
# macros over 100,000 globals, each beside the names copied out once.
# Usage: gui_expb.sh ORVEL (orvel_expb_bench beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
bench=$(dirname "$orvel")/orvel_expb_bench
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir
(cd "$dir" && HOME="$dir" "$bench" --benchmark_min_time=0.5)
