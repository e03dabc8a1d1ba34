/*
 * Lists observations of the dataset as a table or in boxes, with optional summary rows and a
 * separate part for variables that do not vary. cmd_list parses the line and runs one lister,
 * which builds the columns, passes over the sample for sums and constants, then sets up, measures
 * and prints each part. That order matters: constants need the first observation and the summary
 * marks, and printing needs the final widths. Both layouts draw through the same cell renderers,
 * which share scratch buffers. Positive row numbers are observations and negative ones are summary
 * rows.
 */
#include "data/cmd/list.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/cmd/list_opts.h"
#include "data/dataset.h"
#include "data/listlayout.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/fv/fv_varlist.h"

namespace {

// fit writes into a buffer of this size, and text_of and same fill buffers of the same size.
constexpr int32_t CELL_BUF = 12288;  // a rendered cell: at most 4,090 bytes of text and 2,045 of padding
// A binary value can double in length, since each NUL byte becomes two characters: 2,045 bytes
// give at most 4,090.
constexpr int32_t STRL_SHOWN = 2045;  // bytes of a strL value that a cell shows

// The summary rows in the order they are shown.
struct summary_row {
    // The bit marks the summary in option and column masks; the row number is what the renderers
    // receive in place of an observation.
    uint8_t bit;
    int64_t row;
    const char* label;
};
// summary_label finds an entry by its row number, so the order here must match the DM_LIST_ROW_
// values.
constexpr summary_row SUMMARY_ROWS[] = {
    {DM_LIST_SUM_MEAN, DM_LIST_ROW_MEAN, "Mean"},
    {DM_LIST_SUM_SUM, DM_LIST_ROW_SUM, "Sum"},
    {DM_LIST_SUM_N, DM_LIST_ROW_N, "N"},
};
// Row -1 reads entry 0 and row -3 reads entry 2. Other rows would index outside the table.
const char* summary_label(int64_t row) { return SUMMARY_ROWS[-row - 1].label; }

// Variables are numbered from 1 and names lie in fixed slots of DS_NAME_SIZE bytes, so variable 3
// starts two slots in.
const char* variable_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// One column of the listing. It is filled in stages: the source when the varlist is read, the sums
// by accumulate, the value label by setup, and width, justification and header by measure.
struct list_col {
    int32_t var = 0;               // the variable (for an operated column, the one operated on)
    // Used to evaluate an operated column. Columns built from a variable alone keep -1, which is
    // never looked up because their op is null.
    int32_t elem = -1;             // its element in the parsed varlist
    const syn_tsop* op = nullptr;  // time-series operators, or null
    uint16_t type = 0;
    char fmt[DS_FMT_SIZE] = {};
    const char* vlab = nullptr;  // value-label set name, or null
    int32_t width = 0;
    uint8_t trunc = 0;  // narrowed to the string limit
    uint8_t left = 0;   // left-justified
    uint8_t sum = 0;    // DM_LIST_SUM_ bits of the summaries it takes part in
    double acc = 0;     // sum of its non-missing values over the sample
    int64_t count = 0;  // and their number
    std::string head;   // header text

    bool is_str() const { return ds_is_str(type); }
    bool is_strl() const { return ds_is_strl(type); }
    bool is_text() const { return is_str() || is_strl(); }
};

// A column of variable v with its type and display format.
list_col column_of(int32_t v)
{
    list_col c;
    c.var = v;
    c.type = ds_typ[v - 1];
    memcpy(c.fmt, ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, DS_FMT_SIZE);
    // The copy is terminated here so that later format calls cannot run past the field.
    c.fmt[DS_FMT_SIZE - 1] = 0;
    return c;
}

// A group of columns printed as one listing. A lister has two: the main part and the constant
// part.
struct list_part {
    std::vector<list_col> cols;
    bool one_obs = false;        // the constant part: its first observation only
    bool show_obs = true;        // observation numbers in the first column
    bool labels_in_obs = false;  // the summary labels stand in the observation column
    int32_t obs_width = 1;
    int32_t labvar = -1;  // the column that carries the summary labels
};

// A string cell's bytes: str# values whole, strL values as their first
// 2,045 bytes (text) or their whole bytes (binary, used for comparisons).
struct str_view {
    // The view does not own its bytes. They may lie in a scratch buffer, in the strL store or in a
    // formatter's result, so use them before the next call that could reuse that place.
    const char* p;
    int64_t n;
    bool binary;
};

str_view strl_view(int32_t v, int64_t o)
{
    dsablobdf* blob;
    strl_gso* value;
    ds_get_strl(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), &blob, &value);
    int64_t n;
    const char* p = strl_gso_text(value, &n);
    // An empty value counts as text whatever its stored type, and the length test also comes
    // before the type is read.
    return {p, n, n > 0 && value->type == STRL_BINARY};
}

