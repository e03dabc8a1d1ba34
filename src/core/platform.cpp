/*
 * Answers questions about the machine and the user's account: where the program sits, where
 * documents and application data belong, which kernel runs, whether a file can be written and
 * which file holds a font. The folder functions build on one another: plat_standard_folder picks a
 * path, util_find_folder normalises it or falls back on the installation folder, and
 * util_app_support_dir adds the program's own folder and creates it. Paths reach the caller's
 * buffer through plat_copy_out, whole or not at all. A planted kernel release stays in force until
 * it is reset.
 */
#include "core/platform.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "core/events.h"
#include "core/file_door.h"
#include "core/object_store.h"
#include "core/strutil.h"
#include "core/user_files.h"

namespace {

bool plat_copy_out(char* dst, size_t size, const std::string& text)
{
    // The terminating zero needs a byte of its own: 7 characters fit a size of 8 but not of 7. A
    // refusal leaves dst untouched.
    if (size == 0 || text.size() >= size) return false;
    memcpy(dst, text.c_str(), text.size() + 1);
    return true;
}

bool plat_is_dir(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The Documents entry of the user-dirs.dirs file: a line
// XDG_DOCUMENTS_DIR="$HOME/..." or XDG_DOCUMENTS_DIR="/...".
std::string plat_user_dirs_documents(const std::string& home)
{
    const std::string config = user_xdg_base("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return "";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    std::string found;
    static const std::string key = "XDG_DOCUMENTS_DIR=";
    // The last usable line wins, since each one overwrites found; a line that is skipped leaves an
    // earlier result standing.
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The character after $HOME must be a slash or the end, so that $HOMES/x is not taken for
        // the home. With home /home/ab, "$HOME/Docs" gives /home/ab/Docs. Other relative values
        // match neither branch and are ignored.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found;
}

std::string plat_standard_folder(uint32_t type)
{
    const std::string home = user_home();
    if (type == FOLDER_DOCS) {
        const char* env = getenv("XDG_DOCUMENTS_DIR");
        // A relative path in the environment is passed over, and the search goes on with the
        // user-dirs file.
        if (env && env[0] == '/') return env;
        std::string docs = plat_user_dirs_documents(home);
        if (!docs.empty()) return docs;
        return home.empty() ? "" : home + "/Documents";
    }
    if (type == FOLDER_ASUP) return user_xdg_base("XDG_DATA_HOME", ".local/share");
    return "";
}

std::optional<std::string> plat_planted_release;

}  // namespace

const std::string& util_bundle_folder()
{
    // The lambda runs on the first call only, so a failed lookup is cached just like a good one.
    // /opt/x/prog gives /opt/x/.
    static const std::string folder = [] {
        char buf[PATH_MAX_ORVEL];
        // readlink writes no terminating zero; the string is built from the returned length
        // instead.
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string();
        std::string path(buf, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return std::string();
        return path.substr(0, slash + 1);
    }();
    return folder;
}

int util_bundle_folder_path(char* dst, size_t size)
{
    const std::string& folder = util_bundle_folder();
    if (folder.size() < 2 || !plat_copy_out(dst, size, folder)) return 1;
    return 0;
}

int util_find_folder(char* dst, size_t size, uint32_t type, int abbreviate)
{
    if (type != FOLDER_DOCS && type != FOLDER_ASUP) return 1;
    std::string path = plat_standard_folder(type);
    if (path.empty()) {
        path = util_bundle_folder();
        if (path.empty()) return 1;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The loop above leaves a lone "/" in place, so the root already ends in a slash here and must
    // not get a second one.
    if (plat_is_dir(path) && path.back() != '/') path += '/';
    if (abbreviate) {
        char home[PATH_MAX_ORVEL] = "~";
        if (util_expand_tilde(home, 0) == 0 && home[0] != '~') {
            // With the home /home/ab, /home/ab/Documents/ becomes ~/Documents/: the first n
            // characters go and the slash after them stays.
            const size_t n = strlen(home);
            // Only a whole leading folder is the home: /home/ab does not
            // abbreviate /home/abc.
            if (n >= 3 && path.compare(0, n, home) == 0 && (path.size() == n || path[n] == '/'))
                path = "~" + path.substr(n);
        }
    }
    return plat_copy_out(dst, size, path) ? 0 : -50;
}

bool util_docs_folder(char* dst, size_t size) { return util_find_folder(dst, size, FOLDER_DOCS, 0) == 0; }

void util_app_support_dir(char* dst, size_t size)
{
    char found[PATH_MAX_ORVEL];
    std::string dir;
    if (util_find_folder(found, sizeof found, FOLDER_ASUP, 1) == 0) {
        dir = found;
        // The slash is there only when the folder exists, so it is dropped before the join to get
        // one separator in both cases.
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        dir = dir + "/" + USER_FOLDER_LEAF;
    } else {
        dir = std::string("~/.local/share/") + USER_FOLDER_LEAF;
    }
    if (!plat_copy_out(dst, size, dir)) {
        if (size) dst[0] = 0;
        return;
    }
    // The caller keeps the "~" form already in dst; a separate copy is expanded, because creating
    // the folder needs the real path.
    char expanded[PATH_MAX_ORVEL];
    if (dir.size() >= sizeof expanded) return;
    memcpy(expanded, dir.c_str(), dir.size() + 1);
    if (util_expand_tilde(expanded, 1) == 0) user_folder_make(expanded);
}

int util_os_version(int* major, int* minor, int* third)
{
    std::string release;
    if (plat_planted_release) {
        release = *plat_planted_release;
    } else {
        struct utsname u {};
        if (uname(&u) == 0) release = u.release;
    }
    int parts[3] = {0, 0, 0};
    const char* p = release.c_str();
    // Reading stops at the first character that is neither a digit nor a dot after a number:
    // "5.15.0-91" gives 5, 15, 0 and "6.1-rc3" gives 6, 1, 0.
    for (int i = 0; i < 3; ++i) {
        if (*p < '0' || *p > '9') break;
        long v = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits past the ninth significant one are read but not added, so v stays at or below
            // 999999999 and fits an int.
            if (v < 100000000) v = v * 10 + (*p - '0');
            ++p;
        }
        parts[i] = static_cast<int>(v);
        if (*p != '.') break;
        ++p;
    }
    if (major) *major = parts[0];
    if (minor) *minor = parts[1];
    if (third) *third = parts[2];
    return 1;
}

bool util_os_at_least(int major, int minor)
{
    int sys_major = 0;
    int sys_minor = 0;
    util_os_version(&sys_major, &sys_minor, nullptr);
    if (sys_major != major) return sys_major > major;
    return sys_minor >= minor;
}

void util_os_plant_release(const char* release)
{
    if (release) plat_planted_release = release;
    else plat_planted_release.reset();
}

bool util_file_readonly(const char* path)
{
    if (!file_exists(path)) return false;
    // Opened without O_CREAT or O_TRUNC, so the test neither creates the file nor alters its
    // contents.
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return true;
    close(fd);
    return false;
}

bool util_font_file_path(const char* name, char* dst, size_t size)
{
    if (!name || !*name || !FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // and then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    // The match is the closest font there is, whatever its name: it counts
    // only when one of its names is the one asked for.
    bool named = false;
    for (const char* object : {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        FcChar8* value = nullptr;
        for (int i = 0; !named && FcPatternGetString(match, object, i, &value) == FcResultMatch; ++i)
            named = strcasecmp(reinterpret_cast<const char*>(value), name) == 0;
    }
    FcChar8* file = nullptr;
    // file points into match, so the path must be copied out before match is destroyed.
    const bool ok = named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                    plat_copy_out(dst, size, reinterpret_cast<const char*>(file));
    FcPatternDestroy(match);
    return ok;
}

int32_t util_drop_scratch_rc()
{
    obj_free_type(OBJ_SCRATCH_MATRIX);
    return break_flag ? 1 : 950;
}

void util_snap_zero(double& value, const double& reference)
{
    // The sign of value is ignored but that of reference is not: 3e-17 against 2.0 becomes 0,
    // while against 0 or -2.0 it stays.
    if (std::fabs(value) < 1e-15 && reference > 1e-15) value = 0.0;
}

// With a = 3, b = 5 and c = 2 this is (6 × 5 / 2 + 1) × 0.5 = 8.0, that is 7.5 rounded up once
// truncated.
double util_scale_round(double a, double b, double c) { return ((a + a) * b / c + 1.0) * 0.5; }
