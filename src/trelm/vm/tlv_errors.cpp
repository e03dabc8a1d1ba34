/*
 * Turns error codes into traceback lines and runs one compiled interactive statement with fresh
 * error and interpreter registers. tl_errcode holds either a raw code or a marker for how far
 * reporting has got; tl_first_errcode keeps the first code given to tl_fail_msg. tl_fail_msg
 * prints at once and leaves the shown marker, and tl_report_error moves the marker on as frames
 * unwind, so later frames print just a short line. tl_exec_statement clears both registers, runs
 * the function, derives the return code and puts the caller's registers back.
 */
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_instance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/events.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

struct err_rec {
    int32_t code;
    const char* text;
};

// Sorted by code for the binary search.
constexpr err_rec err_table[] = {
    {601, "file not found"},
    {602, "file already exists"},
    {603, "file could not be opened"},
    {608, "file is read-only"},
    {610, "file format error"},
    {630, "web file not supported in this Orvel"},
    {631, "host not found"},
    {632, "web file not allowed in this context"},
    {633, "web file not allowed in this context"},
    {660, "proxy host not found"},
    {662, "proxy server refused request to send"},
    {663, "remote connection to proxy failed"},
    {665, "could not set socket nonblocking"},
    {667, "opsys refused"},
    {668, "opsys refused"},
    {669, "invalid URL"},
    {670, "invalid network port number"},
    {671, "unknown network protocol"},
    {672, "server refused to send file"},
    {673, "authorization required by server"},
    {674, "unexpected response from server"},
    {675, "server reported server error"},
    {677, "remote connection failed"},
    {678, "could not open local network socket"},
    {679, "unexpected web error"},
    {691, "I/O error"},
    {699, "insufficient disk space"},
    {3001, "incorrect number of arguments"},
    {3002, "identical arguments not allowed"},
    {3010, "attempt to dereference NULL pointer"},
    {3011, "invalid lval"},
    {3012, "undefined operation on pointer (e.g., p1>p2)"},
    {3020, "class child/parent compiled at different times"},
    {3021, "class compiled at different times"},
    {3022, "function not supported on this platform"},
    {3099, "Orvel (not Trelm) limit exceeded"},
    {3101, "matrix found where function required"},
    {3102, "function found where matrix required"},
    {3103, "view found where array required"},
    {3104, "array found where view required"},
    {3200, "conformability error"},
    {3201, "vector required"},
    {3202, "rowvector required"},
    {3203, "colvector required"},
    {3204, "matrix found where scalar required"},
    {3205, "square matrix required"},
    {3206, "invalid use of view containing op.vars"},
    {3208, "more than 2 billion rows or columns (LAPACK)"},
    {3209, "more than 2 billion rows or columns"},
    {3250, "type mismatch"},
    {3251, "nonnumeric found where numeric required"},
    {3252, "noncomplex found where complex required"},
    {3253, "nonreal found where real required"},
    {3254, "nonstring found where string required"},
    {3255, "real or string required"},
    {3256, "numeric or string required"},
    {3257, "nonpointer found where pointer required"},
    {3258, "nonvoid found where void required"},
    {3259, "nonstruct found where struct required"},
    {3260, "nonclass found where class required"},
    {3261, "non class/struct found where class/struct required"},
    {3300, "argument out of range"},
    {3301, "subscript invalid"},
    {3302, "invalid %fmt"},
    {3303, "invalid permutation vector"},
    {3304, "struct nested too deeply"},
    {3305, "class nested too deeply"},
    {3351, "argument has missing values"},
    {3352, "singular matrix"},
    {3353, "matrix not positive definite"},
    {3360, "failure to converge"},
    {3492, "resulting string too long"},
    {3499, "variable or function not found"},
    {3500, "invalid Orvel variable name"},
    {3598, "Orvel returned error"},
    {3601, "invalid file handle"},
    {3602, "invalid filename"},
    {3603, "invalid file mode"},
    {3610, "file from more recent version of Orvel"},
    {3611, "too many open files"},
    {3612, "file too large for 32-bit Orvel"},
    {3621, "attempt to write read-only file"},
    {3622, "attempt to read write-only file"},
    {3623, "attempt to seek append-only file"},
    {3698, "file seek error"},
    {3900, "out of memory"},
    {3901, "macro memory in use"},
    {3930, "error in LAPACK routine"},
    {3995, "unallocated function"},
    {3996, "built-in unallocated"},
    {3997, "unimplemented opcode"},
    {3998, "stack overflow"},
    {3999, "system assertion false"},
};

