# The BLAS library's idle threads spin briefly: without a setting of the
# user's the program starts with its own, and the user's stands.
source "$(dirname "$0")/lib.bash"
show='display "[`: env OPENBLAS_THREAD_TIMEOUT'"'"']"'
out=$(printf '%s\n' "$show" | env -u OPENBLAS_THREAD_TIMEOUT "$orvel" -q 2>&1)
expect_contains "$out" '[20]' "the program's own setting"
out=$(printf '%s\n' "$show" | OPENBLAS_THREAD_TIMEOUT=7 "$orvel" -q 2>&1)
expect_contains "$out" '[7]' "the user's setting"
finish
