/*
 * Stores observations typed by the user, either as new observations of the variables in memory or
 * as values of newly named variables. cmd_input parses the line, collects the variable numbers,
 * prints the headings and hands over to input_loop, which stores one observation per turn through
 * io_input_obs. Whether the parse created variables, and whether observations existed before it,
 * decides where the loop starts and stops. Both counts are therefore taken before parsing. The
 * work after the loop also runs when the loop ended with an error code.
 */
#include "fileio/cmd/input_cmd.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/hooks.h"
#include "data/obslist.h"
#include "data/vlabels.h"
#include "fileio/text/input.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// The hidden estimation-sample variable, or 0.
uint32_t input_hidden_var()
{
    // Variables are numbered from 1, while their names lie in fixed slots of DS_NAME_SIZE bytes
    // counted from 0, hence v - 1.
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) return v;
    return 0;
}

// Reads observations from obs on until "end" or a failure; the count of
// observations stored in *stored. -1 after "end", else the code.
int32_t input_loop(const std::vector<int32_t>& vars, int64_t obs, int64_t stop, const vl_set** sets, bool automatic,
                   int64_t* stored)
{
    for (;; ++obs) {
        // A stop of 0 means no limit. With a stop of 3 the loop returns -1 once observation 3 is
        // stored, just as if "end" had been typed.
        if (stop > 0 && obs > stop) return -1;
        const int32_t rc = io_input_obs(vars.data(), static_cast<int32_t>(vars.size()), obs, sets, automatic);
        if (rc) return rc;
        ++*stored;
    }
}

}  // namespace

int32_t cmd_input(cmd_ctx& ctx)
{
    syn_opt_clear(&ctx.cur);
    // With (e) moved to the last place, variables created by the parse follow it without a gap.
    // Its number is looked up again because the move changes it.
    if (const uint32_t e = input_hidden_var(); e && e != ds_K) ds_move_var(ds_current, e, ds_K, nullptr, 0);
    const uint32_t hidden = input_hidden_var();
    const uint32_t k0 = ds_K;
    const uint32_t n0 = ds_N;

    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool label = syn_opt_onoff(b, "label", 1, 0) != 0;
    const bool automatic = syn_opt_onoff(b, "automatic", 1, 0) != 0;
    syn_opt_onoff(b, "clear", 5, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    std::vector<int32_t> vars;
    // Parsing the names has already created the variables, so a changed count tells the two uses
    // apart. With k0 = 3 and two new names, vars becomes 4 and 5.
    const bool created = ds_K != k0;
    if (!created) {
        for (uint32_t v = 1; v <= ds_K; ++v)
            if (v != hidden) vars.push_back(static_cast<int32_t>(v));
        if (vars.empty()) return err_rc(104);
    } else {
        for (uint32_t v = k0 + 1; v <= ds_K; ++v) vars.push_back(static_cast<int32_t>(v));
        ctx.var_mark = static_cast<int32_t>(ds_K);
        ds_note_new_vars(ds_K - k0);
        dm_note_data_change();
    }
    std::unique_ptr<const vl_set*[]> sets;
    if (int32_t rc = dm_vlab_array(vars.data(), static_cast<int32_t>(vars.size()), label || automatic, &sets))
        return rc;
    std::vector<std::string> names;
    for (int32_t v : vars) {
        const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        const int32_t w = dm_column_width(v);
        names.emplace_back(static_cast<int32_t>(strlen(name)) > w ? syn_name_abbrev(name, w) : name);
    }
    if (int32_t brk = dm_header_lines(vars.data(), static_cast<int32_t>(vars.size()), dm_obs_width(ds_N) + 2,
                                      names.data(), 1))
        return brk;

    int64_t stored = 0;
    int32_t rc;
    // With 10 observations and no new variables, typing starts at observation 11 and has no upper
    // limit; hidden is then set to 0 in each observation added.
    if (!created || n0 == 0) {
        rc = input_loop(vars, static_cast<int64_t>(n0) + 1, 0, sets.get(), automatic, &stored);
        if (stored > 0) {
            dm_note_data_change();
            if (hidden)
                for (uint32_t o = n0 + 1; o <= ds_N; ++o) ds_set_num(ds_current, hidden, o, 0);
        } else if (created) {
            dm_note_new_data();
        }
        if (created) ds_sort_cut(0);
    } else {
        // New variables beside existing data are filled from observation 1 and can't go past n0,
        // so no observation is added.
        rc = input_loop(vars, 1, n0, sets.get(), automatic, &stored);
        // The observations not typed hold nothing in the new variables.
        for (int32_t v : vars)
            for (uint32_t o = static_cast<uint32_t>(stored) + 1; o <= ds_N; ++o) {
                // If 4 of 10 observations were completed, 5 to 10 are blanked, including one
                // broken off part way.
                if (ds_is_numeric(ds_typ[v - 1]))
                    ds_set_num(ds_current, static_cast<uint32_t>(v), o, MV_SYS);
                else if (ds_is_str(ds_typ[v - 1]))
                    ds_set_str(ds_current, static_cast<uint32_t>(v), o, "");
            }
    }
    if (stored > 0 || created) ds_sort_cut(0);
    if (automatic) {
        if (created)
            fmt_fit_vlab_vars(k0 + 1, ds_K);
        else
            fmt_fit_vlab_vars(1, ds_K);
    }
    // The -1 that marks a normal end becomes 0; other codes pass through.
    return rc == -1 ? 0 : rc;
}
