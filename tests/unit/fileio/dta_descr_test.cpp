// The descriptor sections of .dta files: storage types, names, sort list,
// formats, value-label names and variable labels in every release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta_bytes.h"
#include "fileio/fileio_fixture.h"

using namespace dta_test;

namespace {

// Fixture for tests that either save the current dataset and inspect the bytes, or hand-build the
// bytes of one section and pass them to its reader. Variable labels and value labels live in the
// object store, so they outlast the variables unless they are freed here.
class DtaDescr : public DtaSectionTest {
protected:
    DtaDescr() : DtaSectionTest("descr") {}
    void SetUp() override
    {
        // The base fixture is set up before the store is touched, and TearDown goes the other way
        // round, freeing the objects first. Labels left by an earlier test would otherwise show up
        // on variables with the same numbers.
        DtaSectionTest::SetUp();
        obj_free_type(OBJ_VAR_LABEL);
    }
    void TearDown() override
    {
        obj_free_type(OBJ_VAR_LABEL);
        obj_free_type(OBJ_VALUE_LABEL);
        DtaSectionTest::TearDown();
    }
    // A header record for reading sections of a release by hand.
    static dta_hdr hdr(int release, int K, int bo = 2)
    {
        dta_hdr h;
        dta_hdr_init_read(&h);
        h.release = static_cast<uint8_t>(release);
        h.K = static_cast<int16_t>(K);
        h.byteorder = static_cast<uint8_t>(bo);
        // Releases 117 and 118 carry a section map, 116 and older do not. The map offsets stay as
        // dta_hdr_init_read left them, so a test whose reader needs one has to fill it in.
        h.has_map = release > 116;
        return h;
    }
    void add(uint16_t type, const char* name, const char* fmt = "%9.0g")
    {
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, so a
        // variable that could not be added is reported here and may fail again in later checks.
        ASSERT_EQ(ds_add_var(ds_current, type, name, fmt), 0);
    }
};

TEST_F(DtaDescr, StrLIsWrittenAsTheFileCodeAndMemoryKeepsItsOwn)
{
    add(ST_DOUBLE, "x");
    add(ST_STRL, "s", "%9s");
    const std::string s = save(118);
    ASSERT_EQ(rc_, 0) << capture_->text();
    // The marker <variable_types> is 16 characters long, so this is the first code. Codes in
    // tagged files take two bytes, which puts the second variable's code at at + 2.
    const size_t at = s.find("<variable_types>") + 16;
    EXPECT_EQ(le_at(s, at, 2), ST_DOUBLE);
    EXPECT_EQ(le_at(s, at + 2, 2), ST_STRL_FILEREF);
    // Saving translates the code on its way out and must not change the type held in memory, or
    // the open dataset would be misread after a save.
    EXPECT_EQ(ds_typ[1], ST_STRL);
    // Read back, the cells are to carry file references until the loader retags them.
    bfile b(paths_.back(), false);
    dta_hdr h;
    dta_hdr_init_read(&h);
    // The header has to be read first: it supplies the release, K and byte order that
    // dta_read_types works from, and leaves the file at the type section.
    ASSERT_EQ(dta_read_header(b.f, &h), 0);
    uint16_t codes[2];
    int64_t width = 0;
    ASSERT_EQ(dta_read_types(b.f, &h, 0, codes, &width), 0);
    EXPECT_EQ(codes[1], ST_STRL_FILEREF);
    // The row width is the sum of the cell sizes: 8 bytes for the double and 8 for the file
    // reference.
    EXPECT_EQ(width, 16);
}

TEST_F(DtaDescr, TypeCodesOfOldAndTaggedFiles)
{
    // Releases 108, 110 and 112 use letters for numeric types and 127 plus the length for strings,
    // so 0x82 (130) is a string of 3 and 0x7f (127) is code 0. Releases 111 and 113 use one-byte
    // numbers, where 5 is simply a string of 5. With convert_old set, the types of 108 and 111
    // become their _1MV forms, while those of 112 are kept.
    const struct {
        const char* what;
        int release;
        int bo;
        std::string bytes;
        int convert_old;
        int32_t rc;
        std::vector<uint16_t> codes;
        const char* msg;
    } cases[] = {
        {"oldest letters", 108, 2, "db\x82", 0, 0, {ST_DOUBLE, ST_BYTE, 3}, ""},
        {"oldest letters converted", 108, 2, "db\x82", 1, 0, {ST_DOUBLE_1MV, ST_BYTE_1MV, 3}, ""},
        {"release 112 letters kept", 112, 2, "lif", 1, 0, {ST_LONG, ST_INT, ST_FLOAT}, ""},
        {"one-byte codes", 113, 2, "\xff\xfb\x05", 0, 0, {ST_DOUBLE, ST_BYTE, 5}, ""},
        {"release 111 converted", 111, 2, "\xfc\x01", 1, 0, {ST_INT_1MV, 1}, ""},
        {"code 0 and others", 113, 2, std::string("\0\xf7\xf7", 3), 0, 610, {},
         ".dta file contains 3 invalid storage-type codes. File uses code 0 and other invalid codes."},
        {"only code 0", 110, 2, "\x7f" "d", 0, 610, {}, "1 invalid storage-type code. File uses code 0."},
        {"bad letter", 110, 2, "dz", 0, 610, {}, "File uses invalid codes other than code 0."},
        {"tagged strL memory code", 117, 2, "<variable_types>" + u16(32767) + u16(0) + "</variable_types>", 0,
         610, {}, "1 invalid storage-type code. File uses invalid codes other than code 0."},
        {"tagged big-endian", 117, 1, "<variable_types>" + u16(65526, 1) + u16(2045, 1) + "</variable_types>", 0,
         0, {ST_DOUBLE, 2045}, ""},
        {"tagged marker missing", 117, 2, "<variable_type>" + u16(65526) + u16(1), 0, 688, {},
         "The marker <variable_types> was not found"},
        {"tagged short", 118, 2, "<variable_types>" + u16(65526), 0, 612, {}, "unexpectedly ended"},
    };
    for (const auto& c : cases) {
        // Old files spend one byte on a variable, so the byte count is K. The tagged cases are
        // read with K = 2, which is why the one holding a single code runs out of data and gives
        // 612.
        const int K = c.release >= 116 ? 2 : static_cast<int>(c.bytes.size());
        dta_hdr h = hdr(c.release, K, c.bo);
        bfile b(file(c.bytes), false);
        capture_->clear();
        std::vector<uint16_t> codes(static_cast<size_t>(K));
        EXPECT_EQ(dta_read_types(b.f, &h, c.convert_old, codes.data(), nullptr), c.rc) << c.what;
        // The codes are compared only after a successful read; on a refusal just the return code
        // and the message count.
        if (c.rc == 0) {
            EXPECT_EQ(codes, c.codes) << c.what;
        }
        EXPECT_NE(flat().find(c.msg), std::string::npos) << c.what << ":\n" << capture_->text();
    }
}

TEST_F(DtaDescr, OldReleasesRefuseLongStrings)
{
    add(ST_DOUBLE, "x");
    // A string's type code is its length, so 300 declares a str300, longer than the 244 that
    // release 115 can hold. Release 117 takes the same data unchanged.
    add(300, "s", "%300s");
    save(115);
    EXPECT_EQ(rc_, 459);
    EXPECT_NE(flat().find("data cannot be saved in old format"), std::string::npos);
    EXPECT_NE(flat().find("to change them to str244."), std::string::npos) << capture_->text();
    const std::string s = save(117);
    ASSERT_EQ(rc_, 0) << capture_->text();
    // 16 skips the marker and 2 skips the code of x, leaving the code of s.
    EXPECT_EQ(le_at(s, s.find("<variable_types>") + 16 + 2, 2), 300u);
    // The %300s format is written whole in 117 ...
    const size_t f = s.find("<formats>") + 9 + 49;
    EXPECT_EQ(std::string(s.c_str() + f), "%300s");
}

TEST_F(DtaDescr, WideStringFormatsBecomeStr244InRelease115)
{
    add(ST_DOUBLE, "x", "%300s");  // a string format on a numeric variable is enough for the writer
    const std::string path = scratch();
    {
        // The inner block ends the life of b before slurp reads the same path.
        bfile b(path, true);
        dta_hdr h;
        dta_hdr_init_write(&h);
        h.release = 115;
        ASSERT_EQ(dta_write_formats(b.f, &h, ds_fmt, 1), 0);
    }
    const std::string s = slurp(path);
    ASSERT_EQ(s.size(), 49u);
    EXPECT_EQ(std::string(s.c_str()), "%244s");
    // The five characters of %244s are followed by 44 zero bytes, which fills the 49-byte field.
    // Stray bytes after the terminator would fail here.
    EXPECT_EQ(s.substr(5), std::string(44, '\0'));
}

TEST_F(DtaDescr, DescriptorsRoundTripInEveryWritableRelease)
{
    for (int release : {115, 116, 117, 118}) {
        // Removes the variables of the previous pass, so that the three added below are again
        // numbers 1 to 3.
        ds_trunc_vars(ds_current, 0, 1);
        add(ST_DOUBLE, "price", "%10.2fc");
        add(ST_BYTE, "rep78", "%8.0g");
        add(ST_LONG, "id", "%12.0g");
        // Names, formats and value-label names are flat arrays of fixed-size slots indexed from 0,
        // so this is the slot of rep78. ds_set_varlabel counts variables from 1.
        strcpy(ds_lbl + DS_NAME_SIZE, "repl");
        ds_set_varlabel(1, "Price in dollars", nullptr);
        ds_set_varlabel(3, "", nullptr);
        // The sort list holds variable numbers counted from 1 and ends at the first 0: here the
        // order is by id, then by price.
        ds_srt[0] = 3;
        ds_srt[1] = 1;
        ds_srt[2] = 0;
        save(release);
        ASSERT_EQ(rc_, 0) << release << capture_->text();
        // The dataset is emptied before reading, so what the checks below find must have come from
        // the file.
        ds_trunc_vars(ds_current, 0, 1);
        bfile b(paths_.back(), false);
        dta_hdr h;
        ASSERT_EQ(read_dataset(b.f, &h), 0) << release << capture_->text();
        ASSERT_EQ(ds_K, 3u);
        EXPECT_STREQ(ds_nam, "price");
        EXPECT_STREQ(ds_nam + 2 * DS_NAME_SIZE, "id");
        EXPECT_EQ(ds_typ[1], ST_BYTE);
        EXPECT_STREQ(ds_fmt, "%10.2fc");
        EXPECT_STREQ(ds_lbl, "");
        EXPECT_STREQ(ds_lbl + DS_NAME_SIZE, "repl");
        char label[DTA_VARLABEL_BUF];
        EXPECT_STREQ(ds_get_varlabel(1, label), "Price in dollars");
        EXPECT_STREQ(ds_get_varlabel(2, label), "");
        EXPECT_EQ(ds_srt[0], 3);
        EXPECT_EQ(ds_srt[1], 1);
        EXPECT_EQ(ds_srt[2], 0);
    }
}

// A damaged sort list is no error. The reader keeps the entries before the first bad one and sets
// the rest to 0, still returning 0: with K = 3, {2, 5, 1, 0} becomes {2, 0, 0, 0}, and the valid 1
// after the 5 is dropped too.
TEST_F(DtaDescr, SortListKeepsOnlyDistinctVariables)
{
    const struct {
        std::vector<int16_t> entries;  // K + 1 of them, K = 3
        std::vector<int16_t> kept;
    } cases[] = {
        {{3, 1, 0, 0}, {3, 1, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{2, 5, 1, 0}, {2, 0, 0, 0}},   // no variable 5
        {{1, 1, 2, 0}, {1, 0, 0, 0}},   // repeated
        {{-4, 1, 2, 0}, {0, 0, 0, 0}},  // negative
        {{1, 2, 3, 9}, {1, 2, 3, 0}},   // the entry after the last is always 0
    };
    for (const auto& c : cases) {
        std::string bytes;
        // The entries are written high byte first, matching the byte order 1 given to hdr below.
        for (int16_t e : c.entries) bytes += u16(static_cast<uint16_t>(e), 1);
        dta_hdr h = hdr(113, 3, 1);
        bfile b(file(bytes), false);
        // Filled with 77, a number no case expects, so a slot the reader failed to set would be
        // noticed.
        std::vector<int16_t> got(4, 77);
        EXPECT_EQ(dta_read_sortlist(b.f, &h, got.data()), 0);
        EXPECT_EQ(got, c.kept);
    }
}

// In releases before 117 strL was an ordinary name. The reader changes it to strl, or to strl1 if
// the file already has a strl; in the first case strl1 is taken but strl is free, so strl is used.
// Release 117 is left alone and prints nothing.
TEST_F(DtaDescr, VariablesNamedStrLInOldFilesAreRenamed)
{
    const struct {
        int release;
        std::vector<const char*> names;
        std::vector<const char*> after;
        const char* note;
    } cases[] = {
        {116, {"strL", "strl1"}, {"strl", "strl1"}, "It has been renamed to \"strl\"."},
        {116, {"strL", "strl"}, {"strl1", "strl"}, "It has been renamed to \"strl1\"."},
        {113, {"a", "strL"}, {"a", "strl"}, "dataset contained a variable named \"strL\" which is now a reserved word."},
        {117, {"strL", "b"}, {"strL", "b"}, nullptr},
    };
    for (const auto& c : cases) {
        dta_hdr h = hdr(c.release, 2);
        const int w = dta_varname_width(&h);
        std::string bytes = c.release >= 116 ? "<varnames>" : "";
        for (const char* n : c.names) {
            std::string field(n);
            // The width of a name field depends on the release, so dta_varname_width decides the
            // padding and the reader finds the second name where it expects it.
            field.resize(static_cast<size_t>(w), '\0');
            bytes += field;
        }
        if (c.release >= 116) bytes += "</varnames>";
        // The hand-made file begins with this section, so its offset in the map is 0.
        if (h.has_map) h.map[DTA_MAP_VARNAMES] = 0;
        bfile b(file(bytes), false);
        capture_->clear();
        char names[2 * DS_NAME_SIZE];
        ASSERT_EQ(dta_read_varnames(b.f, &h, names), 0) << capture_->text();
        EXPECT_STREQ(names, c.after[0]);
        EXPECT_STREQ(names + DS_NAME_SIZE, c.after[1]);
        if (c.note) {
            EXPECT_NE(flat().find(c.note), std::string::npos) << capture_->text();
        } else {
            EXPECT_EQ(capture_->text(), "");
        }
    }
}

// Limits are in bytes as well as characters: the two-byte letter plus 79 others makes 80
// characters but 81 bytes, which 117 refuses with 459 and 118 accepts. A non-ASCII label that fits
// is still written to 117, with a warning and return code 0, while a non-ASCII name is refused by
// 115.
TEST_F(DtaDescr, NamesAndLabelsThatOldReleasesCannotHold)
{
    const struct {
        const char* what;
        int release;
        const char* name;
        std::string label;
        int32_t rc;
        const char* msg;
    } cases[] = {
        // 80 characters, 81 bytes: the store keeps it, release 117 cannot.
        {"label of 81 bytes in 117", 117, "x", "\xc3\xa9" + std::string(79, 'l'), 459, "too long for old .dta format"},
        {"label of 81 bytes in 118", 118, "x", "\xc3\xa9" + std::string(79, 'l'), 0, ""},
        {"name of 33 characters", 117, "a23456789012345678901234567890123", "", 459, "variable name"},
        {"name not ASCII", 115, "pr\xc3\xa9", "", 459, "does not meet the restrictions of old .dta format."},
        {"the hidden (e)", 117, "(e)", "", 0, ""},
        {"non-ASCII label", 117, "x", "caf\xc3\xa9", 0, "contains unicode and thus may not display well"},
    };
    for (const auto& c : cases) {
        ds_trunc_vars(ds_current, 0, 1);
        ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, c.name, "%8.0g"), 0);
        ds_set_varlabel(1, c.label.c_str(), nullptr);
        save(c.release);
        EXPECT_EQ(rc_, c.rc) << c.what;
        EXPECT_NE(flat().find(c.msg), std::string::npos) << c.what << ":\n" << capture_->text();
    }
    // A 118 label field holds 321 bytes.
    ds_trunc_vars(ds_current, 0, 1);
    add(ST_BYTE, "x");
    ds_set_varlabel(1, std::string(80, 'z').c_str(), nullptr);
    const std::string s = save(118);
    const size_t at = s.find("<variable_labels>") + 17;
    // With one variable, the closing marker must come directly after its 321-byte field, however
    // short the label is.
    EXPECT_EQ(s.substr(at + 321, 18), "</variable_labels>");
}

