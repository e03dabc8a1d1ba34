// Element copies across element types, struct deep copies, complex planes,
// storage order for LAPACK under both trelmfavor settings, broadcasting,
// missing values and the shape and type checks.
#include "trelm/vm/tlv_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_transpose.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/tl_vm_fixture.h"

namespace {

// Exercises the copy, storage-order, broadcasting, missing-value and argument-check routines by
// building small matrices, calling one routine and reading the raw storage back. Real elements lie
// row by row, and a complex matrix holds its whole real plane before its imaginary plane. Refused
// calls leave their reason in the global tl_errcode, which the tests read and clear through
// code(). The extended missing values compare equal to themselves, so whole vectors holding them
// can be compared directly.
const double MA = mv_ext(1), MB = mv_ext(2), MC = mv_ext(3);

class TlCopy : public TlVm {
protected:
    void TearDown() override
    {
        // The setting is global, and a failed ASSERT leaves a test early, so it is put back here
        // and not at the end of the test.
        set_trelmfavor = 0;
        TlVm::TearDown();
    }
    // xs is given row by row and may hold at most r * c values, since the loop writes without
    // checking the matrix's size.
    static tl_matrix* reals(int32_t r, int32_t c, std::vector<double> xs)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, r, c);
        for (size_t k = 0; k < xs.size(); ++k) data(v)[k] = xs[k];
        return v;
    }
    static double* data(const tl_matrix* v) { return static_cast<double*>(v->data); }
    // n counts doubles, not elements: a 2 x 2 complex matrix needs n = 8 to show both planes.
    static std::vector<double> all(const tl_matrix* v, int64_t n) { return {data(v), data(v) + n}; }
    static void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
    // A struct instance: a pointer array of n x 1 holding real scalars.
    static tl_matrix* instance(std::vector<double> members)
    {
        tl_matrix* s = tl_new_matrix(TL_POINTER, static_cast<int32_t>(members.size()), 1);
        for (size_t i = 0; i < members.size(); ++i) tl_ptr_slot_set(slots(s), int64_t(i), tl_new_real(members[i]));
        return s;
    }
    static double member(const tl_matrix* inst, int i) { return data(static_cast<tl_matrix*>(slots(inst)[i]))[0]; }
    // Reading the code also clears it, so the next check cannot pass or fail on an error left by
    // an earlier call.
    static int32_t code()
    {
        int32_t c = tl_errcode;
        tl_errcode = 0;
        return c;
    }
};

TEST_F(TlCopy, ColumnMajorOrderUnderEitherSetting)
{
    for (int32_t favor : {0, 1}) {
        set_trelmfavor = favor;
        tl_matrix* v = reals(2, 3, {1, 2, 3, 4, 5, 6});
        ASSERT_EQ(tl_to_colmajor(v), 0);
        // Element (i, j) moves from i * 3 + j to i + j * 2, so the 4 at (1, 0) goes from index 3
        // to index 1. The dimensions stay 2 x 3; only the order of the data changes.
        EXPECT_EQ(all(v, 6), (std::vector<double>{1, 4, 2, 5, 3, 6})) << favor;
        EXPECT_EQ(v->u1, 2);
        EXPECT_EQ(v->u2, 3);
        ASSERT_EQ(tl_from_colmajor(v), 0);
        EXPECT_EQ(all(v, 6), (std::vector<double>{1, 2, 3, 4, 5, 6})) << favor;
        tl_free_matrix(v);

        // Large enough for a heap bit map, and square: both round-trip.
        for (auto [r, c] : {std::pair{37, 61}, std::pair{50, 50}, std::pair{1, 9}}) {
            std::vector<double> xs(size_t(r) * c);
            for (size_t k = 0; k < xs.size(); ++k) xs[k] = double(k);
            tl_matrix* w = reals(r, c, xs);
            ASSERT_EQ(tl_to_colmajor(w), 0);
            bool ok = true;
            for (int i = 0; i < r; ++i)
                for (int j = 0; j < c; ++j) ok = ok && data(w)[i + j * r] == xs[size_t(i) * c + j];
            EXPECT_TRUE(ok) << r << "x" << c << " favor " << favor;
            ASSERT_EQ(tl_from_colmajor(w), 0);
            EXPECT_EQ(all(w, int64_t(xs.size())), xs);
            tl_free_matrix(w);
        }
    }
}

