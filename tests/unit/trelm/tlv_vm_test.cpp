#include "trelm/vm/tlv_vm.h"

#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "data/strl.h"
#include "support/output_capture.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/tl_vm_fixture.h"

namespace {

using TlStack = TlVm;

TEST_F(TlStack, HoldsAtMost65535ValuesAndAFailedPushChangesNothing)
{
    tl_call_depth = 0;
    tl_matrix* v = tl_new_real(7);
    for (int i = 0; i < 65535; ++i) ASSERT_EQ(tl_push(v), 0) << i;
    EXPECT_EQ(tl_errcode, 0);
    EXPECT_EQ(v->lc, 65535);
    void** full = tl_stk.top;
    EXPECT_EQ(tl_push(v), 1);
    EXPECT_EQ(tl_errcode, 3998);
    EXPECT_EQ(tl_stk.top, full);
    EXPECT_EQ(v->lc, 65535);
    // A value made for a push that fails is not left behind.
    tl_errcode = 0;
    int64_t before = tl_heap_count();
    EXPECT_EQ(tl_push_int(3), 1);
    EXPECT_EQ(tl_push_empty(), nullptr);
    EXPECT_EQ(tl_heap_count(), before);
    EXPECT_EQ(tl_stk.top, full);
}

TEST_F(TlStack, PushServicesMakeOneByOneValues)
{
    tl_call_depth = 0;
    double x = 2.5;
    ASSERT_EQ(tl_push_real(&x), 0);
    EXPECT_EQ(real_at(top(), 0), 2.5);
    ASSERT_EQ(tl_push_int(-4), 0);
    EXPECT_EQ(real_at(top(), 0), -4);
    ASSERT_EQ(tl_push_int2(9), 0);
    EXPECT_EQ(real_at(top(), 0), 9);
    ASSERT_EQ(tl_push_str("a\0b", 3), 0);
    EXPECT_EQ(top()->cu2, TL_STRING);
    void* s = static_cast<void**>(top()->data)[0];
    EXPECT_EQ(std::string(tl_str_bytes(s), tl_str_len(s)), std::string("a\0b", 3));
    tl_matrix* e = tl_push_empty();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, top());
    EXPECT_EQ(e->u1, 0);
    EXPECT_EQ(e->u2, 0);
    EXPECT_EQ(e->lc, 1);
    EXPECT_EQ(depth_of_stack(), 5);
    // A NULL long string is "".
    ASSERT_EQ(tl_push_strl(nullptr), 0);
    EXPECT_EQ(static_cast<void**>(top()->data)[0], nullptr);
}

TEST_F(TlStack, LongStringsPushTheirContentsOrAPrefix)
{
    tl_call_depth = 0;
    strl_gso* bin = strl_gso_new(STRL_BINARY, 6, "abc\0de");
    ASSERT_NE(bin, nullptr);
    auto pushed = [] {
        void* s = static_cast<void**>(static_cast<tl_matrix*>(*tl_stk.top)->data)[0];
        return std::string(tl_str_bytes(s), tl_str_len(s));
    };
    struct row {
        int64_t n;
        std::string want;
    } rows[] = {{0, std::string("abc\0de", 6)}, {2, "ab"}, {6, std::string("abc\0de", 6)}, {9, std::string("abc\0de", 6)}};
    for (const row& r : rows) {
        ASSERT_EQ(tl_push_strl_n(bin, r.n), 0);
        EXPECT_EQ(pushed(), r.want) << r.n;
    }
    ASSERT_EQ(tl_push_strl(bin), 0);
    EXPECT_EQ(pushed(), std::string("abc\0de", 6));
    ASSERT_EQ(tl_push_strl_text(strl_status(3)), 0);
    EXPECT_EQ(pushed(), "");
    strl_gso_free(bin);
}

TEST_F(TlStack, PopTwoPushesTheResultAndReplacesWithAnOperand)
{
    tl_call_depth = 0;
    tl_push_int(1);
    tl_push_int(2);
    tl_matrix* r = tl_new_real(3);
    tl_pop2_push(r);
    EXPECT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top(), r);
    EXPECT_EQ(r->lc, 1);

    // The lower operand as result: only the top goes.
    tl_push_int(4);
    tl_pop2_replace(r);
    EXPECT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top(), r);
    EXPECT_EQ(r->lc, 1);
    // The top as result: it moves down, keeping its one reference.
    tl_push_int(5);
    tl_matrix* b = top();
    tl_pop2_replace(b);
    EXPECT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top(), b);
    EXPECT_EQ(b->lc, 1);
    EXPECT_EQ(tl_heap_count(), 1);
}

