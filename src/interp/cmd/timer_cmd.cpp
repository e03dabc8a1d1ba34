/*
 * Reads a subcommand and an optional timer number, then clears, starts, stops or lists. The number
 * is checked before the subcommand is looked at, so past that point n is either 0, for none given,
 * or in range. A subcommand that matches no branch ends in return code 198.
 */
#include "interp/cmd/timer_cmd.h"

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/sys/timer.h"

namespace {

bool in_range(int n) { return n >= 1 && n <= TIMER_COUNT; }

int32_t list_timer(int n)
{
    char t_name[16], nt_name[16];
    snprintf(t_name, sizeof t_name, "t%d", n);
    snprintf(nt_name, sizeof nt_name, "nt%d", n);
    // Old results go before the starts are tested, so a timer with none posts nothing and leaves
    // nothing stale.
    res_r_drop(t_name);
    res_r_drop(nt_name);
    double total, starts;
    timer_value(n, &total, &starts);
    // Also keeps the average below from dividing by zero.
    if (starts == 0) return 0;
    if (int32_t rc = res_r_post_scalar(t_name, RES_ORDINARY, total)) return err_rc(rc);
    if (int32_t rc = res_r_post_scalar(nt_name, RES_ORDINARY, starts)) return err_rc(rc);
    out_level_scope lv(OUT_RESULT);
    return out_textf(" %3d: %9.2f /%9.0f = %12.4f\n", n, total, starts, total / starts);
}

}  // namespace

int32_t cmd_timer(cmd_ctx& ctx)
{
    const std::string sub = tok_next(&ctx.cur, tok_delims_std);
    if (sub.size() > 49) return err_rc(198);
    int n = 0;  // 0: every timer
    const std::string num = tok_next(&ctx.cur, tok_delims_std);
    if (!num.empty()) {
        int32_t v = 0;
        if (syn_str_to_int(num.c_str(), &v) != 0 || !in_range(v)) return err_rc(198);
        if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
        n = v;
    }
    if (sub == "clear") {
        timer_clear(n ? n : -1);
        return 0;
    }
    // Without a number, on and off fall through to 198.
    if (sub == "on" && n) {
        timer_on(n);
        return 0;
    }
    if (sub == "off" && n) {
        timer_off(n);
        return 0;
    }
    if (sub == "list") {
        // With n = 7 this runs for 7 alone, with n = 0 from 1 to TIMER_COUNT.
        for (int i = n ? n : 1; i <= (n ? n : TIMER_COUNT); ++i)
            if (int32_t rc = list_timer(i)) return rc;
        return 0;
    }
    return err_rc(198);
}
