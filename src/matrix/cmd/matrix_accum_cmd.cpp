#include "matrix/cmd/matrix_accum_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <memory>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/events.h"
#include "data/cells.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/moments.h"
#include "stats/sample.h"

namespace {

constexpr const char* k_acc_result = "<mat1>";
constexpr const char* k_acc_means = "<mat2>";

// Element (i, j) of a matsize-strided work array.
inline double& acc_at(double* a, int32_t i, int32_t j) { return a[static_cast<int64_t>(i) * matsize + j]; }

// The row (col 0) or column (col 1) names of name: the varlist's columns
// with their operators (and factor-variable marks), then _cons with the
// constant.
int32_t acc_stripe_from_varlist(const char* name, int col, syn_block* b, bool constant)
{
    const int32_t k = fvl::fv_varlist_count(b);
    ms_stripe* s = ms_reset(name, OBJ_MATRIX, col, k + (constant ? 1 : 0));
    if (!s) return err_rc(950);
    if (fvl::fv_varlist_to_stripe(b, s, nullptr, 0, k, constant ? 1 : 0, 1)) return err_rc(950);
    return 0;
}

// The start of every accumulation subcommand: NAME =, then the rest of the
// line by spec. No variables named is no variables, not every variable; a
// weight without a kind is an analytic weight.
int32_t acc_start(tok_cursor* cur, syn_block* b, const syn_cmd_spec& spec, char* dest)
{
    if (int32_t rc = mat_parse_name(cur, dest, nullptr)) return rc;
    if (int32_t rc = syn_check_reserved(dest)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    if (!b->has_vl) b->vl_n = 0;
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_A);
    return 0;
}

// accum and vecaccum: factor-variable lists and every weight kind.
constexpr syn_cmd_spec acc_fv_spec{
    .tsops = 0,
    .factor_vars = 1,
    .varlist = SYN_OPTIONAL,
    .weights = SYN_OPTIONAL,
    .options = SYN_OPTIONAL,
    .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I | SYN_WT_P,
};

// The moment matrix of matrix accum over the sample the request marks: an
// empty sample is an all-zero result, unless the moment routine refuses it
// for another reason. (k+1) x (k+1) at row stride matsize, the constant at
// index 0 (N, then the column sums), with the "(obs=" note.
int32_t acc_moments_of(syn_block* b, stat_moments_req* req, double* out)
{
    req->allow_empty = 1;
    est_sample smp;
    int32_t rc = stat_moments_mark(obs_select_of(b), var_cols_of(b), req, 0, smp);
    // A factor-variable table is expanded over the sample before the
    // moments read its columns.
    if (!rc && stat_moments_expands(req, smp.cols)) {
        rc = fvl::fv_varlist_expand(b, smp.marker, smp.weight_var(), 0);
        smp.cols = var_cols_of(b);
    }
    if (!rc) rc = stat_moments_run(smp, req, out);
    if (rc == 2000 && smp.wt_kind == SYN_WT_I && !req->deviations) rc = 0;
    return rc;
}

// Marks the estimation sample of the sums of vecaccum, opaccum and
// glsaccum, with extra1 and extra2 (0 for none) required nonmissing; an
// empty or one-observation sample is accepted when allow_empty. *marker
// gets the byte marker variable (1 in the sample) and *weight the weight
// work variable (0 unweighted); both live until the command ends.
int32_t acc_mark_sample(syn_block* b, int32_t extra1, int32_t extra2, bool allow_empty, int32_t* marker,
                        int32_t* weight)
{
    // Only a weighted line needs the weight variable beside the marker.
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    est_sample smp;
    const est_sample_req req{.work_vars = weighted, .extra1 = extra1, .extra2 = extra2, .allow_empty = allow_empty};
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), req, smp)) return rc;
    *marker = smp.marker;
    *weight = smp.weight_var();
    return 0;
}

void acc_clear_r()
{
    res_r_clear();
    for (double& s : res_legacy_slots) s = MV_SYS;
}

// The value of a group variable at an observation, as text for a string
// variable; a change of it starts a new group.
struct acc_group_tracker {
    int32_t var = 0;
    bool text = false;
    bool started = false;
    double num = MV_SYS;
    std::string str;
    std::string buf = std::string(ST_STR_MAX + 1, '\0');

