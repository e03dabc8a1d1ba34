// The factor-variable commands for command files: what a factor-variable
// varlist holds (_fvparse, _anovaparse, _lvparse), the plain variables
// under it (unopvarlist), its expanded columns (fvexpand), plain variables
// standing for them (fvrevar), its sample summary (_fvsum), the
// dependent-variable check (_fv_check_depvar) and the leak check
// (_fvisclear).
#include "matrix/cmd/fv_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/mem_alloc.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_latent.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_revar.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_summary.h"
#include "matrix/fv/fv_termlist.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

using namespace fvl;

namespace {

// ---- Parsing ---------------------------------------------------------------------------------

// The factor-variable tables a command made are freed when it ends,
// however it ends.
struct level0_guard {
    syn_block& b;
    ~level0_guard()
    {
        // parse_line moves the table back to level 0 whether or not the rest of the line parses,
        // so a command that declares this guard before calling it can return from anywhere. The
        // guard holds a reference, so the block must outlive it.
        fv_free_level(&b, 0);
        fv_free_scratch_levels();
    }
};

}  // namespace

// Reads the varlist in factor-variable notation, then the rest of the line
// (if, in, weights, options) with the standard parser; *out is the table
// (null without a varlist).
int32_t parse_line(cmd_ctx& ctx, const fv_line_spec& s, fv_toc** out)
{
    syn_block& b = ctx.syn;
    *out = nullptr;
    // By-mode 1 or 2 stops here with 190, before anything in the block is changed.
    if (ctx.by.mode == 1 || ctx.by.mode == 2) return err_rc(190);
    // The notation switches are set before the varlist is read, and from the spec each time, so a
    // setting left by an earlier parse cannot decide what this varlist may contain.
    b.sp_fv = 1;
    b.sp_ts = 0;
    b.fvopt[0] = s.slash_bar;
    b.fvopt[1] = s.latent;
    b.fvopt[3] = s.at_coding;
    b.sp_vl = s.varlist;
    if (int32_t rc = fv_parse_varlist(&ctx.cur, &b, nullptr, 1)) return rc;
    auto* t = static_cast<fv_toc*>(b.fvtab);
    // The rest of the line is parsed without a varlist; the table is kept
    // aside meanwhile so that nothing the parser frees can take it.
    fv_toc_move_level(t, 18);
    // The cursor already stands past the varlist, so the second parse refuses one. It also refuses
    // using, =exp and by for every command that comes through here; only range, condition and
    // weights vary with the spec.
    const syn_cmd_spec rest{
        .tsops = SYN_REFUSED,
        .factor_vars = SYN_REFUSED,
        .range = s.range,
        .cond = s.cond,
        .varlist = SYN_REFUSED,
        .weights = s.weights,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = s.weight_kinds,
    };
    // The code is held rather than returned at once: the table has to leave level 18 for level 0
    // first, on failure as well as success, because level 0 is what the callers' guard frees.
    int32_t rc = syn_parse_as(&ctx.cur, &b, rest);
    fv_toc_move_level(t, 0);
    // The block gets its table back whatever the second parse left in these fields. A table with
    // no terms counts as no varlist, so has_vl is 0 both for null and for nterms 0.
    b.fvtab = t;
    b.vl_n = 0;
    b.has_vl = t && t->nterms > 0 ? 1 : 0;
    // On an error *out stays null although b.fvtab holds the table, so callers must not use their
    // pointer after a nonzero return.
    if (rc) return rc;
    *out = t;
    return 0;
}

