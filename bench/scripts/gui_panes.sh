#!/usr/bin/env bash
# The main window's panes in the desktop program:
#   100,000 displayed lines with the Results in sight beside the same with
#   the Results pane hidden, the best of BENCH_RUNS (5) runs each, and
#   their ratio (the target: at most 1.5; only the rows new lines dirty
#   are painted);
#   a Review add at 5,000 rows, with and without a filter of words
#   (orvel_gui_bench; the target: at most 2 ms).
# Usage: gui_panes.sh ORVEL (orvel-gui and orvel_gui_bench beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
bench=$(dirname "$orvel")/orvel_gui_bench
runs=${BENCH_RUNS:-5}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

cat > "$dir/lines.do" <<'DO'
set more off
timer clear 1
timer on 1
forvalues i = 1/100000 {
    display "line `i' of the output that the Results window keeps and draws"
}
timer off 1
quietly timer list 1
file open f using "t.txt", write replace
file write f "`r(t1)'" _n
file close f
DO
printf 'type do lines.do\nkey Return\nwait\n' > "$dir/shown.gsc"
printf 'hide main/resultsPane\ntype do lines.do\nkey Return\nwait\n' > "$dir/hidden.gsc"

lines_in() { (cd "$dir" && HOME="$dir" "$gui" -q -script "$1" > /dev/null) && cat "$dir/t.txt"; }

t_shown="" t_hidden=""
for _ in $(seq "$runs"); do
  t=$(lines_in hidden.gsc)
  t_hidden=$(awk -v a="$t_hidden" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  t=$(lines_in shown.gsc)
  t_shown=$(awk -v a="$t_shown" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
done
awk -v a="$t_hidden" -v b="$t_shown" "$figures_awk"'BEGIN { printf "100,000 displayed lines: hidden %.3f s, shown %.3f s, ratio %.3f\n", a, b, ratio(b, a, "100,000 displayed lines") }'

(cd "$dir" && HOME="$dir" "$bench" --benchmark_min_time=0.5)
