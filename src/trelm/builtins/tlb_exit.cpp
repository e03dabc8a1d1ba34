// exit(), error(), _error() and the version built-ins: they drive the
// machine's failure path for the user's code (a silent exit, a code with its
// standard text, a message of the caller's) and read or set the version
// under which commands and built-ins behave.
#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/version.h"
#include "trelm/builtins/tlb_core.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

constexpr int32_t MSG_MAX = 100;  // bytes of a message of _error()

// The 1 x 1 argument of exit(): a view is read through its accessor once it
// is known to hold no op.vars.
bool exit_code_arg(tl_matrix* x, double* out)
{
    if (!tl_test_matrix(x) || !tl_test_real(x) || !tl_test_scalar(x)) return false;
    if (x->cu3 != 0) {
        if (tl_view_no_opvars(x)) return false;
        *out = tl_view_get_real(x, 0, 0);
        return true;
    }
    *out = *static_cast<const double*>(x->data);
    return true;
}

bool code_in_range(double rc, double lo) { return rc >= lo && rc <= 2147483647.0; }

// The checks of a string or real argument of _error(): matrix, array,
// element type, 1 x 1.
bool error_arg(tl_matrix* x, bool (*type_test)(const tl_matrix*))
{
    return tl_test_matrix(x) && tl_test_array(x) && type_test(x) && tl_test_scalar(x);
}

}  // namespace

void tlb_exit(int32_t m)
{
    if (!tl_arg_given(m, 1)) {
        tl_errcode = TL_ERR_EXIT0;
        return;
    }
    tl_bi_begin("exit()");
    double rc = 0;
    if (!exit_code_arg(tl_arg(m, 1), &rc)) return;
    if (!code_in_range(rc, 0)) {
        tl_bi_fail(3300);
        return;
    }
    tl_bi_end();
    const auto r = static_cast<int32_t>(rc);
    tl_errcode = r != 0 ? -r : TL_ERR_EXIT0;
}

void tlb_error(int32_t m)
{
    tl_bi_begin("error()");
    double rc = 0;
    if (!tl_arg_real_scalar(tl_arg_any(m, 1), true, &rc)) return;
    int32_t shown;
    {
        out_level_scope lv(out_level);  // the message goes out at the error level only
        shown = err_by_value(rc);
    }
    tl_result_real(m, shown);
}

void tlb__error(int32_t m)
{
    tl_bi_begin("_error()");
    tl_matrix* first = tl_arg(m, 1);
    const void* msg_block = nullptr;
    int32_t code = 3498;
    bool has_msg = false;
    if (tl_arg_given(m, 2)) {
        tl_matrix* msg = tl_arg(m, 2);
        if (!error_arg(first, tl_test_real)) return;
        if (!error_arg(msg, tl_test_string)) return;
        const double rc = *static_cast<const double*>(first->data);
        if (!code_in_range(rc, 1)) {
            tl_bi_fail(3300);
            return;
        }
        code = static_cast<int32_t>(rc);
        msg_block = static_cast<void**>(msg->data)[0];
        has_msg = true;
    } else {
        if (!error_arg(first, tl_test_real_or_string)) return;
        if (first->cu2 == TL_STRING) {
            msg_block = static_cast<void**>(first->data)[0];
            has_msg = true;
        } else {
            const double rc = *static_cast<const double*>(first->data);
            if (!code_in_range(rc, 1)) {
                tl_bi_fail(3300);
                return;
            }
            code = static_cast<int32_t>(rc);
        }
    }
    if (has_msg && tl_str_len(msg_block) > MSG_MAX) {
        tl_bi_fail(3300);
        return;
    }
    // Raised on the calling function's own line.
    tl_bi_end();
    if (!has_msg) {
        tl_errcode = code;
        return;
    }
    char text[MSG_MAX + 1];
    const int32_t n = tl_str_len(msg_block);
    memcpy(text, tl_str_bytes(msg_block), static_cast<size_t>(n));
    text[n] = '\0';
    tl_fail_msg(code, text);
}

void tlb_orvelversion(int32_t m)
{
    tl_bi_begin("orvelversion()");
    tl_result_real(m, VER_ENGINE);
}

void tlb_orveluserversion(int32_t m)
{
    tl_bi_begin("orveluserversion()");
    tl_result_real(m, set_userversion);
}

void tlb_orvelsetversion(int32_t m)
{
    tl_bi_begin("orvelsetversion()");
    if (!tl_arg_given(m, 1)) {
        tl_result_real(m, set_version);
        return;
    }
    double v = 0;
    if (!tl_arg_real_scalar(tl_arg_any(m, 1), true, &v)) return;
    const int32_t r = tl_round_int(v);
    if (r < 100 || r > VER_ENGINE) {
        tl_bi_fail(3300);
        return;
    }
    // What the version command does outside a program's body.
    set_version = static_cast<int16_t>(r);
    if (!exec_in_program_body()) set_userversion = static_cast<int16_t>(r);
    ver_modern_missing = r > 799 ? 1 : 0;
    tl_result_empty(m);
}
