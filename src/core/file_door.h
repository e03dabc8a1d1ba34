// The engine's one door to files: opening, closing, existence, erasing.
// Every layer opens files, so the door sits in the core.
#pragma once
#include <cstdint>
#include <string>

// The door's messages (file_error, file_error_msg).
#include "core/file_errors.h"
// PATH_MAX_ORVEL, the size of buffers that hold a path name.
#include "core/strutil.h"

// Open-mode flags.
enum : uint32_t {
    FO_WRITE = 0x0001,
    FO_DEVICE = 0x0004,
    FO_QUIET = 0x0008,
    FO_REPLACE = 0x0010,
    FO_PUBLIC = 0x0020,
    FO_SEARCH = 0x0040,
    FO_APPEND = 0x0080,
    FO_NOCHECKSUM = 0x0100,
    FO_NOURL = 0x0200,
    FO_READ = 0x0400,
    FO_NOEXIST = 0x0800,
    FO_EXEC = 0x1000,
};

extern uint16_t file_saved_umask;

// Returns a descriptor, or the negative of a return code. The name buffer
// may be changed in place (a leading double quote is removed). For reading,
// a folder gives -603 ("is a directory") and a Break while the open waits
// (a FIFO without a writer) -1.
int file_open(char* name, uint32_t flags, char* opened_name);
int file_is_url(const char* name);
// The community package archive: downloads from it are tried again when
// the connection drops.
inline constexpr char FILE_PACKAGE_SITE[] = "https://www.orvel.org/packages";
// A URL opened for reading: downloaded into a private temporary folder (at
// most 10 copies open at once; the 11th gives 681) and opened there. The
// copy is removed when file_close closes it.
int file_open_url(const char* name, uint32_t flags, char* opened_name);
// At the end of the run: closes and removes the copies still open and
// their folder.
void file_url_copies_remove();
// The same from a handler of a signal that ends the process: only calls
// such a handler may make.
void file_url_copies_remove_on_signal();
int file_open_local(const char* name, uint32_t flags);
int file_open_raw(const char* name, uint32_t flags);
int file_clean_name(const char* src, char* dst, int device);
// The file a name stands for, as file_open reads it: a leading "~" (alone
// or with a user name) expanded and one trailing period dropped. For the
// writers and readers that open a name other than through file_open.
std::string file_local_name(const std::string& name);
int file_close(int fd);
int file_exists(const char* path);
int file_writable(const char* path);
int32_t file_erase(const char* path, int noisy);
// Deletes one file by name (a leading double quote dropped, "~" expanded,
// one trailing period dropped, made absolute): 0; 608 for a URL, a
// directory or a file that cannot be removed; 601 when there is nothing of
// that name. The name itself is looked at: a symbolic link is removed, not
// what it points to. The messages are the file door's.
int32_t file_erase_named(const char* name);

// Writes for a writer that tests once at the end: 0 written, or 1 when this
// write came out short or an earlier one did since the last reset (nothing
// is written then).
int file_write_sticky(int fd, const void* data, int32_t length);
void file_write_sticky_reset();
int file_write_sticky_failed();
