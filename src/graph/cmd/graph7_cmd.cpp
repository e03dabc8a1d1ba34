// graph7: the front end (the repeated command, the character plot, graph7
// using, the shared options), the by-groups and the axes the plot types
// share.
#include "graph/cmd/graph7_cmd.h"
#include "core/strutil.h"
#include "graph/cmd/graph7_style.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/platform.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "graph/gr7/gr7_box.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/natscale.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/exec_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/exec/input.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "numeric/rng.h"
#include "stats/stats_common.h"

namespace {

// The arguments of the last graph7 command with any, for the bare command.
std::string g7_last_args;
// Holds the text the cursor reads during a bare repeat. It has file lifetime, so the characters
// outlast this call, and it is a separate string from g7_last_args, so storing new arguments there
// leaves it untouched.
std::string g7_replay;

// Matches a whole word after leading blanks. The word must be followed by the end, a blank or a
// quote, so using"fig" counts as using but usingx does not.
bool g7_first_word_is(const char* p, const char* word)
{
    while (*p == ' ') ++p;
    const size_t n = strlen(word);
    return strncmp(p, word, n) == 0 && (p[n] == 0 || p[n] == ' ' || p[n] == '"');
}

// Saving(): 0, or the code after its message.
int32_t g7_saving(syn_block* sb)
{
    static char saving[PATH_MAX_ORVEL];
    saving[0] = 0;
    const int sv = syn_opt_saving(sb, 2, saving, 1);
    if (!sv) return 0;
    std::string path = saving;
    const size_t slash = path.rfind('/');
    // The search for a dot starts at the last slash, so a dot in a directory name does not pass
    // for an extension: a.b/fig becomes a.b/fig.gph, while a.b/fig.x is kept as given.
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".gph";
    return gr7_saving_begin(path, sv == 2);
}

struct g7_type {
    const char* name;
    int min;
    int32_t (*run)(gr7_plot*);
};
// Order matters: cmd_graph7 takes the first entry whose option is set and looks up none of the
// later names.
constexpr g7_type G7_TYPES[] = {
    {"twoway", 1, gr7_twoway}, {"oneway", 1, gr7_oneway}, {"matrix", 1, gr7_matrix}, {"box", 1, gr7_boxplot},
    {"bar", 2, gr7_bar},       {"pie", 1, gr7_pie},       {"star", 2, gr7_star},     {"histogram", 2, gr7_histogram},
};

}  // namespace

// Control runs from the remembered arguments, through the two forms with handlers of their own
// (the character plot and using), to the common syntax, the size options and one plot type. The
// tests for those two forms must come before syn_parse_as, because the spec given to it refuses a
// using file.
int32_t cmd_graph7(cmd_ctx& ctx)
{
    const bool flag = strcmp(ctx.name, "plot") != 0;
    if (flag) {
        const char* rest = tok_rest(&ctx.cur);
        const char* p = rest ? rest : "";
        while (*p == ' ') ++p;
        if (*p) {
            // Stored before any parsing, so a command that then fails is still the one a bare
            // graph7 repeats. The plot command neither stores its arguments nor repeats them.
            g7_last_args = p;
        } else if (!g7_last_args.empty()) {
            g7_replay = g7_last_args;
            // The repeated command goes to the review list only when it comes from outside a
            // program and at the outermost execution level.
            if (!ctx.in_program && exec_depth == 0) input_review_add(("graph " + g7_replay).c_str(), 1);
            tok_init(&ctx.cur, g7_replay.c_str());
        }
    }
    if (!flag && set_plot) return gr7_char_plot(ctx);
    {
        // The rest of the line is fetched again because the cursor may now stand on the replayed
        // text; a remembered using command therefore repeats too.
        const char* rest = tok_rest(&ctx.cur);
        if (rest && g7_first_word_is(rest, "using")) {
            tok_next(&ctx.cur, tok_delims_std);
            return gr7_using(ctx);
        }
    }
    syn_block& sb = ctx.syn;
    static constexpr syn_cmd_spec spec{.weights = SYN_OPTIONAL, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL,
                                       .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I};
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, spec)) return rc;
    if (int32_t rc = syn_tsvars_make(&sb)) return rc;
    gr7_plot p;
    p.sb = &sb;
    p.first = sb.in_first;
    p.last = sb.in_last;
    if (int32_t rc = gr7_size_opts(&sb, &p.xsize, &p.ysize)) return rc;
    // Read before the plot type runs, since that may open a page itself. When a page is already
    // open, its owner handles saving() and the end of the page, so both are skipped here.
    const bool nested = gr7_plot_is_open();
    if (!nested)
        if (int32_t rc = g7_saving(&sb)) return rc;
    int32_t (*run)(gr7_plot*) = nullptr;
    for (const g7_type& t : G7_TYPES)
        if (!run && syn_opt_onoff(&sb, t.name, t.min, 0) == 1) run = t.run;
    // Without a type option exactly one variable gives a histogram; any other count goes to the
    // two-way plot.
    if (!run) run = sb.vl_n == 1 ? gr7_histogram : gr7_twoway;
    int32_t rc = run(&p);
    if (!nested) {
        // A failed plot removes only the file it was writing: the one a
        // finished plot would have replaced is still there.
        const int32_t end = gr7_end_plot(0, rc != 0);
        // An error from ending the page is returned only when the drawing succeeded, so it cannot
        // hide the plot's own error.
        if (rc == 0) rc = end;
    }
    return rc;
}

