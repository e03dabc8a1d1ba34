/*
 * Checks the cell store of a dataset: what numbers, fixed-width strings and long strings look like
 * in a cell and read back, and what happens to them when variables or observations are added,
 * moved or dropped. The fixture starts a fresh current dataset, and its helpers add variables and
 * fill each numeric or fixed-width cell with a value computed from its variable and observation
 * number, so a column can be recognised after it has moved. Observations are numbered from 1 and
 * obs.N_ is one above the last, so loops run while o < N_. The global count of long-string blobs
 * is noted before the dataset starts and compared again after teardown, so a value that is not
 * released fails the test that made it.
 */
#include "data/cells.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "data/hooks.h"
#include "data/segments.h"
#include "data/strl.h"
#include "data_fixture.h"

namespace {

// Names sit in slots of DS_NAME_SIZE bytes and v counts from 1, so variable 3 starts at 2 *
// DS_NAME_SIZE. The string ends at the slot's NUL.
std::string name_of(const dsadf* ds, uint32_t v) { return ds->var.nam.p + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }

// The sort order is a list of variable numbers ended by 0, which works because no variable has
// number 0.
std::vector<int> sort_list(const dsadf* ds)
{
    std::vector<int> out;
    for (int i = 0; ds->var.srt.p[i]; ++i) out.push_back(ds->var.srt.p[i]);
    return out;
}

// Writes straight into the dataset's list, so there must be room for the entries and the closing
// 0. An empty list writes just the 0, which means unsorted.
void set_sort_list(dsadf* ds, const std::vector<int>& list)
{
    for (size_t i = 0; i < list.size(); ++i) ds->var.srt.p[i] = static_cast<int16_t>(list[i]);
    ds->var.srt.p[list.size()] = 0;
}

// The buffer has room for the widest fixed string and its NUL, and a long string is cut to that
// size too. The text is copied into the returned string before the buffer goes away.
std::string get_str(const dsadf* ds, uint32_t v, uint32_t o)
{
    char buf[ST_STR_MAX + 1];
    return ds_get_str(ds, v, o, buf);
}

// The text of a cell of the long-string store: "" for an empty cell.
std::string strl_text(const dsadf* ds, uint32_t v, uint32_t o)
{
    // Both pointers start null, and a null value afterwards marks an empty cell. The stored length
    // of a text includes its NUL, so strl_textlen is used to get the length without it.
    dsablobdf* blob = nullptr;
    strl_gso* value = nullptr;
    ds_get_strl_raw(ds, v, o, &blob, &value);
    if (!value) return "";
    return std::string(strl_gso_bytes(value), static_cast<size_t>(strl_textlen(value->type, value->storlen)));
}

class CellsTest : public DataTest {
protected:
    // The blob count is taken before the dataset starts, so the blob the dataset itself needs
    // counts as one above it. A fatal failure in the base setup would return from the base alone;
    // the macro makes it stop here as well.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataTest::SetUp());
        blobs_before = nblob_mem;
        ASSERT_TRUE(start_current(false));
    }
    // The base teardown has to run first, because the live dataset still holds its list head and
    // any remaining values, and the comparison would fail.
    void TearDown() override
    {
        DataTest::TearDown();
        EXPECT_EQ(nblob_mem, blobs_before) << "long strings were not released";
    }

    // Variables named by their types, and n observations.
    void make(const std::vector<uint16_t>& types, uint32_t n)
    {
        // A type that is a plain number is a string of that width: 7 is a string cell of 7 bytes.
        // With n zero no records are made and obs.N_ stays 0.
        for (uint16_t t : types) {
            // Numbering goes on from the variables already there, so the first is v1 and a later
            // call does not repeat a name.
            const std::string name = "v" + std::to_string(ds->var.K + 1);
            ASSERT_EQ(ds_add_var(ds.get(), t, name.c_str(), "%9.0g"), 0);
        }
        if (n) {
            ASSERT_EQ(ds_add_obs(ds.get(), n, 1), 0);
        }
    }
    // Numeric variables get 10 x v + o, string ones the text "v.o".
    void fill_values()
    {
        // With no observations N_ is 0 or 1, and the loop does nothing.
        for (uint32_t o = 1; o < ds->obs.N_; ++o)
            for (uint32_t v = 1; v <= ds->var.K; ++v) {
                // The value tells variable and observation apart while o stays below 10: variable
                // 3, observation 2 gets 32, or "3.2" in a string. Long-string cells are just
                // emptied, and tests that need text there store it themselves.
                const uint16_t t = ds->var.typ.p[v - 1];
                if (ds_is_numeric(t))
                    ds_set_num(ds.get(), v, o, 10.0 * v + o);
                else if (t == ST_STRL)
                    ASSERT_EQ(ds_set_strl_bytes(ds.get(), v, o, STRL_TEXT, 0, nullptr), 0);
                else
                    ds_set_str(ds.get(), v, o, (std::to_string(v) + "." + std::to_string(o)).c_str());
            }
    }
    // What variable now at position v holds, named by the variable number
    // it was filled as.
    void expect_column(uint32_t v, uint32_t was)
    {
        // The type is looked up at the new position v, while the name and the values are worked
        // out from the old number. A string is expected cut to its width, which is the type number
        // itself. Long-string columns were filled empty and are not what this checks.
        EXPECT_EQ(name_of(ds.get(), v), "v" + std::to_string(was));
        for (uint32_t o = 1; o < ds->obs.N_; ++o) {
            const uint16_t t = ds->var.typ.p[v - 1];
            if (ds_is_numeric(t)) {
                EXPECT_EQ(ds_get_num(ds.get(), v, o), 10.0 * was + o) << "var " << v << " obs " << o;
            } else if (ds_is_str(t)) {
                EXPECT_EQ(get_str(ds.get(), v, o), (std::to_string(was) + "." + std::to_string(o)).substr(0, t));
            }
        }
    }

