/*
 * Displays values already held in the dataset as a text table: a cell shows its variable's value
 * in the first sample observation with that combination of key values, and nothing is summarised
 * here. The command entry parses the line into one tstate, narrows the display formats, collects
 * the sample, then indexes the key values. Only then can it measure texts and settle the stub and
 * cell widths, because those texts depend on the formats and on the sorted values. Printing goes
 * to a one-variable layout or a column layout, both of which split wide tables into panels and
 * walk the by() combinations through the same helper. Dimensions keep observation numbers rather
 * than values, so the text is fetched from the dataset again whenever it is needed.
 */
#include "stats/cmd/tabdisp_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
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
#include "data/dataset.h"
#include "data/datefmt.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "stats/stats_common.h"
#include "stats/textwrap.h"

namespace {

// Limit on distinct values summed over the key variables together, not for each one.
constexpr int POOL = 3000;
// Slots 0 to 6 are the keys (row, column, supercolumn, up to four by variables) and 7 to 11 the up
// to five cell variables. The key slots double as positions in the vectors that index first_obs,
// so the two must stay in step.
enum { D_ROW, D_COL, D_SUP, D_BY1, D_CELL1 = 7, N_DIMS = 12 };

// One table dimension. A var of 0 marks an unused slot; otherwise it is a 1-based variable number,
// hence the "- 1" wherever the dataset's arrays are indexed.
struct tdim {
    uint32_t var = 0;
    bool is_str = false, is_strl = false;
    const vl_set* set = nullptr;
    char fmt[FMT_TEXT_MAX + 1] = "%9.0g";
    std::vector<int64_t> values;  // first observation of each value, sorted
};

// Everything the helpers share during one run: options, dimensions, sample and lookup map. Most
// helpers take it const; the layout functions still adjust widths that the user did not give.
struct tstate {
    tdim d[N_DIMS];
    std::vector<int64_t> sample;
    // Stub width, cell width, gap between columns and gap between blocks of supercolumns, all in
    // display columns. The matching _given flags keep the automatic fitting away from a width the
    // user chose.
    int sw = 9, cw = 10, csep = 1, scsep = 2;
    bool sw_given = false, cw_given = false, csep_given = false, scsep_given = false;
    bool center = false, totals = false, missing = false, concise = false, left = false, dotz = false;
    int nby = 0, ncell = 0, nkeys = 0;
    // Display width of the widest cell text in the sample, used by show_cell to centre numbers as
    // one aligned block.
    int widest_cell = 0;
    std::map<std::vector<int32_t>, int64_t> first_obs;  // key value indexes -> first observation
    int32_t strl_rc = 0;
};

const char* td_name_of(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

std::string str_at(const tdim& d, int64_t obs)
{
    // A strL comes with its own byte length, so its text is not cut at a zero byte; the other
    // strings are read into a zeroed buffer and end at the first zero.
    if (d.is_strl) {
        int64_t len = 0;
        const char* p = ds_strl_text(ds_current, d.var, static_cast<uint32_t>(obs), &len);
        return std::string(p, static_cast<size_t>(len));
    }
    std::string s(ST_STR_MAX + 1, '\0');
    ds_get_str(ds_current, d.var, static_cast<uint32_t>(obs), s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

double num_at(const tdim& d, int64_t obs) { return ds_get_num(ds_current, d.var, static_cast<uint32_t>(obs)); }

// The missing value that stands for "total" in a key variable: .z with dotz, otherwise the system
// missing value.
double marker(const tstate& s) { return s.dotz ? mv_ext(26) : MV_SYS; }

// The order of a new value against a stored one: empty strings last, and
// without dotz the system missing value after every other.
int compare(const tstate& s, const tdim& d, int64_t a, int64_t b)
{
    if (d.is_str) {
        const std::string x = str_at(d, a), y = str_at(d, b);
        // Equality is tested first so that two empty strings tie; without that, each would sort
        // after the other and the binary searches would break.
        if (x == y) return 0;
        if (x.empty()) return 1;
        if (y.empty()) return -1;
        return x < y ? -1 : 1;
    }
    const double x = num_at(d, a), y = num_at(d, b);
    if (x == y) return 0;
    // Missing values compare above numbers, with the system one lowest among them, so it has to be
    // lifted past .a to .z by hand. With dotz the marker is .z, which is already the largest.
    // Either way the marker row or column comes out last.
    if (!s.dotz) {
        if (x == MV_SYS) return 1;
        if (y == MV_SYS) return -1;
    }
    return x < y ? -1 : 1;
}

// The text of a value; false when it has none (a key's marker, a missing
// cell without the missing option).
bool value_text(const tstate& s, const tdim& d, int64_t obs, bool key, std::string* out)
{
    if (d.is_str) {
        *out = str_at(d, obs);
        // Text wider than 2045 columns is cut to at most 2043 so that the two dots still fit
        // within the limit.
        if (d.is_strl && u8_display_width(out->data(), static_cast<long>(out->size())) > 2045) {
            out->resize(static_cast<size_t>(u8_cols_to_bytes(out->data(), static_cast<long>(out->size()), 2043, 0)));
            *out += "..";
        }
        // An empty string is a key's marker, but as a cell it counts as a value, so concise does
        // not treat that cell as empty.
        return key ? !out->empty() : true;
    }
    const double x = num_at(d, obs);
    // Both missing-value tests come before the label lookup, so a label attached to the marker is
    // not used for a key, and a labelled missing cell stays hidden without the missing option.
    if (key && x == marker(s)) return false;
    // The comparison with >= covers the extended missing values too, since they lie above the
    // system one.
    if (!key && x >= MV_SYS && !s.missing) return false;
    char lab[2100];
    if (d.set && vl_label_of(d.set, lab, 2045, sizeof lab, x)) {
        *out = lab;
        return true;
    }
    std::string t = fmt_num(d.fmt, x);
    // The padding that the format adds is stripped, so that widths are measured on the text alone
    // and alignment is left to the printing helpers.
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    *out = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    return true;
}

// Like value_text for a key, but it always gives something to print: a marker becomes "Total"
// under totals, otherwise a dot or .z.
std::string key_text(const tstate& s, const tdim& d, int64_t obs)
{
    std::string t;
    if (value_text(s, d, obs, true, &t)) return t;
    if (s.totals) return "Total";
    return (!d.is_str && s.dotz) ? ".z" : ".";
}

int cols(const std::string& t) { return u8_display_width(t.data(), static_cast<long>(t.size())); }

// Works in display columns and converts to a byte count for the cut, because a UTF-8 character can
// take several bytes.
std::string cut(const std::string& t, int n)
{
    if (cols(t) <= n) return t;
    return t.substr(0, static_cast<size_t>(u8_cols_to_bytes(t.data(), static_cast<long>(t.size()), n, 0)));
}

// Text in n columns, cut when wider; free columns before, or shared with
// centring.
void put(const std::string& text, int n, bool centre)
{
    const std::string t = cut(text, n);
    const int c = n - cols(t);
    if (centre) {
        // An odd spare column goes in front: 3 columns of text in 10 leave 7, printed as 4 before
        // and 3 after.
        out_spaces(c - c / 2);
        out_text(t.c_str());
        out_spaces(c / 2);
    } else {
        out_spaces(c);
        out_text(t.c_str());
    }
}

std::string var_title(uint32_t v, int width)
{
    char lab[400] = "";
    ds_get_varlabel(v, lab);
    // A variable label is used only when it fits whole; otherwise the name is used, abbreviated
    // where the width allows it, with a plain cut as the last resort.
    if (lab[0] && cols(lab) <= width) return lab;
    std::string n = width > 4 ? syn_name_abbrev(td_name_of(v), width) : td_name_of(v);
    return cut(n, width);
}

// Greedy wrapping at spaces to lines of at most n columns; runs of spaces collapse to one. n must
// have room for at least one character, or the loop over an overlong word would not shorten it.
std::vector<std::string> wrap_words(const std::string& text, int n)
{
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        std::string word = text.substr(i, j - i);
        i = j;
        while (cols(word) > n) {
            // The line in hand is flushed before a long word is chopped, to keep the pieces in
            // order. What is left of the word can still share a line with the next one.
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            const size_t b = static_cast<size_t>(u8_cols_to_bytes(word.data(), static_cast<long>(word.size()), n, 0));
            lines.push_back(word.substr(0, b));
            word = word.substr(b);
        }
        // Guards against an empty remainder, which must not start or extend a line.
        if (word.empty()) continue;
        if (line.empty())
            line = word;
        else if (cols(line) + 1 + cols(word) <= n)
            line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    // Empty text still gives one empty line, so callers can rely on a first and a last line when
    // they place headings.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// Names what the stub column holds, by variables first: by variables a and b with row variable r
// give "a, b and r".
std::string stub_title(const tstate& s)
{
    std::string t;
    for (int i = 0; i < s.nby; ++i) {
        if (i > 0) t += ", ";
        t += var_title(s.d[D_BY1 + i].var, 320);
    }
    const std::string r = var_title(s.d[D_ROW].var, 320);
    return s.nby ? t + " and " + r : r;
}

// Draws the top (1), middle (2) or bottom (3) rule. The joint comes after sw + 1 dashes, which
// puts it under the bar that follows the stub and one blank. len counts from just after the bar
// and includes the blank before the first cell.
void rule(const tstate& s, int kind, int len)
{
    out_ovtxf("{txt}{hline %d}%s{hline %d}\n", s.sw + 1, kind == 1 ? "{c TT}" : kind == 2 ? "{c +}" : "{c BT}", len);
}

// The format of a dimension for width w: narrowed when wider.
void dim_format(tdim& d, int w, const char* cell_fmt)
{
    if (!d.var || d.is_str) return;
    const char* src = ds_fmt + static_cast<size_t>(d.var - 1) * DS_FMT_SIZE;
    std::strncpy(d.fmt, src, FMT_TEXT_MAX);
    d.fmt[FMT_TEXT_MAX] = 0;
    const bool date = syn_fmt_is_datetime(d.fmt);
    // The format() option replaces a numeric cell format but leaves date formats alone, since a
    // plain number format would turn dates into raw counts.
    if (cell_fmt && *cell_fmt && !date) std::strcpy(d.fmt, cell_fmt);
    if (fmt_width(d.fmt) <= w) return;
    syn_fmt rec;
    // Dates are narrowed by a routine that knows their unit; rewriting the width digits as below
    // only suits numeric formats.
    if (date && syn_fmt_parse(d.fmt, FMT_ALLOW_NUMERIC, &rec) == 0) {
        dt_fmt_narrow(d.fmt, rec.date_unit, w);
        return;
    }
    // Keeps what follows the dot and replaces what precedes it, so %12.2f at width 10 becomes
    // %10.2f and a flag such as the minus in %-12.2f is dropped. If the result does not parse, a
    // general format of at most 9 columns is used.
    const char* dot = std::strchr(d.fmt, '.');
    std::string f = "%" + std::to_string(w) + (dot ? dot : ".0g");
    if (syn_fmt_parse(f.c_str(), FMT_ALLOW_NUMERIC, nullptr) != 0) f = "%" + std::to_string(std::min(w, 9)) + ".0g";
    std::strncpy(d.fmt, f.c_str(), FMT_TEXT_MAX);
}

// The cell at the chosen key value indexes: its first observation, or -1.
int64_t find_obs(const tstate& s, const std::vector<int32_t>& key)
{
    auto it = s.first_obs.find(key);
    return it == s.first_obs.end() ? -1 : it->second;
}

// Decides what concise may drop: a combination without an observation, or one whose value has no
// text. With the missing option a missing number does have text, so its row stays.
bool cell_empty(const tstate& s, int64_t obs, int c)
{
    if (obs < 0) return true;
    std::string t;
    return !value_text(s, s.d[D_CELL1 + c], obs, false, &t);
}

void show_cell(const tstate& s, int64_t obs, int c)
{
    const tdim& d = s.d[D_CELL1 + c];
    std::string t;
    if (obs >= 0 && value_text(s, d, obs, false, &t)) {
        if (d.is_str) {
            put(t, s.cw, s.center);
        } else if (s.center) {
            const int w = std::min(cols(t), s.cw);
            // Numbers are right-aligned inside a centred block as wide as the widest cell, so
            // their last digits line up. With cw 10, widest 6 and a 4-column text, after is 2,
            // giving 4 blanks, the text and 2 blanks.
            const int after = (s.cw - s.widest_cell) / 2;
            out_spaces(std::max(0, s.cw - after - w));
            out_text(cut(t, s.cw).c_str());
            out_spaces(std::max(0, std::min(after, s.cw - w)));
        } else {
            put(t, s.cw, false);
        }
        return;
    }
    // The missing option also puts a dot where no observation has this combination, but string
    // cells are left blank there.
    if (s.missing && !d.is_str)
        put(".", s.cw, s.center);
    else
        out_spaces(s.cw);
}

void stub_lines(const tstate& s, const std::vector<std::string>& lines, int total, int* line_no)
{
    // bottom-aligned: lines before the stub title's start are blank
    const int n = static_cast<int>(lines.size());
    const int k = *line_no - (total - n);
    if (k < 0) {
        out_spaces(s.sw);
    } else if (n == 1) {
        // A one-line title is right-aligned over the row values; a wrapped one is printed
        // left-aligned so that it reads as a paragraph.
        put(lines[0], s.sw, false);
    } else {
        out_text(cut(lines[static_cast<size_t>(k)], s.sw).c_str());
        out_spaces(s.sw - cols(cut(lines[static_cast<size_t>(k)], s.sw)));
    }
    out_ovtx(" {c |}");
    // Advances the caller's counter, so this has to be called exactly once per heading line.
    ++*line_no;
}

void row_stub(const tstate& s, int64_t obs)
{
    const tdim& d = s.d[D_ROW];
    std::string t;
    const bool has = value_text(s, d, obs, true, &t);
    if (!has) t = key_text(s, d, obs);
    t = cut(t, s.sw);
    // The left option affects string values and the marker's text; other numeric values, labelled
    // ones included, stay right-aligned.
    if ((d.is_str || !has) && s.left) {
        out_text(t.c_str());
        out_spaces(s.sw - cols(t));
    } else {
        put(t, s.sw, false);
    }
    out_ovtx(" {c |} ");
}

// A total row is one whose key is the marker while totals is on. The layouts use this to set it
// off with a blank line.
bool is_total_row(const tstate& s, int64_t obs)
{
    std::string t;
    return s.totals && !value_text(s, s.d[D_ROW], obs, true, &t);
}

// Calls body(by_indexes) for every by() combination, printing its header.
template <class F>
int32_t by_groups(const tstate& s, int len, F body)
{
    // One value index per by variable, starting at the first value. This relies on every by
    // variable having at least one value, which the caller ensures by stopping on an empty sample.
    std::vector<int32_t> idx(static_cast<size_t>(s.nby), 0);
    bool first = true;
    for (;;) {
        if (s.nby > 0) {
            // Separates one group from the next; the first group already has the rule under the
            // heading.
            if (!first) rule(s, 2, len);
            for (int i = 0; i < s.nby; ++i) {
                const tdim& d = s.d[D_BY1 + i];
                const std::string t = cut(key_text(s, d, d.values[static_cast<size_t>(idx[static_cast<size_t>(i)])]), s.sw);
                out_ovtx("{txt}");
                out_text(t.c_str());
                out_spaces(s.sw + 1 - cols(t));
                out_ovtx("{c |}");
                // A nonzero result from the output stops the table, and 1 is passed up through the
                // layouts as the return code.
                if (out_newline()) return 1;
            }
        }
        first = false;
        if (int32_t rc = body(idx)) return rc;
        // Counts like an odometer with the last by variable fastest: sizes 2 and 3 visit (0,0),
        // (0,1), (0,2), (1,0) and so on. Combinations without observations are visited too. With
        // no by variables i starts at -1, so the body runs exactly once.
        int i = s.nby - 1;
        for (; i >= 0; --i) {
            if (++idx[static_cast<size_t>(i)] < static_cast<int32_t>(s.d[D_BY1 + i].values.size())) break;
            idx[static_cast<size_t>(i)] = 0;
        }
        if (i < 0) return 0;
    }
}

// Builds a lookup key in the layout index_values stored. Unused positions must stay 0 there and
// here, or the lookups would miss.
std::vector<int32_t> key_of(const tstate& s, int32_t r, int32_t c, int32_t sc, const std::vector<int32_t>& by)
{
    std::vector<int32_t> k(7, 0);
    k[0] = r;
    k[1] = c;
    k[2] = sc;
    for (int i = 0; i < s.nby; ++i) k[static_cast<size_t>(3 + i)] = by[static_cast<size_t>(i)];
    return k;
}

// One key variable: the cell variables themselves form the columns, split into panels when they do
// not all fit.
int32_t td_one_var(tstate& s)
{
    const int L = set_linesize;
    int widest_title = 0;
    for (int c = 0; c < s.ncell; ++c) widest_title = std::max(widest_title, cols(var_title(s.d[D_CELL1 + c].var, 20)));
    // Whether all cell variables fit in one panel. The stub, blank, bar and blank take sw + 3, the
    // first cell cw, and each further one cw + csep: with L 80, sw 9, cw 10 and csep 1, 58 / 11 +
    // 1 gives 6 columns.
    auto fits = [&](int cw, int csep) { return (L - 3 - cw - s.sw) / (cw + csep) + 1 >= s.ncell; };
    if (!s.cw_given) {
        const int autocw = s.cw;
        // Prefers cells of 10 to 20 columns with room for the titles. If that breaks the single
        // panel but the data's own width does not, it restarts from the data width and grows while
        // one panel still holds.
        int cw = std::min(20, std::max({10, autocw, widest_title}));
        if (!fits(cw, s.csep) && fits(autocw, s.csep)) {
            cw = autocw;
            while (cw + 1 <= 20 && fits(cw + 1, s.csep)) ++cw;
        }
        s.cw = cw;
    }
    if (!s.csep_given && fits(s.cw, s.csep)) s.csep = fits(s.cw, 2) ? 2 : 1;
    // At least one column per panel even on a very narrow line, because the loop below advances by
    // this amount.
    const int per = std::max(1, (L - s.cw - s.sw - 3) / (s.cw + s.csep) + 1);
    const std::vector<std::string> st = wrap_words(stub_title(s), s.sw);
    const std::vector<int64_t>& rows = s.d[D_ROW].values;
    for (int first = 0; first < s.ncell; first += per) {
        const int last = std::min(s.ncell, first + per);
        const int len = s.cw + (last - first - 1) * (s.cw + s.csep) + 1;
        if (out_newline()) return 1;
        rule(s, 1, len);
        int ln = 0;
        for (size_t i = 0; i < st.size(); ++i) {
            out_ovtx("{txt}");
            stub_lines(s, st, static_cast<int>(st.size()), &ln);
            // The column titles share the last line of the stub title.
            if (i + 1 == st.size()) {
                out_text(" ");
                for (int c = first; c < last; ++c) {
                    if (c > first) out_spaces(s.csep);
                    put(var_title(s.d[D_CELL1 + c].var, s.cw), s.cw, s.center);
                }
            }
            if (out_newline()) return 1;
        }
        rule(s, 2, len);
        const int32_t rc = by_groups(s, len, [&](const std::vector<int32_t>& by) -> int32_t {
            for (size_t r = 0; r < rows.size(); ++r) {
                const int64_t obs = find_obs(s, key_of(s, static_cast<int32_t>(r), 0, 0, by));
                if (s.concise) {
                    bool empty = true;
                    // Emptiness is judged on this panel's cells alone, so a row dropped here can
                    // still appear in another panel.
                    for (int c = first; c < last && empty; ++c) empty = cell_empty(s, obs, c);
                    if (empty) continue;
                }
                if (is_total_row(s, rows[r])) {
                    out_spaces(s.sw + 1);
                    out_ovtx("{txt}{c |}");
                    if (out_newline()) return 1;
                }
                out_ovtx("{txt}");
                row_stub(s, rows[r]);
                out_ovtx("{res}");
                for (int c = first; c < last; ++c) {
                    if (c > first) out_spaces(s.csep);
                    show_cell(s, obs, c);
                }
                out_ovtx("{txt}");
                if (out_newline()) return 1;
            }
            return 0;
        });
        if (rc) return rc;
        rule(s, 3, len);
    }
    return 0;
}

// The shape of a two- or three-variable table: how many columns and
// supercolumns it has, and how many of them fit across the line.
struct td_shape {
    // The line size; s below must be set before the two functions are called, since they read the
    // cell width through it.
    int L = 0;
    bool super = false;
    int ncol = 0, nsup = 1;
    const tstate* s = nullptr;
    int cols_per(int sw, int csep) const { return (L - sw - s->cw - 3) / (s->cw + csep) + 1; }
    int blocks_per(int sw, int csep, int scsep) const
    {
        // Counts whole blocks, up to nsup. With L 80, sw 9, cw 10, csep 1, scsep 2 and two
        // columns, b blocks need 10 + 23b, so 3 blocks take 79. It returns 0 when not even one
        // fits, which the caller raises to 1.
        int b = 0;
        while (b < nsup && sw - scsep + 3 + (b + 1) * (scsep + s->cw + (s->cw + csep) * (ncol - 1)) <= L) ++b;
        return b;
    }
};

// The separator and stub widths not given, each as wide as fits the most
// columns (or blocks of supercolumns) across the line.
void fit_separators(tstate& s, const td_shape& sh)
{
    if (!sh.super) {
        // A wider gap is taken only when it costs no column. Gaps are settled before the stub, so
        // the stub grows only into space that is left over.
        if (!s.csep_given) s.csep = sh.cols_per(s.sw, 2) >= sh.cols_per(s.sw, 1) ? 2 : 1;
        if (!s.sw_given)
            while (s.sw < 9 && sh.cols_per(s.sw + 1, s.csep) >= sh.cols_per(s.sw, s.csep)) ++s.sw;
    } else {
        if (!s.scsep_given) s.scsep = sh.blocks_per(s.sw, s.csep, 2) >= sh.blocks_per(s.sw, s.csep, 1) ? 2 : 1;
        if (!s.csep_given && sh.blocks_per(s.sw, 2, s.scsep) >= sh.blocks_per(s.sw, 1, s.scsep)) s.csep = 2;
        // Once columns are more than one apart, the block gap tries 4 and then 3, so that blocks
        // stay visibly further apart than the columns inside them.
        if (!s.scsep_given && s.csep > 1) {
            for (int t : {4, 3})
                if (sh.blocks_per(s.sw, s.csep, t) >= sh.blocks_per(s.sw, s.csep, s.scsep)) {
                    s.scsep = t;
                    break;
                }
        }
        if (!s.sw_given)
            while (s.sw < 9 && sh.blocks_per(s.sw + 1, s.csep, s.scsep) >= sh.blocks_per(s.sw, s.csep, s.scsep)) ++s.sw;
    }
}

// The heading lines of one panel: the column variable's title (with the
// supercolumn variable's) over the supercolumn values and column values.
int32_t panel_heading(const tstate& s, const td_shape& sh, const std::vector<std::string>& st, int first, int last, int len)
{
    const bool super = sh.super;
    const int ncol = sh.ncol;
    // Width of one block of supercolumns, without the gap between blocks.
    const int P = s.cw + (s.cw + s.csep) * (ncol - 1);
    const std::string title = super ? var_title(s.d[D_SUP].var, 320) + " and " + var_title(s.d[D_COL].var, 320)
                                    : var_title(s.d[D_COL].var, 320);
    // The title may use the whole panel except the blank after the bar, which len includes.
    const std::vector<std::string> tl = wrap_words(title, len - 1);
    const int extra = super ? 2 : 1;
    // Stub title and column headings are both bottom-aligned in the taller of the two. The last
    // one or two lines are reserved for the column values and, above them, the supercolumn values.
    const int lines = std::max(static_cast<int>(st.size()), static_cast<int>(tl.size()) + extra);
    if (out_newline()) return 1;
    rule(s, 1, len);
    int ln = 0;
    auto colheads = [&]() {
        for (int q = 0; q < ncol; ++q) {
            if (q > 0) out_spaces(s.csep);
            put(key_text(s, s.d[D_COL], s.d[D_COL].values[static_cast<size_t>(q)]), s.cw, s.center);
        }
    };
    for (int i = 0; i < lines; ++i) {
        out_ovtx("{txt}");
        stub_lines(s, st, lines, &ln);
        // Index into the title lines; it is negative on the blank lines above a title that is
        // shorter than the stub's.
        const int t = i - (lines - extra - static_cast<int>(tl.size()));
        if (i < lines - extra) {
            if (t >= 0) {
                const std::string& x = tl[static_cast<size_t>(t)];
                out_spaces((len - cols(x)) / 2);
                out_text(x.c_str());
            }
        } else if (super && i == lines - 2) {
            out_text(" ");
            for (int b = first; b < last; ++b) {
                if (b > first) out_spaces(s.scsep);
                std::string v = key_text(s, s.d[D_SUP], s.d[D_SUP].values[static_cast<size_t>(b)]);
                int R = P - cols(v);
                // A supercolumn value needs 4 spare columns, a dash and a blank on each side, so a
                // longer one is trimmed to make that room.
                if (R <= 3) {
                    if (P - 4 <= 0) {
                        v = v.substr(0, static_cast<size_t>(std::max(0, P)));
                        R = 2;
                    } else {
                        v = v.substr(0, static_cast<size_t>(P - 4));
                        R = 4;
                    }
                }
                // Spreads the spare columns as dashes around the value: in a 21-column block a
                // 4-column value leaves 17, printed as 8 dashes, blank, value, blank and 7 dashes.
                out_ovtxf("{hline %d} ", std::max(0, R - R / 2 - 1));
                out_text(v.c_str());
                out_ovtxf(" {hline %d}", std::max(0, R / 2 - 1));
            }
        } else {
            out_text(" ");
            if (super) {
                for (int b = first; b < last; ++b) {
                    if (b > first) out_spaces(s.scsep);
                    colheads();
                }
            } else {
                for (int q = first; q < last; ++q) {
                    if (q > first) out_spaces(s.csep);
                    put(key_text(s, s.d[D_COL], s.d[D_COL].values[static_cast<size_t>(q)]), s.cw, s.center);
                }
            }
        }
        if (out_newline()) return 1;
    }
    return 0;
}

// Two or three variables: columns (in blocks of supercolumns) with a line
// per cell variable.
int32_t multi_var(tstate& s)
{
    td_shape sh;
    sh.L = set_linesize;
    sh.super = s.d[D_SUP].var != 0;
    sh.ncol = static_cast<int>(s.d[D_COL].values.size());
    sh.nsup = sh.super ? static_cast<int>(s.d[D_SUP].values.size()) : 1;
    sh.s = &s;
    // Must come before the panel size and the stub title's wrapping, as both use the widths it
    // settles.
    fit_separators(s, sh);
    const bool super = sh.super;
    const int ncol = sh.ncol;
    const int nsup = sh.nsup;
    // The panels: ranges of columns (two variables) or of blocks.
    const int per = super ? std::max(1, sh.blocks_per(s.sw, s.csep, s.scsep)) : std::max(1, sh.cols_per(s.sw, s.csep));
    const int units = super ? nsup : ncol;
    const std::vector<std::string> st = wrap_words(stub_title(s), s.sw);
    const std::vector<int64_t>& rows = s.d[D_ROW].values;
    for (int first = 0; first < units; first += per) {
        const int last = std::min(units, first + per);
        const int n = last - first;
        // Body width of n units with the leading blank. For blocks, the gap after the last one is
        // taken off again: 3 blocks of 21 with gaps of 2 give 23 * 3 - 2 + 1 = 68.
        const int len = super ? (s.cw + s.scsep + (s.cw + s.csep) * (ncol - 1)) * n - s.scsep + 1
                              : s.cw + (n - 1) * (s.cw + s.csep) + 1;
        if (int32_t rc = panel_heading(s, sh, st, first, last, len)) return rc;
        rule(s, 2, len);
        const int32_t rc = by_groups(s, len, [&](const std::vector<int32_t>& by) -> int32_t {
            // the (column, supercolumn) pairs of the panel
            std::vector<std::pair<int32_t, int32_t>> cells;
            if (super) {
                for (int b = first; b < last; ++b)
                    for (int q = 0; q < ncol; ++q) cells.push_back({q, b});
            } else {
                for (int q = first; q < last; ++q) cells.push_back({q, 0});
            }
            // The rows to print are gathered first, so that the blank line between rows can be
            // left out after the last one shown.
            std::vector<size_t> shown;
            for (size_t r = 0; r < rows.size(); ++r) {
                if (s.concise) {
                    bool empty = true;
                    for (const auto& [q, b] : cells)
                        for (int c = 0; c < s.ncell && empty; ++c)
                            empty = cell_empty(s, find_obs(s, key_of(s, static_cast<int32_t>(r), q, b, by)), c);
                    if (empty) continue;
                }
                shown.push_back(r);
            }
            for (size_t k = 0; k < shown.size(); ++k) {
                const size_t r = shown[k];
                // With one cell variable, only the total row gets a blank line before it. With
                // several, blank lines already separate all shown rows, so none is added here.
                if (s.ncell == 1 && is_total_row(s, rows[r])) {
                    out_spaces(s.sw + 1);
                    out_ovtx("{txt}{c |}");
                    if (out_newline()) return 1;
                }
                for (int c = 0; c < s.ncell; ++c) {
                    out_ovtx("{txt}");
                    // Only the first cell variable's line carries the row value; the others
                    // continue the same row under a blank stub.
                    if (c == 0) {
                        row_stub(s, rows[r]);
                    } else {
                        out_spaces(s.sw + 1);
                        out_ovtx("{c |} ");
                    }
                    out_ovtx("{res}");
                    for (size_t i = 0; i < cells.size(); ++i) {
                        // Column 0 starts a new block, so the wider gap goes in front of it.
                        if (i > 0) out_spaces(super && cells[i].first == 0 ? s.scsep : s.csep);
                        show_cell(s, find_obs(s, key_of(s, static_cast<int32_t>(r), cells[i].first, cells[i].second, by)), c);
                    }
                    out_ovtx("{txt}");
                    if (out_newline()) return 1;
                }
                if (s.ncell > 1 && k + 1 < shown.size()) {
                    out_spaces(s.sw + 1);
                    out_ovtx("{txt}{c |}");
                    if (out_newline()) return 1;
                }
            }
            return 0;
        });
        if (rc) return rc;
        rule(s, 3, len);
    }
    return 0;
}

// Each key variable's distinct values in the sample, in display order (at
// most POOL of them in all), each observation's value indexes, and the
// first observation of each combination.
int32_t index_values(tstate& s)
{
    int pool = 0;
    for (int i = 0; i < D_CELL1; ++i) {
        tdim& d = s.d[i];
        if (!d.var) continue;
        for (size_t k = 0; k < s.sample.size(); ++k) {
            const int64_t obs = s.sample[k];
            // Finds the first stored value that does not sort before this one; inserting there
            // keeps the list sorted. The sample is read in order, so the observation kept is the
            // first with that value.
            auto it = std::lower_bound(d.values.begin(), d.values.end(), obs,
                                       [&](int64_t stored, int64_t x) { return compare(s, d, x, stored) > 0; });
            if (it == d.values.end() || compare(s, d, obs, *it) != 0) {
                if (++pool > POOL) return err_rc(134);
                it = d.values.insert(it, obs);
            }
        }
        util_poll_tick();
        // A user break is checked once per key variable, after its pass over the sample.
        if (break_flag) return 1;
    }
    // Each observation's value indexes, and the first observation of each
    // combination.
    std::vector<int32_t> key(7, 0);
    // This needs a second pass: a later insertion shifts the indexes of the values after it, so
    // they are final only when the lists are complete.
    for (const int64_t obs : s.sample) {
        for (int i = 0; i < D_CELL1; ++i) {
            const tdim& d = s.d[i];
            if (!d.var) continue;
            auto it = std::lower_bound(d.values.begin(), d.values.end(), obs,
                                       [&](int64_t stored, int64_t x) { return compare(s, d, x, stored) > 0; });
            key[static_cast<size_t>(i)] = static_cast<int32_t>(it - d.values.begin());
        }
        // Keeps the existing entry, so later observations with the same combination of keys are
        // ignored by the table.
        s.first_obs.try_emplace(key, obs);
    }
    return 0;
}

// A table too wide for its supercolumns shows them as the last by()
// variable instead.
int32_t move_super_to_by(tstate& s)
{
    out_ovtxf("{txt}note: table too wide, %s moved to by()\n", td_name_of(s.d[D_SUP].var));
    // With four by variables the next slot would already be the first cell variable's.
    if (s.nby >= 4) {
        out_level_scope lv(OUT_ERROR);
        out_text("too many by() variables\n");
        return 103;
    }
    // The supercolumn's values become the last by() variable's.
    s.d[D_BY1 + s.nby] = s.d[D_SUP];
    s.d[D_SUP] = tdim{};
    std::map<std::vector<int32_t>, int64_t> moved;
    for (auto& [k, v] : s.first_obs) {
        std::vector<int32_t> k2 = k;
        // Uses the old nby, which is why the count is raised only at the end. That position was 0
        // in every key until now, so moving the index cannot make two keys collide.
        k2[static_cast<size_t>(3 + s.nby)] = k[2];
        k2[2] = 0;
        moved.try_emplace(k2, v);
    }
    s.first_obs = std::move(moved);
    ++s.nby;
    return 0;
}

// Reads one width option. An absent option or one out of range leaves out and given untouched, so
// the automatic fitting still applies where nothing was typed.
int32_t width_option(syn_block* b, const char* name, int min, int lo, int hi, int* out, bool* given)
{
    const int32_t v = syn_opt_int(b, name, min, *out);
    if (!b->last_found) return 0;
    // The message names the option in full, as typed in the help.
    if (int32_t rc = syn_check_range(name, v, lo, hi)) return rc;
    *out = v;
    *given = true;
    return 0;
}

}  // namespace

int32_t cmd_tabdisp(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    syn_cmd_spec_apply(b, line_spec);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    if (b->vl_n > 3) return err_rc(103);
    tstate s;
    // A list that cannot be read, or that is too long, is left for the
    // leftover check to report as incorrectly specified.
    int32_t cv[5], bv[4];
    const int nc = syn_opt_varlist(b, "cellvar", 1, cv, 5);
    // Has to be saved at once, because the next option lookup sets last_found again.
    const bool c_found = b->last_found != 0;
    const int nb = syn_opt_varlist(b, "by", 2, bv, 4);
    if (int32_t rc = width_option(b, "stubwidth", 5, 4, 40, &s.sw, &s.sw_given)) return rc;
    if (int32_t rc = width_option(b, "cellwidth", 5, 4, 20, &s.cw, &s.cw_given)) return rc;
    if (int32_t rc = width_option(b, "csepwidth", 4, 1, 10, &s.csep, &s.csep_given)) return rc;
    if (int32_t rc = width_option(b, "scsepwidth", 5, 1, 10, &s.scsep, &s.scsep_given)) return rc;
    s.center = syn_opt_onoff(b, "center", 3, 0) == 1;
    s.left = syn_opt_onoff(b, "left", 1, 0) == 1;
    s.totals = syn_opt_onoff(b, "totals", 1, 0) == 1;
    char cfmt[FMT_TEXT_MAX + 8] = "";
    syn_opt_string(b, "format", 1, cfmt, sizeof cfmt);
    if (b->last_found && syn_fmt_parse(cfmt, FMT_ALLOW_NUMERIC, nullptr) != 0) return err_rc(120);
    s.missing = syn_opt_onoff(b, "missing", 1, 0) == 1;
    s.concise = syn_opt_onoff(b, "concise", 3, 0) == 1;
    s.dotz = syn_opt_onoff(b, "dotz", 4, 0) == 1;
    // Comes before nc is used, so that an unreadable cellvar list ends the command here instead of
    // reaching the slots below.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!c_found) return err_required("cellvar()");

    // The variables after the command fill row, column and supercolumn in that order.
    for (int i = 0; i < b->vl_n; ++i) s.d[D_ROW + i].var = static_cast<uint32_t>(b->vl_vr[i]);
    s.nby = nb > 0 ? nb : 0;
    for (int i = 0; i < s.nby; ++i) s.d[D_BY1 + i].var = static_cast<uint32_t>(bv[i]);
    s.ncell = nc;
    for (int i = 0; i < nc; ++i) s.d[D_CELL1 + i].var = static_cast<uint32_t>(cv[i]);
    for (tdim& d : s.d) {
        if (!d.var) continue;
        const uint16_t t = ds_typ[d.var - 1];
        d.is_strl = t == ST_STRL;
        d.is_str = ds_is_string(t);
        if (!d.is_str) d.set = vl_find(ds_lbl + static_cast<size_t>(d.var - 1) * DS_NAME_SIZE);
    }
    // Formats: key variables in the stub width, cells in the cell width,
    // each at least as wide as the formats it holds.
    int sw = s.sw, cw = s.cw;
    // These local widths only decide how far formats are narrowed; the printed widths come from
    // the data further down. The row and by variables count here because they share the stub.
    if (!s.sw_given)
        for (int i : {static_cast<int>(D_ROW), 3, 4, 5, 6})
            if (s.d[i].var && !s.d[i].is_str)
                sw = std::min(40, std::max(sw, fmt_width(ds_fmt + static_cast<size_t>(s.d[i].var - 1) * DS_FMT_SIZE)));
    if (!s.cw_given) {
        for (int c = 0; c < nc; ++c)
            if (!s.d[D_CELL1 + c].is_str)
                cw = std::min(20, std::max(cw, fmt_width(ds_fmt + static_cast<size_t>(cv[c] - 1) * DS_FMT_SIZE)));
        if (cfmt[0]) cw = std::max(cw, std::min(20, fmt_width(cfmt)));
    }
    for (int i = 0; i < D_CELL1; ++i) dim_format(s.d[i], sw, nullptr);
    for (int i = D_CELL1; i < N_DIMS; ++i) dim_format(s.d[i], cw, cfmt);

    // Collected in ascending order, which is what makes "first observation" mean the lowest
    // numbered one.
    for (int64_t obs = b->in_first; obs <= b->in_last; ++obs)
        if (!b->has_if || util_if_true_in(b, obs)) s.sample.push_back(obs);
    if (s.sample.empty()) return stat_no_obs();
    if (int32_t rc = index_values(s)) return rc;
    // Widths from the data.
    int widest = 0, widest_col = 0, widest_stub = 0;
    // Measures the whole sample, including observations that no cell will show.
    for (int64_t obs : s.sample)
        for (int c = 0; c < nc; ++c) {
            std::string t;
            if (value_text(s, s.d[D_CELL1 + c], obs, false, &t)) widest = std::max(widest, cols(t));
        }
    // Column values are printed in cell width, so they count towards the cells; row and by values
    // count towards the stub.
    for (int64_t obs : s.d[D_COL].values) widest_col = std::max(widest_col, cols(key_text(s, s.d[D_COL], obs)));
    for (int i : {static_cast<int>(D_ROW), 3, 4, 5, 6})
        for (int64_t obs : s.d[i].values) widest_stub = std::max(widest_stub, cols(key_text(s, s.d[i], obs)));
    s.widest_cell = widest;
    const int auto_cw = std::clamp(std::max(widest, widest_col), 4, 20);
    const int auto_sw = std::clamp(widest_stub, 4, 40);
    if (!s.cw_given) s.cw = auto_cw;
    // A stub narrower than 9 is allowed only in the column layout below, where fit_separators
    // widens it again if that costs no column or block.
    if (!s.sw_given) s.sw = std::max(9, auto_sw);
    int32_t rc;
    if (s.d[D_COL].var == 0) {
        if (!s.sw_given) s.sw = std::max(9, auto_sw);
        rc = td_one_var(s);
    } else {
        if (!s.sw_given) s.sw = auto_sw;
        if (s.d[D_SUP].var) {
            const int ncol = static_cast<int>(s.d[D_COL].values.size());
            // Line width needed for a single block. With sw 9, cw 10, csep 1, scsep 2 and 8
            // columns that is 10 + 89 = 99, too wide for an 80-column line, so the supercolumn
            // becomes a by variable and the columns can then be split into panels.
            const int need = s.sw - s.scsep + 3 + (s.scsep + s.cw + (s.cw + s.csep) * (ncol - 1));
            if (need > set_linesize)
                if (int32_t mrc = move_super_to_by(s)) return mrc;
        }
        rc = multi_var(s);
    }
    if (rc == 0 && s.strl_rc) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{p 4 4 2}\n");
        out_text("Note: An error occurred while the table was\n");
        out_text("being constructed or displayed.  One or more\n");
        out_text("cells in the displayed table may contain\n");
        out_text("incorrect values.  Details on the error that\n");
        out_text("occurred may appear mid-table.\n");
        out_ovtx("{p_end}\n");
        return s.strl_rc;
    }
    return rc;
}
