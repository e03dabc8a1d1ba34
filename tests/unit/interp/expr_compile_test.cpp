// The expression compiler: the code words and pools it emits, precedence,
// its limits and errors, and name resolution against a small dataset.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_compiler.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/syntax.h"
#include "support/output_capture.h"
#include "support/setting_guard.h"

namespace {


// A current dataset with the variables
//   1 x (double)  2 y (float)  3 s (str10)  4 x1e  5 abc  6 abd  7 longname  8 t (strL)
// visible to the command, and three observations: x = 1, 2, 3 and x1e = 5.
class ExprCompileTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        expr_forget_kept();
        ASSERT_TRUE(start_current(false));
        const struct {
            uint16_t type;
            const char* name;
        } vars[] = {{ST_DOUBLE, "x"}, {ST_FLOAT, "y"},   {10, "s"},          {ST_DOUBLE, "x1e"},
                    {ST_DOUBLE, "abc"}, {ST_DOUBLE, "abd"}, {ST_DOUBLE, "longname"}, {ST_STRL, "t"}};
        for (const auto& v : vars) ASSERT_EQ(ds_add_var(ds.get(), v.type, v.name, "%9.0g"), 0) << v.name;
        ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
        for (uint32_t o = 1; o <= 3; ++o) {
            ds_set_num(ds.get(), 1, o, o);
            ds_set_num(ds.get(), 4, o, 5);
        }
        cmd_var_mark = static_cast<int32_t>(ds_K);
        prog = std::make_unique<expr_prog>();
        // The code a function compiles to is checked whether or not this
        // build has its kernel yet: every opcode gets a stand-in handler.
        for (int op = 1; op <= EXPR_MAX_OPCODE; ++op) {
            if (expr_opcode_runs(op)) continue;
            if (unary(op) ? expr_set_unary_kernel(op, stand_in_kernel) == 0 : expr_set_handler(op, stand_in) == 0)
                stood_in.push_back(op);
        }
    }
    void TearDown() override
    {
        for (int op : stood_in) {
            if (unary(op)) expr_set_unary_kernel(op, nullptr);
            else expr_set_handler(op, nullptr);
        }
        stood_in.clear();
        expr_refs_free(prog->var_refs);
        prog->var_refs = nullptr;
        expr_prog_clear(prog.get());
        cmd_var_mark = 0;
        DataTest::TearDown();
    }

    // Compiles text as the first expression of a line; the return code.
    int32_t compile(const char* text, int type = 3, const char* names = nullptr, int32_t count = 0)
    {
        capture.clear();
        tok_init(&cur, text);
        return expr_compile(&cur, prog.get(), type, 0, 0, names, count);
    }
    // The code as the disassembler shows it ("var 1 num 0 add").
    std::string code() const { return expr_disasm(prog.get()); }
    std::string printed() { return flat(capture.text()); }

    static bool unary(int op) { return op >= OP_UNARY_FIRST && op <= OP_UNARY_LAST; }
    static int32_t stand_in(expr_machine*) { return 0; }
    static double stand_in_kernel(double) { return 0; }

    output_capture capture;
    tok_cursor cur;
    std::unique_ptr<expr_prog> prog;
    std::vector<int> stood_in;
};

struct code_case {
    const char* text;
    const char* code;
};

