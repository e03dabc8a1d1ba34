// The set command over the settings table: for each setting, what it
// accepts, what it refuses (message and return code), and what it stores
// in the preference file. The core is tested on its own here, so options
// are read by the core's stand-in reader rather than the interpreter's
// syntax parser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/set_cmd.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/tokenizer.h"
#include "support/output_capture.h"
#include "support/scratch_prefs.h"

namespace {

// Saves every global the set command may change and puts it back, so that
// each case starts from the defaults. The output layer's copy of the more
// setting follows the restored setting, as at start-up, so that later tests
// of the output stream find more as a fresh process has it.
class globals_snapshot {
public:
    globals_snapshot()
    {
        size_t n = 0;
        const set_entry* t = set_table(&n);
        for (size_t i = 0; i < n; ++i) {
            const set_entry& e = t[i];
            switch (e.val) {
            case SET_VAL_SWITCH:
            case SET_VAL_CODE8: keep(e.value, 1); break;
            case SET_VAL_INT:
            case SET_VAL_CODE: keep(e.value, 4); break;
            case SET_VAL_REAL: keep(e.value, 8); break;
            case SET_VAL_TEXT: keep(e.value, e.size); break;
            default: break;
            }
        }
        keep(&set_more, sizeof set_more);
        keep(&set_type, sizeof set_type);
        keep(&set_trace_base, sizeof set_trace_base);
        keep(&set_trace_limit, sizeof set_trace_limit);
        keep(set_tracehilite, sizeof set_tracehilite);
        keep(&set_tracehilite_word, 1);
        keep(&poll_every_fast, sizeof poll_every_fast);
        keep(&poll_every_slow, sizeof poll_every_slow);
        keep(&polltime, sizeof polltime);
        keep(&set_old_seed, sizeof set_old_seed);
        keep(set_old_prefix, sizeof set_old_prefix);
        keep(set_debug_flags, sizeof set_debug_flags);
        keep(set_tol, sizeof set_tol);
        keep(&set_tol_r, sizeof set_tol_r);
        keep(set_httpproxypw, sizeof set_httpproxypw);
        keep(&set_version, sizeof set_version);
        keep(&set_userversion, sizeof set_userversion);
        keep(&set_debug, 1);
        keep(&out_threshold, 1);
    }
    ~globals_snapshot()
    {
        for (auto& [where, bytes] : saved_) memcpy(where, bytes.data(), bytes.size());
        out_set_more_mode(set_more == 1 ? 1 : 0);
        for (char** list : {&set_margins_atvars, &set_margins_dxvars, &set_margins_mvars, &set_margins_revars,
                            &set_prefix_list}) {
            free(*list);
            *list = nullptr;
        }
    }

private:
    void keep(void* where, size_t n)
    {
        const char* p = static_cast<const char*>(where);
        saved_.emplace_back(where, std::vector<char>(p, p + n));
    }
    std::vector<std::pair<void*, std::vector<char>>> saved_;
};

// A small dataset for set obs: its size and what the store would add.
int64_t fake_n = 0;

struct set_case;

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        err_by_active = 0;
        fake_n = 0;
        set_data_hooks.obs = [] { return fake_n; };
        set_data_hooks.obs_limit = [] { return int64_t{1200}; };
        set_data_hooks.obs_add = [](int64_t n) {
            fake_n += n;
            return int32_t{0};
        };
    }
    void TearDown() override
    {
        set_data_hooks = set_data_hooks_t{};
        set_service_hooks = set_service_hooks_t{};
        out_threshold = 0;
    }

    int32_t run(const std::string& line)
    {
        tok_cursor cur;
        tok_init(&cur, line.c_str());
        return cmd_set(&cur);
    }

    // The value of the named setting as query shows it.
    static std::string value(const char* name)
    {
        char buf[512];
        const set_entry* e = set_find(name);
        return e ? set_value_text(*e, buf, sizeof buf) : "(no such row)";
    }

    // What the preference file holds for group.name: "i 500", "s text", or
    // "" when absent. Read from the file itself, not the store's memory.
    std::string stored(const std::string& key)
    {
        std::ifstream in(prefs_.file());
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t', 2);
            if (line.size() > 2 && tab != std::string::npos && line.compare(2, tab - 2, key) == 0)
                return line.substr(0, 1) + " " + line.substr(tab + 1);
        }
        return "";
    }

    // Each case starts from the defaults and an empty preference file.
    void check(const std::vector<set_case>& cases);

    globals_snapshot snapshot_;
    output_capture cap_{79};
    scratch_prefs prefs_{"settings"};
};

struct set_case {
    const char* line;     // what follows "set"
    int32_t rc;
    const char* printed;  // exactly what is printed
    const char* name;     // a setting to look at afterwards (null: none)
    const char* value;    // its value as query shows it
    const char* key;      // a preference key to look at (null: none)
    const char* stored;   // what the file holds for it ("" absent)
};

