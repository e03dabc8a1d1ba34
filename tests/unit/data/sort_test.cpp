// The sort kernel: the order of values, the order of ties (fixed by the
// sort seed), ordered and reversed input, stability, index sorts, and the
// all-or-nothing promise under Break.
#include "data/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/par.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/hooks.h"
#include "data/sortidx.h"
#include "data/strl.h"
#include "data_fixture.h"

namespace {

// The generator the tests lend the kernel: the sort seed's recurrence, with
// its state and its number of draws in view.
struct test_rng {
    static inline int32_t state = 1001, low = 0, width = 0;
    static inline int64_t draws = 0;
    static void range(int32_t lo, int32_t hi)
    {
        low = lo;
        width = hi - lo;
    }
    static int32_t draw()
    {
        ++draws;
        state = static_cast<int32_t>((static_cast<uint32_t>(state) * 68969u) & 2147483647u);
        return static_cast<int32_t>(state / 2147483646.0 * width + 0.5) + low;
    }
    static void draw_many(int32_t* out, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i) out[i] = draw();
    }
};

class SortTest : public DataTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataTest::SetUp());
        ASSERT_TRUE(start_current(false));
        dm_sort_hooks.rng_range = test_rng::range;
        dm_sort_hooks.rng_draw = test_rng::draw;
        test_rng::state = 1001;
        test_rng::draws = 0;
    }
    void TearDown() override
    {
        dm_sort_hooks = {};
        dm_sort_buffer_max = saved_buffer_max_;
        dm_sort_leaf_min = saved_leaf_min_;
        par_set_threads(0);
        gui_hooks.pump_events = nullptr;
        polltime = saved_polltime_;
        break_flag = break_parked = 0;
        set_debug_flags[0] = 0;
        DataTest::TearDown();
    }

    // Adds a variable and, for the first one, n observations.
    uint32_t add_var(const char* name, uint16_t type, size_t n)
    {
        EXPECT_EQ(ds_add_var(ds.get(), type, name, "%9.0g"), 0);
        if (ds_N == 0 && n) {
            EXPECT_EQ(ds_add_obs(ds.get(), static_cast<int64_t>(n), 1), 0);
        }
        EXPECT_EQ(ds_N, n);
        return ds_K;
    }
    uint32_t num_var(const char* name, const std::vector<double>& values, uint16_t type = ST_DOUBLE)
    {
        const uint32_t v = add_var(name, type, values.size());
        for (uint32_t o = 1; o <= values.size(); ++o) ds_set_num(ds.get(), v, o, values[o - 1]);
        return v;
    }
    uint32_t str_var(const char* name, const std::vector<std::string>& values, uint16_t type)
    {
        const uint32_t v = add_var(name, type, values.size());
        for (uint32_t o = 1; o <= values.size(); ++o) {
            const std::string& s = values[o - 1];
            const bool text = s.find('\0') == std::string::npos;  // text values count their NUL
            if (type == ST_STRL)
                EXPECT_EQ(ds_set_strl_bytes(ds.get(), v, o, text ? STRL_TEXT : STRL_BINARY,
                                            static_cast<int64_t>(s.size()) + (text ? 1 : 0), s.c_str()),
                          0);
            else
                ds_set_str(ds.get(), v, o, s.c_str());
        }
        return v;
    }
    // An id variable 1..N that follows the records.
    uint32_t id_var() { return num_var("id", ids(ds_N)); }
    static std::vector<double> ids(size_t n)
    {
        std::vector<double> out(n);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<double>(i + 1);
        return out;
    }

    std::vector<double> nums(uint32_t v) const
    {
        std::vector<double> out;
        for (uint32_t o = 1; o <= ds_N; ++o) out.push_back(ds_get_num(ds.get(), v, o));
        return out;
    }
    std::vector<std::string> strls(uint32_t v) const
    {
        std::vector<std::string> out;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            dsablobdf* h;
            strl_gso* g;
            ds_get_strl(ds.get(), v, o, &h, &g);
            out.emplace_back(strl_gso_bytes(g), static_cast<size_t>(strl_textlen(g->type, g->storlen)));
        }
        return out;
    }
    std::vector<std::string> strs(uint32_t v) const
    {
        std::vector<std::string> out;
        char buf[ST_STR_MAX + 1];
        for (uint32_t o = 1; o <= ds_N; ++o) out.emplace_back(ds_get_str(ds.get(), v, o, buf));
        return out;
    }
    std::vector<int> sort_list() const
    {
        std::vector<int> out;
        for (int i = 0; ds_srt[i]; ++i) out.push_back(ds_srt[i]);
        return out;
    }
    int32_t sort_by(std::vector<int32_t> vars, bool stable = false, int32_t first = 1, int32_t last = -1)
    {
        if (last < 0) last = static_cast<int32_t>(ds_N);
        return dm_sort_data_vars(vars.data(), static_cast<int32_t>(vars.size()), first, last, stable, DM_SORT_AUTO);
    }

    // Break is pressed at the nth poll from now; every poll pumps.
    void break_at_poll(int n)
    {
        polltime = 0;
        polls_left = n;
        gui_hooks.pump_events = [] {
            if (--polls_left == 0) util_break_request();
        };
    }
    static inline int polls_left = 0;

    uint64_t saved_buffer_max_ = dm_sort_buffer_max;
    int64_t saved_leaf_min_ = dm_sort_leaf_min;
    int64_t saved_polltime_ = polltime;
};

