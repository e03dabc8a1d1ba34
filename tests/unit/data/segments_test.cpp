#include "core/events.h"
#include "data/segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/compress.h"
#include "data/record_move.h"
#include "data/sort.h"
#include "data/strl.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// The value a cell of a type holds in the tests: exact in every type.
double value_for(uint16_t type, uint32_t v, uint32_t o)
{
    const uint32_t k = o * 7 + v * 13;
    switch (type) {
    case ST_BYTE: return static_cast<double>(k % 200) - 99;
    case ST_INT: return static_cast<double>(k % 60000) - 29999;
    case ST_LONG: return static_cast<double>(k) * 3 - 1000000;
    case ST_FLOAT: return static_cast<double>(k % 100000) * 0.5;
    default: return static_cast<double>(k) * 1.25 + 0.125;
    }
}

std::string text_for(uint16_t width, uint32_t v, uint32_t o)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%u:%u", v, o);
    return std::string(buf).substr(0, width);
}

void put_value(dsadf* ds, uint32_t v, uint32_t o)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    if (ds_is_numeric(t))
        ds_set_num(ds, v, o, value_for(t, v, o));
    else
        ds_set_str(ds, v, o, text_for(t, v, o).c_str());
}

// Every cell of every observation reads back its value; the first
// difference is reported.
::testing::AssertionResult all_values_kept(const dsadf* ds)
{
    std::vector<char> buf(ST_STR_MAX + 1);
    const uint32_t n = ds->obs.N_ ? ds->obs.N_ - 1 : 0;
    for (uint32_t o = 1; o <= n; ++o) {
        for (uint32_t v = 1; v <= ds->var.K; ++v) {
            const uint16_t t = ds->var.typ.p[v - 1];
            if (ds_is_numeric(t)) {
                const double got = ds_get_num(ds, v, o);
                if (got != value_for(t, v, o))
                    return ::testing::AssertionFailure() << "var " << v << " obs " << o << ": " << got;
            } else {
                ds_get_str(ds, v, o, buf.data());
                if (text_for(t, v, o) != buf.data())
                    return ::testing::AssertionFailure() << "var " << v << " obs " << o << ": " << buf.data();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every map entry names the segment its record lives in.
::testing::AssertionResult map_is_right(const dsadf* ds)
{
    const dsafsadf& m = ds->fsa;
    if (m.fsa_N != ds->obs.N_ || m.fsa_n_per_S != ds->obs.n_per_S)
        return ::testing::AssertionFailure() << "map filled for " << m.fsa_N << " records";
    for (uint32_t r = 0; r < ds->obs.N_; ++r) {
        const uint16_t s = m.fsa[r >> DS_FSA_SHIFT][r & (DS_FSA_CHUNK - 1)];
        if (s != r / ds->obs.n_per_S) return ::testing::AssertionFailure() << "record " << r << " in segment " << s;
    }
    return ::testing::AssertionSuccess();
}

class SegmentsTest : public DataTest {
protected:
    // A current dataset with 1m segments; tune may change the tuning first.
    void start(const std::function<void(dsadf*)>& tune = nullptr, bool noisy = false)
    {
        ASSERT_TRUE(start_current(noisy, tune));
    }

    void add_var(uint16_t type)
    {
        char name[32];
        snprintf(name, sizeof name, "v%u", ds->var.K + 1);
        ASSERT_EQ(ds_add_var(ds.get(), type, name, "%9.0g"), 0);
        for (uint32_t o = 1; o < ds->obs.N_; ++o) put_value(ds.get(), ds->var.K, o);
    }
    void add_obs(uint32_t n)
    {
        const uint32_t first = ds->obs.N_ ? ds->obs.N_ : 1;
        ASSERT_EQ(ds_add_obs(ds.get(), n, 0), 0);
        for (uint32_t o = first; o < ds->obs.N_; ++o)
            for (uint32_t v = 1; v <= ds->var.K; ++v) put_value(ds.get(), v, o);
    }
};

TEST_F(SegmentsTest, ReserveWithRoomChangesNothing)
{
    start();
    add_var(ST_DOUBLE);
    add_obs(10);
    const uint64_t width = ds->obs.width;
    const int64_t S = ds->obs.segtab.S;
    const uint64_t events = ds->hist.count;
    ASSERT_GT(width, ds->obs.lrec + 8);
    EXPECT_EQ(ds_reserve(ds.get(), 1, 8, 0), 0);
    EXPECT_EQ(ds->obs.width, width);
    EXPECT_EQ(ds->obs.segtab.S, S);
    EXPECT_EQ(ds->hist.count, events);  // no repartition, no segments
}

// The three limits: their codes, and the explanation the standard message
// prints through the hook.
TEST_F(SegmentsTest, LimitsGiveTheirCodesAndExplanations)
{
    start(
        [](dsadf* d) {
            ds_tune_set_u32(d, &d->tune.dta.N_max, 1201);
        },
        true);
    output_capture cap;
    for (int i = 0; i < 120; ++i) add_var(ST_BYTE);
    EXPECT_EQ(ds_add_var(ds.get(), ST_BYTE, "one_more", ""), 900);
    EXPECT_EQ(ds->var.K, 120u);
    EXPECT_TRUE(says(cap.text(), "no room to add more variables Up to 120 variables are allowed with this version of "
                                 "Orvel. Versions are available that allow up to 32,767 variables."));

    cap.clear();
    EXPECT_EQ(ds_add_obs(ds.get(), 1200, 0), 0);
    EXPECT_EQ(ds_add_obs(ds.get(), 1, 0), 901);
    EXPECT_EQ(ds->obs.N_, 1201u);
    EXPECT_TRUE(says(cap.text(), "no room to add more observations Up to 1,200 observations are allowed with this "
                                 "version of Orvel. Other versions are available that allow up to "
                                 "281,474,976,710,655 observations, assuming you have enough memory."));

    cap.clear();
    ds_trunc_vars(ds.get(), 1, 0);
    EXPECT_EQ(ds_reserve(ds.get(), 1, ds->tune.wid.width_max, 0), 902);
    EXPECT_TRUE(says(cap.text(), "no room to add more variables because of width Width refers to the number of "
                                 "bytes required to store a single observation; it is the sum of the widths of the "
                                 "individual variables. The maximum width allowed is 1,048,576 bytes. You just "
                                 "attempted to exceed that."));
}

TEST_F(SegmentsTest, QuietDatasetPrintsNothing)
{
    start([](dsadf* d) { ds_tune_set_u32(d, &d->tune.dta.N_max, 3); });
    output_capture cap;
    add_var(ST_BYTE);
    EXPECT_EQ(ds_add_obs(ds.get(), 5, 0), 901);
    EXPECT_EQ(ds->obs.N_, 0u);
    EXPECT_EQ(cap.text(), "");
}

TEST_F(SegmentsTest, ObservationMapGrowsByChunks)
{
    start();
    add_var(ST_BYTE);
    ASSERT_EQ(ds_add_obs(ds.get(), DS_FSA_CHUNK, 0), 0);  // with the scratch record: 2^19 + 1
    EXPECT_EQ(ds->obs.N_, DS_FSA_CHUNK + 1);
    EXPECT_EQ(ds->fsa.fsa_blocks, 2);
    EXPECT_TRUE(map_is_right(ds.get()));
    ds_trunc_obs(ds.get(), 10);
    EXPECT_EQ(ds->fsa.fsa_blocks, 1);
    EXPECT_TRUE(map_is_right(ds.get()));
    // Chunks share memory in pairs: a third chunk, then back to one and up
    // to three again, reuses and releases the halves in turn.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(ds_add_obs(ds.get(), 2 * DS_FSA_CHUNK, 0), 0);
        EXPECT_EQ(ds->fsa.fsa_blocks, 3);
        EXPECT_TRUE(map_is_right(ds.get()));
        ds_trunc_obs(ds.get(), 10);
        EXPECT_EQ(ds->fsa.fsa_blocks, 1);
        EXPECT_TRUE(map_is_right(ds.get()));
    }
}

// A map that cannot grow refuses the new observations and leaves the
// dataset as it was: the same records, the same tracking, the same values.
TEST_F(SegmentsTest, MapRefusalLeavesTheDatasetTracked)
{
    start([](dsadf*) {}, true);
    add_var(ST_INT);
    add_var(ST_DOUBLE);
    add_obs(1000);
    const uint64_t width = ds->obs.width;
    ds->fsa.fsa_cap = 1;  // no second chunk can be had
    output_capture cap;
    EXPECT_EQ(ds_add_obs(ds.get(), DS_FSA_CHUNK, 1), 909);
    EXPECT_EQ(ds->obs.N_, 1001u);
    EXPECT_EQ(ds_N, 1000u);
    EXPECT_EQ(ds->obs.width, width);
    EXPECT_EQ(ds->fsa.fsa_blocks, 1);
    EXPECT_TRUE(map_is_right(ds.get()));
    EXPECT_TRUE(all_values_kept(ds.get()));
    const std::string text = flat(cap.text());
    EXPECT_TRUE(says(text, "op. sys. refuses to provide memory Orvel ran out of room to track where observations are "
                           "stored. Right now, Orvel has 1m bytes allocated to track observations. Orvel requested "
                           "an extra 1m bytes and the operating system said no."));
    EXPECT_EQ(text.find("YOU MUST EXIT"), std::string::npos) << text;

    // A map build that cannot have its chunk keeps describing the old layout.
    EXPECT_EQ(ds_fsa_build(ds.get(), DS_FSA_CHUNK + 5, 0), 909);
    EXPECT_EQ(ds->fsa.fsa_N, 1001u);
    EXPECT_TRUE(map_is_right(ds.get()));

    ds->fsa.fsa_cap = DS_FSA_CAP;
    add_obs(DS_FSA_CHUNK);
    EXPECT_EQ(ds->fsa.fsa_blocks, 2);
    EXPECT_TRUE(map_is_right(ds.get()));
    EXPECT_TRUE(all_values_kept(ds.get()));
}

TEST_F(SegmentsTest, RepartitionRefusals)
{
    start();
    add_var(ST_DOUBLE);
    add_var(ST_LONG);
    add_obs(100);
    ASSERT_EQ(ds->obs.segtab.S, 1);
    const uint64_t w = ds->obs.width;
    struct {
        uint64_t width;
        int32_t rc;
    } cases[] = {
        {w, 0},
        {0, 9609},
        {11, 9625},                         // below lrec (12)
        {ds->obs.segment_size / 99, 9625},  // 99 records a segment: 101 do not fit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ds_repart(ds.get(), c.width), c.rc) << c.width;
        EXPECT_EQ(ds->obs.width, w) << c.width;
    }
    ds->status.in_repart = 1;
    EXPECT_EQ(ds_repart(ds.get(), w + 1), 9602);
    ds->status.in_repart = 0;
    EXPECT_TRUE(all_values_kept(ds.get()));
    ds.reset();

    // Wider than width_max, where the segments would hold the records.
    start([](dsadf* d) { ds_tune_set_u64(d, &d->tune.seg.seg_size_suggested, 4 * MiB); });
    add_var(ST_DOUBLE);
    add_obs(1);
    EXPECT_EQ(ds_repart(ds.get(), ds->tune.wid.width_max + 1), 9611);
}

// Narrower and wider layouts across many segments keep every value, for
// records of an odd length and of a length copied in whole words, on one
// thread and on several (which move pieces side by side within the
// segments); a dataset without a spare segment borrows one and gives it
// back, and under a ceiling that leaves room for no more blocks the
// records move all the same, silently.
TEST_F(SegmentsTest, RepartitionKeepsEveryValue)
{
    const struct {
        bool spare, words;
        int room;  // segments the ceiling leaves above what is in use, -1: no ceiling
        unsigned threads;
    } cases[] = {{true, false, -1, 1}, {false, false, -1, 1}, {true, true, -1, 1}, {false, true, -1, 1},
                 {true, false, -1, 4}, {false, false, -1, 8}, {true, true, -1, 3}, {false, true, -1, 4},
                 {true, false, 0, 4},  {true, true, 1, 4},    {false, false, 3, 4}};
    for (const auto& c : cases) {
        const bool spare = c.spare, words = c.words;
        SCOPED_TRACE(spare ? "with spare" : "without spare");
        SCOPED_TRACE(words ? "24-byte records" : "19-byte records");
        SCOPED_TRACE(c.room);
        const bool ceiling = c.room >= 0;
        SCOPED_TRACE(c.threads);
        par_set_threads(c.threads);
        max_memory_guard guard{ceiling ? dsa_mem_used() + 200 * MiB : max_memory};
        const uint64_t others = dsa_seg_bytes;
        start([spare](dsadf* d) { d->tune.seg.preallocate = spare; }, ceiling);
        add_var(ST_DOUBLE);
        add_var(words ? ST_DOUBLE : 10);
        add_var(words ? ST_DOUBLE : ST_BYTE);
        add_obs(100000);
        ASSERT_GE(ds->obs.segtab.S, 2);
        const uint64_t longer = ds->hist.repart_longer_s, wider = ds->hist.repart_wider_s;
        uint64_t narrowed = 0, widened = 0;
        for (uint64_t w : {ds->obs.lrec, uint64_t{64}, uint64_t{40}, uint64_t{500}, ds->obs.lrec + 6}) {
            narrowed += w < ds->obs.width;
            widened += w > ds->obs.width;
            const uint64_t per_seg = ds->obs.segment_size / w;
            if (per_seg * static_cast<uint64_t>(ds->obs.segtab.S) < ds->obs.N_) {
                ASSERT_EQ(ds_add_S(ds.get(), ds->obs.N_ / per_seg + 1), 0);
            }
            const uint64_t room = max_memory;
            if (ceiling) max_memory = dsa_mem_used() + static_cast<uint64_t>(c.room) * MiB;
            output_capture cap;
            const uint64_t events = ds->hist.count;
            ASSERT_EQ(ds_repart(ds.get(), w), 0) << w;
            EXPECT_EQ(cap.text(), "");
            EXPECT_EQ(ds->hist.count - events, 1u);  // only the repartition itself
            max_memory = room;
            EXPECT_EQ(ds->obs.width, w);
            EXPECT_EQ(ds->obs.n_per_S, per_seg);
            ASSERT_EQ(ds_fsa_update(ds.get()), 0);
            EXPECT_TRUE(map_is_right(ds.get())) << w;
            EXPECT_TRUE(all_values_kept(ds.get())) << w;
        }
        EXPECT_EQ(ds->hist.repart_longer_s - longer, narrowed);
        EXPECT_EQ(ds->hist.repart_wider_s - wider, widened);
        EXPECT_GE(widened, 2u);
        // A borrowed spare segment, and the blocks of the threads, were given back.
        EXPECT_EQ(ds->obs.spare != nullptr, spare);
        EXPECT_EQ(dsa_seg_bytes - others, (static_cast<uint64_t>(ds->obs.segtab.S) + spare) * MiB);
        ds.reset();
    }
    par_set_threads(0);
}

// The new variable's value of record r while its records widen: 2 x the
// first variable + 1, read where the record still is, or r / 2 when there
// is no variable yet. Record 0 is left alone.
class twice_plus_one final : public ds_cell_filler {
public:
    explicit twice_plus_one(dsadf* ds) : ds_(ds), from_var_(ds->var.K > 1), hits_(ds->obs.N_, 0) {}
    static double value(double first, uint32_t r, bool from_var) { return from_var ? 2 * first + 1 : r * 0.5; }
    void fill(uint32_t first, uint32_t n, char* cells, uint64_t stride) override
    {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t r = first + i;
            ++hits_[r];  // the threads fill records of their own
            if (r == 0) continue;
            const double x = value(from_var_ ? ds_get_num(ds_, 1, r) : 0, r, from_var_);
            memcpy(cells + i * stride, &x, sizeof x);
        }
    }
    void between_batches() override { ++batches_; }
    // Every record filled once.
    bool each_once() const
    {
        return std::all_of(hits_.begin(), hits_.end(), [](uint8_t h) { return h == 1; });
    }
    int batches() const { return batches_; }

private:
    dsadf* ds_;
    bool from_var_;
    std::vector<uint8_t> hits_;
    int batches_ = 0;
};

// A new double's records widen and its cells are filled in the same pass,
// on one thread or several: every record is filled once, from the old
// values, for counts at and around the ends of the old and the new
// segments, with and without variables before it, records of an odd
// length and of whole words (eleven doubles, as a file's records lie when
// read), and over more than one batch (Break is polled between batches).
// Records too wide for the buffer move on their own and are left to the
// caller to fill.
TEST_F(SegmentsTest, WideningFillsTheNewCellsAsTheRecordsMove)
{
    // 1m segments; with free_big 0 the records widen to just what they
    // need: 9 bytes (a double and a byte) hold 116508 a segment, 17 bytes
    // 61680; 88 bytes (eleven doubles) 11915, 96 bytes 10922.
    enum { NONE, DOUBLE_BYTE, ELEVEN_DOUBLES };
    const struct {
        int vars;
        uint32_t obs;
        unsigned threads;
    } cases[] = {{DOUBLE_BYTE, 116506, 3},  {DOUBLE_BYTE, 116507, 2},  {DOUBLE_BYTE, 116508, 8},
                 {DOUBLE_BYTE, 123358, 1},  {DOUBLE_BYTE, 123359, 3},  {DOUBLE_BYTE, 123360, 8},
                 {DOUBLE_BYTE, 5, 8},       {DOUBLE_BYTE, 600000, 1},  {DOUBLE_BYTE, 600000, 3},
                 {DOUBLE_BYTE, 600000, 8},  {ELEVEN_DOUBLES, 10922, 2}, {ELEVEN_DOUBLES, 11916, 4},
                 {ELEVEN_DOUBLES, 90000, 4}, {ELEVEN_DOUBLES, 90000, 1}, {NONE, 131071, 2},
                 {NONE, 131072, 8},         {NONE, 262144, 1}};
    {
        for (const auto& c : cases) {
            par_set_threads(c.threads);
            SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.obs << " obs, vars " << c.vars);
            start([](dsadf* d) { d->tune.wid.free_big = 0; });
            if (c.vars == DOUBLE_BYTE) {
                add_var(ST_DOUBLE);
                add_var(ST_BYTE);
            } else if (c.vars == ELEVEN_DOUBLES) {
                for (int k = 0; k < 11; ++k) add_var(ST_DOUBLE);
            }
            add_obs(c.obs);
            const uint64_t packed = std::max<uint64_t>(ds->obs.lrec, 1);
            ASSERT_EQ(ds_repart(ds.get(), packed), 0);
            ASSERT_EQ(ds_fsa_update(ds.get()), 0);
            const uint64_t wider = ds->hist.repart_wider_s;
            ds_widen_defer(ds.get(), true);
            ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "new", "%10.0g"), 0);
            ASSERT_TRUE(ds_widen_pending(ds.get()));
            EXPECT_EQ(ds->obs.width, packed);
            const uint32_t v = ds->var.K;
            twice_plus_one filler(ds.get());
            bool filled = false;
            ASSERT_EQ(ds_widen_run(ds.get(), &filler, &filled), 0);
            EXPECT_TRUE(filled);
            EXPECT_FALSE(ds_widen_pending(ds.get()));
            EXPECT_EQ(ds->obs.width, ds->obs.lrec);
            EXPECT_EQ(ds->hist.repart_wider_s, wider + 1);
            EXPECT_TRUE(filler.each_once());
            EXPECT_GE(filler.batches(), c.obs > 500000 ? 2 : 1);
            EXPECT_TRUE(map_is_right(ds.get()));
            // The variables before it keep their values; it holds its own.
            ds->var.K = v - 1;
            EXPECT_TRUE(all_values_kept(ds.get()));
            ds->var.K = v;
            for (uint32_t o = 1; o <= c.obs; ++o) {
                const double want = twice_plus_one::value(c.vars ? value_for(ST_DOUBLE, 1, o) : 0, o, c.vars != NONE);
                ASSERT_TRUE(same_bits(ds_get_num(ds.get(), v, o), want)) << o;
            }
            ds.reset();
        }
    }
    par_set_threads(0);

    // 129 str2045 and a double: 263813 bytes a record, more than a mover's
    // buffer holds.
    start([](dsadf* d) {
        d->tune.wid.free_big = 0;
        d->tune.dta.K_max = 200;
    });
    for (int k = 0; k < 129; ++k) add_var(ST_STR_MAX);
    add_obs(100);
    ASSERT_EQ(ds_repart(ds.get(), ds->obs.lrec), 0);
    ASSERT_EQ(ds_fsa_update(ds.get()), 0);
    ds_widen_defer(ds.get(), true);
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "new", "%10.0g"), 0);
    twice_plus_one filler(ds.get());
    bool filled = true;
    ASSERT_EQ(ds_widen_run(ds.get(), &filler, &filled), 0);
    EXPECT_FALSE(filled);
    EXPECT_EQ(filler.batches(), 0);
    EXPECT_EQ(ds->obs.width, ds->obs.lrec);
    ds->var.K = 129;
    EXPECT_TRUE(map_is_right(ds.get()));
    EXPECT_TRUE(all_values_kept(ds.get()));
}

