// The data and strL sections: how shared long strings are written once and
// read back shared, the filtered and random-access readers, the other byte
// order, and damaged or hostile strL sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/binfile.h"
#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/memsettings.h"
#include "data/segments.h"
#include "data/strl.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"
#include "fileio/dta_build.h"
#include "fileio/dta_bytes.h"
#include "fileio/dta_engine.h"
#include "fileio/fileio_fixture.h"

using namespace dta_build;
using dta_test::le_at;
using dta_test::slurp;

namespace {

void put_le(std::string& bytes, size_t at, uint64_t v, int n)
{
    for (int k = 0; k < n; ++k) bytes[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
}

void reverse_at(std::string& bytes, size_t at, size_t n)
{
    for (size_t i = 0; i < n / 2; ++i) std::swap(bytes[at + i], bytes[at + n - 1 - i]);
}

class DtaData : public FileIoTest {
protected:
    std::string path(const char* name) { return temp_path(name); }
    // What the last calls printed, and a fresh start for the next.
    std::string printed()
    {
        std::string text = capture_->text();
        capture_->clear();
        return text;
    }
    // The loads of the tests: the whole file, a range, some variables.
    enum form { WHOLE, RANGE, SOME };
    int32_t load(const std::string& f, form how, dta_engine::obs range, std::vector<int32_t> vars = {})
    {
        dta_engine::vars chosen{std::move(vars)};
        return dta_engine::load(f, how == SOME ? &chosen : nullptr, how == RANGE ? &range : nullptr);
    }

    // z1 strL, x double, z2 strL; three observations:
    //   (1,1) and (3,1) share "shared" (set in z2 first, so the later
    //   variable's cell is the string's first holder in memory);
    //   (1,2) empty; (3,2) five binary bytes; (1,3) shares (3,2);
    //   (3,3) the text "abcde".
    void build_shared()
    {
        add_var(ST_STRL, "z1");
        add_var(ST_DOUBLE, "x");
        add_var(ST_STRL, "z2");
        add_obs(3);
        for (uint32_t o = 1; o <= 3; ++o) ds_set_num(ds_current, 2, o, o * 1.5);
        set_strl(3, 1, "shared");
        share_strl(1, 1, 3, 1);
        set_strl(3, 2, std::string("\x01\x02\x00\x03\x04", 5), true);
        share_strl(1, 3, 3, 2);
        set_strl(3, 3, "abcde");
    }

    // z strL, x double; N observations, z = "s<o>" except where shares
    // lists (obs, source obs) pairs.
    void build_chain(uint32_t N, std::vector<std::pair<uint32_t, uint32_t>> shares)
    {
        add_var(ST_STRL, "z");
        add_var(ST_DOUBLE, "x");
        add_obs(N);
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds_current, 2, o, o);
            set_strl(1, o, "s" + std::to_string(o));
        }
        for (auto [o, src] : shares) share_strl(1, o, 1, src);
    }
};

// ---- Writing ---------------------------------------------------------------------------

