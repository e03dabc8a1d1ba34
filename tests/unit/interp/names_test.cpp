/*
 * Checks the name rules of the interpreter and the variable lookups built on them, from single
 * names, reserved words and storage types up to creating variables in a dataset. Most tests are
 * tables of inputs run through a helper that pairs a return code with the captured output, so code
 * and message are checked together. Lookups are tested twice: first against a hand-built block of
 * fixed-width name slots, then against a started dataset and its globals. A positive lookup result
 * is a position counted from 1, or one past the last when no variable matched; negative results
 * are refusals. The dataset tests share global flags and a remembered failure, which setup and
 * teardown reset.
 */
#include "interp/syntax/names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "support/output_capture.h"

namespace {

// Runs a check and returns its result with what it printed.
template <class F>
std::pair<int32_t, std::string> printed(F f)
{
    // The capture must exist before f runs, and its text is copied into the result before it goes
    // out of scope.
    output_capture cap;
    int32_t rc = f();
    return {rc, cap.text()};
}

TEST(Names, NameRule)
{
    // The two lengths sit on either side of the limit: 32 characters pass and 33 are refused.
    const std::string max32(32, 'a'), over32(33, 'a');
    std::string accented32, accented33;
    // Separates characters from bytes: 32 accented letters take 64 bytes and still pass, while the
    // 33rd makes the name too long.
    for (int i = 0; i < 32; ++i) accented32 += "\xc3\xa9";  // e acute, two bytes
    accented33 = accented32 + "\xc3\xa9";
    const struct {
        std::string text;
        int32_t rc;
        std::string message;
    } cases[] = {
        {"x1", 0, ""},
        {"_1x", 0, ""},
        {"_", 0, ""},
        {"\xc3\xa9t\xc3\xa9", 0, ""},             // a letter beyond ASCII first
        {"\xce\xb1\xce\xb2", 0, ""},              // Greek
        {"a b", 0, ""},                           // blanks are the _sp form's business
        {max32, 0, ""},
        {accented32, 0, ""},                      // 32 characters in 64 bytes
        {"1x", 198, "1x invalid name\n"},
        {"a.b", 198, "a.b invalid name\n"},
        {"a-b", 198, "a-b invalid name\n"},
        {"a`b", 0, ""},                           // the back-quote is no forbidden character
        {over32, 198, over32 + " invalid name\n"},
        {accented33, 198, accented33 + " invalid name\n"},
        {"\xe2\x82\xac" "x", 198, "\xe2\x82\xac" "x invalid name\n"},  // the euro sign is no letter
        {"", 198, "nothing found where name expected\n"},
    };
    for (const auto& c : cases) {
        auto [rc, text] = printed([&] { return syn_check_name(c.text.c_str(), 1); });
        EXPECT_EQ(rc, c.rc) << c.text;
        EXPECT_EQ(text, c.message) << c.text;
        // The last argument must not change the verdict, so each text is checked again with 0 and
        // has to give the same code.
        EXPECT_EQ(syn_check_name(c.text.c_str(), 0), c.rc) << c.text;
    }
}

TEST(Names, LengthIsCountedInBytesWhenTheTextIsNotUtf8)
{
    // The lone high bytes are not valid UTF-8, so the limit falls back to bytes: 1 + 31 = 32
    // passes, and one more byte makes 33 and gives 198.
    std::string latin1 = "a" + std::string(31, '\xe9');  // 32 bytes, not UTF-8
    EXPECT_EQ(syn_check_name(latin1.c_str(), 0), 0);
    EXPECT_EQ(syn_check_name((latin1 + "\xe9").c_str(), 0), 198);
    EXPECT_EQ(syn_check_name("\xe9t\xe9", 0), 198);  // an invalid first character is no letter
    // The length check alone takes its limit as an argument. Two accented letters are four bytes
    // but two characters, so they fit a limit of 2 and not of 1.
    EXPECT_TRUE(syn_check_name_length("\xc3\xa9\xc3\xa9", 2));
    EXPECT_FALSE(syn_check_name_length("\xc3\xa9\xc3\xa9", 1));
}

TEST(Names, BlankAndAsciiForms)
{
    // The _sp form refuses the blank that syn_check_name lets through.
    EXPECT_EQ(syn_check_name_sp("a b", 0), 198);
    EXPECT_EQ(syn_check_name_sp("ab", 0), 0);
    EXPECT_EQ(syn_check_name_ascii("\xc3\xa9t\xc3\xa9", 0), 198);
    EXPECT_EQ(syn_check_name_ascii("_x1", 0), 0);
    // 16 + 9 = 25 characters but 16 + 18 = 34 bytes. The general check counts characters and
    // accepts it; the ASCII form refuses it, as it does any accented letter tried here.
    std::string wide = std::string(16, 'a');
    for (int i = 0; i < 9; ++i) wide += "\xc3\xa9";  // 25 characters in 34 bytes
    EXPECT_EQ(syn_check_name(wide.c_str(), 0), 0);
    EXPECT_EQ(syn_check_name_ascii(wide.c_str(), 0), 198);
    auto [rc, text] = printed([] { return syn_check_name_sp("a b", 1); });
    EXPECT_EQ(text, "a b invalid name\n");
}

TEST(Names, LocalMacroNames)
{
    // A local macro is stored with an underscore in front, which uses up one of the 32 characters,
    // so the name itself may have 31. The message for a.b shows the prefixed name because that is
    // the one that failed.
    const struct {
        std::string name;
        int32_t rc;
        const char* stored;
        std::string message;
    } cases[] = {
        {"9", 0, "_9", ""},
        {"x", 0, "_x", ""},
        {std::string(31, 'a'), 0, "", ""},
        {std::string(32, 'a'), 198, "", "local macro name " + std::string(32, 'a') + " too long\n"},
        {"", 198, "", "nothing found where local macro name expected\n"},
        {"a.b", 198, "", "_a.b invalid name\n"},
    };
    for (const auto& c : cases) {
        char dst[129] = "";
        auto [rc, text] = printed([&] { return syn_check_local_name(dst, c.name.c_str()); });
        EXPECT_EQ(rc, c.rc) << c.name;
        EXPECT_EQ(text, c.message) << c.name;
        // An empty stored text means the buffer is not compared, which covers the refused names
        // and also the accepted one of 31 characters.
        if (c.stored[0]) {
            EXPECT_STREQ(dst, c.stored);
        }
    }
    // A null destination is allowed when only the verdict is wanted.
    EXPECT_EQ(syn_check_local_name(nullptr, "9"), 0);
}

TEST(Names, ReservedWords)
{
    // These words are refused even by the narrower check, which also prints the message;
    // syn_is_reserved returns the same code.
    const char* reserved[] = {"_pred", "_b",       "_n",    "_N",  "float", "double", "int",
                              "long",  "_uniform", "_coef", "_rc", "_pi",   "byte",   "strL"};
    for (const char* w : reserved) {
        auto [rc, text] = printed([&] { return syn_check_reserved(w); });
        EXPECT_EQ(rc, 198) << w;
        EXPECT_EQ(text, std::string(w) + " invalid name (reserved word)\n");
        EXPECT_EQ(syn_is_reserved(w), 198) << w;
    }
    // Command words and punctuation pass the narrower check and are refused only by the _any form.
    // syn_is_reserved sides with the wider one.
    for (const char* w : {"with", "using", "if", "in", "%", "=", ","}) {
        EXPECT_EQ(syn_check_reserved(w), 0) << w;
        auto [rc, text] = printed([&] { return syn_check_reserved_any(w); });
        EXPECT_EQ(rc, 198) << w;
        EXPECT_EQ(text, std::string(w) + " invalid name (reserved word)\n");
        EXPECT_EQ(syn_is_reserved(w), 198) << w;
    }
    // Case matters: strL and byte are reserved, strl and Byte are not. _cons is free here, though
    // syn_newvar refuses it as a variable name.
    for (const char* w : {"_cons", "strl", "Byte", "x", " "}) {
        EXPECT_EQ(syn_check_reserved_any(w), 0) << w;
        EXPECT_EQ(syn_is_reserved(w), 0) << w;
    }
}

TEST(Names, StorageTypeNames)
{
    // The code of a string type is its length, so str10 gives 10, and 0 means that the text names
    // no type. Lengths run from 1 to 2045; a blank or a plus sign may precede the digits, but
    // nothing may follow them.
    const struct {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"byte", ST_BYTE}, {"int", ST_INT},     {"long", ST_LONG},   {"float", ST_FLOAT},
        {"double", ST_DOUBLE}, {"strL", ST_STRL}, {"str1", 1},       {"str2045", 2045},
        {"str 10", 10},    {"str+7", 7},        {"str2046", 0},      {"str0", 0},
        {"str", 0},        {"str10x", 0},       {"strl", 0},         {"Byte", 0},
        {"str-1", 0},      {"str99999999999", 0}, {"str4294967306", 0},  // would wrap to 10
    };
    for (const auto& c : cases) EXPECT_EQ(syn_storage_type(c.name), c.code) << c.name;
}

