// Characteristics and value-label sets in .dta files: round trips in every
// writable release, both byte orders, and damaged or hostile sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta_bytes.h"
#include "fileio/fileio_fixture.h"

using namespace dta_test;

namespace {

// Drives the readers and writers of characteristics and value labels in two ways: through whole
// files with save() and reload(), and through single sections with dta_write_chars,
// dta_write_vlabels, dta_read_chars and dta_read_vlabels on a header from hdr(). Hand-made
// sections come from table() and name_field(), so that one number in them can be wrong while the
// rest holds. The dataset and the object store are global, so the fixture empties the store before
// and after a test. A test that loops over releases must also drop its variables and objects
// itself before the next pass.
class DtaLabels : public DtaSectionTest {
protected:
    DtaLabels() : DtaSectionTest("labels") {}
    void SetUp() override
    {
        DtaSectionTest::SetUp();
        clear_objects();
    }
    void TearDown() override
    {
        clear_objects();
        DtaSectionTest::TearDown();
    }
    // Frees labels, value-label sets and characteristics but no variables; a test that wants an
    // empty dataset calls ds_trunc_vars as well.
    static void clear_objects()
    {
        obj_free_type(OBJ_VAR_LABEL);
        obj_free_type(OBJ_VALUE_LABEL);
        dm_char_clear_all();
    }
    // Stands in for the header a whole file would have, so that one section can be read or written
    // alone. Byte order 1 puts the most significant byte first, 2 the least.
    static dta_hdr hdr(int release, int bo = 2)
    {
        dta_hdr h;
        dta_hdr_init_read(&h);
        h.release = static_cast<uint8_t>(release);
        h.byteorder = static_cast<uint8_t>(bo);
        // True from release 117 on; 116 still counts as a release without a map.
        h.has_map = release > 116;
        return h;  // map entries 0: sections start at the file's start
    }
    // Reads the last saved file into an emptied dataset and stores.
    int32_t reload(int used_only = 0)
    {
        // Variables and stores both go, so whatever a test finds after the read came from the file
        // and not from what was saved.
        ds_trunc_vars(ds_current, 0, 1);
        clear_objects();
        capture_->clear();
        bfile b(paths_.back(), false);
        dta_hdr h;
        return read_dataset(b.f, &h, used_only);
    }
    // The set's whole memory block, so that comparing two results covers counts, offsets, codes
    // and texts at once. A set that does not exist gives an empty string.
    static std::string set_bytes(const char* name)
    {
        const vl_set* s = vl_find(name);
        return s ? std::string(reinterpret_cast<const char*>(s), static_cast<size_t>(vl_bytes(s))) : std::string();
    }
    // Inserts the codes out of order (1, 0, then an extended missing value). vl_insert hands back
    // the set to go on with, so its result must replace s after each call. The ASSERT ends this
    // helper alone, not the test that called it.
    static void yesno(const char* name = "yesno")
    {
        vl_set* s = vl_create(name, 0, 0);
        s = vl_insert(s, 0, "yes", 1);
        s = vl_insert(s, 0, "no", 0);
        s = vl_insert(s, 2, "not asked", mv_ext(1));
        ASSERT_NE(s, nullptr);
    }
    // A value-label table in byte order bo.
    static std::string table(int bo, std::vector<int32_t> val, std::vector<std::string> texts)
    {
        // Layout: entry count, text length, offsets, values, then the texts. {1, 2} with {"a",
        // "b"} gives 2, 4, offsets 0 and 2, values 1 and 2, and "a\0b\0": 8 + 8 + 8 + 4 = 28
        // bytes. Values are written in the order given, unsorted.
        std::string txt;
        std::vector<int32_t> off;
        for (const auto& t : texts) {
            off.push_back(static_cast<int32_t>(txt.size()));
            // The terminator counts towards the next offset: after "male" at 0, "female" starts at
            // 5.
            txt += t + std::string(1, '\0');
        }
        std::string b = u32(val.size(), bo) + u32(txt.size(), bo);
        for (int32_t o : off) b += u32(static_cast<uint32_t>(o), bo);
        for (int32_t v : val) b += u32(static_cast<uint32_t>(v), bo);
        return b + txt;
    }
    static std::string name_field(const std::string& name, int width)
    {
        // Pads with zeros to the width; a name longer than the width would be cut without a
        // terminator.
        std::string f = name;
        f.resize(static_cast<size_t>(width), '\0');
        return f;
    }
};

TEST_F(DtaLabels, CharacteristicsRoundTripInEveryWritableRelease)
{
    // The dataset is built anew in each pass, because reload() and the end of the loop empty it.
    for (int release : {115, 116, 117, 118}) {
        ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "price", "%9.0g"), 0);
        ASSERT_EQ(dm_char_set("_dta", "note1", "first note"), 0);
        ASSERT_EQ(dm_char_set("price", "units", "dollars"), 0);
        const std::string s = save(release);
        ASSERT_EQ(rc_, 0) << release << capture_->text();
        if (release == 118) {
            // Each record: "<ch>", L = 259 + the contents' length, owner and name in 129 bytes.
            const size_t first = s.find("<ch>");
            ASSERT_NE(first, std::string::npos);
            // L covers both 129-byte names, the contents and their final zero: 129 + 129 + 10 + 1
            // = 269 for "first note", 266 for "dollars".
            const uint64_t L = le_at(s, first + 4, 4);
            const std::string owner = s.substr(first + 8, 129);
            // Either record may come first, as the test does not fix the order in which
            // characteristics are written.
            EXPECT_TRUE(L == 259 + strlen("first note") || L == 259 + strlen("dollars"));
            // c_str() stops at the first zero, which drops the padding of the 129-byte field
            // before the comparison.
            EXPECT_TRUE(owner.c_str() == std::string("_dta") || owner.c_str() == std::string("price"));
            // The contents begin 8 bytes in, after the 4 of "<ch>" and the 4 of L, and the closing
            // marker must follow exactly L bytes later.
            EXPECT_EQ(s.substr(first + 8 + L, 5), "</ch>");
        }
        ASSERT_EQ(reload(), 0) << release << capture_->text();
        EXPECT_STREQ(dm_char_ptr("_dta", "note1"), "first note") << release;
        EXPECT_STREQ(dm_char_ptr("price", "units"), "dollars") << release;
        ds_trunc_vars(ds_current, 0, 1);
        clear_objects();
    }
}

