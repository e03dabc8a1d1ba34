/*
 * Evaluates the likelihood of a multilevel generalized linear model by quadrature, one step at a
 * time, on variables of the current dataset. One command turns linear predictors into means and
 * then into log-likelihood contributions, another does the same for ordered categories, and
 * _glqm_lnu folds one quadrature point into the running integral of a level. State between calls
 * lives in dataset variables, found through options and HG_ macros, and in M_ matrices. The points
 * of a level must therefore be passed in order, with first() nonzero on the first one, and the
 * observations of a cluster must be adjacent.
 */
#include "stats/cmd/glqm_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/cmd/line_checks.h"
#include "stats/stats_common.h"
#include "matrix/matrix.h"
#include "numeric/convert.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"

namespace {

// Counts the terminating zero, so names built here keep at most 128 characters.
constexpr int GLL_NAME = 129;
constexpr int GLL_WORDS = 50;

// gv and sv take variable and observation numbers in the current dataset; observations count from
// 1, as gll_range_of sets them.
double gv(int32_t v, int64_t o) { return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o)); }
void sv(int32_t v, int64_t o, double x) { ds_set_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), x); }
// Missing values sort at or above MV_SYS. A NaN compares false and so is not missing by this test,
// which is why the family step handles it separately.
bool miss(double x) { return x >= MV_SYS; }

// Hands rc back so that a caller can print and fail in a single return statement.
int32_t gll_msg(const char* text, int32_t rc)
{
    out_set_level(OUT_ERROR);
    out_text(text);
    out_text("\n");
    return rc;
}

// The variable a global macro names; 198 after "Global macro %s missing".
int32_t stat_gll_macro_var(const char* macro, int32_t* var)
{
    const char* v = mac_find(macro);
    if (!v || !*v) {
        out_set_level(OUT_ERROR);
        out_textf("Global macro %s missing\n", macro);
        return 198;
    }
    // A failed lookup comes back as a negated return code, so the sign is flipped before it is
    // passed on.
    const int32_t r = syn_var_lookup(v);
    if (r < 0) return -r;
    *var = r;
    return 0;
}

// The macro named by a stem and up to three numbers (negative ones left out).
std::string gll_indexed(const char* stem, int32_t a, int32_t b = -1, int32_t c = -1)
{
    // The numbers are joined without a separator: stem HG_E with 1 and 2 gives HG_E12.
    std::string s = stem;
    for (int32_t x : {a, b, c})
        if (x >= 0) s += std::to_string(x);
    if (s.size() >= GLL_NAME) s.resize(GLL_NAME - 1);
    return s;
}

int32_t stat_gll_indexed_var(const char* stem, int32_t* var, int32_t a, int32_t b = -1, int32_t c = -1)
{
    return stat_gll_macro_var(gll_indexed(stem, a, b, c).c_str(), var);
}

// Element (i, j) counted from 1; missing outside the matrix.
double stat_gll_mat_elem(const mat_handle& h, int32_t i, int32_t j)
{
    // Callers use this bound check instead of testing sizes themselves; an index beyond the matrix
    // turns into a missing value that the arithmetic then carries along.
    if (!h.object || i < 1 || j < 1 || i > h.rows || j > h.cols) return MV_SYS;
    return mat_get(&h, i - 1, j - 1);
}
int32_t gll_count(const mat_handle& h, int32_t i, int32_t j) { return num_round_int(stat_gll_mat_elem(h, i, j)); }

// One variable from a varname option: 0 absent, the number, or -198.
int32_t gll_opt_var(syn_block* b, const char* name, int min, const char* shown, bool required, int32_t* out)
{
    int32_t v[2];
    // The array has room for two so that a list of two variables is seen as such and refused,
    // rather than cut to its first.
    const int n = syn_opt_varlist(b, name, min, v, 2);
    if (n == 1) {
        *out = v[0];
        return 0;
    }
    *out = 0;
    // A count of zero is accepted only if the option is not required and last_found is 0;
    // otherwise it is an error like a list that is too long.
    if (n == 0 && !required && b->last_found == 0) return 0;
    return err_invalid(shown);
}

// A word list; the count of words.
int gll_words(syn_block* b, const char* name, int min, std::vector<std::string>& out)
{
    char buf[GLL_WORDS * GLL_NAME];
    // An empty string here makes the loop below yield no words if nothing is written to the
    // buffer.
    buf[0] = 0;
    syn_opt_words(b, name, min, buf, sizeof buf, GLL_WORDS);
    out.clear();
    const char* p = buf;
    while (*p) {
        while (*p == ' ') ++p;
        const char* q = p;
        while (*q && *q != ' ') ++q;
        // Trailing blanks leave p and q together at the end of the text, and the test keeps that
        // from adding an empty word.
        if (q > p) out.emplace_back(p, q);
        p = q;
    }
    return static_cast<int>(out.size());
}

// Both ends are included, so first greater than last means an empty range and the loops over it do
// nothing.
struct gll_range {
    int64_t first, last;
};
gll_range gll_range_of(const syn_block* b)
{
    // Clamping to 1 and ds_N keeps each observation number taken from the range inside the
    // dataset.
    return {std::max<int64_t>(1, b->in_first), std::min<int64_t>(ds_N, b->in_last)};
}

// A nonzero result is returned at once by the callers, and values already written to the dataset
// stay as they are at that moment.
int32_t gll_poll()
{
    util_poll_tick();
    return break_flag;
}

// ---- _glqm_fl ---------------------------------------------------------------------------

