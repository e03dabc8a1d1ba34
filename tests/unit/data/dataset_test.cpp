/*
 * Takes datasets through creation, start, release, restart and freeing, then checks how single
 * numbers are stored in cells, how sizes are printed and how the sort list is cut. Much of the
 * state under test is global: the current dataset, mirrors such as ds_typ and ds_srt, the segment
 * byte total and the registry count. A test therefore has to leave no dataset current behind it,
 * and memory is checked as a difference from a starting value. A dataset must be started before
 * its mirrors, segments or sort list can be used, while tuning has to be set before the start. The
 * cell tests need no dataset, since they encode into and decode from plain byte buffers.
 */
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// Holds no dataset itself: the tests own theirs through local ds_ptr variables, which are freed
// when the body ends, before TearDown runs.
class DatasetTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body but not TearDown, so one leftover current dataset
    // fails one test and is then cleared for the next.
    void SetUp() override { ASSERT_EQ(ds_current, nullptr) << "a previous test left a current dataset"; }
    void TearDown() override { ds_make_current(nullptr); }
};

TEST_F(DatasetTest, FreshStartedDataset)
{
    // The byte total and the registry count belong to the whole process, so the test compares
    // against their values at entry, not against zero.
    const uint64_t bytes_before = dsa_seg_bytes;
    const int32_t registered = ds_registry.count;
    ds_ptr ds(ds_new(true, false));
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds_current, ds.get());
    EXPECT_EQ(ds->status.state, DS_CREATED);
    // The segment size is already filled in from the tuning at creation, before any segment
    // exists.
    EXPECT_EQ(ds->obs.segment_size, ds->tune.seg.seg_size_suggested);
    ASSERT_EQ(ds_start(ds.get()), 0);
    EXPECT_EQ(ds->status.state, DS_STARTED);
    EXPECT_EQ(ds->var.K, 0u);
    EXPECT_EQ(ds->obs.N_, 0u);
    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(ds_maxvar, 120u);
    EXPECT_EQ(ds_typ, ds->var.typ.p);
    EXPECT_EQ(ds_nam, ds->var.nam.p);
    EXPECT_EQ(ds_srt, ds->var.srt.p);
    // Fatal on purpose, since the next line reads through the pointer. A list whose first entry is
    // 0 is an empty sort list.
    ASSERT_NE(ds_srt, nullptr);
    EXPECT_EQ(ds_srt[0], 0);
    EXPECT_EQ(ds->var.nam.na, 200);  // the vartab init
    EXPECT_EQ(ds->obs.segtab.na, 100);  // the segtab min

    // One 32m segment and the spare; records of the suggested width.
    EXPECT_EQ(ds->obs.segtab.S, 1);
    EXPECT_NE(ds->obs.segtab.seg[0], nullptr);
    EXPECT_NE(ds->obs.spare, nullptr);
    EXPECT_EQ(ds->obs.segment_size, 32 * MiB);
    EXPECT_EQ(ds->obs.width, 4000u);
    // Whole records only: 33554432 / 4000 gives 8388, and the remaining 2432 bytes of the segment
    // hold no record.
    EXPECT_EQ(ds->obs.n_per_S, 32 * MiB / 4000);
    // The spare counts in the total as well as the segment in use, hence 64m and not 32m.
    EXPECT_EQ(dsa_seg_bytes, bytes_before + 64 * MiB);
    EXPECT_EQ(ds_registry.count, registered + 1);
    EXPECT_EQ(ds->fsa.fsa_blocks, 1);
    EXPECT_EQ(ds->fsa.fsa_n_per_S, ds->obs.n_per_S);

    // The history tells the story so far.
    const int32_t events[] = {DSH_HIST_ON, DSH_INIT, DSH_START_BEGINS, DSH_START_OK};
    // Fatal, because the loop reads four ring entries. Sequence numbers start at 1, so slot 0
    // holds number 1.
    ASSERT_EQ(ds->hist.count, 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ds->hist.ring[i].seq, static_cast<uint64_t>(i + 1));
        EXPECT_EQ(ds->hist.ring[i].event, events[i]);
    }

    // Freeing a started, current dataset must undo all three global effects: the current pointer,
    // the segment bytes and the registry entry.
    ds.reset();
    EXPECT_EQ(ds_current, nullptr);
    EXPECT_EQ(dsa_seg_bytes, bytes_before);
    EXPECT_EQ(ds_registry.count, registered);
}

