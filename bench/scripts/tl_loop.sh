#!/usr/bin/env bash
# Two matrix-language loops run through the trelm command, next to the same
# loops in a plain C++ program, the system Python 3 and R, in the same run:
#   for (i=1; i<=1e7; i++) s = s + i
#   10^6 calls of real scalar inc(x) return(x+1)
#   z = x + y on two 1 x 10^7 vectors from J() (numpy's x + y beside it)
# Each orvel figure has the time to start orvel and run an empty do-file
# taken off. Python and R are skipped when they are not installed.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
wall() {
  local s e
  s=$(date +%s.%N)
  "$@" > /dev/null
  e=$(date +%s.%N)
  secs "$s" "$e"
}

: > "$dir/empty.do"
printf 'trelm: s = 0; for (i=1; i<=1e7; i++) s = s + i\n' > "$dir/loop.do"
printf 'trelm:\nreal scalar inc(x) return(x+1)\ny = 0\nfor (k=1; k<=1e6; k++) y = inc(y)\nend\n' > "$dir/calls.do"
printf 'trelm: x = J(1,1e7,1); y = J(1,1e7,2)\n' > "$dir/vec_base.do"
printf 'trelm: x = J(1,1e7,1); y = J(1,1e7,2); z = x + y; z = x + y; z = x + y; z = x + y; z = x + y\n' > "$dir/vec.do"

cat > "$dir/loop.cpp" <<'CPP'
#include <chrono>
#include <cstdio>
#include <cstdlib>
int main(int argc, char** argv)
{
    volatile double limit = 1e7;
    const bool calls = argc > 1;
    auto t0 = std::chrono::steady_clock::now();
    double s = 0;
    if (calls) {
        auto inc = [](double x) { return x + 1; };
        double (*volatile f)(double) = +inc;
        for (double k = 1; k <= 1e6; k++) s = f(s);
    } else {
        for (double i = 1; i <= limit; i++) s = s + i;
    }
    auto t1 = std::chrono::steady_clock::now();
    printf("%.6f %g\n", std::chrono::duration<double>(t1 - t0).count(), s);
}
CPP
c++ -O2 -o "$dir/loop" "$dir/loop.cpp"

base=$(time_of empty.do)
loop=$(awk -v f="$(time_of loop.do)" -v b="$base" 'BEGIN { printf "%.3f", f - b }')
calls=$(awk -v f="$(time_of calls.do)" -v b="$base" 'BEGIN { printf "%.3f", f - b }')
vec=$(awk -v f="$(time_of vec.do)" -v b="$(time_of vec_base.do)" 'BEGIN { printf "%.4f", (f - b) / 5 }')
cpp_loop=$("$dir/loop" | cut -d' ' -f1)
cpp_calls=$("$dir/loop" calls | cut -d' ' -f1)

py_loop=- py_calls=- r_loop=- r_calls=- np_vec=-
if [ -x /usr/bin/python3 ]; then
  py_loop=$(/usr/bin/python3 -c 'import time
t=time.perf_counter(); s=0
i=1
while i <= 1e7:
    s = s + i; i += 1
print("%.3f" % (time.perf_counter()-t))')
  py_calls=$(/usr/bin/python3 -c 'import time
def inc(x): return x+1
t=time.perf_counter(); y=0
for k in range(1000000): y = inc(y)
print("%.3f" % (time.perf_counter()-t))')
  np_vec=$(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 -c 'import time
try:
    import numpy as np
except ImportError:
    print("-"); raise SystemExit
x=np.ones(10**7); y=np.full(10**7, 2.0); best=9
for r in range(5):
    t=time.perf_counter(); z = x + y; best=min(best, time.perf_counter()-t); del z
print("%.4f" % best)')
fi
if command -v Rscript > /dev/null; then
  r_loop=$(Rscript -e 't <- proc.time()[[3]]; s <- 0; for (i in 1:1e7) s <- s + i; cat(sprintf("%.3f", proc.time()[[3]] - t))')
  r_calls=$(Rscript -e 'inc <- function(x) x + 1; t <- proc.time()[[3]]; y <- 0; for (k in 1:1e6) y <- inc(y); cat(sprintf("%.3f", proc.time()[[3]] - t))')
fi

# A peer that is not installed shows as "-"; every time that was taken is
# checked first, in this shell, so that a lost one ends the script.
need_time "$loop" "tl_loop: trelm loop less start-up"
need_time "$calls" "tl_loop: trelm calls less start-up"
need_time "$vec" "tl_loop: trelm z = x + y"
need_time "$cpp_loop" "tl_loop: C++ loop"
need_time "$cpp_calls" "tl_loop: C++ calls"
for peer in py_loop py_calls r_loop r_calls np_vec; do
  [ "${!peer}" = - ] || need_time "${!peer}" "tl_loop: $peer"
done
ratio() { awk -v a="$1" -v b="$2" "$figures_awk"'BEGIN { if (b == "-") print "-"; else printf "%.1f", ratio(a, b, "tl_loop") }'; }
echo "trelm loop s = s + i, 1e7 passes: $loop s; C++ $cpp_loop s (x$(ratio "$loop" "$cpp_loop")), Python $py_loop s (x$(ratio "$loop" "$py_loop")), R $r_loop s (x$(ratio "$loop" "$r_loop"))"
echo "trelm z = x + y, 1 x 1e7 vectors: $vec s per statement; numpy $np_vec s (x$(ratio "$vec" "$np_vec"))"
echo "trelm calls inc(x), 1e6 calls in a loop: $calls s; C++ $cpp_calls s, Python $py_calls s (x$(ratio "$calls" "$py_calls")), R $r_calls s (x$(ratio "$calls" "$r_calls"))"