// One call of list: its options, its two parts and its scratch buffers.
class lister {
public:
    // Keeps a reference to the parsed line, which must outlive the lister.
    lister(syn_block& b, int flist, int64_t by_first) : b_(b), flist_(flist), by_first_(by_first) {}
    int32_t run();

private:
    // ---- Parts
    void summaries_to_columns();
    int32_t accumulate();
    int32_t find_constants();
    void setup(list_part& p);
    int32_t measure(list_part& p);
    int32_t print(list_part& p);

    // ---- The sample
    int64_t next(int64_t prev) const;
    double value(const list_col& c, int64_t o) const
    {
        // An operated column is evaluated through its varlist element; a plain one is read
        // straight from the data.
        return c.op ? syn_var_value(&b_, c.elem, o)
                    : ds_get_num(ds_current, static_cast<uint32_t>(c.var), static_cast<uint32_t>(o));
    }
    bool same(int32_t v, int64_t a, int64_t o);

    // ---- Cells
    str_view text_of(const list_col& c, int64_t o, char* dst) const;
    str_view number_text(const list_col& c, double x) const;
    str_view summary_text(const list_col& c, int64_t row) const;
    int32_t text_width(const list_col& c, int64_t o);
    const char* fit(str_view t, int32_t width, bool left);

    // The renderers both layouts share; each returns text exactly the
    // column's width, in a buffer the next call overwrites.
    const char* dm_list_cell(const list_part& p, int32_t col, int64_t obs);
    const char* dm_list_sum_cell(const list_part& p, int32_t col, int64_t row);
    const char* dm_list_header_cell(const list_part& p, int32_t col, int64_t row);
    int32_t dm_list_obs_label(const list_part& p, int64_t row);

    // ---- The layouts
    int32_t dm_list_table(const list_part& p);
    int32_t dm_list_display_part(const list_part& p);
    void rule(const list_part& p, char kind);
    void header_block(const list_part& p);
    int32_t row(const list_part& p, int64_t row);
    void bar() const;
    void between() const;

    // Carries the in range and the if condition that next applies, as well as the varlist.
    syn_block& b_;
    int flist_;
    list_opts o_;
    list_part main_, const_;
    // Lets the callbacks of the display layout find their part, as they receive only the lister
    // itself.
    const list_part* boxed_ = nullptr;  // the part the display layout is drawing
    int64_t by_first_;  // the first observation of the by-group (1 without by)
    int64_t first_obs_ = 0;  // the first observation of the sample (0: empty)
    int64_t nsample_ = 0;
    // buf_ holds the fitted cell that is returned, while tmp_ holds the text being fitted, so
    // source and result do not overlap. tmp2_ is the second value in a comparison.
    std::vector<char> buf_ = std::vector<char>(CELL_BUF);
    std::vector<char> tmp_ = std::vector<char>(CELL_BUF);
    std::vector<char> tmp2_ = std::vector<char>(CELL_BUF);
    std::string line_;
};

// ---- The sample --------------------------------------------------------------------------------

int64_t lister::next(int64_t prev) const
{
    // Returns the next observation in the sample after prev, 0 at the end, or a negative number on
    // a break. A prev of 0 starts at the front of the range. Each caller must test for the
    // negative value before using the result as an observation.
    for (int64_t o = prev ? prev + 1 : b_.in_first; o <= b_.in_last; ++o) {
        util_poll_tick();
        // Tested inside the loop, so a long stretch that fails the if condition can still be
        // interrupted.
        if (break_flag) return -break_flag;
        if (util_if_true_in(&b_, o)) return o;
    }
    return 0;
}

// Compares the stored values of variable v in two observations. Time-series operators are not
// applied, so operated columns must not be judged by it.
bool lister::same(int32_t v, int64_t a, int64_t o)
{
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_str(t)) {
        ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(a), tmp_.data());
        ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), tmp2_.data());
        return strcmp(tmp_.data(), tmp2_.data()) == 0;
    }
    if (ds_is_strl(t)) {
        // The full lengths and bytes are compared, not the shown part: two strLs that differ only
        // after byte 2,045 are different.
        const str_view x = strl_view(v, a), y = strl_view(v, o);
        return x.n == y.n && memcmp(x.p, y.p, static_cast<size_t>(x.n)) == 0;
    }
    return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(a)) ==
           ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
}

