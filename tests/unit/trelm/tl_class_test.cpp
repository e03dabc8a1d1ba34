// Class definition blocks, instances and the class opcodes where no command
// reaches: block layout and hash, byte reversal, instance slots, nesting
// limits, parent references across one statement, and the conversion to
// an ancestor checking every element.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/output_capture.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_ops_class.h"
#include "trelm/tl_source_fixture.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_class.h"
#include "trelm/compiler/tlc_driver.h"

namespace {

// Compiles small class and struct definitions from source lines and checks the words of the
// resulting definition blocks, the instances built from them and the errors raised when something
// does not fit. Each test starts with define(), which returns the compiled block. Instances are
// then made from that block, and their slots are read directly through the two helpers here, which
// do no bounds check. Preparing a class takes a reference on its parent that lasts until
// tl_classes_unprepare_all(), so tests that prepare classes and count references or build
// instances call it once their arrays are done with. Expected errors are cleared from tl_errcode
// afterwards, because it is a global.
class TlClass : public TlSource {
protected:
    static tl_matrix* instance_of(tl_matrix* arr, int64_t k) { return static_cast<tl_matrix*>(static_cast<void**>(arr->data)[k]); }
    static void* slot_of(tl_matrix* inst, int32_t i) { return static_cast<void**>(inst->data)[i]; }
};

// Each level adds its own variables and then one slot for its definition. E has no variables, so
// it counts 1; P3 has a, b, c and its definition, so 4; D2 inherits those 4 and adds x, y and its
// own definition, so 7. The definitions therefore sit at slots 3 and 6.
TEST_F(TlClass, BlockCountsSlotsAndInstancesHoldEveryLevelsDefinition)
{
    tl_function* empty = define({"class E {", "}"});
    ASSERT_TRUE(empty && tl_is_classdef(empty));
    const int32_t* c = empty->code;
    EXPECT_EQ(c[TL_CD_SLOTS], 1);
    for (int w : {TL_CD_NSTATIC, TL_CD_NOWN, TL_CD_NVIRTUAL, TL_CD_NEW, TL_CD_DESTROY, TL_CD_STMT_LEVEL,
                  TL_CD_GENERATION})
        EXPECT_EQ(c[w], 0) << w;
    EXPECT_EQ(c[empty->nwords - 1], TL_CD_TAG_END);
    EXPECT_EQ(static_cast<uint32_t>(c[TL_CD_HASH]), tl_class_hash(c, empty->nwords));

    tl_function* p = define({"class P3 {", "a, b", "real scalar c", "}"});
    tl_function* d = define({"class D2 extends P3 {", "string scalar x, y", "}"});
    ASSERT_TRUE(p && d);
    EXPECT_EQ(d->code[TL_CD_INHERITED], 4);
    EXPECT_EQ(d->code[TL_CD_SLOTS], 7);
    EXPECT_EQ(d->code[TL_CD_PARENT_HASH], p->code[TL_CD_HASH]);

    ASSERT_EQ(tl_class_prepare(d), 0);
    tl_matrix* arr = tl_class_array(d, 1, 1, nullptr);
    ASSERT_TRUE(arr);
    tl_matrix* inst = instance_of(arr, 0);
    ASSERT_EQ(inst->u1, 7);
    EXPECT_EQ(slot_of(inst, 3), p);
    EXPECT_EQ(slot_of(inst, 6), d);
    EXPECT_EQ(static_cast<tl_matrix*>(slot_of(inst, 2))->u1, 1);    // real scalar c
    EXPECT_EQ(static_cast<tl_matrix*>(slot_of(inst, 4))->cu2, TL_STRING);
    EXPECT_EQ(tl_class_of_element(arr, 0), d);
    EXPECT_STREQ(tl_classname_of_element(arr, 0), "D2");
    // The array has one element, so index 1 is past its end and must give null.
    EXPECT_EQ(tl_class_of_element(arr, 1), nullptr);
    tl_free_matrix(arr);
    tl_classes_unprepare_all();
}

TEST_F(TlClass, ByteReversalTwiceRestoresTheBlockAndRefusesStrayTags)
{
    tl_function* def = define({"class R {", "static real scalar s", "virtual real scalar f()", "pointer(real scalar) scalar p",
                               "real scalar g()", "}"});
    ASSERT_TRUE(def);
    std::vector<int32_t> w(def->code, def->code + def->nwords);
    // A known 64-bit item where the static value's reference goes.
    const int32_t ref = tl_cd_static_at(def, 0) + TL_CD_STATIC_REF;
    // All eight bytes differ, so the check can tell a 64-bit reversal from two 32-bit ones: the
    // first gives 0x0807060504030201, the second 0x0403020108070605.
    const uint64_t item = 0x0102030405060708ull;
    // The reference starts at a 32-bit word index that need not be aligned for 64 bits, hence
    // memcpy here and when reading it back.
    std::memcpy(&w[static_cast<size_t>(ref)], &item, 8);
    // The reversal works in place, so w stays as the unswapped block to compare with and to start
    // the failing cases from.
    std::vector<int32_t> copy = w;
    ASSERT_EQ(classdefrevbytes(copy.data(), static_cast<int32_t>(copy.size())), 0);
    auto swapped = [](int32_t x) { return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(x))); };
    EXPECT_EQ(copy[TL_CD_KIND], swapped(TL_CLASSDEF_MARK));
    EXPECT_EQ(copy[TL_CD_HASH], swapped(w[TL_CD_HASH]));
    EXPECT_EQ(copy.back(), swapped(TL_CD_TAG_END));
    uint64_t got;
    std::memcpy(&got, &copy[static_cast<size_t>(ref)], 8);
    EXPECT_EQ(got, __builtin_bswap64(item));
    // Text words keep their bytes; the tag and count before them turn.
    const int32_t name = w[TL_CD_NAME];
    EXPECT_EQ(copy[static_cast<size_t>(name)], w[static_cast<size_t>(name)]);
    EXPECT_EQ(copy[static_cast<size_t>(name - 1)], swapped(w[static_cast<size_t>(name - 1)]));
    EXPECT_EQ(copy[static_cast<size_t>(name - 2)], swapped(TL_CD_TAG_TEXT));

    copy = w;
    // Spoils the first record's tag, so the walk must stop with an error there.
    copy[TL_CD_HEADER] = 17;
    output_capture out;
    EXPECT_EQ(classdefrevbytes(copy.data(), static_cast<int32_t>(copy.size())), 1);
    EXPECT_EQ(out.text(), "classdefrevbytes: error 2\n");
    std::vector<int32_t> cut(w.begin(), w.end() - 1);  // no end record
    EXPECT_EQ(classdefrevbytes(cut.data(), static_cast<int32_t>(cut.size())), 1);
}