TEST_F(DatasetTest, StartErrors)
{
    EXPECT_EQ(ds_start(nullptr), 9620);
    ds_ptr ds = small_dataset(false);
    ASSERT_EQ(ds_start(ds.get()), 0);
    // A second start is refused with its own code and leaves the running dataset started.
    EXPECT_EQ(ds_start(ds.get()), 9621);
    EXPECT_EQ(ds->status.state, DS_STARTED);
}

TEST_F(DatasetTest, StartReleaseStartAgain)
{
    const uint64_t bytes_before = dsa_seg_bytes;
    ds_ptr ds = small_dataset(true);
    ds_tune_set_u32(ds.get(), &ds->tune.dta.K_max, 300);
    ASSERT_EQ(ds_start(ds.get()), 0);
    EXPECT_EQ(ds_maxvar, 300u);
    // With the ring not yet full, the count is also the index of the next slot to be written, so
    // ring[events] below is the entry that the release adds.
    const uint64_t events = ds->hist.count;

    // Release gives back the storage but keeps the struct, so the same pointer can be tuned and
    // started again; only ds_free ends its life.
    ds_release(ds.get());
    EXPECT_EQ(ds->status.state, DS_CREATED);
    EXPECT_EQ(ds->obs.segtab.S, 0);
    EXPECT_EQ(ds->obs.segtab.seg, nullptr);
    EXPECT_EQ(ds->var.typ.p, nullptr);
    EXPECT_EQ(ds->obs.width, 0u);
    EXPECT_EQ(ds->fsa.fsa, nullptr);
    EXPECT_EQ(dsa_seg_bytes, bytes_before);
    // Still current, mirrors cleared but for maxvar; tuning and history kept.
    EXPECT_EQ(ds_current, ds.get());
    EXPECT_EQ(ds_typ, nullptr);
    EXPECT_EQ(ds_srt, nullptr);
    EXPECT_EQ(ds_maxvar, 300u);
    EXPECT_EQ(ds->tune.dta.K_max, 300u);
    EXPECT_EQ(ds->hist.ring[events].event, DSH_SHUTDOWN);

    ds_release(ds.get());  // a created dataset: nothing happens
    EXPECT_EQ(ds->hist.count, events + 1);

    ASSERT_EQ(ds_start(ds.get()), 0);
    EXPECT_EQ(ds_typ, ds->var.typ.p);
    EXPECT_NE(ds_typ, nullptr);
    EXPECT_EQ(ds->obs.segtab.S, 1);
    // One segment only, as small_dataset turns the spare off.
    EXPECT_EQ(dsa_seg_bytes, bytes_before + MiB);
}

TEST_F(DatasetTest, TuningSettersActOnlyBeforeStart)
{
    ds_ptr ds = small_dataset(false);
    ds_tune_set_u32(ds.get(), &ds->tune.dta.N_max, 1000);
    EXPECT_EQ(ds->tune.dta.N_max, 1000u);
    ASSERT_EQ(ds_start(ds.get()), 0);

    // The setters report nothing when refused: after the start the fields simply keep their
    // values, here the default 120, the 1000 set earlier and the 1m segment size.
    ds_tune_set_u32(ds.get(), &ds->tune.dta.K_max, 5000);
    ds_tune_set_u32(ds.get(), &ds->tune.dta.N_max, 7);
    ds_tune_set_u64(ds.get(), &ds->tune.seg.seg_size_suggested, 8 * MiB);
    EXPECT_EQ(ds->tune.dta.K_max, 120u);
    EXPECT_EQ(ds->tune.dta.N_max, 1000u);
    EXPECT_EQ(ds->tune.seg.seg_size_suggested, MiB);

    // Back in the created state, the dataset takes tuning again.
    ds_release(ds.get());
    ds_tune_set_u32(ds.get(), &ds->tune.dta.K_max, 5000);
    EXPECT_EQ(ds->tune.dta.K_max, 5000u);
}

