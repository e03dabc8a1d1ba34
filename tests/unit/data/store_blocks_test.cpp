// The block accessors against the per-observation ones: every storage type,
// blocks inside one segment and across segment boundaries, the values at
// the edges of each type and the extended missing values; and the removal
// of flagged observations; the copies of observations appended after the
// last one.
#include "data/store_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data_fixture.h"

namespace {

// Values at the edges of the types, fractions, signed zero, numbers too
// large or small for a float, infinities, NaN and missing values (. .a .z,
// and a code past .z).
const std::vector<double> VALUES = {
    0.0,         -0.0,        1.0,          -1.0,        2.5,         -2.5,          100.0,
    100.9,       101.0,       -127.0,       -127.9,      -128.0,      32740.0,       32741.0,
    -32767.0,    -32768.0,    2147483620.0, 2147483621.0, -2147483647.0, -2147483648.0, 1e10,
    0.1,         1e-40,       3e38,         -3e38,       1e300,       -1e300,        MV_SYS,
    mv_ext(1),   mv_ext(3),   MV_Z,         std::bit_cast<double>(MV_BITS + (uint64_t{30} << 40)),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

const uint16_t TYPES[] = {ST_BYTE,     ST_INT,     ST_LONG,     ST_FLOAT,    ST_DOUBLE,
                          ST_BYTE_1MV, ST_INT_1MV, ST_LONG_1MV, ST_FLOAT_1MV, ST_DOUBLE_1MV};

// The windows the blocks are taken in: sizes that cycle through one
// observation, short runs, the evaluator's block and more than a segment
// holds, so that many windows cross a segment boundary.
std::vector<std::pair<uint32_t, int32_t>> windows(uint32_t N)
{
    const int32_t sizes[] = {1, 7, 512, 64, 700, 3, 511};
    std::vector<std::pair<uint32_t, int32_t>> out;
    size_t k = 0;
    for (uint32_t o = 1; o <= N;) {
        const int32_t n = std::min<int32_t>(sizes[k++ % std::size(sizes)], static_cast<int32_t>(N - o + 1));
        out.emplace_back(o, n);
        o += static_cast<uint32_t>(n);
    }
    out.emplace_back(1, static_cast<int32_t>(N));  // the whole column at once
    return out;
}

class StoreBlocks : public DataTest {
protected:
    static constexpr uint32_t N = 1800;

    // Records of about 2,100 bytes (a wide string among the numbers), so
    // that a 1m segment holds some 500 of them and the N observations take
    // four segments. Each type has two variables: a and b.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataTest::SetUp());
        ASSERT_TRUE(start_current(false));
        ASSERT_EQ(ds_add_var(ds.get(), 2000, "pad", "%9s"), 0);
        for (uint16_t t : TYPES) {
            const std::string n = std::to_string(t);
            ASSERT_EQ(ds_add_var(ds.get(), t, ("a" + n).c_str(), "%9.0g"), 0) << t;
            ASSERT_EQ(ds_add_var(ds.get(), t, ("b" + n).c_str(), "%9.0g"), 0) << t;
        }
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        ASSERT_GE(ds->obs.segtab.S, 3) << "the blocks must meet segment boundaries";
    }
    // The a and b variables of the i-th type.
    static uint32_t a_of(size_t i) { return static_cast<uint32_t>(2 + 2 * i); }
    static uint32_t b_of(size_t i) { return a_of(i) + 1; }
    static double value_at(uint32_t o, size_t i) { return VALUES[(o * 7 + i) % VALUES.size()]; }

    bool same_cell(uint32_t v, uint32_t w, uint32_t o) const
    {
        return memcmp(ds_cell_ptr(ds.get(), v, o), ds_cell_ptr(ds.get(), w, o),
                      static_cast<size_t>(ds_type_width(ds->var.typ.p[v - 1]))) == 0;
    }
};

TEST_F(StoreBlocks, ReadsDecodeAsTheCellAccessorDoes)
{
    for (size_t i = 0; i < std::size(TYPES); ++i)
        for (uint32_t o = 1; o <= N; ++o) ds_set_num(ds.get(), a_of(i), o, value_at(o, i));
    std::vector<double> got(N);
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        for (const auto& [first, n] : windows(N)) {
            ds_get_num_block(ds.get(), a_of(i), first, n, got.data());
            for (int32_t k = 0; k < n; ++k) {
                const uint32_t o = first + static_cast<uint32_t>(k);
                ASSERT_TRUE(same_bits(got[k], ds_get_num(ds.get(), a_of(i), o)))
                    << "type " << TYPES[i] << " obs " << o << " block " << first << "+" << n;
            }
        }
    }
}

