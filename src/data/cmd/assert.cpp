// assert: counts the observations where an expression is false (exactly 0)
// and fails with 9 when there is any. An expression that cannot differ
// between observations is tested once per range.
#include "data/cmd/assert.h"

#include "core/events.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/text/legacy_msgs.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// What one assert keeps across the groups of a by run.
struct assert_state {
    int64_t tested = 0;
    int64_t contradictions = 0;
    bool constant = false;
};
assert_state st;

// Opcodes whose value can differ from one observation to the next: loads
// of variables at the current or a subscripted observation, _n, running
// sums, by-group functions, factor-variable terms, random numbers and the
// memory-error counter.
bool obs_dependent(int op)
{
    switch (op) {
    case OP_VAR: case OP_VARSUB: case OP_OBSNO: case OP_SVAR: case OP_SVARSUB: case OP_SUM:
    case 20:            // uniform0, runiform0
    case 73:            // group
    case OP_FVTSTERM: case OP_FVTERM: case OP_FVLEVEL: case OP_FVINTER:
    case 184: case 185: case 186:  // _by, _bylastcall, _byindex
    case 300: case 301:            // _byn1, _byn2
    case 387:           // invokememoryerror
    case 404:           // __sys_rndobs
        return true;
    default:
        return (op >= 333 && op <= 343) || (op >= 428 && op <= 429) || (op >= 456 && op <= 504) ||
               (op >= 533 && op <= 548) || (op >= 574 && op <= 576);
    }
}

// Every word is looked at, operands too: an operand that happens to equal
// such an opcode only makes the assertion be tested at every observation.
bool program_constant(const expr_prog* prog)
{
    for (int32_t i = 0; i <= prog->code_last; ++i)
        if (obs_dependent(prog->code[i])) return false;
    return true;
}
}  // namespace

int32_t cmd_assert(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    const bool visible = out_threshold <= OUT_TEXT;
    const bool later_group = ctx.by.mode == 2;
    const bool under_by = ctx.by.mode == 1 || ctx.by.mode == 2;

    if (!later_group) tok_push_text(&ctx.cur, "=");
    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .by = 0,
        .options = 0,
        .exp_type = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    if (later_group) syn_opts_reset(b);
    const bool rc0 = syn_opt_onoff(b, "rc0", 1, 0) != 0;
    const bool null = syn_opt_onoff(b, "null", 1, 0) != 0;
    const bool fast = syn_opt_onoff(b, "fast", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    if (!later_group) {
        st = assert_state{};
        st.constant = program_constant(b->wepgm) && (!b->has_if || program_constant(b->ifpgm));
    }

    const int64_t last = st.constant ? b->in_first : b->in_last;
    for (int64_t o = b->in_first; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        if (!util_if_true_in(b, o)) continue;
        ++st.tested;
        if (expr_eval_num(b, b->wepgm, o) == 0) {
            ++st.contradictions;
            if (fast) break;
        }
    }

    if (under_by && !ctx.by.last_group) return 0;

    int32_t rc = 0;
    if (st.contradictions) rc = rc0 ? 0 : 9;
    if (visible) {
        char msg[96];
        if (st.tested == 0) {
            out_set_level(OUT_TEXT);
            out_text(legacy_msg_text(msg, 89));
            out_newline();
        }
        if (st.tested > 1 && st.contradictions && !fast) {
            out_set_level(OUT_TEXT);
            dm_out_count(st.contradictions);
            out_text(" contradiction");
            out_plural_s(st.contradictions);
            out_text("in ");
            dm_out_count(st.tested);
            out_text(st.constant && under_by ? " by-groups\n" : " observations\n");
        }
        if (st.contradictions) {
            out_set_level(OUT_ERROR);
            out_text(legacy_msg_text(msg, 86));
            out_newline();
        }
    }
    if (rc) return rc;
    if (st.tested == 0 && null) return 8;
    return 0;
}
