# The transfer library (and the TLS and directory libraries it loads) is
# opened by the first https or ftp transfer, not at start-up: what the
# system shows of the running process has none of it until then.
source "$(dirname "$0")/lib.bash"
# Prints whether the running orvel has the library mapped.
probe_script mapped.sh 'if grep -q libcurl /proc/$p/maps; then echo "transfer library mapped"; else echo "transfer library not mapped"; fi'
session=$(printf '%s\n' 'shell bash mapped.sh' 'copy https://127.0.0.1:9/x g.txt' 'shell bash mapped.sh' | "$orvel" -q 2>&1)
expect_contains "$session" 'transfer library not mapped' "at start-up"
expect_contains "$session" 'r(677)' "the refused connection"
expect_contains "$session" 'transfer library mapped' "after a transfer"
finish
