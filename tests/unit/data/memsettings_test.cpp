#include "data/memsettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// No dataset until a test starts one, and no memory ceiling until a test
// sets one.
class MemSettings : public DataTest {
protected:
    // A noisy current dataset with the given segment size; tune may change
    // the tuning before the start.
    int32_t start(uint64_t segsize, bool preallocate = true, const std::function<void(dsadf*)>& tune = nullptr)
    {
        ds = new_dataset(true, true, segsize);
        ds->tune.seg.preallocate = preallocate ? 1 : 0;
        if (tune) tune(ds.get());
        return ds_start(ds.get());
    }

    std::string printed()
    {
        std::string t = flat(cap.text());
        cap.clear();
        return t;
    }

    max_memory_guard ceiling{0};
    output_capture cap;
};

// The ceiling and the floor on a live dataset without data.
TEST_F(MemSettings, MemoryLimits)
{
    struct step {
        const char* what;
        bool preallocate;
        int32_t (*set)(dsadf*, uint64_t);
        uint64_t bytes;
        int32_t rc;
        const char* message;  // part of what is printed; null: nothing
        int32_t min_S, max_S;
        int64_t S;
    };
    const uint64_t seg = 32 * MiB;
    const step steps[] = {
        {"max = one segment with a spare", true, ds_set_max_memory, seg, 198,
         "max_memory >= 2*segmentsize required Orvel allocates memory", 1, 0, 1},
        {"max = two segments", true, ds_set_max_memory, 2 * seg, 0, nullptr, 1, 1, 1},
        {"min above max", true, ds_set_min_memory, 3 * seg, 198,
         "min_memory <= max_memory required min_memory and max_memory are limits you can set; see help memory. The "
         "defaults are 0 and . (missing value), meaning zero and as much memory as the operating system will supply. "
         "The current values are 0 and 64m.",
         1, 1, 1},
        {"max cleared", true, ds_set_max_memory, 0, 0, nullptr, 1, 0, 1},
        {"min of two segments adds one", true, ds_set_min_memory, 64 * MiB, 0, nullptr, 2, 0, 2},
        {"min cleared gives it back", true, ds_set_min_memory, 0, 0, nullptr, 1, 0, 1},
        {"too many segments", true, ds_set_min_memory, 51201 * seg, 198,
         "min_memory/segmentsize <= 51200 required", 1, 0, 1},
        {"max = one segment without a spare", false, ds_set_max_memory, seg, 0, nullptr, 1, 1, 1},
        {"max below a segment without a spare", false, ds_set_max_memory, seg - 1, 198,
         "max_memory >= segmentsize required", 1, 1, 1},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!ds || ds->tune.seg.preallocate != (s.preallocate ? 1 : 0)) {
            max_memory = 0;
            ASSERT_EQ(start(seg, s.preallocate), 0);
        }
        cap.clear();
        EXPECT_EQ(s.set(ds.get(), s.bytes), s.rc);
        const std::string shown = printed();
        if (s.message)
            EXPECT_NE(shown.find(s.message), std::string::npos) << shown;
        else
            EXPECT_EQ(shown, "");
        EXPECT_EQ(ds->tune.dta.memory_min_S, s.min_S);
        EXPECT_EQ(ds->tune.dta.memory_max_S, s.max_S);
        EXPECT_EQ(ds->obs.segtab.S, s.S);
    }
    EXPECT_EQ(ds_get_max_memory(ds.get()), seg);  // the refused ceiling left the one before
    EXPECT_EQ(ds_get_min_memory(ds.get()), 0u);
}

TEST_F(MemSettings, LimitsRecordedAndReported)
{
    ASSERT_EQ(start(MiB), 0);
    ASSERT_EQ(ds_set_max_memory(ds.get(), 8 * MiB), 0);
    EXPECT_EQ(max_memory, 8 * MiB);
    EXPECT_EQ(ds->tune.dta.memory_max_S, 7);
    ASSERT_EQ(ds_set_min_memory(ds.get(), 3 * MiB), 0);
    EXPECT_EQ(ds->obs.segtab.S, 3);
    EXPECT_EQ(ds_get_min_memory(ds.get()), 3 * MiB);
    const dsahistorydf& h = ds->hist;
    const sys_hist_tab_df& last = h.ring[(h.next + DS_HIST_RING - 1) % DS_HIST_RING];
    EXPECT_EQ(last.event, DSH_MIN_MEMORY);
    EXPECT_EQ(last.value, 3 * MiB);

    // A quiet dataset refuses without a word.
    ds_set_noisy(ds.get(), false);
    cap.clear();
    EXPECT_EQ(ds_set_max_memory(ds.get(), 2 * MiB), 198);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(max_memory, 8 * MiB);
}

