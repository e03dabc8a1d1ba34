// Predictions of a multivariate analysis of variance. Each observation's
// design row is rebuilt from the saved model's term list rather than from
// the coefficient names: a term's cell is the level record whose levels
// equal the observation's values, and its column receives the product of
// the term's continuous members.
#include "stats/predict/prd_manova.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/aov_plist.h"
#include "stats/predict/prd_predict.h"

namespace {

constexpr float PMV_FMISS = 0x1p127f;  // a recorded level that matches any value

// Strips blanks only, so a tab stays part of the text; text that is all blanks comes back empty.
std::string pmv_trim(const std::string& t)
{
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// One equation from its text: #k, or a name (abbreviated when allowed).
int32_t pmv_equation(const ms_stripe* bn, const std::string& text, bool abbrev, int32_t* eq)
{
    const int32_t neq = ms_neq(bn);
    if (text.size() > 1 && text[0] == '#') {
        char* end = nullptr;
        const long k = std::strtol(text.c_str() + 1, &end, 10);
        // The number must use up the rest of the text and lie in 1..neq, and is stored 0-based:
        // with three equations "#2" gives 1, while "#4" and "#2x" are refused.
        if (*end || k < 1 || k > neq) return err_eq_not_found(text.c_str());
        *eq = static_cast<int32_t>(k) - 1;
        return 0;
    }
    int32_t n = 0;
    if (abbrev) {
        // The number found here counts from 1, hence the subtraction, whereas the exact look-up at
        // the end of this function gives a 0-based index that is stored unchanged.
        if (ms_find_eq(nullptr, bn, text.c_str(), 1, &n) == 0 && n >= 1 && n <= neq) {
            *eq = n - 1;
            return 0;
        }
        // The first equation may be named by an abbreviation: the first
        // equation whose name begins with the text.
        for (int32_t e = 0; e < neq && !text.empty(); ++e) {
            char name[256] = "";
            if (ms_get_eqname(bn, e, name, sizeof name) == 0 && std::strncmp(name, text.c_str(), text.size()) == 0) {
                *eq = e;
                return 0;
            }
        }
        return err_eq_not_found(text.c_str());
    }
    n = ms_find_eq_name(nullptr, bn, text.c_str());
    if (n < 0) return err_eq_not_found(text.c_str());
    *eq = n;
    return 0;
}

}  // namespace

int32_t prd_mv_equations(const char* words, bool stddp, int32_t* eq1, int32_t* eq2)
{
    const ms_stripe* bn = ms_find("_bn", RES_K_EST_STRIPE);
    if (!bn) return err_rc(301);
    // The cut to 80 bytes comes before the comma is looked for, so a comma beyond it does not
    // count.
    std::string w = std::string(words).substr(0, 80);
    if (pmv_trim(w).empty()) w = "#1";
    const size_t comma = w.find(',');
    // A comma must be present exactly when stddp is asked for. Blank words have become "#1" by
    // now, so stddp with no equations named ends here with 198.
    if (stddp != (comma != std::string::npos)) return err_rc(198);
    // Only the first equation may be abbreviated; the one after the comma must be "#k" or the full
    // name.
    if (int32_t rc = pmv_equation(bn, pmv_trim(w.substr(0, comma)), true, eq1)) return rc;
    *eq2 = -1;
    if (stddp) return pmv_equation(bn, pmv_trim(w.substr(comma + 1)), false, eq2);
    return 0;
}

int32_t prd_mv_depvar(int32_t eq, int32_t* var)
{
    const ms_stripe* bn = ms_find("_bn", RES_K_EST_STRIPE);
    if (!bn) return err_rc(301);
    char name[256] = "";
    if (ms_get_eqname(bn, eq, name, sizeof name)) return err_rc(301);
    const int32_t v = prd_var_find(name, 1);
    if (v < 0) return -v;
    *var = v;
    return 0;
}

// Set-up failures return before any cell is written. After that each observation gets its own row
// x, in coefficient order, which is applied to the coefficients or to their variance.
int32_t prd_mv_design(const obs_select& sel, const mv_zmanova_model& m, const char* vstripe, const prd_mv_job& j,
                      int64_t* nmiss)
{
    const ms_stripe* vn = ms_find(vstripe, RES_K_EST_STRIPE);
    if (!vn) return err_rc(301);
    std::vector<int32_t> vars;
    // Names are looked up once, in the model's order, because the term records refer to their
    // members by position in this list.
    for (int32_t i = 0; i < m.nvars; ++i) {
        char name[256] = "";
        if (ms_get_name(vn, i, nullptr, name, sizeof name)) return err_rc(301);
        const int32_t v = prd_var_find(name, 1);
        if (v < 0) return -v;
        vars.push_back(v);
    }
    const int32_t p = m.ncols + m.hascons;
    const auto P = static_cast<size_t>(p);
    // The coefficients lie equation after equation, P to each: 12 of them with P = 4 make 3
    // equations. The max guards the division until p is checked below.
    const auto neq = static_cast<int32_t>(j.b.size() / std::max<size_t>(P, 1));
    if (p < 1 || j.eq1 < 0 || j.eq1 >= neq || j.eq2 >= neq) return err_rc(908);
    const bool need_v = j.stat == PRD_MV_STDP || j.stat == PRD_MV_STDDP;
    const size_t kp = P * static_cast<size_t>(neq);
    if (need_v && j.V.size() < kp * kp) return err_rc(908);
    const uint8_t* list = m.terms.data();
    const int32_t kinds = m.v10 ? 0 : 1;  // the current form keeps a kind byte per member
    std::vector<double> x(P), val(8);
    std::vector<float> fv(8);
    const int32_t cons_at = j.cons_first ? 0 : p - 1;
    const double* b1 = j.b.data() + P * static_cast<size_t>(j.eq1);
    int64_t polls = 0;
    for (int64_t o = j.lo; o <= j.hi; ++o) {
        // A Break leaves the observations already filled with their new values.
        if (++polls % 100 == 0) {
            util_poll_events();
            if (break_flag) return 1;
        }
        const auto u = static_cast<uint32_t>(o);
        // Starts as missing, so a failed condition or any missing input needs no assignment of its
        // own.
        double v = MV_SYS;
        bool ok = obs_meets_cond(sel, o);
        double off = 0;
        if (ok && j.off_var) {
            double t = ds_get_num(ds_current, static_cast<uint32_t>(j.off_var), u);
            if (j.off_log) t = t > 0 && t < MV_SYS ? std::log(t) : MV_SYS;
            ok = !mv_is_missing(t);
            off = t;
        }
        // The row is reused, and only matched columns are written below; without clearing, cells
        // of the previous observation would remain.
        std::fill(x.begin(), x.end(), 0.0);
        if (ok && m.hascons) {
            const double c = j.cons_var ? ds_get_num(ds_current, static_cast<uint32_t>(j.cons_var), u) : 1;
            ok = !mv_is_missing(c);
            x[static_cast<size_t>(cons_at)] = c;
        }
        for (int64_t t = util_plist_next(list, -1); ok && t >= 0; t = util_plist_next(list, t)) {
            const uint8_t* r = list + t;
            // A term record holds its member count c at byte 10, its level count L at 11 and the
            // 2-byte member positions from 14, followed in the current form by c kind bytes.
            const int32_t c = r[10], L = util_read_i16(r + 11);
            double prod = 1;
            for (int32_t i = 0; i < c && ok; ++i) {
                const int32_t pos = util_read_i16(r + 14 + 2 * i);
                const double z = ds_get_num(ds_current, static_cast<uint32_t>(vars[static_cast<size_t>(pos)]), u);
                if (mv_is_missing(z)) ok = false;
                const bool cont = kinds ? r[14 + 2 * c + i] == 1 : m.varkind[static_cast<size_t>(pos)] == 1;
                if (cont) prod *= z;
                // Recorded levels are floats, so the value is narrowed before comparing; a double
                // 0.1 would not equal its float counterpart.
                fv[static_cast<size_t>(i)] = static_cast<float>(z);
            }
            if (!ok) break;
            // With c = 2 the levels start at byte 22 in the current form and at byte 20 in the
            // older one.
            const uint8_t* lev = r + 14 + (3 + kinds) * c;
            int32_t col = -1;
            // Each level takes 2 + 6c bytes: its column number, then 6 bytes per member with the
            // float in the last 4. The first level that matches wins.
            for (int32_t l = 0; l < L && col < 0; ++l, lev += 2 + 6 * c) {
                bool match = true;
                for (int32_t i = 0; i < c && match; ++i) {
                    float rec;
                    util_memcpy(&rec, lev + 4 + 6 * i, 4);
                    match = rec >= PMV_FMISS || rec == fv[static_cast<size_t>(i)];
                }
                // With a base of 2, recorded column 3 becomes column 1 of the row.
                if (match) col = util_read_i16(lev) - j.col_base;
                if (match && col < 0) ok = false;
            }
            // A combination of values with no level record has no coefficient, so the observation
            // becomes missing instead of the term counting as zero.
            if (col < 0 || col >= p) ok = false;
            else x[static_cast<size_t>(col)] = prod;
        }
        double y = 0;
        if (ok && j.stat == PRD_MV_RESID) {
            y = ds_get_num(ds_current, static_cast<uint32_t>(j.dep_var), u);
            ok = !mv_is_missing(y);
        }
        if (ok) {
            // The offset enters the linear prediction and the residual; the standard errors use it
            // only in that a missing offset makes them missing.
            double xb = off;
            for (size_t i = 0; i < P; ++i) xb += b1[i] * x[i];
            if (j.stat == PRD_MV_XB) {
                v = xb;
            } else if (j.stat == PRD_MV_RESID) {
                v = y - xb;
            } else if (j.stat == PRD_MV_STDDP && j.eq2 == j.eq1) {
                // An equation's difference from itself is exactly zero, with no rounding left over
                // from cancelling blocks.
                v = 0;
            } else {
                // x' V11 x, or x' (V11 + V22 - 2 V12) x for the difference.
                auto blk = [&](int32_t a, int32_t c, size_t r, size_t s) {
                    // V is one row-major square of side kp over all equations. With P = 3 and two
                    // equations, a = 1, r = 2, c = 0, s = 1 reads cell 5 * 6 + 1 = 31.
                    return j.V[(P * static_cast<size_t>(a) + r) * kp + P * static_cast<size_t>(c) + s];
                };
                auto vij = [&](size_t r, size_t s) {
                    double e = blk(j.eq1, j.eq1, r, s);
                    if (j.stat == PRD_MV_STDDP)
                        e += blk(j.eq2, j.eq2, r, s) - blk(j.eq1, j.eq2, r, s) - blk(j.eq2, j.eq1, r, s);
                    return e;
                };
                double h = 0;
                for (size_t r = 0; r < P; ++r) {
                    // Every product with x[r] is zero, so the whole row is skipped. Off-diagonal
                    // pairs are visited once and doubled, which relies on V being symmetric: x =
                    // (1, 0, 1) gives v00 + 2 v02 + v22.
                    if (x[r] == 0) continue;
                    h += vij(r, r) * x[r] * x[r];
                    for (size_t s = r + 1; s < P; ++s) h += 2 * vij(r, s) * x[r] * x[s];
                }
                // A negative or NaN sum has no usable root and gives missing.
                v = h >= 0 ? std::sqrt(h) : MV_SYS;
            }
        }
        // Written as a negated comparison so that NaN, which compares false, is caught along with
        // values at or above MV_SYS.
        if (!(v < MV_SYS) || std::isnan(v)) {
            v = MV_SYS;
            ++*nmiss;
        }
        ds_set_num(ds_current, static_cast<uint32_t>(j.var), u, v);
    }
    return 0;
}
