/*
 * Runs Unicode text operations on UTF-8 input through ICU: case, normal forms, words, search,
 * regular expressions, collation and sort keys. Most calls convert to UTF-16, work there and copy
 * the result into new memory that ustr_free releases; failure is null with length -1, or a
 * negative number. Locale names pass through canonical(), whose answer selects a break iterator,
 * case mapper or collator kept in file-wide caches. The regular expression is cached with its
 * subject, so ustr_regex_group reads the groups of the last successful ustr_regex_match. Positions
 * and lengths inside the text count UTF-16 units, not bytes or characters.
 */
#include "unicode/ustr_locale.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>

#include <cstdlib>

#include "core/events.h"
#include "unicode/function_locale.h"

#include <cstring>
#include <string>
#include <vector>

namespace ustr_impl {

using u16 = std::u16string;

inline const UChar* uc(const u16& s) { return reinterpret_cast<const UChar*>(s.data()); }
inline int32_t len16(const u16& s) { return static_cast<int32_t>(s.size()); }

// UTF-8 into UTF-16, invalid sequences as U+FFFD; false on failure.
bool to16(const char* s, long n, u16* out)
{
    // A negative length means the text ends at its NUL; the same convention holds for the other
    // text lengths passed to this function.
    if (n < 0) n = static_cast<long>(std::strlen(s));
    if (n > INT32_MAX) return false;
    // A UTF-8 text never needs more UTF-16 units than it has bytes: one
    // pass fills the room, which is then cut to what was written.
    out->resize(static_cast<size_t>(n));
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out->data()), static_cast<int32_t>(n), &len, s,
                         static_cast<int32_t>(n), 0xFFFD, nullptr, &e);
    // Plain ASCII fills the room exactly, so ICU warns that there is no NUL; a warning is not a
    // failure, and the string object carries its own length. A two-byte "é" leaves one unit of
    // two, and the resize below drops the rest.
    if (U_FAILURE(e)) return false;
    out->resize(static_cast<size_t>(len));
    return true;
}

// Sets the failure length and returns null in one step, so that a caller can write "return
// fail(out_len)" and never leave the length unset.
char* fail(long* out_len)
{
    *out_len = -1;
    return nullptr;
}

// New UTF-8 memory holding UTF-16 text, or null when it would need more
// than max_size bytes with its NUL.
char* to8(const UChar* s, int32_t n, long* out_len, long max_size)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    u_strToUTF8(nullptr, 0, &len, s, n, &e);
    // The measuring call has no room, so an overflow error is the normal answer here; an empty
    // text gives no overflow and passes as well. Half a surrogate pair on its own is a real error
    // and ends in null.
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return fail(out_len);
    // The limit includes the NUL: "abc" passes with max_size 4 and fails with 3.
    if (static_cast<long>(len) + 1 > max_size) return fail(out_len);
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!buf) return fail(out_len);
    e = U_ZERO_ERROR;
    u_strToUTF8(buf, len + 1, nullptr, s, n, &e);
    if (U_FAILURE(e)) {
        std::free(buf);
        return fail(out_len);
    }
    buf[len] = 0;
    *out_len = len;
    return buf;
}

char* to8(const u16& s, long* out_len, long max_size) { return to8(uc(s), len16(s), out_len, max_size); }

// The canonical ICU name of a locale ("" for ICU's default); false when
// the name is too long or cannot be canonicalised. No name stands for the
// locale_functions setting.
bool canonical(const char* name, std::string* out)
{
    out->clear();
    // The setting is read before the cache is consulted, so a changed setting takes effect at the
    // next call without a name.
    if (!name || !*name) name = loc_functions_locale();
    if (!name || !*name) return true;
    // Together with the 157-byte buffer below this leaves room for 156 characters and the NUL.
    if (std::strlen(name) > 156) return false;
    // A function run over many observations asks for one locale again and
    // again: the last answer is kept.
    static std::string last_name, last_canonical;
    // The key is the name as given, not its canonical form. An empty last_name means nothing is
    // stored yet, and since names are stored after success alone, a failing name is tried again
    // each time.
    if (!last_name.empty() && last_name == name) {
        *out = last_canonical;
        return true;
    }
    char buf[157];
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = uloc_canonicalize(name, buf, sizeof buf, &e);
    if (U_FAILURE(e) || e == U_STRING_NOT_TERMINATED_WARNING || n >= static_cast<int32_t>(sizeof buf)) return false;
    out->assign(buf, static_cast<size_t>(n));
    last_name = name;
    last_canonical = *out;
    return true;
}