// Where a variable's value changes from one observation to the next, as
// numbers compare (+0 and -0 the same, NaN never the same): runs of one to
// three equal values of every type, then runs of up to 37 with -0 among
// the zeros, with the windows' edges on the segment boundaries.
// ds_num_differs leaves a mark it finds set. Then values sorted, each
// one's cells side by side: runs of 1 to 700 cells, -0 among the zeros and
// . beside .a at the end; in the long runs ds_num_changes passes over
// spans of 16, 32, 64 ... cells for grouped values, whose ends fall
// anywhere in a run as the windows start at every cell: passing over the
// runs finds the same changes as reading every cell.
double short_runs(uint32_t o, size_t i) { return VALUES[(o / 3 + (o % 5 == 0) + i) % VALUES.size()]; }
double long_runs(uint32_t o, size_t i)
{
    const double x = VALUES[(o / 37 + o / 53 + i) % VALUES.size()];
    return x == 0 && o % 7 == 0 ? -x : x;
}
double grouped_runs(uint32_t o, size_t)
{
    static const uint32_t lengths[] = {1, 2, 17, 16, 15, 33, 31, 700, 1, 3, 48, 49, 47, 112, 113, 111, 240, 241};
    uint32_t start = 1;
    size_t r = 0;
    while (r < std::size(lengths) && o >= start + lengths[r]) start += lengths[r++];
    if (r == std::size(lengths)) return o < start + 9 ? MV_SYS : mv_ext(1);
    if (r == 7) return o % 2 ? 0.0 : -0.0;
    return r == 0 ? -10.0 : r < 7 ? static_cast<double>(r) - 7 : static_cast<double>(r);
}

TEST_F(StoreBlocks, ChangesAreWhereTheValuesCompareUnequal)
{
    std::vector<uint8_t> differs(N);
    std::vector<int32_t> at(N);
    const struct {
        double (*value)(uint32_t, size_t);
        bool grouped;
    } kinds[] = {{short_runs, false}, {long_runs, false}, {grouped_runs, true}};
    for (const auto& kind : kinds) {
        for (size_t i = 0; i < std::size(TYPES); ++i) {
            for (uint32_t o = 1; o <= N; ++o) ds_set_num(ds.get(), a_of(i), o, kind.value(o, i));
            const uint32_t v = a_of(i);
            // The windows above, ones of 6 and 200 that mostly lie in one
            // segment, and ones of 40 and 300 starting every 37 cells (every
            // cell for grouped values).
            std::vector<std::pair<uint32_t, int32_t>> blocks = windows(N);
            for (int32_t n : {6, 200})
                for (uint32_t o = 2; o + n <= N; o += n) blocks.emplace_back(o, n);
            for (int32_t n : {40, 300})
                for (uint32_t o = 2; o + n <= N; o += kind.grouped ? 1 : 37) blocks.emplace_back(o, n);
            for (auto [first, n] : blocks) {
                if (first == 1 && --n == 0) continue;
                if (first == 1) first = 2;
                std::vector<int32_t> want;
                for (int32_t k = 0; k < n; ++k) {
                    const uint32_t o = first + static_cast<uint32_t>(k);
                    differs[k] = k % 7 == 3;
                    if (!(ds_get_num(ds.get(), v, o) == ds_get_num(ds.get(), v, o - 1))) want.push_back(k);
                }
                ds_num_differs(ds.get(), v, first, n, differs.data());
                for (int32_t k = 0; k < n; ++k) {
                    const bool changed = std::find(want.begin(), want.end(), k) != want.end();
                    ASSERT_EQ(differs[k] != 0, changed || k % 7 == 3)
                    << "type " << TYPES[i] << " obs " << first + k;
                }
                for (const bool grouped : {false, kind.grouped}) {
                    const int32_t count = ds_num_changes(ds.get(), v, first, n, at.data(), grouped);
                    ASSERT_EQ(std::vector<int32_t>(at.begin(), at.begin() + count), want)
                        << "type " << TYPES[i] << " block " << first << "+" << n << (grouped ? " grouped" : "");
                }
            }
        }
    }
}

