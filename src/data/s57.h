// The store's side of the internal command _s57, a test bench for the
// dataset store: a sorted observation index built into a new variable, the
// internals of the strL store, and the buffered binary file layer driven
// step by step on one file kept open here. Each function checks the
// numbers it is given (a message and 198 for a variable or observation out
// of range), prints plain text and posts its numbers to r().
#pragma once
#include <cstdint>

#include "data/dataset.h"

// Adds sv0index, holding at position i the observation that sorts i-th by
// variable key (ties in data order, missing values last), and the scratch
// variable sv0indexmock after it. 0 and *kept the number of sv0index (the
// command keeps the variables up to it), or a return code.
int32_t s57_sortvar0(dsadf* ds, int32_t key, uint32_t* kept);

// The number of the variable of exactly that name; 111 with its message.
int32_t s57_var_named(const char* name, int32_t* v);
// The list of long-string holders.
int32_t s57_strl_head(const dsadf* ds);
// The number of cells sharing the value of variable v at obs (r(linkcnt),
// r(addr)).
int32_t s57_strl_linkcnt(const dsadf* ds, int32_t v, int32_t obs);
// The counts of the long-string store (r(Kstrl)).
int32_t s57_strl_memreport(const dsadf* ds);
int32_t s57_strl_memholdcnt0(const dsadf* ds, int32_t v);
// The holder of variable v at obs and what it holds.
int32_t s57_strl_trace(const dsadf* ds, int32_t v, int32_t obs);

// The ufile bench: one file at a time; every call but open needs it open.
// Each posts what the file layer returned as r(result).
bool s57_ufile_is_open();
// Opens path (closing a file still open); r(result) "!NULL" or "NULL", r(rc).
int32_t s57_ufile_open(const char* path, uint32_t mode, int32_t bufsize, int32_t noisy);
int32_t s57_ufile_close();
int32_t s57_ufile_flush();
int32_t s57_ufile_set_bufsize(int32_t n);
int32_t s57_ufile_set_noisy(int32_t n);
// Reads up to len bytes (full: exactly len or the end-of-file message)
// into r(dest); 913 without memory.
int32_t s57_ufile_read(int32_t len, bool full);
// whence 0 from the start, 1 from the current place, 2 from the end.
int32_t s57_ufile_seek(int64_t offset, int whence);
int32_t s57_ufile_tell();
int32_t s57_ufile_truncate(int32_t n);
// Writes the text (r(input_len) its length).
int32_t s57_ufile_write(const char* text);

// Closes the file that the bench left open (at shutdown).
void s57_shutdown();
