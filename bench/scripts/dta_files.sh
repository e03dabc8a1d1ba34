#!/usr/bin/env bash
# save and use of 10^7 observations of 10 doubles (800 MB), and describe
# using of that file, timed inside orvel with timer; beside them the time
# to read the same file with cat into /dev/null (the baseline), once the
# file is in the page cache.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  for i in 1 2 3 4 5 6 7 8 9 10; do echo "generate double x$i = _n*$i + 0.5"; done
  echo 'save big, replace'
  echo 'timer on 1'
  echo 'save big, replace'
  echo 'timer off 1'
  echo 'timer on 2'
  echo 'use big, clear'
  echo 'timer off 2'
  echo 'timer on 3'
  echo '_describe using big, short'
  echo 'timer off 3'
  echo 'timer list'
} > "$dir/big.do"
out=$(cd "$dir" && printf 'do big.do\n' | HOME="$dir" "$orvel" -q)
secs() { echo "$out" | awk -v t="$1:" '$1 == t { print $2 }'; }
size=$(stat -c %s "$dir/big.dta")
start=$(date +%s.%N)
cat "$dir/big.dta" > /dev/null
end=$(date +%s.%N)
awk -v s="$(secs 1)" -v u="$(secs 2)" -v d="$(secs 3)" -v a="$start" -v b="$end" -v n="$size" "$figures_awk"'BEGIN {
  mb = n / 1e6; c = b - a; need(s, "dta_files: save"); need(u, "dta_files: use"); need(d, "dta_files: describe using"); need(c, "dta_files: cat")
  printf "dta_files: %.0f MB; save %.2f s (%.0f MB/s), use %.2f s (%.0f MB/s), describe using %.3f s; cat > /dev/null %.2f s (%.0f MB/s)\n",
    mb, s, mb / s, u, mb / u, d, c, mb / c }'