TEST_F(ExprCompileTest, EmitsPostfixCode)
{
    const code_case cases[] = {
        {"1+2", "num 0 num 1 add"},
        {"x*2", "var 1 num 0 mul"},
        {"  x  +  y ", "var 1 var 2 add"},
        {"x==1", "var 1 num 0 eq"},
        {"x!=1", "var 1 num 0 ne"},
        {"x~=1", "var 1 num 0 ne"},
        {"x>=1", "var 1 num 0 ge"},
        {"x<=1", "var 1 num 0 le"},
        {"!x", "var 1 not"},
        {"~x", "var 1 not"},
        {"x|y&1", "var 1 var 2 num 0 and or"},
        {"(x+1)*2", "var 1 num 0 add num 1 mul"},
        {"((x))", "var 1"},
        {"x[2]", "num 0 varsub 1"},
        {"s[x]", "var 1 svarsub 3"},
        {"s", "svar 3"},
        {"t", "svar 8"},
        {"_n", "obsno"},
        {"_N", "nobs"},
        {"_cons", "cons"},
        {"_rc", "rc"},
        {"\"a\"+\"b\"", "text 0 text 1 scat"},
        {"`\"a\"b\"'", "text 0"},
        {"\"a\"*2", "text 0 num 0 srep"},
        {"2*\"a\"", "num 0 text 0 srep"},
        {"s<\"b\"", "svar 3 text 0 slt"},
        {".a", "num 0"},
        // Function arguments are compiled last to first.
        {"abs(-1)", "num 0 neg abs"},
        {"mod(x,2)", "num 0 var 1 mod"},
        {"max(1,2,3)", "num 0 num 1 num 2 max 3"},
        {"round(x)", "var 1 round 1"},
        {"string(x)", "var 1 string 1"},
        {"substr(s,1,2)", "num 0 num 1 svar 3 substr"},
        {"length(s)", "svar 3 length"},
        {"cond(x,1,2)", "num 0 num 1 var 1 cond_num 3"},
        {"cond(x,\"a\",\"b\")", "text 0 text 1 var 1 cond_str 3"},
        {"inlist(x,1,2)", "num 0 num 1 var 1 inlist_num 3"},
        {"inrange(s,\"a\",\"b\")", "text 0 text 1 svar 3 inrange_str"},
        {"missing(x,s,1)", "num 0 svar 3 var 1 missbegin missnum missstr missnum missend"},
        {"sum(x)+sum(x)", "var 1 sum 1 var 1 sum 2 add"},
        {"runiform()", "runiform_0"},
        {"runiform(0,1)", "num 0 num 1 runiform_2"},
        {"rnormal()", "rnormal_0"},
        {"normalden(x,0,1)", "num 0 num 1 var 1 normalden_3"},
        {"invt(5,.05)", "num 0 num 1 invt"},
        {"uniform()", "runiform_0"},
    };
    for (const code_case& c : cases) {
        ASSERT_EQ(compile(c.text), 0) << c.text << ": " << printed();
        EXPECT_EQ(code(), c.code) << c.text;
    }
}

// Operand words are shown after their opcode, an interaction's by its own
// counts, and a word no opcode has as ?word.
TEST(ExprDisasm, ReadsOperandsByOpcode)
{
    expr_prog p;
    const int16_t code[] = {OP_NUM, 0, OP_FVINTER, 7, 1, 11, 12, 13, 14, 15, 1, 21, 22, 23, OP_MAX, 2, OP_ADD, 0, 999};
    for (int16_t w : code) p.code[++p.code_last] = w;
    EXPECT_EQ(expr_disasm(&p), "num 0 fvinter 7 1 11 12 13 14 15 1 21 22 23 max 2 add ?0 ?999");
}

TEST_F(ExprCompileTest, PrecedenceAndAssociativity)
{
    const code_case cases[] = {
        // (2^3)^2: power splits at its last occurrence.
        {"2^3^2", "num 0 num 1 pow num 0 pow"},
        // -(2^2) from version 5.
        {"-2^2", "num 0 num 0 pow neg"},
        {"1<2>3", "num 0 num 1 num 2 gt lt"},
        {"1<2==3<4", "num 0 num 1 lt num 2 num 3 lt eq"},
        {"1-2-3", "num 0 num 1 sub num 2 sub"},
        {"1*2/3", "num 0 num 1 num 2 div mul"},
        {"1+2-3", "num 0 num 1 num 2 sub add"},
        {"1+2*3", "num 0 num 1 num 2 mul add"},
        // Signs belong to the operand or the number.
        {"x>-1", "var 1 num 0 neg gt"},
        {"2*-3", "num 0 num 1 neg mul"},
        {"x^-1", "var 1 num 0 neg pow"},
        {"1e-5+x", "num 0 var 1 add"},
        {"1.0x-1+x", "num 0 var 1 add"},
        {"x--1", "var 1 num 0 neg sub"},
        // x1e is a variable, so x1e-5 is x1e minus 5; 1e5 is a number.
        {"x1e-5", "var 4 num 0 sub"},
        {"x1e", "var 4"},
        {"1e5", "num 0"},
    };
    for (const code_case& c : cases) {
        ASSERT_EQ(compile(c.text), 0) << c.text << ": " << printed();
        EXPECT_EQ(code(), c.code) << c.text;
    }
    setting_guard<int16_t> v4(set_version, 400);
    ASSERT_EQ(compile("-2^2"), 0);
    EXPECT_EQ(code(), "num 0 neg num 0 pow") << "(-2)^2 below version 5";
}

