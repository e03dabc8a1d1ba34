// Poisson, binomial, negative binomial and hypergeometric probabilities,
// their tails and inverses, elementwise over matrices of arguments: each
// argument may be a matrix, a row, a column or a scalar, reused along the
// dimensions where it has a single row or column.
#include "trelm/builtins/numeric/tlb_discprob.h"

#include <cmath>
#include <cstdio>

#include "core/output.h"
#include "numeric/dist_beta.h"
#include "numeric/gammadist.h"
#include "numeric/hypergeom.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr int32_t DP_POLL_CELLS = 500;

void dp_nonconform(const char* fmt, const char* name)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, name);
    out_level_scope level(OUT_ERROR);
    out_text(line);
}

bool dp_arg_ok(void* v)
{
    if (!tl_test_matrix(v)) return false;
    auto* a = static_cast<tl_matrix*>(v);
    if (!tl_test_real(a)) return false;
    return a->cu3 == 0 || tl_view_refresh(a) == 0;
}

// The size along one dimension: every count other than 1 must be the same
// (an empty argument makes the result empty, never a read past its end).
bool dp_size(tl_matrix* const* a, int k, bool rows, int32_t* out)
{
    int32_t big = -1;
    for (int j = 0; j < k; ++j) {
        const int32_t n = rows ? a[j]->u1 : a[j]->u2;
        if (n == 1) continue;
        if (big < 0) big = n;
        else if (n != big) return false;
    }
    *out = big < 0 ? 1 : big;
    return true;
}

double dp_at(const tl_matrix* a, int32_t i, int32_t j)
{
    const int64_t r = a->u1 == 1 ? 0 : i, c = a->u2 == 1 ? 0 : j;
    return tl_real_at(a, r * a->u2 + c);
}

// The frame over the top k arguments; f gets their values at each cell
// (floored first when floor_args is set). fmt is the nonconformability
// message, with %s the name.
template <int K, class F>
void dp_frame(const char* fmt, const char* name, bool floor_args, F f)
{
    tl_matrix* a[K];
    for (int j = 0; j < K; ++j) {
        if (!dp_arg_ok(tl_arg_any(K, j + 1))) return;
        a[j] = tl_arg(K, j + 1);
    }
    int32_t rows = 0, cols = 0;
    if (!dp_size(a, K, true, &rows) || !dp_size(a, K, false, &cols)) {
        dp_nonconform(fmt, name);
        tl_errcode = 3200;
        return;
    }
    tl_matrix* res = tl_new_matrix(TL_REAL, rows, cols);
    if (!res) return;
    auto* out = static_cast<double*>(res->data);
    int64_t cell = 0;
    double x[K];
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j, ++cell) {
            for (int t = 0; t < K; ++t) x[t] = floor_args ? std::floor(dp_at(a[t], i, j)) : dp_at(a[t], i, j);
            out[cell] = f(x);
            if ((cell + 1) % DP_POLL_CELLS == 0 && tl_break_poll()) {
                tl_release(res);
                return;
            }
        }
    }
    tl_result_replace(K, res);
    tl_bi_end();
}

constexpr const char* DP_PARAM_FMT = "%s parameter matrices nonconform\n";

template <double (*F)(double, double)>
void dp2(const char* bi, const char* name)
{
    tl_bi_begin(bi);
    dp_frame<2>(DP_PARAM_FMT, name, false, [](const double* x) { return F(x[0], x[1]); });
}

template <double (*F)(double, double, double)>
void dp3(const char* bi, const char* name)
{
    tl_bi_begin(bi);
    dp_frame<3>(DP_PARAM_FMT, name, false, [](const double* x) { return F(x[0], x[1], x[2]); });
}

template <double (*F)(double, double, double, double)>
void dp4(const char* bi, const char* name)
{
    tl_bi_begin(bi);
    dp_frame<4>("%s(n,m,k,x) matrices nonconform\n", name, true,
                [](const double* x) { return F(x[0], x[1], x[2], x[3]); });
}

void tlb_poissonp(int32_t) { dp2<dist_poissonp>("poissonp()", "Poisson"); }
void tlb_poisson(int32_t) { dp2<dist_poisson>("poisson()", "Poisson"); }
void tlb_poissontail(int32_t) { dp2<dist_poissontail>("poissontail()", "Poisson"); }
void tlb_invpoisson(int32_t) { dp2<dist_invpoisson>("invpoisson()", "Poisson"); }
void tlb_invpoissontail(int32_t) { dp2<dist_invpoissontail>("invpoissontail()", "Poisson"); }
void tlb_binomialp(int32_t) { dp3<dist_binomialp>("binomialp()", "binomial"); }
void tlb_nbinomialp(int32_t) { dp3<dist_nbinomialp>("nbinomialp()", "negative binomial"); }
void tlb_nbinomial(int32_t) { dp3<dist_nbinomial>("nbinomial()", "negative binomial"); }
void tlb_nbinomialtail(int32_t) { dp3<dist_nbinomialtail>("nbinomialtail()", "negative binomial"); }
void tlb_invnbinomial(int32_t) { dp3<dist_invnbinomial>("invnbinomial()", "negative binomial"); }
void tlb_invnbinomialtail(int32_t) { dp3<dist_invnbinomialtail>("invnbinomialtail()", "negative binomial"); }
void tlb_hypergeometric(int32_t) { dp4<dist_hypergeometric>("hypergeometric()", "hypergeometric"); }
void tlb_hypergeometricp(int32_t) { dp4<dist_hypergeometricp>("hypergeometricp()", "hypergeometricp"); }

// Numbers 520 to 539 are this family's.
constexpr tlb_row discprob_rows[] = {
    {"poissonp", 1360, tlb_poissonp, 1, 0, 2, 2},
    {"poisson", 1361, tlb_poisson, 1, 0, 2, 2},
    {"poissontail", 1362, tlb_poissontail, 1, 0, 2, 2},
    {"invpoisson", 1363, tlb_invpoisson, 1, 0, 2, 2},
    {"invpoissontail", 1364, tlb_invpoissontail, 1, 0, 2, 2},
    {"binomialp", 1365, tlb_binomialp, 1, 0, 3, 3},
    {"nbinomialp", 1366, tlb_nbinomialp, 1, 0, 3, 3},
    {"nbinomial", 1367, tlb_nbinomial, 1, 0, 3, 3},
    {"nbinomialtail", 1368, tlb_nbinomialtail, 1, 0, 3, 3},
    {"invnbinomial", 1369, tlb_invnbinomial, 1, 0, 3, 3},
    {"invnbinomialtail", 1370, tlb_invnbinomialtail, 1, 0, 3, 3},
    {"hypergeometric", 1371, tlb_hypergeometric, 1, 0, 4, 4},
    {"hypergeometricp", 1372, tlb_hypergeometricp, 1, 0, 4, 4},
};

}  // namespace

std::span<const tlb_row> tlb_discprob_rows() { return discprob_rows; }
