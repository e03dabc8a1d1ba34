/*
 * Runs short hand-written opcode sequences through tl_run_function and checks what they leave on
 * the value stack, what they print, which error codes they set and how reference counts move. A
 * test builds its operands, call() pushes them as arguments and runs the code, and the test reads
 * top() before drain() clears the stack for the next run. In the sequences, 7 k pushes argument k
 * and 3 returns. The stack, the call depth and the error codes are globals shared by the tests and
 * the interpreter, so call() sets the depth and clears the codes before each run.
 */
#include "trelm/vm/tlv_ops_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/missing.h"
#include "support/output_capture.h"
#include "trelm/tl_vm_fixture.h"

namespace {

class TlOps : public TlVm {
protected:
    // Runs code as function "f" with the values as its arguments; what it
    // printed. The result (if any) is on top.
    std::string call(const std::vector<int32_t>& code, std::initializer_list<void*> args)
    {
        tl_function* f = make_fn("f", code);
        // The capture starts before the run and is read after it, so the returned text holds the
        // messages of this run.
        output_capture cap(200);
        tl_call_depth = 0;
        // Pushed in list order, so the first value is argument 0. A sequence that ends with 7 1 3
        // therefore returns the second value of the list.
        for (void* a : args) tl_push(a);
        // Set after the pushes and just before the run. A variable that f declares then comes out
        // at lvl 0, which the declaration test relies on.
        tl_call_depth = -1;
        // Both codes are cleared together, as tests read tl_errcode for success and
        // tl_first_errcode for the expected failure. A code left by an earlier row would otherwise
        // be taken for this one's.
        tl_errcode = tl_first_errcode = 0;
        tl_run_function(f, static_cast<int32_t>(args.size()));
        tl_fn_destroy(f);
        return cap.text();
    }
    // Fills the matrix in storage order, row by row, with x, x + 1, and so on: real(1, 2, 2) is 1,
    // 2 over 3, 4. A shape with a zero dimension gets no elements. Called with defaults it is the
    // scalar x.
    static tl_matrix* real(double x, int32_t rows = 1, int32_t cols = 1)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        for (int64_t k = 0; k < int64_t(rows) * cols; ++k) static_cast<double*>(v->data)[k] = x + k;
        return v;
    }
    // Makes a value that its name keeps alive: its count is 1 when nothing else holds it, so it
    // survives drain() and can be examined after a run. Elements are not set here, so a test that
    // reads them stores them first. The call depth is left at 0.
    static tl_matrix* named(const char* name, int16_t type, int32_t rows, int32_t cols)
    {
        tl_call_depth = 0;
        tl_matrix* v = tl_new_named(name, type, rows, cols);
        v->lvl = 0;
        return v;
    }
    static tl_matrix* str(const char* s)
    {
        tl_matrix* v = tl_new_matrix(TL_STRING, 1, 1);
        tl_str_set(static_cast<void**>(v->data), 0, s, static_cast<int64_t>(strlen(s)));
        return v;
    }
    static tl_matrix* complex(double re, double im)
    {
        tl_matrix* v = tl_new_matrix(TL_COMPLEX, 1, 1);
        // For one element the parts sit side by side. In a larger matrix the whole real plane
        // comes before the imaginary one, as the join test shows.
        static_cast<double*>(v->data)[0] = re;
        static_cast<double*>(v->data)[1] = im;
        return v;
    }
    // Builds the string from the stored length, not up to a terminator, so the comparison covers
    // the full stored text.
    static std::string str_at(const tl_matrix* v, int64_t k)
    {
        const void* s = static_cast<void**>(v->data)[k];
        return std::string(tl_str_bytes(s), tl_str_len(s));
    }
};

