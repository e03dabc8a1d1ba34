/*
 * Checks how written descriptors become records: first the rule that splits an option's name from
 * its shortest abbreviation, then whole option lists, then the specification macros of a syntax
 * part. The first two work on plain text and records. The last reads local macros of the running
 * level, which a successful read uses up, so a test sets the macro again before the next read.
 */
#include "interp/syntax/syntax_desc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/macro/macro.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/syntax.h"
#include "interp_fixture.h"

// The records a descriptor's parts and options are read into (syntax_cases
// shows what the syntax command makes of them).
namespace {

TEST(SyntaxDesc, OptionNameRule)
{
    // The leading capitals give the shortest abbreviation, and underscores before them count too,
    // so __XYz needs 4 characters. Capitals after the first small letter do not count (DetAil
    // gives 1), and a name without capitals must be written in full.
    const struct {
        const char* written;
        const char* name;
        int min;
    } cases[] = {
        {"Detail", "detail", 1}, {"SEParator", "separator", 3}, {"detail", "detail", 6},
        {"__XYz", "__xyz", 4},   {"ALL", "all", 3},               {"DetAil", "detail", 1},
    };
    for (const auto& c : cases) {
        syn_optrec r;
        r.oname = c.written;
        ASSERT_EQ(syn_opt_name_rule(&r), 0) << c.written;
        EXPECT_EQ(r.oname, c.name) << c.written;
        EXPECT_EQ(r.ominab, c.min) << c.written;
    }
    syn_optrec empty;
    EXPECT_EQ(syn_opt_name_rule(&empty), 197);
}


TEST(SyntaxDesc, OptionDescriptors)
{
    std::vector<syn_optrec> r;
    // In noCONStant+ the no sets ono, CONS gives the minimum of 4 and the plus sets oreq.
    ASSERT_EQ(syn_optdesc_parse("noCONStant+ INTeger(+integer) Size(real -2) C(numlist >=0 <10 sort min=0) "
                                "V(varname str#) N(name local) *",
                                &r),
              0);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].okind, SYN_OK_SWITCH);
    EXPECT_EQ(r[0].oname, "constant");
    EXPECT_EQ(r[0].ominab, 4);
    EXPECT_EQ(r[0].ono, 1);
    EXPECT_EQ(r[0].oreq, 1);
    EXPECT_EQ(r[1].okind, SYN_OK_INTEGER);
    EXPECT_EQ(r[1].oreq, 1);
    EXPECT_EQ(r[1].odefault, SYN_INT_ABSENT);
    EXPECT_EQ(r[2].okind, SYN_OK_REAL);
    EXPECT_EQ(r[2].odefault, -2);
    EXPECT_EQ(r[3].okind, SYN_OK_NUMLIST);
    // The bound >=0 includes its value, while <10 excludes it and so needs its own flag.
    EXPECT_EQ(r[3].oflags, NUMLIST_LO | NUMLIST_HI_EXCL | NUMLIST_SORT);
    EXPECT_EQ(r[3].olo, 0);
    EXPECT_EQ(r[3].ohi, 10);
    EXPECT_EQ(r[3].omin, 0);
    EXPECT_EQ(r[3].omax, NUMLIST_MAX_COUNT);
    EXPECT_EQ(r[4].okind, SYN_OK_VARLIST);
    // A varname is read as a varlist of at most one variable.
    EXPECT_EQ(r[4].omax, 1);
    EXPECT_EQ(r[4].ovtype, 3);
    EXPECT_EQ(r[5].okind, SYN_OK_NAMELIST);
    EXPECT_EQ(r[5].olocal, 1);
    EXPECT_EQ(r[5].omax, 1);
    EXPECT_EQ(r[6].okind, SYN_OK_REST);
    // "no" followed by a parenthesis is part of the name.
    ASSERT_EQ(syn_optdesc_parse("noTE(string)", &r), 0);
    // The second parse replaces the old seven records, so r[0] is the new option.
    EXPECT_EQ(r[0].oname, "note");
    EXPECT_EQ(r[0].ono, 0);
}


// The specification macros are local macros of the running level.
class SpecMacros : public InterpTest {
protected:
    void TearDown() override
    {
        // A test that stops early may leave macros behind, and dropping the level removes them.
        mac_drop_level();
        InterpTest::TearDown();
    }
};

TEST_F(SpecMacros, ReadAndDeleted)
{
    syn_spec s;
    mac_set("_varlist", "req ex min(2) max(4) ts numeric none noprefix");
    ASSERT_EQ(syn_spec_read("varlist", &s, 1), 0);
    EXPECT_EQ(s.need, 1);
    EXPECT_EQ(s.min, 2);
    EXPECT_EQ(s.max, 4);
    EXPECT_EQ(s.ts, 1);
    EXPECT_EQ(s.vtype, 1);
    EXPECT_EQ(s.none, 1);
    EXPECT_EQ(s.prefix, 0);
    EXPECT_EQ(s.generate, 1);
    EXPECT_EQ(mac_find("_varlist"), nullptr);  // read and deleted

    mac_set("_weight", "iw fweight");
    ASSERT_EQ(syn_spec_read("weight", &s, 0), 0);
    EXPECT_EQ(s.wmask, SYN_WT_I | SYN_WT_F);
    // Both kinds are allowed, and the one written first becomes the default.
    EXPECT_EQ(s.wdefault, SYN_WT_I);
    EXPECT_EQ(s.need, 0);

    ASSERT_EQ(syn_spec_read("in", &s, 0), 0);
    EXPECT_EQ(s.need, 3);  // no macro: not allowed

    // Unknown words, a minimum above the maximum, and limits that are not numbers or are negative
    // all give 197.
    for (const char* bad : {"opt bogus", "min(3) max(2)", "min(x)", "max(-1)"}) {
        mac_set("_if", bad);
        EXPECT_EQ(syn_spec_read("if", &s, 0), 197) << bad;
    }
}


}  // namespace