// ---- Cells -------------------------------------------------------------------------------------

str_view trimmed(const char* s)
{
    while (*s == ' ') ++s;
    // Only blanks at the ends go, and a string of blanks becomes empty. The result points into s.
    int64_t n = static_cast<int64_t>(strlen(s));
    while (n > 0 && s[n - 1] == ' ') --n;
    return {s, n, false};
}

// Gives the text a string cell shows. Only str# and binary values are written to dst; a text strL
// is returned as a view of the store, cut at its first NUL or at 2,045 bytes.
str_view lister::text_of(const list_col& c, int64_t o, char* dst) const
{
    if (c.is_str()) {
        ds_get_str(ds_current, static_cast<uint32_t>(c.var), static_cast<uint32_t>(o), dst);
        return {dst, static_cast<int64_t>(strlen(dst)), false};
    }
    const str_view v = strl_view(c.var, o);
    const int64_t n = std::min<int64_t>(v.n, STRL_SHOWN);
    if (!v.binary) {
        int64_t k = 0;
        while (k < n && v.p[k]) ++k;
        return {v.p, k, false};
    }
    // A binary value shows its NUL bytes as \0.
    int64_t k = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (v.p[i] == 0) {
            dst[k++] = '\\';
            dst[k++] = '0';
        } else {
            dst[k++] = v.p[i];
        }
    }
    dst[k] = 0;
    return {dst, k, false};
}

str_view lister::number_text(const list_col& c, double x) const
{
    // The missing value .z shows as an empty cell unless the dotz option is on.
    if (!o_.dotz && x == MV_Z) return {"", 0, false};
    // The padding of the format is dropped, because fit pads to the column's final width, which
    // may differ from the format's.
    return trimmed(fmt_num_vlab(c.fmt, c.vlab, x));
}

// A column that takes no part in the summary gets an empty cell.
str_view lister::summary_text(const list_col& c, int64_t row) const
{
    switch (row) {
    case DM_LIST_ROW_MEAN:
        if (!(c.sum & DM_LIST_SUM_MEAN)) break;
        // With values 1, 2 and a missing, the sum is 3, the count 2 and the mean 1.5. With no
        // values at all the mean is missing, while the sum below shows 0.
        return trimmed(fmt_num(c.fmt, c.count ? c.acc / static_cast<double>(c.count) : MV_SYS));
    case DM_LIST_ROW_SUM:
        if (!(c.sum & DM_LIST_SUM_SUM)) break;
        return trimmed(fmt_num(c.fmt, c.acc));
    case DM_LIST_ROW_N:
        if (!(c.sum & DM_LIST_SUM_N)) break;
        // The count has a format of its own, so it does not take on the variable's display format.
        return trimmed(fmt_num("%20.0gc", static_cast<double>(c.count)));
    default: break;
    }
    return {"", 0, false};
}

// The display width of a cell before it is fitted to its column.
int32_t lister::text_width(const list_col& c, int64_t o)
{
    // Measured in display columns rather than bytes: an é takes two bytes in UTF-8 but one column.
    const str_view t = c.is_text() ? text_of(c, o, tmp_.data()) : number_text(c, value(c, o));
    return u8_display_width(t.p, static_cast<long>(t.n));
}

// The text in exactly width display columns (dm_list_fit).
const char* lister::fit(str_view t, int32_t width, bool left)
{
    // Every rendered cell ends up in buf_, so a caller must print or copy one before asking for
    // the next.
    return dm_list_fit(t.p, t.n, width, left, buf_.data(), CELL_BUF);
}

const char* lister::dm_list_cell(const list_part& p, int32_t col, int64_t obs)
{
    const list_col& c = p.cols[static_cast<size_t>(col)];
    // Width and justification come from measure, which must have run for this part.
    if (c.is_text()) return fit(text_of(c, obs, tmp_.data()), c.width, c.left);
    return fit(number_text(c, value(c, obs)), c.width, c.left);
}

const char* lister::dm_list_sum_cell(const list_part& p, int32_t col, int64_t row)
{
    const list_col& c = p.cols[static_cast<size_t>(col)];
    // The constant part shows the summary rows with every cell empty.
    if (p.one_obs) return fit({"", 0, false}, c.width, false);
    // The chosen column gives up its own summary value to show the row's label.
    if (col == p.labvar) {
        const char* label = summary_label(row);
        return fit({label, static_cast<int64_t>(strlen(label)), false}, c.width, false);
    }
    return fit(summary_text(c, row), c.width, c.left);
}

