// The c() values: every name with its kind and value (or the service it is
// read from), the text form with its cut, and the extended macro functions
// :set and :log.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cvals.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/ovtx_directives.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "support/output_capture.h"
#include "support/scratch_prefs.h"

namespace {

// The services of the layers above, with values that tell them apart.
std::map<std::string, std::string> fake_globals;
// Kept at namespace level because both the rng_state_text hook and the table of expected values
// hand out its c_str(), which has to stay valid for the whole test.
std::string fake_mt64_state;
// Counts the calls of the jitter_seed hook. fill_hooks() sets it back to 0, so the first lookup in
// each test gives 1.
double fake_jitter = 0;

// A name outside the map gives a null pointer. Otherwise the result points into the map and holds
// until fill_hooks() assigns the map again.
const char* fake_global(const char* name)
{
    auto it = fake_globals.find(name);
    return it == fake_globals.end() ? nullptr : it->second.c_str();
}

const char* fake_sysdir(const char* codeword)
{
    // Static so that the returned pointer outlives the call. The next call overwrites the text, so
    // a caller has to use or copy one directory before it asks for another.
    static std::string dir;
    dir = std::string("/sys/") + codeword + "/";
    return dir.c_str();
}

// Runs before each test and fills the three hook tables that TearDown() clears again. The lambdas
// capture nothing, so any state they need between calls lives in the variables above. The numbers
// differ from the empty-session defaults where possible, which shows that a value really came
// through its hook: obs gives 200 here and 0 without it.
void fill_hooks()
{
    fake_globals = {{"S_MODE", "batch"},   {"S_OS", "Linux"},        {"S_OSDTL", "6.1.0"},
                    {"S_MACH", "x86_64"},  {"S_ADO", "BASE;SITE;."}, {"S_FN", "/d/auto.dta"},
                    {"S_FNDATE", "13 Apr 2016 17:45"}};
    // 3 + 5008 = 5011 characters, well under the macro length of 51800, so this text has to come
    // back whole.
    fake_mt64_state = "XAA" + std::string(5008, 'b');
    fake_jitter = 0;
    cval_hooks_t& h = cval_hooks;
    h.obs = [] { return int64_t{200}; };
    h.vars = [] { return int64_t{7}; };
    h.width = [] { return int64_t{36}; };
    h.changed = [] { return 1; };
    h.width_max = [] { return int64_t{1048576}; };
    // One more than the 1200 that the table expects for max_N_current.
    h.records_max = [] { return int64_t{1201}; };
    h.vars_max = [] { return int64_t{120}; };
    h.global = fake_global;
    h.rmsg_time = [] { return 1.25; };
    h.capture_rc = [] { return int32_t{459}; };
    h.sysdir = fake_sysdir;
    // The flag picks the time over the date. A one-digit day is padded with a blank, so the date
    // is 11 characters and dst needs room for 12 bytes.
    h.now_text = [](char* dst, int time_flag) {
        strcpy(dst, time_flag ? "09:08:07" : " 5 Jan 2024");
        return dst;
    };
    h.pwd = [](char* dst, size_t n) {
        snprintf(dst, n, "/home/user/work");
        return dst;
    };
    // The increment comes before the return, so successive calls give 1, 2, 3 and a lookup that
    // called the hook twice would be noticed.
    h.jitter_seed = [] { return ++fake_jitter; };
    // Versions are carried as 100 times their number: 1200 for generation 2 reads back as 12, and
    // 1400 for the others as 14.
    h.rng_version = [](int gen) { return gen == 2 ? int32_t{1200} : int32_t{1400}; };
    h.java_init = [] { return 0; };
    h.graph_export_windowfont = [] { return 0; };
    // Generation 2 is kiss32 and has the short state; any other number gets the long mt64 text.
    set_service_hooks.rng_state_text = [](int gen) {
        return gen == 2 ? "XAA0123456789abcdef0123456789abcdef012345" : fake_mt64_state.c_str();
    };
    set_service_hooks.locale_default = [] { return "de_CH"; };
    set_data_hooks.maxvar = [] { return int64_t{120}; };
    set_data_hooks.memory = [] { return uint64_t{4194304}; };
    set_data_hooks.niceness = [] { return int64_t{5}; };
    set_data_hooks.min_memory = [] { return uint64_t{0}; };
    // A maximum of 0 reads back as the missing value, whereas the minimum of 0 above reads back as
    // plain 0.
    set_data_hooks.max_memory = [] { return uint64_t{0}; };
    set_data_hooks.segmentsize = [] { return uint64_t{2097152}; };
}

class CVals : public ::testing::Test {
protected:
    void SetUp() override { fill_hooks(); }
    // Assigning value-initialised tables removes the fakes, including the hooks that single tests
    // add such as log_name, so nothing carries over into the next test.
    void TearDown() override
    {
        cval_hooks = cval_hooks_t{};
        set_service_hooks = set_service_hooks_t{};
        set_data_hooks = set_data_hooks_t{};
    }

