# exit ends the session; the end of piped input ends it too; the temporary
# files of the session are removed.
source "$(dirname "$0")/lib.bash"
out=$(printf 'exit\nerror 198\n' | "$orvel" -q 2>&1)
expect_lacks "$out" "invalid syntax" "nothing runs after exit"
out=$(printf 'error 111' | "$orvel" -q 2>&1)
expect_contains "$out" "r(111);" "a last line without a line end runs"
left=$(ls "$work" | grep '^S' || true)
[ -z "$left" ] || fail "temporary files left behind: $left"
finish