TEST_F(TlCopy, ComplexColumnMajorInterleavesThePairs)
{
    tl_matrix* z = tl_new_matrix(TL_COMPLEX, 2, 2);
    const std::vector<double> planes{1, 2, 3, 4, 10, 20, 30, 40};
    for (size_t k = 0; k < planes.size(); ++k) data(z)[k] = planes[k];
    ASSERT_EQ(tl_to_colmajor(z), 0);
    // Each element becomes a real and imaginary pair, taken down the columns: (0,0) gives 1, 10,
    // then (1,0) gives 3, 30, then (0,1) gives 2, 20.
    EXPECT_EQ(all(z, 8), (std::vector<double>{1, 10, 3, 30, 2, 20, 4, 40}));
    ASSERT_EQ(tl_from_colmajor(z), 0);
    EXPECT_EQ(all(z, 8), planes);
    // The in-place transposition turns each plane.
    ASSERT_EQ(tlb_transpose_data(z), 0);
    EXPECT_EQ(all(z, 8), (std::vector<double>{1, 3, 2, 4, 10, 30, 20, 40}));
    tl_free_matrix(z);
}

TEST_F(TlCopy, StorageOrderRefusesOtherValues)
{
    tl_matrix* s = tl_new_matrix(TL_STRING, 2, 2);
    tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_RANGE, 2, 2);
    tl_function* f = make_fn("f", {1420, 1420});
    EXPECT_EQ(tl_to_colmajor(s), 1);
    EXPECT_EQ(code(), 3251);
    EXPECT_EQ(tl_from_colmajor(v), 1);
    EXPECT_EQ(code(), 3103);
    EXPECT_EQ(tlb_transpose_data(f), 1);
    EXPECT_EQ(code(), 3102);
    EXPECT_EQ(tlb_transpose_data(v), 1);
    EXPECT_EQ(code(), 3103);
    // A matrix without elements is not an error: there is nothing to reorder and the call
    // succeeds.
    tl_matrix* e = tl_new_matrix(TL_REAL, 0, 3);
    EXPECT_EQ(tl_to_colmajor(e), 0);
    for (tl_matrix* m : {s, v, e}) tl_free_matrix(m);
    tl_fn_destroy(f);
}

TEST_F(TlCopy, RealIntoComplexAndThePlaneHelpers)
{
    tl_matrix* r = reals(2, 2, {1, MA, 3, 4});
    tl_matrix* z = tl_new_matrix(TL_COMPLEX, 2, 2);
    ASSERT_EQ(tl_copy_block(z, 0, 0, r, 0, 0, 2, 2), 0);
    // Real values get an imaginary part of 0, but the missing value at index 1 is repeated at
    // index 5, its place in the imaginary plane.
    EXPECT_EQ(all(z, 8), (std::vector<double>{1, MA, 3, 4, 0, MA, 0, 0}));

    // Im(): a missing real part passes its code on.
    tl_matrix* im = reals(1, 2, {0, 0});
    // Index 4 is the first imaginary element, as the real plane takes up 0 to 3.
    data(z)[4] = 7;
    tl_cx_imag_part(im, 0, 0, z, 0, 0, 1, 2);
    EXPECT_EQ(all(im, 2), (std::vector<double>{7, MA}));

    // C(): .b with 2 gives .b twice; 1 with .c gives .c twice.
    tl_matrix* c = tl_new_matrix(TL_COMPLEX, 1, 3);
    std::vector<double> re{MB, 1, 5};
    for (int k = 0; k < 3; ++k) data(c)[k] = re[size_t(k)];
    tl_matrix* imag = reals(1, 3, {2, MC, 6});
    tl_cx_set_imag(c, 0, 0, imag, 0, 0, 1, 3);
    EXPECT_EQ(all(c, 6), (std::vector<double>{MB, MC, 5, MB, MC, 6}));

    // One element: a real into a complex.
    ASSERT_EQ(tl_copy_elem(z, 1, 1, r, 0, 1), 0);
    // Element (1, 1) is index 3 of the real plane and 3 + 4 = 7 of the imaginary one; both take
    // the missing code from element (0, 1) of r.
    EXPECT_EQ(data(z)[3], MA);
    EXPECT_EQ(data(z)[7], MA);
    for (tl_matrix* m : {r, z, im, c, imag}) tl_free_matrix(m);
}

