// The query command at width 79: the layout of its groups, the words it
// takes, the results it posts and how Break ends the report.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/cvals.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/query.h"
#include "core/results.h"
#include "core/set_cmd.h"
#include "core/settings.h"
#include "support/command_output.h"
#include "support/output_capture.h"
#include "support/scratch_prefs.h"
#include "support/setting_guard.h"

namespace {

// Written by the global_set hook that SetUp installs and read at the end of WordsAndTheirErrors.
// No test empties them, so they hold the last pair the hook was given.
std::string last_global_name, last_global_value;

// Fixes what the report reads through hooks, so that the tests can compare against literal text.
// SetUp installs hooks with constant answers, a test adds others it needs, and TearDown puts empty
// hook tables back. The members are built before SetUp runs and destroyed after TearDown.
class Query : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(set_locale_ui, "en_US");
        strcpy(set_locale_functions, "en_US");
        // These answers reappear in the memory group: 120 and 5 are printed as they are, and the
        // segment size of 2097152 bytes (2 * 1024 * 1024) as 2m.
        set_data_hooks.maxvar = [] { return int64_t{120}; };
        set_data_hooks.niceness = [] { return int64_t{5}; };
        set_data_hooks.min_memory = [] { return uint64_t{0}; };
        // A maximum of 0 is shown as a dot and posted as MV_SYS, while a minimum of 0 stays 0.
        set_data_hooks.max_memory = [] { return uint64_t{0}; };
        set_data_hooks.segmentsize = [] { return uint64_t{2097152}; };
        // Posted twice by query memory: in bytes as m_memory, and divided by 1024 as memory, which
        // gives 4096.
        set_data_hooks.memory = [] { return uint64_t{4194304}; };
        // The lambda captures nothing, so it records into the two strings at namespace level.
        set_syntax_hooks.global_set = [](const char* name, const char* value) {
            last_global_name = name;
            last_global_value = value;
            return int32_t{0};
        };
        // A flag left set would cut the report short after its first group.
        break_flag = 0;
    }
    void TearDown() override
    {
        res_r_clear();
        // Assigning a fresh value clears a whole table, so hooks that one test added, such as
        // rng_state_text or the Java ones, do not reach the next test.
        set_data_hooks = set_data_hooks_t{};
        set_service_hooks = set_service_hooks_t{};
        set_syntax_hooks = set_syntax_hooks_t{};
        cval_hooks = cval_hooks_t{};
        set_locale_ui[0] = set_locale_functions[0] = 0;
        // GroupsAreLaidOutInColumns leaves a password here, which would change the row of
        // asterisks in later reports.
        set_httpproxypw[0] = 0;
        break_flag = 0;
    }

    // What "query ARGS" prints, each line without its trailing blanks.
    static std::string query(const char* args, int32_t* rc = nullptr)
    {
        return trimmed(printed_by(cmd_query, args, rc));
    }

    static std::string trimmed(const std::string& text)
    {
        std::istringstream in(text);
        std::string line, out;
        while (std::getline(in, line)) {
            // On a line of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the
            // whole line is erased. Without trailing blanks the erase starts at the end and
            // removes nothing.
            line.erase(line.find_last_not_of(' ') + 1);
            // The newline is added even if the text did not end in one, so the result is empty
            // only when nothing was printed.
            out += line + "\n";
        }
        return out;
    }

    scratch_prefs prefs_{"query"};
    // Some tests change the version and the debug mode and do not put them back in their own body;
    // that is left to these guards.
    setting_guard<int16_t> version_{set_version};
    setting_guard<uint8_t> debug_{set_debug};
};

const std::string HLINE(79, '-');
// Six blanks and 73 dashes end at the same column 79 as HLINE; the blanks line the rule up with
// the rows it divides.
const std::string RULE = "      " + std::string(73, '-');

