#!/usr/bin/env bash
# The delimited-text import dialog's preview of a 1 GB file (the target: at
# most 1 s): the wall time of orvel running one preview through javacall
# (the Java machine's start included), then, inside one Java call, the
# first and the best of BENCH_RUNS (default 5) previews beside a plain
# loop reading the same first lines with a BufferedReader. The file is
# made in the scratch folder (BENCH_MB megabytes, default 1024) and
# removed with it.
# Usage: java_preview.sh ORVEL. Needs javac and share/ado/base/jar (a
# build makes it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
here=$(cd "$(dirname "$0")/.." && pwd)
jar=$(cd "$here/.." && pwd)/share/ado/base/jar/orvel.jar
javac --release 17 -nowarn -cp "$jar" -d "$dir" "$here/java/PreviewBench.java"
mb=${BENCH_MB:-1024}
turns=${BENCH_RUNS:-5}
{
  echo 'id,name,price,note,count'
  # yes ends on the broken pipe, which is no failure here.
  (yes '12345,abc def,3.25,"quoted, text",7' || true) | head -c $((mb * 1024 * 1024))
} > "$dir/big.csv"
size=$(stat -c %s "$dir/big.csv")
{
  echo "global S_ADO \"BASE;$dir\""
  echo 'set linesize 255'
  echo "capture noisily javacall PreviewBench run, args(\"$dir/big.csv\" 1)"
} > "$dir/one.do"
{
  echo "global S_ADO \"BASE;$dir\""
  echo 'set linesize 255'
  echo "capture noisily javacall PreviewBench run, args(\"$dir/big.csv\" $turns)"
} > "$dir/turns.do"
wall=$(time_of one.do)
out=$(cd "$dir" && printf 'do turns.do\n' | HOME="$dir" "$orvel" -q 2>&1)
report=$(grep -m1 'Report:' <<< "$out" | sed 's/.*Report: //')
[ -n "$report" ] || { echo "java_preview: no figures"; echo "$out"; exit 1; }
echo "java_preview: file of $size bytes"
echo "java_preview: orvel with one preview, Java's start included: $wall s"
echo "java_preview: $report"