    // Tests add to this what should be alive: 1 for the list head, then one for each distinct
    // long-string value.
    uint64_t blobs_before = 0;
};

// ds_set_num: what each type stores and what reads back, at the edges of
// the types and for missing values.
TEST_F(CellsTest, NumericStoresByType)
{
    // Integer types drop the fraction towards zero and then check the range, so 32740.9 fits as
    // 32740 but 32741 becomes missing. Missing codes follow the largest value in order: .c is
    // 32741 + 3 = 32744. For floats the limit is 2 to the 127th, about 1.7e38, so 3e38 becomes
    // missing although a float could hold it, and 1e-40, too small for a normal float, becomes 0.
    struct {
        uint16_t type;
        double in;
        int64_t stored;  // the cell as a signed integer (floats: their bits)
        // Differs from the input where the fraction was dropped or the value did not fit the type.
        double out;
    } cases[] = {
        {ST_INT, mv_ext(3), 32744, mv_ext(3)},  // .c
        {ST_INT, 32740.9, 32740, 32740},
        {ST_INT, 32741, DS_INT_MV, MV_SYS},
        {ST_INT, 32760.5, DS_INT_MV, MV_SYS},  // a number among the letter codes
        {ST_INT, -32767.9, -32767, -32767},
        {ST_INT, -32768, DS_INT_MV, MV_SYS},
        {ST_FLOAT, 1e-40, 0, 0},
        {ST_FLOAT, 3e38, 0x7f000000, MV_SYS},
        {ST_FLOAT, -3e38, 0x7f000000, MV_SYS},
        {ST_FLOAT, mv_ext(1), 0x7f000800, mv_ext(1)},  // .a keeps its letter
        {ST_FLOAT, 1.5, 0x3fc00000, 1.5},
        {ST_BYTE, 100.9, 100, 100},
        {ST_BYTE, -127.9, -127, -127},
        {ST_BYTE, 101, DS_BYTE_MV, MV_SYS},
        {ST_BYTE, 120.5, DS_BYTE_MV, MV_SYS},
        {ST_BYTE, -128, DS_BYTE_MV, MV_SYS},
        {ST_BYTE, MV_Z, 127, MV_Z},
        {ST_BYTE, std::bit_cast<double>(MV_BITS + (uint64_t{30} << 40)), DS_BYTE_MV, MV_SYS},  // past .z
        {ST_LONG, 2147483620, 2147483620, 2147483620},
        {ST_LONG, 2147483621, DS_LONG_MV, MV_SYS},
        {ST_LONG, 2147483640, DS_LONG_MV, MV_SYS},
        {ST_LONG, -2147483647.5, -2147483647, -2147483647},
        {ST_LONG, std::nan(""), DS_LONG_MV, MV_SYS},
    };
    make({ST_BYTE, ST_INT, ST_LONG, ST_FLOAT, ST_DOUBLE}, 1);
    for (const auto& c : cases) {
        // Maps a type to the variable made for it above; what is left is float, variable 4. The
        // double variable 5 is tested after the loop.
        const uint32_t v = c.type == ST_BYTE ? 1 : c.type == ST_INT ? 2 : c.type == ST_LONG ? 3 : 4;
        // The call returns the number it was given, not what was stored: 32740.9 comes back whole.
        // Bits are compared because missing values differ by their bits, and a not-a-number is not
        // equal to itself.
        EXPECT_TRUE(same_bits(ds_set_num(ds.get(), v, 1, c.in), c.in));
        const char* cell = ds_cell_ptr(ds.get(), v, 1);
        int64_t stored = 0;
        // Cells are packed without padding, so the int here starts at byte 1, and load reads it
        // without needing alignment. The byte is cast because plain char may be unsigned, which
        // would turn -127 into 129.
        switch (c.type) {
        case ST_BYTE: stored = static_cast<int8_t>(*cell); break;
        case ST_INT: stored = ds_detail::load<int16_t>(cell); break;
        case ST_LONG: stored = ds_detail::load<int32_t>(cell); break;
        default: stored = ds_detail::load<uint32_t>(cell); break;
        }
        EXPECT_EQ(stored, c.stored) << "type " << c.type << " in " << c.in;
        EXPECT_TRUE(same_bits(ds_get_num(ds.get(), v, 1), c.out)) << "type " << c.type << " in " << c.in;
    }
    // Doubles are stored as they come, not-a-number included.
    ds_set_num(ds.get(), 5, 1, std::nan(""));
    EXPECT_TRUE(std::isnan(ds_get_num(ds.get(), 5, 1)));
}