bool ascending(const std::vector<double>& x) { return std::is_sorted(x.begin(), x.end()); }

// ---- The model of the order of ties ------------------------------------------------------

// A straightforward rendering of the sort: pre-scan, then ntrans random
// transpositions of the records and the recursive quicksort on them.
template <class Key>
struct model {
    struct rec {
        Key key;
        int id;
    };
    std::vector<rec> a;
    static int cmp(const Key& x, const Key& y) { return x < y ? -1 : y < x ? 1 : 0; }

    void quicksort(long lo, long hi)
    {
        while (lo < hi) {
            const Key pivot = a[hi].key;
            long i = lo - 1, j = hi;
            int c;
            for (;;) {
                do {
                    c = cmp(a[++i].key, pivot);
                } while (c < 0);
                do {
                    --j;
                } while (j > i && cmp(a[j].key, pivot) > 0);
                if (j <= i) break;
                std::swap(a[i], a[j]);
            }
            if (c != 0 || i == hi) {
                std::swap(a[i], a[hi]);
                quicksort(lo, i - 1);
                lo = i + 1;
            } else {
                long k = i + 1;
                while (k < hi && cmp(a[k].key, pivot) == 0) ++k;
                std::swap(a[k], a[hi]);
                quicksort(k + 1, hi);
                hi = i - 1;
                while (hi >= lo && cmp(a[hi].key, pivot) == 0) --hi;
            }
        }
    }
    // The ids in sorted order, drawing from the test generator.
    std::vector<double> sorted(long ntrans)
    {
        int d = 0;
        bool mixed = false;
        for (size_t p = 1; p < a.size() && !mixed; ++p) {
            const int c = cmp(a[p - 1].key, a[p].key);
            if (c && !d) d = c;
            mixed = c && c != d;
        }
        if (!mixed && d > 0) std::reverse(a.begin(), a.end());
        if (mixed) {
            const long n = static_cast<long>(a.size());
            test_rng::range(1, static_cast<int32_t>(n));
            for (long t = 0; t < ntrans; ++t) {
                const long x = test_rng::draw() - 1, y = test_rng::draw() - 1;
                std::swap(a[x], a[y]);
            }
            quicksort(0, n - 1);
        }
        std::vector<double> out;
        for (const rec& r : a) out.push_back(r.id);
        return out;
    }
};

// Keys with many ties, from a generator of the test's own.
std::vector<double> tied_keys(size_t n, uint32_t seed, int distinct)
{
    std::vector<double> out(n);
    for (double& x : out) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<double>((seed >> 16) % static_cast<uint32_t>(distinct));
    }
    return out;
}

// The ways the kernel may run, which must all give the model's order: on
// one thread, or on four with ranges partitioned side by side down to a
// few dozen positions and the draws taken in bulk.
struct kernel_setup {
    const char* what;
    unsigned threads;
    int64_t leaf_min;
    bool bulk_draws;
};
constexpr kernel_setup kernel_setups[] = {{"one thread", 1, 4096, false},
                                          {"four threads, short ranges, bulk draws", 4, 48, true}};

