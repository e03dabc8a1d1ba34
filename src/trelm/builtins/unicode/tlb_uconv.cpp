/*
 * Lists ICU's locales and converters, measures and cuts text by display columns, and converts text
 * between encodings. Kernels that loop over elements fill a local value and move it into res last,
 * so an early error return leaves res as it was. The two locale lists share locale_list(), and
 * ustrfrom() and ustrto() share convert_args(), differing only in the conversion passed to it. An
 * element that cannot be converted becomes an empty string or a flag and does not end the call.
 */
#include "trelm/builtins/unicode/tlb_uconv.h"

#include <cstring>

#include "core/missing.h"
#include "unicode/encoding_conv.h"
#include "unicode/locale_info.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8text.h"

namespace tl_conv_impl {

// Buffers filled from this limit are declared one byte longer, which leaves room for the
// terminating NUL.
constexpr long kListText = 5286;  // longest name or display text of a list row

// A null pointer gives the empty string, and strnlen() stops the scan at kListText bytes, so a
// longer text is cut there.
std::string cut_list_text(const char* s)
{
    if (!s) return {};
    return std::string(s, strnlen(s, kListText));
}

// A nonzero country asks for the country's name, zero for the language's. A return of zero or less
// becomes the empty string, so a failed lookup blanks one cell and not the whole list.
std::string display_part(const char* locale, int country)
{
    char buf[kListText + 1];
    const long n = country ? loc_display_country(locale, "en", buf, sizeof buf)
                           : loc_display_language(locale, "en", buf, sizeof buf);
    return n > 0 ? std::string(buf, strnlen(buf, kListText)) : std::string();
}

// Rows of locale name, display language and display country in English.
int locale_list(long n, const char* (*name_of)(long), tl_val& res)
{
    // An empty list is an error, not a 0 x 3 result.
    if (n < 1) return 3001;
    tl_val r = tl_new_str(n, 3);
    for (long i = 0; i < n; ++i) {
        const std::string name = cut_list_text(name_of(i));
        // A null or empty name leaves its three cells empty; the row stays, so the result still
        // has n rows.
        if (name.empty()) continue;
        // Elements are row-major with three columns: row i = 2 fills elements 6, 7 and 8.
        r.str[static_cast<size_t>(3 * i)] = name;
        r.str[static_cast<size_t>(3 * i + 1)] = display_part(name.c_str(), 0);
        r.str[static_cast<size_t>(3 * i + 2)] = display_part(name.c_str(), 1);
    }
    res = std::move(r);
    // Returns a plain 0 and leaves the built-in's name set; the calling kernel clears it through
    // tl_done().
    return 0;
}

// The common checks of ustrfrom() and ustrto(): s, enc, mode.
int chk_convert_args(const tl_args& a)
{
    // The scalar checks on a[1] and a[2] must pass before convert_args() reads their element 0.
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = tl_chk_str_scalar(a[1])) return rc;
    return tl_chk_real_scalar(a[2]);
}

// Measures, then converts into a buffer of the measured size; any failure
// leaves the element empty.
template <class Conv>
std::string convert_elem(std::string_view t, Conv conv)
{
    // The first call has no buffer and only asks for the length. The upper limit keeps need + 1,
    // the size passed next, within 2147483647.
    const long need = conv(t, nullptr, 0);
    if (need < 1 || need > 2147483646L) return {};
    std::string out(static_cast<size_t>(need) + 1, '\0');
    const long got = conv(t, out.data(), need + 1);
    // With need = 5 the buffer holds 6 bytes and a result of 0 to 5 is accepted; 6 or more means
    // the text did not fit as measured.
    if (got < 0 || got >= need + 1) return {};
    out.resize(static_cast<size_t>(got));
    return out;
}

// ustrfrom() and ustrto(): checks s, enc and mode, then converts each
// element of s with conv(enc, text, dst, size, mode).
template <class Conv>
int convert_args(tl_args& a, tl_val& res, Conv conv)
{
    if (int rc = chk_convert_args(a)) return rc;
    const tl_val& s = a[0];
    const std::string enc = tl_name_arg(a[1]);
    // A missing mode reaches the conversion as 2147483647, and a fractional one is truncated
    // toward zero.
    const int mode = tl_pos32(tl_real_at(a[2], 0));
    tl_val r = tl_new_str(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k)
        r.str[static_cast<size_t>(k)] = convert_elem(tl_str_at(s, k), [&](std::string_view t, char* dst, long size) {
            // The lambda is called twice for each element, to measure and to write, so both calls
            // must see the same enc and mode.
            return conv(enc.c_str(), t, dst, size, mode);
        });
    res = std::move(r);
    return tl_done();
}

}  // namespace tl_conv_impl