namespace {

// ---- Table facts -----------------------------------------------------------------------------

int32_t count_terms(const fv_toc* t, uint32_t kind)
{
    // The loop condition tests the pointer too, so a null table gives 0 and callers need no check
    // of their own.
    int32_t n = 0;
    for (int32_t k = 0; t && k < t->nterms; ++k) n += t->terms[k]->kind == kind ? 1 : 0;
    return n;
}

// Whether the table needs its own notation: factor terms, interactions,
// latent terms, a slash or an o.-marked variable.
bool has_fvops(const fv_toc* t)
{
    // One sign is enough: "x y" gives false, while "x i.a" gives true through its factor term. A
    // time-series operator alone does not count here; the commands report that separately from
    // has_tsops.
    if (!t) return false;
    if (t->has_slash || t->novterms > 0) return true;
    for (int32_t k = 0; k < t->nterms; ++k)
        if (t->terms[k]->kind != FVT_VAR || t->terms[k]->omitted) return true;
    return false;
}

// The activity flag of the parse: decided from the table, which must be
// parsed (171 otherwise).
int32_t decide_mode(syn_block& b, const fv_toc* t)
{
    // Cleared first, so that a missing table and an unfinished one both leave the flag at 0.
    b.fv_mark = 0;
    if (!t) return 0;
    if (t->state < FVS_PARSED) {
        out_level_scope lv(OUT_ERROR);
        out_text("internal FV error: FV information not complete\n");
        return 171;
    }
    b.fv_mark = has_fvops(t) ? 1 : 0;
    return 0;
}

// The plain variables under the table: variable records, then factor
// records, each listed once (with keepts the operated form counts as its
// own variable).
std::string plain_vars(const fv_toc* t, bool keepts)
{
    // The result follows the records, not the typed order: "i.a x a#b" gives "x a b", since x is a
    // variable record and a and b are factor records. The search is linear, and the first spelling
    // met keeps its place.
    std::vector<std::string> seen;
    std::string out;
    auto add = [&](int32_t var, uint8_t has_op, const syn_tsop& op) {
        // Variable numbers run from 1 to ds_K; anything else is passed over silently. Names sit in
        // slots of 129 bytes, so variable 3 is read at offset 258.
        if (var <= 0 || static_cast<uint32_t>(var) > ds_K) return;
        std::string w = keepts && has_op ? syn_tsvar_text(&op, var) : std::string(ds_nam + 129 * (var - 1));
        for (const std::string& s : seen)
            if (s == w) return;
        seen.push_back(w);
        if (!out.empty()) out += ' ';
        out += w;
    };
    // With keepts, x and L.x give two entries; without it both reduce to x and the second is
    // dropped as a duplicate.
    for (int32_t i = 0; t && i < t->nsvars; ++i) add(t->svars[i]->typed_var, t->svars[i]->has_op, t->svars[i]->op);
    for (int32_t i = 0; t && i < t->nfvars; ++i) add(t->fvars[i]->typed_var, t->fvars[i]->has_op, t->fvars[i]->op);
    return out;
}

// ---- Output ----------------------------------------------------------------------------------

void show_list(const char* text)
{
    out_ovtx("{res}{p 2 2 2}");
    out_ovtx(text);
    out_ovtx("{p_end}\n");
}

void show_debug(const fv_toc* t)
{
    fv_toc_dump(t, 1);
    out_text("\n");
}

// A scratch line for list texts, given back when the command ends.
struct scratch_line {
    // Members are initialised in the order they are declared, so the mark is taken before the line
    // and releasing it gives the line back too. Keep mark above p. Callers must test p for null,
    // which they answer with 9710.
    char* mark = mac_scratch_mark();
    char* p = mac_scratch_line();
    // A macrolen of 0 or less gives size 0, and then check_fits refuses even an empty text,
    // because the terminating zero needs one byte.
    size_t size = macrolen > 0 ? static_cast<size_t>(macrolen) : 0;
    ~scratch_line() { mac_scratch_release(mark); }
};

// A list text that does not fit the line stops the command (1000).
int32_t check_fits(const std::string& s, size_t size) { return s.size() + 1 > size ? err_rc(1000) : 0; }

// ---- Samples ---------------------------------------------------------------------------------

// The temporary variables a sample needs, dropped again once the sample
// is read (commands that keep temporaries must not keep these).
struct sample_vars {
    int32_t marker = 0;
    int32_t weight = 0;
    // Taken when the struct is constructed, so it has to be declared before the first work
    // variable is added.
    uint32_t k_before = ds_K;
    void drop()
    {
        // This cuts off every variable above k_before, not only the marker and the weight.
        // Variables that are to stay must therefore be created after drop() has run.
        if (ds_current && ds_K > k_before) ds_trunc_vars(ds_current, k_before, 0);
        marker = weight = 0;
    }
};

// Adds one variable under a fresh temporary name. New variables go to the end, so the new ds_K is
// the number handed back; *v is left alone when adding fails, which is reported as 900.
int32_t new_work_var(uint16_t type, int32_t* v)
{
    char name[DS_NAME_SIZE];
    util_tempname_new(name);
    if (ds_add_var(ds_current, type, name, type == ST_DOUBLE ? "%10.0g" : "%8.0g")) return err_rc(900);
    *v = static_cast<int32_t>(ds_K);
    return 0;
}

// Marks the observations in range where the if-condition holds and, for an
// estimation sample, the weight is valid and every variable of the table
// is nonmissing; the weights go into a work variable. N and the sum of
// weights in *n and *sumw.
int32_t mark_sample(const syn_block& b, const fv_toc* t, bool estimation, sample_vars* sv, int64_t* n, double* sumw)
{
    *n = 0;
    *sumw = 0;
    // Without a dataset the call succeeds with n at 0 and no marker, and the caller's own test for
    // an empty sample then reports 2000.
    if (!ds_current) return 0;
    // A weight expression whose kind is still 0 is ignored here, so a command that accepts bare
    // weights must settle the kind before this call.
    const bool weighted = estimation && b.has_wexp && b.wt_kind != 0;
    const bool iw = b.wt_kind == SYN_WT_I;
    if (int32_t rc = new_work_var(ST_BYTE, &sv->marker)) return rc;
    if (weighted)
        if (int32_t rc = new_work_var(ST_DOUBLE, &sv->weight)) return rc;
    // A break leaves the marker filled only up to the current observation, so the variables are
    // usable only after a return of 0.
    for (uint32_t o = 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        // The range is tested first, and the short circuit keeps the if-expression from being
        // evaluated for observations outside it.
        bool in = static_cast<int64_t>(o) >= b.in_first && static_cast<int64_t>(o) <= b.in_last &&
                  util_if_true_in(&b, o);
        double w = 1;
        if (in && weighted) {
            // Weights are evaluated only for observations that passed if and in, so a negative or
            // fractional weight elsewhere raises no error.
            w = expr_eval_num(&b, b.wepgm, o);
            // Missing values compare at or above MV_SYS, so the first test leaves them for the
            // exclusion below. A frequency weight of 2.5 stops with 401, while one of 3 goes on.
            if (b.wt_kind == SYN_WT_F && w < MV_SYS && w > 0 && w != std::floor(w)) return err_rc(401);
            if (!iw && w < 0) return err_rc(402);
            // Missing and zero weights drop the observation without an error. Importance weights
            // may be negative: -1.5 stays in the sample, while 0 is out for every kind.
            if (!(w < MV_SYS) || (iw ? w == 0 : w <= 0)) in = false;
        }
        // Completeness comes last, so an invalid weight is still an error in an observation that
        // would have been dropped for a missing value.
        if (in && estimation && t) in = fv_toc_complete_at(t, o) != 0;
        // Both variables are written for every observation, with 0 outside the sample, so readers
        // of either one see no unset value.
        ds_set_num(ds_current, static_cast<uint32_t>(sv->marker), o, in ? 1 : 0);
        if (weighted) ds_set_num(ds_current, static_cast<uint32_t>(sv->weight), o, in ? w : 0);
        if (in) {
            // n counts observations and not frequencies: three observations with frequency weight
            // 2 give n = 3 and sumw = 6. Unweighted, w is 1 and the two agree.
            ++*n;
            *sumw += w;
        }
    }
    return 0;
}

// A required varlist with if, in and every weight kind.
fv_line_spec weighted_varlist()
{
    fv_line_spec s;
    s.varlist = SYN_REQUIRED;
    s.cond = SYN_OPTIONAL;
    s.weights = SYN_OPTIONAL;
    s.weight_kinds = SYN_WT_F | SYN_WT_A | SYN_WT_P | SYN_WT_I;
    return s;
}

// Levels over the marked sample, the columns and their means.
int32_t sample_columns(syn_block& b, fv_toc* t, const sample_vars& sv)
{
    // One spec serves both the levels and the means, so both describe the same observations. The
    // order is fixed: columns are built from the levels found in the sample, and means need the
    // columns.
    fv_sample_spec spec;
    spec.first = b.in_first;
    spec.last = b.in_last;
    spec.marker = sv.marker;
    spec.weight = sv.weight;
    if (int32_t rc = fv_toc_sample(t, spec)) return rc;
    // Set outright, without decide_mode, so a varlist of plain variables is also expanded as
    // factor-variable notation.
    b.fv_mark = 1;
    // Only 103 is passed through err_rc here; other codes go back to the caller as they came.
    if (int32_t rc = fv_toc_expand(t)) return rc == 103 ? err_rc(103) : rc;
    return fv_toc_col_means(t, spec);
}

// Levels over the if/in sample with default bases, then the columns.
int32_t levels_and_expand(syn_block& b, fv_toc* t)
{
    // No varlist is not an error: the caller goes on with a null table and has to allow for it.
    if (!t) return 0;
    if (t->state < FVS_PARSED) {
        out_level_scope lv(OUT_ERROR);
        out_text("internal FV error: FV terms not parsed\n");
        return 172;
    }
    // The sample comes from the if and in held in the block, so no marker variable is added to the
    // dataset, unlike sample_columns.
    if (int32_t rc = fv_toc_levels(&b, t, 1)) return rc;
    b.fv_mark = 1;
    const int32_t rc = fv_toc_expand(t);
    return rc == 103 ? err_rc(103) : rc;
}

// ---- _fvparse, _anovaparse, _lvparse ---------------------------------------------------------

enum class parse_kind { fv, anova, latent };

// The anova form refuses differences and seasonal differences on every
// variable, since it may treat any of them as a factor.
int32_t refuse_differences(const fv_toc* t)
{
    // Both flags are collected over all records before anything is reported, so the message does
    // not depend on the order of the variables. If both operators occur, S is the one named; lags
    // and leads alone pass.
    bool d = false, seasonal = false;
    auto look = [&](uint8_t has_op, const syn_tsop& op) {
        if (!has_op) return;
        d = d || op.ndiff > 0;
        seasonal = seasonal || op.nseas > 0;
    };
    for (int32_t i = 0; t && i < t->nsvars; ++i) look(t->svars[i]->has_op, t->svars[i]->op);
    for (int32_t i = 0; t && i < t->nfvars; ++i) look(t->fvars[i]->has_op, t->fvars[i]->op);
    if (!d && !seasonal) return 0;
    out_level_scope lv(OUT_ERROR);
    out_ovtxf("{p 0 0 2}the '%c' operator is not allowed with factor variables{p_end}\n", seasonal ? 'S' : 'D');
    return 198;
}

// The shared body of the three parse commands. It parses, checks and then posts r(varlist) with
// the term counts; the levels in the data are not looked up and no columns are built.
int32_t parse_command(cmd_ctx& ctx, parse_kind kind)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_line_spec s;
    s.slash_bar = 1;
    s.latent = kind == parse_kind::latent ? 1 : 0;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, s, &t)) return rc;
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    const bool debug = syn_opt_find(&b, &oc, "debug", 5, 0) > 0;
    // This comes after the option lookups because it fails on options that no lookup has claimed.
    // A new option must be looked up above this line.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (kind == parse_kind::anova)
        if (int32_t rc = refuse_differences(t)) return rc;
    // Dumped before the state check, so the debug option still shows a table that decide_mode goes
    // on to refuse.
    if (debug) show_debug(t);
    if (int32_t rc = decide_mode(b, t)) return rc;
    // r() is cleared only once the line has been accepted, so a syntax error leaves the earlier
    // results in place.
    res_r_clear();
    scratch_line line;
    if (!line.p) return 9710;
    // The code is kept until the end: when the list cannot be written, r(varlist) is missing but
    // the counts below are still posted before the command fails.
    int32_t rc = fv_toc_termlist(t, line.p, line.size, 0, -1);
    if (rc == 0) {
        if (int32_t prc = res_r_post_macro("varlist", line.p, RES_ORDINARY)) return prc;
        if (noisily || debug) show_list(line.p);
    }
    // The anova form posts nothing beyond r(varlist). For the other two the counts are posted even
    // without a varlist, as zeros.
    if (kind != parse_kind::anova) {
        const bool on = b.fv_mark != 0;
        res_r_post_scalar("k_fterms", RES_ORDINARY, on ? count_terms(t, FVT_FACTOR) : 0);
        res_r_post_scalar("k_iterms", RES_ORDINARY, on ? count_terms(t, FVT_INTER) : 0);
        if (kind == parse_kind::latent) res_r_post_scalar("k_Lterms", RES_ORDINARY, on ? count_terms(t, FVT_LATENT) : 0);
        if (t && t->has_tsops) res_r_post_macro("tsops", "true", RES_ORDINARY);
    }
    return rc ? err_rc(rc) : 0;
}

}  // namespace

