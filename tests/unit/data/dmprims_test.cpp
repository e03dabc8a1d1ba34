// The data-management primitives: promotion, recasting, renaming, dropping
// and keeping variables and observations, emptying the dataset.
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/data_fixture.h"
#include "data/dmprims.h"
#include "data/hooks.h"
#include "support/output_capture.h"

namespace {

// Checks the primitives that change variables and observations by calling them on a small dataset
// and reading the result back from the ds_ globals. The first two tests need no dataset; the rest
// share a fixture that starts one, fills it through add and obs, and cleans up afterwards.
// Variables and observations are numbered from 1 while the arrays start at 0, hence the v - 1 in
// the lookups. Labels, characteristics, hooks and the break flag are global as well, so the
// fixture resets those its tests change.
TEST(DmPromote, NumericTypeNeededForAValue)
{
    // A byte holds -127 to 100, an int stops at 32740 and a long at 2147483620; one step beyond
    // needs a wider type. Fractions turn byte and int into float but long into double, since a
    // float cannot hold every long exactly. A float stays a float even for 0.1, which it only
    // approximates, and missing values fit the type they are in.
    const struct {
        uint16_t type;
        double x;
        uint16_t want;
    } cases[] = {
        {ST_BYTE, 100, ST_BYTE},
        {ST_BYTE, 101, ST_INT},
        {ST_BYTE, -127, ST_BYTE},
        {ST_BYTE, -128, ST_INT},
        {ST_BYTE, 40000, ST_LONG},
        {ST_INT, 32740, ST_INT},
        {ST_INT, 32741, ST_LONG},
        {ST_INT, -32768, ST_LONG},
        {ST_LONG, 2147483620.0, ST_LONG},
        {ST_LONG, 2147483621.0, ST_DOUBLE},
        {ST_LONG, -2147483647.0, ST_LONG},
        {ST_BYTE, 2147483648.0, ST_DOUBLE},
        {ST_INT, -2147483648.0, ST_DOUBLE},
        {ST_BYTE, 2.5, ST_FLOAT},
        {ST_INT, -0.5, ST_FLOAT},
        {ST_LONG, 2.5, ST_DOUBLE},
        {ST_FLOAT, 1e10, ST_FLOAT},
        {ST_FLOAT, 0.1, ST_FLOAT},
        {ST_DOUBLE, 1e300, ST_DOUBLE},
        {ST_INT, MV_SYS, ST_INT},
        {ST_BYTE, mv_ext(1), ST_BYTE},
        {ST_BYTE_1MV, 200, ST_INT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm_promote_numtype(c.type, c.x), c.want) << dm_stype_name(c.type) << " holding " << c.x;
}

TEST(DmStypeName, NamesEveryKindOfType)
{
    // A plain number as the type is a string's length, so 244 reads as str244. The variant codes
    // share the name of their basic type.
    const struct {
        uint16_t type;
        const char* name;
    } cases[] = {{ST_BYTE, "byte"},   {ST_INT, "int"},      {ST_LONG, "long"},      {ST_FLOAT, "float"},
                 {ST_DOUBLE, "double"}, {ST_BYTE_1MV, "byte"}, {ST_DOUBLE_1MV, "double"}, {ST_STRL, "strL"},
                 {ST_STRL_FILEREF, "strL"}, {244, "str244"},  {1, "str1"},           {2045, "str2045"}};
    for (const auto& c : cases) EXPECT_STREQ(dm_stype_name(c.type), c.name);
}

class DmPrimsTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_TRUE(start_current(false));
        // Without a hook dm_rename_var uses its own name check. Clearing it here also keeps a hook
        // set by one test out of the next.
        dm_upcalls.newvar = nullptr;
    }
    void TearDown() override
    {
        // Cleared here as well as in the tests, so that a test which ends early cannot leave a
        // break pending for the next one.
        break_flag = 0;
        dm_char_clear_all();
        obj_free_type(OBJ_VAR_LABEL);
        obj_free_type(OBJ_CHAR);
        DataTest::TearDown();
    }
    // New variables go to the end, so ds_K after the call is the new variable's number. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    uint32_t add(const char* name, uint16_t type, const char* fmt = "%9.0g")
    {
        EXPECT_EQ(ds_add_var(ds.get(), type, name, fmt), 0);
        return ds_K;
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void obs(uint32_t n) { ASSERT_EQ(ds_add_obs(ds.get(), n, 1), 0); }
    // Names lie in fixed slots of DS_NAME_SIZE bytes, with variable 1 in slot 0.
    std::string name(uint32_t v) const { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
    std::string fmt(uint32_t v) const { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
    std::string names() const
    {
        std::string s;
        for (uint32_t v = 1; v <= ds_K; ++v) s += (v > 1 ? " " : "") + name(v);
        return s;
    }
    std::string str(uint32_t v, uint32_t o) const
    {
        char buf[ST_STR_MAX + 1];
        return ds_get_str(ds.get(), v, o, buf);
    }
    // Only records the list as the sort order; no observation is moved. The list in ds_srt ends
    // with a zero, which is how sort_list finds its end.
    void sort_by(std::vector<int16_t> vars)
    {
        vars.push_back(0);
        memcpy(ds_srt, vars.data(), vars.size() * sizeof(int16_t));
    }
    std::vector<int> sort_list() const
    {
        std::vector<int> s;
        for (int i = 0; ds_srt[i]; ++i) s.push_back(ds_srt[i]);
        return s;
    }
};

TEST_F(DmPrimsTest, RecastNumbersGoThroughDouble)
{
    const uint32_t a = add("a", ST_BYTE);
    const uint32_t x = add("x", ST_DOUBLE, "%10.2f");
    add("z", ST_BYTE);
    obs(4);
    const double values[] = {2.9, -3.7, 200, mv_ext(2)};
    for (uint32_t o = 1; o <= 4; ++o) ds_set_num(ds.get(), x, o, values[o - 1]);
    // Variable x is in the middle of both the dataset and the sort list, so the checks below show
    // that a recast keeps its place in each.
    sort_by({1, 2, 3});

    ASSERT_EQ(dm_recast_var(x, ST_BYTE, ds_N), 0);
    EXPECT_EQ(ds_typ[x - 1], ST_BYTE);
    EXPECT_EQ(names(), "a x z");
    EXPECT_EQ(fmt(x), "%10.2f");  // a numeric variable keeps its format
    EXPECT_EQ(sort_list(), (std::vector<int>{1, 2, 3}));
    // Truncated toward zero; out of the byte range becomes .; letters stay.
    EXPECT_EQ(ds_get_num(ds.get(), x, 1), 2);
    EXPECT_EQ(ds_get_num(ds.get(), x, 2), -3);
    // Compared bit by bit, to tell the plain missing value from the lettered ones.
    EXPECT_TRUE(same_bits(ds_get_num(ds.get(), x, 3), MV_SYS));
    EXPECT_TRUE(same_bits(ds_get_num(ds.get(), x, 4), mv_ext(2)));

    // Same type: nothing to do. Across string and number: refused.
    EXPECT_EQ(dm_recast_var(a, ST_BYTE, ds_N), 0);
    output_capture out;
    // Type 10 is str10, so this asks for a number to become a string.
    EXPECT_EQ(dm_recast_var(a, 10, ds_N), 109);
    EXPECT_TRUE(says(out.text(), "type mismatch"));
    EXPECT_EQ(ds_typ[a - 1], ST_BYTE);
}

TEST_F(DmPrimsTest, RecastStringsCutsAndKeepsJustification)
{
    const uint32_t s = add("s", 10, "%-10s");
    const uint32_t c = add("c", 4, "%~12s");
    obs(2);
    ds_put_str(ds.get(), s, 1, "abcdefghij");
    ds_put_str(ds.get(), s, 2, "ab");
    ds_put_str(ds.get(), c, 1, "wxyz");

    ASSERT_EQ(dm_recast_var(s, 3, ds_N), 0);
    EXPECT_EQ(ds_typ[s - 1], 3);
    EXPECT_EQ(str(s, 1), "abc");
    EXPECT_EQ(str(s, 2), "ab");
    // The new format is as wide as the string type but at least 9, so str3 gives 9 and str20 gives
    // 20. The justification sign is carried over.
    EXPECT_EQ(fmt(s), "%-9s");

    // To strL and back to a wider str#.
    ASSERT_EQ(dm_recast_var(c, ST_STRL, ds_N), 0);
    EXPECT_EQ(ds_typ[c - 1], ST_STRL);
    EXPECT_EQ(fmt(c), "%~9s");
    EXPECT_EQ(str(c, 1), "wxyz");
    EXPECT_EQ(str(c, 2), "");
    ASSERT_EQ(dm_recast_var(c, 20, ds_N), 0);
    EXPECT_EQ(fmt(c), "%~20s");
    EXPECT_EQ(str(c, 1), "wxyz");
    EXPECT_EQ(names(), "s c");
}

TEST_F(DmPrimsTest, RecastClampsOverlongWidths)
{
    const uint32_t s = add("s", 5, "%9s");
    obs(1);
    ds_put_str(ds.get(), s, 1, "hello");
    const int32_t counter = fmt_change_count;
    // The -1 reports that the width was cut to ST_STR_MAX. The recast itself has still been done.
    EXPECT_EQ(dm_recast_clamped(s, 3000, ds_N), -1);
    EXPECT_EQ(ds_typ[s - 1], ST_STR_MAX);
    EXPECT_EQ(dm_recast_clamped(s, ST_STRL, ds_N), 0);
    EXPECT_EQ(ds_typ[s - 1], ST_STRL);
    // Both recasts changed the format, the clamped one included, and each counts once.
    EXPECT_EQ(fmt_change_count, counter + 2);
    EXPECT_EQ(str(s, 1), "hello");
}

TEST_F(DmPrimsTest, BreakDuringRecastLeavesTheVariableAsItWas)
{
    const uint32_t x = add("x", ST_INT);
    obs(50000);
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds.get(), x, o, o % 1000);
    // Set before the call, so the recast finds the break already pending and returns 1.
    break_flag = 1;
    EXPECT_EQ(dm_recast_var(x, ST_DOUBLE, ds_N), 1);
    break_flag = 0;
    // A count of 1 shows that the stopped recast left no extra variable behind.
    EXPECT_EQ(ds_K, 1u);
    EXPECT_EQ(ds_typ[x - 1], ST_INT);
    EXPECT_EQ(ds_get_num(ds.get(), x, 999), 999);
}

TEST_F(DmPrimsTest, PromoteVarWidensOnlyWhenNeeded)
{
    const uint32_t b = add("b", ST_BYTE);
    obs(2);
    ds_set_num(ds.get(), b, 1, 7);
    uint16_t t = 0;
    // The type in use is reported through t even when nothing changes. The call takes no
    // observation number, so storing the value is left to the caller.
    EXPECT_EQ(dm_promote_var(b, 50, &t), 0);
    EXPECT_EQ(t, ST_BYTE);
    EXPECT_EQ(dm_promote_var(b, 1000, &t), 0);
    EXPECT_EQ(t, ST_INT);
    EXPECT_EQ(ds_typ[b - 1], ST_INT);
    EXPECT_EQ(ds_get_num(ds.get(), b, 1), 7);
}

TEST_F(DmPrimsTest, RenameCarriesLabelAndTimeSeriesSettings)
{
    const uint32_t t = add("t", ST_INT);
    add("y", ST_INT);
    // The size includes the terminating zero, so "time" takes 5 bytes.
    ASSERT_NE(obj_new_copy("t", OBJ_VAR_LABEL, 5, "time", 5), nullptr);
    // This characteristic refers to the variable by name, so the rename has to rewrite its value
    // as well as move the label.
    dm_char_set("_dta", "_TStvar", "t");
    const int32_t names_counter = ds_varname_change_count;

    ASSERT_EQ(dm_rename_var(t, "time"), 0);
    EXPECT_EQ(names(), "time y");
    EXPECT_EQ(ds_K, 2u);
    EXPECT_EQ(ds_varname_change_count, names_counter + 1);
    EXPECT_NE(obj_find_plain("time", OBJ_VAR_LABEL), nullptr);
    EXPECT_EQ(obj_find_plain("t", OBJ_VAR_LABEL), nullptr);
    char value[64];
    EXPECT_STREQ(dm_char_get_n("_dta", "_TStvar", value, sizeof value), "time");

    // Names in use and invalid names change nothing.
    output_capture out;
    EXPECT_EQ(dm_rename_var(t, "y"), 110);
    EXPECT_TRUE(says(out.text(), "variable y already defined"));
    EXPECT_EQ(dm_rename_var(t, "1x"), 198);
    EXPECT_EQ(names(), "time y");
    EXPECT_EQ(ds_K, 2u);
}

TEST_F(DmPrimsTest, RenameUsesTheInterpretersCheckWhenGiven)
{
    const uint32_t a = add("a", ST_INT);
    // Static, because a lambda that is to become a plain function pointer cannot capture a local
    // variable.
    static std::string asked;
    dm_upcalls.newvar = [](const char* n, uint16_t) -> int32_t {
        asked = n;
        return 198;
    };
    // The hook's return code is passed on unchanged, and its refusal leaves the name as it was.
    EXPECT_EQ(dm_rename_var(a, "_cons"), 198);
    EXPECT_EQ(asked, "_cons");
    EXPECT_EQ(names(), "a");
}

TEST_F(DmPrimsTest, DropAndKeep)
{
    for (const char* n : {"a", "b", "c", "(e)", "d"}) add(n, ST_BYTE);
    obs(2);
    sort_by({1, 2, 3});

    // Keeping every variable drops nothing.
    std::vector<int32_t> list = {1, 2, 3, 5};
    // When keeping, the function writes the dropped variables back into the list, so the list gets
    // room for every variable. n goes in as the number listed and comes out as the number dropped.
    list.resize(ds_K);
    int32_t n = 4;
    EXPECT_EQ(dm_drop_vars(list.data(), &n, true), 0);
    // Variable 4, "(e)", is not on the keep list, yet it stays and is not counted as dropped.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(names(), "a b c (e) d");

    // Dropping the second sort variable leaves the sort order on the first.
    list = {2};
    n = 1;
    EXPECT_EQ(dm_drop_vars(list.data(), &n, false), 0);
    EXPECT_EQ(names(), "a c (e) d");
    // The list is cut at the dropped variable: c is still in the dataset, but the data were
    // ordered by c only within equal values of b.
    EXPECT_EQ(sort_list(), (std::vector<int>{1}));

    // Keeping some keeps "(e)"; the list becomes what was dropped.
    list.assign(ds_K, 0);
    // Numbers have moved up after the drop: a is 1, c is 2, "(e)" is 3 and d is 4. Keeping d
    // therefore drops 1 and 2.
    list[0] = 4;
    n = 1;
    EXPECT_EQ(dm_drop_vars(list.data(), &n, true), 0);
    EXPECT_EQ(names(), "(e) d");
    ASSERT_EQ(n, 2);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 2);
}

TEST_F(DmPrimsTest, DroppingAllButTheSampleMarkerEmptiesTheDataset)
{
    add("a", ST_BYTE);
    add("(e)", ST_BYTE);
    add("b", ST_BYTE);
    obs(3);
    ASSERT_NE(obj_new_copy("lbls", OBJ_VALUE_LABEL, 1, "", 1), nullptr);
    ASSERT_NE(obj_new_copy("S_FN", OBJ_GLOBAL_MACRO, 6, "x.dta", 6), nullptr);
    std::vector<int32_t> list = {1, 3};
    int32_t n = 2;
    // Only "(e)" would remain, and that counts as no data: the marker and the observations go too.
    EXPECT_EQ(dm_drop_vars(list.data(), &n, false), 0);
    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(ds_change_count, 0);
    EXPECT_EQ(obj_find_plain("S_FN", OBJ_GLOBAL_MACRO), nullptr);
    // Value-label sets survive.
    void* set = obj_find_plain("lbls", OBJ_VALUE_LABEL);
    EXPECT_NE(set, nullptr);
    // The fixture's cleanup does not free value labels, so the test removes its own.
    obj_free(set);
}

TEST_F(DmPrimsTest, ClearDataWithValueLabels)
{
    add("a", ST_BYTE);
    obs(3);
    ASSERT_NE(obj_new_copy("lbls", OBJ_VALUE_LABEL, 1, "", 1), nullptr);
    ASSERT_NE(obj_new_copy("a", OBJ_VAR_LABEL, 2, "A", 2), nullptr);
    ds_change_count = 5;
    // With true the value-label sets go as well, unlike when the last variables are dropped.
    dm_clear_data(true);
    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(ds_change_count, 0);
    EXPECT_EQ(ds_editor_reload, 1);
    EXPECT_EQ(obj_find_plain("lbls", OBJ_VALUE_LABEL), nullptr);
    EXPECT_EQ(obj_find_plain("a", OBJ_VAR_LABEL), nullptr);
}

// The primitive the matrix language's data interface uses: the marked
// observations go, the others keep their order, the mark variable stays.
TEST_F(DmPrimsTest, DropFlaggedObservations)
{
    const uint32_t x = add("x", ST_DOUBLE);
    const uint32_t m = add("m", ST_BYTE);
    obs(5);
    // x holds each observation's original number, so the values left show which ones survived.
    for (uint32_t o = 1; o <= 5; ++o) {
        ds_set_num(ds.get(), x, o, o);
        ds_set_num(ds.get(), m, o, o == 2 || o == 4);
    }
    const int32_t data = ds_change_count;
    dm_drop_flagged_obs(static_cast<int32_t>(m));
    ASSERT_EQ(ds_N, 3u);
    for (uint32_t o = 1; o <= 3; ++o) {
        // Observations 1, 3 and 5 move up to places 1, 2 and 3, which is 2 x o - 1.
        EXPECT_EQ(ds_get_num(ds.get(), x, o), 2 * o - 1);
        EXPECT_EQ(ds_get_num(ds.get(), m, o), 0);
    }
    EXPECT_NE(ds_change_count, data);
    const int32_t after = ds_change_count;
    dm_drop_flagged_obs(static_cast<int32_t>(m));
    EXPECT_EQ(ds_change_count, after) << "nothing marked, nothing counted";
}

TEST_F(DmPrimsTest, RecastNoteNamesBothTypes)
{
    output_capture out;
    // The last argument set to true indents the note by two spaces.
    dm_note_recast("price", ST_INT, ST_LONG, false);
    dm_note_recast("name", 12, ST_STRL, true);
    EXPECT_EQ(out.text(), "variable price was int now long\n  variable name was str12 now strL\n");
}

// Notes count observations past 2^31 on large datasets; the count keeps
// every digit.
TEST_F(DmPrimsTest, CountsShowWithSeparatorsBeyond32Bits)
{
    output_capture out;
    // 3000000000 does not fit a signed 32-bit integer, so a count narrowed on the way would print
    // differently.
    for (int64_t n : {int64_t{0}, int64_t{999}, int64_t{1234567}, int64_t{3000000000}}) {
        dm_out_count(n);
        out_text(";");
    }
    out_newline();
    EXPECT_EQ(out.text(), "0;999;1,234,567;3,000,000,000;\n");
}

}  // namespace
