// rotate_cmd8 and _rotate_mat (rotations of factor loadings) and score_cmd8
// (factor scores of the last factor analysis).
#include "stats/cmd/rotate_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/maximiser.h"
#include "stats/multivariate/mv_factor.h"
#include "stats/multivariate/mv_rotate.h"
#include "stats/stats_common.h"

namespace {

// The object kind under which the factor record and its matrices (Ld, L, M, M2, Psi and others)
// are stored and looked up.
constexpr int32_t ROT_EST_KIND = 5;
constexpr int32_t ROT_FACTOR_TYPE = 7;

using mat = std::vector<double>;

// The factor results live among the estimation results.
struct rot_kind_scope {
    // The member initialiser runs before the constructor body, so saved holds the kind in force on
    // entry. The destructor puts it back on every return path of a command.
    int32_t saved = mat_cur_kind;
    explicit rot_kind_scope(int32_t k) { mat_cur_kind = k; }
    ~rot_kind_scope() { mat_cur_kind = saved; }
};

// Copies the stored factor record into rec; the type of the current estimates is tested first, so
// a record is not used when other results are current. Changes to the copy take effect only
// through put_record.
int32_t fetch_record(mv_factor_spec* rec)
{
    if (est_type_code() != ROT_FACTOR_TYPE || !obj_fetch("factor", ROT_EST_KIND, nullptr, rec, sizeof *rec))
        return err_rc(301);
    return 0;
}

int32_t put_record(const mv_factor_spec& rec)
{
    // The record is stored at a fixed size, and the bytes beyond the struct are zero. The struct
    // must therefore not outgrow MV_FACTOR_RECORD_BYTES.
    alignas(8) unsigned char bytes[MV_FACTOR_RECORD_BYTES] = {};
    std::memcpy(bytes, &rec, sizeof rec);
    // The old object goes before the new one is created, so a failed allocation leaves no factor
    // record, and later commands get 301 from fetch_record.
    obj_free(obj_find_plain("factor", ROT_EST_KIND));
    if (!obj_new_copy_attr("factor", ROT_EST_KIND, 0, static_cast<int16_t>(rec.p), 8, bytes, MV_FACTOR_RECORD_BYTES))
        return err_rc(950);
    return 0;
}

// A matrix's elements by row (rows x cols), or empty when it is absent.
mat load(const char* name, int32_t* rows = nullptr, int32_t* cols = nullptr)
{
    // Looks the name up under the current mat_cur_kind. Element (r, c) of the result is at r *
    // cols + c.
    mat_handle h;
    mat_lookup(name, &h);
    mat x(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
    if (h.data) mat_copy_out(&h, x.data());
    if (rows) *rows = h.rows;
    if (cols) *cols = h.cols;
    return x;
}

// Stored afresh: no stripe of an earlier matrix of the name survives.
int32_t store(const char* name, const mat& x, int32_t rows, int32_t cols)
{
    // The kind is remembered and set again after the drop, so that the new matrix goes under the
    // same kind as the one removed.
    const int32_t kind = mat_cur_kind;
    mat_drop_kind(name, kind);
    mat_cur_kind = kind;
    // A size of zero means "remove only": the earlier matrix is gone by now and nothing replaces
    // it.
    if (rows < 1 || cols < 1) return 0;
    if (!mat_store_block(name, MAT_DENSE, x.data(), cols, 0, rows - 1, 0, cols - 1)) return 950;
    return 0;
}

// The rotation method and power: varimax first, so with both words promax
// is left over.
void rotation_options(syn_block* b, mv_rot_opts* o)
{
    o->method = MV_ROT_VARIMAX;
    double power = MV_SYS;
    if (syn_opt_onoff(b, "varimax", 1, 0) != 1) {
        // The form with a number is tried first, then the bare word. promax(2) gives power 2,
        // while promax alone leaves the power missing.
        double v = 0;
        if (syn_opt_reals(b, "promax", 1, &v, 1, 1) == 1) {
            o->method = MV_ROT_PROMAX;
            power = v;
        } else if (syn_opt_onoff(b, "promax", 1, 0) == 1) {
            o->method = MV_ROT_PROMAX;
        }
    }
    // A missing power becomes 3 and one below 1 is raised to 1, so promax(0.5) rotates with power
    // 1. The power is set for varimax as well.
    if (mv_is_missing(power)) power = 3;
    if (power < 1) power = 1;
    o->power = power;
}

// The convergence tolerance handed to mv_rotate, 1e-8 when ltolerance() is not given. The value is
// not range-checked here.
double tolerance_option(syn_block* b)
{
    double v = 0;
    return syn_opt_reals(b, "ltolerance", 1, &v, 1, 0) == 1 ? v : 1e-8;
}

}  // namespace

int32_t cmd_rotate_cmd8(cmd_ctx& ctx)
{
    rot_kind_scope kind_scope(ROT_EST_KIND);
    syn_block* b = &ctx.syn;
    stat_clear_rresults();
    if (int32_t rc = syn_parse_as(&ctx.cur, b, SYN_OPTIONS_ONLY)) return rc;
    mv_factor_spec rec;
    if (int32_t rc = fetch_record(&rec)) return rc;
    // Principal component results are refused. err_rc reports the error first, then the hint is
    // printed at error level.
    if (rec.method == MV_FAC_PC) {
        err_rc(301);
        out_level_scope lv(OUT_ERROR);
        out_newline();
        out_ovtx("{p 3 4 4}(You previously estimated using -factor, pc-, but you probably\n"
                 "intended to use -factor, pcf-.  -factor, pc- means principal\n"
                 "component analysis and -factor, pcf- means principal component\n"
                 "FACTOR analysis.  You need to reestimate the model.){p_end}\n");
        return 301;
    }
    mv_rot_opts o;
    rotation_options(b, &o);
    o.normalise = syn_opt_onoff(b, "horst", 1, 0) == 1;
    int32_t k = syn_opt_int(b, "factors", 1, rec.k_f);
    if (k < 1) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{p}factors() must be greater than 0{p_end}\n");
        return 198;
    }
    // Asking for more factors than were kept is not an error: factors(10) after a 3-factor
    // analysis rotates 3.
    k = std::min(k, rec.k_f);
    o.tol = tolerance_option(b);
    o.trace = syn_opt_onoff(b, "trace", 1, 0) == 1;
    o.show = true;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    int32_t p = 0, m = 0;
    const mat Ld = load("Ld", &p, &m);
    // The loadings must have one row per analysed variable and at least the k columns to be
    // rotated; otherwise record and matrix do not belong together.
    if (p != rec.p || m < k) return err_rc(301);
    mat L, M, M2;
    // A return of 1 does not stop the command: the rotation reached so far is stored and shown,
    // and the 1 is passed on at the end. k goes in by pointer, so the sizes below use its value
    // after the call.
    const int32_t rc = mv_rotate(Ld.data(), p, m, &k, o, L, M, M2);
    if (rc && rc != 1) return rc;
    // These settings go into the local copy only. The stored record changes in put_record, after
    // the matrices, so it is not marked as rotated when storing one of them fails.
    rec.rot_cols = k;
    rec.rot_method = o.method;
    rec.rot_power = o.power;
    rec.rot_tol = o.tol;
    rec.normalise = o.normalise ? 1 : 0;
    rec.rot_trace = o.trace ? 1 : 0;
    rec.rotated = 1;
    if (int32_t r2 = store("L", L, p, k)) return err_rc(r2);
    if (int32_t r2 = store("M", M, k, k)) return err_rc(r2);
    // When the rotation yields no M2, zero rows are passed and store just removes the one left by
    // an earlier rotation, so scoring cannot pick up a stale matrix.
    if (int32_t r2 = store("M2", M2, M2.empty() ? 0 : k, k)) return err_rc(r2);
    if (int32_t r2 = put_record(rec)) return r2;
    {
        out_level_scope lv(OUT_TEXT);
        out_newline();
        out_textf("            (%s rotation)", o.method == MV_ROT_PROMAX ? "promax" : "varimax");
    }
    if (int32_t r2 = mv_factor_loadings_table(&rec, 1, false)) return r2;
    return rc;
}

