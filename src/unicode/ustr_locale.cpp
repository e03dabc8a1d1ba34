#include "unicode/ustr_locale.h"

#include <unicode/ubrk.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using u16 = std::u16string;

// UTF-8 into UTF-16 (invalid sequences become U+FFFD); false on failure.
bool to16(const char* s, long n, u16* out)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF8WithSub(nullptr, 0, &len, s, static_cast<int32_t>(n), 0xFFFD, nullptr, &e);
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return false;
    out->assign(static_cast<size_t>(len), u'\0');
    e = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out->data()), len, nullptr, s, static_cast<int32_t>(n), 0xFFFD,
                         nullptr, &e);
    return U_SUCCESS(e) || e == U_STRING_NOT_TERMINATED_WARNING;
}

// A new UTF-8 buffer of UTF-16 text, or null.
char* to8(const UChar* s, int32_t n, long* out_len, long max_len)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    u_strToUTF8(nullptr, 0, &len, s, n, &e);
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return nullptr;
    if (len > max_len) return nullptr;
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!buf) return nullptr;
    e = U_ZERO_ERROR;
    u_strToUTF8(buf, len + 1, nullptr, s, n, &e);
    if (U_FAILURE(e)) {
        std::free(buf);
        return nullptr;
    }
    *out_len = len;
    return buf;
}

char* to8(const u16& s, long* out_len, long max_len)
{
    return to8(reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), out_len, max_len);
}

struct casemap_closer {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};
struct collator_closer {
    void operator()(UCollator* c) const { ucol_close(c); }
};
struct break_closer {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

// Runs an ICU UTF-8 mapping into a new buffer, growing it once.
template <typename Map>
char* map8(long n, long* out_len, long max_len, Map map)
{
    int32_t cap = static_cast<int32_t>(n < INT32_MAX / 3 ? n * 3 + 16 : INT32_MAX - 1);
    for (int pass = 0; pass < 2; ++pass) {
        char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(cap) + 1));
        if (!buf) return nullptr;
        UErrorCode e = U_ZERO_ERROR;
        const int32_t len = map(buf, cap, &e);
        if (e == U_BUFFER_OVERFLOW_ERROR && pass == 0) {
            std::free(buf);
            cap = len;
            continue;
        }
        if (U_FAILURE(e) || len > max_len) {
            std::free(buf);
            return nullptr;
        }
        buf[len] = 0;
        *out_len = len;
        return buf;
    }
    return nullptr;
}

// The words of a text: the boundaries of the segments that are words
// (letters, numbers, ideographs or kana), in order.
bool words_of(const u16& t, const char* locale, std::basic_string<int32_t>* bounds)
{
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, break_closer> bi(ubrk_open(UBRK_WORD, locale, reinterpret_cast<const UChar*>(t.data()),
                                                                static_cast<int32_t>(t.size()), &e));
    if (U_FAILURE(e)) return false;
    int32_t start = ubrk_first(bi.get());
    for (int32_t end = ubrk_next(bi.get()); end != UBRK_DONE; start = end, end = ubrk_next(bi.get())) {
        if (ubrk_getRuleStatus(bi.get()) == UBRK_WORD_NONE) continue;
        bounds->push_back(start);
        bounds->push_back(end);
    }
    return true;
}

}  // namespace

char* ustr_case_map(const char* s, long n, const char* locale, long* out_len, long max_len, int mode)
{
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, casemap_closer> cm(ucasemap_open(locale, 0, &e));
    if (U_FAILURE(e)) return nullptr;
    return map8(n, out_len, max_len, [&](char* buf, int32_t cap, UErrorCode* err) {
        return mode ? ucasemap_utf8ToUpper(cm.get(), buf, cap, s, static_cast<int32_t>(n), err)
                    : ucasemap_utf8ToLower(cm.get(), buf, cap, s, static_cast<int32_t>(n), err);
    });
}

char* ustr_title(const char* s, long n, const char* locale, long* out_len, long max_len)
{
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, casemap_closer> cm(ucasemap_open(locale, 0, &e));
    if (U_FAILURE(e)) return nullptr;
    return map8(n, out_len, max_len, [&](char* buf, int32_t cap, UErrorCode* err) {
        return ucasemap_utf8ToTitle(cm.get(), buf, cap, s, static_cast<int32_t>(n), err);
    });
}

