// The commands of likelihood evaluators: mleval forms an equation's linear
// predictor from the parameter vector, mlsum adds up the contributions,
// mlvecsum and mlmatsum form the gradient and Hessian blocks, mlmatbysum
// and _mlmatbysum the panel-level Hessian terms. The model is described by
// the ML_* global macros, which these commands read and never change.
#include "stats/cmd/ml_cmd.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/ksum.h"
#include "stats/likelihood/ml_sums.h"

namespace {

// ---- The model description ----------------------------------------------------------

const char* ml_mac(const char* prefix, int32_t e)
{
    // The equation number is appended to the prefix, so ("ML_fp", 2) looks up ML_fp2. Callers take
    // a null result as "macro absent", and several of them give that absence a meaning of its own,
    // so a null here is not an error.
    char name[64];
    snprintf(name, sizeof name, "%s%d", prefix, e);
    return mac_find(name);
}

// An integer macro: 0 with the value, 304 when absent, 305 when not an
// integer (both "ml model not found").
int32_t ml_int_mac(const char* text, int32_t* out)
{
    if (!text) return err_rc(304);
    char* end = nullptr;
    // strtol skips blanks before the number and the loop below skips spaces after it: "12 " gives
    // 12, while "12x" stops at the x and is refused.
    const long v = std::strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    // end == text catches a text without any digits, the empty one included. *out is written only
    // after this test, so a failed call leaves the caller's value alone.
    if (!end || end == text || *end) return err_rc(305);
    *out = static_cast<int32_t>(v);
    return 0;
}

// Guards the number before it becomes part of a macro name: e has to lie in 1..ML_n and below
// 1000. With ML_n equal to 2, eq(3) prints the message and returns 198; a model without ML_n
// already fails with 304.
int32_t ml_check_eq(int32_t e)
{
    int32_t n = 0;
    if (int32_t rc = ml_int_mac(mac_find("ML_n"), &n)) return rc;
    if (e < 1 || e > n || e >= 1000) {
        out_level_scope lv(OUT_ERROR);
        out_textf("equation %d out of range\n", e);
        return 198;
    }
    return 0;
}

// The lookup reports failure as a negative code, which is turned round into an ordinary return
// code. A success is the variable's number counted from 1, which is why types are read at ds_typ[v
// - 1]. The varabbrev setting decides which matching mode the lookup is given.
int32_t ml_find_var(const char* name, int32_t* v)
{
    const int32_t r = syn_var_find(name, 1, set_varabbrev ? 0 : 1);
    if (r < 0) return -r;
    *v = r;
    return 0;
}

// The sample marker must exist and be stored as a byte. Any other type goes through two errors,
// and the code handed back is that of the second one.
int32_t ml_sample_var(int32_t* v)
{
    const char* name = mac_find("ML_samp");
    if (!name) return err_rc(304);
    if (int32_t rc = ml_find_var(name, v)) return rc;
    if (ds_typ[*v - 1] != ST_BYTE) {
        err_rc(109);
        return err_rc(305);
    }
    return 0;
}

// An absent or empty ML_w means an unweighted model and is no error. Since variable numbers start
// at 1, the 0 left in *v can serve as "no weights", and the callers test it that way.
int32_t ml_weight_var(int32_t* v)
{
    *v = 0;
    const char* name = mac_find("ML_w");
    if (!name || !*name) return 0;
    return ml_find_var(name, v);
}

// One equation's columns: its variables (with their operators) in a block
// of their own, then "_cons" unless ML_xc# is present.
struct ml_eq {
    syn_local_block blk;
    ml_colset cols;
    // Set only for an equation without a factor-variable table, when one of its variables carries
    // an operator. Its values then have to be computed one observation at a time instead of being
    // copied in blocks.
    bool any_ts = false;
    bool fv = false;  // the columns are an expanded factor-variable table
    // A second equation's table replaces the first one's at its syntax
    // level: the first equation's names and values are taken before it
    // is parsed (names: the column stripe of the matrix "<ml_names>" + id).
    std::vector<double> cache;  // column j at observation o: cache[j * N + o - 1]
    std::string names;
    // The kept names live in a matrix stripe outside this object, under a name fixed by the id, so
    // they must be dropped by hand. An equation that kept no names has nothing to drop.
    ~ml_eq()
    {
        if (!names.empty()) ms_drop(names.c_str(), 11);
    }
};

// The callback through which the summing routines read column j (from 0) at observations first to
// first + count - 1 (from 1). It takes the first source that applies: the cache, the
// factor-variable table, a block copy of plain variables, or single values with operators. j must
// be below cols.nvar, because none of these sources has a slot for the constant.
void ml_fill(const void* ctx, int32_t j, int64_t first, int32_t count, double* out)
{
    const auto* q = static_cast<const ml_eq*>(ctx);
    const syn_block* b = q->blk.get();
    if (!q->cache.empty()) {
        // Columns lie one after the other, N values each: with N = 100, column 2 from observation
        // 11 starts at cell 2 * 100 + 10 = 210.
        const double* c = q->cache.data() + static_cast<size_t>(j) * ds_N + (first - 1);
        std::copy(c, c + count, out);
        return;
    }
    if (q->fv) {
        const auto* t = fvl::fv_varlist_table(b);
        for (int32_t i = 0; i < count; ++i) out[i] = fvl::fv_term_value(t, j, first + i);
        return;
    }
    if (!q->any_ts) {
        ds_get_num_block(ds_current, static_cast<uint32_t>(b->vl_vr[j]), static_cast<uint32_t>(first), count, out);
        return;
    }
    for (int32_t i = 0; i < count; ++i) out[i] = syn_var_value(b, j, first + i);
}

// Turns the text of ML_x# into the column set of the equation: the varlist is parsed into q's own
// block, factor variables are expanded over the sample, and the way ml_fill must read the values
// is settled. An equation with no varlist is still valid if it has a constant.
int32_t ml_eq_varlist(int32_t e, ml_eq* q, int32_t samp)
{
    if (int32_t rc = q->blk.init_rc()) return rc;
    syn_block* b = q->blk.get();
    const char* text = ml_mac("ML_x", e);
    b->vl_n = 0;
    if (text && *text) {
        tok_cursor c;
        tok_init(&c, text);
        static constexpr syn_cmd_spec spec{
            .factor_vars = 1,
            .range = SYN_REFUSED,
            .cond = SYN_REFUSED,
            .varlist = SYN_OPTIONAL,
            .weights = SYN_REFUSED,
            .using_file = SYN_REFUSED,
            .exp = SYN_REFUSED,
            .options = SYN_REFUSED,
            .existing = 1,
        };
        if (int32_t rc = syn_parse_as(&c, b, spec)) return rc;
    }
    // Factor levels are taken over the estimation sample.
    if (b->fvtab)
        if (int32_t rc = fvl::fv_varlist_expand(b, samp, 0, 0)) return rc;
    // Both the table and its mark are required; a block with only one of them is read as a plain
    // variable list.
    q->fv = fvl::fv_varlist_table(b) && b->fv_mark;
    q->cols.nvar = fvl::fv_varlist_count(b);
    q->cols.cons = ml_mac("ML_xc", e) == nullptr;
    q->cols.fill = ml_fill;
    // The column set keeps q's address, so an ml_eq must not be copied or moved once this has run.
    // Where ownership has to change hands, the callers hold it by unique_ptr, which leaves the
    // object in place.
    q->cols.ctx = q;
    for (int32_t j = 0; !q->fv && j < b->vl_n; ++j) q->any_ts = q->any_ts || (b->vl_rcp && b->vl_rcp[j].op);
    if (q->any_ts)
        if (int32_t rc = syn_ts_settings()) return rc;
    // At least one column is guaranteed from here on. The code that marks a missing result by
    // writing to element 0 relies on it.
    if (q->cols.n() == 0) return err_rc(102);
    if (q->cols.n() >= matsize) return err_rc(908);
    return 0;
}

// The row (col 0) or column (col 1) names of the ordinary matrix: the
// equation's columns.
int32_t ml_stripe(const char* name, int col, ml_eq& q)
{
    // Kept names win over the block, whose table may have been replaced by the other equation's by
    // now. They are always held as a column stripe (11), even when the target is the row stripe
    // (10).
    if (!q.names.empty()) return ms_copy(name, col ? 11 : 10, q.names.c_str(), 11, 0) ? 950 : 0;
    ms_stripe* s = ms_reset(name, OBJ_MATRIX, col, q.cols.n());
    if (!s) return 950;
    return fvl::fv_varlist_to_stripe(q.blk.get(), s, nullptr, 0, q.cols.nvar, q.cols.cons ? 1 : 0, 1) ? 950 : 0;
}

// Takes the names and (with values) the values of a factor-variable
// equation's columns before another equation is parsed.
int32_t ml_eq_keep(ml_eq& q, const char* id, bool values)
{
    // An equation without factor variables needs no copy: its variable numbers stay in its own
    // block and are unaffected by the next parse.
    if (!q.fv) return 0;
    q.names = std::string("<ml_names>") + id;
    ms_stripe* s = ms_reset(q.names.c_str(), OBJ_MATRIX, 1, q.cols.n());
    if (!s || fvl::fv_varlist_to_stripe(q.blk.get(), s, nullptr, 0, q.cols.nvar, q.cols.cons ? 1 : 0, 1))
        return err_rc(950);
    // Names are needed by every two-equation result, values only by sums that go observation by
    // observation. Skipping them saves nvar * N doubles: 10 columns over 1,000,000 observations
    // would take 80 MB.
    if (!values) return 0;
    const int64_t N = ds_N;
    q.cache.resize(static_cast<size_t>(q.cols.nvar) * static_cast<size_t>(N));
    const auto* t = fvl::fv_varlist_table(q.blk.get());
    // The loop covers all observations, not just the sample, so that ml_fill can find a value by
    // plain arithmetic. The constant is left out, as it has no values to store.
    for (int32_t j = 0; j < q.cols.nvar; ++j)
        for (int64_t o = 1; o <= N; ++o) q.cache[static_cast<size_t>(j) * N + (o - 1)] = fvl::fv_term_value(t, j, o);
    return 0;
}

// ---- The observations that count and the expression's values ---------------------------

// use[o-1]: in the sample and satisfying the if-condition; g[o-1] the
// expression's value there. The expression runs over blocks when it can,
// else observation by observation.
struct ml_obs {
    // This is the field that decides whether an observation counts. The other two vectors may hold
    // values for observations outside the sample, so a reader has to test use first.
    std::vector<uint8_t> use;
    std::vector<double> g;
    std::vector<double> w;
    bool weighted = false;
};

// Works in passes over the data: the sample marker sets use, the if-condition can only clear it,
// the weights are copied, and last the expression fills g. With with_exp false g stays empty, as
// the panel sums need only the marks and weights. Returns 1 when the user breaks in, with g partly
// filled.
int32_t ml_eval_obs(syn_block* b, int32_t samp, int32_t wvar, bool with_exp, ml_obs* out)
{
    const int64_t N = ds_N;
    out->use.assign(static_cast<size_t>(N), 0);
    // Starting from missing matters for the observation-by-observation path, which skips unused
    // observations and leaves their cells as they are here.
    if (with_exp) out->g.assign(static_cast<size_t>(N), MV_SYS);
    double vals[EXPR_BLOCK_OBS];
    for (int64_t o = 1; o <= N; o += EXPR_BLOCK_OBS) {
        const int32_t n = expr_block_length(o, N);
        ds_get_num_block(ds_current, static_cast<uint32_t>(samp), static_cast<uint32_t>(o), n, vals);
        for (int32_t i = 0; i < n; ++i) out->use[static_cast<size_t>(o - 1 + i)] = vals[i] != 0;
    }
    if (b->has_if) {
        uint8_t cond[EXPR_BLOCK_OBS];
        for (int64_t o = 1; o <= N; o += EXPR_BLOCK_OBS) {
            const int32_t n = expr_block_length(o, N);
            util_if_true_block(b, o, n, cond);
            for (int32_t i = 0; i < n; ++i)
                if (!cond[i]) out->use[static_cast<size_t>(o - 1 + i)] = 0;
        }
    }
    if (wvar > 0) {
        out->weighted = true;
        out->w.resize(static_cast<size_t>(N));
        for (int64_t o = 1; o <= N; o += EXPR_BLOCK_OBS)
            ds_get_num_block(ds_current, static_cast<uint32_t>(wvar), static_cast<uint32_t>(o), expr_block_length(o, N),
                             out->w.data() + (o - 1));
    }
    if (!with_exp) return 0;
    expr_prog* prog = b->wepgm;
    // A program the block runner takes and that draws nothing runs over
    // pieces of the observations on the threads; the values are the same.
    expr_block_plan plan;
    if (expr_block_start(b, prog, 0, &plan) && plan.local) {
        // A chunk of 1,048,576 observations is the stretch between two looks at the break key, and
        // a piece of 16,384 is what one thread takes at a time. With N = 2,500,000 there are two
        // full chunks and a last one of 402,848.
        constexpr int64_t chunk = 1 << 20, piece = 1 << 14;
        for (int64_t c0 = 1; c0 <= N; c0 += chunk) {
            util_poll_events();
            if (break_flag) return 1;
            const int64_t len = std::min(chunk, N - c0 + 1);
            // lo and hi are offsets within the chunk, hi excluded, so the piece covers
            // observations c0 + lo to c0 + hi - 1. Pieces write disjoint stretches of g and each
            // has its own scratch space, so no locking is needed.
            par_for(len, piece, [&](int64_t, int64_t lo, int64_t hi) {
                expr_block_scratch scratch;
                for (int64_t o = c0 + lo; o < c0 + hi;) {
                    const int32_t n = expr_block_length(o, c0 + hi - 1);
                    expr_block_values(plan, &scratch, o, n, nullptr, out->g.data() + (o - 1));
                    o += n;
                }
            });
        }
        return 0;
    }
    const bool by_block = expr_block_eligible(prog) != 0;
    for (int64_t o = 1; o <= N;) {
        const int32_t n = expr_block_length(o, N);
        poll_counter += n;
        if (poll_counter >= poll_every_fast) {
            util_poll_events();
            if (break_flag) return 1;
        }
        double* dst = out->g.data() + (o - 1);
        // A block evaluation that reports failure is not an error of the command: the same block
        // is done again one observation at a time, overwriting the cells of the used observations.
        if (!by_block || expr_eval_block(b, prog, o, n, dst) != 0) {
            for (int32_t i = 0; i < n; ++i)
                if (out->use[static_cast<size_t>(o - 1 + i)]) dst[i] = expr_eval_num(b, prog, o + i);
        }
        o += n;
    }
    return 0;
}

// name1 name2 = exp [if] [, options]: the names, then the rest parsed.
int32_t ml_parse_sum_line(tok_cursor* cur, syn_block* b, std::string* scalar, std::string* mat)
{
    *scalar = tok_next(cur, tok_delims_std);
    // Meeting "=" here means the name was left out, as in "mlsum = exp". It is refused before the
    // parser sees the rest of the line.
    if (scalar->empty() || *scalar == "=") return err_rc(198);
    if (int32_t rc = syn_check_name(scalar->c_str(), 1)) return rc;
    // mlsum passes a null mat, since it has a scalar but no matrix to name; the other callers
    // require the second name.
    if (mat) {
        *mat = tok_next(cur, tok_delims_std);
        if (mat->empty() || *mat == "=") return err_rc(198);
        if (int32_t rc = syn_check_name(mat->c_str(), 1)) return rc;
    }
    static constexpr syn_cmd_spec spec{
        .range = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(cur, b, spec);
}

void set_missing_scalar(const std::string& name)
{
    const double m = MV_SYS;
    scalar_set(name.c_str(), &m);
}

// The equation numbers of eq(#[,#]), rounded; the default 1 and 1.
void ml_eq_pair(syn_block* b, int32_t* i, int32_t* j)
{
    double v[2] = {1, 1};
    // eq(2) gives the pair 2 and 2, eq(2,3) gives 2 and 3, and no option leaves 1 and 1. Equal
    // numbers mean a sum within one equation, so the copy below is what makes eq(2) a symmetric
    // block.
    const int n = syn_opt_numbers(b, "equation", 2, v, 2);
    if (n == 1) v[1] = v[0];
    *i = static_cast<int32_t>(std::lround(v[0]));
    *j = static_cast<int32_t>(std::lround(v[1]));
}

// Stores the symmetric n x n sum (lower triangle of H, stride n) or the
// dense n x m cross sum under name, with the equations' names; element
// (1,1) and the scalar missing when a value was missing.
int32_t ml_store(const std::string& scalar, const std::string& name, std::vector<double>& H, ml_eq& qi, ml_eq* qj,
                 bool missing)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_drop(name.c_str());
    const int32_t n = qi.cols.n(), m = qj ? qj->cols.n() : n;
    // Element (1,1) alone carries the mark; the other cells keep whatever was summed. H has at
    // least one cell because an equation without columns is refused earlier.
    if (missing) H[0] = MV_SYS;
    // The row stride differs by case: m for a cross sum, n for a symmetric one. With n = 2 and m =
    // 3, element (2,3) of the cross sum is H[1 * 3 + 2], the last of six cells.
    void* p = qj ? mat_store_block(name.c_str(), MAT_DENSE, H.data(), m, 0, n - 1, 0, m - 1)
                 : mat_store_block(name.c_str(), MAT_SYMMETRIC, H.data(), n, 0, n - 1, 0, n - 1);
    // A matrix whose names could not be set is dropped again, so a failure leaves no half-labelled
    // result behind. The old matrix of that name is gone by then.
    if (!p || ml_stripe(name.c_str(), 0, qi) || ml_stripe(name.c_str(), 1, qj ? *qj : qi)) {
        mat_drop(name.c_str());
        return err_rc(950);
    }
    // The scalar is written only in the missing case. When the sums succeed it keeps the value it
    // had before the command.
    if (missing) set_missing_scalar(scalar);
    return 0;
}

// The equations of a sum over one (ej == ei) or two equations, their
// sample and weight variables: the equation numbers checked, the columns
// of each built over the sample.
// values: the columns' values of factor-variable equations are kept for
// the sums by observation (not needed when the accumulator sums them).
int32_t ml_eqs(int32_t ei, int32_t ej, int32_t* samp, int32_t* wvar, ml_eq& qi, std::unique_ptr<ml_eq>& qj,
               bool values = true)
{
    if (int32_t rc = ml_check_eq(ei)) return rc;
    if (int32_t rc = ml_check_eq(ej)) return rc;
    if (int32_t rc = ml_sample_var(samp)) return rc;
    if (int32_t rc = ml_weight_var(wvar)) return rc;
    if (int32_t rc = ml_eq_varlist(ei, &qi, *samp)) return rc;
    // One equation leaves qj null, and everything after this reads a null qj as "symmetric sum of
    // qi with itself". No names are kept then, because no second parse will replace the table.
    if (ej == ei) return 0;
    // This must come before the second equation is parsed, while the first one's table still
    // exists.
    if (int32_t rc = ml_eq_keep(qi, "1", values)) return rc;
    qj = std::make_unique<ml_eq>();
    if (int32_t rc = ml_eq_varlist(ej, qj.get(), *samp)) return rc;
    if (int32_t rc = ml_eq_keep(*qj, "2", values)) return rc;
    if (qj->cols.n() >= matsize) return err_rc(908);
    return 0;
}

// Factor-variable columns are summed by the cross-product accumulator: the
// equation's block lends it the command's condition and expression. sym:
// the lower triangle into H (n x n, stride n); otherwise the sums into H.
int32_t ml_fv_sums(syn_block* cmd, ml_eq& q, int32_t samp, int32_t wvar, bool sym, std::vector<double>& H,
                   bool* missing)
{
    syn_block* b = q.blk.get();
    stat_moments_req req;
    stat_moments_init(&req);
    req.constant = q.cols.cons ? 1 : 0;
    req.outcome_marker = samp;
    req.weight_var = wvar;
    req.weight_kind = wvar ? SYN_WT_I : 0;
    const int32_t n = q.cols.n();
    // The accumulator writes the triangle with a row stride of matsize, not n, so the work array
    // is n * matsize. With n = 3 and matsize = 400, element (3,2) is at 2 * 400 + 1 = 801 there
    // and at 2 * 3 + 1 = 7 in H.
    std::vector<double> out(static_cast<size_t>(sym ? n : 1) * static_cast<size_t>(sym ? matsize : n), 0.0);
    // The equation's own programs and flags are set aside, since the block is about to carry those
    // of the command line, which belong to another block.
    expr_prog* const own_if = b->ifpgm;
    expr_prog* const own_exp = b->wepgm;
    const uint8_t own_has_if = b->has_if, own_has_exp = b->has_wexp;
    b->ifpgm = cmd->ifpgm;
    b->wepgm = cmd->wepgm;
    b->has_if = cmd->has_if;
    b->has_wexp = cmd->has_wexp;
    const int32_t rc = sym ? mat_accum_fv_sym(b, &req, out.data()) : mat_accum_fv_vec(b, &req, out.data());
    // Everything lent is put back before rc is looked at, so an error return cannot leave the
    // equation's block holding the command's programs.
    b->ifpgm = own_if;
    b->wepgm = own_exp;
    b->has_if = own_has_if;
    b->has_wexp = own_has_exp;
    if (rc) return rc;
    // The flag is only ever raised here, never cleared, so the caller has to start it at false.
    if (req.missing_found) *missing = true;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k <= (sym ? j : 0); ++k)
            H[sym ? static_cast<size_t>(j) * n + k : static_cast<size_t>(j)] =
                out[sym ? static_cast<size_t>(j) * matsize + k : static_cast<size_t>(j)];
    return 0;
}