TEST_F(DtaLabels, CharacteristicNamesTooLongForOldReleases)
{
    // The name has 33 characters. Release 117 keeps names in 33 bytes including the final zero, so
    // 32 is its limit and the save is refused instead of cutting the name; the 129 bytes of
    // release 118 hold it.
    ASSERT_EQ(dm_char_set("_dta", "n23456789012345678901234567890123", "x"), 0);
    save(117);
    EXPECT_EQ(rc_, 459);
    EXPECT_NE(flat().find("characteristic name \"n23456789012345678901234567890123\" too long for old .dta format"),
              std::string::npos)
        << capture_->text();
    save(118);
    EXPECT_EQ(rc_, 0);
}

TEST_F(DtaLabels, Release115WithoutCharacteristicsEndsWithFiveZeroBytes)
{
    ASSERT_EQ(dm_char_set("_dta", "note1", "ignored"), 0);
    const std::string path = scratch();
    {
        bfile b(path, true);
        dta_hdr h = hdr(115);
        // The last argument leaves characteristics out, so note1 must not show up. What remains is
        // the end record: a zero type byte and a zero 4-byte length.
        ASSERT_EQ(dta_write_chars(b.f, &h, 1), 0);
    }
    EXPECT_EQ(slurp(path), std::string(5, '\0'));
}

