/*
 * Reads the command lines of the internal panel-data commands, checks them, and passes filled
 * option structs to the stats/panel routines that do the computing. Except for cmd__xtarm, a
 * handler parses its line into ctx.syn, takes options one by one from that block, then calls
 * syn_opts_leftover, which refuses whatever was not read; a new option must therefore be read
 * before that call. Variables travel as 1-based numbers with 0 for absent, and return values are
 * error codes with 0 for success. The dynamic-panel commands share one body, while the
 * random-effects likelihood and fit commands share the family and range helpers.
 */
#include "stats/cmd/panel_cmd.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/mem_alloc.h"
#include "core/results.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/panel/xt_abond.h"
#include "stats/panel/xt_adapt.h"
#include "stats/panel/xt_re.h"
#include "stats/panel/xt_re_fit.h"
#include "stats/sample.h"

namespace {

// One variable from a varname option; 0 when it is not given.
int32_t xre_var(syn_block* b, const char* name, int min)
{
    // The capacity of 1 limits the option to one variable; a result other than exactly 1 from the
    // parser is turned into 0, so callers need a single test for absence.
    int32_t v[2] = {0, 0};
    return syn_opt_varlist(b, name, min, v, 1) == 1 ? v[0] : 0;
}

// Prints the message and hands the code back, so a caller can report and leave in one return
// statement.
int32_t xre_required(const char* msg, int32_t rc = 100)
{
    out_error(msg);
    return rc;
}

// Option b(): the name is required, then the vector is loaded.
int32_t xre_opt_b(syn_block* b, char* name, int size, std::vector<double>& beta, int32_t* k)
{
    // The caller owns the name buffer, and an empty name after the read stands for an absent
    // option. The name stays available to the caller after the vector has been loaded into beta,
    // with its length in k.
    syn_opt_string(b, "b", 1, name, size);
    if (!name[0]) return xre_required("b() required\n");
    return xt_load_b(name, beta, k);
}

// The code is meaningful only when count is 1: with 0 it keeps its initial value and with 2 or
// more it holds the last match. Callers test count before they use code.
struct xre_family_opts {
    int count = 0;
    int32_t code = 0;
};

// A family that the caller does not allow is skipped without being read, so it does not count and
// stays in the block for the leftover check.
xre_family_opts xre_families(syn_block* b, bool intreg, bool regress)
{
    struct row {
        const char* name;
        int min;
        int32_t code;
    };
    static constexpr row rows[] = {{"probit", 3, XT_PROBIT}, {"logit", 4, XT_LOGIT},     {"poisson", 3, XT_POISSON},
                                   {"cloglog", 3, XT_CLOGLOG}, {"intreg", 3, XT_INTREG}, {"regress", 3, XT_REGRESS}};
    xre_family_opts f;
    for (const row& r : rows) {
        if (r.code == XT_INTREG && !intreg) continue;
        if (r.code == XT_REGRESS && !regress) continue;
        // The loop goes on after a match so that conflicts can be seen: probit and logit together
        // give count 2 and code XT_LOGIT, and the caller then refuses the line.
        if (syn_opt_onoff(b, r.name, r.min, 0) == 1) {
            ++f.count;
            f.code = r.code;
        }
    }
    return f;
}

int32_t xre_parse_varlist(tok_cursor* cur, syn_block* b)
{
    // Conditions and weights are refused by the parser itself, which is why xre_range_sample has
    // to deal with nothing but the observation range.
    static constexpr syn_cmd_spec spec{
        .factor_vars = 1,
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(cur, b, spec);
}

// The sample of these commands: the varlist's columns over the range (they
// take no condition and no weights, and mark nothing).
est_sample xre_range_sample(syn_block* b)
{
    // An in_last of 0 or less stands for the end of the data. With 100 observations, in_first 0
    // and in_last 0 give 1 to 100 and n = 100; in_first 120 gives last 100, and the difference of
    // -19 is raised to n = 0. The columns are those of the varlist at the moment of the call, so
    // an expansion done later is not reflected in them.
    est_sample s;
    s.cols = var_cols_of(b);
    s.first = std::max<int64_t>(1, b->in_first);
    s.last = std::min<int64_t>(static_cast<int64_t>(ds_N), b->in_last > 0 ? b->in_last : static_cast<int64_t>(ds_N));
    s.n = std::max<int64_t>(0, s.last - s.first + 1);
    return s;
}

// Splits on white space, so repeated blanks produce no empty words; a null text gives an empty
// list.
std::vector<std::string> words_of(const char* text)
{
    std::vector<std::string> w;
    std::istringstream is(text ? text : "");
    std::string s;
    while (is >> s) w.push_back(s);
    return w;
}

// A macro-name option: 0 with the macro's words; 198 when required and
// absent or over 128 characters; the name check's code.
int32_t macro_opt(syn_block* b, const char* name, int min, bool required, bool* given,
                  std::vector<std::string>* words)
{
    char text[200] = "";
    syn_opt_string(b, name, min, text, 130);
    *given = text[0] != 0;
    // An optional macro that is absent succeeds and leaves words untouched; the given flag, set
    // just before, is what tells this from a macro that is present but empty.
    if (!text[0]) return required ? err_rc(198) : 0;
    // The option holds a macro's name, not its contents. After the name check the lookup adds an
    // underscore, so zivars(abc) reads the macro stored as _abc.
    if (int32_t rc = syn_check_name(text, 1)) return rc;
    *words = words_of(mac_find((std::string("_") + text).c_str()));
    return 0;
}

// Cannot fail: an absent option leaves an empty string, and the name is not checked here. That is
// why callers ignore the return value and check names themselves where they need to.
int32_t name_opt(syn_block* b, const char* name, int min, std::string* out)
{
    char text[200] = "";
    syn_opt_string(b, name, min, text, 130);
    *out = text;
    return 0;
}

// Unlike xre_var, treats an absent variable as error 198, and leaves the output as it was in that
// case.
int32_t var_opt(syn_block* b, const char* name, int min, int32_t* out)
{
    int32_t v[2] = {0, 0};
    if (syn_opt_varlist(b, name, min, v, 1) != 1) return err_rc(198);
    *out = v[0];
    return 0;
}

// Zero doubles as the mark for absent, so a required option typed as lags(0) is refused with 198
// just like one left out. Negative values pass this test.
int32_t int_opt(syn_block* b, const char* name, int min, bool required, int32_t* out)
{
    *out = syn_opt_int(b, name, min, 0);
    if (required && *out == 0) return err_rc(198);
    return 0;
}

// The dynamic-panel command file's sums; which: 0 _xtzv, 1 _xta2, 2
// _xtwhw, 3 _xtzw.
int32_t xt_abond_command(int which, cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .varlist = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    // Runs ahead of the parse, so _xtwhw empties r() even when its line turns out to be malformed;
    // the other three commands leave r() alone here.
    if (which == 2) res_r_clear();
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    xt_abond_opts o;
    name_opt(b, "zimat", 5, &o.zimat);
    // These flags only satisfy macro_opt's signature: the macros are required, so absence has
    // already returned an error. For indmac and instmac the flag matters and is kept in the
    // options struct.
    bool g1 = false, g2 = false, g3 = false, gw = false;
    if (int32_t rc = macro_opt(b, "zivars", 6, true, &g1, &o.zv)) return rc;
    if (int32_t rc = macro_opt(b, "timac", 5, true, &g2, &o.tv)) return rc;
    if (int32_t rc = macro_opt(b, "lvmac", 5, true, &g3, &o.lv)) return rc;
    if (int32_t rc = macro_opt(b, "indmac", 6, false, &o.ind_given, &o.ind)) return rc;
    if (int32_t rc = macro_opt(b, "instmac", 7, false, &o.inst_given, &o.inst)) return rc;
    est_sample s;
    // The range spans the whole dataset, and the touse variable goes along as the marker for the
    // observations in use.
    s.cols = var_cols_of(b);
    s.first = 1;
    s.last = static_cast<int64_t>(ds_N);
    if (int32_t rc = var_opt(b, "touse", 5, &s.marker)) return rc;
    // Variable numbers start at 1 and ds_typ at 0, hence the subtraction, which needs var_opt to
    // have succeeded first. The storage type has to match exactly: a panel identifier stored in a
    // type other than long is refused with 109 even if its values would fit.
    if (ds_typ[s.marker - 1] != ST_BYTE) return err_rc(109);
    if (int32_t rc = var_opt(b, "ivar", 4, &o.ivar)) return rc;
    if (ds_typ[o.ivar - 1] != ST_LONG) return err_rc(109);
    if (int32_t rc = var_opt(b, "tvar", 4, &o.tvar)) return rc;
    if (ds_typ[o.tvar - 1] != ST_LONG && ds_typ[o.tvar - 1] != ST_DOUBLE) return err_rc(109);
    if (int32_t rc = int_opt(b, "imax", 4, true, &o.imax)) return rc;
    if (int32_t rc = int_opt(b, "tmin", 4, true, &o.tmin)) return rc;
    if (int32_t rc = int_opt(b, "tmax", 4, true, &o.tmax)) return rc;
    if (int32_t rc = int_opt(b, "lags", 4, true, &o.lags)) return rc;
    if (int32_t rc = int_opt(b, "zwords", 6, true, &o.zwords)) return rc;
    // The return values can be dropped because int_opt with required false has no failing path;
    // absent word counts become 0.
    int_opt(b, "indwords", 8, false, &o.indwords);
    int_opt(b, "instwords", 9, false, &o.instwords);
    // The meaning of a slot depends on the command: hzname is slot 1 for _xta2 but slot 3 for
    // _xtzw. The order used below must agree with the one xt_abond expects for the same value of
    // which.
    std::string* r = o.names;  // the command's matrix names
    switch (which) {
    case 0:
        name_opt(b, "zvname", 6, &r[0]);
        break;
    case 1:
        name_opt(b, "a2name", 6, &r[0]);
        name_opt(b, "hzname", 6, &r[1]);
        break;
    case 2: {
        name_opt(b, "zhname", 6, &r[0]);
        name_opt(b, "wwname", 6, &r[1]);
        name_opt(b, "hwname", 6, &r[2]);
        name_opt(b, "wtname", 6, &r[3]);
        int32_t v[2] = {0, 0};
        // The option is optional, and res1 keeps its default when no variable is given.
        if (syn_opt_varlist(b, "res1", 4, v, 1) == 1) o.res1 = v[0];
        break;
    }
    default:
        name_opt(b, "aname", 5, &r[0]);
        name_opt(b, "zwname", 6, &r[1]);
        name_opt(b, "zyname", 6, &r[2]);
        name_opt(b, "hzname", 6, &r[3]);
        name_opt(b, "hztname", 7, &r[4]);
        name_opt(b, "zitname", 5, &r[5]);
        // The first three matrix names must pass the name check; hzname, hztname and zitname are
        // handed on as typed.
        for (int i = 0; i < 3; ++i)
            if (int32_t rc = syn_check_name(r[i].c_str(), 1)) return rc;
        break;
    }
    // Read just for _xtwhw and _xtzw. On a _xtzv or _xta2 line these options stay unread and reach
    // the leftover check.
    if (which >= 2) {
        if (int32_t rc = macro_opt(b, "wvmac", 5, true, &gw, &o.wvw)) return rc;
        if (int32_t rc = int_opt(b, "wwords", 6, true, &o.wwords)) return rc;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return xt_abond(which, s, o);
}

}  // namespace

// Collects the options first and tests for the required ones after the leftover check, so an
// unknown option is reported ahead of a missing shat(). The matrix is loaded next, and the family
// is settled last.
int32_t cmd__GetAdap(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    res_r_clear();
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .varlist = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(102);
    xt_getadap_opts o;
    o.shat = xre_var(b, "shat", 4);
    o.hh = xre_var(b, "hh", 2);
    o.ivar = xre_var(b, "ivar", 1);
    o.logF = xre_var(b, "logF", 4);
    // The constant is on by default, so the flag is false only when the line switches it off.
    o.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    if (int32_t rc = ml_opt_numvar(b, "offset", 3, &o.offset)) return rc;
    // The positions here are paired with those of codes further down; reorder both arrays
    // together. Each flag is read up front, so a second family is still noticed after the first.
    const bool fams[5] = {syn_opt_onoff(b, "probit", 3, 0) == 1, syn_opt_onoff(b, "logit", 4, 0) == 1,
                          syn_opt_onoff(b, "poisson", 3, 0) == 1, syn_opt_onoff(b, "cloglog", 3, 0) == 1,
                          syn_opt_onoff(b, "intreg", 3, 0) == 1};
    o.cvar = xre_var(b, "cvar", 4);
    char bname[160] = "";
    syn_opt_string(b, "b", 1, bname, sizeof bname);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!o.shat) return xre_required("shat() required\n");
    if (!o.hh) return xre_required("hh() required\n");
    if (!o.ivar) return xre_required("ivar() required\n");
    // Interval regression has a second dependent variable and needs cvar() to tell how the two are
    // used; this case returns 101 where the other required options return 100.
    if (fams[4] && !o.cvar) {
        out_error("cvar() required \n");
        return 101;
    }
    if (!bname[0]) return xre_required("b() required\n");
    // The loaded matrix must be dense, no wider than matsize, non-empty and a single row. Since
    // rows is 1, its element count equals cols, which is the size given to beta before the copy.
    mat_handle h;
    if (int32_t rc = mat_find_checked(bname, &h)) return rc;
    if (h.type != MAT_DENSE || h.cols > matsize) {
        out_error((std::string("could not load vector ") + bname + " \n").c_str());
        return 198;
    }
    if (!h.data || h.rows < 1 || h.cols < 1) {
        out_error((std::string("could not load matrix ") + bname + "\n").c_str());
        return 198;
    }
    if (h.rows != 1) {
        out_error("rowsof(beta) not 1 \n");
        return 198;
    }
    o.beta.assign(static_cast<size_t>(h.cols), 0);
    mat_copy_out(&h, o.beta.data());
    int nf = 0;
    // Poisson has 4 and cloglog 3, so the codes do not rise with the index. The interval test
    // below compares with the literal 6 and must change along with this table.
    const int codes[5] = {1, 2, 4, 3, 6};  // probit, logit, Poisson, cloglog, interval
    for (int i = 0; i < 5; ++i)
        if (fams[i]) {
            ++nf;
            o.family = codes[i];
        }
    if (nf >= 2) {
        out_error("may only specify one of logit, probit, poisson, cloglog, intreg\n");
        return 198;
    }
    if (nf == 0) {
        out_error("must specify one of logit, probit, poisson, cloglog, intreg\n");
        return 197;
    }
    // Checks that the vector is long enough for the varlist. An interval model with 5 variables
    // and a constant has 2 dependent variables and 3 regressors, so it needs 3 + 1 + 2 = 6
    // columns; a logit with 4 variables needs 3 + 1 + 1 = 5. A shorter vector gives 503, while
    // extra columns are accepted.
    const bool interval = o.family == 6;
    const int32_t ndep = interval ? 2 : 1;
    const int32_t nreg = b->vl_n - ndep;
    if (nreg < 0) return err_rc(102);
    const int32_t need = nreg + (o.constant ? 1 : 0) + (interval ? 2 : 1);
    if (h.cols < need) return err_rc(503);
    est_sample s;
    s.cols = var_cols_of(b);
    s.first = b->in_first;
    s.last = b->in_last;
    return xt_getadap(s, o);
}

int32_t cmd__GetQuad(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.varlist = SYN_OPTIONAL, .weights = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    // The default is 12 points, and the count is checked before avar() and wvar() are read, so a
    // bad quad() is the first thing reported.
    const int32_t quad = syn_opt_int(b, "quad", 4, 12);
    if (int32_t rc = xt_check_quad(quad)) return rc;
    const int32_t avar = xre_var(b, "avar", 4);
    const int32_t wvar = xre_var(b, "wvar", 4);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!avar) return xre_required("avar() required and must contain 1 variable\n");
    if (!wvar) return xre_required("wvar() required and must contain 1 variable\n");
    return xt_getquad(quad, avar, wvar);
}