// Two equations' cross sums when either has factor variables: one table
// holds the first equation's columns (its constant as a placeholder last),
// then the second's, and the accumulator sums X1'DX2 over it. H is n x m.
// 1 when the table cannot be laid out that way (the caller sums by
// observation), else 0 or the accumulator's code.
int32_t ml_fv_cross(syn_block* cmd, ml_eq& qi, ml_eq& qj, int32_t samp, int32_t wvar, std::vector<double>& H,
                    bool* missing, bool* done)
{
    *done = false;
    const int32_t n = qi.cols.n(), m = qj.cols.n();
    static constexpr const char* k_name = "<ml_cross>";
    // The combined stripe has a fixed global name, so it is dropped by a destructor that covers
    // the many returns below.
    struct drop_stripe {
        ~drop_stripe() { ms_drop(k_name, 11); }
    } dropper;
    ms_stripe* s = ms_reset(k_name, OBJ_MATRIX, 1, n + m);
    if (!s) return err_rc(950);
    // The order of this loop fixes the layout: the first equation's n elements, then the second's
    // m. The split given to the accumulator and the reading of its output both depend on it.
    for (ml_eq* q : {&qi, &qj}) {
        int32_t rc = 0;
        if (!q->names.empty()) {
            const ms_stripe* kept = ms_find(q->names.c_str(), 11);
            rc = kept ? ms_copy_elems(s, kept, 0, ms_count(kept), 1) : 950;
        } else {
            rc = fvl::fv_varlist_to_stripe(q->blk.get(), s, nullptr, 0, q->cols.nvar, q->cols.cons ? 1 : 0, 1);
        }
        if (rc) return err_rc(950);
    }
    // A stripe that does not come out with exactly n + m elements would shift the columns of the
    // second equation. Returning 0 with *done still false sends the caller to the sums by
    // observation.
    if (ms_count(s) != n + m || ms_finish(s)) return 0;
    // The equations' own tables go: the combined one is made at the same
    // level, and both equations' names and columns are kept apart.
    fvl::fv_free_level(qj.blk.get(), 0);
    // From here on the two equations can no longer supply factor-variable values from their
    // tables. A caller that gets *done == false must therefore build both again before reading
    // columns.
    qi.blk->fvtab = nullptr;
    fvl::fv_toc* t = nullptr;
    int has_ts = 0;
    if (fvl::fv_toc_from_stripe(s, 0, -1, 0, 1, &t, &has_ts) || !t) return 0;
    // This owner frees the table on all the paths below. The block borrows the pointer for the
    // accumulation and is declared later, so it is destroyed first.
    std::unique_ptr<fvl::fv_toc, void (*)(fvl::fv_toc*)> own(t, [](fvl::fv_toc* p) { fvl::fv_toc_free(p, 1); });
    if (t->ncols != n + m) return 0;
    if (has_ts)
        if (int32_t rc = syn_ts_settings()) return rc;
    syn_local_block blk;
    if (int32_t rc = blk.init_rc()) return rc;
    syn_block* b = blk.get();
    stat_moments_req req;
    stat_moments_init(&req);
    // Columns 0 to n - 1 belong to the first equation and the rest to the second. Each side has
    // its own constant flag, as one equation may have a constant and the other none.
    req.split = n;
    req.constant = qi.cols.cons ? 1 : 0;
    req.constant2 = qj.cols.cons ? 1 : 0;
    req.outcome_marker = samp;
    req.weight_var = wvar;
    req.weight_kind = wvar ? SYN_WT_I : 0;
    std::vector<double> out(static_cast<size_t>(n) * static_cast<size_t>(matsize), 0.0);
    expr_prog* const own_if = b->ifpgm;
    expr_prog* const own_exp = b->wepgm;
    b->fvtab = t;
    b->fv_mark = 1;
    b->ifpgm = cmd->ifpgm;
    b->wepgm = cmd->wepgm;
    b->has_if = cmd->has_if;
    b->has_wexp = cmd->has_wexp;
    const int32_t rc = mat_accum_fv_cross(b, &req, out.data());
    // The table is taken back before the block is destroyed; otherwise both the block and the
    // owner above would hold it.
    b->fvtab = nullptr;
    b->fv_mark = 0;
    b->ifpgm = own_if;
    b->wepgm = own_exp;
    b->has_if = 0;
    b->has_wexp = 0;
    if (rc) return rc;
    if (req.missing_found) *missing = true;
    // The rows are packed from a stride of matsize to one of m. H is touched only here, after
    // success, so on a fallback it still holds the caller's zeros.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < m; ++j)
            H[static_cast<size_t>(i) * m + j] = out[static_cast<size_t>(i) * matsize + j];
    *done = true;
    return 0;
}

}  // namespace