// Whole rows of several variables, in any order and with repeats: the
// doubles alone (read a record at a time) and every type together, into
// rows wider than the variables, across the segment boundaries.
TEST_F(StoreBlocks, RowReadsDecodeAsTheCellAccessorDoes)
{
    for (size_t i = 0; i < std::size(TYPES); ++i)
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds.get(), a_of(i), o, value_at(o, i));
            ds_set_num(ds.get(), b_of(i), o, value_at(o + 3, i));
        }
    size_t dbl = 0, dbl1 = 0;
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        if (TYPES[i] == ST_DOUBLE) dbl = i;
        if (TYPES[i] == ST_DOUBLE_1MV) dbl1 = i;
    }
    std::vector<uint32_t> all;
    for (size_t i = std::size(TYPES); i-- > 0;) all.push_back(i % 2 ? a_of(i) : b_of(i));
    const std::vector<uint32_t> lists[] = {
        {b_of(dbl), a_of(dbl), b_of(dbl)},
        {a_of(dbl)},
        all,
        {a_of(dbl1), a_of(dbl)},
    };
    for (const auto& vars : lists) {
        const auto nv = static_cast<int32_t>(vars.size());
        const int64_t ld = nv + 2;
        for (const auto& [first, n] : windows(N)) {
            std::vector<double> got(static_cast<size_t>(n * ld), 7.0);
            ds_get_num_rows(ds.get(), vars.data(), nv, first, n, got.data(), ld);
            for (int32_t k = 0; k < n; ++k) {
                const uint32_t o = first + static_cast<uint32_t>(k);
                for (int32_t j = 0; j < nv; ++j)
                    ASSERT_TRUE(same_bits(got[size_t(k * ld + j)], ds_get_num(ds.get(), vars[size_t(j)], o)))
                        << "variable " << vars[size_t(j)] << " obs " << o << " block " << first << "+" << n;
                ASSERT_EQ(got[size_t(k * ld + nv)], 7.0);  // past the row: untouched
            }
        }
    }
}