TEST(Names, BusinessCalendarNames)
{
    // The word keep is a marker: a calendar format overwrites it with the calendar's name, while
    // other formats must leave it in place. The name starts after tb, with the minus sign skipped,
    // and ends at a colon.
    char dst[64];
    strcpy(dst, "keep");
    EXPECT_STREQ(syn_bcal_name("%tbsimple", dst), "simple");
    EXPECT_STREQ(syn_bcal_name("%-tbnyse:CCYY.NN.DD", dst), "nyse");
    strcpy(dst, "keep");
    EXPECT_STREQ(syn_bcal_name("%td", dst), "keep");
    EXPECT_STREQ(syn_bcal_name("%9.0g", dst), "keep");
}

// Variables price, prior, make and mpg in a table of 129-byte slots.
class NameTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* n : {"price", "prior", "make", "mpg"}) {
            // Each slot is filled with zeros to its full width, so the name is terminated and the
            // next one starts at a fixed offset.
            std::string slot(DS_NAME_SIZE, '\0');
            memcpy(slot.data(), n, strlen(n));
            table_ += slot;
        }
    }
    // Looks a name up among the four slots. Output is captured even when the caller does not ask
    // for it, so expected error messages stay out of the test log.
    int32_t find(const char* name, int mode, int exact_only = 0, std::string* text = nullptr)
    {
        output_capture cap;
        int32_t r = syn_var_find_in(name, mode, exact_only, table_.data(), 4);
        if (text) *text = cap.text();
        return r;
    }
    std::string table_;
};

