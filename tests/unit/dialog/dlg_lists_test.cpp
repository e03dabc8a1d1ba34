// The built-in lists of list controls filled into a resource object from
// the engine's state: which words are lists, the arrays' names (generated,
// fixed, passed in refresh), the items of each kind and the failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/settings.h"
#include "data/chars.h"
#include "dialog/dlg_lists.h"
#include "dialog/hooks.h"
#include "graph/gr_style.h"
#include "interp/class/class_obj.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "matrix/matrix.h"
#include "support/temp_files.h"
#include "unicode/loc_tables.h"

namespace {

using texts = std::vector<std::string>;

// Each test works on its own temporary directory and on a new object t_dlg held in owner_.
// create() hands contents_ and values_ to cr_lists, which writes the array names into them in
// place, and array() then reads the named member of owner_ back as plain strings.
class BuiltinLists : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        dir_ = temp_path("lists");
        mkdir(dir_.c_str(), 0700);
        // The trailing slash makes the value a directory prefix. The files a test writes with
        // file() are found by name through this macro, so it must be set before the first
        // creation.
        mac_set("S_ADO", (dir_ + "/").c_str());
        // The style lists are objects of a class the installation ships.
        file("null.class", "class null {\n}\n");
        // Dropped before the test as well as after it, so that styles loaded earlier cannot stand
        // in for the .style files this test writes.
        gr_style_drop("__STYLES");
        owner_ = resource(1400);
    }
    // The directory goes last of the test's own things, since rmdir removes only an empty one. The
    // objects and matrices are dropped by name whether or not the test made them.
    void TearDown() override
    {
        cls_drop("t_dlg", false);
        gr_style_drop("__STYLES");
        for (const char* m : {"A", "v", "c"}) mat_drop(m);
        mac_drop("S_ADO");
        for (const std::string& f : files_) remove(f.c_str());
        rmdir(dir_.c_str());
        InterpTest::TearDown();
    }
    // A resource object t_dlg of that version, made anew.
    static cls_key resource(double version)
    {
        cls_key k = CLS_NULL;
        EXPECT_EQ(cls_new_instance(&k, "t_dlg", "d_resource", true), 0);
        // Follows the reference to the object itself, so that the version is added to the instance
        // and callers hold its key.
        cls_deref(&k);
        // A negative version leaves the member _dlg_version out altogether, which is how a test
        // gets a resource object without a version.
        if (version >= 0) EXPECT_EQ(cls_add_double(k, "_dlg_version", version), 0);
        return k;
    }
    // Writes the bytes as given and notes the path, so that TearDown can empty the directory. A
    // test that adds a file in some other way must remove it itself.
    void file(const std::string& name, const std::string& text)
    {
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fputs(text.c_str(), f);
        fclose(f);
        files_.push_back(path);
    }
    // Returns nothing because ASSERT_EQ leaves the function with a plain return. A failed
    // definition therefore ends this helper, not the test that called it.
    static void matrix(const char* name, int rows, int cols)
    {
        mat_handle h;
        ASSERT_EQ(mat_define(&h, name, MAT_DENSE, rows, cols), 0);
    }
    texts array(const std::string& name)
    {
        texts out;
        // The loop below runs up to and including the last index, so an array with a last index
        // below 0 gives an empty list. An array that does not exist gives one telling entry
        // instead, which keeps "missing" apart from "empty" in the comparisons.
        const cls_key a = cls_member(owner_, name.c_str(), nullptr);
        if (!a) return {"(no array " + name + ")"};
        for (int32_t i = 0; i <= cls_array_last(a); ++i) out.push_back(cls_array_text(a, i));
        return out;
    }
    // Runs a creation on the contents text (values empty unless given).
    int32_t create(const std::string& spec, std::string* values_out = nullptr, const std::string& values = "")
    {
        // Copied into members because cr_lists changes both texts. After a list word contents_
        // holds the name of an array, for example "matrix" becomes "_dclst_0", and after other
        // text it holds that text still.
        contents_ = spec;
        values_ = values;
        const int32_t rc = cr_lists(owner_, contents_, values_, DLG_LISTS_CREATE, "", "");
        // Handed out whatever the return code is, so a caller can also look at the values text
        // after a failure.
        if (values_out) *values_out = values_;
        return rc;
    }
    std::string dir_;
    std::vector<std::string> files_;
    cls_key owner_ = CLS_NULL;
    std::string contents_, values_;
};