TEST_F(DtaData, WriterStoresEachSharedStringOnceUnderItsFirstCell)
{
    for (int release : {117, 118}) {
        SCOPED_TRACE(release);
        dm_clear_data(true);
        build_shared();
        const std::string file_name = path("shared.dta");
        ASSERT_EQ(dta_engine::save_release(file_name, release), 0) << printed();
        const std::string f = slurp(file_name);

        // The references in the records (width 8 + 8 + 8).
        auto ref = [&](uint32_t v, uint32_t o) {
            const size_t at = data_start(f) + (o - 1) * 24 + (v == 1 ? 0 : 16);
            if (release >= 118) {
                EXPECT_EQ(le_at(f, at + 6, 2), 0u);
                return std::make_pair(le_at(f, at, 2), le_at(f, at + 2, 4));
            }
            return std::make_pair(le_at(f, at, 4), le_at(f, at + 4, 4));
        };
        using P = std::pair<uint64_t, uint64_t>;
        EXPECT_EQ(ref(1, 1), P(1, 1));  // the earlier cell of the observation owns it
        EXPECT_EQ(ref(3, 1), P(1, 1));
        EXPECT_EQ(ref(1, 2), P(0, 0));  // empty: no block
        EXPECT_EQ(ref(3, 2), P(3, 2));
        EXPECT_EQ(ref(1, 3), P(3, 2));  // refers back, never forward
        EXPECT_EQ(ref(3, 3), P(3, 3));

        // The blocks, in owner order, each once.
        const int hsize = release >= 118 ? 20 : 16;
        size_t at = strls_start(f);
        struct block {
            uint64_t v, o;
            int t;
            std::string bytes;
        };
        std::vector<block> blocks;
        while (f.compare(at, 3, "GSO") == 0) {
            block b;
            b.v = le_at(f, at + 3, 4);
            b.o = le_at(f, at + 7, 4);
            if (release >= 118) {
                EXPECT_EQ(le_at(f, at + 11, 4), 0u);  // the high half of o
            }
            const size_t after_o = at + (release >= 118 ? 15 : 11);
            b.t = static_cast<unsigned char>(f[after_o]);
            const size_t len = le_at(f, after_o + 1, 4);
            b.bytes = f.substr(at + static_cast<size_t>(hsize), len);
            blocks.push_back(b);
            at += static_cast<size_t>(hsize) + len;
        }
        EXPECT_EQ(f.compare(at, 8, "</strls>"), 0);
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(blocks[0].v, 1u);
        EXPECT_EQ(blocks[0].o, 1u);
        EXPECT_EQ(blocks[0].t, 130);
        EXPECT_EQ(blocks[0].bytes, std::string("shared\0", 7));  // a text stores its NUL
        EXPECT_EQ(blocks[1].v, 3u);
        EXPECT_EQ(blocks[1].o, 2u);
        EXPECT_EQ(blocks[1].t, 129);
        EXPECT_EQ(blocks[1].bytes, std::string("\x01\x02\x00\x03\x04", 5));
        EXPECT_EQ(blocks[2].t, 130);
        EXPECT_EQ(blocks[2].bytes, std::string("abcde\0", 6));

        // The dataset in memory still holds strL cells.
        EXPECT_EQ(ds_typ[0], ST_STRL);
        EXPECT_EQ(ds_typ[2], ST_STRL);
    }
}

TEST_F(DtaData, SharedStringsComeBackShared)
{
    build_shared();
    const std::string f = path("shared_back.dta");
    ASSERT_EQ(dta_engine::save(f), 0) << printed();
    for (form how : {WHOLE, RANGE, SOME}) {
        SCOPED_TRACE(how);
        ASSERT_EQ(load(f, how, {1, 3}, {1, 3}), 0) << printed();
        const uint32_t z2 = ds_K == 3 ? 3 : 2;
        EXPECT_EQ(ds_typ[0], ST_STRL);
        EXPECT_EQ(ds_current->var.nstrl, 2u);
        int type = 0;
        EXPECT_EQ(strl_bytes(1, 1, &type), "shared");
        EXPECT_EQ(type, STRL_TEXT);
        EXPECT_EQ(strl_record(1, 1), strl_record(z2, 1));
        EXPECT_EQ(strl_record(1, 2), nullptr);
        EXPECT_EQ(strl_bytes(z2, 2, &type), std::string("\x01\x02\x00\x03\x04", 5));
        EXPECT_EQ(type, STRL_BINARY);
        EXPECT_EQ(strl_record(1, 3), strl_record(z2, 2));
        EXPECT_EQ(strl_bytes(z2, 3), "abcde");
    }
}

// ---- The filtered reader ------------------------------------------------------------------

