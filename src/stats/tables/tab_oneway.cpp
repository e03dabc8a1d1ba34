/*
 * Tallies one variable's distinct values and shows them as a frequency table, with optional
 * matrices and new variables made from the same categories. A dimension must be initialised first;
 * then each observation kept is looked up in its hash table, which numbers categories by first
 * appearance and remembers one observation for each. After the tally a separate order array maps
 * display positions to those numbers, so sorting moves no counts. The display, the matrices and
 * the generated variables all go through that order and therefore agree on which category comes
 * first. Cells are read from the current dataset throughout, even after the tally, so the data
 * must not change in between.
 */
#include "stats/tables/tab_oneway.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/ovtx_render.h"
#include "core/results.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/matrix.h"
#include "numeric/convert.h"
#include "stats/stats_common.h"
#include "stats/textwrap.h"

namespace {

// The slot count is a power of two, so masking with TAB_SLOTS - 1 wraps a probe from slot 2047
// back to slot 0.
constexpr int TAB_SLOTS_LOG2 = 11;
constexpr int TAB_SLOTS = 1 << TAB_SLOTS_LOG2;  // over twice the largest limit

// Fibonacci hashing: the product's top bits depend on every bit of the key,
// and integral doubles differ only in their top bits.
size_t num_slot(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - TAB_SLOTS_LOG2)); }

// Variable numbers start at 1 while these packed tables start at 0, hence the v - 1 in each
// look-up.
const char* var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* var_fmt(uint32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
const char* var_vlname(uint32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// (The operator test is written out: this runs for every observation.)
double num_value(const stat_tab_dim* d, const var_cols& c, int64_t obs)
{
    // A column with an operator has to be evaluated through the column list; reading the stored
    // cell would give the value without the operator.
    if (c.ops && c.ops[d->vl_index].op) return var_col_value(c, d->vl_index, obs);
    return ds_get_num(ds_current, d->var, static_cast<uint32_t>(obs));
}

// The string at obs as bytes; str# cells go through scratch.
std::string_view str_value(const stat_tab_dim* d, int64_t obs, std::string* scratch)
{
    // The view points either into the dataset's own text or into scratch, so it must be used
    // before scratch is filled again or goes away.
    if (d->is_strl) {
        int64_t len = 0;
        const char* p = ds_strl_text(ds_current, d->var, static_cast<uint32_t>(obs), &len);
        return {p, static_cast<size_t>(len)};
    }
    scratch->resize(ST_STR_MAX + 1);
    ds_get_str(ds_current, d->var, static_cast<uint32_t>(obs), scratch->data());
    return {scratch->data(), std::strlen(scratch->data())};
}

// Zero and negative zero compare equal but differ in their bits. Both are given the bits of 0.0,
// otherwise they would become two categories.
uint64_t num_bits(double x) { return std::bit_cast<uint64_t>(x == 0 ? 0.0 : x); }

// Folds the high bits into the low ones, because the string look-ups take their slot from the low
// 11 bits of the hash.
uint64_t mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

uint64_t str_hash(std::string_view s)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return mix(h);
}

// Compares byte by byte as unsigned values, independent of locale; a string that is a prefix of
// another sorts first, as "ab" before "abc".
bool str_less(std::string_view a, std::string_view b) { return a < b; }

// Missing at obs: a numeric value at or above ., an empty string.
bool value_missing(const var_cols& c, int32_t i, int64_t obs)
{
    // Numeric values go through the column list so that operators count; a strL is judged by its
    // length and a str# cell by its first byte.
    const int32_t v = c.var[i];
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_numeric(t)) return var_col_value(c, i, obs) >= MV_SYS;
    if (t == ST_STRL) {
        int64_t len = 0;
        ds_strl_text(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs), &len);
        return len == 0;
    }
    return *ds_cell_ptr(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs)) == 0;
}

// Prints the rendered text right-aligned in width columns, through the
// narrower format when it is too wide.
void show_count(int width, double x, bool commas)
{
    const char* wide = width == 11 ? (commas ? "%13.0gc" : "%13.0g") : (commas ? "%12.0gc" : "%12.0g");
    const char* narrow = width == 11 ? (commas ? "%11.0gc" : "%11.0g") : (commas ? "%10.0gc" : "%10.0g");
    const char* s = fmt_num(wide, x);
    while (*s == ' ') ++s;
    // Leading blanks were skipped above, so only the visible characters are held against width; a
    // wide rendering that still fits is kept for its extra digits.
    if (static_cast<int>(std::strlen(s)) > width) {
        out_text(fmt_num(narrow, x));
        return;
    }
    out_spaces(width - static_cast<int>(std::strlen(s)));
    out_text(s);
}

