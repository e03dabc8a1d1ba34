#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/blocks.h"
#include "interp/exec/control.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/scalars.h"
#include "interp/expr/expr_compiler.h"
#include "interp/macro/macro.h"
#include "interp/syntax/syntax.h"
#include "screen_fixture.h"

namespace {

// ---- Pieces without the executor ---------------------------------------------------

TEST(ForvaluesRange, Forms)
{
    const struct {
        const char* text;
        double start, end, step;
    } cases[] = {
        {"i = 1/3 {", 1, 3, 1},
        {"i=1/3{", 1, 3, 1},
        {"i = 10(-2)1 {", 10, 1, -2},
        {"i = -5(1.5)-1 {", -5, -1, 1.5},
        {"i = 1 3 to 9 {", 1, 9, 2},
        {"i = 1 3:9 {", 1, 9, 2},
        {"i = 0 -1 : -3 {", 0, -3, -1},
        {"i = 1e1/2e1 {", 10, 20, 1},
        {"abc = 5/1 {", 5, 1, 1},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        exec_fv_range r;
        ASSERT_EQ(exec_forvalues_range(&cur, &r), 0) << c.text;
        EXPECT_EQ(r.start, c.start) << c.text;
        EXPECT_EQ(r.end, c.end) << c.text;
        EXPECT_EQ(r.step, c.step) << c.text;
    }
    tok_cursor cur;
    tok_init(&cur, "abc = 1/2 {");
    exec_fv_range r;
    exec_forvalues_range(&cur, &r);
    EXPECT_STREQ(r.name, "_abc");
}

TEST(ForvaluesRange, Refused)
{
    const char* cases[] = {
        "i = 1/3",        // no brace
        "i = 1/3 x {",    // something before it
        "i 1/3 {",        // no =
        "i = a/3 {",      // not a number
        "i = ./3 {",      // missing values are no numbers here
        "i = 1(2 3 {",    // the step's parenthesis not closed
        "i = 1 2 3 {",    // neither to nor :
        "i = 1(0)3 {",    // a step of 0
        "i = 2 2 to 5 {", // the same
        "i = {",
    };
    for (const char* text : cases) {
        tok_cursor cur;
        tok_init(&cur, text);
        exec_fv_range r;
        EXPECT_EQ(exec_forvalues_range(&cur, &r), 198) << text;
    }
}

TEST(ForeachNext, Elements)
{
    const struct {
        const char* list;
        std::initializer_list<const char*> elements;
    } cases[] = {
        {"a \"b c\"  d", {"a", "b c", "d"}},
        {"`\"x \"y\" z\"' w", {"x \"y\" z", "w"}},
        {"`\"a `\"b\"' c\"'", {"a `\"b\"' c"}},  // compound quotes nest
        {"\"\" x", {"", "x"}},
        {"a,b (c d)", {"a,b", "(c", "d)"}},      // only blanks separate
        {"\"open", {"open"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        std::string element;
        for (const char* expected : c.elements) {
            ASSERT_TRUE(exec_foreach_next(c.list, &pos, &element)) << c.list;
            EXPECT_EQ(element, expected) << c.list;
        }
        EXPECT_FALSE(exec_foreach_next(c.list, &pos, &element)) << c.list;
        EXPECT_EQ(pos, strlen(c.list)) << c.list;
    }
}

TEST(BraceHelpers, OpenBraceOutsideQuotesAndBrackets)
{
    const struct {
        const char* line;
        int at;  // -1: none
    } cases[] = {
        {"x in a b {", 9},
        {"x in \"{\" {", 9},
        {"x in `\"{\"' {", 11},
        {"x in (a{b) [c{] {", 16},
        {"x in a b", -1},
        {"x in \"{", -1},
    };
    for (const auto& c : cases) {
        const char* p = exec_find_open_brace(c.line, 0);
        EXPECT_EQ(p ? static_cast<int>(p - c.line) : -1, c.at) << c.line;
    }
    EXPECT_TRUE(exec_ends_with_brace("x {  "));
    EXPECT_FALSE(exec_ends_with_brace("x { y"));
    EXPECT_FALSE(exec_ends_with_brace(""));
}

// ---- Through the executor, as typed at the console ---------------------------------

class Control : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        mac_drop_level();
    }
    void TearDown() override
    {
        mac_drop_level();
        cmd_executing = 1;
        cmd_in_loop = 0;
        cmd_loop_exit = 0;
        set_version = 1420;
        polltime = saved_polltime_;
        ScreenTest::TearDown();
    }
    // Types the lines that follow and runs the first one.
    std::string typed(const char* first, std::initializer_list<const char*> lines)
    {
        type(lines);
        return run_line(first);
    }
    std::string typed_lines(const char* first, const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) key_push_command(line.c_str(), 0);
        return run_line(first);
    }
    // The local macro name, "" when undefined.
    static std::string local(const char* name)
    {
        const char* v = mac_find((std::string("_") + name).c_str());
        return v ? v : "";
    }
    int64_t saved_polltime_ = polltime;
};