TEST_F(DtaData, FilteredLoadFetchesStringsOfObservationsNotKept)
{
    // Observation 7 shares the string of 2, 9 that of 6, 10 that of 9.
    build_chain(10, {{7, 2}, {9, 6}, {10, 9}});
    for (int release : {118, 117}) {
        SCOPED_TRACE(release);
        const std::string f = path(("chain" + std::to_string(release) + ".dta").c_str());
        ASSERT_EQ(dta_engine::save_release(f, release), 0) << printed();
        const auto x = [](uint32_t j) { return ds_get_num(ds_current, 2, j); };

        ASSERT_EQ(load(f, RANGE, {5, 10}), 0) << printed();
        ASSERT_EQ(ds_N, 6u);
        const char* want[] = {"s5", "s6", "s2", "s8", "s6", "s6"};
        for (uint32_t j = 1; j <= 6; ++j) EXPECT_EQ(strl_bytes(1, j), want[j - 1]) << j;
        EXPECT_EQ(strl_record(1, 2), strl_record(1, 5));  // 6, 9 and 10 share one string
        EXPECT_EQ(strl_record(1, 2), strl_record(1, 6));

        // Observation 6 is dropped by the condition: 9 and 10 still get its text.
        ASSERT_EQ(load(f, RANGE, {1, 0, [&](uint32_t j) { return x(j) != 6 && x(j) > 1; }}), 0) << printed();
        ASSERT_EQ(ds_N, 8u);
        const char* want2[] = {"s2", "s3", "s4", "s5", "s2", "s8", "s6", "s6"};
        for (uint32_t j = 1; j <= 8; ++j) EXPECT_EQ(strl_bytes(1, j), want2[j - 1]) << j;

        // A condition nobody meets: the variables and no observation.
        ASSERT_EQ(load(f, RANGE, {1, 0, [&](uint32_t j) { return x(j) > 100; }}), 0) << printed();
        EXPECT_EQ(ds_K, 2u);
        EXPECT_EQ(ds_N, 0u);

        // Back to the dataset the file was made from.
        ASSERT_EQ(dta_engine::load(f), 0) << printed();
    }
}

TEST_F(DtaData, SubsetLoadFindsStringsOwnedByVariablesNotLoaded)
{
    add_var(ST_STRL, "a");
    add_var(ST_DOUBLE, "x");
    add_var(ST_STRL, "b");
    add_obs(4);
    for (uint32_t o = 1; o <= 4; ++o) {
        ds_set_num(ds_current, 2, o, o);
        set_strl(1, o, "a" + std::to_string(o));
        if (o % 2) {
            share_strl(3, o, 1, o);  // b shares a in odd observations
        } else {
            set_strl(3, o, "b" + std::to_string(o));
        }
    }
    share_strl(3, 4, 1, 1);  // and in the last, a of the first
    const std::string f = path("subset_strl.dta");
    ASSERT_EQ(dta_engine::save(f), 0) << printed();

    ASSERT_EQ(load(f, SOME, {}, {3}), 0) << printed();
    ASSERT_EQ(ds_K, 1u);
    const char* want[] = {"a1", "b2", "a3", "a1"};
    for (uint32_t o = 1; o <= 4; ++o) EXPECT_EQ(strl_bytes(1, o), want[o - 1]) << o;

    dta_engine::vars b_x{{3, 2}};
    dta_engine::obs x_from_2{1, 0, [](uint32_t j) { return ds_get_num(ds_current, 1, j) >= 2; }};
    ASSERT_EQ(dta_engine::load(f, &b_x, &x_from_2), 0) << printed();
    ASSERT_EQ(ds_N, 3u);
    EXPECT_EQ(var_name(1), "x");
    EXPECT_EQ(strl_bytes(2, 3), "a1");
}

// ---- Hostile strL sections --------------------------------------------------------------------

