#!/usr/bin/env bash
# The variable panes of the desktop program (orvel_gui_vars_bench):
#   the refresh after a command that changed nothing (the target: at most
#   10 us);
#   a keystroke in the Variables pane's search over 10,000 variables (the
#   target: at most 50 ms), beside a plain loop finding the word in as many
#   names;
#   the Variables Manager opened over 32,767 variables, the table painted
#   (the target: at most 0.5 s).
# Usage: gui_vars.sh ORVEL (orvel_gui_vars_bench beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
bench=$(dirname "$orvel")/orvel_gui_vars_bench
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir
(cd "$dir" && HOME="$dir" "$bench" --benchmark_min_time=0.5)
