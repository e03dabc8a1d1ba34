/*
 * Turns matrices named by the user into the current estimation results, or replaces parts of
 * results already there. est_post_take makes working copies of b, V and C. stat_ereturn_post and
 * stat_ereturn_repost check shapes, missing values and V's correlations on those copies, and only
 * then change the results. install hands each copy over by changing its object kind and name,
 * after which the equation stripe, the gamma record, scalars and macros follow. Lookups depend on
 * the global mat_cur_kind, so code that switches it to the estimation kind must put OBJ_MATRIX
 * back.
 */
#include "matrix/est/est_post.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// These serve as indices into k_copy, k_internal and the user and given arrays, while other code
// loops over the same arrays from 0 to 2, so the order b, V, C must agree everywhere.
enum { M_B = EST_POST_B, M_V = EST_POST_V, M_C = EST_POST_C };
constexpr const char* k_copy[3] = {"<epost_b>", "<epost_V>", "<epost_C>"};
constexpr const char* k_internal[3] = {"_b", "VCE", "Cns"};

// Variable numbers start at 1 and names lie in fixed cells of DS_NAME_SIZE bytes, so variable 3 is
// read at offset 2 * DS_NAME_SIZE.
std::string var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Object names carry a leading "m" in mat_copy_named, whereas mat_lookup and mat_store_block take
// the bare name; this builds the first form, "m<epost_b>" for b.
std::string copy_slot(int i) { return std::string("m") + k_copy[i]; }

using post_mats = est_post_mats;

}  // namespace

// Drops whatever copies are left, so an early error return needs no cleanup of its own. A copy
// that install has taken over is no longer of kind OBJ_MATRIX and is therefore not dropped here.
est_post_mats::~est_post_mats()
{
    for (int i = 0; i < 3; ++i) mat_drop_kind(k_copy[i], OBJ_MATRIX);
    mat_cur_kind = OBJ_MATRIX;
}

// The kind is set on each call, because a caller may just have searched among the estimation
// matrices.
void est_post_mats::lookup(int i, mat_handle* h) const
{
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup(k_copy[i], h);
}

