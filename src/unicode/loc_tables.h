// The interface's texts in the user's language: string tables read from
// ".resource" files along the search path, looked up by key, and message
// patterns filled with arguments by ICU's message formatter.
//
// A table T in the language L of country N is read from T_L_N.resource,
// T_L.resource and T.resource, in that order, each file filling in the
// keys the ones before it lack. A key that no file defines reads as the
// key itself. The language is the `locale_ui` setting, else the stored
// preference, else the system's locale. Nothing prints.
//
// Resource file lines: leading blanks and tabs skipped; "#" starts a
// comment; the key runs to the first blank or "="; blanks and "=" after it
// are skipped; the rest is the text, where \\, \n, \r and \t are escapes
// and a backslash before any other character is dropped. The first
// definition of a key counts.
#pragma once
#include <cstdarg>
#include <string>
#include <unordered_map>

// Looks a file name up along the search path into out (PATH_MAX_ORVEL
// bytes): 1 found, 0 not.
using loc_finder = int (*)(const char* name, char* out);

// The text of key in table into buf (cut to size - 1 bytes), or the key
// itself when no file defines it; null for a null key. The first call in
// the process also registers the languages of every resource file on the
// search path.
char* loc_lookup(const char* table, const char* key, char* buf, long size, loc_finder finder);
// On: every lookup answers its key, and a formatted text its key followed
// by its arguments (scripted sessions of the desktop program).
void loc_keys_only(int on);
// The text of a key of "ui_core" (256 bytes), "ui_ex" (1,024 bytes) or
// "menu" (256 bytes, the "&" mnemonic markers removed), found along the
// search path, in the buffer of the slot; a later call with the same slot
// overwrites it.
const char* loc_ui_core(int slot, const char* key);
const char* loc_ui_ex(int slot, const char* key);
const char* loc_menu_text(int slot, const char* key);
// The "ui_ex" text of key as a message pattern filled with the arguments
// (below), in the slot's 1,024-byte buffer; null on failure.
const char* loc_ui_ex_fmt(int slot, const char* key, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// The text of key in table, as an ICU message pattern ({0}, {1} ...),
// filled with the arguments: each blank-separated word of fmt that starts
// with "%" formats one argument, which then counts as an integer, a number
// or a text by how it reads. Into buf (size bytes), or without buf a shared
// buffer of 10,584 bytes; null on failure.
char* loc_format(char* buf, long size, const char* table, const char* key, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
char* loc_format_v(char* buf, long size, const char* table, const char* key, const char* fmt, va_list args);

// Slot buffers: one growable array per kind of text, with a fallback
// buffer for when memory runs out.
struct loc_slots;
// The buffer of slot s (size bytes), made at its first use; null when
// memory runs out.
char* loc_slot(loc_slots& slots, int s, long size);

// The interface locale as resolved ("" until the first lookup), its
// language and country (resolving them first).
const char* loc_ui_locale();
const char* loc_ui_language();
const char* loc_ui_country();
// A new interface locale (null: empty, so the preference or the system
// decides): language and country follow, every loaded table is dropped.
void loc_set_ui_locale(const char* locale);
// Drops a loaded table (null or "": all of them) so that the next lookup
// reads its files again.
void loc_drop_tables(const char* table);

// The interface languages for which resource files exist ("default"
// always among them), sorted.
void loc_register_file(const char* path);
void loc_lang_rewind();
long loc_lang_count();
// The language at the read position into buf (cut to size - 1) and on to
// the next; null after the last.
char* loc_lang_next(char* buf, long size);

// ---- The store's own steps, open for tests ----------------------------------------------
using loc_table = std::unordered_map<std::string, std::string>;
char* loc_store_lookup(const char* table, const char* key, char* buf, long size, loc_finder finder);
// Adds the lines of a resource file to a table (keys already there stay).
void loc_read_resource_file(const char* path, loc_table* table);
// Fills pattern with the argument texts by ICU's message formatter in the
// interface locale into buf: 0, or -1 when ICU gives no usable result.
int loc_message_format(const char* pattern, const std::string* args, int count, char* buf, long size);
