// The value readers and box rows that the settings commands share
// (translator, gprefs): each reads from the command's token cursor,
// prints its own message and returns 0 or the return code; nothing is
// stored on an error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct tok_cursor;

// Only options (accepted and ignored) may follow a value.
int32_t tr_check_tail(tok_cursor* cur);
// A whole integer word (a sign belongs to it); no range.
int32_t tr_parse_int(tok_cursor* cur, int32_t* out);
// "\"TEXT\" found where integer expected", 198.
int32_t tr_err_not_int(const char* text);
// A number checked to lie in lo..hi under name.
int32_t tr_parse_num(tok_cursor* cur, double* out, const char* name, double lo, double hi);
// A string in double quotes; the word default stores dflt when given. At
// most cap - 1 bytes are kept.
int32_t tr_parse_quoted(tok_cursor* cur, char* dst, size_t cap, const char* dflt = nullptr);
int32_t tr_parse_onoff(tok_cursor* cur, uint8_t* out);
// A graph scheme word: blackbg 0, whitebg 1, monochrome 2, custom1-3 3-5.
int32_t tr_parse_gscheme(tok_cursor* cur, int32_t* out);
// The scheme number of a word (lower case by minimum abbreviation), or -1.
int tr_gscheme_of(const std::string& word);
// portrait 0, landscape 1.
int32_t tr_parse_orientation(tok_cursor* cur, int32_t* out);
int tr_orientation_of(const std::string& word);
int32_t tr_parse_pagesize(tok_cursor* cur, int32_t* index, double* width, double* height);
// "\"WORD\" invalid option", 198.
int32_t tr_invalid_option(const char* word);
// "WHAT \"WORD\" invalid ", 198.
int32_t tr_word_invalid(const char* what, const std::string& word);

// One box row: name1 | value1 [name2 | value2], posting r(name1) and
// r(name2) (a blank name2 draws only the bars). The output's break flag.
int32_t tr_query_row(const char* name1, const char* value1, const char* name2 = "", const char* value2 = "");
// Rules of a box with one value column and with two ("TT", "+", "BT").
int32_t tr_rule(const char* joint);
int32_t tr_rule2(const char* a, const char* b);
inline const char* tr_onoff(uint8_t v) { return v ? "on" : "off"; }
