#include "interp/cmd/spctest_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {
// Reads the r(#) option: the repetition count.
int32_t repetitions(syn_block& b, int64_t* count)
{
    tok_cursor oc;
    if (!syn_opt_find(&b, &oc, "r", 1, 1)) {
        int32_t rc = syn_opts_leftover(&b);
        return rc ? rc : err_required("option r()");
    }
    std::string num = tok_next(&oc, tok_delims_value);
    double v;
    if (syn_str_to_num(num.c_str(), &v, 0) || v != static_cast<int64_t>(v) || v <= 0 ||
        strcmp(tok_next(&oc, tok_delims_value), ")") != 0)
        return err_rc(198);
    *count = static_cast<int64_t>(v);
    return syn_opts_leftover(&b);
}
}  // namespace

int32_t cmd__spctest(cmd_ctx& ctx)
{
    std::string test = tok_next(&ctx.cur, tok_delims_std);
    syn_block& b = ctx.syn;
    if (test == "kept") {
        // How often compiled expressions were found kept and compiled
        // afresh, and how many passes of loops ran in one piece, since the
        // session began, for the benchmarks and the tests of loops.
        if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
        res_r_clear();
        if (int32_t rc = res_r_post_scalar("found", RES_ORDINARY, static_cast<double>(expr_tally.found))) return rc;
        if (int32_t rc = res_r_post_scalar("whole", RES_ORDINARY, static_cast<double>(exec_whole_passes))) return rc;
        return res_r_post_scalar("compiled", RES_ORDINARY, static_cast<double>(expr_tally.compiled));
    }
    if (test == "compexp" || test == "xeq") {
        static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .exp = SYN_REQUIRED, .options = SYN_OPTIONAL};
        int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec);
        int64_t n = 0;
        if (rc || (rc = repetitions(b, &n))) return rc;
        if (test == "compexp") {
            std::string text(b.wepgm->text_begin, static_cast<size_t>(b.wepgm->text_end - b.wepgm->text_begin));
            for (int64_t i = 0; i < n; ++i) {
                tok_cursor c;
                tok_init(&c, text.c_str());
                expr_prog p;
                rc = expr_compile(&c, &p, 3, 0, 0, nullptr, 0);
                expr_prog_clear(&p);
                if (rc) return rc;
            }
        } else {
            volatile double sink = 0;
            for (int64_t i = 0; i < n; ++i) sink = expr_eval_num(&b, b.wepgm, 1);
            (void)sink;
        }
        return 0;
    }
    return err_rc(199);
}