// The function part of a traceback line: "<istmt>" for the running
// statement, else the name (Class::member for a member) and "()".
void function_part(char* out, size_t n)
{
    const tl_function* f = tl_regs.fn;
    if (!f || !f->name) {
        snprintf(out, n, "<istmt>");
        return;
    }
    char stmt[32];
    // The stored name carries the nesting number, such as <istmt2> at level 2, while the traceback
    // shows it without the number.
    if (strcmp(f->name->name, tl_istmt_name(tl_stmt_level, stmt)) == 0) {
        snprintf(out, n, "<istmt>");
        return;
    }
    if (f->name->name2[0])
        snprintf(out, n, "%s::%s()", f->name->name, f->name->name2);
    else
        snprintf(out, n, "%s()", f->name->name);
}

// Right-aligns who in 24 columns. The code is read from tl_errcode and not passed in, so that
// register must hold the real code until the line is printed. Without a code a dash fills the same
// five columns, which keeps the texts aligned.
void print_line(const char* who, int with_code, const char* text)
{
    char line[600];
    if (with_code)
        snprintf(line, sizeof line, "%24s: %5d  %s", who, tl_errcode, text);
    else
        snprintf(line, sizeof line, "%24s:     -  %s", who, text);
    out_text(line);
}

}  // namespace

// lower_bound finds the first entry not below code, so the equality test has to catch gaps: 604
// lands on the entry for 608, fails the test and falls through to the range check. An entry added
// out of order would make the search miss codes.
const char* tl_error_text(int32_t code)
{
    const err_rec* end = std::end(err_table);
    const err_rec* it =
        std::lower_bound(std::begin(err_table), end, code, [](const err_rec& r, int32_t c) { return r.code < c; });
    if (it != end && it->code == code) return it->text;
    if (code >= 600 && code <= 699) return "file error";
    return "Orvel returned error";
}

// While bi_name is set, the built-in takes the line with the code and text, and the running
// function gets a second line with a dash. The location tail is added to whichever line came last,
// which is why print_line leaves its line open.
void tl_error_line(const char* text, int with_code)
{
    char who[300];
    function_part(who, sizeof who);
    out_level_scope err(3);
    if (tl_regs.bi_name) {
        print_line(tl_regs.bi_name, with_code, text);
        out_text("\n");
        print_line(who, 0, "function returned error");
    } else {
        print_line(who, with_code, text);
    }
    char tail[64] = "";
    if (tl_regs.line != 0) snprintf(tail, sizeof tail, " [%d]", tl_regs.line);
    if (set_trelmdebug && tl_regs.code && tl_regs.ip)
        snprintf(tail + strlen(tail), sizeof tail - strlen(tail), " {%ld}",
                 static_cast<long>(tl_regs.ip - tl_regs.code));
    out_text(tail);
    out_text("\n");
    out_flush();
}

// Keeps the first code, because tl_exec_statement returns that one even when unwinding raises
// others. tl_errcode becomes TL_ERR_SHOWN after the printing, which makes the next tl_report_error
// print nothing.
void tl_fail_msg(int32_t code, const char* text)
{
    if (tl_first_errcode == 0) tl_first_errcode = code;
    tl_errcode = code;
    tl_error_line(text, 1);
    tl_errcode = TL_ERR_SHOWN;
}