// Copies the user's matrix into slot i and brings it to a storage form the later steps can handle.
// The user's name is kept because the original is dropped only at the end of a successful post or
// repost.
int32_t est_post_take(post_mats& m, int i, const char* name)
{
    m.user[i] = name;
    m.given[i] = true;
    const std::string src = std::string("m") + name;
    if (int32_t rc = mat_copy_named(copy_slot(i).c_str(), src.c_str(), 1)) return rc;
    mat_handle h;
    m.lookup(i, &h);
    // A sparse copy is rewritten dense under the same name, since the later steps change single
    // cells in place.
    if (h.type == MAT_SPARSE) {
        std::vector<double> cells(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
        mat_copy_out(&h, cells.data());
        mat_cur_kind = OBJ_MATRIX;
        if (!mat_store_block(k_copy[i], MAT_DENSE, cells.data(), h.cols, 0, h.rows - 1, 0, h.cols - 1)) return 950;
    } else if (i == M_B && h.type == MAT_SYMMETRIC && h.rows == 1) {
        // A symmetric matrix with one row is 1 by 1; as b it becomes an ordinary dense row vector
        // like any longer b.
        mat_sym1_to_dense(&h);
    }
    return 0;
}

namespace {

// ---- Conditioning of V --------------------------------------------------------------

// Warns and sets every element of the copy of V to 0, whatever its storage.
int32_t vce_zero_warn(post_mats& m)
{
    // The matrix must be square, else 503; this is also how a V that is not square is refused when
    // vce_condition finds it not symmetric.
    mat_handle h;
    m.lookup(M_V, &h);
    if (h.rows != h.cols) return err_rc(503);
    {
        out_level_scope lv(OUT_ERROR);
        out_text("Warning:  variance matrix is nonsymmetric or highly singular\n");
    }
    // Symmetric storage is walked over the lower triangle only, so that each stored cell is
    // written once.
    for (int32_t i = 0; i < h.rows; ++i)
        for (int32_t j = 0; j < (h.type == MAT_SYMMETRIC ? i + 1 : h.cols); ++j) mat_put(&h, i, j, 0);
    return 0;
}

// Replaces each unequal pair by its mean, so 2 and 2.0000002 both become 2.0000001. Afterwards it
// makes no difference which triangle is read, which vce_check_corr relies on.
void vce_symmetrize(mat_handle* h)
{
    if (h->type == MAT_SYMMETRIC) return;
    for (int32_t i = 0; i < h->rows; ++i)
        for (int32_t j = 0; j < i; ++j) {
            const double a = mat_get(h, i, j), b = mat_get(h, j, i);
            if (a == b) continue;
            const double avg = (a + b) / 2;
            mat_put(h, i, j, avg);
            mat_put(h, j, i, avg);
        }
}

// Correlations just past +-1 by rounding are clamped; beyond 1e-10 the
// matrix is refused (506). The first failing pair ends the scan.
int32_t vce_check_corr(mat_handle* h)
{
    const int32_t k = h->rows;
    for (int32_t i = 0; i < k; ++i) {
        const double vii = mat_get(h, i, i);
        // A zero variance has no correlation, and dividing by it must be avoided; such rows and
        // columns are passed over, so a V that was set to 0 goes through unchanged.
        if (vii == 0) continue;
        for (int32_t j = i + 1; j < k; ++j) {
            const double vjj = mat_get(h, j, j);
            if (vjj == 0) continue;
            // Equal variances are used directly, which spares the square root and its rounding.
            const double d = vii == vjj ? vii : std::sqrt(vii * vjj);
            const double r = mat_get(h, i, j) / d;
            if (r < -1) {
                // With variances 4 and 9 the divisor is 6: a covariance of -6.0000000001 gives a
                // correlation about 1.7e-11 past -1 and is reset to -6, while -6.001 gives 506.
                if (!(r > -(1 + 1e-10))) return 506;
                const double c = -std::sqrt(vii * vjj);
                mat_put(h, i, j, c);
                // Both cells of the pair are written, so the matrix stays exactly symmetric.
                mat_put(h, j, i, c);
            } else if (r > 1) {
                if (!(r < 1 + 1e-10)) return 506;
                const double c = std::sqrt(vii * vjj);
                mat_put(h, i, j, c);
                mat_put(h, j, i, c);
            }
        }
        // The break key is looked at once per row, and its flag is returned as the code.
        if (break_flag) return break_flag;
    }
    return 0;
}

// Symmetry, missing values and the correlation check of the copy of V.
int32_t vce_condition(post_mats& m, bool fatal, const char* label)
{
    // A V that fails the symmetry test is zeroed with a warning, not refused, and then runs
    // through the remaining checks as a zero matrix.
    if (!mat_is_symmetric(k_copy[M_V], OBJ_MATRIX))
        if (int32_t rc = vce_zero_warn(m)) return rc;
    mat_handle h;
    m.lookup(M_V, &h);
    if (int32_t rc = mat_check_missing(&h, 1, label)) return rc;
    // The averaging comes after the test for missing values, so that only real numbers are
    // averaged, and before the correlation check, which reads just one triangle.
    vce_symmetrize(&h);
    const int32_t rc = vce_check_corr(&h);
    // The fatal option decides what an impossible correlation does: with it the command ends with
    // 506, without it V is zeroed with the same warning as for a nonsymmetric one.
    if (rc == 506) {
        if (fatal) return err_rc(506);
        return vce_zero_warn(m);
    }
    return rc;
}

// ---- e(sample) -------------------------------------------------------------------------

int32_t esample_check(int32_t v)
{
    // A marker must be numeric and exactly 0 or 1 in every observation; a missing value also
    // differs from both and gives 471.
    if (v <= 0) return 0;
    const auto uv = static_cast<uint32_t>(v);
    if (ds_is_string(ds_typ[v - 1])) return err_rc(471);
    for (uint32_t o = 1; o <= ds_N; ++o) {
        const double x = ds_get_num(ds_current, uv, o);
        if (x != 0 && x != 1) return err_rc(471);
    }
    return 0;
}

// The variable becomes the e(sample) marker: "(e)" takes its values (1
// where it is not 0) and the variable is dropped when the command ends.
int32_t esample_adopt(const std::string& name, int32_t& var_mark)
{
    int32_t v = syn_var_find(name.c_str(), 1, set_varabbrev ? 0 : 1);
    if (v < 0) return -v;
    int32_t e = 0;
    if (int32_t rc = est_esample_var(&e, var_mark)) return rc;
    // The name is looked up a second time because est_esample_var works on the dataset in between;
    // the number found before that call is not relied on.
    v = syn_var_find(name.c_str(), 1, set_varabbrev ? 0 : 1);
    if (v < 0 || e <= 0) return v < 0 ? -v : 0;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
        ds_set_num(ds_current, static_cast<uint32_t>(e), o, x != 0 ? 1 : 0);
    }
    // The variable leaves the sort list and goes last, beyond the
    // variables that survive the command.
    int32_t vars[1] = {v};
    dm_sort_cut_vars(vars, 1);
    if (static_cast<uint32_t>(v) != ds_K) ds_move_var(ds_current, static_cast<uint32_t>(v), ds_K, nullptr, 0);
    // With var_mark 5 and the marker as variable 2, the move shifts variables 3 to 5 down to 2 to
    // 4. The mark must drop to 4, or the moved variable could count among those that survive.
    if (v <= var_mark) --var_mark;
    return 0;
}

// ---- The weight, as e(wtype) and e(wexp) ---------------------------------------------------

int32_t post_weight(uint8_t wt_given, const std::string& text)
{
    if (!wt_given || text.empty()) return 0;
    const char* kind = wt_given == SYN_WT_A ? "aweight" : wt_given == SYN_WT_F ? "fweight"
                       : wt_given == SYN_WT_P ? "pweight" : "iweight";
    // Only the first "=" splits the text, so an expression may contain "==": "aw = x*(y==1)" is
    // stored as "= x*(y==1)". Without "=" the expression starts at the first blank.
    size_t at = text.find('=');
    std::string exp = at == std::string::npos ? text.substr(text.find_first_of(' ') == std::string::npos
                                                                ? text.size() : text.find_first_of(' '))
                                              : text.substr(at + 1);
    const size_t s = exp.find_first_not_of(' ');
    exp = s == std::string::npos ? "" : exp.substr(s, exp.find_last_not_of(' ') - s + 1);
    if (int32_t rc = res_e_set_macro("wtype", kind, RES_ORDINARY)) return rc;
    return res_e_set_macro("wexp", ("= " + exp).c_str(), RES_ORDINARY);
}

}  // namespace