    bool changed(int64_t obs)
    {
        const auto o = static_cast<uint32_t>(obs);
        bool differs;
        if (text) {
            ds_get_str_n(ds_current, static_cast<uint32_t>(var), o, buf.data(), ST_STR_MAX);
            const char* now = buf.c_str();
            differs = !started || str != now;
            if (differs) str = now;
        } else {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(var), o);
            differs = !started || x != num;
            num = x;
        }
        started = true;
        return differs;
    }
};

}  // namespace

int32_t matrix_accum(tok_cursor* cur, syn_block* b)
{
    char dest[129];
    if (int32_t rc = acc_start(cur, b, acc_fv_spec, dest)) return rc;
    const bool constant = syn_opt_onoff(b, "constant", 1, 1) == 1;
    const bool deviations = syn_opt_onoff(b, "deviations", 1, 0) == 1;
    const bool oldbuildraw = syn_opt_onoff(b, "oldbuildraw", 11, 0) == 1;
    int32_t absorb = 0;
    if (!oldbuildraw) syn_opt_varlist(b, "absorb", 3, &absorb, 1);
    char means[129] = "";
    syn_opt_string(b, "means", 1, means, sizeof means);
    const bool want_means = means[0] != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (want_means) {
        tok_cursor mc;
        tok_init(&mc, means);
        char checked[129];
        if (int32_t rc = mat_parse_name(&mc, checked, nullptr)) return rc;
        if (*tok_next(&mc, tok_delims_std)) return err_rc(198);
        if (int32_t rc = syn_check_reserved(checked)) return rc;
        std::strcpy(means, checked);
    }
    if (b->vl_n == 0 && !constant) return err_rc(198);

    const int64_t side = static_cast<int64_t>(matsize) + 1;
    std::unique_ptr<double[]> work(new (std::nothrow) double[static_cast<size_t>(side * side)]());
    if (!work) return err_rc(909);
    double* a = work.get();
    // Factor-variable lists have no old path: the general routine reads
    // only plain columns.
    const bool fv = fvl::fv_varlist_has_fvops(b) != 0;
    stat_moments_req req;
    stat_moments_init(&req);
    req.show_obs = 1;
    req.deviations = deviations ? 1 : 0;
    req.force_general = oldbuildraw && !fv ? 1 : 0;
    req.absorb_var = absorb;
    req.engine = 1;
    if (int32_t rc = acc_moments_of(b, &req, a)) return rc;

    // The constant moves from the first row and column to the last.
    const int32_t k = fvl::fv_varlist_count(b);
    const int32_t n = k + (constant ? 1 : 0);
    if (constant) {
        acc_at(a, n, n) = acc_at(a, 0, 0);
        for (int32_t i = 1; i < n; ++i) acc_at(a, i, n) = acc_at(a, n, i) = acc_at(a, 0, i);
    }
    mat_cur_kind = OBJ_MATRIX;
    if (!mat_store_sym(k_acc_result, a, 1, n)) return 950;
    acc_clear_r();
    const double N = acc_at(a, 0, 0);
    res_r_post_scalar("N", RES_ORDINARY, N);
    res_legacy_slots[1] = N;
    if (want_means) {
        for (int32_t i = 1; i <= n; ++i) acc_at(a, 0, i) = N == 0 ? 0 : acc_at(a, 0, i) / N;
        if (constant) acc_at(a, 0, n) = N == 0 ? 0 : 1;
        if (!mat_store_rowvec(k_acc_means, a, 1, n)) return 950;
    }
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 0, b, constant)) return rc;
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 1, b, constant)) return rc;
    if (want_means) {
        if (int32_t rc = acc_stripe_from_varlist(k_acc_means, 1, b, constant)) return rc;
        ms_stripe* s = ms_reset(k_acc_means, OBJ_MATRIX, 0, 1);
        if (!s || ms_append(s, nullptr, 0, nullptr, "_cons")) return 950;
    }
    mat_replace_by(dest, k_acc_result);
    if (want_means) mat_replace_by(means, k_acc_means);
    if (absorb) res_r_post_scalar("k_absorb", RES_ORDINARY, req.ngroups);
    util_poll_tick();
    return break_flag;
}