// The three commands differ only in the kind they pass: anova adds the refusal of differences and
// leaves out the counts, and latent admits latent terms and adds r(k_Lterms).
int32_t cmd__fvparse(cmd_ctx& ctx) { return parse_command(ctx, parse_kind::fv); }
int32_t cmd__anovaparse(cmd_ctx& ctx) { return parse_command(ctx, parse_kind::anova); }
int32_t cmd__lvparse(cmd_ctx& ctx) { return parse_command(ctx, parse_kind::latent); }

// ---- _lvset, _lvlist -------------------------------------------------------------------------

int32_t cmd__lvset(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    // Without names, any name that begins with a capital letter is latent;
    // with names, only those.
    if (int32_t rc = lv_list_reset(*w ? 0 : 1)) return rc;
    for (; *w; w = tok_next(&ctx.cur, tok_delims_std)) {
        // The name is copied before the list is touched, so the addition does not depend on the
        // tokenizer's own storage.
        const std::string name = w;
        // The list was reset before the loop, and nothing here undoes the additions, so a name
        // refused midway leaves the names before it in the list.
        if (int32_t rc = lv_list_add(name.c_str())) return rc;
    }
    return 0;
}

int32_t cmd__lvlist(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    // No varlist is read here, so no factor-variable table is made and the command needs no
    // level0_guard.
    static constexpr syn_cmd_spec rest{
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, rest)) return rc;
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // The list is made sure of before it is counted, so the command also works when no _lvset has
    // run.
    if (int32_t rc = lv_list_ensure()) return rc;
    res_r_clear();
    std::string list;
    // Latent names are numbered from 1, so the loop runs up to and including the count.
    for (int32_t k = 1; k <= lv_list_count(); ++k) {
        if (k > 1) list += ' ';
        list += lv_list_name(k);
    }
    scratch_line line;
    if (!line.p) return 9710;
    // Length is tested before posting, so a list that is too long leaves r() cleared rather than
    // holding a shortened list.
    if (int32_t rc = check_fits(list, line.size)) return rc;
    if (int32_t rc = res_r_post_macro("varlist", list.c_str(), RES_ORDINARY)) return rc;
    res_r_post_scalar("k", RES_ORDINARY, lv_list_count());
    res_r_post_scalar("max", RES_ORDINARY, lv_list_capacity());
    if (noisily) show_list(list.c_str());
    return 0;
}

// ---- unopvarlist -----------------------------------------------------------------------------

int32_t cmd_unopvarlist(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, fv_line_spec{}, &t)) return rc;
    const bool keepts = syn_opt_find(&b, &oc, "keepts", 6, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    res_r_clear();
    // Without terms the command succeeds and r(varlist) is not set at all, which differs from
    // fvexpand, where an empty list is still posted.
    if (!t || t->nterms == 0) return 0;
    // Only the parsed records are needed, so levels are not looked up and the columns are not
    // expanded.
    const std::string list = plain_vars(t, keepts);
    scratch_line line;
    if (!line.p) return 9710;
    if (int32_t rc = check_fits(list, line.size)) return rc;
    return res_r_post_macro("varlist", list.c_str(), RES_ORDINARY);
}

// ---- fvexpand --------------------------------------------------------------------------------

int32_t cmd_fvexpand(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_line_spec s;
    s.cond = SYN_OPTIONAL;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, s, &t)) return rc;
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    const bool debug = syn_opt_find(&b, &oc, "debug", 5, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // The expansion runs before r() is cleared, so a failure in it keeps the earlier results.
    if (int32_t rc = levels_and_expand(b, t)) return rc;
    if (debug) show_debug(t);
    res_r_clear();
    scratch_line line;
    if (!line.p) return 9710;
    // Every column with its marks (bn included), ignored levels left out.
    std::string list;
    // line.p holds one column's text at a time while the whole list grows in the string; the two
    // must stay separate because the line is overwritten on each pass.
    for (int32_t i = 0; t && i < t->ncols; ++i) {
        if (fv_col_ignored(t, i)) continue;
        if (int32_t rc = fv_term_text(t, i, line.p, line.size, 1, 1)) return err_rc(rc);
        if (!list.empty()) list += ' ';
        list += line.p;
        // Checked after each column, so a very long expansion stops at the first column that goes
        // over the limit instead of being built in full.
        if (int32_t rc = check_fits(list, line.size)) return rc;
    }
    if (int32_t rc = res_r_post_macro("varlist", list.c_str(), RES_ORDINARY)) return rc;
    if (noisily || debug) show_list(list.c_str());
    // The table is asked again because b.fv_mark no longer tells: levels_and_expand sets it to 1
    // even when the varlist holds only plain variables.
    if (has_fvops(t)) res_r_post_macro("fvops", "true", RES_ORDINARY);
    if (t && t->has_tsops) res_r_post_macro("tsops", "true", RES_ORDINARY);
    return 0;
}