// A move that waits for the command adding the variable keeps the store's
// rules: the history and the layout end as if the records had moved at
// once, also when the variable is dropped before its cells were computed
// or a second variable comes first. Long strings, a dataset without a
// spare, a request no variable used and a refused reservation do not wait.
TEST_F(SegmentsTest, AWaitingMoveEndsAsAnImmediateOne)
{
    struct layout {
        std::vector<sys_hist_tab_df> events;
        uint64_t wider, longer, width, lrec;
        int64_t S;
        std::vector<double> cells;
    };
    auto snapshot = [&] {
        layout l{};
        for (uint64_t k = 0; k < ds->hist.count; ++k) l.events.push_back(ds->hist.ring[k]);
        l.wider = ds->hist.repart_wider_s;
        l.longer = ds->hist.repart_longer_s;
        l.width = ds->obs.width;
        l.lrec = ds->obs.lrec;
        l.S = ds->obs.segtab.S;
        for (uint32_t v = 1; v <= ds->var.K; ++v)
            for (uint32_t o = 1; o < ds->obs.N_; ++o) l.cells.push_back(ds_get_num(ds.get(), v, o));
        return l;
    };
    auto same = [](const layout& a, const layout& b) -> ::testing::AssertionResult {
        if (a.events.size() != b.events.size()) return ::testing::AssertionFailure() << "event count";
        for (size_t k = 0; k < a.events.size(); ++k) {
            const sys_hist_tab_df &x = a.events[k], &y = b.events[k];
            if (x.seq != y.seq || x.event != y.event || x.value != y.value || x.width != y.width || x.S != y.S ||
                x.N != y.N || x.lrec != y.lrec)
                return ::testing::AssertionFailure() << "event " << k + 1;
        }
        if (a.wider != b.wider || a.longer != b.longer || a.width != b.width || a.lrec != b.lrec || a.S != b.S)
            return ::testing::AssertionFailure() << "layout";
        if (a.cells.size() != b.cells.size()) return ::testing::AssertionFailure() << "cell count";
        for (size_t k = 0; k < a.cells.size(); ++k)
            if (!same_bits(a.cells[k], b.cells[k])) return ::testing::AssertionFailure() << "cell " << k;
        return ::testing::AssertionSuccess();
    };
    enum class then { run, drop, second_var };
    for (const then after : {then::run, then::drop, then::second_var}) {
        SCOPED_TRACE(static_cast<int>(after));
        layout l[2];
        for (const bool defer : {false, true}) {
            start();
            add_var(ST_DOUBLE);
            add_obs(150000);
            ASSERT_EQ(ds_repart(ds.get(), 8), 0);
            ASSERT_EQ(ds_fsa_update(ds.get()), 0);
            ds_widen_defer(ds.get(), defer);
            ASSERT_EQ(ds_add_var(ds.get(), ST_FLOAT, "f", "%9.0g"), 0);
            EXPECT_EQ(ds_widen_pending(ds.get()), defer);
            if (after == then::run) ASSERT_EQ(ds_widen_run(ds.get(), nullptr, nullptr), 0);
            if (after == then::drop) ds_trunc_vars(ds.get(), 1, 1);
            if (after == then::second_var) ASSERT_EQ(ds_add_var(ds.get(), ST_INT, "i", "%8.0g"), 0);
            EXPECT_FALSE(ds_widen_pending(ds.get()));
            // The new cells are set as a command would set them.
            for (uint32_t v = 2; v <= ds->var.K; ++v)
                for (uint32_t o = 1; o < ds->obs.N_; ++o) put_value(ds.get(), v, o);
            EXPECT_TRUE(map_is_right(ds.get()));
            EXPECT_TRUE(all_values_kept(ds.get()));
            l[defer] = snapshot();
            ds.reset();
        }
        EXPECT_TRUE(same(l[0], l[1]));
    }

    // Nothing waits for a long string, without a spare, or once the request
    // is withdrawn; the request is used up by the first variable.
    const struct {
        uint16_t type;
        bool spare, withdrawn;
    } cases[] = {{ST_STRL, true, false}, {ST_DOUBLE, false, false}, {ST_DOUBLE, true, true}};
    for (const auto& c : cases) {
        start([&c](dsadf* d) { d->tune.seg.preallocate = c.spare; });
        add_var(ST_DOUBLE);
        add_obs(150000);
        ASSERT_EQ(ds_repart(ds.get(), 8), 0);
        ASSERT_EQ(ds_fsa_update(ds.get()), 0);
        ds_widen_defer(ds.get(), true);
        if (c.withdrawn) ds_widen_defer(ds.get(), false);
        ASSERT_EQ(ds_add_var(ds.get(), c.type, "w", "%9s"), 0);
        EXPECT_FALSE(ds_widen_pending(ds.get())) << c.type;
        EXPECT_GT(ds->obs.width, 8u);
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "w2", "%10.0g"), 0);
        EXPECT_FALSE(ds_widen_pending(ds.get()));
        const bool strl = c.type == ST_STRL;
        for (uint32_t v = strl ? 3 : 2; v <= 3; ++v)
            for (uint32_t o = 1; o < ds->obs.N_; ++o) put_value(ds.get(), v, o);
        if (strl) {
            // Its cells are empty long strings already.
            for (uint32_t o = 1; o < ds->obs.N_; ++o) ASSERT_EQ(ds_strl_blob(ds.get(), 2, o), nullptr) << o;
            ds->var.K = 1;
        }
        EXPECT_TRUE(all_values_kept(ds.get()));
        ds->var.K = 3;
        ds.reset();
    }

    // A reservation the ceiling refuses leaves the old layout and no move.
    max_memory_guard guard{dsa_mem_used() + 200 * MiB};
    start([](dsadf*) {}, false);
    add_var(ST_DOUBLE);
    add_obs(150000);
    ASSERT_EQ(ds_repart(ds.get(), 8), 0);
    ASSERT_EQ(ds_fsa_update(ds.get()), 0);
    max_memory = dsa_mem_used();
    const uint64_t width = ds->obs.width;
    const int64_t S = ds->obs.segtab.S;
    ds_widen_defer(ds.get(), true);
    EXPECT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "y", "%10.0g"), 909);
    EXPECT_FALSE(ds_widen_pending(ds.get()));
    EXPECT_EQ(ds->obs.defer_next, 0);
    EXPECT_EQ(ds->var.K, 1u);
    EXPECT_EQ(ds->obs.width, width);
    EXPECT_EQ(ds->obs.segtab.S, S);
    EXPECT_TRUE(map_is_right(ds.get()));
    EXPECT_TRUE(all_values_kept(ds.get()));
}