// Reads "newvar = vector [, eq() scalar]", finds the equation's stretch of the vector through
// ML_fp# and ML_lp#, and forms the sum of column times coefficient, plus offset or log exposure,
// plus the delta scalar. The result is a new double variable, or with the scalar option a single
// number.
int32_t cmd_mleval(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    const std::string newvar = tok_next(cur, tok_delims_std);
    if (newvar.empty() || newvar == "=") return err_rc(198);
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    const std::string vec = tok_next(cur, tok_delims_std);
    if (vec.empty() || vec == ",") return err_rc(198);
    if (int32_t rc = syn_parse_as(cur, b, SYN_OPTIONS_ONLY)) return rc;
    const int32_t e = syn_opt_int(b, "equation", 2, 1);
    const bool scalar = syn_opt_onoff(b, "scalar", 3, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = ml_check_eq(e)) return rc;
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_lookup(vec.c_str(), &h);
    if (!h.object) {
        out_level_scope lv(OUT_ERROR);
        out_textf("vector %s not found\n", vec.c_str());
        return 111;
    }
    int32_t fp = 0, lp = 0;
    if (int32_t rc = ml_int_mac(ml_mac("ML_fp", e), &fp)) return rc;
    if (int32_t rc = ml_int_mac(ml_mac("ML_lp", e), &lp)) return rc;
    // The two positions count from 1 and include both ends: fp = 3 and lp = 5 take elements 2 to 4
    // of the vector counted from 0. A range outside the vector means the vector does not belong to
    // this model.
    if (fp < 1 || fp > lp || lp > h.cols) return err_rc(304);
    int32_t offset = 0;
    bool exposure = false;
    // An offset variable takes precedence: the exposure macro is looked at only when there is no
    // offset. Both share one variable number, and the exposure flag decides whether its logarithm
    // is used.
    if (const char* xo = ml_mac("ML_xo", e); xo && *xo) {
        if (int32_t rc = ml_find_var(xo, &offset)) return rc;
    } else if (const char* xe = ml_mac("ML_xe", e); xe && *xe) {
        if (int32_t rc = ml_find_var(xe, &offset)) return rc;
        exposure = true;
    }
    double delta = 0;
    // The macro holds the name of a scalar, not a number. If the scalar cannot be read or is
    // missing, the shift stays 0 instead of making the whole predictor missing.
    if (const char* d = ml_mac("ML_delta", e); d && *d) {
        double v = 0;
        if (scalar_get(d, &v, 0) == 0 && v < MV_SYS) delta = v;
    }
    // With the scalar option the equation must be marked constant and have no offset, so the
    // answer is one coefficient plus delta. The data and the sample marker are not read.
    if (scalar) {
        const char* ip = ml_mac("ML_ip", e);
        if (!ip || ip[0] != '1') {
            out_level_scope lv(OUT_ERROR);
            out_textf("mleval, scalar: eq(%d) not constant\n", e);
            return 198;
        }
        if (offset) {
            out_level_scope lv(OUT_ERROR);
            out_textf("mleval, scalar: eq(%d) may not have offset\n", e);
            return 198;
        }
        const double x = mat_get(&h, 0, fp - 1) + delta;
        return scalar_set(newvar.c_str(), &x);
    }
    // The coefficients are tied to variables by the vector's column names, not by ML_x#, so there
    // must be names at least up to position lp.
    const ms_stripe* cs = ms_find(vec.c_str(), mat_colstripe_kind(OBJ_MATRIX));
    if (!cs || ms_count(cs) < lp) return err_rc(305);
    int32_t samp = 0;
    if (int32_t rc = ml_sample_var(&samp)) return rc;
    // The new variable first: making it may free tables built before.
    if (int32_t rc = syn_newvar(newvar.c_str(), ST_DOUBLE)) return rc;
    b->vl_n = 0;
    int has_ops = 0;
    // With factor-variable information the equation's elements are rebuilt
    // as a table; column j is element fp - 1 + j.
    std::unique_ptr<fvl::fv_toc, void (*)(fvl::fv_toc*)> toc(nullptr, [](fvl::fv_toc* t) { fvl::fv_toc_free(t, 1); });
    int32_t toc_first = 0;
    std::vector<uint8_t> is_cons;
    if (ms_has_fvinfo(cs)) {
        // The table is built for the whole equation to which element fp belongs. It may begin
        // before fp, and toc_first records where.
        const int32_t eq = std::max(ms_elem_at(cs, fp - 1)->eq, 0);
        int32_t end = 0;
        if (ms_eq_range(cs, eq + 1, 1, &toc_first, &end)) return err_rc(305);
        fvl::fv_toc* t = nullptr;
        if (int32_t rc = fvl::fv_toc_from_stripe(cs, eq, eq + 1, 0, 0, &t, &has_ops)) return rc;
        toc.reset(t);
        for (int32_t j = fp - 1; j < lp; ++j) {
            char text[512];
            // An element whose text cannot be formed is treated as an ordinary table column, not
            // as the constant.
            if (ms_elem_text(cs, j, 2, 0, 0, 0, text, sizeof text)) text[0] = 0;
            is_cons.push_back(std::strcmp(text, "_cons") == 0);
        }
    } else if (int32_t rc = ms_to_varlist(b, cs, fp - 1, lp, 0, &has_ops)) {
        return rc;
    }
    if (has_ops)
        if (int32_t rc = syn_ts_settings()) return rc;
    const int32_t n = lp - fp + 1;
    if (n > matsize) return err_rc(908);
    std::vector<double> coef(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) coef[static_cast<size_t>(j)] = mat_get(&h, 0, fp - 1 + j);
    // The variable just made is the last in the data, so its number equals the variable count.
    const auto nv = static_cast<uint32_t>(ds_K);
    const auto sv = static_cast<uint32_t>(samp);
    const int64_t N = ds_N;
    // The predictor of a block of observations, column by column in the
    // order of the coefficients; a missing value makes it missing.
    constexpr int32_t blk = 256;
    auto block = [&](int64_t o, int32_t cnt) {
        double smp[blk], xb[blk], col[blk];
        bool miss[blk];
        ds_get_num_block(ds_current, sv, static_cast<uint32_t>(o), cnt, smp);
        for (int32_t i = 0; i < cnt; ++i) {
            xb[i] = 0;
            // Observations outside the sample start out as missing, and nothing below clears the
            // mark, so the new variable is missing there.
            miss[i] = smp[i] == 0;
        }
        for (int32_t j = 0; j < n; ++j) {
            // Three cases share one number: 0 is the constant, -1 a column of the table, and a
            // positive value a variable. Testing for 0 first lets the constant add its coefficient
            // without reading data.
            const int32_t var = toc ? (is_cons[static_cast<size_t>(j)] ? 0 : -1) : b->vl_vr[j];
            const double c = coef[static_cast<size_t>(j)];
            if (var == 0) {
                for (int32_t i = 0; i < cnt; ++i) xb[i] += c;
                continue;
            }
            // The table column is counted from the table's own start: with fp = 4 and toc_first =
            // 3, coefficient j = 0 reads column 4 - 1 + 0 - 3 = 0.
            if (toc)
                for (int32_t i = 0; i < cnt; ++i) col[i] = fvl::fv_term_value(toc.get(), fp - 1 + j - toc_first, o + i);
            else if (has_ops)
                for (int32_t i = 0; i < cnt; ++i) col[i] = syn_var_value(b, j, o + i);
            else
                ds_get_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o), cnt, col);
            for (int32_t i = 0; i < cnt; ++i) {
                // Written as "not below" so that a NaN counts as missing along with the missing
                // codes. The sum goes on regardless, because the last loop replaces it for marked
                // observations.
                miss[i] = miss[i] || !(col[i] < MV_SYS);
                xb[i] += col[i] * c;
            }
        }
        if (offset) {
            ds_get_num_block(ds_current, static_cast<uint32_t>(offset), static_cast<uint32_t>(o), cnt, col);
            for (int32_t i = 0; i < cnt; ++i) {
                if (miss[i]) continue;
                // An exposure of zero or less has no usable logarithm and makes the predictor
                // missing; an offset may take any nonmissing value.
                if (!(col[i] < MV_SYS) || (exposure && col[i] <= 0)) miss[i] = true;
                else xb[i] += exposure ? std::log(col[i]) : col[i];
            }
        }
        for (int32_t i = 0; i < cnt; ++i) {
            if (!miss[i] && delta != 0) xb[i] += delta;
            if (miss[i]) xb[i] = MV_SYS;
        }
        ds_set_num_block(ds_current, nv, static_cast<uint32_t>(o), cnt, xb, nullptr);
    };
    constexpr int64_t chunk = 1 << 20, piece = 1 << 15;
    for (int64_t c0 = 1; c0 <= N; c0 += chunk) {
        util_poll_events();
        if (break_flag) return 1;
        const int64_t len = std::min(chunk, N - c0 + 1);
        auto run = [&](int64_t, int64_t lo, int64_t hi) {
            // The last block of a stretch is cut to what remains: 1,000 observations run as 256,
            // 256, 256 and 232.
            for (int64_t o = c0 + lo; o < c0 + hi; o += blk) block(o, static_cast<int32_t>(std::min<int64_t>(blk, c0 + hi - o)));
        };
        // Values from a table or with operators are read on the calling thread; only plain
        // variables are shared out. Each block writes its own observations of the new variable, so
        // threads do not overlap.
        if (has_ops || toc) run(0, 0, len);
        else par_for(len, piece, run);
    }
    ds_note_var_change(nv);
    // Only a completed run moves the mark up to take in the new variable. A break returns earlier
    // and leaves it where it was.
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}

