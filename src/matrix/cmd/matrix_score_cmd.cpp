/*
 * Computes a linear score: the coefficients of a one-row matrix times the values of the terms its
 * column names denote, summed per observation into a numeric variable. The line is parsed and the
 * matrix checked first, then the columns of one equation are copied and turned into terms, and
 * only then is a new variable made and filled. Terms come either from a factor-variable table or
 * from the varlist in b, and the observation loop reads whichever was built. Terms, coefficients
 * and constant flags share one index, counted from the equation's first column.
 */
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
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/cmd/matrix_accum_cmd.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// Frees the table on every way out of the scope, including the early returns after it is built. A
// null t, left when the plain varlist is used, is skipped.
struct score_toc_owner {
    fvl::fv_toc* t = nullptr;
    ~score_toc_owner()
    {
        if (t) fvl::fv_toc_free(t, 1);
    }
};

}  // namespace

int32_t matrix_score(tok_cursor* cur, syn_block* b, int32_t* var_mark)
{
    std::string word = tok_next(cur, tok_delims_std);
    uint16_t type = syn_storage_type(word.c_str());
    // Only a numeric type is a type here: str5 or strL is read as the name.
    const bool typed = type != 0 && !ds_is_string(type);
    if (type != 0 && ds_is_string(type)) type = 0;
    if (typed) word = tok_next(cur, tok_delims_std);
    if (word.empty() || word == "=") return err_rc(198);
    if (int32_t rc = syn_check_name(word.c_str(), 1)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    char bname[129];
    mat_handle h;
    mat_cur_kind = OBJ_MATRIX;
    if (int32_t rc = mat_parse_name(cur, bname, &h)) return rc;
    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    char eq[129] = "#1";
    syn_opt_string(b, "equation", 1, eq, sizeof eq);
    if (!eq[0]) std::strcpy(eq, "#1");
    double missval = MV_SYS;
    const bool has_missval = syn_opt_numbers(b, "missval", 1, &missval, 1) == 1;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) == 1;
    const bool forcezero = syn_opt_onoff(b, "forcezero", 9, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (replace && typed) {
        out_level_scope lv(OUT_ERROR);
        out_text("may not set storage type of variable when using replace option\n");
        return 101;
    }
    int32_t var = 0;
    if (replace) {
        var = syn_var_find(word.c_str(), 1, 0);
        // A negative result is the negated error code, so its sign is turned for the return.
        if (var < 0) return -var;
    }
    if (h.rows != 1) return err_rc(503);
    if (h.cols > matsize) return err_rc(908);

    const ms_stripe* cs = ms_find(bname, mat_colstripe_kind(OBJ_MATRIX));
    int32_t first = 0, end = h.cols, eqn = 1;
    // Without a stripe the implied equation #1 is the one name accepted; another gives 303. With a
    // stripe, first and end become the half-open column range of the equation: first 3 and end 6
    // give n = 3.
    if (cs) {
        if (int32_t rc = ms_find_eq(nullptr, cs, eq, 0, &eqn)) return rc;
        if (int32_t rc = ms_eq_range(cs, eqn, 0, &first, &end)) return rc;
    } else if (std::strcmp(eq, "#1") != 0) {
        out_level_scope lv(OUT_ERROR);
        out_textf("equation %s not found\n", eq);
        return 303;
    }
    const int32_t n = end - first;
    std::vector<double> coef(static_cast<size_t>(n));
    bool coef_missing = false;
    for (int32_t i = 0; i < n; ++i) {
        coef[static_cast<size_t>(i)] = mat_get(&h, 0, first + i);
        // Missing values are the doubles from MV_SYS upward, so one comparison finds them. A
        // single missing coefficient makes the score missing in every observation that if and in
        // select.
        if (coef[static_cast<size_t>(i)] >= MV_SYS) coef_missing = true;
    }

    // The columns as terms: a factor-variable table when the names carry
    // factor notation, else the plain varlist (variable 0 is _cons, -1 a
    // variable that does not exist under forcezero).
    score_toc_owner toc;
    std::vector<uint8_t> is_cons(static_cast<size_t>(n), 0);
    int has_ops = 0;
    b->vl_n = 0;
    if (cs && ms_has_fvinfo(cs)) {
        if (int32_t rc = fvl::fv_toc_from_stripe(cs, eqn - 1, eqn, forcezero ? 1 : 0, 0, &toc.t, &has_ops)) return rc;
        for (int32_t i = 0; i < n; ++i) {
            char text[512];
            size_t pos = 0;
            ms_elem_text_at(cs, first + i, 0, 0, 0, 0, text, sizeof text, &pos);
            // pos can reach the buffer size on a long name, so the terminator is clamped to the
            // last byte.
            text[pos < sizeof text ? pos : sizeof text - 1] = 0;
            is_cons[static_cast<size_t>(i)] = std::strcmp(text, "_cons") == 0;
        }
    } else if (cs) {
        if (int32_t rc = ms_to_varlist(b, cs, first, end, forcezero ? 1 : 0, &has_ops)) return rc;
        for (int32_t i = 0; i < n; ++i) is_cons[static_cast<size_t>(i)] = b->vl_vr[i] == 0;
    } else {
        // Columns without names are c1, c2, ...: no such variables.
        return err_rc(111);
    }
    if (has_ops)
        if (int32_t rc = syn_ts_settings()) return rc;

    // The variable is added after the checks on the line, the matrix and its names, so a command
    // refused by them leaves no stray column behind. A new variable is the last one, hence ds_K.
    if (!replace) {
        if (!typed) type = set_type == ST_DOUBLE ? ST_DOUBLE : ST_FLOAT;
        if (int32_t rc = syn_newvar(word.c_str(), type)) return rc;
        var = ds_K;
    }
    const int64_t N = ds_N;
    const int64_t lo = b->in_first, hi = b->in_last;
    const auto uv = static_cast<uint32_t>(var);
    int64_t polls = 0;
    for (int64_t o = 1; o <= N; ++o) {
        if (++polls % 100 == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        const auto uo = static_cast<uint32_t>(o);
        if (o < lo || o > hi) {
            // A new variable is set to missing outside if and in; under replace the old value
            // stays.
            if (!replace) ds_set_num(ds_current, uv, uo, MV_SYS);
            continue;
        }
        if (!util_if_true_in(b, o)) {
            if (!replace) ds_set_num(ds_current, uv, uo, MV_SYS);
            continue;
        }
        double s = 0;
        if (coef_missing) {
            s = MV_SYS;
        } else {
            for (int32_t i = 0; i < n; ++i) {
                const double c = coef[static_cast<size_t>(i)];
                if (is_cons[static_cast<size_t>(i)]) {
                    s += c;
                    continue;
                }
                double x;
                if (toc.t) {
                    x = fvl::fv_term_value(toc.t, i, o);
                } else {
                    if (b->vl_vr[i] < 0) continue;  // absent under forcezero
                    x = syn_var_value(b, i, o);
                }
                if (x >= MV_SYS) {
                    // Without missval() one missing term makes the whole score missing and ends
                    // the sum. With coefficients 2 on x and 5 on _cons, x = 3 gives 2*3 + 5 = 11;
                    // a missing x gives missing, or 5 under missval(0).
                    if (!has_missval) {
                        s = MV_SYS;
                        break;
                    }
                    x = missval;
                }
                s += c * x;
            }
        }
        ds_set_num(ds_current, uv, uo, s);
    }
    *var_mark = ds_K;
    ds_note_var_change(static_cast<uint32_t>(ds_K));
    return 0;
}
