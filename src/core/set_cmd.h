// The set command and the value parsers its handlers share.
//
// set NAME [value] [, options] changes one setting. The name is looked up
// in the settings table (settings_table.h) by the abbreviation rule, in
// trial order; the row's handler reads the rest of the line from the same
// cursor. With the option permanently a setting is also written to the
// preference store (prefs.h) and read back at the next start.
//
// The command sits in the core, below the interpreter whose standard
// syntax parser reads the options; the interpreter fills set_syntax_hooks
// at start-up. Without it (a core on its own, as in unit tests) a plain
// reader of a comma and option words stands in.
#pragma once
#include <cstdint>

#include "core/settings_table.h"

struct tok_cursor;

int32_t cmd_set(tok_cursor* cur);

// ---- Services of the interpreter ------------------------------------------------

struct set_syntax_hooks_t {
    // The rest of the line by the standard syntax parser: varlist, if, in,
    // weights, using and =exp refused, options allowed when options is set
    // (and kept for the two calls below). 0 or the parser's code.
    int32_t (*parse_rest)(tok_cursor* cur, int options) = nullptr;
    int (*opt_onoff)(const char* name, int min, int dflt) = nullptr;  // 1 NAME, 0 noNAME, else dflt
    int32_t (*opts_leftover)() = nullptr;  // 0, or 198 after naming the first option nobody took
    // The observation-range paragraph (no option name); 0 or 198.
    int32_t (*check_obsno)(int64_t value, int64_t low, int64_t high) = nullptr;
    int32_t (*check_name)(const char* text, int report) = nullptr;  // 0 or 198
    uint16_t (*storage_type)(const char* name) = nullptr;           // 0 not a type
    int32_t (*global_set)(const char* name, const char* value) = nullptr;
    int32_t (*query)() = nullptr;         // the full query report (set alone)
    int32_t (*nesting)() = nullptr;       // the running program's nesting level
    int32_t (*sortseed_set)(const char* text) = nullptr;
    // Reads one stripe element for the margins lists from text: 0 with the
    // element written back as text into dst (151 bytes) and *rest after it,
    // or a code after the message. Empty: the element is one name.
    int32_t (*stripe_element)(const char* text, char* dst, const char** rest) = nullptr;
};
extern set_syntax_hooks_t set_syntax_hooks;

// ---- Shared parsers -----------------------------------------------------------------

// One token: "on" 1, "off" 0; none: "on or off required" (100); another
// word: the found-where paragraph (198). With rest, nothing but blanks may
// follow (options refused too).
int32_t set_parse_onoff(tok_cursor* cur, uint8_t* out, int rest);
// One integer token with the value delimiters; found-where "number" (198).
int32_t set_parse_number(tok_cursor* cur, int32_t* out);
// Flags: 1 the rest must be empty, 2 negatives allowed, 8 zero allowed,
// 16 no 16-bit limit when out16 is given (else 1000 outside -32768..32766).
int32_t set_parse_int_flags(tok_cursor* cur, int32_t* out, int16_t* out16, int flags);
// The rest of the line as options only; *perm is 1 when permanently (or
// perm, minimum 4) is given, and any other option is an error (198).
int32_t set_parse_perm(tok_cursor* cur, uint8_t* perm);
// "name must be between lo and hi" (198) when value lies outside.
int32_t set_check_range(const char* name, int64_t value, int64_t lo, int64_t hi);

// "({cmd:set NAME} preference recorded)".
void set_msg_recorded(const char* name);

// ---- Handlers the table names -------------------------------------------------------
//
// The families: a switch with nothing after it; a switch, an integer or a
// keyword with permanently; switches and integers recorded on every
// change; the interface switches; names that do nothing.
int32_t set_h_switch(tok_cursor* cur, const set_entry& e);
int32_t set_h_switch_perm(tok_cursor* cur, const set_entry& e);
int32_t set_h_switch_always(tok_cursor* cur, const set_entry& e);
int32_t set_h_switch_loose(tok_cursor* cur, const set_entry& e);  // rest not examined
int32_t set_h_int_perm(tok_cursor* cur, const set_entry& e);
int32_t set_h_int_always(tok_cursor* cur, const set_entry& e);
int32_t set_h_keyword_perm(tok_cursor* cur, const set_entry& e);
int32_t set_h_ui_recorded(tok_cursor* cur, const set_entry& e);
int32_t set_h_ui_silent(tok_cursor* cur, const set_entry& e);
int32_t set_h_irrelevant(tok_cursor* cur, const set_entry& e);
int32_t set_h_irrelevant_old(tok_cursor* cur, const set_entry& e);