    // Looks a name up in text form and returns a copy, since the buffer ends with the call. A size
    // of 0 stands for macrolen, and the buffer has one byte more than that. The kind is not
    // reported, so an unknown name and an empty value both come back as "".
    static std::string text_of(const char* name, int size = 0)
    {
        std::vector<char> buf(static_cast<size_t>(macrolen) + 1);
        set_cval_str(name, buf.data(), size ? size : macrolen);
        return buf.data();
    }

    // As a fixture member this is built before SetUp() and destroyed after TearDown(), so the
    // scratch preferences cover the whole time the hooks are in place.
    scratch_prefs prefs_{"cvals"};
};

// What every name gives in a session at its defaults with the services
// above. A null text marks a number.
struct expected {
    const char* name;
    // Only the pointer is stored. A text that is not a literal must live in storage that outlasts
    // the table, as the static user and host names do.
    const char* text;
    double number;
};

expected S(const char* name, const char* text) { return {name, text, 0}; }
expected N(const char* name, double number) { return {name, nullptr, number}; }

// The expected name is cut to 31 characters. getpwuid() gives null for a user id without a passwd
// entry, as can happen in a container, and the test then expects an empty name.
std::string user_name()
{
    const struct passwd* pw = getpwuid(getuid());
    return pw ? std::string(pw->pw_name).substr(0, 31) : "";
}

std::string host_name()
{
    char h[5288] = "";
    // Passing one byte less than the array keeps the last zero byte as terminator, even if
    // gethostname() cuts a long name without ending it.
    gethostname(h, sizeof h - 1);
    return h;
}


// Must be called after SetUp(), because the rows read fake_mt64_state as it stands. A name added
// to the lookup needs exactly one row here, since the test compares the two sets of names. Numbers
// are compared with ==, so a row must give the exact double, which is why the floating-point
// limits are written in hex.
std::vector<expected> every_value()
{
    // Static because the rows keep c_str() pointers that are still used after this function has
    // returned.
    static const std::string user = user_name();
    static const std::string host = host_name();
    return {
        S("ALPHA", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"),
        S("alpha", "a b c d e f g h i j k l m n o p q r s t u v w x y z"),
        S("Mons", "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"),
        S("Months", "January February March April May June July August September October November December"),
        S("Wdays", "Sun Mon Tue Wed Thu Fri Sat"),
        S("Weekdays", "Sunday Monday Tuesday Wednesday Thursday Friday Saturday"),
        N("pi", 3.141592653589793),
        // The system.
        S("current_date", " 5 Jan 2024"),
        S("current_time", "09:08:07"),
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
        S("sysdir_orvel", "/sys/ORVEL/"),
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
        S("pwd", "/home/user/work"),
        S("dirsep", "/"),
        // Limits.
        N("max_N_theory", 2147483620),
        N("max_N_current", 1200),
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
        N("k", 7),
        N("width", 36),
        N("changed", 1),
        S("filename", "/d/auto.dta"),
        S("filedate", "13 Apr 2016 17:45"),
        S("obs_t", "int"),
        N("memory", 4194304),
        N("niceness", 5),
        N("min_memory", 0),
        N("max_memory", MV_SYS),
        N("segmentsize", 2097152),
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
        S("locale_icudflt", "de_CH"),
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
        // Random numbers: mt64 is in effect under version 14.
        S("rng", "default"),
        S("rng_current", "mt64"),
        S("rngstate", fake_mt64_state.c_str()),
        S("seed", fake_mt64_state.c_str()),
        S("rngstate_kiss32", "XAA0123456789abcdef0123456789abcdef012345"),
        S("seed_kiss32", "XAA0123456789abcdef0123456789abcdef012345"),
        S("rngstate_mt64", fake_mt64_state.c_str()),
        S("seed_mt64", fake_mt64_state.c_str()),
        N("version_rng", 14),
        N("version_rng_kiss32", 12),
        N("version_rng_mt64", 14),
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
        N("graph2pdf_windowfont", 0),
        N("jitterseed", 1),
        S("bayesmhtmpfn", ""),
    };
}

// Works in both directions: each row is looked up and checked, then the set of names from the
// table is compared with the names the lookup reports. Either a missing row or a stale one makes
// the test fail.
TEST_F(CVals, EveryNameHasItsKindAndValue)
{
    const std::vector<expected> table = every_value();
    std::set<std::string> listed;
    for (const expected& e : table) {
        SCOPED_TRACE(e.name);
        // insert() returns false in second when the name is already there, which catches a
        // duplicate row that the set comparison at the end would hide.
        EXPECT_TRUE(listed.insert(e.name).second) << "listed twice";
        // Null and -1 are start values that a correct lookup replaces. Both outputs must be
        // written for either kind: a text name sets number to 0, and a number name sets text to
        // "".
        const char* text = nullptr;
        double number = -1;
        const int kind = set_cval(e.name, &text, &number);
        if (e.text) {
            // Kind 2 is a text and kind 1 a number. ASSERT leaves the test at a wrong kind, before
            // a std::string could be built from a null text; the remaining rows are then not
            // checked.
            ASSERT_EQ(kind, 2);
            EXPECT_EQ(std::string(text), e.text);
            EXPECT_EQ(number, 0);
        } else {
            ASSERT_EQ(kind, 1);
            EXPECT_EQ(number, e.number);
            EXPECT_STREQ(text, "");
        }
    }
    // And the lookup knows no name the table does not list.
    size_t n = 0;
    const char* const* names = set_cval_names(&n);
    // Copying into std::string makes the comparison go by content and not by pointer, and the set
    // removes any dependence on order.
    std::set<std::string> known(names, names + n);
    EXPECT_EQ(known, listed);
}

TEST_F(CVals, EmptyServicesGiveTheValuesOfAnEmptySession)
{
    // SetUp() has already installed the fakes, so they are cleared here to leave the lookup
    // without services. The rows then pin the fallbacks, and some are not zero: maxvar is still
    // 120, and graph2pdf_windowfont is 1 where the fake gave 0.
    cval_hooks = cval_hooks_t{};
    set_service_hooks = set_service_hooks_t{};
    set_data_hooks = set_data_hooks_t{};
    struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"N", "0"},          {"k", "0"},          {"changed", "0"},        {"mode", ""},
        {"filename", ""},    {"rc", "0"},         {"maxvar", "120"},       {"max_memory", "."},
        {"rngstate", ""},    {"version_rng", "14"}, {"graph2pdf_windowfont", "1"}, {"max_N_current", "0"},
        {"current_date", ""}, {"obs_t", "byte"},  {"java_init", "0"},      {"max_width_current", "1048576"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.name), c.text) << c.name;
    char cwd[4096];
    // Without its hook, pwd falls back to the process's working directory. ASSERT stops the test
    // if getcwd() fails, since cwd would then hold nothing to compare.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(text_of("pwd"), cwd);
}

