# The logo and the start-up notes, unless -q.
source "$(dirname "$0")/lib.bash"
out=$(printf '' | "$orvel" 2>&1)
expect_contains "$out" "Orvel 14.2" "logo"
expect_contains "$out" "Notes:" "notes"
expect_contains "$out" "Unicode is supported" "unicode note"
out=$(printf '' | "$orvel" -q 2>&1)
expect_lacks "$out" "Notes:" "-q"
expect_lacks "$out" "Orvel 14.2" "-q"
finish
