// Margins support: column means of a coefficient stripe's elements over a
// sample (_ms_means).
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/cmd_ctx.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/fv_cols.h"
#include "matrix/fv_sample.h"
#include "matrix/fv_stripe.h"
#include "matrix/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes.h"

namespace {

// The name of the eclass rule: an ordinary matrix, or with eclass an e()
// matrix where b, _b, V and VCE name the coefficient stripe.
ms_stripe* eclass_stripe(const std::string& name, bool eclass, bool* est)
{
    *est = false;
    if (!eclass) return ms_find(name.c_str(), mat_colstripe_kind(OBJ_MATRIX));
    if (name == "b" || name == "_b" || name == "V" || name == "VCE") {
        *est = true;
        return ms_find("colnames", RES_K_EST_STRIPE);
    }
    return ms_find(name.c_str(), RES_K_E_COLS);
}

int32_t read_eclass_name(tok_cursor* cur, std::string* name)
{
    const char* w = tok_next(cur, tok_delims_std);
    *name = w;
    if (name->empty() || *name == ",") return err_required("matrix name");
    if (name->size() >= 130) return err_rc(198);
    return 0;
}

}  // namespace

int32_t cmd__ms_means(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string name;
    if (int32_t rc = read_eclass_name(&ctx.cur, &name)) return rc;
    static constexpr syn_cmd_spec rest{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_F | SYN_WT_A | SYN_WT_P | SYN_WT_I,
    };
    fvl::fv_free_level(&b, 0);
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, rest)) return rc;
    char eqtext[MS_EQ_MAX + 2] = "#1";
    syn_opt_string(&b, "equation", 2, eqtext, sizeof eqtext);
    if (!eqtext[0]) strcpy(eqtext, "#1");
    const bool eclass = syn_opt_find(&b, &oc, "eclass", 1, 0) > 0;
    const bool fill0 = syn_opt_find(&b, &oc, "fill0", 4, 0) > 0;
    const bool ignoreomit = syn_opt_find(&b, &oc, "ignoreomit", 10, 0) > 0;
    const bool notfound = syn_opt_find(&b, &oc, "allownotfound", 13, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    bool est = false;
    ms_stripe* s = eclass_stripe(name, eclass, &est);
    if (!s) return ms_err_matrix_not_found();
    if (ms_count(s) == 0) return est ? err_rc(301) : ms_err_matrix_not_found();
    int32_t first = 0, end = ms_count(s), eq = 0;
    if (ms_has_eqnames(s)) {
        int32_t n = 0;
        if (int32_t rc = ms_find_eq(nullptr, s, eqtext, 0, &n)) return rc;
        eq = n - 1;
        if (ms_eq_range(s, n, 1, &first, &end)) {
            first = 0;
            end = ms_count(s);
        }
    }
    struct guard {
        syn_block& b;
        ~guard() { fvl::fv_free_level(&b, 0); }
    } g{b};
    fvl::fv_toc* t = nullptr;
    int ts = 0;
    if (int32_t rc = fvl::fv_toc_from_stripe(s, eq, eq + 1, notfound ? 1 : 0, ignoreomit ? 0 : 1, &t, &ts)) return rc;
    if (int32_t rc = fvl::fv_toc_col_means(t, fvl::fv_sample_of(&b, 0, 0))) return rc;
    const int32_t n = end - first;
    if (t->ncols != n) return err_rc(198);
    res_r_clear();
    const int32_t len = fill0 ? ms_count(s) : n;
    const int32_t off = fill0 ? first : 0;
    std::vector<double> means(static_cast<size_t>(len), 0.0);
    for (int32_t i = 0; i < n; ++i)
        if (ignoreomit || !ms_is_omitted(s, first + i))
            means[static_cast<size_t>(off + i)] = fvl::fv_col_mean(t, i);
    if (ms_post_rowvec("means", means)) return err_rc(950);
    ms_stripe* cs = ms_reset("means", RES_K_R_MATRIX, 1, len);
    if (!cs) return err_rc(950);
    if (int32_t rc = ms_copy_elems(cs, s, fill0 ? 0 : first, fill0 ? ms_count(s) : end, 0)) return err_rc(rc);
    const bool fw = b.has_wexp && b.wt_kind == SYN_WT_F;
    res_r_post_scalar("N", RES_ORDINARY, fw ? t->sumw : t->N);
    return break_flag;
}
