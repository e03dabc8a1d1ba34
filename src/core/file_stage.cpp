#include "core/file_stage.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "core/file_door.h"
#include "core/io_full.h"
#include "core/temp_leftovers.h"
#include "core/temp_names.h"

mode_t file_user_mode(uint32_t flags)
{
    mode_t mode = (flags & FO_EXEC) ? 0777 : 0666;
    mode &= static_cast<mode_t>(~file_saved_umask);
    if (flags & FO_PUBLIC) mode |= (flags & FO_EXEC) ? 0555 : 0444;
    return mode;
}

namespace {

constexpr int STAGE_MAX_LINKS = 40;
// The part of a target's name its temporary repeats: enough to tell whose
// it is, short enough that the temporary's name stays a legal one.
// (The temporary adds up to 47 bytes: the process and the machine.)
constexpr size_t STAGE_NAME_KEPT = 200;

// The temporaries being written, for a signal that ends the process to
// remove: a slot is 0 free, 1 being claimed or emptied, 2 holding a name,
// changed only by compare-and-swap. The name is made in its slot (the
// random part written into the slot before the file is created), so that
// whichever thread a signal lands on finds every file created. Past the
// slots a temporary is still written, only not removed at such a signal.
// Each also keeps the descriptor that holds the temporary's lock, which
// tells a sweep of the folder that its writer lives.
constexpr int LIVE_TEMPS = 64;
struct live_temp {
    std::atomic<int> state{0};
    int lock_fd = -1;
    char name[PATH_MAX];
};
live_temp live_temps[LIVE_TEMPS];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");
// The locks of the temporaries past the slots.
std::mutex unslotted_mutex;
std::vector<std::pair<std::string, int>> unslotted_locks;

// A sweep of the folder can take a temporary in the moment between its
// creation and its lock; another name is then made.
constexpr int CREATE_ATTEMPTS = 100;

// Creates the temporary of template name (ending in XXXXXX) through a slot,
// locked: the descriptor or -1 with errno, *made the name.
int live_temp_create_slotted(live_temp& t, const std::string& name, std::string* made)
{
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        memcpy(t.name, name.c_str(), name.size() + 1);
        t.state.store(2);
        const int fd = mkostemp(t.name, O_CLOEXEC);
        if (fd < 0) break;
        int lock_fd = -1;
        if (temp_lock_new(fd, t.name, &lock_fd) == 0) {
            t.lock_fd = lock_fd;
            *made = t.name;
            return fd;
        }
        const int saved = errno;
        close(fd);
        t.state.store(1);
        if (saved == EMFILE || saved == ENFILE) {
            // No descriptor for the lock: the new file is no one's.
            unlink(t.name);
            errno = saved;
            break;
        }
    }
    const int saved = errno;
    t.state.store(0);
    errno = saved;
    return -1;
}