// The list a foreach makes for itself lives in a macro no user can name
// (control_cases shows the loops); it goes when the loop ends, while a
// macro the loop walks stays.
TEST_F(Control, ForeachDropsTheListItMade)
{
    run_line("global G g1 g2");
    typed("foreach x in a b {", {"local s `s'[`x']", "}"});
    EXPECT_EQ(local("s"), "[a][b]");
    EXPECT_EQ(mac_find("!1fe"), nullptr);
    typed("foreach x of global G {", {"}"});
    EXPECT_STREQ(mac_find("G"), "g1 g2");
    mac_drop("G");
}

TEST_F(Control, BreakEndsALoop)
{
    // The interface's Break arrives while the loop pumps events, once the
    // body has run twice.
    gui_hooks.pump_events = [] {
        const char* n = mac_find("_n");
        if (n && strcmp(n, "2") == 0) util_break_request();
    };
    polltime = 0;
    const struct {
        const char* first;
        std::initializer_list<const char*> body;
    } cases[] = {
        {"forvalues i = 1/5 {", {"local n = `n' + 1", "}"}},
        {"foreach x in a b c d {", {"local n = `n' + 1", "}"}},
        {"while 1 {", {"local n = `n' + 1", "}"}},
    };
    for (const auto& c : cases) {
        run_line("local n 0");
        std::string out = typed(c.first, c.body);
        EXPECT_EQ(cmd_rc, 1) << c.first;
        EXPECT_EQ(local("n"), "2") << c.first;
        EXPECT_NE(out.find("--Break--\nr(1);\n"), std::string::npos) << out;
        EXPECT_EQ(key_ring_count(), 0);
    }
}

