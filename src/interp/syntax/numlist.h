// Number lists: the compact notation for lists of numbers that options and
// the numlist command take.
//
// An element is a number a alone; a/b (a to b by 1, or by -1 going down);
// a(d)b or a[d]b (a to b by the step d); a:b or "a to b" (a to b with the
// step that a has from the element before it). Commas between elements are
// ignored. The readers return the count of numbers read, or minus the
// numlist code (121 invalid, 122 too few, 123 too many, 124 out of order,
// 125 out of range, 126 noninteger, 127 missing); they print nothing, so
// the caller chooses between err_rc and err_numlist for the message.
#pragma once
#include <cstddef>
#include <cstdint>

struct cmd_ctx;
struct tok_cursor;

// Flag bits of the readers.
enum : int {
    NUMLIST_ASCENDING = 1,    // each element strictly above the one before
    NUMLIST_DESCENDING = 2,   // each element strictly below the one before
    NUMLIST_LO = 8,           // element >= lo
    NUMLIST_HI = 16,          // element <= hi
    NUMLIST_SORT = 32,        // sort the result ascending
    NUMLIST_MISSING = 64,     // missing values allowed (reals)
    NUMLIST_LO_EXCL = 128,    // element > lo
    NUMLIST_HI_EXCL = 256,    // element < hi
    NUMLIST_INTEGER = 512,    // integers only (reals)
};

constexpr int NUMLIST_MAX_COUNT = 2500;  // the largest max() of the numlist command

// With text, the list is read from it and the cursor is left as it was;
// with text null, the list is read from the cursor's position and the
// cursor is left on the token that ended it. Reading stops at the end or at
// a token containing one of the end characters (null or "": none), which
// stays unread. out holds max_count elements.
int32_t syn_numlist_ints(tok_cursor* cur, const char* text, int32_t* out, int min_count, int max_count, int flags,
                         int32_t lo, int32_t hi, const char* ends);
int32_t syn_numlist_reals(tok_cursor* cur, const char* text, double* out, int min_count, int max_count, int flags,
                          double lo, double hi, const char* ends);

// The reals reader at the cursor up to one terminating character (0: none),
// for option arguments; the terminator stays unread.
int32_t syn_numlist_cursor(tok_cursor* cur, double* out, int min_count, int max_count, int flags, char terminator,
                           double lo, double hi);

// Expands a list with the reals reader and stores its text form, the
// numbers by %15.0g separated by single blanks, in the macro (stored name,
// as mac_set takes it) or, with macro null, in r(numlist). 0 or the
// positive numlist code; nothing is printed.
int32_t syn_numlist_to_macro(tok_cursor* cur, const char* text, const char* macro, int min_count, int max_count,
                             int flags, double lo, double hi);

// The text form of n numbers into dst (size bytes): 0, or 121 when it does
// not fit.
int32_t syn_numlist_text(const double* values, int n, char* dst, size_t size);

// The next word of text into word (size bytes, cut to fit), after blanks,
// ":" and ";"; a word ends at a blank, ":", ";" or the end. The position
// after the word, or null when there is none.
const char* syn_next_word(const char* text, char* word, size_t size);

// numlist "list" [, ascending descending integer sort missingokay min(#)
// max(#) range(conditions)]: r(numlist).
int32_t cmd_numlist(cmd_ctx& ctx);
