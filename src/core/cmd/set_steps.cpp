// The settings of the set command that take their own steps: the output
// layout, the levels and formats, the interface sizes, trace, the storage
// type, the dataset's observations, and the debugging switches.
#include <cstring>
#include <string>

#include "core/cmd/set_cmd.h"
#include "core/cmd/set_parts.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "dialog/dlg_load.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/exec_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"

using namespace set_parts;

// The setting is kept as a number: "on" stores 0, "off" stores 1, and a number from 0 to 30000 is
// stored as it stands, so typing 0 or 1 equals typing on or off. The option is parsed and the
// combination checked before anything changes, so a refused command leaves the old setting in
// force.
int32_t set_h_more(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_value(cur);
    int32_t v;
    if (strcmp(t, "on") == 0) v = 0;
    else if (strcmp(t, "off") == 0) v = 1;
    else if (!is_int_text(t, &v)) return err_required("on or off");
    else if (int32_t rc = set_check_range("more", v, 0, 30000)) return rc;
    uint8_t perm;
    if (int32_t rc = set_parse_perm(ctx, &perm)) return rc;
    // Only 0 and 1 can be made permanent. The value 5 with the permanent option stops here with
    // 198, before the setting or the output mode is touched.
    if (v > 1 && perm) {
        error_line("old syntax -set more #- may not be combined with permanent option");
        return 198;
    }
    set_more = v;
    // The output side is told only whether the value is 1: "off" passes 1, while "on" and a number
    // such as 5 both pass 0.
    out_set_more_mode(v == 1 ? 1 : 0);
    record(e, perm, v);
    return 0;
}

// The shared keyword handler does the work. When it fails, its code goes back and fmt_change_count
// stays put, so a refused command marks nothing as out of date.
int32_t set_h_dp(cmd_ctx& ctx, const set_entry& e)
{
    const int32_t rc = set_h_keyword_perm(ctx, e);
    // The decimal point shows in every formatted value: the displays that
    // depend on formats are out of date.
    if (rc == 0) ++fmt_change_count;
    return rc;
}

// The range depends on the version in force, held times 100. Below 700 a width of 10 to 32000
// passes; from 700 on it must be 40 to 255. A width of 300 is therefore accepted under version 6
// (600) and refused under 14.2 (1420).
int32_t set_h_linesize(cmd_ctx& ctx, const set_entry&)
{
    int32_t v;
    int16_t v16;
    int32_t rc = set_parse_int_flags(ctx, &v, &v16, 9);
    if (rc) return rc;
    const bool old = set_version < 700;
    if ((rc = set_check_range("linesize", v, old ? 10 : 40, old ? 32000 : 255))) return rc;
    // With a results stream present, set_linesize is read back from the stream, so the setting
    // agrees with the width the stream reports. Without one, the number is stored directly.
    if (out_results) {
        out_stream_set_width(out_results, v);
        set_linesize = out_stream_width(out_results);
    } else {
        set_linesize = v;
    }
    return 0;
}

// Both ends of the range 0 to 32000 are accepted. The stream is told only when there is one, but
// set_pagesize is stored either way and so is not lost without a stream.
int32_t set_h_pagesize(cmd_ctx& ctx, const set_entry&)
{
    int32_t v;
    int16_t v16;
    int32_t rc = set_parse_int_flags(ctx, &v, &v16, 9);
    if (rc) return rc;
    if ((rc = set_check_range("pagesize", v, 0, 32000))) return rc;
    if (out_results) out_stream_set_pagelen(out_results, v);
    set_pagesize = v;
    return 0;
}

// Reads one word and passes control on with the cursor just after it, so the chosen handler finds
// its number as if its own name had been typed. One letter is enough: "l" picks linesize and "p"
// picks pagesize. The results of set_find are used without a null test, so both names must stay in
// the settings table.
int32_t set_h_display_old(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    if (!*t) return err_rc(198);
    if (tok_abbrev_match(t, "linesize", 1)) return set_h_linesize(ctx, *set_find("linesize"));
    if (tok_abbrev_match(t, "pagesize", 1)) return set_h_pagesize(ctx, *set_find("pagesize"));
    return err_not_allowed(t);
}