TEST_F(CellsTest, RawAccess)
{
    make({ST_DOUBLE, ST_LONG, ST_BYTE}, 1);
    ds_put_long_raw(ds.get(), 2, 1, DS_LONG_MV + 2);  // no mapping: the code of .b
    EXPECT_EQ(ds_get_long_raw(ds.get(), 2, 1), DS_LONG_MV + 2);
    EXPECT_TRUE(same_bits(ds_get_num(ds.get(), 2, 1), mv_ext(2)));
    // The raw calls treat the byte as unsigned, but reading it as a number takes it as signed, so
    // 0xFF is -1, an ordinary value and not a missing code.
    ds_put_byte_raw(ds.get(), 3, 1, 0xFF);
    EXPECT_EQ(ds_get_byte_raw(ds.get(), 3, 1), 0xFF);
    EXPECT_EQ(ds_get_num(ds.get(), 3, 1), -1);
}

TEST_F(CellsTest, StringCells)
{
    make({3, 5, ST_BYTE}, 1);
    // This byte lies right behind the two string cells. It is read again further down, so a string
    // written past the end of its cell would show up as a changed number.
    ds_set_num(ds.get(), 3, 1, 42);

    // A text as long as the cell has no NUL; the neighbour is untouched.
    ds_set_str(ds.get(), 1, 1, "abcdef");
    EXPECT_EQ(memcmp(ds_cell_ptr(ds.get(), 1, 1), "abc", 3), 0);
    EXPECT_EQ(get_str(ds.get(), 1, 1), "abc");
    // The cell was full, so the shorter text must bring its own end; without it "xbc" would read
    // back.
    ds_put_str(ds.get(), 1, 1, "x");
    EXPECT_EQ(get_str(ds.get(), 1, 1), "x");

    struct {
        int type;
        std::string bytes;
        std::string stored;
    } bytes_cases[] = {
        {STRL_BINARY, "abc", "abc"},  // no NUL: copied and ended
        {STRL_BINARY, std::string("ab\0cd", 5), "ab"},
        {STRL_BINARY, "", ""},
        {STRL_TEXT, std::string("hey\0", 4), "hey"},
        {STRL_BINARY, "abcdefgh", "abcde"},  // cut to the cell
    };
    for (const auto& c : bytes_cases) {
        // The bytes are passed from a separate copy, which is compared afterwards to show that the
        // call does not write into the caller's buffer while ending or cutting the text.
        std::string caller = c.bytes;
        EXPECT_EQ(ds_set_str_bytes(ds.get(), 2, 1, c.type, static_cast<int64_t>(caller.size()), caller.data()), 0);
        EXPECT_EQ(get_str(ds.get(), 2, 1), c.stored);
        EXPECT_EQ(caller, c.bytes);
    }
    // The last case left "abcde" here, so byte 3 was 'd'. It must now be the NUL that ends "abc".
    ds_set_str_bytes(ds.get(), 2, 1, STRL_BINARY, 3, "abc");
    EXPECT_EQ(ds_cell_ptr(ds.get(), 2, 1)[3], 0);

    char buf[16];
    // The limit counts bytes of text without the NUL, so the buffer needs one byte more than the
    // limit.
    EXPECT_STREQ(ds_get_str_n(ds.get(), 2, 1, buf, 2), "ab");
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), MV_SYS);  // a string reads as .
    ds_set_num(ds.get(), 1, 1, 5);                 // and takes no number
    EXPECT_EQ(get_str(ds.get(), 1, 1), "x");
    EXPECT_EQ(get_str(ds.get(), 3, 1), "");  // a number reads as ""
    EXPECT_EQ(ds_get_num(ds.get(), 3, 1), 42);

    // Values of the long-string store in and out of str# cells.
    int err = 0;
    // The caller owns the value this returns. It is not released here because ds_set_str_gso below
    // takes it over.
    strl_gso* g = ds_get_str_gso(ds.get(), 2, 1, &err);
    EXPECT_EQ(err, 0);
    EXPECT_STREQ(strl_gso_bytes(g), "abc");
    EXPECT_EQ(ds_set_str_gso(ds.get(), 1, 1, g), 0);  // g released
    EXPECT_EQ(get_str(ds.get(), 1, 1), "abc");
    // Here nothing takes the value over, so the test releases it. The 1 limits the text to its
    // first byte.
    strl_gso* head = ds_get_str_n_gso(ds.get(), 2, 1, 1, &err);
    EXPECT_STREQ(strl_gso_bytes(head), "a");
    strl_gso_release(head);
    // A numeric variable gives an empty value rather than null, so the result can be used and
    // released like the others.
    strl_gso* zero = ds_get_str_gso0(ds.get(), 3, 1, &err);
    EXPECT_STREQ(strl_gso_bytes(zero), "");
    strl_gso_release(zero);
}