// Variables of random widths and observations in random batches: the
// records grow across many segments, are repartitioned wider as variables
// come, and every value survives every step.
TEST_F(SegmentsTest, GrowthKeepsEveryValue)
{
    std::mt19937 rng(20240611);
    const uint16_t numeric[] = {ST_BYTE, ST_INT, ST_LONG, ST_FLOAT, ST_DOUBLE};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        start([](dsadf* d) { ds_tune_set_u64(d, &d->tune.wid.width_suggested, 16); });
        for (int step = 0; step < 12; ++step) {
            if (rng() % 3 == 0) {
                const uint16_t type = static_cast<uint16_t>(1 + rng() % 300);
                add_var(type);
            } else {
                add_var(numeric[rng() % 5]);
            }
            if (rng() % 2) add_obs(1 + rng() % 4000);
            ASSERT_TRUE(map_is_right(ds.get())) << step;
            ASSERT_TRUE(all_values_kept(ds.get())) << step;
            ASSERT_GE(ds->obs.width, ds->obs.lrec);
        }
        EXPECT_GT(ds->obs.segtab.S, 1);
        EXPECT_GT(ds->hist.repart_wider_s, 0u);
        ds.reset();
    }
}

TEST_F(SegmentsTest, AddingSegmentsUnderTheCeiling)
{
    max_memory_guard guard{0};
    const uint64_t others = dsa_mem_used();
    // Room for the first segment, the spare and three more.
    max_memory = others + 5 * MiB;
    start([](dsadf*) {}, true);
    ASSERT_EQ(ds->tune.dta.memory_max_S, static_cast<int32_t>(max_memory / MiB));
    output_capture cap;

    EXPECT_EQ(ds_add_S(ds.get(), 6), 909);  // all or nothing
    EXPECT_EQ(ds->obs.segtab.S, 1);
    EXPECT_EQ(ds->hist.adjS_incr_f, 1u);
    EXPECT_TRUE(says(cap.text(), "attempt to use too much memory You just attempted to use"));

    EXPECT_EQ(ds_probe_S(ds.get()), 4);
    EXPECT_EQ(ds->obs.segtab.S, 1);
    // A probe can make tens of thousands of segments; Break ends it early
    // and leaves the segments as they were.
    break_flag = 1;
    EXPECT_EQ(ds_probe_S(ds.get()), 1);
    EXPECT_EQ(ds->obs.segtab.S, 1);
    break_flag = 0;
    EXPECT_EQ(ds_add_S_upto(ds.get(), 10), 3);
    EXPECT_EQ(ds->obs.segtab.S, 4);
    EXPECT_EQ(dsa_mem_used(), others + 5 * MiB);

    cap.clear();
    EXPECT_EQ(ds_add_S(ds.get(), static_cast<int64_t>(ds->tune.segtab.max) + 1), 909);
    EXPECT_TRUE(says(cap.text(), "You just attempted to use more memory than this Orvel can currently "
                                 "accommodate. The maximum is 50g bytes."));

    EXPECT_EQ(ds_adj_S(ds.get(), 0), 9613);
    EXPECT_EQ(ds_adj_S(ds.get(), 2), 0);
    EXPECT_EQ(ds->obs.segtab.S, 2);
}

