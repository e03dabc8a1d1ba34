/*
 * Drives the syntax command end to end: argument text goes into local macro 0, a descriptor is
 * run, and the return code, the printed text and the resulting local macros are compared with
 * expected values. Later tests also call the descriptor, option-name, specification and
 * varlist-text routines directly, to see fields that never reach a macro. The tests work on
 * process-wide state (the current dataset, local macros, set_version, by_state, cmd_rc), so the
 * fixture sets up a dataset before each test and resets that state after it.
 */
#include "interp/syntax_args.h"
#include "interp/syntax_desc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp/numlist.h"
#include "interp/program.h"
#include "interp/syntax.h"
#include "screen_fixture.h"

namespace {

// Stands for a macro that does not exist, so a table can tell "left undefined" from "defined but
// empty". It is compared as ordinary text.
constexpr const char* UNDEF = "<undefined>";

// A dataset x y z a b c (float), s (str10) and n (long) with five
// observations, and syntax run at the top level on the arguments in the
// local macro 0.
class SyntaxCmd : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"x", "y", "z", "a", "b", "c"})
            ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 10, "s", "%10s"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "n", "%12.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        // Variables and observations are both numbered from 1. This fills only x, giving it 1 to
        // 5; the tests look at names, types and counts, not at values in the other columns.
        for (uint32_t o = 1; o <= 5; ++o) ds_set_num(ds_.get(), 1, o, o);
        // Kept because a test may lower set_version, which changes how names and numbers are cut;
        // TearDown puts it back.
        saved_version_ = set_version;
    }
    void TearDown() override
    {
        // These are globals that outlive the fixture object. A version, by mode, macro or program
        // left behind would change how the next test parses.
        set_version = saved_version_;
        by_state = syn_by_state{};
        mac_drop_level();
        obj_free_type(OBJ_PROGRAM);
        ds_.reset();
        ScreenTest::TearDown();
    }

    // Runs "syntax DESC" with ARGS as the arguments; the return code.
    int32_t syntax(const std::string& desc, const std::string& args)
    {
        // Results of an earlier call must go first. Otherwise a macro expected to be undefined
        // could still be found from the previous row of a table.
        mac_drop_level();
        mac_set("_0", args.c_str());
        // run_line hands back the printed text, while the return code arrives separately in
        // cmd_rc. The text is kept in out_ so that a failed expectation can show it.
        out_ = run_line(("syntax " + desc).c_str());
        return cmd_rc;
    }
    // Local macros are stored under their name with one underscore in front, so local("if") looks
    // up "_if" and macro 0 is "_0".
    static std::string local(const std::string& name)
    {
        const char* v = mac_find(("_" + name).c_str());
        return v ? v : UNDEF;
    }

    ds_ptr ds_;
    std::string out_;
    int16_t saved_version_ = 0;
};

// One successful parse. Only the macros listed are compared, so a macro that must not appear has
// to be named with UNDEF.
struct result_case {
    const char* desc;
    const char* args;
    std::map<std::string, std::string> macros;  // UNDEF: left undefined
};

class SyntaxResults : public SyntaxCmd {
protected:
    // Uses EXPECT throughout, so one wrong row is reported with its descriptor and arguments and
    // the remaining rows still run.
    void check(const std::vector<result_case>& cases)
    {
        for (const auto& c : cases) {
            EXPECT_EQ(syntax(c.desc, c.args), 0) << c.desc << " | " << c.args << "\n" << out_;
            for (const auto& [name, value] : c.macros)
                EXPECT_EQ(local(name), value) << c.desc << " | " << c.args << ": " << name;
        }
    }
};

