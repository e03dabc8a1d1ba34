// The compiler driver, statements and struct definitions: units compiled
// from source lines, their code layout, their messages, and functions run
// on the machine.
#include "trelm/compiler/tlc_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "support/output_capture.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/compiler/tlc_struct.h"

namespace {

using words = std::vector<int32_t>;

class TlcDriver : public TlVm {
protected:
    void SetUp() override
    {
        TlVm::SetUp();
        saved_lines = tlc_lines;
        saved_optimize = set_trelmoptimize;
        saved_lnum = set_trelmlnum;
        saved_strict = set_trelmstrict;
        tlc_lines.allow_continuation = true;
        tlc_lines.interactive = false;
        tlc_lines.user = this;
        tlc_lines.read_line = [](void* user, const char** line) {
            auto* self = static_cast<TlcDriver*>(user);
            if (self->next >= self->lines.size()) return 1;
            *line = self->lines[self->next++].c_str();
            return 0;
        };
    }
    void TearDown() override
    {
        tlc_lines = saved_lines;
        set_trelmoptimize = saved_optimize;
        set_trelmlnum = saved_lnum;
        set_trelmstrict = saved_strict;
        TlVm::TearDown();
    }
    // Compiles the unit that begins with the first line; what tlc_compile
    // returned, and what it printed in printed.
    int compile(std::vector<std::string> source)
    {
        lines = std::move(source);
        next = 1;
        output_capture out;
        tlc_reset(lines[0].c_str());
        int rc = tlc_compile();
        printed = out.text();
        return rc;
    }
    // The message of a unit that must fail.
    std::string failure(std::vector<std::string> source)
    {
        EXPECT_EQ(compile(std::move(source)), 1);
        return printed;
    }
    static words code_of(const tl_function* f) { return words(f->code, f->code + f->nwords); }
    static std::string listing(const words& w) { return tl_disasm(w.data(), static_cast<int32_t>(w.size())); }
    // The code of the unit's statement or function body: from word 4 up to
    // its 30.
    static words body_of(const tl_function* f)
    {
        words w = code_of(f);
        return words(w.begin() + 4, w.begin() + w[3] - 1);
    }