void use_setup(const kernel_setup& k)
{
    par_set_threads(k.threads);
    dm_sort_leaf_min = k.leaf_min;
    dm_sort_hooks.rng_draws = k.bulk_draws ? test_rng::draw_many : nullptr;
}

// Ties come out exactly as the sort seed and the algorithm put them: the
// kernel (keys extracted, iterative quicksort, records moved once) agrees
// with the model for several sizes and seeds (the largest drawing its
// shuffle in more than one round), however it runs, and a second seed gives
// a different order of ties.
TEST_F(SortTest, TiesFollowTheSortSeed)
{
    const struct {
        size_t n;
        int distinct;
        int32_t seed;
    } cases[] = {{3, 2, 1001},     {7, 3, 1001},        {40, 4, 5},          {500, 7, 123456},
                 {3000, 50, 98765}, {3000, 2, 1001},     {120000, 3, 1001},   {120000, 900, 77},
                 {120000, 100000, 4242}, {300000, 5000, 2027}};
    for (const kernel_setup& setup : kernel_setups) {
        use_setup(setup);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << setup.what << ": n=" << c.n << " distinct=" << c.distinct
                                            << " seed=" << c.seed);
            ds.reset();
            ASSERT_TRUE(start_current(false));
            const std::vector<double> keys = tied_keys(c.n, static_cast<uint32_t>(c.n * 7 + c.distinct), c.distinct);
            const uint32_t k = num_var("k", keys);
            const uint32_t id = id_var();

            model<double> m;
            for (size_t i = 0; i < c.n; ++i) m.a.push_back({keys[i], static_cast<int>(i + 1)});
            test_rng::state = c.seed;
            const std::vector<double> expected = m.sorted(static_cast<long>(c.n));
            const int32_t after_model = test_rng::state;

            test_rng::state = c.seed;
            ASSERT_EQ(sort_by({static_cast<int32_t>(k)}), 0);
            EXPECT_EQ(nums(id), expected);
            EXPECT_EQ(test_rng::state, after_model) << "the same draws";
            EXPECT_TRUE(ascending(nums(k)));
        }
    }
}

// The same holds for several keys of mixed kinds (a string key as str# or
// strL), for the cycle-by-cycle move that very large datasets use, and
// stable sorts come out in the order of the keys and the position.
TEST_F(SortTest, TiesOfSeveralKeysAndEitherWayOfMovingRecords)
{
    const size_t n = 2000;
    const std::vector<double> a = tied_keys(n, 17, 3);
    std::vector<std::string> s(n);
    const std::vector<double> pick = tied_keys(n, 29, 4);
    const char* words[] = {"b", "ab", "a", "abc"};
    for (size_t i = 0; i < n; ++i) s[i] = words[static_cast<int>(pick[i])];

    model<std::tuple<double, std::string>> m;
    for (size_t i = 0; i < n; ++i) m.a.push_back({{a[i], s[i]}, static_cast<int>(i + 1)});
    test_rng::state = 77;
    const std::vector<double> expected = m.sorted(static_cast<long>(n));

    // Stable: the position is the last key, so the order is the one of the
    // keys and the position.
    std::vector<std::tuple<double, std::string, int>> keyed;
    for (size_t i = 0; i < n; ++i) keyed.emplace_back(a[i], s[i], static_cast<int>(i + 1));
    std::sort(keyed.begin(), keyed.end());
    std::vector<double> expected_stable;
    for (const auto& t : keyed) expected_stable.push_back(std::get<2>(t));

    for (const kernel_setup& setup : kernel_setups) {
        use_setup(setup);
        for (const uint64_t buffer_max : {saved_buffer_max_, uint64_t{0}}) {
            for (const uint16_t stype : {uint16_t{3}, uint16_t{ST_STRL}}) {
                for (const bool stable : {false, true}) {
                    SCOPED_TRACE(testing::Message() << setup.what << (buffer_max ? ", through a buffer" : ", along the cycles")
                                                    << (stype == ST_STRL ? ", strL" : ", str3")
                                                    << (stable ? ", stable" : ""));
                    dm_sort_buffer_max = buffer_max;
                    ds.reset();
                    ASSERT_TRUE(start_current(false));
                    const uint32_t va = num_var("a", a, ST_BYTE);
                    const uint32_t vs = str_var("s", s, stype);
                    const uint32_t id = id_var();
                    test_rng::state = 77;
                    ASSERT_EQ(sort_by({static_cast<int32_t>(va), static_cast<int32_t>(vs)}, stable), 0);
                    EXPECT_EQ(nums(id), stable ? expected_stable : expected);
                    EXPECT_EQ(sort_list(), (std::vector<int>{static_cast<int>(va), static_cast<int>(vs)}));
                }
            }
        }
    }
}