// A UTF-16 result of an ICU function that is called once to measure and
// once to fill.
template <typename Fill>
bool fill16(u16* out, Fill fill)
{
    // The callback runs twice and must give the same result both times, because the second run
    // gets exactly the length the first one reported. An empty result does not overflow and is
    // accepted.
    UErrorCode e = U_ZERO_ERROR;
    const int32_t len = fill(nullptr, 0, &e);
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return false;
    out->assign(static_cast<size_t>(len), u'\0');
    e = U_ZERO_ERROR;
    fill(reinterpret_cast<UChar*>(out->data()), len, &e);
    // The buffer has no room for a NUL, so ICU's not-terminated warning is expected here and
    // counts as success.
    return U_SUCCESS(e);
}

// ---- Cached objects ------------------------------------------------------------------

struct word_breaker {
    UBreakIteratorType kind;
    // Owned by this object: opened in get() and closed on a locale change or at destruction.
    // Callers borrow the pointer and must not close it.
    UBreakIterator* it = nullptr;
    std::string locale;
    explicit word_breaker(UBreakIteratorType k) : kind(k) {}
    ~word_breaker()
    {
        if (it) ubrk_close(it);
    }
    // The iterator for the locale, kept while the locale stays the same.
    UBreakIterator* get(const std::string& loc)
    {
        if (it && loc == locale) return it;
        UErrorCode e = U_ZERO_ERROR;
        UBreakIterator* fresh = ubrk_open(kind, loc.c_str(), nullptr, 0, &e);
        // The old iterator is closed after the new one has opened, so a locale that fails leaves
        // the previous iterator and its name in place.
        if (U_FAILURE(e)) {
            if (fresh) ubrk_close(fresh);
            return nullptr;
        }
        if (it) ubrk_close(it);
        it = fresh;
        locale = loc;
        return it;
    }
};
// Shared by word counting, word extraction and the locale query; whoever walks it must set its
// text first.
word_breaker words(UBRK_WORD);
// Title case walks the words of the locale with an iterator of its own, so
// that a word count in between does not lose it.
word_breaker titles(UBRK_WORD);

// Marks an attribute the caller leaves open in the seven-element attribute arrays.
constexpr int ATTR_NOT_SET = -1;

struct collator_cache {
    UCollator* coll = nullptr;
    std::string locale;
    bool fresh = false;  // the locale's default attributes
    ~collator_cache() { reset(); }
    // Back to the empty state. The name and the flag are cleared with the collator, so get() must
    // fill them in after calling this.
    void reset()
    {
        if (coll) ucol_close(coll);
        coll = nullptr;
        locale.clear();
        fresh = false;
    }
    UCollator* get(const std::string& loc)
    {
        // A collator whose attributes were changed is not reused even for the same locale: it is
        // opened anew, so that one call's attributes never leak into the next.
        if (coll && fresh && loc == locale) return coll;
        UErrorCode e = U_ZERO_ERROR;
        UCollator* c = ucol_open(loc.c_str(), &e);
        if (U_FAILURE(e)) {
            if (c) ucol_close(c);
            // Unlike the break iterator cache, a failed open also gives up the collator held so
            // far.
            reset();
            return nullptr;
        }
        reset();
        coll = c;
        locale = loc;
        fresh = true;
        return coll;
    }
    // The collator with attributes set: all seven once the collator has
    // left its defaults or a strength is given, else from the first
    // attribute given on.
    UCollator* with(const std::string& loc, const int a[7])
    {
        if (!get(loc)) return nullptr;
        // With 7 the loop below does nothing: when no attribute is given, the collator keeps its
        // defaults and stays reusable.
        int from = 7;
        if (!fresh || a[0] != ATTR_NOT_SET) from = 0;
        else
            for (int i = 1; i < 7; ++i)
                if (a[i] != ATTR_NOT_SET) {
                    // Attributes after the first one given are written too, and an unset one gets
                    // its fallback from value_of(), not the locale's default. With {-1, -1, 1, -1,
                    // -1, -1, -1} from is 2: case level goes on, then normalization, numeric and
                    // French collation go off and alternate handling becomes non-ignorable.
                    from = i;
                    break;
                }
        // The order is the order of the caller's array and of the cases in value_of(); the three
        // must change together.
        static const UColAttribute WHICH[7] = {UCOL_STRENGTH,          UCOL_CASE_FIRST,       UCOL_CASE_LEVEL,
                                               UCOL_NORMALIZATION_MODE, UCOL_NUMERIC_COLLATION,
                                               UCOL_ALTERNATE_HANDLING, UCOL_FRENCH_COLLATION};
        for (int i = from; i < 7; ++i) {
            UErrorCode e = U_ZERO_ERROR;
            ucol_setAttribute(coll, WHICH[i], value_of(i, a[i]), &e);
            // Cleared before the result is checked, so the next get() opens a new collator.
            fresh = false;
            if (U_FAILURE(e)) {
                // An attribute that fails would leave the collator half set, so it is closed.
                reset();
                return nullptr;
            }
        }
        return coll;
    }
    // Translates the caller's number for attribute i into ICU's constant. Numbers without a
    // meaning do not fail but fall back: strength 3 or 9 both give tertiary, and the on/off
    // attributes are on for 1 alone.
    static UColAttributeValue value_of(int i, int v)
    {
        switch (i) {
        case 0:
            switch (v) {
            case 1: return UCOL_PRIMARY;
            case 2: return UCOL_SECONDARY;
            case 4: return UCOL_QUATERNARY;
            case 5: return UCOL_IDENTICAL;
            default: return UCOL_TERTIARY;
            }
        case 1: return v == 1 ? UCOL_UPPER_FIRST : (v == 2 ? UCOL_LOWER_FIRST : UCOL_OFF);
        case 5: return v == 1 ? UCOL_SHIFTED : UCOL_NON_IGNORABLE;
        default: return v == 1 ? UCOL_ON : UCOL_OFF;
        }
    }
};
collator_cache collator;

