// Finding a text in a text the way a reader means it: matches by the
// locale's collator (case-insensitive finds ignore case but not accents),
// reported as byte positions in the UTF-8 text. The Results and Viewer
// windows' find uses the first three; the Data Editor's cell search uses
// the thin UTF-16 wrappers below. Nothing prints.
#pragma once
#include <unicode/ucol.h>
#include <unicode/usearch.h>

// Prepares the one search object for the locale with a pattern and a text:
// 0, or -1 when the locale cannot be canonicalised or ICU fails (no search
// object is then left).
int ustr_search_setup(const char* text, const char* pattern, const char* locale, int case_sensitive);
// Searches text (NUL-terminated UTF-8) for the pattern: 0 with the byte
// position and byte length of the first (last) match, -1 when there is none
// or no search object.
int ustr_search_first(const char* text, long* pos, long* len);
int ustr_search_last(const char* text, long* pos, long* len);

// ---- UTF-16 wrappers of ICU's string search and collator ---------------------------
// A new UTF-16 copy of a text in ICU's default encoding (release with
// u16_free), null on failure.
UChar* u16_from_default(const char* text);
// A new zeroed buffer of n units (release with u16_free), null on failure.
UChar* u16_alloc(long n);
UStringSearch* u16_search_open(const UChar* pattern, int32_t plen, const UChar* text, int32_t tlen,
                               const char* locale, UBreakIterator* breaker);
void u16_search_close(UStringSearch* s);
// 1 on success, 0 on error.
int u16_search_set_text(UStringSearch* s, const UChar* text, int32_t len);
const UChar* u16_search_text(UStringSearch* s, int32_t* len);
// The unit index of the first match, or -1.
int32_t u16_search_first(UStringSearch* s);
void u16_search_reset(UStringSearch* s);
UCollator* u16_search_collator(UStringSearch* s);
// Strengths 0 primary to 3 quaternary, 5 identical.
int u16_coll_strength(const UCollator* c);
void u16_coll_set_strength(UCollator* c, int strength);
// 1 when the texts are equal under the collator, else 0.
int u16_coll_equal(const UCollator* c, const UChar* a, int32_t alen, const UChar* b, int32_t blen);
