/*
 * Splits, normalises, compares and names Unicode strings one element at a time. An entry point
 * runs its argument checks first and returns the first nonzero code; only then does it hand a
 * lambda to tl_map_str or tl_map_real, directly or through compare and sortkeys. The lambda gets
 * an element and its index k, and a second array argument is read at tl_pick(arg, k). The plain
 * and the attribute forms share one helper, where a null attrs marks the plain form.
 */
#include "trelm/builtins/unicode/tlb_uword.h"

#include <cstring>

#include "core/missing.h"
#include "unicode/ustr_locale.h"
#include "unicode/utf8names.h"
#include "unicode/utf8text.h"

namespace tl_word_impl {

// An omitted locale passes with 0, so callers need no size test of their own before tl_locale_arg
// reads the same index.
int chk_loc(const tl_args& a, size_t i) { return i < a.size() ? tl_chk_str_scalar_t(a[i]) : 0; }

// The seven collator attributes from arguments first .. first + 6 (checked
// as real scalars first).
int read_attrs(const tl_args& a, size_t first, int attrs[7])
{
    // All seven are checked before the first is converted, so attrs stays untouched when a code
    // comes back. There is no size test: with first = 3 the loop reads a[3] to a[9], so the call
    // must have ten arguments.
    for (size_t i = 0; i < 7; ++i)
        if (int rc = tl_chk_real_scalar(a[first + i])) return rc;
    for (size_t i = 0; i < 7; ++i) attrs[i] = tl_pos32(tl_real_at(a[first + i], 0));
    return 0;
}

int form_number(std::string_view name)
{
    // The order of the names sets the number passed to ustr_normalize: "nfc" gives 1 and "nfkcc"
    // gives 5. The match is exact, so "NFC" gives 0 like an unknown name.
    static const char* const forms[] = {"nfc", "nfd", "nfkc", "nfkd", "nfkcc"};
    for (int i = 0; i < 5; ++i)
        if (name == forms[i]) return i + 1;
    return 0;
}

// Compares s1 with s2 elementwise, with attributes when attrs is given.
int compare(tl_args& a, tl_val& res, size_t loc_at, const int* attrs)
{
    const tl_val &s1 = a[0], &s2 = a[1];
    const std::string loc = tl_locale_arg(a, loc_at);
    return tl_map_real(s1, res, [&](std::string_view x, long k) {
        const std::string_view y = tl_str_at(s2, tl_pick(s2, k));
        const int c = attrs ? ustr_compare_ex(x.data(), tl_len(x), y.data(), tl_len(y), loc.c_str(), attrs)
                            : ustr_compare(x.data(), tl_len(x), y.data(), tl_len(y), loc.c_str());
        // The comparison's code is stored as a plain number, so the -1001 listed in the header
        // reaches the user as a value of that element, not as an error.
        return static_cast<double>(c);
    });
}

void sortkeys(const tl_val& s, tl_val& res, const std::string& loc, const int* attrs)
{
    tl_map_str(s, res, [&](std::string_view t, long) {
        // The call writes n, so it must be a statement of its own before tl_take; inside one
        // argument list the order of evaluation would not be fixed.
        long n = 0;
        char* key = attrs ? ustr_sortkey_ex(t.data(), tl_len(t), loc.c_str(), &n, TL_MAX_RESULT, attrs)
                          : ustr_sortkey(t.data(), tl_len(t), loc.c_str(), &n, TL_MAX_RESULT);
        return tl_take(key, n);
    });
}

}  // namespace tl_word_impl

int tlb_ustrwordcount(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrwordcnt()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = chk_loc(a, 1)) return rc;
    const std::string loc = tl_locale_arg(a, 1);
    return tl_map_real(a[0], res, [&](std::string_view t, long) {
        return t.empty() ? 0.0 : static_cast<double>(ustr_word_count(t.data(), tl_len(t), loc.c_str()));
    });
}