TEST_F(DtaData, DamagedStrlSectionsAreRefusedAndLeaveNoData)
{
    // z strL, x double, three observations each owning its string: the
    // records are 16 bytes, z first.
    build_chain(3, {});
    const std::string good_name = path("hostile_good.dta");
    ASSERT_EQ(dta_engine::save(good_name), 0) << printed();
    const std::string good = slurp(good_name);
    const size_t rec = data_start(good);
    const size_t blk = strls_start(good);

    struct patch {
        const char* what;
        size_t at;
        uint64_t value;
        int bytes;
        int32_t rc;             // whole-file load
        const char* message;    // whole-file load
        const char* filtered;   // message of "in 1/3" (null: the same)
    };
    const patch cases[] = {
        {"block marker", blk, 'X' << 16 | 'S' << 8 | 'G', 3, 688, "marker for the start of a strL",
         "One of the markers GSO or </strls> was not found"},
        {"block type", blk + 15, 131, 1, 688, "type of the strL is invalid", nullptr},
        {"block observation beyond N", blk + 7, 4, 4, 612, "GSO header invalid.", nullptr},
        {"block variable beyond K", blk + 3, 3, 4, 612, "GSO header invalid.", nullptr},
        {"high half of block observation", blk + 11, 1, 4, 688, "observation cross reference", nullptr},
        {"block length past the file", blk + 16, 0x7fffffff, 4, 612, "unexpectedly ended", nullptr},
        {"negative block length", blk + 16, 0xffffffff, 4, 688, "recorded as being negative", nullptr},
        {"block of another owner", blk + 3, 2, 4, 688, "obs/var contained unexpected values",
         "strL for dataset observation 1 variable 1 was not found"},
        {"forward reference", rec, 1 | 2ull << 16, 6, 688, "another strl that had not yet been defined",
         "strL is a forward reference"},
        {"reference to a number", rec + 16, 2 | 1ull << 16, 6, 688, "a non-strl variable",
         "non-strL variable"},
        {"reference to a variable beyond K", rec + 16, 9 | 1ull << 16, 6, 688, "a non-strl variable",
         "non-strL variable"},
        {"reference to observation 0", rec + 16, 1, 6, 688, "observation or variable 0",
         "obs/var contained unexpected values"},
    };
    const std::string bad_name = path("hostile_bad.dta");
    for (const patch& p : cases) {
        SCOPED_TRACE(p.what);
        std::string bad = good;
        put_le(bad, p.at, p.value, p.bytes);
        spit(bad_name, bad);
        for (const bool filtered : {false, true}) {
            SCOPED_TRACE(filtered ? "in 1/3" : "whole");
            dm_clear_data(true);
            add_obs(2);
            printed();
            const int32_t rc = load(bad_name, filtered ? RANGE : WHOLE, {1, 3});
            const char* message = filtered && p.filtered ? p.filtered : p.message;
            EXPECT_EQ(rc, filtered && p.filtered ? 688 : p.rc);
            EXPECT_TRUE(says(printed(), message));
            EXPECT_EQ(ds_K, 0u);
            EXPECT_EQ(ds_N, 0u);
        }
    }
    // The untouched file loads.
    ASSERT_EQ(dta_engine::load(good_name), 0) << printed();
    EXPECT_EQ(strl_bytes(1, 3), "s3");
}

// ---- The other byte order ------------------------------------------------------------------------

// A release-118 file of this program turned into its most-significant-first
// twin: every number of the header, map, types, sort list, records and
// strL blocks reversed (no characteristics or value labels in it).
std::string to_msf(std::string f, const std::vector<uint16_t>& types, uint32_t N)
{
    const uint64_t map[14] = {map_entry(f, 0), map_entry(f, 1),  map_entry(f, 2),  map_entry(f, 3),  map_entry(f, 4),
                              map_entry(f, 5), map_entry(f, 6),  map_entry(f, 7),  map_entry(f, 8),  map_entry(f, 9),
                              map_entry(f, 10), map_entry(f, 11), map_entry(f, 12), map_entry(f, 13)};
    const size_t K = types.size();
    f.replace(f.find("<byteorder>LSF") + 11, 3, "MSF");
    reverse_at(f, f.find("<K>") + 3, 2);
    reverse_at(f, f.find("<N>") + 3, 8);
    reverse_at(f, f.find("<label>") + 7, 2);
    for (int k = 0; k < 14; ++k) reverse_at(f, f.find("<map>") + 5 + 8 * static_cast<size_t>(k), 8);
    for (size_t v = 0; v < K; ++v) reverse_at(f, map[2] + 16 + 2 * v, 2);
    for (size_t v = 0; v <= K; ++v) reverse_at(f, map[4] + 10 + 2 * v, 2);
    size_t at = map[9] + 6;
    for (uint32_t o = 0; o < N; ++o) {
        for (uint16_t t : types) {
            switch (t) {
            case ST_DOUBLE: reverse_at(f, at, 8); break;
            case ST_FLOAT:
            case ST_LONG: reverse_at(f, at, 4); break;
            case ST_INT: reverse_at(f, at, 2); break;
            case ST_STRL:
                reverse_at(f, at, 2);
                reverse_at(f, at + 2, 6);
                break;
            default: break;
            }
            at += static_cast<size_t>(ds_type_width(t));
        }
    }
    at = map[10] + 7;
    while (f.compare(at, 3, "GSO") == 0) {
        const size_t len = le_at(f, at + 16, 4);
        reverse_at(f, at + 3, 4);
        reverse_at(f, at + 7, 8);
        reverse_at(f, at + 16, 4);
        at += 20 + len;
    }
    return f;
}

