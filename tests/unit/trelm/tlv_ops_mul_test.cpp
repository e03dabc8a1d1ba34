#include "trelm/vm/tlv_ops_mul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "trelm/tl_ops_fixture.h"
#include "trelm/tl_view_fixture.h"

namespace {

using namespace tl_ops_test;

using TlMul = TlOperators;

// Y[i,j] by its definition: "." for a missing value in row i of A or
// column j of B, else the nonzero-factor terms summed from 0 in ascending
// k, "." when not finite.
double reference_elem(const tl_matrix* a, const tl_matrix* b, int32_t i, int32_t j)
{
    const int32_t m = a->u2, p = b->u2;
    const auto* A = static_cast<const double*>(a->data);
    const auto* B = static_cast<const double*>(b->data);
    for (int32_t k = 0; k < m; ++k)
        if (A[int64_t(i) * m + k] >= M || B[int64_t(k) * p + j] >= M) return M;
    double s = 0.0;
    for (int32_t k = 0; k < m; ++k) {
        const double x = A[int64_t(i) * m + k], y = B[int64_t(k) * p + j];
        if (x != 0 && y != 0) s += x * y;
    }
    return std::isfinite(s) && s < M ? s : M;
}

// Where the imaginary parts of v start.
int64_t mm_off(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }

tl_matrix* random_reals(std::mt19937& g, int32_t rows, int32_t cols)
{
    tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
    std::uniform_real_distribution<double> u(-1, 1);
    auto* x = static_cast<double*>(v->data);
    for (int64_t k = 0; k < int64_t(rows) * cols; ++k) x[k] = g() % 5 == 0 ? 0.0 : u(g);
    return v;
}

// A struct instance: a pointer value whose slots hold the members.
tl_matrix* instance(double member)
{
    tl_matrix* in = tl_new_matrix(TL_POINTER, 1, 1);
    tl_matrix* x = tl_new_real(member);
    x->lc = 0;  // the instance is its only holder
    tl_ptr_slot_set(static_cast<void**>(in->data), 0, x);
    return in;
}

// The blocked accumulation agrees bit for bit with the definition, across
// the edges of its blocks (rows not a multiple of four, inner and column
// counts past one block), with missing values in a row of A and a column
// of B, zeros that leave terms out, and sums that overflow.
TEST_F(TlMul, AccumulationMatchesItsDefinitionBitForBit)
{
    std::mt19937 g(7);
    struct shape {
        int32_t n, m, p;
    } shapes[] = {{7, 300, 520}, {9, 129, 257}, {4, 1, 3}, {1, 5, 600}, {6, 0, 5}};
    for (const shape& s : shapes) {
        tl_matrix* a = random_reals(g, s.n, s.m);
        tl_matrix* b = random_reals(g, s.m, s.p);
        auto* A = static_cast<double*>(a->data);
        auto* B = static_cast<double*>(b->data);
        if (s.m > 1) {
            A[int64_t(s.n / 2) * s.m + 1] = MA;       // a missing row of A
            B[int64_t(s.m - 1) * s.p + s.p - 1] = M;  // a missing column of B
            A[0] = 1e300;                              // row 0 overflows where B's row 0 is large
            B[0] = 1e300;
            B[1] = 0;  // ... but not where the term is left out
        }
        tl_matrix* y = tl_new_matrix(TL_REAL, s.n, s.p);
        tl_errcode = 0;
        tl_matmul_real_rows(y, a, b);
        ASSERT_EQ(tl_errcode, 0);
        const auto* Y = static_cast<const double*>(y->data);
        int64_t differ = 0;
        for (int32_t i = 0; i < s.n; ++i)
            for (int32_t j = 0; j < s.p; ++j) {
                const double want = reference_elem(a, b, i, j);
                if (memcmp(&want, &Y[int64_t(i) * s.p + j], sizeof want) != 0) ++differ;
            }
        EXPECT_EQ(differ, 0) << s.n << "x" << s.m << " by " << s.m << "x" << s.p;
        if (s.m > 1) EXPECT_EQ(Y[0], M);  // 1e300 * 1e300 is not finite
        if (s.m == 0) EXPECT_EQ(Y[0], 0.0);
        tl_free_matrix(a);
        tl_free_matrix(b);
        tl_free_matrix(y);
    }
}

// Elements of the product by the accumulation (want) and by whatever
// path the size takes (got), compared: the same "." cells, the same
// zeros (never -0), and sums within rounding of one another. With exact
// set, bit for bit (the cases the accumulation must keep).
struct mul_case {
    const char* what;
    int32_t n, m, p;
    bool cx_a, cx_b;
    void (*mark)(double* a, double* b, int32_t n, int32_t m, int32_t p);  // special values
    bool exact;
    bool same = false;  // A times itself (b is a; mark gets a twice)
};

void no_marks(double*, double*, int32_t, int32_t, int32_t) {}

testing::AssertionResult same_product(const mul_case& c, const tl_matrix* a, const tl_matrix* b, const tl_matrix* got,
                                      const tl_matrix* want)
{
    const int64_t ny = int64_t(c.n) * c.p;
    const bool cx = got->cu2 == TL_COMPLEX;
    const auto* g = static_cast<const double*>(got->data);
    const auto* w = static_cast<const double*>(want->data);
    const auto* A = static_cast<const double*>(a->data);
    const auto* B = static_cast<const double*>(b->data);
    for (int64_t k = 0; k < ny * (cx ? 2 : 1); ++k) {
        const double x = g[k], y = w[k];
        if (c.exact || x >= M || y >= M || x == 0 || y == 0) {
            if (memcmp(&x, &y, sizeof x) != 0)
                return testing::AssertionFailure() << c.what << ": element " << k << " is " << x << ", want " << y;
            continue;
        }
        // The sum of the terms' magnitudes bounds the rounding of any order.
        const int64_t e = k % ny;
        const int32_t i = int32_t(e / c.p), j = int32_t(e % c.p);
        double scale = 0;
        for (int32_t t = 0; t < c.m; ++t) {
            const double u = std::fabs(A[int64_t(i) * c.m + t]) + (c.cx_a ? std::fabs(A[mm_off(a) + i * c.m + t]) : 0);
            const double v = std::fabs(B[int64_t(t) * c.p + j]) + (c.cx_b ? std::fabs(B[mm_off(b) + t * c.p + j]) : 0);
            scale += u * v;
        }
        if (!(std::fabs(x - y) <= 4 * c.m * 2.3e-16 * scale))
            return testing::AssertionFailure() << c.what << ": element " << k << " is " << x << ", want " << y;
    }
    return testing::AssertionSuccess();
}

tl_matrix* random_values(std::mt19937& g, int32_t rows, int32_t cols, bool complex)
{
    tl_matrix* v = tl_new_matrix(complex ? TL_COMPLEX : TL_REAL, rows, cols);
    std::uniform_real_distribution<double> u(-1, 1);
    auto* x = static_cast<double*>(v->data);
    for (int64_t k = 0; k < int64_t(rows) * cols * (complex ? 2 : 1); ++k) x[k] = g() % 5 == 0 ? 0.0 : u(g);
    return v;
}

// The product through BLAS agrees with the accumulation: missing values
// in some rows and columns only, all rows or all columns missing, NaN and
// infinities in A (a "." row either way), NaN in a column of B without a
// missing value (left to the accumulation, which leaves out 0 x NaN),
// sums that overflow, rows of zeros times negative columns (+0, not -0),
// empty and 1-wide operands, sizes either side of the BLAS floor, and
// complex operands in every combination.
TEST_F(TlMul, BlasProductAgreesWithTheAccumulation)
{
    const mul_case cases[] = {
        {"plain", 40, 50, 60, false, false, no_marks, false},
        {"just past the floor", 16, 16, 16, false, false, no_marks, false},
        {"just below the floor", 16, 16, 15, false, false, no_marks, true},
        {"row times column", 1, 5000, 1, false, false, no_marks, false},
        {"row times matrix", 1, 70, 90, false, false, no_marks, false},
        {"matrix times column", 90, 70, 1, false, false, no_marks, false},
        {"missing in some rows and columns", 33, 41, 57, false, false,
         [](double* a, double* b, int32_t, int32_t m, int32_t p) {
             a[2 * m + 5] = M;
             a[7 * m] = MA;
             a[30 * m + m - 1] = MB;
             b[3 * p + 4] = M;
             b[40 * p + 56] = MA;
         },
         false},
        {"every row missing", 20, 30, 40, false, false,
         [](double* a, double*, int32_t n, int32_t m, int32_t) {
             for (int32_t i = 0; i < n; ++i) a[i * m + i % m] = M;
         },
         true},
        {"every column missing", 20, 30, 40, false, false,
         [](double*, double* b, int32_t, int32_t, int32_t p) {
             for (int32_t j = 0; j < p; ++j) b[(j % 30) * p + j] = M;
         },
         true},
        {"NaN and infinities in A", 30, 30, 30, false, false,
         [](double* a, double*, int32_t, int32_t m, int32_t) {
             a[1 * m + 3] = std::nan("");
             a[4 * m + 0] = -HUGE_VAL;
             a[9 * m + 2] = HUGE_VAL;  // at or above ".": missing
         },
         false},
        {"NaN in a column of B", 30, 30, 30, false, false,
         [](double* a, double* b, int32_t, int32_t m, int32_t p) {
             b[5 * p + 7] = std::nan("");
             b[6 * p + 8] = -HUGE_VAL;
             for (int32_t i = 0; i < 30; ++i) a[i * m + 5] = a[i * m + 6] = 0;  // the terms left out
         },
         true},
        {"NaN in a column of B that is missing anyway", 30, 30, 30, false, false,
         [](double*, double* b, int32_t, int32_t, int32_t p) {
             b[5 * p + 7] = std::nan("");
             b[9 * p + 7] = MA;
         },
         false},
        // A number, not missing, of magnitude beyond "."'s: no missing value
        // but sums that may overflow, in the last element of each operand.
        {"negative numbers beyond the missing value's magnitude", 31, 33, 35, false, false,
         [](double* a, double* b, int32_t n, int32_t m, int32_t p) {
             a[int64_t(n) * m - 1] = -1.7e308;
             b[int64_t(m) * p - 1] = -1.7e308;
         },
         false},
        {"sums that overflow", 20, 20, 20, false, false,
         [](double* a, double* b, int32_t, int32_t m, int32_t p) {
             a[0] = a[1] = 1e300;
             b[0] = b[p] = 1e300;
             a[3 * m + 1] = 1e300;
             b[1 * p + 5] = -1e300;
         },
         false},
        {"zero rows times negative columns", 20, 20, 20, false, false,
         [](double* a, double* b, int32_t, int32_t m, int32_t p) {
             for (int32_t k = 0; k < m; ++k) a[2 * m + k] = -1e-200;
             for (int32_t k = 0; k < m; ++k) b[k * p + 3] = 1e-200;  // each term -0 after underflow
             for (int32_t k = 0; k < m; ++k) a[4 * m + k] = 0;
         },
         false},
        // Without zeros BLAS's sums need no second look unless they may
        // overflow or their products underflow.
        {"no zeros", 30, 40, 50, false, false,
         [](double* a, double* b, int32_t n, int32_t m, int32_t p) {
             for (int64_t k = 0; k < int64_t(n) * m; ++k) a[k] = a[k] == 0 ? -0.5 : a[k];
             for (int64_t k = 0; k < int64_t(m) * p; ++k) b[k] = b[k] == 0 ? 0.25 : b[k];
         },
         false},
        {"no zeros, sums that overflow", 30, 40, 50, false, false,
         [](double* a, double* b, int32_t n, int32_t m, int32_t p) {
             for (int64_t k = 0; k < int64_t(n) * m; ++k) a[k] = a[k] == 0 ? 1e200 : a[k] * 1e200;
             for (int64_t k = 0; k < int64_t(m) * p; ++k) b[k] = b[k] == 0 ? 1e200 : b[k] * 1e200;
         },
         false},
        {"no zeros, products that underflow", 30, 40, 50, false, false,
         [](double* a, double* b, int32_t n, int32_t m, int32_t p) {
             for (int64_t k = 0; k < int64_t(n) * m; ++k) a[k] = a[k] == 0 ? -1e-200 : -1e-200 * std::fabs(a[k]);
             for (int64_t k = 0; k < int64_t(m) * p; ++k) b[k] = b[k] == 0 ? 1e-200 : 1e-200 * std::fabs(b[k]);
         },
         false},
        {"no rows", 0, 100, 100, false, false, no_marks, true},
        {"no columns", 100, 100, 0, false, false, no_marks, true},
        {"no inner terms", 100, 0, 100, false, false, no_marks, true},
        {"complex times complex", 30, 40, 50, true, true, no_marks, false},
        {"real times complex", 30, 40, 50, false, true, no_marks, false},
        {"complex times real", 30, 40, 50, true, false, no_marks, false},
        {"complex below the floor", 8, 8, 8, true, true, no_marks, true},
        {"complex with missing real parts", 30, 40, 50, true, true,
         [](double* a, double* b, int32_t n, int32_t m, int32_t p) {
             a[3 * m + 2] = M;               // a missing row
             a[int64_t(n) * m + 5 * m] = M;   // a missing imaginary part counts as a number
             b[7 * p + 9] = MA;              // a missing column
             b[int64_t(m) * p + 2 * p] = HUGE_VAL;  // an infinite imaginary part: left to the accumulation
         },
         true},
        {"itself", 40, 40, 40, false, false, no_marks, false, true},
        {"itself with missing values", 40, 40, 40, false, false,
         [](double* a, double*, int32_t, int32_t m, int32_t) {
             a[3 * m + 5] = M;
             a[10 * m + 10] = MA;
         },
         false, true},
        {"itself with a NaN", 40, 40, 40, false, false,
         [](double* a, double*, int32_t, int32_t m, int32_t) { a[7 * m + 2] = std::nan(""); }, true, true},
        // Large enough that the scan of its columns is shared among threads:
        // what one slice finds counts for all.
        {"itself, scanned in slices, with missing values", 300, 300, 300, false, false,
         [](double* a, double*, int32_t, int32_t m, int32_t) {
             a[3 * m + 250] = M;
             a[290 * m + 4] = MA;
         },
         false, true},
        {"itself, scanned in slices, with a NaN in the last", 300, 300, 300, false, false,
         [](double* a, double*, int32_t, int32_t m, int32_t) { a[295 * m + 7] = std::nan(""); }, true, true},
        {"itself, complex", 30, 30, 30, true, true,
         [](double* a, double*, int32_t n, int32_t m, int32_t) {
             a[2 * m + 4] = M;
             a[int64_t(n) * m + 8] = std::nan("");  // an imaginary part: row 0 and column 8
         },
         true, true},
        {"complex with infinities in A", 30, 40, 50, true, true,
         [](double* a, double*, int32_t n, int32_t m, int32_t) {
             a[int64_t(n) * m + 6 * m + 1] = std::nan("");
             a[int64_t(n) * m + 8 * m + 1] = -HUGE_VAL;
             a[10 * m + 3] = -HUGE_VAL;
         },
         false},
    };
    std::mt19937 g(11);
    for (const mul_case& c : cases) {
        tl_matrix* a = random_values(g, c.n, c.m, c.cx_a);
        tl_matrix* b = c.same ? a : random_values(g, c.m, c.p, c.cx_b);
        c.mark(static_cast<double*>(a->data), static_cast<double*>(b->data), c.n, c.m, c.p);
        const bool cx = c.cx_a || c.cx_b;
        tl_matrix* got = tl_new_matrix(cx ? TL_COMPLEX : TL_REAL, c.n, c.p);
        tl_matrix* want = tl_new_matrix(cx ? TL_COMPLEX : TL_REAL, c.n, c.p);
        tl_errcode = 0;
        if (cx) {
            tl_matmul_cx(got, a, b);
            tl_matmul_cx_rows(want, a, b);
        } else {
            tl_matmul_real(got, a, b);
            tl_matmul_real_rows(want, a, b);
        }
        ASSERT_EQ(tl_errcode, 0) << c.what;
        EXPECT_TRUE(same_product(c, a, b, got, want));
        for (tl_matrix* v : {a, got, want}) tl_free_matrix(v);
        if (!c.same) tl_free_matrix(b);
    }
}

// A Break during the BLAS product ends it with error 1.
TEST_F(TlMul, BreakStopsTheBlasProduct)
{
    std::mt19937 g(3);
    tl_matrix* a = random_values(g, 40, 40, false);
    tl_matrix* b = random_values(g, 40, 40, false);
    tl_matrix* y = tl_new_matrix(TL_REAL, 40, 40);
    for (bool cx : {false, true}) {
        tl_matrix* z = cx ? tl_new_matrix(TL_COMPLEX, 40, 40) : y;
        break_flag = 1;
        tl_errcode = 0;
        if (cx)
            tl_matmul_cx(z, a, b);
        else
            tl_matmul_real(z, a, b);
        EXPECT_EQ(tl_errcode, TL_ERR_BREAK) << cx;
        break_flag = 0;
        tl_errcode = 0;
        if (cx) tl_free_matrix(z);
    }
    for (tl_matrix* v : {a, b, y}) tl_free_matrix(v);
}

TEST_F(TlMul, ScalingWritesOverATemporaryAndCopiesAHeldMatrix)
{
    tl_matrix* t = reals(1, 3, {1, M, 3});
    outcome o = apply(TL_OP_MUL, {t, real(2)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v, t);
    EXPECT_EQ(parts(o.v), (std::vector<double>{2, M, 6}));
    drain();

    tl_matrix* x = reals(1, 2, {1, 2});
    o = apply(TL_OP_MUL, {real(3), x}, {x});
    ASSERT_EQ(o.code, 0);
    EXPECT_NE(o.v, x);
    EXPECT_EQ(parts(o.v), (std::vector<double>{3, 6}));
    EXPECT_EQ(parts(x), (std::vector<double>{1, 2}));
    drain();
    let_go({x});

    // A complex scalar always makes a new value; a missing part spoils all.
    o = apply(TL_OP_MUL, {cx1(0, 1), reals(1, 2, {1, 2})});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{0, 0, 1, 2}));
    drain();
    o = apply(TL_OP_MUL, {cx1(1, M), reals(1, 2, {1, 2})});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{M, M, M, M}));
    drain();
}

