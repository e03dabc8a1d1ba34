#!/usr/bin/env bash
# odbc load of 10^6 rows x 10 columns (five integer, five real) from a
# SQLite database, against python3's sqlite3 fetchall of the same SELECT;
# and odbc insert, block of the same 10^6 rows into a new table, against
# sqlite3's executemany of them in one transaction. Both sides go through
# the same SQLite library; orvel's side adds the driver manager and the
# SQLite ODBC driver (unixodbc, libsqliteodbc). Each is timed inside its
# own program; the database and the data in memory are made first, outside
# the timing.
#
# BENCH_RUNS sets the turns (default 3 here).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages unixodbc libsqliteodbc
export BENCH_RUNS=${BENCH_RUNS:-3}
driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$dir/odbcinst.ini"
printf '[bench]\nDriver=SQLite3\nDatabase=%s/bench.db\n' "$dir" > "$dir/odbc.ini"
export ODBCSYSINI=$dir ODBCINI=$dir/odbc.ini

cat > "$dir/make.py" <<'PY'
import sqlite3
db = sqlite3.connect("bench.db")
db.execute("create table t (i1 integer, i2 integer, i3 integer, i4 integer, i5 integer, "
           "x1 real, x2 real, x3 real, x4 real, x5 real)")
db.executemany("insert into t values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               ((n, n % 1000, n % 7, -n, n // 3, n / 7, n * 0.5, n / 3.0, -n / 11, n * 1.25)
                for n in range(1, 10**6 + 1)))
db.commit()
PY
(cd "$dir" && "$py" make.py)

cat > "$dir/load.do" <<'DO'
_dsasys Nmax 1000001
set odbcmgr unixodbc
timer on 1
odbc load, table(t) dsn(bench) clear
timer off 1
timer list 1
DO
cat > "$dir/fetch.py" <<'PY'
import sqlite3, time
db = sqlite3.connect("bench.db")
t = time.perf_counter()
rows = db.execute('SELECT * FROM "t"').fetchall()
t = time.perf_counter() - t
assert len(rows) == 10**6
print(f"{t:.4f}")
PY
peer_compare "peer_odbc: odbc load of 10^6 rows x 10 columns vs sqlite3 fetchall" load.do "$py" fetch.py

cat > "$dir/insert.do" <<'DO'
_dsasys Nmax 1000001
set odbcmgr unixodbc
odbc load, table(t) dsn(bench) clear
odbc exec("drop table if exists u"), dsn(bench)
timer on 1
odbc insert, table(u) create block
timer off 1
timer list 1
DO
cat > "$dir/insert.py" <<'PY'
import sqlite3, time
db = sqlite3.connect("bench.db")
rows = db.execute("select * from t").fetchall()
db.execute("drop table if exists v")
db.commit()
t = time.perf_counter()
db.execute("create table v (i1 integer, i2 integer, i3 integer, i4 integer, i5 integer, "
           "x1 float, x2 float, x3 float, x4 float, x5 float)")
db.executemany("insert into v values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
db.commit()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_odbc: odbc insert, block of 10^6 rows x 10 columns vs sqlite3 executemany" insert.do "$py" insert.py