// ---- fvrevar ---------------------------------------------------------------------------------

int32_t cmd_fvrevar(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_line_spec s;
    s.cond = SYN_OPTIONAL;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, s, &t)) return rc;
    // Substitution is what happens without list, so this option changes nothing by itself; it is
    // kept only to refuse its combination with list below.
    const bool substitute = syn_opt_find(&b, &oc, "substitute", 3, 0) > 0;
    const bool tsonly = syn_opt_find(&b, &oc, "tsonly", 2, 0) > 0;
    const bool list = syn_opt_find(&b, &oc, "list", 1, 0) > 0;
    const bool debug = syn_opt_find(&b, &oc, "debug", 5, 0) > 0;
    char stub[256] = "";
    syn_opt_string(&b, "stub", 4, stub, sizeof stub);
    // last_found tells about the latest lookup, so it is read directly after the search for stub()
    // and before any other option is looked up.
    const bool has_stub = b.last_found > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (has_stub) {
        // A stub of 16 characters passes and one of 17 stops with 198. Length is tested before the
        // name itself is checked, so a long stub gets the more exact message.
        if (strlen(stub) > 16) {
            out_level_scope lv(OUT_ERROR);
            out_text("invalid stub() option;\nstub name too long\n");
            return 198;
        }
        if (list) {
            out_level_scope lv(OUT_ERROR);
            out_text("only one of stub() or list is allowed\n");
            return 198;
        }
        if (int32_t rc = syn_check_name(stub, 1)) return rc;
    }
    if (list && (substitute || tsonly)) return err_rc(198);
    // With list the answer comes from the parsed records alone, so the levels are not searched and
    // the columns are not built.
    if (!list)
        if (int32_t rc = levels_and_expand(b, t)) return rc;
    if (debug) show_debug(t);
    res_r_clear();
    // An empty varlist returns the break flag, which is 0 unless a break is pending, and leaves
    // r(varlist) unset.
    if (!t || t->nterms == 0) return break_flag;
    scratch_line line;
    if (!line.p) return 9710;
    if (list) {
        const std::string names = plain_vars(t, false);
        if (int32_t rc = check_fits(names, line.size)) return rc;
        return res_r_post_macro("varlist", names.c_str(), RES_ORDINARY);
    }

    // The mark is saved before env.perm points at it, because making variables through env moves
    // ctx.var_mark. The saved value is what a failure goes back to.
    const int32_t start_mark = ctx.var_mark;
    fv_revar_env env;
    env.stub = has_stub ? stub : nullptr;
    env.first = b.in_first;
    env.last = b.in_last;
    env.perm = &ctx.var_mark;
    // On failure the temporaries made here go with the command.
    auto fail = [&](int32_t rc) {
        // Cleanup needs the mark as it stood at the start; the context's mark is then put back so
        // that it does not point past variables that are gone. Every failure after a temporary may
        // exist has to return through this lambda.
        fv_revar_cleanup(rc, start_mark);
        ctx.var_mark = start_mark;
        return rc;
    };
    std::string out;
    if (!tsonly) {
        // The whole list is made in one call that gets the length limit, so the check against the
        // line happens there; 1000 is the one code reported here.
        if (int32_t rc = fv_cols_temp(t, &out, line.size, env)) return fail(rc == 1000 ? err_rc(rc) : rc);
        return res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
    }
    char name[512];
    // With tsonly the list is put together here, column by column, so this loop has to do its own
    // length check and break poll.
    for (int32_t i = 0; i < t->ncols; ++i) {
        if (int32_t rc = fv_col_name(t, i, name, sizeof name, env)) return fail(rc == 1000 ? err_rc(rc) : rc);
        if (!out.empty()) out += ' ';
        out += name;
        if (out.size() + 1 > line.size) return fail(err_rc(1000));
        util_poll_tick();
        // A break between two columns also goes through fail, so the temporaries of the earlier
        // columns do not stay behind.
        if (break_flag) return fail(break_flag);
    }
    return res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
}

// ---- _fvsum ----------------------------------------------------------------------------------

namespace {

// The stripe of r(means): the table's columns.
int32_t means_stripe(const fv_toc* t)
{
    // Dimension 1 is the column side and 0, used at the end, the row side. One element is appended
    // for each column in table order, so the names line up with the values that post_rowvec
    // stored.
    ms_stripe* s = ms_reset("means", RES_K_R_MATRIX, 1, t->ncols);
    if (!s) return 950;
    char text[512];
    auto spec = std::make_unique<ms_spec>();
    for (int32_t i = 0; i < t->ncols; ++i) {
        // The column's text is parsed back into a spec, so the name in the stripe matches what
        // r(ivar#) shows for the same column.
        if (fv_term_text(t, i, text, sizeof text, 1, 1)) return 950;
        if (ms_parse_spec(nullptr, spec.get(), text, MS_SYNTAX_LEVEL, 1, 0, 1)) return 950;
        if (ms_append_spec(s, spec.get())) return 950;
    }
    // The row side gets the single name r; without this only the columns of the matrix would have
    // been named.
    return ms_default_stripe("means", RES_K_R_MATRIX, 0, "r");
}

// Stores x as a one-row r() matrix. The last index passed is size - 1, so an empty vector must not
// come here; both callers test for that first.
int32_t post_rowvec(const char* name, const std::vector<double>& x)
{
    // The kind is a global that the store reads, so it is set just around the call and put back
    // before the result is tested. Returning between the two lines would leave later matrices
    // filed under r().
    mat_cur_kind = RES_K_R_MATRIX;
    void* p = mat_store_rowvec(name, x.data(), 0, static_cast<int32_t>(x.size()) - 1);
    mat_cur_kind = OBJ_MATRIX;
    if (!p) return 950;
    obj_set_attrs(p, obj_attr1(p), RES_ORDINARY);
    res_r_flags |= RES_R_OBJECTS;
    return 0;
}

}  // namespace