TEST_F(MemSettings, SettersRefuseWithData)
{
    ASSERT_EQ(start(MiB), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "x", "%8.0g"), 0);
    cap.clear();
    EXPECT_EQ(ds_set_min_memory(ds.get(), 2 * MiB), 4);
    EXPECT_EQ(ds_set_max_memory(ds.get(), 4 * MiB), 4);
    EXPECT_EQ(ds_set_segmentsize(ds.get(), 2 * MiB), 4);
    EXPECT_NE(printed().find("no; data in memory would be lost"), std::string::npos);
    EXPECT_EQ(ds->var.K, 1u);
    EXPECT_EQ(ds->tune.dta.memory_min, 0u);
    EXPECT_EQ(max_memory, 0u);
}

TEST_F(MemSettings, Niceness)
{
    ASSERT_EQ(start(MiB), 0);
    struct {
        int64_t n;
        int32_t rc;
        double waitsecs;
    } cases[] = {{11, 198, 60}, {-1, 198, 60}, {10, 0, 0}, {0, 0, 1800}, {7, 0, 1}};
    for (const auto& c : cases) {
        ds->down.pending = 1;
        cap.clear();
        EXPECT_EQ(ds_set_niceness(ds.get(), c.n), c.rc) << c.n;
        EXPECT_EQ(ds->tune.dta.waitsecs, c.waitsecs) << c.n;
        const std::string shown = printed();
        if (c.rc) {
            EXPECT_EQ(shown, "niceness out of range niceness must be between 0 and 10 ") << c.n;
            EXPECT_EQ(ds->down.pending, 1) << c.n;
        } else {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(ds->tune.dta.niceness, c.n);
            EXPECT_EQ(ds->down.pending, 0) << "a pending downsize is cancelled";
            const sys_hist_tab_df& last = ds->hist.ring[(ds->hist.next + DS_HIST_RING - 1) % DS_HIST_RING];
            EXPECT_EQ(last.event, DSH_NICENESS);
            EXPECT_EQ(last.value, static_cast<uint64_t>(c.n));
        }
    }
}

TEST_F(MemSettings, Maxvar)
{
    ASSERT_EQ(start(MiB, true, [](dsadf* d) { d->tune.dta.K_max = 200; }), 0);
    for (int i = 1; i <= 130; ++i) {
        char name[16];
        snprintf(name, sizeof name, "v%d", i);
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, name, "%8.0g"), 0);
    }
    cap.clear();
    EXPECT_EQ(ds_set_maxvar(ds.get(), 125), 198);
    EXPECT_EQ(printed(), "set maxvar out of range 130 variables already exist. ");
    EXPECT_EQ(ds_set_maxvar(ds.get(), 40000), 198);
    EXPECT_EQ(printed(), "set maxvar out of range maxvar must be between 120 and 32767 ");
    EXPECT_EQ(ds->tune.dta.K_max, 200u);
    EXPECT_EQ(ds_set_maxvar(ds.get(), 130), 0);
    EXPECT_EQ(ds->tune.dta.K_max, 130u);
    EXPECT_EQ(ds_maxvar, 130u);
    EXPECT_EQ(printed(), "");
}

