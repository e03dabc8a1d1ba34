// The c() values: every name with its kind and value (or where it is read
// from), the text form with its cut, and the extended macro functions :set
// and :log. The session has a dataset of 200 observations and six
// variables, known global macros, system directories and a last command.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/memsettings.h"
#include "data/segments.h"
#include "interp/expr/cvals.h"
#include "interp/exec/dispatch.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "support/output_capture.h"
#include "support/scratch_prefs.h"

namespace {

// The state texts of generators that have drawn nothing: KISS32 at its
// initial words with behaviour code 5, MT64 never seeded (kind 1, index 313).
const char* const KISS32_START = "X075bcd151f123bb5159a55e50022865700053e56";
const std::string MT64_START = "XAA" + std::string(312 * 16, '0') + "0001" "00000139" "1839";

const std::map<std::string, std::string> GLOBALS = {
    {"S_MODE", "batch"}, {"S_OS", "Linux"},        {"S_OSDTL", "6.1.0"},         {"S_MACH", "x86_64"},
    {"S_ADO", "BASE;SITE;."}, {"S_FN", "/d/auto.dta"}, {"S_FNDATE", "13 Apr 2016 17:45"},
};
const char* const SYSDIRS[] = {"BASE", "SITE", "PLUS", "PERSONAL", "OLDPLACE", "UPDATES"};

class CVals : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        // Three doubles and three longs: 36 bytes a record.
        for (const char* name : {"a", "b", "c"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        for (const char* name : {"d", "e", "f"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, name, "%12.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 200, 1), 0);
        saved_changes_ = ds_change_count;
        ds_change_count = 1;
        for (const auto& [name, value] : GLOBALS) ASSERT_EQ(mac_set(name.c_str(), value.c_str()), 0);
        for (const char* w : SYSDIRS) {
            saved_dirs_[w] = path_sysdir(w) ? path_sysdir(w) : "";
            ASSERT_EQ(path_sysdir_set(w, (std::string("/sys/") + w + "/").c_str()), 0);
        }
        saved_seconds_ = cmd_last_seconds;
        cmd_last_seconds = 1.25;
        saved_rc_ = cmd_capture_rc;
        cmd_capture_rc = 459;
        const char* lc = getenv("LC_ALL");
        saved_lc_all_ = lc ? lc : "";
        had_lc_all_ = lc != nullptr;
        setenv("LC_ALL", "de_CH.UTF-8", 1);
    }
    void TearDown() override
    {
        if (had_lc_all_) setenv("LC_ALL", saved_lc_all_.c_str(), 1);
        else unsetenv("LC_ALL");
        cmd_capture_rc = saved_rc_;
        cmd_last_seconds = saved_seconds_;
        for (const auto& [w, dir] : saved_dirs_) path_sysdir_set(w.c_str(), dir.c_str());
        ds_change_count = saved_changes_;
        ds_.reset();
        InterpTest::TearDown();
    }

    static std::string text_of(const char* name, int size = 0)
    {
        std::vector<char> buf(static_cast<size_t>(macrolen) + 1);
        set_cval_str(name, buf.data(), size ? size : macrolen);
        return buf.data();
    }

    ds_ptr ds_;
    int32_t saved_changes_ = 0, saved_rc_ = 0;
    double saved_seconds_ = 0;
    std::map<std::string, std::string> saved_dirs_;
    std::string saved_lc_all_;
    bool had_lc_all_ = false;
    scratch_prefs prefs_{"cvals"};
};

// What every name gives in a session at its defaults with the services
// above. A null text marks a number.
struct expected {
    const char* name;
    const char* text;
    double number;
};

expected S(const char* name, const char* text) { return {name, text, 0}; }
expected N(const char* name, double number) { return {name, nullptr, number}; }

std::string user_name()
{
    const struct passwd* pw = getpwuid(getuid());
    return pw ? std::string(pw->pw_name).substr(0, 31) : "";
}

std::string host_name()
{
    char h[5288] = "";
    gethostname(h, sizeof h - 1);
    return h;
}


std::string cwd()
{
    char b[4096] = "";
    return getcwd(b, sizeof b) ? b : "";
}

// The store's own reading of the memory settings of the test's dataset.
double store(uint64_t (*get)(const dsadf*)) { return static_cast<double>(get(ds_current)); }

std::vector<expected> every_value()
{
    static const std::string user = user_name();
    static const std::string host = host_name();
    static const std::string orvel_dir = path_sysdir("ORVEL") ? path_sysdir("ORVEL") : "";
    static const std::string pwd = cwd();
    return {
        S("ALPHA", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"),
        S("alpha", "a b c d e f g h i j k l m n o p q r s t u v w x y z"),
        S("Mons", "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"),
        S("Months", "January February March April May June July August September October November December"),
        S("Wdays", "Sun Mon Tue Wed Thu Fri Sat"),
        S("Weekdays", "Sunday Monday Tuesday Wednesday Thursday Friday Saturday"),
        N("pi", 3.141592653589793),
        // The system (the date and time are checked on their own).
        N("rmsg_time", 1.25),
        N("orvel_version", 14.2),
        N("version", 14.2),
        N("userversion", 14.2),
        S("born_date", "19 Dec 2017"),
        S("compile_number", "Compile number 431"),
        S("flavor", "Compact"),
        S("flavor_real", "COMPACT"),
        N("bit", 64),
        N("Wide", 0),
        N("Quad", 0),
        N("processors", 1),
        N("processors_max", 1),
        N("procs_use", 1),
        N("processors_mach", MV_SYS),
        N("procs_mach", MV_SYS),
        S("mode", "batch"),
        S("console", ""),
        S("os", "Linux"),
        S("osdtl", "6.1.0"),
        S("osclass", "MACINTEL64"),
        S("machine_type", "x86_64"),
        S("hostname", host.c_str()),
        S("byteorder", "lohi"),
        S("username", user.c_str()),
        N("rc", 459),
        // Directories and paths.
        S("sysdir_orvel", orvel_dir.c_str()),
        S("sysdir_base", "/sys/BASE/"),
        S("sysdir_site", "/sys/SITE/"),
        S("sysdir_plus", "/sys/PLUS/"),
        S("sysdir_qrbplus", "/sys/PLUS/"),
        S("sysdir_qjplus", "/sys/PLUS/"),
        S("sysdir_personal", "/sys/PERSONAL/"),
        S("sysdir_oldplace", "/sys/OLDPLACE/"),
        S("sysdir_updates", "/sys/UPDATES/"),
        S("tmpdir", tmpdir_path),
        S("adopath", "BASE;SITE;."),
        S("pwd", pwd.c_str()),
        S("dirsep", "/"),
        // Limits.
        N("max_N_theory", 2147483620),
        N("max_N_current", static_cast<double>(ds_max_obs(ds_current, 0)) - 1),
        N("max_k_theory", 120),
        N("max_k_current", 120),
        N("min_k", 120),
        N("maxvar", 120),
        N("max_width_theory", 1048576),
        N("max_width_current", 1048576),
        N("max_matsize", 100),
        N("min_matsize", 100),
        N("matsize", 100),
        N("max_macrolen", 51800),
        N("macrolen", 51800),
        N("charlen", 51799),
        N("max_cmdlen", 51816),
        N("cmdlen", 51816),
        N("namelen", 32),
        N("namelenchar", 32),
        N("namelenbyte", 128),
        N("eqlen", 1337),
        N("maxstrvarlen", 2045),
        N("maxstrlvarlen", 2000000000),
        N("maxvlabellen", 32000),
        N("varlabellen", 80),
        N("varlabellenbyte", 320),
        N("maxoptions", 70),
        N("tokenlen", 5292),
        N("filenamelen", 5287),
        N("max_intpoints", 195),
        N("mindouble", -0x1.fffffffffffffp+1022),
        N("maxdouble", 0x1.fffffffffffffp+1022),
        N("epsdouble", 0x1p-52),
        N("smallestdouble", 0x1p-1022),
        N("minfloat", -0x1.fffffep+126),
        N("maxfloat", 0x1.fffffep+126),
        N("epsfloat", 0x1p-23),
        N("minlong", -2147483647),
        N("maxlong", 2147483620),
        N("minint", -32767),
        N("maxint", 32740),
        N("minbyte", -127),
        N("maxbyte", 100),
        // The current dataset and memory.
        N("N", 200),
        N("k", 6),
        N("width", 36),
        N("changed", 1),
        S("filename", "/d/auto.dta"),
        S("filedate", "13 Apr 2016 17:45"),
        S("obs_t", "int"),
        N("memory", store(ds_get_memory_in_use)),
        N("niceness", 5),
        N("min_memory", 0),
        N("max_memory", MV_SYS),
        N("segmentsize", 1048576),
        // Output settings.
        S("more", "on"),
        S("rmsg", "off"),
        S("dp", "period"),
        N("linesize", 79),
        N("pagesize", 23),
        S("logtype", "ovtx"),
        N("noisily", 1),
        S("eolchar", "unix"),
        S("notifyuser", "on"),
        S("playsnd", "off"),
        S("include_bitmap", "on"),
        N("level", 95),
        N("clevel", 95),
        S("showbaselevels", ""),
        S("showemptycells", ""),
        S("showomitted", ""),
        S("lstretch", ""),
        S("fvlabel", "on"),
        N("fvwrap", 1),
        S("fvwrapon", "word"),
        S("cformat", ""),
        S("sformat", ""),
        S("pformat", ""),
        S("coeftabresults", "on"),
        // Interface and graphics settings.
        N("reventries", 5000),
        S("revkeyboard", "off"),
        S("varkeyboard", "on"),
        S("smoothfonts", "on"),
        N("linegap", 1),
        N("scrollbufsize", 200000),
        N("maxdb", 50),
        N("varlabelpos", MV_SYS),
        S("locwindowstr", ""),
        S("graphics", "on"),
        S("scheme", "s2color"),
        S("printcolor", "automatic"),
        S("copycolor", "automatic"),
        N("textsize", 100),
        S("mapsymbols", "off"),
        S("curscm", ""),
        // Efficiency, network, update.
        N("adosize", 1000),
        S("checksum", "off"),
        N("timeout1", 30),
        N("timeout2", 180),
        S("httpproxy", "off"),
        S("httpproxyhost", ""),
        N("httpproxyport", 80),
        S("httpproxyauth", "off"),
        S("httpproxyuser", ""),
        S("httpproxypw", ""),
        S("httpsendport", "off"),
        S("update_query", "on"),
        N("update_interval", 7),
        S("update_prompt", "on"),
        S("update_oride", "off"),
        // Trace and Trelm.
        S("trace", "off"),
        N("tracedepth", 32000),
        S("tracesep", "on"),
        S("traceindent", "on"),
        S("traceexpand", "on"),
        S("tracenumber", "off"),
        S("tracehilite", ""),
        S("tracecode", "on"),
        S("tracetime", "off"),
        S("trelmstrict", "off"),
        S("trelmlnum", "off"),
        S("trelmoptimize", "on"),
        S("trelmfavor", "space"),
        N("trelmcache", 2000),
        S("trelmlibs", ""),
        S("trelmmofirst", "off"),
        S("trelmdebug", "off"),
        // Unicode and other settings.
        S("locale_ui", ""),
        S("locale_functions", ""),
        S("locale_icudflt", "de_CH"),  // from LC_ALL, without its encoding
        S("type", "float"),
        N("maxiter", 16000),
        S("searchdefault", "all"),
        S("varabbrev", "on"),
        S("emptycells", "keep"),
        S("odbcmgr", "iodbc"),
        S("odbcdriver", "unicode"),
        S("importcase", "cmddefault"),
        S("buildfvinfo", "on"),
        S("marginscmd", "off"),
        S("marginsatvars", ""),
        S("marginsdxvars", ""),
        S("marginsmvars", ""),
        S("marginsrevars", ""),
        S("prefix", ""),
        // Debugging.
        S("debug", "off"),
        S("di_g", "off"),
        S("guixeqcmd", "on"),
        S("loghelp", "off"),
        S("charset", "mac"),
        S("profiling", "off"),
        S("netdebug", "off"),
        N("pollrate", 100),
        N("polltime", 10),
        N("tol_0", 1e-19),
        N("tol_1", 1e-9),
        N("tol_2", 1e-8),
        N("tol_r", 1),
        // Random numbers: mt64 is in effect under version 14; no generator
        // exists yet, so there is no state to show.
        S("rng", "default"),
        S("rng_current", "mt64"),
        S("rngstate", MT64_START.c_str()),
        S("seed", MT64_START.c_str()),
        S("rngstate_kiss32", KISS32_START),
        S("seed_kiss32", KISS32_START),
        S("rngstate_mt64", MT64_START.c_str()),
        S("seed_mt64", MT64_START.c_str()),
        N("version_rng", 14),
        N("version_rng_kiss32", 14),
        N("version_rng_mt64", 14),
        N("sortseed", 1001),
        // Fixed and internal values.
        S("getsockopt", "on"),
        S("cmdtitle", "on"),
        S("helpcolor", "off"),
        S("staticlink", ""),
        N("unlinktimeout", 0),
        N("postunlinktimeout", 0),
        N("unicode", 0),
        N("slash", MV_SYS),
        N("java", 1),
        N("excelsupport", 1),
        N("hasicu", 1),
        N("hasharu", 1),
        N("java_init", 0),
        S("java_debugger", "off"),
        S("java_jconsole", "off"),
        N("graph2pdf_windowfont", 1),
        S("bayesmhtmpfn", ""),
    };
}

TEST_F(CVals, EveryNameHasItsKindAndValue)
{
    const std::vector<expected> table = every_value();
    std::set<std::string> listed;
    for (const expected& e : table) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(listed.insert(e.name).second) << "listed twice";
        const char* text = nullptr;
        double number = -1;
        const int kind = set_cval(e.name, &text, &number);
        if (e.text) {
            ASSERT_EQ(kind, 2);
            EXPECT_EQ(std::string(text), e.text);
            EXPECT_EQ(number, 0);
        } else {
            ASSERT_EQ(kind, 1);
            EXPECT_EQ(number, e.number);
            EXPECT_STREQ(text, "");
        }
    }
    // And the lookup knows no name the table does not list (but the three
    // that change by themselves, below).
    size_t n = 0;
    const char* const* names = set_cval_names(&n);
    std::set<std::string> known(names, names + n);
    for (const char* moving : {"current_date", "current_time", "jitterseed"}) EXPECT_EQ(known.erase(moving), 1u);
    EXPECT_EQ(known, listed);
}

// The date as " 5 Jan 2024" and the time as "09:08:07".
TEST_F(CVals, DateAndTimeOfNow)
{
    const std::string date = text_of("current_date");
    ASSERT_EQ(date.size(), 11u) << date;
    EXPECT_NE(std::string("JFMASOND").find(date[3]), std::string::npos) << date;
    EXPECT_EQ(date[2], ' ');
    EXPECT_EQ(date[6], ' ');
    const std::string time = text_of("current_time");
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
}

// Without a dataset, globals or a captured code: the values of an empty
// session.
TEST_F(CVals, AnEmptySession)
{
    ds_.reset();
    ds_change_count = 0;
    cmd_capture_rc = 0;
    for (const auto& g : GLOBALS) mac_set(g.first.c_str(), "");
    struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"N", "0"},          {"k", "0"},          {"changed", "0"},        {"mode", ""},
        {"filename", ""},    {"rc", "0"},         {"maxvar", "120"},       {"max_memory", "."},
        {"rngstate", MT64_START.c_str()}, {"version_rng", "14"}, {"graph2pdf_windowfont", "1"}, {"max_N_current", "0"},
        {"obs_t", "byte"},   {"java_init", "0"},  {"max_width_current", "1048576"}, {"width", "0"},
        {"segmentsize", "0"}, {"memory", "0"}, {"niceness", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.name), c.text) << c.name;
}

// The estimation sample's marker is no variable of the user's.
TEST_F(CVals, TheEstimationSampleIsNotCounted)
{
    ASSERT_EQ(ds_add_var(ds_.get(), ST_BYTE, "(e)", "%8.0g"), 0);
    EXPECT_EQ(text_of("k"), "6");
}

// Saves the settings a case changes and puts them back.
struct settings_guard {
    int32_t more = set_more, rng = set_rng, importcase = set_importcase, printcolor = set_printcolor;
    int32_t base = set_trace_base, limit = set_trace_limit;
    uint8_t dp = set_dp_comma, eol = set_eol_unix, threshold = out_threshold, word = set_tracehilite_word;
    int16_t version = set_version, userversion = set_userversion;
    uint16_t type = set_type;
    ~settings_guard()
    {
        set_more = more;
        set_rng = rng;
        set_importcase = importcase;
        set_printcolor = printcolor;
        set_trace_base = base;
        set_trace_limit = limit;
        set_dp_comma = dp;
        set_eol_unix = eol;
        out_threshold = threshold;
        set_tracehilite_word = word;
        set_version = version;
        set_userversion = userversion;
        set_type = type;
        set_httpproxypw[0] = 0;
        set_tracehilite[0] = 0;
    }
};

TEST_F(CVals, SettingsReadAsTheyStandNow)
{
    settings_guard g;
    struct {
        void (*change)();
        const char* name;
        const char* text;
    } cases[] = {
        {[] { set_more = 1; }, "more", "off"},
        {[] { set_more = 20; }, "more", "off"},
        {[] { set_dp_comma = 1; }, "dp", "comma"},
        {[] { set_eol_unix = 0; }, "eolchar", "mac"},
        {[] { out_threshold = 3; }, "noisily", "0"},
        {[] { set_rng = 2; }, "rng", "kiss32"},
        {[] { set_rng = 2; }, "rng_current", "kiss32"},
        {[] { set_rng = 7; }, "rng", "unknown"},
        {[] { set_userversion = 1300; }, "rng_current", "kiss32"},
        {[] { set_printcolor = 9; }, "printcolor", "gs1"},
        {[] { set_type = 65526; }, "type", "double"},
        {[] { set_type = 32768; }, "type", "strL"},
        {[] { set_type = 244; }, "type", "str244"},
        {[] { strcpy(set_httpproxypw, "secret"); }, "httpproxypw", "*"},
        {[] {
             strcpy(set_tracehilite, "foo");
             set_tracehilite_word = 1;
         },
         "tracehilite", "foo, word"},
        {[] {
             set_trace_base = 3;
             set_trace_limit = 13;
         },
         "tracedepth", "10"},
        {[] { set_version = 1100; }, "version", "11"},
    };
    for (const auto& c : cases) {
        settings_guard each;
        c.change();
        EXPECT_EQ(text_of(c.name), c.text) << c.name;
    }
    // An import case outside its words makes the name unknown.
    set_importcase = 9;
    const char* text;
    double number;
    EXPECT_EQ(set_cval("importcase", &text, &number), 0);
}

TEST_F(CVals, ObsTypeIsTheSmallestThatHoldsN)
{
    settings_guard g;
    const uint32_t saved_n = ds_N;
    struct {
        int64_t n;
        int16_t version;
        const char* type;
    } cases[] = {
        {0, 1420, "byte"},         {100, 1420, "byte"},       {101, 1420, "int"},   {32740, 1420, "int"},
        {32741, 1420, "long"},     {2147483620, 1420, "long"}, {2147483621, 1420, "double"},
        {100, 319, "long"},        {2147483621, 319, "double"},
    };
    // The store's mirror of N stands in for datasets that large.
    for (const auto& c : cases) {
        ds_N = static_cast<uint32_t>(c.n);
        set_version = c.version;
        EXPECT_EQ(text_of("obs_t"), c.type) << c.n << " under " << c.version;
    }
    ds_N = saved_n;
}

TEST_F(CVals, TextFormRendersNumbersAndCutsLongTexts)
{
    settings_guard g;
    struct {
        const char* name;
        int size;
        const char* text;
    } cases[] = {
        {"orvel_version", 0, "14.2"},
        {"pi", 0, "3.14159265"},        // %11.0g
        {"maxlong", 0, "2.1475e+09"},   // too many digits for %11.0g
        {"epsdouble", 0, "2.2204e-16"},
        {"max_memory", 0, "."},
        {"linesize", 0, "79"},
        {"Months", 20, "January February .."},  // 17 characters and ".."
        {"Months", 0, "January February March April May June July August September October November December"},
        {"Mons", 48, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"},  // fits exactly
        {"Mons", 47, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov .."},
        {"Linesize", 0, ""},  // names are case-sensitive
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.name, c.size), c.text) << c.name << " " << c.size;
    set_version = 1100;
    EXPECT_EQ(text_of("version"), "11");
    set_version = 1025;
    EXPECT_EQ(text_of("version"), "10.25");  // the version values show more digits

    char small[32];
    EXPECT_EQ(set_cval_text("Wdays", small, 20), 2);
    EXPECT_STREQ(small, "Sun Mon Tue Wed T..");
    EXPECT_EQ(set_cval_text("bit", small, 20), 1);
    EXPECT_STREQ(small, "64");
    EXPECT_EQ(set_cval_text("nosuch", small, 20), 0);
    EXPECT_STREQ(small, "");
}

TEST_F(CVals, EachLookupOfJitterseedAdvancesIt)
{
    const std::string first = text_of("jitterseed");
    EXPECT_NE(text_of("jitterseed"), first);
}

// ---- :set and :log ------------------------------------------------------------------

struct xmac_result {
    int32_t rc;
    std::string text;
    std::string printed;
};

xmac_result run_xmac(int32_t (*fn)(tok_cursor*, char*), const char* args)
{
    output_capture cap;
    tok_cursor cur;
    tok_init(&cur, args);
    std::vector<char> dst(static_cast<size_t>(macrolen) + 1, 'x');
    xmac_result r;
    r.rc = fn(&cur, dst.data());
    r.text = r.rc ? "" : dst.data();
    r.printed = cap.text();
    return r;
}

TEST_F(CVals, SetFunctionReadsSettings)
{
    settings_guard g;
    struct {
        int16_t version;
        const char* args;
        int32_t rc;
        const char* text;
    } cases[] = {
        {1420, "linesize", 0, "79"},
        {1420, "more", 0, "0"},
        {1420, "matsize", 0, "100"},
        {1420, "adosize", 0, "1000"},
        {1420, "rmsg", 0, "off"},
        {1420, "graphics", 0, "on"},
        {1420, "virtual", 0, "off"},
        {1420, "level", 0, "95"},
        {1420, "type", 0, "float"},
        {1420, "dp", 0, "period"},
        {1420, "logtype", 0, "ovtx"},
        {1420, "trelmfavor", 0, "space"},
        {1420, "rng", 0, "default"},
        {1420, "rng_current", 0, "mt64"},
        {1420, "seed_kiss32", 0, KISS32_START},
        {1420, "", 198, ""},
        {1420, "linesize extra", 198, ""},
        {1420, "zork", 198, ""},
        {1420, "display linesize", 198, ""},
        {600, "display linesize", 0, "79"},
        {600, "log pagesize", 0, "23"},
        {600, "log width", 198, ""},
    };
    for (const auto& c : cases) {
        set_version = c.version;
        const xmac_result r = run_xmac(set_xmac_set, c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args;
        EXPECT_EQ(r.text, c.text) << c.args;
    }
}

TEST_F(CVals, LogFunctionsAreGoneUnderModernVersions)
{
    settings_guard g;
    const std::string paragraph =
        "The :log extended macro function works under version control but has been\n"
        "removed from Orvel 7.  Modern programs obtain information about the current log\n"
        "using the returned values from the log and cmdlog commands.\n";
    for (auto fn : {set_xmac_log, set_xmac_set}) {
        const xmac_result r = run_xmac(fn, fn == set_xmac_set ? "log" : "");
        EXPECT_EQ(r.rc, 198);
        EXPECT_EQ(r.printed, paragraph);
    }

    // Under old versions :log names the open log; no log is open.
    set_version = 600;
    EXPECT_EQ(run_xmac(set_xmac_log, "").text, "");
    EXPECT_EQ(run_xmac(set_xmac_log, "on").text, "off");
    EXPECT_EQ(run_xmac(set_xmac_log, "off").rc, 198);
}

}  // namespace