// The three shapes tell the words apart: A is square, v a single row and c a single column. So
// "vector" takes c and v, "column" only c, "row" only v and "sq" only A, while the general words
// take all three. The contents show the name with its size, the values the bare name.
TEST_F(BuiltinLists, MatrixKindsListTheMatricesOfTheirShape)
{
    matrix("A", 2, 2);
    matrix("v", 1, 3);
    matrix("c", 3, 1);
    const struct {
        const char* spec;
        texts contents, values;
    } cases[] = {
        {"matrix", {"A[2,2]", "c[3,1]", "v[1,3]"}, {"A", "c", "v"}},
        {"mat", {"A[2,2]", "c[3,1]", "v[1,3]"}, {"A", "c", "v"}},
        {"list matrix", {"A[2,2]", "c[3,1]", "v[1,3]"}, {"A", "c", "v"}},
        {"vector", {"c[3,1]", "v[1,3]"}, {"c", "v"}},
        {"column", {"c[3,1]"}, {"c"}},
        {"row", {"v[1,3]"}, {"v"}},
        {"sq", {"A[2,2]"}, {"A"}},
    };
    // Counts the lists made on this one object. The numbering runs on across the cases, so
    // "matrix" gets _dclst_0 and "sq", the seventh, gets _dclst_6.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        std::string values;
        ASSERT_EQ(create(c.spec, &values), 0);
        // A new pair of generated names for every list.
        EXPECT_EQ(contents_, "_dclst_" + std::to_string(n));
        EXPECT_EQ(values, "_dvlst_" + std::to_string(n));
        ++n;
        texts got = array(contents_), vals = array(values);
        // Sorted on both sides so that the order in which the matrices are found does not matter.
        // The expected lists are in byte order, which puts the capital A before c and v.
        std::sort(got.begin(), got.end());
        std::sort(vals.begin(), vals.end());
        EXPECT_EQ(got, c.contents);
        EXPECT_EQ(vals, c.values);
    }
    // No matrices: both arrays made, empty, and named.
    for (const char* m : {"A", "v", "c"}) mat_drop(m);
    std::string values;
    ASSERT_EQ(create("matrix", &values), 0);
    EXPECT_EQ(array(contents_), texts{});
    EXPECT_EQ(array(values), texts{});
}

// The words are near misses: "ma" is shorter than the accepted "mat", "symbol" lacks the s of
// "symbols", "Matrix" differs in case, and "listing" starts with "list" but has no blank after it.
// Such text is no failure, so the return code is 0.
TEST_F(BuiltinLists, TextsThatAreNoListComeBackUnchanged)
{
    for (const char* spec : {"mylist", "ma", "symbol", "Matrix", "listing"}) {
        SCOPED_TRACE(spec);
        std::string values;
        ASSERT_EQ(create(spec, &values, "myvalues"), 0);
        EXPECT_EQ(contents_, spec);
        EXPECT_EQ(values, "myvalues");
    }
    // No array was made for any of the words above, so the first generated name is still unused.
    EXPECT_EQ(cls_member(owner_, "_dclst_0", nullptr), CLS_NULL);
    EXPECT_EQ(create(""), 0);
    EXPECT_EQ(contents_, "");
}

TEST_F(BuiltinLists, StyleListsShareFixedNamesFromVersionNine)
{
    file("style.resource", "DEFAULT = Default\nCUSTOM = Custom\n");
    // Forgets a string table loaded earlier, so that the labels DEFAULT and CUSTOM come from the
    // file just written.
    loc_drop_tables("style");
    file("color-red.style", "sequence 2\nlabel \"Bright red\"\n");
    file("color-blue.style", "sequence 1\nlabel \"Blue\"\n");
    std::string values;
    ASSERT_EQ(create("colors", &values), 0);
    EXPECT_EQ(contents_, "_dc_colors");
    EXPECT_EQ(values, "_dv_colors");
    // Blue comes before Bright red because its sequence is 1 and the other's is 2, although the
    // red file was written first. A value is the part of the file name between "color-" and
    // ".style", and the default item has an empty value.
    EXPECT_EQ(array("_dc_colors"), (texts{"Default", "Custom", "Blue", "Bright red"}));
    EXPECT_EQ(array("_dv_colors"), (texts{"", "custom", "blue", "red"}));

    // The underscore drops the DEFAULT item; a values() the file gave stays.
    ASSERT_EQ(create("_colors", &values, "myvalues"), 0);
    // The name is "_dc_" and the whole word, underscore included, hence the two underscores in a
    // row.
    EXPECT_EQ(contents_, "_dc__colors");
    EXPECT_EQ(values, "myvalues");
    EXPECT_EQ(array("_dc__colors"), (texts{"Custom", "Blue", "Bright red"}));
    // The values array is filled even though the caller's own values text was kept and does not
    // name it.
    EXPECT_EQ(array("_dv__colors"), (texts{"custom", "blue", "red"}));

    // Two controls on one word share the arrays.
    ASSERT_EQ(create("symbols", &values), 0);
    EXPECT_EQ(contents_, "_dc_symbols");
    EXPECT_EQ(values, "_dv_symbols");
    ASSERT_EQ(create("symbols", &values), 0);
    EXPECT_EQ(contents_, "_dc_symbols");
    // One item after two creations: the second filled the shared array anew and did not append to
    // it. There are no symbol files here, so only the default is left.
    EXPECT_EQ(array("_dc_symbols"), texts{"Default"});

    // An older dialog gets generated names.
    owner_ = resource(800);
    // The new object has no generated names yet, so its numbering starts at 0, and the second
    // creation on the same word gets a pair of its own.
    ASSERT_EQ(create("symbols", &values), 0);
    EXPECT_EQ(contents_, "_dclst_0");
    EXPECT_EQ(values, "_dvlst_0");
    ASSERT_EQ(create("symbols", &values), 0);
    EXPECT_EQ(contents_, "_dclst_1");
    loc_drop_tables("style");
}