// Rows in place: only doubles that follow one another in the record, in
// that order, over observations of one segment; the address and stride
// then reach every cell.
TEST_F(StoreBlocks, RowsInPlaceOnlyWhereTheCellsFollowOneAnother)
{
    size_t dbl = 0, flt = 0;
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        if (TYPES[i] == ST_DOUBLE) dbl = i;
        if (TYPES[i] == ST_FLOAT) flt = i;
    }
    for (uint32_t o = 1; o <= N; ++o) {
        ds_set_num(ds.get(), a_of(dbl), o, o + 0.5);
        ds_set_num(ds.get(), b_of(dbl), o, -double(o));
    }
    const uint32_t pair[] = {a_of(dbl), b_of(dbl)}, swapped[] = {b_of(dbl), a_of(dbl)},
                   mixed[] = {a_of(flt), b_of(flt)};
    uint64_t stride = 0;
    int32_t found = 0, refused = 0;
    for (const auto& [first, n] : windows(N)) {
        const char* p = ds_num_rows_in_place(ds.get(), pair, 2, first, n, &stride);
        const bool one_segment = ds_record_run(ds.get(), first, n) != nullptr;
        ASSERT_EQ(p != nullptr, one_segment) << first << "+" << n;
        (p ? found : refused) += 1;
        for (int32_t k = 0; p && k < n; ++k) {
            double x[2];
            memcpy(x, p + uint64_t(k) * stride, sizeof x);
            ASSERT_EQ(x[0], ds_get_num(ds.get(), pair[0], first + uint32_t(k)));
            ASSERT_EQ(x[1], ds_get_num(ds.get(), pair[1], first + uint32_t(k)));
        }
        EXPECT_EQ(ds_num_rows_in_place(ds.get(), swapped, 2, first, n, &stride), nullptr);
        EXPECT_EQ(ds_num_rows_in_place(ds.get(), mixed, 2, first, n, &stride), nullptr);
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(StoreBlocks, WritesEncodeAsTheCellAccessorDoes)
{
    std::vector<double> x(N);
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        for (uint32_t o = 1; o <= N; ++o) {
            x[o - 1] = value_at(o, i);
            ds_set_num(ds.get(), a_of(i), o, x[o - 1]);
        }
        for (const auto& [first, n] : windows(N)) {
            if (n == static_cast<int32_t>(N)) continue;
            ds_set_num_block(ds.get(), b_of(i), first, n, x.data() + (first - 1), nullptr);
        }
        for (uint32_t o = 1; o <= N; ++o)
            ASSERT_TRUE(same_cell(a_of(i), b_of(i), o)) << "type " << TYPES[i] << " obs " << o;
    }
    // The whole column in one call, over other values.
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        for (uint32_t o = 1; o <= N; ++o) {
            x[o - 1] = value_at(o + 3, i);
            ds_set_num(ds.get(), a_of(i), o, x[o - 1]);
        }
        ds_set_num_block(ds.get(), b_of(i), 1, N, x.data(), nullptr);
        for (uint32_t o = 1; o <= N; ++o)
            ASSERT_TRUE(same_cell(a_of(i), b_of(i), o)) << "type " << TYPES[i] << " obs " << o;
    }
}

TEST_F(StoreBlocks, MaskedWritesLeaveTheOtherCells)
{
    std::vector<double> x(N);
    std::vector<uint8_t> mask(N);
    for (uint32_t o = 1; o <= N; ++o) mask[o - 1] = o % 3 != 0;
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        for (uint32_t o = 1; o <= N; ++o) {
            x[o - 1] = value_at(o, i);
            ds_set_num(ds.get(), b_of(i), o, 7);
            ds_set_num(ds.get(), a_of(i), o, mask[o - 1] ? x[o - 1] : 7);
        }
        for (const auto& [first, n] : windows(N)) {
            if (n == static_cast<int32_t>(N)) continue;
            ds_set_num_block(ds.get(), b_of(i), first, n, x.data() + (first - 1), mask.data() + (first - 1));
        }
        for (uint32_t o = 1; o <= N; ++o)
            ASSERT_TRUE(same_cell(a_of(i), b_of(i), o)) << "type " << TYPES[i] << " obs " << o;
    }
}