TEST_F(TlMul, StringRepetitionCounts)
{
    struct row {
        double count;
        const char* text;
        const char* want;
    } rows[] = {
        {3, "ab", "ababab"}, {2.9, "ab", "abab"}, {0, "ab", ""},    {-1, "ab", ""},
        {M, "ab", ""},       {MA, "ab", ""},      {3e9, "ab", ""},  {5, "x", "xxxxx"},
        {7, "abc", "abcabcabcabcabcabcabc"},       {4, "", ""},
    };
    for (const row& r : rows) {
        outcome o = apply(TL_OP_MUL, {real(r.count), str(r.text)});
        ASSERT_EQ(o.code, 0) << r.count;
        EXPECT_EQ(str_at(o.v, 0), r.want) << r.count << " x " << r.text;
        EXPECT_EQ(tl_regs.bi_name, nullptr);
        drain();
    }
}

TEST_F(TlMul, BreakStopsEveryCountedPath)
{
    break_flag = 1;
    outcome o = apply(TL_OP_MUL, {real(2), real(3)});  // the real scalar path counts no step
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(real_at(o.v, 0), 6);
    drain();
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
    } rows[] = {
        {TL_OP_MUL, reals(2, 2, {1, 2, 3, 4}), reals(2, 2, {1, 0, 0, 1})},
        {TL_OP_MUL, reals(1, 2, {1, 2}), reals(2, 1, {1, 2})},
        {TL_OP_MUL, real(2), reals(1, 2, {1, 2})},
        {TL_OP_MUL, cx1(1, 1), reals(1, 2, {1, 2})},
        {TL_OP_MUL, cx(1, 2, {{1, 1}, {2, 0}}), reals(2, 1, {1, 2})},
        {TL_OP_MUL, str("ab"), real(2)},
        {TL_OP_RANGE_ROW, real(1), real(3)},
    };
    for (const row& r : rows) {
        break_flag = 1;
        o = apply(r.op, {r.a, r.b});
        EXPECT_EQ(o.code, TL_ERR_BREAK) << r.op;
        drain();
    }
    break_flag = 0;
}

