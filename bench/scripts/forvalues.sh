#!/usr/bin/env bash
# forvalues i = 1/100000 with an empty body, run through orvel, against the
# time to start orvel and run an empty do-file (the baseline).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
printf 'forvalues i = 1/100000 {\n}\n' > "$dir/loop.do"
: > "$dir/empty.do"
base=$(time_of empty.do)
full=$(time_of loop.do)
awk -v f="$full" -v b="$base" 'BEGIN {
  printf "forvalues: 100000 empty passes in %.3f s (start-up and an empty do-file %.3f s; the loop alone %.3f s)\n", f, b, f - b }'