// ---- Texts ------------------------------------------------------------------------------------

std::string gr7_var_title(const syn_block* sb, int elem, int width)
{
    const int32_t v = sb->vl_vr[elem];
    const syn_tsop* op = syn_var_tsop(sb, elem);
    // Without time-series operators the title is the variable's ordinary label text. With them it
    // is built from the base variable's name.
    if (!op || syn_tsop_empty(op)) return gr7_var_label(v, width);
    std::string name = ds_nam + static_cast<size_t>(syn_var_base(sb, elem) - 1) * DS_NAME_SIZE;
    std::string pre = syn_tsop_text(op, 0);
    if (static_cast<int>(name.size()) + 1 > width) return std::string();
    if (static_cast<int>(pre.size() + 1 + name.size()) <= width) return pre + "." + name;
    // The name is kept whole and the operator text is cut, with two places reserved for the dots.
    // With operators L2D and name gnp, width 8 gives L2D.gnp, width 6 leaves room for one
    // character and gives L..gnp, and width 5 leaves none, so the title is empty.
    const int room = width - static_cast<int>(name.size()) - 2;
    if (room <= 0) return std::string();
    return pre.substr(0, static_cast<size_t>(room)) + ".." + name;
}

std::string gr7_value_text(int32_t v, double x, bool labels)
{
    const char* f = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
    const char* set = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    char buf[400];
    // A value without an entry in the label set falls through to the numeric format below.
    if (labels && set[0] && vl_label_of_name(set, buf, sizeof buf, x)) return buf;
    char mf[FMT_TEXT_MAX + 1];
    fmt_merge_t("%8.0g", f, mf);
    char out[400];
    fmt_to_str_n(out, sizeof out, mf, x);
    return out;
}

// Strings are trimmed of blanks at both ends. Numbers give their value label if allowed and found,
// otherwise name==value, such as rep==3. The cut to 32 bytes at the end applies to all of these
// forms.
std::string gr7_group_label(int32_t byvar, int64_t obs, bool use_vlab)
{
    const uint32_t v = static_cast<uint32_t>(byvar), o = static_cast<uint32_t>(obs);
    std::string t;
    if (!ds_is_numeric(ds_typ[v - 1])) {
        char buf[2100];
        ds_get_str_n(ds_current, v, o, buf, sizeof buf - 1);
        t = buf;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    } else {
        const double x = ds_get_num(ds_current, v, o);
        const char* set = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        char buf[400];
        if (use_vlab && set[0] && vl_label_of_name(set, buf, sizeof buf, x)) {
            t = buf;
        } else {
            char out[400];
            fmt_to_str_n(out, sizeof out, ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, x);
            std::string val = out;
            while (!val.empty() && val.front() == ' ') val.erase(0, 1);
            t = std::string(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE) + "==" + val;
        }
    }
    if (t.size() > 32) t.resize(32);
    return t;
}

