// The shared argument checks of the generalized SEM kernels.
#include "trelm/builtins/estimation/tlb_gsem_args.h"

#include <cmath>

#include "trelm/vm/tlv_vmstate.h"

// Turns raw stack arguments into plain values and data pointers for the kernels, and decodes
// family-link ids and derivative orders. The checks build on one another: gsa_array makes the
// matrix and view tests, the shape and type checks add to it, and gsa_y picks its column count
// from the id. Each check stops at its first failure, so the order of tests decides which error
// code is reported. The pointers handed back point into the argument's own data, so nothing is
// copied and a kernel that writes through one changes the argument.
int gsem_id_of(double v)
{
    // A fraction between 0 and 1 passes, so 0.5 gives 0, while 27.9 gives 27.
    if (!(v > 0 && v < 28)) return 28;  // missing lies above 28; NaN fails both tests
    return static_cast<int>(v);
}

int gsem_order_of(double v)
{
    const double t = std::trunc(v);
    // Converting a double outside the int range is undefined, so the range is tested before the
    // cast. NaN fails it too.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
    // Going through unsigned makes the mask well defined for negatives: -1 gives 255, 256 gives 0
    // and 257 gives 1.
    return static_cast<int>(static_cast<uint32_t>(static_cast<int32_t>(t)) & 0xffu);
}

int gsem_y_cols(int id)
{
    // gsem_survival_id tests for a count of 3, so adding an id to this list also makes it a
    // survival id.
    switch (id) {
    case 8: case 9: case 10: case 15: case 16: case 17: case 18: return 3;
    case 11: return 4;
    default: return 1;
    }
}

bool gsa_array(void* p, tl_matrix** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_array(v)) return false;
    *out = v;
    return true;
}

bool gsa_real_array(void* p, tl_matrix** out)
{
    tl_matrix* v;
    if (!gsa_array(p, &v) || !tl_test_real(v)) return false;
    *out = v;
    return true;
}

bool gsa_real_matrix(void* p, tl_matrix** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    // With no array test a view gets through, so callers should read elements through gsa_reader
    // and not from data directly.
    if (!tl_test_real(v)) return false;
    *out = v;
    return true;
}

bool gsa_scalar(void* p, double* out)
{
    tl_matrix* v;
    // Shape is tested before type, so a string matrix that is not 1 x 1 reports the shape code.
    if (!gsa_array(p, &v) || !tl_test_scalar(v) || !tl_test_real(v)) return false;
    *out = static_cast<const double*>(v->data)[0];
    return true;
}

bool gsa_id(void* p, int* id)
{
    double v;
    if (!gsa_scalar(p, &v)) return false;
    *id = gsem_id_of(v);
    return true;
}

bool gsa_order(void* p, int* order)
{
    double v;
    if (!gsa_scalar(p, &v)) return false;
    *order = gsem_order_of(v);
    return true;
}

bool gsa_col(void* p, int32_t N, double** out)
{
    tl_matrix* v;
    if (!gsa_array(p, &v) || !tl_test_colvector(v) || !tl_test_real(v)) return false;
    if (N >= 0 && v->u1 != N) return tl_bi_fail(3200);
    *out = static_cast<double*>(v->data);
    return true;
}

bool gsa_mat(void* p, int32_t N, int32_t c, double** out)
{
    tl_matrix* v;
    if (!gsa_real_array(p, &v)) return false;
    if ((N >= 0 && v->u1 != N) || (c >= 0 && v->u2 != c)) return tl_bi_fail(3200);
    *out = static_cast<double*>(v->data);
    return true;
}

bool gsa_row(void* p, int32_t c, double** out)
{
    tl_matrix* v;
    if (!gsa_array(p, &v) || !tl_test_rowvector(v) || !tl_test_real(v)) return false;
    if (c >= 0 && v->u2 != c) return tl_bi_fail(3200);
    *out = static_cast<double*>(v->data);
    return true;
}

bool gsa_y(void* p, int id, int32_t* N, const double** out) { return gsa_y_cols(p, gsem_y_cols(id), N, out); }

bool gsa_y_cols(void* p, int cols, int32_t* N, const double** out)
{
    tl_matrix* v;
    if (cols == 1) {
        double* d;
        // -1 leaves the row count free, because here N is an output. A wrong shape fails with
        // 3203, unlike the 3200 of the wider layouts.
        if (!gsa_col(p, -1, &d)) return false;
        v = static_cast<tl_matrix*>(p);
        *out = d;
    } else {
        // The columns are what the layout names; the array and real tests
        // keep the evaluator from reading a view or strings as doubles.
        if (!gsa_array(p, &v)) return false;
        // The column count comes before the real test, so a string array of the wrong width gives
        // 3200, not 3253.
        if (v->u2 != cols) return tl_bi_fail(3200);
        if (!tl_test_real(v)) return false;
        *out = static_cast<const double*>(v->data);
    }
    *N = v->u1;
    return true;
}

bool gsa_fail_msg(int32_t code, const char* text)
{
    tl_fail_msg(code, text);
    return false;
}

bool gsa_denom_given(int id, bool given)
{
    // Only the binomial ids 4 to 6 need the denominators; other ids pass without them.
    if (given || !gsem_binomial_id(id)) return true;
    return gsa_fail_msg(3300, "binomial family requires denom argument");
}
