#!/usr/bin/env bash
# odbc load of 10^6 rows x 10 columns (five integer, five real) from a
# SQLite database, against python3's sqlite3 fetchall of the same SELECT;
# and odbc insert, block of the same 10^6 rows into a new table, against
# sqlite3's executemany of them in one transaction. Both sides go through
# the same SQLite library; orvel's side adds the driver manager and the
# SQLite ODBC driver (unixodbc, libsqliteodbc). Each is timed inside its
# own program; the database and the data in memory are made first, outside
# the timing. A third side shows what the driver itself costs: a plain C
# loop through the same driver manager and driver (bound columns and
# SQLFetch; one prepared INSERT with parameter arrays of 1000 rows), built
# here against unixodbc-dev's headers when a C compiler is found.
#
# BENCH_RUNS sets the turns (default 3 here).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages unixodbc unixodbc-dev libsqliteodbc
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

if command -v cc > /dev/null; then
  cat > "$dir/floor.c" <<'C'
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <sql.h>
#include <sqlext.h>
static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
int main(int argc, char** argv)
{
    SQLHENV e;
    SQLHDBC d;
    SQLHSTMT s;
    SQLAllocHandle(SQL_HANDLE_ENV, 0, &e);
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, (void*)3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, e, &d);
    SQLDriverConnect(d, 0, (SQLCHAR*)"DSN=bench;", SQL_NTS, 0, 0, 0, 0);
    SQLAllocHandle(SQL_HANDLE_STMT, d, &s);
    double t;
    if (strcmp(argv[1], "fetch") == 0) {
        static int iv[5];
        static double dv[5];
        static SQLLEN ind[10];
        t = now();
        SQLExecDirect(s, (SQLCHAR*)"SELECT * FROM \"t\"", SQL_NTS);
        for (int i = 0; i < 5; i++) SQLBindCol(s, i + 1, SQL_C_LONG, &iv[i], 4, &ind[i]);
        for (int i = 0; i < 5; i++) SQLBindCol(s, i + 6, SQL_C_DOUBLE, &dv[i], 8, &ind[i + 5]);
        long n = 0;
        while (SQLFetch(s) != SQL_NO_DATA) n++;
        if (n != 1000000) return 1;
    } else {
        static int ia[5][1000];
        static double da[5][1000];
        static SQLLEN ind[10][1000];
        SQLExecDirect(s, (SQLCHAR*)"drop table if exists w", SQL_NTS);
        t = now();
        SQLExecDirect(s, (SQLCHAR*)"create table w (i1 integer, i2 integer, i3 integer, i4 integer, i5 integer, "
                                   "x1 float, x2 float, x3 float, x4 float, x5 float)", SQL_NTS);
        SQLSetConnectAttr(d, SQL_ATTR_AUTOCOMMIT, (void*)0, 0);
        SQLPrepare(s, (SQLCHAR*)"INSERT INTO w VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", SQL_NTS);
        for (int i = 0; i < 5; i++)
            SQLBindParameter(s, i + 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, ia[i], 4, ind[i]);
        for (int i = 0; i < 5; i++)
            SQLBindParameter(s, i + 6, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, da[i], 8, ind[i + 5]);
        SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (void*)1000, 0);
        SQLSetStmtAttr(s, SQL_ATTR_PARAM_BIND_TYPE, 0, 0);
        for (int b = 0; b < 1000; b++) {
            // The rows of table t, which orvel's side sends.
            for (int r = 0; r < 1000; r++) {
                const int n = b * 1000 + r + 1;
                ia[0][r] = n, ia[1][r] = n % 1000, ia[2][r] = n % 7, ia[3][r] = -n, ia[4][r] = n / 3;
                da[0][r] = n / 7.0, da[1][r] = n * 0.5, da[2][r] = n / 3.0, da[3][r] = -n / 11.0, da[4][r] = n * 1.25;
            }
            SQLRETURN rc = SQLExecute(s);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return 1;
        }
        SQLEndTran(SQL_HANDLE_DBC, d, SQL_COMMIT);
    }
    printf("%.4f\n", now() - t);
    return 0;
}
C
  cc -O2 -o "$dir/floor" "$dir/floor.c" -lodbc
  peer_compare "peer_odbc: odbc load vs a plain C SQLFetch loop through the same driver" load.do "$dir/floor" fetch
  peer_compare "peer_odbc: odbc insert, block vs a plain C loop of 1000-row parameter arrays through the same driver" \
    insert.do "$dir/floor" insert
else
  echo "peer_odbc: no C compiler; the rows against the driver alone are skipped"
fi
