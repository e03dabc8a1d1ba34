#!/usr/bin/env python3
# The importers read a file named by a URL as insheet, use and copy do: a
# web server on 127.0.0.1 (a port the system picks) serves a CSV file and
# a workbook; insheet, import delimited and import workbook read them, and
# a URL that names nothing is asked for and refused as use refuses it
# (r(601)), the data in memory kept. orvel runs sealed in a scratch folder.
import http.server
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from loopback import expect, report, sealed_home, start_site  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
BOOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "import", "book.xlsx")
failures = []


class Site(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.asked.append(self.path)
        super().do_GET()


def main():
    scratch = tempfile.mkdtemp(prefix="orvel-url-")
    try:
        web = os.path.join(scratch, "web")
        os.makedirs(web)
        with open(os.path.join(web, "aq.csv"), "w") as f:
            f.write("ozone,temp,month\n41,67,5\n36,72,5\n,62,6\n")
        shutil.copy(BOOK, os.path.join(web, "book.xlsx"))
        server, site = start_site(Site, web, asked=[])
        home, env = sealed_home(scratch)
        commands = [
            f"insheet using {site}/aq.csv, clear",
            "assert ozone[1] == 41 & temp[3] == 62 & ozone[3] == . & _N == 3",
            f"import delimited {site}/aq.csv, clear",
            "assert ozone[2] == 36 & month[3] == 6 & _N == 3",
            'display "delimited read"',
            f"import delimited using {site}/aq.csv, bindquote(strict) clear",
            "assert temp[2] == 72 & _N == 3",
            'display "delimited strict read"',
            f'import workbook "{site}/book.xlsx", sheet("Data") firstrow clear',
            "assert _N == 3 & count[2] == 40000 & label[3] == \"Zoë\"",
            'display "workbook read"',
            f"import delimited {site}/none.csv, clear",
            f"import workbook {site}/none.xlsx, clear",
            "assert _N == 3",
            'display "data kept"',
        ]
        run = subprocess.run([ORVEL, "-q", "-noup"], input="\n".join(commands) + "\n", capture_output=True,
                             text=True, env=env, cwd=scratch, timeout=120)
        out = run.stdout + run.stderr
        server.shutdown()
        expect(failures, out, [
            "(3 vars, 3 obs)", "(3 vars, 3 obs)", "delimited read", "(3 vars, 3 obs)", "delimited strict read",
            "workbook read",
            f". import delimited {site}/none.csv, clear", f"file {site}/none.csv not found", "r(601);",
            f". import workbook {site}/none.xlsx, clear", f"file {site}/none.xlsx not found", "r(601);",
            "data kept",
        ], "session")
        if "r(9);" in out:
            failures.append("an assertion failed")
        for name in ("/aq.csv", "/book.xlsx", "/none.csv", "/none.xlsx"):
            if name not in server.asked:
                failures.append(f"{name} was never asked for")
        if failures:
            print(out, file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
