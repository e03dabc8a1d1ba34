#include "core/file_door.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/file_stage.h"
#include "core/hooks.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/temp_names.h"

uint16_t file_saved_umask = 022;

int file_is_url(const char* name)
{
    if (strlen(name) < 4) return 0;
    for (const char* p = name + 1; *p; ++p) {
        char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
        if (c == ':') return strncmp(p, "://", 3) == 0;
        return 0;
    }
    return 0;
}

int file_clean_name(const char* src, char* dst, int device)
{
    str_lcopy(dst, src, PATH_MAX_ORVEL);
    util_expand_tilde(dst, 1);
    size_t n = strlen(dst);
    if (n > 0 && dst[n - 1] == '.') dst[--n] = 0;
    if (device && n > 0 && dst[n - 1] == ':') {
        dst[n - 1] = 0;
        return 1;
    }
    return 0;
}

std::string file_local_name(const std::string& name)
{
    char path[PATH_MAX_ORVEL];
    file_clean_name(name.c_str(), path, 0);
    return path;
}

namespace {

// The local copies of URLs opened for reading: -1 free, -2 downloading,
// else the descriptor of the open copy. The copies live in a folder of
// this process's own, made new (mkdir refuses a name that is taken, by a
// file or a link), so no other user can plant a name there; it is named
// as the session's temporary files are, for a later session to recognise
// when this one was killed.
constexpr int URL_SLOTS = 10;
int url_slots[URL_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::string url_folder;
// Its name again, where a signal handler can read it without the heap.
char url_folder_fixed[PATH_MAX_ORVEL + 1];

std::string url_slot_path(int i) { return url_folder + "/W" + std::to_string(i); }

}  // namespace

int file_open_url(const char* name, uint32_t flags, char* opened_name)
{
    const bool quiet = flags & FO_QUIET;
    if (opened_name) opened_name[0] = 0;
    if (flags & (FO_WRITE | FO_APPEND)) return quiet ? -633 : -err_rc(633);
    if ((flags & FO_NOURL) || !engine_hooks.url_copy) return quiet ? -632 : -err_rc(632);
    int slot = -1;
    for (int i = 0; i < URL_SLOTS && slot < 0; ++i)
        if (url_slots[i] == -1) slot = i;
    if (slot < 0) return -err_rc(681);
    if (url_folder.empty()) {
        char made[4300];
        std::string templ;
        for (int64_t counter = 1; counter < 1000 && templ.empty(); ++counter) {
            util_tmpfile_name(made, 'W', counter);
            if (mkdir(made, 0700) == 0) templ = made;
            else if (errno != EEXIST) return quiet ? -603 : -file_error(603, made);
        }
        if (templ.empty()) return quiet ? -603 : -file_error(603, made);
        url_folder = templ;
        // A name too long for the fixed copy is left to the normal ending.
        if (templ.size() < sizeof url_folder_fixed) memcpy(url_folder_fixed, templ.c_str(), templ.size() + 1);
    }
    const std::string path = url_slot_path(slot);
    unlink(path.c_str());
    url_slots[slot] = -2;
    if (int32_t rc = engine_hooks.url_copy(name, path.c_str(), flags & (FO_QUIET | FO_NOCHECKSUM))) {
        url_slots[slot] = -1;
        unlink(path.c_str());
        return -rc;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        url_slots[slot] = -1;
        unlink(path.c_str());
        return -file_error(603, path.c_str());
    }
    url_slots[slot] = fd;
    if (opened_name) str_lcopy(opened_name, path.c_str(), PATH_MAX_ORVEL);
    return fd;
}

void file_url_copies_remove()
{
    for (int i = 0; i < URL_SLOTS; ++i) {
        if (url_slots[i] >= 0) close(url_slots[i]);
        if (url_slots[i] != -1 && !url_folder.empty()) unlink(url_slot_path(i).c_str());
        url_slots[i] = -1;
    }
    url_folder_fixed[0] = 0;
    if (!url_folder.empty()) rmdir(url_folder.c_str());
    url_folder.clear();
}

void file_url_copies_remove_on_signal()
{
    if (!url_folder_fixed[0]) return;
    char path[sizeof url_folder_fixed + 8];
    size_t n = 0;
    while (url_folder_fixed[n]) path[n] = url_folder_fixed[n], ++n;
    path[n] = '/';
    path[n + 1] = 'W';
    static_assert(URL_SLOTS <= 10, "one digit a slot");
    for (int i = 0; i < URL_SLOTS; ++i) {
        path[n + 2] = static_cast<char>('0' + i);
        path[n + 3] = 0;
        unlink(path);
    }
    rmdir(url_folder_fixed);
}

int file_open(char* name, uint32_t flags, char* opened_name)
{
    if (name[0] == '"') memmove(name, name + 1, strlen(name));
    if (file_is_url(name)) return file_open_url(name, flags, opened_name);
    if (opened_name) str_lcopy(opened_name, name, PATH_MAX_ORVEL);
    // Logs keep their latest output in a buffer: a file about to be read may
    // be one of them, so what they hold goes out first.
    if (!(flags & (FO_WRITE | FO_APPEND))) out_flush_logs();
    return file_open_local(name, flags);
}

namespace {
bool is_folder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder holds no bytes to read and takes none to write: every reader
// would take it for an empty or damaged file, every writer for a file it
// could not make.
int refuse_folder(const char* path, bool quiet)
{
    if (!quiet) file_error_msg(path, "is a directory");
    return -603;
}

int create_file(const char* path, uint32_t flags)
{
    int oflags = O_CREAT | O_TRUNC | O_CLOEXEC | ((flags & FO_READ) ? O_RDWR : O_WRONLY);
    const mode_t mode = file_user_mode(flags);
    if (flags & FO_PUBLIC) {
        mode_t old = umask(0);
        int fd = open(path, oflags, mode);
        umask(old);
        return fd;
    }
    return open(path, oflags, mode);
}
}  // namespace

int file_open_local(const char* name, uint32_t flags)
{
    char path[PATH_MAX_ORVEL];
    bool quiet = flags & FO_QUIET;
    if (flags & (FO_WRITE | FO_APPEND)) io_note_write();
    if (flags & FO_APPEND) {
        int rw = (flags & FO_READ) ? O_RDWR : O_WRONLY;
        if (file_clean_name(name, path, 1)) {
            if (!sandbox_may_write(path)) return quiet ? -603 : -file_error(603, path);
            const int fd = file_open_breakable(path, O_CREAT | O_TRUNC | rw);
            return fd < 0 && errno == EINTR ? -1 : fd;
        }
        if (!sandbox_may_write(path)) return quiet ? -603 : -file_error(603, path);
        if (is_folder(path)) return refuse_folder(path, quiet);
        int fd = file_open_breakable(path, O_APPEND | rw);
        if (fd >= 0) return fd;
        if (errno == EINTR) return -1;
        if (!quiet) file_error(698, path);
        fd = create_file(path, flags);
        if (fd < 0) {
            if (!quiet) file_error_msg(path, "could not be opened");
            return -603;
        }
        return fd;
    }
    if (flags & FO_WRITE) {
        int device = file_clean_name(name, path, (flags & FO_DEVICE) != 0);
        if (!sandbox_may_write(path)) return quiet ? -603 : -file_error(603, path);
        // What is replaced is what the name leads to: the file a link
        // names (the link stays), or a device or FIFO, which is written in
        // place and never erased.
        file_dest dest;
        if (!device && file_dest_find(path, &dest) != 0) return quiet ? -603 : -file_error(603, path);
        if (!device && dest.is_dir) return refuse_folder(path, quiet);
        const char* target = device ? path : dest.path.c_str();
        if (!device && !(flags & FO_NOEXIST)) {
            if (dest.exists && !(flags & FO_REPLACE)) {
                if (!quiet) file_error_msg(path, "already exists");
                return -602;
            }
            if (!dest.exists && (flags & FO_REPLACE) && !quiet) file_error(698, path);
        }
        if (!device && dest.in_place) {
            if (sandbox_on()) return quiet ? -603 : -file_error(603, path);
            const int fd = file_open_in_place(dest.path, (flags & FO_READ) != 0);
            if (fd < 0 && errno == EINTR) return -1;
            if (fd < 0) return quiet ? -603 : -file_error(603, path);
            return fd;
        }
        if (!device && dest.exists && (flags & FO_REPLACE)) {
            if (!sandbox_may_write(target)) return quiet ? -603 : -file_error(603, path);
            int32_t r = file_erase(target, !quiet);
            if (r) return -r;
        }
        int fd = create_file(target, flags);
        if (fd < 0) {
            if (!quiet) file_error(603, path);
            return -603;
        }
        return fd;
    }
    file_clean_name(name, path, (flags & FO_DEVICE) != 0);
    if (!sandbox_may_read(path)) return quiet ? -601 : -file_error(601, path);
    int fd = file_open_breakable(path, O_RDONLY);
    // The search bit: a relative name not found here is looked for where
    // profiles are.
    if (fd < 0 && errno != EINTR && (flags & FO_SEARCH) && path[0] != '.' && path[0] != '/' && path[0] != '\\' &&
        path[0] && path[1] != ':') {
        std::string found;
        if (path_find_profile(path, 0, &found) && sandbox_may_read(found.c_str())) fd = file_open_breakable(found.c_str(), O_RDONLY);
    }
    // Break while the open waited (a FIFO that no one writes): the
    // command ends with Break, not with a file that is there called absent.
    if (fd < 0 && errno == EINTR) return -1;
    if (fd < 0) {
        if (!quiet) file_error(601, path);
        return -601;
    }
    // A folder opens for reading but holds no bytes: every reader would
    // take it for an empty or damaged file.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return refuse_folder(path, quiet);
    }
    return fd;
}

