// The allocation wrapper, the tracked start-up buffers and the generators
// of temporary file names and temporary variable/object names.
#pragma once
#include <cstdint>

extern int32_t matsize;
extern int32_t maxmaxvar;
extern int32_t conslen;   // length of the console line buffer
extern int32_t macrolen;  // length of the macro-expansion buffer

extern char tmpdir_path[4096];  // the temporary directory (set at start-up)
extern int32_t process_number;

void* mem_alloc(int64_t n);
void* mem_track_alloc(int64_t size, const char* name);
int mem_track_count();
void mem_tracks_reset();
void mem_tracks_report();

// "%s/S%c%05d." with the temporary directory, the letter and the process
// number, followed by six base-34 digits of counter. Returns the length of
// the prefix (everything before the digits).
int util_tmpfile_name(char* dst, int letter, int64_t counter);
int util_tmpfile_new(char* dst);
// Creates the named file exclusively (never through an existing file or
// link) with mode 0600; returns the open descriptor or -1.
int util_tmpfile_create(const char* path);
void util_tmpfiles_purge(int64_t mark);
int64_t util_tmpfile_counter();

int64_t util_tempname_new(char* dst);
int util_is_tempname_since(const char* name, int64_t mark);
int64_t util_tempname_counter();
