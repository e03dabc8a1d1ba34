// The .dta header, map and releases: every release's header layout, both
// byte orders, and damaged or foreign files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/files.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta_bytes.h"
#include "fileio/fileio_fixture.h"

using namespace dta_test;

namespace {

// Fixture for header tests. Most build a header in memory with tagged or old_header, pass it to
// read, and check the return code, the dta_hdr fields and the printed text; others write a file
// and look at its bytes.
class DtaHeader : public DtaSectionTest {
protected:
    DtaHeader() : DtaSectionTest("hdr") {}
    void SetUp() override
    {
        DtaSectionTest::SetUp();
        // The dataset label is global state that the writing tests change, so it is reset before
        // each test.
        ds_set_datalabel("");
    }
    void TearDown() override
    {
        obj_free_type(OBJ_VAR_LABEL);
        DtaSectionTest::TearDown();
    }
    // Reads the header of the bytes; the code, with what was printed in out_.
    int32_t read(const std::string& bytes, dta_hdr* h)
    {
        // Cleared first so that out_ holds the messages of this one read, even when a test loops
        // over many cases.
        capture_->clear();
        bfile b(file(bytes), false);
        EXPECT_NE(b.f, nullptr);
        dta_hdr_init_read(h);
        const int32_t rc = dta_read_header(b.f, h);
        out_ = capture_->text();
        return rc;
    }
};

// A tagged header of release text rel in byte order bo, with its map (all
// later entries pointing just past the map).
std::string tagged(const std::string& rel, int bo, int K, uint64_t N, const std::string& label,
                   const std::string& ts = " 5 Jan 2024 09:30")
{
    // Release 118 stores N in 8 bytes and the label length in 2; the other releases built here use
    // 4 bytes and 1. Release texts the reader must refuse, such as 120 or abc, get the smaller
    // layout.
    const bool r118 = rel == "118";
    std::string s = "<orvel_dta><header><release>" + rel + "</release><byteorder>" + (bo == 1 ? "MSF" : "LSF") +
                    "</byteorder><K>" + u16(static_cast<uint64_t>(K), bo) + "</K><N>" +
                    (r118 ? u64(N, bo) : u32(N, bo)) + "</N><label>" +
                    (r118 ? u16(label.size(), bo) : std::string(1, static_cast<char>(label.size()))) + label +
                    "</label><timestamp>" + std::string(1, static_cast<char>(ts.size())) + ts + "</timestamp></header>";
    // A release 116 header ends here, as it has no map.
    if (rel == "116") return s;
    const uint64_t at = s.size();
    // The map takes 123 bytes: 5 for <map>, 14 entries of 8 bytes and 6 for </map>. Entry 0 is 0,
    // entry 1 is the map's own offset, and entry k from 2 on is end + k, so the values differ and
    // a mixed-up entry can be recognised.
    const uint64_t end = at + 5 + 14 * 8 + 6;
    s += "<map>" + u64(0, bo) + u64(at, bo);
    for (int k = 2; k < 14; ++k) s += u64(end + static_cast<uint64_t>(k), bo);
    return s + "</map>";
}

// An old binary header.
std::string old_header(int rel, int bo, int K, int64_t N, const std::string& label, int filetype = 1,
                       char ts_last = 0)
{
    std::string s(1, static_cast<char>(rel));
    if (rel == 102) {
        // Release 102 has no byte-order byte, a two-byte N, a 32-byte label and no time stamp. The
        // zero bytes are built with an explicit length because a string made from a plain literal
        // would stop at them.
        s += std::string("\0", 1) + char(filetype) + std::string("\0", 1) + u16(K, 2) + u16(N, 2);
        std::string l = label;
        l.resize(32, '\0');
        return s + l;
    }
    // From 103 on the order is release, byte order, file type, a zero byte, two bytes of K and
    // four of N, the last two in the file's own byte order.
    s += char(bo);
    s += char(filetype);
    s += '\0';
    s += u16(static_cast<uint64_t>(K), bo) + u32(static_cast<uint64_t>(N), bo);
    std::string l = label;
    l.resize(rel >= 107 ? 81 : 32, 'Z');  // no terminator: the reader ends it
    s += l;
    // Time stamps begin with release 105. The text fills 17 of the 18 bytes and the last is
    // normally the terminator; a nonzero ts_last makes a stamp that does not end.
    if (rel >= 105) {
        std::string ts = " 5 Jan 2024 09:30";
        ts.resize(18, '\0');
        ts[17] = ts_last;
        s += ts;
    }
    return s;
}

// 258 is 0x0102, whose two bytes differ, so a K read in the wrong byte order would come out as
// 513. The 118 case with K = 32767 uses the largest 16-bit signed value, together with the largest
// N the reader accepts and a full 320-byte label.
TEST_F(DtaHeader, TaggedHeadersOfBothByteOrders)
{
    const struct {
        const char* rel;
        int bo;
        int K;
        uint64_t N;
        std::string label;
    } cases[] = {
        {"118", 2, 3, 1000000, "Prices"},
        {"118", 1, 3, 1000000, "Prices"},
        {"118", 1, 32767, 2147483620, std::string(320, 'x')},
        {"117", 2, 258, 70000, std::string(80, 'y')},
        {"117", 1, 258, 70000, ""},
        {"116", 1, 1, 0, "old"},
    };
    for (const auto& c : cases) {
        const std::string bytes = tagged(c.rel, c.bo, c.K, c.N, c.label);
        dta_hdr h;
        ASSERT_EQ(read(bytes, &h), 0) << c.rel << "/" << c.bo << ": " << out_;
        EXPECT_EQ(h.release, std::stoi(c.rel));
        EXPECT_EQ(h.byteorder, c.bo);
        EXPECT_EQ(h.K, c.K);
        EXPECT_EQ(static_cast<uint64_t>(h.N), c.N);
        EXPECT_EQ(h.label, c.label);
        EXPECT_STREQ(h.timestamp, " 5 Jan 2024 09:30");
        EXPECT_EQ(h.has_map, c.rel != std::string("116"));
        if (h.has_map) {
            // The map is the last thing in these bytes, so its start is found by counting its 123
            // bytes back from the end.
            const uint64_t at = bytes.size() - (5 + 14 * 8 + 6);
            EXPECT_EQ(h.map[DTA_MAP_MAP], at);
            // 123 bytes past the map's start is end in tagged, and the last entry was written as
            // end + 13.
            EXPECT_EQ(h.map[DTA_MAP_EOF], at + 5 + 14 * 8 + 6 + 13);
        }
        EXPECT_EQ(out_, "");
    }
}

// Covers the label and time-stamp layouts of the binary releases: 32-byte labels before 107 and
// 81-byte ones after, and no time stamp before 105.
TEST_F(DtaHeader, OldBinaryHeaders)
{
    const struct {
        int rel;
        int bo;
        int K;
        int64_t N;
        const char* label;  // as kept: 31 or 80 characters at most
        bool timestamp;
    } cases[] = {
        {102, 2, 4, 300, "old one", false},
        {103, 1, 5, 70000, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", false},
        {104, 2, 5, 70000, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", false},
        {105, 1, 6, 12, "ab", true},
        {108, 2, 7, 123456, "lab", true},
        {110, 1, 8, 9, "", true},
        {113, 1, 2, 1, "msf", true},
        {113, 2, 2, 1, "lsf", true},
        {115, 2, 32767, 2147483620, "big", true},
    };
    for (const auto& c : cases) {
        dta_hdr h;
        ASSERT_EQ(read(old_header(c.rel, c.bo, c.K, c.N, c.label), &h), 0) << c.rel << ": " << out_;
        EXPECT_EQ(h.release, c.rel);
        EXPECT_EQ(h.byteorder, c.bo);
        EXPECT_EQ(h.K, c.K);
        EXPECT_EQ(h.N, c.N);
        // For release 102 the fixture pads the label with zeros, so the label comes back as given.
        // For the others the Z padding is part of what is read: "ab" in release 105 becomes ab
        // followed by 29 Z, 31 characters in all.
        std::string want = c.label;
        if (c.rel != 102) {
            // Short labels are padded with 'Z' in the fixture; the field's last byte is forced to 0.
            want.resize(c.rel >= 107 ? 80 : 31, 'Z');
        }
        EXPECT_EQ(h.label, want) << c.rel;
        EXPECT_STREQ(h.timestamp, c.timestamp ? " 5 Jan 2024 09:30" : "");
        EXPECT_EQ(h.has_map, 0);
    }
}

// The return code tells the kinds of failure apart: 610 for a file of no known format or a newer
// release, 609 for another file type, 688 for contradictory contents, 612 for data that ends early
// or a string over its limit, and 1001 for too many observations.
TEST_F(DtaHeader, ForeignAndDamagedHeaders)
{
    std::string truncated = tagged("118", 2, 3, 5, "lab");
    // Cuts the file two bytes into the eight bytes of N, after the three characters of <N>.
    truncated.resize(truncated.find("<N>") + 5);
    std::string label321 = tagged("118", 2, 3, 5, std::string(321, 'q'));
    std::string nhigh = tagged("118", 2, 3, 5, "lab");
    // N starts at byte 79 in a 118 header and is stored low byte first, so this sets bit 32 and
    // makes N 4294967301. A reader that took only the low half would see a harmless 5.
    nhigh[79 + 4] = 1;  // the high half of N
    // One more than the largest N that TaggedHeadersOfBothByteOrders reads successfully.
    std::string nbig = tagged("118", 2, 3, 2147483621, "lab");
    std::string badmap = tagged("118", 2, 3, 5, "lab");
    // Stepping back over </map> and the 14 entries reaches entry 0; 8 more bytes is the low byte
    // of entry 1. Flipping its lowest bit moves the recorded map position by one.
    badmap[badmap.size() - 6 - 8 * 14 + 8] ^= 1;  // entry 1 no longer says where the map is
    std::string huge = tagged("118", 2, 3, 5, "lab");
    // The byte before </map> is the high byte of the last entry, so 0x80 sets its top bit and the
    // value no longer fits a signed 64-bit offset.
    huge[huge.size() - 6 - 1] = '\x80';  // entry 13 beyond any offset
    // Some inputs are picked for how their bytes read as numbers. The h of "hello" is 104, a
    // release number that old files really use, so the first byte alone cannot decide. A K of
    // 65535 is -1 as a signed 16-bit value, and an N of 0x80000000 is negative as a signed 32-bit
    // one.
    const struct {
        const char* what;
        std::string bytes;
        int32_t rc;
        const char* msg;
    } cases[] = {
        {"text file", "this is not a dataset\n", 610, "not Orvel format"},
        {"empty file", "", 610, "not Orvel format"},
        {"text starting like a release", "hello world, this is text\n", 610, "not Orvel format"},
        {"release 109", old_header(109, 2, 1, 1, "x"), 610, "not Orvel format"},
        {"short old header", old_header(113, 2, 1, 1, "x").substr(0, 50), 610, "not Orvel format"},
        {"time stamp not ended", old_header(105, 2, 1, 1, "x", 1, 'x'), 610, "not Orvel format"},
        {"file type 2", old_header(113, 2, 1, 1, "x", 2), 609, "xp format"},
        {"first byte 119", std::string(1, char(119)) + std::string(200, '\0'), 610,
         "from more recent version of Orvel;"},
        {"negative K in an old file", old_header(113, 2, -1, 1, "x"), 688, "has an invalid header."},
        {"tagged 120", tagged("120", 2, 1, 1, ""), 610, "is from a more recent version of Orvel."},
        {"tagged 255", tagged("255", 2, 1, 1, ""), 610, ".dta too modern"},
        {"tagged 115", tagged("115", 2, 1, 1, ""), 688, "has an invalid header."},
        {"tagged abc", tagged("abc", 2, 1, 1, ""), 688, "has an invalid header."},
        {"byte order XYZ", [] {
             // The replacement has the same length as the original, so later offsets, including
             // those in the map, still hold and the byte order is the one thing wrong.
             std::string s = tagged("118", 2, 1, 1, "");
             s.replace(s.find("LSF"), 3, "XYZ");
             return s;
         }(),
         688, "has an invalid header."},
        {"negative K", tagged("118", 2, 65535, 1, ""), 688, "has an invalid header."},
        {"negative N in 117", tagged("117", 2, 1, 0x80000000u, ""), 688, "has an invalid header."},
        {"truncated", truncated, 612, "The file unexpectedly ended before it should have."},
        {"label of 321 bytes", label321, 612,
         "Expected to read character string of up to 320 bytes were 321 found."},
        {"label of 81 bytes in 117", tagged("117", 2, 3, 5, std::string(81, 'q')), 612,
         "Expected to read character string of up to 80 bytes were 81 found."},
        {"time stamp of 18 bytes in 116", tagged("116", 2, 3, 5, "lab", std::string(18, '1')), 612,
         "Expected to read character string of up to 17 bytes were 18 found."},
        {"N high half", nhigh, 1001, "Dataset contains more than 2 gigaobs (billion observations)."},
        {"N past the limit", nbig, 1001, "too many observations"},
        {"map not where it says", badmap, 688, "has an invalid header."},
        {"map entry past any offset", huge, 688, "has an invalid header."},
        {"marker missing", [] {
             // Again a swap of equal length: the marker differs only in the case of one letter,
             // which shows that markers are compared exactly.
             std::string s = tagged("117", 2, 1, 1, "");
             s.replace(s.find("</K>"), 4, "</k>");
             return s;
         }(),
         688, "The marker </K> was not found in the file where it was expected to be."},
    };
    for (const auto& c : cases) {
        dta_hdr h;
        EXPECT_EQ(read(c.bytes, &h), c.rc) << c.what;
        // The messages name the file, whose path is as long as the test's
        // temporary folder makes it: its line breaks are not compared.
        EXPECT_TRUE(says(unbroken(out_), c.msg)) << c.what << ":\n" << out_;
    }
}

TEST_F(DtaHeader, ATextFileGivesOnlyTheNotOrvelFormatMessage)
{
    const std::string path = file("just some text\n");
    // Prints the standard message for code 610 and this path, to be used as the expected text. The
    // whole output must equal it, so an extra line about a missing marker would fail the test.
    file_error(610, path.c_str());
    const std::string expected = capture_->text();
    capture_->clear();
    bfile b(path, false);
    dta_hdr h;
    dta_hdr_init_read(&h);
    EXPECT_EQ(dta_read_header(b.f, &h), 610);
    EXPECT_EQ(capture_->text(), expected);
}

// Releases 115 to 118 can be written. The neighbours on both sides, 114 and 119, give 198 with a
// message of their own.
TEST_F(DtaHeader, WritableReleases)
{
    EXPECT_EQ(dta_check_write_release(114), 198);
    EXPECT_EQ(capture_->text(),
              "cannot write .dta format 114 files\n"
              "    This release of Orvel cannot write files older than .dta format 115,\n"
              "    which corresponds to Orvel 14.\n");
    capture_->clear();
    EXPECT_EQ(dta_check_write_release(119), 198);
    // The line break and indent in the searched text are part of the message, which wraps at this
    // point.
    EXPECT_NE(capture_->text().find("more modern than .dta format\n    118, which"), std::string::npos)
        << capture_->text();
    for (int r = 115; r <= 118; ++r) EXPECT_EQ(dta_check_write_release(r), 0);
}

// The layout is that of " 5 Jan 2024 09:30": a two-character day, month, year and time, 17
// characters in all, with spaces at 2, 6 and 11 and the colon at 14.
TEST_F(DtaHeader, TimeStampLayout)
{
    char ts[DTA_TIMESTAMP_SIZE];
    dta_timestamp_now(ts);
    ASSERT_EQ(strlen(ts), 17u) << ts;
    EXPECT_EQ(ts[2], ' ');
    EXPECT_EQ(ts[6], ' ');
    EXPECT_EQ(ts[11], ' ');
    EXPECT_EQ(ts[14], ':');
}

// A release-118 file as this program writes it, byte by byte where the
// layout is fixed.
TEST_F(DtaHeader, Release118Layout)
{
    ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "price", "%9.0g"), 0);
    const std::string path = scratch("layout.dta");
    {
        bfile b(path, true);
        ASSERT_EQ(write_dataset(b.f, 118), 0) << capture_->text();
        // Closed explicitly so that a failure to finish the file is seen here, before its bytes
        // are read back.
        ASSERT_EQ(b.close(), 0);
    }
    const std::string s = slurp(path);
    EXPECT_EQ(s.substr(0, 28), "<orvel_dta><header><release>");
    EXPECT_EQ(s.substr(28, 3), "118");
    // The offsets follow from the marker lengths: the release text ends at 31, </release> and
    // <byteorder> take 21 more, which gives 52. In the same way K is at 70 and N at 79.
    EXPECT_EQ(s.substr(52, 3), "LSF");
    EXPECT_EQ(le_at(s, 70, 2), 1u);
    EXPECT_EQ(s.substr(76, 3), "<N>");
    EXPECT_EQ(le_at(s, 79, 8), 0u);
    const size_t map = s.find("<map>");
    ASSERT_NE(map, std::string::npos);
    // Reads entry k of the map, skipping the 5 characters of <map> and 8 bytes for each entry
    // before it.
    auto entry = [&](int k) { return le_at(s, map + 5 + 8 * static_cast<size_t>(k), 8); };
    EXPECT_EQ(entry(0), 0u);
    EXPECT_EQ(entry(1), map);
    EXPECT_EQ(entry(2), s.find("<variable_types>"));
    EXPECT_EQ(entry(8), s.find("<characteristics>"));
    EXPECT_EQ(entry(9), s.find("<data>"));
    EXPECT_EQ(entry(11), s.find("<value_labels>"));
    // Entry 12 points at the closing </orvel_dta>, which is 12 characters long, and entry 13 is
    // the file's length.
    EXPECT_EQ(entry(12), s.size() - 12);
    EXPECT_EQ(entry(13), s.size());
    EXPECT_EQ(s.substr(s.size() - 12), "</orvel_dta>");
}

TEST_F(DtaHeader, HeaderRoundTripsInEveryWritableRelease)
{
    // An 81-byte label is treated differently by release: 117 refuses it with 459, while 115 cuts
    // it to 80 bytes and succeeds.
    const struct {
        int release;
        std::string label;
        int32_t rc;
        std::string kept;
        const char* msg;
    } cases[] = {
        {118, std::string(320, 'a'), 0, std::string(320, 'a'), ""},
        {117, std::string(80, 'b'), 0, std::string(80, 'b'), ""},
        {117, std::string(81, 'b'), 459, "", "dataset label too long to be saved in old Orvel format"},
        {116, "sixteen", 0, "sixteen", ""},
        {115, std::string(81, 'c'), 0, std::string(80, 'c'), ""},
    };
    for (const auto& c : cases) {
        ds_set_datalabel(c.label.c_str());
        const std::string path = scratch("roundtrip.dta");
        capture_->clear();
        dta_hdr w;
        {
            bfile b(path, true);
            dta_hdr_init_write(&w);
            // The release, K and N are set after dta_hdr_init_write, which would otherwise
            // overwrite them. K and N need not match the dataset, since only the header is
            // written.
            w.release = static_cast<uint8_t>(c.release);
            w.K = 7;
            w.N = 12345;
            EXPECT_EQ(dta_write_header(b.f, &w, 1), c.rc) << c.release;
            EXPECT_NE(capture_->text().find(c.msg), std::string::npos) << capture_->text();
            if (c.rc) {
                // The refused header leaves an incomplete file, so it is marked as failed before b
                // goes out of scope, and there is nothing to read back.
                b.f->failed = 1;
                continue;
            }
        }
        bfile b(path, false);
        dta_hdr h;
        dta_hdr_init_read(&h);
        ASSERT_EQ(dta_read_header(b.f, &h), 0) << c.release << capture_->text();
        EXPECT_EQ(h.release, c.release);
        EXPECT_EQ(h.byteorder, 2);
        EXPECT_EQ(h.K, 7);
        EXPECT_EQ(h.N, 12345);
        EXPECT_EQ(h.label, c.kept);
        // Writing the header also stores the time stamp in w, so the file can be compared with the
        // exact text and not with the clock.
        EXPECT_STREQ(h.timestamp, w.timestamp);
    }
}

TEST_F(DtaHeader, ReplaceN)
{
    // Null pointers can be passed here because the count is checked before either is used; a count
    // of 0 gives 9.
    EXPECT_EQ(dta_hdr_replace_N(nullptr, nullptr, 0), 9);
    EXPECT_EQ(capture_->text(), "dta_hdr_replace_N called with deltaN<=0\n");

    ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, "x", "%8.0g"), 0);
    for (int release : {117, 118}) {
        const std::string path = scratch("post.dta");
        {
            bfile b(path, true);
            ASSERT_EQ(write_dataset(b.f, release), 0);
        }
        const std::string before = slurp(path);
        capture_->clear();
        int32_t rc = 0;
        io_bfile* f = io_bf_open_raw(path.c_str(), 1, IO_BUFSIZE_DATA, 1, &rc);
        ASSERT_NE(f, nullptr);
        dta_hdr h;
        // In a 118 file the count is added to the stored N, here 0 + 3, and h receives the updated
        // header. A 117 file is refused with 459 and must stay byte for byte as it was.
        const int32_t r = dta_hdr_replace_N(f, &h, 3);
        // The position has to be asked for before the file is closed. It must be at </data>, the
        // end of the existing observations, where further ones would go.
        uint64_t at = 0;
        dtatell(f, &at);
        io_bf_close(f);
        if (release == 117) {
            EXPECT_EQ(r, 459);
            EXPECT_NE(capture_->text().find("Cannot update older format .dta datasets"), std::string::npos);
            EXPECT_EQ(slurp(path), before);
        } else {
            EXPECT_EQ(r, 0) << capture_->text();
            EXPECT_EQ(h.N, 3);
            EXPECT_EQ(at, before.find("</data>"));
            EXPECT_EQ(le_at(slurp(path), 79, 8), 3u);
        }
    }
}

