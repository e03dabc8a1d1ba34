#include "core/cmd/creturn.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/cvals.h"

namespace {

// One line of a section. A null name closes a group with a rule.
struct cline {
    const char* name;
    const char* note;
    uint8_t below_800 = 0;  // shown only under version below 8.00
};

constexpr cline RULE{nullptr, nullptr};

struct csection {
    const char* title;
    const cline* lines;
    size_t count;
};

constexpr const char* H_SYSDIR = "{help sysdir}";
constexpr const char* H_VERSION = "{help version}";

constexpr cline SYSTEM[] = {
    {"current_date", nullptr},
    {"current_time", nullptr},
    {"rmsg_time", "seconds, from {help rmsg:set rmsg}"},
    RULE,
    {"orvel_version", nullptr},
    {"version", H_VERSION},
    {"userversion", H_VERSION},
    RULE,
    {"born_date", nullptr},
    {"flavor", nullptr},
    {"bit", nullptr},
    {"Wide", nullptr},
    {"Quad", nullptr},
    {"processors", "{help orvel/quad:Orvel/Quad}, {help set processors}"},
    {"processors_mach", nullptr},
    {"processors_max", nullptr},
    {"mode", nullptr},
    {"console", nullptr},
    RULE,
    {"os", nullptr},
    {"osdtl", nullptr},
    {"hostname", nullptr},
    {"machine_type", nullptr},
    {"byteorder", nullptr},
    {"username", nullptr},
    RULE,
};

constexpr cline DIRECTORIES[] = {
    {"sysdir_orvel", H_SYSDIR},
    {"sysdir_base", H_SYSDIR},
    {"sysdir_site", H_SYSDIR},
    {"sysdir_plus", H_SYSDIR},
    {"sysdir_personal", H_SYSDIR},
    {"sysdir_oldplace", H_SYSDIR},
    {"tmpdir", nullptr},
    RULE,
    {"adopath", "{help adopath}"},
    {"pwd", "{help cd}"},
    {"dirsep", nullptr},
    RULE,
};

constexpr cline LIMITS[] = {
    {"max_N_theory", nullptr},
    {"max_k_theory", nullptr},
    {"max_width_theory", nullptr},
    RULE,
    {"max_matsize", nullptr},
    {"min_matsize", nullptr},
    RULE,
    {"max_macrolen", nullptr},
    {"macrolen", nullptr},
    {"charlen", nullptr},
    {"max_cmdlen", nullptr},
    {"cmdlen", nullptr},
    {"namelenbyte", nullptr},
    {"namelenchar", nullptr},
    {"eqlen", nullptr},
    RULE,
};

constexpr cline NUMERIC[] = {
    {"mindouble", nullptr},
    {"maxdouble", nullptr},
    {"epsdouble", nullptr},
    {"smallestdouble", nullptr},
    RULE,
    {"minfloat", nullptr},
    {"maxfloat", nullptr},
    {"epsfloat", nullptr},
    RULE,
    {"minlong", nullptr},
    {"maxlong", nullptr},
    RULE,
    {"minint", nullptr},
    {"maxint", nullptr},
    RULE,
    {"minbyte", nullptr},
    {"maxbyte", nullptr},
    RULE,
    {"maxstrvarlen", nullptr},
    {"maxstrlvarlen", nullptr},
    {"maxvlabellen", nullptr},
    RULE,
};

constexpr cline DATASET[] = {
    {"N", nullptr},       {"k", nullptr},        {"width", nullptr},
    {"changed", nullptr}, {"filename", nullptr}, {"filedate", nullptr},
    RULE,
};

constexpr cline MEMORY[] = {
    {"memory", nullptr},
    {"maxvar", nullptr},
    {"matsize", "{help matsize:set matsize}"},
    {"niceness", nullptr},
    {"min_memory", nullptr},
    {"max_memory", nullptr},
    {"segmentsize", nullptr},
    RULE,
};

// The last group has no closing rule: the next title follows.
constexpr cline OUTPUT[] = {
    {"more", "{help more:set more}"},
    {"rmsg", "{help rmsg:set rmsg}"},
    {"dp", "{help dp:set dp}"},
    {"linesize", "{help linesize:set linesize}"},
    {"pagesize", "{help pagesize:set pagesize}"},
    {"logtype", "{help logtype:set logtype}"},
    {"noisily", nullptr},
    {"eolchar", "{help eolchar:set eolchar}"},
    {"notifyuser", "{help notifyuser:set notifyuser}"},
    {"playsnd", "{help playsnd:set playsnd}"},
    {"include_bitmap", "{help include_bitmap:set include_bitmap}"},
    RULE,
    {"level", "{help level:set level}"},
    {"clevel", "{help clevel:set clevel}"},
    RULE,
    {"showbaselevels", "{help set showbaselevels}"},
    {"showemptycells", "{help set showemptycells}"},
    {"showomitted", "{help set showomitted}"},
    {"fvlabel", "{help set fvlabel}"},
    {"fvwrap", "{help set fvwrap}"},
    {"fvwrapon", "{help set fvwrapon}"},
    {"lstretch", "{help set lstretch}"},
    RULE,
    {"cformat", "{help set cformat}"},
    {"sformat", "{help set sformat}"},
    {"pformat", "{help set pformat}"},
    RULE,
    {"coeftabresults", "{help coeftabresults:set coeftabresults}"},
};

constexpr cline INTERFACE[] = {
    {"reventries", "{help reventries:set reventries}"},
    {"revkeyboard", "{help revkeyboard:set revkeyboard}"},
    {"varkeyboard", "{help varkeyboard:set varkeyboard}"},
    {"smoothfonts", "{help smoothfonts:set smoothfonts}"},
    {"linegap", "{help linegap:set linegap}"},
    {"scrollbufsize", "{help scrollbufsize:set scrollbufsize}"},
    {"maxdb", "{help maxdb:set maxdb}"},
    RULE,
};

constexpr cline GRAPHICS[] = {
    {"graphics", "{help set_graphics:set graphics}"},
    {"scheme", "{help set_scheme:set scheme}"},
    {"printcolor", "{help set_printcolor:set printcolor}"},
    {"copycolor", "{help set_printcolor:set copycolor}"},
    {"textsize", "{help textsize:set textsize}", 1},
    RULE,
};

constexpr cline EFFICIENCY[] = {
    {"adosize", "{help adosize:set adosize}"},
    RULE,
};

constexpr cline NETWORK[] = {
    {"checksum", "{help checksum:set checksum}"},
    {"timeout1", "{help timeout1:set timeout1}"},
    {"timeout2", "{help timeout2:set timeout2}"},
    RULE,
    {"httpproxy", "{help httpproxy:set httpproxy}"},
    {"httpproxyhost", "{help httpproxyhost:set httpproxyhost}"},
    {"httpproxyport", "{help httpproxyport:set httpproxyport}"},
    RULE,
    {"httpproxyauth", "{help httpproxyauth:set httpproxyauth}"},
    {"httpproxyuser", "{help httpproxyuser:set httpproxyuser}"},
    {"httpproxypw", "{help httpproxypw:set httpproxypw}"},
    RULE,
};

constexpr cline UPDATE[] = {
    {"update_query", "{help update_query:set update_query}"},
    {"update_interval", "{help update_interval:set update_interval}"},
    {"update_prompt", "{help update_prompt:set update_prompt}"},
    RULE,
};

constexpr cline TRACE[] = {
    {"trace", "{help trace:set trace}"},
    {"tracedepth", "{help trace:set tracedepth}"},
    {"tracesep", "{help trace:set tracesep}"},
    {"traceindent", "{help trace:set traceindent}"},
    {"traceexpand", "{help trace:set traceexpand}"},
    {"tracenumber", "{help trace:set tracenumber}"},
    {"tracehilite", "{help trace:set tracehilite}"},
    RULE,
};

constexpr cline TRELM[] = {
    {"trelmstrict", "{help trelm_set:set trelmstrict}"},
    {"trelmlnum", "{help trelm_set:set trelmlnum}"},
    {"trelmoptimize", "{help trelm_set:set trelmoptimize}"},
    {"trelmfavor", "{help trelm_set:set trelmfavor}"},
    {"trelmcache", "{help trelm_set:set trelmcache}"},
    {"trelmlibs", "{help trelm_set:set trelmlibs}"},
    {"trelmmofirst", "{help trelm_set:set trelmmofirst}"},
    RULE,
};

constexpr cline UNICODE[] = {
    {"locale_ui", "{help set locale_ui:set locale_ui}"},
    {"locale_functions", "{help set locale_functions:set locale_functions}"},
    {"locale_icudflt", "{help unicode_locale:unicode locale}"},
    RULE,
};

constexpr cline OTHER_SETTINGS[] = {
    {"type", "{help generate:set type}"},
    {"maxiter", "{help maxiter:set maxiter}"},
    {"searchdefault", "{help searchdefault:set searchdefault}"},
    {"rng", "{help rng:set rng}"},
    {"rng_current", nullptr},
    {"rngstate", "{help rngstate:set rngstate}"},
    {"varabbrev", "{help varabbrev:set varabbrev}"},
    {"emptycells", "{help emptycells:set emptycells}"},
    {"odbcmgr", "{help odbc:set odbcmgr}"},
    {"odbcdriver", "{help odbc:set odbcdriver}"},
    RULE,
};

constexpr cline OTHER[] = {
    {"pi", nullptr},     {"alpha", nullptr},  {"ALPHA", nullptr},    {"Mons", nullptr},
    {"Months", nullptr}, {"Wdays", nullptr},  {"Weekdays", nullptr}, {"rc", "{help capture}"},
    RULE,
};

// The notes here are plain names of the settings, as written.
constexpr cline DEBUG[] = {
    {"compile_number", nullptr},
    {"debug", "set debug"},
    {"guixeqcmd", "set guixeqcmd"},
    {"di_g", "set gi_d"},
    {"loghelp", "set loghelp"},
    {"update_oride", "set update_oride"},
    {"charset", nullptr},
    {"profiling", "set profiling"},
    {"netdebug", "set netdebug"},
    {"pollrate", "set pollrate"},
    {"polltime", "set polltime"},
    {"getsockopt", "set getsocopt"},
    {"cmdtitle", "set cmdtitle"},
    {"unlinktimeout", "set unlinktimeout"},
    {"postunlinktimeout", "set postunlinktimeout"},
    {"helpcolor", "set helpcolor"},
    {"tracecode", "set tracecode"},
    {"tracetime", "set tracetime"},
    {"locwindowstr", "set locwindowstr"},
    RULE,
    {"tol_0", "set tol 0"},
    {"tol_1", "set tol 1"},
    {"tol_2", "set tol 2"},
    {"tol_r", "set tol r"},
    RULE,
    {"tokenlen", nullptr},
    {"filenamelen", nullptr},
    {"maxoptions", nullptr},
    {"jitterseed", nullptr},
    RULE,
    {"curscm", "set curscm"},
    RULE,
};

#define SECTION(title, lines) csection{title, lines, sizeof lines / sizeof lines[0]}

constexpr csection SECTIONS[] = {
    SECTION("System values", SYSTEM),
    SECTION("Directories and paths", DIRECTORIES),
    SECTION("System limits", LIMITS),
    SECTION("Numerical and string limits", NUMERIC),
    SECTION("Current dataset", DATASET),
    SECTION("Memory settings", MEMORY),
    SECTION("Output settings", OUTPUT),
    SECTION("Interface settings", INTERFACE),
    SECTION("Graphics settings", GRAPHICS),
    SECTION("Efficiency settings", EFFICIENCY),
    SECTION("Network settings", NETWORK),
    SECTION("Update settings", UPDATE),
    SECTION("Trace (program debugging) settings", TRACE),
    SECTION("Trelm settings", TRELM),
    SECTION("Unicode settings", UNICODE),
    SECTION("Other settings", OTHER_SETTINGS),
    SECTION("Other", OTHER),
};
constexpr csection DEBUG_SECTION = SECTION("Debug settings", DEBUG);

#undef SECTION

int32_t print_section(const csection& s)
{
    creturn_title(s.title);
    for (size_t i = 0; i < s.count; ++i) {
        const cline& l = s.lines[i];
        if (!l.name) {
            out_set_level(OUT_TEXT);
            out_ovtx("    {hline}\n");
        } else if (!l.below_800 || set_version < 800) {
            creturn_line(l.name, l.note);
        }
        if (break_flag) return break_flag;
    }
    return break_flag;
}

}  // namespace

