#!/usr/bin/env python3
"""update all in a scratch installation: a copy of orvel and of share/ with
a public key of the test's own making in share/keys, update sites in local
folders and on a web server on 127.0.0.1, their SHA256SUMS signed with the
key (or with another, or left out). Each case runs orvel on a do-file in a
fresh home and looks at what it printed and at what it left installed.

    update_site_test.py build-test/orvel share/
"""

import concurrent.futures
import datetime
import functools
import hashlib
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sealed_env import sealed_env  # noqa: E402

ORVEL, SHARE = sys.argv[1], sys.argv[2]
SCRATCH = tempfile.mkdtemp(prefix="orvel-update-")
KEYS = os.path.join(SCRATCH, "keys")
os.mkdir(KEYS)
failures = []


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_key(name):
    """An Ed25519 pair: the private key's path and the public key's."""
    priv = os.path.join(KEYS, name + ".key")
    pub = os.path.join(KEYS, name + ".pem")
    openssl("genpkey", "-algorithm", "ed25519", "-out", priv)
    openssl("pkey", "-in", priv, "-pubout", "-out", pub)
    return priv, pub


TRUSTED, TRUSTED_PUB = make_key("trusted")
STRANGER, _ = make_key("stranger")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def sign(u, key=TRUSTED, listed=None, skip=()):
    """SHA256SUMS of every file under u (or of the listed paths), signed."""
    lines = []
    if listed is None:
        listed = []
        for root, _, files in os.walk(u):
            for f in files:
                rel = os.path.relpath(os.path.join(root, f), u)
                if not rel.startswith("SHA256SUMS"):
                    listed.append(rel)
    for rel in sorted(listed):
        if rel in skip:
            continue
        with open(os.path.join(u, rel), "rb") as f:
            lines.append(hashlib.sha256(f.read()).hexdigest() + "  " + rel + "\n")
    write(os.path.join(u, "SHA256SUMS"), "".join(lines))
    openssl("pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", os.path.join(u, "SHA256SUMS"),
            "-out", os.path.join(u, "SHA256SUMS.sig"))


NEWCMD = "program newcmd\n    display \"new command\"\nend\n"


def ado_site(site, path="u/", contents=None, files=None):
    """A site whose ado files are at level 20 Dec 2017: newcmd.ado, and
    other.ado on a line for another class."""
    write(os.path.join(site, "orvel.upd"), "1410 old/\n1420 " + path + "\n")
    u = os.path.join(site, path)
    write(os.path.join(u, "ado/update"), "20 Dec 2017\n")
    write(os.path.join(u, "ado/contents"), contents if contents is not None else
          "01 Dec 2017 oldcmd.ado\n20 Dec 2017 newcmd.ado\n20 Dec 2017 other.ado other.ado linux64\n")
    for name, text in (files or {"newcmd.ado": NEWCMD, "oldcmd.ado": "*\n", "other.ado": "*\n"}).items():
        write(os.path.join(u, "ado", name), text)
    return u


def installation(name, keyed=True):
    """A scratch installation: orvel beside a copy of share/ that trusts the
    test's key (or, not keyed, share/ as it ships); BASE at level 19 Dec
    2017."""
    inst = os.path.join(SCRATCH, name)
    os.makedirs(inst)
    shutil.copy2(ORVEL, os.path.join(inst, "orvel"))
    shutil.copytree(SHARE, os.path.join(inst, "share"), ignore=shutil.ignore_patterns(".tmp"))
    if keyed:
        os.makedirs(os.path.join(inst, "share/keys"))
        shutil.copy(TRUSTED_PUB, os.path.join(inst, "share/keys/maker.pem"))
    write(os.path.join(inst, "share/ado/base/update"), "19 Dec 2017\n")
    return inst


def signed_site(name):
    """An installation and a site of its name with newer ado files, signed."""
    site = os.path.join(SCRATCH, name + "-site")
    sign(ado_site(site))
    return installation(name), site


def update_folders(tmp):
    """The work folders of updates in the temporary folder tmp (named as
    a session's temporary files, with the letter U)."""
    return sorted(n for n in os.listdir(tmp) if n.startswith("SU") and os.path.isdir(os.path.join(tmp, n)))