// What the tally hands to the display, the matrices and the generated variables. The category
// number indexes freq and the dimension's rep, and a display position indexes order.
struct oneway_state {
    obs_select sel;
    var_cols cols;
    const stat_tab_opts* o;
    stat_tab_dim d;
    // Holds one more element than there are categories: after the tally freq[k] is the total.
    std::vector<double> freq;
    std::vector<int32_t> order;
    // N counts observations, T is the sum of the frequencies and F the largest one. Without
    // weights N equals T; with frequency weights of 2 and 3 on two observations, N is 2 and T is
    // 5.
    double N = 0, T = 0, F = 0;
    int32_t k = 0;
    int H = 12;
    const vl_set* set = nullptr;
};

int32_t display(oneway_state& s)
{
    const stat_tab_opts& o = *s.o;
    const uint32_t var = s.d.var;
    // The total decides once for the whole column: if 1,234 takes a comma, every row uses the
    // comma formats, and a total of 999 leaves them all plain.
    const bool commas = std::strchr(fmt_num("%13.0gc", s.T), ',') != nullptr;
    char merged[FMT_TEXT_MAX + 1];
    fmt_merge_t("%9.0g", var_fmt(var), merged);
    const char* setname = s.set ? var_vlname(var) : nullptr;
    const int H = s.H;

    str_wrap_header(static_cast<int32_t>(var), H, nullptr, 10);
    out_text("      Freq.");
    if (!o.plot) out_text("     Percent        Cum.");
    if (out_newline()) return 1;
    // The widths must match the rows. Without a plot, 35 is 11 for the count, a blank, and two
    // 11-column figures with a blank between them. With a plot, 12 is the count and its blank, and
    // the bars get 65 - H, so the line is 79 columns whatever H is.
    auto rule = [&]() {
        if (o.plot)
            out_ovtxf("{hline %d}{c +}{hline 12}{c +}{hline %d}", H, 65 - H);
        else
            out_ovtxf("{hline %d}{c +}{hline 35}", H);
        return out_newline();
    };
    if (rule()) return 1;
    double cum = 0;
    char buf[64];
    for (int32_t p = 0; p < s.k; ++p) {
        const int32_t c = s.order[static_cast<size_t>(p)];
        const double f = s.freq[static_cast<size_t>(c)];
        out_ovtx("{txt}");
        if (s.d.is_str) {
            // One column of H is kept for the blank printed before the bar, hence H - 1 here and
            // for numeric values.
            if (int32_t rc = stat_tab_show_str(var, static_cast<uint32_t>(s.d.rep[static_cast<size_t>(c)]), H - 1))
                return rc;
        } else {
            fmt_show_vlab(merged, setname, H - 1, num_value(&s.d, s.cols, s.d.rep[static_cast<size_t>(c)]));
        }
        out_ovtx(" {c |}{res}");
        show_count(11, f, commas);
        out_text(" ");
        if (o.plot) {
            double len = f;
            // Bars show one star per unit until the largest frequency exceeds the room, then all
            // are scaled by the same factor. With H 12 the room is 53, so for F = 106 a frequency
            // of 40 gets 20 stars.
            if (s.F > 65 - H) len = num_round(f * (65 - H) / s.F, 1);
            out_ovtx("{txt}{c |}{res}");
            out_repeat('*', static_cast<int>(len));
        } else if (s.N > 0) {
            // Reached only with N above 0, which also makes T positive. Categories can exist with
            // N at 0 when subpop excludes every observation, and the rows then show dots instead
            // of dividing by zero.
            const double pct = 100 * f / s.T;
            cum += pct;
            std::snprintf(buf, sizeof buf, "%11.2f %11.2f", pct, cum);
            out_text(buf);
        } else {
            out_text("          .           .");
        }
        out_ovtx("{txt}");
        if (out_newline()) return 1;
    }
    if (rule()) return 1;
    out_spaces(H - 6);
    out_ovtx("Total {c |}{res}");
    show_count(11, s.T, commas);
    out_text(" ");
    if (!o.plot && s.N > 0) out_text("     100.00");
    out_ovtx("{txt}");
    return out_newline() ? 1 : 0;
}

