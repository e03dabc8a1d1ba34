/*
 * Exercises the type table directly, without parsing any text: how entries are added, shared,
 * compared and named, and what happens when space runs out. A type is an index into entries, and a
 * pointer type names its target through link. Adding usually returns an existing equal entry,
 * while plain pointer adds and duplicates append a new one. Each test builds its own table, so the
 * indices it expects depend only on the order of its own calls.
 */
#include "trelm/compiler/tlc_types.h"

#include <gtest/gtest.h>

#include <string>

#include "support/output_capture.h"
#include "trelm/compiler/tlc_lexer.h"

namespace {

TEST(TlTypes, SimpleAndPointerEntries)
{
    auto t = tl_types_new();
    int32_t p = tl_type_add_simple(t.get(), TL_T_POINTER, TL_O_SCALAR, 0);
    EXPECT_EQ(p, 0);  // the first pointer brings transmorphic matrix with it
    ASSERT_EQ(t->count, 2);
    EXPECT_EQ(t->entries[0].link, 1);
    EXPECT_EQ(t->entries[1].eltype, TL_T_TRANSMORPHIC);
    EXPECT_EQ(t->entries[1].orgtype, TL_O_MATRIX);

    int32_t r = tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 0);
    EXPECT_EQ(tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 0), r);
    EXPECT_NE(tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 1), r);
    int32_t p2 = tl_type_add_simple(t.get(), TL_T_POINTER, TL_O_SCALAR, 0);
    EXPECT_NE(p2, p);  // pointers are never shared
    EXPECT_EQ(t->entries[p2].link, 1);

    // Unlike a plain add, this looks for an existing pointer to transmorphic matrix and returns
    // the first one, p, rather than p2.
    EXPECT_EQ(tl_type_pointer_default(t.get(), TL_O_SCALAR, 0), p);
    int32_t to_real = tl_type_pointer_to(t.get(), TL_O_SCALAR, 0, r);
    EXPECT_EQ(t->entries[to_real].link, r);
    EXPECT_EQ(tl_type_pointer_to(t.get(), TL_O_SCALAR, 0, r), to_real);

    int32_t f = tl_type_as_function(t.get(), r);
    EXPECT_EQ(f, t->count - 1);
    EXPECT_EQ(t->entries[f].function, 1);
    EXPECT_EQ(t->entries[f].eltype, TL_T_REAL);
}

TEST(TlTypes, NamedEntriesShareThePool)
{
    auto t = tl_types_new();
    int32_t a = tl_type_add(t.get(), TL_T_STRUCT, "S", TL_O_SCALAR, 0);
    int32_t b = tl_type_add(t.get(), TL_T_STRUCT, "S", TL_O_MATRIX, 0);
    EXPECT_NE(a, b);
    // The name fields compare equal because both entries refer to one stored copy of "S".
    EXPECT_EQ(t->entries[a].name, t->entries[b].name);
    EXPECT_EQ(tl_type_add(t.get(), TL_T_STRUCT, "S", TL_O_SCALAR, 0), a);
    int32_t k = tl_type_add(t.get(), TL_T_CLASS, "S", TL_O_SCALAR, 0);
    EXPECT_NE(k, a);
    EXPECT_STREQ(tl_type_name(t.get(), k), "S");
    // Real types carry no name, so the text passed is ignored and the lookup finds the ordinary
    // entry.
    EXPECT_EQ(tl_type_add(t.get(), TL_T_REAL, "ignored", TL_O_SCALAR, 0),
              tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 0));
}

