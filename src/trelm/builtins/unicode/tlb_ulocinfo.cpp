/*
 * Answers questions about locales, language packages, files and byte positions inside UTF-8 text,
 * and shortens text to a column width. The four locale-part kernels only choose a lookup for
 * locale_part(), and the two character-edge kernels only choose an edge finder for char_edge().
 * Positions are 1-based for the caller and 0-based in the text routines, so the code converts on
 * the way in and on the way out. Whole-number arguments pass through int_arg(), whose INT32_MIN
 * for unusable values falls into each caller's handling of negative numbers.
 */
#include "trelm/builtins/unicode/tlb_ulocinfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/strutil.h"
#include "unicode/function_locale.h"
#include "unicode/loc_tables.h"
#include "unicode/locale_info.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8text.h"

namespace tl_locinfo_impl {

constexpr long kLocText = 5286;  // longest locale part or display name

int32_t int_arg(const tl_val& v)
{
    const double x = tl_real_at(v, 0);
    // The range test is negated so that a NaN, which fails every comparison, also ends up here.
    // Unlike tl_pos32(), a missing value becomes the smallest number, not the largest.
    if (mv_is_missing(x) || !(x >= -2147483648.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(x));
}

using part_fn = long (*)(const char*, char*, long);

// Exactly one lookup is used: iso3, when given, returns a pointer that may be null, otherwise part
// fills a buffer. The caller may therefore pass null for the one it does not need. A lookup that
// finds nothing gives an empty string, not an error.
int locale_part(tl_args& a, tl_val& res, part_fn part, const char* (*iso3)(const char*))
{
    if (int rc = tl_chk_str_scalar_t(a[0])) return rc;
    const std::string loc = tl_c_text(a[0]);
    std::string out;
    if (iso3) {
        const char* code = iso3(loc.c_str());
        if (code) out = code;
    } else {
        char buf[kLocText + 1];
        if (part(loc.c_str(), buf, sizeof buf) > 0) out = buf;
    }
    res = tl_str_scalar(std::move(out));
    return tl_done();
}

std::string display_of(const char* locale, int country)
{
    char buf[kLocText + 1];
    const long n = country ? loc_display_country(locale, "en", buf, sizeof buf)
                           : loc_display_language(locale, "en", buf, sizeof buf);
    return n > 0 ? std::string(buf) : std::string();
}

// s and n of the byte-position built-ins.
int chk_s_n(const tl_args& a)
{
    // The string's type is tested before its shape, and the string before the number, which fixes
    // the code reported when several are wrong.
    if (int rc = tl_chk_str_scalar_t(a[0])) return rc;
    return tl_chk_real_scalar(a[1]);
}

// byte_to_charlead() and byte_to_charend(): the 1-based position that edge
// finds for byte n of s, or -1 when n lies outside s.
int char_edge(tl_args& a, tl_val& res, long (*edge)(const char*, long, long))
{
    if (int rc = chk_s_n(a)) return rc;
    const std::string_view t = tl_str_at(a[0], 0);
    const long n = int_arg(a[1]), L = tl_len(t);
    // With L = 3, n = 3 asks edge about index 2, and an answer of index 1 is returned as 2. A
    // missing n is INT32_MIN here and gives -1.
    res = tl_real_scalar(n < 1 || n > L ? -1 : edge(t.data(), n - 1, L) + 1);
    return tl_done();
}

// An open file descriptor, closed when it goes.
struct fd_guard {
    int fd;
    ~fd_guard()
    {
        if (fd >= 0) close(fd);
    }
};

}  // namespace tl_locinfo_impl

int tlb__get_ISO3_country(tl_args& a, tl_val& res)
{
    tl_enter("_get_ISO3_country()");
    return tl_locinfo_impl::locale_part(a, res, nullptr, loc_iso3_country);
}

int tlb__get_ISO3_language(tl_args& a, tl_val& res)
{
    tl_enter("_get_ISO3_language()");
    return tl_locinfo_impl::locale_part(a, res, nullptr, loc_iso3_language);
}

int tlb__get_country(tl_args& a, tl_val& res)
{
    tl_enter("_get_country()");
    return tl_locinfo_impl::locale_part(a, res, loc_country, nullptr);
}

int tlb__get_language(tl_args& a, tl_val& res)
{
    tl_enter("_get_language()");
    return tl_locinfo_impl::locale_part(a, res, loc_language, nullptr);
}

int tlb_getlangpackage(tl_args&, tl_val& res)
{
    using namespace tl_locinfo_impl;
    tl_enter("getlangpackage()");
    // The scan runs once a process; later calls return at once.
    if (!resource_hooks.scan || !resource_hooks.scan(loc_register_file)) return 3001;
    const long n = loc_lang_count();
    if (n < 1) return 3001;
    tl_val r = tl_new_str(n, 3);
    // The list is read through a shared cursor, which must be set back to the start before the
    // loop.
    loc_lang_rewind();
    char name[kLocText + 1];
    // If the cursor ends before n names, the remaining rows stay as empty strings.
    for (long i = 0; i < n && loc_lang_next(name, sizeof name); ++i) {
        // The entry "default" keeps that word in the first column, while its language and country
        // are those of the system locale.
        const char* described = std::strcmp(name, "default") == 0 ? loc_system_locale() : name;
        r.str[static_cast<size_t>(3 * i)] = name;
        r.str[static_cast<size_t>(3 * i + 1)] = display_of(described, 0);
        r.str[static_cast<size_t>(3 * i + 2)] = display_of(described, 1);
    }
    res = std::move(r);
    return tl_done();
}

// Compares the files themselves and not the spelling of the paths, so two hard links, or a
// symbolic link and its target, count as the same file.
int tlb_issamefile(tl_args& a, tl_val& res)
{
    using namespace tl_locinfo_impl;
    tl_enter("issamefile()");
    if (int rc = tl_chk_str_scalar_t(a[0])) return rc;
    if (int rc = tl_chk_str_scalar_t(a[1])) return rc;
    const std::string p1 = tl_c_text(a[0]), p2 = tl_c_text(a[1]);
    for (const std::string* p : {&p1, &p2})
        if (p->empty() || p->size() > PATH_MAX_ORVEL) return 3602;
    // Both files stay open until the comparison is done, so neither inode number can be freed and
    // reused in between.
    const fd_guard f1{open(p1.c_str(), O_RDONLY | O_CLOEXEC)};
    const fd_guard f2{open(p2.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat s1{}, s2{};
    // A file that cannot be opened or examined makes the answer 0, not an error, even when both
    // paths are equal.
    const bool same = f1.fd >= 0 && f2.fd >= 0 && fstat(f1.fd, &s1) == 0 && fstat(f2.fd, &s2) == 0 &&
                      s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
    res = tl_real_scalar(same ? 1 : 0);
    return tl_done();
}

int tlb_byte_to_charlead(tl_args& a, tl_val& res)
{
    tl_enter("byte_to_charlead()");
    return tl_locinfo_impl::char_edge(a, res, u8_char_start);
}

int tlb_byte_to_charend(tl_args& a, tl_val& res)
{
    tl_enter("byte_to_charend()");
    return tl_locinfo_impl::char_edge(a, res, u8_char_end);
}

int tlb_byteleftadj(tl_args& a, tl_val& res)
{
    using namespace tl_locinfo_impl;
    tl_enter("byteleftadj()");
    if (int rc = chk_s_n(a)) return rc;
    const std::string_view t = tl_str_at(a[0], 0);
    const long n = int_arg(a[1]), L = tl_len(t);
    long r = -1;
    // An empty text gives -1 whatever n is, and so does a missing n, which int_arg() makes
    // negative.
    if (n >= 1 && L > 0) {
        // At or past the last byte the answer is L itself: with L = 4, both n = 4 and n = 9 give
        // 4.
        if (n >= L) {
            r = L;
        } else {
            const long end = u8_prev_char_end(t.data(), n - 1, L);
            // A 0-based end becomes 1-based, and a negative answer, meaning no such character end,
            // becomes -1.
            r = end >= 0 ? end + 1 : -1;
        }
    }
    res = tl_real_scalar(static_cast<double>(r));
    return tl_done();
}

int tlb__stringabbrevatetocol(tl_args& a, tl_val& res)
{
    using namespace tl_locinfo_impl;
    tl_enter("_stringabbrevatetocol()");
    if (int rc = tl_chk_str_scalar_t(a[0])) return rc;
    if (int rc = tl_chk_real_scalar(a[1])) return rc;
    if (int rc = tl_chk_str_scalar_t(a[2])) return rc;
    // The third argument is written to below, so it must be an array and not a view.
    if (a[2].is_view()) return 3103;
    for (size_t i = 3; i < 5; ++i)
        if (int rc = tl_chk_real_scalar(a[i])) return rc;
    if (int rc = tl_chk_str_scalar_t(a[5])) return rc;
    std::string_view text = tl_str_at(a[0], 0);
    const long srclen = int_arg(a[1]);
    // Only a length shorter than the text cuts it. A negative or missing one keeps the whole text,
    // and 0 leaves nothing.
    if (srclen >= 0 && srclen < tl_len(text)) text = text.substr(0, static_cast<size_t>(srclen));
    const long destsize = int_arg(a[3]);
    const int ncols = int_arg(a[4]);
    const std::string_view sep = tl_str_at(a[5], 0);
    int rc = -1;
    // A size beyond the local buffer skips the call and yields -1. Sizes below 2, a missing one
    // included, are passed on as 0.
    if (destsize <= 2048) {
        char buf[2048];
        // Only the first byte of the separator is used.
        rc = u8_abbrev_cols(text.data(), tl_len(text), buf, destsize < 2 ? 0 : destsize, ncols,
                            sep.empty() ? '\0' : sep[0]);
        // The destination changes only on success; otherwise it keeps its old text and the caller
        // sees the nonzero code as the result.
        if (rc == 0) a[2].str[0] = buf;  // up to the NUL, so an empty separator ends the text
    }
    res = tl_real_scalar(rc);
    return tl_done();
}
