#include "core/file_dirs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/strutil.h"

namespace {

// The path without one trailing "/" (a lone "/" is kept).
std::string without_slash(const char* path)
{
    std::string p = path ? path : "";
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

int file_mkdir(const char* path, int is_public)
{
    const std::string p = without_slash(path);
    if (p.empty() || p == "/" || p.size() >= static_cast<size_t>(PATH_MAX_ORVEL)) return 1;
    if (!is_public) return mkdir(p.c_str(), 0777) == 0 ? 0 : 1;
    const mode_t saved = umask(0);
    const int rc = mkdir(p.c_str(), 0755);
    umask(saved);
    return rc == 0 ? 0 : 1;
}

int file_rmdir(const char* path)
{
    const std::string p = without_slash(path);
    if (p.empty() || p.size() >= static_cast<size_t>(PATH_MAX_ORVEL)) return 1;
    return rmdir(p.c_str()) == 0 ? 0 : 1;
}

struct file_dir {
    DIR* dir;
    std::string base;  // the directory, with a trailing "/"
    std::string name;
    int kind = 0;
};

file_dir* file_dir_open(const char* path)
{
    std::string p = path && *path ? path : ".";
    if (p.size() > 5286) return nullptr;
    DIR* d = opendir(p.c_str());
    if (!d) return nullptr;
    if (p.back() != '/') p += '/';
    return new file_dir{d, p, {}, 0};
}

const char* file_dir_next(file_dir* d, int kind)
{
    if (!d) return nullptr;
    while (dirent* e = readdir(d->dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (std::strlen(e->d_name) >= static_cast<size_t>(PATH_MAX_ORVEL)) continue;
        int k;
        if (e->d_type == DT_REG) {
            k = FILE_DIR_FILES;
        } else if (e->d_type == DT_DIR) {
            k = FILE_DIR_DIRS;
        } else {
            // A link or an unknown kind: what the name leads to decides.
            struct stat sb;
            const std::string full = d->base + e->d_name;
            if (stat(full.c_str(), &sb) != 0) k = FILE_DIR_OTHER;
            else k = S_ISREG(sb.st_mode) ? FILE_DIR_FILES : S_ISDIR(sb.st_mode) ? FILE_DIR_DIRS : FILE_DIR_OTHER;
        }
        if (kind != FILE_DIR_ANY && k != kind) continue;
        d->name = e->d_name;
        d->kind = k;
        return d->name.c_str();
    }
    return nullptr;
}

int file_dir_kind(const file_dir* d) { return d ? d->kind : 0; }

void file_dir_close(file_dir* d)
{
    if (!d) return;
    closedir(d->dir);
    delete d;
}

int file_dir_exists(const char* path)
{
    file_dir* d = file_dir_open(path);
    if (!d) return 0;
    file_dir_close(d);
    return 1;
}

char* path_getcwd(char* buf, size_t size)
{
    if (size == 0) return buf;
    buf[0] = '\0';
    if (size < 2 || !getcwd(buf, size - 1)) {
        buf[0] = '\0';
        return buf;
    }
    const size_t n = std::strlen(buf);
    if (n == 0 || buf[n - 1] != '/') {
        buf[n] = '/';
        buf[n + 1] = '\0';
    }
    return buf;
}

int file_make_abs_path(char* buf, size_t size)
{
    if (buf[0] == '/') return 0;
    char cwd[PATH_MAX_ORVEL + 2];
    path_getcwd(cwd, sizeof cwd);
    if (!cwd[0]) return 1;
    const size_t a = std::strlen(cwd), b = std::strlen(buf);
    if (a + b + 1 > size) return 1;
    std::memmove(buf + a, buf, b + 1);
    std::memcpy(buf, cwd, a);
    return 0;
}