const char* lister::dm_list_header_cell(const list_part& p, int32_t col, int64_t row)
{
    const list_col& c = p.cols[static_cast<size_t>(col)];
    // In a summary row the label column has no header, since it holds labels there and not values
    // of its variable.
    if (row < 0 && col == p.labvar) return fit({"", 0, false}, c.width, false);
    return fit({c.head.c_str(), static_cast<int64_t>(c.head.size()), false}, c.width, c.left);
}

// Fills the first column with an observation number, a summary label or blanks, and restores the
// output level it found.
int32_t lister::dm_list_obs_label(const list_part& p, int64_t row)
{
    const uint8_t level = out_set_level(OUT_TEXT);
    char label[40];
    if (row > 0 && p.show_obs) {
        // Numbers restart in each by-group unless absolute is set: observation 105 in a group that
        // starts at 101 shows as 5.
        const int64_t n = o_.absolute ? row : row - by_first_ + 1;
        // The period takes one place of the width, so at width 4 observation 7 is two blanks, 7
        // and a period. The clamp limits the padding so that the text fits in label.
        snprintf(label, sizeof label, "%*lld.", std::clamp(p.obs_width - 1, 0, 24), static_cast<long long>(n));
        out_text(label);
    } else if (row < 0 && p.labels_in_obs) {
        snprintf(label, sizeof label, "%*s", p.obs_width, summary_label(row));
        out_text(label);
    } else {
        out_spaces(p.obs_width);
    }
    out_level = level;
    return break_flag;
}

// ---- The table layout --------------------------------------------------------------------------

void lister::bar() const
{
    // The clean style keeps a blank where the line would stand, so columns stay in step.
    if (o_.clean) {
        out_level = OUT_TEXT;
        out_text(" ");
        return;
    }
    out_level = OUT_TEXT;
    out_vbar();
}

void lister::between() const
{
    if (o_.divider && !o_.clean) {
        bar();
    } else {
        out_level = OUT_TEXT;
        out_text(" ");
    }
}

// A rule: 't' top, 's' separator, 'b' bottom.
void lister::rule(const list_part& p, char kind)
{
    // The clean style draws no rules at all, which lets callers ask for one without testing the
    // style.
    if (o_.clean) return;
    const char* l = kind == 't' ? "{c TLC}" : kind == 's' ? "{c LT}" : "{c BLC}";
    const char* r = kind == 't' ? "{c TRC}" : kind == 's' ? "{c RT}" : "{c BRC}";
    // Without dividers the joints between columns become plain line, so the rule passes over them
    // unbroken.
    const char* inner = !o_.divider ? "{c -}" : kind == 't' ? "{c TT}" : kind == 's' ? "{c +}" : "{c BT}";
    line_.assign(l);
    char hl[32];
    for (size_t i = 0; i < p.cols.size(); ++i) {
        // The extra 2 covers the blank on either side of a cell: a column of width 8 gets a line
        // of 10.
        snprintf(hl, sizeof hl, "{hline %d}", p.cols[i].width + 2);
        line_ += hl;
        line_ += i + 1 == p.cols.size() ? r : inner;
    }
    out_level = OUT_TEXT;
    // Skips the observation column and the blank after it, so the corner falls under the bars that
    // row draws.
    out_spaces(p.obs_width + 1);
    out_sync_class();
    out_ovtx(line_.c_str());
    out_newline();
}

void lister::header_block(const list_part& p)
{
    if (!o_.header) {
        // Without a header the top rule alone opens the table, and no separator follows it.
        rule(p, 't');
        return;
    }
    out_newline();
    rule(p, 't');
    out_level = OUT_TEXT;
    out_spaces(p.obs_width + 1);
    bar();
    for (size_t i = 0; i < p.cols.size(); ++i) {
        if (i) between();
        const list_col& c = p.cols[i];
        const char* text = dm_list_header_cell(p, static_cast<int32_t>(i), DM_LIST_ROW_HEADER);
        // An operator header that ends in a period or # moves one place right and gives up its
        // trailing blank. Two blanks and the text take the same space as blank, text, blank, so
        // the bars still line up.
        const bool shifted = c.op && !c.head.empty() && (c.head.back() == '.' || c.head.back() == '#');
        out_level = OUT_TEXT;
        out_text(shifted ? "  " : " ");
        out_level = o_.textheader ? OUT_TEXT : OUT_RESULT;
        out_text(text);
        if (!shifted) {
            out_level = OUT_TEXT;
            out_text(" ");
        }
    }
    bar();
    out_newline();
    rule(p, 's');
}