TEST_F(SegmentsTest, MinMemoryThatCannotBeHadAtStartIsReset)
{
    max_memory_guard guard{0};
    // Another dataset already holds 2m of a 5m ceiling: 4m more cannot be had.
    ds_ptr other = new_dataset(false, false);
    ASSERT_EQ(ds_start(other.get()), 0);
    max_memory = dsa_mem_used() + 3 * MiB;
    output_capture cap;
    start([](dsadf* d) {
        d->tune.seg.preallocate = 0;
        ds_tune_set_u64(d, &d->tune.dta.memory_min, 4 * MiB);
    });
    EXPECT_EQ(ds->tune.dta.memory_min, 0u);
    EXPECT_EQ(ds->tune.dta.memory_min_S, 1);
    EXPECT_EQ(ds->obs.segtab.S, 1);
    EXPECT_TRUE(says(cap.text(), "(set min_memory was ignored) min_memory was set to 4m and that amount of memory "
                                 "was unavailable."));
}

// Memory goes back after a large truncation: at once with niceness 10,
// only after the wait with niceness 5, never below the minimum.
TEST_F(SegmentsTest, DownsizingAfterTruncation)
{
    struct {
        int64_t niceness;
        uint64_t memory_min;
        int64_t segments_after;
    } cases[] = {{10, 0, 1}, {5, 0, 1}, {10, 4 * MiB, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.niceness);
        start([&c](dsadf* d) {
            d->tune.dta.niceness = c.niceness;
            ds_tune_set_u64(d, &d->tune.dta.memory_min, c.memory_min);
        });
        add_var(ST_DOUBLE);
        add_var(ST_INT);
        add_obs(400000);
        ASSERT_GT(ds->obs.segtab.S, 4);
        ds_trunc_obs(ds.get(), 50);
        if (c.niceness == 5) {
            // The first check starts the wait; another at once keeps waiting.
            EXPECT_EQ(ds->down.pending, 1);
            EXPECT_GT(ds->obs.segtab.S, 4);
            EXPECT_EQ(ds_downsize(ds.get()), 0);
            EXPECT_GT(ds->obs.segtab.S, 4);
            ds->down.since.secs -= 61;
            EXPECT_EQ(ds_downsize(ds.get()), 0);
        }
        EXPECT_EQ(ds->down.pending, 0);
        EXPECT_EQ(ds->obs.segtab.S, c.segments_after);
        EXPECT_TRUE(map_is_right(ds.get()));
        EXPECT_TRUE(all_values_kept(ds.get()));
        ds.reset();
    }
}