TEST_F(TlOps, ChecksNameTheValueOrTheFunctionThatFails)
{
    tl_call_depth = 0;
    // Several rows below push this same g, so it has to outlive the drain() after each of them.
    tl_function* g = make_fn("g", {1420, 1420, 3}, 1, 0);  // real matrix g()
    struct row {
        int32_t op;
        void* top;
        const char* out;  // "" when the check passes
    } rows[] = {
        {12, named("x", TL_REAL, 1, 3), "                     f():  3204  x[1,3] found where scalar required\n"},
        {12, real(1, 1, 3), "                     f():  3204  <tmp>[1,3] found where scalar required\n"},
        {12, real(1), ""},
        {29, real(1, 2, 2), "                     f():  3201  <tmp>[2,2] found where vector required\n"},
        {29, real(1, 1, 3), ""},
        {26, real(1, 2, 1), "                     f():  3202  <tmp>[2,1] found where rowvector required\n"},
        {27, real(1, 1, 2), "                     f():  3203  <tmp>[1,2] found where colvector required\n"},
        {90, real(1), "                     f():  3258  <tmp>[1,1] found where void required\n"},
        {90, real(1, 0, 0), ""},
        {75, str("a"), "                     f():  3253  <tmp>[1,1] found where real required\n"},
        {83, real(1), "                     f():  3252  <tmp>[1,1] found where complex required\n"},
        {85, str("a"), "                     f():  3251  <tmp>[1,1] found where real or complex required\n"},
        {85, complex(1, 2), ""},
        {76, real(1), "                     f():  3254  <tmp>[1,1] found where string required\n"},
        {12, g, "                     f():  3204  g() does not return scalar\n"},
        {76, g, "                     f():  3254  g() does not return string\n"},
        {75, g, ""},
        {85, g, ""},
        {11, g, "                     f():  3102  g not a matrix\n"},
        {11, real(1), ""},
        {56, named("y", TL_REAL, 1, 1), "                     f():  3101  y not a function\n"},
        {56, g, ""},
    };
    for (const row& r : rows) {
        // The op checks argument 0 where it lies and 3 returns it, so a check that passes must
        // leave the very same object on top, not a copy.
        std::string out = call({1420, 1420, 7, 0, r.op, 3}, {r.top});
        EXPECT_EQ(out, r.out) << r.op;
        if (!*r.out) {
            EXPECT_EQ(tl_errcode, 0) << r.op;
            EXPECT_EQ(*tl_stk.top, r.top) << r.op;
        }
        drain();
    }
}

TEST_F(TlOps, ConditionalJumpsTestTheScalarOrTheFlag)
{
    // Returns 1 when the branch falls through, 0 when it jumps.
    tl_call_depth = 0;
    // A pointer with a target counts as true whatever it points to; the empty pointer in the table
    // counts as false.
    tl_matrix* nonnull = tl_new_matrix(TL_POINTER, 1, 1);
    tl_ptr_slot_set(static_cast<void**>(nonnull->data), 0, real(3));
    struct row {
        void* value;
        // One field serves both uses because branch results are 0 or 1 and error codes are far
        // above 1.
        int32_t result;  // or the error code
    } rows[] = {
        {real(0), 0},
        {real(5), 1},
        {real(MV_SYS), 1},
        {real(mv_ext(3)), 1},
        {complex(0, 0), 0},
        {complex(0, 1), 1},
        {tl_new_matrix(TL_POINTER, 1, 1), 0},
        {nonnull, 1},
        {tl_new_matrix(TL_STRUCT, 1, 1), 0},
        {str(""), 3250},
        {real(0, 1, 2), 3204},
        {make_fn("g", {1420, 1420, 3}), 3102},
    };
    for (const row& r : rows) {
        // The 8 after op 28 is the jump target, counted from the start of the vector: word 8 is
        // 79, which pushes 0. For real(5) there is no jump, so 80 pushes 1 and 3 returns it.
        // Adding words before the target means changing the 8.
        call({1420, 1420, 7, 0, 28, 8, 80, 3, 79, 3}, {r.value});
        if (r.result > 1) {
            EXPECT_EQ(tl_first_errcode, r.result);
        } else {
            ASSERT_EQ(tl_errcode, 0);
            EXPECT_EQ(real_at(top(), 0), r.result);
        }
        drain();
    }
    // Op 10 takes its condition from tl_regs.cond. The string argument would raise 3250 under op
    // 28, so a plain 0 or 1 here shows that the stack value is not tested.
    for (int32_t cond : {0, 1}) {
        tl_regs.cond = cond;
        call({1420, 1420, 7, 0, 10, 8, 80, 3, 79, 3}, {str("")});
        EXPECT_EQ(real_at(top(), 0), cond);
        drain();
    }
}

