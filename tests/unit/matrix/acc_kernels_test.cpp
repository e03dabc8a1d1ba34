// The accumulation passes' inner loops against the plain loops they stand
// for, compared to the bit (a fit's estimates must not move with the
// processor it runs on): every length from 0 to past two vector widths, so
// that the tails are covered, with weights of 0, missing values, negative
// zeros and values far apart in size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "matrix/accum/acc_kernels.h"
#include "numeric/ksum.h"

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each case runs with every vector form the processor has, and without.
class AccKernels : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { acc_kernels_limit(GetParam()); }
    void TearDown() override { acc_kernels_limit(2); }
};

// Values of every kind the columns hold: a spread of sizes and signs,
// zeros of both signs and, where asked, missing values.
std::vector<double> column(int64_t n, int seed, bool missing = false)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = (i + 1) * (seed * 7919 + 13) % 1009;
        double v = (static_cast<double>(k) - 500.0) / 7.0 * std::pow(10.0, static_cast<double>(k % 9) - 4);
        if (k % 37 == 0) v = -0.0;
        if (k % 41 == 0) v = 0.0;
        if (missing && k % 53 == 0) v = MV_SYS;
        x[static_cast<size_t>(i)] = v;
    }
    return x;
}

// Weights 0 and 1 (an unweighted sample) or positive values, zeros among them.
std::vector<double> weights(int64_t n, bool ones)
{
    std::vector<double> w(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = (i * 31 + 7) % 11;
        w[static_cast<size_t>(i)] = k == 3 ? 0.0 : ones ? 1.0 : 0.25 * static_cast<double>(k + 1);
    }
    return w;
}

TEST_P(AccKernels, DotsAreStatDot4)
{
    for (int64_t n = 0; n <= 19; ++n) {
        const std::vector<double> a = column(n, 1);
        for (size_t nb = 1; nb <= 9; ++nb) {
            std::vector<double> b;
            for (size_t c = 0; c < nb; ++c) {
                const std::vector<double> col = column(n, static_cast<int>(c) + 2);
                b.insert(b.end(), col.begin(), col.end());
            }
            std::vector<double> out(nb, -1);
            acc_dots(a.data(), b.data(), static_cast<size_t>(n), nb, n, out.data());
            for (size_t c = 0; c < nb; ++c)
                EXPECT_TRUE(same_bits(out[c], stat_dot4(a.data(), b.data() + c * static_cast<size_t>(n), n)))
                    << "n " << n << " columns " << nb << " column " << c;
        }
    }
}

TEST_P(AccKernels, ElementwiseLoops)
{
    for (int64_t n = 0; n <= 19; ++n)
        for (bool ones : {true, false}) {
            const std::vector<double> w = weights(n, ones);
            // Centring: outside the sample 0, else x - c.
            std::vector<double> x = column(n, 3), want = x;
            for (int64_t i = 0; i < n; ++i) want[i] = w[i] != 0 ? want[i] - 2.5 : 0;
            acc_centre(x.data(), w.data(), 2.5, n);
            for (int64_t i = 0; i < n; ++i) EXPECT_TRUE(same_bits(x[i], want[i])) << "centre n " << n << " i " << i;
            // Products.
            const std::vector<double> a = column(n, 4);
            std::vector<double> p(static_cast<size_t>(n));
            acc_mul(p.data(), a.data(), w.data(), n);
            for (int64_t i = 0; i < n; ++i) EXPECT_TRUE(same_bits(p[i], a[i] * w[i])) << "mul n " << n;
            // The weighted sum of squares, even and odd elements apart.
            double q0 = 0, q1 = 0;
            int64_t i = 0;
            for (; i + 2 <= n; i += 2) {
                q0 += w[i] != 0 ? a[i] * a[i] / w[i] : 0;
                q1 += w[i + 1] != 0 ? a[i + 1] * a[i + 1] / w[i + 1] : 0;
            }
            for (; i < n; ++i) q0 += w[i] != 0 ? a[i] * a[i] / w[i] : 0;
            EXPECT_TRUE(same_bits(acc_wsq(a.data(), w.data(), n), q0 + q1)) << "wsq n " << n;
        }
}