// Giving memory back to fewer segments than the records need at their
// width narrows the records first.
TEST_F(SegmentsTest, DownsizeNarrowsWideRecords)
{
    start([](dsadf* d) { d->tune.dta.niceness = 10; });
    add_var(ST_DOUBLE);
    add_obs(5000);
    ASSERT_EQ(ds_add_S(ds.get(), 8), 0);
    ASSERT_EQ(ds_repart(ds.get(), 1000), 0);  // about 1000 records a segment
    ASSERT_EQ(ds_fsa_update(ds.get()), 0);
    EXPECT_EQ(ds_downsize_now(ds.get()), 0);
    EXPECT_EQ(ds->obs.segtab.S, 1);
    EXPECT_LT(ds->obs.width, 1000u);
    EXPECT_TRUE(map_is_right(ds.get()));
    EXPECT_TRUE(all_values_kept(ds.get()));
}

// An emptied dataset starts over as a fresh one: its memory back at once
// (whatever the niceness, never below the minimum) and the start-up width;
// one that still holds a variable or an observation is left as it is.
TEST_F(SegmentsTest, AnEmptiedDatasetStartsOver)
{
    struct {
        int64_t niceness;
        uint64_t memory_min;
        int64_t segments_after;
    } cases[] = {{5, 0, 1}, {10, 0, 1}, {5, 4 * MiB, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.niceness);
        start([&c](dsadf* d) {
            d->tune.dta.niceness = c.niceness;
            ds_tune_set_u64(d, &d->tune.dta.memory_min, c.memory_min);
        });
        for (int j = 0; j < 11; ++j) add_var(ST_DOUBLE);
        add_obs(200000);
        ASSERT_GT(ds->obs.segtab.S, 4);
        const uint64_t wide = ds->obs.width;
        ASSERT_NE(wide, ds->tune.wid.width_suggested);
        const int64_t S = ds->obs.segtab.S;

        ds_trunc_obs(ds.get(), 0);
        EXPECT_EQ(ds_start_over(ds.get()), 0);  // a variable is left
        EXPECT_EQ(ds->obs.width, wide);
        ds_trunc_vars_keep(ds.get(), 0);
        if (c.niceness == 5) EXPECT_EQ(ds->obs.segtab.S, S);  // the wait for giving back has begun
        EXPECT_EQ(ds_start_over(ds.get()), 0);
        EXPECT_EQ(ds->obs.width, ds->tune.wid.width_suggested);
        EXPECT_EQ(ds->obs.segtab.S, c.segments_after);
        EXPECT_EQ(ds->down.pending, 0);
        EXPECT_TRUE(map_is_right(ds.get()));

        // The next data are laid out as in a fresh dataset.
        add_var(ST_DOUBLE);
        add_obs(1000);
        EXPECT_TRUE(map_is_right(ds.get()));
        EXPECT_TRUE(all_values_kept(ds.get()));
        ds.reset();
    }
}

