#!/usr/bin/env python3
# odbc load and odbc insert against SQLite data sources: the test writes the
# driver manager's odbcinst.ini and odbc.ini into a scratch folder (found
# through ODBCSYSINI and ODBCINI), makes the databases with python's sqlite3
# and then runs each transcript of tests/odbc_transfer (a do-file and the
# exact output beside it) through tests/run-transcript; ORVEL_BLESS=1 writes
# the .log files instead. The data source "test"
# holds the fixture tables below; "scratch" is an empty database for the
# inserts. The data source "values" holds values that a column's declared
# type does not bound (SQLite keeps any value in any column); it is made by
# the sqlite3 program itself, as are the read-backs of what odbc insert
# wrote, so that Orvel's reading and writing are checked against the
# database's own. reserved.sql in the scratch folder is a select with a
# column named by each word the variable creator refuses, read from its
# tables in the source. "table" is the database of table.do; "stepped" is
# "test" read a row at each fetch, so that an error of the SQL comes with
# the row that makes it rather than with the statement. ODBC_SCRATCH
# names the scratch folder for the do-files.
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ORVEL = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(os.path.dirname(HERE), "odbc_transfer")
RUNNER = os.path.join(os.path.dirname(HERE), "run-transcript")
DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"

FIXTURE = """
create table kinds (id integer, x real, s varchar(10), tiny tinyint, small smallint,
                    d date, ts timestamp, tm time, "first name" varchar(5), "1st value" integer);
insert into kinds values (1, 2.5, 'abc', 200, 7, '2001-02-03', '2001-02-03 04:05:06.789', '04:05:06', 'Ann', 4);
insert into kinds values (2, NULL, NULL, 3, NULL, NULL, NULL, NULL, 'Bob', 5);
insert into kinds values (3, -1.25, 'longer', 5, 30000, '1960-01-01', '1960-01-01 00:00:01', '23:59:59', 'Cy', 6);
create table big (b bigint);
insert into big values (9007199254740966);
insert into big values (9007199254740967);
create table seq (n integer, half real);
create table notes (id integer, body text, raw blob);
insert into notes values (1, 'short', x'00ff41');
insert into notes values (2, NULL, NULL);
create table wide (c1 integer);
"""


VALUES_FIXTURE = """
create table ints (a integer);
insert into ints values (9007199254740993), (-9223372036854775808), (9223372036854775807), (2147483648), (NULL), (-5);
create table fits (a integer, s smallint, t tinyint);
insert into fits values (2147483620, 32740, 100), (-2147483647, -32767, -127), (NULL, NULL, NULL), (7, 8, 9);
create table mix (a);
insert into mix values (1), ('two'), (3.5), (NULL);
create table order2 (a integer);
insert into order2 values (1), (3.5), ('two'), (NULL);
create table wordy (a integer, b integer);
insert into wordy values (1, 2), (2, 3);
insert into wordy values (printf('%.100c', 'w'), 4);
create table wordylong (a integer, t text);
insert into wordylong values (1, 'x'), (printf('%.100c', 'w'), 'y'), (2.5, 'z');
create table stamps (ts timestamp);
insert into stamps values ('2021-03-04 05:06:07.123'), ('2021-03-04 05:06:07'), ('2021-03-04 05:06:07.1236'), (NULL);
create table clocks (d date, tm time, ts timestamp);
insert into clocks values ('2021-03-04', '05:06:07.5', '2021-03-04T05:06:07.25Z');
insert into clocks values ('2021-02-30', '25:61:61', 'nonsense');
insert into clocks values ('2021-03-04 05:06:07', '2021-03-04 23:59:59', '2021-03-04');
insert into clocks values (18000, 3600, 2459278.5);
insert into clocks values (NULL, NULL, NULL);
create table kinds (s smallint, b bigint, dc decimal(10,2), n numeric, r real, ti tinyint, bi bit);
insert into kinds values (70000, 9223372036854775807, 12345678.125, 1.5, 0.1, 300, 2);
insert into kinds values (1, 'x', 'y', 'z', 'w', 3.7, 1);
create table bigs (b bigint);
insert into bigs values (-5), (9007199254740966), (-9007199254740992), (NULL);
create table edges (b bigint, u unsigned big int);
insert into edges values (-9007199254740993, -9007199254740993), (-9007199254740992, -9007199254740992),
  (-9007199254740991, -9007199254740991), (9007199254740965, 9007199254740965), (9007199254740966, 9007199254740966),
  (9007199254740967, 9007199254740967), (9007199254740991, 9007199254740991), (9007199254740992, 9007199254740992),
  (9007199254740993, 9007199254740993);
create table declared (b bigint, dc decimal(10,2), ub unsigned big int, n numeric(5));
insert into declared values (9007199254740966, 12345678.25, 9007199254740966, 7), (-5, 0.1, 3, NULL);
create table reals (r real);
insert into reals values (0.5), (-1e308), (1e308), (9e999), (5e-324), (NULL);
"""