// An empty item stands for each blank that follows no word: " a  b c" starts with one and has
// another between a and b. A blank at the very end adds nothing, so "a b " gives two items.
TEST_F(BuiltinLists, StringListsSplitAtEverySingleBlank)
{
    mac_set("GG", "x");
    ASSERT_EQ(create("global"), 0);
    const texts globals = array(contents_);
    // Searched for and not compared as a whole, because other globals exist too, S_ADO among them.
    EXPECT_NE(std::find(globals.begin(), globals.end(), "GG"), globals.end());
    mac_drop("GG");

    ASSERT_EQ(dm_char_set("_dta", "note", " a  b c"), 0);
    ASSERT_EQ(create("char _dta[note]"), 0);
    EXPECT_EQ(array(contents_), (texts{"", "a", "", "b", "c"}));
    ASSERT_EQ(dm_char_set("_dta", "note", "a b "), 0);
    ASSERT_EQ(create("char _dta[note]"), 0);
    EXPECT_EQ(array(contents_), (texts{"a", "b"}));
    // Read as 5,399 bytes at most, cut before a character that would not fit.
    ASSERT_EQ(dm_char_set("_dta", "note", (std::string(5398, 'a') + "\xC3\xA9").c_str()), 0);
    ASSERT_EQ(create("char _dta[note]"), 0);
    // The text is 5,398 letters and a 2-byte character, 5,400 bytes in all. A cut at 5,399 would
    // split that character, so it is dropped whole.
    EXPECT_EQ(array(contents_), texts{std::string(5398, 'a')});
    dm_char_set("_dta", "note", "");
}

// The limit is 128 bytes. The short text stays whole, the second is cut at 127 because byte 128 is
// the first half of a character, and the text of exactly 128 bytes keeps them all but still gets
// the dots.
TEST_F(BuiltinLists, ConstraintsShowTheirNumberAndACutText)
{
    // 127 bytes and a 2-byte character: the cut falls before the character.
    const std::string long_text = std::string(127, 'x') + "\xC3\xA9" + "tail";
    const struct {
        int n;
        std::string text;
    } defined[] = {{3, "x = 1"}, {12, long_text}, {2000, std::string(128, 'y')}};
    for (const auto& d : defined) {
        // The object is made with room for the text and its terminating null, and the text is then
        // copied into it.
        void* p = obj_replace(std::to_string(d.n).c_str(), OBJ_CONSTRAINT, 0, 0, 0,
                              static_cast<int64_t>(d.text.size() + 1));
        ASSERT_NE(p, nullptr);
        memcpy(p, d.text.c_str(), d.text.size() + 1);
    }
    std::string values;
    ASSERT_EQ(create("constraint", &values), 0);
    EXPECT_EQ(array(contents_),
              (texts{"3: x = 1", "12: " + std::string(127, 'x') + "...", "2000: " + std::string(128, 'y') + "..."}));
    EXPECT_EQ(array(values), (texts{"3", "12", "2000"}));
    // The constraints are not part of t_dlg, so dropping that class in TearDown would leave them
    // behind.
    for (const auto& d : defined) obj_free(obj_find_plain(std::to_string(d.n).c_str(), OBJ_CONSTRAINT));
}

