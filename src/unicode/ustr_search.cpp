/*
 * Finds a pattern in UTF-8 text by ICU collation and gives the match as a byte range.
 * ustr_search_setup builds a collator and a search over it in the static object found; the two
 * finds then go through run, which converts their text to UTF-16, hands it to that search and maps
 * the match back to bytes. Pattern, locale and strength stay until the next setup. The u16_
 * functions at the end hold no state: their callers own the searches and buffers.
 */
#include "unicode/ustr_search.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace usearch_impl {

// UTF-8 into UTF-16, invalid sequences as U+FFFD.
std::u16string to16(const char* s)
{
    std::u16string out;
    if (!s) return out;
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    // The first call only measures: without a buffer ICU reports an overflow but still sets len,
    // so that error is expected. The second call fills exactly len units; the missing NUL is then
    // a warning, not a failure.
    u_strFromUTF8WithSub(nullptr, 0, &len, s, -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR) return out;
    out.assign(static_cast<size_t>(len), u'\0');
    e = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), len, nullptr, s, -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e)) out.clear();
    return out;
}

const UChar* uc(const std::u16string& s) { return reinterpret_cast<const UChar*>(s.data()); }

// The one search of the windows' find, with the collator it matches by and
// the texts it points into.
struct search_object {
    UStringSearch* search = nullptr;
    UCollator* coll = nullptr;
    std::u16string pattern, text;
    ~search_object() { drop(); }
    void drop()
    {
        // The search uses the collator without owning it, so the search is closed first and the
        // collator separately.
        if (search) usearch_close(search);
        if (coll) ucol_close(coll);
        search = nullptr;
        coll = nullptr;
    }
};
search_object found;

// The byte offset in UTF-8 text s of UTF-16 unit u (as the conversion
// above counts units); -1 when u lies beyond the text or inside a
// character.
long byte_of_unit(const char* s, long u)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    const int32_t n = static_cast<int32_t>(std::strlen(s));
    int32_t i = 0;
    long units = 0;
    // Take a, é, an emoji and b: 1, 2, 4 and 1 bytes, but 1, 1, 2 and 1 units. Unit 2 is byte 3
    // and unit 4 is byte 7. For unit 3, units jumps from 2 to 4 across the surrogate pair and the
    // result is -1.
    while (units < u && i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        units += c < 0 ? 1 : U16_LENGTH(c);
    }
    return units == u ? i : -1;
}

int run(const char* text, long* pos, long* len, bool last)
{
    if (!found.search || !text) return -1;
    // The search keeps a pointer into found.text, so the converted text must live there and not in
    // a local.
    found.text = to16(text);
    if (found.text.empty()) return -1;
    UErrorCode e = U_ZERO_ERROR;
    usearch_setText(found.search, uc(found.text), static_cast<int32_t>(found.text.size()), &e);
    if (U_FAILURE(e)) return -1;
    const int32_t at = last ? usearch_last(found.search, &e) : usearch_first(found.search, &e);
    if (U_FAILURE(e) || at == USEARCH_DONE) return -1;
    const int32_t units = usearch_getMatchedLength(found.search);
    const long from = byte_of_unit(text, at);
    const long to = byte_of_unit(text, at + units);
    if (from < 0 || to < from) return -1;
    *pos = from;
    *len = to - from;
    return 0;
}

}  // namespace usearch_impl

