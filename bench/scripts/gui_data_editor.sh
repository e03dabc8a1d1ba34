#!/usr/bin/env bash
# The Data Editor of orvel-gui (headless, offscreen) over BENCH_DE_OBS
# (10,000,000) observations of 100 byte variables, beside the same over
# 1,000 observations in the same run:
#   browse to the grid's first paint, and the memory the process grows by
#   as the window opens (the target: at most 10 MB);
#   BENCH_DE_STEPS (1,000) page steps, as many wheel steps and a knob drag
#   to the end in 100 moves, each painted at once: the median and the 99th
#   percentile of a paint (the target: p99 at most 16 ms), and whether every
#   paint built the texts of only the cells it showed;
#   PageDown held for BENCH_DE_STEPS presses, each handled as a key of the
#   grid and painted: the median and the 99th percentile of a frame (the
#   target: p99 at most 16 ms);
#   the ratios of the large dataset's times to the small one's (the target:
#   at most 1.2);
#   browse if x>0.5 (the filter evaluated, to the first paint) beside
#   count if x>0.5 in the same session (the target: a ratio of at most 1.5).
# Usage: gui_data_editor.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
big=${BENCH_DE_OBS:-10000000}
steps=${BENCH_DE_STEPS:-1000}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

# session N: the data, the memory before and after browse, the walk, then
# the filtered browse beside count (timed by the engine's timer).
session() {
  cat <<EOF
type _dsasys Nmax $(($1 + 1))
key Return
type set obs $1
key Return
type generate byte x = mod(_n, 2)
key Return
type forvalues i = 2/100 {
key Return
type generate byte v\`i' = mod(_n, 100)
key Return
type }
key Return
wait
degrid_rss
type browse
key Return
wait
degrid_bench DataEditor/gridView 0
degrid_rss
degrid_bench DataEditor/gridView $steps
degrid_keys DataEditor/gridView PageDown $steps
menu performClose
type timer clear
key Return
type timer on 1
key Return
type quietly count if x>0.5
key Return
type timer off 1
key Return
type timer on 2
key Return
type browse if x>0.5
key Return
type timer off 2
key Return
wait
degrid_bench DataEditor/gridView 0
click main/commandView
type display "timers " r(t1) " " r(t2)
key Return
type timer list
key Return
type display "timers " r(t1) " " r(t2)
key Return
wait
show main/winInfoView
EOF
}

run() {
  session "$1" > "$dir/de$1.gsc"
  (cd "$dir" && HOME="$dir" "$gui" -q -script "de$1.gsc" 2> /dev/null) > "$dir/de$1.out"
}
run 1000
run "$big"

# field NAME FILE [NTH]: the value after NAME on the NTH line holding it.
field() { awk -v k="$1" -v n="${3:-1}" '{ for (i = 1; i < NF; i++) if ($i == k && ++seen == n) { print $(i + 1); exit } }' "$2"; }
for n in 1000 "$big"; do
  f=$dir/de$n.out
  rss0=$(field rss_kb "$f" 1); rss1=$(field rss_kb "$f" 2)
  t=$(grep '^timers ' "$f" | tail -1)
  awk -v n="$n" -v o="$(field open_to_paint_ms "$f" 1)" -v p50="$(field p50_ms "$f" 2)" -v p99="$(field p99_ms "$f" 2)" \
      -v mx="$(field max_ms "$f" 2)" -v c="$(field cells "$f" 2)" -v top="$(field top "$f" 2)" -v rows="$(field nrows "$f" 2)" \
      -v r0="$rss0" -v r1="$rss1" -v fo="$(field open_to_paint_ms "$f" 3)" -v t="$t" \
      -v k50="$(field frame_p50_ms "$f")" -v k99="$(field frame_p99_ms "$f")" -v kmx="$(field frame_max_ms "$f")" "$figures_awk"'BEGIN {
    split(t, tm, " ")
    printf "%d obs: browse to first paint %.2f ms, memory on opening %+.1f MB; paint median %.3f ms, p99 %.3f ms, max %.3f ms; cells read = %s; knob at the end: top %d of %d rows\n", n, o, (r1 - r0) / 1024, p50, p99, mx, c, top, rows
    printf "%d obs: PageDown held, frame median %.3f ms, p99 %.3f ms, max %.3f ms\n", n, k50, k99, kmx
    printf "%d obs: browse if x>0.5 %.3f s (to first paint %.1f ms), count if x>0.5 %.3f s, ratio %.2f\n", n, tm[3], fo, tm[2], ratio(tm[3], tm[2], n " obs: browse if vs count if") }'
done
awk -v a="$(field open_to_paint_ms "$dir/de1000.out" 1)" -v b="$(field open_to_paint_ms "$dir/de$big.out" 1)" \
    -v c="$(field p99_ms "$dir/de1000.out" 2)" -v d="$(field p99_ms "$dir/de$big.out" 2)" -v n="$big" "$figures_awk"'BEGIN {
  printf "ratios %d obs / 1,000 obs: browse to first paint %.2f, paint p99 %.2f\n", n,
    ratio(b, a, "browse to first paint"), ratio(d, c, "paint p99") }'

# Clipboard text of R rows of four columns (a count, a fraction, a word
# growing with the row and a large number) pasted into an empty dataset
# from the Data Editor's Edit menu, timed by the engine's timer from the
# command before the paste to the one after; 200, 2,000 and 20,000 rows in
# separate sessions, with the time per row, which stays flat when the paste
# grows linearly (the target: 20,000 rows in at most 1 s).
paste_session() {
  cat <<EOF2
type _dsasys Nmax $(($1 + 1))
key Return
type edit
key Return
wait
clip set $(awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "%d\\t%.3f\\tw%d\\t%d\\n", i, i / 8, i, i * 100003 }')
click main/commandView
type timer clear
key Return
type timer on 1
key Return
wait
menu dataEditorWindowAction
menu paste
wait
click main/commandView
type timer off 1
key Return
type display "paste " r(t1) " " _N " " c(k)
key Return
type timer list
key Return
type display "paste " r(t1) " " _N " " c(k)
key Return
wait
show main/winInfoView
EOF2
}
for rows in 200 2000 20000; do
  paste_session "$rows" > "$dir/paste$rows.gsc"
  (cd "$dir" && HOME="$dir" "$gui" -q -script "paste$rows.gsc" 2> /dev/null) > "$dir/paste$rows.out"
  grep '^paste ' "$dir/paste$rows.out" | tail -1 | awk -v r="$rows" '{
    printf "paste of %d x 4 cells into an empty dataset: %.3f s, %.1f us per row (%d obs, %d vars after)\n", r, $2, $2 / r * 1e6, $3, $4 }'
done