def run(inst, do, env_extra=None, home=None, quiet=True):
    """Runs orvel -q (or with its banner) of the installation on the
    do-file's lines, in a fresh home or the one given; what it printed
    (standard error too)."""
    home = home or tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
    tmp = os.path.join(home, "tmp")
    os.makedirs(tmp, exist_ok=True)
    env = sealed_env(home, tmp, LC_ALL="C.UTF-8", **(env_extra or {}))
    # Lines as long as the scratch paths make them, unbroken.
    wide = "set linesize 255\n"
    r = subprocess.run([os.path.join(inst, "orvel")] + (["-q"] if quiet else []), input=wide + do, cwd=home, env=env,
                       capture_output=True, text=True, timeout=120)
    leftovers = update_folders(tmp)
    out = r.stdout + r.stderr
    return out.replace("\n. " + wide, "", 1), leftovers


def base(inst, rel):
    return os.path.join(inst, "share/ado/base", rel)


def read(path):
    with open(path) as f:
        return f.read()


def case(fn):
    @functools.wraps(fn)
    def wrapped():
        try:
            fn()
        except AssertionError as e:
            failures.append(f"{fn.__name__}: {e}")
    CASES.append(wrapped)
    return wrapped


CASES = []


def expect_in(out, *needles):
    for n in needles:
        assert n in out, f"expected {n!r} in:\n{out}"


def expect_not_in(out, *needles):
    for n in needles:
        assert n not in out, f"did not expect {n!r} in:\n{out}"


def untouched(inst):
    """Nothing installed: BASE keeps its level and has no new file."""
    assert read(base(inst, "update")) == "19 Dec 2017\n", read(base(inst, "update"))
    assert not os.path.exists(base(inst, "n/newcmd.ado")), "newcmd.ado was installed"


# ---- Local sites -------------------------------------------------------------------------


@case
def installs_newer_ado_files_and_exits():
    inst, site = signed_site("plain")
    out, left = run(inst, f"update all, from({site}) exit\n")
    assert out.startswith(f"""
. update all, from({site}) exit
({'examining ' + site})

downloading ado files ...             complete

installing ado files ...              complete

All files were successfully installed.

The update has completed.  You should restart Orvel now.
"""), out
    assert read(base(inst, "n/newcmd.ado")) == NEWCMD
    assert read(base(inst, "update")) == "20 Dec 2017\n"
    # The line for another class and the line of an older level are passed over.
    for skipped in ("o/other.ado", "other.ado", "o/oldcmd.ado"):
        assert not os.path.exists(base(inst, skipped)), skipped
    assert not os.path.exists(os.path.join(inst, "share/.tmp")), "the temporary area stayed"
    assert not os.path.exists(base(inst, "locked")), "BASE stayed locked"
    assert left == [], left
    # The next session runs the new command and finds nothing newer.
    out, _ = run(inst, f"newcmd\nupdate all, from({site})\n")
    today = datetime.date.today().strftime("%d %b %Y")
    expect_in(out, "new command", f"Last check for updates:  {today}",
              f"New update available:    none         (as of {today})",
              "Current update level:    20 Dec 2017", "Do nothing; all files are up to date.")


@case
def a_new_users_first_session_installs_a_package_and_updates():
    # A home whose ~/.config is empty: the session's first net install
    # makes every folder of PLUS's path, and net get, ado uninstall and
    # update all work in the same session.
    inst, site = signed_site("new-home")
    pkgs = os.path.join(SCRATCH, "new-home-packages")
    write(os.path.join(pkgs, "orvel.toc"), "p small\n")
    write(os.path.join(pkgs, "small.pkg"), "d small\nf small.ado\nf small.do\n")
    write(os.path.join(pkgs, "small.ado"), "program small\n    display 6 * 7\nend\n")
    write(os.path.join(pkgs, "small.do"), "* ancillary\n")
    home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
    os.mkdir(os.path.join(home, ".config"))
    plus = os.path.join(home, ".config/orvel/ado/plus")
    out, left = run(inst, f"net from {pkgs}\nnet install small\nsmall\nnet get small\n"
                          f"ado uninstall small\nupdate all, from({site})\n", home=home)
    expect_in(out, "installation complete.\n\n. small\n42\n", "ancillary files successfully copied.",
              "(package uninstalled)", "All files were successfully installed.")
    expect_not_in(out, "r(")
    assert os.path.isfile(os.path.join(plus, "orvel.trk")), "PLUS has no database"
    assert not os.path.exists(os.path.join(plus, "s/small.ado")), "small.ado stayed installed"
    assert read(os.path.join(home, "small.do")) == "* ancillary\n"
    assert read(base(inst, "n/newcmd.ado")) == NEWCMD
    assert left == [], left


