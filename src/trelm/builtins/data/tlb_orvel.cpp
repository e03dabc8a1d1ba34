// Running command lines and expanding macros from Trelm: orvel(),
// _orvel(), ov_macroexpand() and _ov_macroexpand() share one worker that
// expands the line's macros and, for the first two, runs it as if it had
// been typed, through the interpreter's nested-command services (which put
// the interpreter's own line back).
#include <cstring>
#include <string>
#include <utility>

#include "core/mem_alloc.h"
#include "core/output.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/prefix.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/builtins/data/tlb_named.h"

namespace {

constexpr uint8_t ORVEL_THRESHOLD_SILENT = 5;  // what a command shows with nooutput: nothing

// The line argument: a 1 x 1 string, a view read through its accessor.
bool orv_line_arg(tl_matrix* x, std::string* out)
{
    if (!tl_test_matrix(x) || !tl_test_string(x) || !tl_test_scalar(x)) return false;
    if (x->cu3 != 0) {
        char buf[TL_VIEW_STRBUF + 1];
        tl_view_get_str(x, 0, 0, buf);
        out->assign(buf);
        return true;
    }
    const void* b = static_cast<void**>(x->data)[0];
    out->assign(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    return true;
}

// An optional on/off argument: absent is off; else a real 1 x 1, on when not 0.
bool orv_flag_arg(int32_t m, int32_t k, bool* on)
{
    *on = false;
    if (!tl_arg_given(m, k)) return true;
    double d = 0;
    if (!tl_arg_real_scalar(tl_arg_any(m, k), false, &d)) return false;
    *on = d != 0;
    return true;
}

// Expands (and with execute runs) line, leaving the expanded text in
// *line; false with tl_errcode set when the line's length is refused; else
// the command's or the expansion's return code in *rc.
bool orv_run_line(std::string* line, bool execute, bool nooutput, bool noexpand, int32_t* rc)
{
    *rc = 0;
    size_t i = 0;
    while (i < line->size() && (*line)[i] == ' ') ++i;
    line->erase(0, i);
    line->resize(strlen(line->c_str()));  // a command line ends at its first NUL
    if (line->empty()) return true;
    if (line->size() >= static_cast<size_t>(conslen) || line->size() >= static_cast<size_t>(cmd_line_max))
        return tl_bi_fail(3300);
    if (!noexpand) {
        std::string expanded;
        *rc = exec_expand_text(line->c_str(), &expanded);
        *line = std::move(expanded);
        if (*rc != 0) return true;
    }
    if (!execute) return true;

    // The dispatcher records the variable count and resets the syntax
    // layer's per-command state itself.
    const uint8_t saved_threshold = out_threshold;
    const uint8_t saved_level = out_level;
    if (nooutput) out_threshold = ORVEL_THRESHOLD_SILENT;
    *rc = exec_run_nested_line(line->c_str());
    if (nooutput) out_threshold = saved_threshold;
    out_level = saved_level;
    // Work variables the command left behind go, as after every command.
    exec_drop_temp_vars();
    // The command may have defined or dropped what compiled code looked up.
    tl_generation_next();
    return true;
}

// The arguments of orvel() and _orvel(), then the run.
bool orvel_args_run(int32_t m, int32_t* rc)
{
    std::string line;
    bool nooutput = false, noexpand = false;
    if (!orv_line_arg(tl_arg(m, 1), &line) || !orv_flag_arg(m, 2, &nooutput) || !orv_flag_arg(m, 3, &noexpand)) return false;
    return orv_run_line(&line, true, nooutput, noexpand, rc);
}

}  // namespace

void tlb_orvel(int32_t m)
{
    tl_bi_begin("orvel()");
    int32_t rc = 0;
    if (!orvel_args_run(m, &rc)) return;
    if (rc != 0) {
        tl_bi_fail(3598);
        return;
    }
    tl_result_empty(m);
}

void tlb__orvel(int32_t m)
{
    tl_bi_begin("_orvel()");
    int32_t rc = 0;
    if (!orvel_args_run(m, &rc)) return;
    tl_result_real(m, rc);
}

void tlb_ov_macroexpand(int32_t m)
{
    tl_bi_begin("ov_macroexpand()");
    int32_t rc = 0;
    std::string line;
    if (!orv_line_arg(tl_arg(m, 1), &line) || !orv_run_line(&line, false, false, false, &rc)) return;
    if (rc != 0) {
        tl_bi_fail(3598);
        return;
    }
    tl_result_str(m, line.c_str(), static_cast<int64_t>(line.size()));
}

void tlb__ov_macroexpand(int32_t m)
{
    tl_bi_begin("_ov_macroexpand()");
    tl_matrix* out = tl_arg(m, 1);
    if (!tl_test_matrix(out)) return;
    // The line is read before out changes: both may be one value.
    std::string line;
    if (!orv_line_arg(tl_arg(m, 2), &line)) return;
    if (out->cu3 != 0 || out->cu2 != TL_STRING || out->u1 != 1 || out->u2 != 1) {
        if (tl_resize(out, TL_STRING, 0, 1, 1)) return;
    }
    void** slots = static_cast<void**>(out->data);
    if (tl_str_set(slots, 0, "", 0)) return;
    int32_t rc = 0;
    if (!orv_run_line(&line, false, false, false, &rc)) return;
    if (rc == 0 && tl_str_set(slots, 0, line.c_str(), static_cast<int64_t>(line.size()))) return;
    tl_result_real(m, rc);
}
