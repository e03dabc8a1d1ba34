// generate and replace as the store sees them: the storage types chosen,
// long strings shared, the sort order, and changes that are all or nothing
// when evaluation fails or Break is pressed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dmprims.h"
#include "commands/session_fixture.h"
#include "interp/syntax/names.h"

namespace {

class GenerateTest : public SessionTest {
protected:
    void TearDown() override
    {
        polltime = saved_polltime_;
        par_set_threads(0);
        SessionTest::TearDown();
    }
    uint32_t var(const char* name) const { return static_cast<uint32_t>(syn_var_index(name)); }
    uint16_t type_of(const char* name) const { return ds_typ[var(name) - 1]; }
    double num(const char* name, uint32_t o) const { return ds_get_num(ds_current, var(name), o); }
    std::string str(const char* name, uint32_t o) const
    {
        char buf[ST_STR_MAX + 1];
        return ds_get_str(ds_current, var(name), o, buf);
    }
    // Break is pressed at the nth event-loop pass from now; every poll
    // passes (every 100 observations, or every block of observations where
    // the expression is evaluated a block at a time).
    void break_at_pass(int n)
    {
        polltime = 0;
        passes_left = n;
        gui_hooks.pump_events = [] {
            if (--passes_left == 0) util_break_request();
        };
    }
    static inline int passes_left = 0;
    int64_t saved_polltime_ = polltime;
};

TEST_F(GenerateTest, NewVariableTypes)
{
    ASSERT_EQ(cmd("set obs 3"), 0);
    const struct {
        const char* line;
        const char* name;
        uint16_t type;
    } cases[] = {
        {"generate a = 1", "a", ST_FLOAT},
        {"generate byte b = 1.7", "b", ST_BYTE},
        {"generate long l = 1", "l", ST_LONG},
        {"generate s = \"abc\"", "s", 3},
        {"generate str t = \"ab\"", "t", 2},
        {"generate str = 1", "str", ST_FLOAT},
        {"generate str10 u = \"abc\"", "u", 10},
        {"generate strL v = \"abc\"", "v", ST_STRL},
        {"generate w = \"a\" * (_n * 100)", "w", 300},
        {"generate long3000 = \"a\" * 3000", "long3000", ST_STRL},
        {"generate e = \"\"", "e", 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cmd(c.line), 0) << c.line << "\n" << out_;
        EXPECT_EQ(type_of(c.name), c.type) << c.line;
    }
    EXPECT_EQ(num("b", 1), 1);
    EXPECT_EQ(str("w", 3).size(), 300u);
    EXPECT_EQ(str("long3000", 1).size(), 2045u);  // the first 2045 bytes of a strL value
    EXPECT_EQ(cmd("set type double"), 0);
    EXPECT_EQ(cmd("generate d = 1"), 0);
    EXPECT_EQ(type_of("d"), ST_DOUBLE);
    EXPECT_EQ(cmd("set type float"), 0);
}

TEST_F(GenerateTest, FailedEvaluationLeavesNoTrace)
{
    ASSERT_EQ(cmd("set obs 20"), 0);
    ASSERT_EQ(cmd("generate byte x = _n"), 0);
    ASSERT_EQ(cmd("generate s = \"abc\""), 0);
    ASSERT_EQ(cmd("generate strL L = \"long\" * _n"), 0) << out_;
    // invokememoryerror() fails as exhausted memory at its fifth call:
    // the first values are replaced (and promoted) before it fails.
    const char* failing[] = {
        "generate n = invokememoryerror()",
        "replace x = invokememoryerror() + 0.5",
        "replace x = 1000 * invokememoryerror()",
        "replace s = \"z\" * (10 + invokememoryerror())",
        "replace L = \"other\" * invokememoryerror()",
    };
    for (const char* line : failing) {
        EXPECT_EQ(cmd(line), 950) << line << "\n" << out_;
        EXPECT_TRUE(says(out_, "insufficient memory")) << line;
        EXPECT_EQ(ds_K, 3u) << line;
        EXPECT_EQ(type_of("x"), ST_BYTE) << line;
        EXPECT_EQ(type_of("s"), 3) << line;
        for (uint32_t o = 1; o <= 20; ++o) {
            ASSERT_EQ(num("x", o), o) << line;
            ASSERT_EQ(str("s", o), "abc") << line;
            ASSERT_EQ(str("L", o).size(), 4 * o) << line;
        }
    }
    EXPECT_TRUE(says(out_, "Lucky you; no changes were made"));
}

TEST_F(GenerateTest, BreakLeavesNoTrace)
{
    ASSERT_EQ(cmd("set obs 1100"), 0) << out_;
    ASSERT_EQ(cmd("generate int x = _n"), 0);
    ASSERT_EQ(cmd("generate s = \"abc\""), 0);
    ASSERT_EQ(cmd("generate strL L = \"v\" * _n"), 0) << out_;
    const char* lines[] = {
        "generate y = 2*x + 1",
        "generate t = \"x\" * 3000",
        "replace x = x + 1",
        "replace x = x + 0.5 * (_n == 10)",
        "replace s = \"abcdefghij\" * (_n == 10) + \"q\" * (_n != 10)",
        "replace L = \"w\"",
        // Break while a long string is being built (each repeat polls).
        "generate t2 = \"x\" * 4000000",
        "replace s = \"x\" * 4000000",
    };
    for (const char* line : lines) {
        break_at_pass(3);  // after a block or more of the numeric lines
        EXPECT_EQ(cmd(line), 1) << line << "\n" << out_;
        gui_hooks.pump_events = nullptr;
        EXPECT_EQ(ds_K, 3u) << line;
        EXPECT_EQ(type_of("x"), ST_INT) << line;
        EXPECT_EQ(type_of("s"), 3) << line;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            ASSERT_EQ(num("x", o), o) << line << " at " << o;
            ASSERT_EQ(str("s", o), "abc") << line << " at " << o;
            ASSERT_EQ(str("L", o).size(), std::min<uint32_t>(o, 2045)) << line << " at " << o;
        }
    }
}

