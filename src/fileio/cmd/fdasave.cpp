// fdasave: the command line; the writing is fileio/xpt/xpt_save.
#include <new>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/cmd/xpt_cmds.h"
#include "fileio/file_names.h"
#include "fileio/xpt/xpt_save.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace fdasave_local {

// Words that cannot be a file name at the head of the line. parse tests the first token against
// them before it puts "using" in front.
bool is_std_word(const std::string& w)
{
    return w == "using" || w == "if" || w == "in" || w == "with" || w == "=" || w == "," || w == "%";
}

// Accepts a bare file name as well as the full form. The whole line is scanned for "using": "x y
// using mydata" is parsed as it stands, "mydata, replace" becomes "using mydata, replace", and ",
// replace" is left alone, so that the parser finds its required file missing.
int32_t parse(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    tok_state start;
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_std);
    bool has_using = first == "using";
    while (!has_using) {
        const std::string t = tok_next(cur, tok_delims_std);
        if (t.empty()) break;
        has_using = t == "using";
    }
    // The scan has used up the tokens; the cursor must be back at the start before "using" is
    // pushed or the line is parsed.
    tok_state_restore(cur, &start);
    if (!has_using && !is_std_word(first)) tok_push_text(cur, "using");
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(cur, b, line_spec);
}

// The standard message of 2000, which err_rc prints but answers 0 for.
int32_t no_observations()
{
    out_set_level(OUT_ERROR);
    err_rc(2000);
    return 2000;
}

int32_t fdasave(cmd_ctx& ctx)
{
    if (int32_t rc = parse(ctx)) return rc;
    syn_block* b = &ctx.syn;
    // Tested before the observations, so a line without variables gives 111 even when the data has
    // no observations either.
    if (b->vl_n <= 0) return err_rc(111);
    if (ds_N == 0) return no_observations();
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    const bool rename = syn_opt_onoff(b, "rename", 6, 0) != 0;
    char val[32] = {};
    syn_opt_words(b, "vallabfile", 3, val, sizeof val, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int where = XPT_VL_XPF;
    // An empty val keeps the default, XPT_VL_XPF. "sascode" may be shortened to three letters:
    // "sas" and "sasco" match, while "sa" ends in 198.
    if (val[0]) {
        const std::string v = val;
        if (v == "xpf") where = XPT_VL_XPF;
        else if (v == "both") where = XPT_VL_XPF | XPT_VL_SAS;
        else if (v == "none") where = 0;
        else if (v.size() >= 3 && std::string("sascode").compare(0, v.size(), v) == 0) where = XPT_VL_SAS;
        else return err_rc(198);
    }

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "xpt", 1, path);
    // "~" stands for the home folder here as everywhere: the existence
    // checks and the erasing below look at the file itself.
    util_expand_tilde(path, 0);
    // Runs ahead of the pass over the observations, so a path or variable count it refuses costs
    // no scan of the data.
    if (int32_t rc = xpt_save_check(path, replace, b->vl_n)) return rc;
    xpt_save_opts opts;
    opts.replace = replace;
    opts.rename = rename;
    opts.vallab = where;
    // The counter is 64 bits wide, so stepping past the largest 32-bit observation number still
    // ends the loop.
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        if (util_if_true_in(b, o)) opts.obs.push_back(static_cast<uint32_t>(o));
        // Polled for each observation, kept or not, so a Break is seen during a long run of
        // rejected ones too. Leaving here comes before xpt_save is called.
        util_poll_tick();
        if (break_flag) return err_rc(1);
    }
    // The variables are handed over in the order of the varlist, not in that of the dataset.
    for (int32_t i = 0; i < b->vl_n; ++i) opts.vars.push_back(static_cast<uint32_t>(b->vl_vr[i]));
    return xpt_save(path, opts);
}

}  // namespace fdasave_local

int32_t cmd_fdasave(cmd_ctx& ctx)
{
    // The tables of observations grow with the data: no memory for them is
    // 909, without a message.
    try {
        return fdasave_local::fdasave(ctx);
    } catch (const std::bad_alloc&) {
        return 909;
    }
}