TEST_F(TlMul, KroneckerProducts)
{
    // An overflowing product is stored as computed.
    outcome o = apply(TL_OP_KRON, {real(1e300), reals(1, 2, {1e300, M})});
    ASSERT_EQ(o.code, 0);
    EXPECT_TRUE(std::isinf(real_at(o.v, 0)));
    EXPECT_EQ(real_at(o.v, 1), M);
    drain();

    o = apply(TL_OP_KRON, {cx(1, 2, {{1, 1}, {0, 2}}), reals(2, 1, {1, 2})});
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(o.v->u1, 2);
    ASSERT_EQ(o.v->u2, 2);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, 0, 2, 0, 1, 2, 2, 4}));
    drain();

    // A shape past the limit fails before anything is allocated.
    o = apply(TL_OP_KRON, {tl_new_matrix(TL_REAL, 1, 50000), tl_new_matrix(TL_REAL, 1, 50000)});
    EXPECT_EQ(o.code, 3900);
    drain();
    o = apply(TL_OP_KRON, {tl_new_matrix(TL_REAL, 0, 70000), tl_new_matrix(TL_REAL, 0, 70000)});
    EXPECT_EQ(o.code, 3900);
    drain();
}

TEST_F(TlMul, TransposeRearrangesATemporaryInPlace)
{
    tl_matrix* v = reals(1, 3, {1, 2, 3});
    outcome o = apply(TL_OP_TRANSPOSE, {v});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v, v);
    EXPECT_EQ(v->u1, 3);
    EXPECT_EQ(v->u2, 1);
    EXPECT_EQ(parts(v), (std::vector<double>{1, 2, 3}));
    drain();

    // Square strings exchange their slots: no text is copied.
    tl_matrix* s = strs(2, 2, {"a", "b", "c", "d"});
    void* b_block = static_cast<void**>(s->data)[1];
    o = apply(TL_OP_TRANSPOSE, {s});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v, s);
    EXPECT_EQ(static_cast<void**>(s->data)[2], b_block);
    EXPECT_EQ(str_at(s, 1), "c");
    drain();

    // Conjugation leaves a missing imaginary part as it is.
    tl_matrix* z = cx(2, 2, {{1, 2}, {3, M}, {4, MA}, {5, -1}});
    o = apply(TL_OP_TRANSPOSE, {z});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v, z);
    EXPECT_EQ(parts(z), (std::vector<double>{1, 4, 3, 5, -2, MA, M, 1}));
    drain();
    o = apply(TL_OP_TRANSPOSE, {cx1(1, M)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, M}));
    drain();

    // A Break before the exchange leaves the value as it was.
    tl_matrix* q = reals(2, 2, {1, 2, 3, 4});
    break_flag = 1;
    o = apply(TL_OP_TRANSPOSE, {q});
    break_flag = 0;
    EXPECT_EQ(o.code, TL_ERR_BREAK);
    drain();
}