TEST(SegmentTables, GrowthRule)
{
    const dsatabtunedf t = {20, 200, 32767, 100, 100};
    struct {
        int64_t na, n, add;
        int plan;
        uint64_t needed, wanted;
    } cases[] = {
        {0, 0, 1, 1, 20, 200},          // a new table
        {200, 150, 50, 0, 0, 0},        // room enough
        {200, 150, 51, 1, 201, 301},    // grows with incr_amt to spare
        {32700, 32700, 60, 1, 32760, 32767},
        {32767, 32767, 1, -1, 0, 0},    // past max
        {500, 450, 0, 0, 0, 0},         // few spare: kept
        {500, 300, 0, 1, 300, 400},     // many spare: shrunk
    };
    for (const auto& c : cases) {
        uint64_t needed = 0, wanted = 0;
        EXPECT_EQ(ds_tab_plan(&t, c.na, c.n, c.add, &needed, &wanted), c.plan) << c.na << " " << c.n << " " << c.add;
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(wanted, c.wanted);
    }
}

TEST_F(SegmentsTest, ChoosingAWidth)
{
    start();
    struct {
        uint64_t need, nrec;
        int64_t S;
        uint64_t width;
    } cases[] = {
        {100, 20000, 1, 0},         // 10485 records a segment: too few
        {10, 1000, 1, (1048 + 10) / 2},   // room for 1048 bytes a record
        {40, 50000, 2, (41 + 40) / 2},    // 2m / 50000 = 41.9
        {8, 31457, 3, (99 + 8) / 2},      // 100 bytes would give 31455 records
        {2000000, 1, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ds_choose_width(ds.get(), c.need, c.nrec, c.S), c.width) << c.need;
}

// Records that must move for a new variable move to a width with room for
// more, so that variables added one at a time over data that fill their
// segments move the records O(log k) times for k variables, not every few;
// and what the records hold survives the store's other reshapings of them.
class SpareRoomTest : public SegmentsTest {
protected:
    // The values of every variable by name, indexed by the value of the
    // variable id (which numbers the observations as they were first made).
    using snapshot = std::vector<std::pair<std::string, std::vector<double>>>;
    snapshot take() const
    {
        snapshot s;
        const uint32_t id = var_named("id");
        for (uint32_t v = 1; v <= ds->var.K; ++v) {
            std::vector<double> col(ds_N + 1);
            for (uint32_t o = 1; o <= ds_N; ++o) col[static_cast<size_t>(ds_get_num(ds.get(), id, o))] = ds_get_num(ds.get(), v, o);
            s.emplace_back(ds->var.nam.p + static_cast<int64_t>(v - 1) * ds->var.nam.elsize, std::move(col));
        }
        return s;
    }
    ::testing::AssertionResult kept(const snapshot& s) const
    {
        const uint32_t id = var_named("id");
        for (const auto& [name, col] : s) {
            const uint32_t v = var_named(name.c_str());
            if (!v) return ::testing::AssertionFailure() << name << " is gone";
            for (uint32_t o = 1; o <= ds_N; ++o) {
                const double want = col[static_cast<size_t>(ds_get_num(ds.get(), id, o))];
                if (ds_get_num(ds.get(), v, o) != want) return ::testing::AssertionFailure() << name << " obs " << o;
            }
        }
        return ::testing::AssertionSuccess();
    }
    uint32_t var_named(const char* name) const
    {
        for (uint32_t v = 1; v <= ds->var.K; ++v)
            if (strcmp(ds->var.nam.p + static_cast<int64_t>(v - 1) * ds->var.nam.elsize, name) == 0) return v;
        return 0;
    }
    // Every variable but id holds the values the tests make for it.
    ::testing::AssertionResult made_values_kept() const
    {
        for (uint32_t o = 1; o <= ds_N; ++o)
            for (uint32_t v = 2; v <= ds->var.K; ++v)
                if (ds_get_num(ds.get(), v, o) != value_for(ds->var.typ.p[v - 1], v, o))
                    return ::testing::AssertionFailure() << "var " << v << " obs " << o;
        return ::testing::AssertionSuccess();
    }
    // A dataset whose records fill their segments: id and one double over
    // n observations in 1m segments.
    void tight(uint32_t n)
    {
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "id", "%9.0g"), 0);
        add_obs(n);
        for (uint32_t o = 1; o <= n; ++o) ds_set_num(ds.get(), 1, o, o);
        add_var(ST_DOUBLE);
    }
};