// Prints one line, an observation for a positive r and a summary for a negative one.
int32_t lister::row(const list_part& p, int64_t r)
{
    if (break_flag) return break_flag;
    dm_list_obs_label(p, r);
    out_level = OUT_TEXT;
    out_text(" ");
    bar();
    // Dividers are drawn only when asked for and not in the clean style, the same test that
    // between makes.
    const bool joined = !(o_.divider && !o_.clean);
    line_.clear();
    for (size_t i = 0; i < p.cols.size(); ++i) {
        const int32_t col = static_cast<int32_t>(i);
        const bool label_cell = r < 0 && col == p.labvar;
        const char* cell = r > 0 ? dm_list_cell(p, col, r) : dm_list_sum_cell(p, col, r);
        if (joined && !label_cell) {
            // Without dividers the cells and the blanks between them go out
            // as one piece of result text.
            if (i) line_ += ' ';
            line_ += ' ';
            // The cell is copied at once, before the next renderer call overwrites its buffer.
            line_ += cell;
            line_ += ' ';
            continue;
        }
        // Text collected so far must go out before a cell that is printed on its own, or the
        // columns would change places.
        if (!line_.empty()) {
            out_level = OUT_RESULT;
            out_text(line_.c_str());
            line_.clear();
        }
        if (i) between();
        out_level = OUT_TEXT;
        out_text(" ");
        out_level = label_cell ? OUT_TEXT : OUT_RESULT;
        out_text(cell);
        out_level = OUT_TEXT;
        out_text(" ");
    }
    // Sends what is left after the last cell; it is empty when dividers are drawn.
    if (!line_.empty()) {
        out_level = OUT_RESULT;
        out_text(line_.c_str());
    }
    bar();
    return out_newline();
}

// Prints the part in one pass over the sample, with separators and repeated headers placed between
// rows, then the summary rows and the bottom rule.
int32_t lister::dm_list_table(const list_part& p)
{
    header_block(p);
    int64_t since_header = 0, group_start = 0;
    for (int64_t obs = next(0); obs != 0; obs = next(obs)) {
        if (obs < 0) return static_cast<int32_t>(-obs);
        if (break_flag) return break_flag;
        // The count starts again with each header. With a header every 10 rows and a separator
        // every 5, row 11 gets a new header and no separator, because the count is back at 0.
        if (o_.header_every > 0 && since_header == o_.header_every) {
            rule(p, 'b');
            header_block(p);
            since_header = 0;
        }
        if (o_.nsepby > 0) {
            bool changed = false;
            // Each observation is compared with the first one of its group. The first row has no
            // group to compare with, so it draws no separator.
            if (group_start)
                for (int32_t k = 0; k < o_.nsepby && !changed; ++k) changed = !same(o_.sepby[k], group_start, obs);
            if (!group_start || changed) group_start = obs;
            // Directly under a header the separator is left out, since the header already ends in
            // a rule.
            if (changed && since_header > 0) rule(p, 's');
        } else if (o_.sep > 0 && since_header > 0 && since_header % o_.sep == 0) {
            rule(p, 's');
        }
        if (int32_t rc = row(p, obs)) return rc;
        ++since_header;
        // The first row found is the sample's first observation, which stands for all of them in
        // the constant part.
        if (p.one_obs) break;
    }
    if (o_.summaries) {
        rule(p, 's');
        for (const summary_row& r : SUMMARY_ROWS) {
            if (!(o_.summaries & r.bit)) continue;
            if (int32_t rc = row(p, r.row)) return rc;
        }
    }
    rule(p, 'b');
    return break_flag;
}

// ---- The display layout ------------------------------------------------------------------------

