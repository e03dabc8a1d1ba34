#include "write_fence.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/sandbox.h"

namespace {

struct fence_state {
    bool armed = false;
    std::vector<std::string> dirs;
    std::string tmp;
} fence;

bool within(const std::string& path, const std::string& dir)
{
    return path.compare(0, dir.size(), dir) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

// The engine's temporary files: "S", a letter, five digits of the process
// number, a dot and a counter; and the copy of one staged beside it (a dot
// before that name, a suffix after it).
bool temp_name(const std::string& name)
{
    const std::string base = !name.empty() && name[0] == '.' ? name.substr(1) : name;
    if (base.size() < 9 || base[0] != 'S' || base[7] != '.') return false;
    for (int i = 2; i < 7; ++i)
        if (!isdigit(static_cast<unsigned char>(base[i]))) return false;
    return true;
}

[[noreturn]] void breach(const char* op, const std::string& what)
{
    write_fence_disarm();
    fprintf(stderr, "fuzz: %s of %s, outside the folders the commands may change\n", op, what.c_str());
    abort();
}

// The name as an absolute one: the folder resolved (links and ".."), the
// last part as given. Empty when the folder cannot be resolved, so that the
// call itself fails and changes nothing.
std::string resolve(int dirfd, const char* path)
{
    if (!path || !*path) return "";
    std::string p = path;
    if (p[0] != '/') {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) return "";
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, base, sizeof base - 1);
            if (n <= 0) return "";
            base[n] = 0;
        }
        p = std::string(base) + "/" + p;
    }
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    std::string folder = slash == 0 ? "/" : p.substr(0, slash);
    std::string last = p.substr(slash + 1);
    char real[PATH_MAX];
    if (last == "." || last == "..") {
        // The folder named is what changes: its own parent holds it.
        if (!realpath(p.c_str(), real)) return "";
        return real;
    }
    if (!realpath(folder.c_str(), real)) return "";
    return (strcmp(real, "/") == 0 ? "" : std::string(real)) + "/" + last;
}

void check(const char* op, int dirfd, const char* path, bool follow)
{
    if (!fence.armed) return;
    const std::string full = resolve(dirfd, path);
    if (full.empty()) return;
    bool ok = false;
    for (const std::string& d : fence.dirs)
        if (within(full, d)) ok = true;
    const size_t slash = full.rfind('/');
    if (!ok && full.substr(0, slash) == fence.tmp && temp_name(full.substr(slash + 1))) ok = true;
    if (!ok) breach(op, full);
    // A write through a link lands where the link leads.
    struct stat sb;
    char real[PATH_MAX];
    if (follow && lstat(full.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode) && realpath(full.c_str(), real)) {
        bool inside = false;
        for (const std::string& d : fence.dirs)
            if (within(real, d)) inside = true;
        if (!inside) breach(op, std::string(full) + " (a link to " + real + ")");
    }
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0; }

bool wants_mode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

long open_at(int dirfd, const char* path, int flags, mode_t mode)
{
    if (writes(flags)) check("a write", dirfd, path, true);
    return syscall(SYS_openat, dirfd, path, flags, mode);
}

// The file door's own fence (core/sandbox.h) refuses a write outside the
// scratch folder without doing it; that attempt is as much a finding.
void door_watch(const char* path) { check("a write", AT_FDCWD, path, true); }

}  // namespace

void write_fence_arm(const std::vector<std::string>& dirs, const std::string& tmp)
{
    // As the names checked are: with links and ".." resolved.
    auto real_of = [](const std::string& d) {
        char real[PATH_MAX];
        return realpath(d.c_str(), real) ? std::string(real) : d;
    };
    fence.dirs.clear();
    for (const std::string& d : dirs) fence.dirs.push_back(real_of(d));
    fence.tmp = real_of(tmp);
    fence.armed = true;
    sandbox_write_watch = door_watch;
}

void write_fence_disarm()
{
    fence.armed = false;
    sandbox_write_watch = nullptr;
}

// The C library's calls that change a folder, taken over: each checked, then
// made as the system call itself.
extern "C" {

int unlink(const char* path) noexcept
{
    check("an erase", AT_FDCWD, path, false);
    return static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    check("an erase", dirfd, path, false);
    return static_cast<int>(syscall(SYS_unlinkat, dirfd, path, flags));
}

int rmdir(const char* path) noexcept
{
    check("an erase", AT_FDCWD, path, false);
    return static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}

int remove(const char* path) noexcept
{
    check("an erase", AT_FDCWD, path, false);
    long r = syscall(SYS_unlinkat, AT_FDCWD, path, 0);
    if (r < 0 && errno == EISDIR) r = syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR);
    return static_cast<int>(r);
}