// A trailing slash in the descriptor drops the keyword or equal sign: [if/] stores "x > 1" where
// [if] stores "if x > 1". Ranges are normalised against the five observations, so "in 3" becomes
// "in 3/3" and "2/l" becomes "2/5". A bare w takes the first weight type listed, and an omitted
// optional varlist means all variables in dataset order unless default=none is given.
TEST_F(SyntaxResults, PartsGoIntoTheirMacros)
{
    check({
        {"varlist [if] [in] [, Detail]", "x y if x>0, d",
         {{"varlist", "x y"}, {"if", "if x>0"}, {"detail", "detail"}, {"in", UNDEF}}},
        {"varlist [if] [in] [, Detail]", "x y in 2/4, de", {{"in", "in 2/4"}, {"detail", "detail"}, {"if", UNDEF}}},
        {"varlist [if] [in] [, Detail]", "x in 3", {{"in", "in 3/3"}, {"detail", UNDEF}}},
        {"[if/] [in/] [using/]", "if x > 1 in 2/l using f.txt", {{"if", "x > 1"}, {"in", "2/5"}, {"using", "f.txt"}}},
        {"[using]", "using \"my file\"", {{"using", "using `\"my file\"'"}}},
        {"[varlist] [=exp]", "x = y + 1", {{"exp", "= y + 1"}, {"weight", UNDEF}}},
        {"[varlist] [=/exp]", "x = y + 1", {{"exp", "y + 1"}}},
        {"[=exp]", "= \"a\" + s", {{"exp", "= \"a\" + s"}}},
        {"varlist [fweight aweight]", "x [w=y]", {{"weight", "fweight"}, {"exp", "= y"}}},
        {"varlist [fweight aweight]", "x [aw = y*2]", {{"weight", "aweight"}, {"exp", "= y*2"}}},
        {"varlist [iweight/]", "x [iw=y]", {{"weight", "iweight"}, {"exp", "y"}}},
        {"varlist(ts)", "a-c", {{"varlist", "a b c"}}},
        {"[varlist]", "", {{"varlist", "x y z a b c s n"}}},
        {"[varlist(default=none)]", "", {{"varlist", UNDEF}}},
        {"[varlist(default=none)]", "z", {{"varlist", "z"}}},
        {"varlist(min=2 max=3)", "x-z", {{"varlist", "x y z"}}},
        {"varlist(string)", "s", {{"varlist", "s"}}},
        {"varname(numeric)", "n", {{"varlist", "n"}}},
    });
}

// A single = outside brackets ends anything unless equalok is given, but the == in "x==1" does
// not. Parentheses, brackets and quotes shield their contents, so the comma in "f(a, b)" does not
// start the options. A bracketed part is taken as a weight when the descriptor allows one, and
// "[1]" stays in the text when it does not.
TEST_F(SyntaxResults, FirstElementsThatAreNotVariables)
{
    check({
        {"[anything] [=exp] [, *]", "a b = c, foo(1 2) bar",
         {{"anything", "a b"}, {"exp", "= c"}, {"options", "foo(1 2) bar"}}},
        {"[anything(equalok)] [, *]", "a b = c, foo(1 2) bar", {{"anything", "a b = c"}, {"options", "foo(1 2) bar"}}},
        {"anything [if]", "f(a, b) [1] \"q, r\" x==1 if x", {{"anything", "f(a, b) [1] \"q, r\" x==1"}, {"if", "if x"}}},
        {"[anything] [aweight]", "t x [aw=y]", {{"anything", "t x"}, {"weight", "aweight"}}},
        {"anything(everything)", "a if b in c using d", {{"anything", "a if b in c using d"}}},
        {"[anything(name=rest)]", "u v", {{"rest", "u v"}, {"anything", UNDEF}}},
        {"namelist(min=2 max=3) [if]", "p q if x", {{"namelist", "p q"}, {"if", "if x"}}},
        {"name(local)", "9lives", {{"namelist", "9lives"}}},
        {"[namelist]", "", {{"namelist", UNDEF}}},
    });
}

TEST_F(SyntaxResults, OptionsByKind)
{
    // One option of each kind in a single descriptor, so the same list can be tried with nothing
    // given and with everything given.
    const char* d =
        "[, Detail noCONStant INTeger(integer 5) Size(real 1.5) Title(string) Note(string asis) "
        "Cols(numlist integer >0) Vars(varlist) Pass(passthru) Names(namelist) Level(cilevel)]";
    // With no options, only the kinds that carry a default define a macro: 5, 1.5 and the level
    // 95. For noCONStant the macro is called constant but holds "noconstant", and typing the
    // positive form leaves it undefined. A numlist is expanded, so c(3/1) gives "3 2 1"; passthru
    // keeps the full option name around its contents; string strips quotes while asis keeps them.
    check({
        {d, "",
         {{"detail", UNDEF}, {"constant", UNDEF}, {"integer", "5"}, {"size", "1.5"}, {"title", UNDEF},
          {"cols", UNDEF}, {"vars", UNDEF}, {"pass", UNDEF}, {"level", "95"}}},
        {d, ", det nocons int(-3) s(.25) t(\"My title\" x) n(\"a b\") c(3/1) v(x-y) p(u v) names(k l) l(90)",
         {{"detail", "detail"},
          {"constant", "noconstant"},
          {"integer", "-3"},
          {"size", ".25"},
          {"title", "My title x"},
          {"note", "\"a b\""},
          {"cols", "3 2 1"},
          {"vars", "x y"},
          {"pass", "pass(u v)"},
          {"names", "k l"},
          {"level", "90"}}},
        {d, ", noconstant", {{"constant", "noconstant"}}},
        {d, ", constant", {{"constant", UNDEF}}},
        {"[, Detail *]", ", foo(a (b) \"c)\") bar d", {{"detail", "detail"}, {"options", "foo(a (b) \"c)\") bar"}}},
        {"[, *]", "", {{"options", UNDEF}}},
    });
}