void Settings::check(const std::vector<set_case>& cases)
{
    for (const set_case& c : cases) {
        globals_snapshot fresh;
        fake_n = 0;
        unlink(prefs_.file().c_str());
        pref_set_file(prefs_.file().c_str());
        cap_.clear();
        EXPECT_EQ(run(c.line), c.rc) << "set " << c.line;
        EXPECT_EQ(cap_.text(), c.printed) << "set " << c.line;
        if (c.name) {
            EXPECT_EQ(value(c.name), c.value) << "set " << c.line;
        }
        if (c.key) {
            EXPECT_EQ(stored(c.key), c.stored) << "set " << c.line;
        }
    }
}


TEST_F(Settings, Switches)
{
    check(std::vector<set_case>({
        {"beep on", 0, "", "beep", "on", nullptr, nullptr},
        {"beep", 100, "on or off required\n", "beep", "off", nullptr, nullptr},
        {"beep maybe", 198, "'maybe' found where on or off expected\n", "beep", "off", nullptr, nullptr},
        {"beep On", 198, "'On' found where on or off expected\n", "beep", "off", nullptr, nullptr},
        // A plain switch takes nothing after its value.
        {"beep on off", 101, "varlist not allowed\n", "beep", "off", nullptr, nullptr},
        {"beep on, permanently", 101, "options not allowed\n", "beep", "off", nullptr, nullptr},
        {"graphics off", 0, "", "graphics", "off", nullptr, nullptr},
        {"trace on", 0, "", "trace", "on", nullptr, nullptr},
        // With permanently: the option is the only thing allowed after it.
        {"rmsg on", 0, "", "rmsg", "on", "set_w.rmsg", ""},
        {"rmsg on, permanently", 0, "(set rmsg preference recorded)\n", "rmsg", "on", "set_w.rmsg", "i 1"},
        {"rmsg on, perm", 0, "(set rmsg preference recorded)\n", "rmsg", "on", "set_w.rmsg", "i 1"},
        {"rmsg on, per", 198, "option per not allowed\n", "rmsg", "off", "set_w.rmsg", ""},
        {"rmsg on off", 101, "varlist not allowed\n", "rmsg", "off", nullptr, nullptr},
        {"varabbrev off, perm", 0, "(set varabbrev preference recorded)\n", "varabbrev", "off", "set_w.varabbrev",
         "i 0"},
        {"tracenumber on, perm", 0, "(set tracenumber preference recorded)\n", "tracenumber", "on",
         "set_w.tracenumber", "i 1"},
        {"trelmlnum on, permanently", 0, "(set trelmlnum preference recorded)\n", "trelmlnum", "on",
         "set_w.trelmlnum", "i 1"},
        {"checksum on, perm", 0, "(set checksum preference recorded)\n", "checksum", "on", "set_w.checksum", "i 1"},
        {"buildfvinfo off, perm", 0, "(set buildfvinfo preference recorded)\n", "buildfvinfo", "off",
         "set_w.buildfvinfo", "i 0"},
        // Stored on every change, no option needed.
        {"update_query off", 0, "(set update_query preference recorded)\n", "update_query", "off",
         "set_w.update_query", "i 0"},
        {"update_prompt off", 0, "(set update_prompt preference recorded)\n", "update_prompt", "off",
         "set_w.update_prompt", "i 0"},
        // dlgcert does not look past its value.
        {"dlgcert on whatever", 0, "", "dlgcert", "on", nullptr, nullptr},
        {"virtual on", 0, "set virtual ignored\n    Virtual no longer has meaning in this version of Orvel.\n",
         nullptr, nullptr, nullptr, nullptr},
    }));
}