int32_t matrix_vecaccum(tok_cursor* cur, syn_block* b)
{
    char dest[129];
    if (int32_t rc = acc_start(cur, b, acc_fv_spec, dest)) return rc;
    const bool constant = syn_opt_onoff(b, "constant", 1, 1) == 1;
    const bool anysumok = syn_opt_onoff(b, "anysumok", 8, 0) == 1;
    const bool oldbuildraw = syn_opt_onoff(b, "oldbuildraw", 11, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int32_t k = b->vl_n;
    if (k > matsize) return err_rc(908);
    // The first variable is the one every column is multiplied by: without
    // it there is nothing to accumulate, constant or not.
    if (k == 0) return err_rc(198);
    acc_clear_r();
    int32_t marker = 0, wvar = 0;
    if (int32_t rc = acc_mark_sample(b, 0, 0, anysumok, &marker, &wvar)) return rc;
    // A factor-variable list sums over its expanded columns, an omitted
    // one giving zeros; y, the first, must be a plain variable.
    const bool fv = fvl::fv_varlist_has_fvops(b) != 0;
    if (fv) {
        if (int32_t rc = fvl::fv_varlist_expand(b, marker, wvar, 0)) return rc;
        if (int32_t rc = fv_check_depvar(fvl::fv_varlist_table(b), 0, nullptr, 1)) return rc;
        k = fvl::fv_varlist_count(b);
        if (k + (constant ? 1 : 0) > matsize) return err_rc(908);
    }
    auto column = [&](int32_t i, int64_t o) {
        if (!fv) return syn_var_value(b, i, o);
        return fvl::fv_varlist_is_omitted(b, i) ? 0.0 : fvl::fv_varlist_value_ts(b, i, o);
    };
    const int32_t n = k - 1 + (constant ? 1 : 0);
    std::vector<double> sums(static_cast<size_t>(k) + 1, 0.0);
    double total = 0, total_c = 0;  // the weight total, compensated
    int64_t count = 0;
    int64_t polls = 0;
    // A list with interactions goes to the accumulation engine, which
    // touches only each factor block's active cell.
    const bool engine = fv && !oldbuildraw && fv_toc_has_interactions(fvl::fv_varlist_table(b));
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        if (++polls % 100 == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        const auto uo = static_cast<uint32_t>(o);
        if (ds_get_num(ds_current, static_cast<uint32_t>(marker), uo) == 0) continue;
        double l = engine ? 0 : column(0, o);
        if (wvar) {
            const double w = ds_get_num(ds_current, static_cast<uint32_t>(wvar), uo);
            const double t = total + w;
            total_c += std::fabs(total) >= std::fabs(w) ? (total - t) + w : (w - t) + total;
            total = t;
            l *= w;
        }
        ++count;
        if (engine) continue;
        for (int32_t i = 1; i < k; ++i) sums[static_cast<size_t>(i) - 1] += l * column(i, o);
        if (constant) sums[static_cast<size_t>(k) - 1] += l;
    }
    total += total_c;
    if (engine) {
        stat_moments_req req;
        stat_moments_init(&req);
        req.constant = constant ? 1 : 0;
        req.outcome_marker = marker;
        req.weight_var = wvar;
        req.weight_kind = wvar ? b->wt_kind : 0;
        if (int32_t rc = acc_vecaccum(b, &req, sums.data())) return rc;
    }
    double N = static_cast<double>(count), sum_w = N;
    if (wvar) {
        if (b->wt_kind == SYN_WT_A) {
            if (total > 0 && !engine)
                for (int32_t i = 0; i < n; ++i) sums[static_cast<size_t>(i)] /= total / static_cast<double>(count);
        } else {
            N = total;
        }
        sum_w = total;
    }
    mat_cur_kind = OBJ_MATRIX;
    if (n > 0 ? !mat_store_rowvec(k_acc_result, sums.data(), 0, n - 1) : !mat_store_full(k_acc_result, sums.data(), 1, 0))
        return 950;
    res_r_post_scalar("N", RES_ORDINARY, N);
    res_r_post_scalar("sum_w", RES_ORDINARY, sum_w);
    res_legacy_slots[1] = N;
    res_legacy_slots[2] = sum_w;

    // The row is the first variable; the columns the others and _cons.
    if (fv) {
        ms_stripe* rs = ms_reset(k_acc_result, OBJ_MATRIX, 0, 1);
        ms_stripe* cs = rs ? ms_reset(k_acc_result, OBJ_MATRIX, 1, n) : nullptr;
        if (!cs || fvl::fv_varlist_to_stripe(b, rs, nullptr, 0, 1, 0, 1) ||
            fvl::fv_varlist_to_stripe(b, cs, nullptr, 1, k, constant ? 1 : 0, 1))
            return err_rc(950);
        mat_replace_by(dest, k_acc_result);
        util_poll_tick();
        return break_flag;
    }
    ms_stripe* rs = ms_reset(k_acc_result, OBJ_MATRIX, 0, 1);
    if (!rs) return err_rc(950);
    {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[0].op;
        const int32_t var = op ? b->vl_rcp[0].var : b->vl_vr[0];
        const std::string optext = op ? syn_tsop_text(b->vl_rcp[0].op, 0) : "";
        if (ms_append(rs, nullptr, 0, op ? optext.c_str() : nullptr,
                      ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE))
            return err_rc(950);
    }
    ms_stripe* cs = ms_reset(k_acc_result, OBJ_MATRIX, 1, n);
    if (!cs) return err_rc(950);
    for (int32_t e = 1; e < k; ++e) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[e].op;
        const int32_t var = op ? b->vl_rcp[e].var : b->vl_vr[e];
        const std::string optext = op ? syn_tsop_text(b->vl_rcp[e].op, 0) : "";
        if (ms_append(cs, nullptr, 0, op ? optext.c_str() : nullptr,
                      ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE))
            return err_rc(950);
    }
    if (constant && ms_append(cs, nullptr, 0, nullptr, "_cons")) return err_rc(950);
    mat_replace_by(dest, k_acc_result);
    util_poll_tick();
    return break_flag;
}