// Saves the settings a case changes and puts them back.
struct settings_guard {
    // The initialisers copy the globals at the moment a guard is constructed, so it has to be
    // declared before the first change. A case that changes another setting needs a member here
    // and a matching line in the destructor.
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
        // The two text settings are not saved but cleared, which matches the empty defaults that
        // the table expects for them.
        set_httpproxypw[0] = 0;
        set_tracehilite[0] = 0;
    }
};

TEST_F(CVals, SettingsReadAsTheyStandNow)
{
    // This outer guard covers the set_importcase change after the loop, which the guard inside the
    // loop does not see.
    settings_guard g;
    // Each row changes the stored setting directly and then reads it through its c() name. Values
    // outside the known words are included: set_rng = 7 reads as "unknown" and set_printcolor = 9
    // as "gs1". For set_type a small number is a string width, so 244 reads as "str244", while
    // 32768 and 65526 stand for strL and double.
    struct {
        // A plain function pointer takes only lambdas without captures, so a change can reach
        // nothing but globals and statics.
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
        {[] { set_rng = 2; }, "version_rng", "12"},
        {[] { set_rng = 7; }, "rng", "unknown"},
        {[] { set_userversion = 1300; }, "rng_current", "kiss32"},
        {[] { set_printcolor = 9; }, "printcolor", "gs1"},
        {[] { set_type = 65526; }, "type", "double"},
        {[] { set_type = 32768; }, "type", "strL"},
        {[] { set_type = 244; }, "type", "str244"},
        {[] { strcpy(set_httpproxypw, "secret"); }, "httpproxypw", "*"},
        {[] {
             strcpy(set_tracehilite, "foo");
             // The flag adds ", word" after the stored text "foo" when the value is read.
             set_tracehilite_word = 1;
         },
         "tracehilite", "foo, word"},
        {[] {
             // The depth is reported relative to the base: 13 - 3 = 10.
             set_trace_base = 3;
             set_trace_limit = 13;
         },
         "tracedepth", "10"},
        {[] { set_version = 1100; }, "version", "11"},
    };
    for (const auto& c : cases) {
        // Destroyed at the end of each pass, so changes do not pile up. The set_userversion row
        // depends on this: it expects kiss32 from version 13 alone, with set_rng back at its
        // default after the rows that set it to 2 and 7.
        settings_guard each;
        c.change();
        EXPECT_EQ(text_of(c.name), c.text) << c.name;
    }
    // An import case outside its words makes the name unknown.
    set_importcase = 9;
    const char* text;
    double number;
    // Only the return value matters here, 0 for an unknown name, so text and number are left unset
    // and must not be read.
    EXPECT_EQ(set_cval("importcase", &text, &number), 0);
}