TEST_F(DtaData, FilesOfTheOtherByteOrderLoadTheSame)
{
    const std::vector<uint16_t> types = {ST_DOUBLE, ST_FLOAT, ST_LONG, ST_INT, ST_BYTE, 5, ST_STRL};
    const char* names[] = {"d", "f", "l", "i", "b", "s", "z"};
    for (size_t v = 0; v < types.size(); ++v) add_var(types[v], names[v]);
    add_obs(4);
    for (uint32_t o = 1; o <= 4; ++o) {
        for (uint32_t v = 1; v <= 5; ++v)
            ds_set_num(ds_current, v, o, o == 3 ? mv_ext(static_cast<int>(v)) : -1.25 * o * v);
        ds_put_str(ds_current, 6, o, ("s" + std::to_string(o)).c_str());
        set_strl(7, o, "long " + std::to_string(o));
    }
    share_strl(7, 4, 7, 2);
    ds_srt[0] = 2;
    ds_srt[1] = 0;
    std::vector<std::vector<std::string>> cells;
    for (uint32_t o = 1; o <= 4; ++o) {
        cells.emplace_back();
        for (uint32_t v = 1; v <= 6; ++v) cells.back().push_back(cell_bytes(v, o));
    }
    const std::string lsf = path("order_lsf.dta");
    ASSERT_EQ(dta_engine::save(lsf), 0) << printed();
    const std::string msf = path("order_msf.dta");
    spit(msf, to_msf(slurp(lsf), types, 4));

    for (form how : {WHOLE, RANGE, SOME}) {
        SCOPED_TRACE(how);
        ASSERT_EQ(load(msf, how, {2, 4}, {7, 2, 6}), 0) << printed();
        const uint32_t first = how == RANGE ? 2 : 1;
        for (uint32_t j = 1; j <= ds_N; ++j) {
            const uint32_t o = j + first - 1;
            for (uint32_t v = 1; v <= ds_K; ++v) {
                const std::string name = var_name(v);
                const size_t fv = static_cast<size_t>(std::find(names, names + 7, name) - names);
                if (fv == 6)
                    EXPECT_EQ(strl_bytes(v, j), "long " + std::to_string(o == 4 ? 2 : o)) << name << o;
                else
                    EXPECT_EQ(cell_bytes(v, j), cells[o - 1][fv]) << name << o;
            }
        }
    }
    // The whole file keeps its sort order.
    ASSERT_EQ(dta_engine::load(msf), 0) << printed();
    EXPECT_EQ(ds_srt[0], 2);
    EXPECT_EQ(ds_srt[1], 0);
    EXPECT_EQ(strl_record(7, 2), strl_record(7, 4));
}

// ---- Records spanning segments ------------------------------------------------------------------