int32_t gr7_rand_int(int32_t lo, int32_t hi)
{
    const double u = rng_old_uniform();
    // The width is computed in double, so hi - lo + 1 cannot overflow 32 bits. For 1 to 6 and u =
    // 0.5 the product is 3 and the result 4; hi is not exceeded as long as u stays below 1.
    return lo + static_cast<int32_t>(u * (static_cast<double>(hi) - lo + 1));
}

// ---- The shared options and the page ---------------------------------------------------------

bool gr7_in_sample(const gr7_plot& p, int64_t obs) { return !p.sb->has_if || util_if_true_in(p.sb, obs); }

bool gr7_weighted(const gr7_plot& p) { return p.sb->has_wexp && p.sb->wepgm; }

double gr7_obs_weight(const gr7_plot& p, int64_t obs)
{
    if (!gr7_weighted(p)) return 1;
    const double w = expr_eval_num(p.sb, p.sb->wepgm, obs);
    // Missing values lie at or above MV_SYS, so the upper test turns them into weight 0 instead of
    // a huge weight.
    return w > 0 && w < MV_SYS ? w : 0;
}

int32_t gr7_common_opts(gr7_plot* p)
{
    syn_block* sb = p->sb;
    double v[8];
    const int n = syn_opt_reals(sb, "bbox", 4, v, 7, 0);
    if (sb->last_found) {
        gr7_box b, strip;
        // The count is tested first, so the conversion sees only a full set of seven values. Its
        // two boxes serve just as a check and are dropped; the plot keeps the given values cut to
        // integers.
        if (n != 7 || gr7_bbox_from_values(v, n, &b, &strip)) return gr7_opt_error("bbox", 198);
        for (int i = 0; i < 7; ++i) p->box.v[i] = static_cast<int32_t>(v[i]);
        p->bbox_given = true;
    } else {
        gr7_box_init(&p->box, nullptr, 23063, 32000);
    }
    gr7_title_opts(sb, p);
    return 0;
}

void gr7_title_opts(syn_block* sb, gr7_plot* p)
{
    // The rows follow the side order of gr7_plot::title: top, left, bottom, right. Reordering them
    // would move titles to other sides.
    static const char* const names[4][2] = {
        {"t1title", "t2title"}, {"l1title", "l2title"}, {"b1title", "b2title"}, {"r1title", "r2title"}};
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k) {
            char buf[80];
            if (syn_opt_words(sb, names[s][k], 2, buf, 70, 999)[0]) p->title[s][k] = buf;
        }
    char buf[80];
    // Read after the loop, so title() replaces b1title() when both are given.
    if (syn_opt_words(sb, "title", 2, buf, 70, 999)[0]) p->title[2][0] = buf;
}

void gr7_post_maps(double ymin, double ymax, double xmin, double xmax, double ay, double by, double ax, double bx)
{
    const struct {
        const char* name;
        double v;
    } res[8] = {{"ymin", ymin}, {"ymax", ymax}, {"xmin", xmin}, {"xmax", xmax},
                {"ay", ay},     {"by", by},     {"ax", ax},     {"bx", bx}};
    // The array order fixes the slot numbers, which start at 1: ymin goes to slot 1 and bx to slot
    // 8.
    for (int i = 0; i < 8; ++i) {
        res_r_post_scalar(res[i].name, RES_ORDINARY, res[i].v);
        res_legacy_slots[i + 1] = res[i].v;
    }
}

void gr7_frame_titles(const gr7_plot& p, gr7_frame* f)
{
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k)
            if (!p.title[s][k].empty()) f->used[s][k] = 1;
}