// Serves two entries. The entry's name decides between clevel and level, and with that the parser
// and the way the value is stored. The entry's value must point to a double for either one.
int32_t set_h_level(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const bool credible = strcmp(e.name, "clevel") == 0;
    const char* t = next_value(cur);
    if (!*t) return err_found_where(nullptr, 0, "number", 0);
    if (strlen(t) > 128) {
        error_line(credible ? "clevel too long" : "level too long");
        return 198;
    }
    // Copied because reading the options moves the tokenizer on, while the text is still needed
    // for the parser and for the permanent record.
    const std::string text = t;
    uint8_t perm;
    int32_t rc = set_parse_perm(ctx, &perm);
    if (rc) return rc;
    double v;
    if ((credible ? syn_clevel_parse : syn_level_parse)(&v, text.c_str(), 1) != 0) return 198;
    double& current = *static_cast<double*>(e.value);
    if (v == current) return 0;
    // clevel is written straight to its variable; level goes through set_level_apply, which takes
    // the text and not the parsed number.
    if (credible) current = v;
    else set_level_apply(text.c_str());
    // The text is recorded as typed, so no digits change through turning v back into text.
    if (perm) record_text(e, text.c_str());
    return 0;
}

// An empty format is valid: a command with no argument, or with options only, stores "" in the
// entry's buffer. Any other text must parse as a numeric format that is no wider than the entry's
// limit.
int32_t set_h_fmt(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    static constexpr char DELIMS[] = " ,";
    // The first letter of the entry's name picks the widest format allowed: 9 for c, 5 for p, 8
    // for the rest. "%9.3f" passes for a c entry and gives "width too large" for a p entry.
    const int limit = e.name[0] == 'c' ? 9 : e.name[0] == 'p' ? 5 : 8;
    auto too_long = [] {
        error_line("invalid numeric format");
        return 7;
    };
    std::string text = tok_next(cur, DELIMS);
    // A comma in first place starts the options, so it is put back for set_parse_perm and the
    // format stays empty.
    if (text == ",") {
        tok_unget(cur);
        text.clear();
    }
    if (text.size() > static_cast<size_t>(FMT_TEXT_MAX)) return too_long();
    if (!text.empty() && text.find('.') == std::string::npos) {
        // "%9,2f": a decimal comma splits the format into three tokens.
        if (strcmp(tok_next(cur, DELIMS), ",") == 0) {
            const std::string after = tok_next(cur, DELIMS);
            if (after.size() > static_cast<size_t>(FMT_TEXT_MAX)) return too_long();
            text += "," + after;
        }
    }
    if (!text.empty()) {
        syn_fmt rec {};
        // Two pieces that each fit can be too long once joined around the comma, so the length is
        // tested again before the text is parsed.
        if (text.size() > static_cast<size_t>(FMT_TEXT_MAX) || syn_fmt_parse(text.c_str(), FMT_ALLOW_NUMERIC, &rec) != 0)
            return too_long();
        if (rec.width > static_cast<uint32_t>(limit)) {
            out_level_scope lv(OUT_ERROR);
            out_textf("invalid %s;\n", e.name);
            out_text("width too large\n");
            return 198;
        }
    }
    // Options are read before anything is stored, so a bad option leaves the format as it was.
    uint8_t perm;
    int32_t rc = set_parse_perm(ctx, &perm);
    if (rc) return rc;
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    if (perm) record_text(e, text.c_str());
    return 0;
}

