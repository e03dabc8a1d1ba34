// The stripe display commands (_ms_element_info, _ms_display,
// _ms_eq_display, _msdebug) and the small support commands margin and
// _post_fvinfo.
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes_labelfit.h"
#include "matrix/stripes/stripes_params.h"
#include "matrix/cmd/opts/opts_table.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "matrix/stripes/stripes.h"

namespace {

// Prints the reason at error level and hands back 125, so a caller can report and leave in one
// return statement.
int32_t option_invalid(const char* option, const char* why)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtxf("option %s invalid; \n%s\n", option, why);
    return 125;
}

// Posts a wrapped text as macros: the first line under the key itself, later lines under the key
// plus a number. The k_ scalar counts the continuation lines, not all lines: three lines for
// "level" give r(level), r(level1), r(level2) and r(k_level) = 2.
int32_t post_lines(const char* key, const ms_lines& lines, bool count_missing)
{
    if (lines.empty()) {
        // Missing is posted instead of 0 because 0 already stands for a text that fits on one
        // line.
        if (count_missing) res_r_post_scalar((std::string("k_") + key).c_str(), RES_ORDINARY, MV_SYS);
        return 0;
    }
    res_r_post_macro(key, lines[0].c_str(), RES_ORDINARY);
    for (size_t k = 1; k < lines.size(); ++k)
        res_r_post_macro((key + std::to_string(k)).c_str(), lines[k].c_str(), RES_ORDINARY);
    res_r_post_scalar((std::string("k_") + key).c_str(), RES_ORDINARY, static_cast<double>(lines.size() - 1));
    return 0;
}

// Turns a described element into r() results. It clears r() first, so anything a caller adds, such
// as r(output), has to be posted after this call.
void post_element_info(const ms_einfo& e)
{
    res_r_clear();
    res_r_post_scalar("skip", RES_ORDINARY, e.skip ? 1 : 0);
    res_r_post_scalar("first", RES_ORDINARY, e.first ? 1 : 0);
    if (!e.term.empty()) {
        res_r_post_macro("term", e.term[0].c_str(), RES_ORDINARY);
        for (size_t k = 1; k < e.term.size(); ++k)
            res_r_post_macro(("term" + std::to_string(k)).c_str(), e.term[k].c_str(), RES_ORDINARY);
    }
    // An empty term and a one-line term both give 0 here, unlike the operator and level counts;
    // only the presence of r(term) tells the two apart.
    res_r_post_scalar("k_term", RES_ORDINARY, e.term.empty() ? 0 : static_cast<double>(e.term.size() - 1));
    post_lines("operator", e.op, true);
    res_r_post_scalar("k", RES_ORDINARY, e.levels);
    // Without levels the level lines are ignored and only a missing count is posted.
    if (e.levels != 0) post_lines("level", e.level, true);
    else res_r_post_scalar("k_level", RES_ORDINARY, MV_SYS);
    // At most one note is posted, and the order decides: an element that is both base and omitted
    // reads "(base)".
    if (e.base) res_r_post_macro("note", "(base)", RES_ORDINARY);
    else if (e.empty) res_r_post_macro("note", "(empty)", RES_ORDINARY);
    else if (e.omitted) res_r_post_macro("note", "(omitted)", RES_ORDINARY);
    // Kinds 4 and 5 are both reported as interactions and alone carry r(fullfactorial); a kind not
    // listed leaves r(type) unset.
    switch (e.kind) {
    case 2: res_r_post_macro("type", "factor", RES_ORDINARY); break;
    case 3: res_r_post_macro("type", "latent", RES_ORDINARY); break;
    case 4:
    case 5:
        res_r_post_macro("type", "interaction", RES_ORDINARY);
        res_r_post_scalar("fullfactorial", RES_ORDINARY, e.fullfactorial ? 1 : 0);
        break;
    case 0: res_r_post_macro("type", "variable", RES_ORDINARY); break;
    default: break;
    }
    // A statistic is posted only when it lies below MV_SYS, so a missing one leaves its r() name
    // absent instead of holding a missing value.
    if (e.b < MV_SYS) res_r_post_scalar("b", RES_ORDINARY, e.b);
    if (e.se < MV_SYS) res_r_post_scalar("se", RES_ORDINARY, e.se);
    if (e.beta < MV_SYS) res_r_post_scalar("beta", RES_ORDINARY, e.beta);
}