// Evaluates the expression over the sample and if-condition, multiplies by the weight and puts the
// sum in the scalar. Weights apply unless the option turns them off, in which case wvar stays 0
// and each observation counts once.
int32_t cmd_mlsum(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string scalar;
    if (int32_t rc = ml_parse_sum_line(&ctx.cur, b, &scalar, nullptr)) return rc;
    const bool weight = syn_opt_onoff(b, "weight", 3, 1) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int32_t samp = 0, wvar = 0;
    if (int32_t rc = ml_sample_var(&samp)) return rc;
    if (weight)
        if (int32_t rc = ml_weight_var(&wvar)) return rc;
    ml_obs obs;
    if (int32_t rc = ml_eval_obs(b, samp, wvar, true, &obs)) return rc;
    // A weighted sum restricted by if is refused once a single sample observation falls outside
    // the condition. A condition that happens to hold for the whole sample passes.
    if (wvar && b->has_if && mac_find("ML_wtyp")) {
        const auto sv = static_cast<uint32_t>(samp);
        for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o)
            if (ds_get_num(ds_current, sv, static_cast<uint32_t>(o)) != 0 && !obs.use[static_cast<size_t>(o - 1)]) {
                out_level_scope lv(OUT_ERROR);
                out_text("mlsum must be over entire estimation sample when weights\nare specified\n");
                return 499;
            }
    }
    stat_ksum sum;
    const int64_t N = ds_N;
    for (int64_t o = 1; o <= N; ++o) {
        if (!obs.use[static_cast<size_t>(o - 1)]) continue;
        const double x = obs.g[static_cast<size_t>(o - 1)];
        const double w = wvar ? obs.w[static_cast<size_t>(o - 1)] : 1.0;
        // A missing contribution or weight is a result, not an error: the scalar becomes missing
        // and the command returns 0, so the caller must test the scalar. The summing stops at the
        // first such observation.
        if (!(x < MV_SYS) || !(w < MV_SYS)) {
            set_missing_scalar(scalar);
            return 0;
        }
        sum.add(x * w);
    }
    double total = sum.total();
    // A total that overflowed, or that reached the range of the missing codes, is stored as plain
    // missing so it cannot be taken for a number.
    if (!std::isfinite(total) || !(total < MV_SYS)) total = MV_SYS;
    return scalar_set(scalar.c_str(), &total);
}

