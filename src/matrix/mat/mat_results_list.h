// The listings of the saved results (return list, ereturn list, sreturn
// list) and the category words shared by return and ereturn.
//
// An all-listing shows the ordinary results; with the option all, hidden,
// historical and numbered categories follow, each under its own title.
// Listing lines put the separator of every name of up to 17 columns in
// column 24; a longer name is split over two lines.
#pragma once
#include <cstdint>

struct tok_cursor;

// ---- Categories ----------------------------------------------------------------------
// An optional visible, hidden or historical[(version)] at the cursor: its
// category into *out (-1 when the next word is none of them, which then
// stays unread). 0 or 198.
int32_t res_parse_category_qualifier(tok_cursor* cur, int16_t* out);
// A version text ("9.2", "11", "9.25") as version x 100 into *out: 0, or
// 198 (with its message unless quiet).
int32_t res_parse_version(int16_t* out, const char* text, int quiet);
// "visible" -1, "hidden" 98, "historical" 10000, a version text its
// category, anything else 97.
int32_t res_category_of_word(const char* word);
// "historical", "hidden", "visible" or the version ("9.25"); "" for other
// categories. dst holds 16 bytes; returns dst.
char* res_category_text(char* dst, int32_t category);

// ---- Listings ------------------------------------------------------------------------
// The list subcommand of class 3 (r()), 4 (return()), 5 (e()) or 6 (s()),
// the cursor after the word list. 0, the Break code or an error code.
int32_t res_list(tok_cursor* cur, int cls);
// The name column of a listing line: the reference laid out so that the
// separator stands in column 24.
int32_t res_list_name(const char* name, int cls, char separator);
int32_t res_list_scalar_line(int cls, const char* name, double value);
int32_t res_list_matrix_line(int cls, const char* name, int32_t rows, int32_t cols);
