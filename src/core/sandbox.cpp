/*
 * Confines file writes and reads to one folder while a sandbox is set. sandbox_set stores the
 * folder's resolved path in sandbox_dir, and an empty sandbox_dir turns both checks off.
 * sandbox_may_write resolves the target's folder the same way, so the two paths can be compared as
 * text, while sandbox_may_read looks at the file's type alone.
 */
#include "core/sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

char sandbox_dir[4096];
void (*sandbox_write_watch)(const char* path);
bool sandbox_java_allowed = false;

int sandbox_set(const char* dir)
{
    if (!dir || !*dir) {
        sandbox_dir[0] = 0;
        return 0;
    }
    char real[PATH_MAX];
    struct stat sb;
    if (!realpath(dir, real) || stat(real, &sb) != 0 || !S_ISDIR(sb.st_mode)) return 1;
    if (strlen(real) >= sizeof sandbox_dir) return 1;
    strcpy(sandbox_dir, real);
    return 0;
}

bool sandbox_may_write(const char* path)
{
    if (!sandbox_on()) return true;
    if (sandbox_write_watch) sandbox_write_watch(path);
    // The folder is resolved (links and "..") and must be the sandbox or
    // lie below it; the last part of the name may not be a link.
    std::string p = path;
    if (p.empty()) return false;
    if (p[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        p = std::string(cwd) + "/" + p;
    }
    size_t slash = p.rfind('/');
    std::string folder = slash == 0 ? "/" : p.substr(0, slash);
    std::string base = p.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") return false;
    char real[PATH_MAX];
    if (!realpath(folder.c_str(), real)) return false;
    size_t n = strlen(sandbox_dir);
    // The byte after the prefix must end the path or be a slash: with /tmp/box as the sandbox,
    // /tmp/box/a passes and /tmp/boxes does not.
    if (strncmp(real, sandbox_dir, n) != 0 || (real[n] != 0 && real[n] != '/')) return false;
    struct stat sb;
    std::string full = std::string(real) + "/" + base;
    return !(lstat(full.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode));
}

bool sandbox_may_read(const char* path)
{
    if (!sandbox_on()) return true;
    struct stat sb;
    if (stat(path, &sb) != 0) return true;
    return S_ISREG(sb.st_mode);
}
