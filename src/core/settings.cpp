#include "core/settings.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/fmt.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/prefs.h"
#include "core/set_cmd.h"
#include "core/settings_table.h"
#include "core/strutil.h"

int16_t set_version = 1420;
int16_t set_userversion = 1420;
uint8_t ver_modern_missing = 1;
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

int32_t set_adosize = 1000;

uint8_t set_checksum = 0;
int32_t set_timeout1 = 30;
int32_t set_timeout2 = 180;
uint8_t set_httpproxy = 0;
char set_httpproxyhost[SET_PATH_SIZE] = "";
int32_t set_httpproxyport = 80;
uint8_t set_httpproxyauth = 0;
char set_httpproxyuser[SET_PATH_SIZE] = "";
char set_httpproxypw[SET_PATH_SIZE] = "";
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
char set_old_prefix[SET_PATH_SIZE] = "";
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
int32_t set_java_heapmax = 512;
char set_java_vmpath[SET_PATH_SIZE] = "";

set_data_hooks_t set_data_hooks;
set_service_hooks_t set_service_hooks;

namespace {

constexpr const char* UI_GROUP = "ui";

struct ui_default {
    const char* key;
    int on;
};
// The interface's own defaults of the switches it keeps.
constexpr ui_default UI_DEFAULTS[] = {
    {"revkeyboard", 0}, {"varkeyboard", 1}, {"antialias", 1},
    {"notifyuser", 1},  {"playsnd", 0},     {"includeBitmapInClipboard", 1},
};

int ui_default_of(const char* key)
{
    for (const ui_default& d : UI_DEFAULTS)
        if (strcmp(d.key, key) == 0) return d.on;
    return 0;
}

bool word_code_ok(const set_word* words, int32_t code) { return set_word_of(words, code) != nullptr; }

bool show_text_ok(const char* text, bool all_ok)
{
    return !*text || strcmp(text, "on") == 0 || strcmp(text, "off") == 0 || (all_ok && strcmp(text, "all") == 0);
}

// Reads one reloaded row back from the store, keeping the current value
// when the stored one is not a value the setting can take.
void load_row(const set_entry& e)
{
    const char* group = set_pref_group_of(e);
    const char* key = e.key;
    if (strcmp(e.name, "more") == 0) {
        const int32_t v = set_pref_get_int(group, key, set_more);
        if (v >= 0 && v <= 30000) set_more = v;
        return;
    }
    if (strcmp(e.name, "type") == 0) {
        const int32_t v = set_pref_get_int(group, key, set_type);
        set_type = (v == 65526 || v == 65527) ? static_cast<uint16_t>(v) : 65527;
        return;
    }
    if (e.flags & SET_F_SECRET) {
        char stored[PREF_TEXT_MAX + 1] = "";
        pref_get_str(group, key, "", stored, sizeof stored, 0);
        char plain[PREF_SCRAMBLE_MAX + 2];
        if (stored[0] && pref_unscramble(plain, stored) == 0) str_lcopy(set_httpproxypw, plain, sizeof set_httpproxypw);
        return;
    }
    switch (e.val) {
    case SET_VAL_SWITCH: {
        uint8_t* v = static_cast<uint8_t*>(e.value);
        if (e.pref_text) {
            char text[8];
            set_pref_get_str(group, key, *v ? "on" : "off", text, sizeof text);
            if (strcmp(text, "on") == 0) *v = 1;
            else if (strcmp(text, "off") == 0) *v = 0;
        } else {
            *v = set_pref_get_int(group, key, *v) != 0;
        }
        break;
    }
    case SET_VAL_INT: {
        int32_t* v = static_cast<int32_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (e.lo <= got && got <= e.hi) *v = got;
        break;
    }
    case SET_VAL_CODE: {
        int32_t* v = static_cast<int32_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (word_code_ok(e.words, got)) *v = got;
        break;
    }
    case SET_VAL_CODE8: {
        uint8_t* v = static_cast<uint8_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (word_code_ok(e.words, got)) *v = static_cast<uint8_t>(got);
        break;
    }
    case SET_VAL_TEXT: {
        char* v = static_cast<char*>(e.value);
        char text[PREF_TEXT_MAX + 1];
        set_pref_get_str(group, key, v, text, sizeof text);
        if (strlen(text) >= e.size) break;
        if (e.size == SET_SHOW_SIZE) {
            if (!show_text_ok(text, strcmp(e.name, "showbaselevels") == 0)) break;
        } else if (e.size == SET_FMT_SIZE) {
            if (*text && syn_fmt_parse(text, FMT_ALLOW_NUMERIC, nullptr) != 0) break;
        }
        str_lcopy(v, text, e.size);
        break;
    }
    default: break;
    }
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------

void set_load_saved()
{
    size_t n = 0;
    const set_entry* t = set_table(&n);
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = t[i];
        if (e.reload && e.key) load_row(e);
    }
    if (set_service_hooks.review_max) set_service_hooks.review_max(set_reventries);
}

void set_load_locale()
{
    char locale[SET_LOCALE_SIZE] = "";
    set_pref_get_str("icu", "locale_functions", "", locale, sizeof locale);
    if (locale[0] && set_service_hooks.locale_functions_set && set_service_hooks.locale_functions_set(locale) != 0)
        locale[0] = 0;
    if (!locale[0]) str_lcopy(locale, set_locale_default(), sizeof locale);
    str_lcopy(set_locale_functions, locale, sizeof set_locale_functions);

    set_pref_locale_ui(locale, sizeof locale);
    if (!locale[0]) str_lcopy(locale, set_locale_default(), sizeof locale);
    str_lcopy(set_locale_ui, locale, sizeof set_locale_ui);
}

void set_load_levels()
{
    pref_damage_note();
    char text[130];
    set_pref_get_str(SET_PREF_GROUP, "cilevel", "95", text, sizeof text);
    set_level_apply(text);
    set_pref_get_str(SET_PREF_GROUP, "credlevel", "95", text, sizeof text);
    double v;
    if (syn_clevel_parse(&v, text, 0) == 0) set_clevel = v;

    const int32_t niceness = set_pref_get_int(SET_PREF_GROUP, "niceness", -1);
    if (niceness != -1 && set_data_hooks.set_niceness) set_data_hooks.set_niceness(niceness);
    const uint64_t segsize = set_pref_get_ulong(SET_PREF_GROUP, "segmentsize", 0);
    if (segsize && set_data_hooks.set_segmentsize && set_data_hooks.set_segmentsize(segsize) == 913) return;
    const uint64_t max_mem = set_pref_get_ulong(SET_PREF_GROUP, "max_memory", 1);
    if (max_mem != 1 && set_data_hooks.set_max_memory) set_data_hooks.set_max_memory(max_mem);
    const uint64_t min_mem = set_pref_get_ulong(SET_PREF_GROUP, "min_memory", 1);
    if (min_mem != 1 && set_data_hooks.set_min_memory) set_data_hooks.set_min_memory(min_mem);
}

char* set_pref_locale_ui(char* buf, int size)
{
    return set_pref_get_str("localization", "locale_ui", "", buf, size);
}

void set_scheme_reset()
{
    str_lcopy(set_scheme, "s2color", sizeof set_scheme);
    set_printcolor = 0;
    set_copycolor = 0;
    set_pref_put_str(SET_PREF_GROUP, "scheme", set_scheme);
    set_pref_put_int(SET_PREF_GROUP, "printcolor", 0);
    set_pref_put_int(SET_PREF_GROUP, "copycolor", 0);
}

int32_t set_level_apply(const char* text)
{
    double v;
    if (syn_level_parse(&v, text, 1) != 0) return 198;
    set_level = v;
    if (set_syntax_hooks.global_set) set_syntax_hooks.global_set("S_level", text);
    return 0;
}

const char* set_eolchar_text() { return set_eol_unix ? "\n" : "\r"; }

int set_rng_current()
{
    if (set_rng == 3 || (set_rng == 1 && set_userversion >= 1400)) return 3;
    return 2;
}

const char* set_locale_default()
{
    if (set_service_hooks.locale_default) {
        const char* l = set_service_hooks.locale_default();
        if (l && *l) return l;
    }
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

// ---- Switches the interface keeps ---------------------------------------------------------

int set_ui_switch(const char* key) { return set_pref_get_int(UI_GROUP, key, ui_default_of(key)) != 0; }

void set_ui_switch_put(const char* key, int on) { set_pref_put_int(UI_GROUP, key, on ? 1 : 0); }

int32_t set_ui_int(const char* key, int32_t dflt) { return set_pref_get_int(UI_GROUP, key, dflt); }

void set_ui_int_put(const char* key, int32_t value) { set_pref_put_int(UI_GROUP, key, value); }

char* set_ui_text(const char* key, char* dst, int size) { return set_pref_get_str(UI_GROUP, key, "", dst, size); }

int set_ui_text_put(const char* key, const char* text) { return set_pref_put_str(UI_GROUP, key, text); }