TEST_F(DtaHeader, DebugTracesEverySectionInFileOrder)
{
    ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, "x", "%8.0g"), 0);
    const std::string path = scratch("trace.dta");
    {
        bfile b(path, true);
        ASSERT_EQ(write_dataset(b.f, 118), 0);
    }
    // Drops the variable again so that the read below starts from an empty dataset.
    ds_trunc_vars(ds_current, 0, 1);
    const uint8_t saved = set_debug;
    set_debug = 1;
    capture_->clear();
    bfile b(path, false);
    dta_hdr h;
    const int32_t rc = read_dataset(b.f, &h);
    // set_debug is global, so it is put back right after the read and before the checks; otherwise
    // later tests would print traces too.
    set_debug = saved;
    EXPECT_EQ(rc, 0);
    // The trace is compared as a whole, so order matters as well as content. It goes from
    // <characteristics> straight to <value_labels>, with no line for the data section.
    EXPECT_EQ(capture_->text(),
              "<orvel_dta>\n<map>\n<variable_types>\n<varnames>\n<sortlist>\n<formats>\n"
              "<value_label_names>\n<variable_labels>\n<characteristics>\n<value_labels>\n"
              "</orvel_dta>\n");
}

// A string too long for its length field is refused with 9 and no message: one byte counts to 255
// and two bytes to 65535, so 256 and 65536 are the first lengths that fail. The tagged string has
// 7 characters against a limit of 6.
TEST_F(DtaHeader, PrimitivesRefuseWhatDoesNotFit)
{
    const std::string path = scratch("prims.dta");
    bfile b(path, true);
    capture_->clear();
    EXPECT_EQ(dta_write_str8(b.f, std::string(256, 'a').c_str()), 9);
    EXPECT_EQ(dta_write_tagged_str8(b.f, "<a>", "</a>", "toolong", 6), 9);
    EXPECT_EQ(dta_write_str16(b.f, std::string(65536, 'a').c_str()), 9);
    EXPECT_EQ(capture_->text(), "");
    b.f->failed = 1;
}