// Called by ICU now and then during a long match: a Break ends it (the
// match then fails).
UBool U_CALLCONV keep_matching(const void*, int32_t)
{
    // Events are polled before the flag is read, so that a Break noticed by the poll stops the
    // match at this very call.
    util_poll_events();
    return break_flag ? 0 : 1;
}

// The compiled pattern and the subject it last ran on (the expression keeps
// the subject alive so that its groups can be read later).
struct regex_cache {
    URegularExpression* re = nullptr;
    u16 pattern;
    uint32_t flags = 0;
    u16 subject;
    // True only after a find that succeeded on the current subject; ustr_regex_group refuses to
    // read groups without it.
    bool matched = false;
    ~regex_cache() { drop(); }
    // Closes the expression and with it the right to read groups. The subject may stay, since
    // nothing reads it while re is null.
    void drop()
    {
        if (re) uregex_close(re);
        re = nullptr;
        pattern.clear();
        matched = false;
    }
    bool compile(const u16& p, uint32_t f)
    {
        // Pattern and flags must both agree: the same pattern with and without case folding is two
        // different expressions.
        if (re && p == pattern && f == flags) return true;
        // The old expression goes before the new one is tried, so after a bad pattern nothing is
        // compiled and setting a text or reading a group fails.
        drop();
        UErrorCode e = U_ZERO_ERROR;
        UParseError pe;
        URegularExpression* r = uregex_open(uc(p), len16(p), f, &pe, &e);
        // The callback belongs to the expression, so it must be installed again for each newly
        // opened one.
        if (U_SUCCESS(e)) uregex_setMatchCallback(r, keep_matching, nullptr, &e);
        if (U_FAILURE(e)) {
            if (r) uregex_close(r);
            return false;
        }
        re = r;
        pattern = p;
        flags = f;
        return true;
    }
    bool set_subject(u16&& s)
    {
        // ICU keeps a pointer to the text and makes no copy, so the text must be in its final
        // place before uregex_setText sees it. Passing the caller's string instead would leave the
        // expression pointing at freed memory.
        subject = std::move(s);
        matched = false;
        UErrorCode e = U_ZERO_ERROR;
        uregex_setText(re, uc(subject), len16(subject), &e);
        return U_SUCCESS(e);
    }
};
regex_cache regex;

