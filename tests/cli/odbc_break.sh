# Break (SIGINT) during odbc load ends it with r(1) and leaves the data in
# memory as they were: those before the command under clear, none without
# data. The load reads an endless result (a recursive select, read a row
# at each fetch), so only the Break ends it.
source "$(dirname "$0")/lib.bash"
driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so
[ -e "$driver" ] || { echo "the SQLite ODBC driver $driver is not installed (scripts/install-deps)"; exit 1; }
printf '[SQLite3]\nDriver=%s\n' "$driver" > odbcinst.ini
printf '[t]\nDriver=SQLite3\nDatabase=%s/t.db\nStepAPI=1\n' "$work" > odbc.ini
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini
endless='odbc load, exec("with recursive r(n) as (select 1 union all select n + 1 from r) select n from r") dsn(t)'
rm -f in out
mkfifo in
"$orvel" -q < in > out 2>&1 &
pid=$!
exec 3> in
# interrupt N: waits until the Nth endless load has started, then Break.
interrupt() {
  poll_begin
  while poll_on; do
    [ "$(grep -c '^\. odbc load, exec' out 2>/dev/null)" -ge "$1" ] && break
    sleep 0.02
  done
  kill -INT "$pid"
}
{
  echo '_dsasys Nmax 2000000000'
  echo 'set odbcmgr unixodbc'
  echo 'set obs 3'
  echo 'generate x = _n'
  echo "$endless clear"
} >&3
interrupt 1
echo 'display "kept: " _N " " c(k) " " x[3] " " c(changed)' >&3
echo 'drop _all' >&3
echo "$endless" >&3
interrupt 2
echo 'display "none: " _N " " c(k)' >&3
echo 'exit, clear' >&3
exec 3>&-
wait "$pid"
out=$(cat out)
expect_contains "$out" "--Break--" "break line"
expect_contains "$out" "r(1);" "return code 1"
expect_contains "$out" "kept: 3 1 3 1" "the data before the load stay under clear"
expect_contains "$out" "none: 0 0" "no data stay without them"
[ "$failures" -eq 0 ] || echo "$out"
finish