TEST_F(Settings, Integers)
{
    check(std::vector<set_case>({
        {"adosize 5", 198, "adosize must be between 10 and 10000\n", "adosize", "1000", "set_w.adosize", ""},
        {"adosize 10001", 198, "adosize must be between 10 and 10000\n", "adosize", "1000", nullptr, nullptr},
        {"adosize 500", 0, "", "adosize", "500", "set_w.adosize", ""},
        {"adosize 500, perm", 0, "(set adosize preference recorded)\n", "adosize", "500", "set_w.adosize", "i 500"},
        {"a 10", 0, "", "adosize", "10", nullptr, nullptr},
        {"adosize x", 198, "x found where number expected\n", "adosize", "1000", nullptr, nullptr},
        {"adosize 1.5", 198, "1.5 found where number expected\n", "adosize", "1000", nullptr, nullptr},
        {"adosize", 198, "nothing found where number expected\n", "adosize", "1000", nullptr, nullptr},
        // The option is read before the range is checked.
        {"adosize 5, foo", 198, "option foo not allowed\n", "adosize", "1000", nullptr, nullptr},
        {"timeout1 0", 198, "timeout1 must be between 1 and 32000\n", "timeout1", "30", nullptr, nullptr},
        {"timeout2 0", 198, "timeout2 must be between 1 and 32000\n", "timeout2", "180", nullptr, nullptr},
        {"timeout2 60, perm", 0, "(set timeout2 preference recorded)\n", "timeout2", "60", "set_w.timeout2", "i 60"},
        {"maxiter 100", 0, "", "maxiter", "100", nullptr, nullptr},
        {"maxiter 16001", 198, "maxiter must be between 0 and 16000\n", "maxiter", "16000", nullptr, nullptr},
        {"trelmcache 9", 198, "trelmcache must be between 10 and 5000\n", "trelmcache", "2000", nullptr, nullptr},
        {"update_interval 200", 198, "update_interval must be between 0 and 100\n", "update_interval", "7",
         "set_w.update_interval", ""},
        {"update_interval 30", 0, "(set update_interval preference recorded)\n", "update_interval", "30",
         "set_w.update_interval", "i 30"},
        {"update_interval 30, perm", 101, "options not allowed\n", "update_interval", "7", nullptr, nullptr},
        {"reventries 3", 198, "-set reventries- must be between 5 and 32000\n", "reventries", "5000", nullptr,
         nullptr},
        {"reventries 300, perm", 0, "(set reventries preference recorded)\n", "reventries", "300",
         "set_w.reventries", "i 300"},
        {"maxdb 20, perm", 0, "(set maxdb preference recorded)\n", "maxdb", "20", "set_w.maxdb", "i 20"},
        {"maxdb 2", 198, "maxdb must be between 5 and 500\n", "maxdb", "50", nullptr, nullptr},
        {"textsize 0", 198, "textsize must be between 1 and 400\n", "textsize", "100", nullptr, nullptr},
        {"textsize 150", 0, "", "textsize", "150", nullptr, nullptr},
        {"tracedepth 0", 198, "-set tracedepth- must be between 1 and 32000\n", "tracedepth", "32000", nullptr,
         nullptr},
        {"tracedepth 5", 0, "", "tracedepth", "5", nullptr, nullptr},
        {"linegap 4", 0, "(set linegap preference recorded)\n", "linegap", "4", "ui.linegap", "i 4"},
        {"linegap 11", 198, "linegap must be between 0 and 10\n", "linegap", "1", nullptr, nullptr},
        {"scrollbufsize 300000", 0, "(set scrollbufsize will take effect the next time you launch Orvel)\n",
         "scrollbufsize", "300000", "global.scrollbufsize", "i 300000"},
        {"scrollbufsize 9999", 198, "scrollbufsize must be between 10000 and 2048000\n", "scrollbufsize",
         "200000", nullptr, nullptr},
        {"fvwrap 0", 0, "", "fvwrap", "1", nullptr, nullptr},
        {"fvwrap 3, perm", 0, "(set fvwrap preference recorded)\n", "fvwrap", "3", "set_w.fvwrap", "i 3"},
        {"pollrate 0", 198, "invalid syntax\n", "pollrate", "100", nullptr, nullptr},
        {"polltime 20", 0, "", "polltime", "20", nullptr, nullptr},
    }));
}