def refused_names():
    """The names the variable creator refuses as words, from its own tables:
    the reserved names, the syntax words and _cons."""
    with open(os.path.join(os.path.dirname(HERE), "..", "src", "interp", "syntax", "names.cpp")) as f:
        code = f.read()
    words = []
    for table in ("reserved_names", "syntax_words"):
        body = re.search(r"constexpr const char\* " + table + r"\[\] = \{(.*?)\};", code, re.S).group(1)
        words += re.findall(r'"([^"]*)"', body)
    return words + re.findall(r'strcmp\(name, "(_cons)"\)', code)[:1]


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def main():
    if not os.path.exists(DRIVER):
        print(f"the SQLite ODBC driver {DRIVER} is not installed (scripts/install-deps)")
        return 1
    scratch = tempfile.mkdtemp(prefix="orvel-odbc-")
    try:
        test_db = os.path.join(scratch, "test.db")
        db = sqlite3.connect(test_db)
        db.executescript(FIXTURE)
        db.executemany("insert into seq values (?, ?)", [(i, i / 2) for i in range(1, 11)])
        db.execute("insert into notes values (3, ?, NULL)", ("x" * 2999 + "y",))
        # A text column makes every column read piecewise, so the varchar
        # values come whole: the third is too long for any str#.
        db.execute("create table grow (id integer, note text, v varchar(10))")
        db.executemany("insert into grow values (?, 'n', ?)", [(1, "a"), (2, "abcdefgh"), (3, "z" * 3000), (4, "b")])
        # No long column here, so the columns are bound to buffers sized by
        # the declared sizes, which SQLite does not hold its values to: the
        # driver cuts what is longer and only warns.
        db.execute("create table vc (v varchar(10), b varbinary(4), z varbinary(0))")
        db.executemany("insert into vc values (?, ?, ?)",
                       [("abcdefghijklmnopqrstuvwxyz", b"\x01\x00\x02\x03\x04\x05\x06\x07\x08", b"\x00xyz"),
                        ("o" * 15, b"\x01\x00", None), ("p" * 16, None, None), (None, None, None),
                        ("ab", b"ab", b"y"), ("q" * 2999 + "!", None, None)])
        # A result wider than any fixed table of columns would hold.
        db.execute("drop table wide")
        db.execute("create table wide (" + ", ".join(f"c{i} integer" for i in range(1, 131)) + ")")
        db.execute("insert into wide values (" + ", ".join(str(i) for i in range(1, 131)) + ")")
        db.commit()
        db.close()
        # A result column for every word no variable may be named.
        write(os.path.join(scratch, "reserved.sql"),
              "select " + ", ".join(f'{i} as "{w}"' for i, w in enumerate(refused_names(), 1)) + "\n")
        values_db = os.path.join(scratch, "values.db")
        subprocess.run(["sqlite3", values_db], input=VALUES_FIXTURE, text=True, check=True)
        write(os.path.join(scratch, "odbcinst.ini"), f"[SQLite3]\nDriver={DRIVER}\n")
        write(os.path.join(scratch, "odbc.ini"),
              f"[test]\nDriver=SQLite3\nDatabase={test_db}\n\n"
              f"[scratch]\nDriver=SQLite3\nDatabase={os.path.join(scratch, 'scratch.db')}\n\n"
              f"[values]\nDriver=SQLite3\nDatabase={values_db}\n\n"
              f"[table]\nDriver=SQLite3\nDatabase={os.path.join(scratch, 'table.db')}\nSyncPragma=OFF\n\n"
              f"[stepped]\nDriver=SQLite3\nDatabase={test_db}\nStepAPI=1\n")
        env = dict(os.environ, ODBCSYSINI=scratch, ODBCINI=os.path.join(scratch, "odbc.ini"),
                   ODBC_SCRATCH=scratch,
                   ORVEL_SEAL_KEEP="ODBCSYSINI ODBCINI ODBC_SCRATCH")
        failures = 0
        for name in sorted(os.listdir(SCRIPTS)):
            if not name.endswith(".do"):
                continue
            run = subprocess.run(["bash", RUNNER, ORVEL, os.path.join(SCRIPTS, name)], env=env,
                                 capture_output=True, text=True, timeout=300)
            if run.returncode != 0:
                failures += 1
                print(run.stdout + run.stderr)
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


sys.exit(main())
