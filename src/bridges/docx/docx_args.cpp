/*
 * Reads a built-in's arguments into typed slots as directed by a string of kind letters, and later
 * replaces them with an integer result. The constructor does all the checking and stops at the
 * first failure, so the slots are complete only when ok() is true. Notes about altered texts
 * accumulate across arguments and are issued once, after the last check passes.
 */
#include "bridges/docx/docx_args.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "bridges/tl_string_arg.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/vm/tlv_view.h"

bool docx_int_of(double d, int32_t* out)
{
    if (mv_is_missing(d) || std::isnan(d)) return false;
    const double t = std::trunc(d);
    // The range is tested after truncation, so 2147483647.9 is accepted as 2147483647.
    if (t < -2147483648.0 || t > 2147483647.0) return false;
    *out = static_cast<int32_t>(t);
    return true;
}

bool docx_real_arg(void* p, int32_t* out)
{
    double x = 0;
    if (!tl_arg_real_scalar(p, false, &x)) return false;
    return docx_int_of(x, out) || tl_bi_fail(3300);
}

bool docx_dims_ok(const tl_matrix* v)
{
    constexpr int64_t bad = 2147483647;
    // Both dimensions need their own test because a zero in the other hides them from the product.
    // The 64-bit product keeps 65536 by 65536 from overflowing.
    return (v->u1 != bad && v->u2 != bad && int64_t(v->u1) * v->u2 != bad) || tl_bi_fail(3300);
}

docx_args::docx_args(int32_t m, const char* name, const char* kinds, bool lenient) : m_(m)
{
    tl_bi_begin(name);
    // The kinds name every argument the handler reads through the frame.
    tl_note_reach(static_cast<int32_t>(std::strlen(kinds)));
    for (int k = 0; k < m && kinds[k]; ++k) {
        if (check(k, kinds[k])) continue;
        ok_ = false;
        if (lenient) {
            tl_errcode = 0;
            // The result is already pushed here, so the caller must not call finish after a
            // failure.
            tl_result_real(m, -1);
        }
        return;
    }
    doc_text_note(cuts_, "a Word document");
}

bool docx_args::check(int k, char kind)
{
    void* p = tl_arg_any(m_, k + 1);
    if (kind == 'R') return docx_real_arg(p, &ints_[k]);
    if (kind == 'F') return tl_arg_real_scalar(p, false, &reals_[k]);
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    return bridge_string_scalar(v, &texts_[k], &view_texts_[k], &cuts_);
}

const char* docx_args::s(int k, const char* dflt) const
{
    if (!given(k)) return dflt;
    return texts_[k] ? texts_[k] : "";
}

void docx_args::finish(int32_t result) { tl_result_real(m_, result); }
