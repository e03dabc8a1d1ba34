#include "data/checksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

void cks_put(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The copy-layer check of a fetched file against the .sum published beside
// its source: name.ext.sum first, else name.sum.
TEST(ChecksumVerify, ComparesWithTheSumFileBesideTheSource)
{
    scratch_dir dir("cksum");
    const std::string src = dir.path() + "/a.ado";
    const std::string copy = dir.path() + "/copy";
    cks_put(copy, "123456789");  // cksum 930766865, 9 bytes
    struct row {
        const char* sum_name;  // null: no .sum file
        std::string sum_text;
        int32_t expected;
    };
    const row rows[] = {
        {nullptr, "", 0},
        {"a.ado.sum", "1 9 930766865\n", 0},
        {"a.sum", "1 9 930766865 and what follows\n", 0},
        {"a.ado.sum", "1 10 930766865\n", 639},
        {"a.sum", "1 9 5\n", 639},
        {"a.ado.sum", "2 10 5\n", 0},  // another version is not compared
        {"a.ado.sum", "1 9\n", 616},
        {"a.sum", "x 9 930766865\n", 616},
        {"a.ado.sum", std::string(100, '1'), 692},
    };
    for (const row& r : rows) {
        std::remove((dir.path() + "/a.ado.sum").c_str());
        std::remove((dir.path() + "/a.sum").c_str());
        if (r.sum_name) cks_put(dir.path() + "/" + r.sum_name, r.sum_text);
        output_capture out;
        EXPECT_EQ(checksum_verify(src.c_str(), copy.c_str(), 0), r.expected) << r.sum_text;
        EXPECT_EQ(out.text(), "");
    }
    // A missing local copy cannot match.
    cks_put(dir.path() + "/a.ado.sum", "1 9 930766865\n");
    EXPECT_EQ(checksum_verify(src.c_str(), (dir.path() + "/nothing").c_str(), 0), 639);
}

TEST(ChecksumVerify, ReportsWithItsMessages)
{
    scratch_dir dir("cksum");
    const std::string src = dir.path() + "/b.txt";
    const std::string copy = dir.path() + "/copy";
    cks_put(copy, "x");
    cks_put(dir.path() + "/b.sum", "1 1\n");
    output_capture out;
    EXPECT_EQ(checksum_verify(src.c_str(), copy.c_str(), 1), 616);
    EXPECT_NE(out.text().find("wrong number of values in checksum file"), std::string::npos);
    out.clear();
    cks_put(dir.path() + "/b.sum", "1 1 0\n");
    EXPECT_EQ(checksum_verify(src.c_str(), copy.c_str(), 1), 639);
    EXPECT_NE(out.text().find("checksums do not match"), std::string::npos);
}

// The length goes into the CRC whole: a length past 32 bits feeds five bytes.
TEST(Checksum, FeedsTheWholeLength)
{
    EXPECT_EQ(checksum_finish(0, 0), 0xFFFFFFFFu);
    EXPECT_NE(checksum_finish(0, 0x100000009ULL), checksum_finish(0, 9));
}

// Blocks of any size give the same CRC as one pass (the eight-byte steps
// and the byte steps agree).
TEST(Checksum, AnySplitGivesTheSameResult)
{
    std::string text;
    for (int i = 0; i < 40; ++i) text += static_cast<char>(i * 37 + 11);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const uint32_t whole = checksum_update(0, p, text.size());
    for (size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(checksum_update(checksum_update(0, p, cut), p + cut, text.size() - cut), whole) << cut;
    const unsigned char nine[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(checksum_finish(checksum_update(0, nine, 9), 9), 930766865u);
}

}  // namespace
