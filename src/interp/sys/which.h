// What a command word names, and the listing of the files found along the
// search path: the canonical-name resolver over the built-in command table,
// the built-in commands that take the by prefix, and the plain, markup and
// plug-in listings that which and type (interp/cmd) show.
#pragma once
#include <cstdint>

// The full name of the built-in command that word abbreviates, with the
// dispatcher's minimum abbreviations and version guards but none of its
// special first characters and no skip mode: only words that begin with
// "_" or a lower-case letter a to x can match. Null when none does. The
// answer does not depend on whether this build has the command's handler.
const char* exec_canonical_name(const char* word);
// The full name of a built-in command that runs once per group under by,
// or null.
const char* exec_byable_builtin(const char* word);

// Lists a text file as plain text at the result level: CR, LF, CR LF and
// LF CR each end a line; tabs become blanks up to the next multiple of 8
// (or "<T>" with showtabs), other control characters ".". Unless show_all,
// only version lines are shown: those beginning "*!" (marker_form 0) or
// "{* *!" (marker_form 1, help files). With max_lines above 0 the listing
// stops after that many lines. The file_open code when the file cannot be
// opened, else the Break state.
int32_t type_list_plain(const char* path, int show_all, int showtabs, int marker_form, int max_lines);
// Renders a markup file into the current stream at the result level in
// blocks, polling between them; a help file gets the old-help directive
// first. The file_open code or the Break state.
int32_t type_list_markup(const char* path, int help);
// The version texts embedded in a plug-in library: each marker followed,
// within 80 characters of its "*!", by a CR, LF or NUL, one per line. The
// file_open code or the Break state.
int32_t type_list_plugin_versions(const char* path);

// The read window of type_refill_window.
constexpr int32_t TYPE_WINDOW_SIZE = 512;

// Makes at least needed bytes available from pos in buf (TYPE_WINDOW_SIZE
// bytes, len of them valid, read from fd), as far as the file allows. When
// fewer than needed remain, the bytes pos..len-1 move to the front, the
// rest of the window is read from fd and *moved is set: the caller then
// continues at the start of buf. *new_len is the window's valid length;
// the result the bytes available from where the caller continues.
int32_t type_refill_window(int fd, char* buf, int32_t pos, int32_t len, int32_t needed, int32_t* new_len, bool* moved);