int32_t lister::dm_list_display_part(const list_part& p)
{
    // The box only points at these widths, so they must stay alive until dm_list_display returns.
    std::vector<int32_t> widths;
    widths.reserve(p.cols.size());
    for (const list_col& c : p.cols) widths.push_back(c.width);
    // Must be set before the layout starts, since the callbacks read it.
    boxed_ = &p;
    dm_list_box box;
    box.ncols = static_cast<int32_t>(p.cols.size());
    box.widths = widths.data();
    box.name_lines = 1;
    box.obs_width = p.obs_width;
    box.linesize = o_.linesize;
    box.header_every = o_.header_every;
    box.header = o_.header;
    // The boxes show no summary rows for the constant part, whereas the table shows them with
    // empty cells.
    box.summaries = p.one_obs ? 0 : o_.summaries;
    box.one_obs = p.one_obs;
    box.debug = o_.debug;
    box.alloc2 = o_.alloc2;
    box.ctx = this;
    // The callbacks capture nothing and reach the lister through ctx, so they can be passed as
    // plain function pointers.
    box.cell = [](void* ctx, int32_t col, int64_t r) {
        auto* self = static_cast<lister*>(ctx);
        return r > 0 ? self->dm_list_cell(*self->boxed_, col, r) : self->dm_list_sum_cell(*self->boxed_, col, r);
    };
    box.name = [](void* ctx, int32_t col, int32_t, int64_t r) {
        auto* self = static_cast<lister*>(ctx);
        return self->dm_list_header_cell(*self->boxed_, col, r);
    };
    box.obs_label = [](void* ctx, int64_t r) {
        auto* self = static_cast<lister*>(ctx);
        return self->dm_list_obs_label(*self->boxed_, r);
    };
    box.next_obs = [](void* ctx, int64_t prev) { return static_cast<lister*>(ctx)->next(prev); };
    return dm_list_display(&box);
}

// ---- Columns ------------------------------------------------------------------------------------

// The summary rows each column takes part in.
void lister::summaries_to_columns()
{
    // A summary for all columns skips text. One with named variables marks a single plain column
    // for each; if a variable is listed twice, the last copy takes it, and if it is not listed the
    // name has no effect.
    for (const list_opts::summary& s : o_.sums) {
        for (list_col& c : main_.cols)
            if (s.all && !c.is_text()) c.sum |= s.bit;
        for (int32_t v : s.vars) {
            list_col* found = nullptr;
            for (list_col& c : main_.cols)
                if (!c.op && c.var == v) found = &c;
            if (found) found->sum |= s.bit;
        }
    }
}

// Runs the stages in order and stops at the first nonzero code. The constant part is printed
// before the main part is measured.
int32_t lister::run()
{
    syn_block& b = b_;
    // The columns of the parsed varlist.
    for (int32_t i = 0; i < b.vl_n; ++i) {
        // With time-series operators in the varlist, an operated element takes its variable from
        // vl_rcp; the others come from vl_vr.
        const syn_tsop* op = b.ts_n ? b.vl_rcp[i].op : nullptr;
        const int32_t v = op ? b.vl_rcp[i].var : b.vl_vr[i];
        if (v < 1) continue;
        list_col c = column_of(v);
        c.elem = i;
        c.op = op;
        main_.cols.push_back(std::move(c));
    }
    if (int32_t rc = list_read_opts(b, flist_, &o_)) return rc;
    // Must come before find_constants, which keeps columns with a summary in the main part.
    summaries_to_columns();

    if (int32_t rc = accumulate()) return rc;
    if (int32_t rc = find_constants()) return rc;

    const_.one_obs = true;
    const_.show_obs = false;
    main_.show_obs = o_.obs;
    if (!const_.cols.empty()) {
        setup(const_);
        if (int32_t rc = measure(const_)) return rc;
        if (int32_t rc = print(const_)) return rc;
        // When nothing varies, a count of the sample stands in for the main part.
        if (main_.cols.empty()) {
            char count[48];
            out_level = OUT_TEXT;
            out_spaces(const_.obs_width + 1);
            fmt_ulong_commas(count, static_cast<unsigned long>(nsample_));
            out_textf("(no variables vary in %s observation%s)\n", count, nsample_ == 1 ? "" : "s");
            return break_flag;
        }
    }
    if (main_.cols.empty()) return 0;
    setup(main_);
    if (int32_t rc = measure(main_)) return rc;
    return print(main_);
}

// One pass over the sample for the summaries; it also counts the sample.
int32_t lister::accumulate()
{
    // Also finds the first observation of the sample, which find_constants and measure rely on, so
    // the pass runs even without summaries.
    nsample_ = 0;
    first_obs_ = 0;
    for (int64_t obs = next(0); obs != 0; obs = next(obs)) {
        if (obs < 0) return static_cast<int32_t>(-obs);
        if (!first_obs_) first_obs_ = obs;
        ++nsample_;
        if (!o_.summaries) continue;
        for (list_col& c : main_.cols) {
            if (!c.sum) continue;
            const double x = value(c, obs);
            // Missing values sort at or above MV_SYS, so this test leaves them out of both sum and
            // count.
            if (x < MV_SYS) {
                c.acc += x;
                ++c.count;
            }
        }
    }
    return 0;
}