TEST_F(TlOps, StoresAssignByValueAndKeepTheTarget)
{
    tl_matrix* a = named("a", TL_REAL, 1, 1);
    tl_matrix* b = named("b", TL_STRING, 1, 1);
    tl_str_set(static_cast<void**>(b->data), 0, "hi", 2);
    // a = b, then return a: the slot's object now holds "hi"; b is intact.
    for (int32_t op : {5, 6}) {
        // After op 5 the target is still on the stack and can be returned at once. After op 6 the
        // sequence pushes slot 0 again to have something to return.
        std::vector<int32_t> code = op == 5 ? std::vector<int32_t>{1420, 1420, 7, 1, 5, 0, 3}
                                            : std::vector<int32_t>{1420, 1420, 7, 1, 6, 0, 7, 0, 3};
        std::string out = call(code, {a, b});
        ASSERT_EQ(out, "");
        // Same object, new type: assignment replaces the contents of a and does not bind the slot
        // to another value, so other holders of a see the change.
        EXPECT_EQ(top(), a);
        EXPECT_EQ(a->cu2, TL_STRING);
        EXPECT_EQ(str_at(a, 0), "hi");
        EXPECT_EQ(str_at(b, 0), "hi");
        drain();
        // Back to the name's own reference: neither the argument frame nor the returned value
        // leaves a count behind.
        EXPECT_EQ(a->lc, 1);
        EXPECT_EQ(b->lc, 1);
    }
    // A temporary's contents move into the slot.
    call({1420, 1420, 80, 6, 0, 7, 0, 3}, {a});
    // The slot held a string before this run, so the store changes its type back to real. The 1 is
    // the constant that op 80 pushes.
    EXPECT_EQ(a->cu2, TL_REAL);
    EXPECT_EQ(real_at(a, 0), 1);
    drain();

    // Assignment to a target on the stack: v t -> t.
    call({1420, 1420, 7, 1, 7, 0, 118, 3}, {a, b});
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(top(), a);
    EXPECT_EQ(str_at(a, 0), "hi");
    // One value is left: op 118 has used up both operands and put back just the target.
    EXPECT_EQ(tl_stk.top - tl_stk.base, 1);
    drain();
    // A temporary target is no lvalue.
    std::string out = call({1420, 1420, 7, 0, 80, 118, 3}, {a});
    EXPECT_EQ(out, "                     f():  3011  invalid lval\n");
    // Checked without drain(), so the failed run itself must have given up its reference to the
    // argument.
    EXPECT_EQ(a->lc, 1);
}

