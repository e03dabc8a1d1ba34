#!/usr/bin/env bash
# A do-file of 100,000 lines that do nothing, run through orvel, against
# the time to start orvel and run an empty do-file (the baseline).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
for i in $(seq 1 100000); do echo "error 0"; done > "$dir/noop.do"
: > "$dir/empty.do"
base=$(time_of empty.do)
full=$(time_of noop.do)
awk -v f="$full" -v b="$base" 'BEGIN {
  printf "dofile_noop: 100000 lines in %.3f s (start-up and an empty do-file %.3f s; the lines alone %.3f s)\n", f, b, f - b }'
