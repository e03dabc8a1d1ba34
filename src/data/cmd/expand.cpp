#include "data/cmd/expand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

char* commas(char* buf, int64_t n) { return str_rjust_commas(buf, 0, static_cast<long>(n)); }

int32_t limit_error(const char* which, int64_t limit)
{
    out_level_scope lv(OUT_ERROR);
    char num[48];
    commas(num, limit);
    out_textf("%s expand values exceed %s\n", which, num);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("The dataset may not contain more than\n");
    out_ovtxf("%s observations.\n", num);
    out_ovtx("{p_end}\n");
    return 459;
}

// "(N kind counts ignored; observations not deleted)", when N is not 0.
void note_ignored(int64_t n, const char* kind)
{
    if (!n) return;
    char num[48];
    out_textf("(%s %s count%s ignored; observation%s not deleted)\n", commas(num, n), kind, n == 1 ? "" : "s",
              n == 1 ? "" : "s");
}

// floor(x + 0.5) as a long value: above the largest long the long missing
// code, below the smallest the 32-bit minimum.
int64_t round_long(double x)
{
    const double r = std::floor(x + 0.5);
    if (r > DS_LONG_MAX) return DS_LONG_MV;
    if (r < DS_LONG_MIN) return INT32_MIN;
    return static_cast<int64_t>(r);
}

// Undoes the copies: the appended observations go again, with the
// long-string references of their own that they were given.
void drop_appended(dsadf* ds, uint32_t old_n) { ds_trunc_obs(ds, old_n); }

}  // namespace

int32_t cmd_expand(cmd_ctx& ctx)
{
    dsadf* ds = ds_current;
    std::vector<uint32_t> strls;
    std::vector<int32_t> copies;
    try {
        for (uint32_t v = 1; v <= ds_K; ++v)
            if (ds_typ[v - 1] == ST_STRL) strls.push_back(v);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }

    syn_implicit_eq(&ctx.cur);
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
        .exp_type = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    char gen_name[DS_NAME_SIZE] = "";
    syn_opt_words(b, "generate", 1, gen_name, sizeof gen_name, 1);
    const bool generate = b->last_found != 0;
    syn_opt_onoff(b, "clear", 5, 0);
    syn_opt_onoff(b, "replace", 7, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    uint32_t gen_var = 0;
    if (generate) {
        if (int32_t rc = syn_newvar(gen_name, ST_BYTE)) return rc;
        gen_var = ds_K;
    }

    // The counts, all of them before anything is added.
    const uint32_t old_n = ds_N;
    const int64_t limit = ds_obs_limit(ds);
    const int64_t first = b->in_first, last = b->in_last;
    int64_t n_missing = 0, n_fraction = 0, n_negative = 0, n_zero = 0, total = 0;
    try {
        copies.assign(static_cast<size_t>(std::max<int64_t>(last - first + 1, 0)), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int64_t o = first; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        if (!util_if_true_in(b, o)) continue;
        const double x = expr_eval_num(b, b->wepgm, o);
        if (x >= MV_SYS) {
            ++n_missing;
            continue;
        }
        const int64_t k = round_long(x);
        if (x != std::floor(x + 0.5)) ++n_fraction;
        if (k > limit) return limit_error("one or more", limit);
        if (k == 0) {
            ++n_zero;
            continue;
        }
        if (k < 0) {
            ++n_negative;
            continue;
        }
        copies[static_cast<size_t>(o - first)] = static_cast<int32_t>(k - 1);
        total += k - 1;
        if (old_n + total > limit) return limit_error("sum of", limit);
    }

    if (total > 0) {
        if (int32_t rc = ds_add_obs(ds, total, 0)) return rc;
        uint32_t to = old_n;
        for (int64_t o = first; o <= last; ++o) {
            const uint32_t from = static_cast<uint32_t>(o);
            for (int32_t c = copies[static_cast<size_t>(o - first)]; c > 0; --c) {
                ++to;
                ds_copy_record(ds, to, from);
                for (size_t i = 0; i < strls.size(); ++i) {
                    // The copied cell names the source's holder: it gets a
                    // reference of its own.
                    ds_set_strl_blob(ds, strls[i], to, nullptr);
                    if (int status = ds_strl_copy(ds, strls[i], to, strls[i], from)) {
                        for (size_t j = i + 1; j < strls.size(); ++j) ds_set_strl_blob(ds, strls[j], to, nullptr);
                        drop_appended(ds, old_n);
                        return err_dsa_rc(status);
                    }
                }
                util_poll_tick();
                if (break_flag) {
                    drop_appended(ds, old_n);
                    return 1;
                }
            }
        }
        // The estimation sample does not include the copies.
        const int32_t e = syn_var_index("(e)");
        if (e > 0)
            for (uint32_t o = old_n + 1; o <= ds_N; ++o) ds_set_num(ds, static_cast<uint32_t>(e), o, 0);
    }
    if (generate)
        for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds, gen_var, o, o > old_n ? 1 : 0);
    if (total > 0 || generate) {
        dm_note_data_change();
        if (ds_srt && ds_srt[0]) {
            ds_sort_cut(0);
            ++ds_sort_change_count;
        }
    }
    if (total > 0) ++ds_obs_change_count;
    if (generate) ds_note_var_change(gen_var);
    ctx.var_mark = static_cast<int32_t>(ds_K);

    out_level_scope lv(OUT_TEXT);
    char num[48];
    note_ignored(n_missing, "missing");
    if (n_fraction)
        out_textf("(%s noninteger count%s rounded to integer)\n", commas(num, n_fraction), n_fraction == 1 ? "" : "s");
    note_ignored(n_negative, "negative");
    note_ignored(n_zero, "zero");
    out_textf("(%s observation%s created)\n", commas(num, total), total == 1 ? "" : "s");
    return 0;
}