using namespace tl_conv_impl;

int tlb_getlocale(tl_args& a, tl_val& res)
{
    tl_enter("getlocale()");
    if (int rc = tl_chk_real_scalar(a[0])) return rc;
    if (int rc = locale_list(loc_count_available(), loc_available, res)) return rc;
    return tl_done();
}

int tlb_icu_col_locale(tl_args&, tl_val& res)
{
    tl_enter("icu_col_locale()");
    // The collation list goes through the same row builder, so it has the same three columns as
    // getlocale().
    if (int rc = locale_list(loc_coll_count(), loc_coll_available, res)) return rc;
    return tl_done();
}

int tlb_getconverter(tl_args&, tl_val& res)
{
    tl_enter("getconverter()");
    const long n = u8_conv_count();
    if (n < 1) return 3001;
    tl_val r = tl_new_str(n, 1);
    for (long i = 0; i < n; ++i) r.str[static_cast<size_t>(i)] = cut_list_text(u8_conv_name(i));
    res = std::move(r);
    return tl_done();
}

int tlb_getaliases(tl_args& a, tl_val& res)
{
    tl_enter("getaliases()");
    if (int rc = tl_chk_str_scalar(a[0])) return rc;
    const std::string name = tl_name_arg(a[0]);
    const long n = u8_conv_alias_count(name.c_str());
    // A negative count is an error, while a count of zero succeeds with a single empty string, so
    // callers get at least one element.
    if (n < 0) return 3001;
    if (n == 0) {
        res = tl_new_str(1, 1);
        return tl_done();
    }
    tl_val r = tl_new_str(n, 1);
    for (long i = 0; i < n; ++i) r.str[static_cast<size_t>(i)] = cut_list_text(u8_conv_alias(name.c_str(), i));
    res = std::move(r);
    return tl_done();
}

int tlb_udstrlen(tl_args& a, tl_val& res)
{
    tl_enter("udstrlen()");
    const tl_val& s = a[0];
    if (int rc = tl_chk_str(s)) return rc;
    tl_val r = tl_new_real(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) {
        const std::string_view t = tl_str_at(s, k);
        // Empty elements are answered here with 0 and never reach the width routine.
        r.re[static_cast<size_t>(k)] = t.empty() ? 0 : u8_display_width(t.data(), static_cast<long>(t.size()));
    }
    res = std::move(r);
    return tl_done();
}

// Position p counts characters and width w counts display columns, so the start and the length are
// found by different routines. Both p and w may be 1 x 1 or have the shape of s.
int tlb_udsubstr(tl_args& a, tl_val& res)
{
    tl_enter("udsubstr()");
    const tl_val &s = a[0], &p = a[1], &w = a[2];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = tl_chk_real(p)) return rc;
    if (int rc = tl_chk_real(w)) return rc;
    if (int rc = tl_chk_elemwise(s, p)) return rc;
    if (int rc = tl_chk_elemwise(s, w)) return rc;
    tl_val r = tl_new_str(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) {
        const std::string_view t = tl_str_at(s, k);
        const long n = static_cast<long>(t.size());
        // A missing p becomes 2147483647, lies past the end and gives an empty element; a missing
        // w becomes an equally large column limit.
        long pk = tl_pos32(tl_real_at(p, tl_pick(p, k)));
        const long wk = tl_pos32(tl_real_at(w, tl_pick(w, k)));
        const long m = u8_strlen(t.data(), n);
        if (wk <= 0 || pk == 0 || pk > m) continue;
        // Negative positions count from the end: with m = 5, p = -2 becomes 4, the fourth
        // character, while p = -6 becomes 0 and is dropped by the next test.
        if (pk < 0) pk += m + 1;
        if (pk < 1) continue;
        // u8_char_offset() takes a 0-based character index, hence pk - 1. The column count then
        // starts at that byte and sees only the n - off bytes that remain.
        const long off = u8_char_offset(t.data(), n, pk - 1);
        const long len = u8_cols_to_bytes(t.data() + off, n - off, static_cast<int>(wk), 0);
        if (len > 0) r.str[static_cast<size_t>(k)].assign(t.data() + off, static_cast<size_t>(len));
    }
    res = std::move(r);
    return tl_done();
}