int live_temp_create(const std::string& name, std::string* made)
{
    if (name.size() < PATH_MAX) {
        for (live_temp& t : live_temps) {
            int free_slot = 0;
            if (t.state.compare_exchange_strong(free_slot, 1)) return live_temp_create_slotted(t, name, made);
        }
    }
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        std::string unguarded = name;
        const int fd = mkostemp(unguarded.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        int lock_fd = -1;
        if (temp_lock_new(fd, unguarded.c_str(), &lock_fd) == 0) {
            if (lock_fd >= 0) {
                std::lock_guard<std::mutex> hold(unslotted_mutex);
                unslotted_locks.emplace_back(unguarded, lock_fd);
            }
            *made = unguarded;
            return fd;
        }
        const int saved = errno;
        close(fd);
        if (saved == EMFILE || saved == ENFILE) {
            unlink(unguarded.c_str());
            errno = saved;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Forgets a temporary that is renamed or removed, and lets its lock go.
void live_temp_drop(const char* name)
{
    for (live_temp& t : live_temps) {
        int held = 2;
        if (!t.state.compare_exchange_strong(held, 1)) continue;
        if (strcmp(t.name, name) == 0) {
            if (t.lock_fd >= 0) close(t.lock_fd);
            t.lock_fd = -1;
            t.state.store(0);
            return;
        }
        t.state.store(2);
    }
    std::lock_guard<std::mutex> hold(unslotted_mutex);
    for (size_t i = 0; i < unslotted_locks.size(); ++i) {
        if (unslotted_locks[i].first != name) continue;
        close(unslotted_locks[i].second);
        unslotted_locks.erase(unslotted_locks.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// The process that set the guard: a child between fork and exec keeps its
// copy of the slots, and must not remove what its parent writes.
pid_t guard_owner = 0;

// SIGTERM or SIGHUP: the temporaries go, as a Break leaves none, the ones
// beside the files being written and the session's own in the temporary
// directory, and the signal then ends the process as it would have.
void on_ending_signal(int sig)
{
    const int saved = errno;
    if (getpid() == guard_owner) {
        for (live_temp& t : live_temps)
            if (t.state.load() == 2) unlink(t.name);
        util_tmpfiles_remove_own();
        file_url_copies_remove_on_signal();
    }
    errno = saved;
    signal(sig, SIG_DFL);
    raise(sig);
}

std::string folder_part(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

// Moves a finished file to its name without replacing a file that appeared
// there after the writer looked: 0, 1 when the name is taken, -1 on other
// failures. A file system without the no-replace rename links instead (a
// link refuses a taken name too), and one without links renames.
int rename_no_replace(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) return 1;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    if (errno == EEXIST) return 1;
    return rename(from, to) == 0 ? 0 : -1;
}

}  // namespace

int file_dest_find(const char* name, file_dest* dest)
{
    std::string p = name;
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) {
            // A name the system cannot take is no new file: writing it
            // would fail only at the rename, after the whole file.
            if (errno == ENAMETOOLONG) return -1;
            *dest = file_dest{};
            dest->path = p;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            dest->path = p;
            dest->exists = true;
            dest->is_dir = S_ISDIR(st.st_mode);
            dest->in_place = !S_ISREG(st.st_mode) && !dest->is_dir;
            return 0;
        }
        if (links == STAGE_MAX_LINKS) {
            errno = ELOOP;
            return -1;
        }
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) return -1;
        if (static_cast<size_t>(n) >= buf.size()) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::string to(buf.data(), static_cast<size_t>(n));
        if (to.empty()) {
            errno = ENOENT;
            return -1;
        }
        p = to[0] == '/' ? to : folder_part(p) + to;
        if (p.size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
    }
}

int file_temp_beside(const std::string& path, std::string* temp)
{
    const std::string folder = folder_part(path);
    std::string base = path.substr(folder.size());
    if (base.size() > STAGE_NAME_KEPT) base.resize(STAGE_NAME_KEPT);
    // What dead writers left here goes before this one adds its own.
    temp_leftovers_sweep(folder);
    const std::string name = temp_beside_template(folder, base);
    std::string made;
    const int fd = live_temp_create(name, &made);
    if (fd >= 0) *temp = made;
    return fd;
}

void file_temp_remove(const std::string& temp)
{
    const int saved = errno;
    unlink(temp.c_str());
    live_temp_drop(temp.c_str());
    errno = saved;
}

void file_temp_guard_signals()
{
    guard_owner = getpid();
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the process was started to ignore stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

void file_size_limit_fails_writes()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
}

int file_temp_commit(int fd, const std::string& temp, const std::string& path, mode_t mode, bool no_replace)
{
    bool ok = true;
    if (fd >= 0) {
        // The mode is a courtesy: a file system that keeps none still takes
        // the file.
        fchmod(fd, mode);
        ok = close(fd) == 0;
    } else {
        chmod(temp.c_str(), mode);
    }
    int r = -1;
    if (ok) r = no_replace ? rename_no_replace(temp.c_str(), path.c_str()) : (rename(temp.c_str(), path.c_str()) == 0 ? 0 : -1);
    if (r != 0) file_temp_remove(temp);
    else live_temp_drop(temp.c_str());
    return r;
}

namespace {

// A wait of the door ran out or a signal cut it short: the interface runs
// (a Ctrl-C or the Break button becomes a Break there). True on a Break.
bool door_broken_off()
{
    util_pump_waiting();
    return break_flag != 0;
}

// A FIFO is opened without waiting in open(2), where no Break reaches:
// for reading the open succeeds at once and the wait for the writer is
// made in poll(2) until bytes come or the writer has come and gone (what a
// waiting open then read would see); for writing the open is tried again
// every IO_WAIT_MS while there is no reader (ENXIO). The descriptor is
// made blocking again before it is handed over.
int open_fifo(const char* path, int oflags)
{
    const int access = oflags & O_ACCMODE;
    for (;;) {
        const int fd = open(path, oflags | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENXIO && access == O_WRONLY) {
                poll(nullptr, 0, IO_WAIT_MS);
            } else if (errno != EINTR) {
                return -1;
            }
            if (door_broken_off()) {
                errno = EINTR;
                return -1;
            }
            continue;
        }
        if (access == O_RDONLY) {
            for (;;) {
                struct pollfd p = {fd, POLLIN, 0};
                const int k = poll(&p, 1, IO_WAIT_MS);
                if (k > 0) break;
                if (k < 0 && errno != EINTR) break;  // the reads say what went wrong
                if (door_broken_off()) {
                    close(fd);
                    errno = EINTR;
                    return -1;
                }
            }
        }
        const int fl = fcntl(fd, F_GETFL);
        if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
        return fd;
    }
}

}  // namespace

int file_open_breakable(const char* path, int oflags)
{
    struct stat st;
    if (stat(path, &st) == 0 && S_ISFIFO(st.st_mode)) return open_fifo(path, oflags);
    for (;;) {
        // A file this open creates (an append to a device name) gets the
        // mode every new file of a user's gets, less the umask.
        const int fd = open(path, oflags | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
        if (door_broken_off()) {
            errno = EINTR;
            return -1;
        }
    }
}

int file_open_in_place(const std::string& path, bool read_too)
{
    return file_open_breakable(path.c_str(), (read_too ? O_RDWR : O_WRONLY) | O_NOCTTY);
}

int file_stage::open(const file_dest& dest, bool want_fd)
{
    abandon();
    path_ = dest.path;
    temp_.clear();
    in_place_ = dest.in_place;
    if (dest.is_dir) {
        errno = EISDIR;
        return -1;
    }
    if (in_place_) {
        fd_ = want_fd ? file_open_in_place(path_, false) : -1;
        if (want_fd && fd_ < 0) return -1;
    } else {
        fd_ = file_temp_beside(path_, &temp_);
        if (fd_ < 0) return -1;
        if (!want_fd) close_fd();
    }
    active_ = true;
    return 0;
}

int file_stage::close_fd()
{
    if (fd_ < 0) return 0;
    const int r = close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : -1;
}

int file_stage::commit(mode_t mode, bool no_replace)
{
    if (!active_) {
        errno = EBADF;
        return -1;
    }
    active_ = false;
    if (in_place_) return close_fd();
    const int fd = fd_;
    fd_ = -1;
    const int r = file_temp_commit(fd, temp_, path_, mode, no_replace);
    temp_.clear();
    return r;
}

void file_stage::abandon()
{
    if (!active_) return;
    active_ = false;
    const int saved = errno;
    close_fd();
    if (!in_place_ && !temp_.empty()) file_temp_remove(temp_);
    temp_.clear();
    errno = saved;
}