// Compares whole groups, so a missing, added or moved row fails as well. A name starts in column
// 11, its value in column 28 and the note in column 39: "maxvar" is padded to 17 characters and
// "120" to 11. A row with neither value nor note ends after its name, because query() trims the
// padding. The word "eff" also shows that an abbreviation reaches its group.
TEST_F(Query, GroupsAreLaidOutInColumns)
{
    struct {
        const char* word;
        std::string shown;
    } cases[] = {
        {"memory",
         HLINE + "\n"
                 "    Memory settings\n"
                 "      set maxvar           120        (not settable in this version of Orvel)\n"
                 "      set matsize          100        max. # vars in models\n"
                 "      set niceness         5          (not settable in this version of Orvel)\n"
                 "      set min_memory       0          (not settable in this version of Orvel)\n"
                 "      set max_memory       .          (not settable in this version of Orvel)\n"
                 "      set segmentsize      2m         (not settable in this version of Orvel)\n"},
        {"output",
         HLINE + "\n"
                 "    Output settings\n"
                 "      set more             on\n"
                 "      set rmsg             off\n"
                 "      set dp               period     may be period or comma\n"
                 "      set linesize         79         characters\n"
                 "      set pagesize         23         lines\n" +
             RULE +
             "\n"
             "      set level            95         percent confidence intervals\n"
             "      set clevel           95         percent credible intervals\n" +
             RULE +
             "\n"
             "      set showbaselevels              may be empty, off, on, or all\n"
             "      set showemptycells              may be empty, off, or on\n"
             "      set showomitted                 may be empty, off, or on\n"
             "      set fvlabel          on\n"
             "      set fvwrap           1\n"
             "      set fvwrapon         word       may be word or width\n" +
             RULE +
             "\n"
             "      set lstretch                    may be empty, off, or on\n" +
             RULE +
             "\n"
             "      set cformat                     may be empty or a numerical format\n"
             "      set pformat                     may be empty or a numerical format\n"
             "      set sformat                     may be empty or a numerical format\n" +
             RULE +
             "\n"
             "      set coeftabresults   on\n" +
             RULE +
             "\n"
             "      set logtype          ovtx       may be ovtx or text\n" +
             RULE +
             "\n"
             "      set eolchar          unix       may be mac or unix\n"
             "      set notifyuser       on\n"
             "      set playsnd          off\n"
             "      set include_bitmap   on\n"},
        {"net",
         HLINE + "\n"
                 "    Network settings\n"
                 "      set checksum         off\n"
                 "      set timeout1         30         seconds\n"
                 "      set timeout2         180        seconds\n" +
             RULE +
             "\n"
             "      set httpproxy        off\n"
             "      set httpproxyhost\n"
             "      set httpproxyport    80\n" +
             RULE +
             "\n"
             "      set httpproxyauth    off\n"
             "      set httpproxyuser\n"
             "      set httpproxypw      ******\n"},
        {"unicode",
         HLINE + "\n"
                 "    Unicode\n"
                 "      set locale_ui        en_US\n"
                 "      set locale_functions en_US\n"},
        {"trace",
         HLINE + "\n"
                 "    Trace (programming debugging) settings\n"
                 "      set trace            off\n"
                 "      set tracedepth       32000\n"
                 "      set tracesep         on\n"
                 "      set traceindent      on\n"
                 "      set traceexpand      on\n"
                 "      set tracenumber      off\n"
                 "      set tracehilite\n"},
        {"eff",
         HLINE + "\n"
                 "    Efficiency settings\n"
                 "      set adosize          1000       kilobytes\n"},
    };
    // Has to be in place before the loop, whose net case expects ****** for these six letters.
    strcpy(set_httpproxypw, "secret");  // one asterisk per character
    for (const auto& c : cases) EXPECT_EQ(query(c.word), c.shown) << c.word;
}

// The cut falls after 41 characters: the long state shows X and 40 letters followed by "...",
// while the other state is exactly 41 characters long and is shown whole with no dots.
TEST_F(Query, OtherGroupShortensTheLongGeneratorState)
{
    // Static, so that the lambda can use it without a capture and the pointer it returns stays
    // valid after the call.
    static const std::string mt64 = "X" + std::string(5010, 'a');
    set_service_hooks.rng_state_text = [](int gen) {
        return gen == 3 ? mt64.c_str() : "XAA0123456789abcdef0123456789abcdef012345";
    };
    // The first query counts on the starting value of set_rng making the hook see generator 3. No
    // guard covers this setting, so it is saved here and put back by hand; the checks between are
    // EXPECTs, which do not leave the test early.
    const int32_t saved_rng = set_rng;
    const std::string shown = query("other");
    EXPECT_NE(shown.find("      set rngstate         X" + std::string(40, 'a') + "...\n"), std::string::npos) << shown;
    set_rng = 2;  // kiss32 shows its whole state
    EXPECT_NE(query("other").find("      set rngstate         XAA0123456789abcdef0123456789abcdef012345\n"),
              std::string::npos);
    set_rng = saved_rng;
    EXPECT_NE(shown.find("      set type             float      may be float or double\n"), std::string::npos);
    EXPECT_NE(shown.find("      set processors       1\n"), std::string::npos);
}

