/*
 * Turns the grid's selection into a confirmation message and the commands to submit after it,
 * running nothing itself. The plan tries whole variables, then whole observations, then a block,
 * and the first that names something decides. The paste test stands apart and reads only the shape
 * of the selection.
 */
#include "dataeditor/de_keepdrop.h"

#include <cstdint>

#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"

namespace {

std::string dek_obs_command(const deGrid* g, const char* verb, const std::string& range)
{
    std::string line = std::string(verb) + " in " + range;
    // if_text already starts with "if", so range 3/9 gives "drop in 3/9 if x>1". The condition is
    // needed because a range over filtered rows can span observations the grid hides. An in-range
    // filter alone adds nothing to the line.
    if (g->obs_filtered && !g->if_text.empty()) line += " " + g->if_text;
    return line;
}

}  // namespace

std::string deg_sel_dialog_varlist(const deGrid* g, bool block, int32_t* count)
{
    return deg_sel_varlist(g, INT32_MAX, block, count);
}

bool deg_keep_drop_plan(const deGrid* g, bool keep, de_keep_drop* out)
{
    *out = de_keep_drop{};
    const char* verb = keep ? "keep" : "drop";
    const std::string up = keep ? "KEEP" : "DROP";
    int32_t nvars = 0;
    const std::string names = deg_sel_varlist(g, INT32_MAX, false, &nvars);
    if (nvars > 0) {
        // One variable is confirmed by name, several by their count: three columns give the
        // argument "3", while the command still lists all three names.
        if (nvars == 1) {
            out->message = "DATA_EDITOR_MSGBOX_CONFIRM_" + up + "_VAR_FMT";
            out->argument = names;
        } else {
            out->message = "DATA_EDITOR_MSGBOX_CONFIRM_" + up + "_VARS_FMT";
            out->argument = std::to_string(nvars);
        }
        out->commands.push_back(std::string(verb) + " " + names);
        return true;
    }
    int32_t nobs = 0;
    const std::string range = deg_sel_obs_range(g, false, &nobs);
    if (nobs > 0) {
        if (nobs == 1) {
            out->message = "DATA_EDITOR_MSGBOX_CONFIRM_" + up + "_OBS";
        } else {
            out->message = "DATA_EDITOR_MSGBOX_CONFIRM_" + up + "_OBS_FMT";
            out->argument = std::to_string(nobs);
        }
        out->commands.push_back(dek_obs_command(g, verb, range));
        return true;
    }
    if (g->sel.kind != DE_SEL_BLOCK) return false;
    // The observations go first because their if-condition may use a variable that the second
    // command removes. The argument has the opposite order: "2 10" is 2 variables, then 10
    // observations.
    if (keep) {
        int32_t bvars = 0, bobs = 0;
        const std::string brange = deg_sel_obs_range(g, true, &bobs);
        const std::string bnames = deg_sel_varlist(g, INT32_MAX, true, &bvars);
        if (bobs <= 0 || bvars <= 0) return false;
        out->message = "DATA_EDITOR_MSGBOX_CONFIRM_KEEP_VARS_AND_OBS_FMT";
        out->argument = std::to_string(bvars) + " " + std::to_string(bobs);
        out->commands.push_back(dek_obs_command(g, verb, brange));
        out->commands.push_back("keep " + bnames);
        return true;
    }
    // Only a block over the full grid can be dropped. With 4 columns and 10 rows it must run from
    // column 1, row 1 to column 4, row 10; a smaller one returns false.
    if (g->sel.c1 == 1 && g->sel.r1 == 1 && g->sel.r2 == g->nrows && g->sel.c2 == deg_ncols(g)) {
        out->message = "DATA_EDITOR_MSGBOX_CONFIRM_DROP_ALL_1";
        out->informative = "DATA_EDITOR_MSGBOX_CONFIRM_DROP_ALL_2";
        out->commands.push_back("drop _all");
        return true;
    }
    return false;
}

bool deg_paste_target_ok(deGrid* g)
{
    const de_sel& s = g->sel;
    // A block of one cell counts as the current cell. A column or row selection is refused even if
    // it covers just one cell, and the answer is false whether or not an alert slot is filled.
    if (s.kind == DE_SEL_CELL || (s.c1 == s.c2 && s.r1 == s.r2 && s.kind == DE_SEL_BLOCK)) return true;
    if (g->ui.alert)
        g->ui.alert(g->ui.ctx, 3, "DATA_EDITOR_MSGBOX_CANNOT_PASTE_INTO_SELECTION_1",
                    "DATA_EDITOR_MSGBOX_CANNOT_PASTE_INTO_SELECTION_2", nullptr);
    return false;
}