// Moves the columns that do not vary to the constant part (the switch), or
// makes the constant part of the named variables, which must not vary.
int32_t lister::find_constants()
{
    // An empty sample has no first observation to compare with, so no constant part is made.
    if (!ds_N || !first_obs_) return 0;
    if (!o_.const_vars.empty()) {
        for (int32_t v : o_.const_vars) {
            // Starts after the first observation, against which all others are compared. Each
            // named variable takes its own pass, and the first that varies ends the command with
            // 459.
            for (int64_t obs = next(first_obs_); obs != 0; obs = next(obs)) {
                if (obs < 0) return static_cast<int32_t>(-obs);
                if (!same(v, first_obs_, obs)) {
                    out_level = OUT_ERROR;
                    out_textf("%s not constant\n", variable_name(v));
                    return 459;
                }
            }
            // The column is built afresh from the variable; the main part's columns are left as
            // they are.
            const_.cols.push_back(column_of(v));
        }
        return 0;
    }
    if (!o_.const_switch) return 0;
    // One pass over the sample tests every candidate column.
    std::vector<uint8_t> constant(main_.cols.size());
    // Counts the candidates still unbroken, so the pass can end early once every one has varied.
    size_t left = 0;
    for (size_t i = 0; i < main_.cols.size(); ++i) {
        const list_col& c = main_.cols[i];
        // An operated column is no candidate because same compares stored values, and a column
        // with a summary has to stay where its summary is shown.
        constant[i] = !c.op && !c.sum;
        left += constant[i];
    }
    for (int64_t obs = next(first_obs_); obs != 0 && left; obs = next(obs)) {
        if (obs < 0) return static_cast<int32_t>(-obs);
        for (size_t i = 0; i < main_.cols.size(); ++i) {
            if (constant[i] && !same(main_.cols[i].var, first_obs_, obs)) {
                constant[i] = 0;
                --left;
            }
        }
    }
    std::vector<list_col> varying;
    // Both parts keep the order of the varlist. In a sample of one observation nothing can vary,
    // so every candidate moves to the constant part.
    for (size_t i = 0; i < main_.cols.size(); ++i)
        (constant[i] ? const_.cols : varying).push_back(std::move(main_.cols[i]));
    main_.cols = std::move(varying);
    return 0;
}

// Widths from the formats, the string limit and the headers.
void lister::setup(list_part& p)
{
    // Without a label variable the summary labels need the observation column, which then keeps
    // its width even when numbers are off. Otherwise an unnumbered part leaves it 1 wide.
    p.labels_in_obs = o_.summaries && !o_.labvar_var;
    if (p.show_obs) p.obs_width = o_.obs_width;
    else p.obs_width = p.labels_in_obs ? o_.obs_width : 1;
    p.labvar = -1;
    // Only a plain column can carry the labels; if the variable is listed twice, the last one
    // does.
    for (size_t i = 0; i < p.cols.size(); ++i)
        if (o_.labvar_var && !p.cols[i].op && p.cols[i].var == o_.labvar_var) p.labvar = static_cast<int32_t>(i);
    for (list_col& c : p.cols) {
        c.vlab = nullptr;
        if (o_.label && !c.is_text()) {
            const char* lbl = ds_lbl + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE;
            // An empty name means no value label is attached, and the null pointer then leaves the
            // number to its format.
            if (*lbl) c.vlab = lbl;
        }
    }
}