void gr7_draw_titles(const gr7_plot& p, const gr7_frame& f)
{
    gr7_pen(1);
    // A title needs both a text and a slot still marked as used in the frame; a slot the layout
    // has unmarked is not drawn.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k)
            if (!p.title[s][k].empty() && f.used[s][k]) gr7_box_put_text(f.slot[s][k], p.title[s][k].c_str(), s == 0 ? -1 : 0);
}

int32_t gr7_begin(gr7_plot* p) { return gr7_begin_plot(&p->was_open, p->xsize, p->ysize); }

// On failure the earlier results are left alone. On success they are cleared before r(gbox) is
// posted, so r() values meant to survive must be posted after this call.
int32_t gr7_finish(gr7_plot* p, int32_t rc)
{
    // The page is ended, and its graph file closed, by the front end.
    if (rc) return rc;
    stat_clear_rresults();
    return gr7_post_gbox(p->box);
}

void gr7_window_refresh() { util_poll_tick(); }

int32_t gr7_no_obs_note()
{
    stat_no_obs();
    return 0;
}

// ---- By-groups --------------------------------------------------------------------------------

int32_t gr7_opt_by(syn_block* sb)
{
    char buf[200];
    if (!syn_opt_words(sb, "by", 2, buf, sizeof buf, 1)[0]) return 0;
    const int32_t v = syn_var_lookup(buf);
    return v;
}

namespace {

bool by_has_value(int32_t v, int64_t o)
{
    if (ds_is_numeric(ds_typ[v - 1])) return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o)) < MV_SYS;
    // Eight bytes are enough, because only whether the string is empty matters.
    char buf[8];
    ds_get_str_n(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), buf, sizeof buf - 1);
    return buf[0] != 0;
}

// -1, 0, 1 as the value of o compares with the key observation's.
int by_compare(int32_t v, int64_t key, int64_t o)
{
    if (ds_is_numeric(ds_typ[v - 1])) {
        const double a = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(key));
        const double b = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
        return b > a ? 1 : b < a ? -1 : 0;
    }
    // The sign is that of the observation against the key: 1 means it sorts after the key, -1
    // before it. Strings compare by bytes, with case significant.
    std::string a(2100, 0), b(2100, 0);
    ds_get_str_n(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(key), a.data(), 2099);
    ds_get_str_n(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), b.data(), 2099);
    const int c = strcmp(b.c_str(), a.c_str());
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

}  // namespace

// One pass compares each sampled observation with the first one of the current group. Values 1, 1,
// 2, 2, 2, missing in observations 1 to 6 give starts 1 and 3, ends 2 and 5, *last = 5 and the
// count 2. After a negative return the two vectors may be partly filled and must not be used.
int32_t gr7_by_groups(const gr7_plot& p, int32_t byvar, int64_t first, int64_t* last, std::vector<int64_t>* starts,
                      std::vector<int64_t>* ends, int32_t limit)
{
    starts->clear();
    ends->clear();
    // Without a by-variable the whole range is one group; the if-condition is not consulted, so
    // the count 1 does not promise an observation in the sample.
    if (byvar <= 0) {
        starts->push_back(first);
        ends->push_back(*last);
        return 1;
    }
    int64_t o = first;
    while (o <= *last && !(gr7_in_sample(p, o) && by_has_value(byvar, o))) ++o;
    if (o > *last) return 0;
    starts->push_back(o);
    int64_t key = o;
    const bool numeric = ds_is_numeric(ds_typ[byvar - 1]);
    for (++o; o <= *last; ++o) {
        // Excluded observations are skipped but stay inside the group's range, so whoever walks a
        // group must test gr7_in_sample again.
        if (!gr7_in_sample(p, o)) continue;
        if (numeric && !by_has_value(byvar, o)) {
            // Numeric missing values sort last. A sampled nonmissing value after one therefore
            // means the data are not sorted; otherwise the range is cut just before the first
            // missing value.
            for (int64_t q = o + 1; q <= *last; ++q)
                if (gr7_in_sample(p, q) && by_has_value(byvar, q)) return -err_rc(5);
            *last = o - 1;
            break;
        }
        const int c = by_compare(byvar, key, o);
        if (c < 0) return -err_rc(5);
        if (c > 0) {
            // Tested before a group is added, so exactly limit groups are accepted and one more
            // gives 134.
            if (static_cast<int32_t>(starts->size()) >= limit) return -err_rc(134);
            ends->push_back(o - 1);
            starts->push_back(o);
            key = o;
        }
    }
    ends->push_back(*last);
    return static_cast<int32_t>(starts->size());
}