void creturn_title(const char* title)
{
    out_set_level(OUT_TEXT);
    out_text("\n");
    const std::string t = std::string("{title:") + title + "}\n";
    out_ovtx(t.c_str());
    out_text("\n");
}

int32_t creturn_line(const char* name, const char* note)
{
    char value[32];
    const int kind = set_cval_text(name, value, 20);
    if (kind == 0) return break_flag;
    out_set_level(OUT_TEXT);
    const int pad = 20 - static_cast<int>(strlen(name));
    if (pad > 0) out_spaces(pad);
    out_text("c(");
    out_text(name);
    out_text(") = ");
    if (kind == 2) {
        out_text("\"");
        out_set_level(OUT_RESULT);
        out_text(value);
        out_set_level(OUT_TEXT);
        out_text("\"");
    } else {
        out_set_level(OUT_RESULT);
        out_text(value);
    }
    if (note) {
        out_set_level(OUT_TEXT);
        const std::string n = std::string("{col 54}(") + note + ")";
        out_ovtx(n.c_str());
    }
    return out_text("\n");
}

int32_t cmd_creturn(cmd_ctx& ctx)
{
    const std::string word = tok_next(&ctx.cur, tok_delims_std);
    if (!tok_abbrev_match(word.c_str(), "list", 1) || *tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    for (const csection& s : SECTIONS)
        if (int32_t rc = print_section(s)) return rc;
    if (set_debug) return print_section(DEBUG_SECTION);
    return 0;
}