using TlRun = TlVm;

TEST_F(TlRun, BodiesLeaveTheirResultInPlaceOfTheArguments)
{
    // push 1, inc, ret: 2.
    tl_function* f = make_fn("f", {1420, 1420, 80, 150, 3});
    run(f);
    ASSERT_EQ(tl_errcode, 0);
    ASSERT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top()->cu2, TL_REAL);
    EXPECT_EQ(real_at(top(), 0), 2);
    tl_pop();

    // push 0, push 1, join side by side, ret: (0, 1).
    tl_function* g = make_fn("g", {1420, 1420, 79, 80, 58, 3});
    run(g);
    ASSERT_EQ(tl_errcode, 0);
    ASSERT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top()->u1, 1);
    EXPECT_EQ(top()->u2, 2);
    EXPECT_EQ(real_at(top(), 0), 0);
    EXPECT_EQ(real_at(top(), 1), 1);
}

TEST_F(TlRun, ArgumentsAreTheFrameAndTheResultReplacesThem)
{
    // h(a, b) returns b; with no arguments the frame starts above the top.
    code_buf c;
    c.op({7, 1, 3});
    tl_function* h = make_fn("h", c.w);
    tl_call_depth = 0;
    tl_push_int(10);
    tl_push_int(20);
    tl_push_int(30);
    run(h, 2);
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(depth_of_stack(), 2);
    EXPECT_EQ(real_at(top(), 0), 30);
    drain();

    tl_function* k = make_fn("k", {1420, 1420, 81, 3});
    tl_call_depth = 0;
    tl_push_int(1);
    run(k, 0);
    EXPECT_EQ(depth_of_stack(), 2);
    EXPECT_TRUE(mv_is_missing(real_at(top(), 0)));
    EXPECT_EQ(tl_regs.nargs, 0);
    EXPECT_EQ(tl_regs.frame, tl_stk.top);
}

TEST_F(TlRun, LiteralsComeFromTheCode)
{
    code_buf c;
    c.op({31, 0, 84, 0, 40, 0, 114, 42, 121, 1300, 33, 99, 3});
    int32_t x = c.real(-1.25);
    int32_t s = c.text("hello");
    c.w[3] = x;
    c.w[5] = x;
    c.w[7] = s;
    tl_function* f = make_fn("f", c.w);
    tl_call_depth = -1;
    tl_run_function(f, 0);
    // The return leaves the last value; the others are released.
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(depth_of_stack(), 1);
    EXPECT_EQ(top()->u1, 0);
    EXPECT_EQ(tl_regs.version, 1300);
    drain();

    // The same pushes, each checked through a return after it.
    struct row {
        int32_t op;
        int16_t type;
    } rows[] = {{31, TL_REAL}, {84, TL_COMPLEX}, {40, TL_STRING}, {114, TL_POINTER}};
    for (const row& r : rows) {
        code_buf d;
        d.op({r.op, 0, 3});
        int32_t lit = r.op == 40 ? d.text("hello") : d.real(-1.25);
        d.w[3] = lit;
        if (r.op == 114) d.w = {1420, 1420, 114, 3};
        tl_function* g = make_fn("g", d.w);
        run(g);
        ASSERT_EQ(tl_errcode, 0) << r.op;
        tl_matrix* v = top();
        EXPECT_EQ(v->cu2, r.type) << r.op;
        if (r.op == 31) EXPECT_EQ(real_at(v, 0), -1.25);
        if (r.op == 84) {
            EXPECT_EQ(real_at(v, 0), 0);
            EXPECT_EQ(real_at(v, 1), -1.25);
        }
        if (r.op == 40) {
            void* str = static_cast<void**>(v->data)[0];
            EXPECT_EQ(std::string(tl_str_bytes(str), tl_str_len(str)), "hello");
        }
        if (r.op == 114) EXPECT_EQ(static_cast<void**>(v->data)[0], nullptr);
        drain();
    }
}

