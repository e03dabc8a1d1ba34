// The stripe commands that read, mark and describe coefficient stripes:
// element parsing (_msparse, _ms_parse_parts), equation, operator,
// omission and empty-cell facts (_ms_eq_info, _ms_op_info, _ms_omit_info,
// _ms_empty_info), level information and omitted marks (_ms_build_info,
// _ms_setvalues, _ms_omit_unset, _ms_findomitted), and the shared
// reference decoder every stripe command uses.
#include <cmath>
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
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/fv_cmd.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_parts.h"

// ---- Shared helpers ---------------------------------------------------------------------------

int32_t ms_ref_kinds(const char* text, ms_ref* r)
{
    *r = ms_ref{};
    r->text = text;
    const size_t n = strlen(text);
    // Text whose second character is an open parenthesis is read as a reference to a stored
    // result, and a letter other than r or e gives 198. A name such as A or AB falls through to
    // the ordinary matrix case at the end.
    if (n >= 2 && text[1] == '(') {
        const char letter = text[0];
        std::string inner(text + 2);
        // The closing parenthesis is optional: both r(table) and r(table give the name table.
        if (!inner.empty() && inner.back() == ')') inner.pop_back();
        r->name = inner;
        if (letter == 'r') {
            r->est = false;
            r->mkind = RES_K_R_MATRIX;
            r->rkind = RES_K_R_ROWS;
            r->ckind = RES_K_R_COLS;
            return 0;
        }
        if (letter == 'e') {
            // The short and long spellings end up under one name, so e(b) and e(_b) both become
            // _b, and e(V) and e(VCE) both become VCE. This path leaves est and the three kinds at
            // their ms_ref defaults, while the other successful paths set est to false and fill in
            // all three.
            if (inner == "b" || inner == "_b" || inner == "V" || inner == "VCE") {
                r->name = inner == "b" ? "_b" : inner == "V" ? "VCE" : inner;
                return 0;
            }
            if (inner == "Cns") return err_rc(198);
            r->est = false;
            r->mkind = RES_K_E_MATRIX;
            r->rkind = RES_K_E_ROWS;
            r->ckind = RES_K_E_COLS;
            return 0;
        }
        return err_rc(198);
    }
    r->est = false;
    r->name = text;
    r->mkind = OBJ_MATRIX;
    r->rkind = mat_rowstripe_kind(OBJ_MATRIX);
    r->ckind = mat_colstripe_kind(OBJ_MATRIX);
    return 0;
}

// With an estimation reference the row argument has no effect, because one stripe labels the
// coefficient vector and both sides of the variance matrix. cmd__ms_findomitted compares the
// returned pointers to notice this sharing.
ms_stripe* ms_ref_stripe(const ms_ref& r, bool row)
{
    if (r.est) return ms_find("colnames", RES_K_EST_STRIPE);
    return ms_find(r.name.c_str(), row ? r.rkind : r.ckind);
}

std::string ms_ref_matrix_name(const ms_ref& r) { return r.name; }

int32_t ms_err_matrix_not_found()
{
    out_level_scope lv(OUT_ERROR);
    out_text("matrix not found\n");
    return 111;
}

// Copies the text up to the next blank or comma and leaves the cursor on that character. From
// "e(b), row" it takes e(b) and stops at the comma, which is where ms_parse_options must start.
int32_t ms_read_ref_word(tok_cursor* cur, std::string* out)
{
    const char* p = tok_skip_blanks(cur);
    const char* e = p;
    while (*e && *e != ' ' && *e != '\t' && *e != ',') ++e;
    out->assign(p, static_cast<size_t>(e - p));
    cur->pos = e;
    // The position was moved by hand, so a token pushed back earlier would no longer belong to it.
    cur->pushed_back = 0;
    // A line that starts with a comma also ends up here, since the word stops before its first
    // character.
    if (out->empty()) return err_required("matrix name");
    if (out->size() > static_cast<size_t>(MS_REF_MAX)) return err_invalid("matrix name");
    return 0;
}