TEST_F(Settings, Keywords)
{
    check(std::vector<set_case>({
        {"dp comma, permanently", 0, "(set dp preference recorded)\n", "dp", "comma", "set_w.dp", "i 1"},
        {"dp com", 0, "", "dp", "comma", nullptr, nullptr},
        {"dp co", 198, "'co' found where period or comma expected\n", "dp", "period", nullptr, nullptr},
        {"logtype t, perm", 0, "(set logtype preference recorded)\n", "logtype", "text", "set_w.logtype", "i 1"},
        {"logtype html", 198, "syntax error:  the valid valid default logtypes are text and ovtx\n", "logtype",
         "ovtx", nullptr, nullptr},
        {"eolchar mac, perm", 0, "(set eolchar preference recorded)\n", "eolchar", "mac", "set_w.eolchar", "i 0"},
        {"eolchar", 100, "mac or unix required\n", "eolchar", "unix", nullptr, nullptr},
        {"eolchar dos", 100, "mac or unix required\n", "eolchar", "unix", nullptr, nullptr},
        {"emptycells drop, perm", 0, "(set emptycells preference recorded)\n", "emptycells", "drop",
         "set_w.emptycells", "i 0"},
        {"emptycells", 100, "keep or drop required\n", "emptycells", "keep", nullptr, nullptr},
        {"trelmfavor speed, perm", 0, "(set trelmfavor preference recorded)\n", "trelmfavor", "speed",
         "set_w.trelmfavor", "i 1"},
        {"trelmfavor spe", 198, "'spe' found where space or speed expected\n", "trelmfavor", "space", nullptr,
         nullptr},
        {"searchdefault net, perm", 0, "(set searchdefault preference recorded)\n", "searchdefault", "net",
         "set_w.searchdefault", "i 2"},
        {"odbcmgr unixodbc, perm", 0, "(set odbcmgr preference recorded)\n", "odbcmgr", "unixodbc",
         "set_w.odbcmgr", "i 2"},
        {"odbcdriver ansi", 0, "", "odbcdriver", "ansi", nullptr, nullptr},
        {"importcase upper, perm", 0, "(set importcase preference recorded)\n", "importcase", "upper",
         "set_w.importcase", "i 2"},
        {"importcase mixed", 198, "'mixed' found where preserve, lower, upper or cmddefault expected\n",
         "importcase", "cmddefault", nullptr, nullptr},
        {"printcolor gs", 198,
         "invalid printcolor value\n    printcolor may be -automatic-, -asis-, -gs1-, -gs2-, or -gs3-\n",
         "printcolor", "automatic", nullptr, nullptr},
        {"printcolor gs2, perm", 0, "(set printcolor preference recorded)\n", "printcolor", "gs2",
         "set_w.printcolor", "i 3"},
        {"copycolor asis", 0, "", "copycolor", "asis", nullptr, nullptr},
        {"rng kiss32", 0, "", "rng", "kiss32", nullptr, nullptr},
        {"rng mt", 198, "'mt' found where default, mt64, or kiss32 expected\n", "rng", "default", nullptr, nullptr},
        {"rng mt64, perm", 101, "options not allowed\n", "rng", "default", nullptr, nullptr},
        {"type double, perm", 0, "(set type preference recorded)\n", "type", "double", "set_w.type", "i 65526"},
        {"type int", 198, "-set type- may not be set to int; float and double are allowed\n", "type", "float",
         nullptr, nullptr},
        {"type doubl", 198, "'doubl' found where 'float' or 'double' expected\n", "type", "float", nullptr,
         nullptr},
        {"charset latin1, perm", 0, "(set charset preference recorded)\n", "charset", "latin1", "set_w.charset",
         "i 1"},
        {"charset", 0, "mac\n", "charset", "mac", nullptr, nullptr},
        {"charset ebcdic", 198, "charset ebcdic invalid\n", "charset", "mac", nullptr, nullptr},
        {"output error", 0, "", "output", "error", nullptr, nullptr},
        {"output quiet", 101, "quiet not allowed\n", "output", "proc", nullptr, nullptr},
    }));
}

