// A test process sealed from the machine's user: a scratch folder of its own
// as HOME and as every configuration, data, cache and state folder, its
// tmp/ the temporary folder of the program and of everything the process
// starts (ORVELTMP, TMPDIR, and GoogleTest's TEST_TMPDIR), the environment
// variables that the program reads as settings removed (the ado-path, the
// Trelm libraries, proxies, the documents folder), the locale and the shell
// those of the expected outputs, and PATH without the folders of the user's
// home (profiles are looked for along PATH). Nothing the user keeps
// (preferences, profile.do, history, personal ado-files) is then found, and
// the program's temporary files, whose names other processes and leftovers
// of other runs would take in a shared folder, are the session's alone.
//
// The unit-test main, the transcript runner and the fuzz harness call it
// before the engine reads anything; the shell runners do the same in
// tests/sealed_home.bash, the terminal tests in tests/cli/terminal.py, and
// ctest gives every test a home of its own too (orvel_seal_tests).
#pragma once
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sealed_home_detail {

// Whether dir lies in home (home itself included); never for the root.
inline bool inside(const std::string& dir, const std::string& home)
{
    if (home.empty() || home == "/") return false;
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    return dir.compare(0, h.size(), h) == 0 && (dir.size() == h.size() || dir[h.size()] == '/');
}

// PATH less the folders under the user's home: the one HOME named when the
// process started and the one the password database names.
inline void strip_path()
{
    static const std::string first_home = getenv("HOME") ? getenv("HOME") : "";
    const passwd* pw = getpwuid(getuid());
    const std::string account_home = pw && pw->pw_dir ? pw->pw_dir : "";
    const char* path = getenv("PATH");
    if (!path) return;
    std::string kept;
    const std::string all = path;
    for (size_t pos = 0; pos <= all.size();) {
        size_t end = all.find(':', pos);
        if (end == std::string::npos) end = all.size();
        const std::string dir = all.substr(pos, end - pos);
        if (!dir.empty() && !inside(dir, first_home) && !inside(dir, account_home)) {
            if (!kept.empty()) kept += ':';
            kept += dir;
        }
        pos = end + 1;
    }
    setenv("PATH", kept.empty() ? "/usr/bin:/bin" : kept.c_str(), 1);
}

inline int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Drops every ORVEL_ and ODBC variable but for those named in ORVEL_SEAL_KEEP
// (the test set them itself) and ORVEL_BLESS (read only by the runners).
inline void drop_own_settings()
{
    const char* k = getenv("ORVEL_SEAL_KEEP");
    const std::string keep = " " + std::string(k ? k : "") + " ORVEL_BLESS ";
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e) {
        const char* eq = strchr(*e, '=');
        if (!eq) continue;
        std::string name(*e, static_cast<size_t>(eq - *e));
        const bool ours = name.compare(0, 6, "ORVEL_") == 0 || name == "ODBCINI" || name == "ODBCSYSINI" || name == "ODBCINSTINI";
        if (ours && keep.find(" " + name + " ") == std::string::npos) names.push_back(name);
    }
    for (const std::string& n : names) unsetenv(n.c_str());
    unsetenv("ORVEL_SEAL_KEEP");
}

}  // namespace sealed_home_detail

// The folder the homes are made in: the temporary folder the process was
// started with (under ctest the test's own, in the test's home), else /tmp.
// Taken once, before the first home is entered, so that the homes of later
// sessions are not made inside the first one's.
inline const std::string& sealed_home_base()
{
    static const std::string base = [] {
        const char* t = getenv("TMPDIR");
        std::string b = t && *t ? t : "/tmp";
        while (b.size() > 1 && b.back() == '/') b.pop_back();
        return b;
    }();
    return base;
}

// The temporary folder of a home entered by sealed_home_enter.
inline std::string sealed_home_tmp(const std::string& dir) { return dir + "/tmp"; }

// Points HOME and the XDG base folders into dir (which exists), makes tmp
// (made when missing; the home's tmp/ unless told) the process's temporary
// folder, and drops the settings the environment would give.
inline void sealed_home_enter(const std::string& dir, const std::string& tmp)
{
    sealed_home_base();
    sealed_home_detail::strip_path();
    mkdir(tmp.c_str(), 0700);
    for (const char* name : {"ORVELTMP", "TMPDIR", "TEST_TMPDIR"}) setenv(name, tmp.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir + "/.local/state").c_str(), 1);
    for (const char* name : {"S_ADO", "TRELMLIB", "XDG_DOCUMENTS_DIR", "REMOTEHOST", "DBUS_SESSION_BUS_ADDRESS", "http_proxy", "HTTP_PROXY",
                             "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "LANGUAGE", "LC_ALL",
                             "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"})
        unsetenv(name);
    sealed_home_detail::drop_own_settings();
    setenv("LANG", "C.UTF-8", 1);
    setenv("SHELL", "/bin/bash", 1);
    // The spin setting the program gives itself (src/ui/blas_spin.h).
    setenv("OPENBLAS_THREAD_TIMEOUT", "20", 1);
    // A session bus that is not there: an absent socket cannot launch a bus
    // of its own, so nothing looks for the machine's bus or starts one that
    // outlives the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir + "/.no-session-bus").c_str(), 1);
}
inline void sealed_home_enter(const std::string& dir) { sealed_home_enter(dir, sealed_home_tmp(dir)); }

// The start of the name of a scratch folder made in a test's temporary
// folder, "orvel-<what>-<pid>-", before mkdtemp's six characters: the
// process number says whose it is, so that the fixture test test-homes
// (cmake/test_homes.cmake) removes what a killed run left and keeps what a
// run still going beside it uses.
// The number has leading zeros to seven digits (the largest a process
// number can have), so that the folder's path is as long in every process.
inline std::string sealed_home_stem(const char* what)
{
    char pid[16];
    snprintf(pid, sizeof pid, "%07ld", static_cast<long>(getpid()));
    return std::string("orvel-") + what + "-" + pid + "-";
}

// A fresh folder from the mkdtemp template tmpl, entered as above (with the
// folder itself as the temporary folder when home_is_tmp); empty when none
// could be made.
inline std::string sealed_home_make_at(std::string tmpl, bool home_is_tmp)
{
    if (!mkdtemp(tmpl.data())) return "";
    sealed_home_enter(tmpl, home_is_tmp ? tmpl : sealed_home_tmp(tmpl));
    return tmpl;
}

// A fresh home orvel-<what>-<pid>-XXXXXX in the temporary folder the
// process was started with, entered as above.
inline std::string sealed_home_make(const char* what)
{
    return sealed_home_make_at(sealed_home_base() + "/" + sealed_home_stem(what) + "XXXXXX", false);
}

// Removes a folder made by sealed_home_make, with all it holds.
inline void sealed_home_remove(const std::string& dir)
{
    if (!dir.empty()) nftw(dir.c_str(), sealed_home_detail::remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}
