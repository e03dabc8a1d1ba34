// Run-time controls: Break interruption, -more-, memory use, the timers,
// the column-major test hooks and the handler of unused table slots.
#include "trelm/builtins/tlb_runtime.h"

#include "core/events.h"
#include "core/output_stream.h"
#include "interp/sys/timer.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_view.h"

namespace {

// A real 1 x 1 that is not an op.var view: matrix, real, 1 x 1, op.var in
// that order (setbreakintr()); setmore() tests the shape first.
bool rt_switch_arg(tl_matrix* x, bool shape_first, double* out)
{
    if (!tl_test_matrix(x)) return false;
    // The order decides which code a doubly wrong argument gets: a 2 x 2 string fails with 3204
    // when the shape comes first and with 3253 otherwise.
    if (shape_first ? (!tl_test_scalar(x) || !tl_test_real(x)) : (!tl_test_real(x) || !tl_test_scalar(x)))
        return false;
    // Unlike the tests above, this call gives true when it refuses the argument.
    if (tl_view_no_opvars(x)) return false;
    *out = tl_real_at(x, 0);
    return true;
}

// A timer number: 1 to 100, or 0 with the code set.
int rt_timer_arg(tl_matrix* x)
{
    if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_real(x) || !tl_test_scalar(x)) return 0;
    const double t = *static_cast<const double*>(x->data);
    // The bound is 101 because the cast truncates: 100.9 still means timer 100, but 0.9 is
    // refused. The negated form also catches a NaN.
    if (!(t >= 1 && t < 101)) return tl_bi_fail(3300), 0;
    return static_cast<int>(t);
}

void rt_timer_switch(int32_t m, void (*fn)(int), const char* name)
{
    tl_bi_begin(name);
    const int t = rt_timer_arg(tl_arg(m, 1));
    if (!t) return;
    // fn receives a checked number from 1 to 100; a bad argument has already returned with its
    // code stored.
    fn(t);
    tl_result_empty(m);
}

void rt_flop(int32_t m, bool in, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_numeric(x) || !tl_test_array(x)) return;
    if (in) {
        if (tl_to_colmajor(x)) return;
        // The elements are converted first and the counts exchanged after, so a 2 x 3 matrix
        // leaves as 3 x 2. The argument itself is changed, which is why the result is empty.
        std::swap(x->u1, x->u2);
    } else {
        // The way back runs in reverse: the counts are exchanged before the conversion, and
        // exchanged again if it fails, so that the argument keeps the shape it came with.
        std::swap(x->u1, x->u2);
        if (tl_from_colmajor(x)) {
            std::swap(x->u1, x->u2);
            return;
        }
    }
    tl_result_empty(m);
}

}  // namespace

bool tlb_breakintr_switch(bool on)
{
    // The earlier state is returned so that a caller can restore it later. The switch is called
    // only on a real change.
    const bool was = break_value != 0;
    if (was != on) util_break_interrupt_switch(on ? 1 : 0);
    return was;
}

void tlb_setbreakintr(int32_t m)
{
    tl_bi_begin("setbreakintr()");
    double x;
    if (!rt_switch_arg(tl_arg(m, 1), false, &x)) return;
    const bool was = tlb_breakintr_switch(x != 0);
    if (x != 0) {
        // A Break parked while interruption was off interrupts here.
        util_pump_events();
        if (break_flag) {
            // Interruption stays on after this error; the earlier setting is not put back.
            tl_errcode = 1;
            return;
        }
    }
    tl_result_real(m, was ? 1 : 0);
}

void tlb_querybreakintr(int32_t m)
{
    tl_bi_begin("querybreakintr()");
    tl_result_real(m, break_value != 0 ? 1 : 0);
}

void tlb_breakkey(int32_t m)
{
    tl_bi_begin("breakkey()");
    // Reports a Break that was parked while interruption is off, and leaves it parked, so repeated
    // calls agree until breakkeyreset() clears it.
    tl_result_real(m, break_value == 0 && break_parked ? 1 : 0);
}

void tlb_breakkeyreset(int32_t m)
{
    tl_bi_begin("breakkeyreset()");
    // Both marks are cleared; a flag left set would still stop the next tl_break_poll().
    break_parked = 0;
    break_flag = 0;
    tl_result_empty(m);
}

void tlb_setmore(int32_t m)
{
    tl_bi_begin("setmore()");
    if (!tl_arg_given(m, 1)) {
        // The stored mode runs opposite to the built-in's values: mode 1 is reported as 0, and
        // setmore(0) below stores 1.
        tl_result_real(m, out_more_mode() == 1 ? 0 : 1);
        return;
    }
    double x;
    if (!rt_switch_arg(tl_arg(m, 1), true, &x)) return;
    out_set_more_mode(x == 0 ? 1 : 0);
    tl_result_empty(m);
}