// The update reads each cell as ds_get_num does and stores, as ds_set_num
// does, only where it is asked and the value differs as a number: 0 and -0
// are the same number, NaN differs from everything.
TEST_F(StoreBlocks, UpdatesStoreOnlyWhatDiffers)
{
    std::vector<double> x(N), old(N), want_old(N);
    std::vector<uint8_t> mask(N), changed(N), want_changed(N);
    for (uint32_t o = 1; o <= N; ++o) mask[o - 1] = o % 5 != 0;
    for (size_t i = 0; i < std::size(TYPES); ++i) {
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds.get(), a_of(i), o, value_at(o, i));
            ds_set_num(ds.get(), b_of(i), o, value_at(o, i));
            // Every fourth value is the one stored already; the others
            // come from elsewhere in the table.
            x[o - 1] = o % 4 == 0 ? ds_get_num(ds.get(), a_of(i), o) : value_at(o + 3, i);
        }
        for (const bool masked : {true, false}) {
            for (uint32_t o = 1; o <= N; ++o) {
                want_old[o - 1] = ds_get_num(ds.get(), a_of(i), o);
                want_changed[o - 1] = (!masked || mask[o - 1]) && !(x[o - 1] == want_old[o - 1]);
                if (want_changed[o - 1]) ds_set_num(ds.get(), a_of(i), o, x[o - 1]);
            }
            for (const auto& [first, n] : windows(N)) {
                if (n == static_cast<int32_t>(N)) continue;
                const size_t at = first - 1;
                ds_update_num_block(ds.get(), b_of(i), first, n, x.data() + at, masked ? mask.data() + at : nullptr,
                                    old.data() + at, changed.data() + at);
            }
            for (uint32_t o = 1; o <= N; ++o) {
                ASSERT_TRUE(same_bits(old[o - 1], want_old[o - 1])) << "type " << TYPES[i] << " obs " << o;
                ASSERT_EQ(changed[o - 1], want_changed[o - 1]) << "type " << TYPES[i] << " obs " << o;
                ASSERT_TRUE(same_cell(a_of(i), b_of(i), o)) << "type " << TYPES[i] << " obs " << o;
            }
            for (uint32_t o = 1; o <= N; ++o) x[o - 1] = value_at(o + 11, i);
        }
    }
    // A double holding 0 is not changed by -0 (its bits stay); NaN always is.
    const uint32_t d = a_of(4);
    ASSERT_EQ(ds->var.typ.p[d - 1], ST_DOUBLE);
    ds_set_num(ds.get(), d, 1, 0.0);
    ds_set_num(ds.get(), d, 2, std::numeric_limits<double>::quiet_NaN());
    const double y[2] = {-0.0, std::numeric_limits<double>::quiet_NaN()};
    double was[2];
    uint8_t did[2];
    ds_update_num_block(ds.get(), d, 1, 2, y, nullptr, was, did);
    EXPECT_EQ(did[0], 0);
    EXPECT_TRUE(same_bits(ds_get_num(ds.get(), d, 1), 0.0));
    EXPECT_EQ(did[1], 1);
}

// Flagged observations go, the others close up in their order across the
// segments, whole records (strings and long strings with them); the long
// strings of the observations that went are released.
TEST(StoreBlocksDrop, KeptRecordsCloseUpInOrder)
{
    ASSERT_TRUE(ready_for_current_dataset());
    const uint64_t blobs_before = nblob_mem;
    struct {
        const char* what;
        bool (*goes)(uint32_t o);
    } cases[] = {
        {"none", [](uint32_t) { return false; }},
        {"all", [](uint32_t) { return true; }},
        {"first and last", [](uint32_t o) { return o == 1 || o == 1500; }},
        {"a pattern and a run across segments",
         [](uint32_t o) { return o % 3 == 0 || (o > 400 && o < 1200 && o % 2 == 1); }},
        {"all but a run", [](uint32_t o) { return o < 700 || o > 1100; }},
    };
    for (const auto& c : cases) {
        ds_ptr ds;
        ASSERT_TRUE(start_current_dataset(ds, false));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "id", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), 2000, "pad", "%9s"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_STRL, "L", "%9s"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "b", "%8.0g"), 0);
        const uint32_t N = 1500;
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        ASSERT_GE(ds->obs.segtab.S, 3);
        const uint64_t blobs_start = nblob_mem;
        std::vector<uint8_t> gone(N);
        std::vector<uint32_t> kept;
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds.get(), 1, o, o);
            ds_set_str(ds.get(), 2, o, ("p" + std::to_string(o)).c_str());
            const std::string s = "long " + std::to_string(o);
            ASSERT_EQ(ds_set_strl_bytes(ds.get(), 3, o, STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str()), 0);
            ds_set_num(ds.get(), 4, o, o % 100);
            gone[o - 1] = c.goes(o);
            if (!gone[o - 1]) kept.push_back(o);
        }
        ds_drop_obs_flagged(ds.get(), gone.data());
        ASSERT_EQ(ds_N, kept.size()) << c.what;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            const uint32_t was = kept[o - 1];
            ASSERT_EQ(ds_get_num(ds.get(), 1, o), was) << c.what << " at " << o;
            char buf[ST_STR_MAX + 1];
            ASSERT_EQ(std::string(ds_get_str(ds.get(), 2, o, buf)), "p" + std::to_string(was)) << c.what;
            int64_t len = 0;
            const char* text = ds_strl_text(ds.get(), 3, o, &len);
            ASSERT_EQ(std::string(text), "long " + std::to_string(was)) << c.what;
            ASSERT_EQ(ds_get_num(ds.get(), 4, o), was % 100) << c.what;
        }
        EXPECT_EQ(nblob_mem, blobs_start + kept.size()) << c.what << ": the dropped long strings were released";
    }
    EXPECT_EQ(nblob_mem, blobs_before);
}

