// Session settings: the engine-wide values that the set command changes and
// that the engine's parts read directly.
//
// Each setting is one global of fixed type (a switch byte, a 32-bit
// integer, a double or a fixed-size text). The table of every name the set
// command knows, with its values, default, preference key and c() name, is
// in settings_table.h; the command and its parsers are in set_cmd.h; the
// preference store behind "permanently" is prefs.h.
//
// Values that belong to parts of the system that do not exist yet (the
// random-number generators, the graph engine, the HTTP client, Java, Trelm,
// the dialog runtime ...) are kept here, so that set, query and c() show
// them, and are handed over through the seams of set_service_hooks once
// their owners exist.
#pragma once
#include <cstdint>

// ---- Version and debugging ---------------------------------------------------

extern int16_t set_version;      // version x 100
extern int16_t set_userversion;  // the version the user last asked for, x 100
// Modern treatment of missing values: when 0, comparisons in expressions
// treat every missing value as . (so .a == .b). 1 at start-up.
extern uint8_t ver_modern_missing;
extern uint8_t set_debug;
extern uint8_t set_internal_cmds;  // _dsasys and _datatest are recognised

// ---- Output ------------------------------------------------------------------

extern uint8_t set_rmsg;
extern int32_t set_more;         // 0 on, 1 off, else an old-style number
extern int32_t set_linesize;
extern int32_t set_pagesize;
extern uint8_t set_eol_unix;     // 1: "\n", 0: "\r"
extern uint8_t set_dp_comma;     // 1: the decimal point shows as "," (and digit groups use ".")
extern double set_level;         // default confidence level, 10 to 99.99
extern double set_clevel;        // default credible level, 10 to 99.99
constexpr int SET_FMT_SIZE = 57;
extern char set_fmt_cformat[SET_FMT_SIZE];  // "" the built-in format of coefficient tables
extern char set_fmt_pformat[SET_FMT_SIZE];
extern char set_fmt_sformat[SET_FMT_SIZE];
constexpr int SET_SHOW_SIZE = 5;
extern char set_show_baselevels[SET_SHOW_SIZE];  // "", "on", "off" or "all"
extern char set_show_emptycells[SET_SHOW_SIZE];  // "", "on" or "off"
extern char set_show_omitted[SET_SHOW_SIZE];
extern char set_show_lstretch[SET_SHOW_SIZE];
extern uint8_t set_fvlabel;          // factor-variable labels use value labels (1)
extern int32_t set_fvwrap;           // 1
extern int32_t set_fvwrapon;         // 0 word, 1 width
extern uint8_t set_coeftabresults;   // 1
extern int32_t set_logtype;          // 1 text, 2 ovtx
extern uint8_t set_usecharalignment; // 1

// ---- Interface -----------------------------------------------------------------

extern int32_t set_linegap;       // pixels between Results lines (1)
extern int32_t set_scrollbufsize; // 200000
extern int32_t set_reventries;    // 5000
extern int32_t set_maxdb;         // 50

// ---- Graphics --------------------------------------------------------------------

extern uint8_t set_graphics;
constexpr int SET_SCHEME_SIZE = 129;
extern char set_scheme[SET_SCHEME_SIZE];  // "s2color"
extern int32_t set_printcolor;  // 0 automatic, 1 asis, 2 gs1, 3 gs2, 4 gs3
extern int32_t set_copycolor;
extern int32_t set_textsize;    // percent, 100
extern char set_curscm[SET_SCHEME_SIZE];  // scheme override text
extern uint8_t set_plot;        // the old plot switch (1)
extern uint8_t set_graphexttext;  // 1

// ---- Efficiency ------------------------------------------------------------------

extern int32_t set_adosize;  // kilobytes, 1000

// ---- Network -----------------------------------------------------------------------

constexpr int SET_PATH_SIZE = 5287;
extern uint8_t set_checksum;
extern int32_t set_timeout1;  // 30
extern int32_t set_timeout2;  // 180
extern uint8_t set_httpproxy;
extern char set_httpproxyhost[SET_PATH_SIZE];
extern int32_t set_httpproxyport;  // 80
extern uint8_t set_httpproxyauth;
extern char set_httpproxyuser[SET_PATH_SIZE];
extern char set_httpproxypw[SET_PATH_SIZE];
extern uint8_t set_httpsendport;

// ---- Update ---------------------------------------------------------------------------

extern uint8_t set_update_query;     // 1
extern int32_t set_update_interval;  // days, 7
extern uint8_t set_update_prompt;    // 1
extern uint8_t set_update_oride;

// ---- Trace ------------------------------------------------------------------------------