TEST_F(SpareRoomTest, VariablesAddedOneAtATimeMoveTheRecordsRarely)
{
    start();
    tight(30000);
    const uint64_t moves0 = ds->hist.repart_wider_s;
    constexpr int k = 60;
    for (int j = 0; j < k; ++j) {
        add_var(j % 3 ? ST_DOUBLE : ST_FLOAT);
        ASSERT_GE(ds->obs.width, ds->obs.lrec);
        if (j % 10 == 9) ASSERT_TRUE(made_values_kept()) << j;
    }
    ASSERT_GT(ds->obs.segtab.S, 8);  // the records fill many segments
    // The room grows to a quarter of the width, at least a double: 16
    // bytes grow past 400 in a dozen moves, where records of the width they
    // need would move at every variable.
    EXPECT_LE(ds->hist.repart_wider_s - moves0, 12u);
    EXPECT_TRUE(map_is_right(ds.get()));

    // Dropping, moving, sorting and compressing keep every value.
    snapshot s = take();
    ASSERT_EQ(ds_drop_var(ds.get(), 7, 0), 0);
    s.erase(s.begin() + 6);
    EXPECT_TRUE(kept(s));
    ds_move_var(ds.get(), ds->var.K, 2, nullptr, 0);
    EXPECT_TRUE(kept(s));
    const int32_t key[] = {4};  // a float of values out of order
    ASSERT_EQ(dm_sort_data_vars(key, 1, 1, static_cast<int32_t>(ds_N), false, DM_SORT_AUTO), 0);
    ASSERT_NE(ds_get_num(ds.get(), 1, 1), 1.0);
    EXPECT_TRUE(kept(s));
    {
        output_capture cap;
        ASSERT_EQ(dm_compress({"id"}, false), 0);
    }
    EXPECT_NE(ds->var.typ.p[var_named("id") - 1], ST_DOUBLE);
    EXPECT_TRUE(kept(s));
    // More variables after all that still find their room.
    const uint64_t moves1 = ds->hist.repart_wider_s;
    for (int j = 0; j < 10; ++j) ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, ("w" + std::to_string(j)).c_str(), "%9.0g"), 0);
    EXPECT_LE(ds->hist.repart_wider_s - moves1, 2u);
    EXPECT_TRUE(kept(s));
    EXPECT_TRUE(map_is_right(ds.get()));
}

