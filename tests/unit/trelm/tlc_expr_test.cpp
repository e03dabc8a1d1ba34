/*
 * These tests compile short expressions and compare the emitted words, the disassembly, the result
 * type or the printed error with what is expected. The fixture's compile clears the code, loads
 * the text into the lexer, reads the first token and calls tlc_expression, then takes the result
 * type from the top of the type stack. Symbols and literals are kept from one compile to the next
 * within a test, so expected words take slots and pool indexes from the live tables. SetUp and
 * TearDown reset this global state around each test.
 */
#include "trelm/compiler/tlc_expr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "support/output_capture.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_driver.h"
#include "trelm/compiler/tlc_names.h"

namespace {

using words = std::vector<int32_t>;

// The fixture owns the type table and lends it to the compiler through the plain pointer
// tlc_types. TearDown clears that pointer before the table is freed with the fixture.
class TlcExpr : public ::testing::Test {
protected:
    void SetUp() override
    {
        types = tl_types_new();
        tlc_types = types.get();
        tlc_sym_clear();
        tlc_code_clear();
        tlc_literals_clear();
        // The built-in table outlives a single test, so it is set up just once, when it has no
        // rows yet.
        if (!tlc_builtin_rows()) ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        tlc_types = nullptr;
        tlc_sym_clear();
        tlc_code_clear();
        tlc_literals_clear();
    }
    // Compiles text as one expression; the code words it emitted.
    words compile(const char* text, int* silent = nullptr)
    {
        tlc_code_clear();
        tlc_reset(text);
        // tlc_expression starts from the current token, so the first one has to be read
        // beforehand.
        tlc_next_token();
        int s = tlc_expression(TLC_EOL);
        if (silent) *silent = s;
        // This is an index into the type table. It is set after a successful compile only: when
        // tlc_expression throws, result_type keeps the value of the compile before.
        result_type = tlc_type_top();
        return tlc_unit.code;
    }
    // The same, as text.
    std::string listing(const char* text) {
        const words w = compile(text);
        return tl_disasm(w.data(), static_cast<int32_t>(w.size()));
    }
    // The message a failing compile prints, or "compiled".
    std::string failure(const char* text)
    {
        // The two exceptions are told apart in the returned text: an abandoned statement adds its
        // return code after the message, a compile failure gives the message alone.
        output_capture out;
        try {
            compile(text);
        } catch (const tlc_compile_failure&) {
            return out.text();
        } catch (const tlc_statement_failure& f) {
            return out.text() + "statement abandoned, rc " + std::to_string(f.rc);
        }
        return "compiled";
    }
    int32_t slot(const char* name)
    {
        // A name gets its slot when an expression using it is compiled, so slot is called after
        // that; before it the answer is -1.
        for (size_t i = 0; i < tlc_symbols.size(); ++i)
            if (std::strcmp(tlc_symbols[i].name, name) == 0) return static_cast<int32_t>(i);
        return -1;
    }
    // result_type starts at -1, so eltype and orgtype need a successful compile first.
    int eltype() const { return types->entries[result_type].eltype; }
    int orgtype() const { return types->entries[result_type].orgtype; }
    std::unique_ptr<tl_type_table> types;
    int32_t result_type = -1;
};

// Operators split at the lowest precedence, rightmost first, so they are
// left-associative and the code is the postfix form.
TEST_F(TlcExpr, PostfixOrderAndPrecedence)
{
    // The constants 0 and 1 have opcodes of their own, which keeps pool indexes out of these
    // listings. In 1-0-1 the split is at the last minus, so 1-0 is finished before the final 1 is
    // pushed. The row with -x loads slot 0 because x is the first symbol of the test.
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"1-0-1", "push_one push_zero sub push_one sub"},
        {"0+1*1", "push_zero push_one push_one mul add"},
        {"(0+1)*1", "push_zero push_one add push_one mul"},
        {"1,0\\0,1", "push_one push_zero hjoin push_zero push_one hjoin vjoin"},
        {"1<0 & 0==1 | 1", "push_one push_zero lt push_zero push_one eq and push_one or"},
        {"1:+0 :* 1", "push_one push_zero push_one ew_mul ew_add"},
        {"0#1", "push_zero push_one kron"},
        {"1..0::1", "push_one push_zero range_row push_one range_col"},
        {"!0", "push_zero not"},
        {"-(1)", "push_one neg"},
        {"0'", "push_zero transpose"},
        {"1*-x", "push_one load 0 neg mul"},
        {"1:^0", "push_one push_zero ew_pow"},
        {".", "push_missing"},
    };
    for (const auto& c : cases) EXPECT_EQ(listing(c.text), c.code) << c.text;
}

