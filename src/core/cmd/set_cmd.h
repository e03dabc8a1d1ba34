// The set command and the value parsers its handlers share.
//
// set NAME [value] [, options] changes one setting. The name is looked up
// in the settings table (core/settings_table.h) by the abbreviation rule,
// in trial order; the handler of the row's action reads the rest of the
// line from the command's cursor and parses its options with the standard
// syntax parser into the command's syntax block. With the option
// permanently a setting is also written to the preference store
// (core/prefs.h) and read back at the next start.
#pragma once
#include <cstdint>

#include "core/settings_table.h"

struct cmd_ctx;
struct tok_cursor;

int32_t cmd_set(cmd_ctx& ctx);

// The handler of one row: it reads what follows the name.
using set_handler = int32_t (*)(cmd_ctx& ctx, const set_entry& e);
// The handler of an action of the table (set_action).
set_handler set_handler_of(uint8_t action);

// ---- Shared parsers -----------------------------------------------------------------

// The rest of the line by the standard syntax parser: varlist, if, in,
// weights, using and =exp refused, options allowed when options is set.
// 0 or the parser's code.
int32_t set_parse_rest(cmd_ctx& ctx, int options);
// One token: "on" 1, "off" 0; none: "on or off required" (100); another
// word: the found-where paragraph (198). With rest, nothing but blanks may
// follow (options refused too).
int32_t set_parse_onoff(cmd_ctx& ctx, uint8_t* out, int rest);
// One integer token with the value delimiters; found-where "number" (198).
int32_t set_parse_number(tok_cursor* cur, int32_t* out);
// Flags: 1 the rest must be empty, 2 negatives allowed, 8 zero allowed,
// 16 no 16-bit limit when out16 is given (else 1000 outside -32768..32766).
int32_t set_parse_int_flags(cmd_ctx& ctx, int32_t* out, int16_t* out16, int flags);
// The rest of the line as options only; *perm is 1 when permanently (or
// perm, minimum 4) is given, and any other option is an error (198).
int32_t set_parse_perm(cmd_ctx& ctx, uint8_t* perm);
// "name must be between lo and hi" (198) when value lies outside.
int32_t set_check_range(const char* name, int64_t value, int64_t lo, int64_t hi);

// "({cmd:set NAME} preference recorded)".
void set_msg_recorded(const char* name);

// ---- Handlers the table's actions name ----------------------------------------------
//
// The families: a switch with nothing after it; a switch, an integer or a
// keyword with permanently; switches and integers recorded on every
// change; the interface switches; names that do nothing (set_cmd.cpp).
int32_t set_h_switch(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_switch_perm(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_switch_always(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_switch_loose(cmd_ctx& ctx, const set_entry& e);  // rest not examined
int32_t set_h_int_perm(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_int_always(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_keyword_perm(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_ui_recorded(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_ui_silent(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_irrelevant(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_irrelevant_old(cmd_ctx& ctx, const set_entry& e);

// Settings with their own steps (set_steps.cpp).
int32_t set_h_more(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_dp(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_linesize(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_pagesize(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_level(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_fmt(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_show(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_fvwrap(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_fvwrapon(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_fvlabel(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_logtype(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_usecharalignment(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_linegap(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_scrollbufsize(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_reventries(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_maxdb(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_graphics(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_textsize(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_trace(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_tracedepth(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_type(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_processors(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_maxvar(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_obs(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_output(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_virtual(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_display_old(cmd_ctx& ctx, const set_entry& e);  // display and log under version 6
int32_t set_h_charset(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_profiling(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_pollrate(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_locwindowstr(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_curscm(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_flag(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_tol(cmd_ctx& ctx, const set_entry& e);

// Settings handed to other subsystems (set_handover.cpp).
int32_t set_h_scheme(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_color(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_rng(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_rngstate(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_seed(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_old_seed(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_sortseed(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_locale_ui(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_locale_functions(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_java_heapinit(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_java_heapmax(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_java_vmpath(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_httpproxy(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_http_text(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_http_switch(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_httpproxyport(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_trelmlibs(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_margins(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_prefix(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_old_prefix(cmd_ctx& ctx, const set_entry& e);
int32_t set_h_tracehilite(cmd_ctx& ctx, const set_entry& e);
