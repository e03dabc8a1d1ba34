#!/usr/bin/env bash
# generate into a new variable and save over an existing file, each beside
# a plain C++ program on the same processors doing the least work the
# store's layout and its file safety need (bench/bounds/): for generate,
# 10^7 doubles read and 10^7 records of two doubles written into fresh
# memory; for save, 320 MB written from a megabyte buffer into a new file
# whose blocks are reserved first, renamed over an existing file of that
# size. A ratio near 1 says the time goes where the layout puts it;
# peer_generate.sh and peer_save.sh set the same commands beside numpy.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel
# and the generate bound use. Needs a C++ compiler (c++).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
bounds=$(cd "$(dirname "$0")/../bounds" && pwd)
c++ -O2 -std=c++20 -pthread -o "$dir/widen_bound" "$bounds/widen_bound.cpp"
c++ -O2 -std=c++20 -pthread -o "$dir/replace_file_bound" "$bounds/replace_file_bound.cpp"

{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  echo 'generate double x = mod(_n * 7919, 10007) / 3'
  echo 'timer on 1'
  echo 'generate double y = 2*x + 1'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/gen.do"
peer_compare "bound_widen_save: generate double y = 2*x + 1, 10^7 obs vs the least work of the layout" gen.do \
  "$dir/widen_bound" "$(orvel_threads)"

{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  echo 'generate double x1 = _n + 0.5'
  echo 'generate double x2 = 2*_n'
  echo 'generate double x3 = _n/3'
  echo 'generate double x4 = _n/7'
  echo 'save big, replace'
  echo 'timer on 1'
  echo 'save big, replace'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/save.do"
peer_compare "bound_widen_save: save of 10^7 x 4 doubles over an existing file vs the least work of a safe replace" save.do \
  "$dir/replace_file_bound" "$dir"
