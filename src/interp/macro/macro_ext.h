// The extended macro functions: `local name : function args' and the
// reference `:function args' inside a command line. They answer questions
// about the session (variables and their labels, value labels,
// characteristics, directories and files, saved results, settings,
// programs) and transform texts (words, pieces, substitutions, regular
// expressions, lists).
//
// Every function reads its own name and arguments from the cursor and
// writes its result, at most macrolen - 1 bytes, into the result buffer
// (macrolen bytes, started empty). A failure prints its message and returns
// the code; the buffer may then hold partial text, which callers discard.
//
// macro_ext.cpp holds the dispatcher and the session functions,
// macro_ext_text.cpp the text transformations and the regular
// expressions, macro_list.cpp the list functions.
#pragma once
#include <cstdint>

struct tok_cursor;

int32_t mac_ext_function(tok_cursor* cur, char* result);

// regexmatch (kind 0), regexreplace (1) and regexsubexp (2), the cursor
// after the function's name. The compiled expression and the subject of
// the last match are kept between calls for regexsubexp.
int32_t mac_ext_regex(tok_cursor* cur, char* result, int kind);

// `local name' or `global name' (keywords of one letter or more): the
// stored macro name ("_" + name for a local) into name (130 bytes). 0 or
// 198 after its message.
int32_t mac_ext_macname(tok_cursor* cur, char* name);
// The next token must be a quoted string (plain or compound): its text
// without the quotes into dst (macrolen bytes). 0 or 198 (no message).
int32_t mac_ext_quoted(tok_cursor* cur, char* dst);
// `local|global name': the byte length of the value ("0" when undefined).
int32_t mac_ext_length(tok_cursor* cur, char* result);
// `local|global name': the display width of the value as markup, on the
// Results window (graph 0) or in graph text (graph 1).
int32_t mac_ext_ovtxlen(tok_cursor* cur, char* result, int graph);
// The current working directory without a final "/" into dst (dst holds
// size bytes); "" when it cannot be had.
char* mac_pwd_text(char* dst, int32_t size);

// The text functions (macro_ext_text.cpp); the cursor after the name.
int32_t mac_ext_word(tok_cursor* cur, char* result);
int32_t mac_ext_subinstr(tok_cursor* cur, char* result);
int32_t mac_ext_piece(tok_cursor* cur, char* result);
