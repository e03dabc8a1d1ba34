/*
 * Prints a matrix as aligned text. mat_list reads the reference and the options and looks the
 * matrix up; for an e reference without a stored matrix it may have an estimation result built as
 * a scratch matrix, which it lists and drops. mat_list_matrix first collects the name parts and
 * cell texts to learn the widths, then writes the columns in panels that fit the line. Lookups
 * depend on the shared mat_cur_kind, which is set before them, and a pending break ends the
 * listing after the current row.
 */
#include "matrix/mat/mat_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/mat/mat_ref.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// The three parts of each element's name, as the listing prints them.
struct part_texts {
    // Each vector has one entry per row or column, empty where the part is absent. full_w is the
    // longest joined label, which can be shorter than the three widths added up, since the longest
    // equation and the longest name may belong to different elements.
    std::vector<std::string> eq, op, name;
    size_t eq_w = 0, op_w = 0, name_w = 0, full_w = 0;
};

// Equation "price", prefix "L" and name "gnp" give "price:L.gnp"; an empty part takes its
// separator with it.
std::string full_label(const std::string& eq, const std::string& op, const std::string& name)
{
    std::string t;
    if (!eq.empty()) t = eq + ":";
    if (!op.empty()) t += op + ".";
    return t + name;
}

void read_parts(const ms_stripe* s, int32_t n, bool with_names, part_texts* p)
{
    p->eq.assign(static_cast<size_t>(n), "");
    p->op.assign(static_cast<size_t>(n), "");
    p->name.assign(static_cast<size_t>(n), "");
    // Without names the vectors still hold n empty texts, so indexing them works, and the widths
    // stay 0, which leaves the row labels out.
    if (!with_names) return;
    for (int32_t i = 0; i < n; ++i) {
        const char *eq = "", *op = "", *name = "";
        bool error_term = false;
        // Elements beyond the stripe's count, or all of them when there is no stripe, keep empty
        // parts.
        if (s && i < ms_count(s)) {
            ms_elem_parts(s, i, &eq, &op, &name);
            const ms_elem* e = ms_elem_at(s, i);
            const ms_namerec* r = e ? ms_rec(s, e->namerec) : nullptr;
            error_term = r && r->kind == MS_TERM_ERROR;
        }
        const size_t k = static_cast<size_t>(i);
        p->eq[k] = eq;
        // An e. form's prefix is its operators and e, as its text reads.
        p->op[k] = error_term ? std::string(op) + "e" : op;
        p->name[k] = name;
        p->eq_w = std::max(p->eq_w, p->eq[k].size());
        p->op_w = std::max(p->op_w, p->op[k].size());
        p->name_w = std::max(p->name_w, p->name[k].size());
        p->full_w = std::max(p->full_w, full_label(p->eq[k], p->op[k], p->name[k]).size());
    }
}

std::string trimmed(const char* t)
{
    std::string s = t;
    const size_t b = s.find_first_not_of(' ');
    // A text of blanks alone has no first character to cut from and becomes empty.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One line of column headers: lead blanks, then each column's text
// right-aligned in f after two blanks.
int32_t header_line(size_t lead, const std::vector<std::string>& texts, int32_t u, int32_t w, int f)
{
    out_level_scope lv(OUT_TEXT);
    out_spaces(static_cast<int>(lead));
    // The width pads a short text but does not cut a long one, so f must cover the widest text for
    // the columns to line up.
    for (int32_t j = u; j < w; ++j) out_textf("  %*s", f, texts[static_cast<size_t>(j)].c_str());
    return out_newline();
}

}  // namespace