int file_open_raw(const char* name, uint32_t flags)
{
    char path[PATH_MAX_ORVEL];
    if (file_clean_name(name, path, 1)) return -1;
    if (!((flags & FO_WRITE) ? sandbox_may_write(path) : sandbox_may_read(path))) return -1;
    if (flags & FO_WRITE) io_note_write();
    int fd = file_open_breakable(path, (flags & FO_WRITE) ? O_RDWR : O_RDONLY);
    return fd < 0 ? -1 : fd;
}

int file_close(int fd)
{
    for (int i = 0; i < URL_SLOTS; ++i) {
        if (url_slots[i] != fd || fd < 0) continue;
        const int r = close(fd);
        unlink(url_slot_path(i).c_str());
        url_slots[i] = -1;
        return r;
    }
    return close(fd);
}

int file_exists(const char* path)
{
    // Without waiting for a writer when the name is a FIFO.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;
    close(fd);
    return 1;
}

int file_writable(const char* path)
{
    // A FIFO without a reader cannot be opened for writing without waiting
    // for one; its permissions answer instead.
    struct stat st;
    if (stat(path, &st) == 0 && S_ISFIFO(st.st_mode)) return access(path, W_OK) == 0;
    int fd = open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;
    close(fd);
    return 1;
}

int32_t file_erase(const char* path, int noisy)
{
    if (!sandbox_may_write(path) || !file_writable(path)) return noisy ? file_error(608, path) : 608;
    if (unlink(path) == 0) return 0;
    if (noisy) {
        out_level = OUT_ERROR;
        out_sync_class();
        out_ovtx("{p 0 4 2}\n");
        out_ovtx("file ");
        out_text(path);
        out_ovtx(" cannot be modified or erased;\n");
        out_ovtx("likely cause is read-only\n");
        out_ovtx("directory or file\n");
        out_ovtx("{p_end}\n");
    }
    return 608;
}

