# The BLAS library's idle threads spin briefly: without a setting of the
# user's the program gives the library its own, and the user's stands. The
# program starts once: the environment it was started with (what the
# system shows of the running process) is the one it was given, with no
# setting added for a second start.
source "$(dirname "$0")/lib.bash"
# Prints how many of the running orvel's start-up variables name the setting.
probe_script started_with.sh 'echo "started with $(tr "\0" "\n" < /proc/$p/environ | grep -c ^OPENBLAS_THREAD_TIMEOUT=)"'
show='display "[`: env OPENBLAS_THREAD_TIMEOUT'"'"']"'
session=$(printf '%s\n' "$show" 'shell bash started_with.sh' | env -u OPENBLAS_THREAD_TIMEOUT "$orvel" -q 2>&1)
expect_contains "$session" '[20]' "the program's own setting"
expect_contains "$session" 'started with 0' "a single start"
session=$(printf '%s\n' "$show" 'shell bash started_with.sh' | OPENBLAS_THREAD_TIMEOUT=7 "$orvel" -q 2>&1)
expect_contains "$session" '[7]' "the user's setting"
expect_contains "$session" 'started with 1' "the user's setting, as started"
finish
