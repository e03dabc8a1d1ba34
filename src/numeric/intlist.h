// Lists of small positive integers (constraint numbers and the like):
// single numbers and ranges a-b, separated by blanks or single commas.
#pragma once
#include <cstdint>

struct tok_cursor;

constexpr int32_t NUM_INTLIST_MAX = 2000;  // the most numbers, and the largest number

// Reads text into values (NUM_INTLIST_MAX entries) in the order written and
// the count into n. A text without a minus sign is a number list of the
// interpreter (a/b, a(d)b, ...), read through the cursor with the same
// bounds. 0, 198 after its message, or the number-list reader's code after
// its message. An empty or blank text is the empty list.
int32_t num_parse_intlist(tok_cursor* cur, const char* text, int32_t* n, int32_t* values);

// One number from 1 to NUM_INTLIST_MAX after blanks, ending at a blank,
// comma, minus sign or the end: the position after it, or null.
const char* num_parse_int_item(const char* text, int32_t* value);
