// Session settings that the engine's parts read directly. The set, query
// and creturn commands that change and report them are built on top of
// these values; until then they keep their defaults.
#pragma once
#include <cstdint>

extern int16_t set_version;      // version x 100
extern int16_t set_userversion;  // the version the user last asked for, x 100
// Modern treatment of missing values: when 0, comparisons in expressions
// treat every missing value as . (so .a == .b). 1 at start-up.
extern uint8_t ver_modern_missing;
extern uint8_t set_debug;
extern uint8_t set_rmsg;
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
extern int32_t set_more;         // 0 on, 1 off, else an old-style number
extern int32_t set_linesize;
extern int32_t set_pagesize;
extern uint8_t set_eol_unix;     // 1: "\n", 0: "\r"
extern uint8_t set_graphics;
extern uint8_t set_internal_cmds;  // _dsasys and _datatest are recognised
extern int32_t set_matsize;
extern uint8_t set_dp_comma;     // 1: the decimal point shows as "," (and digit groups use ".")
extern uint8_t set_varabbrev;    // variable names may be abbreviated
extern double set_level;         // default confidence level, 10 to 99.99
extern double set_clevel;        // default credible level, 10 to 99.99

// Stored preferences are applied at start-up by these (no-ops until the
// preference store exists).
void set_load_saved();
void set_load_locale();
void set_load_levels();

const char* set_eolchar_text();