TEST_F(DtaLabels, CharacteristicRecordLengths)
{
    const std::string rec110 = std::string(1, '\1');
    // The least length is two name fields and one byte of contents: 33 + 33 + 1 = 67 for release
    // 110, 129 + 129 + 1 = 259 for 118. The upper bound moves with the names too: 67851 - 66 and
    // 68043 - 258 both leave 67785 bytes of contents, one too many. Lengths are taken as signed,
    // so 0xFFFFFFF0 is too short, not too long. A length within bounds that the file cannot fill
    // gives 612 instead of 688.
    const struct {
        const char* what;
        int release;
        std::string bytes;
        int32_t rc;
        const char* msg;
    } cases[] = {
        {"110 one byte short", 110, rec110 + u32(66), 688, "characteristics too short"},
        {"110 one byte long", 110, rec110 + u32(67851), 688, "characteristics too long"},
        {"110 negative", 110, rec110 + u32(0xFFFFFFF0u), 688, "characteristics too short"},
        {"108 short", 108, rec110 + u16(18), 688, "characteristics too short"},
        {"118 short", 118, "<characteristics><ch>" + u32(258), 688, "characteristics too short"},
        {"118 long", 118, "<characteristics><ch>" + u32(68043), 688, "characteristics too long"},
        {"117 long for its release", 117, "<characteristics><ch>" + u32(67851), 688, "characteristics too long"},
        {"118 record past the end", 118, "<characteristics><ch>" + u32(300) + std::string(100, 'a'), 612,
         "unexpectedly ended"},
        {"118 no closing marker", 118, "<characteristics><ch>" + u32(259) + std::string(259, '\0') + "</cx>", 688,
         "The marker </ch> was not found"},
        {"118 neither marker", 118, "<characteristics><xx>", 688, "One of the markers <ch> or </characteristics>"},
        {"110 ends early", 110, rec110 + u32(100) + std::string(10, 'a'), 612, "unexpectedly ended"},
    };
    for (const auto& c : cases) {
        dta_hdr h = hdr(c.release);
        bfile b(file(c.bytes), false);
        capture_->clear();
        EXPECT_EQ(dta_read_chars(b.f, &h, 0, 0), c.rc) << c.what;
        EXPECT_NE(flat().find(c.msg), std::string::npos) << c.what << ":\n" << capture_->text();
    }
}

TEST_F(DtaLabels, OldCharacteristicsOfBothByteOrders)
{
    for (int bo : {1, 2}) {
        dm_char_clear_all();
        // Release 110: type 1, L, owner and name in 33 bytes, contents; type 2 is read over; 5 zero bytes end it.
        const std::string contents = "hello";
        // L is 66 for the two names plus 5 for "hello" and 1 for its zero, 72 in all.
        std::string rec = std::string(1, '\1') + u32(66 + contents.size() + 1, bo) + name_field("_dta", 33) +
                          name_field("greet", 33) + contents + std::string(1, '\0');
        std::string other = std::string(1, '\2') + u32(67, bo) + std::string(67, 'q');
        dta_hdr h = hdr(110, bo);
        // The type 2 record comes first, so the type 1 record is found only if exactly 67 bytes
        // were passed over.
        bfile b(file(other + rec + std::string(5, '\0') + "after"), false);
        ASSERT_EQ(dta_read_chars(b.f, &h, 0, 0), 0) << capture_->text();
        EXPECT_STREQ(dm_char_ptr("_dta", "greet"), "hello");
        // Reading "after" next shows that the reader stopped right behind the five zero bytes,
        // where the following section of a real file would begin. The sixth byte stays zero and
        // ends the string.
        char after[6] = {0};
        EXPECT_EQ(dta_read(b.f, after, 5), 0);
        EXPECT_STREQ(after, "after");
    }
}

TEST_F(DtaLabels, SubsetKeepsDatasetAndLoadedVariablesWithoutOverwriting)
{
    ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "price", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "gone", "%9.0g"), 0);
    ASSERT_EQ(dm_char_set("_dta", "a", "from file"), 0);
    ASSERT_EQ(dm_char_set("price", "b", "from file"), 0);
    ASSERT_EQ(dm_char_set("gone", "c", "from file"), 0);
    const std::string path = scratch();
    {
        bfile b(path, true);
        dta_hdr h = hdr(118);
        ASSERT_EQ(dta_write_chars(b.f, &h, 0), 0);
    }
    dm_char_clear_all();
    // Keeps the first variable and drops "gone", whose characteristic is still in the file.
    ds_trunc_vars(ds_current, 1, 1);  // only price is loaded
    // A value that differs from the file's, so that overwriting would show.
    ASSERT_EQ(dm_char_set("price", "b", "in memory"), 0);
    bfile b(path, false);
    dta_hdr h = hdr(118);
    h.map[DTA_MAP_CHARS] = 0;
    // With the third argument set, owners missing from the dataset are passed over and
    // characteristics already in memory win; "a" of _dta loads because the store no longer has it.
    ASSERT_EQ(dta_read_chars(b.f, &h, 1, 0), 0) << capture_->text();
    EXPECT_STREQ(dm_char_ptr("_dta", "a"), "from file");
    EXPECT_STREQ(dm_char_ptr("price", "b"), "in memory");
    EXPECT_EQ(dm_char_ptr("gone", "c"), nullptr);
}