TEST_F(TlOps, JoinsCheckShapesAndTypes)
{
    tl_call_depth = 0;
    auto strings = [](std::initializer_list<const char*> ss) {
        tl_matrix* v = tl_new_matrix(TL_STRING, 1, static_cast<int32_t>(ss.size()));
        int64_t k = 0;
        for (const char* s : ss) tl_str_set(static_cast<void**>(v->data), k++, s, static_cast<int64_t>(strlen(s)));
        return v;
    };
    struct row {
        int32_t op;
        void* a;
        void* b;
        // Expected first error. Op 58 joins side by side and needs equal row counts (2 against 3
        // fails); op 74 stacks and needs equal column counts.
        int32_t code;
    } errors[] = {
        {58, real(1, 2, 1), real(1, 3, 1), 3200},
        {74, real(1, 1, 2), real(1, 1, 3), 3200},
        {58, real(1), str("a"), 3250},
        {58, complex(1, 1), str("a"), 3250},
        {74, tl_new_matrix(TL_POINTER, 1, 1), real(1), 3250},
        {58, make_fn("g", {1420, 1420, 3}), real(1), 3102},
    };
    for (const row& r : errors) {
        call({1420, 1420, 7, 0, 7, 1, r.op, 3}, {r.a, r.b});
        EXPECT_EQ(tl_first_errcode, r.code) << r.op;
        drain();
    }

    // 2 x 2 , 2 x 1 places b's column on the right of each row.
    call({1420, 1420, 7, 0, 7, 1, 58, 3}, {real(1, 2, 2), real(10, 2, 1)});
    ASSERT_EQ(tl_errcode, 0);
    ASSERT_EQ(top()->u1, 2);
    ASSERT_EQ(top()->u2, 3);
    std::vector<double> want = {1, 2, 10, 3, 4, 11};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(real_at(top(), k), want[k]) << k;
    drain();
    // 1 x 2 \ 2 x 2 is 3 x 2.
    call({1420, 1420, 7, 0, 7, 1, 74, 3}, {real(1, 1, 2), real(5, 2, 2)});
    ASSERT_EQ(top()->u1, 3);
    want = {1, 2, 5, 6, 7, 8};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(real_at(top(), k), want[k]) << k;
    drain();
    // A real joined to a complex enters with imaginary part 0.
    call({1420, 1420, 7, 0, 7, 1, 58, 3}, {real(5), complex(1, 2)});
    ASSERT_EQ(top()->cu2, TL_COMPLEX);
    want = {5, 1, 0, 2};  // real plane, then imaginary plane
    for (int k = 0; k < 4; ++k) EXPECT_EQ(real_at(top(), k), want[k]) << k;
    drain();
    // Strings and pointers.
    call({1420, 1420, 7, 0, 7, 1, 58, 3}, {strings({"a", "b"}), strings({""})});
    ASSERT_EQ(top()->u2, 3);
    EXPECT_EQ(str_at(top(), 1), "b");
    EXPECT_EQ(str_at(top(), 2), "");
    drain();
    tl_matrix* target = named("t", TL_REAL, 1, 1);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    // Raises the target's count from 1 to 2. Pushing p twice makes a join with two slots on the
    // target, which gives 4, and releasing p with the frame brings it to 3.
    tl_ptr_slot_set(static_cast<void**>(p->data), 0, target);
    call({1420, 1420, 7, 0, 7, 0, 74, 3}, {p});
    ASSERT_EQ(top()->u1, 2);
    EXPECT_EQ(static_cast<void**>(top()->data)[1], target);
    EXPECT_EQ(target->lc, 3);  // its own and the join's two; p went with the frame
    drain();
    EXPECT_EQ(target->lc, 1);
}

TEST_F(TlOps, IncrementsChangeRealArraysInPlace)
{
    tl_matrix* x = named("x", TL_REAL, 1, 1);
    static_cast<double*>(x->data)[0] = 5;
    tl_matrix* v = named("v", TL_REAL, 1, 2);
    static_cast<double*>(v->data)[0] = static_cast<double*>(v->data)[1] = 0;
    tl_matrix* s = named("s", TL_STRING, 1, 1);
    // Rows run in order and build on each other: x goes 5, 7, 6, 7, 6, 7, 6. Moving, adding or
    // removing a row for x changes the numbers that later rows expect.
    struct row {
        std::vector<int32_t> code;
        tl_matrix* arg;
        double after;  // element 0 of arg afterwards
        // Differs from after only for 152 and 153, which return the old value: 152 takes x from 6
        // to 7 and returns 6. Ops 150 and 151 return the new one.
        double result;
        int32_t code_err;
    } rows[] = {
        {{1420, 1420, 8, 0, 8, 0, 7, 0, 3}, x, 7, 7, 0},
        {{1420, 1420, 9, 0, 7, 0, 3}, x, 6, 6, 0},
        {{1420, 1420, 8, 0, 7, 0, 3}, v, 1, 1, 0},
        {{1420, 1420, 7, 0, 150, 3}, x, 7, 7, 0},
        {{1420, 1420, 7, 0, 151, 3}, x, 6, 6, 0},
        {{1420, 1420, 7, 0, 152, 3}, x, 7, 6, 0},
        {{1420, 1420, 7, 0, 153, 3}, x, 6, 7, 0},
        {{1420, 1420, 8, 0, 7, 0, 3}, s, 0, 0, 3253},
        {{1420, 1420, 7, 0, 150, 3}, s, 0, 0, 3253},
    };
    for (const row& r : rows) {
        call(r.code, {r.arg});
        if (r.code_err) {
            EXPECT_EQ(tl_first_errcode, r.code_err);
        } else {
            ASSERT_EQ(tl_errcode, 0);
            EXPECT_EQ(real_at(r.arg, 0), r.after);
            EXPECT_EQ(real_at(top(), 0), r.result);
        }
        drain();
    }
    EXPECT_EQ(real_at(v, 1), 1);  // every element
    tl_function* g = make_fn("g", {1420, 1420, 3});
    call({1420, 1420, 8, 0, 3}, {g});
    EXPECT_EQ(tl_first_errcode, 3103);
}

