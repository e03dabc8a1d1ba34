# A session with nothing to do sleeps in the kernel until input comes: its
# main thread waits in poll with no time limit, not in a wait that ends
# every few milliseconds to look again. Its input here is a FIFO that
# stays open; Ctrl-C (SIGINT) still reaches the sleeping session, which
# goes on reading afterwards. (At a terminal and at -more-: terminal.py.)
source "$(dirname "$0")/lib.bash"
case $(uname -m) in
  x86_64) poll_nr=7 ppoll_nr=271 ;;
  aarch64) poll_nr=none ppoll_nr=73 ;;
  *) echo "no system call numbers for $(uname -m): skipped"; exit 0 ;;
esac
# wait_of PID: how the main thread waits once it sleeps in poll or ppoll
# ("no limit" or its limit as the kernel holds it); "not waiting" when it
# is not seen there within 10 s.
wait_of() {
  local nr a1 a2 a3 rest
  poll_begin
  while poll_on; do
    read -r nr a1 a2 a3 rest < "/proc/$1/syscall" 2>/dev/null || nr=
    if [ "$nr" = "$poll_nr" ]; then
      case $a3 in 0xffffffff | 0xffffffffffffffff) echo "no limit" ;; *) echo "limit $a3" ;; esac
      return
    fi
    if [ "$nr" = "$ppoll_nr" ]; then
      if [ "$a3" = 0x0 ]; then echo "no limit"; else echo "limit at $a3"; fi
      return
    fi
    sleep 0.02
  done
  echo "not waiting"
}
# until_out TEXT: waits (two minutes at most) until the session has printed TEXT.
until_out() {
  poll_begin
  while poll_on; do
    grep -q "$1" out 2>/dev/null && return
    sleep 0.02
  done
}
rm -f in out
mkfifo in
"$orvel" -q < in > out 2>&1 &
pid=$!
exec 3> in
expect_contains "$(wait_of "$pid")" "no limit" "at the first prompt"
echo 'display "ran " 6*7' >&3
until_out '^ran 42'
expect_contains "$(wait_of "$pid")" "no limit" "at the prompt after a command"
# A Break taken while it sleeps: the session goes on and sleeps again.
kill -INT "$pid"
echo 'display "still here"' >&3
until_out '^still here'
expect_contains "$(wait_of "$pid")" "no limit" "at the prompt after a Break"
echo 'exit, clear' >&3
exec 3>&-
wait "$pid"
expect_contains "$(cat out)" "still here" "the session reads on after the Break"
finish