int32_t cmd__fvsum(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    std::vector<double> means;
    try {
        // The room is taken for set_matsize columns before the line is parsed, so a lack of memory
        // ends the command with 909 early. The later test of c against set_matsize is what keeps
        // the writes into this vector in range.
        means.assign(static_cast<size_t>(set_matsize > 0 ? set_matsize : 1), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, weighted_varlist(), &t)) return rc;
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    const bool debug = syn_opt_find(&b, &oc, "debug", 5, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // This must come before mark_sample, which ignores a weight expression whose kind is 0.
    if (b.has_wexp && b.wt_kind == 0) syn_weight_assumed(&b, SYN_WT_F);

    sample_vars sv;
    int64_t n = 0;
    double sumw = 0;
    if (int32_t rc = mark_sample(b, t, true, &sv, &n, &sumw)) return rc;
    // Importance weights can cancel out: weights 1 and -1 give n = 2 but sumw = 0, which counts as
    // no observations. The other kinds admit only positive weights, so the count is enough for
    // them.
    if (b.wt_kind == SYN_WT_I ? !(sumw > 0) : n == 0) {
        err_rc(2000);
        return 2000;
    }
    if (n == 1) return err_rc(2001);
    if (int32_t rc = sample_columns(b, t, sv)) return rc;
    if (debug) show_debug(t);
    const int32_t c = t->ncols;
    // Tested before the summary is shown and before r() is cleared, so too many columns leaves the
    // earlier results untouched.
    if (c > set_matsize) return err_rc(908);
    if (noisily || debug)
        if (int32_t rc = fv_toc_summary(t)) return rc == 1000 ? err_rc(rc) : rc;

    res_r_clear();
    // groups[0] is the number of bound lists and the entries after it are their term boundaries;
    // with 0 no r(blist) results are posted.
    const int32_t g = t->groups[0];
    res_r_post_scalar("k_blist", RES_ORDINARY, g);
    res_r_post_scalar("k_ivars", RES_ORDINARY, c);
    res_r_post_scalar("k_int", RES_ORDINARY, count_terms(t, FVT_INTER));
    res_r_post_scalar("k_fac", RES_ORDINARY, count_terms(t, FVT_FACTOR));
    res_r_post_scalar("k_var", RES_ORDINARY, count_terms(t, FVT_VAR));
    res_r_post_scalar("k_terms", RES_ORDINARY, t->nterms);
    // The weight sum and N come from the table; the local n and sumw only served the checks above.
    res_r_post_scalar("sum_w", RES_ORDINARY, t->sumw);
    res_r_post_scalar("N", RES_ORDINARY, t->N);

    scratch_line line;
    if (!line.p) return 9710;
    char key[32];
    // Columns are posted from the last to the first, so ivar1 is posted last; the terms and bound
    // lists below run the same way. Names count from 1, so column 0 becomes ivar1 and means[0].
    for (int32_t i = c - 1; i >= 0; --i) {
        means[static_cast<size_t>(i)] = fv_col_mean(t, i);
        if (int32_t rc = fv_term_text(t, i, line.p, line.size, 1, 1)) return err_rc(rc);
        snprintf(key, sizeof key, "ivar%d", i + 1);
        res_r_post_macro(key, line.p, RES_ORDINARY);
    }
    for (int32_t k = t->nterms - 1; k >= 0; --k) {
        // The writer continues from pos, so both the position and the text are reset for each
        // term; otherwise term1 would carry the text of the later terms in front of it.
        size_t pos = 0;
        line.p[0] = '\0';
        if (int32_t rc = fv_term_typed_text(t, k, line.p, line.size, &pos)) return err_rc(rc);
        snprintf(key, sizeof key, "term%d", k + 1);
        res_r_post_macro(key, line.p, RES_ORDINARY);
    }
    std::vector<double> bounds;
    if (g > 0) {
        // p(0) is 0, p(1) the first bound list's first term, p(#+1) the end
        // of bound list #.
        std::vector<int32_t> p(static_cast<size_t>(g) + 2, 0);
        // For example, groups {2, 3, 5, 7} means g = 2 and p = {0, 3, 5, 7}. blist0 is then built
        // from bounds 0 and 3, blist1 from 3 and 5, blist2 from 5 and 7, and r(blist) holds the
        // ends 3, 5, 7.
        for (int32_t k = 1; k <= g + 1; ++k) p[static_cast<size_t>(k)] = t->groups[k];
        bounds.assign(static_cast<size_t>(g) + 1, 0);
        for (int32_t k = g; k >= 0; --k) {
            if (int32_t rc = fv_toc_termlist(t, line.p, line.size, p[static_cast<size_t>(k)], p[static_cast<size_t>(k) + 1]))
                return err_rc(rc);
            snprintf(key, sizeof key, "blist%d", k);
            res_r_post_macro(key, line.p, RES_ORDINARY);
            bounds[static_cast<size_t>(k)] = p[static_cast<size_t>(k) + 1];
        }
    }
    // The vector was sized for set_matsize and post_rowvec takes the matrix width from its size,
    // so the unused tail has to go first.
    means.resize(static_cast<size_t>(c));
    if (c > 0) {
        if (post_rowvec("means", means) || means_stripe(t)) return err_rc(950);
    }
    if (g > 0) {
        // The values are stored before the names, since the stripe belongs to a matrix that must
        // already exist. A failure of either step is reported as 950.
        if (post_rowvec("blist", bounds) || ms_set_default_names("blist", RES_K_R_MATRIX)) return err_rc(950);
    }
    return 0;
}

// ---- _fv_check_depvar ------------------------------------------------------------------------

int32_t cmd__fv_check_depvar(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_line_spec s;
    // An in range is refused here, on top of what the default spec already allows or refuses.
    s.range = SYN_REFUSED;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, s, &t)) return rc;
    // The default -1 stands for an option that was not given, and it is passed on to the check as
    // it is.
    const int32_t k_opt = syn_opt_int(&b, "k", 1, -1);
    char depname[DS_NAME_SIZE] = "";
    syn_opt_string(&b, "depname", 4, depname, sizeof depname);
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // The check itself frees nothing; the guard frees level 0.
    return fv_check_depvar(t, 1, depname[0] ? depname : nullptr, k_opt);
}

// ---- _fvisclear ------------------------------------------------------------------------------

int32_t cmd__fvisclear(cmd_ctx& ctx)
{
    bool zero = false;
    for (;;) {
        const char* w = tok_next(&ctx.cur, tok_delims_std);
        if (!*w) break;
        // The word zero may appear once; a second one or any other word is an error, found before
        // anything is printed.
        if (strcmp(w, "zero") != 0 || zero) return err_rc(198);
        zero = true;
    }
    out_text("checking no FV elements are left in memory:  ");
    int32_t found = 0;
    // Kinds are laid out by family, with FV_LEVELS consecutive kinds in each. A step of 1 visits
    // every level, while zero steps by FV_LEVELS and so sees only the first kind of each family,
    // which is level 0.
    const int32_t first = FV_KIND_BASE, end = FV_KIND_BASE + FV_LEVELS * FVK_FAMILIES;
    for (int32_t kind = first; kind < end; kind += zero ? FV_LEVELS : 1) {
        char name[DS_NAME_SIZE];
        int32_t user = 0;
        bool first_of_kind = true;
        // A null pointer starts the walk, and each object leads to the next of its kind, so the
        // dump must leave the object in the store. The command only reports what it finds and
        // frees nothing.
        for (void* p = obj_next(nullptr, name, kind, &user); p; p = obj_next(p, name, kind, &user)) {
            // The line break is printed once for each kind that holds something, so a passing run
            // keeps its verdict on the same line as the opening text.
            if (first_of_kind) out_text("\n");
            first_of_kind = false;
            int64_t total = 0;
            fv_dump_object(name, p, 1, 0, &total);
            ++found;
        }
    }
    if (found == 0) {
        out_text("passed\n");
        return 0;
    }
    out_level_scope lv(OUT_ERROR);
    char line[64];
    snprintf(line, sizeof line, "FAILED: found %d\n", found);
    out_text(line);
    // The message has been printed already, so the code is returned without err_rc.
    return 9;
}

// ---- _fv_term_info ---------------------------------------------------------------------------