// Sizes the model from the varlist and then requires the b() vector to be at least that long;
// cmd__XTLLCalc works the other way round.
int32_t cmd__GetRho(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    res_r_clear();
    if (int32_t rc = xre_parse_varlist(&ctx.cur, b)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(102);
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return rc;
    // Counted after the expansion, so each factor-variable level has its own place; the 1 taken
    // off is the dependent variable.
    const int32_t K = fvl::fv_varlist_count(b) - 1;
    ml_settings st;
    // Set before the parse, which receives the address of st, so that it serves as the starting
    // value. The same call supplies the offset copied into v below.
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    xt_re_ctx c;
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    xt_getrho_opts o;
    xt_re_vars& v = o.v;
    v.wvar = xre_var(b, "w", 1);
    if (!v.wvar) return xre_required("w() required \n");
    v.logF = xre_var(b, "logF", 4);
    v.offset = st.offset;
    if (int32_t rc = xre_opt_b(b, o.bname, sizeof o.bname, o.beta, &o.k)) return rc;
    // Interval and linear regression are not offered. A line with intreg as its one family gives
    // count 0 and ends in the 197 below, since the count is tested ahead of the leftover check.
    const xre_family_opts fam = xre_families(b, false, false);
    syn_opt_string(b, "rho", 3, o.rho_name, sizeof o.rho_name);
    if (!o.rho_name[0]) return xre_required("rho() required\n");
    if (int32_t rc = syn_check_name_sp(o.rho_name, 1)) return rc;
    v.ivar = xre_var(b, "ivar", 4);
    if (!v.ivar) return xre_required("ivar() required and must contain 1 variable\n");
    o.avar = xre_var(b, "avar", 3);
    o.wvar = xre_var(b, "wvar", 3);
    c.quad = syn_opt_int(b, "quad", 4, 12);
    if (fam.count >= 2) {
        out_error("too many type options\n");
        return err_rc(198);
    }
    if (fam.count == 0) {
        out_error("option logit, probit, poisson or cloglog required\n");
        return err_rc(197);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = xt_check_quad(c.quad)) return rc;
    const int32_t k = o.k;
    c.family = fam.code;
    // The last element of b() is the variance, so m leaves it out while nparm includes it. For a
    // dependent variable, 2 regressors and a constant, K is 2 and b() needs at least 2 + 1 + 1 = 4
    // elements; with exactly 4, m is 3.
    c.K = K;
    c.m = k - 1;
    c.nparm = k;
    // The coefficients the linear predictor reads, then the variance.
    if (k < K + (c.constant ? 1 : 0) + 1) return err_rc(503);
    return xt_getrho(xre_range_sample(b), st, c, o);
}

// Gathers the inputs of one likelihood evaluation, taking the model's size from the length of b()
// and then checking it against the varlist. The offset() option is read and its value dropped,
// which keeps the leftover check from refusing it.
int32_t cmd__XTLLCalc(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    if (int32_t rc = xre_parse_varlist(&ctx.cur, b)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(102);
    xt_llcalc_opts o;
    xt_re_vars& v = o.v;
    v.xbvar = xre_var(b, "xbeta", 5);
    if (!v.xbvar) return 101;
    v.wvar = xre_var(b, "w", 1);
    if (!v.wvar) return 101;
    o.lnf = xre_var(b, "lnf", 3);
    if (!o.lnf) return 101;
    v.logF = xre_var(b, "logF", 4);
    // The option is itself spelled noadapt, so adaptive quadrature is on unless the word appears.
    o.adapt = syn_opt_onoff(b, "noadapt", 4, 0) != 1;
    // shat() and hh() are read in the adaptive case alone; combined with noadapt they stay unread
    // and are left for the leftover check.
    if (o.adapt) {
        o.shat = xre_var(b, "shat", 4);
        if (!o.shat) return xre_required("shat() required\n");
        o.hh = xre_var(b, "hh", 2);
        if (!o.hh) return xre_required("hh() required\n");
    }
    // The offset is already in the linear predictor.
    xre_var(b, "offset", 3);
    o.avar = xre_var(b, "avar", 3);
    o.wvar = xre_var(b, "wvar", 3);
    if (int32_t rc = xre_opt_b(b, o.bname, sizeof o.bname, o.beta, &o.k)) return rc;
    syn_opt_string(b, "g", 1, o.gname, sizeof o.gname);
    if (!o.gname[0]) return xre_required("g() required\n");
    syn_opt_string(b, "negH", 4, o.hname, sizeof o.hname);
    if (!o.hname[0]) return xre_required("negH() required\n");
    if (int32_t rc = syn_check_name_sp(o.gname, 1)) return rc;
    if (int32_t rc = syn_check_name_sp(o.hname, 1)) return rc;
    xt_re_ctx c;
    c.quad = syn_opt_int(b, "quad", 4, 12);
    o.todo = syn_opt_int(b, "todo", 4, 1);
    v.ivar = xre_var(b, "ivar", 4);
    if (!v.ivar) return xre_required("ivar() required and must contain 1 variable\n");
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    if (int32_t rc = est_esample_var(&o.marker, ctx.var_mark)) return rc;
    double ll0 = 0;
    // A separate flag records presence because 0 is a possible value: ll_0(0) sets ll0_given to
    // true with ll_0 equal to 0.
    c.ll0_given = syn_opt_reals(b, "ll_0", 3, &ll0, 1, 0) == 1;
    c.ll_0 = ll0;
    const xre_family_opts fam = xre_families(b, true, false);
    o.madapt = syn_opt_onoff(b, "madapt", 3, 0) == 1;
    // cvar() is read for intreg alone, so giving it with another family leaves it for the leftover
    // check.
    if (fam.count == 1 && fam.code == XT_INTREG) {
        v.cvar = xre_var(b, "cvar", 4);
        if (!v.cvar) return 101;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fam.count == 0) return 197;
    if (fam.count > 1) return 198;
    c.family = fam.code;
    v.ndep = c.family == XT_INTREG ? 2 : 1;
    // The dependent variables are checked on the table before the expansion, and the expansion
    // must come before the count below that limits K.
    if (int32_t rc = fv_check_depvar(fvl::fv_varlist_table(b), 1, nullptr, v.ndep)) return rc;
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return rc;
    if (int32_t rc = xt_check_quad(c.quad)) return rc;
    const int32_t k = o.k;
    // Interval regression keeps 2 trailing parameters, the other families 1. With intreg, 6
    // elements in b() and a constant, m is 4 and K is 3, so the expanded varlist must hold at
    // least 3 entries besides the 2 dependent variables.
    c.m = k - (c.family == XT_INTREG ? 2 : 1);
    c.nparm = k;
    c.K = c.m - (c.constant ? 1 : 0);
    // Every coefficient must have its column in the varlist.
    if (c.K < 0 || c.K > fvl::fv_varlist_count(b) - v.ndep) return err_rc(503);
    return xt_llcalc(xre_range_sample(b), c, o);
}

int32_t cmd__XTRENORM(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    res_r_clear();
    if (int32_t rc = xre_parse_varlist(&ctx.cur, b)) return rc;
    // Read ahead of the test for a varlist, so that a line with nothing but level() is accepted.
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    // Without a varlist nothing is fitted: the result is just whether unread options remain.
    if (!b->has_vl || b->vl_n < 1) return syn_opts_leftover(b);
    xt_renorm_opts o;
    if (int32_t rc = est_esample_var(&o.esample, ctx.var_mark)) return rc;
    ml_settings st;
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    xt_re_vars& v = o.v;
    v.ivar = xre_var(b, "i", 1);
    v.wvar = xre_var(b, "w", 1);
    // Just the name is taken here; unlike the two commands above, the vector is not loaded in this
    // handler.
    syn_opt_string(b, "b", 1, o.bname, sizeof o.bname);
    xt_re_ctx c;
    // The default here is 8 points, against 12 in the other quadrature commands.
    c.quad = syn_opt_int(b, "quad", 4, 8);
    double ll0 = 0;
    c.ll0_given = syn_opt_reals(b, "ll_0", 3, &ll0, 1, 0) == 1;
    c.ll_0 = ll0;
    // Read for its effect on the leftover check alone; the value is not used.
    syn_opt_onoff(b, "display", 4, 1);
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    const xre_family_opts fam = xre_families(b, true, true);
    o.refine = syn_opt_onoff(b, "refine", 6, 1) == 1;
    if (fam.count == 1 && fam.code == XT_INTREG) v.cvar = xre_var(b, "cvar", 4);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fam.count == 0) return 197;
    if (fam.count > 1) return 198;
    c.family = fam.code;
    if (!v.ivar || !v.wvar || (c.family == XT_INTREG && !v.cvar)) return 101;
    if (!o.bname[0]) return 110;
    v.ndep = c.family == XT_INTREG ? 2 : 1;
    v.offset = st.offset;
    // The dependent variables are checked and the factor-variable table
    // expanded over every observation before the fit reads the columns.
    est_sample s = xre_range_sample(b);
    int32_t rc = fv_check_depvar(fvl::fv_varlist_table(b), 1, nullptr, v.ndep);
    // Skipped when the dependent-variable check has failed, so the first error code is the one
    // that survives to the shared failure path.
    if (!rc) rc = fvl::fv_varlist_expand(b, -1, 0, 0);
    if (rc) {
        err_est_abort(false, false);
        return est_nobs_rc(rc, false);
    }
    // The sample was built before the expansion, so this call has to stay after it and before the
    // fit.
    est_sample_cols(b, s);
    return xt_renorm(s, st, c, o);
}

// The numbers are the which codes, read both by xt_abond_command and by xt_abond, so the two must
// keep the same meaning.
int32_t cmd__xtzv(cmd_ctx& ctx) { return xt_abond_command(0, ctx); }
int32_t cmd__xta2(cmd_ctx& ctx) { return xt_abond_command(1, ctx); }
int32_t cmd__xtwhw(cmd_ctx& ctx) { return xt_abond_command(2, ctx); }
int32_t cmd__xtzw(cmd_ctx& ctx) { return xt_abond_command(3, ctx); }
// Parses nothing and ignores its context; the return code comes straight from xt_abond_outdated.
int32_t cmd__xtarm(cmd_ctx&) { return xt_abond_outdated(); }