// Rotates an ordinary matrix instead of stored factor results. The arguments are the source, the
// rotated loadings and the transformation, in that order, followed by the options.
int32_t cmd__rotate_mat(cmd_ctx& ctx)
{
    rot_kind_scope kind_scope(OBJ_MATRIX);
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    mat_cur_kind = OBJ_MATRIX;
    char src[129], rot[129], tr[129];
    mat_handle h;
    if (int32_t rc = mat_parse_name(cur, src, &h)) return rc;
    if (h.rows >= matsize || h.cols >= matsize) return err_rc(908);
    // Rows are variables and columns are factors, so there may not be more columns than rows.
    if (h.rows < h.cols) return err_rc(503);
    if (int32_t rc = mat_check_missing(&h, 0, "_rotate_mat")) return rc;
    for (char* dst : {rot, tr}) {
        if (int32_t rc = mat_parse_name(cur, dst, nullptr)) return rc;
        if (int32_t rc = syn_check_reserved(dst)) return rc;
    }
    // The three names must differ pairwise, or storing one result would overwrite the other or the
    // source.
    if (!std::strcmp(src, rot) || !std::strcmp(src, tr) || !std::strcmp(rot, tr)) return err_rc(198);
    if (int32_t rc = syn_parse_as(cur, b, SYN_OPTIONS_ONLY)) return rc;
    mv_rot_opts o;
    rotation_options(b, &o);
    o.normalise = syn_opt_onoff(b, "horst", 1, 0) == 1;
    // horst and kaiser ask for the same normalisation. kaiser is read only if horst was not given,
    // so with both words kaiser is left over.
    if (!o.normalise) o.normalise = syn_opt_onoff(b, "kaiser", 4, 0) == 1;
    o.tol = tolerance_option(b);
    o.trace = syn_opt_onoff(b, "trace", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const int32_t p = h.rows, m = h.cols;
    mat A(static_cast<size_t>(p) * static_cast<size_t>(m));
    mat_copy_out(&h, A.data());
    int32_t k = m;
    mat L, M, M2;
    // The rotation works on its own copies: no matrix of the session is
    // touched until it has succeeded.
    if (int32_t rc = mv_rotate(A.data(), p, m, &k, o, L, M, M2)) return rc;
    mat_cur_kind = OBJ_MATRIX;
    // Each output carries its row count: the transformation is k by k and the rotated loadings are
    // p by k.
    const std::pair<const char*, std::pair<const mat*, int32_t>> outs[2] = {{tr, {&M, k}}, {rot, {&L, p}}};
    for (const auto& [name, what] : outs) {
        if (int32_t rc = store(name, *what.first, what.second, k)) return err_rc(rc);
        // store has removed the old stripes, so default row and column names are set; the names of
        // the source are not carried over.
        if (int32_t rc = ms_set_default_names(name, OBJ_MATRIX)) {
            mat_drop(name);
            return rc;
        }
    }
    return 0;
}

namespace {

// The scoring coefficients B of the s scores kept from the p variables,
// with the scaled loadings sL they come from; for factors the diagonal of
// B' diag(sqrt(1 - psi^2)) B into the numbered results.
int32_t score_coefficients(const mv_factor_spec& rec, int32_t p, int32_t s, mat& sL, mat& B)
{
    // Loadings used: rotated or not; principal components scaled by their
    // eigenvalues.
    int32_t lr = 0, lc = 0;
    const mat S0 = load(rec.score_rotated ? "L" : "Ld", &lr, &lc);
    // The loadings may have more columns than the scores wanted. The copy below steps through S0
    // by lc and through sL by s, keeping the first s columns.
    if (lr != p || lc < s) return err_rc(301);
    const mat Ev = load("Ev"), Psi = load("Psi");
    sL.assign(static_cast<size_t>(p) * static_cast<size_t>(s), 0);
    for (int32_t r = 0; r < p; ++r)
        for (int32_t c = 0; c < s; ++c) {
            double x = S0[static_cast<size_t>(r) * lc + c];
            if (rec.method == MV_FAC_PC) x *= Ev[static_cast<size_t>(c)];
            sL[static_cast<size_t>(r) * s + c] = x;
        }
    B.assign(static_cast<size_t>(p) * static_cast<size_t>(s), 0);
    if (rec.bartlett) {
        // Psi^-1 L (L' Psi^-1 L)^-1.
        mat W(static_cast<size_t>(p) * static_cast<size_t>(s));
        for (int32_t r = 0; r < p; ++r)
            for (int32_t c = 0; c < s; ++c)
                W[static_cast<size_t>(r) * s + c] = sL[static_cast<size_t>(r) * s + c] / Psi[static_cast<size_t>(r)];
        // G is L' Psi^-1 L, of size s by s. It is then inverted in place, so the product below
        // already multiplies by the inverse.
        mat G(static_cast<size_t>(s) * static_cast<size_t>(s), 0);
        for (int32_t i = 0; i < s; ++i)
            for (int32_t j = 0; j < s; ++j)
                for (int32_t r = 0; r < p; ++r)
                    G[static_cast<size_t>(i) * s + j] += sL[static_cast<size_t>(r) * s + i] * W[static_cast<size_t>(r) * s + j];
        if (s > 0)
            if (int32_t rc = num_sweep_inv(s, G.data(), s)) return rc;
        for (int32_t r = 0; r < p; ++r)
            for (int32_t c = 0; c < s; ++c)
                for (int32_t l = 0; l < s; ++l)
                    B[static_cast<size_t>(r) * s + c] += W[static_cast<size_t>(r) * s + l] * G[static_cast<size_t>(l) * s + c];
    } else {
        // The inverse of the analysed matrix times the loadings.
        mat Ci = load("Co");
        // Checked before the inversion and the product, which both index the matrix as p by p.
        if (static_cast<int32_t>(Ci.size()) != p * p) return err_rc(301);
        if (int32_t rc = num_sweep_inv(p, Ci.data(), p)) return rc;
        for (int32_t r = 0; r < p; ++r)
            for (int32_t c = 0; c < s; ++c)
                for (int32_t l = 0; l < p; ++l)
                    B[static_cast<size_t>(r) * s + c] += Ci[static_cast<size_t>(r) * p + l] * sL[static_cast<size_t>(l) * s + c];
        // Only scores of promax-rotated loadings need this further step. Without it B would stay
        // at the inverse matrix times the loadings.
        if (rec.rot_method == MV_ROT_PROMAX && rec.score_rotated && s > 0) {
            int32_t mr = 0, mc = 0;
            const mat M2 = load("M2", &mr, &mc);
            if (mr < s || mc < s) return err_rc(301);
            // (M2'M2)^-1 over all rotated factors; its leading block
            // applies to the scores kept.
            const int32_t k = mc;
            // The whole k by k product is inverted before the leading block is taken, because the
            // leading block of an inverse is not in general the inverse of the leading block. With
            // k = 3 and s = 2 all three factors enter the inversion, and the sum below reads rows
            // and columns 0 and 1.
            mat A(static_cast<size_t>(k) * static_cast<size_t>(k), 0);
            for (int32_t i = 0; i < k; ++i)
                for (int32_t j = 0; j < k; ++j)
                    for (int32_t l = 0; l < mr; ++l)
                        A[static_cast<size_t>(i) * k + j] += M2[static_cast<size_t>(l) * mc + i] * M2[static_cast<size_t>(l) * mc + j];
            if (int32_t rc = num_sweep_inv(k, A.data(), k)) return rc;
            mat B2(B.size(), 0);
            for (int32_t r = 0; r < p; ++r)
                for (int32_t c = 0; c < s; ++c)
                    for (int32_t l = 0; l < s; ++l)
                        B2[static_cast<size_t>(r) * s + c] += B[static_cast<size_t>(r) * s + l] * A[static_cast<size_t>(l) * k + c];
            B.swap(B2);
        }
    }
    if (rec.method != MV_FAC_PC) {
        // B' diag(sqrt(1 - psi^2)) B: its diagonal into the numbered results.
        for (int32_t i = 0; i < s && i < 13; ++i) {
            double v = 0;
            for (int32_t r = 0; r < p; ++r) {
                const double x = Psi[static_cast<size_t>(r)];
                // For a uniqueness of 0.6 the weight is sqrt(1 - 0.36) = 0.8. Values beyond 1 in
                // size get weight 0, so that no root of a negative number is taken.
                const double w = x * x <= 1 ? std::sqrt(1 - x * x) : 0;
                v += B[static_cast<size_t>(r) * s + i] * w * B[static_cast<size_t>(r) * s + i];
            }
            // The cap of 13 scores keeps these diagonals within slots 4 to 16; further scores
            // still get coefficients but no slot.
            res_legacy_slots[4 + i] = v;
        }
    }
    return 0;
}

// The scores into the s variables from first_new on, in the observations
// of the line's range and condition where every scored variable is
// present (missing elsewhere).
int32_t score_fill(syn_block* b, const mv_factor_spec& rec, const std::vector<int32_t>& vars, const mat& B, int32_t p, int32_t s,
                   int32_t first_new)
{
    const mat mean = load("Mean"), sd = rec.covariance ? mat() : load("SD");
    // Three treatments of a value: for x = 12, mean 10 and deviation 4, centring and scaling gives
    // 0.5, scaling alone 3, and a covariance analysis keeps 12. SD is not loaded in the last case,
    // so it must not be read there.
    const bool centre = rec.constant && !rec.covariance, scale = !rec.covariance;
    const int64_t first = std::max(1, b->in_first), last = std::min<int64_t>(b->in_last, ds_N);
    std::vector<uint8_t> use;
    // The condition is evaluated before the parallel loop, whose workers then only read the flags.
    // The vector has one extra element because observations count from 1; it stays empty when
    // there is no condition.
    if (b->has_if) {
        use.assign(static_cast<size_t>(ds_N) + 1, 0);
        for (int64_t o = first; o <= last; ++o) {
            util_poll_tick();
            use[static_cast<size_t>(o)] = util_if_true_in(b, o) ? 1 : 0;
        }
    }
    dsadf* ds = ds_current;
    // The loop covers the whole dataset and not just the requested range, since observations
    // outside it must be set to missing. Each chunk has its own z.
    par_for(ds_N, 65536, [&](int64_t, int64_t lo, int64_t hi) {
        std::vector<double> z(static_cast<size_t>(p));
        for (int64_t i = lo; i < hi; ++i) {
            const auto o = static_cast<uint32_t>(i + 1);
            bool used = o >= first && o <= last && (use.empty() || use[o]);
            // One missing variable is enough to leave the observation out; the loop ends there and
            // every score of that observation becomes missing.
            for (int32_t v = 0; used && v < p; ++v) {
                const double x = ds_get_num(ds, static_cast<uint32_t>(vars[static_cast<size_t>(v)]), o);
                if (mv_is_missing(x)) used = false;
                else if (centre) z[static_cast<size_t>(v)] = (x - mean[static_cast<size_t>(v)]) / sd[static_cast<size_t>(v)];
                else if (scale) z[static_cast<size_t>(v)] = x / sd[static_cast<size_t>(v)];
                else z[static_cast<size_t>(v)] = x;
            }
            for (int32_t j = 0; j < s; ++j) {
                double sc = MV_SYS;
                if (used) {
                    sc = 0;
                    for (int32_t v = 0; v < p; ++v) sc += z[static_cast<size_t>(v)] * B[static_cast<size_t>(v) * s + j];
                }
                ds_set_num(ds, static_cast<uint32_t>(first_new + j), o, sc);
            }
        }
    });
    util_poll_events();
    if (break_flag) return 1;
    dm_note_data_change();
    return 0;
}

}  // namespace

int32_t cmd_score_cmd8(cmd_ctx& ctx)
{
    rot_kind_scope kind_scope(ROT_EST_KIND);
    syn_block* b = &ctx.syn;
    stat_clear_rresults();
    static constexpr syn_cmd_spec spec{
        .varlist = SYN_OPTIONAL, .weights = SYN_REFUSED, .options = SYN_OPTIONAL, .existing = 0};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    mv_factor_spec rec;
    if (int32_t rc = fetch_record(&rec)) return rc;
    const int32_t p = rec.p;
    int32_t len = 0;
    const auto* names = static_cast<const char*>(obj_find("Nam", ROT_EST_KIND, &len));
    if (!names) return err_rc(301);
    std::vector<int32_t> vars(static_cast<size_t>(p));
    // The names of the analysed variables lie in slots of 129 bytes. They are looked up in the
    // present dataset, since positions may have changed after the analysis; a negative result is
    // an error code.
    for (int32_t i = 0; i < p; ++i) {
        const int32_t v = syn_var_find(names + static_cast<size_t>(i) * 129, 1, 0);
        if (v < 0) return -v;
        vars[static_cast<size_t>(i)] = v;
    }
    // bartlett is read only for the methods from MV_FAC_PF on. For the others the word stays
    // unread and reaches syn_opts_leftover.
    rec.bartlett = (rec.method >= MV_FAC_PF && syn_opt_onoff(b, "bartlett", 1, 0) == 1) ? 1 : 0;
    const int rotate = syn_opt_onoff(b, "rotate", 1, -1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // rotate has three states: -1 when not given, which follows whether a rotation is stored, and
    // 1 or 0 for an explicit choice. The message below appears only when the choice was made by
    // default.
    rec.score_rotated = static_cast<uint8_t>(rotate == -1 ? (rec.rotated ? 1 : 0) : rotate);
    if (rotate == -1) {
        out_level_scope lv(OUT_TEXT);
        out_textf("            (based on %srotated %s)", rec.score_rotated ? "" : "un",
                  rec.method == MV_FAC_PC ? "principal components" : "factors");
    }
    if (rec.score_rotated && !rec.rotated) {
        out_level_scope lv(OUT_ERROR);
        out_newline();
        out_text("no rotated loadings to score\n");
        return 301;
    }
    // The new variables are the last of the dataset.
    const int32_t v_new = b->vl_n;
    int32_t s = rec.score_rotated ? rec.rot_cols : rec.k_f;
    if (v_new != s) {
        out_level_scope lv(OUT_TEXT);
        out_newline();
        out_text("            ");
        // Names beyond the available scores are dropped from the end of the dataset. With fewer
        // names than scores, s shrinks instead: 2 names for 3 factors keep the first 2 scores and
        // report 1 not used.
        if (v_new > s) {
            out_text("(excess variables dropped)\n");
            ds_trunc_vars(ds_current, ds_K - static_cast<uint32_t>(v_new - s), 0);
        } else if (v_new > 0) {
            out_textf("(%d scoring", s - v_new);
            out_text(s - v_new == 1 ? " " : "s ");
            out_text("not used)\n");
            s = v_new;
        }
    }
    // Computed after any excess variables are gone. With 22 variables of which 5 are new and 3
    // scores, 2 are dropped, ds_K is 20 and the scores start at variable 18.
    const int32_t first_new = static_cast<int32_t>(ds_K) - std::min(v_new, s) + 1;

    mat sL, B;
    if (int32_t rc = score_coefficients(rec, p, s, sL, B)) return rc;
    // The number of scores is part of the record, which is stored after sL and B so that it does
    // not describe matrices that failed to store.
    rec.score_cols = s;
    if (int32_t rc = store("sL", sL, p, s)) return err_rc(rc);
    if (int32_t rc = store("B", B, p, s)) return err_rc(rc);
    if (int32_t rc = put_record(rec)) return rc;
    if (int32_t rc = mv_factor_loadings_table(&rec, 2, false)) return rc;

    // Without new variables the coefficients are still computed, stored and shown; just the
    // filling of scores is skipped.
    if (v_new > 0 && s > 0)
        if (int32_t rc = score_fill(b, rec, vars, B, p, s, first_new)) return rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