// The setting is kept as text. It stays empty when the line is empty or holds options only, which
// stores "" in the entry's buffer. Only showbaselevels accepts "all"; every other entry gets the
// "on or off" error for it.
int32_t set_h_show(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const bool all_ok = strcmp(e.name, "showbaselevels") == 0;
    const char* t = next_std(cur);
    std::string text;
    if (strcmp(t, "on") == 0 || strcmp(t, "off") == 0 || (all_ok && strcmp(t, "all") == 0)) text = t;
    else if (strcmp(t, ",") == 0) tok_unget(cur);
    else if (*t) return err_required(all_ok ? "on, off, or all" : "on or off");
    uint8_t perm;
    int32_t rc = set_parse_perm(ctx, &perm);
    if (rc) return rc;
    if (perm) record_text(e, text.c_str());
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    return 0;
}

int32_t set_h_fvwrap(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (rc) return rc;
    uint8_t perm;
    if ((rc = set_parse_perm(ctx, &perm))) return rc;
    // A number below 1 is raised to 1, not refused, and the raised number is also the one
    // recorded: -3 stores and records 1.
    set_fvwrap = v < 1 ? 1 : v;
    record(e, perm, set_fvwrap);
    return 0;
}

int32_t set_h_fvwrapon(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    // Words before the first "word" or "width" are passed over.
    for (;;) {
        // Each turn takes one word from the line, so the loop ends either at a match or, once the
        // words run out, at the empty token with 198.
        const char* t = next_std(cur);
        if (!*t) {
            error_line("word or width required");
            return 198;
        }
        int32_t code;
        if (match_word(e.words, t, &code)) return finish_keyword(ctx, e, code);
    }
}

int32_t set_h_fvlabel(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    // Starting from the current setting lets a line with options only keep the value and still
    // record it. A fully empty line is different: it matches none of the cases and gets the "on or
    // off" error.
    int value = set_fvlabel;
    if (strcmp(t, "on") == 0) value = 1;
    else if (strcmp(t, "off") == 0) value = 0;
    else if (strcmp(t, ",") == 0) tok_unget(cur);
    else return err_required("on or off");
    uint8_t perm;
    int32_t rc = set_parse_perm(ctx, &perm);
    if (rc) return rc;
    set_fvlabel = value;
    if (perm) record_text(e, set_fvlabel ? "on" : "off");
    return 0;
}

// An unknown word, or none, gets a message that names the valid types. A known one goes to
// finish_keyword, which handles the rest of the line.
int32_t set_h_logtype(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_text("syntax error:  the valid valid default logtypes are ");
        out_ovtx("{wh:text} and {wh:ovtx}\n");
        return 198;
    }
    return finish_keyword(ctx, e, code);
}

int32_t set_h_usecharalignment(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    // Only blanks are passed over here, so the word itself is still there for set_h_switch_perm to
    // read.
    if (!*tok_skip_blanks(cur)) {
        {
            // The inner block ends the text level before err_required prints, so the current value
            // shows as ordinary text and the complaint as an error.
            out_level_scope lv(OUT_TEXT);
            out_ovtxf("({cmd:usecharalignment} is currently %s)\n", set_usecharalignment ? "on" : "off");
        }
        return err_required("on or off");
    }
    return set_h_switch_perm(ctx, e);
}

// The value goes to the variable, to the stored interface preference and, when the hook is filled,
// to the running interface. With a null hook the first two are still updated.
int32_t set_h_linegap(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(ctx, e, &v)) return rc;
    set_linegap = v;
    set_ui_int_put("linegap", v);
    if (gui_hooks.set_linegap) gui_hooks.set_linegap(v);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_scrollbufsize(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(ctx, e, &v)) return rc;
    set_scrollbufsize = v;
    // The text buffers take their size when they are made: the interface's
    // preference carries it to the next launch.
    pref_scrollbufsize = v;
    set_pref_put_int("global", "scrollbufsize", v);
    out_level_scope lv(OUT_TEXT);
    out_ovtx("({cmd:set scrollbufsize} will take effect the next time you launch Orvel)\n");
    return 0;
}

