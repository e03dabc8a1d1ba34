// The measure option of the cluster commands: which option gives which
// code and power, the abbreviations, the two-variable check and the
// refusals.
#include "matrix/cmd/opts/opts_dissim.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/options.h"
#include "interp/screen_fixture.h"
#include "interp/syntax/syntax.h"

namespace {

// The line parsed into b as a command with options would be.
int32_t parse_cluster_line(syn_block* b, const char* line)
{
    // The reset runs before sp_opts is set, so SYN_OPTIONAL is on the block that syn_parse sees;
    // in the other order the reset could undo it.
    syn_block_reset(b);
    b->sp_opts = SYN_OPTIONAL;
    tok_cursor cur;
    tok_init(&cur, line);
    return syn_parse(&cur, b);
}

// Fixture with a current dataset of two double variables, a and b, and two observations, so that a
// line can name one variable or two and the two-variable check has both outcomes.
class DissimParse : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"a", "b"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 2, 1), 0);
        // Read after both variables are added, so the mark takes in a and b. TearDown sets it back
        // to 0 before the dataset goes.
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        cmd_var_mark = 0;
        ds_.reset();
        ScreenTest::TearDown();
    }
    // Parses the line and reads its measure; the parser's code, then the
    // unused-option check's when the parser succeeded.
    int32_t parse(const char* line, bool required, bool check, int32_t* code, double* power, uint8_t* dissim)
    {
        // One test runs the whole table on one screen; without clearing, a message left by an
        // earlier line could satisfy the search for a later one.
        clear_screen();
        syn_block* b = block_.get();
        // The first nonzero code ends the run. Three stages can thus give the same 198, and the
        // message text is what tells the refusals apart.
        if (int32_t rc = parse_cluster_line(b, line)) return rc;
        if (int32_t rc = stat_dissim_options(b, code, power, required, check, dissim)) return rc;
        return syn_opts_leftover(b);
    }

    ds_ptr ds_;
    // Reused from line to line; parse_cluster_line resets it before each parse.
    syn_local_block block_;
};

TEST_F(DissimParse, OptionsGiveTheirCodesPowersAndChecks)
{
    // A numeric argument sets power, while a named measure reports power 0: L(1) and L1 both give
    // code 19, with powers 1 and 0. The spelling matters at 2, where L(2) gives 20 and Lpower(2)
    // gives 21; other powers give 17 or 18. With required false and no measure named, the result
    // is that of Euc, code 20.
    struct Case {
        const char* line;
        bool required, check;
        int32_t rc, code;
        double power;
        uint8_t dissim;
        const char* msg;
    } cases[] = {
        {"a b, L(1)", true, true, 0, 19, 1, 1, ""},
        {"a b, Lpower(1)", true, true, 0, 19, 1, 1, ""},
        {"a b, L(2)", true, true, 0, 20, 2, 1, ""},
        {"a b, Lpower(2)", true, true, 0, 21, 2, 1, ""},
        {"a b, L(3)", true, true, 0, 17, 3, 1, ""},
        {"a b, Lpow(1.5)", true, true, 0, 18, 1.5, 1, ""},
        {"a b, L(.5)", true, true, 0, 17, .5, 1, ""},
        {"a b, L(0)", true, true, 198, 0, 0, 1, "invalid L() option"},
        {"a b, L(-2)", true, true, 198, 0, 0, 1, "invalid L() option"},
        {"a b, L1", true, true, 0, 19, 0, 1, ""},
        {"a b, abs", true, true, 0, 19, 0, 1, ""},
        {"a b, Euc", true, true, 0, 20, 0, 1, ""},
        {"a b, L2squared", true, true, 0, 21, 0, 1, ""},
        {"a b, Linf", true, true, 0, 22, 0, 1, ""},
        {"a b, max", true, true, 0, 22, 0, 1, ""},
        {"a b, Canb", true, true, 0, 23, 0, 1, ""},
        {"a b, Jac", true, true, 0, 5, 0, 0, ""},
        {"a b, Jacc", true, true, 0, 5, 0, 0, ""},
        {"a b, Ja", true, true, 198, 0, 0, 1, "invalid syntax"},
        {"a b, Hamman", true, true, 0, 3, 0, 0, ""},
        {"a b, Hamann", true, true, 0, 3, 0, 0, ""},
        {"a b, Hama", true, true, 198, 0, 0, 1, "invalid syntax"},
        {"a b, Gower2", true, true, 0, 13, 0, 0, ""},
        {"a b, Gower", true, true, 0, 24, 0, 1, ""},
        {"a b, Kulc", true, true, 0, 1, 0, 0, ""},
        {"a b, angular", true, true, 0, 16, 0, 0, ""},
        {"a, correlation", true, true, 198, 0, 0, 1, "correlation distance requires two or more variables"},
        {"a, correlation", true, false, 0, 15, 0, 0, ""},
        {"a, Gower", true, true, 198, 0, 0, 1, "Gower matching coefficient requires two or more variables"},
        {"a, Russell", true, true, 198, 0, 0, 1, "Russell--Rao matching coefficient requires two or more variables"},
        {"a b", true, true, 198, 0, 0, 1, "invalid syntax"},
        {"a b", false, true, 0, 20, 0, 1, ""},
        {"a b, noJaccard", false, true, 0, 20, 0, 1, ""},
        {"a b, L2 Jaccard", true, true, 198, 0, 0, 1, "invalid syntax"},
        {"a b, L1 absolute", true, true, 198, 0, 0, 1, "option absolute not allowed"},
        {"a b, L1 L(x)", true, true, 198, 0, 0, 1, "option L() incorrectly specified"},
    };
    for (const Case& c : cases) {
        // No successful row expects code 0, power -1 or dissim 9, so an output left unwritten on
        // success shows up as a mismatch.
        int32_t code = 0;
        double power = -1;
        uint8_t dissim = 9;
        const int32_t rc = parse(c.line, c.required, c.check, &code, &power, &dissim);
        EXPECT_EQ(rc, c.rc) << c.line << "\n" << screen();
        // Outputs are compared on success alone; the code, power and dissim in the rows with 198
        // are fillers.
        if (rc == 0 && c.rc == 0) {
            EXPECT_EQ(code, c.code) << c.line;
            EXPECT_EQ(power, c.power) << c.line;
            EXPECT_EQ(dissim, c.dissim) << c.line;
        }
        // An empty msg means the screen is not looked at, not that it must be blank.
        if (*c.msg) EXPECT_NE(screen().find(c.msg), std::string::npos) << c.line << "\n" << screen();
    }
}

}  // namespace
