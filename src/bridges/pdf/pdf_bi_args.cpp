/*
 * Checks and reads the arguments of a _pdf_ built-in once, at construction, into arrays indexed by
 * argument position. The accessors then read those arrays, and finish replaces the arguments with
 * the result, so it has to come last.
 */
#include "bridges/pdf/pdf_bi_args.h"

#include <cmath>
#include <cstring>

#include "bridges/tl_string_arg.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

int32_t pdf_bi_int(double d)
{
    // NaN fails both range tests below, and casting it to an integer is undefined, so it is
    // settled first.
    if (std::isnan(d)) return INT32_MAX;
    const double t = std::trunc(d);
    if (t <= -2147483648.0) return INT32_MIN;
    if (t >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(t);
}

bool pdf_bi_real_arg(void* p, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v) || !tl_test_real(v)) return false;
    *out = v->cu3 == 0 ? *static_cast<const double*>(v->data) : tl_view_get_real(v, 0, 0);
    return true;
}

pdf_bi_args::pdf_bi_args(int32_t m, const char* name, const char* kinds) : m_(m)
{
    tl_bi_begin(name);
    // The kinds name every argument the handler reads through the frame.
    tl_note_reach(static_cast<int32_t>(std::strlen(kinds)));
    // Stops at the arguments given, so trailing ones may be absent. kinds must not be longer than
    // PDF_BI_MAX_ARGS, the size of the arrays check fills.
    for (int k = 0; k < m && kinds[k]; ++k) {
        if (check(k, kinds[k])) continue;
        ok_ = false;
        return;
    }
    doc_text_note(cuts_, "a PDF document");
}

bool pdf_bi_args::check(int k, char kind)
{
    void* p = tl_arg_any(m_, k + 1);
    if (!tl_test_matrix(p)) return false;
    // An error already pending (raised before this built-in was entered)
    // stops the handler before it tests, calls or pops anything.
    if (k == 0 && tl_errcode != 0) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (kind != 'S') {
        if (!tl_test_scalar(v) || !tl_test_real(v)) return false;
        const double x = v->cu3 == 0 ? *static_cast<const double*>(v->data) : tl_view_get_real(v, 0, 0);
        reals_[k] = kind == 'W' ? std::trunc(x) : x;
        ints_[k] = pdf_bi_int(x);
        return true;
    }
    return bridge_string_scalar(v, &texts_[k], &view_texts_[k], &cuts_);
}

const char* pdf_bi_args::s(int k, const char* dflt) const
{
    if (!given(k)) return dflt;
    // A given argument never reads as null; only an absent one can, through dflt.
    return texts_[k] ? texts_[k] : "";
}

void pdf_bi_args::finish(double result) { tl_result_real(m_, result); }
