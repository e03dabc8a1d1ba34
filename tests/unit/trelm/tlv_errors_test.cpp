#include "trelm/vm/tlv_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events.h"
#include "core/settings.h"
#include "support/output_capture.h"
#include "trelm/tl_vm_fixture.h"

namespace {

void fail_builtin(int32_t)
{
    tl_regs.bi_name = "rows()";
    tl_fail_msg(3001, "expected 1 arguments but received 0");
}

void error_builtin(int32_t)
{
    tl_regs.bi_name = "cols()";
    tl_errcode = 3200;
}

// Push the functions f and C::g, for statements that call them.
void push_f(int32_t) { tl_push(tl_fn_find(nullptr, "f", nullptr)); }
void push_g(int32_t) { tl_push(tl_fn_find(nullptr, "C", "g")); }

void break_builtin(int32_t)
{
    break_flag = 1;
    tl_push_empty();
}

// exit(r) with r on top.
void exit_builtin(int32_t)
{
    auto r = static_cast<int32_t>(static_cast<double*>(static_cast<tl_matrix*>(*tl_stk.top)->data)[0]);
    tl_errcode = r ? -r : TL_ERR_EXIT0;
}

// Runs the statement "<istmt2>" (which fails) while the caller's is
// suspended, and pushes its return code.
void nested_builtin(int32_t)
{
    ++tl_stmt_level;
    int32_t rc = tl_exec_statement();
    --tl_stmt_level;
    tl_push_int(rc);
}

const tl_builtin_fn builtins[] = {nullptr,       fail_builtin,  error_builtin, push_f,
                                  push_g,        break_builtin, exit_builtin,  nested_builtin};

class TlStatement : public TlVm {
protected:
    // Compiles nothing: stores code as the statement of nesting number 1
    // and runs it; what it printed.
    std::string exec(const std::vector<int32_t>& code, int32_t* rc)
    {
        tl_stmt_level = 1;
        make_fn("<istmt1>", code);
        output_capture cap(200);
        *rc = tl_exec_statement();
        return cap.text();
    }
};

TEST_F(TlStatement, ErrorsPrintOneLineAndReturnTheirCode)
{
    struct row {
        std::vector<int32_t> code;
        const char* out;
        int32_t rc;
    } rows[] = {
        {{1420, 1420, 0}, "                 <istmt>:  3997  unimplemented opcode\n", 3997},
        {{1420, 1420, 4, 1, 30}, "                 <istmt>:  3001  expected 1 arguments but received 0\n", 3001},
        {{1420, 1420, 35, 2, 3, 30}, "                 <istmt>:  3001  expected 2 to 3 arguments but received 0\n",
         3001},
        {{1420, 1420, 89, 12, 80, 80, 80, 58, 74, 3},
         "                 <istmt>:  3200  conformability error [12]\n", 3200},
        {{1420, 1420, 80, 30}, "", 0},
    };
    for (const row& r : rows) {
        int32_t rc = -1;
        EXPECT_EQ(exec(r.code, &rc), r.out);
        EXPECT_EQ(rc, r.rc);
        // The statement's function is gone, the registers are as before.
        EXPECT_EQ(tl_find_istmt(), nullptr);
        EXPECT_EQ(tl_errcode, 0);
        EXPECT_EQ(tl_first_errcode, 0);
        EXPECT_EQ(tl_call_depth, -1);
        EXPECT_EQ(depth_of_stack(), 0);
        EXPECT_EQ(tl_heap_count(), 0);
    }
}

TEST_F(TlStatement, NoStackOrNoStatementRunsNothing)
{
    tl_stmt_level = 2;  // no "<istmt2>"
    EXPECT_EQ(tl_exec_statement(), 0);

    tl_stack_init(0);
    tl_stmt_level = 1;
    make_fn("<istmt1>", {1420, 1420, 30});
    output_capture cap(200);
    EXPECT_EQ(tl_exec_statement(), 9801);
    EXPECT_EQ(cap.text(), "insufficient memory for trelm system stack\n");
    tl_stack_init(1);
}

TEST_F(TlStatement, TablesTextsAndTheFallbacks)
{
    struct row {
        int32_t code;
        const char* text;
    } rows[] = {{601, "file not found"},     {633, "web file not allowed in this context"},
                {650, "file error"},         {699, "insufficient disk space"},
                {198, "Orvel returned error"}, {3000, "Orvel returned error"},
                {3253, "nonreal found where real required"}, {3998, "stack overflow"},
                {3999, "system assertion false"}, {4000, "Orvel returned error"}};
    for (const row& r : rows) EXPECT_STREQ(tl_error_text(r.code), r.text) << r.code;

    // The report of a code in a statement's body.
    tl_function* st = make_fn("<istmt1>", {1420, 1420, 30});
    tl_stmt_level = 1;
    tl_regs.fn = st;
    output_capture cap(200);
    for (int32_t code : {650, 198}) {
        tl_errcode = code;
        tl_report_error();
        EXPECT_EQ(tl_errcode, 2);
    }
    EXPECT_EQ(cap.text(),
              "                 <istmt>:   650  file error\n"
              "                 <istmt>:   198  Orvel returned error\n");
    // Codes that unwind silently stay; a shown message becomes 2.
    cap.clear();
    for (int32_t code : {0, 1, -3, 10000, 10002}) {
        tl_errcode = code;
        tl_report_error();
        EXPECT_EQ(tl_errcode, code);
    }
    tl_errcode = TL_ERR_SHOWN;
    tl_report_error();
    EXPECT_EQ(tl_errcode, 2);
    EXPECT_EQ(cap.text(), "");
    tl_errcode = 0;
}

TEST_F(TlStatement, TracebackNamesTheBuiltinAndEveryCaller)
{
    tl_builtin_table = builtins;
    tl_builtin_count = 8;
    // g fails in a built-in at line 7; f calls g at line 3; the statement
    // calls f. Member functions show as Class::member().
    make_fn("C", {1420, 1420, 89, 7, 55, 1, 0, 3}, 0, 0, "g");
    make_fn("f", {1420, 1420, 89, 3, 25, 0, 0, 3});
    int32_t rc = -1;
    // The statement's slots 0 and 1 hold f and C::g; it calls f(C::g).
    std::string out = exec({1420, 1420, 55, 3, 0, 55, 4, 0, 7, 1, 25, 0, 1, 3}, &rc);
    EXPECT_EQ(out,
              "                  rows():  3001  expected 1 arguments but received 0\n"
              "                  C::g():     -  function returned error [7]\n"
              "                     f():     -  function returned error [3]\n"
              "                 <istmt>:     -  function returned error\n");
    EXPECT_EQ(rc, 3001);
    EXPECT_EQ(tl_heap_count(), 2);

    // An error code set by a built-in prints the table's text under its name.
    out = exec({1420, 1420, 55, 2, 0, 3}, &rc);
    EXPECT_EQ(out,
              "                  cols():  3200  conformability error\n"
              "                 <istmt>:     -  function returned error\n");
    EXPECT_EQ(rc, 3200);
}

TEST_F(TlStatement, BreakAndExitUnwindSilently)
{
    tl_builtin_table = builtins;
    tl_builtin_count = 8;
    int32_t rc = -1;
    // Break during an endless loop.
    EXPECT_EQ(exec({1420, 1420, 55, 5, 0, 2, 1, 2}, &rc), "");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(depth_of_stack(), 0);
    // exit(3) two calls deep; exit() and exit(0) end with 0.
    // C::g(x) calls exit(x); f(g, x) calls g(x); the statement f(C::g, x).
    make_fn("C", {1420, 1420, 7, 0, 55, 6, 1, 3}, 0, 0, "g");
    make_fn("f", {1420, 1420, 7, 1, 25, 0, 1, 3});
    struct row {
        double arg;
        int32_t rc;
    } rows[] = {{3, 3}, {0, 0}};
    for (const row& r : rows) {
        code_buf c;
        c.op({55, 4, 0, 55, 3, 0, 7, 0, 31, 0, 25, 1, 2, 3});
        c.w[11] = c.real(r.arg);
        EXPECT_EQ(exec(c.w, &rc), "");
        EXPECT_EQ(rc, r.rc) << r.arg;
    }
}

TEST_F(TlStatement, AStatementRunsWhileAnotherIsSuspended)
{
    tl_builtin_table = builtins;
    tl_builtin_count = 8;
    make_fn("<istmt2>", {1420, 1420, 89, 4, 0});
    // The outer statement is at line 9 when it runs the inner one, then
    // goes on with its own registers and returns the inner return code.
    int32_t rc = -1;
    std::string out = exec({1420, 1420, 89, 9, 55, 7, 0, 0}, &rc);
    EXPECT_EQ(out,
              "                 <istmt>:  3997  unimplemented opcode [4]\n"
              "                 <istmt>:  3997  unimplemented opcode [9]\n");
    EXPECT_EQ(rc, 3997);
    // The inner statement's unwinding left the outer frame intact: with a
    // return in place of the failing opcode the outer statement succeeds.
    make_fn("<istmt2>", {1420, 1420, 0});
    out = exec({1420, 1420, 55, 7, 0, 3}, &rc);
    EXPECT_EQ(out, "                 <istmt>:  3997  unimplemented opcode\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(tl_heap_count(), 0);
}

TEST_F(TlStatement, DebuggingShowsTheStartAndTheWordOffset)
{
    set_trelmdebug = 1;
    int32_t rc = -1;
    // The offset is that of the word after the failing instruction.
    std::string out = exec({1420, 1420, 33, 0, 0}, &rc);
    set_trelmdebug = 0;
    EXPECT_EQ(out,
              "\nexecution begins..\n"
              "                 <istmt>:  3997  unimplemented opcode {5}\n");
}

}  // namespace