TEST_F(ExprCompileTest, LiteralsArePooled)
{
    // The program kept for 1+2 (one slot per number) must not serve 1+1,
    // nor 1e5+1 that of 1e5+100000, whose numbers share a slot.
    const struct {
        const char* text;
        int32_t slots;
    } kept_cases[] = {{"1+2", 2}, {"1+1", 1}, {"1e5+1", 2}, {"1e5+100000", 1}};
    for (const auto& c : kept_cases) {
        ASSERT_EQ(compile(c.text), 0) << c.text;
        EXPECT_EQ(prog->num_count, c.slots) << c.text;
    }
    ASSERT_EQ(compile("1+1"), 0);
    EXPECT_EQ(prog->num_count, 1);
    ASSERT_EQ(compile("\"ab\"+\"ab\"+\"c\""), 0);
    EXPECT_EQ(prog->str_count, 2);
    EXPECT_EQ(code(), "text 0 text 0 scat text 1 scat");
    // A new compilation empties the pools first.
    ASSERT_EQ(compile("7"), 0);
    EXPECT_EQ(prog->num_count, 1);
    EXPECT_EQ(prog->str_count, 0);
    EXPECT_EQ(prog->num_pool[0], 7);
}

TEST_F(ExprCompileTest, PoolLimits)
{
    expr_cs.prog = prog.get();
    for (int i = 0; i < EXPR_MAX_NUMS; ++i) ASSERT_EQ(expr_add_number(prog.get(), i), i);
    EXPECT_EQ(expr_add_number(prog.get(), 5), 5) << "an equal value reuses its slot";
    capture.clear();
    try {
        expr_add_number(prog.get(), -1);
        ADD_FAILURE() << "a 301st literal was taken";
    } catch (const expr_compile_error& e) {
        EXPECT_EQ(e.rc, 130);
    }
    EXPECT_EQ(printed(), "too many numeric literals ");

    for (int i = 0; i < EXPR_MAX_STRS; ++i) ASSERT_EQ(expr_add_string(prog.get(), std::to_string(i).c_str()), i);
    capture.clear();
    try {
        expr_add_string(prog.get(), "one more");
        ADD_FAILURE() << "a 257th string literal was taken";
    } catch (const expr_compile_error& e) {
        EXPECT_EQ(e.rc, 130);
    }
    EXPECT_EQ(printed(), "too many string literals ");
    try {
        expr_add_string(prog.get(), nullptr);
        ADD_FAILURE();
    } catch (const expr_compile_error& e) {
        EXPECT_EQ(e.rc, 9567);
    }
}

TEST_F(ExprCompileTest, LongStringLiteralsKeepTheirHolder)
{
    expr_cs.prog = prog.get();
    const std::string long_text(3000, 'z');
    // A long value held elsewhere stays held and alive after clearing.
    strl_gso* held = strl_gso_new(STRL_TEXT, static_cast<int64_t>(long_text.size()) + 1, long_text.c_str());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->type, STRL_POOLED);
    held->flags |= 0x80;
    EXPECT_EQ(expr_add_string_value(prog.get(), held), 0);
    // One the program holds alone is released by the clearing.
    EXPECT_EQ(expr_add_string(prog.get(), (long_text + "y").c_str()), 1);
    EXPECT_EQ(prog->str_pool[1]->flags & 0x80, 0x80);
    expr_prog_clear(prog.get());
    EXPECT_EQ(held->flags & 0x80, 0x80);
    EXPECT_EQ(strl_gso_bytes(held)[0], 'z');
    held->flags &= static_cast<uint8_t>(~0x80);
    strl_gso_free(held);
}

