/*
 * Gives statistical code plain access to the observations, weight and variables of a parsed line.
 * The two functions at the end copy counts and pointers out of a parse block; the others take
 * those values, hand the selected range to the expression evaluator with each program, and read
 * variables from the current dataset.
 */
#include "interp/syntax/obs_values.h"

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"

bool obs_meets_cond(const obs_select& s, int64_t obs)
{
    return !s.cond || expr_eval_num_in(s.first, s.last, s.cond, obs) != 0;
}

double obs_eval(const obs_select& s, expr_prog* prog, int64_t obs)
{
    return expr_eval_num_in(s.first, s.last, prog, obs);
}

double obs_weight_value(const obs_select& s, int64_t obs)
{
    return s.weight ? expr_eval_num_in(s.first, s.last, s.weight, obs) : MV_SYS;
}

int32_t obs_eval_block(const obs_select& s, expr_prog* prog, int64_t first_obs, int32_t count, double* out)
{
    return expr_eval_block_in(s.first, s.last, prog, first_obs, count, out);
}

void obs_cond_block(const obs_select& s, int64_t first_obs, int32_t count, uint8_t* out)
{
    expr_truth_block_in(s.first, s.last, s.cond, first_obs, count, out);
}

double var_col_value(const var_cols& c, int32_t j, int64_t obs)
{
    // ops may be set while this element has no operator, so both are tested before falling back to
    // the stored column.
    if (c.ops && c.ops[j].op) return syn_tsop_value(c.ops[j].op, c.ops[j].var, obs);
    return ds_get_num(ds_current, static_cast<uint32_t>(c.var[j]), static_cast<uint32_t>(obs));
}

bool var_col_operated(const var_cols& c, int32_t j) { return c.ops && c.ops[j].op; }

std::string var_col_text(const var_cols& c, int32_t j)
{
    if (var_col_operated(c, j)) return syn_tsvar_text(c.ops[j].op, c.ops[j].var);
    // Variables are numbered from 1, so variable 3 has its name two slots into the table.
    return ds_nam + static_cast<size_t>(c.var[j] - 1) * DS_NAME_SIZE;
}

obs_select obs_select_of(const syn_block* b)
{
    obs_select s;
    s.first = b->in_first;
    s.last = b->in_last;
    // The flags has_if and has_wexp decide, not the program pointers; a null here then means that
    // none was given.
    s.cond = b->has_if ? b->ifpgm : nullptr;
    s.weight = b->has_wexp ? b->wepgm : nullptr;
    s.wt_kind = b->wt_kind;
    s.wt_given = b->wt_given;
    return s;
}

var_cols var_cols_of(const syn_block* b)
{
    var_cols c;
    c.n = b->vl_n;
    c.var = b->vl_vr;
    c.ops = b->ts_n ? b->vl_rcp : nullptr;
    c.fvtab = b->fvtab;
    c.fv_marked = b->fv_mark != 0;
    c.fv_anova = b->fvopt[0] != 0;
    c.ngrp = b->vl_ngrp;
    c.grp = b->vl_grp;
    return c;
}
