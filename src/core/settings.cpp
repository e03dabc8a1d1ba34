#include "core/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/strutil.h"

int16_t set_version = 1420;
int16_t set_userversion = 1420;
uint8_t ver_modern_missing = 1;
int16_t ver_caller = 0;
uint8_t set_debug = 0;
uint8_t set_internal_cmds = 1;

uint8_t set_rmsg = 0;
int32_t set_more = 0;
int32_t set_linesize = 79;
int32_t set_pagesize = 23;
uint8_t set_eol_unix = 1;
uint8_t set_dp_comma = 0;
double set_level = 95;
double set_clevel = 95;
char set_fmt_cformat[SET_FMT_SIZE] = "";
char set_fmt_pformat[SET_FMT_SIZE] = "";
char set_fmt_sformat[SET_FMT_SIZE] = "";
char set_show_baselevels[SET_SHOW_SIZE] = "";
char set_show_emptycells[SET_SHOW_SIZE] = "";
char set_show_omitted[SET_SHOW_SIZE] = "";
char set_show_lstretch[SET_SHOW_SIZE] = "";
uint8_t set_fvlabel = 1;
int32_t set_fvwrap = 1;
int32_t set_fvwrapon = 0;
uint8_t set_coeftabresults = 1;
int32_t set_logtype = 2;
uint8_t set_usecharalignment = 1;

int32_t set_linegap = 1;
int32_t set_scrollbufsize = 200000;
int32_t set_reventries = 5000;
int32_t set_maxdb = 50;

uint8_t set_graphics = 1;
char set_scheme[SET_SCHEME_SIZE] = "s2color";
int32_t set_printcolor = 0;
int32_t set_copycolor = 0;
int32_t set_textsize = 100;
char set_curscm[SET_SCHEME_SIZE] = "";
uint8_t set_plot = 1;
uint8_t set_graphexttext = 1;
uint8_t set_mapsymbols = 0;

int32_t set_adosize = 1000;

uint8_t set_checksum = 0;
int32_t set_timeout1 = 30;
int32_t set_timeout2 = 180;
uint8_t set_httpproxy = 0;
char set_httpproxyhost[PATH_MAX_ORVEL] = "";
int32_t set_httpproxyport = 80;
uint8_t set_httpproxyauth = 0;
char set_httpproxyuser[PATH_MAX_ORVEL] = "";
char set_httpproxypw[PATH_MAX_ORVEL] = "";
uint8_t set_httpsendport = 0;

uint8_t set_update_query = 1;
int32_t set_update_interval = 7;
uint8_t set_update_prompt = 1;
uint8_t set_update_oride = 0;

uint8_t set_trace = 0;
uint8_t set_traceexpand = 1;
uint8_t set_tracecode = 1;
uint8_t set_tracesep = 1;
uint8_t set_traceindent = 1;
uint8_t set_tracenumber = 0;
uint8_t set_tracetime = 0;
int32_t set_trace_base = 0;
int32_t set_trace_limit = 32000;
char set_tracehilite[SET_TRACEHILITE_MAX + 1] = "";
uint8_t set_tracehilite_word = 0;

uint8_t set_trelmstrict = 0;
uint8_t set_trelmlnum = 0;
uint8_t set_trelmoptimize = 1;
int32_t set_trelmfavor = 0;
int32_t set_trelmcache = 2000;
char set_trelmlibs[SET_TRELMLIBS_SIZE] = "";
uint8_t set_trelmlibs_default = 1;
uint8_t set_trelmmofirst = 0;
uint8_t set_trelmdebug = 0;

char set_locale_ui[SET_LOCALE_SIZE] = "";
char set_locale_functions[SET_LOCALE_SIZE] = "";

uint16_t set_type = 65527;
int32_t set_maxiter = 16000;
int32_t set_searchdefault = 3;
int32_t set_rng = 1;
uint8_t set_varabbrev = 1;
int32_t set_emptycells = 1;
int32_t set_odbcmgr = 1;
int32_t set_odbcdriver = 2;
int32_t set_importcase = 3;
uint8_t set_beep = 0;
uint8_t set_excelxlsxlargefile = 0;
uint8_t set_dlgcert = 0;
uint8_t set_buildfvinfo = 1;
uint8_t set_marginscmd = 0;
uint8_t set_bmat = 0;
uint8_t set_rssmat = 0;
int32_t set_old_seed = 1001;
char* set_margins_atvars = nullptr;
char* set_margins_dxvars = nullptr;
char* set_margins_mvars = nullptr;
char* set_margins_revars = nullptr;
char* set_prefix_list = nullptr;
char set_old_prefix[PATH_MAX_ORVEL] = "";
int32_t& set_matsize = matsize;

uint8_t set_guixeqcmd = 1;
uint8_t set_di_g = 0;
uint8_t set_loghelp = 0;
int32_t set_charset = 0;
uint8_t set_profiling = 0;
uint8_t set_netdebug = 0;
uint8_t set_regress = 0;
uint8_t set_java_debugger = 0;
uint8_t set_java_jconsole = 0;
uint8_t set_debug_flags[SET_DEBUG_FLAGS] = {};
double set_tol[3] = {1e-19, 1e-9, 1e-8};
int32_t set_tol_r = 1;

int32_t set_java_heapinit = 0;
int32_t set_java_heapmax = SET_JAVA_HEAP_DEFAULT;
char set_java_vmpath[PATH_MAX_ORVEL] = "";

const char* set_eolchar_text() { return set_eol_unix ? "\n" : "\r"; }

int set_rng_current()
{
    if (set_rng == 3 || (set_rng == 1 && set_userversion >= 1400)) return 3;
    return 2;
}

const char* set_rng_name(int32_t code)
{
    switch (code) {
    case 1: return "default";
    case 2: return "kiss32";
    case 3: return "mt64";
    default: return "unknown";
    }
}

const char* set_rng_state_text(int gen)
{
    return set_service_hooks.rng_state_text ? set_service_hooks.rng_state_text(gen) : "";
}

char* set_type_name(char* dst, size_t n)
{
    if (!n) return dst;
    switch (set_type) {
    case 65526: str_lcopy(dst, "double", n); break;
    case 65527: str_lcopy(dst, "float", n); break;
    case 65528: str_lcopy(dst, "long", n); break;
    case 65529: str_lcopy(dst, "int", n); break;
    case 65530: str_lcopy(dst, "byte", n); break;
    case 32768: str_lcopy(dst, "strL", n); break;
    default:
        if (set_type >= 1 && set_type <= 2045) snprintf(dst, n, "str%d", static_cast<int>(set_type));
        else str_lcopy(dst, "float", n);
        break;
    }
    return dst;
}

const char* set_locale_default()
{
    static char locale[SET_LOCALE_SIZE];
    const char* env = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        env = getenv(name);
        if (env && *env) break;
    }
    if (!env || !*env || strcmp(env, "C") == 0 || strcmp(env, "POSIX") == 0) return "en_US";
    str_lcopy(locale, env, sizeof locale);
    locale[strcspn(locale, ".@")] = 0;  // no encoding or modifier
    return locale[0] ? locale : "en_US";
}