TEST_F(CellsTest, FirstObservationAndFill)
{
    make({ST_DOUBLE, ST_INT, 4, ST_STRL}, 0);
    EXPECT_EQ(ds->obs.N_, 0u);
    // The first observation takes N_ from 0 to 2, because record 0 is made along with record 1.
    // The filled cells read as missing, as "" and as a null blob.
    ASSERT_EQ(ds_add_obs(ds.get(), 1, 1), 0);
    EXPECT_EQ(ds->obs.N_, 2u);
    EXPECT_EQ(ds_N, 1u);
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), MV_SYS);
    EXPECT_EQ(ds_get_num(ds.get(), 2, 1), MV_SYS);
    EXPECT_EQ(get_str(ds.get(), 3, 1), "");
    EXPECT_EQ(ds_strl_blob(ds.get(), 4, 1), nullptr);

    // Without fill, new records of a dataset with long strings still get
    // empty long-string cells.
    memset(ds_record_ptr(ds.get(), 0), 0x55, ds->obs.lrec);
    for (int64_t n : {1, 3}) {
        // The new records begin at the old N_. Record 0 and record 1 hold junk at this point, so a
        // cell copied from either would not be null.
        const uint32_t first = ds->obs.N_;
        memset(ds_record_ptr(ds.get(), 1), 0x55, ds->obs.lrec);
        ASSERT_EQ(ds_add_obs(ds.get(), n, 0), 0);
        for (uint32_t o = first; o < ds->obs.N_; ++o) EXPECT_EQ(ds_strl_blob(ds.get(), 4, o), nullptr) << o;
    }
    EXPECT_EQ(ds_N, 5u);
    // Adding none succeeds and changes nothing. The count is 5 from 1 + 1 + 3.
    EXPECT_EQ(ds_add_obs(ds.get(), 0, 1), 0);
    EXPECT_EQ(ds_N, 5u);
}

