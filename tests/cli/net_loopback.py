#!/usr/bin/env python3
# The package commands over http: a web server on 127.0.0.1 (a port the
# system picks) serves a package site, a search engine and no news page;
# orvel, sealed in a scratch folder whose PLUS receives the installation,
# browses the site, installs and uninstalls a package, searches and reads
# the news, and its output must hold the lines each step prints.
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from loopback import expect, report, sealed_home, start_site  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
failures = []

SEARCH_ANSWERS = {
    "kw": "++ 459 the rest of this line is passed over\r\nthe engine says {bf:no}\n",
    "nothing": "",
    "regress": "{p}found {net describe xyz:xyz} here{p_end}\n",
}


class Site(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/websee.cgi":
            q = urllib.parse.parse_qs(url.query)
            self.server.queries.append(url.query)
            body = SEARCH_ANSWERS.get(q.get("k", [""])[0], "").encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if url.path == "/orvelnews.ovtx":
            # Missing for the first two requests, then a page with a line
            # too long to show and a link.
            self.server.news_calls += 1
            if self.server.news_calls <= 2:
                self.send_error(404)
                return
            body = ("{bf:Orvel news}\r\n" + "x" * 250 + "\r\n{net describe xyz:the package} is new\r\n").encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))


def main():
    scratch = tempfile.mkdtemp(prefix="orvel-net-")
    try:
        web = os.path.join(scratch, "web")
        write(os.path.join(web, "s", "orvel.toc"), ["d The loopback site", "p xyz The xyz package"])
        write(os.path.join(web, "s", "xyz.pkg"), ["v 3", "d xyz: over http", "f Xyz.ADO", "f xyz.do"])
        write(os.path.join(web, "s", "Xyz.ADO"), ["program xyz", 'display "xyz over http"', "end"])
        write(os.path.join(web, "s", "xyz.do"), ["* ancillary"])
        server, site = start_site(Site, web, queries=[], news_calls=0)
        home, env = sealed_home(scratch, ORVEL_SITE=site)
        plus = os.path.join(scratch, "plus")
        commands = [
            f'sysdir set PLUS "{plus}"',
            f"net from {site}/s",
            "net describe xyz",
            "net install xyz",
            "xyz",
            "ado dir",
            "net install xyz",
            "ado uninstall xyz",
            f"net from {site}/none",
            f"net search kw, engine({site})",
            "net search nothing",
            "net search nothing, errnone",
            "net search regress, filenames",
            "net search a b, tocpkg noqj or",
            "net search",
            "net search kw, pkg toc",
            "news",
            "net news",
            "news",
        ]
        run = subprocess.run([ORVEL, "-q", "-noup"], input="\n".join(commands) + "\n", capture_output=True,
                             text=True, env=env, cwd=scratch, timeout=300)
        out = run.stdout + run.stderr
        server.shutdown()

        expect(failures, out, [
            f"{site}/s", "The loopback site", "xyz               The xyz package",
            f"package xyz from {site}/s", "xyz: over http", "INSTALLATION FILES", "Xyz.ADO",
            "ANCILLARY FILES", "xyz.do",
            "checking xyz consistency and verifying not already installed...",
            "installing into ", "installation complete.",
            "xyz over http",
            f"[1] package xyz from {site}/s",
            "all files already exist and are up to date.",
            "(package uninstalled)",
            f"{site}/none either", "  1)  is not a valid URL, or", "  2)  could not be contacted, or",
            "  3)  is not an Orvel download site (has no orvel.toc file).",
            f"current site is still {site}/s", "r(601);",
            f"(contacting {site})", "the engine says no", "r(459);",
            "no matches", ". net search nothing, errnone", "no matches", "r(111);",
            "found xyz here",
            "keywords required", "r(198);",
            "options tocpkg, toc, and pkg are mutually exclusive", "r(198);",
            ". news", "(no news)", ". net news", "(no news)", ". news", "Orvel news", "\nthe package is new\n",
        ], "session")
        if "x" * 250 in out:
            failures.append("a news line too long to show was shown")
        if "the rest of this line" in out:
            failures.append("the error answer's first line was shown")
        # The kind of search each option asks for.
        codes = [urllib.parse.parse_qs(q) for q in server.queries]
        got = [(c["s"][0], c["j"][0], c["k"][0]) for c in codes]
        want = [("bds", "a", "kw"), ("bds", "a", "nothing"), ("bds", "a", "nothing"), ("ffs", "a", "regress"),
                ("bdn", "o", "a b")]
        if got != want:
            failures.append(f"search requests {got} != {want}")
        trk = os.path.join(plus, "orvel.trk")
        with open(trk) as f:
            db = f.read()
        if not db.startswith("* 00000001\n*! version 1.0.0\n") or "S " in db:
            failures.append("the database after the uninstallation:\n" + db)
        if os.path.exists(os.path.join(plus, "x", "xyz.ado")):
            failures.append("x/xyz.ado is still there")
        if failures:
            print(out, file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