// -2^2 is -(2^2), 2^3^2 is (2^3)^2, and a negative literal goes to the pool.
TEST_F(TlcExpr, PowerAndNegativeLiterals)
{
    words code = compile("-2^2");
    // The size is asserted first, as the checks below index up to word 5: two pushes of two words
    // each, then the power, then the negation.
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code[0], TL_OP_PUSH_REAL);
    EXPECT_EQ(tlc_real_at(code[1]), 2.0);
    EXPECT_EQ(code[4], TL_OP_POW);
    EXPECT_EQ(code[5], TL_OP_NEG);

    EXPECT_EQ(listing("- -1^1"), "push_one push_one pow");  // an even count cancels

    // Both 2s share one pool entry, so the same index is expected at the first and the last push.
    code = compile("2^3^2");
    // (2^3)^2: the last operand is the outer one.
    const std::string two = std::to_string(code[1]), three = std::to_string(code[3]);
    EXPECT_EQ(tl_disasm(code.data(), static_cast<int32_t>(code.size())),
              "push_real " + two + " push_real " + three + " pow push_real " + two + " pow");
    EXPECT_EQ(tlc_real_at(code[1]), 2.0);

    tlc_literals_clear();
    code = compile("-.a");
    EXPECT_EQ(code[0], TL_OP_PUSH_REAL);
    // Negating the extended missing value .a gives the system missing value. The bytes are
    // compared, which also tells one missing value from another.
    double v = tlc_real_at(code[1]);
    EXPECT_EQ(std::memcmp(&v, &MV_SYS, sizeof v), 0);

    // The sign goes into the stored literal, so no separate negation is emitted.
    code = compile("-3i");
    EXPECT_EQ(code[0], TL_OP_PUSH_IMAG);
    EXPECT_EQ(tlc_real_at(code[1]), -3.0);
    EXPECT_EQ(eltype(), TL_T_COMPLEX);
    EXPECT_EQ(orgtype(), TL_O_SCALAR);
}

TEST_F(TlcExpr, LiteralsAndTheirMarks)
{
    words code = compile("\"hi\" + \"there\"");
    // Strings get pool indexes in order of first use, starting at 0 because SetUp cleared the
    // pool.
    EXPECT_EQ(tl_disasm(code.data(), static_cast<int32_t>(code.size())), "push_str 0 push_str 1 add");
    EXPECT_EQ(std::string(tlc_string_at(1)), "there");
    EXPECT_EQ(eltype(), TL_T_STRING);
    int marked = 0;
    // A mark points at the operand and not at the opcode: the pushes are words 0 and 2, their
    // indexes words 1 and 3. Without these marks the indexes could not be found and replaced
    // later.
    for (const auto& m : tlc_unit.marks) marked += m.kind == TLC_MARK_STRING && (m.pos == 1 || m.pos == 3);
    EXPECT_EQ(marked, 2);

    code = compile("2.5 + 2i");
    EXPECT_EQ(code[0], TL_OP_PUSH_REAL);
    // The imaginary part lies in the same pool as the real literals; just the opcode tells them
    // apart.
    EXPECT_EQ(code[2], TL_OP_PUSH_IMAG);
    EXPECT_EQ(tlc_real_at(code[3]), 2.0);
    EXPECT_EQ(eltype(), TL_T_COMPLEX);
}

// The implicit tokens: x[,j] is x[.,j], x[i,] is x[i,.], A'B is A'*B.
TEST_F(TlcExpr, ImplicitTokens)
{
    const std::string code = listing("x[,1]");
    const std::string x = "load " + std::to_string(slot("x"));
    EXPECT_EQ(code, x + " push_missing push_one sub2_get");
    EXPECT_EQ(listing("x[1,]"), x + " push_one push_missing sub2_get");
    // This gives y a symbol, so that its slot can go into the expected text below.
    compile("y=1");
    const std::string y = "load " + std::to_string(slot("y"));
    EXPECT_EQ(listing("x'y"), x + " transpose " + y + " mul");
    EXPECT_EQ(listing("x'(y)"), x + " transpose " + y + " mul");
}

