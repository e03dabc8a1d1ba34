#!/usr/bin/env bash
# A graph drawn on screen: graph7 of BENCH_POINTS (10^6) points in
# orvel-gui's graph window (headless, offscreen) beside orvel drawing the
# same graph with no window, in the same run; the target ratio is at most
# 1.5. Each side's graph time is its session with the graph less the same
# session without it, so that start-up and the data's making cancel out.
# Usage: gui_graph.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
n=${BENCH_POINTS:-1000000}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

prep="_dsasys Nmax $((n + 1))
set obs $n
set seed 1
generate double x = runiform()
generate double y = runiform()"
printf '%s\n' "$prep" > "$dir/prep.do"
printf '%s\ngraph7 y x\n' "$prep" > "$dir/graph.do"

gsc() {  # the GUI session of a do-file's lines
  while IFS= read -r line; do printf 'type %s\nkey Return\nwait\n' "$line"; done < "$1"
}
gsc "$dir/prep.do" > "$dir/prep.gsc"
gsc "$dir/graph.do" > "$dir/graph.gsc"
gui_time() {
  local start end
  start=$(date +%s.%N)
  (cd "$dir" && HOME="$dir" "$gui" -q -script "$1" > /dev/null)
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

best() {  # the smallest of three runs of a command
  local b="" t
  for _ in 1 2 3; do
    t=$("$@")
    b=$(awk -v a="$b" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  done
  echo "$b"
}
o_prep=$(best time_of prep.do)
o_graph=$(best time_of graph.do)
g_prep=$(best gui_time prep.gsc)
g_graph=$(best gui_time graph.gsc)
awk -v op="$o_prep" -v og="$o_graph" -v gp="$g_prep" -v gg="$g_graph" -v n="$n" "$figures_awk"'BEGIN {
  o = need(og, "orvel graph") - need(op, "orvel prep"); g = need(gg, "orvel-gui graph") - need(gp, "orvel-gui prep")
  if (o < 0.001) o = 0.001
  printf "graph7 of %d points: orvel-gui %.3f s, orvel %.3f s, ratio %.2f (target at most 1.5)\n", n, g, o, ratio(g, o, "graph7, orvel-gui less its prep") }'