// Records of a file whose layout is the store's are read straight into the
// segments (the store then keeps them back to back, its stride the record
// length); other loads move them one by one into records with room to
// spare. Either way every cell comes back, across segment boundaries.
TEST_F(DtaData, RecordsAcrossSegmentsLoadWhicheverWayTheyAreRead)
{
    // Records of 24 or 32 bytes, 80,000 of them: two or three segments of
    // 1 MB.
    const std::vector<uint16_t> types = {ST_DOUBLE, ST_FLOAT, ST_LONG, ST_INT, ST_BYTE, 5, ST_STRL};
    const char* names[] = {"d", "f", "l", "i", "b", "s", "z"};
    const uint32_t N = 80000;
    const auto expected = [](uint32_t v, uint32_t o) {
        switch (v) {
        case 1: return o * 0.5;
        case 2: return static_cast<double>(o % 1000) - 0.25;
        case 3: return -static_cast<double>(o);
        case 4: return static_cast<double>(o % 30000);
        default: return static_cast<double>(o % 100);
        }
    };
    const auto text = [](uint32_t o) { return "s" + std::to_string(o % 1000); };
    const auto long_text = [](uint32_t o) { return o % 20000 == 7 ? "long " + std::to_string(o) : std::string(); };
    // Past the observations this build allows by default.
    struct store_guard {
        uint32_t n_max = ds_current->tune.dta.N_max;
        uint64_t segment_size = ds_get_segmentsize(ds_current);
        ~store_guard()
        {
            dm_clear_data(true);
            ds_current->tune.dta.N_max = n_max;
            ds_set_segmentsize(ds_current, segment_size);
        }
    } guard;
    dm_clear_data(true);
    ASSERT_EQ(ds_set_segmentsize(ds_current, uint64_t{1} << 20), 0) << printed();
    ds_current->tune.dta.N_max = N + 10;
    for (const bool with_strl : {false, true}) {
        dm_clear_data(true);
        const size_t K = with_strl ? 7 : 6;
        for (size_t v = 0; v < K; ++v) add_var(types[v], names[v]);
        add_obs(N);
        for (uint32_t o = 1; o <= N; ++o) {
            for (uint32_t v = 1; v <= 5; ++v) ds_set_num(ds_current, v, o, expected(v, o));
            ds_put_str(ds_current, 6, o, text(o).c_str());
            if (with_strl && !long_text(o).empty()) set_strl(7, o, long_text(o));
        }
        const std::string lsf = path("span_lsf.dta");
        ASSERT_EQ(dta_engine::save(lsf), 0) << printed();
        const std::string msf = path("span_msf.dta");
        spit(msf, to_msf(slurp(lsf), std::vector<uint16_t>(types.begin(), types.begin() + K), N));

        struct load_case {
            const char* what;
            bool swapped;
            form how;
            bool keep_odd;  // an if-condition: odd observations
        };
        const load_case cases[] = {
            {"whole", false, WHOLE, false},        {"whole, other byte order", true, WHOLE, false},
            {"in range", false, RANGE, false},     {"in range, other byte order", true, RANGE, false},
            {"if condition", false, RANGE, true},  {"some variables", false, SOME, false},
        };
        for (const load_case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (with_strl ? ", with a strL" : ""));
            const uint32_t first = c.how == RANGE && !c.keep_odd ? 30001 : 1;
            dta_engine::obs rows{static_cast<int32_t>(first), 0};
            // d is half the file's observation number.
            if (c.keep_odd)
                rows.keep = [](uint32_t j) { return static_cast<int64_t>(ds_get_num(ds_current, 1, j) * 2) % 2 == 1; };
            dta_engine::vars some{{6, 1, 5, 7}};
            // Records spaced wider than any of these files' records to start.
            dm_clear_data(true);
            ASSERT_EQ(ds_repart(ds_current, 100), 0);
            const int32_t rc = dta_engine::load(c.swapped ? msf : lsf, c.how == SOME ? &some : nullptr,
                                                c.how == RANGE ? &rows : nullptr);
            ASSERT_EQ(rc, 0) << printed();
            // Straight reads: the whole file, or a range without strLs to
            // fill, in this machine's byte order.
            const bool straight = !c.swapped && !c.keep_odd && c.how != SOME && (c.how == WHOLE || !with_strl);
            EXPECT_EQ(ds_record_stride(ds_current) == ds_get_lrec(ds_current), straight);
            const uint32_t n = c.keep_odd ? (N + 1) / 2 : N - first + 1;
            ASSERT_EQ(ds_N, n);
            std::vector<uint32_t> file_var(ds_K + 1);
            for (uint32_t v = 1; v <= ds_K; ++v)
                file_var[v] = static_cast<uint32_t>(std::find(names, names + 7, var_name(v)) - names) + 1;
            for (uint32_t j = 1; j <= n; ++j) {
                const uint32_t o = c.keep_odd ? 2 * j - 1 : first + j - 1;
                for (uint32_t v = 1; v <= ds_K; ++v) {
                    const uint32_t fv = file_var[v];
                    const char* name = names[fv - 1];
                    if (fv == 6) {
                        char buf[8];
                        ASSERT_EQ(std::string(ds_get_str(ds_current, v, j, buf)), text(o)) << name << " " << o;
                    } else if (fv == 7) {
                        ASSERT_EQ(strl_bytes(v, j), long_text(o)) << name << " " << o;
                    } else {
                        ASSERT_EQ(ds_get_num(ds_current, v, j), expected(fv, o)) << name << " " << o;
                    }
                }
            }
        }

        // Cut inside the records or just after them: refused, nothing left.
        const std::string good = slurp(lsf);
        const size_t data_end = data_start(good) + static_cast<size_t>(N) * (with_strl ? 32 : 24);
        const std::string cut = path("span_cut.dta");
        for (const size_t len : {data_start(good) + (size_t{1} << 20) + 5, data_end, data_end + 3}) {
            SCOPED_TRACE(len);
            spit(cut, good.substr(0, len));
            printed();
            EXPECT_EQ(dta_engine::load(cut), 612);
            EXPECT_NE(printed().find("unexpectedly ended"), std::string::npos);
            EXPECT_EQ(ds_K, 0u);
            EXPECT_EQ(ds_N, 0u);
        }
    }
}