// Numbers ascend with the missing values last (. .a .b ... .z) whatever the
// storage type; -0 ties with 0.
TEST_F(SortTest, OrderOfNumbersAndMissingValues)
{
    const std::vector<double> values = {mv_ext(26), 3, MV_SYS, -100, mv_ext(1), 0, -0.0, 2.5, mv_ext(2)};
    const struct {
        uint16_t type;
        std::vector<double> sorted;
    } cases[] = {
        {ST_DOUBLE, {-100, 0, -0.0, 2.5, 3, MV_SYS, mv_ext(1), mv_ext(2), mv_ext(26)}},
        {ST_FLOAT, {-100, 0, 0, 2.5, 3, MV_SYS, mv_ext(1), mv_ext(2), mv_ext(26)}},
        {ST_LONG, {-100, 0, 0, 2, 3, MV_SYS, mv_ext(1), mv_ext(2), mv_ext(26)}},
        {ST_INT, {-100, 0, 0, 2, 3, MV_SYS, mv_ext(1), mv_ext(2), mv_ext(26)}},
        {ST_BYTE, {-100, 0, 0, 2, 3, MV_SYS, mv_ext(1), mv_ext(2), mv_ext(26)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ds.reset();
        ASSERT_TRUE(start_current(false));
        const uint32_t v = num_var("x", values, c.type);
        const uint32_t id = id_var();
        ASSERT_EQ(sort_by({static_cast<int32_t>(v)}, true), 0);
        const std::vector<double> got = nums(v);
        ASSERT_EQ(got.size(), c.sorted.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same_bits(got[i], c.sorted[i])) << i << ": " << got[i];
        EXPECT_EQ(nums(id)[1], 6) << "0 (observation 6) stays before -0 (observation 7) under stable";
    }
}

// str# by unsigned bytes up to the NUL; strL by bytes over the shorter
// length, then the shorter first, embedded NULs included; the strL values
// travel with their records.
TEST_F(SortTest, OrderOfStrings)
{
    const std::vector<std::string> values = {"b", "ab", "abc", "", "\xc3\xa9", "B", "a", "ab"};
    const std::vector<std::string> sorted = {"", "B", "a", "ab", "ab", "abc", "b", "\xc3\xa9"};
    {
        const uint32_t v = str_var("s", values, 5);
        ASSERT_EQ(sort_by({static_cast<int32_t>(v)}), 0);
        EXPECT_EQ(strs(v), sorted);
    }
    ds.reset();
    ASSERT_TRUE(start_current(false));
    std::vector<std::string> lvalues = values;
    lvalues.push_back(std::string("ab\0c", 4));
    lvalues.push_back(std::string("ab\0", 3));
    lvalues.push_back(std::string(3000, 'x') + "b");
    lvalues.push_back(std::string(3000, 'x') + "a");
    const uint32_t v = str_var("L", lvalues, ST_STRL);
    const uint32_t tag = str_var("tag", lvalues, 2045);  // str# copy, cut at the NUL
    ASSERT_EQ(sort_by({static_cast<int32_t>(v)}), 0);
    const std::vector<std::string> lsorted = {"",
                                              "B",
                                              "a",
                                              "ab",
                                              "ab",
                                              std::string("ab\0", 3),
                                              std::string("ab\0c", 4),
                                              "abc",
                                              "b",
                                              std::string(3000, 'x') + "a",
                                              std::string(3000, 'x') + "b",
                                              "\xc3\xa9"};
    EXPECT_EQ(strls(v), lsorted);
    std::vector<std::string> tags = strs(tag);
    for (size_t i = 0; i < tags.size(); ++i)
        EXPECT_EQ(tags[i], lsorted[i].substr(0, std::min(lsorted[i].find('\0'), size_t{2045}))) << i;
}

// Ordered input moves nothing and draws nothing; reversed input is reversed,
// its tied runs too; stable keeps ties in their order either way.
TEST_F(SortTest, OrderedAndReversedInput)
{
    const struct {
        const char* what;
        std::vector<double> keys;
        bool stable;
        std::vector<double> ids;
        bool draws;
    } cases[] = {
        {"ascending with ties", {1, 1, 2, 2, 2, 5}, false, {1, 2, 3, 4, 5, 6}, false},
        {"all equal", {4, 4, 4}, false, {1, 2, 3}, false},
        {"descending with ties", {5, 2, 2, 2, 1, 1}, false, {6, 5, 4, 3, 2, 1}, false},
        {"descending with ties, stable", {5, 2, 2, 2, 1, 1}, true, {5, 6, 2, 3, 4, 1}, true},
        {"strictly descending, stable", {3, 2, 1}, true, {3, 2, 1}, false},
        {"ascending with ties, stable", {1, 1, 2}, true, {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ds.reset();
        ASSERT_TRUE(start_current(false));
        const uint32_t k = num_var("k", c.keys);
        const uint32_t id = id_var();
        test_rng::draws = 0;
        const int32_t changes = ds_sort_change_count;
        ASSERT_EQ(sort_by({static_cast<int32_t>(k)}, c.stable), 0);
        EXPECT_EQ(nums(id), c.ids);
        EXPECT_EQ(test_rng::draws > 0, c.draws);
        EXPECT_EQ(sort_list(), std::vector<int>{static_cast<int>(k)});
        EXPECT_EQ(ds_sort_change_count, changes + 1);
    }
}

// A whole-dataset sort sets the sort-order list (repeats left out); a
// partial range empties it unless all its keys tie.
TEST_F(SortTest, SortOrderList)
{
    const uint32_t a = num_var("a", {1, 2, 3, 3, 3, 9});
    const uint32_t b = num_var("b", {6, 5, 4, 3, 2, 1});
    const int32_t A = static_cast<int32_t>(a), B = static_cast<int32_t>(b);
    ASSERT_EQ(sort_by({A, B, A}), 0);
    EXPECT_EQ(sort_list(), (std::vector<int>{A, B}));
    ASSERT_EQ(sort_by({A}, false, 3, 5), 0) << "ties: the list stays";
    EXPECT_EQ(sort_list(), (std::vector<int>{A, B}));
    ASSERT_EQ(sort_by({A}, false, 1, 5), 0) << "in order already, but a partial range";
    EXPECT_EQ(sort_list(), std::vector<int>{});
    EXPECT_EQ(nums(a), (std::vector<double>{1, 2, 3, 3, 3, 9}));
    ASSERT_EQ(sort_by({B}, false, 2, 4), 0);
    EXPECT_EQ(nums(b), (std::vector<double>{6, 2, 3, 5, 4, 1}));

    EXPECT_EQ(sort_by({A}, false, 0, 3), 198);
    EXPECT_EQ(sort_by({A}, false, 1, 7), 198);
    EXPECT_EQ(sort_by({9}), 198);
    ASSERT_EQ(sort_by({A}, false, 4, 3), 0) << "an empty range";
}

// Break at any point of a sort leaves the data and the sort-order list as
// they were, whichever way the records move; without Break the sort ends.
TEST_F(SortTest, BreakLeavesTheDataAsTheyWere)
{
    const size_t n = 20000;
    std::vector<double> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = std::fmod(static_cast<double>(i) * 7919.0, 10007.0);
    for (const uint64_t buffer_max : {dm_sort_buffer_max, uint64_t{0}}) {
        SCOPED_TRACE(buffer_max ? "through a buffer" : "along the cycles");
        dm_sort_buffer_max = buffer_max;
        ds.reset();
        ASSERT_TRUE(start_current(false));
        const uint32_t k = num_var("k", keys);
        const uint32_t L = str_var("L", std::vector<std::string>(n, "long string"), ST_STRL);
        const uint32_t id = id_var();
        ds_srt[0] = static_cast<int16_t>(L);
        ds_srt[1] = 0;
        int pass = 1;
        for (;; ++pass) {
            break_at_poll(pass);
            const int32_t rc = sort_by({static_cast<int32_t>(k)});
            gui_hooks.pump_events = nullptr;
            if (rc == 0) break;
            ASSERT_EQ(rc, 1) << "poll " << pass;
            ASSERT_EQ(nums(id), ids(n)) << "poll " << pass;
            ASSERT_EQ(sort_list(), std::vector<int>{static_cast<int>(L)}) << "poll " << pass;
            break_flag = break_parked = 0;
        }
        EXPECT_GT(pass, 10) << "Break was honoured in every phase";
        EXPECT_TRUE(ascending(nums(k)));
        EXPECT_EQ(strls(L), std::vector<std::string>(n, "long string"));
        break_flag = break_parked = 0;
    }
}

// The records are moved once along the permutation; a list that is no
// permutation is refused before anything moves.
TEST_F(SortTest, ApplyOrder)
{
    const uint32_t x = num_var("x", {10, 20, 30, 40});
    const std::vector<uint32_t> bad[] = {{1, 2, 3, 3}, {0, 1, 2, 3}, {1, 2, 3, 5}};
    for (const auto& order : bad) EXPECT_EQ(dm_sort_apply_order(order.data(), 4), 198);
    EXPECT_EQ(dm_sort_apply_order(bad[0].data(), 3), 198) << "not the whole dataset";
    EXPECT_EQ(nums(x), (std::vector<double>{10, 20, 30, 40}));
    const std::vector<uint32_t> order = {3, 1, 4, 2};
    ASSERT_EQ(dm_sort_apply_order(order.data(), 4), 0);
    EXPECT_EQ(nums(x), (std::vector<double>{30, 10, 40, 20}));
}

// ---- Index sorts -----------------------------------------------------------------------

// The index values at positions first..last are put in key order with n/2
// transpositions (the ties as the model puts them); the data stay.
TEST_F(SortTest, IndexSortByOneVariable)
{
    const size_t n = 300;
    const std::vector<double> keys = tied_keys(n, 3, 5);
    const uint32_t k = num_var("k", keys);
    const uint32_t idx = num_var("idx", ids(n), ST_LONG);
    model<double> m;
    for (size_t p = 50; p < 250; ++p) m.a.push_back({keys[p], static_cast<int>(p + 1)});
    test_rng::state = 4242;
    const std::vector<double> expected = m.sorted(200 / 2);
    test_rng::state = 4242;
    ASSERT_EQ(dm_sort_idx_var(nullptr, static_cast<int32_t>(k), static_cast<int32_t>(idx), 51, 250), 0);
    const std::vector<double> got = nums(idx);
    EXPECT_EQ(std::vector<double>(got.begin() + 50, got.begin() + 250), expected);
    EXPECT_EQ(std::vector<double>(got.begin(), got.begin() + 50), std::vector<double>(ids(50)));
    EXPECT_EQ(nums(k), keys) << "the data do not move";
    EXPECT_EQ(sort_list(), std::vector<int>{});
}

TEST_F(SortTest, IndexSortArguments)
{
    const uint32_t k = num_var("k", {3, 1, 2});
    const uint32_t idx = num_var("idx", {3, 2, 1}, ST_DOUBLE);
    const int32_t K = static_cast<int32_t>(k), I = static_cast<int32_t>(idx);
    const struct {
        const char* what;
        double bad;
    } bad_values[] = {{"0", 0}, {"N + 1", 4}, {"a fraction", 1.5}, {"missing", MV_SYS}};
    for (const auto& c : bad_values) {
        ds_set_num(ds.get(), idx, 2, c.bad);
        EXPECT_EQ(dm_sort_idx_var(nullptr, K, I, 1, 3), 198) << c.what;
        EXPECT_TRUE(same_bits(nums(idx)[1], c.bad)) << c.what;
    }
    ds_set_num(ds.get(), idx, 2, 2);
    EXPECT_EQ(dm_sort_idx_var(nullptr, 9, I, 1, 3), 198);
    EXPECT_EQ(dm_sort_idx_var(nullptr, K, I, 2, 4), 198);
    EXPECT_EQ(dm_sort_idx_var(nullptr, K, I, 3, 3), 0);
    ASSERT_EQ(dm_sort_idx_var(nullptr, K, I, 1, 3), 0);
    EXPECT_EQ(nums(idx), (std::vector<double>{2, 3, 1}));
    // Keys in reverse order of the index: the index is reversed, no draws.
    ds_set_num(ds.get(), idx, 1, 1);
    ds_set_num(ds.get(), idx, 2, 3);
    ds_set_num(ds.get(), idx, 3, 2);
    test_rng::draws = 0;
    ASSERT_EQ(dm_sort_idx_var(nullptr, K, I, 1, 3), 0);
    EXPECT_EQ(nums(idx), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(test_rng::draws, 0);
}

// Several keys; with check_sort_order an index in observation order over
// data sorted by the keys is left without a look at them.
TEST_F(SortTest, IndexSortBySeveralVariables)
{
    const uint32_t a = num_var("a", {2, 1, 2, 1});
    const uint32_t s = str_var("s", {"x", "y", "a", "b"}, 1);
    const uint32_t idx = num_var("idx", {1, 2, 3, 4}, ST_LONG);
    const int32_t keys[] = {static_cast<int32_t>(a), static_cast<int32_t>(s), 0};
    ASSERT_EQ(dm_sort_idx_vars(keys, static_cast<int32_t>(idx), 1, 4, false), 0);
    EXPECT_EQ(nums(idx), (std::vector<double>{4, 2, 3, 1}));
    EXPECT_EQ(dm_sort_idx_vars(keys + 2, static_cast<int32_t>(idx), 1, 4, false), 0) << "no keys";

    // The list claims an order the data do not have: believed.
    ds_srt[0] = static_cast<int16_t>(a);
    ds_srt[1] = static_cast<int16_t>(s);
    ds_srt[2] = 0;
    for (uint32_t o = 1; o <= 4; ++o) ds_set_num(ds.get(), idx, o, o);
    ASSERT_EQ(dm_sort_idx_vars(keys, static_cast<int32_t>(idx), 1, 4, true), 0);
    EXPECT_EQ(nums(idx), (std::vector<double>{1, 2, 3, 4}));
    // An index not in observation order is sorted all the same.
    ds_set_num(ds.get(), idx, 1, 2);
    ds_set_num(ds.get(), idx, 2, 1);
    ASSERT_EQ(dm_sort_idx_vars(keys, static_cast<int32_t>(idx), 1, 4, true), 0);
    EXPECT_EQ(nums(idx), (std::vector<double>{4, 2, 3, 1}));
}

// The sample fills the positions from the front in observation order and
// is sorted; the rest fills them from the back.
TEST_F(SortTest, IndexOfTheSample)
{
    const uint32_t k = num_var("k", {5, 4, 3, 2, 1, 0});
    const uint32_t t = num_var("t", {1, 1, MV_SYS, 1, 1, 1});
    const uint32_t idx = num_var("idx", std::vector<double>(6, 0), ST_LONG);
    const dm_obs_test not_4 = [](void*, int64_t o) { return o != 4 ? 1 : 0; };
    int32_t n_in = -1;
    ASSERT_EQ(dm_sort_idx_touse(static_cast<int32_t>(k), static_cast<int32_t>(idx), 1, 6, not_4, nullptr,
                                static_cast<int32_t>(t), &n_in),
              0);
    EXPECT_EQ(n_in, 4);
    EXPECT_EQ(nums(idx), (std::vector<double>{6, 5, 2, 1, 4, 3}));
}

TEST_F(SortTest, ObservationNumberVariable)
{
    num_var("x", {7, 8, 9});
    for (const bool flag : {false, true}) {
        set_debug_flags[0] = flag;
        char name[32];
        ASSERT_EQ(dm_new_obsno_var(name), 0);
        EXPECT_EQ(strncmp(name, "__", 2), 0);
        EXPECT_STREQ(ds_nam + static_cast<size_t>(ds_K - 1) * DS_NAME_SIZE, name);
        EXPECT_EQ(ds_typ[ds_K - 1], flag ? ST_DOUBLE : ST_LONG);
        EXPECT_EQ(nums(ds_K), (std::vector<double>{1, 2, 3}));
    }
}

}  // namespace
