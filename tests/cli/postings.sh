# The end of the run writes what open postings still hold: at the end of
# piped input and at exit.
source "$(dirname "$0")/lib.bash"
for ending in '' 'exit, clear\n'; do
  printf "postfile h x using sims, replace every(10)\npost h (1)\npost h (2)\npost h (3)\n$ending" | "$orvel" -q >/dev/null 2>&1
  out=$(printf 'use sims\nlist, noobs\n' | "$orvel" -q 2>&1)
  expect_contains "$out" "| 3 |" "posted observations after [${ending%\\n}]"
done
finish