TEST_F(Settings, OwnParsers)
{
    check(std::vector<set_case>({
        {"more off", 0, "", "more", "off", nullptr, nullptr},
        {"more 20", 0, "", "more", "20", nullptr, nullptr},
        {"more 20, permanently", 198, "old syntax -set more #- may not be combined with permanent option\n",
         "more", "on", "set_w.more", ""},
        {"more off, perm", 0, "(set more preference recorded)\n", "more", "off", "set_w.more", "i 1"},
        {"more 30001", 198, "more must be between 0 and 30000\n", "more", "on", nullptr, nullptr},
        {"more maybe", 100, "on or off required\n", "more", "on", nullptr, nullptr},
        {"li 100", 0, "", "linesize", "100", nullptr, nullptr},
        {"linesize 30", 198, "linesize must be between 40 and 255\n", "linesize", "79", nullptr, nullptr},
        {"linesize 40000", 1000, "system limit exceeded - see manual\n", "linesize", "79", nullptr, nullptr},
        {"linesize 80, perm", 101, "options not allowed\n", "linesize", "79", nullptr, nullptr},
        {"pagesize 0", 0, "", "pagesize", "0", nullptr, nullptr},
        {"l 90", 0, "", "level", "90", "set_w.cilevel", ""},
        {"level 95, permanently", 0, "", "level", "95", "set_w.cilevel", ""},
        {"level 99.5, perm", 0, "(set level preference recorded)\n", "level", "99.5", "set_w.cilevel", "s 99.5"},
        {"level", 198, "nothing found where number expected\n", "level", "95", nullptr, nullptr},
        {"clevel 80, perm", 0, "(set clevel preference recorded)\n", "clevel", "80", "set_w.credlevel", "s 80"},
        {"cformat %9.3f, perm", 0, "(set cformat preference recorded)\n", "cformat", "%9.3f", "set_w.cformat",
         "s %9.3f"},
        {"cformat %9,2f", 0, "", "cformat", "%9,2f", nullptr, nullptr},
        {"cformat %10.3f", 198, "invalid cformat;\nwidth too large\n", "cformat", "", nullptr, nullptr},
        {"pformat %6.2f", 198, "invalid pformat;\nwidth too large\n", "pformat", "", nullptr, nullptr},
        {"sformat %8.2f", 0, "", "sformat", "%8.2f", nullptr, nullptr},
        {"cformat %td", 7, "invalid numeric format\n", "cformat", "", nullptr, nullptr},
        // A wrong option after the format leaves the setting as it was.
        {"cformat %9.2f, foo", 198, "option foo not allowed\n", "cformat", "", nullptr, nullptr},
        {"showbaselevels all", 0, "", "showbaselevels", "all", nullptr, nullptr},
        {"showomitted all", 100, "on or off required\n", "showomitted", "", nullptr, nullptr},
        {"showemptycells on, perm", 0, "(set showemptycells preference recorded)\n", "showemptycells", "on",
         "set_w.showemptycells", "s on"},
        {"lstretch off", 0, "", "lstretch", "off", nullptr, nullptr},
        {"fvwrapon xyz width", 0, "", "fvwrapon", "width", nullptr, nullptr},
        {"fvwrapon", 198, "word or width required\n", "fvwrapon", "word", nullptr, nullptr},
        {"fvlabel off, perm", 0, "(set fvlabel preference recorded)\n", "fvlabel", "off", "set_w.fvlabel", "s off"},
        {"fvlabel", 100, "on or off required\n", "fvlabel", "on", nullptr, nullptr},
        {"usecharalignment", 100, "(usecharalignment is currently on)\non or off required\n", "usecharalignment",
         "on", nullptr, nullptr},
        {"usecharalignment off, perm", 0, "(set usecharalignment preference recorded)\n", "usecharalignment", "off",
         "set_w.usecharalignment", "i 0"},
        {"processors 2", 198, "set processors allowed only with Orvel/Quad.\n", "processors", "1", nullptr,
         nullptr},
        {"procs_use 4", 198, "set processors allowed only with Orvel/Quad.\n", nullptr, nullptr, nullptr, nullptr},
        {"obs x", 198, "'x' invalid\n    It is not an integer or its value is too large.\n", nullptr, nullptr,
         nullptr, nullptr},
        {"obs 5", 0, "number of observations (_N) was 0, now 5\n", nullptr, nullptr, nullptr, nullptr},
        {"obs 1201", 198, "observation number must be between 0 and 1200\n", nullptr, nullptr, nullptr, nullptr},
        {"maxvar 200", 198,
         "maxvar not settable in this version of Orvel\n"
         "    maxvar specifies the maximum number of variables allowed in your data;\n"
         "    see help memory.  in this version of Orvel, maxvar is fixed at 120.\n"
         "    Versions of Orvel are available that allow up to 32,767 variables.\n",
         nullptr, nullptr, nullptr, nullptr},
    }));
}

TEST_F(Settings, IrrelevantAndUnknownNames)
{
    check(std::vector<set_case>({
        {"matsize 400", 0, "(-set matsize- irrelevant in this version of Orvel)\n", "matsize", "100", nullptr,
         nullptr},
        {"mat 400", 0, "(-set matsize- irrelevant in this version of Orvel)\n", nullptr, nullptr, nullptr, nullptr},
        {"segmentsize 64m, perm", 0, "(-set segmentsize- irrelevant in this version of Orvel)\n", nullptr, nullptr,
         "set_w.segmentsize", ""},
        {"xptheme on", 0, "(-set xptheme- irrelevant in this version of Orvel)\n", nullptr, nullptr, nullptr,
         nullptr},
        {"ma 5", 199, "-set ma- not allowed; 'ma' not recognized\n", nullptr, nullptr, nullptr, nullptr},
        {"Linesize 80", 199, "-set Linesize- not allowed; 'Linesize' not recognized\n", nullptr, nullptr, nullptr,
         nullptr},
        {"flag ?", 199, "-set flag- not allowed; 'flag' not recognized\n", nullptr, nullptr, nullptr, nullptr},
        {"display linesize 60", 199, "-set display- not allowed; 'display' not recognized\n", nullptr, nullptr,
         nullptr, nullptr},
        {"9 on", 199, "-set 9- not allowed; '9' not recognized\n", nullptr, nullptr, nullptr, nullptr},
    }));
}