int32_t gll_link_mean(const std::string& w, double eta, double s, double* mu)
{
    if (w == "logit") {
        // With eta = 0, e is 1 and the mean 0.5. If the exponential comes back missing, the mean
        // is missing too, unlike in gll_ord_cdf, which takes it as probability 0.
        const double e = num_exp(-eta);
        *mu = miss(e) ? MV_SYS : 1 / (1 + e);
    } else if (w == "probit") {
        *mu = dist_normal(eta);
    } else if (w == "sprobit") {
        *mu = s == 0 || miss(s) ? MV_SYS : dist_normal(eta / s);
    } else if (w == "log") {
        *mu = num_exp(eta);
    } else if (w == "recip") {
        *mu = eta == 0 ? MV_SYS : 1 / eta;
    } else if (w == "cll") {
        // With eta = 0 this link gives 1 - exp(-1) = 0.632, and the ll link below gives the
        // complement, 0.368.
        const double e = num_exp(-num_exp(eta));
        *mu = miss(e) ? MV_SYS : 1 - e;
    } else if (w == "ll") {
        const double e = num_exp(-num_exp(eta));
        *mu = std::min(e, MV_SYS);
    } else if (w == "ident") {
        *mu = eta;
    } else {
        return gll_msg("invalid link", 198);
    }
    // Placed after the formulas so that a missing eta overrides whatever number they made of it.
    if (miss(eta)) *mu = MV_SYS;
    return 0;
}

// Zero, negative and missing arguments all give missing, so callers need just one test for a
// logarithm that cannot be taken.
double gll_ln(double x) { return x > 0 && !miss(x) ? std::log(x) : MV_SYS; }

double gll_binom(double y, double mu, double n)
{
    // -100 stands in for the log likelihood whenever the mean is missing or a logarithm that is
    // needed cannot be taken, so a single observation lowers the total without making it missing.
    if (miss(mu)) return -100;
    double r = 0;
    // Each term is skipped when its count is zero. With y = 0, n = 1 and mu = 0 the result is 0,
    // since ln(0) is never asked for, while y = 1 with mu = 0 gives -100.
    if (y > 0) {
        const double l = gll_ln(mu);
        if (miss(l)) return -100;
        r += y * l;
    }
    if (n - y > 0) {
        const double l = gll_ln(1 - mu);
        if (miss(l)) return -100;
        r += (n - y) * l;
    }
    // The log binomial coefficient, which is 0 for n = 1 and is left out there. For n = 3 and y =
    // 1 it is ln 6 - ln 1 - ln 2 = ln 3.
    if (n > 1) r += num_lngamma(n + 1) - num_lngamma(y + 1) - num_lngamma(n - y + 1);
    return r;
}

// Variable number 0 means the option was not given, and the steps below test for it before using
// an optional variable.
struct gll_fl_args {
    int32_t lnf = 0, mu = 0, y = 0, xb = 0, zu = 0, denom = 0, st = 0, fv = 0, lv = 0;
    std::vector<std::string> family, link;
    int32_t comp = 0;
    int32_t cluster[10] = {};
    int ncluster = 0;
    char oth[GLL_NAME] = {};
};

int32_t gll_fl_parse(syn_block* b, gll_fl_args& a)
{
    if (int32_t rc = gll_opt_var(b, "y", 1, "y()", true, &a.y)) return rc;
    if (int32_t rc = gll_opt_var(b, "xb", 2, "xb()", true, &a.xb)) return rc;
    if (int32_t rc = gll_opt_var(b, "zu", 2, "zu()", true, &a.zu)) return rc;
    if (gll_words(b, "family", 6, a.family) == 0) return err_invalid("family()");
    if (gll_words(b, "link", 4, a.link) == 0) return err_invalid("link()");
    if (int32_t rc = gll_opt_var(b, "denom", 3, "denom()", false, &a.denom)) return rc;
    if (int32_t rc = gll_opt_var(b, "st", 2, "st()", false, &a.st)) return rc;
    if (int32_t rc = gll_opt_var(b, "fv", 2, "fv()", false, &a.fv)) return rc;
    if (int32_t rc = gll_opt_var(b, "lv", 2, "lv()", false, &a.lv)) return rc;
    a.comp = syn_opt_int(b, "comp", 4, 0);
    a.ncluster = syn_opt_varlist(b, "cluster", 5, a.cluster, 10);
    syn_opt_string(b, "oth", 3, a.oth, GLL_NAME);
    // Has to follow the reading of all known options, since whatever is left at this point is
    // refused.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // lv() assigns observations to links by comparing its value with row 1 of oth(), so it has no
    // meaning without that matrix.
    if (a.lv && !a.oth[0]) return gll_msg("matrix oth() required when lv() specified", 198);
    // These checks let the link and family steps read st and denom without testing for variable 0
    // again.
    for (const std::string& w : a.link)
        if (w == "sprobit" && !a.st) return gll_msg("st() required with this link", 198);
    for (const std::string& w : a.family) {
        if (w == "binom" && !a.denom) return gll_msg("denom() required with this family", 198);
        if ((w == "gauss" || w == "gamma") && !a.st) return gll_msg("st() required with this family", 198);
    }
    return 0;
}

}  // namespace

