#!/usr/bin/env bash
# import delimited against insheet on the same CSV file of BENCH_ROWS
# (10^6) rows of four columns (an integer, a number, a quoted text holding
# a comma, a small integer), each timed with timer inside one orvel run;
# import delimited as the import window types it (encoding(ISO-8859-1)),
# with encoding(UTF-8), and with options insheet does not take (bindquote(strict),
# rowrange(2:)), which the splitter reads. Target: within 1.5 x insheet.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
rows=${BENCH_ROWS:-1000000}
/usr/bin/python3 -c "
import random, sys
random.seed(1)
with open('$dir/big.csv', 'w') as f:
    f.write('id,x,name,k\n')
    for i in range(int(sys.argv[1])):
        f.write('%d,%.4f,\"name %d, a\",%d\n' % (i, random.random(), i % 997, i % 7))
" "$rows"
{
  echo "_dsasys Nmax $((rows + 1))"
  echo 'insheet using big.csv, clear'
  for turn in 1 2 3; do
    echo 'timer on 1'
    echo 'insheet using big.csv, clear'
    echo 'timer off 1'
    echo 'timer on 2'
    echo 'import delimited "big.csv", encoding(ISO-8859-1) clear'
    echo 'timer off 2'
    echo 'timer on 3'
    echo 'import delimited "big.csv", encoding(UTF-8) clear'
    echo 'timer off 3'
    echo 'timer on 4'
    echo 'import delimited "big.csv", bindquote(strict) encoding(UTF-8) clear'
    echo 'timer off 4'
    echo 'timer on 5'
    echo 'import delimited "big.csv", rowrange(2:) encoding(UTF-8) clear'
    echo 'timer off 5'
  done
  echo 'timer list'
} > "$dir/import.do"
(cd "$dir" && HOME="$dir" "$orvel" -q < import.do) > "$dir/out.txt"
awk -v n="$rows" "$figures_awk"'
  /^ *[12345]:/ { split($0, a, "="); t[substr($1, 1, 1)] = a[2] + 0 }
  END {
    for (k = 1; k <= 5; k++) need(t[k], "import delimited: timer " k)
    printf "import delimited of %d rows: %.3f s as the window types it (%.2f x insheet, %.3f s), %.3f s with encoding(UTF-8) (%.2f x); split: %.3f s with bindquote(strict) (%.2f x), %.3f s with rowrange(2:) (%.2f x); target 1.5 x\n", n, t[2], t[2] / t[1], t[1], t[3], t[3] / t[1], t[4], t[4] / t[1], t[5], t[5] / t[1]
  }' "$dir/out.txt"