TEST_F(SyntaxResults, OlderVersionsCutNamesAndNumbers)
{
    // longoptionname has 14 characters, longer than both old limits. At 650 only the macro name is
    // cut, to longopt. At 500 the option name is cut as well, so the value also shrinks, to
    // longoption.
    const char* d = "[, Size(real 1.5) LONGoptionname]";
    set_version = 650;  // macro names of 7 characters, reals by %9.0g
    check({{d, ", s(0.333333333333333) long", {{"size", ".3333333"}, {"longopt", "longoptionname"}}}});
    set_version = 500;  // option names of 10 characters
    check({{d, ", long", {{"longopt", "longoption"}}}});
    set_version = 1420;
    check({{d, ", s(0.333333333333333) long", {{"size", ".333333333333333"}, {"longoptionname", "longoptionname"}}}});
}

TEST_F(SyntaxCmd, NewVariablesGiveTheirTypesAndGoUnlessGenerated)
{
    // The variable count before any parse; comparing with it shows whether the new variables
    // stayed in the dataset.
    const uint32_t k = ds_K;
    // A storage type applies to the name after it, and p, which has none, gets float. The names
    // and types come back in matching order.
    ASSERT_EQ(syntax("newvarlist", "p int q str5 r"), 0) << out_;
    EXPECT_EQ(local("varlist"), "p q r");
    EXPECT_EQ(local("typlist"), "float int str5");
    EXPECT_EQ(ds_K, k);

    // An option named generate is only an option.
    ASSERT_EQ(syntax("newvarname [, generate]", "w, generate"), 0) << out_;
    EXPECT_EQ(local("typlist"), "float");
    EXPECT_EQ(local("generate"), "generate");
    EXPECT_EQ(ds_K, k);

    ASSERT_EQ(syntax("newvarname(gen)", "double w"), 0) << out_;
    EXPECT_EQ(local("typlist"), "double");
    // An assertion, because the loop below reads the last column and would look at an existing
    // variable if none had been added.
    ASSERT_EQ(ds_K, k + 1);
    for (uint32_t o = 1; o <= ds_N; ++o) EXPECT_EQ(ds_get_num(ds_current, ds_K, o), MV_SYS);
    EXPECT_EQ(cmd_var_mark, static_cast<int32_t>(ds_K));  // later commands see it

    // The name x is already taken, so it cannot be new.
    EXPECT_EQ(syntax("newvarname", "x"), 110);
}

// One parse that must fail. The message leaves out the closing return code line, which the loop
// adds from rc.
struct error_case {
    const char* desc;
    const char* args;
    int32_t rc;
    const char* message;  // what is printed, or null when only the code is checked
};

