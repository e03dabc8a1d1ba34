# Batch mode runs the command into a log named after the do-file and ends.
source "$(dirname "$0")/lib.bash"
printf 'error 0\nerror 198\n' > job.do
out=$("$orvel" -e do job.do </dev/null 2>&1)
[ -z "$out" ] || fail "batch mode printed [$out]"
[ -f job.log ] || fail "no job.log"
log=$(cat job.log 2>/dev/null)
expect_contains "$log" ". do job.do" "echo of the batch command"
expect_contains "$log" "invalid syntax" "the error in the log"
expect_contains "$log" "end of do-file" "the do-file ended"
# The exit status is the batch command's return code.
"$orvel" -e do job.do </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 198 ] || fail "exit status of a failed batch job: $status, expected 198"
printf 'display "fine"\n' > good.do
"$orvel" -e do good.do </dev/null >/dev/null 2>&1 || fail "exit status of a good batch job: $?"
# A line longer than the do-file reader takes ends the job: 1004, above
# 255, is status 255, and the rest of the file never runs.
{ printf 'local a "'; head -c 60000 /dev/zero | tr '\0' x; printf '"\ndisplay "after"\n'; } > long.do
"$orvel" -e do long.do </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 255 ] || fail "exit status after a line too long: $status, expected 255"
log=$(cat long.log 2>/dev/null)
expect_contains "$log" "input too long" "the long line's message"
expect_contains "$log" "r(1004);" "the long line's code"
expect_lacks "$log" "display \"after\"" "the line after the long one"
out=$("$orvel" -s do job.do </dev/null 2>&1)
[ -f job.ovtx ] || fail "no job.ovtx for -s"
expect_contains "$(cat job.ovtx 2>/dev/null)" "{ovtx}" "the markup log starts with its header"
expect_contains "$out" "Orvel has completed the batch job job.do." "closing message without -e"
out=$("$orvel" -e 2>&1 </dev/null)
expect_contains "$out" "-b specified with no command" "batch without a command"
# In a batch run edit and browse answer before they read their line.
printf 'capture noisily edit, xyz\ndisplay "rc=" _rc\n' > de.do
"$orvel" -e do de.do </dev/null >/dev/null 2>&1
log=$(cat de.log 2>/dev/null)
expect_contains "$log" "request ignored because of batch mode" "edit's answer in batch mode"
expect_contains "$log" "rc=8002" "edit's code in batch mode"
finish