int32_t ms_opt_matrix(syn_block* b, ms_ref* r, bool* given)
{
    char text[MS_REF_MAX + 2] = "";
    syn_opt_string(b, "matrix", 3, text, sizeof text);
    *given = b->last_found > 0;
    // Without the option the reference is the coefficient vector, filled in with the same name
    // that ms_ref_kinds gives e(b). Callers can therefore use r without looking at given, which
    // only tells a default from an explicit choice.
    if (!*given) {
        *r = ms_ref{};
        r->text = "e(b)";
        r->name = "_b";
        return 0;
    }
    return ms_ref_kinds(text, r);
}

int32_t ms_parse_options(cmd_ctx& ctx) { return syn_parse_as(&ctx.cur, &ctx.syn, SYN_OPTIONS_ONLY); }

// Stores x as an r() matrix with default row and column names. The store and naming calls run with
// mat_cur_kind switched to the r() kind, and each return sets it back to OBJ_MATRIX rather than to
// its earlier value, so a caller working under another kind must save and restore it.
int32_t ms_post_rmatrix(const char* name, const std::vector<double>& x, int32_t rows, int32_t cols)
{
    mat_cur_kind = RES_K_R_MATRIX;
    // The block form takes inclusive last indexes, so a zero dimension would give a last index of
    // -1. Such shapes go through mat_store_full instead.
    void* p = rows > 0 && cols > 0 ? mat_store_block(name, MAT_DENSE, x.data(), cols, 0, rows - 1, 0, cols - 1)
                                   : mat_store_full(name, x.data(), rows, cols);
    if (!p) {
        mat_cur_kind = OBJ_MATRIX;
        return 950;
    }
    obj_set_attrs(p, obj_attr1(p), RES_ORDINARY);
    res_r_flags |= RES_R_OBJECTS;
    const int32_t rc = ms_set_default_names(name, RES_K_R_MATRIX);
    mat_cur_kind = OBJ_MATRIX;
    // A failure to set the names is reported as 950 like a failed store, but by then the matrix is
    // already stored and flagged.
    return rc ? 950 : 0;
}

int32_t ms_post_rowvec(const char* name, const std::vector<double>& x)
{
    return ms_post_rmatrix(name, x, 1, static_cast<int32_t>(x.size()));
}

void ms_show_para(const std::string& text)
{
    out_ovtx("{res}{p 2 2 2}");
    out_ovtx(text.c_str());
    out_ovtx("{p_end}\n");
}

// Sets *at to the first comma outside parentheses, or to npos if there is none. In "i(2,3).a, eq"
// the comma at index 3 is at depth 1 and is skipped, so the result is 8.
int32_t ms_find_comma(const char* text, size_t* at)
{
    int depth = 0;
    *at = std::string::npos;
    for (size_t i = 0; text[i]; ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0 && *at == std::string::npos) *at = i;
    }
    // The depth is taken over the whole text, options included, so an open parenthesis left after
    // the comma is refused as well. A positive depth means an unmatched open one, a negative depth
    // an unmatched close one.
    if (depth == 0) return 0;
    out_level_scope lv(OUT_ERROR);
    out_text("invalid at() specification;\n");
    out_text("unmatched ");
    out_text(depth > 0 ? "open" : "close");
    out_text(" parenthesis\n");
    return 198;
}

// Here the name is bare and the eclass flag says where it lives: V with eclass is the estimation
// variance matrix, while V without it is an ordinary matrix called V. The result is a column
// stripe in each case.
ms_stripe* ms_eclass_stripe(const std::string& name, bool eclass, bool* est)
{
    *est = false;
    if (!eclass) return ms_find(name.c_str(), mat_colstripe_kind(OBJ_MATRIX));
    if (name == "b" || name == "_b" || name == "V" || name == "VCE") {
        *est = true;
        return ms_find("colnames", RES_K_EST_STRIPE);
    }
    return ms_find(name.c_str(), RES_K_E_COLS);
}

