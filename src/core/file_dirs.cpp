/*
 * Wraps the POSIX directory calls in plain return codes, and builds on them a write probe and an
 * installation lock. file_dir_lock probes with file_dir_writable, makes the path when asked, then
 * creates the lock file. The lock is nothing but that file, so it outlives the process until it is
 * erased. The iterator is a heap object that file_dir_open makes and file_dir_close frees.
 */
#include "core/file_dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/file_door.h"
#include "core/file_txt.h"
#include "core/io_full.h"
#include "core/output.h"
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
    // The mask would clear bits of the mode (077 would turn 0755 into 0700), so it is 0 for this
    // one call and put back whether or not mkdir succeeds.
    const mode_t saved = umask(0);
    const int rc = mkdir(p.c_str(), 0755);
    umask(saved);
    return rc == 0 ? 0 : 1;
}

// Climbs until a mkdir succeeds or a parent already exists, then makes each level on the way back.
// For "a/b/c" with only "a" there, "a/b/c" fails, "a/b" is made, then "a/b/c". A path that already
// exists in full gives 1, since mkdir refuses a taken name.
int file_mkdir_parents(const char* path, int is_public)
{
    if (!path || !*path) return 1;
    if (file_mkdir(path, is_public) == 0) return 0;
    std::string p = without_slash(path);
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return 1;
    const std::string parent = p.substr(0, slash);
    if (file_mkdir_parents(parent.c_str(), is_public) != 0 && !file_dir_exists(parent.c_str())) return 1;
    return file_mkdir(path, is_public);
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
    // A copy of the entry's name, since readdir may reuse its own buffer; file_dir_next hands out
    // a pointer into it.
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

// Read permission counts too: a directory that opendir refuses gives 0.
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
    // One byte is held back from getcwd for the slash: "/home/u" takes 7 characters, the slash and
    // the terminator, so size must be at least 9.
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
    // The text moves first, terminator included, and by memmove because the ranges can overlap;
    // the prefix then fills the gap. With "/w/" and "x.txt" the buffer needs 3 + 5 + 1 = 9 bytes.
    std::memmove(buf + a, buf, b + 1);
    std::memcpy(buf, cwd, a);
    return 0;
}

namespace {

std::string in_dir(const char* dir, const char* name)
{
    std::string p = dir ? dir : "";
    if (p.empty()) p = ".";
    if (p.back() != '/') p += '/';
    return p + name;
}

// Line by line, so that each line is one piece of output.
void error_text(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        nl = nl == std::string::npos ? text.size() : nl + 1;
        out_text(text.substr(at, nl - at).c_str());
        at = nl;
    }
}

}  // namespace

int32_t file_dir_writable(const char* dir, int noisy)
{
    // Taken names are skipped; the first free one settles the answer, whether its write works or
    // not. With all 499 taken the result is 603.
    for (int n = 1; n <= 499; ++n) {
        const std::string name = in_dir(dir, ("empty" + std::to_string(n)).c_str());
        if (file_exists(name.c_str())) continue;
        file_txt s;
        if (file_txt_open(&s, name.c_str(), FTXT_WRITE, 0)) break;
        const int wrote = file_txt_puts(&s, name.c_str());
        file_txt_close(&s);
        unlink(name.c_str());
        if (wrote == 0) return 0;
        break;
    }
    if (noisy) error_text(std::string("cannot write in directory ") + (dir ? dir : "") + "\n");
    return 603;
}

int32_t file_dir_lock(const char* dir, int create)
{
    if (!create) {
        if (int32_t rc = file_dir_writable(dir, 1)) return rc;
    } else if (file_dir_writable(dir, 0) != 0) {
        // With every missing folder of its path, as an installation into
        // a folder that is not there yet needs.
        file_mkdir_parents(dir, 1);
        // The outcome of making the folders is not tested: this second probe decides, and only it
        // prints the message.
        if (int32_t rc = file_dir_writable(dir, 1)) return rc;
    }
    // Created exclusively: testing for the lock and then making it would
    // let two installers both through.
    const std::string lock = in_dir(dir, "locked");
    // Readable by all whatever the mask: 022 gives 0644, and 077 gives 0600 | 0444 = 0644. The
    // mask is 0 around open so that exactly this mode is set.
    const mode_t mode = (0666 & ~static_cast<mode_t>(file_saved_umask)) | 0444;
    const mode_t saved = umask(0);
    const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    const int err = errno;
    umask(saved);
    if (fd < 0 && err == EEXIST) {
        error_text(std::string("directory ") + (dir ? dir : "") + " is\n" +
                   "being updated by another user or process\n\ntry again later\n\n"
                   "if another process or user could not possibly be updating the directory,\n"
                   "then perhaps your computer crashed in the midst of an installation in the\n"
                   "past -- erase the file " + lock + "\n");
        return 689;
    }
    if (fd < 0) return file_error(603, lock.c_str());
    const int32_t wrote = io_write_full(fd, "locked", 6);
    file_close(fd);
    if (wrote != 6) {
        // A lock left behind by this failure would turn later installers away with 689.
        unlink(lock.c_str());
        return file_error(693, lock.c_str());
    }
    return 0;
}

// For the holder only: the file goes without a test of who made it, so a caller that got 689 must
// not call this.
void file_dir_unlock(const char* dir) { unlink(in_dir(dir, "locked").c_str()); }