// A raw 3200 prints its text here and becomes TL_ERR_REPORTED, so the next call prints "function
// returned error". After tl_fail_msg the first call finds TL_ERR_SHOWN and just moves on to
// TL_ERR_REPORTED. tl_first_errcode is left alone.
void tl_report_error()
{
    int32_t c = tl_errcode;
    if (c == 0 || c == TL_ERR_BREAK || c < 0 || c == TL_ERR_RETURN || c == TL_ERR_EXIT0) return;
    if (c == TL_ERR_SHOWN) {
        tl_errcode = TL_ERR_REPORTED;
        return;
    }
    if (c == TL_ERR_REPORTED) {
        tl_error_line("function returned error", 0);
        return;
    }
    tl_error_line(tl_error_text(c), 1);
    tl_errcode = TL_ERR_REPORTED;
}

// buf must have room for 32 bytes; it is also the return value, so the name lives as long as the
// caller's buffer.
const char* tl_istmt_name(int32_t level, char* buf)
{
    snprintf(buf, 32, "<istmt%d>", level);
    return buf;
}

tl_function* tl_find_istmt()
{
    char name[32];
    return tl_fn_find(nullptr, tl_istmt_name(tl_stmt_level, name), nullptr);
}

int32_t tl_exec_statement()
{
    if (!tl_stk.base) {
        out_level_scope err(3);
        out_text("insufficient memory for trelm system stack\n");
        return 9801;
    }
    tl_function* f = tl_find_istmt();
    if (!f) return 0;

    // Everything a suspended outer statement needs back.
    const int32_t saved_first = tl_first_errcode, saved_err = tl_errcode, saved_depth = tl_call_depth;
    const tl_vm_regs saved_regs = tl_regs;
    const bool saved_interrupt = break_value != 0;
    void** const saved_top = tl_stk.top;
    // Holds the function during the run; the matching decrement stands just before tl_fn_destroy.
    ++f->lc;

    out_set_level(0);
    out_sync_class();
    tl_first_errcode = 0;
    tl_regs.bi_name = nullptr;
    tl_call_depth = -1;
    tl_errcode = 0;
    tl_regs.line = 0;
    tl_regs.lookup_ctx = 1;
    // Versions below 890 are raised to it: 700 runs as 890, 1200 stays 1200.
    tl_regs.version = tl_regs.caller_version = set_version < 890 ? 890 : set_version;
    tl_regs.more_restore = 0;
    if (set_trelmdebug) out_text("\nexecution begins..\n");

    break_flag = 0;
    break_parked = 0;
    tl_activity = TL_ACT_EXECUTING;
    tl_run_function(f, 0);
    tl_activity = TL_ACT_DONE;

    if (tl_regs.more_restore) out_set_more_mode(tl_regs.more_value);
    out_set_level(0);
    int32_t rc = 0;
    // tl_errcode must still be set, so a first code whose error was cleared on the way does not
    // count. A negative code loses its sign, -198 giving 198, and TL_ERR_EXIT0 leaves rc at 0.
    if (tl_errcode != 0 && tl_first_errcode != 0 && tl_first_errcode != TL_ERR_EXIT0) {
        rc = std::abs(tl_first_errcode);
        // Values that the unwinding orphaned.
        if (tl_stmt_level <= 1) tl_sweep_unreferenced();
    }
    if (rc == 0 && break_flag) rc = break_flag;
    tl_fclose_auto();

    while (tl_stk.top > saved_top) tl_pop();
    --f->lc;
    tl_fn_destroy(f);
    // Parent links and resolved member functions last one statement.
    tl_classes_unprepare_all();

    util_break_interrupt_switch(saved_interrupt ? 1 : 0);
    // Restored after the clean-up above, since closing files, popping values and destroying the
    // function may alter these registers.
    tl_regs = saved_regs;
    tl_call_depth = saved_depth;
    tl_errcode = saved_err;
    tl_first_errcode = saved_first;
    return rc;
}