TEST_P(AccKernels, ResidualIsTheColumnsInOrder)
{
    // Coefficients with zeros among them (their columns are skipped, which
    // a negative zero residual would tell), over more than one block of
    // columns.
    for (size_t K : {1u, 2u, 5u, 12u, 70u})
        for (int64_t n : {0, 1, 3, 4, 5, 8, 13}) {
            std::vector<double> cols, c;
            for (size_t j = 0; j < K; ++j) {
                const std::vector<double> col = column(n, static_cast<int>(j) + 5);
                cols.insert(cols.end(), col.begin(), col.end());
                if (j > 0) c.push_back(j % 4 == 2 ? 0.0 : 0.5 * static_cast<double>(j) - 1.75);
            }
            const std::vector<double> w = weights(n, false);
            const auto ld = static_cast<size_t>(n);
            std::vector<double> want(cols.begin(), cols.begin() + n);
            for (size_t j = 1; j < K; ++j) {
                if (c[j - 1] == 0) continue;
                for (int64_t i = 0; i < n; ++i) want[i] -= cols[j * ld + i] * c[j - 1];
            }
            for (int64_t i = 0; i < n; ++i) want[i] *= w[i];
            std::vector<double> e(ld, -1);
            acc_resid(e.data(), cols.data(), ld, c.data(), K, w.data(), n);
            for (int64_t i = 0; i < n; ++i)
                EXPECT_TRUE(same_bits(e[i], want[i])) << "K " << K << " n " << n << " i " << i;
        }
}

TEST_P(AccKernels, RecordsIntoColumns)
{
    // Records with the cells unaligned, in another order than the columns,
    // some doubles of their window unread: whole doubles apart within a
    // window that takes one, two or four rows of four (the cells turned
    // into columns in the registers), and apart by other distances or over
    // a longer window (a gather per column). The records end where the
    // last one's window ends, so that no read may pass it. Read both with
    // the weights given and with the weights made from the cells (a
    // missing cell takes its record out).
    const struct {
        uint64_t stride;
        std::vector<int32_t> offs;
    } layouts[] = {
        {25, {9, 1, 17}},                                   // three doubles and a byte
        {33, {1, 25}},                                      // a window of four doubles, two read
        {41, {33, 1, 9, 17, 25}},                           // five
        {97, {89, 1, 41, 73, 9, 57, 17, 33, 25, 81, 49, 65}}, // twelve, every one read
        {129, {121, 1, 65}},                                // sixteen doubles, three read
        {30, {0, 9, 20}},                                   // not whole doubles apart
        {140, {0, 128}},                                    // a window of seventeen
    };
    constexpr size_t len = 43;  // five groups of eight and a tail
    for (const auto& lay : layouts) {
        const size_t K = lay.offs.size();
        const int32_t* offs = lay.offs.data();
        const uint64_t stride = lay.stride;
        std::vector<double> ctr(K);
        for (size_t j = 0; j < K; ++j) ctr[j] = j % 3 == 0 ? 0.0 : 1.5 * static_cast<double>(j) - 2.0;
        const int32_t last_cell = *std::max_element(lay.offs.begin(), lay.offs.end());
        std::vector<char> recs(stride * (len - 1) + static_cast<size_t>(last_cell) + sizeof(double));
        const std::vector<double> vals = column(static_cast<int64_t>(K * len), 9, true);
        for (size_t r = 0; r < len; ++r)
            for (size_t j = 0; j < K; ++j) std::memcpy(recs.data() + r * stride + offs[j], &vals[r * K + j], sizeof(double));
        for (bool mark : {false, true}) {
            SCOPED_TRACE(testing::Message() << "stride " << stride << ", " << K << " cells, "
                                            << (mark ? "marking" : "weighted"));
            std::vector<double> w = weights(static_cast<int64_t>(len), true), cols(K * len, -7);
            const std::vector<double> w0 = w;
            const uint32_t to = acc_read_groups(recs.data(), stride, 0, len, K, offs, ctr.data(), cols.data(), len,
                                                w.data(), mark, recs.data() + recs.size());
            if (!acc_vector_reader()) {
                // The plain loops of the reader are the caller's.
                EXPECT_EQ(to, 0u);
                continue;
            }
            EXPECT_EQ(to, 40u);
            for (size_t r = 0; r < to; ++r) {
                double wr = w0[r];
                if (mark) {
                    wr = 1;
                    for (size_t j = 0; j < K; ++j) wr = vals[r * K + j] < MV_SYS ? wr : 0;
                    EXPECT_EQ(w[r], wr) << "record " << r;
                }
                for (size_t j = 0; j < K; ++j)
                    EXPECT_TRUE(same_bits(cols[j * len + r], wr != 0 ? vals[r * K + j] - ctr[j] : 0))
                        << " record " << r << " column " << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, AccKernels, ::testing::Values(0, 1, 2));

}  // namespace