// Checks the range itself to give its own message; both ends, taken from the entry, are allowed.
// The interface is told last, so a bad number or option changes neither the setting nor the review
// list.
int32_t set_h_reventries(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (rc) return rc;
    if (v < e.lo || v > e.hi) {
        out_level_scope lv(OUT_ERROR);
        out_textf("-set reventries- must be between %d and %d\n", e.lo, e.hi);
        return 198;
    }
    uint8_t perm;
    if ((rc = set_parse_perm(ctx, &perm))) return rc;
    set_reventries = v;
    record(e, perm, v);
    gui_review_set_max(v);
    return 0;
}

int32_t set_h_maxdb(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    uint8_t perm;
    // The number and options are checked before the dialogs, so a malformed command gets its own
    // error even while a dialog is open. A well-formed one with a dialog open returns 110 and
    // leaves set_maxdb alone.
    if (int32_t rc = parse_int_in_range(ctx, e, &v, &perm)) return rc;
    // The open-dialog table is sized by maxdb: it may change only while empty.
    if (dlg_count_open() > 0)
        return out_error_rc("all dialogs must be cleared before using -set maxdb-; type -discard-\n", 110);
    set_maxdb = v;
    record(e, perm, v);
    return 0;
}

int32_t set_h_graphics(cmd_ctx& ctx, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(ctx, &v, 1);
    if (rc) return rc;
    set_graphics = v;
    return 0;
}

int32_t set_h_textsize(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_int_flags(ctx, &v, nullptr, 11);
    // The range test runs only after a good parse, because v need not hold a value when the parse
    // failed.
    if (!rc) rc = set_check_range(e.name, v, e.lo, e.hi);
    if (rc) return rc;
    set_textsize = v;
    return 0;
}

int32_t set_h_trace(cmd_ctx& ctx, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(ctx, &v, 1);
    if (rc) return rc;
    set_trace = v;
    // The depth limit counts from the level at which trace was last set.
    const int32_t level = exec_depth;
    // Moves the limit along with the base so that the distance between them, the depth, stays the
    // same. With base 2, limit 34 and a current level of 5, the limit becomes 34 - 2 + 5 = 37 and
    // the base 5: the depth is 32 before and after.
    set_trace_limit = set_trace_limit - set_trace_base + level;
    set_trace_base = level;
    return 0;
}

// Stores the depth as an absolute level, base plus v: base 5 and depth 3 give a limit of 8.
// set_h_trace relies on this form when it moves the base.
int32_t set_h_tracedepth(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (!rc) rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    if (v < 1 || v > 32000) {
        error_line("-set tracedepth- must be between 1 and 32000");
        return 198;
    }
    set_trace_limit = set_trace_base + v;
    return 0;
}

int32_t set_h_type(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    const uint16_t code = syn_storage_type(t);
    if (!*t || !code) return err_found_where(t, 1, "'float' or 'double'", 0);
    // Kept as a copy because the options are read before the name is needed for the error message.
    const std::string name = t;
    uint8_t perm;
    int32_t rc = set_parse_perm(ctx, &perm);
    if (rc) return rc;
    // From version 8 (800) on, only two type codes pass, which the message names as float and
    // double. Under an older version every type that syn_storage_type knows is accepted. The
    // setting changes only after this test.
    if (set_version >= 800 && code != 65527 && code != 65526) {
        out_level_scope lv(OUT_ERROR);
        out_textf("-set type- may not be set to %s; float and double are allowed\n", name.c_str());
        return 198;
    }
    set_type = code;
    record(e, perm, code);
    return 0;
}

int32_t set_h_processors(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    // The rest of the line is dropped whatever it holds, since the answer is 198 in every case.
    skip_line(cur);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{bf:set processors} allowed only with {help orvel/quad:Orvel/Quad}.\n");
    return 198;
}