TEST_F(ExprCompileTest, CodeAndSumLimits)
{
    std::string sum = "x";
    for (int i = 1; i < 67; ++i) sum += "+x";  // 67 loads and 66 additions: 200 words
    ASSERT_EQ(compile(sum.c_str()), 0) << printed();
    EXPECT_EQ(prog->code_last + 1, 200);
    EXPECT_EQ(compile(("-" + sum).c_str()), 130);
    EXPECT_EQ(printed(), "expression too long ");
    EXPECT_EQ(prog->code_last, -1) << "a failed compilation leaves the program empty";

    ASSERT_EQ(compile("sum(x)+sum(x)+sum(x)+sum(x)+sum(x)"), 0);
    EXPECT_EQ(prog->sum_top, 4);
    EXPECT_EQ(compile("sum(x)+sum(x)+sum(x)+sum(x)+sum(x)+sum(x)"), 130);
    EXPECT_EQ(printed(), "too many sum() functions ");
}

// Nesting within the count can still be too deep for a small stack (a
// sanitizer build's frames are large): on a thread with 128 KB of stack,
// calls nested 150 deep are refused as too long instead of overflowing it,
// and the same text compiles on the main thread's larger stack.
TEST_F(ExprCompileTest, NestingStopsBeforeTheStackRunsOut)
{
    std::string nested = "x";
    for (int i = 0; i < 150; ++i) nested = "abs(" + nested + ")";
    struct job {
        std::function<int32_t()> run;
        int32_t rc;
    } j{[&] { return compile(nested.c_str()); }, -1};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 128 << 10), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto* jp = static_cast<job*>(p);
                      jp->rc = jp->run();
                      return nullptr;
                  },
                  &j),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(j.rc, 130);
    EXPECT_EQ(printed(), "expression too long ");
    EXPECT_EQ(compile(nested.c_str()), 0) << printed();
}

// The messages and codes a user sees are in tests/scripts/interp/expressions.do;
// here, that every kind of failure, early or late in a compilation, leaves
// the program with no code and its pools empty.
TEST_F(ExprCompileTest, AFailedCompilationLeavesNothingBehind)
{
    const struct {
        const char* text;
        int32_t rc;
    } cases[] = {
        {"foo(1)", 133},
        {"ty(2000)", 133},
        {"max(1)", 198},
        {"max(1,)", 198},
        {"mod(1)", 198},
        {"abs()", 198},
        {"runiform(1)", 198},
        {"maxdouble(1)", 198},
        {"abs(\"a\")", 109},
        {"\"a\"-\"b\"", 109},
        {"1+\"a\"", 109},
        {"-\"a\"", 109},
        {"cond(x,1,\"b\")", 109},
        {"(1", 132},
        {"abs(1", 132},
        {"1)", 132},
        {"x]", 132},
        {"\"abc", 132},
        {"1+", 198},
        {"", 198},
        {"()", 198},
        {"c(nosuch)", 133},
        {"nosuch", 111},
        {"nosuch[1]", 111},
        {"a", 111},
        {"2x", 198},
        {"missing(missing(x))", 198},
        {"_n[1]", 198},
        {"e(b)", 509},
        {"_b[x]", 111},
        {"[eq]_b[x]", 303},
        {"L.x", 111},
        {"i.x", 111},
        {"d(31feb2000)", 198},
        {"tc(10:61)", 198},
        {"tin(1,2)", 101},
        {"r(1x)", 198},
    };
    for (const auto& c : cases) {
        prog->code_last = 3;
        EXPECT_EQ(compile(c.text), c.rc) << c.text;
        EXPECT_EQ(prog->code_last, -1) << c.text << ": the code is emptied";
        EXPECT_EQ(prog->num_count + prog->str_count, 0) << c.text << ": the pools are emptied";
    }
}

TEST_F(ExprCompileTest, RequestedTypeIsChecked)
{
    EXPECT_EQ(compile("x", 1), 109);
    EXPECT_EQ(printed(), "type mismatch ");
    EXPECT_EQ(compile("s", 0), 109);
    EXPECT_EQ(compile("s", 1), 0);
    EXPECT_EQ(prog->result_kind, EXPR_STRING);
    EXPECT_EQ(compile("s+\"a\"", 3), 0);
    EXPECT_EQ(prog->result_kind, EXPR_STRING);
    EXPECT_EQ(compile("x", 3), 0);
    EXPECT_EQ(prog->result_kind, EXPR_NUMERIC);
}

