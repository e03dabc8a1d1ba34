#include "core/temp_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/temp_names.h"

namespace {

constexpr const char* BESIDE_MARK = ".orvel-";
constexpr size_t BESIDE_MARK_LEN = 7;
constexpr size_t RANDOM_LEN = 6;  // what mkstemp fills in

struct session_lock_state {
    int fd = -1;
    std::string path;
    int32_t pid = 0;
} held;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_random_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The machine in the names of its temporaries: the first label of its
// host name (letters, digits and "-", at most HOST_TAG_MAX of them).
constexpr size_t HOST_TAG_MAX = 24;
bool is_host_char(char c) { return is_random_char(c) || c == '-'; }
const std::string& host_tag()
{
    static const std::string tag = [] {
        char h[256] = {};
        std::string t;
        if (gethostname(h, sizeof h - 1) == 0)
            for (size_t i = 0; h[i] && h[i] != '.' && t.size() < HOST_TAG_MAX; ++i) t += is_host_char(h[i]) ? h[i] : '-';
        return t.empty() ? std::string("host") : t;
    }();
    return tag;
}

// "." name ".orvel-" digits "@" host "." and six letters or digits: the
// host it names, or "" for another name; *pid gets the process number.
std::string beside_temp_host(const char* name, std::string* pid)
{
    const size_t n = strlen(name);
    if (n < 2 + BESIDE_MARK_LEN + 4 + RANDOM_LEN || name[0] != '.') return "";
    for (size_t i = n - RANDOM_LEN; i < n; ++i)
        if (!is_random_char(name[i])) return "";
    if (name[n - RANDOM_LEN - 1] != '.') return "";
    size_t at = n - RANDOM_LEN - 1;
    const size_t host_end = at;
    while (at > 0 && is_host_char(name[at - 1])) --at;
    if (at == host_end || at == 0 || name[at - 1] != '@') return "";
    const size_t host_begin = at--;
    const size_t digits_end = at;
    while (at > 0 && is_digit(name[at - 1])) --at;
    if (at == digits_end || at < 2 + BESIDE_MARK_LEN) return "";
    if (memcmp(name + at - BESIDE_MARK_LEN, BESIDE_MARK, BESIDE_MARK_LEN) != 0) return "";
    pid->assign(name + at, digits_end - at);
    return std::string(name + host_begin, host_end - host_begin);
}

// The process number of a temporary-directory name ("S", a letter, at least
// five digits, "."), or "" for another name; *letter gets the letter, *tail
// what follows the period.
std::string session_file_pid(const char* name, char* letter, const char** tail)
{
    if (name[0] != 'S' || name[1] == 0) return "";
    size_t at = 2;
    while (is_digit(name[at])) ++at;
    if (at < 2 + 5 || name[at] != '.') return "";
    *letter = name[1];
    *tail = name + at + 1;
    return std::string(name + 2, at - 2);
}

// Whether a temporary-directory name's tail is a counter as
// util_tmpfile_name writes it: six base-34 digits.
bool is_counter(const char* tail)
{
    size_t n = 0;
    for (; tail[n]; ++n)
        if (!is_digit(tail[n]) && !(tail[n] >= 'a' && tail[n] <= 'x')) return false;
    return n == RANDOM_LEN;
}

// Whether dir is the temporary directory.
bool is_temp_folder(int dir)
{
    struct stat a {}, b {};
    return tmpdir_path[0] && fstat(dir, &a) == 0 && stat(tmpdir_path, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

std::string pid_text(int32_t pid)
{
    char b[16];
    snprintf(b, sizeof b, "%05d", static_cast<int>(pid));
    return b;
}

// Whether no process of this number runs on this machine (0, the number
// of the unit tests' sessions, always runs). A process that is ending
// still runs until its parent has seen it end.
bool no_process(const std::string& pid)
{
    errno = 0;
    const long n = strtol(pid.c_str(), nullptr, 10);
    if (n <= 0 || n > INT32_MAX || errno != 0) return false;
    return kill(static_cast<pid_t>(n), 0) != 0 && errno == ESRCH;
}

// Whether name in dir is still the file open as fd.
bool same_file(int dir, const char* name, int fd)
{
    struct stat a {}, b {};
    if (fstat(fd, &a) != 0 || fstatat(dir, name, &b, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens name in dir for a lock test when it is a regular file of this
// user's: its descriptor, or -1.
int open_own(int dir, const char* name)
{
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

// Takes the lock of name in dir when nobody holds it: the descriptor that
// holds it, still the file at name, or -1 (held, no locks here, gone).
// With writer_gone (the process that made it no longer runs) a lock still
// held is no owner's: a process that inherited the descriptor, or one
// that had not let it go as it ended, never renames the file.
int lock_abandoned(int dir, const char* name, bool writer_gone = false)
{
    const int fd = open_own(dir, name);
    if (fd < 0) return -1;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if ((!free && !writer_gone) || !same_file(dir, name, fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

void unlink_own(int dir, const char* name)
{
    struct stat st {};
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
        unlinkat(dir, name, 0);
}

// A folder of the session's own (its copies of web files, the work folder
// of an update with what it unpacked): what it holds goes, folders within
// it too, then the folder. Nothing is followed out of it: a link inside is
// removed as a link, and a tree deeper than any the programs make is left.
void remove_own_folder(int dir, const char* name, int depth = 0)
{
    if (depth > 32) return;
    const int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return;
    struct stat st {};
    if (fstat(sub, &st) != 0 || st.st_uid != geteuid()) {
        close(sub);
        return;
    }
    const int listing = dup(sub);
    if (DIR* d = listing >= 0 ? fdopendir(listing) : nullptr) {
        std::vector<std::string> inside;
        while (const dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) inside.emplace_back(e->d_name);
        closedir(d);
        for (const std::string& n : inside) {
            struct stat in {};
            if (fstatat(sub, n.c_str(), &in, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(in.st_mode)) remove_own_folder(sub, n.c_str(), depth + 1);
            else if (S_ISLNK(in.st_mode) && in.st_uid == geteuid()) unlinkat(sub, n.c_str(), 0);
            else unlink_own(sub, n.c_str());
        }
    } else if (listing >= 0) {
        close(listing);
    }
    close(sub);
    unlinkat(dir, name, AT_REMOVEDIR);
}

std::vector<std::string> folder_names(int dir)
{
    std::vector<std::string> names;
    const int fd = dup(dir);
    if (fd < 0) return names;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return names;
    }
    while (const dirent* e = readdir(d))
        if (e->d_name[0] == '.' || e->d_name[0] == 'S') names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

// Removes the files of the session numbered pid among names, but for its
// lock (which the caller removes last, while it holds it).
void remove_session_files(int dir, const std::vector<std::string>& names, const std::string& pid)
{
    for (const std::string& n : names) {
        char letter = 0;
        const char* tail = nullptr;
        if (session_file_pid(n.c_str(), &letter, &tail) != pid) continue;
        if (letter == TEMP_LOCK_LETTER && strcmp(tail, "000000") == 0) continue;
        struct stat st {};
        if (fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) remove_own_folder(dir, n.c_str());
        else unlink_own(dir, n.c_str());
    }
}

}  // namespace

std::string temp_beside_template(const std::string& folder, const std::string& base)
{
    return folder + "." + base + BESIDE_MARK + pid_text(static_cast<int32_t>(getpid())) + "@" + host_tag() + ".XXXXXX";
}

int temp_lock_new(int fd, const char* name, int* lock_fd)
{
    *lock_fd = -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Held: a sweep opened the new file before it was locked, and
        // removes it. Any other failure: this file system keeps no locks,
        // and no sweep can take the file either.
        if (errno != EWOULDBLOCK) return 0;
        errno = EAGAIN;
        return -1;
    }
    // A sweep may have locked, removed and let go of it in between.
    if (!same_file(AT_FDCWD, name, fd)) {
        errno = EAGAIN;
        return -1;
    }
    // The lock belongs to the open file, which this second descriptor keeps
    // open whatever the writer does with its own.
    *lock_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return *lock_fd >= 0 ? 0 : -1;
}

void temp_session_lock_take()
{
    if (process_number <= 0) return;
    char name[4300];
    util_tmpfile_name(name, TEMP_LOCK_LETTER, 0);
    if (held.fd >= 0) {
        if (held.path == name && held.pid == process_number) return;
        close(held.fd);
        held.fd = -1;
    }
    const std::string pid = pid_text(process_number);
    const char* base = strrchr(name, '/') + 1;
    const int dir = open(tmpdir_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = openat(dir, base, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) break;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
            close(fd);
            break;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!same_file(dir, base, fd)) {
                close(fd);
                continue;
            }
            // Alone with this number: what is here under it was left by an
            // earlier process that had it, before this one makes its own.
            remove_session_files(dir, folder_names(dir), pid);
            flock(fd, LOCK_SH);
        } else if (errno == EWOULDBLOCK) {
            // A sweep holds it for a moment, or a session of another
            // machine with the same number shares it.
            if (flock(fd, LOCK_SH) != 0) {
                close(fd);
                break;
            }
        }
        // Between the lock's change a sweep may have taken the file.
        if (!same_file(dir, base, fd)) {
            close(fd);
            continue;
        }
        held.fd = fd;
        held.path = name;
        held.pid = process_number;
        break;
    }
    close(dir);
}

void temp_session_lock_drop()
{
    if (held.fd < 0) return;
    // Nothing of the session's outlives its lock (a file still open, such
    // as a graph window's record, among them): no sweep would know whose
    // it was.
    util_tmpfiles_remove_own();
    unlink(held.path.c_str());
    close(held.fd);
    held.fd = -1;
    held.path.clear();
}

void temp_leftovers_sweep(const std::string& folder)
{
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    const std::vector<std::string> names = folder_names(dir);
    std::vector<std::string> locked, unlocked;  // session numbers with a lock here, and without
    for (const std::string& n : names) {
        std::string writer;
        const std::string host = beside_temp_host(n.c_str(), &writer);
        if (!host.empty()) {
            // Another machine's is left to it: a folder shared without a
            // lock service would show its live writer's lock as free here.
            if (host != host_tag()) continue;
            const int fd = lock_abandoned(dir, n.c_str(), no_process(writer));
            if (fd < 0) continue;
            unlinkat(dir, n.c_str(), 0);
            close(fd);
            continue;
        }
        char letter = 0;
        const char* tail = nullptr;
        const std::string pid = session_file_pid(n.c_str(), &letter, &tail);
        if (pid.empty()) continue;
        if (letter != TEMP_LOCK_LETTER || strcmp(tail, "000000") != 0) {
            if (is_counter(tail)) unlocked.push_back(pid);
            continue;
        }
        locked.push_back(pid);
        // The lock is let go only when the last process holding it ends:
        // then nothing of that session runs, on any machine.
        const int fd = lock_abandoned(dir, n.c_str());
        if (fd < 0) continue;
        remove_session_files(dir, names, pid);
        unlinkat(dir, n.c_str(), 0);
        close(fd);
    }
    // Files of a session with no lock in the temporary directory: a
    // session takes its lock before it makes its first file there and lets
    // it go after its last is gone, so they are what one left when it ended
    // without removing them (or the lock was taken away from under it).
    // They go once no process of their number runs here. (In another
    // folder a name of that form may be the user's own file.)
    if (!is_temp_folder(dir)) unlocked.clear();
    std::sort(unlocked.begin(), unlocked.end());
    unlocked.erase(std::unique(unlocked.begin(), unlocked.end()), unlocked.end());
    for (const std::string& pid : unlocked)
        if (std::find(locked.begin(), locked.end(), pid) == locked.end() && no_process(pid))
            remove_session_files(dir, names, pid);
    close(dir);
}
