/*
 * Runs single-line `_byobs { ... }` commands on a five-observation dataset and checks the return
 * code, the screen text and the resulting column y. The matrices to be scored live in a map that
 * four plain functions read; SetUp installs those functions in byobs_mat_svc and TearDown clears
 * them. Dataset and matrices are rebuilt for each test, but the cases inside one test share y, so
 * loops that expect it to change reset it first.
 */
#include "interp/exec/byobs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "interp/syntax/names.h"
#include "screen_fixture.h"

namespace {

// score reads one-row matrices, which no command can make yet: these stand
// in for the matrix store. Each has its column names and equations.
struct fake_matrix {
    int32_t rows;
    std::vector<double> values;  // row-major
    std::vector<std::string> cols;
    std::vector<std::pair<std::string, int32_t>> eqs;  // name and first column; each runs to the next
};
// Kept at namespace scope because the four functions below receive a matrix name and no other
// context.
std::map<std::string, fake_matrix> matrices;

// An unknown name gives false and leaves both outputs unset. The other three functions use at(),
// which throws for such a name, so a name has to pass here first.
bool dims(const char* name, int32_t* rows, int32_t* cols)
{
    auto it = matrices.find(name);
    if (it == matrices.end()) return false;
    *rows = it->second.rows;
    *cols = static_cast<int32_t>(it->second.cols.size());
    return true;
}
double get(const char* name, int32_t row, int32_t col)
{
    const fake_matrix& m = matrices.at(name);
    return m.values[static_cast<size_t>(row) * m.cols.size() + static_cast<size_t>(col)];
}
// Accepts an equation's name or "#k", with k counted from 1, and gives an inclusive range of
// columns counted from 0. For "two", both z and #2 give 2 to 3, the last equation ending at the
// matrix's final column, while a gives 0 to 1.
int32_t eq_cols(const char* name, const char* eq, int32_t* first, int32_t* last)
{
    const fake_matrix& m = matrices.at(name);
    for (size_t i = 0; i < m.eqs.size(); ++i) {
        if (m.eqs[i].first != eq && "#" + std::to_string(i + 1) != eq) continue;
        *first = m.eqs[i].second;
        *last = i + 1 < m.eqs.size() ? m.eqs[i + 1].second - 1 : static_cast<int32_t>(m.cols.size()) - 1;
        return 0;
    }
    return 303;
}
// The pointer is into the string held by the map, so it lasts only until matrices is assigned
// again.
const char* col_name(const char* name, int32_t col) { return matrices.at(name).cols[static_cast<size_t>(col)].c_str(); }

// Five observations: x1 = 1..5, x2 = 10 20 . 40 50, y = 0.
class Byobs : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"x1", "x2", "y"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%10.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        for (uint32_t o = 1; o <= 5; ++o) {
            ds_set_num(ds_.get(), 1, o, o);
            ds_set_num(ds_.get(), 2, o, o == 3 ? MV_SYS : 10.0 * o);
            ds_set_num(ds_.get(), 3, o, 0);
        }
        byobs_mat_svc = {dims, get, eq_cols, col_name};
        // "fill" and "wide" both hold 7 in the second column. The names in "wide" match no
        // variable, yet it must give the same score, so missvec() columns pair with the scored
        // ones by position.
        matrices = {
            {"b", {1, {2, 3, 1}, {"x1", "x2", "_cons"}, {{"y", 0}}}},
            {"two", {1, {1, 100, 2, 1000}, {"x1", "_cons", "x1", "_cons"}, {{"a", 0}, {"z", 2}}}},
            {"tall", {2, {1, 2}, {"x1"}, {{"y", 0}}}},
            {"fill", {1, {0, 7, 0}, {"x1", "x2", "_cons"}, {{"y", 0}}}},
            {"short", {1, {0}, {"x1"}, {{"y", 0}}}},
            {"wide", {1, {0, 7, 0, 0}, {"a", "b", "c", "d"}, {{"y", 0}}}},
            {"lost", {1, {1}, {"nosuch"}, {{"y", 0}}}},
        };
    }
    void TearDown() override
    {
        byobs_mat_svc = {};
        ds_.reset();
        ScreenTest::TearDown();
    }
    // Missing values of every kind print as "." and others lose their fraction, so a result of .a
    // cannot be told from a plain missing value here.
    static std::string values(const char* name)
    {
        const int32_t v = syn_var_index(name);
        std::string out;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
            if (!out.empty()) out += ' ';
            out += x >= MV_SYS ? "." : std::to_string(static_cast<long>(x));
        }
        return out;
    }
    ds_ptr ds_;
};