TEST_F(ExprCompileTest, VersionedFunctionNames)
{
    const struct {
        int16_t version;
        const char* text;
        int32_t rc;
        const char* opcode;  // the last opcode on success
    } cases[] = {
        {600, "invchi(2,.5)", 0, "invchi"},
        {700, "invchi(2,.5)", 133, nullptr},
        {600, "invt(5,.05)", 0, "invt"},
        {900, "normd(0)", 0, "normalden"},
        {1000, "normd(0)", 133, nullptr},
        {1400, "normalden(0)", 0, "normalden"},
        {900, "date(\"1jan2000\",\"DMY\")", 0, "olddate"},
        {1000, "date(\"1jan2000\",\"DMY\")", 0, "date_2"},
        {900, "daily(\"1jan2000\",\"DMY\",2020)", 0, "olddate_topyear"},
        {1000, "Binomial(1,2,.5)", 0, "binomialtail"},
        {1100, "Binomial(1,2,.5)", 133, nullptr},
    };
    for (const auto& c : cases) {
        setting_guard<int16_t> v(set_version, c.version);
        EXPECT_EQ(compile(c.text), c.rc) << c.text << " at " << c.version;
        if (c.rc == 0) {
            EXPECT_STREQ(expr_opcode_name(prog->code[prog->code_last]), c.opcode) << c.text << " at " << c.version;
        }
    }
}

TEST_F(ExprCompileTest, FoldedValues)
{
    ASSERT_EQ(res_r_post_scalar("N", RES_ORDINARY, 42), 0);
    ASSERT_EQ(res_r_post_macro("cmd", "regress", RES_ORDINARY), 0);
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"r(N)", 42},      {"r(nosuch)", MV_SYS}, {"e(sample)", 0},          {"c(version)", 14.2},
        {"byteorder()", 2}, {"maxlong()", 2147483620},
        {"_pi", M_PI},     {"_caller()", 14.2},   {"epsdouble()", 0x1p-52},  {"has_eprop(b)", 0},
    };
    for (const auto& c : numbers) {
        ASSERT_EQ(compile(c.text), 0) << c.text << ": " << printed();
        ASSERT_EQ(code(), "num 0") << c.text;
        EXPECT_EQ(prog->num_pool[0], c.value) << c.text;
    }
    ASSERT_EQ(compile("r(cmd)"), 0);
    ASSERT_EQ(code(), "text 0");
    EXPECT_STREQ(reinterpret_cast<const char*>(prog->str_pool[0]) + 1, "regress");
    ASSERT_EQ(compile("c(dirsep)"), 0);
    EXPECT_EQ(prog->result_kind, EXPR_STRING);
    res_r_clear();
}

TEST_F(ExprCompileTest, ValueLabelDereferenceWithoutASet)
{
    ASSERT_EQ(compile("\"male\":sexlbl"), 0);
    EXPECT_EQ(code(), "num 0");
    EXPECT_EQ(prog->num_pool[0], MV_SYS);
    EXPECT_EQ(printed(), "(value label dereference \"male\":sexlbl not found) ");
}

TEST_F(ExprCompileTest, NamesResolveToVariablesFirst)
{
    EXPECT_EQ(compile("longname"), 0);
    EXPECT_EQ(code(), "var 7");
    EXPECT_EQ(compile("lon"), 0) << "a unique abbreviation";
    EXPECT_EQ(code(), "var 7");
    EXPECT_EQ(compile("abc"), 0) << "an exact name is not ambiguous";
    EXPECT_EQ(code(), "var 5");
    {
        setting_guard<uint8_t> off(set_varabbrev, 0);
        EXPECT_EQ(compile("lon"), 111);
        EXPECT_EQ(printed(), "lon not found ");
    }

    // A scalar is found only when no variable has the name.
    const double five = 5;
    void* sx = obj_new_copy("x", OBJ_SCALAR, 0, &five, sizeof five);
    void* sv = obj_new_copy("sv", OBJ_SCALAR, 0, &five, sizeof five);
    const char short_text[] = "\0hi";
    void* st = obj_new_copy("st", OBJ_SCALAR, 4, short_text, sizeof short_text);
    EXPECT_EQ(compile("x"), 0);
    EXPECT_EQ(code(), "var 1");
    EXPECT_EQ(compile("sv"), 0);
    EXPECT_EQ(code(), "num 0");
    EXPECT_EQ(prog->num_pool[0], 5);
    EXPECT_EQ(compile("scalar(x)"), 0) << "scalar() takes names as scalars";
    EXPECT_EQ(code(), "num 0");
    EXPECT_EQ(compile("st"), 0);
    EXPECT_EQ(code(), "text 0");
    EXPECT_EQ(prog->result_kind, EXPR_STRING);
    obj_free(sx);
    obj_free(sv);
    obj_free(st);
}

