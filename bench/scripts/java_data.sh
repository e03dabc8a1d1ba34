#!/usr/bin/env bash
# Data.getNum called from Java, 10^6 times over the 1,000 observations of a
# variable, against a Java loop summing a double[] of the same values, in
# the same run: ns per call and the ratio, with the method on the main
# thread; then through javacall's ui worker, where each call is one
# hand-off to the main thread and back (microseconds per call). The best
# of BENCH_RUNS turns (default 3) inside one Java call; JAVA_CALLS sets
# the calls of a turn.
# Needs javac, and the program's classes in share/ado/base/jar (a build
# makes them).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
here=$(cd "$(dirname "$0")/.." && pwd)
jar=$(cd "$here/.." && pwd)/share/ado/base/jar/orvel.jar
javac --release 17 -nowarn -cp "$jar" -d "$dir" "$here/java/DataBench.java"
turns=${BENCH_RUNS:-3}
calls=${JAVA_CALLS:-1000000}
{
  echo "global S_ADO \"BASE;$dir\""
  echo 'set linesize 255'
  echo 'set obs 1000'
  echo 'generate double x = mod(_n * 7919, 10007) / 3'
  echo "capture noisily javacall DataBench run, args($calls $turns)"
  echo "capture noisily javacall DataBench run, ui args($calls $turns)"
} > "$dir/java.do"
out=$(cd "$dir" && printf 'do java.do\n' | HOME="$dir" "$orvel" -q 2>&1)
main=$(grep -m1 'getNum calls' <<< "$out" | sed 's/.*Report: //')
ui=$(grep 'getNum calls' <<< "$out" | sed -n 2p | sed 's/.*Report: //')
[ -n "$main" ] && [ -n "$ui" ] || { echo "java_data: no figures"; echo "$out"; exit 1; }
echo "java_data: main thread: $main"
awk -v t="$ui" 'BEGIN {
  split(t, w, " "); us = w[4] / 1000
  printf "java_data: through ui: %s (%.1f us a call)\n", t, us }'