namespace {

// Gives a variable as the user would write it, such as L.x. The flag 1 asks for operator text that
// includes the dot, while the callers that pass 0 add the dot themselves. A variable number
// outside 1 to ds_K gives an empty name.
std::string member_text(int16_t var, uint8_t has_op, const syn_tsop& op)
{
    std::string name = var > 0 && static_cast<uint32_t>(var) <= ds_K ? ds_nam + 129 * (var - 1) : "";
    return has_op ? std::string(syn_tsop_text(&op, 1)) + name : name;
}

// An r() matrix by row with default names, then the given column names
// (none: default) and row names 1 ... rows when numbered.
int32_t post_term_matrix(const std::string& name, const std::vector<double>& x, int32_t rows, int32_t cols,
                         const std::vector<std::string>* colnames, bool numbered_rows)
{
    // The kind stays set beyond the store, because the stripe work below belongs to the same r()
    // matrix. Both ways out put OBJ_MATRIX back, and a new return in between must do so too.
    mat_cur_kind = RES_K_R_MATRIX;
    // x is read row by row with cols values to a row, so it must hold rows times cols of them.
    void* p = mat_store_block(name.c_str(), MAT_DENSE, x.data(), cols, 0, rows - 1, 0, cols - 1);
    if (!p) {
        mat_cur_kind = OBJ_MATRIX;
        return 950;
    }
    obj_set_attrs(p, obj_attr1(p), RES_ORDINARY);
    res_r_flags |= RES_R_OBJECTS;
    // Both sides get default names first, so a side the caller says nothing about is still named.
    int32_t rc = ms_set_default_names(name.c_str(), RES_K_R_MATRIX) ? 950 : 0;
    if (rc == 0 && colnames) {
        // This empties the column side and appends one element for each name, so colnames must
        // hold exactly cols entries.
        ms_stripe* s = ms_reset(name.c_str(), RES_K_R_MATRIX, 1, cols);
        auto spec = std::make_unique<ms_spec>();
        for (const std::string& c : *colnames) {
            if (!s || ms_parse_spec(nullptr, spec.get(), c.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1) ||
                ms_append_spec(s, spec.get())) {
                rc = 950;
                break;
            }
        }
    }
    if (rc == 0 && numbered_rows) {
        // Filling with an empty prefix leaves only the number, so the rows are named 1, 2 and so
        // on.
        ms_stripe* s = ms_reset(name.c_str(), RES_K_R_MATRIX, 0, rows);
        if (!s || ms_fill_default_names(s, "")) rc = 950;
    }
    mat_cur_kind = OBJ_MATRIX;
    return rc;
}

// With tsrestripe: the stripe element of the variable (same operator
// text and name) must exist; an operated variable is replaced, in the
// stripe and in *shown, by a temporary holding its values.
int32_t restripe_variable(ms_stripe* s, fv_svar* v, fv_revar_env& env, std::string* shown)
{
    // The operator text is taken without its dot, to compare with the operator stored apart from
    // the name in the stripe. A variable without an operator is compared as an empty text, and so
    // is an element whose operator is null.
    const std::string op = v->has_op ? syn_tsop_text(&v->op, 0) : "";
    const std::string name = member_text(v->typed_var, 0, v->op);
    int32_t rec = -1;
    // The loop stops at the first match. Only elements that are a plain name count, so a variable
    // that occurs just inside an interaction is reported as not found.
    for (int32_t i = 0; i < ms_count(s) && rec < 0; ++i) {
        const ms_elem* e = ms_elem_at(s, i);
        const ms_namerec* nr = ms_rec(s, e->namerec);
        const char* eq = nullptr;
        const char* eop = nullptr;
        const char* ename = nullptr;
        ms_elem_parts(s, i, &eq, &eop, &ename);
        if (nr && nr->kind == MS_TERM_NAME && ename && name == ename && op == (eop ? eop : "")) rec = e->namerec;
    }
    if (rec < 0) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("variable '%s' not found in list of covariates\n", (op.empty() ? name : op + "." + name).c_str());
        return 322;
    }
    // Without an operator the existence check was all there was to do; the stripe and *shown keep
    // the variable's own name.
    if (!v->has_op) return 0;
    char temp[DS_NAME_SIZE] = "";
    if (int32_t rc = fv_tsop_temp(&v->op, v->typed_var, temp, sizeof temp, env)) return rc;
    // The stripe is renamed only after the temporary exists, so a failure to make it leaves the
    // stripe as it was.
    if (ms_set_term_name(s, rec, temp)) return err_rc(950);
    *shown = temp;
    return 0;
}

