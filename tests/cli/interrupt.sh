# Ctrl-C (SIGINT) during a long command ends it with Break, also once a
# Java virtual machine runs in the process (which would take the signal
# for its own shutdown).
source "$(dirname "$0")/lib.bash"
# interrupted FIRST: runs FIRST, then a long sleep that is interrupted,
# then one more command; what orvel printed.
interrupted() {
  rm -f in out
  mkfifo in
  "$orvel" -q < in > out 2>&1 &
  local pid=$!
  exec 3> in
  echo "$1" >&3
  echo "sleep 20000" >&3
  # Wait until the command has started, then interrupt it.
  poll_begin
  while poll_on; do
    grep -q '^\. sleep 20000' out 2>/dev/null && break
    sleep 0.02
  done
  kill -INT "$pid"
  echo 'display "still here"' >&3
  echo "error 0" >&3
  exec 3>&-
  wait "$pid"
  cat out
}
for first in "display 1" "jniinit"; do
  if [ "$first" = jniinit ]; then
    # The leak checker cannot walk a Java machine's threads.
    out=$(ASAN_OPTIONS=detect_leaks=0 interrupted "$first")
  else
    out=$(interrupted "$first")
  fi
  expect_contains "$out" "--Break--" "$first: break line"
  expect_contains "$out" "r(1);" "$first: return code 1"
  expect_contains "$out" "still here" "$first: the session goes on"
done
finish