int32_t file_erase_named(const char* name)
{
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, name[0] == '"' ? name + 1 : name, sizeof path);
    if (util_expand_tilde(path, 1)) return err_rc(198);
    if (file_is_url(path)) return file_error(608, path);
    std::string full = path;
    if (full.empty()) return file_error(601, path);
    if (full[0] != '/') {
        char cwd[PATH_MAX_ORVEL];
        if (!getcwd(cwd, sizeof cwd)) return file_error(601, path);
        full = std::string(cwd) + "/" + full;
        if (full.size() >= static_cast<size_t>(PATH_MAX_ORVEL)) return err_rc(198);
    }

    // The name itself is looked at, not what a link points to.
    struct stat sb;
    if (lstat(full.c_str(), &sb) != 0) return file_error(601, full.c_str());
    if (!sandbox_may_write(full.c_str())) return file_error(608, full.c_str());
    if (S_ISDIR(sb.st_mode)) {
        out_level_scope lvl(OUT_ERROR);
        file_error_msg(full.c_str(), "is a directory; only files can be erased");
        return 608;
    }
    if (S_ISREG(sb.st_mode)) return file_erase(full.c_str(), 1);
    // A link, pipe, socket or device node: the name goes, the thing stays.
    if (unlink(full.c_str()) == 0) return 0;
    return file_error(608, full.c_str());
}

namespace {
uint8_t write_failed = 0;
}

int file_write_sticky(int fd, const void* data, int32_t length)
{
    if (write_failed) return 1;
    if (io_write_full(fd, data, length) != length) {
        write_failed = 1;
        return 1;
    }
    return 0;
}

void file_write_sticky_reset() { write_failed = 0; }

int file_write_sticky_failed() { return write_failed; }
