#!/usr/bin/env python3
# odbc against SQLite files through the system's driver manager: a scratch
# folder gets odbcinst.ini (the SQLite driver), odbc.ini (the data sources)
# and the database files, made here with python's sqlite3; each transcript
# tests/odbc/odbc_*.do runs in that folder, beside the SQL files of
# tests/odbc, with ODBCSYSINI and ODBCINI pointing at it (through
# tests/run-transcript, so <cwd> stands for the folder in the .log).
# ORVEL_BLESS=1 writes the .log files back instead of comparing.
# The driver manager and the SQLite driver come from scripts/install-deps.
import glob
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ORVEL = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(os.path.dirname(HERE), "odbc")
RUN = os.path.join(os.path.dirname(HERE), "run-transcript")

MANAGER_DIRS = ["/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib64", "/usr/lib64", "/lib", "/usr/local/lib"]
DRIVERS = ["/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so"]


def make_databases(scratch):
    db = sqlite3.connect(os.path.join(scratch, "test.db"))
    db.executescript(
        """
        create table t3 (a integer, b text);
        insert into t3 values (1, 'one'), (2, null), (3, '');
        create table "first table" ("first name" text, "1st value" integer);
        create table "quo""te" (x integer);
        create table "br{a}ce" (x integer);
        create table "back`tick" (x integer);
        create table long_names (abcdefghijklmnopqrstuvwxyzabcdefghijklmn integer);
        create table words (w text);
        create view v3 as select a from t3;
        insert into words values ('""" + "x" * 120 + """');
        """
    )
    # More columns than a fixed table of 119 would hold.
    cols = ", ".join(f"c{i} integer" for i in range(1, 122))
    db.execute(f"create table wide ({cols})")
    db.execute(f"insert into wide values ({', '.join(str(i) for i in range(1, 122))})")
    db.commit()
    db.close()


def main():
    manager = any(os.path.exists(os.path.join(d, "libodbc.so.2")) for d in MANAGER_DIRS)
    driver = next((d for d in DRIVERS if os.path.exists(d)), None)
    if not manager or not driver:
        print("odbc_sqlite: the unixODBC driver manager or the SQLite driver is missing (scripts/install-deps)")
        return 1
    failures = []
    base = tempfile.mkdtemp(prefix="orvel-odbc-")
    try:
        # The transcripts of list, query, describe, exec and sqlfile; the
        # folder's other transcripts have runners of their own.
        for do in sorted(glob.glob(os.path.join(CASES, "odbc_*.do"))):
            # A fresh folder for every transcript: what one changes never
            # reaches the next.
            scratch = os.path.join(base, os.path.basename(do)[:-3])
            os.makedirs(scratch)
            with open(os.path.join(scratch, "odbcinst.ini"), "w") as f:
                f.write(f"[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver={driver}\n")
            # The database by a name relative to the session's folder: the
            # folder's path is as long as the build tree's, and the lines
            # that show a path must break at the same place everywhere.
            with open(os.path.join(scratch, "odbc.ini"), "w") as f:
                f.write(f"[test]\nDescription=scratch tables\nDriver=SQLite3\nDatabase=test.db\n\n")
                f.write(f"[we{{ird]\nDescription=a name links cannot hold\nDriver=SQLite3\nDatabase=test.db\n\n")
                # A name that query extends with the path of its file.
                f.write(f"[Excel Files]\nDescription=a workbook\nDriver=SQLite3\nDatabase=test.db\n")
            make_databases(scratch)
            name = os.path.basename(do)
            shutil.copy(do, os.path.join(scratch, name))
            for fixture in glob.glob(os.path.join(CASES, "*.sql")):
                shutil.copy(fixture, scratch)
            log = do[:-3] + ".log"
            if os.path.exists(log):
                shutil.copy(log, os.path.join(scratch, name[:-3] + ".log"))
            env = dict(os.environ, ODBCSYSINI=scratch, ODBCINI=os.path.join(scratch, "odbc.ini"),
                       ORVEL_SEAL_KEEP="ODBCSYSINI ODBCINI")
            if name == "odbc_manager.do":
                # A folder of LD_LIBRARY_PATH whose libiodbc.so.2 is a library
                # without the driver manager's functions (zlib).
                libs = os.path.join(scratch, "libs")
                os.makedirs(libs)
                zlib = next(os.path.join(d, "libz.so.1") for d in MANAGER_DIRS
                            if os.path.exists(os.path.join(d, "libz.so.1")))
                os.symlink(zlib, os.path.join(libs, "libiodbc.so.2"))
                env["LD_LIBRARY_PATH"] = libs
            # In place: the folder lies in the test's temporary folder, whose
            # path is as long wherever the tests run, and the settings above
            # name what lies in it.
            env["TRANSCRIPT_IN_PLACE"] = "1"
            r = subprocess.run(["bash", RUN, ORVEL, os.path.join(scratch, name)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if os.environ.get("ORVEL_BLESS") == "1":
                shutil.copy(os.path.join(scratch, name[:-3] + ".log"), log)
            elif r.returncode != 0:
                failures.append(f"{name}:\n{r.stdout}")
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for f in failures:
        print(f)
    print(f"odbc_sqlite: {len(failures)} transcript(s) differ" if failures else "odbc_sqlite: all transcripts agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