// Records spaced wider in the store than in the file are copied into the
// file's layout a few megabytes at a time (the strL cells given their
// references there) and written while the next chunk is copied; records
// that lie as the file wants them go straight from the segments. Both give
// the same bytes, on one thread or several, across chunk and segment edges.
TEST_F(DtaData, RecordsSpacedWiderThanTheFileAreWrittenInTheFilesLayout)
{
    // 26 bytes a record, or 32 with the strLs (a width copied as a known
    // size), 200,003 records: two chunks, segments of 1 MB.
    const uint32_t N = 200003;
    struct store_guard {
        uint32_t n_max = ds_current->tune.dta.N_max;
        uint64_t segment_size = ds_get_segmentsize(ds_current);
        ~store_guard()
        {
            par_set_threads(0);
            dm_clear_data(true);
            ds_current->tune.dta.N_max = n_max;
            ds_set_segmentsize(ds_current, segment_size);
        }
    } guard;
    dm_clear_data(true);
    ASSERT_EQ(ds_set_segmentsize(ds_current, uint64_t{1} << 20), 0) << printed();
    ds_current->tune.dta.N_max = N + 10;
    const auto d_of = [](uint32_t o) { return o % 1000 == 0 ? MV_SYS : o * 0.25; };
    // Strings in a few observations, each shared by the next observation's
    // second strL, the first one in the last observation of the first chunk.
    constexpr uint32_t chunk_end = static_cast<uint32_t>((int64_t{4} << 20) / 32);
    const auto has_text = [](uint32_t o) { return o % 30011 == 1 || o == chunk_end; };
    for (const bool with_strl : {false, true}) {
        SCOPED_TRACE(with_strl ? "with strLs" : "numbers and strings");
        dm_clear_data(true);
        add_var(ST_DOUBLE, "d");
        add_var(ST_FLOAT, "f");
        add_var(ST_BYTE, "b");
        add_var(with_strl ? 3 : 5, "s");
        if (with_strl) {
            add_var(ST_STRL, "z1");
            add_var(ST_STRL, "z2");
        }
        ASSERT_EQ(ds_repart(ds_current, ds_get_lrec(ds_current) + 9), 0);
        add_obs(N);
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds_current, 1, o, d_of(o));
            ds_set_num(ds_current, 2, o, static_cast<double>(o % 4096));
            ds_set_num(ds_current, 3, o, static_cast<double>(o % 100));
            ds_put_str(ds_current, 4, o, std::to_string(o % 999).c_str());
        }
        if (with_strl)
            for (uint32_t o = 1; o <= N; ++o)
                if (has_text(o)) {
                    set_strl(5, o, "text " + std::to_string(o));
                    if (o < N) share_strl(6, o + 1, 5, o);
                }
        ASSERT_NE(ds_record_stride(ds_current), ds_get_lrec(ds_current));

        std::string sections[2];
        for (const unsigned threads : {1u, 4u}) {
            par_set_threads(threads);
            const std::string f = path("wide.dta");
            ASSERT_EQ(dta_engine::save(f), 0) << printed();
            const std::string bytes = slurp(f);
            sections[threads == 1 ? 0 : 1] = bytes.substr(data_start(bytes));
        }
        EXPECT_TRUE(sections[0] == sections[1]);

        // Loaded, the records lie back to back and are written as they lie.
        ASSERT_EQ(load(path("wide.dta"), WHOLE, {}), 0) << printed();
        ASSERT_EQ(ds_record_stride(ds_current), ds_get_lrec(ds_current));
        ASSERT_EQ(ds_N, N);
        for (uint32_t o = 1; o <= N; ++o) {
            ASSERT_EQ(ds_get_num(ds_current, 1, o), d_of(o)) << o;
            ASSERT_EQ(ds_get_num(ds_current, 3, o), o % 100) << o;
            char buf[8];
            ASSERT_EQ(std::string(ds_get_str(ds_current, 4, o, buf)), std::to_string(o % 999)) << o;
        }
        if (with_strl)
            for (uint32_t o = 1; o <= N; ++o) {
                const bool text = has_text(o), shared = o > 1 && has_text(o - 1);
                ASSERT_EQ(strl_bytes(5, o), text ? "text " + std::to_string(o) : "") << o;
                ASSERT_EQ(strl_bytes(6, o), shared ? "text " + std::to_string(o - 1) : "") << o;
                if (shared) EXPECT_EQ(strl_record(6, o), strl_record(5, o - 1)) << o;
            }
        const std::string again = path("again.dta");
        ASSERT_EQ(dta_engine::save(again), 0) << printed();
        const std::string bytes = slurp(again);
        EXPECT_TRUE(bytes.substr(data_start(bytes)) == sections[0]);
    }
}