TEST_F(CVals, ObsTypeIsTheSmallestThatHoldsN)
{
    settings_guard g;
    // Static so that the hook below can use it without a capture; the loop changes n and the hook
    // returns the new value at the next lookup.
    static int64_t n = 0;
    cval_hooks.obs = [] { return n; };
    // The rows sit on both sides of each limit: 100 is the last byte and 101 the first int, 32740
    // the last int, 2147483620 the last long. Under version 3.19 the small types are not used, so
    // even 100 gives long, but a count past the long limit still gives double.
    struct {
        int64_t n;
        int16_t version;
        const char* type;
    } cases[] = {
        {0, 1420, "byte"},         {100, 1420, "byte"},       {101, 1420, "int"},   {32740, 1420, "int"},
        {32741, 1420, "long"},     {2147483620, 1420, "long"}, {2147483621, 1420, "double"},
        {100, 319, "long"},        {2147483621, 319, "double"},
    };
    for (const auto& c : cases) {
        n = c.n;
        // Must be set before the lookup, because the same count of 100 gives byte under 1420 and
        // long under 319.
        set_version = c.version;
        EXPECT_EQ(text_of("obs_t"), c.type) << c.n << " under " << c.version;
    }
}

TEST_F(CVals, TextFormRendersNumbersAndCutsLongTexts)
{
    settings_guard g;
    struct {
        const char* name;
        // Counts the terminating zero. "Mons" is 47 characters, so 48 holds it whole. With 47
        // there is room for 46 characters, which become the first 44 and the two dots. A size of 0
        // means the full macro length.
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
    // 1025 / 100 = 10.25, so both decimals have to survive the conversion to text.
    set_version = 1025;
    EXPECT_EQ(text_of("version"), "10.25");  // the version values show more digits

    // Larger than the 20 passed below, which shows that the size argument sets the cut and not the
    // array: 17 characters, two dots and the terminator make 20.
    char small[32];
    EXPECT_EQ(set_cval_text("Wdays", small, 20), 2);
    EXPECT_STREQ(small, "Sun Mon Tue Wed T..");
    // The return value is the same kind that set_cval() gives, also when the number has been
    // turned into text.
    EXPECT_EQ(set_cval_text("bit", small, 20), 1);
    EXPECT_STREQ(small, "64");
    EXPECT_EQ(set_cval_text("nosuch", small, 20), 0);
    // The buffer still held "64" from the call before, so an unknown name must write an empty text
    // and not just return 0.
    EXPECT_STREQ(small, "");
}

// Reading this name has a side effect: each lookup draws once from the jitter_seed hook. The table
// can expect 1 for it only because that test looks it up a single time after the counter was
// reset.
TEST_F(CVals, EachLookupOfJitterseedAdvancesIt)
{
    EXPECT_EQ(text_of("jitterseed"), "1");
    EXPECT_EQ(text_of("jitterseed"), "2");
}

// ---- :set and :log ------------------------------------------------------------------

struct xmac_result {
    int32_t rc;
    std::string text;
    std::string printed;
};

// Calls one extended macro function the way a macro line would, with a cursor set at the start of
// args. Taking the function as a parameter lets :set and :log share the same capture and buffer
// handling.
xmac_result run_xmac(int32_t (*fn)(tok_cursor*, char*), const char* args)
{
    // Has to exist before fn runs so that what fn prints is collected, and stays alive until its
    // text is copied into the result.
    output_capture cap;
    tok_cursor cur;
    tok_init(&cur, args);
    // Filled with 'x' and not zeros, so an empty result shows that fn wrote the terminator itself.
    std::vector<char> dst(static_cast<size_t>(macrolen) + 1, 'x');
    xmac_result r;
    r.rc = fn(&cur, dst.data());
    // After an error the buffer is not looked at, and the text is "" by convention; this is why
    // the rows with rc 198 below list an empty text.
    r.text = r.rc ? "" : dst.data();
    r.printed = cap.text();
    return r;
}

TEST_F(CVals, SetFunctionReadsSettings)
{
    settings_guard g;
    struct {
        // The version decides which words are accepted: "display linesize" gives 198 under 1420
        // and 79 under 600. An unknown word, an empty argument and extra words after a valid name
        // also give 198. The value need not match the c() form, since "more" gives 0 here and
        // c(more) gives "on".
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
        {1420, "seed_kiss32", 0, "XAA0123456789abcdef0123456789abcdef012345"},
        {1420, "", 198, ""},
        {1420, "linesize extra", 198, ""},
        {1420, "zork", 198, ""},
        {1420, "display linesize", 198, ""},
        {600, "display linesize", 0, "79"},
        {600, "log pagesize", 0, "23"},
        {600, "log width", 198, ""},
    };
    for (const auto& c : cases) {
        // Set before the call because the function reads the version while it parses its
        // arguments. The guard above restores it after the last row.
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
    // The message can be reached by two routes, :log itself and :set with the word log. Both must
    // return 198 and print exactly this paragraph under the default version 14.2.
    for (auto fn : {set_xmac_log, set_xmac_set}) {
        const xmac_result r = run_xmac(fn, fn == set_xmac_set ? "log" : "");
        EXPECT_EQ(r.rc, 198);
        EXPECT_EQ(r.printed, paragraph);
    }

    // From here on the old behaviour applies, so the version has to be lowered before the calls
    // below. The log hooks are also set only now, as fill_hooks() leaves them empty.
    set_version = 600;
    cval_hooks.log_name = [] { return "/tmp/session.log"; };
    cval_hooks.log_on = [] { return 1; };
    // An empty argument gives the name of the log, and "on" gives its state as text from log_on.
    // The word "off" is not accepted as an argument and returns 198.
    EXPECT_EQ(run_xmac(set_xmac_log, "").text, "/tmp/session.log");
    EXPECT_EQ(run_xmac(set_xmac_log, "on").text, "on");
    EXPECT_EQ(run_xmac(set_xmac_log, "off").rc, 198);
    // Without the name hook the result is an empty text, even though log_on still reports an open
    // log.
    cval_hooks.log_name = nullptr;
    EXPECT_EQ(run_xmac(set_xmac_log, "").text, "");
}

}  // namespace
