/*
 * Turns a survey estimation line into one svy_req, lets svy_compute fill in the results of that
 * same object, and stores them as matrices and r() scalars. Matrix names and option combinations
 * are checked before the earlier results are cleared, so a line refused for its syntax keeps them.
 * A matrix name left empty means that the matrix was not asked for, and svy_store skips it.
 */
#include "stats/cmd/svy_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/stats_common.h"
#include "stats/survey/svy.h"

namespace {

int32_t svy_refuse(const char* text)
{
    out_error(text);
    return 198;
}

int32_t svy_one_var(syn_block* b, const char* name, int min, uint32_t* out)
{
    int32_t v[2];
    const int n = syn_opt_varlist(b, name, min, v, 1);
    if (n == 1) *out = static_cast<uint32_t>(v[0]);
    return 0;
}

// Reads a matrix name from an option and checks it before any computing is done. When the option
// is absent, out stays empty and the code is 0. Where star_ok allows it, "*" sets star and also
// leaves out empty.
int32_t mat_name(syn_block* b, const char* name, int min, std::string* out, bool star_ok, bool* star)
{
    char buf[140] = "";
    syn_opt_words(b, name, min, buf, sizeof buf, 1);
    if (!b->last_found) return 0;
    if (star_ok && std::strcmp(buf, "*") == 0) {
        *star = true;
        return 0;
    }
    if (int32_t rc = mat_find_checked(buf, nullptr)) return rc;
    *out = buf;
    return 0;
}

// v is row by row, so with 3 columns element (2, 1) is v[7]. For a symmetric matrix only the
// elements with j <= i are put: of a 2 by 2 matrix, v[0], v[2] and v[3].
int32_t svy_store(const std::string& name, int32_t type, int32_t rows, int32_t cols, const std::vector<double>& v)
{
    if (name.empty()) return 0;
    mat_handle h;
    if (int32_t rc = mat_define(&h, name.c_str(), type, rows, cols)) return rc;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            if (type != MAT_SYMMETRIC || j <= i) mat_put(&h, i, j, v[static_cast<size_t>(i) * static_cast<size_t>(cols) + static_cast<size_t>(j)]);
    return ms_set_default_names(name.c_str(), OBJ_MATRIX);
}

// Posts the value twice, under its r() name and in the numbered legacy slot, so a new result needs
// a slot of its own.
void svy_post(const char* name, int slot, double v)
{
    res_r_post_scalar(name, RES_ORDINARY, v);
    res_legacy_slots[slot] = v;
}

}  // namespace