int tlb_uchar(tl_args& a, tl_val& res)
{
    tl_enter("uchar()");
    const tl_val& c = a[0];
    if (int rc = tl_chk_real(c)) return rc;
    tl_val r = tl_new_str(c.rows, c.cols);
    for (long k = 0; k < c.size(); ++k) {
        const int32_t cp = tl_pos32(tl_real_at(c, k));
        char buf[4];
        // Zero and negative codes give an empty string, so no element ever holds an encoded NUL. A
        // code that u8_encode_char() refuses is left empty too.
        if (cp <= 0 || u8_encode_char(cp, buf, 4) != 0) continue;
        // The length follows from the UTF-8 ranges: 65 takes 1 byte, 233 takes 2, 8364 takes 3 and
        // 128512 takes 4.
        const size_t len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        r.str[static_cast<size_t>(k)].assign(buf, len);
    }
    res = std::move(r);
    return tl_done();
}

int tlb_ustrfrom(tl_args& a, tl_val& res)
{
    tl_enter("ustrfrom()");
    return convert_args(a, res, [](const char* enc, std::string_view t, char* dst, long size, int mode) {
        return u8_from_encoding(enc, t.data(), static_cast<long>(t.size()), dst, size, mode);
    });
}

int tlb_ustrto(tl_args& a, tl_val& res)
{
    tl_enter("ustrto()");
    return convert_args(a, res, [](const char* enc, std::string_view t, char* dst, long size, int mode) {
        return u8_to_named_encoding(enc, t.data(), static_cast<long>(t.size()), dst, size, nullptr, mode);
    });
}

// Unlike ustrfrom(), takes no mode and reports for each element whether the conversion flagged bad
// input, by overwriting its third argument.
int tlb__ustrfromstop(tl_args& a, tl_val& res)
{
    tl_enter("_ustrfromstop()");
    const tl_val& s = a[0];
    tl_val& err = a[2];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = tl_chk_str_scalar(a[1])) return rc;
    if (int rc = tl_chk_real(err)) return rc;
    // The flags replace the argument's own storage and shape, which a view onto the dataset does
    // not allow.
    if (err.is_view()) return 3103;
    const std::string enc = tl_name_arg(a[1]);
    tl_val r = tl_new_str(s.rows, s.cols);
    tl_val flags = tl_new_real(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) {
        const std::string_view t = tl_str_at(s, k);
        long len = 0;
        int bad = 0;
        char* out = u8_from_encoding_alloc(enc.c_str(), t.data(), static_cast<long>(t.size()), &len, &bad);
        flags.re[static_cast<size_t>(k)] = bad ? 1 : 0;
        // Text returned along with a bad flag is kept. The buffer is freed on every pass, after
        // its bytes have been copied.
        if (out && len > 0) r.str[static_cast<size_t>(k)].assign(out, static_cast<size_t>(len));
        u8_free(out);
    }
    // The argument is changed only after all elements are done, so running out of memory in the
    // loop leaves it intact. Its former shape need not match s.
    err.rows = flags.rows;
    err.cols = flags.cols;
    err.eltype = TL_REAL;
    err.re = std::move(flags.re);
    err.str.clear();
    res = std::move(r);
    return tl_done();
}

int tlb_isvalidconverter(tl_args& a, tl_val& res)
{
    tl_enter("isvalidconverter()");
    if (int rc = tl_chk_str_scalar(a[0])) return rc;
    // u8_conv_exists() signals a known name with 0, so the test turns that into 1.
    res = tl_real_scalar(u8_conv_exists(tl_name_arg(a[0]).c_str()) == 0 ? 1 : 0);
    return tl_done();
}

int tlb_ufileconv(tl_args& a, tl_val& res)
{
    tl_enter("ufileconv()");
    // The first seven arguments must be string scalars and the last three real scalars.
    for (size_t i = 0; i < 10; ++i)
        if (int rc = i < 7 ? tl_chk_str_scalar(a[i]) : tl_chk_real_scalar(a[i])) return rc;
    const double b = tl_real_at(a[8], 0);
    // Only the sign counts: 0.5 gives 1, -3 gives -1, 0 stays 0, and a missing value counts as
    // positive.
    const int bom = b > 0 || mv_is_missing(b) ? 1 : b < 0 ? -1 : 0;
    const std::string in = tl_c_text(a[0]), out = tl_c_text(a[1]), ienc = tl_c_text(a[2]),
                      oenc = tl_c_text(a[3]), icb = tl_c_text(a[4]), ocb = tl_c_text(a[5]);
    const int rc = u8_fileconv(in.c_str(), ienc.c_str(), icb.c_str(), out.c_str(), oenc.c_str(), ocb.c_str(), bom, 0);
    // A failed conversion is not a run-time error: its code becomes the result and the kernel
    // itself succeeds.
    res = tl_real_scalar(rc);
    return tl_done();
}
