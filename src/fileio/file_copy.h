// Copying a file to a local path, and changing the working directory.
#pragma once
#include <cstddef>
#include <cstdint>

// Copies source to destination with the open-mode flags of file_open
// (FO_REPLACE, FO_APPEND, FO_PUBLIC, FO_QUIET ...). The copy is made in a
// new file beside the destination and renamed over it only when complete,
// so a failed copy leaves the destination as it was. 0, 1 after Break, or
// the file layer's code (601, 602, 603, 608, 633, 699) with its message.
int32_t file_copy(const char* source, const char* destination, uint32_t flags);
// The same; with the checksum setting on, a URL's copy (unless
// FO_NOCHECKSUM) must match the .sum published beside it: otherwise the
// source is named as "not copied", the destination stays as it was, and
// the checksum's code (639, 616, 692) comes back.
int32_t file_copy_checked(const char* source, const char* destination, uint32_t flags);

// file_copy_checked without the wait for the copy to reach the disk: for a
// copy its caller makes durable itself (a package's downloads, staged and
// flushed together before any of them takes its name).
int32_t file_copy_unsynced(const char* source, const char* destination, uint32_t flags);

// Changes the working directory to path (empty: the home directory; "~"
// expanded except for "." and ".."), writes the new one into path (size
// bytes) and, unless quiet, prints it. 0, or 170 ("unable to change to"
// unless quiet).
int32_t path_chdir(char* path, size_t size, int quiet);