TEST_F(TlMul, TransposeCopiesAHeldValue)
{
    tl_matrix* x = cx(1, 2, {{1, 2}, {3, -4}});
    outcome o = apply(TL_OP_TRANSPOSE, {x}, {x});
    ASSERT_EQ(o.code, 0);
    EXPECT_NE(o.v, x);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, 3, -2, 4}));
    EXPECT_EQ(parts(x), (std::vector<double>{1, 3, 2, -4}));
    drain();
    let_go({x});

    // Pointer slots are copied and each target gains a reference.
    tl_matrix* t1 = real(1);
    tl_matrix* t2 = real(2);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_ptr_slot_set(static_cast<void**>(p->data), 0, t1);
    tl_ptr_slot_set(static_cast<void**>(p->data), 1, t2);
    ++t1->lc;  // kept alive by the test
    o = apply(TL_OP_TRANSPOSE, {p}, {p});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v->u1, 2);
    EXPECT_EQ(static_cast<void**>(o.v->data)[0], t1);
    EXPECT_EQ(t1->lc, 3);
    drain();
    EXPECT_EQ(t1->lc, 2);
    let_go({p});
    EXPECT_EQ(t1->lc, 1);
    tl_release(t1);

    // A rectangular temporary is copied too.
    o = apply(TL_OP_TRANSPOSE, {strs(2, 3, {"a", "b", "c", "d", "e", "f"})});
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(o.v->u1, 3);
    EXPECT_EQ(str_at(o.v, 1), "d");
    EXPECT_EQ(str_at(o.v, 3), "e");
    EXPECT_EQ(str_at(o.v, 4), "c");
    drain();
}