TEST_F(Settings, HandedOver)
{
    set_service_hooks.scheme_exists = [](const char* name) { return strcmp(name, "s1mono") == 0 ? 1 : 0; };
    set_service_hooks.dialogs_open = [] { return 1; };
    check(std::vector<set_case>({
        {"scheme s1mono, perm", 0, "(set scheme preference recorded)\n", "scheme", "s1mono", "set_w.scheme",
         "s s1mono"},
        {"scheme nosuch", 111, "scheme nosuch not found\n", "scheme", "s2color", nullptr, nullptr},
        {"maxdb 20", 110, "all dialogs must be cleared before using -set maxdb-; type -discard-\n", "maxdb", "50",
         nullptr, nullptr},
        {"locale_functions EN_US, perm", 0, "(set locale_functions preference recorded)\n", "locale_functions",
         "en_us", "icu.locale_functions", "s en_us"},
        {"locale_functions _x", 198, "invalid locale _x\n", nullptr, nullptr, nullptr, nullptr},
        {"locale_ui fr_FR", 0, "(locale_ui preference recorded; restart required to take effect)\n", "locale_ui",
         "fr_FR", "localization.locale_ui", "s fr_FR"},
        {"locale_ui de_DE, noperm", 0, "", "locale_ui", "de_DE", "localization.locale_ui", ""},
        {"httpproxyhost", 0, "(set httpproxyhost preference recorded)\n", "httpproxyhost", "",
         "internet.httpproxyhost", "s "},
        {"httpproxyhost \"proxy.example\"", 0, "(set httpproxyhost preference recorded)\n", "httpproxyhost",
         "proxy.example", "internet.httpproxyhost", "s proxy.example"},
        {"httpproxyport 0", 198, "httpproxyport must be between 1 and 32000\n", "httpproxyport", "80", nullptr,
         nullptr},
        {"httpproxyauth on", 0, "(set httpproxyauth preference recorded)\n", "httpproxyauth", "on",
         "internet.httpproxyauth", "i 1"},
        {"httpproxy off and more", 0, "(set httpproxy preference recorded)\n", "httpproxy", "off",
         "internet.httpproxy", "i 0"},
        {"httpproxypw secret", 0, "(set httpproxypw preference recorded)\n", "httpproxypw", "******", nullptr,
         nullptr},
        {"java_heapmax 10", 198, "java_heapmax must be greater than 64\n", nullptr, nullptr, nullptr, nullptr},
        {"java_heapmax 1024", 0, "(java_heapmax preference recorded; restart required to take effect)\n", nullptr,
         nullptr, "java.java_heapmax_64", "i 1024"},
        {"java_heapmax", 0, "(java_heapmax preference reset to default; restart required to take effect)\n",
         nullptr, nullptr, "java.java_heapmax_64", "i 512"},
        {"java_heapinit 2000", 198, "java_heapinit must be less than java_heapmax\n", nullptr, nullptr, nullptr,
         nullptr},
        {"java_vmpath /no/such/place", 601, "\n/no/such/place is not a valid path.\n", nullptr, nullptr, nullptr,
         nullptr},
        {"tracehilite \"foo\", word", 0, "", "tracehilite", "foo, word", nullptr, nullptr},
        {"tracehilite foo, wordy", 198, "option wordy not allowed\n", "tracehilite", "", nullptr, nullptr},
        {"trelmlibs \" lmylib;lother \"", 0, "", "trelmlibs", "lmylib;lother", nullptr, nullptr},
        {"trelmlibs lmylib", 198, "invalid syntax\n", "trelmlibs", "", nullptr, nullptr},
        {"marginsmvars a#b", 198, "interactions not allowed\n", "marginsmvars", "", nullptr, nullptr},
        {"marginsrevars", 198, "nothing found where revar name expected\n", nullptr, nullptr, nullptr, nullptr},
        {"prefix", 198, "nothing found where prefix name expected\n", nullptr, nullptr, nullptr, nullptr},
        {"revkeyboard on", 0, "(set revkeyboard preference recorded)\n", "revkeyboard", "on", "ui.revkeyboard",
         "i 1"},
        {"revkeyboard maybe", 100, "on or off required\n", "revkeyboard", "off", nullptr, nullptr},
        {"smoothfonts off, perm", 0, "", "smoothfonts", "off", "ui.antialias", "i 0"},
        {"include_bitmap off", 0, "", "include_bitmap", "off", "ui.includeBitmapInClipboard", "i 0"},
    }));
}

// A typed word against the trial order of its letter: the row it selects,
// or none.
TEST_F(Settings, AbbreviationsFollowTrialOrder)
{
    const struct {
        const char* word;
        const char* row;
    } cases[] = {
        {"l", "level"},   {"li", "linesize"}, {"ma", nullptr},     {"mo", "more"},      {"t", nullptr},
        {"tr", "trace"},  {"ty", "type"},     {"g", "graphics"},   {"r", "rmsg"},       {"o", nullptr},
        {"ou", "output"}, {"s", nullptr},     {"se", "seed"},      {"traced", "tracedepth"},
        {"trelm", "trelmcache"}, {"Linesize", nullptr}, {"matsiz", "matsize"}, {"emptycell", "emptycells"},
        {"emptycel", nullptr}, {"ado", "adosize"},  {"adosizes", nullptr}, {"p", nullptr},
    };
    for (const auto& c : cases) {
        const set_entry* e = set_lookup(c.word);
        EXPECT_STREQ(e ? e->name : nullptr, c.row) << c.word;
    }
}