TEST_F(DtaDescr, EntriesByIndex)
{
    add(ST_BYTE, "a", "%8.0g");
    add(ST_BYTE, "b", "%5.1f");
    strcpy(ds_lbl + DS_NAME_SIZE, "bl");
    ds_set_varlabel(2, "second", nullptr);
    const std::string s = save(118);
    ASSERT_EQ(rc_, 0);
    dta_section_index index{};
    // The index holds the offset of a section's first content byte, so the length of the opening
    // marker is added: 9, 19 and 17 characters.
    index.contents[DTA_SEC_FORMATS] = static_cast<int64_t>(s.find("<formats>") + 9);
    index.contents[DTA_SEC_VLNAMES] = static_cast<int64_t>(s.find("<value_label_names>") + 19);
    index.contents[DTA_SEC_VARLABELS] = static_cast<int64_t>(s.find("<variable_labels>") + 17);
    bfile b(paths_.back(), false);
    dta_hdr h;
    dta_hdr_init_read(&h);
    ASSERT_EQ(dta_read_header(b.f, &h), 0);
    char fmt[DS_FMT_SIZE], vl[DS_NAME_SIZE], lab[DTA_VARLABEL_BUF];
    // The calls do not follow file order, since variable labels are stored after formats and
    // value-label names. Each reader must therefore find its own position and not rely on where
    // the last one stopped.
    ASSERT_EQ(dta_read_varlabel_at(b.f, &h, &index, 2, lab), 0);
    ASSERT_EQ(dta_read_format_at(b.f, &h, &index, 2, fmt), 0);
    ASSERT_EQ(dta_read_vlname_at(b.f, &h, &index, 2, vl), 0);
    EXPECT_STREQ(fmt, "%5.1f");
    EXPECT_STREQ(vl, "bl");
    EXPECT_STREQ(lab, "second");
    // The dataset has two variables, so number 3 must be refused with 688 instead of reading the
    // bytes that follow the section.
    EXPECT_EQ(dta_read_format_at(b.f, &h, &index, 3, fmt), 688);  // no variable 3
}

}  // namespace