TEST_F(DtaLabels, ValueLabelsRoundTripWithExtendedMissingKeys)
{
    for (int release : {115, 116, 117, 118}) {
        ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, "answer", "%8.0g"), 0);
        // ds_lbl holds one fixed-size name per variable, so its start is the slot of variable 1.
        strcpy(ds_lbl, "yesno");
        yesno();
        const std::string before = set_bytes("yesno");
        save(release);
        ASSERT_EQ(rc_, 0) << release << capture_->text();
        ASSERT_EQ(reload(), 0) << release << capture_->text();
        // Equal bytes mean that order and offsets came back too, not just the pairs of code and
        // text.
        EXPECT_EQ(set_bytes("yesno"), before) << release;
        char buf[32];
        EXPECT_TRUE(vl_label_of(vl_find("yesno"), buf, -1, sizeof buf, mv_ext(1)));
        EXPECT_STREQ(buf, "not asked");
        EXPECT_STREQ(ds_lbl, "yesno");
        ds_trunc_vars(ds_current, 0, 1);
        clear_objects();
    }
}

TEST_F(DtaLabels, ValueLabelsOfTheOtherByteOrder)
{
    // The codes are chosen to tell swapping apart: -1 has the same bytes in either order, 5 and
    // the code of the extended missing value do not.
    const std::string body = table(1, {-1, 5, VL_CODE_DOT + 26}, {"minus", "five", "zed"});
    const std::string section =
        "<value_labels><lbl>" + u32(body.size(), 1) + name_field("msf", 36) + body + "</lbl></value_labels>";
    dta_hdr h = hdr(117, 1);
    bfile b(file(section), false);
    ASSERT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 0) << capture_->text();
    const vl_set* s = vl_find("msf");
    ASSERT_NE(s, nullptr);
    // In memory the set must equal the same table built in order 2: counts, offsets and values are
    // swapped, the texts are left alone.
    EXPECT_EQ(set_bytes("msf"), table(2, {-1, 5, VL_CODE_DOT + 26}, {"minus", "five", "zed"}));
    char buf[16];
    EXPECT_TRUE(vl_label_of(s, buf, -1, sizeof buf, mv_ext(26)));
    EXPECT_STREQ(buf, "zed");
}

TEST_F(DtaLabels, NolabelAndOrphans)
{
    ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, "x", "%8.0g"), 0);
    strcpy(ds_lbl, "used");
    yesno("used");
    yesno("orphan");
    yesno("parked");
    // A label language that is not current still names its set.
    ASSERT_EQ(dm_char_set("_dta", "_lang_list", "default fr"), 0);
    ASSERT_EQ(dm_char_set("x", "_lang_l_fr", "parked"), 0);

    // The second argument of save() keeps orphans and the third leaves all sets out; with both
    // given, leaving out wins and the section is empty.
    std::string s = save(118, 1, 1);
    ASSERT_EQ(rc_, 0);
    EXPECT_NE(s.find("<value_labels></value_labels>"), std::string::npos);

    s = save(118, 0, 0);
    ASSERT_EQ(rc_, 0);
    EXPECT_NE(s.find(name_field("used", 129)), std::string::npos);
    // Searching for the name padded to 129 bytes keeps the contents of _lang_l_fr from matching,
    // since "</ch>" follows them closely.
    EXPECT_NE(s.find(name_field("parked", 129)), std::string::npos);
    EXPECT_EQ(s.find(name_field("orphan", 129)), std::string::npos);

    s = save(118, 1, 0);
    EXPECT_NE(s.find(name_field("orphan", 129)), std::string::npos);

    // Reading only the sets in use.
    ASSERT_EQ(reload(1), 0) << capture_->text();
    // The last file saved does hold "orphan", so its absence here is the reader's choice.
    EXPECT_NE(vl_find("used"), nullptr);
    EXPECT_EQ(vl_find("orphan"), nullptr);
}

TEST_F(DtaLabels, ASetAlreadyInMemoryIsKept)
{
    yesno();
    const std::string path = scratch();
    {
        bfile b(path, true);
        dta_hdr h = hdr(118);
        // No variable uses yesno, so orphans must be asked for or the file would hold no set.
        ASSERT_EQ(dta_write_vlabels(b.f, &h, 1, 0), 0);
    }
    vl_set* s = vl_find("yesno");
    // Makes the set in memory differ from the one in the file; "before" is taken after this, so a
    // replaced or merged set would change the bytes. The clash is a note, and the read still
    // returns 0.
    s = vl_insert(s, 0, "memory", -9);
    const std::string before = set_bytes("yesno");
    bfile b(path, false);
    dta_hdr h = hdr(118);
    capture_->clear();
    ASSERT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 0);
    EXPECT_EQ(capture_->text(), "(label yesno already defined)\n");
    EXPECT_EQ(set_bytes("yesno"), before);
}