// Each broken tuning fails the start with its line.
TEST_F(MemSettings, TuningChecks)
{
    struct {
        const char* line;
        void (*tune)(dsadf*);
    } cases[] = {
        {"pfull_up_trigger >= pfull_up_target required",
         [](dsadf* d) {
             d->tune.dta.up_target = 95;
             d->tune.dta.up_trigger = 90;
         }},
        {"120 <= K_max <= 32767 required", [](dsadf* d) { d->tune.dta.K_max = 119; }},
        {"_N_max < 2,147,483,621 required", [](dsadf* d) { d->tune.dta.N_max = 2147483622u; }},
        {"pfull_dn_trigger <= pfull_up_target required", [](dsadf* d) { d->tune.dta.dn_target = 86; }},
        {"0 <= niceness <= 10 required", [](dsadf* d) { d->tune.dta.niceness = 11; }},
        {"0 <= vartab_min <= vartab_max required", [](dsadf* d) { d->tune.vartab.min = 0; }},
        {"vartab_min <= vartab_init <= vartab_max required", [](dsadf* d) { d->tune.vartab.init = 10; }},
        {"1 <= segtab_incr_amt <= segtab_max-segtab-min) required", [](dsadf* d) { d->tune.segtab.incr_amt = 0; }},
        {"segtab_decr_threshold > 1 required", [](dsadf* d) { d->tune.segtab.decr_thresh = 0; }},
        {"segsize_min >= width_max required", [](dsadf* d) { d->tune.wid.width_max = 2 * MiB; }},
        {"width_free_big < width_max required", [](dsadf* d) { d->tune.wid.free_big = 2 * MiB; }},
        {"width_max >= 800 required",
         [](dsadf* d) {
             d->tune.wid.width_max = 700;
             d->tune.wid.free_big = 100;
         }},
        {"segmentsize >= 1m required", [](dsadf* d) { d->tune.seg.seg_size_suggested = MiB / 2; }},
    };
    for (const auto& c : cases) {
        cap.clear();
        EXPECT_EQ(start(MiB, true, c.tune), 198) << c.line;
        EXPECT_EQ(printed(), std::string(c.line) + " ");
        EXPECT_EQ(ds->status.state, DS_CREATED);
    }
    ds.reset(ds_new(true, false));
    ds->tune.dta.K_max = 1;
    cap.clear();
    EXPECT_EQ(ds_start(ds.get()), 198);
    EXPECT_EQ(cap.text(), "") << "a quiet dataset";
}

TEST_F(MemSettings, CheckMemoryCounts)
{
    ASSERT_EQ(start(MiB), 0);
    ds_set_noisy(ds.get(), false);
    struct {
        uint64_t min, max, seg;
        int32_t rc, min_S, max_S;
    } cases[] = {
        {0, 0, 32 * MiB, 0, 1, 0},
        {64 * MiB, 0, 32 * MiB, 0, 2, 0},
        {16 * MiB, 0, 32 * MiB, 0, 1, 0},
        {0, 64 * MiB, 32 * MiB, 0, 1, 1},
        {0, 100000 * MiB, MiB, 0, 1, 51200},
        {0, 0, MiB - 1, 198, -1, -1},
        {0, 0, 32768 * MiB + 1, 198, -1, -1},
        {0, 0, 32768 * MiB, 0, 1, 0},
    };
    for (const auto& c : cases) {
        int32_t min_S = -1, max_S = -1;
        EXPECT_EQ(ds_check_memory(ds.get(), &min_S, &max_S, c.min, c.max, c.seg), c.rc) << c.seg;
        EXPECT_EQ(min_S, c.min_S) << c.min;
        EXPECT_EQ(max_S, c.max_S) << c.max;
    }
}

TEST_F(MemSettings, SegmentSize)
{
    ASSERT_EQ(start(MiB), 0);
    cap.clear();
    EXPECT_EQ(ds_set_segmentsize(ds.get(), 4 * MiB), 0);
    EXPECT_EQ(ds->status.state, DS_STARTED);
    EXPECT_EQ(ds->obs.segment_size, 4 * MiB);
    EXPECT_EQ(ds->status.noisy, 1);
    EXPECT_EQ(ds_current, ds.get());
    EXPECT_EQ(printed(), "");

    EXPECT_EQ(ds_set_segmentsize(ds.get(), 3 * 1024 * MiB + 1), 198);
    EXPECT_EQ(printed(), "set segmentsize > 3g not allowed ");
    EXPECT_EQ(ds_set_segmentsize(ds.get(), MiB / 2), 198);
    EXPECT_EQ(printed(),
              "segmentsize >= 1m required Orvel allocates memory for storing your data in units of segmentsize; see "
              "help memory. You just attempted to set segmentsize to 512k. This version of Orvel requires that "
              "segmentsize be between 1m and 32g, inclusive. The current value of segmentsize is 4m and the "
              "recommended value is 4m. ");
    EXPECT_EQ(ds->obs.segment_size, 4 * MiB);
}

}  // namespace