int32_t ms_read_eclass_name(tok_cursor* cur, std::string* name)
{
    *name = tok_next(cur, tok_delims_std);
    // A comma comes back as a token of its own, so it has to be told apart from a name when the
    // line begins with its options.
    if (name->empty() || *name == ",") return err_required("matrix name");
    if (name->size() >= 130) return err_rc(198);
    return 0;
}

int32_t ms_err_row_with_eb()
{
    out_level_scope lv(OUT_ERROR);
    out_text("option row not allowed with e(b)\n");
    return 198;
}

namespace {

int32_t only_one(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    out_text("\n");
    return 198;
}

// The reference as the first word, then the options; *s the stripe.
int32_t ref_and_options(cmd_ctx& ctx, ms_ref* r)
{
    // The word has to be read before the options because it leaves the cursor at their start. The
    // stripe is not looked up here, since the callers must first read the row option to know which
    // side they want.
    std::string word;
    if (int32_t rc = ms_read_ref_word(&ctx.cur, &word)) return rc;
    if (int32_t rc = ms_ref_kinds(word.c_str(), r)) return rc;
    return ms_parse_options(ctx);
}

}  // namespace

// ---- _msparse --------------------------------------------------------------------------------

int32_t cmd__msparse(cmd_ctx& ctx)
{
    // The cursor is set below to read from this copy, so line has to stay alive and unchanged
    // while the options are being parsed.
    const std::string line = tok_rest(&ctx.cur);
    size_t comma = 0;
    if (int32_t rc = ms_find_comma(line.c_str(), &comma)) return rc;
    const std::string elem = line.substr(0, comma);
    syn_block& b = ctx.syn;
    tok_cursor oc;
    if (comma != std::string::npos) {
        // The cursor starts on the comma itself, not after it, as the option parser needs the
        // comma to see where the options begin.
        tok_init(&ctx.cur, line.c_str() + comma);
        if (int32_t rc = ms_parse_options(ctx)) return rc;
    } else {
        // An empty line is still parsed, so that ctx.syn is set up before the option lookups that
        // follow.
        tok_init(&ctx.cur, "");
        if (int32_t rc = ms_parse_options(ctx)) return rc;
    }
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    const bool debug = syn_opt_find(&b, &oc, "debug", 5, 0) > 0;
    const bool eq = syn_opt_find(&b, &oc, "eq", 2, 0) > 0;
    const bool ivar = syn_opt_find(&b, &oc, "ivar", 2, 0) > 0;
    const bool full = syn_opt_find(&b, &oc, "full", 2, 0) > 0;
    const bool rfull = syn_opt_find(&b, &oc, "reallyfull", 2, 0) > 0;
    const bool quote = syn_opt_find(&b, &oc, "quote", 2, 0) > 0;
    const bool bracket = syn_opt_find(&b, &oc, "bracket", 2, 0) > 0;
    const bool omit = syn_opt_onoff(&b, "omit", 4, 1) != 0;
    // This must come after the last option lookup, because an option not yet looked up would count
    // as left over.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // The flags add up as 0 or 1 each, so two or more of the four styles give a sum above 1.
    if (eq + ivar + full + rfull > 1) return only_one("only one of eq, ivar, or full is allowed");
    if (quote && bracket) return only_one("only one of quote or bracket is allowed");

    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_parse_spec(nullptr, spec.get(), elem.c_str(), MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
    ms_stripe* s = ms_new(nullptr, mat_colstripe_kind(OBJ_MATRIX), 1);
    if (!s) return 950;
    // The stripe is scratch space for one element. The guard frees it on every return below, so
    // new early returns need no cleanup of their own.
    struct freer {
        ms_stripe* s;
        ~freer() { ms_free(s); }
    } f{s};
    if (int32_t rc = ms_append_spec(s, spec.get())) return rc;
    if (debug) {
        ms_debug_dump(s, 0, 1);
        out_text("\n");
    }
    // Clearing waits until the element has been parsed and appended, so a bad element leaves the
    // earlier r() results in place.
    res_r_clear();
    // The full option gives style 3, which is also the style used when none of the four is given.
    // It matters only to the check that the styles are not combined.
    const int style = eq ? 0 : ivar ? 2 : rfull ? 4 : 3;
    const int kind = bracket ? 1 : quote ? 2 : 0;
    char buf[4096];
    if (int32_t rc = ms_elem_text(s, 0, style, kind, 1, omit ? 1 : 0, buf, sizeof buf)) return err_rc(rc);
    if (int32_t rc = res_r_post_macro("stripe", buf, RES_ORDINARY)) return rc;
    // r(omit) reports the mark on the element itself. The omit option changes just the text in
    // r(stripe), so noomit does not turn this into 0.
    res_r_post_scalar("omit", RES_ORDINARY, ms_is_omitted(s, 0) ? 1 : 0);
    if (noisily || debug) ms_show_para(buf);
    return 0;
}

// ---- _ms_parse_parts -------------------------------------------------------------------------

int32_t cmd__ms_parse_parts(cmd_ctx& ctx)
{
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_parse_spec(&ctx.cur, spec.get(), nullptr, MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
    res_r_clear();
    const ms_spec& p = *spec;
    // The array is indexed by the type code of the parsed term, so its order must follow the codes
    // the switch below uses. A code above 5 posts no r(type).
    static const char* const types[] = {"variable", "error", "factor", "latent", "interaction", "product"};
    if (p.type <= 5) res_r_post_macro("type", types[p.type], RES_ORDINARY);
    int omitted = p.omitted;
    switch (p.type) {
    case 0:
    case 1:
        if (int32_t rc = ms_post_part_var(&p, 0, p.omitted || p.v_omit[0], p.type == 1, 0)) return rc;
        break;
    case 2:
        // For a factor, a mark on the factor itself counts towards r(omit) as much as a mark on
        // the whole term.
        omitted = omitted || p.f_omit[0];
        if (int32_t rc = ms_post_part_factor(&p, 0, omitted, 0)) return rc;
        break;
    case 3:
        if (int32_t rc = ms_post_part_latent(&p, 0, p.omitted || p.l_omit[0], 0)) return rc;
        break;
    default:
        // Interactions and products post their members in a fixed order: factors, then variables,
        // then latents. For a term with two factors and one continuous variable, k_names is 2 + 1
        // + 0 = 3.
        for (int32_t j = 0; j < p.n_factor; ++j)
            if (int32_t rc = ms_post_part_factor(&p, j, p.f_omit[j], 1)) return rc;
        for (int32_t j = 0; j < p.n_var; ++j)
            if (int32_t rc = ms_post_part_var(&p, j, p.v_omit[j], p.v_err[j], 1)) return rc;
        for (int32_t j = 0; j < p.n_latent; ++j)
            if (int32_t rc = ms_post_part_latent(&p, j, p.l_omit[j], 1)) return rc;
        res_r_post_scalar("k_names", RES_ORDINARY, p.n_factor + p.n_var + p.n_latent);
        break;
    }
    res_r_post_scalar("omit", RES_ORDINARY, omitted ? 1 : 0);
    return break_flag;
}

// ---- _ms_eq_info -----------------------------------------------------------------------------

int32_t cmd__ms_eq_info(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    // ms_ref_stripe would ignore row for an estimation reference and return the shared stripe, so
    // the combination is refused before the lookup.
    if (row && r.est) return ms_err_row_with_eb();
    ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    res_r_clear();
    char key[32];
    const int32_t neq = ms_neq(s);
    // A stripe without equations is reported as a single equation called _ that holds all its
    // elements, so callers can loop from 1 to k_eq in both cases.
    if (neq <= 0) {
        res_r_post_scalar("k_eq", RES_ORDINARY, 1);
        res_r_post_scalar("k1", RES_ORDINARY, ms_count(s));
        res_r_post_macro("eq1", "_", RES_ORDINARY);
        return 0;
    }
    res_r_post_scalar("k_eq", RES_ORDINARY, neq);
    for (int32_t e = 1; e <= neq; ++e) {
        int32_t first = 0, end = 0;
        // Equations are numbered from 1 and the range is half open, so first 3 and end 7 mean the
        // four elements 3 to 6.
        if (int32_t rc = ms_eq_range(s, e, 1, &first, &end)) return rc;
        snprintf(key, sizeof key, "k%d", e);
        res_r_post_scalar(key, RES_ORDINARY, end - first);
        char name[MS_EQ_MAX + 1] = "";
        // The first element names the whole equation. An empty range has no such element, so name
        // stays empty and _ is posted.
        if (end > first) ms_get_eqname(s, first, name, sizeof name);
        snprintf(key, sizeof key, "eq%d", e);
        res_r_post_macro(key, name[0] ? name : "_", RES_ORDINARY);
    }
    return 0;
}

// ---- _ms_op_info -----------------------------------------------------------------------------

int32_t cmd__ms_op_info(cmd_ctx& ctx)
{
    // The whole rest of the line is the name, since this command takes no options. A trailing ",
    // row" would become part of the name instead of being parsed.
    std::string text = tok_skip_blanks(&ctx.cur);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty()) return err_required("matrix name");
    if (text.size() > static_cast<size_t>(MS_REF_MAX)) return err_invalid("matrix name");
    ms_ref r;
    if (int32_t rc = ms_ref_kinds(text.c_str(), &r)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, false);
    if (!s) return ms_err_matrix_not_found();
    res_r_clear();
    res_r_post_scalar("fvops", RES_ORDINARY, ms_has_fvinfo(s) ? 1 : 0);
    res_r_post_scalar("tsops", RES_ORDINARY, ms_has_tsops(s) ? 1 : 0);
    return 0;
}

// ---- _ms_omit_info, _ms_empty_info -----------------------------------------------------------

namespace {

// True for a constant in any equation, provided it carries no operator. An element without a name
// record gives false here, although elem_kind counts it as a plain name.
bool is_plain_cons(const ms_stripe* s, int32_t i)
{
    const ms_namerec* rec = ms_rec(s, ms_elem_at(s, i)->namerec);
    const char* eq = nullptr;
    const char* op = nullptr;
    const char* name = nullptr;
    ms_elem_parts(s, i, &eq, &op, &name);
    return rec && rec->kind == MS_TERM_NAME && (!op || !*op) && name && strcmp(name, "_cons") == 0;
}

uint32_t elem_kind(const ms_stripe* s, int32_t i)
{
    const ms_namerec* rec = ms_rec(s, ms_elem_at(s, i)->namerec);
    return rec ? rec->kind : MS_TERM_NAME;
}

// Whether the element is a factor level, or an interaction cell of a
// stripe that holds cell frequencies, whose frequency is exactly 0.
bool is_empty_elem(const ms_stripe* s, int32_t i)
{
    // Frequencies are read only from state 2 on. Below that nothing counts as empty, so an answer
    // of false can also mean that the frequencies are not known.
    if (ms_get_state(s) < 2) return false;
    const uint32_t k = elem_kind(s, i);
    if (k != MS_TERM_FACTOR && k != MS_TERM_INTER) return false;
    return ms_get_sumw(s, i) == 0;
}

}  // namespace

int32_t cmd__ms_omit_info(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    ms_ref r;
    if (int32_t rc = ref_and_options(ctx, &r)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    const bool cons = syn_opt_onoff(&b, "constant", 1, 1) != 0;
    const bool code = syn_opt_find(&b, &oc, "code", 4, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    std::vector<double> v;
    int32_t k_omit = 0;
    const int32_t n = ms_count(s);
    for (int32_t i = 0; i < n; ++i) {
        const bool om = ms_is_omitted(s, i) != 0;
        // Counting comes before the constant is skipped. With noconstant, an omitted _cons is
        // therefore missing from r(omit) but still included in r(k_omit).
        k_omit += om ? 1 : 0;
        if (!cons && is_plain_cons(s, i)) continue;
        double x = om ? 1 : 0;
        // The codes are 0 for kept, 1 for omitted, 2 for base and 3 for empty. A factor level gets
        // 2 or 3 even when it is not marked omitted, whereas an interaction cell is recoded only
        // if it is marked.
        if (code) {
            const uint32_t k = elem_kind(s, i);
            if (k == MS_TERM_FACTOR) {
                if (is_empty_elem(s, i)) x = 3;
                else if (ms_is_base(s, i)) x = 2;
            } else if (k == MS_TERM_INTER && om && ms_get_state(s) >= 2) {
                // Empty takes precedence over base: an omitted cell with frequency 0 gets 3, one
                // with frequency 12 gets 2 if it is a base and otherwise stays 1.
                x = ms_get_sumw(s, i) == 0 ? 3 : ms_is_base(s, i) ? 2 : 1;
            }
        }
        v.push_back(x);
    }
    res_r_clear();
    // The vector is empty for a stripe without elements, or when noconstant removes the last one.
    // No matrix is posted then, but r(k_omit) still is.
    if (!v.empty())
        if (ms_post_rowvec("omit", v)) return err_rc(950);
    res_r_post_scalar("k_omit", RES_ORDINARY, k_omit);
    return 0;
}

int32_t cmd__ms_empty_info(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    ms_ref r;
    if (int32_t rc = ref_and_options(ctx, &r)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    const int32_t n = ms_count(s);
    // The vector has one entry for each element, constants included, so its positions match the
    // columns or rows of the matrix.
    std::vector<double> v(static_cast<size_t>(n), 0.0);
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
        if (is_empty_elem(s, i)) {
            v[static_cast<size_t>(i)] = 1;
            ++k;
        }
    res_r_clear();
    if (n > 0 && ms_post_rowvec("empty", v)) return err_rc(950);
    res_r_post_scalar("k_empty", RES_ORDINARY, k);
    return 0;
}

// ---- _ms_build_info, _ms_setvalues, _ms_omit_unset -------------------------------------------

int32_t cmd__ms_build_info(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string word;
    if (int32_t rc = ms_read_ref_word(&ctx.cur, &word)) return rc;
    ms_ref r;
    if (int32_t rc = ms_ref_kinds(word.c_str(), &r)) return rc;
    // The matrix reference was taken off the line by hand, so what remains is an optional if, in,
    // weight and options. A variable list is refused, and the weights can be of the a or f kind.
    static constexpr syn_cmd_spec rest{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, rest)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    const bool elabels = syn_opt_find(&b, &oc, "elabels", 4, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    // The if, in and weight parts held in b define the sample over which the level information is
    // refreshed.
    if (int32_t rc = ms_fvinfo_refresh_over(s, &b, fvl::fv_sample_of(&b, 0, 0))) return rc;
    // Labels are kept after the refresh, so they are taken with the updated stripe, and a failed
    // refresh skips this step.
    if (elabels)
        if (int32_t rc = ms_keep_vlabels(s)) return rc;
    return 0;
}

int32_t cmd__ms_setvalues(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string name;
    if (int32_t rc = ms_read_eclass_name(&ctx.cur, &name)) return rc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool eclass = syn_opt_find(&b, &oc, "eclass", 1, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    bool est = false;
    ms_stripe* s = ms_eclass_stripe(name, eclass, &est);
    if (!s) return ms_err_matrix_not_found();
    // The stripe is changed in place. With eclass and b or V this is the shared estimation stripe,
    // so both matrices see the new values.
    ms_set_balanced_values(s);
    return 0;
}

int32_t cmd__ms_omit_unset(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    ms_ref r;
    if (int32_t rc = ref_and_options(ctx, &r)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    ms_stripe* s = ms_ref_stripe(r, row);
    if (!s) return ms_err_matrix_not_found();
    // The marks go from the stripe itself, and nothing is posted to r(). Naming e(b) also clears
    // them for e(V), because both references lead to the same stripe.
    ms_clear_marks(s);
    return break_flag;
}

// ---- _ms_findomitted -------------------------------------------------------------------------

int32_t cmd__ms_findomitted(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string bw, vw;
    if (int32_t rc = ms_read_ref_word(&ctx.cur, &bw)) return rc;
    if (int32_t rc = ms_read_ref_word(&ctx.cur, &vw)) return rc;
    ms_ref br, vr;
    if (int32_t rc = ms_ref_kinds(bw.c_str(), &br)) return rc;
    if (int32_t rc = ms_ref_kinds(vw.c_str(), &vr)) return rc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool check = syn_opt_onoff(&b, "check", 4, 1) != 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    // The lookups below depend on mat_cur_kind, which is set first for the vector and then for the
    // variance matrix. The guard puts the caller's kind back on every return.
    const int32_t saved_kind = mat_cur_kind;
    struct restore {
        int32_t k;
        ~restore() { mat_cur_kind = k; }
    } guard{saved_kind};
    ms_stripe* bs = ms_ref_stripe(br, false);
    mat_handle bh, vh;
    mat_cur_kind = br.mkind;
    mat_lookup(br.name.c_str(), &bh);
    // Messages use the word as typed, not the canonical name in br, so a user who wrote e(b) does
    // not read _b.
    if (!bs || !bh.object) return err_matrix_not_found(bw.c_str());
    ms_stripe* vcs = ms_ref_stripe(vr, false);
    ms_stripe* vrs = ms_ref_stripe(vr, true);
    mat_cur_kind = vr.mkind;
    mat_lookup(vr.name.c_str(), &vh);
    if (!vcs || !vrs || !vh.object) return err_matrix_not_found(vw.c_str());
    if (bh.rows != 1) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("matrix %s must be a row vector\n", bw.c_str());
        return 503;
    }
    // The variance matrix must be square with one row and column for each coefficient, because the
    // loops below use one index for all of them.
    if (bh.cols != vh.rows || bh.cols != vh.cols) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("matrices %s and %s are not conformable\n", bw.c_str(), vw.c_str());
        return 503;
    }
    const int32_t n = bh.cols;
    // Each position is compared against both sides of the variance matrix before the first mark is
    // set, so a mismatch returns 507 with every stripe unchanged.
    if (check)
        for (int32_t i = 0; i < n; ++i)
            if (ms_elem_cmp(nullptr, bs, i, vcs, i, 0, 0) || ms_elem_cmp(nullptr, bs, i, vrs, i, 0, 0))
                return err_rc(507);
    for (int32_t i = 0; i < n; ++i) {
        // Both values must be exactly 0. With b = (1.5, 0, 0) and diagonal (0.2, 0, 0.1), only the
        // second element is marked. Marks already present on other elements are not removed.
        if (mat_get(&bh, 0, i) != 0 || mat_get(&vh, i, i) != 0) continue;
        ms_set_omitted(bs, i);
        if (check) {
            // The pointer tests keep a shared stripe from being marked more than once, as with
            // e(b) and e(V), where all three are the same. With nocheck the names may differ, so
            // only the vector's stripe is marked.
            if (vcs != bs) ms_set_omitted(vcs, i);
            if (vrs != bs && vrs != vcs) ms_set_omitted(vrs, i);
        }
    }
    return 0;
}