namespace {

// The group totals t of e x (x with the constant last) and the sum of
// their outer products t t' into the lower triangle of a (row stride
// matsize), over the marked observations in range, a group being a run of
// equal values of the group variable among them. A numeric group runs in
// pieces: each takes the groups that begin in it, to their ends, and the
// pieces' sums are added in piece order. 0 or the break code.
int32_t acc_op_sums(syn_block* b, int32_t k, bool constant, int32_t marker, int32_t evar, int32_t group, double* a,
                    int64_t* count)
{
    const int32_t m = k + (constant ? 1 : 0);
    const auto mv = static_cast<uint32_t>(marker), ev = static_cast<uint32_t>(evar), gv = static_cast<uint32_t>(group);
    const int64_t first = std::max<int64_t>(1, b->in_first), last = std::min<int64_t>(ds_N, b->in_last);
    auto marked = [&](int64_t o) { return ds_get_num(ds_current, mv, static_cast<uint32_t>(o)) != 0; };
    auto add_outer = [m](double* acc, int64_t stride, const double* t) {
        for (int32_t i = 0; i < m; ++i) {
            const double ti = t[i];
            if (ti != 0)
                for (int32_t j = 0; j <= i; ++j) acc[i * stride + j] += ti * t[j];
        }
    };
    if (!ds_is_numeric(ds_typ[group - 1]) || b->ts_n || last < first) {
        std::vector<double> tot(static_cast<size_t>(m) + 1, 0.0);
        acc_group_tracker g;
        g.var = group;
        g.text = !ds_is_numeric(ds_typ[group - 1]);
        int64_t polls = 0;
        bool any = false;
        for (int64_t o = first; o <= last; ++o) {
            if (++polls % 100 == 0) {
                util_poll_events();
                if (break_flag) return break_flag;
            }
            if (!marked(o)) continue;
            if (g.changed(o) && any) {
                add_outer(a, matsize, tot.data());
                std::fill(tot.begin(), tot.end(), 0.0);
            }
            any = true;
            const double e = ds_get_num(ds_current, ev, static_cast<uint32_t>(o));
            for (int32_t i = 0; i < k; ++i) tot[static_cast<size_t>(i)] += e * syn_var_value(b, i, o);
            if (constant) tot[static_cast<size_t>(k)] += e;
            ++*count;
        }
        if (any) add_outer(a, matsize, tot.data());
        return break_flag;
    }
    const int64_t n = last - first + 1, grain = int64_t{1} << 15;
    const int64_t pieces = par_slices(n, grain);
    std::vector<double> part;
    std::vector<int64_t> counts(static_cast<size_t>(pieces), 0);
    try {
        part.assign(static_cast<size_t>(pieces) * m * m, 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // The columns read straight from the record where they are doubles.
    std::vector<int32_t> off(static_cast<size_t>(k));
    std::vector<uint8_t> dbl(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) {
        const auto v = static_cast<uint32_t>(b->vl_vr[i]);
        off[static_cast<size_t>(i)] = ds_var_offset(ds_current, v);
        dbl[static_cast<size_t>(i)] = ds_var_type(ds_current, v) == ST_DOUBLE;
    }
    // Every cell of an observation is read from its record.
    struct cellref {
        int32_t off;
        uint16_t type;
        double at(const char* rec) const { return ds_cell_decode_num(type, rec + off); }
    };
    auto ref = [](int32_t v) {
        return cellref{ds_var_offset(ds_current, static_cast<uint32_t>(v)), ds_var_type(ds_current, static_cast<uint32_t>(v))};
    };
    const cellref mref = ref(marker), eref = ref(evar), gref = ref(group);
    par_for(n, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
        double* acc = part.data() + piece * m * m;
        std::vector<double> t(static_cast<size_t>(m), 0.0);
        int64_t o = first + lo;
        const int64_t end = first + hi;  // groups that begin before end are this piece's
        // A group running on from the previous piece is that piece's.
        int64_t prev = o - 1;
        while (prev >= first && !marked(prev)) --prev;
        double gval = prev >= first ? ds_get_num(ds_current, gv, static_cast<uint32_t>(prev)) : 0;
        bool open = false;
        if (prev >= first) {
            while (o <= last && (!marked(o) || ds_get_num(ds_current, gv, static_cast<uint32_t>(o)) == gval)) ++o;
        }
        int64_t c = 0;
        for (; o <= last; ++o) {
            const char* rec = ds_record_ptr(ds_current, static_cast<uint32_t>(o));
            if (mref.at(rec) == 0) continue;
            const double gx = gref.at(rec);
            if (!open || gx != gval) {
                if (open) {
                    add_outer(acc, m, t.data());
                    std::fill(t.begin(), t.end(), 0.0);
                }
                if (o >= end) break;
                open = true;
                gval = gx;
            }
            const double e = eref.at(rec);
            for (int32_t i = 0; i < k; ++i) {
                double x;
                if (dbl[static_cast<size_t>(i)])
                    std::memcpy(&x, rec + off[static_cast<size_t>(i)], sizeof x);
                else
                    x = ds_cell_decode_num(ds_var_type(ds_current, static_cast<uint32_t>(b->vl_vr[i])), rec + off[static_cast<size_t>(i)]);
                t[static_cast<size_t>(i)] += e * x;
            }
            if (constant) t[static_cast<size_t>(k)] += e;
            ++c;
        }
        if (open && o > last) add_outer(acc, m, t.data());
        counts[static_cast<size_t>(piece)] = c;
    });
    for (int64_t p = 0; p < pieces; ++p) {
        const double* acc = part.data() + p * m * m;
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j <= i; ++j) a[static_cast<int64_t>(i) * matsize + j] += acc[i * m + j];
        *count += counts[static_cast<size_t>(p)];
    }
    util_poll_events();
    return break_flag;
}

}  // namespace

