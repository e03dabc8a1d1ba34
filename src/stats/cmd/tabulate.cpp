/*
 * Runs the one-way and two-way frequency tables, the table of summary statistics and the one-way
 * analysis behind a single entry point. The entry hands over to one parse, which checks the number
 * of variables and then picks the road: the oneway flag or a summarize option leads to the summary
 * run, two variables to the two-way table, one to the one-way table. Each road reads its own
 * options into a struct, refuses what is left over and then calls the computing routine. A flag
 * passed down from the entry decides whether stored results are cleared at the end.
 */
#include "stats/cmd/tabulate.h"

#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "stats/stats_common.h"
#include "stats/tables/tab_oneway.h"
#include "stats/tables/tab_summtab.h"
#include "stats/tables/tab_twoway.h"

namespace {

// A name option: its text (empty when absent) checked as a name.
int32_t name_option(syn_block* b, const char* name, int min, std::string* out)
{
    // An absent option leaves out as the caller set it up, and a bad name returns its code before
    // out is written.
    char buf[DS_NAME_SIZE + 2] = "";
    syn_opt_words(b, name, min, buf, sizeof buf, 1);
    if (!b->last_found) return 0;
    if (int32_t rc = syn_check_name(buf, 1)) return rc;
    *out = buf;
    return 0;
}

// The statistics are refused with analytic weights, each by name.
int32_t refuse_with_aweights(syn_block* b)
{
    static constexpr struct {
        const char* name;
        int min;
    } stats[] = {{"chi2", 2}, {"lrchi2", 2}, {"V", 1}, {"exact", 1}, {"gamma", 1}, {"taub", 1}, {"all", 1}};
    for (const auto& st : stats) {
        bool given = syn_opt_onoff(b, st.name, st.min, -1) == 1;
        // exact comes as a bare switch or with a number, so when the switch is not on it is tried
        // as an integer too; exact(2) would otherwise slip past this refusal.
        if (!given && std::strcmp(st.name, "exact") == 0) {
            syn_opt_int(b, "exact", 1, 0);
            given = b->last_found != 0;
        }
        if (given) {
            out_level_scope lv(OUT_ERROR);
            out_textf("%s not allowed with aweights\n", st.name);
            return 406;
        }
    }
    return 0;
}

int32_t twoway_options(syn_block* b, stat_tab2_opts* o)
{
    if (b->wt_kind == SYN_WT_A && b->has_wexp)
        if (int32_t rc = refuse_with_aweights(b)) return rc;
    // With importance weights the statistics stay unread, so the leftover
    // check refuses them.
    if (!(b->has_wexp && b->wt_kind != SYN_WT_F)) {
        // all only supplies the default of the five statistics that take it, so a no form beside
        // it wins: all nogamma leaves gamma off and the other four on. exact is not covered by it.
        const int all = syn_opt_onoff(b, "all", 1, 0);
        o->chi2 = syn_opt_onoff(b, "chi2", 2, all) == 1;
        o->lrchi2 = syn_opt_onoff(b, "lrchi2", 2, all) == 1;
        // The number form is tried first: exact(5) stores 5, the bare switch stores 1 and an
        // absent option 0. A number outside 1 to 1000 ends the parse with the range check's code.
        const int32_t units = syn_opt_int(b, "exact", 1, 0);
        if (b->last_found) {
            if (int32_t rc = syn_check_range("exact", units, 1, 1000)) return rc;
            o->exact = units;
        } else {
            o->exact = syn_opt_onoff(b, "exact", 1, 0) == 1 ? 1 : 0;
        }
        // Without exact the word nolog stays unread, and the leftover check at the end refuses it.
        if (o->exact) o->nolog = syn_opt_onoff(b, "nolog", 4, 0) == 1;
        o->gamma = syn_opt_onoff(b, "gamma", 1, all) == 1;
        o->taub = syn_opt_onoff(b, "taub", 1, all) == 1;
        o->V = syn_opt_onoff(b, "V", 1, all) == 1;
    }
    // key keeps a third state, -1 for not given, where the switches after it collapse to true or
    // false.
    o->key = syn_opt_onoff(b, "key", 3, -1);
    o->expected = syn_opt_onoff(b, "expected", 3, 0) == 1;
    o->cchi2 = syn_opt_onoff(b, "cchi2", 4, 0) == 1;
    o->clrchi2 = syn_opt_onoff(b, "clrchi2", 3, 0) == 1;
    o->row = syn_opt_onoff(b, "row", 1, 0) == 1;
    o->column = syn_opt_onoff(b, "column", 2, 0) == 1;
    o->cell = syn_opt_onoff(b, "cell", 2, 0) == 1;
    o->freq = syn_opt_onoff(b, "freq", 1, 1) == 1;
    o->label = syn_opt_onoff(b, "label", 1, 1) == 1;
    o->missing = syn_opt_onoff(b, "missing", 1, 0) == 1;
    o->wrap = syn_opt_onoff(b, "wrap", 1, 0) == 1;
    o->rowsort = syn_opt_onoff(b, "rowsort", 7, 0) == 1;
    o->colsort = syn_opt_onoff(b, "colsort", 7, 0) == 1;
    int32_t sub[1];
    if (syn_opt_varlist(b, "subpop", 3, sub, 1) == 1) o->subpop = static_cast<uint32_t>(sub[0]);
    if (int32_t rc = name_option(b, "matcell", 7, &o->matcell)) return rc;
    // Variable numbers start at 1 and ds_typ at 0, hence the minus one here and below.
    if (ds_is_numeric(ds_typ[b->vl_vr[0] - 1]))
        if (int32_t rc = name_option(b, "matrow", 6, &o->matrow)) return rc;
    if (ds_is_numeric(ds_typ[b->vl_vr[1] - 1]))
        if (int32_t rc = name_option(b, "matcol", 6, &o->matcol)) return rc;
    // Must stay last: an option that no reader above has taken is an error here.
    return syn_opts_leftover(b);
}

// The summary table's options: the analysis with one grouping variable,
// the statistics shown, and the weight's kind, analytic unless given.
int32_t summ_options(syn_block* b, stat_summtab_opts* o, bool one_group, bool oneway)
{
    o->oneway = oneway;
    if (one_group) {
        // oneway analyses unless noanova is given, tabulate only on request. Asking for
        // bonferroni, scheffe or sidak turns the analysis on even beside noanova.
        o->anova = syn_opt_onoff(b, "anova", 1, oneway ? 1 : 0) == 1;
        o->bonferroni = syn_opt_onoff(b, "bonferroni", 1, 0) == 1;
        o->scheffe = syn_opt_onoff(b, "scheffe", 2, 0) == 1;
        o->sidak = syn_opt_onoff(b, "sidak", 2, 0) == 1;
        o->analysis = o->anova || o->bonferroni || o->scheffe || o->sidak;
    }
    // This value decides only when means, standard and freq are all unmentioned: on for tabulate's
    // summary, off for oneway.
    const bool tab = syn_opt_onoff(b, "tabulate", 1, oneway ? 0 : 1) == 1;
    const int m = syn_opt_onoff(b, "means", 2, -1);
    const int sd = syn_opt_onoff(b, "standard", 2, -1);
    const int f = syn_opt_onoff(b, "freq", 1, -1);
    const int ob = syn_opt_onoff(b, "obs", 1, -1);
    if (m < 0 && sd < 0 && f < 0) {
        o->means = o->standard = o->freq = tab;
    } else {
        // A switch not given is on exactly when none was turned on, so
        // that the no forms alone keep the others.
        const bool none_on = m != 1 && sd != 1 && f != 1;
        o->means = m < 0 ? none_on : m == 1;
        o->standard = sd < 0 ? none_on : sd == 1;
        o->freq = f < 0 ? none_on : f == 1;
    }
    o->table = o->means || o->standard || o->freq || ob == 1;
    // With neither obs nor noobs given, the observations are shown just when there is a table and
    // a weight expression.
    o->obs = ob < 0 ? (o->table && b->has_wexp) : ob == 1;
    o->wrap = syn_opt_onoff(b, "wrap", 1, 0) == 1;
    o->missing = syn_opt_onoff(b, "missing", 2, 0) == 1;
    o->label = syn_opt_onoff(b, "label", 1, 1) == 1;
    if (b->has_wexp) syn_weight_default(b, SYN_WT_A, 2);
    return syn_opts_leftover(b);
}

// oneway (sumvar null: the first variable is the response, the second the
// factor) or tabulate's summary of sumvar by one or two variables.
int32_t summ_run(syn_block* b, const char* sumvar, bool* clear_flag)
{
    const bool oneway = sumvar == nullptr;
    stat_summtab_elems e;
    if (oneway) {
        e.y_elem = 0;
        e.yvar = static_cast<uint32_t>(b->vl_vr[0]);
        e.r_elem = 1;
    } else {
        const int32_t v = syn_var_find(sumvar, 1, 0);
        // A negative result is an error code with its sign turned; otherwise it is the variable
        // number.
        if (v < 0) return -v;
        e.yvar = static_cast<uint32_t>(v);
        // The variable list holds just the grouping variables here, so the rows are element 0 and
        // the columns element 1, or -1 when there is one variable. Under oneway the response takes
        // element 0 and moves the factor to 1.
        e.r_elem = 0;
        e.c_elem = b->vl_n == 2 ? 1 : -1;
    }
    // The summarised variable must be numeric: a string has no mean.
    if (ds_is_string(ds_typ[e.yvar - 1])) return err_rc(109);
    stat_summtab_opts o;
    if (int32_t rc = summ_options(b, &o, e.c_elem < 0, oneway)) return rc;
    return stat_oneway_run(obs_select_of(b), var_cols_of(b), e, o, clear_flag);
}

int32_t parse_and_run(cmd_ctx& ctx, int oneway, bool* clear_flag)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = SYN_OPTIONAL,
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .by = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I,
    };
    syn_cmd_spec_apply(b, line_spec);
    // The parse is replayed for each by-group: the options must be found
    // afresh.
    if (ctx.by.mode) syn_opts_reset(b);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    // Too few variables give 102 and too many 103: oneway needs exactly two, tabulate one or two.
    // The reads of vl_vr on each road rely on these checks.
    if (b->vl_n == 0 || (oneway && b->vl_n == 1)) return err_rc(102);
    if (b->vl_n >= 3) return err_rc(103);
    if (oneway) return summ_run(b, nullptr, clear_flag);
    char sumvar[130] = "";
    // Looked for ahead of the table options because it changes which of them are taken and which
    // weight kind is assumed: analytic for the summary, frequency for the tables.
    syn_opt_words(b, "summarize", 1, sumvar, sizeof sumvar, 1);
    if (b->last_found) return summ_run(b, sumvar, clear_flag);
    syn_weight_assumed(b, SYN_WT_F);
    if (b->vl_n == 2) {
        stat_tab2_opts o;
        if (int32_t rc = twoway_options(b, &o)) return rc;
        return stat_tab_twoway(obs_select_of(b), var_cols_of(b), o, clear_flag);
    }

    stat_tab_opts o;
    o.plot = syn_opt_onoff(b, "plot", 1, 0);
    o.label = syn_opt_onoff(b, "label", 1, 1);
    o.missing = syn_opt_onoff(b, "missing", 1, 0);
    o.freq = syn_opt_onoff(b, "freq", 1, 1);
    o.sort = syn_opt_onoff(b, "sort", 4, 0);
    if (int32_t rc = name_option(b, "generate", 1, &o.generate)) return rc;
    if (int32_t rc = name_option(b, "cgen", 2, &o.cgen)) return rc;
    // Both options are refused under by, where this parse would replay with the same names for
    // each group.
    if ((!o.generate.empty() || !o.cgen.empty()) && ctx.by.mode) return err_rc(190);
    int32_t sub[1];
    if (syn_opt_varlist(b, "subpop", 3, sub, 1) == 1) o.subpop = static_cast<uint32_t>(sub[0]);
    if (int32_t rc = name_option(b, "matcell", 7, &o.matcell)) return rc;
    const uint16_t t = ds_typ[b->vl_vr[0] - 1];
    // A string variable has no numbers for matrow(): left untaken, the
    // option is reported as not allowed.
    if (ds_is_numeric(t))
        if (int32_t rc = name_option(b, "matrow", 6, &o.matrow)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const int32_t rc = stat_tab_oneway(obs_select_of(b), var_cols_of(b), o, clear_flag);
    // Set on success and failure alike, which is why rc is held back until after it.
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

}  // namespace

int32_t cmd_tabulate(cmd_ctx& ctx, int oneway)
{
    // Starts true so that an early return from the parse clears r(); the computing routines get
    // the pointer and can lower it.
    bool clear_flag = true;
    const int32_t rc = parse_and_run(ctx, oneway, &clear_flag);
    // A command that failed before it posted leaves no stale r() behind.
    if (clear_flag) stat_clear_rresults();
    return rc;
}