TEST_F(Query, FullReportHasEveryGroupInOrder)
{
    int32_t rc = -1;
    std::string shown = query("", &rc);
    EXPECT_EQ(rc, 0);
    const char* headings[] = {"Memory settings",   "Output settings", "Interface settings",
                              "Graphics settings", "Efficiency settings", "Network settings",
                              "Update settings",   "Trace (programming debugging) settings",
                              "Trelm settings",    "Unicode",          "Other settings"};
    // Each search starts one character past the previous hit, so a heading that exists but comes
    // too early is not found.
    size_t at = 0;
    for (const char* h : headings) {
        // The pattern ties the heading to a full-width rule directly above it. A miss has to stop
        // the test: npos + 1 would wrap to 0 and let the next search start from the top again.
        const size_t found = shown.find(HLINE + "\n    " + h + "\n", at);
        ASSERT_NE(found, std::string::npos) << h;
        at = found + 1;
    }
    // The report opens with a blank line and closes with a full rule; the last 80 characters are
    // the 79 dashes and their newline.
    EXPECT_EQ(shown.substr(0, 1), "\n");
    EXPECT_EQ(shown.substr(shown.size() - HLINE.size() - 1), HLINE + "\n");
    EXPECT_EQ(shown.find("Debug"), std::string::npos);
    EXPECT_EQ(shown.find("textsize"), std::string::npos);

    // Debug mode adds the debug group and mapsymbols; old versions textsize.
    set_debug = 1;
    // The first report had no textsize row; under version 700 it appears.
    set_version = 700;
    shown = query("");
    EXPECT_NE(shown.find("      set textsize         100        percent; graph7 command\n"), std::string::npos);
    EXPECT_NE(shown.find("      set mapsymbols       off\n"), std::string::npos);
    EXPECT_NE(shown.find("    Debug\n"), std::string::npos);

    // set alone prints the same report.
    set_syntax_hooks.query = query_report;
    rc = -1;
    // The set command reaches the report through the query hook assigned above. It is compared
    // with the second report, since debug mode and version 700 are still in force.
    EXPECT_EQ(trimmed(printed_by(cmd_set, "", &rc)), shown);
    EXPECT_EQ(rc, 0);
}

TEST_F(Query, DebugGroupHasNoLinksAndShowsTolerances)
{
    // Starts at 0 so that the 198 can only come from the call.
    int32_t rc = 0;
    query("debug", &rc);
    EXPECT_EQ(rc, 198);  // only in debug mode
    set_debug = 1;
    const std::string shown = query("debug");
    // The rows are looked up one by one, so this list fixes their text but not their order or what
    // stands between them.
    for (const char* line : {
             "    Debug\n",
             "      set update_query     on         may be on or off\n",
             "      set charset          mac        may be latin1 or mac\n",
             "      set locwindowstr                localized UTF-8 string for Window\n",
             "      set getsockopt                  (not relevant)\n",
             "      set tol 0            1.00000e-19\n",
             "      set tol 2            1.00000e-08\n",
             "      set tol r            1\n",
         })
        EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
}

TEST_F(Query, WordsAndTheirErrors)
{
    // A null first_line leaves the output unchecked, while an empty one demands that nothing was
    // printed.
    struct {
        const char* args;
        int32_t rc;
        const char* first_line;
    } cases[] = {
        {"compilenumber", 0, "Compile number 431\n"},
        {"born", 0, "19 Dec 2017\n"},
        {"up", 0, nullptr},
        {"upd", 0, nullptr},
        {"o", 198, "invalid syntax\n"},      // neither other nor output
        {"ot", 198, "invalid syntax\n"},
        {"up date", 198, "invalid syntax\n"},
        {"Memory", 198, "invalid syntax\n"},
        {"compile", 198, "invalid syntax\n"},  // whole word only
        {"grap", 198, "invalid syntax\n"},
        {"graph", 0, nullptr},
        {"tre", 198, "invalid syntax\n"},
        {"trelm", 0, nullptr},
        {"java", 0, nullptr},
        {"pagesize", 0, ""},                 // prints nothing
    };
    for (const auto& c : cases) {
        int32_t rc = -1;
        const std::string shown = query(c.args, &rc);
        EXPECT_EQ(rc, c.rc) << c.args;
        if (c.first_line) {
            // For empty output find returns npos, npos + 1 wraps to 0 and the substring is empty,
            // which matches the "" of pagesize.
            EXPECT_EQ(shown.substr(0, shown.find('\n') + 1), c.first_line) << c.args;
        }
    }
    int32_t rc = 0;
    // A word of 129 characters is refused with the same code as a short unknown one.
    query(std::string(129, 'm').c_str(), &rc);
    EXPECT_EQ(rc, 198);
    EXPECT_EQ(last_global_name, "S_1");  // from query born: the day number of the build date
    // Day 0 is 1 January 1960. Up to 1 January 2018 there are 58 * 365 + 15 leap days = 21185
    // days, and 19 December is 13 days earlier. The words tried after born must not set another
    // global, or this pair would be overwritten.
    EXPECT_EQ(last_global_value, "21172");
}