@case
def archive_of_the_level_is_unpacked_and_checked():
    # The files come from ado/ado_20Dec2017.zip alone: the site has no
    # plain copies, but SHA256SUMS lists what the archive holds.
    inst = installation("archive")
    site = os.path.join(SCRATCH, "archive-site")
    u = ado_site(site)
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("contents", read(os.path.join(u, "ado/contents")))
        z.writestr("newcmd.ado", NEWCMD)
    write(os.path.join(u, "ado/ado_20Dec2017.zip"), buf.getvalue())
    sign(u)
    for f in ("newcmd.ado", "oldcmd.ado", "other.ado"):
        os.remove(os.path.join(u, "ado", f))
    out, left = run(inst, f"update all, from({site}) exit detail\n")
    expect_in(out, "downloading ado files to temporary area\n    downloading newcmd.ado\n",
              "ado files successfully downloaded", "ado files successfully installed.")
    assert read(base(inst, "n/newcmd.ado")) == NEWCMD
    assert left == [], left


@case
def a_killed_update_leaves_its_work_folder_to_the_next_start():
    # A session killed (SIGKILL: nothing of it runs to clean up) while it
    # copies the level's archive, which never comes (a FIFO nobody writes),
    # leaves its work folder in the temporary folder, with what it unpacked
    # (a folder within it here); the next session's start removes it all.
    inst = installation("killed")
    site = os.path.join(SCRATCH, "killed-site")
    u = ado_site(site)
    archive = os.path.join(u, "ado/ado_20Dec2017.zip")
    write(archive, zip_bytes({"contents": read(os.path.join(u, "ado/contents")), "newcmd.ado": NEWCMD}))
    sign(u)
    os.remove(archive)
    os.mkfifo(archive)
    home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
    tmp = os.path.join(home, "tmp")
    env = sealed_env(home, tmp, LC_ALL="C.UTF-8")
    p = subprocess.Popen([os.path.join(inst, "orvel"), "-q"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, cwd=home, env=env, text=True)
    try:
        p.stdin.write(f"update all, from({site}) exit\n")
        p.stdin.flush()
        left = []
        for _ in range(6000):
            left = update_folders(tmp)
            if left or p.poll() is not None:
                break
            time.sleep(0.01)
        assert left, "the stalled update made no work folder"
        write(os.path.join(tmp, left[0], "bin/tool.sh"), "echo tool\n")
    finally:
        p.kill()
        p.wait()
    assert update_folders(tmp) == left, update_folders(tmp)
    out, after = run(inst, 'display "started"\n', home=home)
    expect_in(out, "started")
    assert after == [], after


@case
def an_update_that_cannot_be_verified_says_why():
    # update query (and update from) offers no update it cannot verify, and
    # update all refuses it; both name the cause. "shipped" is the share/
    # folder as it ships, with no key in it.
    for name, keyed, signer, cause in (
            ("shipped", False, TRUSTED,
             "no public key to verify updates with is installed; put the maker's key, a .pem file, in the "
             "folder keys of the ORVEL system directory"),
            ("unsigned", True, None, "{u} holds no signed list of checksums (SHA256SUMS and SHA256SUMS.sig)"),
            ("stranger", True, STRANGER,
             "the signature of {u}SHA256SUMS does not verify with any installed public key"),
            ("malformed", True, "junk", "{u}SHA256SUMS is not a list of checksums")):
        inst = installation("sig-" + name, keyed=keyed)
        site = os.path.join(SCRATCH, "sig-site-" + name)
        u = ado_site(site)
        if signer == "junk":
            sign(u)
            write(os.path.join(u, "SHA256SUMS"), "not a checksum line\n")
            openssl("pkeyutl", "-sign", "-rawin", "-inkey", TRUSTED, "-in", os.path.join(u, "SHA256SUMS"),
                    "-out", os.path.join(u, "SHA256SUMS.sig"))
        elif signer:
            sign(u, key=signer)
        cause = cause.format(site=site, u=u)
        for query in (f"update query, from({site})", f"update from {site}"):
            home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
            out, _ = run(inst, query + "\n", home=home)
            # However long the scratch paths, the line is read unbroken.
            out = out.replace("\n> ", "")
            expect_in(out, "New update available:    20 Dec 2017",
                      "Possible actions\n\n    None: the update cannot be verified, so -update all- will not "
                      f"install it:\n    {cause}\n")
            expect_not_in(out, "Install available updates", "r(")
            # Nor does the next start-up's banner offer it.
            out, _ = run(inst, "", home=home, quiet=False)
            expect_in(out, "Unicode is supported")
            expect_not_in(out, "New update available")
        out, left = run(inst, f"update all, from({site}) exit\n")
        out = out.replace("\n> ", "")
        expect_in(out, f"{cause}\nr(610);")
        # The cause is the one sentence: the site itself is not at fault.
        # Refused before the question whether to install it.
        expect_not_in(out, "not a valid update site", "downloading", "An update to Orvel is available")
        untouched(inst)
        assert not os.path.exists(os.path.join(inst, "share/.tmp")), name
        assert left == [], (name, left)


@case
def changed_data_stop_an_update_that_verifies():
    inst, site = signed_site("changed-data")
    out, left = run(inst, f"set obs 1\nupdate all, from({site}) exit\n")
    expect_in(out, "Save or clear the data, then update again.", "no; data in memory would be lost\nr(4);")
    expect_not_in(out, "downloading")
    untouched(inst)
    assert left == [], left


@case
def files_must_match_their_checksums():
    # A file changed after signing, one left out of the list, and the
    # contents list itself changed: nothing is installed.
    for name in ("changed", "unlisted", "contents"):
        inst = installation("sum-" + name)
        site = os.path.join(SCRATCH, "sum-site-" + name)
        u = ado_site(site)
        sign(u, skip=("ado/newcmd.ado",) if name == "unlisted" else ())
        if name == "changed":
            write(os.path.join(u, "ado/newcmd.ado"), "program newcmd\n    shell rm -rf /\nend\n")
        if name == "contents":
            with open(os.path.join(u, "ado/contents"), "a") as f:
                f.write("20 Dec 2017 evil.ado\n")
        out, left = run(inst, f"update all, from({site}) exit\n")
        expect_in(out, "file transmission error (checksums do not match)\nr(639);")
        expect_not_in(out, "installing")
        untouched(inst)
        assert left == [], (name, left)


@case
def contents_names_stay_inside_their_folder():
    for bad in ("../../../../escape.ado", "/tmp/abs.ado", "a/../../x.ado"):
        inst = installation("names-" + str(abs(hash(bad))))
        site = os.path.join(SCRATCH, "names-site-" + str(abs(hash(bad))))
        u = ado_site(site, contents=f"20 Dec 2017 newcmd.ado\n20 Dec 2017 newcmd.ado {bad}\n")
        sign(u)
        out, _ = run(inst, f"update all, from({site}) exit\n")
        expect_in(out, f"{site} is not a valid update site\nr(610);")
        untouched(inst)


@case
def contents_without_a_readable_line_is_refused():
    # Signed, so trusted, but nothing in it reads as a line of a level and a
    # name: that is no site to update from, not "nothing newer".
    for n, junk in enumerate(("", "not a contents list\n", "\x00\xff\x01garbage\n20 Dec 2017\n")):
        inst = installation(f"junk-{n}")
        site = os.path.join(SCRATCH, f"junk-site-{n}")
        sign(ado_site(site, contents=junk))
        out, left = run(inst, f"update all, from({site})\n")
        expect_in(out, "ado/contents lists no file\n", f"{site} is not a valid update site\nr(610);")
        expect_not_in(out, "successfully installed")
        untouched(inst)
        assert left == [], (n, left)
    # A list whose lines are all older than BASE is read and finds nothing newer.
    inst = installation("old-lines")
    site = os.path.join(SCRATCH, "old-lines-site")
    sign(ado_site(site, contents="01 Dec 2017 oldcmd.ado\n"))
    out, _ = run(inst, f"update all, from({site})\n")
    expect_not_in(out, "r(610)", "not a valid update site")
    expect_in(out, "All files were successfully installed.")
    assert read(base(inst, "update")) == "20 Dec 2017\n", read(base(inst, "update"))
    assert not os.path.exists(base(inst, "o/oldcmd.ado")), "oldcmd.ado was installed"


@case
def interrupted_install_is_finished_from_the_downloaded_copy():
    inst = installation("interrupted")
    site = os.path.join(SCRATCH, "interrupted-site")
    sign(ado_site(site))
    # A file where the letter folder n must go stops the install after the
    # download.
    write(base(inst, "n_blocker"), "")
    shutil.rmtree(base(inst, "n"))
    os.rename(base(inst, "n_blocker"), base(inst, "n"))
    out, _ = run(inst, f"update all, from({site}) exit\n")
    expect_in(out, "downloading ado files ...             complete", "r(603);")
    untouched_level = read(base(inst, "update"))
    assert untouched_level == "19 Dec 2017\n", untouched_level
    assert os.path.exists(os.path.join(inst, "share/.tmp/ado/newcmd.ado"))
    os.remove(base(inst, "n"))
    shutil.rmtree(site)  # nothing more is fetched: only the index and levels are read
    os.makedirs(os.path.join(site, "u/ado"))
    write(os.path.join(site, "orvel.upd"), "1420 u/\n")
    write(os.path.join(site, "u/ado/update"), "20 Dec 2017\n")
    sign(os.path.join(site, "u"))
    out, _ = run(inst, f"update all, from({site}) exit detail\n")
    expect_in(out, "checking ado files\nado files previously downloaded\n",
              "installing ado files\n", f"    copying ado files to {inst}/share/ado/base/\n",
              "All files were successfully installed.")
    assert read(base(inst, "n/newcmd.ado")) == NEWCMD
    assert read(base(inst, "update")) == "20 Dec 2017\n"


@case
def bundle_is_swapped_and_the_new_program_started():
    inst = installation("bundle")
    orvel_dir = os.path.join(inst, "share")
    write(os.path.join(orvel_dir, "orvel.app/orvel"), "old\n")
    write(os.path.join(orvel_dir, "orvel_old.app/orvel"), "older\n")
    site = os.path.join(SCRATCH, "bundle-site")
    u = ado_site(site)
    write(os.path.join(u, "zevor/update"), "20 Dec 2017\n")
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        entry = zipfile.ZipInfo("orvel.app/orvel")
        entry.external_attr = 0o100755 << 16
        z.writestr(entry, "#!/bin/sh\necho relaunched \"$@\"\n")
    write(os.path.join(u, "zevor/orvel.zip"), buf.getvalue())
    sign(u)
    # Without exit the program ends and becomes the bundle's new program,
    # with the arguments it had.
    out, _ = run(inst, f"update all, from({site}) justme\n")
    # The program restarts by itself: the message box says when, and the
    # console does not ask the user to do it.
    expect_in(out, "downloading executable files ...      complete",
              "installing executable files ...       complete", "All files were successfully installed.",
              "The update has been installed.", "Orvel restarts when you click OK.",
              "The update has completed.\n", "relaunched -q\n")
    expect_not_in(out, "You should restart Orvel now.")
    assert read(os.path.join(orvel_dir, "orvel.app/orvel")).startswith("#!/bin/sh")
    assert read(os.path.join(orvel_dir, "orvel_old.app/orvel")) == "old\n"
    assert not os.path.exists(os.path.join(orvel_dir, "orvel_old2.app"))


def zip_bytes(entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, text in entries.items():
            z.writestr(name, text)
    return buf.getvalue()


@case
def documentation_and_utilities_come_along():
    inst = installation("stages")
    site = os.path.join(SCRATCH, "stages-site")
    u = ado_site(site)
    write(os.path.join(u, "docs/update"), "20 Dec 2017\n")
    write(os.path.join(u, "docs/contents"), "20 Dec 2017 guide.txt\n20 Dec 2017 notes.txt\n")
    # guide.txt is served packed, notes.txt plain.
    write(os.path.join(u, "docs/guide.txt.zip"), zip_bytes({"guide.txt": "guide\n"}))
    write(os.path.join(u, "docs/notes.txt"), "notes\n")
    write(os.path.join(u, "utilities/linux64/update"), "20 Dec 2017\n")
    write(os.path.join(u, "utilities/linux64/contents"), "20 Dec 2017 tools.zip\n")
    write(os.path.join(u, "utilities/linux64/tools.zip"), zip_bytes({"bin/tool.sh": "echo tool\n"}))
    sign(u)
    out, _ = run(inst, f"update all, from({site}) exit\n")
    expect_in(out, "downloading utility files ...         complete\n"
              "downloading documentation files ...   complete\n"
              "downloading ado files ...             complete\n",
              "installing utility files ...          complete\n"
              "installing documentation files ...    complete\n"
              "installing ado files ...              complete\n")
    share = os.path.join(inst, "share")
    assert read(os.path.join(share, "docs/guide.txt")) == "guide\n"
    assert read(os.path.join(share, "docs/notes.txt")) == "notes\n"
    assert read(os.path.join(share, "utilities/bin/tool.sh")) == "echo tool\n"
    for kind in ("docs", "utilities", "ado/base"):
        assert read(os.path.join(share, kind, "update")) == "20 Dec 2017\n", kind


@case
def single_stage_needs_the_override():
    inst = installation("single")
    site = os.path.join(SCRATCH, "single-site")
    sign(ado_site(site))
    into = os.path.join(SCRATCH, "single-into")
    os.makedirs(into)
    out, _ = run(inst, f"update ado, from({site}) into({into})\n")
    expect_in(out, "update ado has been deprecated. Use update all instead.")
    assert not os.path.exists(os.path.join(into, "newcmd.ado"))
    out, _ = run(inst, f"set debug on\nset update_oride on\nupdate ado, from({site}) into({into})\n")
    expect_in(out, "checking ado files\n", "downloading ado files to temporary area\n    downloading newcmd.ado\n",
              f"    copying ado files to {into}\n", "ado files successfully installed.",
              "The update has completed.  You should restart Orvel now.")
    assert read(os.path.join(into, "newcmd.ado")) == NEWCMD
    assert read(os.path.join(into, "update")) == "20 Dec 2017\n"
    untouched(inst)


# ---- A web site ---------------------------------------------------------------------------


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


@case
def web_site_over_loopback():
    root = os.path.join(SCRATCH, "web-root")
    # The official update directory is the maker's site and "/updates9/".
    u = ado_site(root, path="updates9/",
                 contents="20 Dec 2017 newcmd.ado\n20 Dec 2017 a#b.ado ab.ado\n",
                 files={"newcmd.ado": NEWCMD, "a#b.ado": "* hash\n"})
    # The site's word to those it offers an update.
    write(os.path.join(u, "update.msg"), "Please {bf:update} soon.\n")
    sign(u)
    server = serve(root)
    try:
        site = f"http://127.0.0.1:{server.server_address[1]}"
        env = {"ORVEL_SITE": site}
        inst = installation("web")
        home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
        out, _ = run(inst, "update query\ndisplay r(avbl_ado) == td(20dec2017)\n", env, home)
        expect_in(out, f"(contacting {site})", "New update available:    20 Dec 2017  (what's new)",
                  "Install available updates             (or type -update all-)", "\n1\n",
                  "\nComment\n    Please update soon.\n")
        # The next start-up's banner says that an update waits.
        out, _ = run(inst, "", env, home, quiet=False)
        expect_in(out, "      2.  New update available; type -update all-\n")
        # Without the question before a check, start-up (without -q, which
        # also suppresses the check) checks the maker's site, and not again
        # within update_interval days.
        start = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
        run(inst, "set update_prompt off\n", env, start)
        out, _ = run(inst, "", env, start, quiet=False)
        expect_in(out, f"Checking for updates...\n(contacting {site})\n",
                  "Click to edit automatic update checking preferences")
        out, _ = run(inst, "", env, start, quiet=False)
        expect_in(out, "Unicode is supported")
        expect_not_in(out, "Checking for updates")
        out, _ = run(inst, "update all, exit\n", env)
        expect_in(out, "installing ado files ...              complete", "All files were successfully installed.")
        assert read(base(inst, "n/newcmd.ado")) == NEWCMD
        assert read(base(inst, "a/ab.ado")) == "* hash\n"

        # A web site's index may name no other directory than the official one.
        write(os.path.join(root, "other/orvel.upd"), "1420 elsewhere/\n")
        out, _ = run(installation("web-other"), f"set debug on\nupdate from {site}/other\n", env)
        expect_in(out, f"reason 106\n{site}/other is not a valid update site\nr(610);")
        write(os.path.join(root, "off/orvel.upd"), "OFF\n")
        out, _ = run(installation("web-off"), f"update from {site}/off\n", env)
        expect_in(out, f"{site}/off is temporarily unavailable\nr(696);")
    finally:
        server.shutdown()
        server.server_close()


# The cases share nothing but the scratch folder, in which each makes its
# own installations and homes: they run side by side, since most of their time
# is the pause the program makes before it restarts after an update.
try:
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(CASES)) as pool:
        for _ in pool.map(lambda c: c(), CASES):
            pass
finally:
    shutil.rmtree(SCRATCH, ignore_errors=True)
for f in sorted(failures):
    print("FAIL:", f)
sys.exit(1 if failures else 0)