TEST_F(TlMul, PointerCastOfAStructValue)
{
    tl_matrix* i1 = instance(1);
    tl_matrix* s = tl_new_matrix(TL_STRUCT, 1, 3);
    tl_ptr_slot_set(static_cast<void**>(s->data), 0, i1);  // slot 1 stays empty
    tl_ptr_slot_set(static_cast<void**>(s->data), 2, instance(3));
    ++i1->lc;  // kept alive by the test
    outcome o = apply(TL_OP_TO_PTR, {s});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v->cu2, TL_POINTER);
    ASSERT_EQ(o.v->u2, 3);
    EXPECT_EQ(static_cast<void**>(o.v->data)[0], i1);
    EXPECT_EQ(static_cast<void**>(o.v->data)[1], nullptr);
    EXPECT_EQ(i1->lc, 2);  // the struct value is gone, the pointer holds it
    drain();
    EXPECT_EQ(i1->lc, 1);
    tl_release(i1);

    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    o = apply(TL_OP_TO_PTR, {p});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v, p);
    drain();
    EXPECT_EQ(apply(TL_OP_TO_PTR, {tl_new_matrix(TL_CLASS, 1, 1)}).code, 3257);
    drain();
}

TEST_F(TlMul, TransposingAStructValueCopiesItsInstances)
{
    tl_matrix* s = tl_new_matrix(TL_STRUCT, 1, 2);
    tl_ptr_slot_set(static_cast<void**>(s->data), 0, instance(1));
    tl_ptr_slot_set(static_cast<void**>(s->data), 1, instance(2));
    outcome o = apply(TL_OP_TRANSPOSE, {s}, {s});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v->cu2, TL_STRUCT);
    EXPECT_EQ(o.v->u1, 2);
    for (int k = 0; k < 2; ++k) {
        auto* copy = static_cast<tl_matrix*>(static_cast<void**>(o.v->data)[k]);
        auto* orig = static_cast<tl_matrix*>(static_cast<void**>(s->data)[k]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, orig);
        auto* member = static_cast<tl_matrix*>(static_cast<void**>(copy->data)[0]);
        EXPECT_NE(member, static_cast<void**>(orig->data)[0]);
        EXPECT_EQ(real_at(member, 0), k + 1);
    }
    drain();
    let_go({s});
}