TEST_F(GenerateTest, EqualStrlResultsShareOneValue)
{
    ASSERT_EQ(cmd("set obs 4"), 0);
    ASSERT_EQ(cmd("generate strL L = \"a\" * 5000"), 0);
    const uint32_t v = var("L");
    auto stored = [v](uint32_t o) { return ds_strl_blob(ds_current, v, o)->igso; };
    for (uint32_t o = 2; o <= 4; ++o) EXPECT_EQ(stored(o), stored(1));
    ASSERT_EQ(cmd("replace L = \"b\" * 5000"), 0);
    EXPECT_EQ(out_, "(4 real changes made)\n");
    for (uint32_t o = 2; o <= 4; ++o) EXPECT_EQ(stored(o), stored(1));
    ASSERT_EQ(cmd("replace L = \"c\" * 10, nocoalesce"), 0);
    EXPECT_NE(stored(2), stored(1));
}

TEST_F(GenerateTest, ReplaceCutsTheSortOrderOnlyWhenValuesChange)
{
    ASSERT_EQ(cmd("set obs 3"), 0);
    ASSERT_EQ(cmd("generate a = _n"), 0);
    ASSERT_EQ(cmd("generate b = _n"), 0);
    ds_srt[0] = 1;
    ds_srt[1] = 2;
    ds_srt[2] = 0;
    ASSERT_EQ(cmd("replace b = b"), 0);
    EXPECT_EQ(ds_srt[1], 2);
    ASSERT_EQ(cmd("replace b = 0 in 1"), 0);
    EXPECT_EQ(ds_srt[0], 1);
    EXPECT_EQ(ds_srt[1], 0);
}

// What a run of generate and replace lines leaves: the notes they print,
// the storage types and every cell, bit for bit.
struct gen_result {
    std::string notes;
    std::vector<uint16_t> types;
    std::vector<double> values;
    uint64_t widened = 0;
};