TEST_F(SyntaxCmd, ArgumentErrors)
{
    // The wording depends on where the fault sits: a bad varlist in an option names that option in
    // its full lower-case form, so col(x s) is reported against columns(). In "x, nodetail junk"
    // only junk is refused, which shows that the no form of a switch is accepted.
    const error_case cases[] = {
        {"varlist(min=2 max=3)", "x", 102, "too few variables specified\n"},
        {"varlist(min=2 max=3)", "x y z a", 103, "too many variables specified\n"},
        {"varname", "x y", 103, "too many variables specified\n"},
        {"varlist", "", 100, "varlist required\n"},
        {"varlist if", "x", 100, "if exp required\n"},
        {"varlist(numeric)", "x s", 109, "string variables not allowed in varlist;\ns is a string variable\n"},
        {"varlist(string)", "n", 109, "numeric variables not allowed in varlist;\nn is a numeric variable\n"},
        {"[, COLumns(varlist numeric)]", ", col(x s)", 109,
         "string variables not allowed in option columns();\ns is a string variable\n"},
        {"[, COLumns(varname)]", ", col(x y)", 103, "columns():  too many variables specified\n"},
        {"[, COLumns(varlist)]", ", col(nosuch)", 111, "variable nosuch not found\n(error in option columns())\n"},
        {"varlist [, Detail]", "x, det(1)", 198, "option det() incorrectly specified\n"},
        {"varlist [, Detail]", "x, nodetail junk", 198, "option junk not allowed\n"},
        {"varlist", "x, detail", 101, "options not allowed\n"},
        {", INTeger(integer)", "", 198, "option integer() required\n"},
        {", INTeger(integer)", ", int(2.5)", 198, "option integer() invalid\n"},
        {", Detail", "", 198, "option detail required\n"},
        {"[, Cols(numlist ascending max=2)]", ", c(3 1)", 124,
         "cols() invalid -- invalid numlist has elements out of order\n"},
        {"[, Cols(numlist max=2)]", ", c(1/3)", 123, "cols() invalid -- invalid numlist has too many elements\n"},
        {"[, Names(namelist min=2)]", ", names(a)", 102, "option names():  too few names specified\n"},
        {"[anything]", "a b = c", 101, "=exp not allowed\n"},
        {"anything(id=\"thing\")", "", 100, "thing required\n"},
        {"anything", "(a]", 198, "invalid something: ( closed by ]\n"},
        {"anything", "[a)", 198, "invalid something: [ closed by )\n"},
        {"anything", "f(a", 198, "invalid something: unmatched open parenthesis or bracket\n"},
        {"anything", "a)", 198, "invalid something: unmatched close parenthesis or bracket\n"},
        {"anything", "\"a", 198, "invalid something: quotes do not match\n"},
        {"namelist(min=2)", "a", 102, "namelist:  too few specified\n"},
        {"name", "a b", 103, "name:  too many specified\n"},
        {"namelist", "a 1b", 198, nullptr},
        {"varlist [fweight]", "x [aw=y]", 101, nullptr},
        {"[varlist] [fweight]", "x = y", 198, nullptr},  // old-form weights
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syntax(c.desc, c.args), c.rc) << c.desc << " | " << c.args << "\n" << out_;
        if (c.message) {
            // The whole output is compared, so stray extra text fails too. For rc 102 the expected
            // ending is "r(102);" on its own line.
            EXPECT_EQ(out_, c.message + ("r(" + std::to_string(c.rc) + ");\n")) << c.desc << " | " << c.args;
        }
    }
    // A failed parse leaves no specification macro behind as a result.
    EXPECT_EQ(local("options"), UNDEF);
}

TEST_F(SyntaxCmd, AnInvalidDescriptorIs197)
{
    // The arguments are empty in every case, so the code 197 comes from the descriptor alone. The
    // list covers unknown words, unbalanced brackets, repeated or conflicting parts, defaults of
    // the wrong kind and limits that contradict each other, such as min=3 with max=2.
    const char* descriptors[] = {
        "varlist(foo)",        "varlist(min=x)",    "[varlist",          "[if] [if]",
        "=exp [aweight]",      "[aweight] =exp",    "aweight",           "[aweight aweight]",
        "[, Detail",           ", Detail]",         "[, X(bogus)]",      "[, Level(real)]",
        "[, N(integer 2.5)]",  "[, L(numlist ascending descending)]", "[, L(numlist min=3 max=2)]",
        "namelist(equalok)",   "anything(min=2)",   "varlist junk",      "[, no]",
        "[, a-b]",             "[, V(varlist min=0)]", "name(name=a-b)",
    };
    for (const char* d : descriptors) {
        EXPECT_EQ(syntax(d, ""), 197) << d;
        EXPECT_EQ(out_, "invalid syntax\nr(197);\n") << d;
    }
    // Tests the limit on the number of options from both sides. The loop writes o0 to o70, which
    // is 71 options and too many; cutting at the last space removes o70 and leaves 70, which is
    // accepted.
    std::string many = "[,";
    for (int i = 0; i < 71; ++i) many += " o" + std::to_string(i);
    EXPECT_EQ(syntax(many + "]", ""), 197);
    EXPECT_EQ(syntax(many.substr(0, many.rfind(' ')) + "]", ""), 0) << out_;
}