int32_t cmd__svy(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_P | SYN_WT_I,
    };
    syn_cmd_spec_apply(b, line_spec);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    syn_weight_assumed(b, SYN_WT_P);
    svy_req q;
    svy_one_var(b, "strata", 3, &q.strata_var);
    svy_one_var(b, "psu", 3, &q.psu_var);
    svy_one_var(b, "fpc", 3, &q.fpc_var);
    svy_one_var(b, "by", 2, &q.by_var);
    q.novariance = syn_opt_onoff(b, "novariance", 5, 0) == 1;
    q.jknife = syn_opt_onoff(b, "jknife", 6, 0) == 1;
    if (q.jknife && q.novariance) return svy_refuse("options jknife and novariance may not be combined\n");
    q.nby = syn_opt_int(b, "nby", 3, 1);
    char type[200] = "";
    syn_opt_words(b, "type", 1, type, sizeof type, 3);
    const bool type_given = b->last_found != 0;
    std::string bname, vname, sname, oname, pname;
    bool star = false;
    if (int32_t rc = mat_name(b, "b", 1, &bname, false, nullptr)) return rc;
    if (int32_t rc = mat_name(b, "variance", 1, &vname, false, nullptr)) return rc;
    if (int32_t rc = mat_name(b, "vsrs", 4, &sname, true, &star)) return rc;
    // With "*" the simple-random-sampling variance is computed but no matrix is stored, as sname
    // is empty; it then shows only as r(Var_srs), when there is a single estimate.
    q.want_srs = star || !sname.empty();
    if (q.nby > 1) {
        if (int32_t rc = mat_name(b, "obs", 3, &oname, false, nullptr)) return rc;
        if (int32_t rc = mat_name(b, "npop", 4, &pname, false, nullptr)) return rc;
    }
    if (q.by_var && q.want_srs) q.srssubpop = syn_opt_onoff(b, "srssubpop", 3, 0) == 1;
    if (q.jknife && q.srssubpop) return svy_refuse("options jknife and srssubpop may not be combined\n");
    if (q.jknife && q.nby > 1) return svy_refuse("only nby(1) is allowed with option jknife\n");
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const int32_t ngroups = b->vl_ngrp == 0 ? 1 : b->vl_ngrp;
    // Several varlist groups need type() to say what each one is; a single group without it is
    // taken as means.
    if (!(type_given || ngroups < 2)) return err_rc(198);
    // With by() the number of groups must be positive; without it nby must be exactly 1, so nby(3)
    // alone gives 198.
    if (!((q.by_var && q.nby > 0) || (!q.by_var && q.nby == 1))) return err_rc(198);

    // Blocks of means, totals and ratios, one varlist group per word.
    const int32_t nv = b->vl_n;
    q.kind.assign(static_cast<size_t>(nv), SVY_MEAN);
    if (type_given) {
        if (ngroups > 3) return err_rc(198);
        std::vector<std::string> words;
        for (char* p = std::strtok(type, " "); p; p = std::strtok(nullptr, " ")) words.push_back(p);
        int32_t sizes[3] = {0, 0, 0};
        for (size_t w = 0; w < words.size(); ++w) {
            // An ungrouped varlist goes wholly to the first word. Otherwise word w takes the
            // variables from vl_grp[w] up to vl_grp[w + 1]: with bounds 3 and 5, "mean ratio"
            // makes variables 0 to 2 means and 3 to 4 ratios.
            const int32_t lo = b->vl_ngrp == 0 ? (w == 0 ? 0 : nv) : (w == 0 ? 0 : b->vl_grp[w]);
            const int32_t hi = b->vl_ngrp == 0 ? (w == 0 ? nv : nv) : (static_cast<int32_t>(w) < b->vl_ngrp ? b->vl_grp[w + 1] : nv);
            const char l = words[w][0];
            // Only the first letter of a word counts; 9 marks a letter that is none of the three
            // and must be caught before k indexes sizes.
            const uint8_t k = l == 'm' ? SVY_MEAN : l == 't' ? SVY_TOTAL : l == 'r' ? SVY_RATIO : 9;
            if (k == 9) return err_rc(198);
            if (sizes[k]) return err_rc(198);
            sizes[k] = hi - lo;
            for (int32_t v = lo; v < hi; ++v) q.kind[static_cast<size_t>(v)] = k;
        }
        // Every variable must belong to some word, and the ratio variables must be even in number,
        // as a ratio takes two.
        if (sizes[0] + sizes[1] + sizes[2] != nv || sizes[2] % 2 != 0) return err_rc(198);
        if (q.jknife && sizes[SVY_MEAN] == 0) return svy_refuse("option jknife is allowed only with type(mean)\n");
    }
    stat_clear_rresults();
    // The estimates may number nby times the variables: 4 groups of 3 variables need a matsize of
    // 12.
    if (set_matsize < q.nby || set_matsize < q.nby * nv) return err_rc(908);
    int32_t rc;
    // Running out of memory in the computation becomes return code 909 instead of an exception
    // leaving the command.
    try {
        q.sel = obs_select_of(b);
        q.cols = var_cols_of(b);
        rc = svy_compute(q);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    if (rc) return rc;
    // N is posted ahead of everything else, so an empty sample ends with success, r(N) = 0 and no
    // matrices.
    svy_post("N", 1, q.N);
    if (q.N == 0) return 0;
    const int32_t d = q.dim;
    // A failed store returns at once: matrices stored before it stay, and the scalars below are
    // not posted.
    if ((rc = svy_store(vname, MAT_SYMMETRIC, d, d, q.V))) return rc;
    if ((rc = svy_store(sname, MAT_SYMMETRIC, d, d, q.S))) return rc;
    if ((rc = svy_store(bname, MAT_DENSE, 1, d, q.b))) return rc;
    if ((rc = svy_store(oname, MAT_DENSE, 1, d, q.cell_n))) return rc;
    if ((rc = svy_store(pname, MAT_DENSE, 1, d, q.cell_w))) return rc;
    svy_post("N_strata", 2, q.n_strata);
    svy_post("N_psu", 3, q.n_psu);
    svy_post("N_pop", 4, q.N_pop);
    if (q.by_var) {
        svy_post("N_by", 5, q.nby);
        if (q.nby == 1) {
            svy_post("N_sub", 6, q.n_sub);
            svy_post("N_subpop", 7, q.N_subpop);
        }
    }
    // A lone estimate is also given as scalars, so the caller need not name a matrix to get it.
    if (d == 1) {
        svy_post("estimate", 8, q.b[0]);
        svy_post("Var", 9, q.V[0]);
        if (q.want_srs) svy_post("Var_srs", 10, q.S[0]);
    }
    svy_post("errcode", 11, q.errcode);
    return 0;
}
