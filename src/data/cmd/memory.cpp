// memory and about.
#include "data/cmd/memory.h"

#include <unistd.h>

#include <cmath>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "data/memusage.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/exec/version.h"

namespace {

constexpr int16_t HIDDEN = 98;  // the category of diagnostic r() results
// Posted as M_data when max_memory is 0, that is, when no maximum is set.
constexpr int64_t M_DATA_UNSET = 17179869184;

// The kinds of the object rows.
bool in_matrices(int32_t k) { return k >= 9 && k <= 11; }
// Two separate ranges of kind numbers; objects_in adds both into the one "stored results" row.
bool in_stored_results(int32_t k) { return (k >= 25 && k <= 29) || (k >= 62 && k <= 5178); }
constexpr int32_t KIND_ADO = OBJ_PROGRAM, KIND_TRELM_MATRIX = 43, KIND_TRELM_FUNCTION = 44;

// Sums usage over the object kinds that member accepts. Kind numbers start at 1, so kind 0 is not
// visited.
mem_pair objects_in(bool (*member)(int32_t))
{
    mem_pair p;
    for (int32_t k = 1; k < OBJ_KINDS; ++k) {
        if (!member(k)) continue;
        const mem_pair q = mem_objects_usage(k);
        p.used += q.used;
        p.allocated += q.allocated;
    }
    return p;
}

// Tells which kinds stay out of the "other" row, which is the sum of all the remaining ones. A
// kind that gets a row of its own must be added here as well, or its bytes enter the grand total
// twice.
bool counted_elsewhere(int32_t k)
{
    return k == OBJ_VALUE_LABEL || k == OBJ_VAR_LABEL || in_matrices(k) || in_stored_results(k) || k == KIND_ADO ||
           k == KIND_TRELM_MATRIX || k == KIND_TRELM_FUNCTION;
}

// Prints table rows and keeps a running total. What a row shows and what it adds are separate
// arguments, so a row can show figures that differ from its share of the total. For an object row
// with 100 bytes used and 160 allocated, both columns show 160, while the total grows by 100 and
// 160.
struct report {
    mem_pair total;
    // markup: the label is ovtx markup, printed as such.
    void row(const char* label, mem_pair shown, mem_pair counted, bool markup = false)
    {
        char used[40], allocated[40];
        out_set_level(OUT_TEXT);
        out_text("    ");
        if (markup) out_ovtx(label);
        else out_text(label);
        out_ovtx("{col 30}");
        out_set_level(OUT_RESULT);
        out_text(mem_fmt_num(used, 19, shown.used));
        out_set_level(OUT_TEXT);
        out_ovtx("{col 55}");
        out_set_level(OUT_RESULT);
        out_text(mem_fmt_num(allocated, 19, shown.allocated));
        out_set_level(OUT_TEXT);
        out_text("\n");
        // The sum takes counted, not shown; a row passed {} here prints without changing the
        // total.
        total.used += counted.used;
        total.allocated += counted.allocated;
    }
    // A dataset row: shown as counted.
    void row(const char* label, mem_pair p) { row(label, p, p); }
    // An object row shows its allocated amount in both columns.
    void object_row(const char* label, mem_pair p) { row(label, {p.allocated, p.allocated}, p); }
    void ovtx_row(const char* label, mem_pair p) { row(label, p, p, true); }
};

void hline() { out_ovtx("    {hline 69}\n"); }

// Posts the extra results that callers below version 12 get, by name and also by position in
// res_legacy_slots. The order of the table below is therefore part of the interface: moving a
// numbered entry changes the positions of those after it.
void post_compat()
{
    const mem_store_figures f = mem_store_figures_now();
    int64_t capacity = 0;
    obj_totals(&capacity, nullptr);
    // N_cur and N_curmax are one figure and fill one numbered result.
    const struct {
        const char* name;
        double value;
        bool numbered;
    } results[] = {
        {"N_cur", static_cast<double>(f.obs_max), true},
        {"N_curmax", static_cast<double>(f.obs_max), false},
        {"k_cur", static_cast<double>(f.var_max), true},
        {"w_cur", static_cast<double>(f.width_alloc), true},
        {"M_data", static_cast<double>(max_memory ? static_cast<int64_t>(max_memory) : M_DATA_UNSET), true},
        {"size_ptr", 8, true},
        {"k", static_cast<double>(ds_K), true},
        {"width", static_cast<double>(f.width), true},
        {"adosize", static_cast<double>(set_adosize), true},
        {"matsize", static_cast<double>(matsize), true},
        {"M_oh", static_cast<double>(mem_fixed_total), true},
        {"M_matsize", static_cast<double>(mem_matsize_bytes), true},
        {"M_dm", static_cast<double>(capacity), true},
    };
    // Clears the slots first, so that those not filled below read as missing instead of keeping
    // values from an earlier command.
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    // Slot 0 stays missing. N_cur takes slot 1, N_curmax takes none, and k_cur therefore takes
    // slot 2.
    int slot = 1;
    for (const auto& r : results) {
        res_r_post_scalar(r.name, HIDDEN, r.value);
        if (r.numbered) res_legacy_slots[slot++] = r.value;
    }
}

}  // namespace