// Names tried only under a version, in debug mode or for the old generator.
TEST_F(Settings, ConditionsDecideWhatIsTried)
{
    EXPECT_EQ(set_lookup("display"), nullptr);
    EXPECT_EQ(set_lookup("flag"), nullptr);
    set_version = 600;
    EXPECT_EQ(run("display linesize 60"), 0);
    EXPECT_EQ(set_linesize, 60);
    EXPECT_EQ(run("log p 20"), 0);
    EXPECT_EQ(set_pagesize, 20);
    EXPECT_EQ(run("linesize 20"), 0);  // old versions allow 10 to 32000
    EXPECT_EQ(run("p old"), 0);        // "p" is the old prefix
    EXPECT_STREQ(set_old_prefix, "old");
    cap_.clear();
    EXPECT_EQ(run("ANSI on"), 0);
    EXPECT_EQ(cap_.text(), "(-set ANSI- is irrelevant nowadays)\n");

    set_version = 300;
    EXPECT_EQ(run("seed -4"), 0);
    EXPECT_EQ(set_old_seed, 5);
    EXPECT_EQ(run("seed 0"), 0);
    EXPECT_EQ(set_old_seed, 1001);
    set_version = 1420;
    EXPECT_EQ(run("seed0 6"), 0);
    EXPECT_EQ(set_old_seed, 7);

    set_debug = 1;
    EXPECT_EQ(run("flag 3 on"), 0);
    EXPECT_EQ(set_debug_flags[3], 1);
    EXPECT_EQ(run("flag 4 200"), 0);
    cap_.clear();
    EXPECT_EQ(run("flag ?"), 0);
    EXPECT_EQ(cap_.text(), "flag   3 =   1\nflag   4 = 200\n");
    EXPECT_EQ(run("flag 100 on"), 198);
    EXPECT_EQ(run("flag 4 256"), 198);
    EXPECT_EQ(run("flag zap"), 0);
    EXPECT_EQ(set_debug_flags[4], 0);
    EXPECT_EQ(run("tol 1 1e-5"), 0);
    EXPECT_DOUBLE_EQ(set_tol[1], 1e-5);
    EXPECT_EQ(run("tol r 3.7"), 0);
    EXPECT_EQ(set_tol_r, 3);
    EXPECT_EQ(run("tol x 1"), 198);
    EXPECT_EQ(run("tol 0 ."), 198);
}

TEST_F(Settings, RefusedUnderBy)
{
    err_by_active = 1;
    EXPECT_EQ(run("adosize 500"), 190);
    EXPECT_EQ(cap_.text(), "request may not be combined with by\n");
    EXPECT_EQ(set_adosize, 1000);
    err_by_active = 0;
}

TEST_F(Settings, PollrateSetsBothCounts)
{
    EXPECT_EQ(run("pollrate 50"), 0);
    EXPECT_EQ(poll_every_fast, 50);
    EXPECT_EQ(poll_every_slow, 500);
}

TEST_F(Settings, TraceRebasesItsDepth)
{
    set_syntax_hooks.nesting = [] { return int32_t{3}; };
    EXPECT_EQ(run("tracedepth 2"), 0);
    EXPECT_EQ(run("trace on"), 0);
    EXPECT_EQ(set_trace_base, 3);
    EXPECT_EQ(set_trace_limit, 5);
    EXPECT_EQ(value("tracedepth"), "2");
    set_syntax_hooks.nesting = nullptr;
}

TEST_F(Settings, NameListsGrow)
{
    EXPECT_EQ(run("marginsmvars x"), 0);
    EXPECT_EQ(run("marginsmvars y"), 0);
    EXPECT_EQ(value("marginsmvars"), "x y");
    EXPECT_EQ(run("marginsmvars y z"), 198);
    EXPECT_EQ(value("marginsmvars"), "x y");
    EXPECT_EQ(run("prefix foo"), 0);
    EXPECT_EQ(run("prefix bar"), 0);
    EXPECT_EQ(value("prefix"), "foo bar");
}

TEST_F(Settings, ProxyPasswordIsStoredScrambled)
{
    EXPECT_EQ(run("httpproxypw \"pass word\""), 0);
    const std::string line = stored("internet.httpproxy_pw");
    ASSERT_EQ(line.compare(0, 2, "s "), 0);
    EXPECT_EQ(line.find("pass"), std::string::npos);
    char plain[81];
    EXPECT_EQ(pref_unscramble(plain, line.c_str() + 2), 0);
    EXPECT_STREQ(plain, "pass word");
    EXPECT_EQ(value("httpproxypw"), "*********");
}