int32_t cmd__glqm_fl(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (int32_t rc = stat_varlist_count(b, 2)) return rc;
    gll_fl_args a;
    a.lnf = b->vl_vr[0];
    a.mu = b->vl_vr[1];
    if (int32_t rc = gll_fl_parse(b, a)) return rc;
    mat_cur_kind = 9;
    mat_handle oth;
    if (a.oth[0]) {
        if (int32_t rc = mat_find_checked(a.oth, &oth)) return rc;
        // Row 1 needs one column per link, because link w takes its code from column w.
        if (oth.cols < static_cast<int32_t>(a.link.size())) return gll_msg("dimension of matrix insufficient", 503);
    }
    const gll_range R = gll_range_of(b);
    // Link step: every observation of the range, the if-condition aside.
    for (size_t w = 0; w < a.link.size(); ++w) {
        // The code is used only with lv(). Without lv() each link is applied to the whole range,
        // so the last one listed determines the means.
        const int32_t code = a.oth[0] ? num_round_int(stat_gll_mat_elem(oth, 1, static_cast<int32_t>(w) + 1)) : 0;
        for (int64_t o = R.first; o <= R.last; ++o) {
            if (int32_t rc = gll_poll()) return rc;
            if (a.lv && num_round_int(gv(a.lv, o)) != code) continue;
            const double xb = gv(a.xb, o), zu = gv(a.zu, o);
            // Missing values are large ordinary doubles, so they are tested before adding; a sum
            // with a negative number could otherwise fall below MV_SYS and pass as valid.
            const double eta = miss(xb) || miss(zu) ? MV_SYS : xb + zu;
            double mu;
            if (int32_t rc = gll_link_mean(a.link[w], eta, a.st ? gv(a.st, o) : MV_SYS, &mu)) return rc;
            sv(a.mu, o, mu);
        }
    }
    int32_t ind = 0;
    // Composite responses: for each component i, the means of a cluster are summed with the
    // weights in HG_co<i>, and the sum goes to the rows of the cluster where HG_ind equals i.
    // Means 0.2 and 0.5 with weights -1 and 1 give 0.3.
    if (a.comp > 0) {
        if (int32_t rc = stat_gll_macro_var("HG_ind", &ind)) return rc;
        const int32_t work = syn_workvar(ST_DOUBLE, 1);
        if (work < 0) return -work;
        // Only neighbouring rows are compared, so the data must be grouped by the cluster
        // variables. With no cluster variable the whole range is one cluster.
        auto same_cluster = [&](int64_t o1, int64_t o2) {
            for (int c = 0; c < a.ncluster; ++c)
                if (gv(a.cluster[c], o1) != gv(a.cluster[c], o2)) return false;
            return true;
        };
        for (int32_t i = 1; i <= a.comp; ++i) {
            int32_t co = 0;
            if (int32_t rc = stat_gll_indexed_var("HG_co", &co, i)) return rc;
            int64_t start = R.first;
            for (int64_t o = R.first; o <= R.last; ++o) {
                if (int32_t rc = gll_poll()) return rc;
                // Looks one row ahead to find the end of a cluster; the test against R.last comes
                // first so that no row beyond the range is read.
                if (o < R.last && same_cluster(o, o + 1)) continue;
                double s = 0;
                for (int64_t q = start; q <= o; ++q) {
                    const double m = gv(a.mu, q), c = gv(co, q);
                    // A missing mean or weight contributes nothing, so a cluster with no usable
                    // pair has sum 0.
                    if (!miss(m) && !miss(c)) s += m * c;
                }
                for (int64_t q = start; q <= o; ++q)
                    if (num_round_int(gv(ind, q)) == i) sv(work, q, s);
                start = o + 1;
            }
        }
        // The sums wait in the work variable until all components are done, because each component
        // still reads the original means from mu. Writing them back earlier would feed sums into
        // later components.
        for (int64_t o = R.first; o <= R.last; ++o)
            if (util_if_true_in(b, o)) sv(a.mu, o, gv(work, o));
    }
    // Family step.
    for (size_t f = 0; f < a.family.size(); ++f) {
        const std::string& w = a.family[f];
        // Checked inside the loop over families, so contributions of the families listed before a
        // bad one are already stored when the error is returned.
        if (w != "binom" && w != "poiss" && w != "gauss" && w != "gamma") return gll_msg("invalid family", 198);
        for (int64_t o = R.first; o <= R.last; ++o) {
            if (int32_t rc = gll_poll()) return rc;
            if (!util_if_true_in(b, o)) continue;
            // With composites, rows without a positive HG_ind only supply means to the sums and
            // receive no contribution of their own.
            if (ind && !(num_round_int(gv(ind, o)) > 0)) continue;
            // fv() holds the position of the family in family(), counted from 1.
            if (a.fv && num_round_int(gv(a.fv, o)) != static_cast<int32_t>(f) + 1) continue;
            const double y = gv(a.y, o);
            double mu = gv(a.mu, o), r;
            if (w == "binom") {
                r = gll_binom(y, mu, gv(a.denom, o));
            } else if (w == "poiss") {
                // For y = 2 and mu = 1 this gives 0 - 1 - ln 2 = -1.693. A missing mean needs no
                // test of its own, since its logarithm is already missing.
                const double l = gll_ln(mu);
                r = miss(l) || miss(y) ? MV_SYS : y * l - mu - num_lngamma(y + 1);
            } else if (w == "gauss") {
                const double s = gv(a.st, o);
                if (s == 0 || miss(s) || miss(y) || miss(mu)) {
                    r = MV_SYS;
                } else {
                    // The normal log density with standard deviation s: y = 1, mu = 0 and s = 1
                    // give -(1 + 1.838) / 2 = -1.419.
                    const double z = num_pow((y - mu) / s, 2);
                    r = -(z + std::log(2 * M_PI * num_pow(s, 2))) / 2;
                }
            } else {
                // A negative mean is replaced by a small positive one, and stored, so that mu
                // agrees with the contribution. A mean of exactly 0 is not replaced and gives a
                // missing contribution.
                if (!miss(mu) && mu < 0) {
                    mu = 0.0001;
                    sv(a.mu, o, mu);
                }
                const double s = gv(a.st, o);
                if (mu == 0 || miss(mu) || miss(s) || s == 0 || miss(y)) {
                    r = MV_SYS;
                } else {
                    // Gamma density with shape nu and mean mu, where s is the coefficient of
                    // variation: s = 0.5 gives nu = 4. With s = 1 and y = mu = 1 the log density
                    // is -1.
                    const double nu = 1 / num_pow(s, 2);
                    const double ly = gll_ln(y);
                    r = miss(ly) ? MV_SYS
                                 : nu * (std::log(nu) - std::log(mu)) - num_lngamma(nu) + (nu - 1) * ly - y * nu / mu;
                }
            }
            // NaN fails the comparison, so it is stored as missing together with results at or
            // above MV_SYS.
            if (!(r < MV_SYS) || std::isnan(r)) r = MV_SYS;
            sv(a.lnf, o, r);
        }
    }
    return 0;
}