// Operands that are views onto a dataset of four observations: x holds
// 1.5, 3, ., 6 and s holds "s1" to "s4".
class TlMulView : public TlOperatorViews {
protected:
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        load({1.5, 3, M, 6});
    }
};

TEST_F(TlMulView, ViewsAreReadAndNeverHoldTheResult)
{
    struct row {
        const char* what;
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
        std::vector<double> want;
    } rows[] = {
        {"view * 2", TL_OP_MUL, view(TL_REAL, 1, 1, 3), real(2), {3, 6, M}},
        {"row * view", TL_OP_MUL, reals(1, 2, {1, 2}), view(TL_REAL, 1, 1, 2), {7.5}},
        {"matrix * view", TL_OP_MUL, reals(2, 1, {1, 2}), tl_new_view(TL_REAL, TL_VIEW_RANGE, 1, 1), {M, M}},
        {"view * row", TL_OP_MUL, view(TL_REAL, 1, 2, 3), reals(1, 2, {1, 0}), {3, 0, M, M, 6, 0}},
        {"1i * view", TL_OP_MUL, cx1(0, 1), view(TL_REAL, 1, 1, 2), {0, 0, 1.5, 3}},
        {"view ..", TL_OP_RANGE_ROW, view(TL_REAL, 1, 2, 1), real(5), {3, 4, 5}},
    };
    for (row& r : rows) {
        if (r.b->cu3 && r.b->u1 == 1) {  // the 1 x 1 view: observation 3, missing
            tl_view_cols(r.b)[0] = 1;
            *tl_view_first(r.b) = 3;
        }
        outcome o = apply(r.op, {r.a, r.b});
        ASSERT_EQ(o.code, 0) << r.what;
        EXPECT_EQ(o.v->cu3, 0) << r.what;
        EXPECT_EQ(parts(o.v), r.want) << r.what;
        drain();
    }
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 1.5);  // the data are as they were
}

