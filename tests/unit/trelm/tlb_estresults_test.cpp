/*
 * Checks the conversion between stored result blocks and the numeric and string vectors they
 * travel as, in both directions. Two tests feed zero-filled payloads whose size or head disagrees
 * with the declared kind and length, and expect code 459 with the outputs emptied. The others use
 * good data: a sparse matrix is encoded and decoded back to the same bytes, and a rule list is
 * decoded twice into one block object.
 */
#include "trelm/builtins/data/tlb_estresults.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/missing.h"
#include "matrix/matrix.h"

namespace {

std::vector<uint8_t> bytes(size_t n) { return std::vector<uint8_t>(n, 0); }

// A stored block whose header contradicts its layout reads as 459 with R
// and S left empty; no command can store one, but a damaged store can.
TEST(TlUsb, StoredHeadersThatContradictTheLayoutAreRefused)
{
    struct row {
        const char* what;
        int32_t subtype;
        int32_t length;
        size_t size;
    };
    // The sizes are near misses. Three names of 129 bytes need 387 and get 258, and a rule entry
    // takes 16 bytes, so 20 bytes is no whole number of entries and 32 bytes holds two where three
    // are declared.
    const row rows[] = {
        {"regression block cut short", 2, 0, 295},
        {"names beyond the payload", 9, 3, 2 * 129},
        {"negative name count", 9, -1, 0},
        {"raw bytes of another length", 10, 4, 5},
        {"odd short-integer bytes", 11, 3, 3},
        {"short integers of another length", 11, 4, 6},
        {"real array of the wrong size", 12, 2, 112},
        {"more than 15 reals", 12, 16, 120},
        {"integer of length 2", 13, 2, 4},
        {"integer of 8 bytes", 13, 1, 8},
        {"rule list not in entries", 17, 1, 20},
        {"rule list with too few entries", 17, 3, 32},
        {"no layout", 21, 0, 64},
    };
    for (const row& r : rows) {
        // Both outputs start non-empty, so the check below proves that a refusal clears them.
        std::vector<double> R{1.0};
        std::vector<std::string> S{"x"};
        const auto p = bytes(r.size);
        EXPECT_EQ(tl_usb_encode(p.data(), static_cast<int64_t>(p.size()), r.length, r.subtype, &R, &S), 459)
            << r.what;
        EXPECT_TRUE(R.empty() && S.empty()) << r.what;
    }
}

TEST(TlUsb, StoredMatricesThatContradictTheirHeadAreRefused)
{
    struct row {
        const char* what;
        int32_t type;
        mat_head head;
        size_t data_bytes;
    };
    // A head gives the triplet count, rows and columns. A dense 2 x 2 needs 32 bytes and gets 24;
    // two triplets of 12 bytes need 24 and get 12.
    const row rows[] = {
        {"dense cut short", MAT_DENSE, {0, 2, 2}, 24},
        {"symmetric not square", MAT_SYMMETRIC, {0, 2, 3}, 48},
        {"sparse triplets cut short", MAT_SPARSE, {2, 2, 2}, 12},
        {"negative rows", MAT_DENSE, {0, -1, 2}, 0},
        {"negative triplet count", MAT_SPARSE, {-1, 2, 2}, 0},
        {"unknown storage", 4, {0, 1, 1}, 8},
    };
    for (const row& r : rows) {
        auto p = bytes(MAT_HEAD_BYTES + r.data_bytes);
        memcpy(p.data(), &r.head, sizeof r.head);
        std::vector<double> R{1.0};
        EXPECT_EQ(tl_usb_encode_matrix(p.data(), static_cast<int64_t>(p.size()), r.type, -1, &R), 459) << r.what;
        EXPECT_TRUE(R.empty()) << r.what;
    }
}

// Sparse triplets are stored value first but travel as row, column, value;
// rebuilding gives back the very bytes.
TEST(TlUsb, SparseTripletsTravelAsRowColumnValue)
{
    auto p = bytes(MAT_HEAD_BYTES + 2 * MAT_TRIPLET_BYTES);
    const mat_head head{2, 3, 4};
    memcpy(p.data(), &head, sizeof head);
    const double v1 = 1.5, v2 = -2;
    const int16_t i1 = 0, j1 = 3, i2 = 2, j2 = 1;
    memcpy(p.data() + 8, &v1, 8);
    memcpy(p.data() + 16, &i1, 2);
    memcpy(p.data() + 18, &j1, 2);
    // The second value starts at byte 20, which is not a multiple of 8, so it is copied bytewise
    // and not stored through a double pointer.
    memcpy(p.data() + 20, &v2, 8);
    memcpy(p.data() + 28, &i2, 2);
    memcpy(p.data() + 30, &j2, 2);
    std::vector<double> R;
    ASSERT_EQ(tl_usb_encode_matrix(p.data(), static_cast<int64_t>(p.size()), MAT_SPARSE, 7, &R), 0);
    const std::vector<double> want{2, 3, 1, MV_SYS, 3, 2, 3, 4, 7, 0, 3, 1.5, 2, 1, -2};
    EXPECT_EQ(R, want);
    tl_usb_block b;
    ASSERT_EQ(tl_usb_decode_matrix(R, {}, &b), 0);
    EXPECT_EQ(b.payload, p);
    EXPECT_EQ(b.length, MAT_SPARSE);
    EXPECT_EQ(b.category, 7);
}

// A rule list in format 1 carries the names and operators of its
// companion stripe; format 2 carries none.
TEST(TlUsb, RuleListFormatOneCarriesItsStripe)
{
    // After four leading numbers come four for each rule, and S holds a name and an operator for
    // each.
    const std::vector<double> R{1, 2, 17, MV_SYS, 0.5, 3, 1, 0, 1.5, MV_SYS, 0, 1};
    tl_usb_block b;
    ASSERT_EQ(tl_usb_decode(R, {"x", "L", "y", ""}, &b), 0);
    ASSERT_TRUE(b.rules_stripe);
    ASSERT_EQ(b.rules.size(), 2u);
    EXPECT_EQ(b.rules[0], std::make_pair(std::string("x"), std::string("L")));
    EXPECT_EQ(b.rules[1], std::make_pair(std::string("y"), std::string()));
    EXPECT_EQ(b.payload.size(), 32u);
    int32_t bounded;
    // Byte 24 is 8 bytes into the second 16-byte entry, just after its 1.5, where R has MV_SYS.
    memcpy(&bounded, b.payload.data() + 24, 4);
    EXPECT_EQ(bounded, 0);  // missing in a bounded field

    std::vector<double> R2{2, 2, 17, MV_SYS, 0.5, 3, 1, 0, 1.5, MV_SYS, 0, 1};
    // Decoding into the same b shows that the flag set by the first call is reset.
    ASSERT_EQ(tl_usb_decode(R2, {"", "", "", ""}, &b), 0);
    EXPECT_FALSE(b.rules_stripe);
}

}  // namespace
