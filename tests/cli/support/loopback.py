"""What the tests that bring a web server of their own share: the server on
127.0.0.1 at a port the system picks, serving a folder through the test's
handler class; the home orvel runs sealed in, every folder of its own in
it; the check that a session's output holds lines in order; and the
closing report.

    from loopback import start_site, sealed_home, expect, report
"""
import http.server
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from sealed_env import sealed_env  # noqa: E402


def start_site(handler, directory, **state):
    """Serves directory with the handler class on a thread; the server
    carries state as attributes (what the handler counts). Returns the
    server and its URL."""
    make = lambda *a, **k: handler(*a, directory=directory, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make)
    for name, value in state.items():
        setattr(server, name, value)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"


def sealed_home(scratch, **own):
    """The home scratch/home (made) and the sealed environment in which it is
    every configuration, data, cache and state folder as well."""
    home = os.path.join(scratch, "home")
    os.makedirs(os.path.join(home, "tmp"), exist_ok=True)
    return home, sealed_env(home, os.path.join(home, "tmp"), ORVELTMP=home, XDG_CONFIG_HOME=home,
                            XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_STATE_HOME=home, **own)


def expect(failures, output, lines, what):
    """Each line must appear in output, in this order."""
    pos = 0
    for line in lines:
        at = output.find(line, pos)
        if at < 0:
            failures.append(f"{what}: missing {line!r}")
            return
        pos = at + len(line)


def report(failures):
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0
