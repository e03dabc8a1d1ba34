/*
 * Carries out the set command and holds the parsing and storing steps that its handlers share.
 * cmd_set looks the first word up in the settings table, and the entry found supplies both the
 * handler, through its action code, and the data the handler works on. A handler typically parses
 * the rest of the line, stores the value through the entry's untyped pointer and, where the
 * setting calls for it, records a preference. The entry must therefore pair its action with a
 * variable of the matching type. The option helpers read ctx.syn, so set_parse_rest has to run
 * before them.
 */
#include "core/cmd/set_cmd.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cmd/query.h"
#include "core/cmd/set_parts.h"
#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

using namespace set_parts;

// ---- What the handler files share --------------------------------------------------

namespace set_parts {

const char* next_std(tok_cursor* cur) { return tok_next(cur, tok_delims_std); }
const char* next_value(tok_cursor* cur) { return tok_next(cur, tok_delims_value); }

void skip_line(tok_cursor* cur)
{
    // Moving to the terminating null is not enough, because a pushed-back token could still be
    // handed out; clearing the flag drops that too.
    cur->pos += strlen(cur->pos);
    cur->pushed_back = 0;
}

void error_line(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    out_text("\n");
}

void text_line(const char* text)
{
    out_level_scope lv(OUT_TEXT);
    out_text(text);
    out_text("\n");
}

int opt_onoff(cmd_ctx& ctx, const char* name, int min, int dflt) { return syn_opt_onoff(&ctx.syn, name, min, dflt); }

int32_t opts_leftover(cmd_ctx& ctx) { return syn_opts_leftover(&ctx.syn); }

int32_t parse_no_options(cmd_ctx& ctx)
{
    // The parse admits an option list and opts_leftover then refuses whatever it held, since no
    // option has been taken from it.
    int32_t rc = set_parse_rest(ctx, 1);
    return rc ? rc : opts_leftover(ctx);
}

int32_t parse_onoff_perm(cmd_ctx& ctx, uint8_t* v, uint8_t* perm)
{
    // The zero keeps the on/off parser from closing the line, which leaves ", permanently" for
    // set_parse_perm. *v may be set even when the second step fails, so callers test the code
    // before using it.
    int32_t rc = set_parse_onoff(ctx, v, 0);
    return rc ? rc : set_parse_perm(ctx, perm);
}

int32_t parse_int_in_range(cmd_ctx& ctx, const set_entry& e, int32_t* v, uint8_t* perm)
{
    int32_t rc = set_parse_number(&ctx.cur, v);
    // A null perm means the setting takes no options. The range is checked last, so a malformed
    // line is reported as such even when its number is also out of range, and *v may by then hold
    // a refused number.
    if (!rc) rc = perm ? set_parse_perm(ctx, perm) : set_parse_rest(ctx, 0);
    if (!rc) rc = set_check_range(e.name, *v, e.lo, e.hi);
    return rc;
}

bool is_int_text(const char* t, int32_t* v) { return *t && syn_str_to_int(t, v) == 0; }

int32_t read_path_token(tok_cursor* cur, std::string* out)
{
    const char* t = tok_next(cur, tok_delims_word);
    if (*t == '"') ++t;
    // The longest accepted path is PATH_MAX_ORVEL - 1 characters, which leaves room for a
    // terminating null in a buffer of PATH_MAX_ORVEL. An opening quote is stepped over first and
    // does not count.
    if (strlen(t) > static_cast<size_t>(PATH_MAX_ORVEL - 1)) return err_rc(198);
    *out = t;
    return 0;
}

int match_word(const set_word* words, const char* t, int32_t* code)
{
    for (const set_word* w = words; w->word; ++w) {
        // A minimum of zero asks for the whole word; otherwise an abbreviation will do. The first
        // hit wins, so list order matters where abbreviations overlap, and *code is left alone on
        // a miss.
        const bool hit = w->min ? tok_abbrev_match(t, w->word, w->min) : strcmp(t, w->word) == 0;
        if (hit) {
            *code = w->code;
            return 1;
        }
    }
    return 0;
}

uint8_t& switch_of(const set_entry& e) { return *static_cast<uint8_t*>(e.value); }
int32_t& int_of(const set_entry& e) { return *static_cast<int32_t*>(e.value); }

const char* key_of(const set_entry& e) { return e.key ? e.key : e.name; }

namespace {
void recorded_msg(const set_entry& e)
{
    out_level_scope lv(OUT_TEXT);
    if (e.flags & SET_F_MSG_CMD) out_ovtxf("({cmd}set %s preference recorded)\n", e.name);
    else if (e.flags & SET_F_MSG_BF) out_ovtxf("({bf:set %s} preference recorded)\n", e.name);
    else set_msg_recorded(e.name);
}

void store_code(const set_entry& e, int32_t code)
{
    // The width has to follow the entry: a four-byte write to a one-byte variable would overwrite
    // its neighbours. A SET_VAL_CODE8 code must lie in 0 to 255, as 256 would be stored as 0.
    if (e.val == SET_VAL_CODE8) *static_cast<uint8_t*>(e.value) = static_cast<uint8_t>(code);
    else *static_cast<int32_t*>(e.value) = code;
}
}  // namespace

void record(const set_entry& e, int perm, int32_t value)
{
    // Without perm neither the preference nor the message is produced, so handlers can call this
    // unconditionally.
    if (!perm) return;
    set_pref_put_int(set_pref_group_of(e), key_of(e), value);
    recorded_msg(e);
}

void record_text(const set_entry& e, const char* text)
{
    // An empty text removes the preference instead of storing an empty one, and the same message
    // is printed for both.
    if (*text) set_pref_put_str(set_pref_group_of(e), key_of(e), text);
    else set_pref_remove(set_pref_group_of(e), key_of(e));
    recorded_msg(e);
}

int32_t finish_keyword(cmd_ctx& ctx, const set_entry& e, int32_t code)
{
    uint8_t perm;
    // Parsed before the store, so a bad option leaves the setting as it was.
    if (int32_t rc = set_parse_perm(ctx, &perm)) return rc;
    store_code(e, code);
    record(e, perm, code);
    return 0;
}

}  // namespace set_parts

