// The generalized SEM evaluators' pass as the engine sees it: the event
// poll runs every 1000 rows (every 100 in the Laplace kernel), and a Break
// that arrives in that poll ends the pass with code 1, the rows before it
// written and the rest as they were.
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_builtin_fixture.h"

namespace {

void press_break() { break_flag = 1; }

class TlGsemEval : public TlBuiltins {};

TEST_F(TlGsemEval, BreakInThePollEndsThePass)
{
    constexpr int32_t N = 2500;
    struct Case {
        const char* name;
        double id;
        int32_t ycols, gcols, hcols;
        bool order;  // takes a derivative order
        bool anc;    // takes an ancillary parameter
        int32_t limit;
    } cases[] = {
        {"__gsem_eval_noaux", 7, 1, 1, 1, true, false, 1000},
        {"__gsem_eval_noaux_lap", 7, 1, 1, 1, false, false, 100},
        {"__gsem_eval_scale", 12, 1, 2, 3, true, true, 1000},
        {"__gsem_eval_scale", 15, 3, 2, 3, true, true, 1000},  // the Weibull kernel's own pass
        {"__gsem_Aeval_scale", 17, 3, 1, 1, true, true, 1000},
    };
    polltime = 0;  // every poll pumps, so the Break lands at the limit
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " id " << c.id);
        tl_matrix* lnf = fill(N, 1, 9);
        tl_matrix* g = fill(N, c.gcols, 9);
        tl_matrix* h = fill(N, c.hcols, 9);
        std::vector<tl_matrix*> args{real(c.id)};
        if (c.order) args.push_back(real(2));
        args.push_back(fill(N, 1, 1));  // selection
        tl_matrix* y = fill(N, c.ycols, 1);
        if (c.ycols == 3)
            for (int32_t i = 0; i < N; ++i) static_cast<double*>(y->data)[3 * i] = 2;  // t = 2, t0 = d = 1
        args.push_back(y);
        args.push_back(fill(N, 1, 0));  // xb
        args.push_back(fill(N, 1, 0));  // offset
        if (c.anc) args.push_back(real(.5));
        if (c.order) args.push_back(lnf);
        args.push_back(g);
        args.push_back(h);
        const int32_t h_no = builtin_number(c.name);
        ASSERT_GT(h_no, 0);
        gui_hooks.pump_events = press_break;
        poll_counter = 0;
        tl_function* f = make_fn("f", {1420, 1420, TL_OP_BUILTIN, h_no, int32_t(args.size()), TL_OP_RET});
        ++lnf->lc, ++g->lc, ++h->lc;
        tl_call_depth = 0;
        for (tl_matrix* a : args) tl_push(a);
        tl_call_depth = -1;
        tl_errcode = tl_first_errcode = 0;
        {
            output_capture cap(200);
            tl_run_function(f, int32_t(args.size()));
        }
        tl_fn_destroy(f);
        gui_hooks.pump_events = saved_pump;
        EXPECT_EQ(tl_first_errcode, 1);
        tl_errcode = 0;
        break_flag = 0;
        // The row that brings the counter to the limit polls and finds the
        // Break before it is evaluated (the call itself may have counted a
        // few steps first); that row and all after it are as they were.
        const double* first = static_cast<const double*>((c.order ? lnf : g)->data);
        int32_t k = 0;
        while (k < N && first[k] != 9) ++k;
        EXPECT_LE(k, c.limit - 1);
        EXPECT_GE(k, c.limit - 10);
        for (int32_t i = k; i < N; ++i) ASSERT_EQ(first[i], 9) << i;
        drain();
        let_go({lnf, g, h});
    }
}

}  // namespace