int32_t matrix_opaccum(tok_cursor* cur, syn_block* b)
{
    char dest[129];
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = acc_start(cur, b, line_spec, dest)) return rc;
    const int32_t k = b->vl_n;
    if (k + 1 > matsize) return err_rc(908);
    int32_t group = 0, opvar[1] = {0};
    if (syn_opt_varlist(b, "group", 2, &group, 1) != 1) {
        out_level_scope lv(OUT_ERROR);
        out_text("group() required\n");
        return 100;
    }
    if (ds_sort_position(group) != 0) return err_rc(5);
    if (syn_opt_varlist(b, "opvar", 2, opvar, 1) < 1) {
        out_level_scope lv(OUT_ERROR);
        out_text("option opvar() required\n");
        return 100;
    }
    const bool constant = syn_opt_onoff(b, "constant", 1, 1) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (k == 0 && !constant) return err_rc(198);
    const int32_t m = k + (constant ? 1 : 0);
    std::unique_ptr<double[]> work(new (std::nothrow) double[static_cast<size_t>(matsize) * matsize]());
    if (!work) return err_rc(909);
    double* a = work.get();
    // A string operator variable reads as missing everywhere, as a string
    // variable of the list does: no observation is left.
    if (!ds_is_numeric(ds_typ[opvar[0] - 1])) {
        acc_clear_r();
        err_rc(2000);  // the message only: its code is 0
        return 2000;
    }
    int32_t marker = 0, wvar = 0;
    if (int32_t rc = acc_mark_sample(b, opvar[0], group, false, &marker, &wvar)) {
        acc_clear_r();
        return rc;
    }
    acc_clear_r();

    int64_t count = 0;
    if (int32_t rc = acc_op_sums(b, k, constant, marker, opvar[0], group, a, &count)) {
        acc_clear_r();
        return rc;
    }
    mat_cur_kind = OBJ_MATRIX;
    if (!mat_store_sym(k_acc_result, a, 0, m - 1)) {
        acc_clear_r();
        return 950;
    }
    res_r_post_scalar("N", RES_ORDINARY, static_cast<double>(count));
    res_legacy_slots[1] = static_cast<double>(count);
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 0, b, constant)) return rc;
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 1, b, constant)) return rc;
    mat_replace_by(dest, k_acc_result);
    util_poll_tick();
    return break_flag;
}

