/*
 * Computes the eigenvalues of a general square matrix by running LAPACK's DGEEV on a scratch copy
 * and leaving two 1 x n row vectors under the names given by the user. Parsing and the checks on
 * the source come before anything is created. The scratch copy carries both the numbers and the
 * column names across the moment when a result may take over the source's name. From then on,
 * failures up to the LAPACK call go through one lambda that drops what was made.
 */
#include "matrix/mat/mat_eigenvalues.h"

#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/lapack_bridge.h"

extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda, double* wr,
                       double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr, double* work,
                       const int* lwork, int* info, int jobvl_len, int jobvr_len);

namespace {

constexpr const char* EIG_WORK = "<mat1>";
constexpr const char* EIG_COPY = "<mat2>";

// A new matrix name: valid and not a reserved word.
int32_t eig_new_name(tok_cursor* cur, char* dst)
{
    if (int32_t rc = mat_parse_name(cur, dst, nullptr)) return rc;
    return syn_check_reserved(dst);
}

// The single row of ordinary matrix name called label.
int32_t eig_row_name(const char* name, const char* label)
{
    // The third argument picks the side: 0 is the row stripe. It is restarted for one element,
    // which the append then fills with label and no equation.
    ms_stripe* s = ms_reset(name, OBJ_MATRIX, 0, 1);
    if (!s) return 950;
    return ms_append(s, nullptr, 0, nullptr, label);
}

}  // namespace

int32_t mat_eigenvalues_cmd(tok_cursor* cur)
{
    char re[129], im[129], src[129];
    if (int32_t rc = eig_new_name(cur, re)) return rc;
    if (int32_t rc = eig_new_name(cur, im)) return rc;
    if (tok_expect(cur, '=')) return err_rc(198);
    mat_cur_kind = OBJ_MATRIX;
    mat_handle ha;
    if (int32_t rc = mat_parse_name(cur, src, &ha)) return rc;
    if (tok_expect(cur, '\0')) return err_rc(198);

    if (ha.rows != ha.cols) return err_rc(503);
    if (int32_t rc = mat_check_missing(&ha, 0, "eigenvalues")) return rc;
    const int32_t n = ha.rows;

    // The copy of A is made first, with A's column names, so that A may be
    // one of the result names. Any failure drops what was made.
    const char* made[4] = {};
    int32_t count = 0;
    // Hands rc back unchanged, so a failing step can drop and return in one statement. It relies
    // on count rising only after a definition has succeeded.
    auto drop_made = [&](int32_t rc) {
        for (int32_t i = 0; i < count; ++i) mat_drop(made[i]);
        return rc;
    };
    mat_handle hre, him, hwork, hcopy;
    if (int32_t rc = mat_define(&hcopy, EIG_COPY, MAT_DENSE, n, n)) return rc;
    made[count++] = EIG_COPY;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) mat_put(&hcopy, i, j, mat_get(&ha, i, j));
    // The column names must be saved before re or im is defined, since either may be the source's
    // own name; both results later take them from the copy.
    if (int32_t rc = ms_copy_stripe(EIG_COPY, 1, src, 1)) return drop_made(rc);
    struct def {
        mat_handle* h;
        const char* name;
        int32_t rows, cols;
    } defs[] = {{&hwork, EIG_WORK, 5 * n, 1}, {&hre, re, 1, n}, {&him, im, 1, n}};
    for (const def& d : defs) {
        if (int32_t rc = mat_define(d.h, d.name, MAT_DENSE, d.rows, d.cols)) return drop_made(rc);
        made[count++] = d.name;
    }
    int32_t rc = ms_copy_stripe(re, 1, EIG_COPY, 1);
    if (!rc) rc = ms_copy_stripe(im, 1, EIG_COPY, 1);
    if (!rc) rc = eig_row_name(re, "real");
    if (!rc) rc = eig_row_name(im, "complex");
    if (rc) return drop_made(rc);
    // re and im may be one name: every handle afresh.
    for (const def& d : defs) mat_lookup(d.name, d.h);
    mat_lookup(EIG_COPY, &hcopy);
    lapack_error = 0;

    int info = 0;
    int32_t status = 0;
    // An empty matrix skips LAPACK: status and info stay 0 and the call succeeds with 1 x 0
    // results.
    if (n > 0) {
        // LAPACK reads the rows as columns: the transpose has the same
        // eigenvalues.
        const int order = n, lwork = 5 * n, one = 1;
        double dummy = 0.0;
        lapack_guard guard(true);
        dgeev_("N", "N", &order, hcopy.data, &order, hre.data, him.data, &dummy, &one, &dummy, &one, hwork.data,
               &lwork, &info, 1, 1);
        status = guard.status();
    }
    // A break and status -9999 print nothing here; the latter still returns 9506 below, because
    // lapack_error was zeroed before the call.
    if (status != 0 && status != -9999 && !break_flag) {
        out_level_scope level(OUT_ERROR);
        out_textf("lapack error %d\n", status);
        lapack_error = 9506;
    }
    // Both scratch matrices go before the outcome is examined, so none of the returns below has to
    // remember them.
    mat_drop(EIG_COPY);
    mat_drop(EIG_WORK);
    if (break_flag) {
        mat_drop(re);
        mat_drop(im);
        return break_flag;
    }
    if (status != 0) return lapack_error ? lapack_error : 9506;
    if (info != 0) {
        out_level_scope level(OUT_ERROR);
        out_text(info > 0 ? "error in eigenvalue computation" : "error in calling eigenvalue routine");
        return 9507;
    }
    return 0;
}