TEST_F(TlcExpr, ConditionalJumpsAndTypes)
{
    // b starts after the jump at word 6; both arms meet at word 8.
    EXPECT_EQ(listing("1 ? 0 : \"a\""), "push_one jf 6 push_zero jmp 8 push_str 0");
    EXPECT_EQ(eltype(), TL_T_TRANSMORPHIC);  // a and b differ
    // With two real scalar arms the common type is kept; it widens to transmorphic above because
    // the arms differ.
    compile("1 ? 2 : 3");
    EXPECT_EQ(eltype(), TL_T_REAL);
    EXPECT_EQ(orgtype(), TL_O_SCALAR);
    // A string cannot be the condition. Only a part of the message is compared here.
    EXPECT_NE(failure("\"s\" ? 1 : 2").find("? ... : ... not allowed"), std::string::npos);
    EXPECT_EQ(failure("1 ? 2 3"), "? :  matching ':' not found\n");
}

// Result types of the operator rules.
TEST_F(TlcExpr, OperatorTypes)
{
    // x has no declared type and counts as transmorphic. The other operand narrows the result as
    // far as the operator permits: x+1 is numeric, x*"a" can only be a string, and x+x stays open.
    // Comparisons give real whatever they compare, and one complex operand makes the arithmetic
    // complex.
    const struct {
        const char* text;
        int eltype;
    } cases[] = {
        {"\"ab\"*3", TL_T_STRING},   {"3*\"ab\"", TL_T_STRING},  {"\"a\",\"b\"", TL_T_STRING},
        {"1,2", TL_T_REAL},          {"1,2i", TL_T_COMPLEX},     {"1,x", TL_T_NUMERIC},
        {"x,x", TL_T_TRANSMORPHIC},  {"x+x", TL_T_TRANSMORPHIC}, {"1+2i", TL_T_COMPLEX},
        {"x+1", TL_T_NUMERIC},       {"1/2", TL_T_REAL},         {"x/1", TL_T_NUMERIC},
        {"1/2i", TL_T_COMPLEX},      {"x*\"a\"", TL_T_STRING},   {"\"a\"==1", TL_T_REAL},
        {"\"a\"<\"b\"", TL_T_REAL},  {"NULL,NULL", TL_T_POINTER}, {"&x", TL_T_POINTER},
        {"*NULL", TL_T_TRANSMORPHIC},
    };
    for (const auto& c : cases) {
        compile(c.text);
        EXPECT_EQ(eltype(), c.eltype) << c.text;
    }
}

TEST_F(TlcExpr, TypeMismatches)
{
    // Ordering, arithmetic, logic and ranges each refuse a string next to a number. A string times
    // a string fails too, although a string times a number is a repetition.
    const char* pairs[] = {"\"ab\"-\"c\"", "\"ab\"*\"c\"", "1 > \"a\"", "\"a\"/1", "\"a\" & 1", "1..\"a\"",
                           "\"a\":+1"};
    for (const char* text : pairs) {
        std::string msg = failure(text);
        EXPECT_NE(msg.find("type mismatch:"), std::string::npos) << text << ": " << msg;
        EXPECT_NE(msg.find("not allowed"), std::string::npos) << text << ": " << msg;
    }
    // The full texts show the order of the parts: the operator form, then the type found, then the
    // type wanted.
    EXPECT_EQ(failure("\"ab\"-\"c\""), "type mismatch:  string scalar - string scalar not allowed\n");
    EXPECT_EQ(failure("-\"a\""), "type mismatch:  - (negation):  string scalar found where numeric expected\n");
    EXPECT_EQ(failure("!\"a\""), "type mismatch:  ! (not):  string scalar found where real expected\n");
    EXPECT_EQ(failure("*1"), "type mismatch:  * (deref.):  real scalar found where pointer expected\n");
    EXPECT_EQ(failure("1,\"a\""), "type mismatch:  ,:  real scalar found where string expected\n");
    EXPECT_EQ(failure("x = 1 == \"a\""), "compiled");  // equality takes any types
}