TEST_F(Query, MemoryPostsItsResults)
{
    // Posted beforehand to show that the command clears older r() results before it posts its own.
    res_r_post_scalar("stale", RES_ORDINARY, 1);
    query("memory");
    EXPECT_EQ(res_r_scalar("stale"), nullptr);
    struct {
        const char* name;
        double value;
    } posted[] = {
        {"maxvar", 120},    {"matsize", 100},       {"niceness", 5},       {"min_memory", 0},
        {"max_memory", MV_SYS}, {"segmentsize", 2097152}, {"memory", 4096}, {"m_memory", 4194304},
        {"m_maxvar", 0},    {"m_matsize", 88800},
    };
    for (const auto& p : posted) {
        // The lookup gives a null pointer for a name that was not posted, so this is asserted
        // before the value is read.
        const double* v = res_r_scalar(p.name);
        ASSERT_NE(v, nullptr) << p.name;
        EXPECT_EQ(*v, p.value) << p.name;
    }
}

// Both words leave a number in legacy slot 1: the page size of 23, then 0 for graphics switched
// off. As the second value differs from the first, it must come from the second command.
TEST_F(Query, PagesizeAndGraphicsLeaveTheFirstLegacyResult)
{
    // Slot 5 gets a value of its own so that its change to MV_SYS is visible; the command resets
    // slots it does not fill.
    res_legacy_slots[5] = 3;
    res_r_post_scalar("stale", RES_ORDINARY, 1);
    EXPECT_EQ(query("pagesize"), "");
    EXPECT_EQ(res_legacy_slots[1], 23);
    EXPECT_EQ(res_legacy_slots[5], MV_SYS);
    EXPECT_EQ(res_r_scalar("stale"), nullptr);
    const uint8_t saved = set_graphics;
    set_graphics = 0;
    EXPECT_NE(query("graphics").find("      set graphics         off\n"), std::string::npos);
    EXPECT_EQ(res_legacy_slots[1], 0);
    set_graphics = saved;
}

TEST_F(Query, SortseedIsPostedAsAMacro)
{
    int32_t rc = -1;
    std::string shown = query("sortseed", &rc);
    EXPECT_EQ(rc, 909);  // no seed text
    // Hands out a new heap copy at each call, unlike the classpath hook in the Java test, which
    // returns a literal.
    cval_hooks.sortseed_text = [] { return strdup("1001"); };
    shown = query("sortseed", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(shown, "");
    ASSERT_NE(res_r_macro("sortseed"), nullptr);
    EXPECT_STREQ(res_r_macro("sortseed"), "1001");
}

// With no Java hooks set the group is compared whole, which also proves that the heap and
// classpath rows are absent. They appear once java_init returns 1.
TEST_F(Query, JavaGroupShowsTheBridge)
{
    const std::string off = query("java");
    EXPECT_EQ(off, HLINE +
                       "\n"
                       "    Java system information\n"
                       "      Java initialized     no\n"
                       "\n"
                       "    Advanced Java settings\n"
                       "      set java_heapinit    0m\n"
                       "      set java_heapmax     512m\n"
                       "      set java_vmpath\n");
    cval_hooks.java_init = [] { return 1; };
    // The number is taken as megabytes and printed as 37m.
    cval_hooks.java_heap_used = [] { return int32_t{37}; };
    cval_hooks.java_classpath = [] { return "/opt/jar/a.jar"; };
    const std::string on = query("java");
    EXPECT_NE(on.find("      Java initialized     yes\n"
                      "      Heap usage           37m\n"
                      "      Classpath            /opt/jar/a.jar\n"),
              std::string::npos)
        << on;
}

TEST_F(Query, LineNotesAndBreak)
{
    {
        // The inner block ends this capture before the second one below begins.
        output_capture cap(79);
        // A note that starts with an underscore loses it and follows the value after one blank;
        // the plain note in the next call is padded to its usual column.
        query_line(1, "topic", "name", "value", "_(after one blank)");
        query_line(0, nullptr, "other", "v", "note");
        EXPECT_EQ(cap.text(),
                  "      set name             value (after one blank)\n"
                  "      set other            v          note\n");
    }
    // A Break during the report ends it after the group that saw it.
    set_syntax_hooks.query = nullptr;
    output_capture cap(79);
    // Set before the report starts, so the memory group is the first to see it: that group's
    // heading is still printed, the output group's is not, and the return value is nonzero.
    break_flag = 1;
    EXPECT_NE(query_report(), 0);
    const std::string shown = cap.text();
    break_flag = 0;
    EXPECT_NE(shown.find("Memory settings"), std::string::npos);
    EXPECT_EQ(shown.find("Output settings"), std::string::npos);
}

}  // namespace