TEST_F(DatasetTest, NicenessChoosesTheWait)
{
    ds_ptr ds = small_dataset(false);
    // Written straight to the field before the start; after it, a niceness of 10 goes with a wait
    // of 0 seconds.
    ds->tune.dta.niceness = 10;
    ASSERT_EQ(ds_start(ds.get()), 0);
    EXPECT_EQ(ds->tune.dta.waitsecs, 0.0);
}

TEST_F(DatasetTest, MakeCurrentNullClearsMirrorsButMaxvar)
{
    ds_ptr ds = small_dataset(false);
    ds_tune_set_u32(ds.get(), &ds->tune.dta.K_max, 500);
    ASSERT_EQ(ds_start(ds.get()), 0);
    EXPECT_EQ(ds_typ, nullptr);  // started while not current: no mirrors

    // The return value is the dataset that was current before the call: null here, then ds itself
    // twice.
    EXPECT_EQ(ds_make_current(ds.get()), nullptr);
    EXPECT_EQ(ds->status.is_current, 1);
    EXPECT_EQ(ds_typ, ds->var.typ.p);
    EXPECT_EQ(ds_maxvar, 500u);
    EXPECT_EQ(ds_make_current(ds.get()), ds.get());  // already current: no change
    EXPECT_EQ(ds_current, ds.get());

    EXPECT_EQ(ds_make_current(nullptr), ds.get());
    EXPECT_EQ(ds_current, nullptr);
    EXPECT_EQ(ds->status.is_current, 0);
    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(ds_typ, nullptr);
    EXPECT_EQ(ds_nam, nullptr);
    EXPECT_EQ(ds_fmt, nullptr);
    EXPECT_EQ(ds_lbl, nullptr);
    EXPECT_EQ(ds_srt, nullptr);
    // The limit outlives the dataset's turn as current: it stays at the last value, 500, and does
    // not fall back to 120 or 0.
    EXPECT_EQ(ds_maxvar, 500u);
}

TEST_F(DatasetTest, OnlyOneDatasetIsCurrent)
{
    ds_ptr a = small_dataset(true);
    ASSERT_EQ(ds_start(a.get()), 0);
    ds_ptr b = small_dataset(false);
    ASSERT_EQ(ds_start(b.get()), 0);
    // Switching clears the flag of the old dataset and points the mirrors at the new one in a
    // single call; the old dataset stays started.
    EXPECT_EQ(ds_make_current(b.get()), a.get());
    EXPECT_EQ(a->status.is_current, 0);
    EXPECT_EQ(b->status.is_current, 1);
    EXPECT_EQ(ds_typ, b->var.typ.p);

    // A new current dataset takes the place at once, its mirrors when it starts.
    ds_ptr c = small_dataset(true);
    // Creating c as current displaces b without a call to ds_make_current. The mirrors are null
    // until c starts, so ds_typ must not be read in between.
    EXPECT_EQ(ds_current, c.get());
    EXPECT_EQ(b->status.is_current, 0);
    EXPECT_EQ(ds_typ, nullptr);

    b.reset();  // not current: ds_current untouched
    EXPECT_EQ(ds_current, c.get());
    c.reset();
    EXPECT_EQ(ds_current, nullptr);
    ds_free(nullptr);
    ds_delete(nullptr);
}

TEST_F(DatasetTest, RegistryHolds150StartedDatasets)
{
    // Counts what is free now, so that datasets registered elsewhere in the process do not upset
    // the test. With 1m segments and no spare, filling the registry stays affordable.
    const int32_t room = DS_REGISTRY_MAX - ds_registry.count;
    std::vector<ds_ptr> started;
    for (int32_t i = 0; i < room; ++i) {
        started.push_back(small_dataset(false));
        ASSERT_EQ(ds_start(started.back().get()), 0) << i;
    }
    EXPECT_EQ(ds_registry.count, DS_REGISTRY_MAX);

    const uint64_t bytes = dsa_seg_bytes;
    ds_ptr extra = small_dataset(false);
    // A start that finds the registry full must leave nothing behind: the dataset is still only
    // created, has no segment table and adds no bytes, so it can be tried again later.
    EXPECT_EQ(ds_start(extra.get()), 909);
    EXPECT_EQ(extra->status.state, DS_CREATED);
    EXPECT_EQ(extra->obs.segtab.seg, nullptr);
    EXPECT_EQ(dsa_seg_bytes, bytes);

    // Releasing one frees its slot for the next start.
    dsadf* middle = started[static_cast<size_t>(room / 2)].get();
    ds_release(middle);
    EXPECT_EQ(ds_start(extra.get()), 0);
    // The freed slot went to extra, so the registry is full again and the released dataset is
    // refused in its turn.
    EXPECT_EQ(ds_start(middle), 909);
}