TEST_F(DtaLabels, LabelsLongerThan32000CharactersAreDropped)
{
    const std::string big = table(2, {1}, {std::string(40000, 'x')});
    const std::string small = table(2, {1}, {"fine"});
    // The good set stands behind the refused one: finding "ok" shows that the reader passed over
    // all 40017 bytes of the first table and went on at the next marker.
    const std::string section = "<value_labels><lbl>" + u32(big.size()) + name_field("huge", 132) + big + "</lbl>" +
                                "<lbl>" + u32(small.size()) + name_field("ok", 132) + small + "</lbl></value_labels>";
    dta_hdr h = hdr(118);
    bfile b(file(section), false);
    capture_->clear();
    ASSERT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 0);
    EXPECT_EQ(vl_find("huge"), nullptr);
    EXPECT_NE(vl_find("ok"), nullptr);
    EXPECT_EQ(capture_->text(),
              "value label huge contains labels longer than 32000 characters\n"
              "    The maximum length of labels in this version of Orvel is 32000.  The\n"
              "    value label mentioned was not loaded.\n");
}

// Value-label sections as a damaged or hostile file could hold them: each
// is refused without reading past the table or allocating what the file
// cannot hold, and no set is left half made.
TEST_F(DtaLabels, DamagedValueLabelTables)
{
    // 28 bytes, with the counts at 0 and 4, offsets at 8 and 12, values at 16 and 20, and the text
    // at 24 to 27. The positions given to patch() below refer to this layout.
    const std::string good = table(2, {1, 2}, {"a", "b"});
    // The length is passed apart from the body so that the two can disagree.
    auto lbl = [](const std::string& len, const std::string& name, const std::string& body) {
        return "<value_labels><lbl>" + len + name_field(name, 132) + body + "</lbl></value_labels>";
    };
    auto patch = [&](size_t at, uint32_t v) {
        std::string t = good;
        t.replace(at, 4, u32(v));
        return t;
    };
    // Overwrites the final zero, so the text "b" would run on past the end of the table.
    std::string unterminated = good;
    unterminated.back() = 'z';
    // Sizes must add up: a count of 3 needs 8 + 24 + 4 = 36 bytes, a text length of 5 needs 29,
    // and the table has 28. A count of 0x10000001 needs over 2 GB for its entries, more than a
    // signed 32-bit size holds. Offset 4 is the first one outside a 4-byte text, and 7 before 2
    // breaks the ascending order of values. A file that ends early gives 612, contents that
    // contradict themselves 688.
    const struct {
        const char* what;
        std::string bytes;
        int32_t rc;
        const char* msg;
    } cases[] = {
        {"length 0", lbl(u32(0), "bad", ""), 688, "Value label bad has a table too short to hold its counts"},
        {"negative length", lbl(u32(0xFFFFFFFBu), "bad", good), 688, "bad has a table too short"},
        {"length beyond the file", lbl(u32(0x7FFFFFFF), "bad", good), 612, "unexpectedly ended"},
        {"length too short for counts", lbl(u32(4), "bad", good.substr(0, 4)), 688, "too short to hold its counts"},
        {"count disagrees with length", lbl(u32(good.size()), "bad", patch(0, 3)), 688,
         "length that does not match its entries"},
        {"negative count", lbl(u32(good.size()), "bad", patch(0, 0xFFFFFFFFu)), 688,
         "length that does not match its entries"},
        {"huge count", lbl(u32(good.size()), "bad", patch(0, 0x10000001u)), 688,
         "length that does not match its entries"},
        {"text area disagrees", lbl(u32(good.size()), "bad", patch(4, 5)), 688,
         "length that does not match its entries"},
        {"offset outside the text", lbl(u32(good.size()), "bad", patch(8, 4)), 688, "outside its table"},
        {"negative offset", lbl(u32(good.size()), "bad", patch(12, 0xFFFFFFFFu)), 688, "outside its table"},
        {"text without terminator", lbl(u32(good.size()), "bad", unterminated), 688, "outside its table"},
        {"values out of order", lbl(u32(good.size()), "bad", patch(16, 7)), 688, "outside its table"},
        {"table cut short", "<value_labels><lbl>" + u32(good.size()) + name_field("bad", 132) + good.substr(0, 10),
         612, "unexpectedly ended"},
        {"closing marker missing",
         "<value_labels><lbl>" + u32(good.size()) + name_field("bad", 132) + good + "</lbx></value_labels>", 688,
         "The marker </lbl> was not found"},
        {"no name", lbl(u32(good.size()), "", good), 688, "has no name"},
    };
    for (const auto& c : cases) {
        dta_hdr h = hdr(118);
        bfile b(file(c.bytes), false);
        capture_->clear();
        EXPECT_EQ(dta_read_vlabels(b.f, &h, 0, 0), c.rc) << c.what;
        EXPECT_NE(flat().find(c.msg), std::string::npos) << c.what << ":\n" << capture_->text();
        // Asks for the first value-label set of whatever name, so a half-made one is noticed even
        // if its name was not set.
        EXPECT_EQ(obj_next(nullptr, nullptr, OBJ_VALUE_LABEL, nullptr), nullptr) << c.what;
        obj_free_type(OBJ_VALUE_LABEL);
    }
    // Skipping a set does not trust its length either.
    dta_hdr h = hdr(118);
    bfile b(file(lbl(u32(0x7FFFFFFF), "bad", good)), false);
    // The last argument passes over the sets without loading them; moving ahead by the stated
    // length must still report that the file ends first.
    EXPECT_EQ(dta_read_vlabels(b.f, &h, 0, 1), 612);
}