// Collects the figures first, posts them in r(), and prints the table last. A Break during
// printing therefore still leaves the complete results behind.
int32_t cmd_memory(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    // Runs only after the line has parsed, so this command does not clear r() when the line is
    // refused.
    res_r_clear();
    const mem_dataset_rows d = mem_dataset_usage();
    const mem_pair matrices = objects_in(in_matrices);
    const mem_pair ado = mem_objects_usage(KIND_ADO);
    const mem_pair stored = objects_in(in_stored_results);
    const mem_pair trelm_matrices = mem_objects_usage(KIND_TRELM_MATRIX);
    const mem_pair trelm_functions = mem_objects_usage(KIND_TRELM_FUNCTION);
    // One figure serves as both used and allocated, since no separate used amount is kept here.
    const mem_pair maxvar{mem_fixed_total, mem_fixed_total};

    if (set_version < 1200) post_compat();
    // Takes the complement of the named kinds, so a new object kind shows up here until it gets
    // its own row.
    const mem_pair other = objects_in([](int32_t k) { return !counted_elsewhere(k); });

    const struct {
        const char* name;
        int64_t value;
    } posted[] = {
        {"data_data_u", d.data.used},         {"data_data_a", d.data.allocated},
        {"data_strl_u", d.strls.used},        {"data_strl_a", d.strls.allocated},
        {"data_etc_a", d.names.allocated},    {"data_etc_u", d.names.used},
        {"data_oh_a", d.overhead.allocated},  {"data_oh_u", d.overhead.used},
        {"orvel_matrices_a", matrices.allocated}, {"orvel_ado_a", ado.allocated},
        {"orvel_sr_a", stored.allocated},     {"trelm_matrices_a", trelm_matrices.allocated},
        {"trelm_functions_a", trelm_functions.allocated}, {"maxvar_a", maxvar.allocated},
        {"other_a", other.allocated},
    };
    // The object groups post only an allocated figure, which is also the one their rows show in
    // both columns.
    for (const auto& p : posted) res_r_post_scalar(p.name, HIDDEN, static_cast<double>(p.value));

    out_level_scope lv(OUT_TEXT);
    report r;
    const mem_pair both{d.data.used + d.strls.used, d.data.allocated + d.strls.allocated};
    out_text("\n");
    out_ovtx("  {title:Memory usage}\n");
    out_ovtx("{col 45}used{col 65}allocated\n");
    hline();
    r.row("data", d.data);
    r.row("strLs", d.strls);
    hline();
    // A separate report whose total is never read. Printing these sums through r would count data
    // and strLs a second time.
    report shown_only;  // the sums repeat rows already counted
    shown_only.row("data & strLs", both);
    // The row is written out by hand because it has a figure in the allocated column only.
    if (max_memory) {
        char buf[40];
        out_text("    ");
        out_ovtx("maximum allowed ({help set max_memory})");
        out_ovtx("{col 55}");
        out_set_level(OUT_RESULT);
        out_text(mem_fmt_num(buf, 19, static_cast<int64_t>(max_memory)));
        out_set_level(OUT_TEXT);
        out_text("\n");
    }
    out_text("\n");
    // Break is looked at between blocks of the table, so a block that has begun is printed to its
    // end.
    if (break_flag) return err_rc(1);
    hline();
    shown_only.row("data & strLs", both);
    r.row("var. names, %fmts, ...", d.names);
    r.row("overhead", d.overhead);
    out_text("\n");
    if (break_flag) return err_rc(1);
    r.object_row("Orvel matrices", matrices);
    r.object_row("ado-files", ado);
    r.object_row("stored results", stored);
    out_text("\n");
    if (break_flag) return err_rc(1);
    r.object_row("Trelm matrices", trelm_matrices);
    r.object_row("Trelm functions", trelm_functions);
    out_text("\n");
    if (break_flag) return err_rc(1);
    r.ovtx_row("{cmd:set maxvar} usage", maxvar);
    out_text("\n");
    r.object_row("other", other);
    hline();
    const mem_pair total = r.total;
    // Counts as {} because the total is already complete and must not be added to itself.
    r.row("grand total", total, {});
    return 0;
}

int32_t cmd_about(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    out_level_scope lv(OUT_TEXT);
    out_text("\n");
    // The engine number holds the version times 100, and only the first decimal is shown: 1234
    // would print as 12.3.
    out_textf("Orvel %d.%d for Linux (64-bit)\n", VER_ENGINE / 100, VER_ENGINE / 10 % 10);
    out_textf("Revision %s\n", VER_BORN_DATE);
    out_text("Interactive statistics and data management\n");
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell; the memory lines are then left out and the command
    // still succeeds.
    if (pages > 0 && page_size > 0) {
        // Both factors become double before they are multiplied, which keeps the product clear of
        // integer overflow.
        const double gb = static_cast<double>(pages) * static_cast<double>(page_size) / 1073741824.0;
        out_text("\n");
        out_text("Total physical memory: ");
        out_set_level(OUT_RESULT);
        // Rounds to hundredths before formatting: 15.5461 becomes 1555 / 100 and prints as 15.55.
        out_textf("%7.2lf GB", std::round(gb * 100) / 100);
        out_set_level(OUT_TEXT);
        out_text("\n\n");
    }
    return 0;
}