TEST_F(TlcExpr, CollectingFailures)
{
    // The row with the open bracket differs from the others: the compiler asks for another line,
    // no line source is set, and so the statement is abandoned instead of failing as a compile
    // error.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"(1]", "] found where ) expected\n"},
        {"x)+(1", "too many ')'\n"},
        {"x = (1", "unexpected end of line\nstatement abandoned, rc 0"},
        {"1 2", "invalid expression\n"},
        {"\"a\" x", "invalid expression\n"},
        {"()", "nothing found where subexp expected\n"},
        {"1 + if", "'if' found where almost anything else expected\n"},
        {"x y", "invalid expression\n"},
        {"1 #-1", "invalid expression\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text;

    std::string many = "1";
    // One number and 249 pairs of + and 1 make 1 + 2 * 249 = 499 tokens, which still fit.
    for (int i = 0; i < 249; ++i) many += "+1";  // 499 tokens
    EXPECT_EQ(failure(many.c_str()), "compiled");
    many += "+";  // the 500th
    many += "1";
    EXPECT_EQ(failure(many.c_str()), "too many tokens\n");
}

// The expression ends at the terminator, which is consumed; ";" ends a line.
TEST_F(TlcExpr, TerminatorsAndContinuation)
{
    tlc_code_clear();
    tlc_reset("f(1,(2)) ) 3");
    tlc_next_token();
    // The two inner closing brackets belong to the call and the group. The third has no partner
    // and ends the expression, so the current token afterwards is the 3.
    tlc_expression(')');
    EXPECT_EQ(tlc_lex.code, TLC_NUMBER);
    tlc_reset("1; 2");
    tlc_next_token();
    // The semicolon counts as the end of a line here, leaving the 2 as the current token.
    tlc_expression(TLC_EOL);
    EXPECT_EQ(tlc_lex.code, TLC_NUMBER);

    // A line that ends in an operator or inside brackets goes on.
    struct feed {
        std::vector<std::string> lines{"2 ,", "3)"};
        size_t next = 0;
        // Returns 0 with a line, or 1 when the list is used up. The pointer goes into the stored
        // strings, so lines must not change while the lexer is reading.
        static int read(void* user, const char** line)
        {
            auto* f = static_cast<feed*>(user);
            if (f->next >= f->lines.size()) return 1;
            *line = f->lines[f->next++].c_str();
            return 0;
        }
    } f;
    // tlc_lines is global and is put back after the compile, so later tests do not read from this
    // local feed.
    tlc_line_source saved = tlc_lines;
    tlc_lines = {true, false, feed::read, &f};
    tlc_code_clear();
    tlc_reset("(1 +");
    tlc_next_token();
    tlc_expression(TLC_EOL);
    tlc_lines = saved;
    // The three lines read as (1 + 2 , 3), so the sum is complete before 3 is joined to it. The
    // pool indexes in words 2 and 5 are taken from the code itself.
    EXPECT_EQ(tlc_unit.code, (words{80, 31, tlc_unit.code[2], 32, 31, tlc_unit.code[5], 58}));
}

TEST_F(TlcExpr, AssignmentsAndSilence)
{
    int silent = 0;
    words code = compile("a = b = 3", &silent);
    const int32_t a = slot("a"), b = slot("b");
    // An assignment is silent, and so are a (void) cast and a lone increment; a plain value such
    // as a + 1 is not.
    EXPECT_EQ(silent, 1);
    // The value is pushed once and stored into b, then into a, so the first store has to leave it
    // on the stack.
    EXPECT_EQ(code, (words{31, code[1], 5, b, 5, a}));
    EXPECT_TRUE(tlc_symbols[a].assigned && tlc_symbols[b].assigned);
    compile("a + 1", &silent);
    EXPECT_EQ(silent, 0);
    compile("(void) a + 1", &silent);
    EXPECT_EQ(silent, 1);

    code = compile("a[1,2] = 0");
    // The right-hand side comes first, then the subscripts, and the store with its slot last.
    EXPECT_EQ(code, (words{79, 80, 31, code[3], 92, a}));
    // One subscript, two subscripts and the range form each have a store opcode of their own.
    EXPECT_EQ(compile("a[1] = 0"), (words{79, 80, 94, a}));
    EXPECT_EQ(compile("a[|1|] = 0"), (words{79, 80, 24, a}));
    // In brackets a is no longer a plain variable: it is loaded first, and the store works on what
    // was loaded, without naming a slot.
    EXPECT_EQ(compile("(a)[1] = 0"), (words{79, 7, a, 80, 115}));
    compile("p = &a");
    const int32_t p = slot("p");
    // The value is pushed ahead of the pointer, which is loaded and followed through before the
    // store.
    EXPECT_EQ(compile("*p = 0"), (words{79, 7, p, 112, 118}));

    // Only variables, their elements and things reached through a pointer or member can be stored
    // to. An element needs one or two numeric subscripts: none, three or a string are refused.
    const struct {
        const char* text;
        const char* message;
    } errors[] = {
        {"1 = 2", "invalid lval\n"},
        {"a[] = 1", "invalid [ ] list subscript\n"},
        {"a[1,2,3] = 1", "invalid [ ] list subscript\n"},
        {"f(a) = 1", "invalid lval\n"},
        {"a[\"s\"] = 1", "type mismatch:  [] (subscripts):  string scalar found where real expected\n"},
    };
    for (const auto& e : errors) EXPECT_EQ(failure(e.text), e.message) << e.text;
}

TEST_F(TlcExpr, AssignmentCheck)
{
    // The types are made directly in the table that tlc_types points to, so the check can be
    // called without compiling an expression.
    const int32_t real = tl_type_add_simple(types.get(), TL_T_REAL, TL_O_SCALAR, 0);
    const int32_t cplx = tl_type_add_simple(types.get(), TL_T_COMPLEX, TL_O_SCALAR, 0);
    const int32_t str = tl_type_add_simple(types.get(), TL_T_STRING, TL_O_SCALAR, 0);
    const int32_t trans = tl_type_add_simple(types.get(), TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    const int32_t ptr = tl_type_pointer_default(types.get(), TL_O_SCALAR, 0);
    const int32_t sa = tl_type_add_struct(types.get(), "A", TL_O_SCALAR, 0);
    const int32_t sb = tl_type_add_struct(types.get(), "B", TL_O_SCALAR, 0);
    // A transmorphic type on either side passes, as the real type is not known yet. A complex
    // target takes a real value but not the reverse, and structs have to be the same one: A does
    // not accept B.
    const struct {
        int32_t target, value;
        bool ok;
    } cases[] = {
        {real, trans, true}, {real, cplx, false}, {cplx, real, true}, {trans, str, true}, {trans, ptr, true},
        {str, real, false},  {ptr, real, false},  {sa, sa, true},     {sa, sb, false},    {trans, sa, true},
    };
    for (const auto& c : cases) {
        // The capture in the loop keeps the messages of refused pairs out of the test output; one
        // message is compared in full after the loop.
        output_capture out;
        bool ok = true;
        try {
            tlc_assign_check(c.target, c.value);
        } catch (const tlc_compile_failure&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << tlc_type_name(c.target) << " = " << tlc_type_name(c.value);
    }
    output_capture out;
    EXPECT_THROW(tlc_assign_check(real, cplx), tlc_compile_failure);
    EXPECT_EQ(out.text(), "type mismatch:  real scalar = complex scalar not allowed\n");
}

TEST_F(TlcExpr, CallsAndBuiltins)
{
    words code = compile("abs(1)");
    // The argument comes first, and the last word of the call is the number of arguments.
    EXPECT_EQ(code, (words{80, 55, 12, 1}));
    EXPECT_EQ(eltype(), TL_T_REAL);
    compile("rows(1)");
    EXPECT_EQ(orgtype(), TL_O_SCALAR);
    // The argument count of a built-in is checked while compiling. The function f below compiles
    // with two arguments and with none, its count being just stored in the call.
    EXPECT_EQ(failure("abs(1,2)"), "wrong number of arguments for abs()\n");
    EXPECT_EQ(failure("abs()"), "wrong number of arguments for abs()\n");

    code = compile("f(1, (2,3))");
    const int32_t f = slot("f");
    ASSERT_GE(f, 0);
    EXPECT_EQ(tlc_symbols[f].kind, TLC_K_FUNCTION);
    // The inner brackets make 2,3 a single joined argument, so the call ends with a count of 2 and
    // not 3.
    EXPECT_EQ(code, (words{80, 31, code[2], 31, code[4], 58, 25, f, 2}));
    EXPECT_EQ(compile("f()"), (words{25, f, 0}));
    code = compile("f(@g())");
    // @g() pushes a reference to g without calling it, and that reference is the one argument of
    // f.
    EXPECT_EQ(code, (words{57, slot("g"), 25, f, 1}));
    // A built-in can be called but not referred to, whether it is written with @ or with &.
    EXPECT_EQ(failure("f(@abs())"), "abs() built-in, may not evaluate address\n");
    EXPECT_EQ(failure("f(@g)"), "invalid &fcn()\n");
    EXPECT_EQ(failure("&abs()"), "abs() built-in, may not evaluate address\n");
    EXPECT_EQ(failure("f(1).y"), "illegal arglist\n");

    // Subscripts and the transpose split off before the call.
    code = compile("f(1)[1]");
    EXPECT_EQ(code, (words{80, 25, f, 1, 80, 93}));
    EXPECT_EQ(compile("f(1)'"), (words{80, 25, f, 1, 72}));

    // (a)(b) calls through the pointer a.
    compile("a = b = 1");
    const int32_t a = slot("a"), b = slot("b");
    // The argument b is pushed before the pointer a, so the pointer is on top when the call is
    // reached.
    EXPECT_EQ(compile("(a)(b)"), (words{7, b, 7, a, 119, 1}));
    code = compile("&f()");
    // The address of a function starts from the reference by name that tlc_emit_fnref writes, and
    // the address opcode follows the whole instruction.
    EXPECT_EQ(code[0], TL_OP_PUSH_FUNC);
    EXPECT_EQ(code.back(), TL_OP_ADDR);
}

TEST_F(TlcExpr, IncrementsArePostponed)
{
    int silent = 0;
    words code = compile("x++", &silent);
    const int32_t x = slot("x");
    EXPECT_EQ(silent, 1);
    // x is loaded before it is increased, so the value of x++ is the old one.
    EXPECT_EQ(code, (words{7, x, 8, x}));
    compile("y = 0");
    const int32_t y = slot("y");
    // The decrement waits until the whole expression is done: y receives the old x, and x changes
    // after that store.
    EXPECT_EQ(compile("y = x--"), (words{7, x, 5, y, 9, x}));
    // The prefix form is not postponed; x changes first and is loaded afterwards.
    EXPECT_EQ(compile("++x"), (words{8, x, 7, x}));
    // An element is a copy: the old value is kept as the result, and the
    // element read again, increased and stored back through its subscript.
    EXPECT_EQ(compile("x[1]++"), (words{7, x, 80, 93, 7, x, 80, 93, 150, 80, 94, x, 2}));
    // The prefix form reads the element once, since the changed value is itself the result and no
    // old copy has to be kept.
    EXPECT_EQ(compile("--x[1]"), (words{7, x, 80, 93, 151, 80, 94, x}));

    std::string nine = "x++";
    // Together with the first x++ these eight make nine pending increments, more than one
    // expression may hold.
    for (int i = 0; i < 8; ++i) nine += " + x++";
    EXPECT_EQ(failure(nine.c_str()), "too many postponed ++ or --\n");
    // The operand has to be something that can be stored back to; a sum or the result of a call is
    // not.
    EXPECT_EQ(failure("(x+1)++"), "invalid use of ++ or --\n");
    EXPECT_EQ(failure("f(x)++"), "invalid use of ++ or --\n");
    // With this flag set the lexer treats this as a name, so the refusal comes from the assignment
    // and not from the keyword. The flag is global and is cleared again below.
    tlc_this_is_name = true;
    EXPECT_EQ(failure("this = 1"), "may not change this\n");
    tlc_this_is_name = false;
}

TEST_F(TlcExpr, PrimariesAndCasts)
{
    EXPECT_EQ(compile("NULL"), (words{114}));
    EXPECT_EQ(eltype(), TL_T_POINTER);
    EXPECT_EQ(compile("VOID"), (words{42}));
    EXPECT_EQ(orgtype(), TL_O_VOID);
    words code = compile("(pointer) x");
    // The type of x is open, so the cast is accepted and adds a word after the load. The literal 1
    // is known to be real and is refused while compiling.
    EXPECT_EQ(code, (words{7, slot("x"), 154}));
    EXPECT_EQ(eltype(), TL_T_POINTER);
    EXPECT_NE(failure("(pointer) 1").find("pointer or struct expected"), std::string::npos);
    EXPECT_EQ(failure("(class K) 1"), "may not cast real scalar to class\n");
    EXPECT_EQ(failure("super"), "super:  invalid\n");
    EXPECT_EQ(failure("NULL[1]"), "invalid expression\n");
    EXPECT_EQ(failure("VOID'"), "compiled");
    EXPECT_EQ(failure("x.y"), "type mismatch:  exp.exp:  transmorphic matrix found where struct expected\n");
    // Long messages are wrapped at a blank. Up to "pointer" this line has 74 characters and "
    // expected" would make it 83, while the 76 characters of the range message below stay on one
    // line.
    EXPECT_EQ(failure("x->y"), "type mismatch:  -> (pointing to):  transmorphic matrix found where pointer\nexpected\n");
    EXPECT_EQ(failure("x[1,2,3]"), "invalid [ ] list subscript\n");
    EXPECT_EQ(failure("x[|\"a\"|]"),
              "type mismatch:  [| |] (subscripts):  string scalar found where real expected\n");
    // The range form pushes its subscript like a normal one and differs in the opcode that reads
    // the element.
    EXPECT_EQ(compile("x[|1|]"), (words{7, slot("x"), 80, 22}));
}

// s.a and p->a resolve the member against the compiled struct definition.
TEST_F(TlcExpr, StructMembers)
{
    struct feed {
        // The feed supplies the rest of the definition after its opening line. The second member
        // points to the struct being defined, which is what lets the chains below run through next
        // repeatedly.
        std::vector<std::string> lines{"real scalar a", "pointer(struct S scalar) scalar next", "}"};
        size_t next = 0;
        static int read(void* user, const char** line)
        {
            auto* f = static_cast<feed*>(user);
            if (f->next >= f->lines.size()) return 1;
            *line = f->lines[f->next++].c_str();
            return 0;
        }
    } f;
    tlc_line_source saved = tlc_lines;
    tlc_lines = {true, false, feed::read, &f};
    tlc_reset("struct S {");
    // The definition has to be compiled before any member is used, because names such as next are
    // looked up in it. The assertion stops the test if that did not work.
    ASSERT_EQ(tlc_compile_unit(), 0);
    tlc_lines = saved;
    // The expressions below need the fixture's table as the current one and a symbol table that
    // starts empty.
    tlc_types = types.get();
    tlc_sym_clear();

    // No declaration is compiled for s, so its symbol and its struct type are entered by hand; the
    // type names the definition S.
    const int32_t s = tlc_sym_add("s", TLC_K_VARIABLE, TLC_S_LOCAL);
    tlc_symbols[s].type = tl_type_add_struct(types.get(), "S", TL_O_SCALAR, 0);
    // Members are numbered from 0 in order of declaration, so a is 0 and next is 1.
    EXPECT_EQ(compile("s.next"), (words{7, s, 140, 1}));
    EXPECT_EQ(eltype(), TL_T_POINTER);
    // Each arrow adds one step through the pointer, 112, between the two member accesses; the dot
    // adds none.
    EXPECT_EQ(compile("s.next->next->a"), (words{7, s, 140, 1, 112, 140, 1, 112, 140, 0}));
    EXPECT_EQ(eltype(), TL_T_REAL);
    // A member keeps its declared type, so an assignment to it is checked like one to a declared
    // variable.
    EXPECT_EQ(failure("s.a = 2i"), "type mismatch:  real scalar = complex scalar not allowed\n");
    // The value is pushed first, then the path to the member, and the store comes last with the
    // same closing word as *p = 0. With a subscript it closes like (a)[1] = 0.
    EXPECT_EQ(compile("s.a = 1"), (words{80, 7, s, 140, 0, 118}));
    EXPECT_EQ(compile("s.next->a[1] = 1"), (words{80, 7, s, 140, 1, 112, 140, 0, 80, 115}));
    EXPECT_EQ(failure("s.z"), "z not found -- struct S contains no such member\n");
    EXPECT_EQ(failure("s.a.b"), "type mismatch:  exp.exp:  real scalar found where struct expected\n");

    // The compiled definition is kept outside the fixture and TearDown does not remove it, so it
    // is destroyed here.
    tl_fn_destroy(tl_fn_find(nullptr, "S", nullptr));
}

}  // namespace