// Segment bounds of the words of t: pairs of start and end, trimmed of
// white space, empty segments left out.
bool word_bounds(const u16& t, const char* locale, std::vector<int32_t>* b)
{
    std::string loc;
    if (!canonical(locale, &loc)) return false;
    UBreakIterator* it = words.get(loc);
    if (!it) return false;
    UErrorCode e = U_ZERO_ERROR;
    // The iterator refers to t without copying it, so its text is valid during this call alone.
    ubrk_setText(it, uc(t), len16(t), &e);
    if (U_FAILURE(e)) return false;
    const int32_t n = len16(t);
    int32_t start = ubrk_first(it);
    // A segment is whatever lies between two neighbouring boundaries, so punctuation counts as a
    // word of its own. "Hi, all" has boundaries 0, 2, 3, 4 and 7 and yields "Hi", "," and "all";
    // the blank is trimmed away.
    for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
        int32_t a = start, z = end;
        while (a < z) {
            UChar32 c;
            int32_t i = a;
            // Steps by whole code points on a copy of the position; a moves on when the character
            // proves to be white space, so it never stops inside a surrogate pair.
            U16_NEXT(uc(t), i, n, c);
            if (!u_isUWhiteSpace(c)) break;
            a = i;
        }
        while (z > a) {
            UChar32 c;
            int32_t i = z;
            U16_PREV(uc(t), 0, i, c);
            if (!u_isUWhiteSpace(c)) break;
            z = i;
        }
        // A segment made of white space has shrunk to a == z and is left out.
        if (z > a) {
            b->push_back(a);
            b->push_back(z);
        }
    }
    return true;
}

// Case mapping and title case on UTF-16 text.
// The case mapper of one locale, kept while the locale stays the same: it
// maps well-formed UTF-8 in place of a round trip through UTF-16.
struct case_mapper {
    UCaseMap* map = nullptr;
    std::string locale;
    ~case_mapper()
    {
        if (map) ucasemap_close(map);
    }
    UCaseMap* get(const std::string& loc)
    {
        if (map && loc == locale) return map;
        UErrorCode e = U_ZERO_ERROR;
        UCaseMap* fresh = ucasemap_open(loc.c_str(), 0, &e);
        if (U_FAILURE(e)) {
            if (fresh) ucasemap_close(fresh);
            return nullptr;
        }
        // As with the break iterators, the old mapper is given up once the new one is open.
        if (map) ucasemap_close(map);
        map = fresh;
        locale = loc;
        return map;
    }
};
case_mapper cases;

bool well_formed(const char* s, long n)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    for (int32_t i = 0; i < n;) {
        // ASCII bytes are well-formed by themselves and skip the decoder.
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(p, i, static_cast<int32_t>(n), c);
        // U8_NEXT yields a negative value for any ill-formed sequence, including one cut off by
        // the end of the text.
        if (c < 0) return false;
    }
    return true;
}

// Upper or lower case straight on UTF-8; null when the text is not
// well-formed (the UTF-16 path then turns bad bytes into U+FFFD) or ICU
// fails, with *done false.
char* case_map_utf8(const char* s, long n, const std::string& loc, long* out_len, long max_size, int mode,
                    bool* done)
{
    *done = false;
    if (!well_formed(s, n)) return nullptr;
    UCaseMap* m = cases.get(loc);
    if (!m) return nullptr;
    // Results of up to 256 bytes are made here in one pass, and the memory is then allocated at
    // the exact size. A longer one costs a second mapping into that memory.
    char small[256];
    UErrorCode e = U_ZERO_ERROR;
    auto map = [&](char* d, int32_t cap, UErrorCode* err) {
        return mode == 1 ? ucasemap_utf8ToUpper(m, d, cap, s, static_cast<int32_t>(n), err)
                         : ucasemap_utf8ToLower(m, d, cap, s, static_cast<int32_t>(n), err);
    };
    int32_t len = map(small, sizeof small, &e);
    // On overflow ICU still returns the full length needed, so this case goes on to the second run
    // below.
    if (U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR) return nullptr;
    *done = true;
    // The result length has to be checked apart from the input, as case mapping can lengthen a
    // text: "ŉ" takes 2 bytes, its upper case "ʼN" takes 3. As *done is already true, a null from
    // here on is final and the UTF-16 path is not tried.
    if (static_cast<long>(len) + 1 > max_size) return fail(out_len);
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!buf) return fail(out_len);
    if (e == U_BUFFER_OVERFLOW_ERROR) {
        e = U_ZERO_ERROR;
        map(buf, len + 1, &e);
        if (U_FAILURE(e)) {
            std::free(buf);
            return fail(out_len);
        }
    } else {
        std::memcpy(buf, small, static_cast<size_t>(len));
    }
    buf[len] = 0;
    *out_len = len;
    return buf;
}

