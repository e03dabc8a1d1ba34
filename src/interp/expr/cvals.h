// The c() values: the read-only system values of the command language
// (c(version), c(pi), c(N), c(linesize), ...), looked up by their whole,
// case-sensitive name.
//
// A value is a number or a text. Constants, limits and the settings come
// from the core, the dataset's size and memory from the dataset store, and
// the global macros, directories, the last command's time and _rc from the
// interpreter. Values of subsystems that do not exist yet (Java, the graph
// exporter) read as an empty session would show them.
//
// The extended macro functions :set and :log, which also read settings,
// live here too.
#pragma once
#include <cstddef>
#include <cstdint>

struct tok_cursor;

// The edition's short name (c(flavor); c(flavor_real) is it in capitals).
constexpr const char* CVAL_FLAVOR = "Compact";
constexpr const char* CVAL_COMPILE_NUMBER = "Compile number 431";

// 0 when name is no c() value, 1 with the number in *number, 2 with the
// text in *text (owned by the engine: a constant, a setting's buffer, or a
// shared scratch buffer that the next lookup overwrites). *text starts as
// "" and *number as 0.
int set_cval(const char* name, const char** text, double* number);
// The value as text: numbers by %18.0g for the version values and %11.0g
// otherwise, without surrounding blanks; unknown names give "". When size
// is the macro length (macrolen) the text is copied whole; otherwise a
// text longer than size - 1 is cut to size - 1 characters ending in "..".
char* set_cval_str(const char* name, char* dst, int32_t size);
// set_cval_str that also returns the kind (0 unknown, 1 number, 2 text)
// from the same single lookup.
int set_cval_text(const char* name, char* dst, int32_t size);

// Every name set_cval knows, sorted (for listings and tests).
const char* const* set_cval_names(size_t* count);

// The extended macro functions `:set NAME' and `:log [on]'. The cursor is
// at the word after the function's name; the result goes to dst (macrolen
// bytes). 0, or 198 after its message.
int32_t set_xmac_set(tok_cursor* cur, char* dst);
int32_t set_xmac_log(tok_cursor* cur, char* dst);
