#!/usr/bin/env python3
# Replies in chunks (the chunked transfer coding, which proxies use even
# for a request of HTTP/1.0): a web server on 127.0.0.1 (a port the system
# picks) sends each file in chunks of every size from one byte, with
# extensions and trailers, and copy, import delimited, use and net read
# exactly the file, directly and through the server as the proxy. Damaged
# framing (a size that is no number, a chunk longer than the reply, a reply
# that ends before its last chunk, a chunk without its line end, a coding
# besides chunked) is an error: no file is written and the data in memory
# stay; the sizes never reach the data.
import http.server
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from loopback import expect, report, sealed_home, start_site  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
failures = []
CSV = "name,value\nalpha,4\nbeta,8\ngamma,15\n" + "".join(f"row{i},{i}\n" for i in range(40))


def chunks(body):
    """The body in chunks of 1, 2, 3 ... bytes, sizes in both cases of hex,
    some with extensions, then the last chunk and a trailer."""
    out, at, size = [], 0, 1
    while at < len(body):
        piece = body[at:at + size]
        head = format(len(piece), "x" if size % 2 else "X")
        if size % 3 == 0:
            head += ' ;name=value;other="quoted"'
        out.append(head.encode() + b"\r\n" + piece + b"\r\n")
        at += size
        size += 1
    out.append(b"0\r\nX-Checksum: none\r\n\r\n")
    return b"".join(out)


DAMAGED = {
    # a size that is no number
    "badsize": lambda body: b"zz\r\n" + body + b"\r\n0\r\n\r\n",
    # a chunk longer than what follows it
    "pastend": lambda body: format(len(body) + 500, "x").encode() + b"\r\n" + body,
    # the reply ends before the last chunk
    "nolast": lambda body: format(len(body), "x").encode() + b"\r\n" + body + b"\r\n",
    # a chunk's bytes not followed by their line end
    "noend": lambda body: format(len(body) - 3, "x").encode() + b"\r\n" + body + b"\r\n0\r\n\r\n",
}


class Site(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        # Through the proxy the request names the whole URL.
        path = self.path.split("://", 1)[-1]
        path = path[path.find("/"):] if "://" in self.path else path
        self.server.asked.append(self.path)
        parts = path.strip("/").split("/")
        how, name = parts[0], "/".join(parts[1:])
        try:
            with open(os.path.join(self.directory, name), "rb") as f:
                body = f.read()
        except OSError:
            self.send_error(404)
            return
        coding = "gzip, chunked" if how == "gzip" else "chunked"
        framed = DAMAGED[how](body) if how in DAMAGED else chunks(body)
        self.send_response(200)
        self.send_header("Transfer-Encoding", coding)
        # A length beside the coding is not the body's.
        self.send_header("Content-Length", "3")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(framed)
        self.close_connection = True


def slurp(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def run(home, env, commands):
    r = subprocess.run([ORVEL, "-q"], input="\n".join(commands) + "\n", capture_output=True, text=True, cwd=home,
                       env=env, timeout=120)
    return r.stdout + r.stderr


def main():
    scratch = tempfile.mkdtemp(prefix="orvel-chunked-")
    try:
        web = os.path.join(scratch, "web")
        os.makedirs(web)
        with open(os.path.join(web, "d.csv"), "w") as f:
            f.write(CSV)
        with open(os.path.join(web, "orvel.toc"), "w") as f:
            f.write("d The chunked site\np xyz The xyz package\n")
        home, env = sealed_home(scratch)
        made = run(home, env, ["set obs 300", "generate double x = _n / 7", f'save "{web}/d.dta"'])
        if not os.path.exists(os.path.join(web, "d.dta")):
            failures.append("the dataset to serve was not made: " + made)
        server, site = start_site(Site, web, asked=[])
        # The proxy's port is one the settings take (at most 32,000): the
        # same handler on a second server.
        proxy_server = None
        for port in random.sample(range(20000, 32000), 40):
            try:
                proxy_server = http.server.ThreadingHTTPServer(
                    ("127.0.0.1", port), lambda *a, **k: Site(*a, directory=web, **k))
                break
            except OSError:
                continue
        proxy_server.asked = []
        threading.Thread(target=proxy_server.serve_forever, daemon=True).start()
        with open(os.path.join(web, "d.dta"), "rb") as f:
            dta = f.read()

        # Well framed, directly and through the proxy.
        for proxy in (False, True):
            what = "through the proxy" if proxy else "directly"
            for f in ("d.csv", "d.dta", "copied.csv", "copied.dta"):
                if os.path.exists(os.path.join(home, f)):
                    os.remove(os.path.join(home, f))
            pre = ["set httpproxy on", "set httpproxyhost 127.0.0.1", f"set httpproxyport {port}"] if proxy else []
            out = run(home, env, pre + [
                f"copy {site}/ok/d.csv copied.csv",
                f"copy {site}/ok/d.dta copied.dta",
                f"import delimited using {site}/ok/d.csv, clear",
                'display "rows " _N " " name[1] " " value[3] " " name[_N] " " value[_N]',
                f"use {site}/ok/d.dta, clear",
                'display "obs " _N " " (x[300] == 300 / 7)',
                f"net from {site}/ok",
            ])
            expect(failures, out, ["rows 43 alpha 15 row39 39", "obs 300 1", "The chunked site",
                                   "The xyz package"], what)
            for bad in ("r(", "a b", "4\n8"):
                if bad in out:
                    failures.append(f"{what}: {bad!r} in the output")
            if slurp(os.path.join(home, "copied.csv")) != CSV.encode():
                failures.append(f"{what}: the copied text differs")
            if slurp(os.path.join(home, "copied.dta")) != dta:
                failures.append(f"{what}: the copied dataset differs")
        if len([a for a in proxy_server.asked if a.startswith(site + "/ok/")]) != 5:
            failures.append("the proxy was not asked: " + " ".join(proxy_server.asked))

        # Damaged framing: an error, nothing written, the data kept.
        for how in list(DAMAGED) + ["gzip"]:
            for f in os.listdir(home):
                if f.startswith("got"):
                    os.remove(os.path.join(home, f))
            out = run(home, env, [
                "set obs 2", "generate k = _n * 11",
                f"capture noisily copy {site}/{how}/d.csv got.csv",
                'display "copy " _rc',
                f"capture noisily import delimited using {site}/{how}/d.csv, clear",
                'display "import " _rc " " _N " " k[2]',
                f"capture noisily use {site}/{how}/d.dta, clear",
                'display "use " _rc " " _N " " k[2]',
            ])
            for step in ("copy", "import", "use"):
                for line in out.splitlines():
                    if line.startswith(step + " "):
                        rc = line.split()[1]
                        if rc == "0" or (step != "copy" and not line.endswith(" 2 22")):
                            failures.append(f"{how}: {line}")
            left = [f for f in os.listdir(home) if f.startswith("got") or ".got" in f]
            if left:
                failures.append(f"{how}: files left: {left}")
            if "4\n" in out.replace("\r", "") and "alpha" in out:
                failures.append(f"{how}: a chunk size in the data")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return report(failures)


sys.exit(main())