int ustr_search_setup(const char* text, const char* pattern, const char* locale, int case_sensitive)
{
    using namespace usearch_impl;
    found.drop();
    char loc[157];
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = uloc_canonicalize(locale ? locale : "", loc, sizeof loc, &e);
    if (U_FAILURE(e) || e == U_STRING_NOT_TERMINATED_WARNING || n >= static_cast<int32_t>(sizeof loc)) return -1;
    found.coll = ucol_open(loc, &e);
    if (U_FAILURE(e)) {
        found.drop();
        return -1;
    }
    // Set before the search is opened, because ICU reads the strength then. At secondary strength
    // "resume" finds "Resume" but not "résumé".
    ucol_setStrength(found.coll, case_sensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
    // ICU wants a pattern and a text to start with; the real ones follow.
    found.pattern = u"test";
    found.text = u"test";
    found.search = usearch_openFromCollator(uc(found.pattern), 4, uc(found.text), 4, found.coll, nullptr, &e);
    if (U_FAILURE(e)) {
        found.drop();
        return -1;
    }
    std::u16string p = to16(pattern), t = to16(text);
    if (!p.empty()) {
        found.pattern = std::move(p);
        usearch_setPattern(found.search, uc(found.pattern), static_cast<int32_t>(found.pattern.size()), &e);
    }
    if (!t.empty() && U_SUCCESS(e)) {
        found.text = std::move(t);
        usearch_setText(found.search, uc(found.text), static_cast<int32_t>(found.text.size()), &e);
    }
    if (U_FAILURE(e)) {
        found.drop();
        return -1;
    }
    return 0;
}

int ustr_search_first(const char* text, long* pos, long* len) { return usearch_impl::run(text, pos, len, false); }

int ustr_search_last(const char* text, long* pos, long* len) { return usearch_impl::run(text, pos, len, true); }

// ---- UTF-16 wrappers ---------------------------------------------------------------

UChar* u16_from_default(const char* text)
{
    if (!text) return nullptr;
    // u_uastrcpy takes no buffer size, so there is one unit for each byte and one for the NUL.
    auto* buf = static_cast<UChar*>(std::calloc(std::strlen(text) + 1, sizeof(UChar)));
    if (buf) u_uastrcpy(buf, text);
    return buf;
}

UChar* u16_alloc(long n)
{
    if (n <= 0) return nullptr;
    return static_cast<UChar*>(std::calloc(static_cast<size_t>(n), sizeof(UChar)));
}

// ICU keeps pointers to both texts and does not copy them, so the caller's buffers must outlive
// the search.
UStringSearch* u16_search_open(const UChar* pattern, int32_t plen, const UChar* text, int32_t tlen,
                               const char* locale, UBreakIterator* breaker)
{
    UErrorCode e = U_ZERO_ERROR;
    UStringSearch* s = usearch_open(pattern, plen, text, tlen, locale ? locale : "", breaker, &e);
    if (U_FAILURE(e)) {
        if (s) usearch_close(s);
        return nullptr;
    }
    return s;
}

void u16_search_close(UStringSearch* s)
{
    if (s) usearch_close(s);
}

int u16_search_set_text(UStringSearch* s, const UChar* text, int32_t len)
{
    UErrorCode e = U_ZERO_ERROR;
    usearch_setText(s, text, len, &e);
    return U_SUCCESS(e) ? 1 : 0;
}

const UChar* u16_search_text(UStringSearch* s, int32_t* len) { return usearch_getText(s, len); }

int32_t u16_search_first(UStringSearch* s)
{
    UErrorCode e = U_ZERO_ERROR;
    const int32_t at = usearch_first(s, &e);
    return U_FAILURE(e) || at == USEARCH_DONE ? -1 : at;
}

// Needed after u16_coll_set_strength on the search's collator, since the search picks up the new
// strength only here.
void u16_search_reset(UStringSearch* s) { usearch_reset(s); }

UCollator* u16_search_collator(UStringSearch* s) { return usearch_getCollator(s); }

int u16_coll_strength(const UCollator* c)
{
    const UCollationStrength s = ucol_getStrength(c);
    // UCOL_IDENTICAL is 15 in ICU; callers see 5, which u16_coll_set_strength turns back.
    return s == UCOL_IDENTICAL ? 5 : static_cast<int>(s);
}

void u16_coll_set_strength(UCollator* c, int strength)
{
    ucol_setStrength(c, strength == 5 ? UCOL_IDENTICAL : static_cast<UCollationStrength>(strength));
}

int u16_coll_equal(const UCollator* c, const UChar* a, int32_t alen, const UChar* b, int32_t blen)
{
    return ucol_equal(c, a, alen, b, blen) ? 1 : 0;
}
