// The locale-dependent string operations on UTF-8 text: case mapping,
// normalisation, collation, word breaks, and searching and replacing by
// characters, on ICU.
//
// Texts are a pointer and a byte length. Functions that make text return a
// new buffer (release it with ustr_buffer_free) and its byte count, or null
// when ICU refuses the text or memory runs out; max_len bounds the result.
// Nothing prints or sets a return code.
#pragma once

// Full case mapping in the locale: mode 1 upper case, 0 lower case.
char* ustr_case_map(const char* s, long n, const char* locale, long* out_len, long max_len, int mode);
// Title case in the locale (words by the locale's word breaks).
char* ustr_title(const char* s, long n, const char* locale, long* out_len, long max_len);
// form 1 NFC, 2 NFD, 3 NFKC, 4 NFKD, 5 NFKC with case folding.
char* ustr_normalize(const char* s, long n, int form, long* out_len, long max_len);
// Collation order of a and b in the locale (negative, 0, positive);
// -1001 when a text cannot be read or the collator cannot be opened.
int ustr_collate(const char* a, long na, const char* b, long nb, const char* locale);
// Words by the locale's word-break rules (runs of spaces and punctuation
// are not words); -1 on failure.
long ustr_word_count(const char* s, long n, const char* locale);
// The k-th word (from the end when k < 0); null when there is none.
char* ustr_word(const char* s, long n, const char* locale, long k, long* out_len, long max_len);
// 1-based position, in UTF-16 code units, of t in s searched forward
// (direction 1) from position start or backward (2) from position start (a
// negative start: from the end); -1 when not found or on failure.
long ustr_find(const char* s, long n, long start, const char* t, long tn, int direction);
// s with the first count occurrences of from (all of them with all set)
// replaced by to.
char* ustr_replace(const char* s, long n, const char* from, long fn, const char* to, long tn, int all, long count,
                   long* out_len, long max_len);
void ustr_buffer_free(char* buf);