// Matrix b scores 2 x1 + 3 x2 + 1, so the first observation gives 2 + 30 + 1 = 33. Without eq(),
// "two" uses its first equation, x1 + 100.
TEST_F(Byobs, ScoreSumsTheColumnsOfTheEquation)
{
    struct score_case {
        const char* line;
        const char* y;
    } cases[] = {
        {"_byobs { score y b }", "33 65 . 129 161"},
        // A missing regressor counts as missval(): 2 x 3 + 3 x -9 + 1.
        {"_byobs { score y b, missval(-9) }", "33 65 -20 129 161"},
        {"_byobs { score y b, missvec(fill) }", "33 65 28 129 161"},
        {"_byobs { score y b if x1 > 1, missval(-9) } in 1/4", "0 65 -20 129 0"},
        // A missing replacement makes the result missval().
        {"_byobs { score y b, missval(.a) }", "33 65 . 129 161"},
        {"_byobs { score y two }", "101 102 103 104 105"},
        {"_byobs { score y two, eq(z) }", "1002 1004 1006 1008 1010"},
        {"_byobs { score y two, equation(#2) }", "1002 1004 1006 1008 1010"},
    };
    for (const auto& c : cases) {
        ds_set_num(ds_current, 3, 1, 0);
        // Observations left out by if or in keep their old y, so the expected zeros for 1 and 5 in
        // that case depend on this reset.
        for (uint32_t o = 1; o <= 5; ++o) ds_set_num(ds_current, 3, o, 0);
        const std::string out = run_line(c.line);
        EXPECT_EQ(cmd_rc, 0) << c.line << "\n" << out;
        EXPECT_EQ(values("y"), c.y) << c.line;
    }
}

TEST_F(Byobs, ScoreRefusesMatricesThatDoNotFit)
{
    struct error_case {
        const char* line;
        int32_t rc;
        const char* shown;
    } cases[] = {
        {"_byobs { score y nosuch }", 111, "matrix nosuch not found\n"},
        {"_byobs { score y tall }", 503, "conformability error\n"},
        {"_byobs { score y b, missvec(short) }", 503, "conformability error\n"},
        {"_byobs { score y b, missvec(nosuch) }", 111, "matrix nosuch not found\n"},
        {"_byobs { score y lost }", 111, "variable nosuch not found\n"},
        {"_byobs { score y b, eq(none) }", 303, ""},
    };
    for (const auto& c : cases) {
        const std::string out = run_line(c.line);
        EXPECT_EQ(cmd_rc, c.rc) << c.line << "\n" << out;
        EXPECT_NE(out.find(c.shown), std::string::npos) << c.line << "\n" << out;
        // A refused score must write nothing, which is also why this loop needs no reset between
        // cases.
        EXPECT_EQ(values("y"), "0 0 0 0 0") << c.line;
    }
    // Extra columns are accepted with a note, unlike too few. This run changes y, so it follows
    // the loop that expects zeros.
    const std::string out = run_line("_byobs { score y b, missvec(wide) }");
    EXPECT_EQ(cmd_rc, 0) << out;
    EXPECT_NE(out.find("note:  missvec() vector has more column elements than those being scored\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(values("y"), "33 65 28 129 161");
}

TEST_F(Byobs, AtMost128SubcommandsAndTheBlockIsReadToItsEnd)
{
    for (int n : {128, 129}) {
        for (uint32_t o = 1; o <= 5; ++o) ds_set_num(ds_current, 3, o, 0);
        // Each line adds 1, so y counts the subcommands run. The last queued line would leave 1000
        // if it were run as part of the block.
        std::vector<std::string> lines(static_cast<size_t>(n), "update y = y + 1");
        lines.emplace_back("}");
        lines.emplace_back("update y = 1000");
        for (const std::string& l : lines) key_push_command(l.c_str(), 0);
        const std::string out = run_line("_byobs {");
        if (n == 128) {
            EXPECT_EQ(cmd_rc, 0) << out;
            EXPECT_EQ(values("y"), "128 128 128 128 128");
        } else {
            EXPECT_EQ(cmd_rc, 198);
            EXPECT_NE(out.find("too many commands in a byobs {...} group\n"), std::string::npos);
            EXPECT_EQ(values("y"), "0 0 0 0 0");
        }
        // The line after the block is left for the next command.
        ASSERT_EQ(key_ring_count() > 0, true) << n;
        // Empties the queue so that the leftover line is not read by the next round's command.
        drain_keys();
    }
}

}  // namespace
