#!/usr/bin/env bash
# translate of a 50 MB ovtx log to text and to PostScript, timed with timer
# inside orvel, against cat of the same file to /dev/null timed by the
# shell, in the same run; best of BENCH_RUNS turns (default 3). Memory stays
# flat: the source is read in blocks and the target written as it goes.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
py=/usr/bin/python3
"$py" - "$dir/big.ovtx" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("{ovtx}\n")
    block = ("{com}. summarize price mpg\n"
             "{txt}    Variable {c |}        Obs        Mean    Std. dev.\n"
             "{hline 13}{c +}{hline 44}\n"
             "{txt}       price {c |}{res}         74    6165.257    2949.496\n"
             "{txt}         mpg {c |}{res}         74     21.2973    5.785503\n\n")
    n = 0
    while n < 50 * 1024 * 1024:
        f.write(block)
        n += len(block)
PY
cat > "$dir/tr.do" <<'DO'
timer on 1
quietly translate big.ovtx big.txt, replace
timer off 1
timer on 2
quietly translate big.ovtx big.ps, replace
timer off 2
timer list
DO
runs=${BENCH_RUNS:-3}
best_txt=; best_ps=; best_cat=
for r in $(seq 1 "$runs"); do
  read -r t p < <((cd "$dir" && printf 'do tr.do\n' | HOME="$dir" "$orvel" -q) |
    awk '$1 == "1:" { t = $NF } $1 == "2:" { p = $NF } END { print t, p }')
  s=$(date +%s.%N); cat "$dir/big.ovtx" > /dev/null; e=$(date +%s.%N)
  c=$(awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f", b - a }')
  need_time "$t" "peer_translate: to txt, turn $r"
  need_time "$p" "peer_translate: to ps, turn $r"
  need_time "$c" "peer_translate: cat, turn $r"
  best_txt=$(awk -v a="${best_txt:-1e9}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  best_ps=$(awk -v a="${best_ps:-1e9}" -v b="$p" 'BEGIN { print (b < a ? b : a) }')
  best_cat=$(awk -v a="${best_cat:-1e9}" -v b="$c" 'BEGIN { print (b < a ? b : a) }')
done
awk -v t="$best_txt" -v p="$best_ps" -v c="$best_cat" "$figures_awk"'BEGIN {
  printf "peer_translate: 50 MB ovtx to txt %.3f s, to ps %.3f s, cat %.4f s: ratios %.1f and %.1f (goals 25 and 40)\n", t, p, c, ratio(t, c, "peer_translate: to txt vs cat"), ratio(p, c, "peer_translate: to ps vs cat") }'