// Common body of _ms_element_info and _ms_display: both describe one element and post it, and with
// display set the element is also printed and r(output) tells whether it was. Options are taken
// out of the parsed block one by one, and syn_opts_leftover then refuses what remains, so a new
// option must be read before that call.
int32_t element_command(cmd_ctx& ctx, bool display)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    // The default 0 marks an option that was not given. It is tested only after the stripe and the
    // equation are resolved, so their errors are reported first.
    const int32_t element = syn_opt_int(&b, "element", 2, 0);
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    ms_table_opts topts;
    ms_disp_opts dopts;
    if (int32_t rc = ms_table_parse_opts(&b, &topts, display ? 1 : 0, 1)) return rc;
    if (int32_t rc = ms_disp_parse_opts(&b, &dopts, display ? 1 : 0, 0)) return rc;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (row && r.est) return ms_err_row_with_eb();
    ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    char eqtext[MS_EQ_MAX + 2] = "#1";
    syn_opt_string(&b, "equation", 2, eqtext, sizeof eqtext);
    // An empty equation() falls back to the first equation, just like leaving the option out.
    if (!eqtext[0]) strcpy(eqtext, "#1");
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (int32_t rc = ms_finish(s)) return rc;
    int32_t first = 0, end = 0;
    if (int32_t rc = ms_eq_span(s, eqtext, nullptr, &first, &end)) return rc;
    if (element == 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("option element() required\n");
        return 198;
    }
    if (element < 1) return option_invalid("element()", "value too small");
    if (element > end - first) return option_invalid("element()", "value too large");
    // The element number is one-based within its equation, while first and end are zero-based with
    // end excluded. For an equation with first 5 and end 8, elements 1 to 3 are accepted and
    // element 3 is position 7.
    const int32_t pos = first + element - 1;
    ms_einfo e;
    if (ms_einfo_init(&e)) return err_rc(950);
    // Releases the element's description on every return from here on. It is declared after the
    // init check, so a failed init does not reach it.
    struct freer {
        ms_einfo& e;
        ~freer() { ms_einfo_free(&e); }
    } f{e};
    dopts.element_info = display ? 0 : 1;
    // The first row is the equation's first element, not the stripe's.
    if (display) dopts.not_first_row = element != 1 ? 1 : 0;
    if (int32_t rc = ms_elem_describe(&e, display ? &topts : nullptr, &dopts, s, first, pos)) return rc;
    post_element_info(e);
    if (!display) return 0;
    // The constant is not printed unless the display options ask for it; r() still describes it,
    // with r(output) = 0.
    if (!dopts.constant && !e.term.empty() && e.term[0] == "_cons") {
        res_r_post_scalar("output", RES_ORDINARY, 0);
        return 0;
    }
    const bool shown = ms_einfo_shown(&e, &topts) != 0;
    if (shown) ms_einfo_display(&e, &topts, &dopts);
    res_r_post_scalar("output", RES_ORDINARY, shown ? 1 : 0);
    return break_flag;
}

}  // namespace

int32_t cmd__ms_element_info(cmd_ctx& ctx) { return element_command(ctx, false); }
int32_t cmd__ms_display(cmd_ctx& ctx) { return element_command(ctx, true); }

// ---- _ms_eq_display --------------------------------------------------------------------------