// ---- The random-access reader ------------------------------------------------------------------

TEST_F(DtaData, RandomAccessReaderFetchesAnyStringAndSharesRepeats)
{
    build_chain(6, {{5, 2}});
    const std::string name = path("sdsr.dta");
    ASSERT_EQ(dta_engine::save(name), 0) << printed();
    dm_clear_data(true);
    add_var(ST_STRL, "got");
    add_obs(4);

    dta_test::bfile f(name, false);
    ASSERT_TRUE(f.f);
    dta_hdr h;
    dta_hdr_init_read(&h);
    ASSERT_EQ(dta_read_header(f.f, &h), 0);
    dta_strl_list list{};
    int32_t vars[] = {1};
    list.count = 1;
    list.vars = vars;
    dta_sdsr r;
    ASSERT_EQ(dta_sdsr_open(&r, &list, f.f, &h), 0) << printed();

    // Out of order: a later string first, then earlier ones; observation 5
    // holds the reference (1,2), which is what a reader of its cell asks for.
    const uint32_t want[][2] = {{1, 6}, {1, 3}, {1, 2}};
    for (uint32_t e = 0; e < 3; ++e) {
        dsablobdf* holder = nullptr;
        ASSERT_EQ(dta_sdsr_fetch(&holder, &r, want[e][0], want[e][1]), 0) << printed();
        ds_set_strl_blob(ds_current, 1, e + 1, holder);
        dta_sdsr_note(&r, want[e][0], want[e][1], 1, e + 1);
    }
    EXPECT_EQ(strl_bytes(1, 1), "s6");
    EXPECT_EQ(strl_bytes(1, 2), "s3");
    EXPECT_EQ(strl_bytes(1, 3), "s2");
    dsablobdf* again = nullptr;
    ASSERT_EQ(dta_sdsr_fetch(&again, &r, 1, 2), 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->igso, ds_strl_blob(ds_current, 1, 3)->igso);  // the second fetch shares
    ds_set_strl_blob(ds_current, 1, 4, again);

    dsablobdf* none = nullptr;
    EXPECT_EQ(dta_sdsr_fetch(&none, &r, 0, 0), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(dta_sdsr_fetch(&none, &r, 2, 1), 688);  // x is no strL variable
    EXPECT_EQ(dta_sdsr_fetch(&none, &r, 1, 5), 688);  // its cell owns no block
    EXPECT_TRUE(says(printed(), "was not found"));
    dta_sdsr_close(&r);
    EXPECT_EQ(dta_sdsr_fetch(&none, &r, 1, 1), 9311);
}

}  // namespace