    std::vector<std::string> lines;
    size_t next = 1;
    std::string printed;
    tlc_line_source saved_lines;
    uint8_t saved_optimize = 0, saved_lnum = 0, saved_strict = 0;
};

// The layout of a statement: header, body ending in 30, prologue, the jump
// back to word 4, then the literal pools.
TEST_F(TlcDriver, StatementUnitLayout)
{
    set_trelmoptimize = 0;
    ASSERT_EQ(compile({"y = x + 2.5"}), 0) << printed;
    tl_function* f = tl_find_istmt();
    ASSERT_NE(f, nullptr);
    const words w = code_of(f);
    EXPECT_EQ(w[0], 1420);
    EXPECT_GE(w[1], 900);
    EXPECT_EQ(w[2], TL_OP_JMP);
    const int32_t prologue = w[3];
    EXPECT_EQ(w[prologue - 1], TL_OP_RET_VOID);
    // x is read (must exist), y only assigned; the right side comes first.
    EXPECT_EQ(listing(words(w.begin() + prologue, w.begin() + prologue + 12)),
              "nargs 0 find 3 \"x\" find 1 \"y\" jmp 4");
    // The double starts at an even word after the filler, 38 and the count.
    int32_t pool = prologue + 12;
    while (w[static_cast<size_t>(pool)] == TL_OP_POOL_FILLER) ++pool;
    EXPECT_EQ(w[static_cast<size_t>(pool)], TL_OP_REAL_POOL);
    EXPECT_EQ(w[static_cast<size_t>(pool) + 1], 1);
    EXPECT_EQ((pool + 2) % 2, 0);
    double x;
    std::memcpy(&x, &w[static_cast<size_t>(pool) + 2], sizeof x);
    EXPECT_EQ(x, 2.5);
    // The literal reference in the body points at the double.
    const words body = body_of(f);
    auto at = std::find(body.begin(), body.end(), TL_OP_PUSH_REAL);
    ASSERT_NE(at, body.end());
    EXPECT_EQ(*(at + 1), pool + 2);
    EXPECT_EQ(body.back(), TL_OP_POP);  // an assignment is not displayed
}

// Statements that display their value, string pools, and the empty line.
TEST_F(TlcDriver, ExpressionStatementsAndEmptyUnits)
{
    set_trelmoptimize = 0;
    ASSERT_EQ(compile({"\"ab\""}), 0) << printed;
    const words w = code_of(tl_find_istmt());
    EXPECT_EQ(listing(body_of(tl_find_istmt())),
              "push_str " + std::to_string(static_cast<int32_t>(w.size()) - 2) + " display pop");
    EXPECT_EQ(words(w.end() - 4, w.end()), (words{TL_OP_STRING_POOL, 1, 1, 'a' | 'b' << 8}));

    // An empty line fails without a message, and leaves no statement.
    EXPECT_EQ(compile({""}), 1);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(tl_find_istmt(), nullptr);
}

// Control flow, compiled without the optimiser so that the jumps are the
// ones the statements emit.
TEST_F(TlcDriver, ControlFlowCode)
{
    set_trelmoptimize = 0;
    const struct {
        std::vector<std::string> source;
        words body;  // positions counted from word 0 of the unit
    } cases[] = {
        {{"if (1) 0", "1"}, {80, 28, 10, 79, 41, 2}},
        {{"if (1) 0", "else 1"}, {80, 28, 12, 79, 41, 2, 1, 15, 80, 41, 2}},
        {{"while (0) 1"}, {79, 28, 12, 80, 41, 2, 1, 4}},
        {{"do {", "1", "} while (0)"}, {80, 41, 2, 79, 28, 12, 1, 4}},
        {{"for (1; 0; 1) 1"}, {80, 2, 79, 28, 20, 1, 15, 80, 2, 1, 6, 80, 41, 2, 1, 11}},
        {{"for (;0;) {", "break", "continue", "}"}, {79, 28, 17, 1, 11, 1, 4, 1, 17, 1, 9, 1, 9}},
        {{"{", "version 12", "0", "}"}, {121, 1200, 79, 41, 2}},
        {{";"}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(compile(c.source), 0) << c.source[0] << "\n" << printed;
        EXPECT_EQ(body_of(tl_find_istmt()), c.body) << c.source[0];
    }
}

// With the optimiser, the update i++ of a for loop becomes opcode 8 on
// the local; a label and a goto make a loop.
TEST_F(TlcDriver, OptimisedLoopsAndLabels)
{
    set_trelmoptimize = 1;
    ASSERT_EQ(compile({"void f(x)", "{", "real scalar i", "for (i=1; i<=3; i++) x = x + i", "}"}), 0) << printed;
    words w = code_of(tl_fn_find(nullptr, "f", nullptr));
    bool inc = false;
    for (size_t p = 4; p + 1 < w.size(); p += static_cast<size_t>(tl_op_length(w.data(), static_cast<int32_t>(p)))) {
        if (w[p] == TL_OP_RET_VOID) break;
        if (w[p] == TL_OP_INC_SLOT && w[p + 1] == 1) inc = true;
    }
    EXPECT_TRUE(inc);

    set_trelmoptimize = 0;
    ASSERT_EQ(compile({"void g()", "{", "L:", "goto L", "}"}), 0) << printed;
    w = code_of(tl_fn_find(nullptr, "g", nullptr));
    // The body: the return target's jump, the goto back to the label.
    const auto at = std::find(w.begin() + 8, w.end(), TL_OP_JMP);
    ASSERT_NE(at, w.end());
    EXPECT_EQ(*(at + 1), at - w.begin());
}

// "if" looks at the next line for "else"; the line it reads is left for
// the next statement.
TEST_F(TlcDriver, IfReadsOneLineForElse)
{
    ASSERT_EQ(compile({"if (1) 2", "3", "4"}), 0) << printed;
    EXPECT_EQ(next, 2u);
    EXPECT_STREQ(tlc_lex.text, "3");

    // Where no further line may be read, the line's end ends the if.
    tlc_lines.allow_continuation = false;
    ASSERT_EQ(compile({"if (1) 2", "3"}), 0) << printed;
    EXPECT_EQ(next, 1u);
}

// Compile errors print their message and leave nothing behind.
TEST_F(TlcDriver, CompileErrors)
{
    const struct {
        std::vector<std::string> source;
        const char* message;
    } cases[] = {
        {{"break"}, "misplaced break or continue\n"},
        {{"void f()", "{", "continue", "}"}, "misplaced break or continue\n"},
        {{"version 15"}, "version number invalid\n"},
        {{"version 8.8"}, "version number invalid\n"},
        {{"version ."}, "version number invalid\n"},
        {{"for (;;) 1"}, "nothing found where subexp expected\n"},
        {{"void f(x)", "return x"}, "'x' found where nothing expected\n"},
        {{"void f()", "{", "pragma unused z", "}"}, "z not found\n"},
        {{"void f()", "{", "pragma used z", "}"}, "invalid pragma\n"},
        {{"void f()", "{", "goto L", "}"}, "L undefined tag\n"},
        {{"void f(x, x)", "{", "}"}, "symbol x multiply defined\n"},
        {{"void f()", "{", "real x", "real x", "}"}, "symbol x multiply defined\n"},
        {{"void f(|struct S scalar x, y)", "{", "}"},
         "{p 0 4 2}\nstruct scalars may not be received as optional arguments.{break}\n"
         "Remove the qualifier -scalar- from the argument's declaration.\n"
         "Now, if the argument is not passed, you will receive a 0 x 0\n"
         "struct and, if necessary, you can allocate it yourself.\n{p_end}\n"},
        {{"void f(|g())", "{", "}"}, "function arguments cannot be optional\n"},
        {{"void (other) f()", "{", "}"}, "'other' found where 'doppelganger' expected\n"},
        {{"struct S {", "x", "}"}, "type declaration required\n"},
        {{"struct S {", "real x, x", "}"}, "symbol x multiply defined\n"},
    };
    for (const auto& c : cases) {
        std::string got = failure(c.source);
        EXPECT_NE(got.find(c.message), std::string::npos) << c.source[0] << " printed:\n" << got;
        EXPECT_EQ(tl_find_istmt(), nullptr);
        EXPECT_EQ(tl_fn_find(nullptr, "f", nullptr), nullptr) << c.source[0];
        EXPECT_EQ(tlc_compile_state, TLC_STATE_IDLE);
    }
}

// Versions from 8.9 to 14.2 are accepted and emitted times 100.
TEST_F(TlcDriver, VersionRange)
{
    set_trelmoptimize = 0;
    for (const auto& [text, v] : {std::pair{"version 8.9", 890}, std::pair{"version 14.2", 1420}}) {
        ASSERT_EQ(compile({text}), 0) << printed;
        EXPECT_EQ(listing(body_of(tl_find_istmt())), "version " + std::to_string(v));
    }
}

// A function is stored once; its name may not be taken again.
TEST_F(TlcDriver, FunctionDefinitionsAndNames)
{
    ASSERT_EQ(compile({"real scalar inc(x) return(x+1)"}), 0) << printed;
    tl_function* f = tl_fn_find(nullptr, "inc", nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rtype, TL_T_REAL);
    EXPECT_EQ(f->rorg, TL_O_SCALAR);
    EXPECT_EQ(tl_find_istmt(), nullptr);

    EXPECT_EQ(failure({"void inc()", "{", "}"}), "inc() already exists\n");
    EXPECT_EQ(failure({"struct inc {", "}"}), "inc() already exists\n");
}

// Notes of a function definition and the strict setting.
TEST_F(TlcDriver, NotesAndStrictDeclarations)
{
    ASSERT_EQ(compile({"void f(a, b())", "{", "real scalar s", "s = 1", "y = z", "}"}), 0);
    EXPECT_EQ(printed,
              "note: variable z may be used before set\n"
              "note: argument a unused\n"
              "note: function b() unused\n"
              "note: variable s set but not used\n"
              "note: variable y set but not used\n");

    set_trelmstrict = 1;
    EXPECT_EQ(failure({"void g()", "{", "y = z", "}"}), "variable z undeclared\nvariable y undeclared\n");
    EXPECT_EQ(tl_fn_find(nullptr, "g", nullptr), nullptr);
}

// A function's argument is passed by reference: assigning to it changes
// the caller's value. The result's type is checked on return.
TEST_F(TlcDriver, FunctionsRunOnTheMachine)
{
    ASSERT_EQ(compile({"void f(x)", "{", "x = 5", "}"}), 0) << printed;
    tl_function* f = tl_fn_find(nullptr, "f", nullptr);
    ASSERT_NE(f, nullptr);
    double one = 1;
    tl_matrix* a = tl_new_real(one);
    ++a->lc;
    ASSERT_EQ(tl_push(a), 0);
    run(f, 1);
    EXPECT_EQ(tl_errcode, 0);
    EXPECT_EQ(real_at(a, 0), 5.0);
    drain();
    tl_release(a);

    ASSERT_EQ(compile({"real scalar g(x)", "{", "if (x) return(2)", "else return(3)", "}"}), 0) << printed;
    tl_function* g = tl_fn_find(nullptr, "g", nullptr);
    for (const auto& [arg, result] : {std::pair{0.0, 3.0}, std::pair{1.0, 2.0}}) {
        ASSERT_EQ(tl_push_real(&arg), 0);
        run(g, 1);
        ASSERT_EQ(tl_errcode, 0);
        EXPECT_EQ(real_at(top(), 0), result);
        drain();
    }
    // A string where a real scalar is declared fails the return check.
    ASSERT_EQ(compile({"real scalar h()", "return(\"a\")"}), 0) << printed;
    {
        output_capture out;
        run(tl_fn_find(nullptr, "h", nullptr), 0);
    }
    EXPECT_NE(tl_errcode, 0);
}

// Loops with break and continue run on the machine.
TEST_F(TlcDriver, LoopsRun)
{
    ASSERT_EQ(compile({"real scalar total(n)", "{", "s = 0", "for (i=1; i<=n; i++) s = s + i", "return(s)", "}"}),
              0)
        << printed;
    ASSERT_EQ(compile({"real scalar count(n)", "{", "k = 0", "while (1) {", "if (k >= n) break", "k++", "}",
                       "do {", "k = k + 10", "} while (k < 50)", "return(k)", "}"}),
              0)
        << printed;
    ASSERT_EQ(compile({"real scalar evens(n)", "{", "s = j = 0", "for (i=1; i<=n; i++) {", "j = 1 - j",
                       "if (j) continue", "s = s + i", "}", "return(s)", "}"}),
              0)
        << printed;
    const struct {
        const char* fn;
        double arg, result;
    } cases[] = {
        {"total", 10, 55},
        {"total", 0, 0},
        {"count", 3, 53},
        {"evens", 10, 30},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(tl_push_real(&c.arg), 0);
        run(tl_fn_find(nullptr, c.fn, nullptr), 1);
        ASSERT_EQ(tl_errcode, 0) << c.fn;
        EXPECT_EQ(real_at(top(), 0), c.result) << c.fn << "(" << c.arg << ")";
        drain();
    }
}

// struct S { real scalar a; pointer(struct S scalar) scalar next }: two
// member records, the second with a chain of two type records naming S.
TEST_F(TlcDriver, StructDefinitionBlock)
{
    ASSERT_EQ(compile({"struct S {", "real scalar a", "pointer(struct S scalar) scalar next", "}"}), 0) << printed;
    tl_function* s = tl_fn_find(nullptr, "S", nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rtype, TL_T_STRUCTDEF);
    EXPECT_EQ(s->rorg, TL_O_SCALAR);
    const words w = code_of(s);
    EXPECT_EQ(w[0], 1420);
    EXPECT_EQ(w[2], TLC_STRUCTDEF_MARK);
    EXPECT_EQ(w[3], 2);
    EXPECT_EQ(w.back(), 3);
    auto text = [&](int32_t p) { return std::string(reinterpret_cast<const char*>(&w[static_cast<size_t>(p)])); };
    // Member a: one real scalar record.
    EXPECT_EQ(w[4], 0);
    const int32_t ta = w[5];
    EXPECT_EQ(words(w.begin() + ta, w.begin() + ta + 6), (words{1, TL_T_REAL, TL_O_SCALAR, 0, -1, -1}));
    EXPECT_EQ(text(w[6]), "a");
    // Member next: a pointer scalar, then struct S scalar with its name.
    const int32_t tn = w[8];
    EXPECT_EQ(words(w.begin() + tn, w.begin() + tn + 5), (words{1, TL_T_POINTER, TL_O_SCALAR, 0, -1}));
    const int32_t inner = w[static_cast<size_t>(tn) + 5];
    EXPECT_EQ(inner, tn + 6);
    EXPECT_EQ(w[static_cast<size_t>(inner) + 1], TL_T_STRUCT);
    EXPECT_EQ(w[static_cast<size_t>(inner) + 5], -1);
    EXPECT_EQ(text(w[static_cast<size_t>(inner) + 4]), "S");
    EXPECT_EQ(text(w[9]), "next");

    ASSERT_EQ(compile({"struct E {", "}"}), 0) << printed;
    EXPECT_EQ(code_of(tl_fn_find(nullptr, "E", nullptr)), (words{1420, w[1], 139, 0, 3}));
}

// Member look-up rebuilds the member's type in the unit's table.
TEST_F(TlcDriver, StructMemberLookup)
{
    ASSERT_EQ(compile({"struct S {", "real scalar a", "pointer(struct S scalar) scalar next", "}"}), 0) << printed;
    ASSERT_EQ(compile({"real f() return(1)"}), 0) << printed;  // a function that is no struct
    auto types = tl_types_new();
    tlc_types = types.get();
    int32_t type = -1;
    EXPECT_EQ(tlc_struct_member("S", "next", &type), 1);
    const tl_type_entry& e = types->entries[type];
    EXPECT_EQ(e.eltype, TL_T_POINTER);
    EXPECT_EQ(e.orgtype, TL_O_SCALAR);
    ASSERT_GE(e.link, 0);
    EXPECT_EQ(types->entries[e.link].eltype, TL_T_STRUCT);
    EXPECT_STREQ(tl_type_name(types.get(), e.link), "S");
    EXPECT_EQ(tlc_struct_member("S", "a", &type), 0);
    EXPECT_EQ(types->entries[type].eltype, TL_T_REAL);

    const struct {
        const char* s;
        const char* m;
        const char* message;
    } errors[] = {
        {"S", "z", "z not found -- struct S contains no such member\n"},
        {"T", "a", "struct T undefined\n"},
        {"f", "a", "function f() is not a struct\n"},
    };
    for (const auto& c : errors) {
        output_capture out;
        EXPECT_THROW(tlc_struct_member(c.s, c.m, &type), tlc_compile_failure);
        EXPECT_EQ(out.text(), c.message);
    }
    tlc_types = nullptr;
}

// The struct name of an element comes from its instance's name record.
TEST_F(TlcDriver, StructNameOfElements)
{
    tl_matrix* v = tl_new_matrix(TL_STRUCT, 1, 2);
    ASSERT_NE(v, nullptr);
    tl_matrix* inst = tl_new_named("inst", TL_POINTER, 1, 1);
    ASSERT_NE(inst, nullptr);
    std::strcpy(inst->name->name2, "S");
    static_cast<void**>(v->data)[1] = inst;
    EXPECT_STREQ(tl_struct_name_at(v, 0, 1), "S");
    EXPECT_STREQ(tl_struct_name_at_lin(v, 1), "S");
    EXPECT_EQ(tl_struct_name_at(v, 0, 0), nullptr);  // empty element
    EXPECT_EQ(tl_struct_name_at(v, 1, 0), nullptr);  // outside
    EXPECT_EQ(tl_struct_name_at_lin(v, 2), nullptr);
    inst->name->name2[0] = 0;
    EXPECT_EQ(tl_struct_name_at_lin(v, 1), nullptr);
    tl_matrix* real = tl_new_real(1);
    EXPECT_EQ(tl_struct_name_at_lin(real, 0), nullptr);
    static_cast<void**>(v->data)[1] = nullptr;  // the heap is cleared value by value
}

}  // namespace