TEST_F(DtaLabels, OldReleaseValueLabels)
{
    // A set "sex" (1 "male", 2 "female") as each release stores it.
    const auto sex = [](int release, int bo) {
        // The two layouts differ in more than widths: the older one has no byte length or offsets,
        // and here it lists 2 before 1 with the texts in that same order, so a reader that mixed
        // up the pairs would give the wrong label.
        if (release >= 106) {
            // Releases 106 to 115: length, name field, table; sets until the end of the file.
            const std::string body = table(bo, {1, 2}, {"male", "female"});
            return u32(body.size(), bo) + name_field("sex", 36) + body;
        }
        // Releases up to 105: count, 10-byte name, 16-bit values, 8-byte texts.
        return u16(2, bo) + name_field("sex", 10) + u16(2, bo) + u16(1, bo) + name_field("female", 8) +
               name_field("male", 8);
    };
    const struct {
        int release;
        double value;
        const char* label;
    } cases[] = {{113, 2, "female"}, {104, 1, "male"}};
    for (const auto& c : cases) {
        for (int bo : {1, 2}) {
            dta_hdr h = hdr(c.release, bo);
            bfile b(file(sex(c.release, bo)), false);
            ASSERT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 0) << c.release << " " << bo << capture_->text();
            char buf[16];
            EXPECT_TRUE(vl_label_of(vl_find("sex"), buf, -1, sizeof buf, c.value)) << c.release << " " << bo;
            EXPECT_STREQ(buf, c.label) << c.release << " " << bo;
            // Needed between byte orders: a set already in memory is kept, so the second read
            // would otherwise be checked against the first one's set.
            obj_free_type(OBJ_VALUE_LABEL);
        }
    }
    // A length past the end of an old file.
    {
        // Claims a million bytes where 5 follow; the read must fail without leaving a set behind.
        const std::string bytes = u32(1000000) + name_field("sex", 36) + "short";
        dta_hdr h = hdr(113);
        bfile b(file(bytes), false);
        EXPECT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 612);
        EXPECT_EQ(vl_find("sex"), nullptr);
    }
    // A set of release 104 with more entries than its format allows.
    {
        // 503 entries of 2 + 8 bytes are all present, so the file is not short and the count alone
        // is the reason for 688.
        const std::string bytes = u16(503) + name_field("many", 10) + std::string(503 * 10, '\0');
        dta_hdr h = hdr(104);
        bfile b(file(bytes), false);
        capture_->clear();
        EXPECT_EQ(dta_read_vlabels(b.f, &h, 0, 0), 688);
        EXPECT_NE(flat().find("holds more entries than its format allows"), std::string::npos);
        EXPECT_EQ(vl_find("many"), nullptr);
    }
}

}  // namespace