TEST(TlTypes, Equality)
{
    auto t = tl_types_new();
    tl_type_table* tp = t.get();
    int32_t rs = tl_type_add_simple(tp, TL_T_REAL, TL_O_SCALAR, 0);
    int32_t rm = tl_type_add_simple(tp, TL_T_REAL, TL_O_MATRIX, 0);
    int32_t ss = tl_type_add_simple(tp, TL_T_STRING, TL_O_SCALAR, 0);
    int32_t sa = tl_type_add_struct(tp, "A", TL_O_SCALAR, 0);
    int32_t sb = tl_type_add_struct(tp, "B", TL_O_SCALAR, 0);
    int32_t ka = tl_type_add_class(tp, "A", TL_O_SCALAR, 0);
    int32_t kb = tl_type_add_class(tp, "B", TL_O_SCALAR, 0);
    int32_t ka2 = tl_type_dup(tp, ka);
    int32_t prs = tl_type_pointer_to(tp, TL_O_SCALAR, 0, rs);
    int32_t prm = tl_type_pointer_to(tp, TL_O_SCALAR, 0, rm);
    int32_t prs2 = tl_type_add_simple(tp, TL_T_POINTER, TL_O_MATRIX, 0);
    // Plain pointer adds are not shared, so prs2 can be pointed at rs without changing another
    // entry.
    tl_type_set_link(tp, prs2, rs);
    // Without strict, the outer organization is ignored but that of a pointer's target still
    // counts: prs and prs2 match, prs and prm do not. Struct and class types must also agree in
    // name, and ka2 shows that equal types may have different indices.
    const struct {
        int32_t i, j;
        int strict, equal;
    } cases[] = {
        {rs, rs, 1, 1},   {rs, rm, 0, 1},   {rs, rm, 1, 0},  {rs, ss, 0, 0}, {sa, sb, 0, 0},
        {ka, kb, 0, 0},   {ka, ka2, 1, 1},  {sa, ka, 0, 0},  {prs, prm, 0, 0}, {prs, prs2, 0, 1},
        {prs, prs2, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl_type_equal(tp, c.i, c.j, c.strict), c.equal) << c.i << " " << c.j << " " << c.strict;
}

TEST(TlTypes, Limits)
{
    auto t = tl_types_new();
    // One seed entry is enough, since tl_type_dup appends a copy without looking for a match and
    // so fills the table.
    tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 0);
    while (t->count < TL_MAX_TYPES) tl_type_dup(t.get(), 0);
    {
        output_capture cap;
        EXPECT_EQ(tl_type_add_simple(t.get(), TL_T_REAL, TL_O_SCALAR, 0), 0);  // found: no room needed
        EXPECT_THROW(tl_type_add_simple(t.get(), TL_T_STRING, TL_O_SCALAR, 0), tlc_compile_failure);
        EXPECT_EQ(cap.text(), "no room to add more types\n");
    }
    auto u = tl_types_new();
    const std::string name(99, 'n');
    output_capture cap;
    try {
        // The loop ends only through the exception. Each name is 99 letters plus a digit and a
        // letter, 102 bytes with its terminator, and differs from the others so that none is
        // shared. The fortieth would need 4080 bytes.
        for (int i = 0;; ++i) tl_type_add_struct(u.get(), (name + std::to_string(i % 10) + char('a' + i / 10)).c_str(), 0, 0);
    } catch (const tlc_compile_failure&) {
    }
    EXPECT_EQ(cap.text(), "no room to record more structure names\n");
    EXPECT_EQ(u->count, 39);  // 39 names of 102 bytes fill 3978 of the 4000
}

TEST(TlTypes, Labels)
{
    EXPECT_STREQ(tl_eltype_label(-2), "classdef");
    EXPECT_STREQ(tl_eltype_label(7), "class");
    EXPECT_STREQ(tl_eltype_label(9), "BROKEN9");
    EXPECT_STREQ(tl_orgtype_label(4), "colvector");
    EXPECT_STREQ(tl_orgtype_label(6), "BROKEN");
    EXPECT_STREQ(tl_orgtype_label(-1), "BROKEN");
    char buf[32];
    EXPECT_EQ(tl_eltype_to_name(5, buf), 0);
    EXPECT_STREQ(buf, "pointer");
    // buf still holds "pointer" here, so the empty string below shows that a failed lookup clears
    // it.
    EXPECT_EQ(tl_eltype_to_name(-3, buf), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(tl_orgtype_to_name(5, buf), 0);
    EXPECT_STREQ(buf, "void");
    EXPECT_EQ(tl_orgtype_to_name(200, buf), -1);
}

}  // namespace