// A compilation that may be kept loads each numeric scalar from a pool slot
// of its own, which no literal shares even when it holds the same number:
// compiled again after the scalar changed, the same text reuses the program
// with the new value in the slot. A variable of the name comes first as
// ever, a string scalar is folded as always, and a zero of the other sign
// than a literal zero is folded too, as a compilation with the value in
// place gives it.
TEST_F(ExprCompileTest, ScalarsInSlotsOfTheirOwn)
{
    const double five = 5;
    void* sx = obj_new_copy("x", OBJ_SCALAR, 0, &five, sizeof five);
    void* sv = obj_new_copy("sv", OBJ_SCALAR, 0, &five, sizeof five);
    const char short_text[] = "\0hi";
    void* st = obj_new_copy("st", OBJ_SCALAR, 4, short_text, sizeof short_text);
    ASSERT_EQ(compile("sv+5*sv"), 0) << printed();
    EXPECT_EQ(code(), "num 0 num 1 num 2 mul add");
    EXPECT_EQ(prog->num_pool[0], 5);
    EXPECT_EQ(prog->num_pool[2], 5);
    EXPECT_EQ(expr_eval_num(nullptr, prog.get(), 1), 30);
    const double seven = 7;
    memcpy(sv, &seven, sizeof seven);
    const uint64_t found = expr_tally.found, compiled = expr_tally.compiled;
    ASSERT_EQ(compile("sv + 5 * sv"), 0);
    EXPECT_EQ(expr_tally.found, found + 1) << "the kept program serves the new value";
    EXPECT_EQ(expr_tally.compiled, compiled);
    EXPECT_EQ(code(), "num 0 num 1 num 2 mul add");
    EXPECT_EQ(expr_eval_num(nullptr, prog.get(), 1), 42);
    ASSERT_EQ(compile("x+sv"), 0);
    EXPECT_EQ(code(), "var 1 num 0 add");
    ASSERT_EQ(compile("st"), 0);
    EXPECT_EQ(code(), "text 0");
    EXPECT_EQ(prog->result_kind, EXPR_STRING);
    const double minus_zero = -0.0;
    memcpy(sv, &minus_zero, sizeof minus_zero);
    ASSERT_EQ(compile("sv-0"), 0);
    EXPECT_EQ(code(), "num 0 num 0 sub");
    EXPECT_TRUE(std::signbit(prog->num_pool[0]));
    obj_free(sx);
    obj_free(sv);
    obj_free(st);
}

// A loop's held program, run again pass after pass, takes each new value of
// its scalar; a zero of the other sign than its literal zero is refused as
// a first finding refuses it, and a scalar the store has freed and made
// again is found anew by its name.
TEST_F(ExprCompileTest, HeldProgramRunAgain)
{
    const double five = 5;
    void* sv = obj_new_copy("sv", OBJ_SCALAR, 0, &five, sizeof five);
    ASSERT_EQ(compile("sv-0"), 0) << printed();
    expr_held held;
    ASSERT_TRUE(expr_held_take(prog.get(), &held));
    ASSERT_TRUE(expr_held_ready(&held));
    EXPECT_EQ(expr_eval_num(nullptr, held.prog.get(), 1), 5);
    const struct {
        double value;
        bool ready;
    } passes[] = {{7, true}, {-2.5, true}, {0.0, true}, {-0.0, false}, {1e300, true}, {-0.0, false}, {3, true}};
    for (const auto& pass : passes) {
        memcpy(sv, &pass.value, sizeof pass.value);
        const uint64_t found = expr_tally.found;
        EXPECT_EQ(expr_held_again(&held), pass.ready) << pass.value;
        EXPECT_EQ(expr_tally.found, found + (pass.ready ? 1 : 0)) << pass.value;
        if (pass.ready) EXPECT_EQ(expr_eval_num(nullptr, held.prog.get(), 1), pass.value);
    }
    obj_free(sv);
    const double nine = 9;
    sv = obj_new_copy("sv", OBJ_SCALAR, 0, &nine, sizeof nine);
    ASSERT_TRUE(expr_held_again(&held));
    EXPECT_EQ(expr_eval_num(nullptr, held.prog.get(), 1), 9);
    obj_free(sv);
    EXPECT_FALSE(expr_held_again(&held)) << "no scalar of the name";
}