int renameat2(int from_fd, const char* from, int to_fd, const char* to, unsigned int flags) noexcept
{
    check("a rename", from_fd, from, false);
    check("a rename", to_fd, to, false);
    return static_cast<int>(syscall(SYS_renameat2, from_fd, from, to_fd, to, flags));
}

int renameat(int from_fd, const char* from, int to_fd, const char* to) noexcept { return renameat2(from_fd, from, to_fd, to, 0); }

int rename(const char* from, const char* to) noexcept { return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0); }

int linkat(int from_fd, const char* from, int to_fd, const char* to, int flags) noexcept
{
    check("a link", to_fd, to, false);
    return static_cast<int>(syscall(SYS_linkat, from_fd, from, to_fd, to, flags));
}

int link(const char* from, const char* to) noexcept { return linkat(AT_FDCWD, from, AT_FDCWD, to, 0); }

int symlinkat(const char* target, int dirfd, const char* path) noexcept
{
    check("a link", dirfd, path, false);
    return static_cast<int>(syscall(SYS_symlinkat, target, dirfd, path));
}

int symlink(const char* target, const char* path) noexcept { return symlinkat(target, AT_FDCWD, path); }

int mkdirat(int dirfd, const char* path, mode_t mode) noexcept
{
    // A folder already there is left as it is (the call fails).
    struct stat sb;
    if (fstatat(dirfd, path, &sb, AT_SYMLINK_NOFOLLOW) != 0) check("a new folder", dirfd, path, false);
    return static_cast<int>(syscall(SYS_mkdirat, dirfd, path, mode));
}

int mkdir(const char* path, mode_t mode) noexcept { return mkdirat(AT_FDCWD, path, mode); }

int truncate(const char* path, off_t length) noexcept
{
    check("a write", AT_FDCWD, path, true);
    return static_cast<int>(syscall(SYS_truncate, path, length));
}

// The mode an open call passes after its flags, read only when the flags
// ask for one (a variadic argument must be read in the call itself).
#define FENCE_MODE(flags, mode)                                   \
    mode_t mode = 0;                                              \
    if (wants_mode(flags)) {                                      \
        va_list ap;                                               \
        va_start(ap, flags);                                      \
        mode = static_cast<mode_t>(va_arg(ap, int));              \
        va_end(ap);                                               \
    }

int openat(int dirfd, const char* path, int flags, ...)
{
    FENCE_MODE(flags, mode);
    return static_cast<int>(open_at(dirfd, path, flags, mode));
}

int open(const char* path, int flags, ...)
{
    FENCE_MODE(flags, mode);
    return static_cast<int>(open_at(AT_FDCWD, path, flags, mode));
}

int open64(const char* path, int flags, ...)
{
    FENCE_MODE(flags, mode);
    return static_cast<int>(open_at(AT_FDCWD, path, flags, mode));
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    FENCE_MODE(flags, mode);
    return static_cast<int>(open_at(dirfd, path, flags, mode));
}

// The checked forms a fortified build calls.
int __open_2(const char* path, int flags) { return static_cast<int>(open_at(AT_FDCWD, path, flags, 0)); }
int __open64_2(const char* path, int flags) { return static_cast<int>(open_at(AT_FDCWD, path, flags, 0)); }
int __openat_2(int dirfd, const char* path, int flags) { return static_cast<int>(open_at(dirfd, path, flags, 0)); }
int __openat64_2(int dirfd, const char* path, int flags) { return static_cast<int>(open_at(dirfd, path, flags, 0)); }

int creat(const char* path, mode_t mode)
{
    return static_cast<int>(open_at(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode));
}

int creat64(const char* path, mode_t mode) { return creat(path, mode); }

// Streams opened for writing: checked, then the C library's own.
FILE* fopen(const char* path, const char* how)
{
    static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
    if (how && (strchr(how, 'w') || strchr(how, 'a') || strchr(how, '+'))) check("a write", AT_FDCWD, path, true);
    return real(path, how);
}

FILE* fopen64(const char* path, const char* how)
{
    static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen64"));
    if (how && (strchr(how, 'w') || strchr(how, 'a') || strchr(how, '+'))) check("a write", AT_FDCWD, path, true);
    return real(path, how);
}

}  // extern "C"
