# Bad options print the usage text to standard error and end the program.
source "$(dirname "$0")/lib.bash"
for args in "-d50" "-NOUP" "-o" "-oabc" "-h"; do
  out=$(printf 'error 198\n' | "$orvel" $args 2>"$work/err")
  err=$(cat "$work/err")
  expect_contains "$err" "usage:" "$args"
  expect_contains "$err" "-noup  suppress check for update prompt" "$args"
  expect_lacks "$out" "invalid syntax" "$args runs nothing"
done
# Accepted forms run the session.
for args in "-d100" "-noup" "-o5" "-x" "-q"; do
  out=$(printf 'error 198\n' | "$orvel" -q $args 2>&1)
  expect_contains "$out" "invalid syntax" "$args"
done
finish