// With fvrestripe: the factor binds to the stripe's factor of its name
// (taking its base unless it chose one), one temporary indicator is made
// per stripe level, and every stripe element holding the factor takes the
// indicator of its level in its place. *temps gets the indicators.
int32_t restripe_factor(ms_stripe** sp, fv_fvar* f, int32_t* perm, std::vector<int32_t>* values,
                        std::vector<std::string>* temps)
{
    ms_stripe* s = *sp;
    const std::string op = f->has_op ? syn_tsop_text(&f->op, 0) : "";
    const std::string name = member_text(f->typed_var, 0, f->op);
    const std::string shown = op.empty() ? name : op + "." + name;
    // Operator and name are both part of the search, so a lagged factor does not bind to the
    // unlagged factor of the same name.
    const int32_t rec = ms_find_fterm(s, op.c_str(), name.c_str(), -1, 0);
    const ms_fterm* ft = rec >= 0 ? ms_fterm_of(s, rec) : nullptr;
    auto fail = [](const std::string& text) {
        out_level_scope lv(OUT_ERROR);
        out_text(text.c_str());
        return 322;
    };
    if (!ft) return fail("factor '" + shown + "' not found in list of covariates\n");
    values->clear();
    int32_t base = -1;
    // values[k] keeps the stripe's own level order, and the indicator made for level k later gets
    // the same index. base only records whether the stripe's base is among the levels.
    for (int32_t k = 0; k < ft->n_levels; ++k) {
        values->push_back(ms_level_value(s, rec, k));
        if (values->back() == ft->base) base = k;
    }
    // A base the user chose must equal the stripe's; a default base is simply replaced below.
    if (f->base_mode != FVB_DEFAULT && f->base_value != ft->base)
        return fail("specified base level of '" + shown + "' is in conflict with e(b)\n");
    // The test runs one way: every level in the varlist must be in the stripe, but the stripe may
    // hold more. cmd__fv_term_info relies on this when it looks up each level without testing for
    // a miss.
    for (int32_t l = 0; l < f->nlevels; ++l)
        if (std::find(values->begin(), values->end(), f->levels[l]) == values->end())
            return fail("level " + std::to_string(f->levels[l]) + " of factor variable '" + shown +
                        "' not found in list of covariates\n");
    f->base_value = base >= 0 ? ft->base : -1;
    // base_arg counts from 1: with levels 1, 3, 4 and base 3 it becomes 2.
    for (int32_t l = 0; l < f->nlevels; ++l)
        if (f->levels[l] == f->base_value) f->base_arg = l + 1;
    // The indicators, over every observation (missing where the factor is).
    temps->clear();
    std::vector<uint32_t> vars;
    // One indicator is made per stripe level and not per varlist level, because the stripe
    // elements of the other levels need a replacement as well.
    for (size_t k = 0; k < values->size(); ++k) {
        char tn[DS_NAME_SIZE];
        util_tempname_new(tn);
        if (ds_add_var(ds_current, ST_BYTE, tn, "%8.0g")) return err_rc(900);
        vars.push_back(static_cast<uint32_t>(ds_K));
        temps->emplace_back(tn);
        // The mark is raised to cover each new variable and is never lowered here, so the
        // indicators stay after the command ends.
        if (*perm < static_cast<int32_t>(ds_K)) *perm = static_cast<int32_t>(ds_K);
    }
    for (uint32_t o = 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        // An operated factor is evaluated through its operator for each observation, so the
        // indicators already contain the lag and need no operator in the stripe.
        const double x = f->has_op ? syn_tsop_value(&f->op, f->typed_var, o)
                                   : ds_get_num(ds_current, static_cast<uint32_t>(f->typed_var), o);
        // With levels 1, 3, 4 an observation of 3 gets 0, 1, 0, and a missing one gets missing in
        // all three. A value that is none of the levels gets 0 throughout.
        for (size_t k = 0; k < vars.size(); ++k)
            ds_set_num(ds_current, vars[k], o, mv_is_missing(x) ? MV_SYS : (x == (*values)[k] ? 1 : 0));
    }
    // The stripe again, element by element, the factor's levels replaced.
    const std::string sname = ms_name_of(s);
    // Name, kind and count are copied out now because ms_drop below removes the stripe they come
    // from.
    const int32_t skind = ms_kind_of(s);
    const int32_t n = ms_count(s);
    auto spec = std::make_unique<ms_spec>();
    // The new elements are collected in an unnamed stripe, so an error while converting them
    // leaves the named stripe whole. The size is at least 1 even for an empty stripe.
    ms_stripe* tmp = ms_new(nullptr, skind, n > 0 ? n : 1);
    if (!tmp) return 950;
    int32_t rc = 0;
    for (int32_t i = 0; i < n && !rc; ++i) {
        if ((rc = ms_get_spec(s, i, spec.get()))) break;
        ms_spec& p = *spec;
        if (p.type == 2 || p.type >= 4) {
            for (int32_t j = 0; j < p.n_factor; ++j) {
                // Members are matched on both operator and name, and the loop goes on after a hit,
                // since an interaction may hold the same factor more than once.
                if (op != p.factor[j].op || name != p.factor[j].name) continue;
                const auto at = std::find(values->begin(), values->end(), p.factor[j].level);
                // The indicator is added as a variable before the factor is removed, so there must
                // be a free variable place; with MS_MEMBERS variables already there the command
                // stops with 103.
                if (at == values->end() || p.n_var >= MS_MEMBERS) {
                    out_level_scope lv(OUT_ERROR);
                    out_text("too many variables in interaction\n");
                    rc = 103;
                    break;
                }
                const std::string& tn = (*temps)[static_cast<size_t>(at - values->begin())];
                // The operator is emptied because the indicator already holds the values of the
                // operated factor.
                snprintf(p.var[p.n_var].op, sizeof p.var[p.n_var].op, "%s", "");
                snprintf(p.var[p.n_var].name, sizeof p.var[p.n_var].name, "%s", tn.c_str());
                ++p.n_var;
                ms_spec_drop_factor(&p, j);
                // Dropping member j moves the next one into its place, so the index steps back;
                // without this a neighbouring member would be skipped.
                --j;
            }
            // The type has to follow the new members. A factor level on its own turns into a
            // single variable and becomes type 0, while a type 2 spec left with several members
            // becomes 4.
            if (p.n_var == 1 && p.n_factor == 0 && p.n_latent == 0) p.type = 0;
            else if (p.n_factor + p.n_latent + p.n_var > 1 && p.type == 2) p.type = 4;
        }
        if (!rc && ms_append_spec(tmp, spec.get())) rc = 950;
    }
    if (rc == 0) {
        // From here the old pointer is dead. The stripe is made anew under the same name and kind,
        // and *sp is changed so that the caller goes on with the new one.
        ms_drop(sname.c_str(), skind);
        ms_stripe* fresh = ms_new(sname.c_str(), skind, n > 0 ? n : 1);
        if (!fresh || ms_copy_elems(fresh, tmp, 0, n, 0)) rc = 950;
        *sp = fresh;
    }
    // The collecting stripe has no name to be found by later, so it is freed here on success and
    // failure alike.
    ms_free(tmp);
    return rc == 950 ? err_rc(950) : rc;
}

// The stripe's variables and factor levels, each once, in stripe order
// (no _cons, no interactions).
int32_t individual_names(const ms_stripe* s, std::string* out)
{
    std::vector<std::string> seen;
    char buf[1024];
    for (int32_t i = 0; i < ms_count(s); ++i) {
        const ms_namerec* nr = ms_rec(s, ms_elem_at(s, i)->namerec);
        // Only plain names and single factor levels pass; elements of other kinds, such as
        // interactions, are left out.
        if (!nr || (nr->kind != MS_TERM_NAME && nr->kind != MS_TERM_FACTOR)) continue;
        if (ms_elem_text(s, i, 2, 0, 0, 1, buf, sizeof buf)) return err_rc(1000);
        // Comparison is on the full text, so 1.a and 2.a are separate entries while a repeated x
        // is listed once.
        if (strcmp(buf, "_cons") == 0 || std::find(seen.begin(), seen.end(), buf) != seen.end()) continue;
        seen.emplace_back(buf);
        if (!out->empty()) *out += ' ';
        *out += buf;
    }
    return 0;
}

}  // namespace