TEST_F(DatasetTest, MinMemoryAddsSegmentsAtStart)
{
    const uint64_t bytes_before = dsa_seg_bytes;
    ds_ptr ds = small_dataset(false);
    ds_tune_set_u64(ds.get(), &ds->tune.dta.memory_min, 3 * MiB + 5);
    ASSERT_EQ(ds_start(ds.get()), 0);
    // The segment count is rounded down: 3145733 bytes / 1048576 gives 3, and the 5 bytes over do
    // not add a fourth segment.
    EXPECT_EQ(ds->tune.dta.memory_min_S, 3);
    EXPECT_EQ(ds->obs.segtab.S, 3);
    EXPECT_EQ(dsa_seg_bytes, bytes_before + 3 * MiB);
    ds_release(ds.get());
    EXPECT_EQ(dsa_seg_bytes, bytes_before);
}

TEST_F(DatasetTest, SetNoisyReturnsThePreviousFlagAndRecordsIt)
{
    ds_ptr ds = small_dataset(false);
    EXPECT_FALSE(ds_set_noisy(ds.get(), true));
    EXPECT_TRUE(ds_set_noisy(ds.get(), false));
    // next is the slot to be written next, so the latest entry sits just before it. Adding the
    // ring size first keeps the index valid when next is 0: (0 + 200 - 1) % 200 is 199.
    const sys_hist_tab_df& last = ds->hist.ring[(ds->hist.next + DS_HIST_RING - 1) % DS_HIST_RING];
    EXPECT_EQ(last.event, DSH_NOISY);
    EXPECT_EQ(last.value, 0u);
}

TEST_F(DatasetTest, HistoryRingKeepsTheLast200Events)
{
    ds_ptr ds = small_dataset(false);  // hist_on and init already recorded
    for (int i = 0; i < 248; ++i) ds_hist_add(ds.get(), DSH_ADJ_S, static_cast<uint64_t>(i));
    EXPECT_EQ(ds->hist.count, 250u);
    // 2 + 248 events make 250, of which the ring keeps numbers 51 to 250. The slot due to be
    // overwritten is therefore the oldest: slot 250 % 200 = 50 holds number 51.
    EXPECT_EQ(ds->hist.ring[ds->hist.next].seq, 51u);  // the oldest entry
    ds_hist_reset(ds.get());
    EXPECT_EQ(ds->hist.count, 2u);
    // Slot 2 held event 203 before the reset, so a 0 here shows that old entries are wiped and not
    // merely left uncounted.
    EXPECT_EQ(ds->hist.ring[2].event, 0);
}

TEST_F(DatasetTest, AuxiliaryDatasets)
{
    output_capture cap;
    int32_t rc = -1;
    // With no dataset current, a kmax of -3 falls back to 120, and a size of 0 leaves the default
    // segment size to be divided by the fourth argument.
    dsadf* aux = ds_new_aux(&rc, -3, 0, 8, "test");
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(aux->status.state, DS_STARTED);
    EXPECT_EQ(aux->status.is_current, 0);
    EXPECT_EQ(aux->tune.dta.K_max, 120u);
    EXPECT_EQ(aux->tune.seg.seg_size_suggested, 4 * MiB);  // 32m / 8
    ds_free(aux);

    // kmax -3 follows the current dataset; the size stays within the current one's.
    ds_ptr cur = small_dataset(true);
    ds_tune_set_u32(cur.get(), &cur->tune.dta.K_max, 700);
    ASSERT_EQ(ds_start(cur.get()), 0);
    aux = ds_new_aux(&rc, -3, 16 * MiB, 0, "test");
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(aux->tune.dta.K_max, 700u);
    // The 16m asked for is brought down to the 1m segments of the current dataset.
    EXPECT_EQ(aux->tune.seg.seg_size_suggested, MiB);
    EXPECT_EQ(ds_current, cur.get());
    ds_free(aux);

    // Unlike -3, a kmax of -2 gives 120 even though the current dataset allows 700.
    aux = ds_new_aux(&rc, -2, 0, 0, "test");
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(aux->tune.dta.K_max, 120u);
    ds_free(aux);

    cap.clear();
    // An explicit limit that is out of range gives a null pointer, a code in rc and a message; the
    // capture is cleared first so that the text found comes from this call.
    EXPECT_EQ(ds_new_aux(&rc, 50, 0, 0, "the file"), nullptr);
    EXPECT_EQ(rc, 198);
    EXPECT_NE(cap.text().find("maxvar out of range"), std::string::npos) << cap.text();
}