TEST_F(BuiltinLists, EstimatesListTheStoresBySlot)
{
    // Slots other than 0, 7 and 300 have an empty name and must not show up as items, so the three
    // names end up next to each other.
    dlg_list_hooks.est_store_name = [](int32_t slot) -> const char* {
        return slot == 0 ? "first" : slot == 7 ? "seventh" : slot == 300 ? "last" : "";
    };
    std::string values;
    // EXPECT and not ASSERT, since an ASSERT that failed would leave the test with the hook still
    // set.
    EXPECT_EQ(create("est", &values, "v"), 0);
    dlg_list_hooks.est_store_name = nullptr;
    EXPECT_EQ(array(contents_), (texts{"first", "seventh", "last"}));
    // A list without values leaves the values text alone.
    EXPECT_EQ(values, "v");
}

// The code is what stands between the file's stem and ".resource", so ui_ex_fr_CH gives fr_CH and
// menu_de gives de. A code with no known English name, like qq, is shown as it is.
TEST_F(BuiltinLists, LanguagesAreNamedInEnglish)
{
    loc_register_file("/nowhere/ui_ex_fr_CH.resource");
    loc_register_file("/nowhere/ui_ex_qq.resource");
    loc_register_file("/nowhere/menu_de.resource");
    std::string values;
    ASSERT_EQ(create("languages", &values), 0);
    const texts codes = array(values), names = array(contents_);
    ASSERT_EQ(codes.size(), names.size());
    // Looks the code up in the values and takes the name at the same index, which relies on the
    // equal sizes asserted above.
    auto name_of = [&](const char* code) {
        const auto at = std::find(codes.begin(), codes.end(), code);
        return at == codes.end() ? std::string("(none)") : names[static_cast<size_t>(at - codes.begin())];
    };
    EXPECT_EQ(name_of("default"), "System default");
    EXPECT_EQ(name_of("fr_CH"), "French (Switzerland)");
    EXPECT_EQ(name_of("de"), "German");
    EXPECT_EQ(name_of("qq"), "qq");
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

TEST_F(BuiltinLists, RefreshRefillsTheArraysItIsGiven)
{
    matrix("A", 2, 2);
    std::string values;
    ASSERT_EQ(create("matrix", &values), 0);
    ASSERT_EQ(contents_, "_dclst_0");
    matrix("v", 1, 3);
    mat_drop("A");
    // Between creation and refresh v was added and A dropped. The arrays must then hold v alone,
    // so old items are cleared before the new ones go in.
    ASSERT_EQ(dlg_lists_refresh(owner_, "matrix", "", "_dclst_0", "_dvlst_0"), 0);
    EXPECT_EQ(array("_dclst_0"), texts{"v[1,3]"});
    EXPECT_EQ(array("_dvlst_0"), texts{"v"});
    // No second pair was made.
    EXPECT_EQ(cls_member(owner_, "_dclst_1", nullptr), CLS_NULL);
}

TEST_F(BuiltinLists, FailuresReturnTheirCodes)
{
    const struct {
        const char* spec;
        int32_t rc;
    } cases[] = {
        {"x(a)", 133},
        {"e(", 0},
        {"ereturn 1x", 198},
        {"ereturn", 198},
        };
    // "e(" returns 0 like any text that is no list, while a complete but unknown "x(a)" and the
    // faulty ereturn forms each give an error code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(create(c.spec), c.rc);
    }
    // A malformed characteristic says so.
    capture_->clear();
    EXPECT_EQ(create("char _dta["), 198);
    EXPECT_EQ(capture_->text(), "nothing found where name expected\n");
    capture_->clear();

    // Without a version: 111, said only under debug.
    owner_ = resource(-1);
    EXPECT_EQ(create("matrix"), 111);
    EXPECT_EQ(capture_->text(), "");
    // Debug is on for this one call only and goes off before the message is compared. The output
    // is cleared first, so the comparison sees this call's text alone.
    set_debug = 1;
    capture_->clear();
    EXPECT_EQ(create("matrix"), 111);
    set_debug = 0;
    EXPECT_EQ(capture_->text(), "cr_lists did not get version key\n");
}

// Numbers run from 0, so the last name that fits is _dclst_299, and the next creation on the same
// object returns 1001.
TEST_F(BuiltinLists, ThreeHundredGeneratedNamesAtMost)
{
    for (int i = 0; i < DLG_LIST_NAMES_MAX; ++i) ASSERT_EQ(create("scalar"), 0) << i;
    EXPECT_EQ(contents_, "_dclst_299");
    EXPECT_EQ(create("scalar"), 1001);
}

}  // namespace
