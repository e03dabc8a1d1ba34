"""The environment of a sealed test session, for the runners written in
Python, as tests/sealed_home.bash gives it to the shell runners and
tests/unit/support/sealed_home.h to those in C++: HOME is the home given and
holds every configuration, data, cache and state folder, tmp the temporary
folder; the variables the program reads as settings (the ado-path, the
Trelm libraries, proxies, the documents folder, every ORVEL_ variable, the
ODBC manager's files) are removed, but for those named in keep, which the
test sets itself (and names in ORVEL_SEAL_KEEP, so that a runner which
seals again keeps them too); the locale and the shell are those of the expected
outputs; the session bus is one that is not there (an absent socket in
home, which cannot launch a bus of its own); PATH loses the folders of the
user's home.

    from sealed_env import sealed_env
    env = sealed_env(home, tmp, ORVEL_SITE=site)
"""

import os
import pwd

SETTINGS = ("S_ADO", "TRELMLIB", "XDG_DOCUMENTS_DIR", "REMOTEHOST", "DBUS_SESSION_BUS_ADDRESS",
            "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy",
            "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
            "LC_MESSAGES", "ODBCINI", "ODBCSYSINI", "ODBCINSTINI")


def _outside_homes(path):
    homes = [h.rstrip("/") for h in (os.environ.get("HOME", ""), pwd.getpwuid(os.getuid()).pw_dir) if h]
    kept = [d for d in path.split(":")
            if d and not any(d == h or d.startswith(h + "/") for h in homes)]
    return ":".join(kept) or "/usr/bin:/bin"


def sealed_env(home, tmp=None, **own):
    """The sealed environment with home and tmp (home/tmp unless given,
    made when missing), and the test's own variables own on top."""
    tmp = tmp or os.path.join(home, "tmp")
    os.makedirs(tmp, exist_ok=True)
    env = {k: v for k, v in os.environ.items()
           if k not in SETTINGS and not k.startswith("ORVEL_") and not k.lower().endswith("_proxy")}
    env.update(PATH=_outside_homes(os.environ.get("PATH", "")), HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_STATE_HOME=os.path.join(home, ".local/state"),
               ORVELTMP=tmp, TMPDIR=tmp, TEST_TMPDIR=tmp, LANG="C.UTF-8", SHELL="/bin/bash",
               OPENBLAS_THREAD_TIMEOUT="20",
               DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(home, ".no-session-bus"))
    env.update(own)
    # A runner that seals again (run-transcript, the C++ runners) keeps what
    # the test set itself.
    kept = " ".join(k for k in own if k.startswith("ORVEL_") or k in SETTINGS)
    if kept:
        env["ORVEL_SEAL_KEEP"] = kept
    return env
