// Names of the files the dataset-file commands read and write.
#include "fileio/file_names.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/files.h"
#include "core/strutil.h"

namespace {

bool ends_component(char c) { return c == '/' || c == ':' || c == '\\'; }

// Whether the last component of path has an extension.
bool has_ext(const char* path)
{
    // Scans backwards and stops at index 1, so a dot that opens the whole string does not count:
    // ".csv" alone has no extension. In "a.b/data" the scan meets the slash before the dot and
    // answers false.
    for (size_t i = strlen(path); i-- > 1;) {
        if (path[i] == '.') return true;
        if (ends_component(path[i])) return false;
    }
    return false;
}

}  // namespace

void fio_default_ext(char* path, size_t size, const char* ext)
{
    if (has_ext(path)) return;
    const size_t len = strlen(path);
    // The strict comparison leaves room for the ending null: "data" with ".csv" needs a size of at
    // least 9. A name that would not fit is left unchanged, and the caller is not told.
    if (len + strlen(ext) < size) memcpy(path + len, ext, strlen(ext) + 1);
}

void fio_path_with_ext(const char* given, const char* ext, int absolute, char* dst)
{
    std::string p = given;
    if (!p.empty() && p[0] == '"') p.erase(0, 1);
    if (absolute && !p.empty() && p[0] != '/' && p[0] != '~' && !file_is_url(p.c_str())) {
        char cwd[PATH_MAX_ORVEL];
        // When getcwd fails the name stays relative, and the extension rule below still applies to
        // it.
        if (getcwd(cwd, sizeof cwd)) {
            std::string dir = cwd;
            if (dir.empty() || dir.back() != '/') dir += '/';
            p = dir + p;
        }
    }
    const size_t slash = p.find_last_of('/');
    const std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    const bool dotted = last.find('.') != std::string::npos || (!p.empty() && p.back() == ':');
    if (!dotted && !p.empty()) p += std::string(".") + ext;
    str_lcopy(dst, p.c_str(), PATH_MAX_ORVEL);
}
