#!/usr/bin/env bash
# generate double u = runiform() over 10^7 observations after set seed 1
# (MT64, the default generator), timed with timer, against numpy's
# RandomState(1).random_sample(10**7) (MT19937), timed inside Python; the
# two take turns in the same run. The observations are made and the seed
# set before the timer starts, as the generator is made before numpy's.
# Then the same draws beside an existing variable and in place (replace),
# the same after drop _all of a wide dataset against a fresh session, and
# runiform_mt64() against runiform() (see below).
# BENCH_RUNS sets the number of turns (default 5); ORVEL_THREADS the
# threads orvel may use. Usage: peer_runiform.sh path/to/orvel
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

printf '_dsasys Nmax 10000001\nset obs 10000000\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate double u = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/runiform.do"
cat > "$dir/runiform.py" <<'PY'
import time
import numpy as np
rs = np.random.RandomState(1)
t = time.perf_counter()
u = rs.random_sample(10**7)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_runiform: generate double u = runiform() (10^7, MT64) vs numpy RandomState.random_sample" \
  runiform.do "$py" runiform.py

# Draws into data that already hold a variable: generate beside it (the
# records widen for the new one) against the same numpy draws, and replace
# in place against numpy drawing into an existing array (random(out=),
# MT19937); the goal is at most 1.0 for both.
printf '_dsasys Nmax 10000001\nset obs 10000000\ngenerate double x = 0\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate double u = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/beside.do"
printf '_dsasys Nmax 10000001\nset obs 10000000\ngenerate double x = 0\nset seed 1\ntimer clear 1\ntimer on 1\nreplace x = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/inplace.do"
# numpy's peer draws with its default generator into an array it has
# written (as the variable replaced has been), so that neither side pays
# for first touching its memory. The old peer, MT19937 into np.zeros (pages
# never touched, their faults timed on numpy's side), is kept beside it.
cat > "$dir/inplace.py" <<'PY'
import sys, time
import numpy as np
if sys.argv[1:] == ["untouched"]:
    x = np.zeros(10**7)
    g = np.random.Generator(np.random.MT19937(1))
else:
    x = np.full(10**7, 1.0)
    g = np.random.default_rng(1)
t = time.perf_counter()
g.random(out=x)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_runiform: generate double u = runiform() beside a variable (10^7, MT64) vs numpy RandomState.random_sample" \
  beside.do "$py" runiform.py
peer_compare "peer_runiform: replace x = runiform() in place (10^7, MT64) vs numpy default_rng().random(out=x), x touched" \
  inplace.do "$py" inplace.py
peer_compare "peer_runiform: replace x = runiform() in place (10^7, MT64) vs numpy Generator(MT19937).random(out=x), x untouched (the old row)" \
  inplace.do "$py" inplace.py untouched

# A new dataset after drop _all of a wide one (11 doubles x 10^7) against
# the same work in a fresh session: what the dropped data leave behind
# (their record width, their blocks) must not slow the next; the goal is a
# ratio of at most 1.1.
wide='_dsasys Nmax 10000001\nset obs 10000000\n'
for j in $(seq 1 11); do wide+="generate double w$j = $j\n"; done
wide+='drop _all\n'
fresh='_dsasys Nmax 10000001\nset obs 10000000\ngenerate double x = 1\nset seed 1\ntimer clear 1\ntimer on 1\n'
printf "${fresh}generate double u = runiform()\ntimer off 1\ntimer list 1\n" > "$dir/fresh_gen.do"
printf "${fresh}replace x = runiform()\ntimer off 1\ntimer list 1\n" > "$dir/fresh_rep.do"
printf "${wide}${fresh}generate double u = runiform()\ntimer off 1\ntimer list 1\n" > "$dir/after_gen.do"
printf "${wide}${fresh}replace x = runiform()\ntimer off 1\ntimer list 1\n" > "$dir/after_rep.do"
peer_compare "peer_runiform: generate double u = runiform() after drop _all of 11 x 10^7 vs in a fresh session" after_gen.do \
  sh -c "printf 'do fresh_gen.do\n' | HOME='$dir' '$orvel' -q | awk '\$1 == \"1:\" { print \$NF }'"
peer_compare "peer_runiform: replace x = runiform() after drop _all of 11 x 10^7 vs in a fresh session" after_rep.do \
  sh -c "printf 'do fresh_rep.do\n' | HOME='$dir' '$orvel' -q | awk '\$1 == \"1:\" { print \$NF }'"

# The named generator's form against the generator the settings choose,
# both MT64 under set rng mt64: the same draws, the goal a ratio of at most
# 1.1.
for f in runiform runiform_mt64; do
  printf '_dsasys Nmax 10000001\nset obs 10000000\nset rng mt64\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate u = %s()\ntimer off 1\ntimer list 1\n' "$f" > "$dir/$f.do"
done
peer_compare "peer_runiform: generate u = runiform_mt64() vs generate u = runiform() (10^7, both MT64)" runiform_mt64.do \
  sh -c "printf 'do runiform.do\n' | HOME='$dir' '$orvel' -q | awk '\$1 == \"1:\" { print \$NF }'"
