// Built-in handlers run on hand-made arguments: the table of built-ins is
// made for each test, matrices a test holds are released at its end, and
// the event pump, the poll interval and Break are as they were before it.
#pragma once
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_ops_fixture.h"

class TlBuiltins : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
        saved_pump = gui_hooks.pump_events;
        saved_polltime = polltime;
    }
    void TearDown() override
    {
        for (tl_matrix* v : held_) tl_release(v);
        held_.clear();
        gui_hooks.pump_events = saved_pump;
        polltime = saved_polltime;
        break_flag = 0;
        TlOperators::TearDown();
        tlc_builtins_free();
    }
    // v, held by the test until its end.
    tl_matrix* hold(tl_matrix* v)
    {
        ++v->lc;
        held_.push_back(v);
        return v;
    }
    // A real rows x cols matrix, every element x.
    static tl_matrix* fill(int32_t rows, int32_t cols, double x)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        for (int64_t k = 0; k < int64_t(rows) * cols; ++k) static_cast<double*>(v->data)[k] = x;
        return v;
    }

    // The event pump and poll interval before the test, for a test that
    // sets its own and puts them back itself.
    void (*saved_pump)() = nullptr;
    int64_t saved_polltime = 0;

private:
    std::vector<tl_matrix*> held_;
};