// Copies of observations: each source's copies together, in source order,
// whatever the counts (none, one, a run longer than a thread's piece of the
// work, gaps of sources without copies), on one thread or on four, across
// segments; the stamps go into every copy and nowhere else.
TEST(StoreBlocksCopies, CopiesFollowTheirSourcesInOrder)
{
    ASSERT_TRUE(ready_for_current_dataset());
    struct {
        const char* what;
        uint32_t n;
        uint32_t (*copies)(uint32_t o);
    } cases[] = {
        {"nine of each", 8000, [](uint32_t) { return 9u; }},
        {"gaps and varying counts", 10000, [](uint32_t o) { return o % 3 == 0 ? 0u : o % 5; }},
        {"one run over several pieces", 500, [](uint32_t o) { return o == 7 ? 150000u : o % 2; }},
        {"only the last", 1000, [](uint32_t o) { return o == 1000 ? 3u : 0u; }},
        {"only the first, once", 10, [](uint32_t o) { return o == 1 ? 1u : 0u; }},
    };
    const unsigned threads_before = par_threads();
    for (const unsigned threads : {1u, 4u}) {
        par_set_threads(threads);
        for (const auto& c : cases) {
            ds_ptr ds;
            ASSERT_TRUE(start_current_dataset(ds, false));
            ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "id", "%9.0g"), 0);
            ASSERT_EQ(ds_add_var(ds.get(), 7, "s", "%9s"), 0);
            ASSERT_EQ(ds_add_var(ds.get(), ST_INT, "i", "%8.0g"), 0);
            ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "mark", "%8.0g"), 0);
            ASSERT_EQ(ds_add_var(ds.get(), ST_FLOAT, "e", "%9.0g"), 0);
            ASSERT_EQ(ds_add_obs(ds.get(), c.n, 1), 0);
            std::vector<uint32_t> ends(c.n), want;
            for (uint32_t o = 1; o <= c.n; ++o) {
                ds_set_num(ds.get(), 1, o, o + 0.25);
                ds_set_str(ds.get(), 2, o, std::to_string(o % 100000).c_str());
                ds_set_num(ds.get(), 3, o, o % 30000);
                ds_set_num(ds.get(), 4, o, MV_SYS);
                ds_set_num(ds.get(), 5, o, 1);
                for (uint32_t k = c.copies(o); k > 0; --k) want.push_back(o);
                ends[o - 1] = static_cast<uint32_t>(want.size());
            }
            const ds_cell_stamp stamps[] = {{4, 1}, {5, 0}};
            ASSERT_EQ(ds_append_copies(ds.get(), 1, c.n, ends.data(), stamps, 2), 0) << c.what;
            ASSERT_EQ(ds_N, c.n + want.size()) << c.what;
            if (want.size() > 100000) ASSERT_GE(ds->obs.segtab.S, 3) << c.what;
            char buf[ST_STR_MAX + 1];
            for (uint32_t o = 1; o <= ds_N; ++o) {
                const uint32_t src = o <= c.n ? o : want[o - c.n - 1];
                const bool copy = o > c.n;
                ASSERT_EQ(ds_get_num(ds.get(), 1, o), src + 0.25) << c.what << ", " << threads << " threads, obs " << o;
                ASSERT_EQ(std::string(ds_get_str(ds.get(), 2, o, buf)), std::to_string(src % 100000)) << c.what;
                ASSERT_EQ(ds_get_num(ds.get(), 3, o), src % 30000) << c.what;
                ASSERT_EQ(ds_get_num(ds.get(), 4, o), copy ? 1 : MV_SYS) << c.what << ", obs " << o;
                ASSERT_EQ(ds_get_num(ds.get(), 5, o), copy ? 0 : 1) << c.what << ", obs " << o;
            }
        }
    }
    par_set_threads(threads_before);
}