// A loop whose condition and body are kept number lines runs its passes in
// one piece: local lines, local ++n, and scalar lines that read the locals
// (a macro that changes every pass), under while and forvalues. Break
// arriving at any pass of the event loop (polled at every command here)
// stops it at the same line as the lines run one by one: the same locals
// and scalar, code and message, after as many passes of the event loop and
// commands; without Break both count the same passes and commands. The
// lines run one by one as kept lines with rmsg on (typed), and traced at a
// depth that shows nothing, each read and expanded (typed and in a
// program), from the first pass on: a kept line's first runs, which fall
// back to the full path after the command's first steps, take Break where
// the expanded line takes it.
TEST_F(Control, LoopInOnePieceStopsAtBreakAsLineByLine)
{
    static int pumps = 0;
    static int break_at = 0;
    static std::string seen_n, seen_s;
    // The sum a loop adds up: local s, or the scalar t (its digits).
    static bool sum_scalar = false;
    auto sum_now = [] {
        if (!sum_scalar) {
            const char* s = mac_find("_s");
            return std::string(s ? s : "");
        }
        double t = 0;
        if (scalar_get("t", &t, 0)) return std::string("none");
        char text[40];
        snprintf(text, sizeof text, "%.17g", t);
        return std::string(text);
    };
    static std::string (*sum_of)() = sum_now;
    // The passes of the event loop the program's lines make (the prompt's
    // output makes others, paced by how much was shown before), and the
    // locals each finds.
    gui_hooks.pump_events = [] {
        if (!cmd_in_program) return;
        const char* n = mac_find("_n");
        seen_n = n ? n : "";
        seen_s = sum_of();
        if (++pumps == break_at) util_break_request();
    };
    polltime = 0;
    // The counter's line as an assignment, and as local ++n; the sum as a
    // local or a scalar, the scalar line first or last.
    const struct {
        const char* header;
        std::vector<std::string> body;
        bool scalar;
    } shapes[] = {
        {"while `n' < 300 {", {"local n = `n' + 1", "local s = `s' + `n'"}, false},
        {"while `n' < 300 {", {"local ++n", "local s = `s' + `n'"}, false},
        {"while `n' < 300 {", {"local n = `n' + 1", "scalar t = t + `n'"}, true},
        {"while `n' < 300 {", {"scalar t = t + `n' + 1", "local ++n"}, true},
        {"forvalues j = 1/300 {", {"local n = `j' * 1", "scalar t = t + `n'"}, true},
        {"forvalues j = 1/300 {", {"local ++n", "scalar t = t + `j'", "local s = `s' + `n'"}, false},
    };
    for (const auto& shape : shapes) {
        sum_scalar = shape.scalar;
        std::vector<std::string> program = {"local n 0", "local s 0", shape.header};
        program.insert(program.end(), shape.body.begin(), shape.body.end());
        program.insert(program.end(), {"}", "end"});
        for (const std::string& line : program) key_push_command(line.c_str(), 0);
        run_line("program define turns");
        std::vector<std::string> typed_body = shape.body;
        typed_body.push_back("}");
        struct outcome {
            std::string n, s;
            int32_t rc;
            int pumps;
            int32_t commands;
            bool shown;
            uint64_t whole;  // passes run in one piece
        };
        enum class twin { none, rmsg, trace };
        auto run = [&](bool program, twin by, int at) {
            run_line("local n 0");
            run_line("local s 0");
            run_line("scalar t = 0");
            set_rmsg = by == twin::rmsg ? 1 : 0;
            set_trace = by == twin::trace ? 1 : 0;
            set_trace_base = by == twin::trace ? 1000 : 0;
            pumps = 0;
            poll_counter = 0;
            break_at = at;
            const int32_t before = cmd_counter;
            const uint64_t whole = exec_whole_passes;
            const std::string out = program ? run_line("turns") : typed_lines(shape.header, typed_body);
            // The program's locals go with it: those its last pass of the
            // event loop found stand for them.
            outcome o{program ? seen_n : local("n"), program && !shape.scalar ? seen_s : sum_of(), cmd_rc, pumps,
                      cmd_counter - before, out.find("--Break--") != std::string::npos, exec_whole_passes - whole};
            break_at = 0;
            set_rmsg = set_trace = 0;
            set_trace_base = 0;
            return o;
        };
        const struct {
            bool program;
            twin by;
            int from, to;
        } cases[] = {{false, twin::rmsg, 0, 40}, {true, twin::trace, 0, 50}, {false, twin::trace, 0, 50}};
        for (const auto& c : cases) {
            for (int at = c.from; at <= c.to; ++at) {
                const outcome piece = run(c.program, twin::none, at), lines = run(c.program, c.by, at);
                const std::string where = std::string(shape.header) + " " + shape.body[0] + " " +
                                          std::to_string(c.program) + " " + std::to_string(at);
                EXPECT_EQ(piece.n, lines.n) << where;
                EXPECT_EQ(piece.s, lines.s) << where;
                EXPECT_EQ(piece.rc, lines.rc) << where;
                EXPECT_EQ(piece.pumps, lines.pumps) << where;
                EXPECT_EQ(piece.commands, lines.commands) << where;
                EXPECT_EQ(piece.shown, lines.shown) << where;
                EXPECT_EQ(piece.rc != 0, piece.shown) << where;
                EXPECT_EQ(lines.whole, 0u) << where;
            }
            const outcome whole = run(c.program, twin::none, 0), lines = run(c.program, c.by, 0);
            EXPECT_EQ(whole.rc, 0);
            EXPECT_EQ(whole.pumps, lines.pumps);
            EXPECT_EQ(whole.commands, lines.commands);
            EXPECT_EQ(whole.s, "45150") << shape.header << " " << shape.body[0];
            EXPECT_GE(whole.whole, 250u) << shape.header << " " << shape.body[0] << " " << c.program;
        }
        run_line("program drop turns");
        run_line("scalar drop t");
    }
    gui_hooks.pump_events = nullptr;
}

