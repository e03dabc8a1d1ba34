// The cross-product entry points other built-ins call with their own row
// selection: the general product into a row and the symmetric deviation
// product into a square.
#include "trelm/builtins/tlb_cross.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/missing.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/vm/tlv_value.h"

namespace {

class TlbCrossInto : public TlVm {
protected:
    // A new real matrix holding vals row by row.
    static tl_matrix* mat(int32_t r, int32_t c, std::vector<double> vals, int16_t type = TL_REAL)
    {
        tl_matrix* m = tl_new_matrix(type, r, c);
        if (type == TL_REAL) std::memcpy(m->data, vals.data(), vals.size() * sizeof(double));
        return m;
    }
    static std::vector<double> values(const tl_matrix* m)
    {
        const auto* d = static_cast<const double*>(m->data);
        return {d, d + int64_t(m->u1) * m->u2};
    }
};

TEST_F(TlbCrossInto, RowTakesTheCallersRowsWeightsAndConstant)
{
    const double M = MV_SYS;
    tl_matrix* X = mat(4, 1, {1, 2, 3, 4});
    tl_matrix* Z = mat(4, 2, {1, 0, 2, 1, 3, M, 4, 2});
    tl_matrix* w = mat(1, 4, {1, 2, 3, 0.5});
    tl_matrix* one = mat(1, 1, {2});  // a 1 x 1 X stands for a constant column
    const std::vector<uint8_t> sel = {1, 1, 0, 1};  // row 3 (missing) left out by the caller
    struct Case {
        const char* what;
        tl_matrix* X;
        tl_matrix* w;
        std::vector<double> want;
    } cases[] = {
        {"plain", X, nullptr, {21, 10, 7}},
        {"weighted", X, w, {17, 8, 7}},
        {"1 x 1 X", one, nullptr, {14, 6, 6}},
    };
    for (const Case& c : cases)
        for (const bool quad : {false, true}) {
            tl_matrix* out = mat(1, 3, {-1, -1, -1});
            tl_errcode = 0;
            ASSERT_EQ(tlb_cross_into_row(quad, sel, c.X, false, c.w, Z, true, out), 0) << c.what;
            EXPECT_EQ(values(out), c.want) << c.what << (quad ? " quad" : "");
            tl_free_matrix(out);
        }
    // The compensated form keeps what the plain one loses.
    tl_matrix* x1 = mat(3, 1, {1, 1, 1});
    tl_matrix* z1 = mat(3, 1, {1e16, 1, -1e16});
    const std::vector<uint8_t> all = {1, 1, 1};
    for (const bool quad : {false, true}) {
        tl_matrix* out = mat(1, 2, {-1, -1});
        ASSERT_EQ(tlb_cross_into_row(quad, all, x1, false, nullptr, z1, true, out), 0);
        EXPECT_EQ(values(out), (std::vector<double>{quad ? 1.0 : 0.0, 3}));
        tl_free_matrix(out);
    }
}

TEST_F(TlbCrossInto, RowRefusesOutsAndProductsOfAnotherShape)
{
    tl_matrix* X = mat(2, 1, {1, 2});
    tl_matrix* X2 = mat(2, 2, {1, 2, 3, 4});
    tl_matrix* Z = mat(2, 2, {1, 2, 3, 4});
    const std::vector<uint8_t> sel = {1, 1};
    struct Case {
        const char* what;
        tl_matrix* X;
        bool xc, zc;
        int32_t r, c;
        int16_t type;
        std::vector<uint8_t> sel;
        int32_t code;
    } cases[] = {
        {"column out", X, false, true, 3, 1, TL_REAL, sel, 3200},
        {"matrix out", X, false, true, 2, 3, TL_REAL, sel, 3201},
        {"narrow out", X, false, true, 1, 2, TL_REAL, sel, 3200},
        {"string out", X, false, true, 1, 3, TL_STRING, sel, 3253},
        {"X of two columns", X2, false, true, 1, 3, TL_REAL, sel, 3200},
        {"constant on X", X, true, true, 1, 3, TL_REAL, sel, 3200},
        {"no constant on Z", X, false, false, 1, 3, TL_REAL, sel, 3200},
        {"selection of another length", X, false, true, 1, 3, TL_REAL, {1}, 3200},
    };
    for (const Case& c : cases) {
        tl_matrix* out = mat(c.r, c.c, std::vector<double>(size_t(c.r) * c.c, -1), c.type);
        tl_errcode = 0;
        EXPECT_EQ(tlb_cross_into_row(false, c.sel, c.X, c.xc, nullptr, Z, c.zc, out), 1) << c.what;
        EXPECT_EQ(tl_errcode, c.code) << c.what;
        if (c.type == TL_REAL)
            EXPECT_EQ(values(out), std::vector<double>(size_t(c.r) * c.c, -1)) << c.what;  // untouched
        tl_free_matrix(out);
    }
    tl_errcode = 0;
}

TEST_F(TlbCrossInto, SquareIsTheSymmetricDeviationForm)
{
    const double M = MV_SYS;
    tl_matrix* X = mat(3, 2, {1, 2, 3, 4, 5, M});
    tl_matrix* m2 = mat(1, 2, {2, 3});
    tl_matrix* m3 = mat(1, 3, {2, 3, 0.5});
    tl_matrix* mmiss = mat(1, 2, {2, M});
    tl_matrix* w = mat(3, 1, {2, 1, 7});
    const std::vector<uint8_t> sel = {1, 1, 0};
    struct Case {
        const char* what;
        bool xc;
        tl_matrix* x;
        tl_matrix* w;
        std::vector<double> want;
    } cases[] = {
        {"centred", false, m2, nullptr, {2, 2, 2, 2}},
        {"constant", true, m2, nullptr, {2, 2, 0, 2, 2, 0, 0, 0, 2}},
        // The constant's own centring value scales its row once.
        {"centred constant", true, m3, nullptr, {2, 2, 0, 2, 2, 0, 0, 0, 1}},
        {"weighted", false, m2, w, {3, 3, 3, 3}},
        {"missing centre", false, mmiss, nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        for (const bool quad : {false, true}) {
            const int32_t k = c.xc ? 3 : 2;
            tl_matrix* out = mat(k, k, std::vector<double>(size_t(k) * k, -1));
            tl_errcode = 0;
            ASSERT_EQ(tlb_crossdev_into_square(quad, sel, X, c.xc, c.x, c.w, out), 0) << c.what;
            EXPECT_EQ(values(out), c.want) << c.what << (quad ? " quad" : "");
            tl_free_matrix(out);
        }
    struct Bad {
        const char* what;
        int32_t r, c;
        int16_t type;
        tl_matrix* x;
        int32_t code;
    } bad[] = {
        {"not square", 2, 3, TL_REAL, m2, 3200},
        {"another order", 3, 3, TL_REAL, m2, 3200},
        {"string", 2, 2, TL_STRING, m2, 3253},
        {"centre of another length", 2, 2, TL_REAL, m3, 3200},
    };
    for (const Bad& b : bad) {
        tl_matrix* out = mat(b.r, b.c, std::vector<double>(size_t(b.r) * b.c, -1), b.type);
        tl_errcode = 0;
        EXPECT_EQ(tlb_crossdev_into_square(false, sel, X, false, b.x, nullptr, out), 1) << b.what;
        EXPECT_EQ(tl_errcode, b.code) << b.what;
        if (b.type == TL_REAL) EXPECT_EQ(values(out), std::vector<double>(size_t(b.r) * b.c, -1)) << b.what;
        tl_free_matrix(out);
    }
    tl_errcode = 0;
}

}  // namespace