TEST_F(ExprCompileTest, VisibleVariablesAndOtherTables)
{
    // A variable the running command made is not visible to it.
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "newvar", "%9.0g"), 0);
    EXPECT_EQ(compile("newvar"), 111);
    EXPECT_EQ(printed(), "newvar not found ");
    cmd_var_mark = static_cast<int32_t>(ds_K);
    EXPECT_EQ(compile("newvar"), 0);
    EXPECT_EQ(code(), "var 9");

    // A caller's table: its names, every one numeric.
    char names[2][129] = {"s", "q"};
    EXPECT_EQ(compile("s+q", 3, names[0], 2), 0);
    EXPECT_EQ(code(), "var 1 var 2 add");
    EXPECT_EQ(compile("x", 3, names[0], 2), 111);
    EXPECT_EQ(prog->names, nullptr) << "the table is dropped after the compilation";
}

TEST_F(ExprCompileTest, ReferencesAreCollected)
{
    tok_init(&cur, "y*y+x");
    ASSERT_EQ(expr_compile_refs(&cur, prog.get(), 3, 0, 0, nullptr, 0), 0);
    ASSERT_NE(prog->var_refs, nullptr);
    ASSERT_EQ(expr_refs_post(prog->var_refs), 0);
    ASSERT_NE(res_r_macro("varnames"), nullptr);
    EXPECT_STREQ(res_r_macro("varnames"), "x y");
    expr_refs_free(prog->var_refs);
    prog->var_refs = nullptr;

    tok_init(&cur, "x+nosuch");
    EXPECT_EQ(expr_compile_refs(&cur, prog.get(), 3, 0, 0, nullptr, 0), 111);
    EXPECT_EQ(prog->var_refs, nullptr) << "no list is left after a failure";

    // The list grows past its first block and compacts repeats.
    expr_refs* list = expr_refs_new();
    for (int i = 0; i < 250; ++i) ASSERT_EQ(expr_refs_add(list, 1 + i % 3), 0);
    expr_refs_compact(list);
    EXPECT_EQ(list->count, 3);
    expr_refs_free(list);
    EXPECT_EQ(expr_refs_add(nullptr, 1), 1);
    EXPECT_EQ(expr_refs_post(nullptr), 9189);
    res_r_clear();
}

TEST_F(ExprCompileTest, WhereAnExpressionEnds)
{
    const struct {
        const char* line;
        const char* rest;  // what the cursor is left on
        int stop_at_bracket;
    } cases[] = {
        {"a + b, opts", ", opts", 0}, {"x = 1", "= 1", 0},   {"x == 1", "", 0}, {"x y", "y", 0},
        {"x if y", "if y", 0},        {"x {", "{", 0},        {"x]", "]", 1},    {"f(a b)", "", 0},
        {"\"a b\" c", "c", 0},        {"x - y", "", 0},
    };
    for (const auto& c : cases) {
        tok_init(&cur, c.line);
        prog->code_last = 5;
        ASSERT_EQ(expr_compile(&cur, prog.get(), 3, c.stop_at_bracket, 1, nullptr, 0), 0) << c.line;
        EXPECT_STREQ(cur.pos, c.rest) << c.line;
        EXPECT_EQ(prog->text_end, cur.pos) << c.line;
        EXPECT_EQ(prog->text_begin, c.line) << c.line;
        EXPECT_EQ(prog->code_last, 5) << c.line << ": scanning compiles nothing";
    }
}

}  // namespace
