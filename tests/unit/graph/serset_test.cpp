// The serset store's limits and file faults, the serset file blocks, the
// nice axis scales.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/natscale.h"
#include "graph/serset/serset_file.h"
#include "graph/serset/serset_store.h"
#include "support/output_capture.h"

namespace {

// A stream over bytes in memory.
struct mem_stream {
    std::string bytes;
    // read, write, tell and seek share this one position. Writing moves it to the end of the text,
    // so a test that reads back what it wrote must set it to 0 first.
    int64_t pos = 0;
    serset_stream s;
    mem_stream()
    {
        // The handle is the object's own address, so a mem_stream must stay where it was built: a
        // copy would still read and write the bytes of the first one.
        s.h = this;
        s.read = [](void* h, void* buf, int64_t n) -> int64_t {
            auto* m = static_cast<mem_stream*>(h);
            // The count is cut to what is left, so with 3 bytes left a request for 8 returns 3,
            // and at or past the end it returns 0. The damaged blocks below rely on those short
            // counts.
            const int64_t k = std::min<int64_t>(n, static_cast<int64_t>(m->bytes.size()) - m->pos);
            if (k <= 0) return 0;
            memcpy(buf, m->bytes.data() + m->pos, static_cast<size_t>(k));
            m->pos += k;
            return k;
        };
        s.write = [](void* h, const void* buf, int64_t n) -> int64_t {
            auto* m = static_cast<mem_stream*>(h);
            m->bytes.append(static_cast<const char*>(buf), static_cast<size_t>(n));
            m->pos += n;
            return n;
        };
        s.tell = [](void* h, int64_t* p) {
            *p = static_cast<mem_stream*>(h)->pos;
            return 0;
        };
        s.seek = [](void* h, int64_t p) {
            static_cast<mem_stream*>(h)->pos = p;
            return 0;
        };
    }
};

// Each test starts with an empty table and drops its sersets at the end. Some tests count on that:
// the first serset made has id 0, which they use as a literal.
class Serset : public ::testing::Test {
protected:
    void SetUp() override
    {
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
        size_t n = strlen(tmpdir_path);
        if (n > 1 && tmpdir_path[n - 1] == '/') tmpdir_path[n - 1] = 0;
        process_number = getpid() % 100000;
        serset_table_init();
    }
    void TearDown() override { serset_drop_all(); }