// ---- Shared parsers ------------------------------------------------------------------

int32_t set_parse_rest(cmd_ctx& ctx, int options)
{
    syn_block& b = ctx.syn;
    const syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = options ? SYN_OPTIONAL : SYN_REFUSED,
    };
    return syn_parse_as(&ctx.cur, &b, line_spec);
}

// The words are compared exactly, so "ON" is refused. *out is written only after the rest has been
// accepted, which leaves the caller's value unchanged by any failure here.
int32_t set_parse_onoff(cmd_ctx& ctx, uint8_t* out, int rest)
{
    const char* t = next_std(&ctx.cur);
    uint8_t v;
    if (!*t) return err_required("on or off");
    if (strcmp(t, "on") == 0) v = 1;
    else if (strcmp(t, "off") == 0) v = 0;
    else return err_found_where(t, 1, "on or off", 0);
    if (rest) {
        int32_t rc = set_parse_rest(ctx, 0);
        if (rc) return rc;
    }
    *out = v;
    return 0;
}

int32_t set_parse_number(tok_cursor* cur, int32_t* out)
{
    const char* t = next_value(cur);
    if (!*t) return err_found_where(nullptr, 0, "number", 0);
    int32_t v;
    if (!is_int_text(t, &v)) return err_found_where(t, 0, "number", 0);
    *out = v;
    return 0;
}

// In flags, 1 closes the line after the number, 2 admits negatives, 8 admits zero and 16 lifts the
// 16-bit check. With flags 1, the value 5 passes while 0 and -5 give 198.
int32_t set_parse_int_flags(cmd_ctx& ctx, int32_t* out, int16_t* out16, int flags)
{
    const char* t = next_value(&ctx.cur);
    int32_t v;
    if (!is_int_text(t, &v)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("'%s' found where integer expected\n", t);
        return 198;
    }
    if (flags & 1) {
        int32_t rc = set_parse_rest(ctx, 0);
        if (rc) return rc;
    }
    if ((v < 0 && !(flags & 2)) || (v == 0 && !(flags & 8))) return err_rc(198);
    if (out16) {
        // Without bit 16 a value such as 40000 is refused with 1000; with it the cast keeps the
        // low 16 bits and stores -25536 in *out16, while *out gets 40000. Both outputs are
        // untouched when the check fails.
        if (!(flags & 16) && (v < -32768 || v > 32766)) return err_rc(1000);
        *out16 = static_cast<int16_t>(v);
    }
    *out = v;
    return 0;
}

int32_t set_parse_perm(cmd_ctx& ctx, uint8_t* perm)
{
    int32_t rc = set_parse_rest(ctx, 1);
    if (rc) return rc;
    // permanently has to be taken before opts_leftover runs, or it would itself be reported as
    // left over. Only an answer of 1 counts as on, and the default 0 stands when the option is
    // absent.
    const int on = opt_onoff(ctx, "permanently", 4, 0) == 1;
    rc = opts_leftover(ctx);
    if (rc) return rc;
    *perm = static_cast<uint8_t>(on);
    return 0;
}