int32_t cmd__ms_eq_display(cmd_ctx& ctx)
{
    // Prints an equation's name as the label cell of a table row and posts it. A name that reads
    // as a parameter form may be wrapped over several lines; another name is cut to one line by
    // ms_abbrev. Both paths post r(eq), the lines as r(eq1) onwards, their number in r(k), and
    // r(output).
    syn_block& b = ctx.syn;
    tok_cursor oc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    ms_disp_opts o;
    if (int32_t rc = ms_disp_parse_opts(&b, &o, 0, 0)) return rc;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (row && r.est) return ms_err_row_with_eb();
    const ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    const int32_t eq = syn_opt_int(&b, "equation", 2, 0);
    // Equations count from 1, so an absent equation(), read as 0, is refused here with the same
    // message as a number that is too large.
    if (eq < 1 || eq > ms_neq(s)) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid equation number\n");
        return 111;
    }
    const bool astext = syn_opt_find(&b, &oc, "astext", 6, 0) > 0;
    const bool aux = syn_opt_find(&b, &oc, "aux", 3, 0) > 0;
    const bool diparm = syn_opt_find(&b, &oc, "diparm", 5, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // Earlier r() results survive a refused option or equation number, since clearing waits until
    // those checks have passed.
    res_r_clear();
    int32_t first = 0, end = 0;
    if (int32_t rc = ms_eq_range(s, eq, 1, &first, &end)) return rc;
    char name[MS_EQ_MAX + 1] = "", label[MS_EQ_MAX + 1] = "";
    // For an equation without elements both texts stay empty, and the name is shown as "_".
    if (end > first) {
        ms_get_eqname(s, first, name, sizeof name);
        ms_elem_text(s, first, 1, 0, 0, 0, label, sizeof label);
    }
    std::string shown = name[0] ? name : "_";
    std::string lab = strcmp(label, "_") == 0 ? "" : label;
    // For aux and diparm a leading label is cut off the name together with one underscore after
    // it: name "abc_x" with label "abc" is shown as "x", and "abc" goes to r(eqprefix). The label
    // must be strictly shorter, so a name equal to its label stays whole.
    if ((aux || diparm) && !lab.empty() && lab.size() < shown.size() && shown.compare(0, lab.size(), lab) == 0) {
        shown = shown.substr(lab.size());
        if (!shown.empty() && shown[0] == '_') shown.erase(0, 1);
        res_r_post_macro("eqprefix", lab.c_str(), RES_ORDINARY);
    }
    // r(eq) holds the name after the prefix is removed but before any wrapping, abbreviation or
    // slash.
    res_r_post_macro("eq", shown.c_str(), RES_ORDINARY);
    const char* markup = (aux || diparm || astext) ? "{txt}" : "{res}";
    auto spec = std::make_unique<ms_spec>();
    int32_t ptype = 0;
    // A nonzero result means the name was read as a parameter form, the reverse of ms_parse_spec
    // below, where 0 is success.
    if (ms_param_text_spec(shown.c_str(), spec.get(), &ptype) != 0) {
        int32_t nlevel = spec->n_factor;
        for (int32_t j = 0; j < spec->n_latent; ++j) nlevel += spec->latent[j].n_levels;
        const int w = o.width + (nlevel > 0 ? 1 : 0);
        ms_lines lines;
        // The slash of an aux name takes one column, so the label is first fitted to one column
        // less: with w = 12, 11 columns of text plus "/".
        if (int32_t rc = ms_eq_param_label(spec.get(), aux ? w - 1 : w, ptype, &lines)) return rc;
        if (aux && !lines.empty()) lines[0] = "/" + lines[0];
        // A label that needs two or more lines drops the slash and is fitted again to the full
        // width, so a slash appears on one-line labels only.
        if (aux && lines.size() >= 2) {
            lines.clear();
            if (int32_t rc = ms_eq_param_label(spec.get(), w, ptype, &lines)) return rc;
        }
        const int32_t k = static_cast<int32_t>(lines.size());
        for (int32_t i = 0; i < k; ++i) {
            const std::string& l = lines[static_cast<size_t>(i)];
            if (o.indent > 0) out_ovtxf("{space %d}", o.indent);
            if (o.v0bar) out_ovtx("{c |} ");
            // The label column is one wider than the label width, its last
            // column the blank before the bar; lines of a form with levels
            // may use it when they end in ")" or ",".
            if (nlevel > 0) {
                // Both cases fill the same columns. With a width of 12, a line ending in ")" or
                // "," is right-aligned in 13 columns, and another line in 12 followed by a blank.
                const bool closed = !l.empty() && (l.back() == ')' || l.back() == ',');
                out_ovtxf("%s%*s%s", markup, o.width + (closed ? 1 : 0), l.c_str(), closed ? "" : " ");
            } else if (aux || diparm) {
                out_ovtxf("%s%*s ", markup, o.width, l.c_str());
            } else {
                out_ovtxf("%s%-*s", markup, o.width + 1, l.c_str());
            }
            // A line that is not the last closes its row with empty cells for the extra columns
            // and a newline. The last line stays open, so the output that follows continues on its
            // row.
            if (i + 1 < k) {
                out_ovtx("{txt}{c |}");
                for (int32_t c = 0; c < o.nextra; ++c) out_ovtxf("{space %d}{c |}", o.wextra);
                out_text("\n");
            } else {
                out_ovtx(o.vbar ? "{txt}{c |}" : " ");
            }
            // The stored line includes the slash, but not the padding or the markup.
            res_r_post_macro(("eq" + std::to_string(i + 1)).c_str(), l.c_str(), RES_ORDINARY);
        }
        res_r_post_scalar("k", RES_ORDINARY, k);
        res_r_post_scalar("output", RES_ORDINARY, 1);
        return break_flag;
    }
    // A name with level parts (2.a, 1.a#2.b) reads as a coefficient label:
    // left-aligned, never behind "/".
    int32_t nlevel = 0;
    // The spec was already passed to ms_param_text_spec, so it is initialised again before the
    // second parse.
    ms_spec_init(spec.get());
    // A name that fails to parse is not an error here; nlevel stays 0 and the name is treated as
    // plain text.
    if (ms_parse_spec(nullptr, spec.get(), shown.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1) == 0) {
        nlevel = spec->n_factor;
        for (int32_t j = 0; j < spec->n_latent; ++j) nlevel += spec->latent[j].n_levels;
    }
    const bool slash = aux && nlevel == 0;
    const int w = o.width - (slash ? 1 : 0);
    // The column for the slash is set aside before abbreviating, so "/" and the text together
    // still fit the label width.
    std::string text = ms_abbrev(shown, w);
    if (o.indent > 0) out_ovtxf("{space %d}", o.indent);
    if (o.v0bar) out_ovtx("{c |} ");
    // Plain aux and diparm names are right-aligned with a blank behind them, the others
    // left-aligned; either way the cell is one column wider than the label width, which keeps the
    // bar in line.
    if ((aux || diparm) && nlevel == 0) {
        const std::string t = (slash ? "/" : "") + text;
        out_ovtxf("%s%*s ", markup, o.width, t.c_str());
    } else {
        out_ovtxf("%s%-*s", markup, o.width + 1, text.c_str());
    }
    out_ovtx(o.vbar ? "{txt}{c |}" : " ");
    res_r_post_macro("eq1", ((slash ? "/" : "") + text).c_str(), RES_ORDINARY);
    res_r_post_scalar("k", RES_ORDINARY, 1);
    res_r_post_scalar("output", RES_ORDINARY, 1);
    return break_flag;
}

