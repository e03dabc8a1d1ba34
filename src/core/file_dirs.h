// Directories and the working directory, on POSIX: making and removing a
// directory, whether one can be read, an iterator over its entries by kind,
// the working directory with its trailing "/", and a relative path made
// absolute. Paths are at most PATH_MAX_ORVEL - 1 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// Creates a directory (one trailing "/" ignored; "/" alone fails). public:
// mode 0755 with the file-creation mask 0 for the call; else 0777 under the
// mask. 0, or 1 on failure.
int file_mkdir(const char* path, int is_public);
// file_mkdir, making the missing parents first. 0, or 1.
int file_mkdir_parents(const char* path, int is_public);
// Removes an empty directory (one trailing "/" ignored). 0, or 1.
int file_rmdir(const char* path);
// 1 when a directory iterator opens on path (empty: the working directory).
int file_dir_exists(const char* path);

// Entry kinds of the iterator (FILE_DIR_ANY: every entry). A link counts
// as what it leads to; a link that leads nowhere is FILE_DIR_OTHER.
enum : int { FILE_DIR_ANY = 0, FILE_DIR_FILES = 1, FILE_DIR_DIRS = 2, FILE_DIR_OTHER = 3 };
struct file_dir;
// Null when the path is longer than 5,286 bytes or cannot be read (empty:
// the working directory).
file_dir* file_dir_open(const char* path);
// The next entry's name of the kind ("." and ".." skipped), valid until the
// next call; null at the end.
const char* file_dir_next(file_dir* d, int kind);
// The kind of the entry file_dir_next returned last.
int file_dir_kind(const file_dir* d);
void file_dir_close(file_dir* d);

// The working directory with a trailing "/" into buf (size bytes); an empty
// text when it cannot be had or does not fit. Returns buf.
char* path_getcwd(char* buf, size_t size);
// A relative path prefixed in place with the working directory and "/"
// (buf holds size bytes). 0, or 1 when it cannot be had or does not fit.
int file_make_abs_path(char* buf, size_t size);

// Whether a file can be written in dir: a scratch file "emptyN" (the first
// N from 1 to 499 not taken) is written and removed. 0, or 603 (noisy:
// after "cannot write in directory DIR").
int32_t file_dir_writable(const char* dir, int noisy);
// Marks dir as being changed by an installation: the file "locked" in it,
// created exclusively, so that of two installers only one gets it. With
// create, a directory that cannot be written in is made first, with every
// missing folder of its path. 0; 689
// (after the explanation) when the lock is held; 603 when dir cannot be
// written in or the lock cannot be made.
int32_t file_dir_lock(const char* dir, int create);
// Removes the lock.
void file_dir_unlock(const char* dir);