TEST_F(DtaHeader, SkipPastTheEndIsTheFileEndingEarly)
{
    const std::string path = file(std::string(100, 'x'));
    bfile b(path, false);
    // Skips 90 of the 100 bytes. The next skip needs 12 with 10 left and fails.
    EXPECT_EQ(dta_skip_items(b.f, 10, 9), 0);
    EXPECT_EQ(dta_skip_items(b.f, 2, 6), 612);
    // The product of these two numbers does not fit in 64 bits. It must be reported as the file
    // ending early and not wrap round to a small or negative move.
    EXPECT_EQ(dta_skip_items(b.f, INT64_MAX / 2, 4), 612);
    EXPECT_NE(capture_->text().find("The file unexpectedly ended"), std::string::npos);
    uint64_t at = 0;
    EXPECT_EQ(dtatell(b.f, &at), 0);
    // The failed skips did not move the file, which is still at 90; the position check below
    // therefore fails for 91.
    EXPECT_EQ(at, 90u);
    EXPECT_EQ(dta_check_pos(b.f, 91, "<data>"), 612);
    EXPECT_NE(capture_->text().find("The file does not record <data> where expected."), std::string::npos)
        << capture_->text();
}

// The result says which marker was found, 1 or 2, and that marker is consumed, so the second call
// starts at </characteristics>. Failure is the negated code, -688, which cannot be confused with a
// marker number.
TEST_F(DtaHeader, EitherMarker)
{
    const std::string path = file("<ch></characteristics><cx>");
    bfile b(path, false);
    EXPECT_EQ(dta_expect_either(b.f, "<ch>", "</characteristics>"), 1);
    EXPECT_EQ(dta_expect_either(b.f, "<ch>", "</characteristics>"), 2);
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(dta_expect_either(b.f, "<ch>", "</characteristics>"), -688);
    EXPECT_NE(capture_->text().find("One of the markers <ch> or </characteristics> was not found"),
              std::string::npos)
        << capture_->text();
}

}  // namespace