// Both classes declare z. Asking from V2 must stop at its own static, at level 0, while asking
// from V1 still finds the instance variable in slot 0.
TEST_F(TlClass, StaticDeclaredByTheClassHidesAnInheritedVariable)
{
    ASSERT_TRUE(define({"class V1 {", "real scalar z", "}"}));
    ASSERT_TRUE(define({"class V2 extends V1 {", "static string scalar z", "}"}));
    auto table = tl_types_new();
    tlc_types = table.get();
    tl_class_var_ref r;
    ASSERT_EQ(tl_class_var_find(&r, "V2", "z"), 1);
    EXPECT_EQ(r.is_static, 1);
    EXPECT_EQ(r.level, 0);
    ASSERT_EQ(tl_class_var_find(&r, "V1", "z"), 1);
    EXPECT_EQ(r.is_static, 0);
    EXPECT_EQ(r.slot, 0);
    // The table belongs to this scope, so the global must not keep pointing to it.
    tlc_types = nullptr;
}

// An instance of Loop needs another Loop inside it, so building one would never end without the
// limit.
TEST_F(TlClass, SelfContainingStructStopsAt500LevelsLeavingNothing)
{
    ASSERT_TRUE(define({"struct Loop {", "struct Loop scalar next", "}"}));
    tl_function* def = tl_fn_find(nullptr, "Loop", "");
    ASSERT_TRUE(def);
    // Counted after compiling, so the definition is in both counts and a difference can only come
    // from partly built levels left behind.
    const int64_t before = tl_heap_count();
    tl_errcode = 0;
    EXPECT_EQ(tl_struct_instance_fresh(def), nullptr);
    EXPECT_EQ(tl_errcode, 3304);
    tl_errcode = 0;
    EXPECT_EQ(tl_heap_count(), before);
}