// ---- _glqm_ord ------------------------------------------------------------------------------

namespace {

double gll_ord_cdf(int code, double x, double st)
{
    if (miss(x)) return MV_SYS;
    switch (code) {
    case 1: {
        // A missing exponential is read as the far lower tail and gives probability 0, which keeps
        // the category differences in _glqm_ord computable.
        const double e = num_exp(-x);
        return miss(e) ? 0.0 : 1 / (1 + e);
    }
    case 2: return dist_normal(x);
    case 3: {
        const double e = num_exp(-num_exp(x));
        return miss(e) ? 0.0 : 1 - e;
    }
    default: return miss(st) || st == 0 ? MV_SYS : dist_normal(x / st);
    }
}

}  // namespace

int32_t cmd__glqm_ord(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (int32_t rc = stat_varlist_count(b, 1)) return rc;
    const int32_t lnf = b->vl_vr[0];
    int32_t yv = 0, zu = 0, st = 0, lv = 0;
    if (int32_t rc = gll_opt_var(b, "y", 1, "y()", true, &yv)) return rc;
    int32_t xb[GLL_WORDS];
    // The first variable is the shared linear predictor and the others are cut points, laid end to
    // end for the successive models, m - 1 of them for a model with m categories.
    const int nxb = syn_opt_varlist(b, "xb", 2, xb, GLL_WORDS);
    if (nxb < 1) return err_invalid("xb()");
    if (int32_t rc = gll_opt_var(b, "zu", 2, "zu()", true, &zu)) return rc;
    // The default of -1 marks an absent option, so 0 is accepted while a negative number is
    // refused.
    const int32_t nlog = syn_opt_int(b, "nlog", 4, -1);
    if (nlog < 0) return err_invalid("nlog()");
    std::vector<std::string> links;
    gll_words(b, "link", 4, links);
    char olog_n[GLL_NAME] = {}, nresp_n[GLL_NAME] = {}, resp_n[GLL_NAME] = {};
    syn_opt_string(b, "olog", 4, olog_n, GLL_NAME);
    syn_opt_string(b, "nresp", 5, nresp_n, GLL_NAME);
    syn_opt_string(b, "resp", 4, resp_n, GLL_NAME);
    if (int32_t rc = gll_opt_var(b, "st", 2, "st()", false, &st)) return rc;
    if (int32_t rc = gll_opt_var(b, "lv", 2, "lv()", false, &lv)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (links.empty()) return err_invalid("link()");
    if (!olog_n[0]) return err_invalid("olog()");
    if (!nresp_n[0]) return err_invalid("nresp()");
    if (!resp_n[0]) return err_invalid("resp()");
    std::vector<int> codes;
    for (const std::string& w : links) {
        const int c = w == "ologit" ? 1 : w == "oprobit" ? 2 : w == "ocll" ? 3 : w == "soprobit" ? 4 : 0;
        if (c == 0) return gll_msg("invalid link", 198);
        if (c == 4 && !st) return gll_msg("st() required with this link", 198);
        codes.push_back(c);
    }
    mat_cur_kind = 9;
    mat_handle olog, nresp, resp;
    if (int32_t rc = mat_find_checked(olog_n, &olog)) return rc;
    if (int32_t rc = mat_find_checked(nresp_n, &nresp)) return rc;
    if (int32_t rc = mat_find_checked(resp_n, &resp)) return rc;
    if (olog.cols < nlog) return gll_msg("dimension of olog matrix insufficient", 503);
    if (nresp.cols < nlog) return gll_msg("dimension of nresp matrix insufficient", 503);
    if (resp.cols < nlog) return gll_msg("dimension of resp matrix insufficient", 503);
    // maxm looks at the first nlog models only, but cuts covers all columns of nresp. Category
    // counts 3 and 4 need 2 + 3 cut points, hence at least 6 variables in xb().
    int64_t maxm = 0, cuts = 0;
    for (int32_t k = 1; k <= nresp.cols; ++k) {
        const int32_t m = gll_count(nresp, 1, k);
        if (k <= nlog) maxm = std::max<int64_t>(maxm, m);
        cuts += std::max<int64_t>(0, static_cast<int64_t>(m) - 1);
    }
    if (resp.rows < maxm) return gll_msg("row dimension of resp matrix insufficient", 503);
    if (static_cast<int32_t>(links.size()) < nlog) return gll_msg("not enough links specified", 198);
    if (nxb < 1 + cuts) return gll_msg("not enough xbeta() variables", 198);

    const gll_range R = gll_range_of(b);
    // Starts at 1 because xb[0] is the predictor. After a model with 3 categories it moves to 3,
    // the first cut point of the next one.
    int32_t cut0 = 1;  // the first cut-point variable of the model
    int32_t last_code = 0;
    for (int32_t k = 1; k <= nlog; ++k) {
        const int32_t code = gll_count(olog, 1, k), m = gll_count(nresp, 1, k);
        last_code = code;
        const int link = codes[static_cast<size_t>(k - 1)];
        for (int64_t o = R.first; o <= R.last; ++o) {
            if (int32_t rc = gll_poll()) return rc;
            // lv() selects the rows of this model; without it each model runs over the whole
            // range.
            if (lv && gv(lv, o) != code) continue;
            const double y = gv(yv, o);
            const double x1 = gv(xb[0], o), z = gv(zu, o);
            const double eta = miss(x1) || miss(z) ? MV_SYS : x1 + z;
            const double s = st ? gv(st, o) : MV_SYS;
            // F(j) is the probability of a category above j, from the predictor less cut point j.
            // It is defined for j = 1 to m - 1, and the branches below stay within that.
            auto F = [&](int32_t j) {
                const double tau = gv(xb[cut0 + j - 1], o);
                return miss(eta) || miss(tau) ? MV_SYS : gll_ord_cdf(link, eta - tau, s);
            };
            for (int32_t j = 1; j <= m; ++j) {
                // Categories are matched by their value in column k of resp, not by position; a y
                // found nowhere in the column leaves lnf untouched here.
                if (y != stat_gll_mat_elem(resp, j, k)) continue;
                double p;
                // Neighbouring F values are subtracted, with 1 before the first and 0 after the
                // last. For ologit with eta = 0 and cut points -1 and 1, F(1) = 0.731 and F(2) =
                // 0.269, so the three categories get 0.269, 0.462 and 0.269. The cut points must
                // rise, or a middle difference is negative and its logarithm missing.
                if (j == 1)
                    p = m >= 2 ? (miss(F(1)) ? MV_SYS : 1 - F(1)) : MV_SYS;
                else if (j < m)
                    p = miss(F(j - 1)) || miss(F(j)) ? MV_SYS : F(j - 1) - F(j);
                else
                    p = F(m - 1);
                sv(lnf, o, gll_ln(p));
                break;
            }
        }
        cut0 += std::max<int32_t>(0, m - 1);
    }
    for (int64_t o = R.first; o <= R.last; ++o) {
        if (lv && gv(lv, o) != last_code) continue;
        // In the rows visited here a missing log, from a zero probability or a missing predictor,
        // is replaced by the same -100 that gll_binom uses.
        if (miss(gv(lnf, o))) sv(lnf, o, -100);
    }
    return 0;
}

int32_t cmd__glqm_nom(cmd_ctx& ctx)
{
    ctx.cur.pos += std::strlen(ctx.cur.pos);
    return break_flag;
}

// ---- _glqm_lnu ------------------------------------------------------------------------------

namespace {

// Suffix lv marks variables of the level being integrated and prv those of the level below it,
// whose result is the input of this one.
struct stat_gll_lnu_args {
    // Column levno - 1 of M_nrfc is read for the current level, so 2 is the lowest usable levno.
    int32_t levno = 0, first = 0, what = 0;
    int32_t lintlv = 0, lintprv = 0, lprodlv = 0, lfaclv = 0, lfacprv = 0, extra = 0, work = 0;
    char lnf[GLL_NAME] = {};
    int32_t prvsort[10] = {}, sortlst[10] = {};
    int nprv = 0, nsort = 0;
    mat_handle nrfc, ip, nip;
    int32_t tprf = 0;
    char lzpr[GLL_NAME] = {};
    int adapt = 0;
    std::vector<int32_t> moments;  // the posterior-moment variables of the level below
};

// An empty variable list makes all rows equal, so the range is then a single cluster.
bool gll_same(const int32_t* vars, int n, int64_t a, int64_t b)
{
    for (int i = 0; i < n; ++i)
        if (gv(vars[i], a) != gv(vars[i], b)) return false;
    return true;
}

// The last observation of the cluster holding each observation, by a
// backward walk.
std::vector<int64_t> gll_cluster_last(const int32_t* vars, int n, const gll_range& R)
{
    std::vector<int64_t> last(static_cast<size_t>(std::max<int64_t>(0, R.last - R.first + 1)));
    int64_t cur = R.last;
    for (int64_t o = R.last; o >= R.first; --o) {
        // A row that differs from the next one ends a cluster. Identifiers 7, 7, 8 in rows 1 to 3
        // give 2, 2, 3.
        if (o < R.last && !gll_same(vars, n, o, o + 1)) cur = o;
        last[static_cast<size_t>(o - R.first)] = cur;
    }
    return last;
}

int32_t gll_read_int_macro(const char* name, int32_t* out, bool required_int)
{
    const char* v = mac_find(name);
    if (!v || !*v) {
        out_set_level(OUT_ERROR);
        out_textf("%s macro missing\n", name);
        return 198;
    }
    int x;
    if (std::sscanf(v, "%d", &x) != 1) {
        // When an integer is not required, text that does not parse leaves *out at the caller's
        // value; an absent or empty macro is an error either way.
        if (!required_int) return 0;
        out_set_level(OUT_ERROR);
        out_textf("error in %s macro\n", name);
        return 198;
    }
    *out = x;
    return 0;
}

int32_t gll_zps(int32_t n, int32_t i, double* out)
{
    // The matrix is chosen by the number of points: n = 8 and i = 3 read element (1, 3) of M_zps8.
    const std::string name = "M_zps" + std::to_string(n);
    mat_handle h;
    if (int32_t rc = mat_find_checked(name.c_str(), &h)) return rc;
    *out = stat_gll_mat_elem(h, 1, i);
    return 0;
}

// ln(HG_SD<j>) + v + (z_j^2 - HG_E<j><l>^2) / 2 at every observation.
int32_t gll_adapt_step(const stat_gll_lnu_args& a, int32_t j, const mat_handle& znow, const gll_range& R)
{
    int32_t sd = 0, e = 0;
    if (int32_t rc = stat_gll_indexed_var("HG_SD", &sd, j)) return rc;
    if (int32_t rc = stat_gll_indexed_var("HG_E", &e, j, a.levno - 1)) return rc;
    // With adaptive points the weight is corrected by the scale and by the ratio of standard
    // normal densities at the shifted point and at z. For a scale of 2, v = 0, z = 1 and a shifted
    // point of 0.5, the result is 0.693 + (1 - 0.25) / 2 = 1.068.
    const double z = stat_gll_mat_elem(znow, 1, j);
    for (int64_t o = R.first; o <= R.last; ++o) {
        const double l = gll_ln(gv(sd, o)), v = gv(a.work, o), ev = gv(e, o);
        sv(a.work, o, miss(l) || miss(v) || miss(z) || miss(ev) ? MV_SYS : l + v + (z * z - ev * ev) / 2);
    }
    return 0;
}

// The log weight of the current point into the work variable.
int32_t gll_weight(const stat_gll_lnu_args& a, const gll_range& R)
{
    // HG_lzpr may name only these three rules. lzprobf and lzprobm use one point index for all
    // random effects of the level, while lzprobg adds up a separate log weight for each effect.
    const bool f = std::strcmp(a.lzpr, "lzprobf") == 0, g = std::strcmp(a.lzpr, "lzprobg") == 0,
               m = std::strcmp(a.lzpr, "lzprobm") == 0;
    if (!f && !g && !m) {
        out_set_level(OUT_ERROR);
        out_textf("program %s not found\n", a.lzpr);
        return 198;
    }
    const int32_t p = gll_count(a.nrfc, 1, a.levno - 1);
    mat_handle znow;
    // M_znow is looked up only where gll_adapt_step will use it, so the other cases do not depend
    // on its existence.
    if (a.adapt && (g || m))
        if (int32_t rc = mat_find_checked("M_znow", &znow)) return rc;
    auto fill = [&](double x) {
        for (int64_t o = R.first; o <= R.last; ++o) sv(a.work, o, x);
    };
    if (f || m) {
        const int32_t n = gll_count(a.nip, 2, p + 1), i = gll_count(a.ip, 1, p + 1);
        double z;
        if (int32_t rc = gll_zps(n, i, &z)) return rc;
        fill(z);
        if (f) {
            mat_handle np;
            // A lookup that fails is no error here and leaves the M_zps weight in place. When the
            // test holds, the weight comes per observation from HG_p<n><i> and replaces that
            // value.
            if (mat_find_checked("M_np", &np) == 0 && stat_gll_mat_elem(np, 1, a.levno) >= 1) {
                int32_t hp = 0;
                if (int32_t rc = stat_gll_indexed_var("HG_p", &hp, n, i)) return rc;
                for (int64_t o = R.first; o <= R.last; ++o) sv(a.work, o, gv(hp, o));
            }
            return 0;
        }
        if (a.adapt) {
            // Row 2 of M_nrfc gives the effects of this level as a half-open range: entries 1 and
            // 3 for the level below and this one mean effects 1 and 2.
            const int32_t j0 = gll_count(a.nrfc, 2, a.levno - 1), j1 = gll_count(a.nrfc, 2, a.levno);
            for (int32_t j = j0; j < j1; ++j)
                if (int32_t rc = gll_adapt_step(a, j, znow, R)) return rc;
        }
        return 0;
    }
    fill(0);
    // Here row 1 bounds the effects, and effect j has its point count and current point in column
    // j + 1 of M_nip and M_ip. The log weights are summed because the weights of independent
    // effects multiply.
    const int32_t j0 = gll_count(a.nrfc, 1, a.levno - 1), j1 = gll_count(a.nrfc, 1, a.levno);
    for (int32_t j = j0; j < j1; ++j) {
        double z;
        if (int32_t rc = gll_zps(gll_count(a.nip, 2, j + 1), gll_count(a.ip, 1, j + 1), &z)) return rc;
        for (int64_t o = R.first; o <= R.last; ++o) {
            const double v = gv(a.work, o);
            sv(a.work, o, miss(v) || miss(z) ? MV_SYS : v + z);
        }
        if (a.adapt)
            if (int32_t rc = gll_adapt_step(a, j, znow, R)) return rc;
    }
    return 0;
}

// These three carry missing values through. Plain arithmetic would not: half of MV_SYS is below
// MV_SYS and would look like a number.
double gll_exp(double x) { return miss(x) ? MV_SYS : num_exp(x); }
double gll_add(double x, double y) { return miss(x) || miss(y) ? MV_SYS : x + y; }
double gll_mul(double x, double y) { return miss(x) || miss(y) ? MV_SYS : x * y; }

// The names of the posterior moments of level l: HG_E<u><l>, HG_V<u><u><l>
// and HG_V<v><u><l> for v = u + 1 .. tprf - 1, for u = 1 .. h - 1.
template <class F>
int32_t gll_moment_names(int32_t h, int32_t tprf, int32_t l, F&& each)
{
    // For h = 3, tprf = 3 and l = 1 the order is HG_E11, HG_V111, HG_V211, HG_E21, HG_V221. This
    // order is relied on later, when the lists of two levels are paired by position. A nonzero
    // code from the callback ends the walk.
    for (int32_t u = 1; u < h; ++u) {
        if (int32_t rc = each(gll_indexed("HG_E", u, l))) return rc;
        if (int32_t rc = each(gll_indexed("HG_V", u, u, l))) return rc;
        for (int32_t v = u + 1; v < tprf; ++v)
            if (int32_t rc = each(gll_indexed("HG_V", v, u, l))) return rc;
    }
    return 0;
}

int32_t stat_gll_lnu_level(stat_gll_lnu_args& a, const gll_range& R)
{
    // The cluster vectors are indexed from R.first, so an empty range has to leave before they are
    // used.
    if (R.last < R.first) return 0;
    const auto at = [&](int64_t o) { return static_cast<size_t>(o - R.first); };
    const std::vector<int64_t> prv_last = gll_cluster_last(a.prvsort, a.nprv, R);
    const std::vector<int64_t> cl_last = gll_cluster_last(a.sortlst, a.nsort, R);
    // From level 3 on, lintprv holds a scaled integral that must become a log contribution first.
    // At level 2 it is used as a log contribution as it stands.
    if (a.levno > 2) {
        // An integral this close to zero has no usable logarithm. The lnf scalar is set to missing
        // and the command ends with the code of scalar_set, so the caller has to look at the
        // scalar to notice.
        for (int64_t o = R.first; o <= R.last; ++o)
            if (gv(a.lintprv, o) < 1e-307) {
                out_set_level(OUT_TEXT);
                out_textf("overflow at level %d \n", a.levno - 1);
                const double m = MV_SYS;
                return scalar_set(a.lnf, &m);
            }
        if (a.what == 1) {
            const int32_t h = gll_count(a.nrfc, 2, a.levno - 1);
            // Sizes read from the macros and matrices are bounded by what
            // can exist: every name must resolve to a distinct variable.
            const int64_t count = (static_cast<int64_t>(h) - 1) * (static_cast<int64_t>(a.tprf) + 1);
            if (h < 1 || a.tprf < 0 || count > static_cast<int64_t>(ds_K)) return err_rc(198);
            try {
                a.moments.reserve(static_cast<size_t>(count));
            } catch (const std::bad_alloc&) {
                return err_rc(909);
            }
            // The variables are collected once and used twice, for the division here and for the
            // reset at the end of the function.
            const int32_t rc = gll_moment_names(h, a.tprf, a.levno - 1, [&](const std::string& name) -> int32_t {
                const char* v = mac_find(name.c_str());
                const int32_t r = v && *v ? syn_var_lookup_exact(v, 0) : -1;
                if (r <= 0) return gll_msg("Error retrieving variables", 111);
                a.moments.push_back(r);
                return 0;
            });
            if (rc) return rc;
            // Dividing by the integral turns the weighted sums of the level below into posterior
            // moments. It must precede the loop that overwrites lintprv with logarithms. The
            // divisor is taken from the last row of the lower cluster, where the integral is kept.
            for (int64_t o = R.last; o >= R.first; --o) {
                const double d = gv(a.lintprv, prv_last[at(o)]);
                for (int32_t v : a.moments) {
                    const double x = gv(v, o);
                    sv(v, o, d == 0 || miss(d) || miss(x) ? MV_SYS : x / d);
                }
            }
        }
        int32_t wt = 0;
        if (int32_t rc = stat_gll_indexed_var("HG_wt", &wt, a.levno - 1)) return rc;
        for (int64_t o = R.first; o <= R.last; ++o) {
            const double l = gll_ln(gv(a.lintprv, o)), f = gv(a.lfacprv, o), w = gv(wt, o);
            // Undoes the scale and applies the cluster weight. An integral of 3.718 with log scale
            // 1000 is ln 3.718 - 1000 = -998.687, and weight 2 makes it -1997.37.
            sv(a.lintprv, o, miss(l) || miss(f) || miss(w) ? MV_SYS : (l - f) * w);
        }
    }
    // Cluster sums at each cluster's last observation.
    double s = 0;
    // Contributions -1 and -2 in one cluster and -4 in the next give missing, -3 and -4. The
    // missing values keep rows other than the last of a cluster out of the integral, and missing
    // contributions are skipped.
    for (int64_t o = R.first; o <= R.last; ++o) {
        const double x = gv(a.lintprv, o);
        if (!miss(x)) s += x;
        if (cl_last[at(o)] == o) {
            sv(a.lprodlv, o, s);
            s = 0;
        } else {
            sv(a.lprodlv, o, MV_SYS);
        }
        if (int32_t rc = gll_poll()) return rc;
    }
    // Must come before the loop below, which adds the log weight in the work variable to the
    // cluster sums.
    if (int32_t rc = gll_weight(a, R)) return rc;
    for (int64_t o = R.first; o <= R.last; ++o) {
        const double t = gll_add(gv(a.lprodlv, o), gv(a.work, o));
        // The first point sets the log scale to -t, so its own term is exp(0) = 1. This keeps tiny
        // likelihoods in range: exp(-1000) would be zero as a double, but -1000 is kept in lfaclv.
        if (a.first) {
            sv(a.extra, o, 0);
            sv(a.lfaclv, o, miss(t) ? MV_SYS : -t);
            sv(a.lintlv, o, 1);
            continue;
        }
        // The log of the new term on the current scale. After a first t of -1000, a second of -999
        // gives u = 1, and the integral becomes 1 + 2.718 = 3.718.
        const double u = gll_add(gv(a.lfaclv, o), t);
        if (miss(u)) {
            sv(a.extra, o, MV_SYS);
            sv(a.lfaclv, o, MV_SYS);
            sv(a.lintlv, o, MV_SYS);
            continue;
        }
        // Caps the new term at exp(500), well inside the range of a double. For u = 700, e is
        // -200: the log scale falls by 200, the sum so far is multiplied by exp(-200), and the new
        // term is exp(500). extra keeps e so that other accumulators can be rescaled alike.
        const double e = u > 500 ? 500 - u : 0;
        const double lf = gv(a.lfaclv, o) + e;
        sv(a.extra, o, e);
        sv(a.lfaclv, o, lf);
        sv(a.lintlv, o, gll_add(gll_mul(gv(a.lintlv, o), gll_exp(e)), gll_exp(lf + t)));
    }
    // The accumulators of the points or of the posterior moments, with the
    // scale of each cluster's last observation.
    auto accumulate = [&](auto&& step) {
        // Each row receives the factor and the term of its cluster's last row, because the sums
        // are missing elsewhere. ex rescales what was gathered so far and here is this point's
        // term, on the same scale as lintlv.
        for (int64_t o = R.last; o >= R.first; --o) {
            const int64_t c = cl_last[at(o)];
            const double ex = gll_exp(gv(a.extra, c));
            const double here = gll_exp(gll_add(gll_add(gv(a.work, c), gv(a.lprodlv, c)), gv(a.lfaclv, c)));
            step(o, ex, here);
        }
    };
    if (a.what == 2) {
        const int32_t n = gll_count(a.ip, 1, 2);
        // The count comes from a matrix, and each point needs its own variable, so a count above
        // the number of variables is refused before allocating.
        if (n < 1 || n > static_cast<int32_t>(ds_K)) return err_rc(198);
        std::vector<int32_t> hp(static_cast<size_t>(n));
        for (int32_t k = 1; k <= n; ++k)
            if (int32_t rc = stat_gll_indexed_var("HG_p", &hp[static_cast<size_t>(k - 1)], k)) return rc;
        accumulate([&](int64_t o, double ex, double here) {
            // Points before the current one are only rescaled, and the current one is assigned
            // rather than added. Calling the points in order from 1 thus leaves HG_p1 to HG_pn on
            // one common scale.
            for (int32_t k = 0; k + 1 < n; ++k) sv(hp[static_cast<size_t>(k)], o, gll_mul(gv(hp[static_cast<size_t>(k)], o), ex));
            sv(hp[static_cast<size_t>(n - 1)], o, here);
        });
    } else if (a.what == 1) {
        const int32_t H = gll_count(a.nrfc, 2, a.levno);
        const int64_t count = (static_cast<int64_t>(H) - 1) * (static_cast<int64_t>(a.tprf) + 1);
        if (H < 1 || count > static_cast<int64_t>(ds_K)) return err_rc(198);
        std::vector<std::pair<int32_t, int32_t>> pairs;
        std::vector<std::string> cur, below;
        // Both lists are built with the same H and tprf, so equal positions name the same moment
        // at the two levels. The callbacks return 0, hence the result is not tested.
        gll_moment_names(H, a.tprf, a.levno, [&](const std::string& n) -> int32_t {
            cur.push_back(n);
            return 0;
        });
        gll_moment_names(H, a.tprf, a.levno - 1, [&](const std::string& n) -> int32_t {
            below.push_back(n);
            return 0;
        });
        for (size_t i = 0; i < cur.size(); ++i) {
            int32_t c = 0, d = 0;
            if (int32_t rc = stat_gll_macro_var(cur[i].c_str(), &c)) return rc;
            if (int32_t rc = stat_gll_macro_var(below[i].c_str(), &d)) return rc;
            pairs.emplace_back(c, d);
        }
        accumulate([&](int64_t o, double ex, double here) {
            // Adds the lower level's moment weighted by this point's term: with ex = 1, an old
            // value of 0.4, here = 2 and a lower moment of 0.5, the new value is 1.4.
            for (const auto& [c, d] : pairs) sv(c, o, gll_add(gll_mul(ex, gv(c, o)), gll_mul(here, gv(d, o))));
        });
    }
    // Clears the level below for its next round of integration. The moments may be zeroed only
    // now, since the accumulation above has just read them.
    if (a.levno > 2) {
        if (a.what == 1)
            for (int32_t v : a.moments)
                for (int64_t o = R.first; o <= R.last; ++o) sv(v, o, 0);
        for (int64_t o = R.first; o <= R.last; ++o) {
            sv(a.lintprv, o, 0);
            sv(a.lfacprv, o, 0);
        }
    }
    return 0;
}

}  // namespace

int32_t cmd__glqm_lnu(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    stat_gll_lnu_args a;
    struct int_opt {
        const char* name;
        int min;
        const char* shown;
        int32_t* out;
    } ints[] = {{"levno", 5, "levno()", &a.levno}, {"first", 5, "first()", &a.first}, {"what", 4, "what()", &a.what}};
    for (const int_opt& o : ints) {
        *o.out = syn_opt_int(b, o.name, o.min, -1);
        // Absent options come back as -1 and are refused with the negative ones, while 0 is valid,
        // as in first(0).
        if (*o.out < 0) return err_invalid(o.shown);
    }
    struct var_opt {
        const char* name;
        int min;
        const char* shown;
        int32_t* out;
    } vars[] = {{"lintlv", 6, "lintlv()", &a.lintlv},    {"lintprv", 7, "lintprv()", &a.lintprv},
                {"lprodlv", 7, "lprodlv()", &a.lprodlv}, {"lfaclv", 6, "lfaclv()", &a.lfaclv},
                {"lfacprv", 7, "lfacprv()", &a.lfacprv}, {"extra", 5, "extra()", &a.extra}};
    for (const var_opt& o : vars)
        if (int32_t rc = gll_opt_var(b, o.name, o.min, o.shown, true, o.out)) return rc;
    syn_opt_string(b, "lnf", 3, a.lnf, GLL_NAME);
    if (!a.lnf[0]) return err_invalid("lnf()");
    a.nprv = syn_opt_varlist(b, "prvsort", 7, a.prvsort, 10);
    if (a.nprv < 1) return err_invalid("prvsort()");
    a.nsort = syn_opt_varlist(b, "sortlst", 7, a.sortlst, 10);
    if (a.nsort < 1) return err_invalid("sortlst()");
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // HG_tprf is read only when moments are requested. Text that is not a number leaves it at 0,
    // whereas HG_adapt below must parse.
    if (a.what == 1)
        if (int32_t rc = gll_read_int_macro("HG_tprf", &a.tprf, false)) return rc;
    if (int32_t rc = gll_read_int_macro("HG_adapt", &a.adapt, true)) return rc;
    mat_cur_kind = 9;
    if (int32_t rc = mat_find_checked("M_nrfc", &a.nrfc)) return rc;
    if (int32_t rc = mat_find_checked("M_ip", &a.ip)) return rc;
    if (int32_t rc = mat_find_checked("M_nip", &a.nip)) return rc;
    const char* lz = mac_find("HG_lzpr");
    if (!lz || !*lz) return gll_msg("HG_lzpr macro missing", 198);
    // Copied with a bound, so a longer name is cut and then fails the comparison in gll_weight.
    std::snprintf(a.lzpr, sizeof a.lzpr, "%s", lz);
    a.work = syn_workvar(ST_DOUBLE, 1);
    // A negative number is a negated return code, as with the other work variable requests.
    if (a.work < 0) return -a.work;
    return stat_gll_lnu_level(a, gll_range_of(b));
}