TEST_F(TlCopy, BlocksMoveRowByRowAndTypesAreCheckedFirst)
{
    tl_matrix* src = reals(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    tl_matrix* dst = reals(2, 4, {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(tl_copy_block(dst, 0, 1, src, 1, 1, 2, 2), 0);
    // The source block is 5, 6 over 8, 9. Starting at column 1 of a matrix four wide, its rows
    // land at indexes 1 and 5, and the cells around them keep their zeros.
    EXPECT_EQ(all(dst, 8), (std::vector<double>{0, 5, 6, 0, 0, 8, 9, 0}));

    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 2);
    tl_str_set(slots(s), 0, "ab", 2);
    struct {
        tl_matrix* d;
        const tl_matrix* s;
        int32_t code;
    } bad[] = {{dst, s, 3250}, {s, src, 3250}, {tl_new_tmp(16), src, 3999}};
    for (const auto& b : bad) {
        EXPECT_EQ(tl_copy_block(b.d, 0, 0, b.s, 0, 0, 1, 1), 1);
        EXPECT_EQ(code(), b.code);
    }
    // The refused copies into dst must not have written anything before the type check failed.
    EXPECT_EQ(all(dst, 8), (std::vector<double>{0, 5, 6, 0, 0, 8, 9, 0}));
    tl_free_matrix(bad[2].d);

    tl_matrix* t = tl_new_matrix(TL_STRING, 2, 2);
    ASSERT_EQ(tl_copy_block(t, 1, 0, s, 0, 0, 1, 2), 0);
    EXPECT_EQ(slots(t)[0], nullptr);
    EXPECT_STREQ(tl_str_bytes(slots(t)[2]), "ab");
    // The copy has a string of its own, so freeing or changing one matrix cannot affect the other.
    EXPECT_NE(slots(t)[2], slots(s)[0]);
    EXPECT_EQ(slots(t)[3], nullptr);
    for (tl_matrix* m : {src, dst, s, t}) tl_free_matrix(m);
}

TEST_F(TlCopy, PointerBlocksOverThemselvesKeepTheirTargets)
{
    tl_matrix* a = tl_new_real(1);
    tl_matrix* b = tl_new_real(2);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_ptr_slot_set(slots(p), 0, a);
    tl_ptr_slot_set(slots(p), 1, b);
    const int32_t ca = a->lc, cb = b->lc;
    // Source and destination slots are the same here. The counts must come out unchanged, since
    // dropping an old target before taking the new one could free an object that has no other
    // holder.
    ASSERT_EQ(tl_copy_block_ptr(p, 0, 0, p, 0, 0, 1, 2), 0);
    EXPECT_EQ(a->lc, ca);
    EXPECT_EQ(b->lc, cb);
    EXPECT_EQ(slots(p)[0], a);

    // Struct instances into a pointer array are shared, not copied; one
    // struct element into a pointer element is refused.
    tl_matrix* st = tl_new_matrix(TL_STRUCT, 1, 1);
    tl_ptr_slot_set(slots(st), 0, instance({5, 6}));
    ASSERT_EQ(tl_copy_block(p, 0, 1, st, 0, 0, 1, 1), 0);
    EXPECT_EQ(slots(p)[1], slots(st)[0]);
    // One count is for the slot in st and one for the slot in p, which is why p and st can each be
    // freed below.
    EXPECT_EQ(static_cast<tl_matrix*>(slots(st)[0])->lc, 2);
    EXPECT_EQ(tl_copy_elem(p, 0, 0, st, 0, 0), 1);
    EXPECT_EQ(code(), 3250);
    tl_free_matrix(p);
    tl_free_matrix(st);
    // p gave up its hold on b when the struct instance replaced it in slot 1, so freeing p takes
    // nothing more from b.
    EXPECT_EQ(b->lc, cb - 1);
    tl_release(a);
    tl_release(b);
}

TEST_F(TlCopy, StructAssignmentCopiesDeeply)
{
    tl_matrix* src = instance({1, 2, 3});
    void* slot = nullptr;
    // An empty slot gets a new instance, held once, whose members are new objects too. That is why
    // writing 30 into the source below leaves the copy at 3.
    ASSERT_EQ(tl_struct_assign(&slot, src), 0);
    auto* made = static_cast<tl_matrix*>(slot);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->u1, 3);
    EXPECT_EQ(made->lc, 1);
    EXPECT_NE(slots(made)[0], slots(src)[0]);
    EXPECT_EQ(member(made, 2), 3.0);
    data(static_cast<tl_matrix*>(slots(src)[2]))[0] = 30;
    EXPECT_EQ(member(made, 2), 3.0);

    // An instance of another size is re-sized; the _n form stops at q.
    tl_matrix* two = instance({7, 8});
    ASSERT_EQ(tl_struct_assign(&slot, two), 0);
    // The instance already in the slot is reused and shrunk from three members to two, so pointers
    // to it stay valid.
    EXPECT_EQ(slot, made);
    EXPECT_EQ(made->u1, 2);
    EXPECT_EQ(member(made, 1), 8.0);
    // q is the last index copied, not a count: q = 0 leaves one member, and q = 3 fails below
    // because src ends at index 2.
    ASSERT_EQ(tl_struct_assign_n(&slot, src, 0), 0);
    EXPECT_EQ(made->u1, 1);
    EXPECT_EQ(member(made, 0), 1.0);
    EXPECT_EQ(tl_struct_assign_n(&slot, src, 3), 1);
    code();

    // An instance assigned onto itself keeps its members.
    void* self = src;
    // Emptying the destination before reading the source would lose the members here, as both are
    // the same object.
    ASSERT_EQ(tl_struct_assign(&self, src), 0);
    EXPECT_EQ(member(src, 2), 30.0);

    // NULL empties the slot.
    ASSERT_EQ(tl_struct_assign(&slot, nullptr), 0);
    EXPECT_EQ(slot, nullptr);
    tl_free_matrix(src);
    tl_free_matrix(two);
}

TEST_F(TlCopy, ClassDefinitionsAreSharedByCopies)
{
    tl_function* def = make_fn("C", {1420, 1420}, -2);
    tl_matrix* src = instance({4});
    tl_resize(src, TL_POINTER, 0, 2, 1);
    // Both slots are filled after the resize, so the test does not depend on what the resize
    // keeps.
    tl_ptr_slot_set(slots(src), 0, tl_new_real(4));
    tl_ptr_slot_set(slots(src), 1, def);
    const int32_t before = def->lc;
    void* slot = nullptr;
    ASSERT_EQ(tl_struct_assign(&slot, src), 0);
    EXPECT_EQ(slots(static_cast<tl_matrix*>(slot))[1], def);
    // The copy adds one holder to the definition instead of duplicating it. Releasing the copy and
    // then freeing src takes away two, which ends at before - 1.
    EXPECT_EQ(def->lc, before + 1);
    tl_release(slot);
    tl_free_matrix(src);
    EXPECT_EQ(def->lc, before - 1);
}

TEST_F(TlCopy, ConformabilityAndBroadcasting)
{
    struct {
        int32_t r, c;
        bool ok;
        int64_t index;  // of element (2, 1) of a 3 x 4 result
    } rows[] = {{3, 4, true, 9}, {1, 4, true, 1}, {3, 1, true, 2}, {1, 1, true, 0}, {1, 3, false, 0}, {4, 1, false, 0}};
    // A dimension fits if it equals the result's or is 1, and a dimension of 1 is repeated.
    // Element (2, 1) is then 2 * 4 + 1 = 9 in a 3 x 4 matrix, column 1 in a single row, row 2 in a
    // single column and 0 in a scalar. The index is asked for only when the shape fits.
    for (const auto& w : rows) {
        tl_matrix* v = tl_new_matrix(TL_REAL, w.r, w.c);
        EXPECT_EQ(tl_conformable(3, 4, v), w.ok) << w.r << "x" << w.c;
        if (w.ok) {
            EXPECT_EQ(tl_bcast_index(3, 4, 2, 1, v), w.index) << w.r << "x" << w.c;
        }
        tl_free_matrix(v);
    }
}

TEST_F(TlCopy, MissingValuesAreFoundAndFilled)
{
    tl_matrix* e = tl_new_matrix(TL_REAL, 0, 0);
    tl_matrix* r = reals(1, 3, {1, std::nan(""), 3});
    tl_matrix* z = tl_new_matrix(TL_COMPLEX, 1, 1);
    data(z)[0] = MA;
    data(z)[1] = MA;
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 1);
    // The second argument decides the answer for an empty matrix: 0 counts it as missing, 1 does
    // not.
    EXPECT_EQ(tl_any_missing(e, 0), 1);
    EXPECT_EQ(tl_any_missing(e, 1), 0);
    EXPECT_EQ(tl_any_missing(r, 0), 0);  // NaN is not missing
    EXPECT_EQ(tl_any_missing(z, 0), 1);
    EXPECT_EQ(tl_any_missing(s, 1), 1);

    ASSERT_EQ(tl_fill_missing(r), 0);
    // Every element is overwritten, including the ordinary values 1 and 3.
    EXPECT_EQ(all(r, 3), (std::vector<double>{MV_SYS, MV_SYS, MV_SYS}));
    tl_str_set(slots(s), 0, "x", 1);
    ASSERT_EQ(tl_fill_missing(s), 0);
    EXPECT_EQ(slots(s)[0], nullptr);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    tl_matrix* t = tl_new_real(1);
    tl_ptr_slot_set(slots(p), 0, t);
    ASSERT_EQ(tl_fill_missing(p), 0);
    EXPECT_EQ(slots(p)[0], nullptr);
    EXPECT_EQ(t->lc, 1);

    tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_RANGE, 1, 1);
    EXPECT_EQ(tl_fill_missing(v), 1);
    EXPECT_EQ(code(), 3103);
    ASSERT_EQ(tl_resize_missing(e, TL_COMPLEX, 1, 2), 0);
    // Two complex elements take four doubles, and the imaginary plane is filled with missing as
    // well as the real one.
    EXPECT_EQ(all(e, 4), (std::vector<double>{MV_SYS, MV_SYS, MV_SYS, MV_SYS}));
    for (tl_matrix* m : {e, r, z, s, p, v}) tl_free_matrix(m);
    tl_release(t);
}