extern uint8_t set_trace;
extern uint8_t set_traceexpand;
extern uint8_t set_tracecode;    // echo program lines while trace is on (on)
extern uint8_t set_tracesep;     // separator lines at the begin and end of each run (on)
extern uint8_t set_traceindent;  // indent traced lines by nesting depth (on)
extern uint8_t set_tracenumber;  // nesting depth in front of each traced line (off)
extern uint8_t set_tracetime;    // a timing line at the end of each run (off)
// Trace covers the nesting depths from the depth at which it was switched on
// (the base) up to the limit, the base plus tracedepth.
extern int32_t set_trace_base;   // 0
extern int32_t set_trace_limit;  // 32000
constexpr int SET_TRACEHILITE_MAX = 5286;
extern char set_tracehilite[SET_TRACEHILITE_MAX + 1];  // text highlighted in traced lines ("" none)
extern uint8_t set_tracehilite_word;  // highlight it only where it stands as a whole word

// ---- Trelm --------------------------------------------------------------------------------

extern uint8_t set_trelmstrict;
extern uint8_t set_trelmlnum;
extern uint8_t set_trelmoptimize;  // 1
extern int32_t set_trelmfavor;     // 0 space, 1 speed
extern int32_t set_trelmcache;     // kilobytes, 2000
constexpr int SET_TRELMLIBS_SIZE = 32350;
extern char set_trelmlibs[SET_TRELMLIBS_SIZE];  // "" until a list is set
extern uint8_t set_trelmlibs_default;           // the libraries found along the ado-path are used
extern uint8_t set_trelmmofirst;
extern uint8_t set_trelmdebug;

// ---- Unicode --------------------------------------------------------------------------------

constexpr int SET_LOCALE_SIZE = 200;
extern char set_locale_ui[SET_LOCALE_SIZE];         // interface-text locale
extern char set_locale_functions[SET_LOCALE_SIZE];  // locale of the Unicode string functions

// ---- Other --------------------------------------------------------------------------------

extern uint16_t set_type;          // default storage type of new numeric variables (65527 float)
extern int32_t set_maxiter;        // 16000
extern int32_t set_searchdefault;  // 1 local, 2 net, 3 all
extern int32_t set_rng;            // 1 default, 2 kiss32, 3 mt64
extern uint8_t set_varabbrev;      // variable names may be abbreviated
extern int32_t set_emptycells;     // 1 keep, 0 drop
extern int32_t set_odbcmgr;        // 1 iodbc, 2 unixodbc
extern int32_t set_odbcdriver;     // 1 ansi, 2 unicode, 3 default
extern int32_t set_importcase;     // 0 preserve, 1 lower, 2 upper, 3 cmddefault
extern uint8_t set_beep;
extern uint8_t set_excelxlsxlargefile;
extern uint8_t set_dlgcert;
extern uint8_t set_buildfvinfo;    // 1
extern uint8_t set_marginscmd;
extern uint8_t set_bmat;
extern uint8_t set_rssmat;
extern int32_t set_old_seed;       // seed of the old generator (1001)
constexpr int SET_LIST_MAX = 51800;  // longest list of names below
// Blank-separated name lists for the margins programs and the command
// prefixes; empty until the first name is added.
extern char* set_margins_atvars;
extern char* set_margins_dxvars;
extern char* set_margins_mvars;
extern char* set_margins_revars;
extern char* set_prefix_list;
extern char set_old_prefix[SET_PATH_SIZE];  // the prefix of old versions
// matsize is one value shared with the start-up memory (memory.h).
extern int32_t& set_matsize;

// ---- Debugging ------------------------------------------------------------------------------

extern uint8_t set_guixeqcmd;  // 1
extern uint8_t set_di_g;
extern uint8_t set_loghelp;
extern int32_t set_charset;    // 0 mac, 1 latin1
extern uint8_t set_profiling;
extern uint8_t set_netdebug;
extern uint8_t set_regress;
extern uint8_t set_java_debugger;
extern uint8_t set_java_jconsole;
constexpr int SET_DEBUG_FLAGS = 100;
extern uint8_t set_debug_flags[SET_DEBUG_FLAGS];
extern double set_tol[3];      // tol 0, tol 1, tol 2: 1e-19, 1e-9, 1e-8
extern int32_t set_tol_r;      // tol r: 1

// ---- Java ---------------------------------------------------------------------------------

extern int32_t set_java_heapinit;  // megabytes; 0 the bridge's choice
extern int32_t set_java_heapmax;   // megabytes
extern char set_java_vmpath[SET_PATH_SIZE];

// ---- Start-up -------------------------------------------------------------------------------

