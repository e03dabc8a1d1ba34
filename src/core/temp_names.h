// The names of temporary files (in the temporary directory, marked with the
// process number) and of temporary variables and objects (__000000 on),
// each from its own counter, with the marks that let a caller purge or
// recognise the ones made since.
//
// Everything here stands on the C library alone, so that every other module
// of the core may use it.
#pragma once
#include <cstdint>

extern char tmpdir_path[4096];  // the temporary directory (set at start-up)
extern int32_t process_number;
// "%s/S%c%05d." with the temporary directory, the letter and the process
// number, followed by six base-34 digits of counter. Returns the length of
// the prefix (everything before the digits).
int util_tmpfile_name(char* dst, int letter, int64_t counter);
// The name util_tmpfile_new would give after counter (letter "_",
// counter + 1, or 1 past 1544000000), the engine's counter untouched.
int util_tmpfile_name_at(char* dst, int64_t counter);
int util_tmpfile_new(char* dst);
// Creates the named file exclusively (never through an existing file or
// link) with mode 0600; returns the open descriptor or -1.
int util_tmpfile_create(const char* path);
void util_tmpfiles_purge(int64_t mark);
// Removes every file of the temporary directory named as util_tmpfile_name
// names this process's ("S", any letter, the process number, "."): the
// session's own file, preserved data, temporary files, graph and snapshot
// files. For a signal that ends the process: it makes only calls that are
// safe in a signal handler, and does nothing in a process that is not the
// one that named them (a child between fork and exec).
void util_tmpfiles_remove_own();
int64_t util_tmpfile_counter();

int64_t util_tempname_new(char* dst);
int util_is_tempname_since(const char* name, int64_t mark);
int64_t util_tempname_counter();
// Temporary names start again from the first (a new session).
void util_tempname_restart();