int32_t gr7_groups_total(const gr7_plot& p, int32_t byvar, int64_t* last, std::vector<int64_t>* starts,
                         std::vector<int64_t>* ends, int32_t limit, bool* totals, int32_t total_limit)
{
    int32_t ng = gr7_by_groups(p, byvar, p.first, last, starts, ends, limit);
    if (ng <= 0) return ng;
    *totals = *totals && ng >= 2;
    if (!*totals) return ng;
    // The total takes one place of its own: with total_limit 50, 49 groups plus the total pass and
    // 50 groups fail.
    if (ng >= total_limit) return -err_rc(134);
    // The total is the last entry and starts at p.first, not at the first group's start, so
    // leading observations without a by-value lie in its range.
    starts->push_back(p.first);
    ends->push_back(*last);
    return ng + 1;
}

// ---- Axes -------------------------------------------------------------------------------------

namespace {

int32_t axis_list(syn_block* sb, const std::string& name, int min, bool* sw, std::vector<double>* list)
{
    // The bare option sets the switch and leaves the list empty for gr7_axis_setup to fill.
    // Otherwise up to 25 numbers are read, and the list stays as it was when there are none.
    if (syn_opt_onoff(sb, name.c_str(), min, 0) == 1) {
        *sw = true;
        return 0;
    }
    double v[26];
    const int n = syn_opt_reals(sb, name.c_str(), min, v, 25, 1);
    if (n > 0) list->assign(v, v + n);
    return 0;
}

void widen(gr7_axis* a, double v)
{
    // A missing value would push the upper end to an enormous number, so it is ignored.
    if (v >= MV_SYS) return;
    if (v < a->lo) a->lo = v;
    if (v > a->hi) a->hi = v;
}

}  // namespace

int32_t gr7_axis_opts(syn_block* sb, char letter, gr7_axis* a, bool with_log)
{
    const std::string L(1, letter);
    if (with_log) {
        a->reverse = syn_opt_onoff(sb, (L + "reverse").c_str(), 3, 0) == 1;
        a->log = syn_opt_onoff(sb, (L + "log").c_str(), 4, 0) == 1;
    }
    double v[4];
    const int n = syn_opt_numbers(sb, (L + "scale").c_str(), 3, v, 2);
    if (sb->last_found) {
        if (n != 2) {
            out_set_level(OUT_ERROR);
            out_textf("option %sscale() incorrectly specified\n", L.c_str());
            return 198;
        }
        a->nscale = 2;
        a->scale[0] = v[0];
        a->scale[1] = v[1];
    }
    axis_list(sb, L + "tick", 3, &a->tick_sw, &a->ticks);
    axis_list(sb, L + "line", 4, &a->line_sw, &a->lines);
    axis_list(sb, L + "label", 4, &a->label_sw, &a->labels);
    // Must follow the reading of all the options above, since it sums them up.
    a->inuse = a->reverse || a->log || a->nscale || a->tick_sw || a->line_sw || a->label_sw || !a->ticks.empty() ||
               !a->lines.empty() || !a->labels.empty();
    return 0;
}