// A fixed string type is its own width, from 1 to 2045, and type 0 still takes one byte. Each _1MV
// type shares the width of its plain type and maps back to it; the other types are their own base.
TEST(DatasetTypes, WidthsAndBaseTypes)
{
    struct {
        uint16_t type;
        int width;
        uint16_t base;
    } cases[] = {
        {0, 1, 0},
        {1, 1, 1},
        {2045, 2045, 2045},
        {ST_STRL, 8, ST_STRL},
        {ST_STRL_FILEREF, 8, ST_STRL_FILEREF},
        {ST_DOUBLE, 8, ST_DOUBLE},
        {ST_FLOAT, 4, ST_FLOAT},
        {ST_LONG, 4, ST_LONG},
        {ST_INT, 2, ST_INT},
        {ST_BYTE, 1, ST_BYTE},
        {ST_DOUBLE_1MV, 8, ST_DOUBLE},
        {ST_FLOAT_1MV, 4, ST_FLOAT},
        {ST_LONG_1MV, 4, ST_LONG},
        {ST_INT_1MV, 2, ST_INT},
        {ST_BYTE_1MV, 1, ST_BYTE},
    };
    for (auto& k : cases) {
        EXPECT_EQ(ds_type_width(k.type), k.width) << k.type;
        EXPECT_EQ(ds_base_type(k.type), k.base) << k.type;
    }
}

TEST(DatasetConstants, BuiltFromTheirTexts)
{
    // Compared by bit pattern, as the letter of a missing value lives in its bits.
    EXPECT_TRUE(same_bits(ds_consts.mv, MV_SYS));
    EXPECT_TRUE(same_bits(ds_consts.mv_z, MV_Z));
    EXPECT_EQ(ds_consts.dbl_max, 8.988465674311579e307);
    // The largest float below 2^127, which is where missing floats begin: its bits are 0x7effffff,
    // and 0x7f000000 is already the plain missing value.
    EXPECT_EQ(ds_consts.flt_max, 1.7014117331926443e38);
    EXPECT_EQ(std::bit_cast<uint32_t>(ds_consts.flt_mv_thresh), DS_FLOAT_MV_BITS);
    EXPECT_EQ(ds_consts.dbl_1mv_thresh, std::ldexp(1.0, 1023));
}

// One numeric conversion: the value stored (read back raw by type) and the
// value decoded from it.
struct cell_case {
    uint16_t type;
    double in;
    int64_t raw;  // the integer code, or the bits of a float
    double out;
};

// Found by GoogleTest through argument lookup, so it must stay in the namespace of cell_case;
// without it a failing row would be shown as raw bytes.
void PrintTo(const cell_case& k, std::ostream* os)
{
    *os << "type " << k.type << ", in " << k.in << ", raw " << k.raw << ", out " << k.out;
}