// A while loop on r(eof) whose body is one line of the command kept to run
// again runs its passes in one piece; with rmsg on the same lines run one
// by one, each its own command, and traced (at a depth that shows nothing)
// each is read and expanded. The command here stands in for file read:
// each read sets the local and posts r(eof) and r(status) as a read of a
// text line does, r(eof) 1 at the 60th; asked, one read fails and leaves
// r() empty. Break arriving at any pass of the event loop (polled at every
// command), or the failing read, stops all at the same read: the same
// local, r(eof), code and message, after as many passes of the event loop
// and commands. So it does whether or not the compiled form of the
// condition is kept from before (a while line whose form is not falls back
// to its full path once the command's first steps, with their poll, ran).
int loop_reads = 0;
int loop_read_fails = 0;
int32_t loop_read()
{
    ++loop_reads;
    if (loop_reads == loop_read_fails) {
        // Without its message, whose output would pump events of its own.
        res_r_clear();
        return 691;
    }
    const std::string text = std::to_string(loop_reads);
    if (int32_t rc = mac_set("_line", text.c_str())) return rc;
    return res_r_set_scalar_macro("eof", loop_reads >= 60 ? 1 : 0, "status", "unix", 4, RES_ORDINARY);
}
int32_t loop_read_cmd(cmd_ctx&) { return loop_read(); }
bool loop_read_again(exec_again_line*, int32_t* rc)
{
    *rc = loop_read();
    return true;
}

TEST_F(Control, ReadLoopInOnePieceStopsAtBreakAsLineByLine)
{
    static int pumps = 0;
    static int break_at = 0;
    gui_hooks.pump_events = [] {
        if (cmd_while_depth > 0 && ++pumps == break_at) util_break_request();
    };
    polltime = 0;
    const command_stand_in read("sleep", 5, loop_read_cmd);
    exec_again_register("sleep", loop_read_cmd, loop_read_again);
    struct outcome {
        int reads;
        std::string line;
        double eof;
        int32_t rc;
        int pumps;
        int32_t commands;
        bool shown;
        uint64_t whole;  // passes run in one piece
    };
    enum class how { piece, rmsg, trace };
    auto run = [&](how by, bool cold, int at, int fails) {
        loop_reads = 0;
        loop_read_fails = fails;
        run_line("sleep h line");
        if (cold) expr_forget_kept();
        set_rmsg = by == how::rmsg ? 1 : 0;
        set_trace = by == how::trace ? 1 : 0;
        set_trace_base = by == how::trace ? 1000 : 0;
        pumps = 0;
        poll_counter = 0;
        break_at = at;
        const int32_t before = cmd_counter;
        const uint64_t whole = exec_whole_passes;
        const std::string out = typed("while r(eof) == 0 {", {"sleep h line", "}"});
        const double* eof = res_r_scalar("eof");
        outcome o{loop_reads, local("line"), eof ? *eof : -1, cmd_rc, pumps, cmd_counter - before,
                  out.find("--Break--") != std::string::npos, exec_whole_passes - whole};
        break_at = 0;
        set_rmsg = set_trace = 0;
        set_trace_base = 0;
        return o;
    };
    for (int fails : {0, 2, 3, 9, 60}) {
        for (int at = 0; at <= 70; ++at) {
            const outcome lines = run(how::trace, false, at, fails);
            for (const how by : {how::piece, how::rmsg}) {
                for (const bool cold : {false, true}) {
                    const outcome o = run(by, cold, at, fails);
                    const std::string c = std::to_string(fails) + "/" + std::to_string(at) + "/" +
                                          (by == how::piece ? "piece" : "rmsg") + (cold ? "/cold" : "");
                    EXPECT_EQ(o.reads, lines.reads) << c;
                    EXPECT_EQ(o.line, lines.line) << c;
                    EXPECT_EQ(o.eof, lines.eof) << c;
                    EXPECT_EQ(o.rc, lines.rc) << c;
                    EXPECT_EQ(o.pumps, lines.pumps) << c;
                    EXPECT_EQ(o.commands, lines.commands) << c;
                    EXPECT_EQ(o.shown, lines.shown) << c;
                    if (!at && !fails && by == how::piece) EXPECT_GE(o.whole, 50u) << c;
                }
            }
            const std::string c = std::to_string(fails) + "/" + std::to_string(at);
            EXPECT_EQ(lines.rc == 1, lines.shown) << c;
            EXPECT_EQ(lines.whole, 0u) << c;
            if (!at && !fails) {
                EXPECT_EQ(lines.reads, 60);
                EXPECT_EQ(lines.eof, 1);
                EXPECT_EQ(lines.rc, 0);
            }
            if (!at && fails) {
                EXPECT_EQ(lines.reads, fails) << c;
                EXPECT_EQ(lines.rc, 691) << c;
                EXPECT_EQ(lines.eof, -1) << c;
            }
        }
    }
    exec_again_register("", nullptr, nullptr);
    gui_hooks.pump_events = nullptr;
}