TEST_F(TlOps, PointersDereferenceAndTakeAddresses)
{
    tl_matrix* x = named("x", TL_REAL, 1, 1);
    // Op 113 makes a pointer to x and 112 follows it, so the round trip must end at x itself.
    call({1420, 1420, 7, 0, 113, 112, 3}, {x});
    ASSERT_EQ(tl_errcode, 0);
    EXPECT_EQ(top(), x);
    drain();
    EXPECT_EQ(x->lc, 1);
    call({1420, 1420, 7, 0, 113, 3}, {x});
    EXPECT_EQ(top()->cu2, TL_POINTER);
    EXPECT_EQ(static_cast<void**>(top()->data)[0], x);
    drain();

    // call() moved the depth away from 0, so it is set back before more values are made.
    tl_call_depth = 0;
    struct row {
        void* value;
        int32_t code;
    } rows[] = {{tl_new_matrix(TL_POINTER, 1, 1), 3010},
                {real(1), 3257},
                {tl_new_matrix(TL_POINTER, 1, 2), 3204},
                {make_fn("g", {1420, 1420, 3}), 3102}};
    for (const row& r : rows) {
        std::string out = call({1420, 1420, 7, 0, 112, 3}, {r.value});
        EXPECT_EQ(tl_first_errcode, r.code);
        drain();
    }
    // Op 114 supplies the null pointer here, with no argument involved, and must fail as the empty
    // pointer in the table does.
    std::string out = call({1420, 1420, 114, 112, 3}, {});
    EXPECT_EQ(out, "                     f():  3010  attempt to dereference NULL pointer\n");
}

TEST_F(TlOps, MembersComeFromTheInstanceInTheFirstElement)
{
    tl_call_depth = 0;
    // s holds an instance of two members: 1 and a struct whose instance
    // holds 7.
    auto make_struct = [](std::initializer_list<tl_matrix*> members, int16_t type) {
        // An instance is a pointer row with one slot per member, and the struct value's single
        // element points to it. Reading a member therefore takes two steps, and either can fail.
        tl_matrix* inst = tl_new_matrix(TL_POINTER, 1, static_cast<int32_t>(members.size()));
        int64_t k = 0;
        for (tl_matrix* m : members) tl_ptr_slot_set(static_cast<void**>(inst->data), k++, m);
        tl_matrix* v = tl_new_matrix(type, 1, 1);
        tl_ptr_slot_set(static_cast<void**>(v->data), 0, inst);
        return v;
    };
    tl_matrix* inner = make_struct({real(7)}, TL_STRUCT);
    tl_matrix* s = make_struct({real(1), inner}, TL_STRUCT);
    ++s->lc;  // held by the test across the calls
    // Op 140 k reads member k of the value on the stack, 141 names the argument slot first, and
    // 142 goes one level deeper: 142 0 1 0 takes argument 0, its member 1, then that one's member
    // 0, which is 7. Index 2 is past the two members, and 142 0 0 0 fails because member 0 is a
    // real.
    struct row {
        std::vector<int32_t> code;
        void* arg;
        double result;  // or the error code
    } rows[] = {
        {{1420, 1420, 7, 0, 140, 0, 3}, s, 1},
        {{1420, 1420, 141, 0, 0, 3}, s, 1},
        {{1420, 1420, 142, 0, 1, 0, 3}, s, 7},
        {{1420, 1420, 7, 0, 140, 2, 3}, s, 3259},
        {{1420, 1420, 142, 0, 0, 0, 3}, s, 3261},
        {{1420, 1420, 7, 0, 140, 0, 3}, real(1), 3261},
        {{1420, 1420, 7, 0, 140, 0, 3}, tl_new_matrix(TL_CLASS, 1, 1), 3260},
        {{1420, 1420, 7, 0, 140, 0, 3}, tl_new_matrix(TL_STRUCT, 0, 1), 3259},
    };
    for (const row& r : rows) {
        call(r.code, {r.arg});
        // Members here are 1 and 7, so anything above 100 is an error code.
        if (r.result > 100) {
            EXPECT_EQ(tl_first_errcode, r.result);
        } else {
            ASSERT_EQ(tl_errcode, 0);
            EXPECT_EQ(real_at(top(), 0), r.result);
        }
        drain();
    }
}