// ---- _msdebug --------------------------------------------------------------------------------

int32_t cmd__msdebug(cmd_ctx& ctx)
{
    // Takes a matrix name and a letter, then dumps the stripes that the letter selects. The letter
    // is case-sensitive: "E" means the single coefficient stripe, while "e", "r" and "u" mean a
    // row and a column stripe, dumped in that order.
    const std::string name = tok_next(&ctx.cur, tok_delims_std);
    if (name.size() > 129) return err_rc(198);
    const std::string letter = tok_next(&ctx.cur, tok_delims_std);
    int32_t kinds[2] = {0, 0};
    int n = 2;
    if (letter == "E") {
        kinds[0] = RES_K_EST_STRIPE;
        n = 1;
    } else if (letter == "e") {
        kinds[0] = RES_K_E_ROWS;
        kinds[1] = RES_K_E_COLS;
    } else if (letter == "r") {
        kinds[0] = RES_K_R_ROWS;
        kinds[1] = RES_K_R_COLS;
    } else if (letter == "u") {
        kinds[0] = mat_rowstripe_kind(OBJ_MATRIX);
        kinds[1] = mat_colstripe_kind(OBJ_MATRIX);
    } else {
        return err_rc(198);
    }
    for (int k = 0; k < n; ++k) {
        // A stripe that does not exist is reported in the dump and is no error: its name and type
        // lines still follow, and the command returns 0.
        const ms_stripe* s = ms_find(name.c_str(), kinds[k]);
        if (s) ms_debug_dump(s, 0, ms_count(s));
        else out_text(" - matrix stripe not found");
        out_text("\n");
        out_ovtxf("matstripe: debug: name: %s\n", name.c_str());
        out_ovtxf("matstripe: debug: type: %d\n", kinds[k]);
    }
    return 0;
}

// ---- margin, _post_fvinfo --------------------------------------------------------------------

int32_t cmd_margin(cmd_ctx& ctx) { return ctx.run("margins", tok_rest(&ctx.cur)); }

// Copies the values of an ordinary square matrix into the estimation results under the name "H". A
// matrix without rows passes the checks, stores nothing and returns 0.
int32_t cmd__post_fvinfo(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    const std::string name = w;
    if (name.empty() || name == ",") return err_required("matrix name");
    if (name.size() >= 130) return err_rc(198);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    // mat_cur_kind is shared state that selects the kind of matrix being worked on. From here on
    // errors set rc instead of returning, so that the saved kind is put back at the end; an early
    // return would leave later commands with the wrong kind.
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_lookup(name.c_str(), &h);
    int32_t rc = 0;
    if (!h.object) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("matrix {bf}%s{sf} not found\n", name.c_str());
        rc = 111;
    } else if (h.rows != h.cols) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("matrix {bf}%s{sf} is not square\n", name.c_str());
        rc = 322;
    } else if (h.rows >= 1) {
        // The cast applies to the first factor, so the multiplication itself is done in size_t and
        // not in 32 bits.
        std::unique_ptr<double[]> x(new double[static_cast<size_t>(h.rows) * h.cols]);
        mat_copy_out(&h, x.get());
        mat_cur_kind = RES_K_EST;
        // The bounds are zero-based and inclusive: a 3 by 3 matrix is stored as rows 0 to 2 and
        // columns 0 to 2.
        if (!mat_store_block("H", MAT_DENSE, x.get(), h.cols, 0, h.rows - 1, 0, h.cols - 1)) rc = 950;
    }
    mat_cur_kind = saved;
    return rc;
}