TEST_F(SyntaxCmd, TheSpecificationMacrosAreResultsAfterwards)
{
    // A descriptor part the user did not give leaves no macro at all.
    ASSERT_EQ(syntax("[varlist] [if] [in] [using] [=exp] [, Detail]", "x"), 0) << out_;
    for (const char* part : {"if", "in", "using", "exp", "weight", "options", "detail"})
        EXPECT_EQ(local(part), UNDEF) << part;
}

// The leading run of capitals and underscores gives the shortest abbreviation: SEParator needs 3
// characters and __XYz needs 4. Later capitals do not count, so DetAil needs 1, and a name with no
// such run must be typed in full. The record is changed in place, with the name put in lower case.
TEST_F(SyntaxCmd, OptionNameRule)
{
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
    // An empty name is refused, not given a minimum length of zero.
    syn_optrec empty;
    EXPECT_EQ(syn_opt_name_rule(&empty), 197);
}

TEST_F(SyntaxCmd, OptionDescriptors)
{
    std::vector<syn_optrec> r;
    // A plus sign, after a switch or before the kind inside the parentheses, marks the option as
    // required. An integer with no default gets the marker SYN_INT_ABSENT.
    ASSERT_EQ(syn_optdesc_parse("noCONStant+ INTeger(+integer) Size(real -2) C(numlist >=0 <10 sort min=0) "
                                "V(varname str#) N(name local) *",
                                &r),
              0);
    // Must be an assertion, since the lines below index up to r[6].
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
    // ">=0" sets an inclusive lower bound and "<10" an exclusive upper one. With no max written,
    // the count limit falls back to NUMLIST_MAX_COUNT.
    EXPECT_EQ(r[3].oflags, NUMLIST_LO | NUMLIST_HI_EXCL | NUMLIST_SORT);
    EXPECT_EQ(r[3].olo, 0);
    EXPECT_EQ(r[3].ohi, 10);
    EXPECT_EQ(r[3].omin, 0);
    EXPECT_EQ(r[3].omax, NUMLIST_MAX_COUNT);
    // varname is stored as a varlist with a maximum of one, and name likewise as a namelist.
    EXPECT_EQ(r[4].okind, SYN_OK_VARLIST);
    EXPECT_EQ(r[4].omax, 1);
    EXPECT_EQ(r[4].ovtype, 3);
    EXPECT_EQ(r[5].okind, SYN_OK_NAMELIST);
    EXPECT_EQ(r[5].olocal, 1);
    EXPECT_EQ(r[5].omax, 1);
    EXPECT_EQ(r[6].okind, SYN_OK_REST);
    // "no" followed by a parenthesis is part of the name.
    ASSERT_EQ(syn_optdesc_parse("noTE(string)", &r), 0);
    EXPECT_EQ(r[0].oname, "note");
    EXPECT_EQ(r[0].ono, 0);
}

// Reads the word-list form of a specification from a macro into a syn_spec. In need, 1 means
// required, 0 optional and 3 not allowed.
TEST_F(SyntaxCmd, SpecificationMacrosOfTheOldParse)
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
    // No word in the specification asks for this.
    EXPECT_EQ(s.generate, 1);
    EXPECT_EQ(local("varlist"), UNDEF);  // read and deleted

    mac_set("_weight", "iw fweight");
    ASSERT_EQ(syn_spec_read("weight", &s, 0), 0);
    // Both types enter the mask, and the first one written becomes the default, here iw.
    EXPECT_EQ(s.wmask, SYN_WT_I | SYN_WT_F);
    EXPECT_EQ(s.wdefault, SYN_WT_I);
    EXPECT_EQ(s.need, 0);

    ASSERT_EQ(syn_spec_read("in", &s, 0), 0);
    EXPECT_EQ(s.need, 3);  // no macro: not allowed

    for (const char* bad : {"opt bogus", "min(3) max(2)", "min(x)", "max(-1)"}) {
        // Written again for each round, because reading a specification consumes its macro, as
        // checked above for varlist.
        mac_set("_if", bad);
        EXPECT_EQ(syn_spec_read("if", &s, 0), 197) << bad;
    }
}

