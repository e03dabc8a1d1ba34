// A test process sealed from the machine's user: a scratch folder of its own
// as HOME and as every configuration, data, cache and state folder, the
// environment variables that the program reads as settings removed (the
// ado-path, the Trelm libraries, proxies, the documents folder), the locale
// and the shell those of the expected outputs, and PATH without the folders
// of the user's home (profiles are looked for along PATH). Nothing the user
// keeps (preferences, profile.do, history, personal ado-files) is then found.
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
#include <string>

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

}  // namespace sealed_home_detail

// Points HOME and the XDG base folders into dir (which exists) and drops
// the settings the environment would give.
inline void sealed_home_enter(const std::string& dir)
{
    sealed_home_detail::strip_path();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir + "/.local/state").c_str(), 1);
    for (const char* name : {"S_ADO", "TRELMLIB", "XDG_DOCUMENTS_DIR", "REMOTEHOST", "ORVELTMP", "http_proxy",
                             "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "LANGUAGE",
                             "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES"})
        unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    setenv("SHELL", "/bin/bash", 1);
}

// A fresh folder /tmp/orvel-<what>-XXXXXX, entered as above; empty when
// none could be made.
inline std::string sealed_home_make(const char* what)
{
    std::string tmpl = std::string("/tmp/orvel-") + what + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return "";
    sealed_home_enter(tmpl);
    return tmpl;
}

// Removes a folder made by sealed_home_make, with all it holds.
inline void sealed_home_remove(const std::string& dir)
{
    if (!dir.empty()) nftw(dir.c_str(), sealed_home_detail::remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}
