// What a session ended without its clean-up (SIGKILL, a crash, a machine
// that went down) leaves: the temporaries beside the files it was writing
// and its own files in the temporary directory. Every temporary names its
// process, and its owner holds a lock for as long as it lives: a file whose
// lock can be taken has no owner left, and is removed.
//
// - A temporary beside a file being written ("." name ".orvel-" pid "@"
//   machine "." six characters) is locked (flock) by the writer itself from
//   the moment it has its name until it is renamed or removed; a sweep
//   takes only its own machine's, and one whose writer no longer runs even
//   while another process (one that inherited the descriptor, or one still
//   ending) holds the lock.
// - The session's files in the temporary directory ("S", a letter, the
//   process number, "."; see temp_names.h) are covered by its session lock
//   "SL" pid ".000000" beside them, which the session holds shared (a
//   folder of them, such as its copies of web files or an update's work
//   folder, goes with its files, whatever it holds).
//   The lock comes before the session's first file and goes after its
//   last, so files with no lock beside them were left by a session that
//   ended: they go once no process of their number runs here.
//
// A lock lives exactly as long as the process holding it (the kernel, or
// the file server for a shared folder, drops it when the process ends), so
// the rule never mistakes a live session for a dead one, whichever user or
// machine it runs on, and a process number used again by another process
// changes nothing. Only regular files of the caller's own user are removed;
// a lock that cannot be tried (a file system without locks) keeps the file.
#pragma once
#include <string>

// The letter of the session lock among the temporary-directory names.
constexpr int TEMP_LOCK_LETTER = 'L';

// The name template of a temporary beside base in folder (folder empty or
// ending in "/"): ends in the six X that mkstemp fills. The owner's tag
// adds at most 47 bytes, so a base of up to 200 keeps the name within 255.
std::string temp_beside_template(const std::string& folder, const std::string& base);

// Locks a temporary just created under name through fd, so that no sweep
// takes it for a leftover: 0 with *lock_fd a descriptor that holds the lock
// (the caller's fd may then be closed; close *lock_fd once the temporary is
// renamed or removed), -1 with EAGAIN when a sweep took the file first (it
// is gone or going: make another), -1 with EMFILE or ENFILE when no
// descriptor is left for the lock. *lock_fd is -1 when the file system
// keeps no locks.
int temp_lock_new(int fd, const char* name, int* lock_fd);

// Takes the session lock in the temporary directory (tmpdir_path, for
// process_number), before the session makes any file there; again after a
// change of either. Nothing happens when the folder takes no file.
void temp_session_lock_take();
// Removes the session lock at the session's end, after every file of the
// session's in the temporary directory that is still there.
void temp_session_lock_drop();

// Removes from folder (empty: the working directory) what processes that
// no longer run left there: temporaries beside files (of this machine,
// whose lock nobody holds or whose writer no longer runs here), the
// temporary-directory files of a session whose lock nobody holds, and, in
// the temporary directory, those of a session that has no lock there and
// no process here. Every program calls it at its start (on the temporary
// directory) and before each write through a temporary (on its folder).
void temp_leftovers_sweep(const std::string& folder);
