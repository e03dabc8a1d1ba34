# exit ends the session; the end of piped input ends it too; the temporary
# files of the session are removed, and a temporary folder that takes none
# refuses every graph with the name of the file it could not make.
source "$(dirname "$0")/lib.bash"
out=$(printf 'exit\nerror 198\n' | "$orvel" -q 2>&1)
expect_lacks "$out" "invalid syntax" "nothing runs after exit"
out=$(printf 'error 111' | "$orvel" -q 2>&1)
expect_contains "$out" "r(111);" "a last line without a line end runs"
left=$(ls "$work" | grep '^S' || true)
[ -z "$left" ] || fail "temporary files left behind: $left"

# A temporary folder that does not exist: a graph has nothing to record
# into, and each command that would draw one says which file it could not
# make, once, and draws nothing.
out=$(printf 'set linesize 255\ngdi init 5 4 255 255 255\nset obs 3\ngenerate x = _n\ngraph7 x x\ntranslate @Graph g.svg\n' |
  ORVELTMP=$work/none "$orvel" -q 2>&1)
told=$(grep -cE "^file $work/none/SG[0-9]{5}\.000000 could not be opened\$" <<< "$out")
[ "$told" = 2 ] || fail "gdi init and graph7 should each name the file they could not make, in [$out]"
[ "$(grep -c '^r(603);$' <<< "$out")" = 2 ] || fail "gdi init and graph7 should give r(603) in [$out]"
expect_contains "$out" "$(printf 'no Graph window open\nr(601);')" "no graph is drawn"
[ ! -e g.svg ] || fail "a graph was translated"

# An old-style plot begun with saving() leaves no graph file either.
printf 'version 7\ngph open, saving(kept)\n' > plot.do
out=$(printf 'set linesize 255\ndo plot.do\n' | ORVELTMP=$work/none "$orvel" -q 2>&1)
expect_contains "$out" "$(printf '.000000 could not be opened\nr(603);')" "gph open names the file it could not make"
left=$(ls -A | grep 'kept\.gph' || true)
[ -z "$left" ] || fail "gph open left its saving() file behind: $left"
# At the prompt an included file's end shows no prompt of its own: the next
# typed line stands after one prompt, however the file ends.
for body in 'display 1\n' 'display 1' 'display 1\n* last\n' '\n\n' ''; do
  printf "$body" > inc.do
  out=$(printf 'include inc.do\ndisplay 7\n' | "$orvel" -q 2>&1)
  expect_lacks "$out" ". . display 7" "an include of [$body] shows a prompt of its own at its end"
  expect_contains "$out" "$(printf '\n. display 7\n7')" "the line after an include of [$body] stands after its prompt"
done
finish