TEST_F(TlCopy, ShapeAndTypeChecks)
{
    tl_matrix* row0 = tl_new_matrix(TL_REAL, 1, 0);
    tl_matrix* col0 = tl_new_matrix(TL_REAL, 0, 1);
    tl_matrix* m = tl_new_matrix(TL_REAL, 2, 3);
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 1);
    // The length is 1 even though neither matrix holds an element, so it cannot stand in for an
    // element count.
    EXPECT_EQ(tl_vector_length(row0), 1);
    EXPECT_EQ(tl_vector_length(col0), 1);
    EXPECT_EQ(tl_vector_length(m), -1);
    EXPECT_EQ(code(), 3200);
    EXPECT_EQ(tl_same_shape(m, m), 0);
    EXPECT_EQ(tl_same_shape(m, s), -1);
    EXPECT_EQ(code(), 3200);
    EXPECT_EQ(tl_need_real(s), -1);
    EXPECT_EQ(code(), 3253);
    EXPECT_EQ(tl_need_string(m), -1);
    EXPECT_EQ(code(), 3254);
    EXPECT_EQ(tl_need_scalar(row0), -1);
    EXPECT_EQ(code(), 3204);
    tl_matrix* e = tl_new_matrix(TL_REAL, 0, 0);
    EXPECT_EQ(tl_need_scalar_or_empty(e), 0);
    // Having no elements is not enough to pass as empty: 0 x 0 is accepted, but 1 x 0 is refused.
    EXPECT_EQ(tl_need_scalar_or_empty(row0), -1);
    EXPECT_EQ(code(), 3204);

    struct {
        double x;
        int32_t result, code;
    } counts[] = {{3.7, 3, 0},    {0, 0, 0},       {-0.5, -1, 3300}, {2147483620.5, 2147483620, 0},
                  {2147483621, -1, 3300}, {MV_SYS, -1, 3300}, {std::nan(""), -1, 3300}};
    for (const auto& c : counts) {
        tl_matrix* x = tl_new_real(c.x);
        EXPECT_EQ(tl_arg_count(x), c.result) << c.x;
        EXPECT_EQ(code(), c.code) << c.x;
        tl_free_matrix(x);
    }
    // The type is checked before the shape: the 1 x 1 string fails as nonreal, while the real 2 x
    // 3 matrix gets as far as the scalar check.
    EXPECT_EQ(tl_arg_count(s), -1);
    EXPECT_EQ(code(), 3253);
    EXPECT_EQ(tl_arg_count(m), -1);
    EXPECT_EQ(code(), 3204);
    tl_function* f = make_fn("f", {1420, 1420});
    EXPECT_EQ(tl_arg_count(f), -1);
    EXPECT_EQ(code(), 3102);
    tl_fn_destroy(f);
    for (tl_matrix* v : {row0, col0, m, s, e}) tl_free_matrix(v);
}

}  // namespace