// Mode 0 is lower case, 1 upper case and 2 title case. Lower and upper case try UTF-8 first; title
// case needs the word iterator and goes through UTF-16.
char* case_map(const char* s, long n, const char* locale, long* out_len, long max_size, int mode)
{
    std::string loc;
    u16 t, r;
    if (!s || !canonical(locale, &loc)) return fail(out_len);
    if (n < 0) n = static_cast<long>(std::strlen(s));
    if (mode != 2 && n <= INT32_MAX) {
        bool done;
        char* out = case_map_utf8(s, n, loc, out_len, max_size, mode, &done);
        if (done) return out;
    }
    if (!to16(s, n, &t)) return fail(out_len);
    bool ok;
    if (mode == 2) {
        // If no iterator could be opened, the null makes u_strToTitle open one of its own for the
        // locale.
        UBreakIterator* it = titles.get(loc);
        ok = fill16(&r, [&](UChar* d, int32_t cap, UErrorCode* err) {
            return u_strToTitle(d, cap, uc(t), len16(t), it, loc.c_str(), err);
        });
    } else {
        ok = fill16(&r, [&](UChar* d, int32_t cap, UErrorCode* err) {
            return mode == 1 ? u_strToUpper(d, cap, uc(t), len16(t), loc.c_str(), err)
                             : u_strToLower(d, cap, uc(t), len16(t), loc.c_str(), err);
        });
    }
    if (!ok) return fail(out_len);
    return to8(r, out_len, max_size);
}

}  // namespace ustr_impl

icu::UnicodeString& ustr_from_utf8(icu::UnicodeString& dst, const char* s, long n)
{
    using namespace ustr_impl;
    u16 t;
    if (!s || !to16(s, n, &t)) {
        // The bogus state tells a failed conversion apart from an empty text, which is a valid
        // result.
        dst.setToBogus();
        return dst;
    }
    dst.setTo(uc(t), len16(t));
    return dst;
}

char* ustr_to_utf8(const icu::UnicodeString& s, long* out_len, long max_size)
{
    using namespace ustr_impl;
    if (s.isBogus()) return fail(out_len);
    // The buffer need not end in a NUL, so the length must go with it.
    return to8(s.getBuffer(), s.length(), out_len, max_size);
}

int ustr_locale(icu::Locale& dst, const char* name)
{
    using namespace ustr_impl;
    std::string loc;
    if (!canonical(name, &loc)) return -1;
    // An empty canonical name means that neither the caller nor the setting names a locale, so
    // ICU's default is used.
    dst = loc.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(loc.c_str());
    return dst.isBogus() ? -1 : 0;
}

int ustr_break_iter(const char* locale, int kind)
{
    using namespace ustr_impl;
    std::string loc;
    if (!canonical(locale, &loc)) return -1;
    // Opens the iterator ahead of its use: kind 1 readies the one for title case, any other number
    // the one for words.
    return (kind == 1 ? titles : words).get(loc) ? 0 : -1;
}

char* ustr_reverse(const char* s, long n, long* out_len, long max_size)
{
    using namespace ustr_impl;
    icu::UnicodeString t;
    if (ustr_from_utf8(t, s, n).isBogus()) return fail(out_len);
    // ICU's reverse keeps surrogate pairs in order, but works by code points: an accent stored as
    // a separate mark ends up before its letter.
    t.reverse();
    return ustr_to_utf8(t, out_len, max_size);
}

char* ustr_overwrite(const char* s, long n, long q, const char* r, long rn, long* out_len, long max_size)
{
    using namespace ustr_impl;
    icu::UnicodeString t, w;
    if (ustr_from_utf8(t, s, n).isBogus() || ustr_from_utf8(w, r, rn).isBogus()) return fail(out_len);
    // The position counts from 0 and is pulled into the text: a negative one means the start, one
    // past the end means appending.
    const int32_t at = q < 0 ? 0 : (q > t.length() ? t.length() : static_cast<int32_t>(q));
    // As many units are removed as are written, or fewer at the end, so the text can grow: "hello"
    // with "XYZ" at 3 becomes "helXYZ".
    t.replace(at, w.length(), w);
    return ustr_to_utf8(t, out_len, max_size);
}

char* ustr_case_map(const char* s, long n, const char* locale, long* out_len, long max_size, int upper)
{
    using namespace ustr_impl;
    return case_map(s, n, locale, out_len, max_size, upper ? 1 : 0);
}

char* ustr_title(const char* s, long n, const char* locale, long* out_len, long max_size)
{
    using namespace ustr_impl;
    return case_map(s, n, locale, out_len, max_size, 2);
}