TEST_F(TlRun, ALocalReturnedLosesItsNameAndBelongsToTheCaller)
{
    // f declares the real scalar x, loads it and returns it.
    code_buf c;
    c.decl(105, "x").op({7, 0, 3});
    tl_function* f = make_fn("f", c.w);
    // The statement calls f from its slot 0.
    code_buf s;
    s.op({25, 0, 0, 3});
    tl_function* st = make_fn("st", s.w);
    tl_call_depth = -1;
    tl_push(f);  // slot 0 of a statement entered with one argument
    tl_run_function(st, 1);
    ASSERT_EQ(tl_errcode, 0);
    tl_matrix* r = top();
    EXPECT_EQ(r->name, nullptr);
    EXPECT_EQ(r->lvl, 0);
    EXPECT_TRUE(mv_is_missing(real_at(r, 0)));
    EXPECT_EQ(r->lc, 1);
    EXPECT_EQ(depth_of_stack(), 1);
    drain();

    // A global of the statement returned by a function keeps its name.
    tl_call_depth = 0;
    tl_matrix* g = tl_new_named("g", TL_REAL, 1, 1);
    g->lvl = 0;
    tl_function* h = make_fn("h", {1420, 1420, 7, 0, 3});
    code_buf s2;
    s2.op({7, 1, 25, 0, 1, 3});
    tl_function* st2 = make_fn("st2", s2.w);
    tl_call_depth = -1;
    tl_push(h);
    tl_push(g);
    tl_run_function(st2, 2);
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(top(), g);
    ASSERT_NE(g->name, nullptr);
    EXPECT_STREQ(g->name->name, "g");
    EXPECT_EQ(g->lvl, 0);
}

TEST_F(TlRun, DeepRecursionStopsWithStackOverflowWithoutExhaustingTheCStack)
{
    // f(self) calls self(self) through the function on top.
    tl_function* f = make_fn("f", {1420, 1420, 7, 0, 7, 0, 119, 1, 3});
    output_capture cap(200);
    tl_call_depth = -1;
    tl_push(f);
    tl_run_function(f, 1);
    EXPECT_EQ(tl_errcode, 2);
    EXPECT_EQ(tl_first_errcode, 3998);
    EXPECT_EQ(depth_of_stack(), 0);
    EXPECT_EQ(f->lc, 1);
    std::string out = cap.text();
    const std::string first = "                     f():  3998  stack overflow\n";
    ASSERT_EQ(out.compare(0, first.size(), first), 0) << out.substr(0, 200);
    // One line for the failing body and one for each of its 14,001 callers.
    size_t lines = 0;
    for (char ch : out) lines += ch == '\n';
    EXPECT_EQ(lines, 14002u);
}

TEST_F(TlRun, CallingADefinitionThroughEitherCallOpcodeBuildsNoCode)
{
    // A struct definition whose "code" would return 1 if it ran as a body.
    tl_function* s = make_fn("S", {1420, 1420, 80, 3}, -1);
    code_buf via_slot, via_top;
    via_slot.op({79, 79, 79, 25, 0, 3, 3});
    via_top.op({79, 79, 79, 7, 0, 119, 3, 3});
    for (auto* code : {&via_slot, &via_top}) {
        tl_function* st = make_fn("<istmt1>", code->w);
        tl_stmt_level = 1;
        output_capture cap(200);
        tl_call_depth = -1;
        tl_push(s);
        tl_run_function(st, 1);
        EXPECT_EQ(cap.text(),
                  "                     S():  3001  expected 0 to 2 arguments but received 3\n"
                  "                 <istmt>:     -  function returned error\n");
        EXPECT_EQ(tl_first_errcode, 3001);
        EXPECT_EQ(depth_of_stack(), 0);
        tl_fn_destroy(st);
        tl_errcode = tl_first_errcode = 0;
    }
}

const tl_builtin_fn test_builtins[] = {nullptr, tlb_opcount};

TEST_F(TlRun, BuiltinsFollowTheCallingConvention)
{
    tl_builtin_table = test_builtins;
    tl_builtin_count = 2;
    tl_function* f = make_fn("f", {1420, 1420, 55, 1, 0, 3});
    run(f);
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(top()->u1, 0);
    EXPECT_EQ(tl_regs.bi_name, nullptr);
    drain();
    // Entry 0 and entries past the table are not built-ins.
    for (int32_t h : {0, 2, -1}) {
        tl_function* g = make_fn("g", {1420, 1420, 55, h, 0, 3});
        output_capture cap(200);
        run(g);
        EXPECT_EQ(tl_first_errcode, 3997) << h;
        tl_errcode = tl_first_errcode = 0;
        tl_fn_destroy(g);
    }
}

