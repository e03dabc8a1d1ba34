// The frame of the spreadsheet built-ins: argument checks and readers,
// output arguments and the pushing of results.
#include "trelm/builtins/xl/tlb_xl_frame.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

// Carries a built-in call from entry to its one result. Entry records the name in tl_regs and
// tells the caller to stop if tl_errcode is already set; the checks then give 0 or a run-time
// code, the readers copy elements out, and the return and report functions swap the m arguments
// for a result. Arguments must be read, and output arguments written, before that swap, because it
// pops them first. The name is cleared only after a successful push, so it stays noted when a call
// fails.
int tlx_enter(const char* name)
{
    tl_regs.bi_name = name;
    return tl_errcode != 0 ? 1 : 0;
}

void tlx_leave() { tl_regs.bi_name = nullptr; }

int32_t tlx_chk_real(const tl_matrix* v)
{
    if (!v || tl_is_function(v)) return 3102;
    // Shape is tested before type, so a 2 x 1 string gives 3204 here, not 3253.
    if (v->u1 != 1 || v->u2 != 1) return 3204;
    return v->cu2 == TL_REAL ? 0 : 3253;
}

int32_t tlx_chk_str(const tl_matrix* v)
{
    if (!v || tl_is_function(v)) return 3102;
    if (v->u1 != 1 || v->u2 != 1) return 3204;
    return v->cu2 == TL_STRING ? 0 : 3254;
}

int32_t tlx_chk_real_any(const tl_matrix* v)
{
    if (!v || tl_is_function(v)) return 3102;
    return v->cu2 == TL_REAL ? 0 : 3253;
}

int32_t tlx_chk_str_any(const tl_matrix* v)
{
    if (!v || tl_is_function(v)) return 3102;
    return v->cu2 == TL_STRING ? 0 : 3254;
}

int32_t tlx_trunc(double x)
{
    // Both bounds allow for truncation: -2147483648.5 passes and becomes -2147483648, while
    // 2147483648.0 is refused. The negated form also catches NaN, for which both comparisons are
    // false, so the cast gets only values that fit.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(x));
}

// A view onto the dataset is read and written through its cells, as its
// copy would be.
double tlx_real_at(const tl_matrix* v, int64_t k)
{
    // The count is widened to 64 bits before multiplying, so large dimensions cannot overflow it.
    // An empty value has count 0 and reads as missing even at k = 0.
    if (!v->data || int64_t(v->u1) * v->u2 <= k) return MV_SYS;
    if (v->cu3 != 0) return tl_view_refresh(v) ? MV_SYS : tl_view_get_lin(v, k);
    return static_cast<const double*>(v->data)[k];
}

std::string tlx_str_at(const tl_matrix* v, int64_t k)
{
    if (!v->data || int64_t(v->u1) * v->u2 <= k) return {};
    if (v->cu3 != 0) {
        char buf[TL_VIEW_STRBUF];
        return tl_view_get_str_lin(v, k, buf);
    }
    return std::string(tl_str_bytes(static_cast<void* const*>(v->data)[k]));
}

std::string tlx_cell_text_at(const tl_matrix* v, int64_t k)
{
    if (!v->data || int64_t(v->u1) * v->u2 <= k) return {};
    if (v->cu3 == 0) {
        const void* b = static_cast<void* const*>(v->data)[k];
        return std::string(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    }
    return tlx_str_at(v, k);  // a view's cells are str# ones, which end at a NUL
}

void tlx_set_real(tl_matrix* v, double x)
{
    // An output argument of another type, or an empty one, is skipped without an error.
    if (!v || v->cu2 != TL_REAL || !v->data || v->u1 < 1 || v->u2 < 1) return;
    if (v->cu3 != 0)
        tl_view_put_real(v, 0, 0, x);
    else
        static_cast<double*>(v->data)[0] = x;
}

void tlx_set_str(tl_matrix* v, const std::string& text)
{
    if (!v || v->cu2 != TL_STRING || !v->data || v->u1 < 1 || v->u2 < 1) return;
    if (v->cu3 != 0)
        tl_view_put_str(v, 0, 0, text.c_str());
    else
        tl_str_set(static_cast<void**>(v->data), 0, text.data(), static_cast<int64_t>(text.size()));
}

void tlx_return(int32_t m, tl_matrix* result)
{
    if (!result) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    for (int32_t i = 0; i < m; ++i) tl_pop();
    // The arguments are already gone here, and a result that was not pushed has no other owner, so
    // it is freed.
    if (tl_push(result)) {
        tl_free_matrix(result);
        return;
    }
    tlx_leave();
}

void tlx_return_real(int32_t m, double x) { tlx_return(m, tl_new_real(x)); }
void tlx_return_void(int32_t m) { tlx_return(m, tl_new_matrix(TL_REAL, 0, 0)); }

tl_matrix* tlx_new_str(int32_t rows, int32_t cols) { return tl_new_matrix(TL_STRING, rows, cols); }

int tlx_put_str(tl_matrix* v, int64_t k, const std::string& text)
{
    return tl_str_set(static_cast<void**>(v->data), k, text.data(), static_cast<int64_t>(text.size()));
}

void tlx_return_str(int32_t m, const std::string& text)
{
    tl_matrix* r = tlx_new_str(1, 1);
    // Nothing has been popped yet, so a failed store leaves the arguments on the stack.
    if (r && tlx_put_str(r, 0, text)) {
        tl_free_matrix(r);
        return;
    }
    if (r) tlx_return(m, r);
}

void tlx_return_empty_str(int32_t m)
{
    if (tl_matrix* r = tlx_new_str(0, 1)) tlx_return(m, r);
}

void tlx_report(int32_t m, tl_matrix* status, int32_t code, tl_matrix* result)
{
    if (!result) {
        tl_errcode = 3900;
        return;
    }
    // Cleared before the push, so an error set while pushing is not wiped out.
    tl_errcode = 0;
    // Written before tlx_return pops the arguments, since the status is one of them.
    if (status) tlx_set_real(status, code);
    tlx_return(m, result);
}

void tlx_report_real(int32_t m, tl_matrix* status, int32_t code, double x)
{
    tlx_report(m, status, code, tl_new_real(x));
}

void tlx_report_void(int32_t m, tl_matrix* status, int32_t code)
{
    tlx_report(m, status, code, tl_new_matrix(TL_REAL, 0, 0));
}

int32_t tlx_check_args(int32_t m, const char* kinds)
{
    // The pattern names every argument the handler reads, given or not.
    tl_note_reach(static_cast<int32_t>(std::strlen(kinds)));
    // Stops at the shorter of pattern and m: "rrrr" with m = 3 checks three arguments.
    for (int32_t i = 0; kinds[i] && i < m; ++i) {
        const tl_matrix* v = tlx_arg(m, i);
        int32_t rc = 0;
        switch (kinds[i]) {
        case 'r': rc = tlx_chk_real(v); break;
        case 's': rc = tlx_chk_str(v); break;
        case 'R': rc = tlx_chk_real_any(v); break;
        case 'S': rc = tlx_chk_str_any(v); break;
        default: break;
        }
        if (rc) return rc;
    }
    return 0;
}