int32_t cmd__fv_term_info(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    level0_guard guard{b};
    tok_cursor oc;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, weighted_varlist(), &t)) return rc;
    const bool noc = syn_opt_find(&b, &oc, "noc", 3, 0) > 0;
    const bool individuals = syn_opt_find(&b, &oc, "individuals", 5, 0) > 0;
    const bool tsre = syn_opt_find(&b, &oc, "tsrestripe", 10, 0) > 0;
    const bool fvre = syn_opt_find(&b, &oc, "fvrestripe", 10, 0) > 0;
    ms_ref ref;
    bool given = false;
    // The matrix option is looked up only with individuals; without it the option stays unclaimed
    // and is refused below.
    if (individuals)
        if (int32_t rc = ms_opt_matrix(&b, &ref, &given)) return rc;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (b.has_wexp && b.wt_kind == 0) syn_weight_assumed(&b, SYN_WT_F);
    if (noc && t && t->nsvars > 0 && count_terms(t, FVT_VAR) > 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("only factor variables and their interactions are allowed\n");
        return 198;
    }
    // The reduction to variables is made on the table itself and may change the pointer, so
    // b.fvtab is brought into line with t afterwards.
    if (individuals && t && t->niterms > 0) {
        if (int32_t rc = fv_toc_variables_only(&t)) return rc;
        b.fvtab = t;
    }
    if ((tsre || fvre) && !individuals) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("option %s requires option individuals\n", fvre ? "fvrestripe" : "tsrestripe");
        return 198;
    }
    ms_stripe* stripe = nullptr;
    if (individuals) {
        // Found before the sample is marked, so a missing matrix or missing estimates stops the
        // command before any work variable is added.
        stripe = ms_ref_stripe(ref, false);
        if (!stripe) return ref.est ? err_rc(301) : ms_err_matrix_not_found();
    }
    // fvrestripe implies the treatment of operated variables too, so tsrestripe adds nothing when
    // both are given.
    const bool restripe_ts = tsre || fvre;
    // The temporaries restriping makes outlive the command.
    fv_revar_env env;
    env.perm = &ctx.var_mark;
    sample_vars sv;
    int64_t n = 0;
    double sumw = 0;
    if (int32_t rc = mark_sample(b, t, true, &sv, &n, &sumw)) return rc;
    // Unlike _fvsum, a single observation is enough here, and importance weights are judged by the
    // count and not by their sum.
    if (n == 0) return err_rc(2000);
    if (int32_t rc = sample_columns(b, t, sv)) return rc;
    // This has to happen before the term loop: restriping adds variables that must stay, and
    // drop() cuts off everything behind the original variables.
    sv.drop();

    res_r_clear();
    scratch_line line;
    if (!line.p) return 9710;
    int32_t num = 0;
    for (int32_t k = 0; k < t->nterms; ++k) {
        const fv_term* term = t->terms[k];
        std::vector<int32_t> cols;
        for (int32_t i = 0; i < t->ncols; ++i)
            if (t->cols[i]->term == term) cols.push_back(i);
        // Latent terms are passed over before num is raised, so the numbers in r(type#) run
        // without gaps.
        if (term->kind == FVT_LATENT) continue;
        const std::string no = std::to_string(++num);
        if (term->kind == FVT_VAR) {
            res_r_post_macro(("type" + no).c_str(), "variable", RES_ORDINARY);
            // A variable term without a column still has its type posted and keeps its number, but
            // it gets no mean matrix.
            if (cols.empty()) continue;
            if (int32_t rc = fv_term_text(t, cols[0], line.p, line.size, 1, 1)) return err_rc(rc);
            std::vector<std::string> cn{line.p};
            if (restripe_ts)
                if (int32_t rc = restripe_variable(stripe, static_cast<fv_svar*>(term->rec), env, &cn[0])) return rc;
            if (int32_t rc = post_term_matrix("mean" + no, {fv_col_mean(t, cols[0])}, 1, 1, &cn, false)) return rc;
            continue;
        }
        if (term->kind == FVT_FACTOR && fvre) {
            // The number just taken is given back, because each level takes its own. If the factor
            // comes second and has levels 1, 2, 3, num returns to 1 and the levels become terms 2,
            // 3 and 4.
            --num;
            auto* f = static_cast<fv_fvar*>(term->rec);
            std::vector<int32_t> values;
            std::vector<std::string> temps;
            if (int32_t rc = restripe_factor(&stripe, f, &ctx.var_mark, &values, &temps)) return rc;
            // Each level of the varlist's factor becomes a variable term.
            for (int32_t l = 0; l < f->nlevels; ++l) {
                // The search always succeeds, since restripe_factor has refused any varlist level
                // that the stripe lacks.
                const auto at = std::find(values.begin(), values.end(), f->levels[l]);
                const std::string ln = std::to_string(++num);
                res_r_post_macro(("type" + ln).c_str(), "variable", RES_ORDINARY);
                const std::vector<std::string> cn{temps[static_cast<size_t>(at - values.begin())]};
                const double mean = f->means ? f->means[l] : 0;
                if (int32_t rc = post_term_matrix("mean" + ln, {mean}, 1, 1, &cn, false)) return rc;
            }
            continue;
        }
        if (term->kind == FVT_FACTOR) {
            const auto* f = static_cast<const fv_fvar*>(term->rec);
            res_r_post_macro(("type" + no).c_str(), "factor", RES_ORDINARY);
            // r(base#) is the position of the base and not its value: levels 1, 3, 4 with base 3
            // give 2. It stays missing when the factor has no base.
            double base = MV_SYS;
            std::vector<double> levels, means;
            for (int32_t l = 0; l < f->nlevels; ++l) {
                levels.push_back(f->levels[l]);
                means.push_back(f->means ? f->means[l] : 0);
                if (f->base_value >= 0 && f->levels[l] == f->base_value) base = l + 1;
            }
            res_r_post_scalar(("base" + no).c_str(), RES_ORDINARY, base);
            if (f->nlevels <= 0) continue;
            const std::vector<std::string> cn{member_text(f->typed_var, f->has_op, f->op)};
            // The levels are stored as a column, one row per level, and the means as a row, so the
            // two have different shapes for the same count.
            if (int32_t rc = post_term_matrix("level" + no, levels, f->nlevels, 1, &cn, true)) return rc;
            if (int32_t rc = post_term_matrix("mean" + no, means, 1, f->nlevels, nullptr, false)) return rc;
            continue;
        }
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        res_r_post_macro(("type" + no).c_str(), "interaction", RES_ORDINARY);
        const int32_t K = r->ncells, m = r->nfvars;
        double base = MV_SYS;
        // A base cell exists only for an interaction made of factors alone, each of them with a
        // base; one continuous member is enough to leave r(base#) missing.
        bool bases = r->nsvars == 0 && m > 0;
        for (int32_t j = 0; j < m; ++j) bases = bases && r->fvars[j]->base_value >= 0;
        std::vector<double> lv, means;
        for (int32_t c = 0; c < K; ++c) {
            bool at_base = bases;
            for (int32_t j = 0; j < m; ++j) {
                // Stored levels lie FV_ITERM_MEMBERS apart for each cell, whatever m is, while lv
                // is packed with m values to a row, as post_term_matrix expects.
                const int32_t v = r->cell_levels ? r->cell_levels[FV_ITERM_MEMBERS * c + j] : 0;
                lv.push_back(v);
                at_base = at_base && v == r->fvars[j]->base_value;
            }
            means.push_back(r->cell_means ? r->cell_means[c] : 0);
            // The first cell with every factor at its base is kept, counted from 1; the missing
            // value in base doubles as the mark for not found yet.
            if (at_base && base >= MV_SYS) base = c + 1;
        }
        res_r_post_scalar(("base" + no).c_str(), RES_ORDINARY, base);
        if (K <= 0) continue;
        // An interaction of continuous variables only has no levels, so it gets means but no
        // r(level#).
        if (m > 0) {
            std::vector<std::string> cn;
            for (int32_t j = 0; j < m; ++j)
                cn.push_back(member_text(r->fvars[j]->typed_var, r->fvars[j]->has_op, r->fvars[j]->op));
            if (int32_t rc = post_term_matrix("level" + no, lv, K, m, &cn, true)) return rc;
        }
        if (int32_t rc = post_term_matrix("mean" + no, means, 1, K, nullptr, false)) return rc;
    }
    res_r_post_scalar("tsops", RES_ORDINARY, t->has_tsops ? 1 : 0);
    // num is posted and not t->nterms, because restriped factors count once per level and latent
    // terms are not counted.
    res_r_post_scalar("k_terms", RES_ORDINARY, num);
    std::string list;
    // The list is written from the table, so it keeps the varlist's own notation even where
    // restriping has put temporaries into the stripe.
    for (int32_t i = 0; i < t->ncols; ++i) {
        if (fv_col_ignored(t, i)) continue;
        if (int32_t rc = fv_term_text(t, i, line.p, line.size, 1, 1)) return err_rc(rc);
        if (!list.empty()) list += ' ';
        list += line.p;
        if (int32_t rc = check_fits(list, line.size)) return rc;
    }
    if (int32_t rc = res_r_post_macro("varlist", list.c_str(), RES_ORDINARY)) return rc;
    if (!individuals) return 0;
    std::string names;
    // Read after the term loop, so the names include the temporaries, and through the pointer that
    // restripe_factor updated.
    if (int32_t rc = individual_names(stripe, &names)) return rc;
    return res_r_post_macro("individuals", names.c_str(), RES_ORDINARY);
}