char* ustr_normalize(const char* s, long n, int form, long* out_len, long max_size)
{
    using namespace ustr_impl;
    UErrorCode e = U_ZERO_ERROR;
    const UNormalizer2* norm = nullptr;
    // The instances belong to ICU and must not be closed. Form 1 joins "e" and a combining acute
    // into "é", form 3 also splits the ligature "ﬁ" into "fi", and form 5 folds case on top.
    switch (form) {
    case 1: norm = unorm2_getNFCInstance(&e); break;
    case 2: norm = unorm2_getNFDInstance(&e); break;
    case 3: norm = unorm2_getNFKCInstance(&e); break;
    case 4: norm = unorm2_getNFKDInstance(&e); break;
    case 5: norm = unorm2_getNFKCCasefoldInstance(&e); break;
    default: return fail(out_len);
    }
    u16 t, r;
    if (U_FAILURE(e) || !to16(s, n, &t)) return fail(out_len);
    if (!fill16(&r, [&](UChar* d, int32_t cap, UErrorCode* err) {
            return unorm2_normalize(norm, uc(t), len16(t), d, cap, err);
        }))
        return fail(out_len);
    return to8(r, out_len, max_size);
}

long ustr_word_count(const char* s, long n, const char* locale)
{
    using namespace ustr_impl;
    u16 t;
    std::vector<int32_t> b;
    if (!to16(s, n, &t) || !word_bounds(t, locale, &b)) return -1;
    // The vector holds a start and an end for each word, so half its size is the count.
    return static_cast<long>(b.size() / 2);
}

char* ustr_word(const char* s, long n, const char* locale, long k, long* out_len, long max_size)
{
    using namespace ustr_impl;
    u16 t;
    std::vector<int32_t> b;
    if (k == 0 || !to16(s, n, &t) || !word_bounds(t, locale, &b)) return fail(out_len);
    const long count = static_cast<long>(b.size() / 2);
    // Negative numbers count from the end: with three words, -1 gives index 2, -3 gives index 0,
    // and -4 gives -1, which the range check refuses.
    const long i = k > 0 ? k - 1 : count + k;
    if (i < 0 || i >= count) return fail(out_len);
    const int32_t from = b[static_cast<size_t>(2 * i)], to = b[static_cast<size_t>(2 * i + 1)];
    return to8(uc(t) + from, to - from, out_len, max_size);
}

long ustr_find(const char* s, long n, long p, const char* t, long tn, int direction)
{
    using namespace ustr_impl;
    u16 a, b;
    if (!to16(s, n, &a) || !to16(t, tn, &b) || b.empty()) return -1;
    const long len = static_cast<long>(a.size());
    if (direction == 1) {
        // Positions are 1-based, both given and returned. In "banana", searching "an" from 3
        // starts at index 2, hits index 3 and returns 4.
        const long from = p <= 0 ? 0 : (p > len ? len : p - 1);
        const size_t at = a.find(b, static_cast<size_t>(from));
        return at == u16::npos ? -1 : static_cast<long>(at) + 1;
    }
    // Backwards, the match must end within the first p units; a negative p or one past the end
    // means the whole text. In "banana" with p 4, "an" may start at index 2 at the latest, so
    // index 1 is found and 2 returned.
    const long within = p < 0 || p > len ? len : p;
    const long last_start = within - static_cast<long>(b.size());
    // A negative start would turn into a huge number in the cast below and search the whole text.
    if (last_start < 0) return -1;
    const size_t at = a.rfind(b, static_cast<size_t>(last_start));
    return at == u16::npos ? -1 : static_cast<long>(at) + 1;
}

char* ustr_replace(const char* s, long n, const char* from, long fn, const char* to, long tn, int all, long count,
                   long* out_len, long max_size)
{
    using namespace ustr_impl;
    u16 a, f, r, out;
    if (!to16(s, n, &a) || !to16(from, fn, &f) || !to16(to, tn, &r)) return fail(out_len);
    size_t at = 0;
    // An empty search text would match at the same place without end; the text is returned
    // unchanged instead.
    if (!f.empty()) {
        long done = 0;
        for (size_t hit; (all || done < count) && (hit = a.find(f, at)) != u16::npos; ++done) {
            out.append(a, at, hit - at);
            out += r;
            // The search goes on behind the hit in the original text, so hits do not overlap and
            // inserted text is not searched again: "aaa" with "aa" replaced by "a" gives "aa".
            at = hit + f.size();
        }
    }
    out.append(a, at, u16::npos);
    return to8(out, out_len, max_size);
}

