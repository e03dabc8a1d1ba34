/*
 * Checks how an if condition is judged at an observation and how compiled expression programs are
 * emptied. Conditions are compiled from text by one helper, then handed to the tests either inside
 * a local syntax block or as a bare program. The tests share one rule: a program with no code
 * counts as no condition, so it yields 1.
 */
#include "interp/expr/iftest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tokenizer.h"
#include "interp/syntax/syntax.h"
#include "support/output_capture.h"

namespace {

expr_prog compiled(const char* text)
{
    expr_prog p;
    tok_cursor cur;
    tok_init(&cur, text);
    EXPECT_EQ(expr_compile(&cur, &p, 0, 0, 0, nullptr, 0), 0) << text;
    return p;
}

TEST(IfTest, ConditionAtAnObservation)
{
    syn_local_block b;
    ASSERT_EQ(b.init_rc(), 0);
    // The fresh block has no condition set, so observation 1 counts as selected.
    EXPECT_EQ(util_if_true_in(b.get(), 1), 1);  // no condition
    const struct {
        const char* condition;
        int result;
    } cases[] = {{"0", 0}, {"2-2", 0}, {"1", 1}, {"-3", 1}, {".", 1}, {".z", 1}};
    // Any nonzero value is true, including -3 and the missing values . and .z; 2-2 shows that the
    // computed result decides.
    for (const auto& c : cases) {
        *b->ifpgm = compiled(c.condition);
        b->has_if = 1;
        EXPECT_EQ(util_if_true_in(b.get(), 1), c.result) << c.condition;
        EXPECT_EQ(util_if_true_pgm(b.get(), b->ifpgm, 1), c.result) << c.condition;
    }
    expr_prog empty;
    EXPECT_EQ(util_if_true_pgm(nullptr, &empty, 1), 1);
    EXPECT_EQ(util_if_true_pgm(nullptr, nullptr, 1), 1);
}

TEST(ExprProg, CompileRest)
{
    const char* line = "  1+2 , detail";
    tok_cursor cur;
    tok_init(&cur, line);
    expr_prog p = compiled("5");
    const char *start = nullptr, *end = nullptr;
    ASSERT_EQ(expr_prog_compile_rest(&p, &cur, 0, &start, &end), 0);
    // The start skips the two leading blanks, and the end passes the blank after 1+2 to rest on
    // the comma at offset 6.
    EXPECT_EQ(start, line + 2);
    EXPECT_EQ(end, line + 6);
    EXPECT_EQ(expr_eval_num(nullptr, &p, 1), 3);

    // A scan passes over the expression and leaves the program empty.
    tok_init(&cur, line);
    ASSERT_EQ(expr_prog_compile_rest(&p, &cur, 1, nullptr, &end), 0);
    EXPECT_LT(p.code_last, 0);
    EXPECT_EQ(end, line + 6);
    EXPECT_STREQ(tok_next(&cur, tok_delims_std), ",");
}

TEST(ExprProg, FailedCompileLeavesTheProgramEmpty)
{
    output_capture cap;
    tok_cursor cur;
    tok_init(&cur, "1+");
    // Starting from a valid program shows that the failed compile clears old code.
    expr_prog p = compiled("5");
    EXPECT_NE(expr_prog_compile_rest(&p, &cur, 0, nullptr, nullptr), 0);
    EXPECT_LT(p.code_last, 0);
    EXPECT_EQ(util_if_true_pgm(nullptr, &p, 1), 1);
}

TEST(ExprProg, FreeEmptiesTheProgram)
{
    expr_prog p = compiled("0");
    expr_prog_zero_regs(&p);
    EXPECT_EQ(util_if_true_pgm(nullptr, &p, 1), 0);
    expr_prog_free(&p);
    EXPECT_LT(p.code_last, 0);
    EXPECT_EQ(util_if_true_pgm(nullptr, &p, 1), 1);
}

}  // namespace