// Break reaches work inside one command line too: macro expansion and the
// building of a long string poll it. The first event-loop pass of the line
// comes from within that work (expansion runs before the dispatcher polls;
// for the string, the dispatcher's pass is the first and the repeat's the
// second), and the line then ends with --Break-- and changes nothing.
TEST_F(Control, BreakStopsExpansionAndLongStrings)
{
    polltime = 0;
    static int passes_left = 0;
    gui_hooks.pump_events = [] {
        if (--passes_left == 0) util_break_request();
    };
    std::string refs;
    for (int i = 0; i < 400; ++i) refs += "`' ";
    const struct {
        std::string line;
        int pass;         // the pass that brings Break
        const char* set;  // the local the line would set
    } cases[] = {
        {"local e " + refs, 1, "e"},
        {"local s = \"x\" * 4000000", 2, "s"},
    };
    for (const auto& c : cases) {
        passes_left = c.pass;
        poll_counter = 0;
        const std::string out = run_line(c.line.c_str());
        EXPECT_EQ(cmd_rc, 1) << c.line.substr(0, 40);
        EXPECT_NE(out.find("--Break--\nr(1);\n"), std::string::npos) << out.substr(0, 200);
        EXPECT_TRUE(local(c.set).empty()) << c.line.substr(0, 40);
    }
    // Without Break the same lines run through.
    gui_hooks.pump_events = nullptr;
    run_line("local s = \"x\" * 4000000");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(local("s").size(), static_cast<size_t>(macrolen - 1 < 4000000 ? macrolen - 1 : 4000000));
}

// Variable lists need a dataset: price mpg make.
class ControlVarlists : public Control {
protected:
    void SetUp() override
    {
        Control::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"price", "mpg", "make"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
    }
    void TearDown() override
    {
        ds_.reset();
        Control::TearDown();
    }
    ds_ptr ds_;
};

TEST_F(ControlVarlists, StoredNamesCarryTheirOperators)
{
    syn_tsop lag2;
    lag2.lag = 2;
    syn_tsop lead_diff;
    lead_diff.lag = -1;
    lead_diff.ndiff = 1;
    syn_tsop seasonal;
    seasonal.nseas = 1;
    seasonal.seas[0] = 12;
    int32_t vars[] = {1, 2, 3, 1};
    syn_vl_rec recs[] = {{&lag2, 1}, {nullptr, 2}, {&lead_diff, 3}, {&seasonal, 1}};
    syn_block b;
    b.vl_n = 4;
    b.vl_vr = vars;
    b.vl_rcp = recs;
    ASSERT_EQ(exec_foreach_store_vars("_list", &b), 0);
    EXPECT_STREQ(mac_find("_list"), "L2.price mpg FD.make S12.price");

    const int32_t saved = macrolen;
    macrolen = 20;
    EXPECT_EQ(exec_foreach_store_vars("_list", &b), 103);
    macrolen = saved;
    b.vl_vr = nullptr;
    b.vl_rcp = nullptr;
}

}  // namespace
