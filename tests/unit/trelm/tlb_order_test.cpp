// order()'s permutation by ranks against the comparison of rows that it
// replaces: the same permutation, tied rows included, and the sort seed
// left the same, for every kind of key value, both ways of ranking (a
// table of distinct values, a radix sort), several keys in both
// directions, complex moduli, and sizes about the partition's blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "interp/rng/sortseed.h"
#include "trelm/builtins/linalg/tlb_order.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// A real (or complex: the imaginary plane after the real one) matrix over
// the caller's data.
tl_matrix over(std::vector<double>& d, int32_t rows, int32_t cols, bool complex = false)
{
    tl_matrix m{};
    m.data = d.data();
    m.u1 = rows;
    m.u2 = cols;
    m.cu2 = complex ? TL_COMPLEX : TL_REAL;
    m.len = d.size() * sizeof(double);
    return m;
}

// keys[0] the count, then 0-based columns, -2 - c for descending column c,
// from signed 1-based column numbers.
std::vector<int32_t> key_list(std::initializer_list<int> cols)
{
    std::vector<int32_t> k = {static_cast<int32_t>(cols.size())};
    for (int c : cols) k.push_back(c > 0 ? c - 1 : -2 - (-c - 1));
    return k;
}

// The permutation both ways from the same sort seed; they must agree, and
// so must the seed afterwards.
void expect_same_order(const tl_matrix& X, const std::vector<int32_t>& keys, const std::string& what)
{
    const int64_t n = X.u1;
    std::vector<int32_t> by_ranks(n, -1), by_rows(n, -1);
    ASSERT_EQ(sortseed_set("4711"), 0);
    ASSERT_EQ(tl_order_perm(&X, keys.data(), by_ranks.data(), n, false), 0) << what;
    const int32_t seed_after = sortseed_value();
    ASSERT_EQ(sortseed_set("4711"), 0);
    ASSERT_EQ(tl_order_perm(&X, keys.data(), by_rows.data(), n, true), 0) << what;
    EXPECT_EQ(sortseed_value(), seed_after) << what;
    for (int64_t i = 0; i < n; ++i) ASSERT_EQ(by_ranks[i], by_rows[i]) << what << ": entry " << i;
}

// Column values by kind, drawn from a fixed stream.
enum value_kind { LEVELS_3, LEVELS_1000, DISTINCT, SPECIAL, ONE_VALUE, BIG_LEVELS };

std::vector<double> column(value_kind kind, int32_t n, std::mt19937_64& g)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {-0.0, 0.0,         -1.5,      1.5,       inf, -inf,   MV_SYS, mv_ext(1),
                              MV_Z, MV_MAX_DOUBLE, -MV_MAX_DOUBLE, 5e-324, -5e-324, 1e-300, 2.0, -2.0};
    std::vector<double> c(static_cast<size_t>(n));
    for (double& x : c) {
        switch (kind) {
        case LEVELS_3: x = static_cast<double>(g() % 3); break;
        case LEVELS_1000: x = static_cast<double>(g() % 1000) - 500.0; break;
        case DISTINCT: x = std::ldexp(static_cast<double>(g() >> 11), -40) - 4096.0; break;
        case SPECIAL: x = special[g() % std::size(special)]; break;
        case ONE_VALUE: x = 7.0; break;
        case BIG_LEVELS: x = static_cast<double>(g() % 40000); break;  // more than the table takes
        }
    }
    return c;
}

// Row-major data from columns.
std::vector<double> rows_of(const std::vector<std::vector<double>>& cols)
{
    const size_t n = cols[0].size(), k = cols.size();
    std::vector<double> d(n * k);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < k; ++j) d[i * k + j] = cols[j][i];
    return d;
}

TEST(TlbOrder, RanksGiveThePermutationOfComparingRows)
{
    struct {
        const char* name;
        std::vector<value_kind> kinds;
        std::vector<int> keys;
    } cases[] = {
        {"three levels", {LEVELS_3}, {1}},
        {"three levels, descending", {LEVELS_3}, {-1}},
        {"one value: every row tied", {ONE_VALUE}, {1}},
        {"distinct values", {DISTINCT}, {1}},
        {"signed zeros, infinities, missing values, extremes", {SPECIAL}, {1}},
        {"the same, descending", {SPECIAL}, {-1}},
        {"levels by levels", {LEVELS_1000, LEVELS_3}, {1, 2}},
        {"the second key descending", {LEVELS_1000, LEVELS_3}, {1, -2}},
        {"keys in another order, one twice", {LEVELS_3, SPECIAL, LEVELS_1000}, {3, -1, 2, 3}},
        {"too many levels for the table", {BIG_LEVELS, LEVELS_3}, {-1, 2}},
        {"distinct under levels", {LEVELS_3, DISTINCT}, {1, 2}},
        {"combined ranks past 32 bits", {DISTINCT, DISTINCT, DISTINCT}, {2, -1, 3}},
        {"six keys, made dense on the way", {DISTINCT, DISTINCT, DISTINCT, DISTINCT, DISTINCT, SPECIAL},
         {1, -2, 3, -4, 5, 6}},
        {"levels past 32 bits together", {LEVELS_1000, LEVELS_1000, LEVELS_1000, LEVELS_1000}, {1, 2, -3, 4}},
    };
    const int32_t sizes[] = {1, 2, 3, 17, 256, 257, 258, 300, 1000, 6000};
    std::mt19937_64 g(20260219);
    for (const auto& c : cases)
        for (int32_t n : sizes) {
            std::vector<std::vector<double>> cols;
            for (value_kind k : c.kinds) cols.push_back(column(k, n, g));
            std::vector<double> d = rows_of(cols);
            const tl_matrix X = over(d, n, static_cast<int32_t>(c.kinds.size()));
            std::vector<int32_t> keys = {static_cast<int32_t>(c.keys.size())};
            for (int k : c.keys) keys.push_back(k > 0 ? k - 1 : -2 - (-k - 1));
            expect_same_order(X, keys, std::string(c.name) + ", " + std::to_string(n) + " rows");
        }
}