int ustr_regex_compile(const char* pattern, long pn, int flags)
{
    using namespace ustr_impl;
    u16 p;
    if (!to16(pattern, pn, &p)) return -1;
    // Flag value 2 ignores case; any other value compiles without options.
    if (!regex.compile(p, flags == 2 ? UREGEX_CASE_INSENSITIVE : 0)) return -1;
    return 0;
}

int ustr_regex_set_text(const char* s, long n)
{
    using namespace ustr_impl;
    u16 t;
    // Needs an expression compiled before. Setting the text also ends access to the groups of an
    // earlier match.
    if (!regex.re || !to16(s, n, &t)) return -1;
    return regex.set_subject(std::move(t)) ? 0 : -1;
}

int ustr_regex_match(const char* s, long n, const char* pattern, long pn, int caseless)
{
    using namespace ustr_impl;
    u16 p, t;
    if (!to16(pattern, pn, &p) || !to16(s, n, &t)) return -1;
    if (!regex.compile(p, caseless ? UREGEX_CASE_INSENSITIVE : 0) || !regex.set_subject(std::move(t))) return -1;
    UErrorCode e = U_ZERO_ERROR;
    // Searches from the start of the text for a match anywhere in it; the pattern need not cover
    // the whole text. On an error matched stays false, as set_subject() left it.
    const UBool found = uregex_find(regex.re, 0, &e);
    if (U_FAILURE(e)) return -1;
    regex.matched = found != 0;
    return regex.matched ? 1 : 0;
}

char* ustr_regex_replace(const char* s, long n, const char* pattern, long pn, const char* repl, long rn, int all,
                         int caseless, long* out_len, long max_size)
{
    using namespace ustr_impl;
    u16 p, t, r, out;
    if (!to16(pattern, pn, &p) || !to16(s, n, &t) || !to16(repl, rn, &r)) return fail(out_len);
    if (!regex.compile(p, caseless ? UREGEX_CASE_INSENSITIVE : 0) || !regex.set_subject(std::move(t)))
        return fail(out_len);
    // ICU interprets the replacement, so "$1" stands for a group and a backslash escapes the next
    // character. The replacement shares the cached expression with ustr_regex_match, so groups of
    // an earlier match can no longer be read afterwards.
    if (!fill16(&out, [&](UChar* d, int32_t cap, UErrorCode* err) {
            return all ? uregex_replaceAll(regex.re, uc(r), len16(r), d, cap, err)
                       : uregex_replaceFirst(regex.re, uc(r), len16(r), d, cap, err);
        }))
        return fail(out_len);
    return to8(out, out_len, max_size);
}

char* ustr_regex_group(long g, long* out_len, long max_size)
{
    using namespace ustr_impl;
    if (!regex.re || !regex.matched || g < 0 || g > INT32_MAX) return fail(out_len);
    UErrorCode e = U_ZERO_ERROR;
    if (g > uregex_groupCount(regex.re, &e) || U_FAILURE(e)) return fail(out_len);
    const int32_t from = uregex_start(regex.re, static_cast<int32_t>(g), &e);
    const int32_t to = uregex_end(regex.re, static_cast<int32_t>(g), &e);
    // A group that took no part in the match starts at -1 and gives null, while one that matched
    // nothing gives an empty text. For "(a)|(b)" on "b", group 1 is null and group 2 is "b".
    if (U_FAILURE(e) || from < 0 || to < from) return fail(out_len);
    return to8(uc(regex.subject) + from, to - from, out_len, max_size);
}

namespace ustr_impl {

int compare_with(UCollator* c, const char* a, long na, const char* b, long nb)
{
    // A collator that failed to open arrives here as null, so callers can pass the cache's answer
    // on unchecked. -1001 lies outside the ordinary answers -1, 0 and 1.
    if (!c || !a || !b) return -1001;
    if (na < 0) na = static_cast<long>(std::strlen(a));
    if (nb < 0) nb = static_cast<long>(std::strlen(b));
    if (na > INT32_MAX || nb > INT32_MAX) return -1001;
    // ICU reads the UTF-8 itself (ill-formed sequences as U+FFFD, as the
    // conversion would), with no copy per comparison.
    UErrorCode e = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(c, a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), &e);
    if (U_FAILURE(e)) return -1001;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : (r == UCOL_EQUAL ? 0 : -1001));
}