// A product of views large enough for BLAS gives what the same product of
// their cells as arrays gives: a range view, and a list view whose rows
// skip observations (as a view with a selection does), on either side,
// with a missing value in the data.
TEST_F(TlMulView, LargeProductsOfViewsMatchTheirArrays)
{
    std::vector<double> xs;
    for (int k = 1; k <= 120; ++k) xs.push_back(k % 17 == 0 ? M : k * 0.25 - 7);
    ds.reset();  // the four observations of SetUp make way
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_FLOAT, "y", "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 120, 1), 0);
    for (uint32_t o = 1; o <= 120; ++o) {
        ds_set_num(ds.get(), 1, o, xs[o - 1]);
        ds_set_num(ds.get(), 2, o, o % 5 ? 0.5 * o : 0);
    }
    auto list = [](int32_t rows) {
        tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_LIST, rows, 2);
        tl_view_cols(v)[0] = 2;
        tl_view_cols(v)[1] = 1;
        for (int32_t i = 0; i < rows; ++i) tl_view_obs(v)[i] = i < 50 ? i + 1 : i + 9;  // a gap after 50
        return v;
    };
    auto cells = [](const tl_matrix* v) {
        tl_matrix* a = tl_new_matrix(TL_REAL, v->u1, v->u2);
        for (int32_t i = 0; i < v->u1; ++i)
            for (int32_t j = 0; j < v->u2; ++j) static_cast<double*>(a->data)[int64_t(i) * v->u2 + j] = tl_view_get_real(v, i, j);
        return a;
    };
    std::mt19937 g(5);
    for (bool left : {true, false}) {
        tl_matrix* views[] = {range_view(TL_REAL, {1, 2}, 3, 100), list(100)};
        for (tl_matrix* v : views) {
            tl_matrix* other = left ? random_reals(g, 2, 70) : random_reals(g, 60, 100);
            tl_matrix* va = cells(v);
            tl_matrix* oa = tl_dup(other);
            outcome o = left ? apply(TL_OP_MUL, {v, other}) : apply(TL_OP_MUL, {other, v});
            ASSERT_EQ(o.code, 0);
            const std::vector<double> got = parts(o.v);
            drain();
            o = left ? apply(TL_OP_MUL, {va, oa}) : apply(TL_OP_MUL, {oa, va});
            ASSERT_EQ(o.code, 0);
            EXPECT_EQ(memcmp(got.data(), parts(o.v).data(), got.size() * sizeof(double)), 0) << left;
            EXPECT_EQ(got.size(), parts(o.v).size());
            drain();
        }
    }
}

TEST_F(TlMulView, StringAndTransposedViews)
{
    outcome o = apply(TL_OP_MUL, {view(TL_STRING, 2, 2, 2), real(2)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(str_at(o.v, 0), "s2s2");
    EXPECT_EQ(str_at(o.v, 1), "s3s3");
    drain();

    o = apply(TL_OP_TRANSPOSE, {view(TL_REAL, 1, 1, 4)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v->cu3, 0);
    EXPECT_EQ(o.v->u1, 1);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1.5, 3, M, 6}));
    drain();
    o = apply(TL_OP_TRANSPOSE, {view(TL_STRING, 2, 3, 2)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(str_at(o.v, 1), "s4");
    drain();

    EXPECT_EQ(apply(TL_OP_KRON, {view(TL_REAL, 1, 1, 2), real(1)}).code, 3103);
    drain();
    EXPECT_EQ(apply(TL_OP_KRON, {real(1), view(TL_REAL, 1, 1, 2)}).code, 3103);
    drain();
}

}  // namespace
