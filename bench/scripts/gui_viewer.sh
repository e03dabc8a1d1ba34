#!/usr/bin/env bash
# The Viewer over a long file in orvel-gui (headless, offscreen):
#   opening a text file of BENCH_LINES (1,000,000) lines with view, by the
#   engine's timer, beside `cat` of the same file;
#   scrolling it a page at a time (BENCH_PAGES, 2,000, Page Down then End
#   and Home), against the same keys over a file of 100,000 lines: a view
#   that reads only the rows in sight costs the same per page whatever the
#   file's length (the target: a ratio near 1), the best of BENCH_RUNS (3)
#   sessions each, less the same sessions without the keys.
# Usage: gui_viewer.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
lines=${BENCH_LINES:-1000000}
pages=${BENCH_PAGES:-2000}
runs=${BENCH_RUNS:-3}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

seq -f 'line %07g of a long text file that the Viewer shows one screen at a time' 1 "$lines" > "$dir/big.txt"
seq -f 'line %07g of a long text file that the Viewer shows one screen at a time' 1 100000 > "$dir/small.txt"

# ---- opening ----------------------------------------------------------------------------
cat > "$dir/open.gsc" <<'GSC'
type timer clear 1
key Return
wait
type timer on 1
key Return
wait
type view big.txt
key Return
wait
key Escape
type timer off 1
key Return
wait
type quietly timer list 1
key Return
wait
type file open f using "t.txt", write replace
key Return
wait
type file write f "`r(t1)'" _n
key Return
wait
type file close f
key Return
wait
GSC
(cd "$dir" && HOME="$dir" "$gui" -q -script open.gsc > /dev/null)
t_open=$(cat "$dir/t.txt")
start=$(date +%s.%N)
cat "$dir/big.txt" > /dev/null
t_cat=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
awk -v a="$t_open" -v b="$t_cat" -v n="$lines" 'BEGIN {
  printf "view of %d lines: %.3f s (%.2f us a line); cat %.4f s\n", n, a, a * 1e6 / n, b }'

# ---- scrolling --------------------------------------------------------------------------
session() {  # FILE KEYS(0|1) -> the session's seconds
  local gsc="$dir/scroll-$1-$2.gsc"
  printf 'type view %s\nkey Return\nwait\nclick Viewer/winInfoView\n' "$1" > "$gsc"
  for _ in $(seq "$pages"); do
    [ "$2" = 1 ] && printf 'key PageDown\n' >> "$gsc"
    printf 'sleep 1\n' >> "$gsc"
  done
  if [ "$2" = 1 ]; then printf 'key End\nsleep 2\nkey Home\nsleep 2\n' >> "$gsc"; else printf 'sleep 4\n' >> "$gsc"; fi
  local start end
  start=$(date +%s.%N)
  (cd "$dir" && HOME="$dir" "$gui" -q -script "$gsc" > /dev/null)
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
best() {  # FILE KEYS
  local b="" t
  for _ in $(seq "$runs"); do
    t=$(session "$1" "$2")
    b=$(awk -v a="$b" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  done
  echo "$b"
}
big_keys=$(best big.txt 1) big_none=$(best big.txt 0)
small_keys=$(best small.txt 1) small_none=$(best small.txt 0)
awk -v bk="$big_keys" -v bn="$big_none" -v sk="$small_keys" -v sn="$small_none" -v p="$pages" -v n="$lines" "$figures_awk"'BEGIN {
  big = need(bk, "big file, keys") - need(bn, "big file, no keys"); small = need(sk, "small file, keys") - need(sn, "small file, no keys")
  if (small <= 0) small = 1e-6
  printf "scrolling %d pages: %d lines %.2f ms a page, 100,000 lines %.2f ms a page, ratio %.2f\n",
         p, n, big * 1000 / p, small * 1000 / p, ratio(big, small, "scrolling, big file less its start") }'