// The string limit, the data widths under compress, and the headers.
int32_t lister::measure(list_part& p)
{
    // Fixes the width of each column in steps: from the format or the data, then the label
    // minimum, the string limit and the header. The header comes last and can widen a column again
    // after the limit.
    int32_t limit;
    if (!o_.clean) {
        // The widest single column that still fits the line: beyond the cell, a table of one
        // column takes the observation width plus 5. A line of 80 with an observation column of 4
        // leaves 71.
        const int32_t room = std::max(o_.linesize - p.obs_width - 5, 3);
        limit = o_.str_limit ? std::min(o_.str_limit, room) : room;
    } else {
        limit = o_.str_limit ? o_.str_limit : LIST_STR_LIMIT_NONE;
    }
    for (list_col& c : p.cols) {
        c.width = fmt_width(c.fmt);
        c.trunc = 0;
    }
    if (o_.compress) {
        // Compress drops the format widths and takes the widest text shown, so it needs its own
        // pass over the sample. The constant part measures only its first observation.
        for (list_col& c : p.cols) c.width = 0;
        for (int64_t obs = p.one_obs ? first_obs_ : next(0); obs != 0; obs = p.one_obs ? 0 : next(obs)) {
            if (obs < 0) return static_cast<int32_t>(-obs);
            for (list_col& c : p.cols) c.width = std::max(c.width, text_width(c, obs));
        }
        // Summary values can be wider than any single cell, such as a sum of many rows, so they
        // are measured too.
        if (o_.summaries && !p.one_obs) {
            for (list_col& c : p.cols) {
                for (const summary_row& r : SUMMARY_ROWS) {
                    const str_view t = summary_text(c, r.row);
                    c.width = std::max(c.width, u8_display_width(t.p, static_cast<long>(t.n)));
                }
            }
        }
    }
    for (size_t i = 0; i < p.cols.size(); ++i) {
        list_col& c = p.cols[i];
        // Four columns hold Mean, the longest summary label.
        if (static_cast<int32_t>(i) == p.labvar) c.width = std::max(c.width, 4);
        // A plain number is not cut to the limit. A value-labeled column is narrowed only under
        // compress.
        const bool narrows = c.is_text() || (o_.compress && c.vlab);
        if (narrows && c.width > limit) {
            c.width = limit;
            c.trunc = 1;
        }
    }
    // Headers: the name (or its characteristic varname) abbreviated to the
    // column, which grows to hold it.
    char chartext[DS_NAME_SIZE * 4];
    for (list_col& c : p.cols) {
        // A narrow column may grow for its name: with width 5 and abbrev 8, a long name is
        // shortened to fit 8 and the column widens to match.
        const int32_t room = std::max(c.width, o_.abbrev);
        const char* name = variable_name(c.var);
        if (c.op) {
            c.head = syn_tsname_abbrev(syn_tsvar_text(c.op, c.var), room);
        } else if (o_.subvarname && *dm_char_get_n(name, "varname", chartext, sizeof chartext)) {
            // Converts a limit in display columns to bytes, so the cut respects UTF-8 characters.
            const long keep = u8_cols_to_bytes(chartext, -1, room, 0);
            c.head.assign(chartext, static_cast<size_t>(keep));
        } else {
            c.head = syn_name_abbrev(name, room);
        }
        // The floor of 1 keeps a column visible when compress finds only empty cells.
        c.width = std::max({c.width, u8_display_width(c.head.c_str(), static_cast<long>(c.head.size())), 1});
        // A minus after the percent sign asks for left justification, as in %-9s. Text narrowed by
        // the limit is also set left.
        c.left = c.fmt[1] == '-' || (c.is_text() && c.trunc);
    }
    return 0;
}

int32_t lister::print(list_part& p)
{
    // Layout 0 forces the table and a negative value chooses by width; other values give the
    // boxes.
    bool table = o_.layout == 0;
    if (o_.layout < 0) {
        // Adds up what a table row prints: the observation column, a blank and the first bar, then
        // each cell with two blanks and a bar. An observation width of 4 and two columns of 8 make
        // 28.
        int64_t w = p.obs_width + 2;
        for (const list_col& c : p.cols) w += c.width + 3;
        table = w <= o_.linesize;
    }
    return table ? dm_list_table(p) : dm_list_display_part(p);
}

}  // namespace

// The whole command: options, summaries, the constant part, the main part.
int32_t cmd_list(cmd_ctx& ctx, int flist)
{
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .factor_vars = 1,
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_OPTIONAL,
        .by = 0,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    syn_cmd_spec_apply(&b, line_spec);
    // Without by the numbering starts at observation 1.
    const int64_t by_first = ctx.group_last > 0 ? ctx.group_first : 1;

    // The printing code sets out_level directly and may stop at many points, so the level is saved
    // here and put back after every outcome, including a failed allocation.
    const uint8_t level = out_level;
    int32_t rc;
    try {
        rc = syn_parse(&ctx.cur, &b);
        // Columns of factor-variable terms are not listed yet: such a
        // varlist is refused rather than listed as its bare variables.
        if (!rc) rc = fvl::fv_varlist_plain(&b, 0, 0);
        // Runs only on a line that parsed. The lister is built for this one call and destroyed at
        // the end of the statement, or as an exception leaves it.
        if (!rc) rc = std::make_unique<lister>(b, flist, by_first)->run();
    } catch (const std::bad_alloc&) {
        rc = 9710;  // a work area of the call could not be had
    }
    out_level = level;
    return rc;
}
