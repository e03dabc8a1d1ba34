/*
 * Runs the error reporters and compares what they return and print with expected codes and exact
 * strings. A fixture puts the reporters' global switches into a known state before a test and
 * supplies a two-entry message catalogue. Output goes into a capture that keeps growing until it
 * is cleared, so a test clears it between calls or expects the joined text of several. Larger
 * tests walk a table of cases through one function. Print level is checked in two ways: by reading
 * out_level after a call, or by raising out_threshold so that lesser text disappears from the
 * capture.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/output.h"
#include "support/output_capture.h"

namespace {

// gtest builds a new fixture object for each test, so the capture starts fresh by itself. The
// switches set in SetUp are globals that outlive the object and have to be put back by hand.
class Errors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A by flag left at 1 would change later tests: err_rc would print 2000 and 2001 as notes,
        // and err_by_value would turn both codes into 0.
        err_by_active = 0;
        err_by_exit_quietly = 0;
        err_ds_limit_note_hook = nullptr;
        out_msg_text_hook = catalog;
    }
    void TearDown() override
    {
        // SetUp runs first because it also installs the catalogue; clearing the hook before it
        // would leave the hook pointing at this fixture's function after the test.
        SetUp();
        out_msg_text_hook = nullptr;
    }
    // The interpreter's message catalogue, for the entries the reporters print.
    static char* catalog(char* dst, int n)
    {
        // Text 93 is the one expected with code 2001, and 95 the one expected with code 182. Other
        // numbers give an empty string. The copy is unbounded, so dst needs at least 27 bytes: 26
        // characters of the longer text and the terminator.
        strcpy(dst, n == 93 ? "insufficient observations\n" : n == 95 ? "not labeled\n" : "");
        return dst;
    }
    // Holds what the reporters print as one string, line breaks included, for the life of the
    // fixture.
    output_capture cap;
};

// One call of err_rc: the code passed in, the exact output, and the code handed back. The last
// differs from the first for the internal codes, such as 6101, which comes back as 101.
struct rc_case {
    int32_t code;
    const char* text;
    int32_t returned;
};

// err_rc: exact text of a representative set, the substitute codes, and
// the codes that print nothing.
TEST_F(Errors, StandardMessages)
{
    // Silence does not mean success: 603, 4004, 9202, 100000 and -7 print nothing yet come back
    // unchanged. The reverse also occurs, as 8001, 8002 and 2000 print a message and return 0. A
    // caller therefore has to look at the returned code and cannot infer it from the output.
    const rc_case cases[] = {
        {0, "", 0},
        {2, "connection timed out -- see help r(2) for troubleshooting\n", 2},
        {3, "no dataset in use\n", 3},
        {102, "too few variables specified\n", 102},
        {111, "no variables defined\n", 111},
        {120, "invalid %format\n", 120},
        {127, "invalid numlist has missing values\n", 127},
        {131, "not possible with test\n", 131},
        {197, "invalid syntax\n", 197},
        {198, "invalid syntax\n", 198},
        {301, "last estimates not found\n", 301},
        {302, "last test not found\n", 302},
        {462, "fpc must be <= 1 if a rate, or >= no. sampled units per stratum if unit totals\n", 462},
        {603, "", 603},  // file codes print through the file layer, not here
        {677, "remote connection failed -- see help r(677) for troubleshooting\n", 677},
        {900, "no room to add more variables\n", 900},
        {913,
         "op. sys. refuses to provide sufficient memory;\n"
         "    op. sys. provided base request, but then refused to provide\n"
         "    sufficient memory for matsize\n",
         913},
        {1002, "too many by variables\n", 1002},
        {2001, "insufficient observations\n", 2001},
        {3000, "Trelm compile-time error\n", 3000},
        {3001, "Trelm run-time error\n", 3001},
        {3500, "Trelm run-time error\n", 3500},
        {3999, "Trelm run-time error\n", 3999},
        {4004, "", 4004},
        {4024, "creators new, clone, clone1, copy, and reference may not be combined\n with super\n", 4024},
        {5101, "a general error occurred while executing Java code\n", 5101},
        {9202, "", 9202},
        {100000, "", 100000},
        {-7, "", -7},
        // Internal codes that come back as another.
        {6101, "time-series operators not allowed\n", 101},
        {6104, "factor variables and time-series operators not allowed\n", 101},
        {6106, "iweights not allowed with robust\n", 101},
        {7196, "invalid attempt to modify label\n", 180},
        {7197, "invalid file specification\n", 198},
        {7198, "multiple by's not allowed\n", 198},
        {8001, "irrelevant under Mac\n", 0},
        {8002, "request ignored because of batch mode\n", 0},
        {2000, "no observations\n", 0},
    };
    for (const rc_case& c : cases) {
        // Adds the code to a failure message, since the assertions below share their source lines
        // across the whole table.
        SCOPED_TRACE(c.code);
        cap.clear();
        // A level other than OUT_ERROR is set before the call; had it been OUT_ERROR already, a
        // reporter that forgot to restore it would go unnoticed.
        out_level = OUT_RESULT;
        EXPECT_EQ(err_rc(c.code), c.returned);
        EXPECT_EQ(cap.text(), c.text);
        EXPECT_EQ(out_level, OUT_RESULT) << "err_rc restores the level";
    }
}

// Which messages print at the error level is seen by hiding everything else.
TEST_F(Errors, LevelOfStandardMessages)
{
    out_threshold = OUT_ERROR;
    EXPECT_EQ(err_rc(3), 3);
    EXPECT_EQ(cap.text(), "no dataset in use\n");
    cap.clear();
    // Both codes have a text in StandardMessages, so their absence from the capture shows that
    // they print below the error level. Three calls share one capture here, and what remains comes
    // from 2000 alone.
    EXPECT_EQ(err_rc(8001), 0);
    EXPECT_EQ(err_rc(8002), 0);
    EXPECT_EQ(err_rc(2000), 0);
    EXPECT_EQ(cap.text(), "no observations\n") << "outside by, 2000 is an error";
    cap.clear();
    // The switch lowers the level but leaves err_rc's codes as they were: 2000 still gives 0 and
    // 2001 still gives 2001. In err_by_value the same switch turns 2001 into 0.
    err_by_active = 1;
    EXPECT_EQ(err_rc(2000), 0);
    EXPECT_EQ(err_rc(2001), 2001);
    EXPECT_EQ(cap.text(), "") << "under by, 2000 and 2001 are notes";
}

TEST_F(Errors, AdviceParagraphs)
{
    // The expected texts quote a current maxvar of 120 and, for 908, a matsize of 100, values this
    // test does not set itself. Line breaks, blank lines and the four-space indent inside the raw
    // strings are part of the comparison, so reformatting them breaks the test.
    EXPECT_EQ(err_rc(907), 907);
    EXPECT_EQ(cap.text(), R"(maxvar too small
    You have attempted to use an interaction with too many levels or
    attempted to fit a model with too many variables.  You need to increase
    maxvar; it is currently 120.  Use set maxvar; see help maxvar.

    If you are using factor variables and included an interaction that has
    lots of missing cells, either increase maxvar or set emptycells drop to
    reduce the required matrix size; see help set emptycells.

    If you are using factor variables, you might have accidentally treated a
    continuous variable as a categorical, resulting in lots of categories.
    Use the c. operator on such variables.
)");
    cap.clear();
    EXPECT_EQ(err_rc(908), 908);
    EXPECT_EQ(cap.text(), R"(matsize too small
    You have attempted to create a matrix with too many rows or columns or
    attempted to fit a model with too many variables.  You need to increase
    matsize; it is currently 100.  Use set matsize; see help matsize.

    If you are using factor variables and included an interaction that has
    lots of missing cells, either increase matsize or set emptycells drop to
    reduce the required matrix size; see help set emptycells.

    If you are using factor variables, you might have accidentally treated a
    continuous variable as a categorical, resulting in lots of categories.
    Use the c. operator on such variables.
)");
}

TEST_F(Errors, LimitCodesCallTheDatasetNote)
{
    // Static storage lets the lambda write to the variable without capturing it.
    static int32_t noted = 0;
    err_ds_limit_note_hook = [](int32_t code) {
        noted = code;
        // The hook prints too, so the capture shows the order: the message for 902 comes first and
        // the hook's text follows it.
        out_text("(the limit)\n");
    };
    EXPECT_EQ(err_rc(902), 902);
    EXPECT_EQ(noted, 902);
    EXPECT_EQ(cap.text(), "no room to add more variables because of width\n(the limit)\n");
}

TEST_F(Errors, MessageContinuesTheCallersParagraph)
{
    out_level = OUT_TEXT;
    // The last argument chooses the joint between the caller's words and the standard message: 1
    // gives a colon and a space, 0 a space alone. Codes are translated as in err_rc, so 7196 below
    // returns 180.
    EXPECT_EQ(err_rc_msg("option level()", 198, 1), 198);
    EXPECT_EQ(cap.text(), "option level(): invalid syntax\n");
    EXPECT_EQ(out_level, OUT_TEXT);
    cap.clear();
    EXPECT_EQ(err_rc_msg("class member", 7196, 0), 180);
    EXPECT_EQ(cap.text(), "class member invalid attempt to modify label\n");
    cap.clear();
    // With an empty or null prefix the colon is dropped although 1 asks for it, and the standard
    // message stands alone. The capture is not cleared between the two calls, hence the joined
    // text.
    EXPECT_EQ(err_rc_msg("", 3, 1), 3);
    EXPECT_EQ(err_rc_msg(nullptr, 4, 1), 4);
    EXPECT_EQ(cap.text(), "no dataset in use\nno; data in memory would be lost\n");
    cap.clear();
    // A long message and the standard message wrap as one paragraph.
    EXPECT_EQ(err_rc_msg("the option that selects the confidence level of the intervals, level(),", 6102, 1), 101);
    // The prefix and its colon take 72 characters, and a space with "factor" would make 79, so the
    // paragraph breaks before that word. The continuation is indented by four spaces, and the
    // break counts the caller's words, not just the message.
    EXPECT_EQ(cap.text(),
              "the option that selects the confidence level of the intervals, level(),:\n"
              "    factor variables not allowed\n");
}

// One call of err_by_value. The input is a double because fractions and missing values are among
// the cases; a null text means that the output is not compared.
struct value_case {
    double x;
    int32_t returned;
    const char* text;
};

// The number is rounded with halves going up: 2.5 becomes 3, 2.49 becomes 2, and -0.5 becomes 0,
// which is no error. Values that cannot serve as a code (-1, missing values, 1e12) return 100000
// and print nothing.
TEST_F(Errors, RaisingCodesByValue)
{
    // Results differ from err_rc for the same number. Here 111 prints "invalid syntax" where
    // err_rc says "no variables defined", and 2000 and 6102 come back unchanged where err_rc(2000)
    // gives 0 and err_rc_msg turns 6102 into 101. Neither function can replace the other without
    // changing what users see.
    const value_case cases[] = {
        {0, 0, ""},
        {0.4, 0, ""},
        {2.5, 3, "no dataset in use\n"},
        {2.49, 2, "connection timed out -- see help r(2) for troubleshooting\n"},
        {-1, 100000, ""},
        {-0.5, 0, ""},
        {MV_SYS, 100000, ""},
        {mv_ext(3), 100000, ""},
        {1e12, 100000, ""},
        {111, 111, "invalid syntax\n"},
        {100, 100, "invalid syntax\n"},
        {133, 133, "invalid syntax\n"},
        {106, 106, "type mismatch\n"},
        {950, 950, "insufficient memory\n"},
        {601, 601, "file not found\n"},
        {693, 693, "file I/O error on write\n"},
        {699, 699, "insufficient disk space\n"},
        {303, 303, "equation not found\n"},
        {180, 180, "invalid attempt to modify label\n"},
        {182, 182, "not labeled\n"},
        {6102, 6102, "factor variables not allowed\n"},
        {2000, 2000, "no observations\n"},
        {3500, 3500, "Trelm run-time error\n"},
        {200001, 950, nullptr},
        {200003, 691, nullptr},
        {200005, 9377, nullptr},
        {200008, 100000, ""},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(c.x);
        cap.clear();
        EXPECT_EQ(err_by_value(c.x), c.returned);
        // Skipped for 200001, 200003 and 200005, where the returned code alone is checked. Long
        // texts that go with 950, 691 and 9377 are compared in LongStringStorageStatus, through
        // err_dsa_rc.
        if (c.text) {
            EXPECT_EQ(cap.text(), c.text);
        }
    }
}

TEST_F(Errors, ByPrefixLeavesQuietly)
{
    // Under by, 2000 and 2001 still print their message, but the return value is 0 and
    // err_by_exit_quietly becomes 1. A caller that looks at the return value alone would take this
    // for plain success.
    err_by_active = 1;
    EXPECT_EQ(err_by_value(2000), 0);
    EXPECT_EQ(err_by_exit_quietly, 1);
    EXPECT_EQ(cap.text(), "no observations\n");
    // Cleared by hand, or the 1 left by the first call would satisfy the next check whatever the
    // second call did.
    err_by_exit_quietly = 0;
    cap.clear();
    EXPECT_EQ(err_by_value(2001), 0);
    EXPECT_EQ(err_by_exit_quietly, 1);
    EXPECT_EQ(cap.text(), "insufficient observations\n");
    // Needed for the last check, which shows that 198 is returned as usual and does not raise the
    // flag.
    err_by_exit_quietly = 0;
    EXPECT_EQ(err_by_value(198), 198);
    EXPECT_EQ(err_by_exit_quietly, 0);
}

// The error command: the "=" may be left out; the expression is evaluated
// by the interpreter through its hook.
TEST_F(Errors, Phrases)
{
    // err_phrase gets no size, so the buffer must be large enough for the phrase; the longest one
    // in this table takes 30 bytes with its terminator.
    char buf[64];
    struct Case {
        int n;
        const char* text;
    };
    // Numbers beyond the ends are accepted: -3 gives the text of 0, and 100 the text of 72. Phrase
    // 65 comes back with its %s marks unfilled, and 27 is an empty string.
    const Case cases[] = {
        {-3, "not possible on xp data\n"}, {0, "not possible on xp data\n"}, {4, "syntax"},
        {12, "too few "},  {27, ""},  {44, "multiple by's not allowed\n"},
        {65, "'%s' found where %s expected\n"}, {71, "number"}, {72, "nothing"}, {100, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        err_phrase(buf, c.n);
        EXPECT_STREQ(buf, c.text);
        // Both ways of fetching a phrase, copied into a buffer or returned as a pointer, have to
        // agree.
        EXPECT_STREQ(err_phrase_text(c.n), c.text);
    }
}

// One reporter call wrapped so that functions with different parameters fit one table. As report
// is a plain function pointer, its lambda may capture nothing and must carry its arguments as
// literals.
struct named_case {
    const char* what;
    int32_t (*report)();
    int32_t returned;
    const char* text;
};

// The returned code depends on the reporter and not just on the wording: "eq2 not found" gives 303
// through err_eq_not_found, while err_eq_name_not_found gives 111 for a similar sentence.
TEST_F(Errors, NamedReporters)
{
    // Names are printed as they are, so "%s%d" is not read as a format and "{x}" keeps its braces.
    // A null name disappears together with its space in err_name and err_eq_not_found, but
    // err_op_invalid keeps the colon. A leading underscore marks a local macro: "_loc" prints as
    // `loc', whereas "glob" prints as $glob. For a kind it does not know, such as 9, err_name
    // prints nothing and returns 9202.
    const named_case cases[] = {
        {"invalid", [] { return err_invalid("varname"); }, 198, "invalid varname\n"},
        {"not allowed", [] { return err_not_allowed("weights"); }, 101, "weights not allowed\n"},
        {"required", [] { return err_required("using"); }, 100, "using required\n"},
        {"percent in word", [] { return err_required("%s%d"); }, 100, "%s%d required\n"},
        {"name 1", [] { return err_name(1, "1x"); }, 198, "1x invalid name\n"},
        {"name 1 null", [] { return err_name(1, nullptr); }, 198, "invalid name\n"},
        {"name 2", [] { return err_name(2, "a b"); }, 198, "a b invalid varname\n"},
        {"name 3", [] { return err_name(3, "price"); }, 110, "price already defined\n"},
        {"name 4", [] { return err_name(4, "pr"); }, 111, "pr ambiguous abbreviation\n"},
        {"name 5", [] { return err_name(5, "foo"); }, 111, "foo not found\n"},
        {"name 6", [] { return err_name(6, "rep78"); }, 182, "rep78 not labeled\n"},
        {"name other", [] { return err_name(9, "z"); }, 9202, ""},
        {"not found", [] { return err_not_found("abc"); }, 111, "abc not found\n"},
        {"matrix", [] { return err_matrix_not_found("A"); }, 111, "matrix A not found\n"},
        {"label", [] { return err_label_not_found("lab"); }, 111, "label lab not found\n"},
        {"regressor", [] { return err_regressor_not_found("x1"); }, 111, "regressor x1 not found\n"},
        {"eq name", [] { return err_eq_name_not_found("eq1"); }, 111, "equation eq1 not found\n"},
        {"eq", [] { return err_eq_not_found("eq2"); }, 303, "equation eq2 not found\n"},
        {"eq null", [] { return err_eq_not_found(nullptr); }, 303, "equation not found\n"},
        {"local macro", [] { return err_macro_not_found("_loc"); }, 111, "local macro `loc' not found\n"},
        {"global macro", [] { return err_macro_not_found("glob"); }, 111, "global macro $glob not found\n"},
        {"ambiguous", [] { return err_ambiguous_abbrev("mpg"); }, 111, "mpg ambiguous abbreviation\n"},
        {"variable", [] { return err_var_not_found("{x}"); }, 111, "variable {x} not found\n"},
        {"op too long", [] { return err_op_too_long("L.x"); }, 1000, "L.x:  operator too long\n"},
        {"op invalid", [] { return err_op_invalid("Q"); }, 198, "Q:  operator invalid\n"},
        {"op invalid null", [] { return err_op_invalid(nullptr); }, 198, ":  operator invalid\n"},
        {"op diff", [] { return err_op_diff_too_big("D21."); }, 198,
         "D21.:  operator invalid:  D20 is maximum allowed difference\n"},
        {"unmatched quote", [] { return err_unmatched_quote(); }, 198, "unmatched quote\n"},
        {"quotes", [] { return err_quotes_unbalanced(); }, 198, "quotes unbalanced\n"},
        {"brace open", [] { return err_brace_code('{'); }, 198,
         "program error:  code follows on the same line as open brace\n"},
        {"brace close", [] { return err_brace_code('}'); }, 198,
         "program error:  code follows on the same line as close brace\n"},
        {"brace missing", [] { return err_brace_missing(); }, 198,
         "program error:  matching close brace not found\n"},
        {"no obs", [] { return err_note_no_obs(); }, 0, "no observations\n"},
    };
    for (const named_case& c : cases) {
        SCOPED_TRACE(c.what);
        cap.clear();
        EXPECT_EQ(c.report(), c.returned);
        EXPECT_EQ(cap.text(), c.text);
    }
}

TEST_F(Errors, ReportersLeaveOrRestoreTheLevel)
{
    // Reporters fall into two groups. err_name and err_numlist put the caller's level back;
    // err_not_found and err_found_where leave OUT_ERROR set, so text the caller prints next is at
    // the error level until it chooses another.
    out_level = OUT_RESULT;
    err_name(5, "x");
    EXPECT_EQ(out_level, OUT_RESULT);
    err_numlist(121, 0);
    EXPECT_EQ(out_level, OUT_RESULT);
    err_not_found("x");
    EXPECT_EQ(out_level, OUT_ERROR);
    // Set again because err_not_found left OUT_ERROR behind, which would make the check after
    // err_found_where pass by itself.
    out_level = OUT_RESULT;
    err_found_where("a", 1, "b", 1);
    EXPECT_EQ(out_level, OUT_ERROR);

    // The note about no observations is not an error.
    cap.clear();
    out_threshold = OUT_ERROR;
    err_note_no_obs();
    EXPECT_EQ(cap.text(), "");
}

TEST_F(Errors, OperatorPrefixBreaksAfterThirtyBytes)
{
    // The two lengths straddle the limit. A 29-byte operator is joined to the message by a colon
    // and two spaces; at 30 bytes the colon is gone and a line break takes its place.
    const std::string t29(29, 'o'), t30(30, 'o');
    err_op_invalid(t29.c_str());
    EXPECT_EQ(cap.text(), t29 + ":  operator invalid\n");
    cap.clear();
    err_op_invalid(t30.c_str());
    EXPECT_EQ(cap.text(), t30 + "\noperator invalid\n");
}

TEST_F(Errors, Numlists)
{
    // Holds both wordings of a code: list is printed when the second argument is 0, single when it
    // is 1. For 124 they are the same, as order has no meaning for a single number.
    struct Case {
        int32_t code;
        const char* list;
        const char* single;
    };
    const Case cases[] = {
        {121, "invalid numlist", "invalid number"},
        {122, "invalid numlist has too few elements", "number required"},
        {123, "invalid numlist has too many elements", "single number required"},
        {124, "invalid numlist has elements out of order", "invalid numlist has elements out of order"},
        {125, "invalid numlist has elements outside of allowed range", "invalid number, outside of allowed range"},
        {126, "invalid numlist has noninteger elements", "invalid number, noninteger value"},
        {127, "invalid numlist has missing values", "invalid number, missing not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cap.clear();
        EXPECT_EQ(err_numlist(c.code, 0), c.code);
        EXPECT_EQ(err_numlist(c.code, 1), c.code);
        // Two calls went into one capture, so code 122 must give "invalid numlist has too few
        // elements" and then "number required", on separate lines.
        EXPECT_EQ(cap.text(), std::string(c.list) + "\n" + c.single + "\n");
    }
    cap.clear();
    // 120 and 128 lie just outside the handled range of 121 to 127. The 0 returned for them means
    // that nothing was reported, so a caller must not pass other codes here and expect them back.
    EXPECT_EQ(err_numlist(120, 0), 0);
    EXPECT_EQ(err_numlist(128, 1), 0);
    EXPECT_EQ(cap.text(), "");
}

TEST_F(Errors, FoundWhereQuotesAndShortens)
{
    // qf and qe ask for quotes around the found and the expected text.
    struct Case {
        const char* found;
        int qf;
        const char* expected;
        int qe;
        const char* text;
    };
    // A found text of 25 letters is cut to its first 19, three dots and its last 3, while one of
    // 20 letters is printed whole. Unquoted "{bf:x}" is read as markup and leaves just x. Empty
    // and null both become "nothing"; on the found side that word stays bare even with qf set, but
    // on the expected side qe still quotes it.
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxy", 1, "name", 0, "'abcdefghijklmnopqrs...wxy' found where name expected\n"},
        {"abcdefghijklmnopqrst", 1, "name", 1, "'abcdefghijklmnopqrst' found where 'name' expected\n"},
        {"{bf:x}", 0, ")", 1, "x found where ')' expected\n"},
        {"", 1, nullptr, 0, "nothing found where nothing expected\n"},
        {nullptr, 1, "", 1, "nothing found where 'nothing' expected\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cap.clear();
        EXPECT_EQ(err_found_where(c.found, c.qf, c.expected, c.qe), 198);
        EXPECT_EQ(cap.text(), c.text);
    }
    // The shortened text's pieces around "..." are plain: braces stay.
    cap.clear();
    err_found_where("{{{{{{{{{{{{{{{{{{{{{{{{{", 1, "x", 0);
    EXPECT_EQ(cap.text(), "'{{{{{{{{{{{{{{{{{{{...{{{' found where x expected\n");
}

TEST_F(Errors, LongStringStorageStatus)
{
    // Status 0 is success and prints nothing. 1, 2 and 3 have their own codes, 950, 699 and 691;
    // the other statuses tried below end in 9377.
    EXPECT_EQ(err_dsa_rc(0), 0);
    EXPECT_EQ(cap.text(), "");
    // The raw string opens with a line break, which becomes the blank line between paragraphs when
    // the pieces are joined. This warning follows the first three failures.
    const std::string partial = R"(
    If you just issued a replace command or any other command that changes
    existing values in the data, the change may be partially made.  You need
    to check or to assume the worst.
)";
    // Added after statuses 1 and 2, where memory or disk space ran out, but not after the I/O
    // error of status 3.
    const std::string limits = R"(
    In any case, you are pushing the limits and this error is likely to
    reoccur.
)";
    EXPECT_EQ(err_dsa_rc(1), 950);
    EXPECT_EQ(cap.text(), R"(insufficient memory
    Orvel could not obtain sufficient memory either because set max_memory is
    set too low or because the operating system said no.  Orvel needed more
    memory to process character strings, probably strLs.
)" + partial + limits);
    cap.clear();
    EXPECT_EQ(err_dsa_rc(2), 699);
    EXPECT_EQ(cap.text(), R"(insufficient temporary disk space
    Orvel ran out of disk space for storing strLs.  Orvel stores strLs on
    disk when memory is tight.  Perhaps your temporary folder should be moved
    to a larger disk by your system administrator.
)" + partial + limits);
    cap.clear();
    EXPECT_EQ(err_dsa_rc(3), 691);
    EXPECT_EQ(cap.text(), R"(I/O error
    Orvel got an I/O error from the temporary file on disk that Orvel uses
    for storing strLs when memory is tight.
)" + partial);

    struct Case {
        int status;
        const char* tell;
    };
    // 6 and 7 have sentences of their own. 4 and -2 share one, which shows that a negative status
    // is reported as a failure too.
    const Case failures[] = {
        {6, "that there is a caller error in DSA having to do with strLs\n"},
        {7, "that there is an assert error in DSA having to do with strLs\n"},
        {4, "that there is an unallocated-error code in DSA having to do with strLs\n"},
        {-2, "that there is an unallocated-error code in DSA having to do with strLs\n"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.status);
        cap.clear();
        EXPECT_EQ(err_dsa_rc(c.status), 9377);
        // The first piece ends with four spaces, so tell starts an indented line of its own. Its
        // final line break and the one opening the next piece together make the blank line.
        EXPECT_EQ(cap.text(), std::string(R"(system failure
    Evidently there's a bug in Orvel because something happened that should
    not.  Check that Orvel is up to date.  If it is not, update Orvel.  If it
    is, please inform Orvel's Technical Services of the problem.  Tell them
    )") + c.tell + R"(
    To check that Orvel is up to date, type update query at the Orvel prompt.
    If Orvel is not up to date, update query will tell you how to update it.

    Perhaps you should do that after restarting Orvel.

    To contact Technical Services, see https://www.orvel.org/support/
)");
    }
}

TEST_F(Errors, TwoBillionObservationGuards)
{
    EXPECT_EQ(err_old_cmd_bigdata("oldcmd", 0), 0);
    EXPECT_EQ(err_bigdata_subset(nullptr, 0), 0);
    // The largest count still accepted; one more observation is refused with 459. Both guards
    // return 0 and stay silent below that point, so a command can call them unconditionally.
    EXPECT_EQ(err_old_cmd_bigdata("oldcmd", 2147483620), 0);
    EXPECT_EQ(cap.text(), "");

    // Held in 64 bits, as the guards exist for counts near and beyond the 32-bit limit.
    const int64_t n = 2147483621;
    const std::string header = R"(too many observations
    You have more than 2 billion observations in memory.

)";
    EXPECT_EQ(err_old_cmd_bigdata("oldcmd", n), 459);
    EXPECT_EQ(cap.text(), header + R"(    You have run an out-of-date command (oldcmd) that exists in Orvel only so
    that old do- and ado-files continue to work.  At the time that the
    command was released the maximum number of observations was 2 billion or
    less.  Therefore, this command cannot work with datasets with more then 2
    billion observations.  If you drop some observations, the command will
    work.
)");
    cap.clear();
    EXPECT_EQ(err_old_cmd_bigdata(nullptr, n), 459);
    // Without a name the parentheses go as well, leaving no gap in the sentence. A fragment is
    // enough here because the full text was compared above.
    EXPECT_NE(cap.text().find("out-of-date command that exists"), std::string::npos);
    cap.clear();
    EXPECT_EQ(err_bigdata_subset(nullptr, n), 459);
    EXPECT_EQ(cap.text(), header + R"(    This command cannot be used with datasets containing more than 2 billion
    observations even if you use if or in to request a subset of the
    observations within the 2-billion restriction. To use a subset of the
    data, save the data, keep the subset, and then use the command.
)");
    cap.clear();
    EXPECT_EQ(err_bigdata_subset("tab", n), 459);
    // The name in parentheses takes the place of "This command", at the start of the same indented
    // paragraph.
    EXPECT_NE(cap.text().find("    (tab) cannot be used"), std::string::npos);
}

}  // namespace