namespace {

// ---- The equations -------------------------------------------------------------------------

// "_bn": one element "_cons" per equation of the stripe, carrying the
// equation's outcome value.
int32_t build_bn(const ms_stripe* cols)
{
    ms_drop("_bn", RES_K_EST_STRIPE);
    const int32_t neq = ms_neq(cols);
    ms_stripe* bn = ms_new("_bn", RES_K_EST_STRIPE, neq > 0 ? neq : 1);
    if (!bn) return 950;
    for (int32_t e = 0; e < neq; ++e) {
        // An equation without a range, or with an empty one, gets no element. The new stripe's
        // numbering can therefore fall behind that of cols, which is why the value goes to the
        // last equation of bn and not to e.
        int32_t first = 0, end = 0;
        if (ms_eq_range(cols, e + 1, 1, &first, &end) || first >= end) continue;
        char eq[MS_EQ_MAX + 1];
        ms_get_eqname(cols, first, eq, sizeof eq);
        if (ms_append(bn, eq, 0, "", "_cons")) return 950;
        ms_set_eq_value(bn, ms_neq(bn) - 1, ms_eq_value(cols, e));
    }
    return ms_finish(bn) ? 950 : 0;
}

// Stores the outcome values of the equations from a row vector with one column per equation, a
// stripe without equations counting as one. It needs "colnames" installed and runs after build_bn,
// so that both stripes receive the same values. An empty name changes nothing.
int32_t post_eqvalues(const char* name)
{
    if (!*name) return 0;
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_lookup(name, &h);
    if (!h.object) return err_matrix_not_found(name);
    ms_stripe* cols = ms_find("colnames", RES_K_EST_STRIPE);
    const int32_t neq = cols ? std::max(ms_neq(cols), 1) : 1;
    if (h.rows != 1 || h.cols != neq || !cols) return err_rc(503);
    std::vector<double> v(static_cast<size_t>(h.cols));
    mat_copy_out(&h, v.data());
    if (int32_t rc = ms_set_eq_values(cols, v.data(), 1, h.cols)) return rc;
    if (ms_stripe* bn = ms_find("_bn", RES_K_EST_STRIPE)) ms_set_eq_values(bn, v.data(), 1, h.cols);
    return 0;
}

// Coefficients with b = 0 and a zero variance are marked omitted.
void find_omitted()
{
    mat_cur_kind = RES_K_EST;
    mat_handle b, v;
    mat_lookup("_b", &b);
    mat_lookup("VCE", &v);
    mat_cur_kind = OBJ_MATRIX;
    ms_stripe* cols = ms_find("colnames", RES_K_EST_STRIPE);
    if (!b.object || !v.object || !cols) return;
    // The bound is the smallest of the three sizes, so b, V and the stripe need not agree in
    // length for the loop to stay in range.
    for (int32_t i = 0; i < b.cols && i < v.rows && i < ms_count(cols); ++i)
        if (mat_get(&b, 0, i) == 0 && mat_get(&v, i, i) == 0) ms_set_omitted(cols, i);
}

// The copy becomes the estimation matrix: its stripes go, except the
// column stripe of b, which becomes "colnames" when keep_names.
void install(int i, bool keep_names)
{
    void* p = obj_find_plain(k_copy[i], OBJ_MATRIX);
    if (!p) return;
    // The old matrix goes first, so that its name is free for the new one.
    if (void* old = obj_find_plain(k_internal[i], RES_K_EST)) obj_free(old);
    // 10 is the row stripe and 11 the column stripe. Without keep_names the copy's own names are
    // discarded and an existing "colnames" is left as it is.
    ms_drop(k_copy[i], 10);
    if (keep_names) ms_move("colnames", RES_K_EST_STRIPE, k_copy[i], 11);
    else ms_drop(k_copy[i], 11);
    obj_retype(p, RES_K_EST);
    obj_rename(p, k_internal[i]);
    mat_cur_kind = OBJ_MATRIX;
}

using post_opts = est_post_opts;

// The omitted marks and the design of the factor variables, once b and V
// are in place.
int32_t finish_design(const post_opts& o)
{
    // The marks come first, so that the design is built from a stripe that already shows which
    // coefficients are omitted.
    if (o.findomitted) find_omitted();
    return fv_post_design(ms_find("colnames", RES_K_EST_STRIPE));
}

int32_t set_scalar(const char* name, double value, bool clear)
{
    return clear ? res_e_post_scalar(name, RES_ORDINARY, value) : res_e_set_scalar(name, RES_ORDINARY, value);
}

// Removes blanks at both ends; text of blanks alone becomes empty, which callers treat as not
// given.
std::string trimmed(const char* text)
{
    std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Fails when the record is absent or shorter than the structure. The last byte of depvar is forced
// to 0, so it can be used as a C string whatever the stored bytes are.
bool est_gamma_read(est_gamma* g)
{
    const void* p = obj_find_plain("gamma", RES_K_EST);
    if (!p || obj_size(p) < static_cast<int64_t>(sizeof *g)) return false;
    std::memcpy(g, p, sizeof *g);
    g->depvar[sizeof g->depvar - 1] = 0;
    return true;
}

// Checks each blank-separated word as a name: "b  V" gives "b", an empty word that is passed over,
// and "V". Blank text passes.
int32_t stat_check_properties(const char* text)
{
    const std::string t = trimmed(text);
    size_t at = 0;
    while (at < t.size()) {
        const size_t end = t.find(' ', at);
        const std::string w = t.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!w.empty())
            if (int32_t rc = syn_check_name(w.c_str(), 1)) return rc;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return 0;
}

// A null depvar counts as one without operators; otherwise a "." in it, as in "D.y", is enough for
// 1.
int stat_fvts_flag(const char* depvar)
{
    if (res_b_has_opinfo()) return 1;
    return depvar && std::strchr(depvar, '.') ? 1 : 0;
}

// Posts a new set of results. Up to the clearing step an error leaves the old results as they
// were; after it, the failures in building the stripe or the gamma record discard the partly built
// results through err_est_abort.
int32_t stat_ereturn_post(const est_post_req& q, est_post_mats& m, int32_t& var_mark)
{
    const post_opts& o = q.opts;
    const bool clear = q.clear;
    const char* depname = q.depname.c_str();
    const bool has_depname = depname[0] != 0;
    // -1 stands for no count: it goes into the gamma record as it is, and e(N) is then not set.
    // When results are kept, their own e(N) and e(df_r) are the defaults and are read here, before
    // the clearing.
    int32_t nobs = -1;
    if (!clear) {
        const double en = res_e_get_scalar("N");
        if (en < MV_SYS) {
            const double r = std::round(en);
            if (r <= 2147483620.0 && r >= -2147483647.0) nobs = static_cast<int32_t>(r);
        }
    }
    if (q.obs_given && q.obs <= 2147483620.0 && q.obs >= -2147483647.0) nobs = static_cast<int32_t>(q.obs);
    double dof = clear ? MV_SYS : res_e_get_scalar("df_r");
    // Negative degrees of freedom become missing, and a missing value is not posted as e(df_r).
    if (q.dof_given) dof = q.dof < 0 ? MV_SYS : q.dof;
    if (o.has_properties)
        if (int32_t rc = stat_check_properties(o.properties)) return rc;
    const std::string props =
        o.has_properties ? trimmed(o.properties) : m.given[M_V] ? "b V" : m.given[M_B] ? "b" : "";

    // Shapes, then missing values.
    mat_handle hb, hv, hc;
    m.lookup(M_B, &hb);
    m.lookup(M_V, &hv);
    m.lookup(M_C, &hc);
    // With 3 coefficients b is 1 by 3, V is 3 by 3 and C has 4 columns, one more than V.
    if (m.given[M_B] && hb.rows != 1) return err_rc(503);
    if (m.given[M_V] && (hv.rows != hv.cols || hv.rows != hb.cols)) return err_rc(503);
    if (m.given[M_C] && hc.cols != hv.cols + 1) return err_rc(503);
    if (m.given[M_C])
        if (int32_t rc = mat_check_missing(&hc, 0, "estimates post")) return rc;
    if (m.given[M_B])
        if (int32_t rc = mat_check_missing(&hb, 0, "estimates post")) return rc;

    // The names of b and V agree element by element.
    bool has_eqnames = false;
    if (m.given[M_B]) {
        const ms_stripe* bc = ms_find(k_copy[M_B], 11);
        has_eqnames = bc && ms_has_eqnames(bc);
        if (m.given[M_V]) {
            // Both stripes of V are compared with the column stripe of b, because V loses its own
            // names on installation and is from then on read by position under b's.
            const ms_stripe* vr = ms_find(k_copy[M_V], 10);
            const ms_stripe* vc = ms_find(k_copy[M_V], 11);
            if (!bc || !vr || !vc) return err_rc(507);
            for (int32_t i = 0; i < hb.cols; ++i)
                if (ms_elem_cmp(nullptr, bc, i, vr, i, 0, 0) || ms_elem_cmp(nullptr, bc, i, vc, i, 0, 0))
                    return err_rc(507);
        }
    }
    if (m.given[M_V])
        if (int32_t rc = vce_condition(m, o.fatal, "estimates post")) return rc;

    std::string esample_name;
    if (o.esample[0]) {
        const int32_t v = syn_var_find(o.esample, 1, set_varabbrev ? 0 : 1);
        if (v < 0) return -v;
        if (int32_t rc = esample_check(v)) return rc;
        // The full name is kept in place of the possibly abbreviated option, since variable
        // numbers may change before the marker is adopted.
        esample_name = var_name(v);
    }

    // Nothing of the old results has changed so far.
    if (clear) err_est_abort(true, q.keepfile);
    else res_e_clear_coefs();
    if (!esample_name.empty())
        if (int32_t rc = esample_adopt(esample_name, var_mark)) return rc;

    if (m.given[M_B]) install(M_B, true);
    if (m.given[M_V]) install(M_V, false);
    if (m.given[M_C]) install(M_C, false);
    if (has_eqnames)
        if (int32_t rc = build_bn(ms_find("colnames", RES_K_EST_STRIPE))) {
            err_est_abort(false, false);
            return rc;
        }
    est_gamma g{};
    g.nobs = nobs;
    // hb still holds the size read before installation; the record takes -1 when no b was given.
    g.k = m.given[M_B] ? hb.cols : -1;
    g.has_eqnames = has_eqnames ? 1 : 0;
    g.has_b = m.given[M_B] ? 1 : 0;
    g.has_v = m.given[M_V] ? 1 : 0;
    str_lcopy(g.depvar, depname, sizeof g.depvar);
    if (!obj_new_copy_attr("gamma", RES_K_EST, g.k, 1, -1, &g, sizeof g)) {
        err_est_abort(false, false);
        return break_flag ? 1 : 950;
    }
    // The type code tells the two layouts apart: 19 with equation names, 18 without.
    est_set_type(has_eqnames ? 19 : 18, stat_fvts_flag(depname) != 0);

    if (nobs != -1)
        if (int32_t rc = set_scalar("N", nobs, clear)) return rc;
    if (dof < MV_SYS)
        if (int32_t rc = set_scalar("df_r", dof, clear)) return rc;
    if (has_depname)
        if (int32_t rc = res_e_set_macro("depvar", depname, RES_ORDINARY)) return rc;
    if (!props.empty())
        if (int32_t rc = res_e_set_macro("properties", props.c_str(), RES_ORDINARY)) return rc;
    if (int32_t rc = post_eqvalues(o.eqvalues)) return rc;
    if (int32_t rc = post_weight(q.wt_given, q.wtext)) return rc;
    // The user's matrices go only after everything above has succeeded, so a command that fails
    // earlier leaves them in place.
    for (int i = 0; i < 3; ++i)
        if (m.given[i]) mat_drop(m.user[i].c_str());
    return m.given[M_B] && m.given[M_V] ? finish_design(o) : 0;
}

namespace {

// Installs the reposted coefficients: reshaped for a multinomial model,
// and with rename or resize the new stripe and the gamma record the
// estimator's own results keep.
int32_t repost_install_b(const post_mats& m, int32_t cls, int32_t kind, bool rename, bool resize, mat_handle hb,
                         const mat_handle& cur_b)
{
    // A multinomial model keeps its coefficients' shape.
    if (kind == 10 && !resize && hb.rows == 1 && cur_b.rows != 1) {
        std::vector<double> cells(static_cast<size_t>(hb.cols));
        mat_copy_out(&hb, cells.data());
        mat_cur_kind = OBJ_MATRIX;
        mat_store_block(k_copy[M_B], MAT_DENSE, cells.data(), cur_b.cols, 0, cur_b.rows - 1, 0, cur_b.cols - 1);
    }
    const ms_stripe* nc = ms_find(k_copy[M_B], 11);
    if (rename || resize) {
        const bool own = cls == 0 || cls == 3 || cls == 4 || cls == 6 || cls == 7 || cls == 11;
        const bool eqn = nc && ms_has_eqnames(nc);
        if (own) {
            // The old "_bn" is dropped even when the new names have no equations, since it would
            // otherwise describe the replaced stripe.
            ms_drop("_bn", RES_K_EST_STRIPE);
            install(M_B, true);
            if (eqn && build_bn(ms_find("colnames", RES_K_EST_STRIPE))) {
                err_est_abort(false, false);
                return 950;
            }
            // An existing record keeps its count and dependent variable, and only the equation
            // flag and the length are renewed. Without one, a record is started with no count.
            est_gamma g{};
            const bool had = est_gamma_read(&g);
            if (!had) {
                g.nobs = -1;
                g.has_b = 1;
                g.has_v = m.given[M_V] ? 1 : 0;
            }
            g.has_eqnames = eqn ? 1 : 0;
            mat_cur_kind = RES_K_EST;
            mat_handle nb;
            // The length is read from the installed matrix, because resize may have changed the
            // number of columns.
            mat_lookup("_b", &nb);
            mat_cur_kind = OBJ_MATRIX;
            g.k = nb.cols;
            if (void* p = obj_find_plain("gamma", RES_K_EST)) obj_free(p);
            if (!obj_new_copy_attr("gamma", RES_K_EST, g.k, 1, -1, &g, sizeof g)) {
                err_est_abort(false, false);
                return 950;
            }
            if (kind == 18 || kind == 19) est_set_type(eqn ? 19 : 18, stat_fvts_flag(g.depvar) != 0);
        } else {
            // These results keep their type code; only the operator flag is worked out again, from
            // e(depvar) and the new names.
            char dep[256];
            res_e_get_macro("depvar", dep, sizeof dep);
            install(M_B, true);
            est_set_type(kind, stat_fvts_flag(dep) != 0);
        }
    } else {
        // Without rename or resize only the numbers change, and the coefficients keep the names
        // already in "colnames".
        install(M_B, false);
    }
    return 0;
}

}  // namespace

// Replaces b, V, C, the sample marker or the weight of the current results, leaving the rest. The
// checks on the matrices and the marker come before the first change. q.finish becomes true only
// when b or V was replaced and every step succeeded.
int32_t stat_ereturn_repost(est_repost_req& q, est_post_mats& m, int32_t& var_mark)
{
    const int32_t cls = est_last_class();
    const int32_t kind = est_type_code();
    const post_opts& o = q.opts;
    const bool rename = q.rename, resize = q.resize;
    q.finish = false;
    if (o.has_properties)
        if (int32_t rc = stat_check_properties(o.properties)) return rc;

    if (kind == 0 && !resize) return err_rc(301);
    if (m.given[M_B] || m.given[M_V]) {
        // Types in the first list accept a new b or V in every case, those in the second only
        // without rename: type 9 passes without rename and gives 301 with it.
        static constexpr int32_t any[] = {0, 1, 5, 11, 12, 18, 19, 20, 24, 26, 27};
        static constexpr int32_t plain[] = {3, 4, 8, 9, 10, 13, 14, 15};
        bool ok = false;
        for (int32_t k : any) ok = ok || k == kind;
        if (!rename)
            for (int32_t k : plain) ok = ok || k == kind;
        if (!ok) return err_rc(301);
    }
    mat_handle cur_b, cur_v, cur_c;
    mat_cur_kind = RES_K_EST;
    mat_lookup("_b", &cur_b);
    mat_lookup("VCE", &cur_v);
    mat_lookup("Cns", &cur_c);
    mat_cur_kind = OBJ_MATRIX;
    mat_handle hb, hv, hc;
    m.lookup(M_B, &hb);
    m.lookup(M_V, &hv);
    m.lookup(M_C, &hc);
    if (m.given[M_B]) {
        if (int32_t rc = mat_check_missing(&hb, 0, "estimates repost")) return rc;
        if (!resize) {
            if (kind == 10) {
                // For type 10 only the number of cells must agree, as repost_install_b restores
                // the shape; the product is taken in 64 bits so that it cannot overflow.
                if (static_cast<int64_t>(hb.rows) * hb.cols != static_cast<int64_t>(cur_b.rows) * cur_b.cols)
                    return err_rc(503);
            } else if (hb.rows != cur_b.rows || hb.cols != cur_b.cols) {
                return err_rc(503);
            }
        }
    } else if (resize && cur_b.object) {
        return err_rc(503);
    }
    if (m.given[M_V]) {
        if (!resize && (hv.rows != cur_v.rows || hv.cols != cur_v.cols)) return err_rc(503);
        if (int32_t rc = vce_condition(m, o.fatal, "estimates repost")) return rc;
        // For these types V is stored divided by the regression factor: with a factor of 4, a
        // given 2 is kept as 0.5. A factor that is not positive gives zeros. Symmetric storage is
        // walked over one triangle, or cells off the diagonal would be divided twice.
        if (kind == 1 || kind == 11 || kind == 26) {
            const double s = est_regress_factor();
            m.lookup(M_V, &hv);
            for (int32_t i = 0; i < hv.rows; ++i)
                for (int32_t j = 0; j < (hv.type == MAT_SYMMETRIC ? i + 1 : hv.cols); ++j)
                    mat_put(&hv, i, j, s > 0 ? mat_get(&hv, i, j) / s : 0);
        }
    } else if (resize && cur_v.object) {
        return err_rc(503);
    }
    if (m.given[M_C]) {
        // The column count is compared only when there are constraints to compare with and the
        // model keeps its size.
        if (!resize && cur_c.object && cur_c.cols != 0 && cur_c.cols != hc.cols) return err_rc(503);
        if (int32_t rc = mat_check_missing(&hc, 0, "estimates repost")) return rc;
    }
    if (o.esample[0]) {
        const int32_t v = syn_var_find(o.esample, 1, set_varabbrev ? 0 : 1);
        if (v < 0) return -v;
        if (int32_t rc = esample_check(v)) return rc;
        if (int32_t rc = esample_adopt(var_name(v), var_mark)) return rc;
    }

    if (m.given[M_B])
        if (int32_t rc = repost_install_b(m, cls, kind, rename, resize, hb, cur_b)) return rc;
    if (m.given[M_V]) install(M_V, false);
    // After resize the old constraints go even when no new ones are given, because their columns
    // belong to the former number of coefficients.
    if (resize || m.given[M_C])
        if (void* old = obj_find_plain("Cns", RES_K_EST)) obj_free(old);
    if (m.given[M_C]) install(M_C, false);
    // Blank properties leave the earlier e(properties) untouched.
    if (!trimmed(o.properties).empty())
        if (int32_t rc = res_e_set_macro("properties", trimmed(o.properties).c_str(), RES_ORDINARY)) return rc;
    res_e_drop_estname();
    if (int32_t rc = post_eqvalues(o.eqvalues)) return rc;
    if (int32_t rc = post_weight(q.wt_given, q.wtext)) return rc;
    for (int i = 0; i < 3; ++i)
        if (m.given[i]) mat_drop(m.user[i].c_str());
    // A repost of only the constraints, marker, properties or weight leaves the design alone and
    // does not ask the caller to finish.
    if (!m.given[M_B] && !m.given[M_V]) return 0;
    if (int32_t rc = finish_design(o)) return rc;
    q.finish = true;
    return 0;
}
