# Ctrl-C (SIGINT) during a long command ends it with Break.
source "$(dirname "$0")/lib.bash"
mkfifo in
"$orvel" -q < in > out 2>&1 &
pid=$!
exec 3> in
echo "sleep 20000" >&3
# Wait until the command has started, then interrupt it.
for _ in $(seq 1 500); do
  grep -q '^\. sleep 20000' out 2>/dev/null && break
  sleep 0.02
done
kill -INT "$pid"
echo "error 0" >&3
exec 3>&-
wait "$pid"
out=$(cat out)
expect_contains "$out" "--Break--" "break line"
expect_contains "$out" "r(1);" "return code 1"
finish
