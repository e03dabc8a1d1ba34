// Writing a user's file whole, by one rule for every writer.
//
// A file is written under a private temporary name in the folder of the
// file it is for: the temporary is created exclusively with mode 0600 and
// stays so while it is incomplete; once complete it gets the mode a new
// file of the user's gets (file_user_mode) and is renamed over the target.
// A failed or interrupted write loses the temporary and nothing else.
//
// What the name stands for decides where the bytes go: a symbolic link is
// followed to its final target, whose folder takes the temporary, so that
// the link stays a link; a target that is not a regular file (a device, a
// FIFO) cannot be replaced by renaming and is written in place.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

// The permission bits of a file written for the user: 0666 (0777 with
// FO_EXEC) less the umask the session started with; FO_PUBLIC adds read
// (and execute with FO_EXEC) for everyone.
mode_t file_user_mode(uint32_t flags);

// Where a write to a name lands.
struct file_dest {
    std::string path;       // the name, or the final target of the link(s) it is
    bool exists = false;    // something is at path
    bool is_dir = false;    // path is a folder: nothing can be written there
    bool in_place = false;  // path is neither a regular file nor a folder: written directly
};

// Follows the links that the last part of name is, relative ones read from
// the folder of the link. 0, or -1 with errno set (ELOOP after 40 links,
// ENAMETOOLONG, also for a name too long to look at). Anything else that
// cannot be looked at counts as absent.
int file_dest_find(const char* name, file_dest* dest);

// The temporary beside path: ".<name>.orvel-<pid>@<host>.XXXXXX" in path's folder,
// created exclusively with mode 0600 and locked until it is committed or
// removed (temp_leftovers.h), after what dead writers left in the folder is
// removed. Its descriptor, or -1 with errno; *temp gets its name.
int file_temp_beside(const std::string& path, std::string* temp);
// Removes an unfinished temporary (errno kept).
void file_temp_remove(const std::string& temp);
// Makes SIGTERM and SIGHUP remove the temporaries still being written, and
// the process's files in the temporary directory (util_tmpfiles_remove_own),
// before they end the process (the target stays as it was); at start-up.
void file_temp_guard_signals();
// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with EFBIG,
// as one on a full disk does, instead of ending the process with SIGXFSZ;
// at start-up. Programs the engine starts get the signal's default back.
void file_size_limit_fails_writes();

// Completes a temporary: gives it mode (through fd when it is open, which
// is then closed, else by name) and renames it over path; with no_replace
// a name that something took meanwhile is kept. 0, 1 when no_replace found
// the name taken, or -1 with errno; unless 0 the temporary is removed.
int file_temp_commit(int fd, const std::string& temp, const std::string& path, mode_t mode, bool no_replace);

// open(2) with O_CLOEXEC added, the one open of the engine that waits for
// a FIFO's other end: the wait is made in poll(2) with a look at Break
// every IO_WAIT_MS (for reading, until the writer's first bytes come or it
// has come and gone), never in open(2). An open that a signal cuts short
// goes on. After a Break: -1 with errno EINTR.
int file_open_breakable(const char* path, int oflags);
// Opens a target that is written in place (file_dest::in_place) for
// writing, read and write with read_too: a descriptor or -1 with errno.
// Opening a FIFO waits for its reader, as writing to one does.
int file_open_in_place(const std::string& path, bool read_too);

// One write of a file by the rule above, for writers that own their
// descriptor (or hand the name to a library that opens it). The destructor
// abandons what was not committed.
class file_stage {
public:
    file_stage() = default;
    file_stage(const file_stage&) = delete;
    file_stage& operator=(const file_stage&) = delete;
    ~file_stage() { abandon(); }

    // Starts the write of dest: the target itself when it is written in
    // place (opened only with want_fd), else a new temporary beside it.
    // 0, or -1 with errno.
    int open(const file_dest& dest, bool want_fd = true);
    int fd() const { return fd_; }
    bool in_place() const { return in_place_; }
    // The file the bytes end up in.
    const std::string& path() const { return path_; }
    // The name the bytes are written under: the temporary, or the target.
    const std::string& write_path() const { return in_place_ ? path_ : temp_; }
    // Closes the descriptor for a writer that goes on by name; -1 with
    // errno when the close fails.
    int close_fd();
    // Puts the finished file in place with mode (in place: closes it).
    // 0, 1 when no_replace found the name taken, or -1 with errno; unless
    // 0 the temporary is gone and the target as it was.
    int commit(mode_t mode, bool no_replace = false);
    // Closes and removes the temporary (in place: closes the target).
    void abandon();

private:
    int fd_ = -1;
    bool active_ = false;
    bool in_place_ = false;
    std::string path_;
    std::string temp_;
};
