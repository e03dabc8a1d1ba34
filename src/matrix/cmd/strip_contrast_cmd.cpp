// _strip_contrast and its estimation forms: whether a varlist is a
// contrast specification, and the varlist with its contrast and base
// operators taken off.
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/fv_cmd.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"

using namespace fvl;

namespace {

// Looks at both marks because a member can have contrast_span set while its own coding is 0;
// strip_command later clears the two together.
bool inter_has_contrast(const fv_iterm* r)
{
    for (int32_t j = 0; j < r->nfvars; ++j)
        if (r->fvars[j]->coding != 0 || r->contrast_span[j] != 0) return true;
    return false;
}

// With levels set, the factor also forgets its chosen levels, so the term goes back to plain
// factor form. Without it only the coding and base are reset and the level list stays.
void strip_factor(fv_fvar* f, bool levels)
{
    f->coding = 0;
    // A base given by value marks its level omitted; that mark goes with
    // the base operator.
    if (f->base_mode == FVB_VALUE)
        for (int32_t i = 0; f->omit && f->levels && i < f->nlevels; ++i)
            if (f->levels[i] == f->base_arg) f->omit[i] = 0;
    // Reset after the loop, which still needs base_mode and base_arg. With levels 1, 2, 3 and
    // base_arg 3, the loop has cleared omit[2] by now.
    f->base_mode = FVB_DEFAULT;
    f->base_value = -1;
    if (levels) {
        f->nlevels = 0;
        f->explicit_levels = 0;
        f->levels_known = 0;
    }
}

// Hands rc back so that a caller can print and return in one statement. An rc of 101 has its own
// fixed text, and the text argument is then ignored.
int32_t opt_message(const std::string& opt, const char* text, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    if (!opt.empty()) out_ovtxf("invalid %s() option;\n", opt.c_str());
    if (rc == 101) {
        out_text("time-series operators not allowed\n");
        return 101;
    }
    out_text(text);
    out_text("\n");
    return rc;
}

}  // namespace

namespace {

int32_t strip_command(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    // Declared before the parse, so the block's level 0 is freed on every way out, a failed
    // parse_line included.
    struct guard {
        syn_block& b;
        ~guard() { fv_free_level(&b, 0); }
    } g{b};
    tok_cursor oc;
    fv_line_spec spec;
    spec.at_coding = 1;
    fv_toc* t = nullptr;
    if (int32_t rc = parse_line(ctx, spec, &t)) return rc;
    const bool contrast_opt = syn_opt_find(&b, &oc, "contrast", 4, 0) > 0;
    const bool notsops = syn_opt_find(&b, &oc, "notsops", 4, 0) > 0;
    const bool noint = syn_opt_find(&b, &oc, "nointeractions", 5, 0) > 0;
    char opt[130] = "";
    syn_opt_string(&b, "opt", 3, opt, sizeof opt);
    // Has to follow the option lookups above, since it refuses what they have not taken. The
    // checks after it test t first, as an empty varlist may leave it null.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (notsops && t && t->has_tsops) return opt_message(opt, "", 101);
    bool any_inter = false;
    for (int32_t k = 0; t && k < t->nterms; ++k) any_inter = any_inter || t->terms[k]->kind == FVT_INTER;
    if (noint && any_inter) return opt_message(opt, "interactions not allowed", 198);

    // Every term is scanned: a base operator on one factor does not hide
    // a contrast operator on a later one.
    bool contrast = contrast_opt, base_seen = false;
    for (int32_t k = 0; t && k < t->nterms; ++k) {
        const fv_term* term = t->terms[k];
        if (term->kind == FVT_FACTOR) {
            const auto* f = static_cast<const fv_fvar*>(term->rec);
            if (f->coding != 0) contrast = true;
            if (f->base_mode != FVB_DEFAULT) base_seen = true;
        } else if (term->kind == FVT_INTER) {
            if (inter_has_contrast(static_cast<const fv_iterm*>(term->rec))) contrast = true;
        }
    }
    // One contrast operator anywhere empties the level list of every lone factor; a base operator
    // alone resets bases and keeps the levels. Members of an interaction lose coding and span,
    // while their base and levels stay as parsed.
    if (contrast || base_seen) {
        for (int32_t k = 0; t && k < t->nterms; ++k) {
            fv_term* term = t->terms[k];
            if (term->kind == FVT_FACTOR) {
                strip_factor(static_cast<fv_fvar*>(term->rec), contrast);
            } else if (term->kind == FVT_INTER) {
                auto* r = static_cast<fv_iterm*>(term->rec);
                for (int32_t j = 0; j < r->nfvars; ++j) {
                    r->fvars[j]->coding = 0;
                    r->contrast_span[j] = 0;
                }
            }
        }
    }
    // Reached after the last refusal, so a command turned down above does not get as far as
    // clearing r().
    res_r_clear();
    res_r_post_scalar("contrast", RES_ORDINARY, contrast ? 1 : 0);
    // An empty varlist still posts r(contrast), but no r(varlist).
    if (!t || t->nterms == 0) return 0;
    mac_scratch_scope scope;
    char* line = mac_scratch_line();
    if (!line) return 9710;
    // A zero or negative macrolen becomes size 0 instead of wrapping to a huge unsigned length.
    const size_t size = macrolen > 0 ? static_cast<size_t>(macrolen) : 0;
    if (int32_t rc = fv_toc_termlist(t, line, size, 0, -1)) return err_rc(rc);
    return res_r_post_macro("varlist", line, RES_ORDINARY);
}

// The estimation forms read the varlist against the names of the posted
// coefficients, with one pseudo-name each may use.
int32_t stripe_strip(cmd_ctx& ctx, const char* extra)
{
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(301);
    // A local on purpose: the names stay open until strip_command has returned, and its parse
    // depends on them.
    ms_name_universe universe;
    if (int32_t rc = universe.open(s, extra)) return rc;
    return strip_command(ctx);
}

}  // namespace

// Opens no name universe, so unlike the three forms below it does not need posted estimates.
int32_t cmd__strip_contrast(cmd_ctx& ctx) { return strip_command(ctx); }
int32_t cmd__ms_strip_contrast(cmd_ctx& ctx) { return stripe_strip(ctx, nullptr); }
// "_at" joins the coefficient names for this one parse and is accepted although no coefficient
// bears it.
int32_t cmd__at_strip_contrast(cmd_ctx& ctx) { return stripe_strip(ctx, "_at"); }
int32_t cmd__pred_strip_contrast(cmd_ctx& ctx) { return stripe_strip(ctx, "_predict"); }