TEST_F(CellsTest, DroppingVariables)
{
    // Variables 2 and 4 are dropped in each case. The sort list is cut at the first dropped
    // variable, since later keys order the data only within equal values of the earlier ones: {3,
    // 4, 5} keeps 3, which is now variable 2. With {3, 5} both stay and become 2 and 3.
    struct {
        std::vector<int> sort_before, sort_after;
    } cases[] = {
        {{3, 5}, {2, 3}},
        {{3, 4, 5}, {2}},
        {{1, 2, 3}, {1}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The old dataset is released before SetUp notes the blob count again. In the other order
        // its blobs would be part of the new baseline and the counts below would be off.
        ds.reset();
        SetUp();
        make({ST_DOUBLE, 7, ST_BYTE, ST_STRL, ST_INT}, 3);
        fill_values();
        // Filling leaves the long-string cells empty, so one value is stored to see it released
        // with its variable.
        ASSERT_EQ(ds_set_strl_bytes(ds.get(), 4, 2, STRL_TEXT, 4, "xyz"), 0);
        set_sort_list(ds.get(), c.sort_before);
        // The mask has one byte per variable, indexed from 0, and opening it with 0 flags none.
        // Entries 1 and 3 are therefore variables 2 and 4. It is handed back with ds_drop_close
        // after use.
        uint8_t* mask = ds_drop_open(ds.get(), 0);
        ASSERT_NE(mask, nullptr);
        mask[1] = mask[3] = 1;
        EXPECT_EQ(ds_drop_flagged(ds.get(), mask, 0), 0);
        ds_drop_close(ds.get(), mask);

        EXPECT_EQ(ds->var.K, 3u);
        EXPECT_EQ(ds_K, 3u);
        EXPECT_EQ(ds->var.nstrl, 0u);
        // The record is packed again: 8 for the double, 1 for the byte and 2 for the int make 11,
        // and the int starts at 8 + 1 = 9.
        EXPECT_EQ(ds->obs.lrec, 11u);
        EXPECT_EQ(ds->var.off.p[2], 9);
        expect_column(1, 1);
        expect_column(2, 3);
        expect_column(3, 5);
        EXPECT_EQ(sort_list(ds.get()), c.sort_after);
        EXPECT_EQ(nblob_mem, blobs_before + 1);  // the list head only
    }
}

TEST_F(CellsTest, DroppingOneVariableOrTheLastOnes)
{
    make({ST_DOUBLE, ST_INT, ST_BYTE, ST_LONG}, 2);
    fill_values();
    set_sort_list(ds.get(), {2, 4});
    EXPECT_EQ(ds_drop_var(ds.get(), 4, 0), 0);  // the last: truncation
    EXPECT_EQ(ds->var.K, 3u);
    EXPECT_EQ(sort_list(ds.get()), std::vector<int>{2});
    // Dropping a variable in front renumbers the ones behind it, so sort key 2 becomes 1.
    EXPECT_EQ(ds_drop_var(ds.get(), 1, 0), 0);
    expect_column(1, 2);
    expect_column(2, 3);
    EXPECT_EQ(sort_list(ds.get()), std::vector<int>{1});

    uint8_t* mask = ds_drop_open(ds.get(), 1);  // every variable
    EXPECT_EQ(ds_drop_flagged(ds.get(), mask, 0), 0);
    ds_drop_close(ds.get(), mask);
    EXPECT_EQ(ds->var.K, 0u);
    EXPECT_EQ(ds->obs.lrec, 0u);
    EXPECT_TRUE(sort_list(ds.get()).empty());
}

// The hook lambda below captures nothing, so it leaves what it was called with in these variables.
syn_block* renumbered_list = nullptr;
uint32_t renumbered_from = 0, renumbered_to = 0;

TEST_F(CellsTest, MovingAVariable)
{
    struct {
        uint32_t from, to;
        // The entry for a position is the number the variable had before the move: moving 1 to 3
        // gives {2, 3, 1}. Sort keys are renumbered the other way round, so {3, 1, 2} becomes {2,
        // 3, 1}, because old 3 is now second, old 1 third and old 2 first.
        std::vector<uint32_t> order;
        std::vector<int> sort_before, sort_after;
    } cases[] = {
        {1, 3, {2, 3, 1}, {1}, {3}},
        {1, 3, {2, 3, 1}, {3, 1, 2}, {2, 3, 1}},
        {3, 1, {3, 1, 2}, {1, 3}, {2, 1}},
        {2, 2, {1, 2, 3}, {2}, {2}},
    };
    for (const auto& c : cases) {
        ds.reset();
        SetUp();
        make({ST_DOUBLE, 6, ST_INT}, 4);
        fill_values();
        set_sort_list(ds.get(), c.sort_before);
        // Cleared for each case, because a move to the same place must leave the flag alone and a
        // real move must set it to 1.
        ds_order_changed = 0;
        ds_move_var(ds.get(), c.from, c.to, nullptr, 0);
        for (uint32_t v = 1; v <= 3; ++v) expect_column(v, c.order[v - 1]);
        EXPECT_EQ(sort_list(ds.get()), c.sort_after);
        EXPECT_EQ(ds_order_changed, c.from != c.to);
        // A move reorders the cells without changing their sizes: 8 + 6 + 2.
        EXPECT_EQ(ds->obs.lrec, 16u);
    }

    // A parsed command's variable list is renumbered through the interpreter.
    ds_upcalls.varlist_moved = [](syn_block* b, uint32_t from, uint32_t to) {
        renumbered_list = b;
        renumbered_from = from;
        renumbered_to = to;
    };
    // Just an address to recognise again; the hook stores the pointer and does not look behind it.
    auto* block = reinterpret_cast<syn_block*>(&renumbered_from);
    // With 0 as the last argument the hook is not called even though a block is given. The same
    // move with 1 calls it.
    ds_move_var(ds.get(), 1, 2, block, 0);
    EXPECT_EQ(renumbered_list, nullptr);
    ds_move_var(ds.get(), 1, 2, block, 1);
    EXPECT_EQ(renumbered_list, block);
    EXPECT_EQ(renumbered_from, 1u);
    EXPECT_EQ(renumbered_to, 2u);
    // The hook is global and would stay set for later tests.
    ds_upcalls.varlist_moved = nullptr;
}

TEST_F(CellsTest, DroppingMarkedObservations)
{
    make({ST_DOUBLE, ST_STRL, ST_BYTE}, 5);
    fill_values();
    for (uint32_t o = 1; o <= 5; ++o) {
        // A nonzero mark drops the observation, so 2 and 4 go. This overwrites the values from the
        // fill, which were all nonzero.
        ds_set_num(ds.get(), 3, o, (o == 2 || o == 4) ? 1 : 0);
        const std::string t = "long" + std::to_string(o);
        ASSERT_EQ(ds_set_strl_bytes(ds.get(), 2, o, STRL_TEXT, static_cast<int64_t>(t.size()) + 1, t.c_str()), 0);
    }
    ds_drop_marked_obs(ds.get(), 3);
    EXPECT_EQ(ds->obs.N_, 4u);
    EXPECT_EQ(ds_N, 3u);
    // The observations that stay close up and keep their order. The number and the long string are
    // both checked, to see that whole records moved.
    const uint32_t kept[] = {1, 3, 5};
    for (uint32_t o = 1; o <= 3; ++o) {
        EXPECT_EQ(ds_get_num(ds.get(), 1, o), 10.0 + kept[o - 1]);
        EXPECT_EQ(strl_text(ds.get(), 2, o), "long" + std::to_string(kept[o - 1]));
    }
    // One list head and the three values kept; the values of the two dropped observations are
    // gone.
    EXPECT_EQ(nblob_mem, blobs_before + 1 + 3);

    // With each one marked, N_ ends at 0 rather than 1, so record 0 is given up too.
    for (uint32_t o = 1; o <= 3; ++o) ds_set_num(ds.get(), 3, o, 1);
    ds_drop_marked_obs(ds.get(), 3);
    EXPECT_EQ(ds->obs.N_, 0u);
    EXPECT_EQ(nblob_mem, blobs_before + 1);
}

TEST_F(CellsTest, TruncationReleasesLongStrings)
{
    make({ST_STRL, ST_DOUBLE, ST_STRL}, 6);
    fill_values();
    for (uint32_t o = 1; o <= 6; ++o)
        for (uint32_t v : {1u, 3u}) ASSERT_EQ(ds_set_strl_bytes(ds.get(), v, o, STRL_TEXT, 3, "ab"), 0);
    // Two long-string variables times six observations, each cell with its own value.
    EXPECT_EQ(nblob_mem, blobs_before + 1 + 12);
    EXPECT_EQ(ds->var.nstrl, 2u);

    ds_trunc_obs(ds.get(), 4);
    EXPECT_EQ(ds_N, 4u);
    EXPECT_EQ(nblob_mem, blobs_before + 1 + 8);
    ds_trunc_obs(ds.get(), 10);  // more than there are: nothing
    EXPECT_EQ(ds_N, 4u);

    // Keeping two variables drops the third, and its four remaining values go with it. The first
    // variable's values must survive.
    ds_trunc_vars(ds.get(), 2, 0);
    EXPECT_EQ(ds->var.nstrl, 1u);
    EXPECT_EQ(nblob_mem, blobs_before + 1 + 4);
    EXPECT_EQ(strl_text(ds.get(), 1, 4), "ab");

    // Clearing keeps record 0, so N_ is 1 here, while truncating to 0 further down leaves N_ at 0.
    // Both release the values.
    ds_clear_obs(ds.get());
    EXPECT_EQ(ds->obs.N_, 1u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(nblob_mem, blobs_before + 1);

    ASSERT_EQ(ds_add_obs(ds.get(), 2, 0), 0);
    ASSERT_EQ(ds_set_strl_bytes(ds.get(), 1, 2, STRL_TEXT, 3, "cd"), 0);
    ds_trunc_obs(ds.get(), 0);
    EXPECT_EQ(ds->obs.N_, 0u);
    EXPECT_EQ(nblob_mem, blobs_before + 1);

    ds_trunc_vars(ds.get(), 0, 1);
    EXPECT_EQ(ds->var.K, 0u);
    EXPECT_EQ(ds->var.nstrl, 0u);
}

TEST_F(CellsTest, LongStringCells)
{
    make({ST_STRL, ST_STRL, 8, ST_DOUBLE}, 3);
    // Longer than a fixed string can be, so reading it through the ordinary call has to cut it.
    const std::string long_text(3000, 'q');
    ASSERT_EQ(ds_set_strl_bytes(ds.get(), 1, 1, STRL_TEXT, static_cast<int64_t>(long_text.size()) + 1,
                                long_text.c_str()),
              0);
    EXPECT_EQ(strl_text(ds.get(), 1, 1), long_text);
    EXPECT_EQ(get_str(ds.get(), 1, 1), long_text.substr(0, ST_STR_MAX));  // the first 2045 bytes

    // A copy shares the value until either cell gets another.
    EXPECT_EQ(ds_strl_copy(ds.get(), 2, 1, 1, 1), 0);
    // The copy call names the target cell first and the source second. Both cells now point at one
    // value, whose link count is 2.
    EXPECT_EQ(ds_strl_blob(ds.get(), 2, 1)->igso, ds_strl_blob(ds.get(), 1, 1)->igso);
    EXPECT_EQ(ds_strl_blob(ds.get(), 1, 1)->igso->linkcnt, 2u);
    // Replacing the copy must not touch the shared value, which the first cell still uses.
    ASSERT_EQ(ds_set_str_bytes(ds.get(), 2, 1, STRL_TEXT, 4, "new"), 0);
    EXPECT_EQ(strl_text(ds.get(), 2, 1), "new");
    EXPECT_EQ(strl_text(ds.get(), 1, 1), long_text);
    EXPECT_EQ(ds_strl_copy(ds.get(), 3, 1, 1, 1), 6);  // not both strL

    // Values in and out: pooled short strings are stored as text.
    int err = 0;
    ds_set_str(ds.get(), 3, 2, "short");
    // The value from the fixed string goes straight into the setter, which takes it over, so there
    // is nothing to release here.
    EXPECT_EQ(ds_set_str_gso(ds.get(), 1, 2, ds_get_str_gso(ds.get(), 3, 2, &err)), 0);
    EXPECT_EQ(strl_text(ds.get(), 1, 2), "short");
    // The put calls below store a copy and the set calls take the value over. This one is put
    // twice and then released once by the test.
    strl_gso* copy = ds_get_strl_gso(ds.get(), 1, 2, &err);
    EXPECT_EQ(err, 0);
    EXPECT_STREQ(strl_gso_bytes(copy), "short");
    EXPECT_EQ(ds_put_str_gso(ds.get(), 2, 3, copy), 0);  // a copy: copy stays ours
    EXPECT_EQ(strl_text(ds.get(), 2, 3), "short");
    EXPECT_EQ(ds_put_str_gso(ds.get(), 3, 3, copy), 0);
    EXPECT_EQ(get_str(ds.get(), 3, 3), "short");
    strl_gso_release(copy);
    strl_gso* head = ds_get_str_n_gso(ds.get(), 1, 1, 4, &err);
    EXPECT_STREQ(strl_gso_bytes(head), "qqqq");
    strl_gso_release(head);
    // An empty cell gives the shared empty value itself, so pointers are compared. The test does
    // not release it.
    EXPECT_EQ(ds_get_strl_gso(ds.get(), 1, 3, &err), strl_empty);  // an empty cell

    // Storing "" empties the cell.
    ASSERT_EQ(ds_set_strl_gso(ds.get(), 2, 3, strl_gso_from_bytes(STRL_TEXT, 1, "")), 0);
    // The cell held "short" before, so this also shows the old value being let go: a null blob is
    // an empty cell.
    EXPECT_EQ(ds_strl_blob(ds.get(), 2, 3), nullptr);
    // Numbers refuse values and release them.
    EXPECT_EQ(ds_set_strl_gso(ds.get(), 4, 1, strl_gso_from_bytes(STRL_TEXT, 3, "ab")), 0);
    EXPECT_EQ(ds_strl_blob(ds.get(), 4, 1), nullptr);

    EXPECT_EQ(ds_strl_maxlen(ds.get(), nullptr, 1, 0), 3000);
    // The longest is "new" with 3, because "short" in observation 3 has been emptied.
    EXPECT_EQ(ds_strl_maxlen(ds.get(), nullptr, 2, 0), 3);
    EXPECT_EQ(ds_strl_maxlen(ds.get(), nullptr, 1, 10), 3000);  // stops at the first longer
}

TEST_F(CellsTest, LongStringMemoryEstimate)
{
    make({ST_STRL}, 4);
    ASSERT_EQ(ds_set_strl_bytes(ds.get(), 1, 1, STRL_TEXT, 6, "hello"), 0);
    ASSERT_EQ(ds_strl_copy(ds.get(), 1, 2, 1, 1), 0);
    ASSERT_EQ(ds_strl_copy(ds.get(), 1, 3, 1, 1), 0);
    const strl_gso* g = ds_strl_blob(ds.get(), 1, 1)->igso->GSO;
    // 8 a cell, one record with its value, two more holders on it.
    const int64_t expected = 8 * 4 + 64 + strl_gso_size(g) + 2 * 24;
    EXPECT_EQ(ds_strl_mem_estimate(ds.get(), 1), expected);
    EXPECT_EQ(ds_strl_mem_estimate(ds.get(), 1), expected);  // the marks are cleared first
}

TEST_F(CellsTest, Records)
{
    make({ST_DOUBLE, 3}, 3);
    fill_values();
    // The first variable was filled with 10 + o, so 11 and 13 change places and the string goes
    // along with its number.
    ds_swap_records(ds.get(), 1, 3);
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 13);
    EXPECT_EQ(ds_get_num(ds.get(), 1, 3), 11);
    EXPECT_EQ(get_str(ds.get(), 2, 1), "2.3");
    // The target comes first: record 2 becomes a copy of record 1, which holds 13 since the swap.
    ds_copy_record(ds.get(), 2, 1);
    EXPECT_EQ(ds_get_num(ds.get(), 1, 2), 13);
    EXPECT_EQ(get_str(ds.get(), 2, 2), "2.3");
    // A whole record is taken out as raw bytes and put over another. Record 3 holds 11 since the
    // swap, so record 1 gets 11 back.
    std::vector<char> bytes(ds_record_ptr(ds.get(), 3), ds_record_ptr(ds.get(), 3) + ds_get_lrec(ds.get()));
    ds_put_record(ds.get(), bytes.data(), 1, -1);
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 11);
    EXPECT_EQ(ds_get_lrec(ds.get()), 11u);
}