// Reads a cell without the decoder, so that the encoder is checked on its own. The copies go
// through memcpy because a cell may lie at an odd address, and the _1MV types are stored like
// their plain ones.
int64_t raw_of(uint16_t type, const unsigned char* cell)
{
    switch (type) {
    case ST_BYTE:
    // The signed cast makes the stored byte 0x81 read as -127, not 129.
    case ST_BYTE_1MV: return static_cast<int8_t>(cell[0]);
    case ST_INT:
    case ST_INT_1MV: {
        int16_t v;
        memcpy(&v, cell, 2);
        return v;
    }
    case ST_LONG:
    case ST_LONG_1MV: {
        int32_t v;
        memcpy(&v, cell, 4);
        return v;
    }
    case ST_FLOAT:
    case ST_FLOAT_1MV: {
        // Unsigned, so that widening to 64 bits adds no sign bits and the result can be compared
        // with the hex codes in the table.
        uint32_t v;
        memcpy(&v, cell, 4);
        return v;
    }
    // Takes the doubles, and also any type not listed above, for which it reads 8 bytes.
    default: {
        uint64_t v;
        memcpy(&v, cell, 8);
        return static_cast<int64_t>(v);
    }
    }
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// The argument is the place of the letter, so 1 gives .a and 26 gives .z. These constants stand
// above cell_cases because the table is built from them.
const double A = mv_ext(1), B = mv_ext(2), C = mv_ext(3), Z = mv_ext(26);
// A missing value whose letter byte is past .z.
const double BEYOND_Z = std::bit_cast<double>(MV_BITS + (40ULL << 40));

int64_t dbits(double x) { return std::bit_cast<int64_t>(x); }

// Fractions are cut toward zero, and a plain type's letter adds its place to the code of the plain
// missing value: .c in an int is 32741 + 3 = 32744, and in a float each letter adds 2048. A number
// out of range must become plain missing, not a letter: 127 in a byte is stored as 101, although
// code 127 means .z. ST_FLOAT_1MV has a narrower range than ST_FLOAT, with 1e38 going missing and
// 1e-37 becoming 0. ST_DOUBLE_1MV keeps the letter in storage and drops it only on decoding.
const cell_case cell_cases[] = {
    // byte: 100 .. -127; . is 101, .a .. .z are 102 .. 127
    {ST_BYTE, 100, 100, 100},
    {ST_BYTE, 101, 101, MV_SYS},
    {ST_BYTE, 127, 101, MV_SYS},
    {ST_BYTE, -127, -127, -127},
    {ST_BYTE, -128, 101, MV_SYS},
    {ST_BYTE, 100.9, 100, 100},
    {ST_BYTE, -127.9, -127, -127},
    {ST_BYTE, -0.7, 0, 0},
    {ST_BYTE, MV_SYS, 101, MV_SYS},
    {ST_BYTE, A, 102, A},
    {ST_BYTE, Z, 127, Z},
    {ST_BYTE, BEYOND_Z, 101, MV_SYS},
    {ST_BYTE, NaN, 101, MV_SYS},
    {ST_BYTE, Inf, 101, MV_SYS},
    {ST_BYTE, -Inf, 101, MV_SYS},
    {ST_BYTE, -MV_SYS, 101, MV_SYS},
    // int: 32740 .. -32767; . is 32741
    {ST_INT, 32740, 32740, 32740},
    {ST_INT, 32741, 32741, MV_SYS},
    {ST_INT, 32767.5, 32741, MV_SYS},
    {ST_INT, -32767, -32767, -32767},
    {ST_INT, -32768, 32741, MV_SYS},
    {ST_INT, 40000, 32741, MV_SYS},
    {ST_INT, C, 32744, C},
    {ST_INT, Z, 32767, Z},
    // long: 2147483620 .. -2147483647; . is 2147483621
    {ST_LONG, 2147483620, 2147483620, 2147483620},
    {ST_LONG, 2147483621, 2147483621, MV_SYS},
    {ST_LONG, 2147483647.9, 2147483621, MV_SYS},
    {ST_LONG, -2147483647, -2147483647, -2147483647},
    {ST_LONG, -2147483648.0, 2147483621, MV_SYS},
    {ST_LONG, 3e9, 2147483621, MV_SYS},
    {ST_LONG, -1234.99, -1234, -1234},
    {ST_LONG, B, 2147483623, B},
    {ST_LONG, Z, 2147483647, Z},
    // float: . is 2^127, the letters in the fraction
    {ST_FLOAT, 1.5, 0x3fc00000, 1.5},
    {ST_FLOAT, 1.7014117331926443e38, 0x7effffff, 1.7014117331926443e38},
    {ST_FLOAT, 3e38, 0x7f000000, MV_SYS},
    {ST_FLOAT, -3e38, 0x7f000000, MV_SYS},
    {ST_FLOAT, Inf, 0x7f000000, MV_SYS},
    {ST_FLOAT, NaN, 0x7f000000, MV_SYS},
    {ST_FLOAT, 1e-40, 0, 0},
    {ST_FLOAT, MV_SYS, 0x7f000000, MV_SYS},
    {ST_FLOAT, A, 0x7f000800, A},
    {ST_FLOAT, Z, 0x7f000000 + 26 * 2048, Z},
    {ST_FLOAT, 0.1, 0x3dcccccd, static_cast<double>(0.1f)},
    // double: stored as is
    {ST_DOUBLE, -2.25, dbits(-2.25), -2.25},
    {ST_DOUBLE, MV_MAX_DOUBLE, dbits(MV_MAX_DOUBLE), MV_MAX_DOUBLE},
    {ST_DOUBLE, B, dbits(B), B},
    // single-missing types: one code for every missing value
    {ST_BYTE_1MV, 120, 120, 120},
    {ST_BYTE_1MV, 127, 127, MV_SYS},
    {ST_BYTE_1MV, 200, 127, MV_SYS},
    {ST_BYTE_1MV, A, 127, MV_SYS},
    {ST_INT_1MV, 32750, 32750, 32750},
    {ST_INT_1MV, 32767, 32767, MV_SYS},
    {ST_INT_1MV, -40000, 32767, MV_SYS},
    {ST_LONG_1MV, 2147483646, 2147483646, 2147483646},
    {ST_LONG_1MV, MV_SYS, 2147483647, MV_SYS},
    {ST_FLOAT_1MV, 1e30, std::bit_cast<uint32_t>(1e30f), static_cast<double>(1e30f)},
    {ST_FLOAT_1MV, 1e38, 0x7f000000, MV_SYS},
    {ST_FLOAT_1MV, 1e-37, 0, 0},
    {ST_DOUBLE_1MV, 1.0, dbits(1.0), 1.0},
    {ST_DOUBLE_1MV, A, dbits(A), MV_SYS},
};

class CellConversion : public ::testing::TestWithParam<cell_case> {};

TEST_P(CellConversion, EncodesAndDecodes)
{
    const cell_case& k = GetParam();
    // An odd address: cells are not aligned inside records.
    unsigned char record[16];
    // The fill pattern makes stray writes visible: the widest cell covers bytes 3 to 10, which
    // leaves three guard bytes before it and five after.
    memset(record, 0xAA, sizeof record);
    unsigned char* cell = record + 3;
    ds_cell_encode_num(k.type, k.in, cell);
    EXPECT_EQ(raw_of(k.type, cell), k.raw) << "type " << k.type << " in " << k.in;
    double out = ds_cell_decode_num(k.type, cell);
    // Bits and not ==, so that -0.7 in a byte must come back as +0 and not -0.
    EXPECT_TRUE(same_bits(out, k.out)) << "type " << k.type << " in " << k.in << " out " << out;
    // Nothing beyond the cell's width is touched.
    const int w = ds_type_width(k.type);
    for (int i = 0; i < 16; ++i) {
        if (i < 3 || i >= 3 + w) {
            EXPECT_EQ(record[i], 0xAA) << i;
        }
    }
}

// Each table row becomes a test of its own under Table/CellConversion, so a filter of
// CellConversion.* picks up only the plain tests below.
INSTANTIATE_TEST_SUITE_P(Table, CellConversion, ::testing::ValuesIn(cell_cases));

TEST(CellConversion, StringTypesHoldNoNumbers)
{
    // The buffer is 8 bytes even for type 2045, so neither call may go by the type's width.
    // Encoding leaves the cell untouched and decoding gives plain missing.
    for (uint16_t type : {uint16_t{0}, uint16_t{5}, uint16_t{2045}, uint16_t{ST_STRL}, uint16_t{ST_STRL_FILEREF}}) {
        unsigned char cell[8] = {'a', 'b', 'c', 0, 1, 2, 3, 4};
        unsigned char before[8];
        memcpy(before, cell, 8);
        ds_cell_encode_num(type, 42.0, cell);
        EXPECT_EQ(memcmp(cell, before, 8), 0) << type;
        EXPECT_TRUE(same_bits(ds_cell_decode_num(type, cell), MV_SYS)) << type;
    }
}

TEST(CellConversion, FloatMissingCodesReadFromStorage)
{
    // Float cells written by others: any float at or above 2^127 or NaN is
    // missing, and its fraction gives the letter.
    struct {
        uint32_t bits;
        double out;
    } cases[] = {{0x7f000000u + 2048, A}, {0x7f800000u, MV_SYS}, {0x7f000000u + 5 * 2048, mv_ext(5)}};
    // 0x7f800000 is infinity, whose fraction is zero, so it reads as plain missing; 5 * 2048 above
    // the base reads as the fifth letter.
    for (auto& k : cases) {
        unsigned char cell[4];
        memcpy(cell, &k.bits, 4);
        EXPECT_TRUE(same_bits(ds_cell_decode_num(ST_FLOAT, cell), k.out)) << std::hex << k.bits;
    }
    // The bytes are in little-endian order and form 0x7fc00001. Only missingness is checked here,
    // not which letter comes out.
    EXPECT_TRUE(mv_is_missing(ds_cell_decode_num(ST_FLOAT, "\x01\x00\xc0\x7f")));  // a NaN
}

TEST(DatasetSizeText, Notation)
{
    struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0"},           {1536, "1536"},       {2048, "2k"},
                 {1048576, "1m"},    {1049600, "1025k"},   {2147483648ULL, "2g"},
                 {3221225472ULL, "3g"}, {34359738368ULL, "32g"}, {1023, "1023"}};
    // The unit is the largest one that divides the size exactly: 1049600 is 1025 * 1024 and prints
    // as 1025k, while 1536 is no whole number of k and stays in bytes.
    for (auto& k : cases) {
        char buf[32];
        EXPECT_STREQ(ds_size_text(buf, k.bytes), k.text) << k.bytes;
    }
}