// Settings with their own steps.
int32_t set_h_more(tok_cursor* cur, const set_entry& e);
int32_t set_h_dp(tok_cursor* cur, const set_entry& e);
int32_t set_h_linesize(tok_cursor* cur, const set_entry& e);
int32_t set_h_pagesize(tok_cursor* cur, const set_entry& e);
int32_t set_h_level(tok_cursor* cur, const set_entry& e);
int32_t set_h_fmt(tok_cursor* cur, const set_entry& e);
int32_t set_h_show(tok_cursor* cur, const set_entry& e);
int32_t set_h_fvwrap(tok_cursor* cur, const set_entry& e);
int32_t set_h_fvwrapon(tok_cursor* cur, const set_entry& e);
int32_t set_h_fvlabel(tok_cursor* cur, const set_entry& e);
int32_t set_h_logtype(tok_cursor* cur, const set_entry& e);
int32_t set_h_usecharalignment(tok_cursor* cur, const set_entry& e);
int32_t set_h_linegap(tok_cursor* cur, const set_entry& e);
int32_t set_h_scrollbufsize(tok_cursor* cur, const set_entry& e);
int32_t set_h_reventries(tok_cursor* cur, const set_entry& e);
int32_t set_h_maxdb(tok_cursor* cur, const set_entry& e);
int32_t set_h_graphics(tok_cursor* cur, const set_entry& e);
int32_t set_h_textsize(tok_cursor* cur, const set_entry& e);
int32_t set_h_trace(tok_cursor* cur, const set_entry& e);
int32_t set_h_tracedepth(tok_cursor* cur, const set_entry& e);
int32_t set_h_type(tok_cursor* cur, const set_entry& e);
int32_t set_h_processors(tok_cursor* cur, const set_entry& e);
int32_t set_h_maxvar(tok_cursor* cur, const set_entry& e);
int32_t set_h_obs(tok_cursor* cur, const set_entry& e);
int32_t set_h_output(tok_cursor* cur, const set_entry& e);
int32_t set_h_virtual(tok_cursor* cur, const set_entry& e);
int32_t set_h_display_old(tok_cursor* cur, const set_entry& e);  // display and log under version 6
int32_t set_h_charset(tok_cursor* cur, const set_entry& e);
int32_t set_h_profiling(tok_cursor* cur, const set_entry& e);
int32_t set_h_pollrate(tok_cursor* cur, const set_entry& e);
int32_t set_h_locwindowstr(tok_cursor* cur, const set_entry& e);
int32_t set_h_curscm(tok_cursor* cur, const set_entry& e);
int32_t set_h_flag(tok_cursor* cur, const set_entry& e);
int32_t set_h_tol(tok_cursor* cur, const set_entry& e);

// Settings handed to other subsystems.
int32_t set_h_scheme(tok_cursor* cur, const set_entry& e);
int32_t set_h_color(tok_cursor* cur, const set_entry& e);
int32_t set_h_rng(tok_cursor* cur, const set_entry& e);
int32_t set_h_rngstate(tok_cursor* cur, const set_entry& e);
int32_t set_h_seed(tok_cursor* cur, const set_entry& e);
int32_t set_h_old_seed(tok_cursor* cur, const set_entry& e);
int32_t set_h_sortseed(tok_cursor* cur, const set_entry& e);
int32_t set_h_locale_ui(tok_cursor* cur, const set_entry& e);
int32_t set_h_locale_functions(tok_cursor* cur, const set_entry& e);
int32_t set_h_java_heapinit(tok_cursor* cur, const set_entry& e);
int32_t set_h_java_heapmax(tok_cursor* cur, const set_entry& e);
int32_t set_h_java_vmpath(tok_cursor* cur, const set_entry& e);
int32_t set_h_httpproxy(tok_cursor* cur, const set_entry& e);
int32_t set_h_http_text(tok_cursor* cur, const set_entry& e);
int32_t set_h_http_switch(tok_cursor* cur, const set_entry& e);
int32_t set_h_httpproxyport(tok_cursor* cur, const set_entry& e);
int32_t set_h_trelmlibs(tok_cursor* cur, const set_entry& e);
int32_t set_h_margins(tok_cursor* cur, const set_entry& e);
int32_t set_h_prefix(tok_cursor* cur, const set_entry& e);
int32_t set_h_old_prefix(tok_cursor* cur, const set_entry& e);
int32_t set_h_tracehilite(tok_cursor* cur, const set_entry& e);