TEST_F(CellsTest, ChangeTracking)
{
    make({ST_BYTE, ST_BYTE, ST_BYTE, ST_BYTE}, 0);
    const char* names[] = {"x", "__tmp", "_x", "(hidden"};
    // The names are written straight into the name table, over the v1 to v4 that were given when
    // the variables were made.
    for (uint32_t v = 1; v <= 4; ++v) strcpy(ds->var.nam.p + (v - 1) * DS_NAME_SIZE, names[v - 1]);
    // The version is a global setting and must be put back, for the later tests and for the last
    // part of this one.
    const int16_t saved_version = set_version;
    // Names starting with two underscores or a parenthesis do not count. One underscore counts
    // under 1420 but not under 1100.
    struct {
        int16_t version;
        uint32_t v;
        int counted;
    } cases[] = {{1420, 1, 1}, {1420, 2, 0}, {1420, 3, 1}, {1420, 4, 0}, {1100, 3, 0}, {1100, 1, 1}};
    for (const auto& c : cases) {
        set_version = c.version;
        // Starting from 5 keeps the count clear of 0 and of the wrap, which are tested on their
        // own. The event number goes up by one even when the variable does not count.
        ds_change_count = 5;
        const int32_t events = ds_change_events;
        ds_note_var_change(c.v);
        EXPECT_EQ(ds_change_count, 5 + c.counted) << c.version << " " << names[c.v - 1];
        EXPECT_EQ(ds_change_events, events + 1);
    }
    set_version = saved_version;
    // The count wraps from 32767 to 1 and skips 0, because 0 stands for nothing noted yet.
    ds_change_count = 32767;
    ds_note_var_change(1);
    EXPECT_EQ(ds_change_count, 1);

    // New variables count once while nothing is noted yet.
    ds_change_count = 0;
    // Variables 2 to 4 are new. The known number goes to 4 even though the noting stops at 3. This
    // needs a version in which a single underscore counts, hence the restore above.
    ds_K_known = 1;
    ds_note_new_vars(4);  // 2 is hidden, 3 counts and stops the noting
    EXPECT_EQ(ds_change_count, 1);
    EXPECT_EQ(ds_K_known, 4u);
    ds_change_count = 0;
}