TEST_F(TlOps, DeclarationsAndDefaultsMakeInitialisedLocals)
{
    struct row {
        int32_t op;
        int16_t type;
        int32_t rows, cols;
    } rows[] = {
        {37, TL_REAL, 0, 0},      {97, TL_COMPLEX, 0, 0},   {98, TL_STRING, 0, 0},   {99, TL_REAL, 1, 0},
        {101, TL_STRING, 1, 0},   {102, TL_REAL, 0, 1},     {104, TL_STRING, 0, 1},  {105, TL_REAL, 1, 1},
        {106, TL_COMPLEX, 1, 1},  {107, TL_STRING, 1, 1},   {108, TL_POINTER, 0, 0}, {111, TL_POINTER, 1, 1},
        {143, TL_STRUCT, 0, 0},   {146, TL_STRUCT, 1, 1},   {157, TL_CLASS, 1, 0},   {159, TL_CLASS, 1, 1},
        {131, TL_REAL, 1, 1},     {133, TL_STRING, 1, 1},   {123, TL_COMPLEX, 0, 0}, {137, TL_POINTER, 1, 1},
        {149, TL_STRUCT, 0, 1},   {162, TL_CLASS, 0, 1},
    };
    for (const row& r : rows) {
        // Picks the encoding: these op ranges make a default for an omitted argument, the others
        // in the table declare a variable. A new row must fall on the right side of this test.
        bool optarg = (r.op >= 122 && r.op <= 137) || (r.op >= 147 && r.op <= 149) || r.op >= 160;
        code_buf c;
        if (optarg)
            c.optarg(r.op, 1, "a");
        else
            c.decl(r.op, "a");
        c.op({7, 0, 3});
        // In the statement itself the local is a global that outlives it.
        call(c.w, {});
        ASSERT_EQ(tl_errcode, 0) << r.op;
        tl_matrix* v = top();
        EXPECT_EQ(v->cu2, r.type) << r.op;
        EXPECT_EQ(v->u1, r.rows) << r.op;
        EXPECT_EQ(v->u2, r.cols) << r.op;
        EXPECT_EQ(v->lvl, 0) << r.op;
        ASSERT_NE(v->name, nullptr);
        EXPECT_STREQ(v->name->name, "a");
        // The other shapes in the table have a zero dimension and so no element to read.
        if (r.rows == 1 && r.cols == 1) {
            if (r.type == TL_REAL || r.type == TL_COMPLEX) EXPECT_EQ(real_at(v, 0), MV_SYS) << r.op;
            if (r.type == TL_COMPLEX) EXPECT_EQ(real_at(v, 1), MV_SYS);
            if (r.type != TL_REAL && r.type != TL_COMPLEX) EXPECT_EQ(static_cast<void**>(v->data)[0], nullptr);
        }
        drain();
        EXPECT_EQ(tl_find_named_value("a"), v) << r.op;
        // Removes the global so that the next row's "a" is made anew and not found already there.
        tl_free_matrix(v);
    }
    // A default is made only for an argument the caller left out.
    code_buf c;
    // With one argument, b is missing and op 133 makes a string for slot 1. With two, slot 1 keeps
    // the caller's 9 and stays real, although the default would have been a string.
    c.optarg(131, 1, "a").optarg(133, 2, "b").op({7, 1, 3});
    call(c.w, {real(4)});
    EXPECT_EQ(top()->cu2, TL_STRING);
    drain();
    call(c.w, {real(4), real(9)});
    EXPECT_EQ(real_at(top(), 0), 9);
}

}  // namespace