int tlb_ustrword(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrword()");
    const tl_val &s = a[0], &n = a[1];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = tl_chk_real(n)) return rc;
    if (int rc = tl_chk_elemwise(s, n)) return rc;
    if (int rc = chk_loc(a, 2)) return rc;
    const std::string loc = tl_locale_arg(a, 2);
    tl_map_str(s, res, [&](std::string_view t, long k) {
        const double x = tl_real_at(n, tl_pick(n, k));
        // Missing is tested before tl_pos32, so it never becomes a position. Missing and position
        // 0 both give an empty string.
        if (mv_is_missing(x)) return std::string();
        const long w = tl_pos32(x);
        if (w == 0) return std::string();
        long len = 0;
        char* out = ustr_word(t.data(), tl_len(t), loc.c_str(), w, &len, TL_MAX_RESULT);  // sets len first
        return tl_take(out, len);
    });
    return tl_done();
}

int tlb_ustrnormalize(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrnormalize()");
    const tl_val &s = a[0], &form = a[1];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = tl_chk_str(form)) return rc;
    if (int rc = tl_chk_elemwise(s, form)) return rc;
    tl_map_str(s, res, [&](std::string_view t, long k) {
        const int f = form_number(tl_str_at(form, tl_pick(form, k)));
        // An unknown form blanks this element alone and raises no error; the other elements are
        // still normalised.
        if (f == 0) return std::string();
        long len = 0;
        char* out = ustr_normalize(t.data(), tl_len(t), f, &len, TL_MAX_RESULT);  // sets len first
        return tl_take(out, len);
    });
    return tl_done();
}

int tlb_ustrcompare(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrcompare()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = tl_chk_str(a[1])) return rc;
    if (int rc = chk_loc(a, 2)) return rc;
    if (int rc = tl_chk_elemwise(a[0], a[1])) return rc;
    return compare(a, res, 2, nullptr);
}

int tlb_ustrcompareex(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrcompareex()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = tl_chk_str(a[1])) return rc;
    if (int rc = chk_loc(a, 2)) return rc;
    int attrs[7];
    if (int rc = read_attrs(a, 3, attrs)) return rc;
    if (int rc = tl_chk_elemwise(a[0], a[1])) return rc;
    return compare(a, res, 2, attrs);
}

int tlb_ustrsortkey(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrsortkey()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = chk_loc(a, 1)) return rc;
    sortkeys(a[0], res, tl_locale_arg(a, 1), nullptr);
    return tl_done();
}

int tlb_ustrsortkeyex(tl_args& a, tl_val& res)
{
    using namespace tl_word_impl;
    tl_enter("ustrsortkeyex()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (int rc = chk_loc(a, 1)) return rc;
    int attrs[7];
    if (int rc = read_attrs(a, 2, attrs)) return rc;
    sortkeys(a[0], res, tl_locale_arg(a, 1), attrs);
    return tl_done();
}

int tlb_ustrtoname(tl_args& a, tl_val& res)
{
    tl_enter("ustrtoname()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (a.size() > 1)
        if (int rc = tl_chk_real_scalar(a[1])) return rc;
    // Any p but 0, missing included, puts an underscore before a leading digit.
    const int prefix = a.size() > 1 && tl_real_at(a[1], 0) == 0 ? 0 : 1;
    tl_map_str(a[0], res, [prefix](std::string_view t, long) {
        if (t.empty()) return std::string();
        const long cut = u8_char_offset(t.data(), tl_len(t), 32);
        // u8_to_name gets no length, so it needs a NUL-ended copy of the view. A NUL byte inside
        // the text therefore ends it there.
        const std::string head(t.substr(0, static_cast<size_t>(cut)));
        // Room for 32 characters of at most 4 UTF-8 bytes each and the closing NUL: 32 * 4 + 1 =
        // 129.
        char name[129];
        if (u8_to_name(head.c_str(), "", name, sizeof name, prefix, 32) != 0) return std::string();
        return std::string(name);
    });
    return tl_done();
}