// No path changes the limit. Data in memory gives 4, a malformed line gives its own error, and a
// well-formed command gets the explanation and 198.
int32_t set_h_maxvar(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    // The variables or observations in memory would be lost.
    if (ds_current && (ds_K != 0 || ds_N != 0)) return err_rc(4);
    const char* t = next_value(cur);
    if (!*t) return err_rc(198);
    int32_t v;
    if (!is_int_text(t, &v)) return err_found_where(t, 1, "number", 0);
    int32_t rc = parse_no_options(ctx);
    if (rc) return rc;
    char fixed[32];
    // The format pads the number to 20 characters, so it is trimmed before it goes into the
    // paragraph.
    fmt_to_str_n(fixed, sizeof fixed, "%20.0gc", static_cast<double>(ds_maxvar));
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{bf:maxvar} not settable in this version of Orvel\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("{bf:maxvar} specifies the maximum number of variables\n");
    out_ovtx("allowed in your data; see help {help memory}.\n");
    out_ovtx("in this version of Orvel, {bf:maxvar} is fixed at\n");
    out_ovtx(str_trim(fixed));
    out_ovtx(".\n");
    out_ovtx("Versions of Orvel are available that allow up to\n");
    out_ovtx("32,767 variables.\n");
    out_ovtx("{p_end}\n");
    // Adds its paragraph only while the limit is below 32,767; at that number or above it prints
    // nothing.
    err_more_vars(static_cast<uint32_t>(ds_maxvar));
    return 198;
}

// Takes the total wanted, not the number to add, and works out the difference itself. All checks
// come before dm_obs_add, so a refused command leaves the dataset's size as it was.
int32_t set_h_obs(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_value(cur);
    if (!*t) return err_rc(198);
    int32_t count;
    // count is looked at only once is_int_text has filled it. The highest total allowed is
    // 2147483620; one more gives this message.
    if (!is_int_text(t, &count) || count == INT32_MIN || count > 2147483620) {
        out_level_scope lv(OUT_ERROR);
        out_textf("'%s' invalid\n", t);
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("It is not an integer or its\n");
        out_ovtx("value is too large.\n");
        out_ovtx("{p_end}\n");
        return 198;
    }
    int32_t rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    // Read before the observations are added, because the closing message still needs the old
    // count.
    const int64_t n = ds_N;
    const int64_t limit = dm_obs_limit();
    if ((rc = syn_check_obs_total(nullptr, count, n, limit))) return rc;
    // The call takes the number to add: with 74 observations in memory and 100 asked for, it gets
    // 26.
    if ((rc = dm_obs_add(count - n))) return rc;
    char was[32], now[32];
    fmt_ulong_commas(was, static_cast<unsigned long>(n));
    fmt_ulong_commas(now, static_cast<unsigned long>(count));
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{p}\n");
    out_ovtxf("number of observations (_N)  was %s,\n", was);
    out_ovtxf("now %s\n", now);
    out_ovtx("{p_end}\n");
    return 0;
}

int32_t set_h_output(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    int32_t code;
    if (!*t) return err_required("proc, inform, or error");
    if (!match_word(e.words, t, &code)) return err_not_allowed(t);
    int32_t rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    out_threshold = static_cast<uint8_t>(code);
    // Counts every successful command, also one that sets the threshold it already had, so a set
    // can be noticed even when the value stays the same.
    ++out_threshold_sets;
    return 0;
}

int32_t set_h_virtual(cmd_ctx& ctx, const set_entry&)
{
    uint8_t v;
    // The argument is still parsed so that a malformed line fails, but the value read is then
    // dropped.
    int32_t rc = set_parse_onoff(ctx, &v, 1);
    if (rc) return rc;
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{bf:set virtual} ignored\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Virtual no longer has meaning in this version of Orvel.\n");
    out_ovtx("{p_end}\n");
    return 0;
}

int32_t set_h_charset(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    // Without an argument the command is a query: it prints the word for the current charset and
    // succeeds.
    if (!*t) {
        text_line(set_word_of(e.words, set_charset));
        return 0;
    }
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("charset %s invalid\n", t);
        return 198;
    }
    return finish_keyword(ctx, e, code);
}

int32_t set_h_profiling(cmd_ctx& ctx, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(ctx, &v, 1);
    if (rc) return rc;
    set_profiling = v;
    return 0;
}