TEST_F(Settings, OutputSettingHidesText)
{
    EXPECT_EQ(run("output error"), 0);
    EXPECT_EQ(out_threshold, 3);
    EXPECT_EQ(run("output p"), 0);
    EXPECT_EQ(out_threshold, 0);
}

// Every row of the table: its full name reaches it (under its condition),
// its minimum abbreviation fits the name, its value reads, and a row that
// stores with permanently or always has a key.
TEST_F(Settings, EveryRowIsReachableAndReadable)
{
    size_t n = 0;
    const set_entry* t = set_table(&n);
    ASSERT_GT(n, 150u);
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = t[i];
        SCOPED_TRACE(e.name);
        EXPECT_LE(e.min, strlen(e.name));
        set_version = e.cond == SET_COND_BELOW_700 ? 600 : e.cond == SET_COND_BELOW_800 ? 700
                    : e.cond == SET_COND_BELOW_900 ? 800 : e.cond == SET_COND_OLD_SEED ? 300 : 1420;
        set_debug = e.cond == SET_COND_DEBUG;
        const set_entry* found = set_lookup(e.name);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->name, e.name);
        if (e.val == SET_VAL_SPECIAL) {
            EXPECT_NE(e.show, nullptr);
        } else if (e.val != SET_VAL_NONE) {
            EXPECT_NE(e.value, nullptr);
        }
        char buf[256];
        set_value_text(e, buf, sizeof buf);
        if (e.perm == SET_PERM_OPTION || e.perm == SET_PERM_ALWAYS) {
            EXPECT_TRUE(e.key || e.val == SET_VAL_UI || e.val == SET_VAL_INT);
        }
        if (e.reload) {
            EXPECT_NE(e.key, nullptr);
        }
        if (e.words) {
            for (const set_word* w = e.words; w->word; ++w) EXPECT_LE(w->min, strlen(w->word));
        }
    }
}

// What permanently stored is what the next start reads back; values the
// setting cannot take are ignored.
TEST_F(Settings, StoredValuesAreReloaded)
{
    EXPECT_EQ(run("adosize 500, perm"), 0);
    EXPECT_EQ(run("dp comma, perm"), 0);
    EXPECT_EQ(run("cformat %9.3f, perm"), 0);
    EXPECT_EQ(run("fvlabel off, perm"), 0);
    EXPECT_EQ(run("type double, perm"), 0);
    EXPECT_EQ(run("trelmlnum on, perm"), 0);
    EXPECT_EQ(run("more off, perm"), 0);
    set_pref_put_int("set_w", "maxiter", 99999);   // out of range
    set_pref_put_int("set_w", "searchdefault", 7);  // no such code
    set_pref_put_str("set_w", "showomitted", "all");
    {
        globals_snapshot defaults;  // the next start: defaults, then the file
        set_adosize = 1000;
        set_dp_comma = 0;
        set_fmt_cformat[0] = 0;
        set_fvlabel = 1;
        set_type = 65527;
        set_trelmlnum = 0;
        set_more = 0;
        pref_set_file(prefs_.file().c_str());
        set_load_saved();
        EXPECT_EQ(set_adosize, 500);
        EXPECT_EQ(set_dp_comma, 1);
        EXPECT_STREQ(set_fmt_cformat, "%9.3f");
        EXPECT_EQ(set_fvlabel, 0);
        EXPECT_EQ(set_type, 65526);
        EXPECT_EQ(set_trelmlnum, 0);  // stored, never read back
        EXPECT_EQ(set_more, 1);
        EXPECT_EQ(set_maxiter, 16000);
        EXPECT_EQ(set_searchdefault, 3);
        EXPECT_STREQ(set_show_omitted, "");
    }
}

TEST_F(Settings, LevelsAndMemoryAreLoadedLast)
{
    std::vector<std::string> globals;
    static std::vector<std::string>* seen;
    seen = &globals;
    set_syntax_hooks.global_set = [](const char* name, const char* v) {
        seen->push_back(std::string(name) + "=" + v);
        return int32_t{0};
    };
    static uint64_t segsize;
    segsize = 0;
    set_data_hooks.set_segmentsize = [](uint64_t b) {
        segsize = b;
        return int32_t{0};
    };
    set_pref_put_str("set_w", "cilevel", "90");
    set_pref_put_str("set_w", "credlevel", "80.5");
    set_pref_put_ulong("set_w", "segmentsize", 64ULL << 20);
    set_load_levels();
    EXPECT_DOUBLE_EQ(set_level, 90);
    EXPECT_DOUBLE_EQ(set_clevel, 80.5);
    EXPECT_EQ(globals, std::vector<std::string>{"S_level=90"});
    EXPECT_EQ(segsize, 64ULL << 20);
    set_syntax_hooks.global_set = nullptr;
}

}  // namespace