// Sums the expression times each column of one equation into a row vector. Factor-variable
// equations go to the accumulator unless oldbuildraw asks for the sums by observation; other
// equations always take the second way.
int32_t cmd_mlvecsum(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string scalar, vec;
    if (int32_t rc = ml_parse_sum_line(&ctx.cur, b, &scalar, &vec)) return rc;
    const int32_t e = syn_opt_int(b, "equation", 2, 1);
    const bool oldraw = syn_opt_onoff(b, "oldbuildraw", 11, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int32_t samp = 0, wvar = 0;
    ml_eq q;
    std::unique_ptr<ml_eq> none;
    // The same number twice asks for a single equation, so the second pointer stays null. No cache
    // is built on that path, and factor-variable values come straight from the table.
    if (int32_t rc = ml_eqs(e, e, &samp, &wvar, q, none)) return rc;
    const int32_t n = q.cols.n();
    std::vector<double> s(static_cast<size_t>(n), 0.0);
    bool missing = false;
    if (q.fv && !oldraw) {
        if (int32_t rc = ml_fv_sums(b, q, samp, wvar, false, s, &missing)) return rc;
    } else {
        ml_obs obs;
        if (int32_t rc = ml_eval_obs(b, samp, wvar, true, &obs)) return rc;
        if (ml_vec_sum(q.cols, ds_N, obs.use.data(), obs.g.data(), wvar ? obs.w.data() : nullptr, s.data(), &missing,
                       q.fv))
            return 1;
    }
    if (missing) s[0] = MV_SYS;
    mat_cur_kind = OBJ_MATRIX;
    mat_drop(vec.c_str());
    // The single row is named "r" and the columns take the equation's names. A failure in any of
    // the three steps drops the vector again.
    if (!mat_store_block(vec.c_str(), MAT_DENSE, s.data(), n, 0, 0, 0, n - 1) || ms_default_stripe(vec.c_str(), OBJ_MATRIX, 0, "r") ||
        ml_stripe(vec.c_str(), 1, q)) {
        mat_drop(vec.c_str());
        return err_rc(950);
    }
    if (missing) set_missing_scalar(scalar);
    return 0;
}

// Chooses among three ways to sum: the accumulator for one factor-variable equation, the combined
// table for two equations when either has factor variables, and sums by observation for the rest.
// All three end in ml_store, so the results look alike.
int32_t cmd_mlmatsum(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string scalar, name;
    if (int32_t rc = ml_parse_sum_line(&ctx.cur, b, &scalar, &name)) return rc;
    int32_t ei = 1, ej = 1;
    ml_eq_pair(b, &ei, &ej);
    const bool oldraw = syn_opt_onoff(b, "oldbuildraw", 11, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int32_t samp = 0, wvar = 0;
    // Held by pointer because the fallback below has to discard this equation and build a new one.
    auto qip = std::make_unique<ml_eq>();
    std::unique_ptr<ml_eq> qj;
    // Values are cached only for oldbuildraw, as the accumulator reads the data itself. A fallback
    // from the combined table asks for them later.
    if (int32_t rc = ml_eqs(ei, ej, &samp, &wvar, *qip, qj, oldraw)) return rc;
    const int32_t n = qip->cols.n(), m = qj ? qj->cols.n() : n;
    std::vector<double> H(static_cast<size_t>(n) * m, 0.0);
    bool missing = false;
    if (!qj && qip->fv && !oldraw) {
        if (int32_t rc = ml_fv_sums(b, *qip, samp, wvar, true, H, &missing)) return rc;
        return ml_store(scalar, name, H, *qip, nullptr, missing);
    }
    if (qj && !oldraw && (qip->fv || qj->fv)) {
        bool done = false;
        if (int32_t rc = ml_fv_cross(b, *qip, *qj, samp, wvar, H, &missing, &done)) return rc;
        if (done) return ml_store(scalar, name, H, *qip, qj.get(), missing);
        // The sums by observation need the values of both equations: they
        // are taken afresh.
        qj.reset();
        // Both old equations are destroyed before ml_eqs runs again. Their destructors drop the
        // kept stripes, whose names the new equations use too; dropping them later would remove
        // the new names.
        qip = std::make_unique<ml_eq>();
        if (int32_t rc = ml_eqs(ei, ej, &samp, &wvar, *qip, qj, true)) return rc;
    }
    // The reference is taken only now, after the last point at which the equation can be replaced.
    ml_eq& qi = *qip;
    ml_obs obs;
    if (int32_t rc = ml_eval_obs(b, samp, wvar, true, &obs)) return rc;
    const double* w = wvar ? obs.w.data() : nullptr;
    // Factor-variable columns are read on one thread.
    const bool serial = qi.fv || (qj && qj->fv);
    const int32_t rc = qj ? ml_cross_sum(qi.cols, qj->cols, ds_N, obs.use.data(), obs.g.data(), w, H.data(), &missing,
                                         serial)
                          : ml_sym_sum(qi.cols, ds_N, obs.use.data(), obs.g.data(), w, H.data(), &missing, serial);
    if (rc) return 1;
    return ml_store(scalar, name, H, qi, qj.get(), missing);
}

namespace {

// The shared part of mlmatbysum and _mlmatbysum once their variables are
// known.
int32_t ml_bysum_run(syn_block* b, const std::string& scalar, const std::string& name, int32_t ei, int32_t ej,
                     int32_t byvar, int32_t va, int32_t vb, int32_t vc)
{
    int32_t samp = 0, wvar = 0;
    ml_eq qi;
    std::unique_ptr<ml_eq> qj;
    // Values are kept here by default, because the panel sums read both equations column by column
    // and have no accumulator path.
    if (int32_t rc = ml_eqs(ei, ej, &samp, &wvar, qi, qj)) return rc;
    ml_obs obs;
    if (int32_t rc = ml_eval_obs(b, samp, wvar, false, &obs)) return rc;
    const int64_t N = ds_N;
    // Reads a whole variable into memory. Number 0 stands for a variable that was not given and
    // yields a column of missing values; for one equation the third variable is such a case, and
    // it is not passed on.
    auto column = [N](int32_t v) {
        std::vector<double> out(static_cast<size_t>(N), MV_SYS);
        if (v > 0)
            for (int64_t o = 1; o <= N; ++o)
                out[static_cast<size_t>(o - 1)] = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
        return out;
    };
    const std::vector<double> grp = column(byvar), a = column(va), bv = column(vb), c = column(vc);
    const int32_t n = qi.cols.n(), m = qj ? qj->cols.n() : n;
    std::vector<double> H(static_cast<size_t>(n) * m, 0.0);
    bool missing = false;
    const double* w = wvar ? obs.w.data() : nullptr;
    const int32_t rc = qj ? ml_bysum_cross(qi.cols, qj->cols, N, obs.use.data(), grp.data(), w, a.data(), bv.data(),
                                           c.data(), H.data(), &missing)
                          : ml_bysum_same(qi.cols, N, obs.use.data(), grp.data(), w, a.data(), bv.data(), H.data(),
                                          &missing);
    if (rc) return 1;
    return ml_store(scalar, name, H, qi, qj.get(), missing);
}

// Gives 0 unless the option names exactly one variable, so the callers can test for a missing
// option with a plain zero check.
void ml_one_var(syn_block* b, const char* opt, int min, int32_t* v)
{
    int32_t vars[2] = {0, 0};
    *v = syn_opt_varlist(b, opt, min, vars, 1) == 1 ? vars[0] : 0;
}

// The start both panel commands share: the scalar and matrix names, the
// rest of the line (a varlist only for mlmatbysum), by() and eq().
int32_t ml_bysum_start(tok_cursor* cur, syn_block* b, bool with_varlist, std::string* scalar, std::string* name,
                       int32_t* byvar, int32_t* ei, int32_t* ej)
{
    *scalar = tok_next(cur, tok_delims_std);
    if (scalar->empty() || *scalar == ",") return err_rc(198);
    if (int32_t rc = syn_check_name(scalar->c_str(), 1)) return rc;
    *name = tok_next(cur, tok_delims_std);
    if (name->empty() || *name == ",") return err_rc(198);
    if (int32_t rc = syn_check_name(name->c_str(), 1)) return rc;
    // A copy of the options-only form is opened up for an if-condition and, for mlmatbysum, a
    // required varlist. Leftover options are not checked here, since _mlmatbysum still has its own
    // to read.
    syn_cmd_spec spec = SYN_OPTIONS_ONLY;
    spec.cond = SYN_OPTIONAL;
    if (with_varlist) spec.varlist = SYN_REQUIRED;
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    ml_one_var(b, "by", 2, byvar);
    ml_eq_pair(b, ei, ej);
    return 0;
}

}  // namespace

// Takes the summed variables as a varlist: two for one equation, three for two different ones. The
// checks run from the by() variable to the count, so an unsuitable group variable is reported
// before a wrong number of variables.
int32_t cmd_mlmatbysum(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string scalar, name;
    int32_t byvar = 0, ei = 1, ej = 1;
    if (int32_t rc = ml_bysum_start(&ctx.cur, b, true, &scalar, &name, &byvar, &ei, &ej)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    auto fail = [](const char* msg, int32_t rc) {
        out_level_scope lv(OUT_ERROR);
        out_textf("mlmatbysum: %s\n", msg);
        return rc;
    };
    if (!byvar) return fail("option -by()- required", 198);
    if (ds_is_string(ds_typ[byvar - 1])) return fail("string variable not allowed in -by()- option", 109);
    // Position 0 means the group variable is the leading sort key, which puts the observations of
    // a group next to each other.
    if (ds_sort_position(byvar) != 0) return fail("data not sorted", 5);
    if (b->vl_n < 2) return err_rc(102);
    if (b->vl_n > 3) return err_rc(103);
    // The general limits of two and three have been tested already; these two tests tie the exact
    // count to the equation numbers. eq(1,2) with two variables gives 102, eq(1) with three gives
    // 103.
    if (ei == ej && b->vl_n == 3) return fail("only two variables allowed when equation numbers are equal", 103);
    if (ei != ej && b->vl_n == 2) return fail("three variables required when equation numbers are not equal", 102);
    const int32_t va = b->vl_vr[0], vb = b->vl_vr[1], vc = b->vl_n == 3 ? b->vl_vr[2] : 0;
    return ml_bysum_run(b, scalar, name, ei, ej, byvar, va, vb, vc);
}

// The same sums as mlmatbysum with the variables given by the options a(), b() and c(). c() is
// required for two different equations and refused for one, and each refusal in this function's
// own checks returns 198.
int32_t cmd__mlmatbysum(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string scalar, name;
    int32_t byvar = 0, ei = 1, ej = 1, va = 0, vb = 0, vc = 0;
    if (int32_t rc = ml_bysum_start(&ctx.cur, b, false, &scalar, &name, &byvar, &ei, &ej)) return rc;
    ml_one_var(b, "a", 1, &va);
    ml_one_var(b, "b", 1, &vb);
    ml_one_var(b, "c", 1, &vc);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    auto fail = [](const char* msg) {
        out_level_scope lv(OUT_ERROR);
        out_textf("_mlmatbysum: %s\n", msg);
        return 198;
    };
    if (!byvar) return fail("option -by()- required");
    if (ei == ej && vc) return fail("option c() not allowed when equation numbers equal");
    // a() and b() carry the sums (and c() for two equations): without them
    // nothing could be summed.
    if (!va) return fail("option -a()- required");
    if (!vb) return fail("option -b()- required");
    if (ei != ej && !vc) return fail("option -c()- required");
    return ml_bysum_run(b, scalar, name, ei, ej, byvar, va, vb, vc);
}