    // A serset of a double, a byte and a str3 with rows (i, i, "ab").
    void make(int rows)
    {
        // The order matters: the header is cleared and its variables added before serset_new,
        // which builds the serset from them. The new serset is left current.
        serset_release();
        serset_header_clear();
        serset_add_var("x", "%9.0g", ST_DOUBLE);
        serset_add_var("b", "%8.0g", ST_BYTE);
        serset_add_var("s", "%9s", 3);
        ASSERT_EQ(serset_new(), 0);
        for (int i = 0; i < rows; ++i) {
            uint8_t* row = serset_append_row();
            ASSERT_NE(row, nullptr);
            // Row 1 has no x, so five rows hold 0, missing, 3, 4.5 and 6, and the maximum expected
            // after a round trip is 4 * 1.5 = 6.
            serset_put_num(row, 0, i == 1 ? MV_SYS : i * 1.5);
            serset_put_num(row, 1, i);
            memcpy(row + serset_col_offset(2), "ab", 3);
        }
        serset_finish_minmax();
    }
    output_capture out;
};

TEST_F(Serset, RowsPageThroughTheWindowAndBack)
{
    // 100,000 rows of 11 bytes: several windows' worth, read back in an
    // order that pages rows in and out.
    make(100000);
    EXPECT_EQ(serset_var_min(1), 0);
    EXPECT_EQ(serset_var_max(1), 100);  // bytes above 100 are missing
    const int32_t id = serset_current_id();
    // Releasing and selecting again makes the rows come back from the temporary file. The id is
    // taken first, since after a release no serset is current.
    ASSERT_EQ(serset_release(), 0);
    ASSERT_EQ(serset_select(id), 0);
    for (int64_t r : {99999, 0, 50000, 1, 36363}) {
        EXPECT_EQ(serset_get_num(0, r), r == 1 ? MV_SYS : r * 1.5) << r;
        char s[300];
        EXPECT_STREQ(serset_get_str(2, r, s), "ab");
    }
    // Rows count from 0, so 100000 is one past the last. A row out of range gives null and is not
    // an I/O failure: the error code checked next stays 0.
    EXPECT_EQ(serset_row(100000), nullptr);
    EXPECT_EQ(serset_row(-1), nullptr);
    EXPECT_EQ(serset_io_rc(), 0);
}

TEST_F(Serset, TemporaryFilesArePrivate)
{
    make(3);
    ASSERT_EQ(serset_release(), 0);
    ASSERT_EQ(serset_select(0), 0);
    struct stat st {};
    ASSERT_EQ(stat(serset_path(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Serset, LimitsOfTheTable)
{
    for (int i = 0; i < SERSET_SLOTS; ++i) {
        serset_release();
        serset_header_clear();
        serset_add_var("x", "%9.0g", ST_DOUBLE);
        ASSERT_EQ(serset_new(), 0) << i;
    }
    serset_release();
    serset_header_clear();
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    EXPECT_EQ(serset_new(), 1001);
    EXPECT_NE(out.text().find("too many sersets"), std::string::npos);
    // Slot 7 becomes the one free place, so the next serset must take it; an id is a slot number
    // and is used again after a drop.
    serset_drop(7);
    serset_header_clear();
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    ASSERT_EQ(serset_new(), 0);
    EXPECT_EQ(serset_current_id(), 7);
}

TEST_F(Serset, RowWidthAndVariableLimits)
{
    serset_header_clear();
    // 6 * 244 = 1464, and 136 more makes 1600, the widest row accepted; with 137 below it is 1601
    // and serset_new returns 103.
    for (int i = 0; i < 6; ++i) serset_add_var("s", "%9s", 244);
    serset_add_var("t", "%9s", 136);  // 1600 bytes
    ASSERT_EQ(serset_new(), 0);
    serset_release();
    serset_header_clear();
    for (int i = 0; i < 6; ++i) serset_add_var("s", "%9s", 244);
    serset_add_var("t", "%9s", 137);
    EXPECT_EQ(serset_new(), 103);
    EXPECT_FALSE(serset_slot_used(1));
    serset_header_clear();
    EXPECT_EQ(serset_new(), 102);
    for (int i = 0; i < 101; ++i) serset_add_var("x", "%9.0g", ST_BYTE);
    EXPECT_EQ(serset_header().k, 100);
    serset_header_clear();
    serset_add_var("l", "%9s", ST_STRL);
    EXPECT_EQ(serset_header().type[0], 244);
}

TEST_F(Serset, LostFilesAndFailedReadsDropTheSerset)
{
    make(3);
    ASSERT_EQ(serset_release(), 0);
    char path[4200];
    util_tmpfile_name(path, 'J', serset_slot_fileno(0));
    ASSERT_EQ(unlink(path), 0);
    EXPECT_EQ(serset_select(0), 1);
    EXPECT_FALSE(serset_slot_used(0));

    // A file cut short under a current serset: the read is reported and
    // the serset dropped, not left with whatever the read delivered.
    make(200000);
    ASSERT_EQ(serset_release(), 0);
    ASSERT_EQ(serset_select(0), 0);
    ASSERT_EQ(truncate(serset_path(), SERSET_HDR_BYTES + 100), 0);
    // The getter returns a plain number, so a failed read comes back as missing and leaves 691 in
    // serset_io_rc. serset_io_fail then returns that code and drops the serset, so callers must
    // ask for it after reading.
    EXPECT_EQ(serset_get_num(0, 150000), MV_SYS);
    EXPECT_EQ(serset_io_rc(), 691);
    EXPECT_EQ(serset_io_fail(), 691);
    EXPECT_EQ(serset_current_id(), -1);
    EXPECT_FALSE(serset_slot_used(0));
}

TEST_F(Serset, VariableLookup)
{
    serset_header_clear();
    serset_add_var("L.gdp", "%9.0g", ST_DOUBLE);
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    ASSERT_EQ(serset_new(), 0);
    // L. and L1. name the same lag. A plain number counts variables from 1 while the result counts
    // from 0, so 2 gives 1, and 3, past the two variables, gives -111 as an unknown name does.
    EXPECT_EQ(serset_var_lookup("L1.gdp", 0), 0);
    EXPECT_EQ(serset_var_lookup("2", 0), 1);
    EXPECT_EQ(serset_var_lookup("3", 0), -111);
    EXPECT_EQ(serset_var_lookup("Y", 0), -111);
    EXPECT_EQ(serset_var_lookup(("L." + std::string(129, 'a')).c_str(), 0), -1);
    serset_release();
    EXPECT_EQ(serset_var_lookup("y", 0), -198);
}

TEST_F(Serset, FileBlocksRoundTrip)
{
    make(5);
    mem_stream m;
    ASSERT_EQ(serset_file_write(m.s), 0);
    const int32_t first = serset_current_id();
    m.pos = 0;
    ASSERT_EQ(serset_file_read(m.s), 0);
    EXPECT_NE(serset_current_id(), first);
    EXPECT_TRUE(serset_slot_used(first));
    const serset_hdr& h = serset_header();
    ASSERT_EQ(h.k, 3);
    ASSERT_EQ(h.N, 5);
    EXPECT_STREQ(h.name[2], "s");
    EXPECT_STREQ(h.format[1], "%8.0g");
    EXPECT_EQ(h.type[1], ST_BYTE);
    EXPECT_EQ(h.maximum[0], 6);
    EXPECT_EQ(serset_get_num(0, 4), 6);
    EXPECT_EQ(serset_get_num(0, 1), MV_SYS);
    char s[300];
    EXPECT_STREQ(serset_get_str(2, 3, s), "ab");

    // No serset current: nothing written.
    serset_release();
    mem_stream none;
    EXPECT_EQ(serset_file_write(none.s), 1);
    EXPECT_TRUE(none.bytes.empty());
}

TEST_F(Serset, DamagedBlocks)
{
    make(5);
    mem_stream m;
    ASSERT_EQ(serset_file_write(m.s), 0);
    const std::string whole = m.bytes;
    const int32_t before = serset_current_id();
    // The edits replace bytes in place and keep the length: the version at 16, k at 18 to 21, N at
    // 22 to 25. k becomes 0x65 = 101 and N becomes -1. The lengths are given to std::string
    // because the zero bytes would otherwise end the text.
    struct {
        const char* what;
        std::string bytes;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"cut inside the rows", whole.substr(0, whole.size() - 5), 691, "too few bytes returned"},
        {"cut in the header", whole.substr(0, 40), 691, "too few bytes returned"},
        {"version 4", whole.substr(0, 16) + '\4' + whole.substr(17), 610, "more modern"},
        {"version 0", whole.substr(0, 16) + '\0' + whole.substr(17), 610, "serset file invalid"},
        {"k above 100", whole.substr(0, 18) + std::string("\x65\0\0\0", 4) + whole.substr(22), 610, "serset file invalid"},
        {"N negative", whole.substr(0, 22) + std::string("\xff\xff\xff\xff", 4) + whole.substr(26), 610,
         "serset file invalid"},
        {"k zero", whole.substr(0, 18) + std::string("\0\0\0\0", 4) + whole.substr(22), 102, ""},
    };
    for (const auto& c : cases) {
        serset_select(before);
        out.clear();
        mem_stream d;
        d.bytes = c.bytes;
        EXPECT_EQ(serset_file_read(d.s), c.rc) << c.what;
        // An empty message is found in any text, so the k zero case checks the code alone.
        EXPECT_NE(out.text().find(c.message), std::string::npos) << c.what << ": " << out.text();
        // Nothing of the damaged block stays; the serset current before is stored.
        EXPECT_TRUE(serset_slot_used(before)) << c.what;
        EXPECT_FALSE(serset_slot_used(before + 1)) << c.what;
    }
}

TEST_F(Serset, OldAndSwappedBlocks)
{
    // Version 1: no magic, byte order first, 54-byte names, 12-byte
    // formats; written most significant byte first (order byte 1).
    std::string b;
    b += '\1';
    b += std::string("\0\0\0\2", 4);  // k = 2
    b += std::string("\0\0\0\1", 4);  // N = 1
    b += '\xfc';                      // int
    b += '\2';                        // str2
    // Names and formats take a fixed number of bytes, so the short texts are filled up with zeros;
    // a wrong length would shift everything after them.
    std::string n1 = "n";
    n1.resize(54, '\0');
    std::string n2 = "s";
    n2.resize(54, '\0');
    b += n1 + n2;
    std::string f1 = "%8.0g", f2 = "%9s";
    f1.resize(12, '\0');
    f2.resize(12, '\0');
    b += f1 + f2;
    // The exponent 0x400 minus the bias 1023 gives 2 to the power 1, and the fraction digit 8
    // makes 1.5, so the value is 2 * 1.5 = 3. The bytes stand high to low, to match order byte 1.
    const uint8_t three[8] = {0x40, 0x08, 0, 0, 0, 0, 0, 0};  // 3.0
    const uint8_t dot[8] = {0x7f, 0xe0, 0, 0, 0, 0, 0, 0};    // .
    b.append(reinterpret_cast<const char*>(three), 8);
    b.append(reinterpret_cast<const char*>(dot), 8);
    b.append(reinterpret_cast<const char*>(three), 8);
    b.append(reinterpret_cast<const char*>(dot), 8);
    // 1 * 256 + 2 = 258; read low byte first it would be 2 * 256 + 1 = 513.
    b += std::string("\x01\x02", 2);  // int 258
    b += "zz";
    mem_stream m;
    m.bytes = b;
    ASSERT_EQ(serset_file_read(m.s), 0) << out.text();
    const serset_hdr& h = serset_header();
    EXPECT_EQ(h.type[0], ST_INT);
    EXPECT_EQ(h.type[1], 2);
    EXPECT_STREQ(h.format[1], "%9s");
    EXPECT_EQ(h.minimum[0], 3);
    EXPECT_EQ(serset_get_num(0, 0), 258);
    char s[300];
    EXPECT_STREQ(serset_get_str(1, 0, s), "zz");
}

// ---- Nice scales ------------------------------------------------------------------------

TEST(NiceScales, TableOfRanges)
{
    // n is a wish, not the number of labels: natscale gives 6 for 0 to 100 with n = 5. The ends
    // may come reversed, a missing end takes the value of the other, and n = 0 acts here as 5
    // does. The labels need not reach the upper end: 1.5 to 2.25 stops at 2.2.
    struct {
        bool natscale;
        int n;
        double a, b;
        int count;
        double min, max, step;
    } cases[] = {
        {true, 5, 1.5, 2.25, 5, 1.4, 2.2, 0.2},
        {true, 5, 0, 100, 6, 0, 100, 20},
        {true, 5, 100, 0, 6, 0, 100, 20},
        {true, 0, 0, 100, 6, 0, 100, 20},
        {true, 5, -7, -0.5, 5, -8, 0, 2},
        {true, 5, -33.55, -7.28, 5, -40, 0, 10},
        {true, 5, MV_SYS, 7, 1, 7, 7, 0},
        {true, 5, MV_SYS, MV_SYS, 1, 0, 0, 0},
        {true, 5, 3, 3, 1, 3, 3, 0},
        {false, 5, 0, 100, 3, 0, 100, 50},
        {false, 5, -7, -0.5, 5, -8, 0, 2},
        {false, 5, 2.9999, 7, 5, 3, 7, 1},
        {false, 5, 2.99999999, 7, 5, 2.99999999, 7, 1},
        {false, 2, 0, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        stat_scale s{};
        const int got = c.natscale ? stat_natscale(c.n, c.a, c.b, &s) : stat_nice_ticks(c.n, c.a, c.b, &s);
        const std::string what = std::string(c.natscale ? "natscale " : "nice_ticks ") + std::to_string(c.a) + " " +
                                 std::to_string(c.b);
        EXPECT_EQ(got, c.count) << what;
        EXPECT_NEAR(s.min, c.min, 1e-9) << what;
        EXPECT_NEAR(s.max, c.max, 1e-9) << what;
        EXPECT_NEAR(s.step, c.step, 1e-9) << what;
    }
    // A large request is held to 10000 labels.
    stat_scale a{}, b{};
    EXPECT_EQ(stat_natscale(20000, 0, 1, &a), stat_natscale(10000, 0, 1, &b));
    EXPECT_EQ(a.step, b.step);
}

}  // namespace