// The room is had only within half the memory the store may use: under a
// ceiling that holds the records at the width they need but not with room
// to spare, the variable is still added.
TEST_F(SpareRoomTest, UnderACeilingTheRecordsGetTheWidthTheyNeed)
{
    max_memory_guard guard{0};
    uint64_t roomy = 0;
    for (const uint64_t ceiling_mib : {0, 6}) {  // above what the store holds before the dataset starts
        SCOPED_TRACE(ceiling_mib);
        if (ceiling_mib) max_memory = dsa_mem_used() + ceiling_mib * MiB;
        start();
        tight(100000);
        for (int j = 0; j < 2; ++j) add_var(ST_DOUBLE);  // wide enough to get room
        ds->obs.room_moves = 3;  // records that have grown a few times: the most room
        // Up to the variable that moves the records: five doubles or more, 4m.
        for (const uint64_t wider = ds->hist.repart_wider_s; ds->hist.repart_wider_s == wider;) add_var(ST_DOUBLE);
        if (ceiling_mib) {
            EXPECT_LT(ds->obs.width, roomy);
            EXPECT_LE(dsa_mem_used(), max_memory);
        } else {
            roomy = ds->obs.width;
            EXPECT_GE(roomy, ds->obs.lrec + 8);  // a double more fits
        }
        EXPECT_TRUE(made_values_kept());
        EXPECT_TRUE(map_is_right(ds.get()));
        ds.reset();
        max_memory = 0;
    }
}

// Memory goes back once the room is more than a new variable would get: a
// variable dropped and made again does not move the records twice, while
// dropping most of them gives the memory back.
TEST_F(SpareRoomTest, RoomBeyondWhatANewVariableGetsGoesBack)
{
    start([](dsadf* d) { d->tune.dta.niceness = 10; });  // memory back at once
    tight(30000);
    for (int j = 0; j < 20; ++j) add_var(ST_DOUBLE);
    // Up to the variable that moves the records: the most room they have.
    for (const uint64_t wider = ds->hist.repart_wider_s; ds->hist.repart_wider_s == wider;) add_var(ST_DOUBLE);
    const uint64_t width = ds->obs.width;
    const int64_t S = ds->obs.segtab.S;
    const uint64_t moves = ds->hist.repart_wider_s + ds->hist.repart_longer_s;
    snapshot s = take();
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(ds_drop_var(ds.get(), ds->var.K, 0), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, s.back().first.c_str(), "%9.0g"), 0);
        for (uint32_t o = 1; o <= ds_N; ++o) put_value(ds.get(), ds->var.K, o);
    }
    EXPECT_EQ(ds->obs.width, width);
    EXPECT_EQ(ds->obs.segtab.S, S);
    EXPECT_EQ(ds->hist.repart_wider_s + ds->hist.repart_longer_s, moves);

    uint8_t* mask = ds_drop_open(ds.get(), 0);
    ASSERT_NE(mask, nullptr);
    for (uint32_t v = 3; v <= 18; ++v) mask[v - 1] = 1;
    ASSERT_EQ(ds_drop_flagged(ds.get(), mask, 0), 0);
    ds_drop_close(ds.get(), mask);
    s.erase(s.begin() + 2, s.begin() + 18);
    EXPECT_LT(ds->obs.segtab.S, S);
    EXPECT_LT(ds->obs.width, width);
    EXPECT_TRUE(kept(s));
    EXPECT_TRUE(map_is_right(ds.get()));
}

// Records packed to the width they need (as a dataset read from a file is)
// get little room at their first move, and more at the moves after it.
TEST_F(SpareRoomTest, TheRoomGrowsWithTheMoves)
{
    start();
    tight(30000);
    for (int j = 0; j < 20; ++j) add_var(ST_DOUBLE);
    ASSERT_EQ(ds_repart(ds.get(), ds->obs.lrec), 0);
    ASSERT_EQ(ds_downsize_now(ds.get()), 0);  // and no more segments than that needs
    std::vector<double> spare;  // after each move, as a share of the width in use
    while (spare.size() < 4) {
        const uint64_t wider = ds->hist.repart_wider_s;
        add_var(ST_DOUBLE);
        if (ds->hist.repart_wider_s != wider)
            spare.push_back(static_cast<double>(ds->obs.width - ds->obs.lrec) / static_cast<double>(ds->obs.lrec));
    }
    // A sixteenth at first, then at least an eighth
    // (what the segments added for the variable leave may add to it), and
    // always a double more.
    EXPECT_LT(spare[0], 0.2);
    for (size_t i = 1; i < spare.size(); ++i) EXPECT_GE(spare[i], 0.124) << i;
    EXPECT_GE(ds->obs.width, ds->obs.lrec + 8);
    EXPECT_TRUE(made_values_kept());
    EXPECT_TRUE(map_is_right(ds.get()));
}

}  // namespace