void expect_same_run(const gen_result& got, const gen_result& want, unsigned threads)
{
    EXPECT_EQ(got.notes, want.notes) << threads << " threads";
    EXPECT_EQ(got.types, want.types) << threads << " threads";
    ASSERT_EQ(got.values.size(), want.values.size());
    for (size_t k = 0; k < want.values.size(); ++k)
        ASSERT_EQ(std::memcmp(&got.values[k], &want.values[k], sizeof(double)), 0)
            << threads << " threads, cell " << k;
}

// Ranges long enough to be cut into pieces for threads: every value, every
// storage type and every note must be what one thread gives, whatever the
// count. The lines take each kind of target (a new variable of each type,
// replace of a double, a float, an integer that is promoted part way and one
// that may not be), with conditions, ranges and missing values.
TEST_F(GenerateTest, ResultsDoNotDependOnTheThreads)
{
    const char* const lines[] = {
        "generate double y = 2*x + 1",
        "generate float f = x / 3 if x > 0",
        "generate byte b = x in 1000/120001",
        "generate int i = 1",
        "generate long l = _n",
        "replace y = y * y if x < 10",
        "replace f = -f + (x > 100) in 7/149999",
        "replace i = x / 3 if x > 90",
        "replace l = l * 40000 if x < 0",
        "replace l = l + 1, nopromote",
        "replace b = b * 4 if b < 100, nopromote",
    };
    auto run_all = [&](unsigned threads) {
        par_set_threads(threads);
        gen_result r;
        EXPECT_EQ(cmd("drop _all"), 0);
        EXPECT_EQ(cmd("set obs 150000"), 0) << out_;
        EXPECT_EQ(cmd("generate double x = mod(_n * 7919, 1000) / 7 - 50"), 0);
        EXPECT_EQ(cmd("replace x = . if mod(_n, 97) == 0"), 0);
        EXPECT_EQ(cmd("replace x = .a if mod(_n, 1013) == 0"), 0);
        for (const char* line : lines) {
            EXPECT_EQ(cmd(line), 0) << line << "\n" << out_;
            r.notes += std::string(line) + "\n" + out_;
        }
        for (uint32_t v = 1; v <= ds_K; ++v) {
            r.types.push_back(ds_typ[v - 1]);
            for (uint32_t o = 1; o <= ds_N; ++o) r.values.push_back(ds_get_num(ds_current, v, o));
        }
        return r;
    };
    ASSERT_EQ(cmd("_dsasys Nmax 150001"), 0) << out_;
    const gen_result one = run_all(1);
    EXPECT_TRUE(says(one.notes, "variable l was long now double")) << one.notes;
    EXPECT_TRUE(says(one.notes, "variable i was int now float")) << one.notes;
    for (const unsigned threads : {2u, 3u, 8u}) {
        const gen_result many = run_all(threads);
        expect_same_run(many, one, threads);
    }
}