int32_t gr7_axis_setup(gr7_axis* a, bool junk, bool defaults)
{
    // A scale can only widen the range: data from 10 to 40 stay so with scale 20, 30 and become 0
    // to 50 with scale 0, 50.
    for (int i = 0; i < a->nscale; ++i) widen(a, a->scale[i]);
    for (double v : a->ticks) widen(a, v);
    for (double v : a->labels) widen(a, v);
    for (double v : a->lines) widen(a, v);
    if (a->tick_sw || a->label_sw || a->line_sw) {
        stat_scale s{};
        double lo = a->lo, hi = a->hi;
        // A range without width is given a length of 1 for the search for nice values only; the
        // axis itself changes just through the widening below.
        if (!(lo < hi)) hi = lo + 1;
        const int32_t n = stat_nice_ticks(5, lo, hi, &s);
        std::vector<double> vals;
        for (int32_t k = 0; k < n; ++k) {
            double x = s.min + k * s.step;
            util_snap_zero(x, s.step);
            // Nice values often begin at 0, which a log axis cannot show. The first one is
            // replaced by the low end, such as 3 for a range starting at 3; otherwise the widening
            // below would pull the axis to 0 and cause error 411.
            if (k == 0 && a->log && x <= 0) x = a->lo;
            vals.push_back(x);
        }
        if (a->tick_sw) a->ticks = vals;
        if (a->label_sw) a->labels = vals;
        if (a->line_sw) a->lines = vals;
        for (double v : vals) widen(a, v);
    }
    if (defaults && a->labels.empty()) {
        // The default labels are the two ends, with ticks at the quarters between them: 0 to 100
        // is labelled 0 and 100 and ticked at 25, 50 and 75.
        a->labels = {a->lo, a->hi};
        if (a->ticks.empty() && junk) {
            const double d = a->hi - a->lo;
            a->ticks = {a->lo + d / 4, a->lo + d / 2, a->lo + 3 * d / 4};
        }
    }
    // Tested last, because any listed value, scale or nice value above may have moved the low end.
    if (a->log && a->lo <= 0) return err_rc(411);
    return 0;
}

void gr7_axis_draw(const gr7_axis& a, int side, const gr7_box& lab, const gr7_box& tick, const gr7_box& data,
                   int32_t var, bool vlabels, bool write_labels)
{
    const bool vertical = side == 1 || side == 3;
    double lo = a.lo, hi = a.hi;
    if (a.log) {
        lo = std::log(lo);
        hi = std::log(hi);
    }
    double s, o;
    // Rows grow downwards, so the low value maps to the bottom row v[2] and the high one to the
    // top row v[0]. With rows 0 to 20000 and values 0 to 100, the value 25 falls on row 15000. A
    // reversed axis swaps the two ends.
    if (vertical) gr_linmap(lo, hi, data.v[2], data.v[0], &s, &o);
    else gr_linmap(lo, hi, data.v[1], data.v[3], &s, &o);
    if (a.reverse) {
        if (vertical) gr_linmap(lo, hi, data.v[0], data.v[2], &s, &o);
        else gr_linmap(lo, hi, data.v[3], data.v[1], &s, &o);
    }
    auto pos = [&](double v) { return static_cast<int32_t>(s * (a.log ? std::log(v) : v) + o); };
    const int tside = side == 1 ? -1 : side == 3 ? 1 : 0;
    gr7_pen(1);
    for (double v : a.labels) {
        // Besides missing values, a log axis skips values at or below 0, whose logarithm does not
        // exist. The two loops below do the same.
        if (v >= MV_SYS || (a.log && v <= 0)) continue;
        const int32_t q = pos(v);
        if (write_labels) {
            char buf[64];
            const std::string t =
                var > 0 ? gr7_value_text(var, v, vlabels) : std::string(fmt_to_str_n(buf, sizeof buf, "%8.0g", v));
            gr7_axis_text(lab, t.c_str(), q, side == 1 ? 1 : side == 3 ? -1 : 0);
        }
        // Labelled values get a tick even when their text is not written.
        gr7_axis_tick(tick, q, tside);
    }
    for (double v : a.ticks) {
        if (v >= MV_SYS || (a.log && v <= 0)) continue;
        gr7_axis_tick(tick, pos(v), tside);
    }
    for (double v : a.lines) {
        if (v >= MV_SYS || (a.log && v <= 0)) continue;
        const int32_t q = pos(v);
        // Points are given as row, then column. A value on a vertical axis is a row, so its line
        // runs across the data box from column v[1] to v[3].
        if (vertical) gr7_line(q, data.v[1], q, data.v[3]);
        else gr7_line(data.v[0], q, data.v[2], q);
    }
}