int32_t set_check_range(const char* name, int64_t value, int64_t lo, int64_t hi)
{
    if (value >= lo && value <= hi) return 0;
    out_level_scope lv(OUT_ERROR);
    out_textf("%s must be between %" PRId64 " and %" PRId64 "\n", name, lo, hi);
    return 198;
}

void set_msg_recorded(const char* name)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("({cmd:set %s} preference recorded)\n", name);
}

// ---- The command -------------------------------------------------------------------------

int32_t cmd_set(cmd_ctx& ctx)
{
    if (err_by_active) return err_rc(190);
    const char* t = next_std(&ctx.cur);
    if (!*t) return query_report();
    const set_entry* e = set_lookup(t);
    if (!e) {
        const std::string word = t;
        out_level_scope lv(OUT_ERROR);
        out_text("-set ");
        out_text(word.c_str());
        out_text("- not allowed; '");
        out_text(word.c_str());
        out_text("' not recognized\n");
        return 199;
    }
    return set_handler_of(e->action)(ctx, *e);
}

set_handler set_handler_of(uint8_t action)
{
    // There is no default label, which lets a compiler warn when an action is added without a
    // case. A number outside the listed ones leaves the switch and gets set_h_irrelevant, so
    // cmd_set always has a function to call.
    switch (static_cast<set_action>(action)) {
    case SET_A_SWITCH: return set_h_switch;
    case SET_A_SWITCH_PERM: return set_h_switch_perm;
    case SET_A_SWITCH_ALWAYS: return set_h_switch_always;
    case SET_A_SWITCH_LOOSE: return set_h_switch_loose;
    case SET_A_INT_PERM: return set_h_int_perm;
    case SET_A_INT_ALWAYS: return set_h_int_always;
    case SET_A_KEYWORD_PERM: return set_h_keyword_perm;
    case SET_A_UI_RECORDED: return set_h_ui_recorded;
    case SET_A_UI_SILENT: return set_h_ui_silent;
    case SET_A_IRRELEVANT: return set_h_irrelevant;
    case SET_A_IRRELEVANT_OLD: return set_h_irrelevant_old;
    case SET_A_MORE: return set_h_more;
    case SET_A_DP: return set_h_dp;
    case SET_A_LINESIZE: return set_h_linesize;
    case SET_A_PAGESIZE: return set_h_pagesize;
    case SET_A_LEVEL: return set_h_level;
    case SET_A_FMT: return set_h_fmt;
    case SET_A_SHOW: return set_h_show;
    case SET_A_FVWRAP: return set_h_fvwrap;
    case SET_A_FVWRAPON: return set_h_fvwrapon;
    case SET_A_FVLABEL: return set_h_fvlabel;
    case SET_A_LOGTYPE: return set_h_logtype;
    case SET_A_USECHARALIGNMENT: return set_h_usecharalignment;
    case SET_A_LINEGAP: return set_h_linegap;
    case SET_A_SCROLLBUFSIZE: return set_h_scrollbufsize;
    case SET_A_REVENTRIES: return set_h_reventries;
    case SET_A_MAXDB: return set_h_maxdb;
    case SET_A_GRAPHICS: return set_h_graphics;
    case SET_A_TEXTSIZE: return set_h_textsize;
    case SET_A_TRACE: return set_h_trace;
    case SET_A_TRACEDEPTH: return set_h_tracedepth;
    case SET_A_TYPE: return set_h_type;
    case SET_A_PROCESSORS: return set_h_processors;
    case SET_A_MAXVAR: return set_h_maxvar;
    case SET_A_OBS: return set_h_obs;
    case SET_A_OUTPUT: return set_h_output;
    case SET_A_VIRTUAL: return set_h_virtual;
    case SET_A_DISPLAY_OLD: return set_h_display_old;
    case SET_A_CHARSET: return set_h_charset;
    case SET_A_PROFILING: return set_h_profiling;
    case SET_A_POLLRATE: return set_h_pollrate;
    case SET_A_LOCWINDOWSTR: return set_h_locwindowstr;
    case SET_A_CURSCM: return set_h_curscm;
    case SET_A_FLAG: return set_h_flag;
    case SET_A_TOL: return set_h_tol;
    case SET_A_SCHEME: return set_h_scheme;
    case SET_A_COLOR: return set_h_color;
    case SET_A_RNG: return set_h_rng;
    case SET_A_RNGSTATE: return set_h_rngstate;
    case SET_A_SEED: return set_h_seed;
    case SET_A_OLD_SEED: return set_h_old_seed;
    case SET_A_SORTSEED: return set_h_sortseed;
    case SET_A_LOCALE_UI: return set_h_locale_ui;
    case SET_A_LOCALE_FUNCTIONS: return set_h_locale_functions;
    case SET_A_JAVA_HEAPINIT: return set_h_java_heapinit;
    case SET_A_JAVA_HEAPMAX: return set_h_java_heapmax;
    case SET_A_JAVA_VMPATH: return set_h_java_vmpath;
    case SET_A_HTTPPROXY: return set_h_httpproxy;
    case SET_A_HTTP_TEXT: return set_h_http_text;
    case SET_A_HTTP_SWITCH: return set_h_http_switch;
    case SET_A_HTTPPROXYPORT: return set_h_httpproxyport;
    case SET_A_TRELMLIBS: return set_h_trelmlibs;
    case SET_A_MARGINS: return set_h_margins;
    case SET_A_PREFIX: return set_h_prefix;
    case SET_A_OLD_PREFIX: return set_h_old_prefix;
    case SET_A_TRACEHILITE: return set_h_tracehilite;
    }
    return set_h_irrelevant;
}