// Shared by two names: polltime is stored in its variable, and the other name passes the number to
// util_poll_set_rate.
int32_t set_h_pollrate(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_int_flags(ctx, &v, nullptr, 1);
    if (rc) return rc;
    if (strcmp(e.name, "polltime") == 0) polltime = v;
    else util_poll_set_rate(v);
    return 0;
}

int32_t set_h_locwindowstr(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    std::string text;
    int32_t rc = read_path_token(cur, &text);
    if (rc) return rc;
    // Here the entry's value is the key the text is stored under, not a buffer to write to as in
    // set_h_show.
    set_ui_text_put(static_cast<const char*>(e.value), text.c_str());
    return 0;
}

int32_t set_h_curscm(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    const std::string t = tok_next(cur, tok_delims_word);
    // A name that does not fit with its terminator is refused, so the copy below never cuts one
    // short.
    if (t.size() > static_cast<size_t>(SET_SCHEME_SIZE - 1)) return err_rc(198);
    int32_t rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    str_lcopy(set_curscm, t.c_str(), sizeof set_curscm);
    return 0;
}

// Handles four forms: a list of the flags, "zap" to clear them, a query of one flag, and setting
// one flag. The words are kept as std::string copies because more tokens are read before they are
// used.
int32_t set_h_flag(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    auto show = [](int i) {
        out_level_scope lv(OUT_TEXT);
        return out_textf("flag %3d = %3d\n", i, set_debug_flags[i]);
    };
    auto is_query = [](const char* t) { return strcmp(t, "?") == 0 || strcmp(t, "list") == 0; };
    std::string first = next_std(cur);
    if (first.empty()) return err_rc(198);
    if (is_query(first.c_str()) || first == "zap") {
        if (*next_std(cur)) return err_rc(198);
        if (first == "zap") {
            memset(set_debug_flags, 0, sizeof set_debug_flags);
            return 0;
        }
        // Lists only flags that are not zero. A nonzero result from the write ends the list early,
        // and break_flag is returned.
        for (int i = 0; i < SET_DEBUG_FLAGS; ++i)
            if (set_debug_flags[i] && show(i)) return break_flag;
        return 0;
    }
    int32_t i;
    // The index is checked before either the query or the store uses it on the array.
    if (!is_int_text(first.c_str(), &i) || i < 0 || i >= SET_DEBUG_FLAGS) return err_rc(198);
    const std::string second = next_std(cur);
    if (*next_std(cur)) return err_rc(198);
    if (is_query(second.c_str())) {
        // The old r() results are cleared first, so that r(flag) is not left among results of an
        // earlier command.
        res_r_clear();
        res_r_post_scalar("flag", RES_ORDINARY, set_debug_flags[i]);
        show(i);
        return 0;
    }
    int32_t v;
    if (second == "on") v = 1;
    else if (second == "off") v = 0;
    else if (!is_int_text(second.c_str(), &v) || v < 0 || v > 255) return err_rc(198);
    // The value is known to lie between 0 and 255, so the cast to one byte loses nothing; "on"
    // stores 1.
    set_debug_flags[i] = static_cast<uint8_t>(v);
    return 0;
}

int32_t set_h_tol(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    // Only the first character of the word counts, and it is copied out before the next token is
    // read.
    const char which = *next_std(cur);
    if (which != '0' && which != '1' && which != '2' && which != 'r') return err_rc(198);
    const char* t = next_value(cur);
    double v;
    if (!*t || syn_str_to_num(t, &v, 0) != 0) return err_rc(198);
    if (*next_std(cur)) return err_rc(198);
    // For 'r' the fraction is dropped, so 2.9 stores 2. Otherwise the digit is the index: '1' -
    // '0' is 1 and fills set_tol[1]. The check above keeps the index between 0 and 2.
    if (which == 'r') set_tol_r = static_cast<int32_t>(v);
    else set_tol[which - '0'] = v;
    return 0;
}

