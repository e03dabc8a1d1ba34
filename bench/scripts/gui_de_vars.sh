#!/usr/bin/env bash
# The Data Editor's variables list over 32,767 variables
# (orvel_gui_de_vars_bench):
#   a search keystroke's filter in the list and in the Variables Manager's
#   filter (the target: at most 50 ms), beside a plain loop finding the
#   word in as many names, and their ratios to it;
#   the push to the grid after one check box was ticked (the target: at
#   most 20 ms).
# Usage: gui_de_vars.sh ORVEL (orvel_gui_de_vars_bench beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
bench=$(dirname "$orvel")/orvel_gui_de_vars_bench
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir
(cd "$dir" && HOME="$dir" "$bench" --benchmark_min_time=0.5 2> /dev/null) > "$dir/out.txt"
cat "$dir/out.txt"
# Every benchmark reports in milliseconds: its name, then the wall time.
awk "$figures_awk"'$1 == "de_list_search" { l = $2 } $1 == "manager_filter_search" { m = $2 } $1 == "plain_filter" { p = $2 }
  $1 == "update_grid_tick" { u = $2 }
  END { if (figures_failed) exit 1; printf "search keystroke over 32,767 variables: list %.2f ms, manager %.2f ms, plain loop %.2f ms; ratios %.1f, %.1f; updateGrid after one tick %.2f ms\n", l, m, p,
    ratio(l, p, "variables list search"), ratio(m, p, "variables manager search"), u }' "$dir/out.txt"