char* ustr_normalize(const char* s, long n, int form, long* out_len, long max_len)
{
    UErrorCode e = U_ZERO_ERROR;
    const UNormalizer2* norm = nullptr;
    switch (form) {
    case 1: norm = unorm2_getNFCInstance(&e); break;
    case 2: norm = unorm2_getNFDInstance(&e); break;
    case 3: norm = unorm2_getNFKCInstance(&e); break;
    case 4: norm = unorm2_getNFKDInstance(&e); break;
    case 5: norm = unorm2_getNFKCCasefoldInstance(&e); break;
    default: return nullptr;
    }
    u16 t;
    if (U_FAILURE(e) || !to16(s, n, &t)) return nullptr;
    const int32_t len = unorm2_normalize(norm, reinterpret_cast<const UChar*>(t.data()), static_cast<int32_t>(t.size()),
                                         nullptr, 0, &e);
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return nullptr;
    u16 out(static_cast<size_t>(len), u'\0');
    e = U_ZERO_ERROR;
    unorm2_normalize(norm, reinterpret_cast<const UChar*>(t.data()), static_cast<int32_t>(t.size()),
                     reinterpret_cast<UChar*>(out.data()), len, &e);
    if (U_FAILURE(e) && e != U_STRING_NOT_TERMINATED_WARNING) return nullptr;
    return to8(out, out_len, max_len);
}

int ustr_collate(const char* a, long na, const char* b, long nb, const char* locale)
{
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UCollator, collator_closer> c(ucol_open(locale, &e));
    if (U_FAILURE(e)) return -1001;
    const UCollationResult r =
        ucol_strcollUTF8(c.get(), a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), &e);
    if (U_FAILURE(e)) return -1001;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

long ustr_word_count(const char* s, long n, const char* locale)
{
    u16 t;
    std::basic_string<int32_t> b;
    if (!to16(s, n, &t) || !words_of(t, locale, &b)) return -1;
    return static_cast<long>(b.size() / 2);
}

char* ustr_word(const char* s, long n, const char* locale, long k, long* out_len, long max_len)
{
    u16 t;
    std::basic_string<int32_t> b;
    if (k == 0 || !to16(s, n, &t) || !words_of(t, locale, &b)) return nullptr;
    const long count = static_cast<long>(b.size() / 2);
    const long i = k > 0 ? k - 1 : count + k;
    if (i < 0 || i >= count) return nullptr;
    const int32_t from = b[static_cast<size_t>(2 * i)], to = b[static_cast<size_t>(2 * i + 1)];
    return to8(reinterpret_cast<const UChar*>(t.data()) + from, to - from, out_len, max_len);
}

long ustr_find(const char* s, long n, long start, const char* t, long tn, int direction)
{
    u16 a, b;
    if (!to16(s, n, &a) || !to16(t, tn, &b)) return -1;
    const long len = static_cast<long>(a.size());
    if (direction == 1) {
        long from = start < 1 ? 0 : start - 1;
        if (from > len) return -1;
        const size_t at = a.find(b, static_cast<size_t>(from));
        return at == u16::npos ? -1 : static_cast<long>(at) + 1;
    }
    // Backward: the last occurrence that begins at or before start.
    const size_t upto = start < 0 || start > len ? u16::npos : static_cast<size_t>(start > 0 ? start - 1 : 0);
    const size_t at = a.rfind(b, upto);
    return at == u16::npos ? -1 : static_cast<long>(at) + 1;
}

char* ustr_replace(const char* s, long n, const char* from, long fn, const char* to, long tn, int all, long count,
                   long* out_len, long max_len)
{
    u16 a, f, r;
    if (!to16(s, n, &a) || !to16(from, fn, &f) || !to16(to, tn, &r)) return nullptr;
    u16 out;
    size_t at = 0;
    long done = 0;
    if (!f.empty()) {
        for (size_t hit; (all || done < count) && (hit = a.find(f, at)) != u16::npos; at = hit + f.size(), ++done) {
            out.append(a, at, hit - at);
            out += r;
        }
    }
    out.append(a, at, u16::npos);
    return to8(out, out_len, max_len);
}

void ustr_buffer_free(char* buf) { std::free(buf); }