// Keeps a started current dataset for the whole test, since ds_srt is null without one. The
// inherited TearDown first makes it not current; the member then frees it when the fixture is
// destroyed.
class SortList : public DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        ds = small_dataset(true);
        ASSERT_EQ(ds_start(ds.get()), 0);
    }
    // Writes straight into the dataset's own list through the mirror and adds the ending 0, so
    // variable numbers start at 1. Nothing is grown here, so the list has to fit the space that
    // the start set up.
    void set_list(std::vector<int16_t> vars)
    {
        vars.push_back(0);
        memcpy(ds_srt, vars.data(), vars.size() * sizeof(int16_t));
    }
    std::vector<int16_t> list() const
    {
        std::vector<int16_t> out;
        for (int i = 0; ds_srt[i]; ++i) out.push_back(ds_srt[i]);
        return out;
    }
    ds_ptr ds;
};

TEST_F(SortList, PositionForgetAndCut)
{
    set_list({3, 5, 2, 4});
    // Positions count from 0, so 0 means first in the sort order and only -1 means not in it.
    EXPECT_EQ(ds_sort_position(3), 0);
    EXPECT_EQ(ds_sort_position(2), 2);
    EXPECT_EQ(ds_sort_position(1), -1);

    const int32_t changed[] = {4, 2};
    // The changed variables are given in a different order from the list, 4 before 2; what is left
    // is the leading part that they do not touch.
    ds_sort_forget_vars(2, changed);
    EXPECT_EQ(list(), (std::vector<int16_t>{3, 5}));
    EXPECT_EQ(ds_sort_position(4), -1);  // the search stops at the ending 0

    set_list({3, 5, 2});
    // The argument is how many leading variables stay, so 1 keeps just variable 3.
    ds_sort_cut(1);
    EXPECT_EQ(list(), (std::vector<int16_t>{3}));
    set_list({3, 5, 2});
    ds_sort_cut(static_cast<int64_t>(ds->tune.dta.K_max));  // _byobs' "nothing changed"
    ds_sort_cut(-1);
    EXPECT_EQ(list(), (std::vector<int16_t>{3, 5, 2}));
    // Zero is a real cut that empties the list, unlike the -1 above, which leaves it alone.
    ds_sort_cut(0);
    EXPECT_TRUE(list().empty());
}

}  // namespace