// A new variable whose records must widen has its cells computed as the
// records move: on any number of threads the values, storage types and
// notes are those of records that had room for it already.
TEST_F(GenerateTest, WideningResultsDoNotDependOnTheThreads)
{
    const char* const lines[] = {
        "generate double y = 2*x + 1",
        "generate float f = x / 3 if x > 0 in 7/149990",
        "generate byte b = x",
        "generate int i = _n - 100 if x < 20",
        "generate long l = 2*_n in 1000/120001",
        "generate double d = x / 0 if x > 40",
    };
    // room: the records have room for every new variable; else each line
    // finds them just as wide as what they hold.
    auto run_all = [&](unsigned threads, bool room) {
        par_set_threads(threads);
        gen_result r;
        EXPECT_EQ(cmd("drop _all"), 0);
        EXPECT_EQ(cmd("set obs 150000"), 0) << out_;
        EXPECT_EQ(cmd("generate double x = mod(_n * 7919, 1000) / 7 - 50"), 0);
        EXPECT_EQ(cmd("replace x = . if mod(_n, 97) == 0"), 0);
        EXPECT_EQ(cmd("replace x = .a if mod(_n, 1013) == 0"), 0);
        if (room) {
            EXPECT_EQ(cmd("_dsasys S 20"), 0) << out_;
            EXPECT_EQ(cmd("_dsasys width 200"), 0) << out_;
        }
        const uint64_t wider = ds_current->hist.repart_wider_s;
        for (const char* line : lines) {
            if (!room) EXPECT_EQ(cmd(("_dsasys width " + std::to_string(ds_current->obs.lrec)).c_str()), 0) << out_;
            EXPECT_EQ(cmd(line), 0) << line << "\n" << out_;
            r.notes += std::string(line) + "\n" + out_;
        }
        r.widened = ds_current->hist.repart_wider_s - wider;
        for (uint32_t v = 1; v <= ds_K; ++v) {
            r.types.push_back(ds_typ[v - 1]);
            for (uint32_t o = 1; o <= ds_N; ++o) r.values.push_back(ds_get_num(ds_current, v, o));
        }
        return r;
    };
    ASSERT_EQ(cmd("_dsasys Nmax 150001"), 0) << out_;
    const gen_result roomy = run_all(1, true);
    EXPECT_EQ(roomy.widened, 0u);
    EXPECT_TRUE(says(roomy.notes, "missing values generated")) << roomy.notes;
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        const gen_result widening = run_all(threads, false);
        EXPECT_EQ(widening.widened, std::size(lines)) << threads << " threads";
        expect_same_run(widening, roomy, threads);
    }
}

// Break while the records widen for a new variable, whose cells are
// computed as they move: the variable goes, the records keep their values
// (moved all the same), and the line works when typed again.
TEST_F(GenerateTest, BreakWhileTheRecordsWidenLeavesNoTrace)
{
    par_set_threads(4);
    ASSERT_EQ(cmd("_dsasys Nmax 1000001"), 0) << out_;
    ASSERT_EQ(cmd("set obs 1000000"), 0) << out_;
    ASSERT_EQ(cmd("generate double x = _n"), 0);
    ASSERT_EQ(cmd("_dsasys width 8"), 0) << out_;  // no room left for y
    const uint64_t width = ds_current->obs.width;
    break_at_pass(1);
    EXPECT_EQ(cmd("generate double y = 2*x + 1"), 1) << out_;
    gui_hooks.pump_events = nullptr;
    EXPECT_EQ(ds_K, 1u);
    EXPECT_GT(ds_current->obs.width, width);
    for (uint32_t o = 1; o <= ds_N; o += 997) ASSERT_EQ(num("x", o), o) << o;
    ASSERT_EQ(cmd("generate double y = 2*x + 1"), 0) << out_;
    for (uint32_t o = 1; o <= ds_N; o += 997) ASSERT_EQ(num("y", o), 2.0 * o + 1) << o;
}

// Break between two chunks of a range split over threads: the chunk already
// done is put back, and a new variable is not kept.
TEST_F(GenerateTest, BreakBetweenThreadedChunksLeavesNoTrace)
{
    par_set_threads(4);
    ASSERT_EQ(cmd("_dsasys Nmax 700001"), 0) << out_;
    ASSERT_EQ(cmd("set obs 700000"), 0) << out_;
    ASSERT_EQ(cmd("generate double x = _n"), 0);
    ASSERT_EQ(cmd("generate float f = _n / 4"), 0);
    for (const char* line : {"replace x = x + 1", "replace f = f * 2 if x > 5", "generate y = 2*x + 1"}) {
        break_at_pass(2);  // before the second chunk
        EXPECT_EQ(cmd(line), 1) << line << "\n" << out_;
        gui_hooks.pump_events = nullptr;
        EXPECT_EQ(ds_K, 2u) << line;
        for (uint32_t o = 1; o <= ds_N; o += 997) {
            ASSERT_EQ(num("x", o), o) << line << " at " << o;
            ASSERT_EQ(num("f", o), static_cast<float>(o / 4.0)) << line << " at " << o;
        }
    }
}

}  // namespace
