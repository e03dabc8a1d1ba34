// Macros: global and local named texts, and their expansion in command lines.
//
// A macro is one object of the named-object store whose payload is its text
// with the terminating NUL (stored length = text length + 1). Globals have
// kind OBJ_GLOBAL_MACRO; the locals of the running do-file or program have
// kind OBJ_LOCAL_MACRO_BASE + mac_level and are stored under "_" + name.
// Every function here decides by the first character of the name it is
// given: a name beginning with "_" is a local of the current level, any
// other name a global. An empty value is never stored: setting a macro to
// "" deletes it (mac_set_empty is the one exception).
//
// mac_expand_line replaces the macro references of cmd_line in place before
// the line is dispatched: `name', $name, ${name}, nested references, the
// counters `++i' `i++', `=exp', `:function ...', `c(name)' and the other
// function forms, the escapes \` \$ \\, and the old %name form under old
// versions.
//
// The scratch pool lends line-sized work buffers in stack order from one
// block allocated at start-up; the expander and many command handlers use it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/object_store.h"

struct tok_cursor;

extern int32_t mac_level;  // the local-macro level of the running do-file or program (0..63)

// ---- The store ------------------------------------------------------------------

// The value, or null when undefined.
const char* mac_find(const char* name);
// The value and its stored length (text + 1), or null with length 0.
const char* mac_find_len(const char* name, int32_t* length);
// Copies length bytes of a stored value.
void mac_value_copy(const char* value, int32_t length, char* dst);
// The whole value into dst ("" when undefined); returns dst.
char* mac_get(const char* name, char* dst);
// At most size - 1 bytes of the value, terminated ("" when undefined).
char* mac_get_n(const char* name, char* dst, int64_t size);
// "" deletes; otherwise the old object is reused when its capacity fits.
// 0, or 950 without memory (the store prints its message).
int32_t mac_set(const char* name, const char* value);
// mac_set of the n bytes at value, which hold no NUL byte (not terminated).
int32_t mac_set_text(const char* name, const char* value, int64_t n);
// The macro a caller sets again and again under one name (a loop's file
// read): its object and the store's epoch and the macro's kind it was set
// under. Empty (default) when the name changes.
struct mac_kept {
    void* payload = nullptr;
    uint64_t epoch = 0;
    int32_t kind = 0;
};
// mac_set_text through the memo, which it fills: while the store has made,
// freed or resized no object since, the value goes to the object without
// the name being looked up.
int32_t mac_set_text_kept(mac_kept* k, const char* name, const char* value, int64_t n);
// mac_find_len through the memo, which it fills: while the store has made,
// freed or resized no object since, the kept object is read without the
// name being looked up.
// (Inline: a loop's kept lines read their locals through it at every pass.)
const char* mac_find_len_kept_anew(mac_kept* k, const char* name, int32_t* length);
inline const char* mac_find_len_kept(mac_kept* k, const char* name, int32_t* length)
{
    const int32_t kind = name[0] == '_' ? OBJ_LOCAL_MACRO_BASE + mac_level : OBJ_GLOBAL_MACRO;
    if (k->payload && k->epoch == obj_store_epoch() && k->kind == kind) {
        *length = obj_user_length(k->payload);
        return static_cast<const char*>(k->payload);
    }
    return mac_find_len_kept_anew(k, name, length);
}
// As mac_drop followed by mac_set, without freeing the macro's storage
// when the outcome is the same.
int32_t mac_redefine(const char* name, const char* value);
// mac_redefine of value's n bytes (NUL-terminated) through the memo, which
// it fills: a loop's counter stored again and again is not looked up.
int32_t mac_redefine_kept(mac_kept* k, const char* name, const char* value, int64_t n);
// Nothing for ""; otherwise a new object without looking for an old one of
// the name (only where none can exist). 0 or 950.
int32_t mac_set_nonempty(const char* name, const char* value);
// Defines the macro with an empty value. 0 or 950.
int32_t mac_set_empty(const char* name);
// Stores `"text"' (the text cut to macrolen - 5 bytes). 0 or 950.
int32_t mac_set_compound(const char* name, const char* text);
// mac_set in the caller's level; 198 (with its message) at the top level.
int32_t mac_set_caller(const char* name, const char* value);
void mac_drop(const char* name);
// Drops every local macro of the current level.
void mac_drop_level();
// Adds (sign '+') or subtracts (sign '-') 1. With text: when -1 the old
// value is copied there, when 1 the new one (text holds at least 40 bytes).
// 0, or 111 (undefined, with its message), 109 (not a number) or 950.
int32_t mac_incr(const char* name, char sign, char* text, int when);
// mac_incr through the memo (as mac_find_len_kept reads it), the new text
// into text (40 bytes) when not null; known, when not null, is the number
// the macro's text reads as, which is then not read again.
int32_t mac_incr_kept(mac_kept* k, const char* name, char sign, const double* known, char* text);
// Iterates the globals and then the locals of the current level: the next
// payload after previous (null: the first), its stored name copied into
// name (129 bytes); null at the end.
const char* mac_next(const char* previous, char* name);
// A number as macros hold it: rendered by format ("%18.0g" when null) with
// the decimal point a period, blanks before it skipped and the text cut at
// the first blank after it (dst holds at least 40 bytes).
char* mac_number_text(char* dst, double x, const char* format);
// mac_number_text with "%18.0g", giving the text's length.
size_t mac_number_text_len(char* dst, double x);
// The local date ("16 Dec 2026") or, with time_flag, time ("09:05:03");
// dst holds at least 16 bytes.
char* mac_now_text(char* dst, int time_flag);

// ---- Expansion ------------------------------------------------------------------

// Expands the macro references of cmd_line in place and restarts cmd_cursor
// on it. Nothing happens in skip mode. 0, or 920 after its message when the
// line would reach the line length or a reference chains too far.
int32_t mac_expand_line();
// The same for a line whose first reference or escape the caller has found
// at first (a byte index of cmd_line).
int32_t mac_expand_line_from(int32_t first);
// The explanation printed after the message of 920.
void mac_too_long_msg();

// ---- Extended macro functions -------------------------------------------------------

// `local name : function args' and `:function args' (macro_ext.h).
int32_t mac_ext_function(tok_cursor* cur, char* result);

// ---- Scratch pool ---------------------------------------------------------------------
//
// Buffers are taken from the top and given back by resetting the top to a
// buffer taken earlier, which releases it and everything taken after it.
// A take that cannot be satisfied prints "unexpectedly out of memory" and
// returns null; callers then return 9710.

// A buffer of macrolen bytes.
char* mac_scratch_line();
// A buffer of n bytes.
char* mac_scratch_alloc(int64_t n);
// Sets the top back to mark; null is ignored.
void mac_scratch_release(void* mark);
// The current top (a mark that releases everything taken after it).
char* mac_scratch_mark();
// Allocates the pool ("achar") when it is not yet there; 0, or 1 on
// failure. The size goes to *size unless null.
int mac_scratch_init(int64_t* size);
void mac_scratch_free();

// Releases everything taken from the pool during the scope.
class mac_scratch_scope {
public:
    mac_scratch_scope() : mark_(mac_scratch_mark()) {}
    ~mac_scratch_scope() { mac_scratch_release(mark_); }
    mac_scratch_scope(const mac_scratch_scope&) = delete;
    mac_scratch_scope& operator=(const mac_scratch_scope&) = delete;

private:
    char* mark_;
};
