// The locale-dependent string operations on UTF-8 text, on ICU: case
// mapping, title case, normalisation, words, searching and replacing by
// characters, regular expressions, collation and sort keys, and the
// collator and word-break locale queries.
//
// Texts are a pointer and a byte length; invalid UTF-8 reads as U+FFFD.
// A locale name of null or "" is the ICU default; a name longer than 156
// bytes, or one ICU cannot canonicalise, makes the operation fail.
// Operations that make text return new memory (release it with
// ustr_free), NUL-terminated, with its byte length in *out_len; null
// (and *out_len -1) on failure or when the result with its NUL would need
// more than max_size bytes. Nothing prints or sets a return code.
//
// The word-break iterator, the collator and the compiled regular expression
// with its subject are kept between calls while the locale, the pattern and
// the flags stay the same, so that a function run over many observations
// builds each once.
#pragma once
#include <unicode/locid.h>
#include <unicode/unistr.h>

// ---- Text in and out, and the locale argument ---------------------------------------
// UTF-8 (n < 0: up to the NUL) into an ICU string; invalid sequences become
// U+FFFD. The string is marked bogus when the text cannot be read.
icu::UnicodeString& ustr_from_utf8(icu::UnicodeString& dst, const char* s, long n);
// New UTF-8 memory holding s (NUL-terminated) and its byte length; null
// (*out_len -1) for a bogus string or a result that would need more than
// max_size bytes with its NUL.
char* ustr_to_utf8(const icu::UnicodeString& s, long* out_len, long max_size);
// Releases every text result of this layer.
void ustr_free(char* buf);
// The ICU locale of a name; null or "" is the locale_functions setting, an
// empty setting ICU's default. 0, or -1 for a name longer than 156 bytes or
// one ICU cannot canonicalise.
int ustr_locale(icu::Locale& dst, const char* name);

// Full case mapping: upper case when upper is 1, else lower case.
char* ustr_case_map(const char* s, long n, const char* locale, long* out_len, long max_size, int upper);
// Title case (words by the locale's rules).
char* ustr_title(const char* s, long n, const char* locale, long* out_len, long max_size);
// The characters in reverse order (a surrogate pair stays in order).
char* ustr_reverse(const char* s, long n, long* out_len, long max_size);
// s with the units from 0-based unit q on, as many as r has, replaced by r
// (text past the end is appended).
char* ustr_overwrite(const char* s, long n, long q, const char* r, long rn, long* out_len, long max_size);
// Makes sure the cached break iterator of a kind (1 title, 2 word) serves
// the locale: 0, or -1 when it cannot be made (the old one then stays).
int ustr_break_iter(const char* locale, int kind);
// form 1 NFC, 2 NFD, 3 NFKC, 4 NFKD, 5 NFKC with case folding; null for
// any other form.
char* ustr_normalize(const char* s, long n, int form, long* out_len, long max_size);

// Words: the segments between the locale's word boundaries that are not
// empty once white space is trimmed (punctuation marks count). The count,
// or -1 on failure.
long ustr_word_count(const char* s, long n, const char* locale);
// The k-th such segment, trimmed (from the end when k < 0); null for k = 0
// or when there are fewer.
char* ustr_word(const char* s, long n, const char* locale, long k, long* out_len, long max_size);

// Positions count UTF-16 code units (a character beyond U+FFFF counts 2).
// Direction 1: the 1-based position of the first occurrence of t at or
// after unit p (p <= 0: the start). Direction 2: the last occurrence that
// lies within the first p units (p beyond the end: the whole text). -1 when
// there is none, t is empty or a text cannot be read.
long ustr_find(const char* s, long n, long p, const char* t, long tn, int direction);
// s with occurrences of from replaced by to, left to right without
// overlap: all of them with all set, else the first count (none for
// count <= 0). An empty from leaves s as it is.
char* ustr_replace(const char* s, long n, const char* from, long fn, const char* to, long tn, int all, long count,
                   long* out_len, long max_size);

// The cached matcher holds the pattern with the flags (0, or 2 for
// case-insensitive matching), compiled only when either changed: 0, or -1
// for an invalid pattern (no matcher is then left).
int ustr_regex_compile(const char* pattern, long pn, int flags);
// The matcher's subject (kept for the groups): 0, or -1 without a matcher.
int ustr_regex_set_text(const char* s, long n);
// 1 when the pattern occurs in s, 0 when not, -1 for an invalid pattern or
// text; the match stays available to ustr_regex_group.
int ustr_regex_match(const char* s, long n, const char* pattern, long pn, int caseless);
// s with the first match (every match with all set) replaced; the
// replacement may name capture groups ($1).
char* ustr_regex_replace(const char* s, long n, const char* pattern, long pn, const char* repl, long rn, int all,
                         int caseless, long* out_len, long max_size);
// Capture group g of the last match (0 the whole match); null when there
// is no match or no such group.
char* ustr_regex_group(long g, long* out_len, long max_size);

// The one collator kept between calls: 0 when it serves the locale (with
// its default attributes), -1 when none can be made. With attributes, as
// ustr_compare_ex describes them.
int ustr_collator(const char* locale);
int ustr_collator_attrs(const char* locale, const int attrs[7]);
// Collation order of a and b: -1, 0 or 1; -1001 on failure.
int ustr_compare(const char* a, long na, const char* b, long nb, const char* locale);
// The same with the collator's attributes set first, in this order (each
// -1 or a value): strength 1 primary, 2 secondary, 3 tertiary, 4
// quaternary, 5 identical (else tertiary); case first 1 upper, 2 lower
// (else off); case level, normalisation, numeric ordering: 1 on (else off);
// alternate 1 shifted (else non-ignorable); French secondary order 1 on
// (else off). A collator with attributes set serves no later plain call.
int ustr_compare_ex(const char* a, long na, const char* b, long nb, const char* locale, const int attrs[7]);
// The sort key with its terminating zero byte, which *out_len counts.
char* ustr_sortkey(const char* s, long n, const char* locale, long* out_len, long max_size);
char* ustr_sortkey_ex(const char* s, long n, const char* locale, long* out_len, long max_size, const int attrs[7]);

// The collator's version as dotted text into dst (size above 20): 0 or -1.
int ustr_collator_version(char* dst, long size, const char* locale);
// The name of the collator's locale of a type (1 valid, 2 actual, any
// other the requested one) into dst (size at least 158): 0 or -1.
int ustr_collator_locale(const char* locale, int type, char* dst, long size);
// The same for a word-break iterator of the locale (1 valid, 2 actual;
// another type fails).
int ustr_wordbreak_locale(const char* locale, int type, char* dst, long size);