void tlb_setmoreonexit(int32_t m)
{
    tl_bi_begin("setmoreonexit()");
    double x;
    if (!rt_switch_arg(tl_arg(m, 1), true, &x)) return;
    // The first call of a top-level execution decides.
    if (!tl_regs.more_restore) {
        tl_regs.more_restore = 1;
        // Uses the same reversed coding as setmore(), so setmoreonexit(0) stores 1. Later calls
        // still have their argument checked but change nothing.
        tl_regs.more_value = x == 0 ? 1 : 0;
    }
    tl_result_empty(m);
}

void tlb_sys_memory(int32_t m)
{
    tl_bi_begin("sys_memory()");
    tl_heap_stats_rec s;
    tl_heap_stats(&s);
    tl_matrix* r = tl_new_matrix(TL_REAL, 5, 2);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    const int64_t rows[5][2] = {{s.n_auto, s.bytes_auto},
                                {s.n_ado, s.bytes_ado},
                                {s.n_def, s.bytes_def},
                                {s.n_mat, s.bytes_mat},
                                {0, s.overhead}};
    for (int i = 0; i < 5; ++i) {
        // The matrix is row-major with two columns, so row i fills elements 2i and 2i + 1: a
        // count, then its bytes. The last row has only the overhead, with a count of 0.
        d[2 * i] = double(rows[i][0]);
        d[2 * i + 1] = double(static_cast<uint64_t>(rows[i][1]));
    }
    tl_result_replace(m, r);
}

void tlb_timer_clear(int32_t m)
{
    tl_bi_begin("timer_clear()");
    // -1 cannot come from rt_timer_arg, which gives 1 to 100, or 0 on failure, so it marks a call
    // that names no timer.
    int t = -1;
    if (tl_arg_given(m, 1)) {
        tl_matrix* x = tl_arg(m, 1);
        if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_real(x) || !tl_test_scalar(x)) return;
        const double v = *static_cast<const double*>(x->data);
        // Missing values lie at MV_SYS and above. They skip the range check and leave t at -1, so
        // a missing argument acts like an omitted one.
        if (v < MV_SYS) {
            t = rt_timer_arg(x);
            if (!t) return;
        }
    }
    timer_clear(t);
    tl_result_empty(m);
}

void tlb_timer_on(int32_t m) { rt_timer_switch(m, timer_on, "timer_on()"); }
void tlb_timer_off(int32_t m) { rt_timer_switch(m, timer_off, "timer_off()"); }

void tlb_timer_value(int32_t m)
{
    tl_bi_begin("timer_value()");
    const int t = rt_timer_arg(tl_arg(m, 1));
    if (!t) return;
    // Allocated only after the argument has passed, so no failing check has a matrix to free.
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, 2);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    timer_value(t, &d[0], &d[1]);
    tl_result_replace(m, r);
}

void tlb__testflopin(int32_t m) { rt_flop(m, true, "_testflopin()"); }
void tlb__testflopout(int32_t m) { rt_flop(m, false, "_testflopout()"); }

void tlb_null(int32_t)
{
    tl_bi_begin("null()");
    // Fails whatever the arguments are and leaves the name set, so the traceback shows null().
    tl_errcode = 3995;
}

std::span<const tlb_row> tlb_runtime_rows()
{
    // tlb_null has no row here, so this table gives it no name to be called by.
    static constexpr tlb_row rows[] = {
        {"setbreakintr", 1549, tlb_setbreakintr, 1, 1, 1, 1},
        {"querybreakintr", 1550, tlb_querybreakintr, 1, 1, 0, 0},
        {"breakkey", 1551, tlb_breakkey, 1, 1, 0, 0},
        {"breakkeyreset", 1552, tlb_breakkeyreset, 0, 0, 0, 0},
        {"setmore", 1553, tlb_setmore, 0, 0, 0, 1},
        {"setmoreonexit", 1554, tlb_setmoreonexit, 0, 0, 1, 1},
        {"sys_memory", 1555, tlb_sys_memory, 1, 0, 0, 0},
        {"timer_clear", 1556, tlb_timer_clear, 0, 0, 0, 1},
        {"timer_on", 1557, tlb_timer_on, 0, 0, 1, 1},
        {"timer_off", 1558, tlb_timer_off, 0, 0, 1, 1},
        {"timer_value", 1559, tlb_timer_value, 1, 3, 1, 1},
        {"_testflopin", 1560, tlb__testflopin, 0, 0, 1, 1},
        {"_testflopout", 1561, tlb__testflopout, 0, 0, 1, 1},
    };
    return rows;
}