// The shapes that run on real scalar slots without the stack (a slot tested
// against a constant, a slot tested itself, a sum stored into a slot) still
// need the room the plain instructions take: with one slot free, the shapes
// that push twice fail with stack overflow and the one that pushes once
// runs; so do the longer runs that push three. Arguments: slots 0 to 3 hold 1, 2, 5 and 0; each body ends in
// "load 2; ret" and its jump target in "push_zero; ret".
TEST_F(TlRun, ScalarSlotShapesNeedTheStackRoomOfThePlainInstructions)
{
    struct row {
        const char* what;
        std::vector<int32_t> (*shape)(int32_t target, int32_t real);
        double result;
        bool fits_one_slot;
    } rows[] = {
        {"1 <= 1.5 goes on", [](int32_t t, int32_t w) { return std::vector<int32_t>{7, 0, 31, w, 16, 10, t}; }, 5, false},
        {"2 <= 1.5 jumps", [](int32_t t, int32_t w) { return std::vector<int32_t>{7, 1, 31, w, 16, 10, t}; }, 0, false},
        {"1 >= 1 goes on", [](int32_t t, int32_t) { return std::vector<int32_t>{7, 0, 80, 15, 10, t}; }, 5, false},
        {"0 > 0 jumps", [](int32_t t, int32_t) { return std::vector<int32_t>{7, 3, 79, 17, 10, t}; }, 0, false},
        {"1 is true", [](int32_t t, int32_t) { return std::vector<int32_t>{57, 0, 28, t}; }, 5, true},
        {"0 is false", [](int32_t t, int32_t) { return std::vector<int32_t>{7, 3, 28, t}; }, 0, true},
        {"slot 2 = 1 + 2", [](int32_t, int32_t) { return std::vector<int32_t>{7, 0, 57, 1, 32, 6, 2}; }, 3, false},
        {"slot 2 = 1 - 2", [](int32_t, int32_t) { return std::vector<int32_t>{57, 0, 7, 1, 36, 6, 2}; }, -1, false},
        // Longer runs of slots and operators into a slot push as deep as
        // the plain instructions would: three values here.
        {"slot 2 = 1 + 2 * 5", [](int32_t, int32_t) { return std::vector<int32_t>{7, 0, 57, 1, 7, 2, 21, 32, 6, 2}; },
         11, false},
        {"slot 2 = 1 - 2 / 0", [](int32_t, int32_t) { return std::vector<int32_t>{57, 0, 7, 1, 7, 3, 73, 36, 6, 2}; },
         MV_SYS, false},
    };
    for (const row& r : rows) {
        const int32_t length = static_cast<int32_t>(r.shape(0, 0).size());
        const int32_t target = 2 + length + 3;
        code_buf c;
        const std::vector<int32_t> body = r.shape(target, target + 2);
        c.w.insert(c.w.end(), body.begin(), body.end());
        c.op({7, 2, 3, 79, 3}).real(1.5);
        for (bool full : {false, true}) {
            tl_function* f = make_fn("f", c.w);
            tl_call_depth = 0;
            // Full: the frame's four values leave exactly one slot free.
            const int fillers = full ? 65535 - 1 - 4 : 0;
            tl_matrix* filler = tl_new_real(9);
            for (int i = 0; i < fillers; ++i) ASSERT_EQ(tl_push(filler), 0);
            for (int32_t x : {1, 2, 5, 0}) tl_push_int(x);
            tl_errcode = tl_first_errcode = 0;
            output_capture cap(200);
            run(f, 4);
            if (full && !r.fits_one_slot) {
                EXPECT_EQ(tl_first_errcode, 3998) << r.what;
                EXPECT_EQ(depth_of_stack(), fillers) << r.what;
            } else {
                EXPECT_EQ(tl_errcode, 0) << r.what << (full ? " (full)" : "");
                ASSERT_EQ(depth_of_stack(), fillers + 1) << r.what;
                EXPECT_EQ(real_at(top(), 0), r.result) << r.what << (full ? " (full)" : "");
            }
            drain();
            start();
        }
    }
}

// Loops whose every instruction runs without the stack still take a step
// on each jump back, so Break stops them.
TEST_F(TlRun, BreakStopsLoopsThatRunWithoutTheStack)
{
    // for (;;) i++, and while (n) { n--; i++ } with n = 10^9.
    const std::vector<int32_t> forever = {1420, 1420, 8, 1, 1, 2, 7, 1, 3};
    const std::vector<int32_t> count = {1420, 1420, 7, 0, 28, 12, 9, 0, 8, 1, 1, 2, 7, 1, 3};
    for (const auto* code : {&forever, &count}) {
        tl_function* f = make_fn("f", *code);
        tl_call_depth = 0;
        tl_push_int(1000000000);
        tl_push_int(0);
        tl_matrix* i = top();
        ++i->lc;
        break_flag = 1;
        output_capture cap(200);
        run(f, 2);
        EXPECT_EQ(tl_first_errcode, TL_ERR_BREAK);
        EXPECT_EQ(depth_of_stack(), 0);
        EXPECT_EQ(real_at(i, 0), 1);  // one pass, then the step at the jump
        tl_release(i);
        start();
    }
}

}  // namespace