int32_t mat_list_matrix(const char* name, int32_t kind, const char* shown, const mat_list_opts& o)
{
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    const int32_t R = h.rows, K = h.cols;

    part_texts rows, cols;
    read_parts(ms_find(name, mat_rowstripe_kind(kind)), R, o.names, &rows);
    read_parts(ms_find(name, mat_colstripe_kind(kind)), K, o.names, &cols);
    const size_t l = rows.full_w;

    // Every element rendered once: its text, blank for .z under nodotz.
    std::vector<std::string> cells(static_cast<size_t>(R) * static_cast<size_t>(K));
    size_t e = 0;
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < K; ++j) {
            const double x = mat_get(&h, i, j);
            // Only the exact value .z is blanked; other missing values still print. Trimming lets
            // the longest text actually shown set the column width, not the width of the format.
            std::string t = !o.dotz && x == MV_Z ? "" : trimmed(fmt_num(o.format, x));
            e = std::max(e, t.size());
            cells[static_cast<size_t>(i) * static_cast<size_t>(K) + static_cast<size_t>(j)] = std::move(t);
        }
    // The equation and prefix widths get one more for the colon or period appended to them below.
    const int f = static_cast<int>(std::max({e, cols.eq_w + 1, cols.name_w, cols.op_w + 1}));
    const int width = out_stream_width(out_current ? out_current : out_results);
    // Each column takes f plus two blanks, and the 1 leaves room for the header lines that are
    // shifted right. With a width of 80, labels of 5 and f of 9, 74 / 11 gives 6 columns. At least
    // one column is taken even when it is too wide, or the panel loop would not advance.
    const int per_panel = std::max(1, (width - static_cast<int>(l) - 1) / (f + 2));
    const bool symmetric = mat_is_symmetric(name, kind) != 0;
    // Set again so that the family does not depend on what the symmetry test left there.
    mat_cur_kind = kind;
    const bool half = o.half && symmetric;

    if (o.blank) out_newline();
    if (o.header) {
        out_level_scope lv(OUT_TEXT);
        out_textf("%s%s[%d,%d]", symmetric ? "symmetric " : "", shown, R, K);
        if (o.title && *o.title) out_textf(":  %s", o.title);
        out_newline();
    }
    // Without columns the heading is the whole listing.
    if (K == 0) return break_flag;

    // The colon after an equation and the period after a prefix stand one
    // column to the right of the names below them.
    std::vector<std::string> eq_texts(static_cast<size_t>(K)), op_texts(static_cast<size_t>(K));
    for (size_t j = 0; j < static_cast<size_t>(K); ++j) {
        if (!cols.eq[j].empty()) eq_texts[j] = cols.eq[j] + ":";
        if (!cols.op[j].empty()) op_texts[j] = cols.op[j] + ".";
    }
    for (int32_t u = 0; u < K; u += per_panel) {
        const int32_t w = std::min(K, u + per_panel);
        // Panels are parted by a blank line, except for a single row listed without names.
        if (u > 0 && (R > 1 || o.names)) out_newline();
        if (o.names) {
            auto any = [&](const std::vector<std::string>& v) {
                for (int32_t j = u; j < w; ++j)
                    if (!v[static_cast<size_t>(j)].empty()) return true;
                return false;
            };
            // A header line appears only if some column of this panel has that part, so panels of
            // one listing may differ in height.
            if (any(cols.eq)) header_line(l + 1, eq_texts, u, w, f);
            if (any(cols.op)) header_line(l + 1, op_texts, u, w, f);
            if (any(cols.name)) header_line(l, cols.name, u, w, f);
        }
        // In the lower triangle, rows above the panel's first column have nothing to show. With 8
        // columns and 6 to a panel, the second panel starts at row 6, which prints column 6 alone,
        // and row 7 prints columns 6 and 7.
        for (int32_t i = half ? u : 0; i < R; ++i) {
            const int32_t last = half ? std::min(i, w - 1) : w - 1;
            if (o.names && l > 0) {
                out_level_scope lv(OUT_TEXT);
                const size_t k = static_cast<size_t>(i);
                out_textf("%*s", static_cast<int>(l), full_label(rows.eq[k], rows.op[k], rows.name[k]).c_str());
            }
            {
                out_level_scope lv(OUT_RESULT);
                for (int32_t j = u; j <= last; ++j)
                    out_textf("  %*s", f, cells[static_cast<size_t>(i) * static_cast<size_t>(K) + static_cast<size_t>(j)].c_str());
            }
            out_newline();
            if (break_flag) return break_flag;
        }
    }
    return break_flag;
}

int16_t mat_list_request_version = 0;

int32_t mat_list(tok_cursor* cur, syn_block* b)
{
    char ref[MAT_REF_SIZE];
    if (int32_t rc = mat_ref_parse(cur, ref, 1)) return rc;

    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    mat_list_opts o;
    // The options struct keeps plain pointers into title and format, so both buffers have to live
    // until the listing is done.
    std::string title(5300, '\0');
    syn_opt_words(b, "title", 1, title.data(), static_cast<int>(title.size()), 1000);
    o.title = title.c_str();
    char format[FMT_TEXT_MAX + 2] = "";
    syn_opt_string(b, "format", 1, format, sizeof format);
    // Without a format option the default of mat_list_opts stays in force.
    if (b->last_found) {
        if (syn_fmt_parse(format, FMT_ALLOW_NUMERIC, nullptr)) return err_rc(120);
        o.format = format;
    }
    o.header = syn_opt_onoff(b, "header", 1, 1) != 0;
    o.names = syn_opt_onoff(b, "names", 1, 1) != 0;
    o.blank = syn_opt_onoff(b, "blank", 1, 1) != 0;
    o.half = syn_opt_onoff(b, "half", 2, 1) != 0;
    o.dotz = syn_opt_onoff(b, "dotz", 4, 1) != 0;
    // Comes after the last option has been read, since whatever is still in the block then counts
    // as an error.
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char shown[MAT_REF_SIZE + 16];
    mat_ref_text(shown, ref);
    const int32_t kind = mat_kind_of(ref[0]);
    const char* name = ref + 1;
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    // A stored matrix wins; the estimation names are tried only when the lookup finds nothing.
    if (h.object) return mat_list_matrix(name, kind, shown, o);
    if (ref[0] == 'e') {
        const int32_t version = std::max<int32_t>(set_version, mat_list_request_version);
        if (const char* internal = mat_est_internal_name_at(name, version)) {
            // The first letter of the name selects which result must exist: b, V, or C for any
            // other letter.
            if (mat_est_exists(kind, name[0] == 'b' ? 'b' : name[0] == 'V' ? 'V' : 'C')) {
                if (int32_t rc = mat_est_materialize(internal)) return rc;
                // The scratch matrix is an ordinary one (kind 9) but is listed under the reference
                // as typed. Its code is kept so that the drop also happens after a break.
                const int32_t rc = mat_list_matrix("<mat1>", 9, shown, o);
                mat_drop("<mat1>");
                return rc;
            }
        }
    }
    return mat_ref_not_found(ref);
}
