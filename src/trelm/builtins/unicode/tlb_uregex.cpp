/*
 * Matches and replaces regular expressions element by element and reads back the groups of the
 * latest match. The entry points record their name with tl_enter, check types and shapes, and then
 * run the ustr_regex functions on each element. Those functions keep their state between calls, so
 * the group reader depends on an earlier match or replace.
 */
#include "trelm/builtins/unicode/tlb_uregex.h"

#include "core/missing.h"
#include "unicode/ustr_locale.h"

namespace tl_regex_impl {

// s, re, rpl (when with_rpl) and noc: the types in argument order, then the
// shapes, so that a failed check leaves the shared matcher as it was.
int chk_regex_args(const tl_args& a, bool with_rpl)
{
    // The optional flag follows the strings, at index 3 with a replacement and index 2 without, so
    // a size above nstr means it was given.
    const size_t nstr = with_rpl ? 3 : 2;
    for (size_t i = 0; i < nstr; ++i)
        if (int rc = tl_chk_str(a[i])) return rc;
    if (a.size() > nstr)
        if (int rc = tl_chk_real(a[nstr])) return rc;
    for (size_t i = 1; i < a.size(); ++i)
        if (int rc = tl_chk_elemwise(a[0], a[i])) return rc;
    return 0;
}

int caseless_at(const tl_args& a, size_t i, long k)
{
    // An absent flag gives 0 and so does a value of 0; other values, a missing one included, give
    // 1.
    return i < a.size() && tl_real_at(a[i], tl_pick(a[i], k)) == 0 ? 0 : (i < a.size() ? 1 : 0);
}

int regex_replace(tl_args& a, tl_val& res, int all)
{
    if (int rc = chk_regex_args(a, true)) return rc;
    const tl_val &re = a[1], &rpl = a[2];
    tl_map_str(a[0], res, [&](std::string_view t, long k) {
        const std::string_view pat = tl_str_at(re, tl_pick(re, k)), r = tl_str_at(rpl, tl_pick(rpl, k));
        long n = 0;
        char* out = ustr_regex_replace(t.data(), tl_len(t), pat.data(), tl_len(pat), r.data(), tl_len(r), all,
                                       caseless_at(a, 3, k), &n, TL_MAX_RESULT);
        return tl_take(out, n);
    });
    return tl_done();
}

}  // namespace tl_regex_impl

int tlb_ustrregexm(tl_args& a, tl_val& res)
{
    using namespace tl_regex_impl;
    tl_enter("ustrregexm()");
    if (int rc = chk_regex_args(a, false)) return rc;
    const tl_val& re = a[1];
    return tl_map_real(a[0], res, [&](std::string_view t, long k) {
        const std::string_view pat = tl_str_at(re, tl_pick(re, k));
        return static_cast<double>(
            ustr_regex_match(t.data(), tl_len(t), pat.data(), tl_len(pat), caseless_at(a, 2, k)));
    });
}

int tlb_ustrregexs(tl_args& a, tl_val& res)
{
    tl_enter("ustrregexs()");
    const tl_val& n = a[0];
    if (int rc = tl_chk_real(n)) return rc;
    tl_val r = tl_new_str(n.rows, n.cols);
    for (long k = 0; k < n.size(); ++k) {
        const double x = tl_real_at(n, k);
        // A missing or negative group number is skipped before conversion, and its element stays
        // as tl_new_str made it.
        if (mv_is_missing(x) || x < 0) continue;
        long len = 0;
        char* g = ustr_regex_group(tl_pos32(x), &len, TL_MAX_RESULT);  // sets len before it is read
        r.str[static_cast<size_t>(k)] = tl_take(g, len);
    }
    res = std::move(r);
    return tl_done();
}

int tlb_ustrregexrf(tl_args& a, tl_val& res)
{
    tl_enter("ustrregexrf()");
    return tl_regex_impl::regex_replace(a, res, 0);
}

int tlb_ustrregexra(tl_args& a, tl_val& res)
{
    tl_enter("ustrregexra()");
    return tl_regex_impl::regex_replace(a, res, 1);
}