TEST_F(NameTable, FindModes)
{
    // Modes 1 and 5 want an existing variable and report failures. Mode 0 wants a free name: a
    // full match is -110, and 5, one past the four names, means free. Modes 10 and 11 print
    // nothing and give 5 for a miss, an invalid name or an ambiguity; 10 needs the full name, 11
    // takes abbreviations unless exact_only is set. For example, pric fits only price and gives 1,
    // whereas pri fits price and prior.
    const struct {
        const char* name;
        int mode;
        int exact_only;
        int32_t result;
        const char* message;
    } cases[] = {
        {"price", 1, 0, 1, ""},
        {"pric", 1, 0, 1, ""},
        {"ma", 1, 0, 3, ""},
        {"pri", 1, 0, -111, "pri ambiguous abbreviation\n"},
        {"m", 5, 0, -111, "m ambiguous abbreviation\n"},
        {"weight", 1, 0, -111, "variable weight not found\n"},
        {"pric", 1, 1, -111, "variable pric not found\n"},
        {"1x", 1, 0, -198, "1x invalid name\n"},
        {"mpg", 0, 0, -110, "variable mpg already defined\n"},
        {"mp", 0, 0, 5, ""},  // an abbreviation is no clash for a new name
        {"a.b", 0, 0, -198, "a.b invalid name\n"},
        {"pric", 10, 0, 5, ""},
        {"price", 10, 0, 1, ""},
        {"1x", 10, 0, 5, ""},
        {"pri", 11, 0, 5, ""},
        {"pric", 11, 0, 1, ""},
        {"pric", 11, 1, 5, ""},
        {"weight", 11, 0, 5, ""},
        {"1x", 11, 0, 5, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(find(c.name, c.mode, c.exact_only, &text), c.result) << c.name << " mode " << c.mode;
        EXPECT_EQ(text, c.message) << c.name << " mode " << c.mode;
    }
}

TEST_F(NameTable, QuietLookup)
{
    const char* names = table_.data();
    // An ambiguous abbreviation gives the not-found value negated, which lets a caller tell it
    // from a plain miss, 5.
    EXPECT_EQ(syn_var_find_quiet("pri", 0, names, 4), -5);
    EXPECT_EQ(syn_var_find_quiet("pric", 0, names, 4), 1);
    EXPECT_EQ(syn_var_find_quiet("pric", 1, names, 4), 5);
    EXPECT_EQ(syn_var_find_quiet("mpg", 1, names, 4), 4);
    EXPECT_EQ(syn_var_find_quiet("zz", 0, names, 4), 5);
    EXPECT_EQ(syn_var_find_quiet("1x", 0, names, 4), 5);
    // With a count of 0, one past the last is 1, so a result of 1 has to be read together with the
    // count.
    EXPECT_EQ(syn_var_find_quiet("x", 0, names, 0), 1);
}

TEST(NoVariables, FindModesReportNoVariables)
{
    // A null table is accepted when the count is 0. Mode 1 has its own message for this case
    // instead of naming the variable.
    output_capture cap;
    EXPECT_EQ(syn_var_find_in("x", 1, 0, nullptr, 0), -111);
    EXPECT_EQ(cap.text(), "no variables defined\n");
    // Emptied so that the last check covers only the two silent modes.
    cap.clear();
    EXPECT_EQ(syn_var_find_in("x", 11, 0, nullptr, 0), 1);
    EXPECT_EQ(syn_var_find_in("x", 0, 0, nullptr, 0), 1);
    EXPECT_EQ(cap.text(), "");
}

// A current dataset for the lookups and creations that use it.
class DatasetNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A dataset left current by an earlier test would be used by the lookups, so the fixture
        // insists on starting without one.
        ASSERT_EQ(ds_current, nullptr);
        ds_ = ds_new(true, false);
        ds_tune_set_u64(ds_, &ds_->tune.seg.seg_size_suggested, 1024 * 1024);
        ds_->tune.seg.preallocate = 0;
        ASSERT_EQ(ds_start(ds_), 0);
        // This flag is global and would otherwise carry over from a test that made a temporary
        // variable.
        syn_tempvars_exist = 0;
    }
    void TearDown() override
    {
        ds_free(ds_);
        // Clears the failure that syn_workvar remembers, which would otherwise make it fail in the
        // next test.
        syn_workvar(0, 0);
    }
    // Variables count from 1 and the slots from 0, hence v - 1.
    static std::string format_of(int32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
    static std::string name_of(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
    dsadf* ds_ = nullptr;
};

TEST_F(DatasetNames, NewVariablesGetTheirDefaultFormats)
{
    // A string's format is as wide as its type but at least 9: lengths 3 and 9 give %9s, 10 gives
    // %10s. A strL gets %9s too.
    const struct {
        const char* name;
        uint16_t type;
        const char* format;
    } cases[] = {
        {"b", ST_BYTE, "%8.0g"},      {"i", ST_INT, "%8.0g"},   {"l", ST_LONG, "%12.0g"},
        {"f", ST_FLOAT, "%9.0g"},     {"d", ST_DOUBLE, "%10.0g"}, {"s12", 12, "%12s"},
        {"s3", 3, "%9s"},             {"s9", 9, "%9s"},         {"s10", 10, "%10s"},
        {"sl", ST_STRL, "%9s"},       {"s2045", 2045, "%2045s"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(syn_newvar(c.name, c.type), 0) << c.name;
        // A new variable goes last, so its type is at index ds_K - 1 while its position is ds_K.
        EXPECT_EQ(ds_typ[ds_K - 1], c.type) << c.name;
        EXPECT_EQ(format_of(static_cast<int32_t>(ds_K)), c.format) << c.name;
    }
}

TEST_F(DatasetNames, NewVariableNamesAreChecked)
{
    // Serves as the name that the first case clashes with.
    ASSERT_EQ(syn_newvar("mpg", ST_INT), 0);
    const std::string long_name(33, 'v');
    const struct {
        std::string name;
        int32_t rc;
        std::string message;
    } cases[] = {
        {"mpg", 110, "variable mpg already defined\n"},
        {"str10", 198, "str10 invalid variable name\n"},
        {"str1", 198, "str1 invalid variable name\n"},
        {"_cons", 198, "_cons invalid varname\n"},
        {"in", 198, "in invalid varname\n"},
        {"double", 198, "double invalid varname\n"},
        {"1x", 198, "1x invalid name\n"},
        {long_name, 198, long_name + " invalid varname\n"},
    };
    for (const auto& c : cases) {
        auto [rc, text] = printed([&] { return syn_newvar(c.name.c_str(), ST_BYTE); });
        EXPECT_EQ(rc, c.rc) << c.name;
        EXPECT_EQ(text, c.message) << c.name;
    }
    // A refused name must add nothing, so mpg is still the only variable.
    EXPECT_EQ(ds_K, 1u);
    // These resemble string types but are none, since the length is 0, missing or followed by a
    // letter, so they are valid names.
    for (const char* ok : {"str0", "str1x", "strL1", "str"}) EXPECT_EQ(syn_newvar(ok, ST_BYTE), 0) << ok;
}

TEST_F(DatasetNames, NewVariableDropsAStaleLabelAndNotesTemporaries)
{
    // The label is stored before any variable v exists. Without the cleanup, the new variable
    // would take over an old text. The length 10 is nine characters and the closing zero.
    ASSERT_NE(obj_new_copy("v", OBJ_VAR_LABEL, 0, "old label", 10), nullptr);
    ASSERT_EQ(syn_newvar("v", ST_BYTE), 0);
    EXPECT_EQ(obj_find_plain("v", OBJ_VAR_LABEL), nullptr);
    EXPECT_EQ(syn_tempvars_exist, 0);
    ASSERT_EQ(syn_newvar("__000001", ST_BYTE), 0);
    EXPECT_EQ(syn_tempvars_exist, 1);
}

TEST_F(DatasetNames, LookupInTheCurrentDataset)
{
    for (const char* n : {"price", "prior", "make"}) ASSERT_EQ(syn_newvar(n, ST_FLOAT), 0);
    auto [rc, text] = printed([] { return syn_var_find("pri", 1, 0); });
    EXPECT_EQ(rc, -111);
    EXPECT_EQ(text, "pri ambiguous abbreviation\n");
    // The ambiguity that mode 1 reports counts as not found in mode 11: three variables, so 4.
    EXPECT_EQ(syn_var_find("pri", 11, 0), 4);
    EXPECT_EQ(syn_var_find("mak", 1, 0), 3);

    // The name is expanded in place, so the buffer must have room for a full name, not just for
    // the abbreviation.
    char buf[DS_NAME_SIZE] = "pri";
    bool ambiguous = false;
    // An ambiguous abbreviation still succeeds and takes the first match in dataset order, so the
    // caller has to look at the flag.
    EXPECT_TRUE(syn_var_expand_abbrev(buf, &ambiguous));
    EXPECT_STREQ(buf, "price");
    EXPECT_TRUE(ambiguous);
    strcpy(buf, "ma");
    EXPECT_TRUE(syn_var_expand_abbrev(buf, &ambiguous));
    EXPECT_STREQ(buf, "make");
    EXPECT_FALSE(ambiguous);
    strcpy(buf, "zz");
    EXPECT_FALSE(syn_var_expand_abbrev(buf, &ambiguous));
    EXPECT_STREQ(buf, "zz");

    EXPECT_EQ(syn_var_index("prior"), 2);
    EXPECT_EQ(syn_var_index_rev("prior"), 2);
    // The index lookups take full names only, and 0 stands for not found.
    EXPECT_EQ(syn_var_index("pri"), 0);
    EXPECT_EQ(syn_var_lookup_exact("make", 1), 3);
    EXPECT_EQ(syn_var_lookup_exact("mak", 0), -111);
    auto [rc2, text2] = printed([] { return syn_var_lookup_exact("mak", 1); });
    EXPECT_EQ(rc2, -111);
    EXPECT_EQ(text2, "variable mak not found\n");
}

TEST_F(DatasetNames, LookupWithoutVariables)
{
    auto [rc, text] = printed([] { return syn_var_lookup_exact("x", 1); });
    EXPECT_EQ(rc, -111);
    EXPECT_EQ(text, "no variables defined\n");
    char buf[DS_NAME_SIZE] = "x";
    // Starts as true to show that the call resets the flag even when there are no variables to
    // search.
    bool ambiguous = true;
    EXPECT_FALSE(syn_var_expand_abbrev(buf, &ambiguous));
    EXPECT_FALSE(ambiguous);
}

TEST_F(DatasetNames, WorkVariable)
{
    ASSERT_EQ(syn_newvar("x", ST_BYTE), 0);
    EXPECT_EQ(syn_workvar(ST_DOUBLE, 0), 2);
    EXPECT_EQ(name_of(2), "_delete");
    EXPECT_EQ(ds_typ[1], ST_DOUBLE);
    // A second one of the same name is no clash: no name checks.
    EXPECT_EQ(syn_workvar(ST_BYTE, 1), 3);
    // The checks are back for an ordinary new variable: the name is taken.
    {
        // Keeps the expected message out of the test log.
        output_capture out;
        EXPECT_EQ(syn_newvar("_delete", ST_BYTE), 110);
    }
}

TEST_F(DatasetNames, WorkVariableRemembersAFailure)
{
    // Fills the dataset to its limit so that the work variable cannot be created.
    while (ds_K < ds_->tune.dta.K_max)
        ASSERT_EQ(syn_newvar(("v" + std::to_string(ds_K + 1)).c_str(), ST_BYTE), 0);
    const int32_t failed = syn_workvar(ST_BYTE, 0);
    ASSERT_LT(failed, 0);
    ASSERT_EQ(ds_drop_var(ds_, ds_K, 0), 0);
    EXPECT_EQ(syn_workvar(ST_BYTE, 0), failed);  // not tried again, though there is room now
    // A second argument of 1 tries again in spite of the remembered failure.
    const int32_t made = syn_workvar(ST_BYTE, 1);
    EXPECT_EQ(made, static_cast<int32_t>(ds_K));
    EXPECT_EQ(name_of(made), "_delete");
    syn_workvar(0, 0);  // forgets
    // The work variable just made filled the dataset again. Dropping it makes room, so the next
    // call succeeds once the failure is forgotten.
    ASSERT_EQ(ds_drop_var(ds_, ds_K, 0), 0);
    const int32_t again = syn_workvar(ST_BYTE, 0);
    EXPECT_EQ(again, static_cast<int32_t>(ds_K));
}

}  // namespace