// A copied strL cell holds a reference of its own to its source's value,
// which outlives the source's; Break found before the copying is done
// removes every copy, the references they took with them.
TEST(StoreBlocksCopies, LongStringsAreSharedAndBreakTakesTheCopiesBack)
{
    ASSERT_TRUE(ready_for_current_dataset());
    for (const bool with_strl : {true, false}) {
        ds_ptr ds;
        ASSERT_TRUE(start_current_dataset(ds, false));
        ASSERT_EQ(ds_add_var(ds.get(), ST_LONG, "id", "%9.0g"), 0);
        if (with_strl) {
            ASSERT_EQ(ds_add_var(ds.get(), ST_STRL, "L", "%9s"), 0);
            ASSERT_EQ(ds_add_var(ds.get(), ST_STRL, "M", "%9s"), 0);
        }
        const uint32_t N = 4;
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds.get(), 1, o, o);
            if (!with_strl) continue;
            const std::string s = "long " + std::to_string(o);
            ASSERT_EQ(ds_set_strl_bytes(ds.get(), 2, o, STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str()), 0);
            if (o != 2) ASSERT_EQ(ds_set_strl_bytes(ds.get(), 3, o, STRL_TEXT, 4, "abc"), 0);
        }
        const uint64_t blobs_start = nblob_mem;
        const uint32_t ends[] = {2, 2, 5, 5};  // 2 copies of 1, 3 of 3

        break_flag = 1;
        const int32_t rc = ds_append_copies(ds.get(), 1, N, ends, nullptr, 0);
        break_flag = 0;
        ASSERT_EQ(rc, 1);
        ASSERT_EQ(ds_N, N);
        EXPECT_EQ(nblob_mem, blobs_start);

        ASSERT_EQ(ds_append_copies(ds.get(), 1, N, ends, nullptr, 0), 0);
        const uint32_t want[] = {1, 2, 3, 4, 1, 1, 3, 3, 3};
        ASSERT_EQ(ds_N, std::size(want));
        if (!with_strl) continue;
        int64_t len = 0;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            ASSERT_EQ(ds_get_num(ds.get(), 1, o), want[o - 1]);
            ASSERT_EQ(std::string(ds_strl_text(ds.get(), 2, o, &len)), "long " + std::to_string(want[o - 1]));
            ASSERT_EQ(std::string(ds_strl_text(ds.get(), 3, o, &len)), want[o - 1] == 2 ? "" : "abc");
        }
        EXPECT_EQ(nblob_mem, blobs_start + 10) << "each copied cell holds a reference of its own";
        // The sources go; the copies still read their values.
        ASSERT_EQ(ds_set_strl_bytes(ds.get(), 2, 1, STRL_TEXT, 4, "new"), 0);
        ASSERT_EQ(std::string(ds_strl_text(ds.get(), 2, 5, &len)), "long 1");
        ds_trunc_obs(ds.get(), 0);
    }
}

}  // namespace
