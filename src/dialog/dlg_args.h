// Arguments of the dialog language as texts and numbers: a literal, a
// saved result or c() value (c(N), r(name), e(name), s(name)), a global
// macro, a dataset characteristic, a member of a dialog object, or a text
// of the dialog texts' table. The loader resolves labels, defaults and
// list items with them, and the member functions their arguments.
//
// The resolvers never fail: what cannot be resolved gives the empty text
// or the missing value. Texts are cut to DLG_ARG_MAX bytes on a character
// boundary.
#pragma once
#include <string>

#include "interp/class/class_node.h"

struct tok_cursor;

constexpr int DLG_ARG_MAX = 5399;      // bytes of a resolved text
constexpr int DLG_RESULT_NAME_MAX = 320;

// The dialog language's texts all have byte limits, and a cut never splits
// a UTF-8 character: the length of the n bytes at text cut to at most max,
// and the same cut made in place.
size_t dlg_cut_len(const char* text, size_t n, size_t max);
void dlg_cut(std::string& text, size_t max);

// A text of at least four characters: c, e, r or s, "(", ..., ")".
bool dlg_is_result_ref(const std::string& text);
// The c(), e(), r() or s() value named (kind 'c', 'e', 'r', 's') as text:
// numbers formatted, a macro's text, "matrix" for a matrix, empty when
// there is none (and for any other kind).
std::string dlg_result_text(char kind, const std::string& name);

// One text argument given as a string: a whole result reference, or a
// first word "resource", "global", "char", "class" or "literal" with what
// follows; any other text unchanged.
std::string dlg_resolve_text_arg(const std::string& text);
// The argument at the cursor, read as dlg_resolve_text_arg reads a text
// but without "resource"; for any other word, fallback with one leading
// double quote (or opening compound quote) removed.
std::string dlg_resolve_list_arg(tok_cursor* cur, const std::string& fallback);
// The same on a text, the text itself the fallback.
std::string dlg_resolve_list_text(const std::string& text);
// The remaining arguments at the cursor, each resolved, as a template and
// its values: the template filled, or a single argument as it is.
std::string dlg_format_text_arg(tok_cursor* cur);

// The numeric argument at the cursor: a result reference, "global NAME",
// "class NAME", "literal N" or a number. *indicator is empty when no usable
// number was given (absent, or not numeric), so that an absent number can
// be told from a given missing value.
double dlg_text_arg_number(tok_cursor* cur, std::string* indicator);
// The same on a text.
double dlg_text_number(const std::string& text, std::string* indicator);

// The object a "class" argument names: first relative to the current
// dialog object (its resource's name, or a value object's parent), then
// the name alone; the null key when neither exists.
cls_key dlg_find_list(const char* name);
