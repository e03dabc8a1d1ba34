// Session settings: the engine-wide values that the set command changes and
// that the engine's parts read directly.
//
// Each setting is one global of fixed type (a switch byte, a 32-bit
// integer, a double or a fixed-size text). The table of every name the set
// command knows, with its values, default, preference key and c() name, is
// in settings_table.h; reading the stored preferences back at start-up is
// settings_store.h; the set command itself is in the command layer
// (core/cmd/set_cmd.h).
//
// The values of the settings live here whichever part of the system reads
// them (the random-number generators, Trelm, the logs ...), so that set,
// query and c() show them; so do those of parts that do not exist yet (the
// graph engine, the HTTP client, Java, the dialog runtime ...), which take
// them over when they come.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/strutil.h"

// ---- Version and debugging ---------------------------------------------------

extern int16_t set_version;      // version x 100
extern int16_t set_userversion;  // the version the user last asked for, x 100
// Modern treatment of missing values: when 0, comparisons in expressions
// treat every missing value as . (so .a == .b). 1 at start-up.
extern uint8_t ver_modern_missing;
// The version in force when the running do-file, run file or program was
// entered (what _caller() reports), x 100; 0 at top level, where the
// caller's version is the version itself.
extern int16_t ver_caller;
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
// Entities of graph text are drawn from the symbol font (off).
extern uint8_t set_mapsymbols;

// ---- Efficiency ------------------------------------------------------------------

extern int32_t set_adosize;  // kilobytes, 1000

// ---- Network -----------------------------------------------------------------------

extern uint8_t set_checksum;
extern int32_t set_timeout1;  // 30
extern int32_t set_timeout2;  // 180
extern uint8_t set_httpproxy;
extern char set_httpproxyhost[PATH_MAX_ORVEL];
extern int32_t set_httpproxyport;  // 80
extern uint8_t set_httpproxyauth;
extern char set_httpproxyuser[PATH_MAX_ORVEL];
extern char set_httpproxypw[PATH_MAX_ORVEL];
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
extern char set_old_prefix[PATH_MAX_ORVEL];  // the prefix of old versions
// matsize is one value shared with the buffer sizes (mem_alloc.h).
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

constexpr int32_t SET_JAVA_HEAP_MIN = 64;       // the smallest maximum heap (megabytes)
constexpr int32_t SET_JAVA_HEAP_DEFAULT = 384;  // the default maximum heap (megabytes)
// The same default as the settings table's text.
static_assert(SET_JAVA_HEAP_DEFAULT >= 100 && SET_JAVA_HEAP_DEFAULT <= 999);
inline constexpr char SET_JAVA_HEAP_DEFAULT_TEXT[] = {static_cast<char>('0' + SET_JAVA_HEAP_DEFAULT / 100),
                                                      static_cast<char>('0' + SET_JAVA_HEAP_DEFAULT / 10 % 10),
                                                      static_cast<char>('0' + SET_JAVA_HEAP_DEFAULT % 10), 0};
extern int32_t set_java_heapinit;  // megabytes; 0 the bridge's choice
extern int32_t set_java_heapmax;   // megabytes
extern char set_java_vmpath[PATH_MAX_ORVEL];

// ---- Texts of the settings that several reporters share --------------------------

const char* set_eolchar_text();
// The generator in effect: 3 mt64 (rng mt64, or default under user version
// 14.00 or later), else 2 kiss32.
int set_rng_current();
const char* set_rng_name(int32_t code);   // "default", "kiss32", "mt64", else "unknown"
// The state of generator gen (2 kiss32, 3 mt64): "" while no generator exists.
const char* set_rng_state_text(int gen);
char* set_type_name(char* dst, size_t n);  // the default storage type's name
// The system's locale identifier (from LC_ALL / LC_MESSAGES / LANG, else
// "en_US").
const char* set_locale_default();