TEST_F(CellsTest, WorkingVariableBeyondTheLimit)
{
    // The duplicate names do not matter here; what is needed is to fill the dataset up to its
    // limit of 120 variables.
    for (uint32_t i = 0; i < 120; ++i) ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "x", ""), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
    EXPECT_EQ(ds_add_var(ds.get(), ST_BYTE, "y", ""), 900);
    // Opening a working variable raises the limit by one for as long as it is open, so it works
    // where an ordinary variable has just been refused with 900. Closing it takes the variable and
    // the raised limit away again.
    ds_workvar* w = ds_workvar_open(ds.get(), ST_BYTE);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->v, 121u);
    EXPECT_EQ(ds->var.K, 121u);
    EXPECT_EQ(ds->tune.dta.K_max, 121u);
    ds_workvar_close(ds.get(), w);
    EXPECT_EQ(ds->var.K, 120u);
    EXPECT_EQ(ds->tune.dta.K_max, 120u);
}

TEST_F(CellsTest, WorkingVariableFormatFollowsItsType)
{
    // A fixed string gets a format as wide as its type, so type 5 gives "%5s". A long string has
    // no width and gets "%9s".
    const struct {
        uint16_t type;
        const char* format;
    } cases[] = {{ST_DOUBLE, "%9.0g"}, {5, "%5s"}, {ST_STRL, "%9s"}};
    for (const auto& c : cases) {
        ds_workvar* w = ds_workvar_open(ds.get(), c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(ds->var.fmt.p + static_cast<size_t>(w->v - 1) * DS_FMT_SIZE, c.format) << c.type;
        ds_workvar_close(ds.get(), w);
    }
}

TEST_F(CellsTest, ExactLookupWithoutTheInterpreter)
{
    make({ST_BYTE, ST_BYTE}, 0);
    // The full name gives the variable's number. "v" begins both names but is neither of them, and
    // without the interpreter it is answered with -111.
    EXPECT_EQ(ds_var_lookup("v2", 0, 0), 2);
    EXPECT_EQ(ds_var_lookup("v", 1, 0), -111);
}

}  // namespace