// Here the specification comes from macros set beforehand, and the results come back under the
// same names: the if macro starts as "opt" and ends as "if x>1".
TEST_F(SyntaxCmd, OldParseReadsSpecificationsTheProgramWrote)
{
    mac_set("_varlist", "req ex");
    mac_set("_if", "opt");
    mac_set("_options", "Detail");
    out_ = run_line("parse \"x y if x>1, d\"");
    ASSERT_EQ(cmd_rc, 0) << out_;
    EXPECT_EQ(local("varlist"), "x y");
    EXPECT_EQ(local("if"), "if x>1");
    EXPECT_EQ(local("detail"), "detail");

    // The results are specifications to a second parse: they go first.
    mac_drop_level();
    // New variables of the old parse stay.
    const uint32_t k = ds_K;
    mac_set("_varlist", "req new");
    out_ = run_line("parse \"v1 v2\"");
    ASSERT_EQ(cmd_rc, 0) << out_;
    EXPECT_EQ(ds_K, k + 2);
    // Unlike newvarlist in syntax, this form reports no storage types.
    EXPECT_EQ(local("typlist"), UNDEF);
}

TEST_F(SyntaxCmd, AProgramGetsItsOwnMacrosAndPassesThemBack)
{
    // The body lines are supplied before program define runs, so they are waiting when it reads up
    // to end.
    type({"syntax varlist(ts)", "c_local out `varlist'", "end"});
    run_line("program define t1");
    out_ = run_line("t1 a-c");
    EXPECT_EQ(cmd_rc, 0) << out_;
    // c_local writes into the caller's macros, which is how the value outlives the program's own
    // level.
    EXPECT_EQ(local("out"), "a b c");
    EXPECT_EQ(local("varlist"), UNDEF);  // the program's own, gone with it
}

TEST_F(SyntaxCmd, UnderByAProgramRefusesAnInRange)
{
    // The mode stays set for both calls below. The descriptor allows in either way; only arguments
    // that really contain a range are refused.
    by_state.mode = 3;
    EXPECT_EQ(syntax("varlist [in]", "x in 1/2"), 190);
    EXPECT_EQ(out_, "'in' may not be combined with 'by'\nr(190);\n");
    EXPECT_EQ(syntax("varlist [in]", "x"), 0) << out_;
    EXPECT_EQ(by_state.prog_args, 0);
}

TEST_F(SyntaxCmd, TheSortAndByIndexVariablesAreLeftOut)
{
    // Done by hand because the syntax() helper drops the macro level first, which would delete the
    // two index macros before they were read.
    mac_drop_level();
    mac_set("_0", "x-c");
    // The local macro is called _sortindex, hence two underscores here. The range x-c covers x y z
    // a b c; taking out y and a leaves "x z b c".
    mac_set("__sortindex", "y");
    mac_set("__byindex", "a");
    run_line("syntax varlist");
    EXPECT_EQ(local("varlist"), "x z b c");
}

TEST_F(SyntaxCmd, OperatedElementsCarryTheirOperatorText)
{
    syn_local_block b;
    // The block can fail to initialise, so its return code is checked before anything is reached
    // through it.
    ASSERT_EQ(b.init_rc(), 0);
    // The first field is the lag, with a negative value meaning a lead, the second the order of
    // differencing, and the third how many seasonal spans follow. So {2, 1, 0} prints as L2D and
    // {-1, 0, 2, {1, 12}} as FSS12, where a count or span of 1 is left unwritten.
    b->ts_rec[0] = syn_tsop{2, 1, 0, {}};
    b->ts_rec[1] = syn_tsop{-1, 0, 2, {1, 12}};
    b->vl_n = 3;
    b->vl_vr[0] = b->vl_vr[1] = 1;
    b->vl_vr[2] = 2;
    // The elements point into ts_rec of the same block, so the block must stay alive until the
    // text is built. A null operator prints the plain variable name.
    b->vl_rcp[0] = syn_vl_rec{&b->ts_rec[0], 1};
    b->vl_rcp[1] = syn_vl_rec{nullptr, 1};
    b->vl_rcp[2] = syn_vl_rec{&b->ts_rec[1], 2};
    std::string text;
    ASSERT_EQ(syn_varlist_text(b.get(), &text, 0, nullptr, "varlist"), 0);
    EXPECT_EQ(text, "L2D.x x FSS12.y");
}

}  // namespace