namespace {

int32_t acc_required(const char* option)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s() required\n", option);
    return 100;
}

// W (a matrix) for a group: 111 when it does not exist, 505 when it is not
// symmetric.
int32_t acc_gls_matrix(const char* name, mat_handle* h)
{
    mat_cur_kind = OBJ_MATRIX;
    if (int32_t rc = mat_find_checked(name, h)) return rc;
    if (h->type != MAT_SYMMETRIC && !mat_is_symmetric(name, OBJ_MATRIX)) return err_rc(505);
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup(name, h);
    return 0;
}

// The 0-based row or column of W that a row value picks: its integer part
// less one, kept within 0 .. n-1.
int32_t acc_gls_index(double v, int32_t n)
{
    const double t = std::trunc(v);
    if (!(t < static_cast<double>(n))) return n - 1;
    return std::max(static_cast<int32_t>(t) - 1, 0);
}

}  // namespace

int32_t matrix_glsaccum(tok_cursor* cur, syn_block* b)
{
    char dest[129];
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I | SYN_WT_P,
    };
    if (int32_t rc = acc_start(cur, b, line_spec, dest)) return rc;
    const int32_t k = b->vl_n;
    if (k + 1 > matsize) return err_rc(908);
    int32_t group = 0, rowvar = 0;
    if (syn_opt_varlist(b, "group", 2, &group, 1) != 1) return acc_required("group");
    if (ds_sort_position(group) != 0) return err_rc(5);
    char wname[129] = "";
    if (!*syn_opt_string(b, "glsmat", 2, wname, sizeof wname)) return acc_required("glsmat");
    acc_clear_r();
    // A string variable names each group's matrix; otherwise one matrix
    // serves every group. Names are at most 128 bytes: a str# that can
    // hold no more, or a strL whose texts in the sample are that short
    // (looked at once the sample is known).
    int32_t wvar_names = 0;
    mat_handle w{};
    {
        const int32_t v = syn_var_find(wname, 11, 0);
        if (v >= 1 && v <= static_cast<int32_t>(ds_K)) {
            const uint16_t t = ds_typ[v - 1];
            if (!(ds_is_str(t) && t <= 128) && !ds_is_strl(t)) return err_rc(198);
            wvar_names = v;
        } else if (int32_t rc = acc_gls_matrix(wname, &w)) {
            return rc;
        }
    }
    if (syn_opt_varlist(b, "row", 1, &rowvar, 1) != 1) return acc_required("row");
    const bool constant = syn_opt_onoff(b, "constant", 1, 1) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (k == 0 && !constant) return err_rc(198);
    // A string row variable reads as missing everywhere, as a string
    // variable of the list does: no observation picks a row of W.
    if (!ds_is_numeric(ds_typ[rowvar - 1])) {
        err_rc(2000);  // the message only: its code is 0
        return 2000;
    }
    const int32_t m = k + (constant ? 1 : 0);
    std::unique_ptr<double[]> work(new (std::nothrow) double[static_cast<size_t>(matsize) * matsize]());
    if (!work) return err_rc(909);
    double* a = work.get();
    int32_t marker = 0, wtvar = 0;
    if (int32_t rc = acc_mark_sample(b, group, 0, false, &marker, &wtvar)) return rc;
    auto in_sample = [&](int64_t o) {
        return ds_get_num(ds_current, static_cast<uint32_t>(marker), static_cast<uint32_t>(o)) != 0;
    };
    auto weight = [&](int64_t o) {
        return ds_get_num(ds_current, static_cast<uint32_t>(wtvar), static_cast<uint32_t>(o));
    };
    if (wvar_names && ds_is_strl(ds_typ[wvar_names - 1])) {
        for (int64_t o = b->in_first; o <= b->in_last; ++o) {
            if (!in_sample(o)) continue;
            int64_t len = 0;
            ds_strl_text(ds_current, static_cast<uint32_t>(wvar_names), static_cast<uint32_t>(o), &len);
            if (len > 128) return err_rc(198);
        }
    }

    // The weights' total and mean; each observation's scale s = sqrt(w),
    // with analytic weights normalised to mean 1 first.
    double total = 0, total_c = 0;
    int64_t count = 0;
    std::vector<double> scale;
    if (wtvar) {
        for (int64_t o = b->in_first; o <= b->in_last; ++o) {
            if (!in_sample(o)) continue;
            const double x = weight(o);
            const double t = total + x;
            total_c += std::fabs(total) >= std::fabs(x) ? (total - t) + x : (x - t) + total;
            total = t;
            ++count;
        }
        total += total_c;
        const double mean = count > 0 ? total / static_cast<double>(count) : 1;
        scale.assign(static_cast<size_t>(b->in_last - b->in_first + 1), MV_SYS);
        for (int64_t o = b->in_first; o <= b->in_last; ++o) {
            if (!in_sample(o)) continue;
            double x = weight(o);
            if (b->wt_kind == SYN_WT_A) x /= mean;
            scale[static_cast<size_t>(o - b->in_first)] = x < 0 ? MV_SYS : std::sqrt(x);
        }
        count = 0;
    }

    std::vector<double> xj(static_cast<size_t>(m)), xh(static_cast<size_t>(m));
    auto values = [&](int64_t o, std::vector<double>& x) {
        for (int32_t i = 0; i < k; ++i) x[static_cast<size_t>(i)] = syn_var_value(b, i, o);
        if (constant) x[static_cast<size_t>(k)] = 1;
    };
    auto row_of = [&](int64_t o) { return ds_get_num(ds_current, static_cast<uint32_t>(rowvar), static_cast<uint32_t>(o)); };
    acc_group_tracker g;
    g.var = group;
    g.text = !ds_is_numeric(ds_typ[group - 1]);
    std::string buf(ST_STR_MAX + 1, '\0');
    int64_t first = 0, polls = 0;
    for (int64_t j = b->in_first; j <= b->in_last; ++j) {
        if (++polls % 100 == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        if (!in_sample(j)) continue;
        const double sj = wtvar ? scale[static_cast<size_t>(j - b->in_first)] : 1;
        if (g.changed(j)) {
            first = j;
            if (wvar_names) {
                ds_get_str_n(ds_current, static_cast<uint32_t>(wvar_names), static_cast<uint32_t>(j), buf.data(), 128);
                if (int32_t rc = acc_gls_matrix(buf.c_str(), &w)) return rc;
            }
        }
        values(j, xj);
        ++count;
        const int32_t r = acc_gls_index(row_of(j), w.rows);
        for (int64_t h = first; h <= j; ++h) {
            if (!in_sample(h)) continue;
            const int32_t c = acc_gls_index(row_of(h), w.cols);
            double t = mat_get(&w, r, c);
            if (wtvar) t *= scale[static_cast<size_t>(h - b->in_first)] * sj;
            values(h, xh);
            for (int32_t i = 0; i < m; ++i)
                for (int32_t q = 0; q <= i; ++q) {
                    double add = xj[static_cast<size_t>(i)] * xh[static_cast<size_t>(q)];
                    if (h != j) add += xj[static_cast<size_t>(q)] * xh[static_cast<size_t>(i)];
                    acc_at(a, i, q) += add * t;
                }
        }
    }
    mat_cur_kind = OBJ_MATRIX;
    if (!mat_store_sym(k_acc_result, a, 0, m - 1)) return err_rc(950);
    const double N = wtvar && b->wt_kind != SYN_WT_A ? total : static_cast<double>(count);
    res_r_post_scalar("N", RES_ORDINARY, N);
    res_legacy_slots[1] = N;
    if (wtvar) {
        res_r_post_scalar("sum_w", RES_ORDINARY, total);
        res_legacy_slots[2] = total;
    } else {
        res_legacy_slots[2] = static_cast<double>(count);
    }
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 0, b, constant)) return rc;
    if (int32_t rc = acc_stripe_from_varlist(k_acc_result, 1, b, constant)) return rc;
    mat_replace_by(dest, k_acc_result);
    util_poll_tick();
    return break_flag;
}