char* sortkey_with(UCollator* c, const char* s, long n, long* out_len, long max_size)
{
    u16 t;
    if (!c || !to16(s, n, &t)) return fail(out_len);
    // ICU's length includes the zero byte that ends the key, so the length handed out counts it as
    // well. Keys compare bytewise, and meaningfully only when made with the same locale and
    // attributes.
    const int32_t len = ucol_getSortKey(c, uc(t), len16(t), nullptr, 0);
    if (len <= 0 || len >= max_size) return fail(out_len);
    auto* buf = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!buf) return fail(out_len);
    ucol_getSortKey(c, uc(t), len16(t), buf, len + 1);
    buf[len] = 0;
    *out_len = len;
    return reinterpret_cast<char*>(buf);
}

UCollator* plain_collator(const char* locale)
{
    std::string loc;
    if (!canonical(locale, &loc)) return nullptr;
    // The cache owns the collator; a later request may close it, so the pointer must not be kept
    // beyond the call.
    return collator.get(loc);
}

UCollator* collator_with(const char* locale, const int attrs[7])
{
    std::string loc;
    if (!canonical(locale, &loc)) return nullptr;
    return collator.with(loc, attrs);
}

// A locale name as text into dst; false when it does not fit.
bool copy_name(const char* name, char* dst, long size)
{
    if (!name) return false;
    const size_t n = std::strlen(name);
    // The size must leave room for the NUL, which the copy below takes along.
    if (static_cast<long>(n) >= size) return false;
    std::memcpy(dst, name, n + 1);
    return true;
}

}  // namespace ustr_impl

int ustr_collator(const char* locale) { return ustr_impl::plain_collator(locale) ? 0 : -1; }

int ustr_collator_attrs(const char* locale, const int attrs[7])
{
    // The attributes hold for this collator alone: a later ustr_compare or ustr_sortkey opens one
    // with the locale's defaults again.
    return ustr_impl::collator_with(locale, attrs) ? 0 : -1;
}

int ustr_compare(const char* a, long na, const char* b, long nb, const char* locale)
{
    using namespace ustr_impl;
    return compare_with(plain_collator(locale), a, na, b, nb);
}

int ustr_compare_ex(const char* a, long na, const char* b, long nb, const char* locale, const int attrs[7])
{
    using namespace ustr_impl;
    return compare_with(collator_with(locale, attrs), a, na, b, nb);
}

char* ustr_sortkey(const char* s, long n, const char* locale, long* out_len, long max_size)
{
    using namespace ustr_impl;
    return sortkey_with(plain_collator(locale), s, n, out_len, max_size);
}

char* ustr_sortkey_ex(const char* s, long n, const char* locale, long* out_len, long max_size, const int attrs[7])
{
    using namespace ustr_impl;
    return sortkey_with(collator_with(locale, attrs), s, n, out_len, max_size);
}

int ustr_collator_version(char* dst, long size, const char* locale)
{
    using namespace ustr_impl;
    UCollator* c = plain_collator(locale);
    if (!c || size <= 20) return -1;
    UVersionInfo v;
    ucol_getVersion(c, v);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(v, text);
    return copy_name(text, dst, size) ? 0 : -1;
}

int ustr_collator_locale(const char* locale, int type, char* dst, long size)
{
    using namespace ustr_impl;
    UCollator* c = plain_collator(locale);
    if (!c || size < 158) return -1;
    // ICU no longer keeps the requested name: it is the one the collator
    // was opened for.
    if (type != 1 && type != 2) return copy_name(collator.locale.c_str(), dst, size) ? 0 : -1;
    const ULocDataLocaleType t = type == 1 ? ULOC_VALID_LOCALE : ULOC_ACTUAL_LOCALE;
    UErrorCode e = U_ZERO_ERROR;
    const char* name = ucol_getLocaleByType(c, t, &e);
    if (U_FAILURE(e)) return -1;
    // The name belongs to ICU, so it is copied out rather than returned.
    return copy_name(name, dst, size) ? 0 : -1;
}

int ustr_wordbreak_locale(const char* locale, int type, char* dst, long size)
{
    using namespace ustr_impl;
    // No requested name is offered here: types other than 1 and 2 are an error, unlike in
    // ustr_collator_locale.
    if ((type != 1 && type != 2) || size < 158) return -1;
    std::string loc;
    if (!canonical(locale, &loc)) return -1;
    UBreakIterator* it = words.get(loc);
    if (!it) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const char* name = ubrk_getLocaleByType(it, type == 1 ? ULOC_VALID_LOCALE : ULOC_ACTUAL_LOCALE, &e);
    if (U_FAILURE(e)) return -1;
    return copy_name(name, dst, size) ? 0 : -1;
}

// Releases the texts and sort keys returned above, which come from malloc; null is allowed.
void ustr_free(char* buf) { std::free(buf); }