// Long runs through the partition's blocks: many ties, all tied, sorted and
// reversed input, and more distinct values than the table takes.
TEST(TlbOrder, RanksAgreeOverLongPartitions)
{
    const int32_t n = 40000;
    std::mt19937_64 g(7);
    std::vector<std::vector<double>> shapes(5, std::vector<double>(n));
    for (int32_t i = 0; i < n; ++i) {
        shapes[0][i] = static_cast<double>(g() % 50);
        shapes[1][i] = 1.0;
        shapes[2][i] = i / 3;
        shapes[3][i] = -i / 7;
        shapes[4][i] = static_cast<double>(g() % 30000) / 8;
    }
    const char* names[] = {"50 levels", "all tied", "ascending runs", "descending runs", "30000 levels"};
    for (int s = 0; s < 5; ++s) {
        std::vector<double> d = shapes[s];
        const tl_matrix X = over(d, n, 1);
        expect_same_order(X, key_list({1}), names[s]);
        expect_same_order(X, key_list({-1}), std::string(names[s]) + ", descending");
    }
}

// Complex keys compare by modulus only: 3+4i, 5 and -5i tie.
TEST(TlbOrder, ComplexModuliRankAsTheirComparison)
{
    const int32_t n = 600;
    std::mt19937_64 g(11);
    const double re[] = {3, 5, 0, 0, 1, -1, 0.5};
    const double im[] = {4, 0, -5, 0, 1, 1, 0};
    std::vector<double> d(2 * static_cast<size_t>(n) * 2);
    for (int32_t i = 0; i < n; ++i)
        for (int j = 0; j < 2; ++j) {
            const size_t k = g() % std::size(re);
            d[static_cast<size_t>(i) * 2 + j] = re[k];
            d[static_cast<size_t>(n) * 2 + static_cast<size_t>(i) * 2 + j] = im[k];
        }
    const tl_matrix X = over(d, n, 2, true);
    expect_same_order(X, key_list({1, -2}), "complex");
}

// A NaN compares equal to everything, so no ranks can stand for it: the
// rows are compared, with the same draws.
TEST(TlbOrder, NanKeysAreCompared)
{
    std::vector<double> d = {3, std::nan(""), 1, 2, std::nan(""), 0, 5};
    const tl_matrix X = over(d, 7, 1);
    expect_same_order(X, key_list({1}), "NaN");
}

// Break ends the sort with its code whichever way the rows are ranked, and
// leaves the sort seed as far on as a whole sort takes it.
TEST(TlbOrder, BreakEndsTheSortWithTheSeedDrawnOn)
{
    const int32_t n = 20000;  // more distinct values than the table takes
    std::mt19937_64 g(3);
    std::vector<double> levels = column(LEVELS_3, n, g), distinct = column(DISTINCT, n, g);
    std::vector<int32_t> p(n);
    for (const std::vector<double>* c : {&levels, &distinct}) {
        std::vector<double> d = *c;
        const tl_matrix X = over(d, n, 1);
        const std::vector<int32_t> keys = key_list({1});
        ASSERT_EQ(sortseed_set("99"), 0);
        ASSERT_EQ(tl_order_perm(&X, keys.data(), p.data(), n, false), 0);
        const int32_t seed_after = sortseed_value();
        for (bool by_rows : {false, true}) {
            ASSERT_EQ(sortseed_set("99"), 0);
            tl_errcode = 0;
            break_flag = 1;
            EXPECT_EQ(tl_order_perm(&X, keys.data(), p.data(), n, by_rows), 1);
            break_flag = 0;
            EXPECT_EQ(tl_errcode, TL_ERR_BREAK);
            EXPECT_EQ(sortseed_value(), seed_after) << (by_rows ? "by rows" : "by ranks");
            tl_errcode = 0;
        }
    }
}

}  // namespace