// Writes k by 1 matrices in display order, so row p of each belongs to line p of the table. The
// caller has already returned if there are no categories, so k is at least 1.
int32_t save_matrices(oneway_state& s)
{
    const stat_tab_opts& o = *s.o;
    if (!o.matcell.empty()) {
        mat_handle h;
        if (int32_t rc = mat_define(&h, o.matcell.c_str(), MAT_DENSE, s.k, 1)) return rc;
        for (int32_t p = 0; p < s.k; ++p) mat_put(&h, p, 0, s.freq[static_cast<size_t>(s.order[static_cast<size_t>(p)])]);
    }
    if (!o.matrow.empty()) {
        mat_handle h;
        if (int32_t rc = mat_define(&h, o.matrow.c_str(), MAT_DENSE, s.k, 1)) return rc;
        for (int32_t p = 0; p < s.k; ++p)
            mat_put(&h, p, 0, num_value(&s.d, s.cols, s.d.rep[static_cast<size_t>(s.order[static_cast<size_t>(p)])]));
    }
    return 0;
}

// Makes the indicator variables and the group number from the finished table. Both are numbered by
// display position, so under the sort option the first indicator marks the most frequent value.
int32_t make_variables(oneway_state& s)
{
    const stat_tab_opts& o = *s.o;
    if (s.k == 0 || (o.generate.empty() && o.cgen.empty())) return 0;
    const obs_select& sel = s.sel;
    const uint32_t var = s.d.var;
    std::vector<uint32_t> ind;
    if (!o.generate.empty()) {
        char name[DS_NAME_SIZE + 16];
        std::string label;
        char text[2100];
        for (int32_t p = 0; p < s.k; ++p) {
            std::snprintf(name, sizeof name, "%s%d", o.generate.c_str(), p + 1);
            if (int32_t rc = syn_newvar(name, ST_BYTE)) return rc;
            // The variable just added is the last one, so ds_K is its number.
            ind.push_back(ds_K);
            const int32_t rep = s.d.rep[static_cast<size_t>(s.order[static_cast<size_t>(p)])];
            label = var_name(var);
            label += "==";
            if (s.d.is_str) {
                std::string scratch;
                label += std::string(str_value(&s.d, rep, &scratch).substr(0, 320));
            } else {
                const double x = num_value(&s.d, s.cols, rep);
                // The numeric part is a padded dot for system missing, else the value label, else
                // the number in 11 columns: a variable x with value 3 gives "x==     3.0000".
                if (x == MV_SYS) {
                    label += "      .";
                } else if (s.set && vl_label_of(s.set, text, 2045, sizeof text, x)) {
                    label += text;
                } else {
                    std::snprintf(text, sizeof text, "%11.4f", x);
                    label += text;
                }
            }
            ds_set_varlabel(ds_K, label.c_str(), nullptr);
        }
        dm_note_data_change();
    }
    uint32_t cvar = 0;
    if (!o.cgen.empty()) {
        if (int32_t rc = syn_newvar(o.cgen.c_str(), ST_INT)) return rc;
        cvar = ds_K;
        if (o.cgen[0] != '_') dm_note_data_change();
    }
    dsadf* ds = ds_current;
    auto set_all = [&](uint32_t obs, double x) {
        for (uint32_t v : ind) ds_set_num(ds, v, obs, x);
        if (cvar) ds_set_num(ds, cvar, obs, x);
    };
    // Observations outside the sample's range are set to missing here and those inside it are
    // handled below, so the new variables are written for every observation.
    for (uint32_t obs = 1; obs <= ds_N; ++obs)
        if (obs < static_cast<uint32_t>(sel.first) || obs > static_cast<uint32_t>(sel.last)) set_all(obs, MV_SYS);
    const bool weighted = sel.wt_kind != SYN_WT_NONE && sel.has_weight();
    // Inverts order: if order is 2, 0, 1, category 2 is at position 0 and pos_of becomes 1, 2, 0.
    std::vector<int32_t> pos_of(static_cast<size_t>(s.k));  // display position of each category
    for (int32_t p = 0; p < s.k; ++p) pos_of[static_cast<size_t>(s.order[static_cast<size_t>(p)])] = p;
    for (int64_t obs = sel.first; obs <= sel.last; ++obs) {
        const uint32_t ob = static_cast<uint32_t>(obs);
        // An observation left out by the condition, its weight or a missing value gets missing in
        // the new variables, not 0. The subpop variable is not consulted, so an observation it
        // kept out of the counts still gets its category.
        bool out = !obs_meets_cond(sel, obs);
        if (!out && weighted) {
            const double w = obs_weight_value(sel, obs);
            out = !(w > 0 && w < MV_SYS);
        }
        if (!out && !o.missing) out = value_missing(s.cols, s.d.vl_index, obs);
        if (out) {
            set_all(ob, MV_SYS);
            continue;
        }
        const int32_t c = stat_tab_find(&s.d, s.cols, obs);
        const int32_t match = c < 0 ? -1 : pos_of[static_cast<size_t>(c)];
        // At most one indicator is 1. A value with no category gives -1, which matches no
        // position: the indicators are then all 0 and the group number is missing.
        for (size_t p = 0; p < ind.size(); ++p) ds_set_num(ds, ind[p], ob, static_cast<int32_t>(p) == match ? 1 : 0);
        if (cvar) ds_set_num(ds, cvar, ob, match >= 0 ? match + 1 : MV_SYS);
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

}  // namespace

// Must run before any look-up in d, and also empties a dimension used before. A slot with category
// -1 is free and last = -1 means no categories yet. The limit has to stay below TAB_SLOTS, since
// the probes stop only at a match or a free slot. The 909 is returned unreported; the caller
// passes it to err_rc.
int32_t stat_tab_dim_init(stat_tab_dim* d, const var_cols& c, int32_t vl_index, int32_t limit)
{
    try {
        d->var = static_cast<uint32_t>(c.var[vl_index]);
        d->vl_index = vl_index;
        const uint16_t t = ds_typ[d->var - 1];
        d->is_str = ds_is_string(t);
        d->is_strl = t == ST_STRL;
        d->limit = limit;
        d->last = -1;
        d->rep.clear();
        d->rep.reserve(static_cast<size_t>(limit));
        d->num_key.clear();
        d->str_key.clear();
        d->slots.assign(TAB_SLOTS, stat_tab_dim::slot{0, -1});
    } catch (const std::bad_alloc&) {
        return 909;
    }
    return 0;
}

// Returns 0 to use the observation with weight w, -1 to skip it, 1 on Break, or a positive error
// code. The tests run in this order so that an invalid weight on an observation already excluded
// by the condition or a missing value raises no error.
int32_t stat_tab_obs_weight(const obs_select& s, const var_cols& c, bool missing_ok, int64_t obs, double* w)
{
    *w = 0;
    if (s.has_cond() && !obs_meets_cond(s, obs)) return -1;
    if (!missing_ok)
        for (int32_t i = 0; i < c.n; ++i)
            if (value_missing(c, i, obs)) return -1;
    if (s.wt_kind != SYN_WT_NONE && s.has_weight()) {
        const double v = obs_weight_value(s, obs);
        // Missing values are the largest numbers, so this test comes before the others and a
        // missing weight skips the observation. A zero weight skips it too, and a frequency weight
        // such as 2.5 gives error 401.
        if (v >= MV_SYS) return -1;
        if (v < 0) return err_rc(402);
        if (v == 0) return -1;
        if (s.wt_kind == SYN_WT_F && v != std::floor(v)) return err_rc(401);
        *w = v;
    } else {
        *w = 1;
    }
    util_poll_tick();
    return break_flag ? 1 : 0;
}

namespace {

// The category of a numeric value's bits, appended when new.
inline int32_t num_index(stat_tab_dim* d, uint64_t key, int64_t obs)
{
    // Probes forward from the key's slot until it finds the key or a free slot. Entries are never
    // removed singly, so a free slot proves that the key is new, and it is also where the key
    // goes.
    size_t i = num_slot(key);
    stat_tab_dim::slot* slots = d->slots.data();
    for (;; i = (i + 1) & (TAB_SLOTS - 1)) {
        if (slots[i].cat < 0) break;
        if (slots[i].key == key) return slots[i].cat;
    }
    // The current number of categories is last + 1, so with a limit of 500 the 501st distinct
    // value fails. The code is negative because results from 0 up are category numbers; callers
    // negate it.
    if (d->last + 1 >= d->limit) return -134;
    const int32_t c = ++d->last;
    d->rep.push_back(static_cast<int32_t>(obs));
    d->num_key.push_back(key);
    slots[i] = {key, c};
    return c;
}

}  // namespace

// For callers that already hold the value; obs is recorded only when the value starts a new
// category.
int32_t stat_tab_num_category(stat_tab_dim* d, double x, int64_t obs) { return num_index(d, num_bits(x), obs); }

// Reads stored cells directly and ignores operators, so the caller must rule those out first. When
// the n observations lie in one run of records, the cells are picked out at a fixed stride;
// otherwise each is fetched singly.
void stat_tab_read_nums(const stat_tab_dim* d, int64_t obs, int32_t n, double* x)
{
    dsadf* ds = ds_current;
    if (const char* rec = ds_record_run(ds, static_cast<uint32_t>(obs), n)) {
        const uint16_t type = ds_var_type(ds, d->var);
        const uint64_t stride = ds_record_stride(ds);
        rec += ds_var_offset(ds, d->var);
        // Doubles are copied with memcpy because a cell inside a packed record need not be aligned
        // for a double.
        if (type == ST_DOUBLE)
            for (int32_t i = 0; i < n; ++i) std::memcpy(&x[i], rec + i * stride, sizeof(double));
        else
            for (int32_t i = 0; i < n; ++i) x[i] = ds_cell_decode_num(type, rec + i * stride);
    } else {
        for (int32_t i = 0; i < n; ++i) x[i] = ds_get_num(ds, d->var, static_cast<uint32_t>(obs + i));
    }
}

int32_t stat_tab_value_index(stat_tab_dim* d, const var_cols& cols, int64_t obs)
{
    if (!d->is_str) return num_index(d, num_bits(num_value(d, cols, obs)), obs);
    const std::string_view sv = str_value(d, obs, &d->scratch);
    const uint64_t h = str_hash(sv);
    size_t i = static_cast<size_t>(h) & (TAB_SLOTS - 1);
    for (;; i = (i + 1) & (TAB_SLOTS - 1)) {
        const int32_t c = d->slots[i].cat;
        if (c < 0) break;
        // Different strings can share a hash, so equal hashes are confirmed by comparing the
        // bytes.
        if (d->slots[i].key == h && d->str_key[static_cast<size_t>(c)] == sv) return c;
    }
    if (d->last + 1 >= d->limit) return -134;
    const int32_t c = ++d->last;
    d->rep.push_back(static_cast<int32_t>(obs));
    d->str_key.emplace_back(sv);
    d->slots[i] = {h, c};
    return c;
}

// The read-only counterpart of the tally's look-up: it returns -1 for an unknown value instead of
// adding it. It must use the same hash, starting slot and step as the insertion, or existing
// categories would not be found.
int32_t stat_tab_find(const stat_tab_dim* d, const var_cols& cols, int64_t obs)
{
    const stat_tab_dim::slot* slots = d->slots.data();
    if (!d->is_str) {
        const uint64_t key = num_bits(num_value(d, cols, obs));
        for (size_t i = num_slot(key);; i = (i + 1) & (TAB_SLOTS - 1)) {
            if (slots[i].cat < 0) return -1;
            if (slots[i].key == key) return slots[i].cat;
        }
    }
    std::string scratch;
    const std::string_view sv = str_value(d, obs, &scratch);
    const uint64_t h = str_hash(sv);
    for (size_t i = static_cast<size_t>(h) & (TAB_SLOTS - 1);; i = (i + 1) & (TAB_SLOTS - 1)) {
        const int32_t c = slots[i].cat;
        if (c < 0) return -1;
        if (slots[i].key == h && d->str_key[static_cast<size_t>(c)] == sv) return c;
    }
}

void stat_tab_sort_values(const stat_tab_dim* d, int32_t* order)
{
    const int32_t n = d->last + 1;
    // Writes one entry past the categories, so order needs room for last + 2 elements. The sort
    // leaves that entry alone, and it maps the position after the last category to the total's
    // place in the frequencies.
    for (int32_t i = 0; i <= n; ++i) order[i] = i;
    if (d->is_str) {
        std::sort(order, order + n, [d](int32_t a, int32_t b) {
            return str_less(d->str_key[static_cast<size_t>(a)], d->str_key[static_cast<size_t>(b)]);
        });
    } else {
        std::sort(order, order + n, [d](int32_t a, int32_t b) {
            // The keys are turned back into doubles, since as plain integers the bits of negative
            // numbers would sort after those of positive ones. Missing values are the largest and
            // come last.
            return std::bit_cast<double>(d->num_key[static_cast<size_t>(a)]) <
                   std::bit_cast<double>(d->num_key[static_cast<size_t>(b)]);
        });
    }
}

void stat_tab_show_count_c(int width, double x) { show_count(width, x, true); }
void stat_tab_show_count(int width, double x) { show_count(width, x, false); }

int32_t stat_tab_show_str(uint32_t var, uint32_t obs, int width)
{
    if (width > 2044) width = 2044;
    // A throwaway dimension carrying just the fields that str_value reads; it has no hash table
    // and must not be used for look-ups.
    stat_tab_dim d;
    d.var = var;
    d.is_strl = ds_typ[var - 1] == ST_STRL;
    d.is_str = true;
    std::string scratch;
    std::string text(str_value(&d, obs, &scratch));
    const long n = static_cast<long>(text.size());
    // Widths are in display columns, not bytes, so multibyte text is measured as it appears. Text
    // too wide for 11 columns keeps at most 9 and ends in "..".
    if (u8_display_width(text.data(), n) > width) {
        const long keep = u8_cols_to_bytes(text.data(), n, width - 2, 0);
        text.resize(static_cast<size_t>(std::max(0L, keep)));
        text += "..";
    }
    const int cols = out_ovtx_width(text.c_str());
    if (cols < width) out_spaces(width - cols);
    out_ovtx("{txt}");
    return out_ovtx(text.c_str());
}

// Tallies the first column of cols; the slow path also requires the others to be nonmissing unless
// missing is set. Allows at most 500 categories. An empty sample is a note with return code 0, and
// then no matrices or variables are made.
int32_t stat_tab_oneway(const obs_select& sel, const var_cols& cols, const stat_tab_opts& o, bool* clear_flag)
{
    oneway_state s;
    s.sel = sel;
    s.cols = cols;
    s.o = &o;
    try {
        // Sized for 500 categories plus the total; order also needs the extra entry that the sort
        // writes.
        s.freq.assign(501, 0);
        s.order.assign(502, 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    if (int32_t rc = stat_tab_dim_init(&s.d, cols, 0, 500)) return err_rc(rc);
    int strl_wide = 0;
    double N = 0;
    const bool weighted = sel.wt_kind != SYN_WT_NONE && sel.has_weight();
    int64_t obs = sel.first;
    // When this path runs it leaves obs past sel.last, so the general loop below has nothing to
    // do; otherwise that loop starts from the first observation.
    if (!s.d.is_str && !var_col_operated(cols, 0) && cols.n == 1 && !weighted) {
        // The common case, one plain numeric variable without weights: each
        // cell is read once and goes straight to the hash.
        dsadf* ds = ds_current;
        double* freq = s.freq.data();
        double x[EXPR_BLOCK_OBS];
        while (obs <= sel.last) {
            // A block of cells at a time: one look-up of the record run and
            // one Break poll per block.
            const int32_t n = expr_block_length(obs, sel.last);
            stat_tab_read_nums(&s.d, obs, n, x);
            for (int32_t i = 0; i < n; ++i) {
                const int64_t ob = obs + i;
                if (sel.has_cond() && !obs_meets_cond(sel, ob)) continue;
                if (!o.missing && x[i] >= MV_SYS) continue;
                const int32_t c = num_index(&s.d, num_bits(x[i]), ob);
                if (c < 0) return err_rc(-c);
                // Tested after the category is made, so a value found only outside the
                // subpopulation still gets a row with frequency 0 and counts toward the limit.
                if (o.subpop && ds_get_num(ds, o.subpop, static_cast<uint32_t>(ob)) == 0) continue;
                freq[c] += 1;
                N += 1;
            }
            obs += n;
            // The whole block is added to the counter, as the poll is called once here for n
            // observations.
            poll_counter += n;
            util_poll_tick();
            if (break_flag) return 1;
        }
    }
    for (; obs <= sel.last; ++obs) {
        double w;
        const int32_t st = stat_tab_obs_weight(sel, cols, o.missing, obs, &w);
        if (st < 0) continue;
        if (st > 0) return st;
        if (s.d.is_strl) {
            int64_t len = 0;
            ds_strl_text(ds_current, s.d.var, static_cast<uint32_t>(obs), &len);
            // Tracks the longest strL text plus one column for the blank before the bar, capped at
            // 40.
            strl_wide = static_cast<int>(std::min<int64_t>(std::max<int64_t>(strl_wide, len + 1), 40));
        }
        const int32_t c = stat_tab_value_index(&s.d, cols, obs);
        if (c < 0) return err_rc(-c);
        if (o.subpop && ds_get_num(ds_current, o.subpop, static_cast<uint32_t>(obs)) == 0) continue;
        s.freq[static_cast<size_t>(c)] += w;
        N += 1;
    }
    // Errors and Break during the tally return before this point, leaving the earlier r() results
    // and clear_flag as they were.
    stat_clear_rresults();
    *clear_flag = false;
    const uint32_t var = s.d.var;
    if (o.label && !s.d.is_str) s.set = vl_find(var_vlname(var));
    // Posted as 0 first so that both results exist when there are no observations; the real values
    // replace them below.
    res_r_post_scalar("N", RES_ORDINARY, 0);
    res_r_post_scalar("r", RES_ORDINARY, 0);
    res_legacy_slots[1] = res_legacy_slots[2] = 0;
    s.k = s.d.last + 1;
    if (s.k == 0) {
        err_note_no_obs();
        return 0;
    }
    if (o.freq && out_newline()) return 1;
    // By default rows ascend by value. The sort option puts the highest frequency first and breaks
    // ties by ascending value, which makes the order definite because no two categories share a
    // value.
    if (!o.sort) {
        stat_tab_sort_values(&s.d, s.order.data());
    } else {
        for (int32_t i = 0; i <= s.k; ++i) s.order[static_cast<size_t>(i)] = i;
        const stat_tab_dim* d = &s.d;
        const std::vector<double>& fr = s.freq;
        std::sort(s.order.begin(), s.order.begin() + s.k, [d, &fr](int32_t a, int32_t b2) {
            const double fa = fr[static_cast<size_t>(a)], fb = fr[static_cast<size_t>(b2)];
            if (fa != fb) return fa > fb;
            if (d->is_str) return str_less(d->str_key[static_cast<size_t>(a)], d->str_key[static_cast<size_t>(b2)]);
            return std::bit_cast<double>(d->num_key[static_cast<size_t>(a)]) <
                   std::bit_cast<double>(d->num_key[static_cast<size_t>(b2)]);
        });
    }
    double T = 0;
    for (int32_t c = 0; c < s.k; ++c) T += s.freq[static_cast<size_t>(c)];
    // Analytic weights are rescaled so the frequencies sum to the number of observations: sums of
    // 30 and 10 over 4 observations become 3 and 1. The common factor leaves the order above
    // valid, and N > 0 keeps T from being zero.
    if (sel.wt_kind == SYN_WT_A && sel.has_weight() && N > 0) {
        for (int32_t c = 0; c < s.k; ++c) s.freq[static_cast<size_t>(c)] *= N / T;
        T = N;
    }
    double F = 0;
    for (int32_t c = 0; c < s.k; ++c) F = std::max(F, s.freq[static_cast<size_t>(c)]);
    s.freq[static_cast<size_t>(s.k)] = T;
    s.N = N;
    s.T = T;
    s.F = F;
    // This is the total of the frequencies, so with frequency weights r(N) is the sum of the
    // weights and not the number of observations read.
    res_r_reset_scalar("N", RES_ORDINARY, T);
    res_r_reset_scalar("r", RES_ORDINARY, s.k);
    res_legacy_slots[1] = T;
    res_legacy_slots[2] = s.k;

    // The left column fits the widest text plus one blank: a str20 asks for 21, and unlabelled
    // numbers ask for 1 and are raised to 12. The upper bound of 40 leaves at least 25 columns for
    // bars.
    const uint16_t t = ds_typ[var - 1];
    int H;
    if (t == ST_STRL)
        H = strl_wide;
    else if (ds_is_str(t))
        H = t + 1;
    else
        H = (s.set ? vl_max_width(s.set) : 0) + 1;
    s.H = std::clamp(H, 12, 40);

    // Only the display depends on these settings; the matrices and variables below are made even
    // when nothing is shown.
    if (o.freq && out_threshold <= 2)
        if (int32_t rc = display(s)) return rc;
    if (int32_t rc = save_matrices(s)) return rc;
    return make_variables(s);
}