// ---- Families --------------------------------------------------------------------------------

int32_t set_h_switch(cmd_ctx& ctx, const set_entry& e)
{
    uint8_t v;
    // The 1 refuses further text, so this family takes no permanently option and the change is not
    // recorded.
    int32_t rc = set_parse_onoff(ctx, &v, 1);
    if (rc) return rc;
    switch_of(e) = v;
    return 0;
}

int32_t set_h_switch_perm(cmd_ctx& ctx, const set_entry& e)
{
    uint8_t v, perm;
    if (int32_t rc = parse_onoff_perm(ctx, &v, &perm)) return rc;
    switch_of(e) = v;
    record(e, perm, v);
    return 0;
}

int32_t set_h_switch_always(cmd_ctx& ctx, const set_entry& e)
{
    uint8_t v;
    if (int32_t rc = set_parse_onoff(ctx, &v, 0)) return rc;
    switch_of(e) = v;
    record(e, 1, v);
    return 0;
}

int32_t set_h_switch_loose(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    uint8_t v;
    int32_t rc = set_parse_onoff(ctx, &v, 0);
    if (rc) return rc;
    switch_of(e) = v;
    // The rest of the line is dropped unread, so words after on or off cause no error.
    skip_line(cur);
    return 0;
}

int32_t set_h_int_perm(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    uint8_t perm;
    if (int32_t rc = parse_int_in_range(ctx, e, &v, &perm)) return rc;
    int_of(e) = v;
    record(e, perm, v);
    return 0;
}

int32_t set_h_int_always(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    // Calling without a perm pointer makes options an error; the accepted value is then recorded
    // regardless.
    if (int32_t rc = parse_int_in_range(ctx, e, &v)) return rc;
    int_of(e) = v;
    record(e, 1, v);
    return 0;
}

int32_t set_h_keyword_perm(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        // Both answers cover an unknown word as well as an absent one; the flag only chooses
        // whether the message is given the token that was found.
        if (e.flags & SET_F_REQUIRED) return err_required(e.expected);
        return err_found_where(t, 1, e.expected, 0);
    }
    return finish_keyword(ctx, e, code);
}

int32_t set_h_ui_recorded(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    int on;
    if (strcmp(t, "on") == 0) on = 1;
    else if (strcmp(t, "off") == 0) on = 0;
    else return err_required("on or off");
    // Here value points at text for set_ui_switch_put, not at a uint8_t, so switch_of must not be
    // used on such an entry.
    set_ui_switch_put(static_cast<const char*>(e.value), on);
    int32_t rc = parse_no_options(ctx);
    if (rc) return rc;
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("({cmd:set %s}", e.name);
    out_ovtx(" preference recorded)\n");
    return 0;
}

// Takes the same line as set_h_switch_perm but prints nothing when it succeeds.
int32_t set_h_ui_silent(cmd_ctx& ctx, const set_entry& e)
{
    uint8_t v, perm;
    if (int32_t rc = parse_onoff_perm(ctx, &v, &perm)) return rc;
    set_ui_switch_put(static_cast<const char*>(e.value), v);
    return 0;
}

int32_t set_h_irrelevant(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    // Whatever follows the name is dropped and the result is 0, so a line that still uses the
    // setting does not fail. set_handler_of also falls back on this function.
    skip_line(cur);
    out_level_scope lv(OUT_TEXT);
    out_textf("(-set %s- irrelevant in this version of Orvel)\n", e.name);
    return 0;
}

int32_t set_h_irrelevant_old(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    skip_line(cur);
    out_level_scope lv(OUT_TEXT);
    out_textf("(-set %s- is irrelevant nowadays)\n", e.name);
    return 0;
}