// Apply the stored preferences, in this order, during start-up: the
// reloaded "set_w" values (before the output streams exist), the locale
// of the Unicode functions, and last the levels and the memory settings.
void set_load_saved();
void set_load_locale();
void set_load_levels();
// The interface-text locale from the preferences into buf ("" the system's).
char* set_pref_locale_ui(char* buf, int size);
// scheme "s2color", printcolor and copycolor automatic; all three stored.
void set_scheme_reset();
// Parses text as a confidence level; on success stores it in set_level and
// sets the global macro S_level to the text. 0 or 198 (after the message).
int32_t set_level_apply(const char* text);

const char* set_eolchar_text();
// The generator in effect: 3 mt64 (rng mt64, or default under user version
// 14.00 or later), else 2 kiss32.
int set_rng_current();

// ---- Switches the interface keeps -----------------------------------------------------------
//
// revkeyboard, varkeyboard, smoothfonts ("antialias"), notifyuser, playsnd,
// include_bitmap ("includeBitmapInClipboard"), the line gap and the window
// language are the interface's own defaults. Until an interface keeps them
// they are read and written here, in the preference store's group "ui".
int set_ui_switch(const char* key);
void set_ui_switch_put(const char* key, int on);
int32_t set_ui_int(const char* key, int32_t dflt);
void set_ui_int_put(const char* key, int32_t value);
char* set_ui_text(const char* key, char* dst, int size);
int set_ui_text_put(const char* key, const char* text);

// ---- Seams to the parts that own what some settings change -----------------------------------
//
// The dataset store (filled by the data layer at start-up). Empty slots
// read as an empty dataset and refuse changes.
struct set_data_hooks_t {
    int64_t (*obs)() = nullptr;                   // N
    int64_t (*obs_limit)() = nullptr;             // the most observations the dataset can hold
    // Adds n observations of missing values and does the bookkeeping that
    // goes with it (estimation-sample marker, sort list, change counters).
    int32_t (*obs_add)(int64_t n) = nullptr;
    int (*has_data)() = nullptr;                  // variables or observations in memory
    void (*fmt_changed)() = nullptr;              // the decimal point changed
    int32_t (*set_niceness)(int64_t n) = nullptr;
    int32_t (*set_min_memory)(uint64_t bytes) = nullptr;
    int32_t (*set_max_memory)(uint64_t bytes) = nullptr;
    int32_t (*set_segmentsize)(uint64_t bytes) = nullptr;  // 913 when memory cannot be rebuilt
    int64_t (*niceness)() = nullptr;
    uint64_t (*min_memory)() = nullptr;
    uint64_t (*max_memory)() = nullptr;           // 0 none
    uint64_t (*segmentsize)() = nullptr;
    uint64_t (*memory)() = nullptr;               // bytes of the segments in use
    int64_t (*maxvar)() = nullptr;
};
extern set_data_hooks_t set_data_hooks;

// The subsystems that do not exist yet. While a slot is empty the setting
// keeps its value here and nothing else happens, except where said.
struct set_service_hooks_t {
    // Random numbers: gen 2 kiss32, 3 mt64. seed and state setters return a
    // code; empty slots accept any text.
    int32_t (*rng_seed)(int gen, const char* text) = nullptr;
    int32_t (*rng_state)(int gen, const char* text) = nullptr;
    const char* (*rng_state_text)(int gen) = nullptr;
    // Graphs: whether a scheme file exists (empty: every valid name is
    // taken); closing the current graph window when graphics go off.
    int (*scheme_exists)(const char* name) = nullptr;
    void (*graph_close)() = nullptr;
    int (*dialogs_open)() = nullptr;        // maxdb is refused while any is open
    void (*review_max)(int32_t n) = nullptr;
    void (*results_linegap)(int32_t n) = nullptr;
    void (*profile_object)() = nullptr;     // creates "__profile" when profiling starts
    int (*matrices_exist)() = nullptr;      // classic matrices (maxvar refused)
    int (*trelm_running)() = nullptr;
    int (*trelm_clear)() = nullptr;         // 0 when Trelm holds nothing afterwards
    void (*trelm_libs_refresh)(int force) = nullptr;
    // Locales: 0 or a failure of the function-locale setter; the ICU default.
    int (*locale_functions_set)(const char* locale) = nullptr;
    void (*locale_ui_set)(const char* locale) = nullptr;
    const char* (*locale_default)() = nullptr;
    // The Java bridge's smallest and default maximum heap (megabytes).
    int32_t java_heap_min = 64;
    int32_t java_heap_default = 512;
};
extern set_service_hooks_t set_service_hooks;
// The system's locale identifier (from the service hook, else from
// LC_ALL / LC_MESSAGES / LANG, else "en_US").
const char* set_locale_default();