// Two arrays are made from Down, yet the parent's count rises by one in all, not once per array.
// The arrays are freed before the count is read, so that what remains is the reference held by the
// preparation.
TEST_F(TlClass, ParentHeldOncePerStatementHoweverOftenPrepared)
{
    tl_function* p = define({"class Up {", "}"});
    tl_function* d = define({"class Down extends Up {", "}"});
    ASSERT_TRUE(p && d);
    const int32_t before = p->lc;
    tl_matrix* a1 = tl_definition_array(d, 1, 1);
    tl_matrix* a2 = tl_definition_array(d, 2, 1);
    ASSERT_TRUE(a1 && a2);
    tl_free_matrix(a1);
    tl_free_matrix(a2);
    EXPECT_EQ(p->lc, before + 1);
    tl_classes_unprepare_all();
    EXPECT_EQ(p->lc, before);
    // A generation of 0 marks a class that is not prepared.
    EXPECT_EQ(d->code[TL_CD_GENERATION], 0);
}

TEST_F(TlClass, ChildRefusedWhenItsParentWasRecompiled)
{
    ASSERT_TRUE(define({"class Old {", "}"}));
    tl_function* d = define({"class Kid extends Old {", "}"});
    tl_function* p = tl_fn_find(nullptr, "Old", "");
    // The child recorded its parent's hash when it was compiled. Flipping one bit is certain to
    // make the two differ, as a changed parent would.
    p->code[TL_CD_HASH] ^= 1;
    tl_errcode = 0;
    EXPECT_EQ(tl_class_prepare(d), 1);
    EXPECT_EQ(tl_errcode, 3020);
    EXPECT_EQ(d->code[TL_CD_GENERATION], 0);
    tl_errcode = 0;
}

// The conversion to an ancestor looks at every element, not the first.
TEST_F(TlClass, CastRefusesAnyElementOutsideTheHierarchy)
{
    tl_function* base = define({"class Bs {", "real scalar v", "}"});
    tl_function* kid = define({"class Kd extends Bs {", "real scalar w", "}"});
    tl_function* other = define({"class Ot {", "}"});
    ASSERT_TRUE(base && kid && other);
    // The base's definition is the last of its own slots, and a descendant keeps it at the same
    // index. Bs has v at 0 and itself at 1; Kd has v, Bs, w, Kd at 0 to 3, so slot 1 identifies
    // the ancestor. An Ot instance has slot 0 only, so the cast cannot assume that slot 1 exists.
    const int32_t slot = base->code[TL_CD_SLOTS] - 1, hash = base->code[TL_CD_HASH];
    tl_function* f = make_fn("cast", {1420, 1420, TL_OP_CLASS_CAST, slot, hash, TL_OP_RET});

    // Builds a 1 x 2 array whose first element is a Kd and whose second is an instance of the
    // class given.
    auto mixed = [&](tl_function* second) {
        tl_matrix* k = tl_definition_array(kid, 1, 1);
        tl_matrix* s = tl_definition_array(second, 1, 1);
        tl_matrix* arr = tl_new_matrix(TL_CLASS, 1, 2);
        for (int e = 0; e < 2; ++e) {
            tl_matrix* from = e == 0 ? k : s;
            static_cast<void**>(arr->data)[e] = static_cast<void**>(from->data)[0];
            // The instance now belongs to arr. Clearing the old slot keeps the free below from
            // releasing it.
            static_cast<void**>(from->data)[0] = nullptr;
            tl_free_matrix(from);
        }
        return arr;
    };
    struct row {
        tl_function* second;
        int32_t code;
    };
    // The first element is valid in both rows, so a cast that looked only there would wrongly
    // accept the second row.
    for (const row& r : {row{kid, 0}, row{other, 3260}}) {
        tl_matrix* arr = mixed(r.second);
        *static_cast<double*>(static_cast<tl_matrix*>(slot_of(instance_of(arr, 0), 0))->data) = 5;
        tl_call_depth = 0;
        tl_push(arr);
        tl_errcode = tl_first_errcode = 0;
        output_capture out;
        run(f, 1);
        EXPECT_EQ(tl_first_errcode, r.code);
        if (r.code == 0) {
            tl_matrix* v = top();
            ASSERT_EQ(v->u2, 2);
            EXPECT_EQ(tl_class_of_element(v, 1), base);
            // The converted instance has only the base's 2 slots, not the 4 of Kd, and the 5
            // stored in v before the cast must still be there.
            EXPECT_EQ(instance_of(v, 0)->u1, base->code[TL_CD_SLOTS]);
            EXPECT_EQ(*static_cast<double*>(static_cast<tl_matrix*>(slot_of(instance_of(v, 0), 0))->data), 5);
        }
        drain();
        tl_errcode = 0;
    }
    // Both rows run the same function, so it is destroyed only after the loop.
    tl_fn_destroy(f);
    tl_classes_unprepare_all();
}

}  // namespace
