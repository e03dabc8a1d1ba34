/*
 * Carries out the set command: cmd_set reads the setting's name, looks up its row and calls the
 * row's handler with the cursor standing after the name. A handler reads the value, reads the
 * options, writes the variable the row points to and may record a preference. One handler can
 * serve many rows, because the row supplies the name, range, keywords and storage. Options pass
 * through shared state, so parse_rest must run first, then opt_onoff, then opts_leftover. Calls
 * into the interpreter, the data and other services go through hooks that are tested for null
 * first.
 */
#include "core/set_cmd.h"

#include <sys/stat.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"

// Any member may stay null. The three option hooks belong together, though: if parse_rest is set
// and opt_onoff is not, the plain reader would search a list that nobody filled.
set_syntax_hooks_t set_syntax_hooks;

namespace {

// ---- The stand-in option reader (a core without the interpreter) ---------------

struct plain_options {
    // The two vectors run in parallel: used[i] turns 1 once a handler has asked for names[i], and
    // what stays 0 is reported as not allowed.
    std::vector<std::string> names;
    std::vector<uint8_t> used;
};
// Holds the options of the latest plain_parse_rest call, for the plain_opt_onoff and
// plain_opts_leftover calls that follow it.
plain_options plain;

// Collects option names and drops their arguments: ", perm foo(a b)" leaves the names perm and
// foo. With options zero even a lone comma is an error, and text before the comma is an error in
// both cases.
int32_t plain_parse_rest(tok_cursor* cur, int options)
{
    // The lists are emptied before any return, so options of an earlier command cannot be found by
    // a later one.
    plain.names.clear();
    plain.used.clear();
    const char* p = tok_skip_blanks(cur);
    if (!*p) {
        cur->pos = p;
        return 0;
    }
    if (*p != ',') return err_not_allowed("varlist");
    if (!options) return err_not_allowed("options");
    ++p;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '(') ++p;
        std::string name(start, p);
        if (*p == '(') {
            int open = 0;
            // The whole bracketed argument is stepped over, so blanks inside it do not start new
            // options.
            p = tok_bracket_end(p, &open, 0);
        }
        plain.names.push_back(name);
        plain.used.push_back(0);
    }
    cur->pos = p;
    return 0;
}

// Returns 1 for the option, 0 for its "no" form and dflt when neither was typed. The scan does not
// stop at a match, so the last one wins ("perm noperm" gives 0) and repeats are marked used as
// well.
int plain_opt_onoff(const char* name, int min, int dflt)
{
    int result = dflt;
    for (size_t i = 0; i < plain.names.size(); ++i) {
        const char* opt = plain.names[i].c_str();
        if (tok_abbrev_match(opt, name, min)) {
            plain.used[i] = 1;
            result = 1;
        } else if (strncmp(opt, "no", 2) == 0 && tok_abbrev_match(opt + 2, name, min)) {
            plain.used[i] = 1;
            result = 0;
        }
    }
    return result;
}

// Must come after every opt_onoff call of the command, since an option not yet asked for counts as
// unknown. It reports the first such option and stops.
int32_t plain_opts_leftover()
{
    for (size_t i = 0; i < plain.names.size(); ++i) {
        if (plain.used[i]) continue;
        out_level_scope lv(OUT_ERROR);
        out_ovtx("option {bf:");
        out_text_keepclass(plain.names[i].c_str());
        out_ovtx("} not allowed\n");
        return 198;
    }
    return 0;
}

int32_t parse_rest(tok_cursor* cur, int options)
{
    return set_syntax_hooks.parse_rest ? set_syntax_hooks.parse_rest(cur, options) : plain_parse_rest(cur, options);
}

// A whole number in the entry's range, then nothing (perm null) or only
// the permanently option, which sets *perm.
int32_t parse_int_in_range(tok_cursor* cur, const set_entry& e, int32_t* v, uint8_t* perm = nullptr)
{
    int32_t rc = set_parse_number(cur, v);
    if (!rc) rc = perm ? set_parse_perm(cur, perm) : parse_rest(cur, 0);
    // The range is tested last, when *v already holds the number. Callers therefore read into a
    // local and copy it to the setting after a return of 0.
    if (!rc) rc = set_check_range(e.name, *v, e.lo, e.hi);
    return rc;
}

int opt_onoff(const char* name, int min, int dflt)
{
    return set_syntax_hooks.opt_onoff ? set_syntax_hooks.opt_onoff(name, min, dflt) : plain_opt_onoff(name, min, dflt);
}

int32_t opts_leftover()
{
    return set_syntax_hooks.opts_leftover ? set_syntax_hooks.opts_leftover() : plain_opts_leftover();
}

// Options allowed, none accepted.
int32_t parse_no_options(tok_cursor* cur)
{
    int32_t rc = parse_rest(cur, 1);
    return rc ? rc : opts_leftover();
}

// ---- Small helpers ------------------------------------------------------------------

const char* next_std(tok_cursor* cur) { return tok_next(cur, tok_delims_std); }
const char* next_value(tok_cursor* cur) { return tok_next(cur, tok_delims_value); }

// The rest of the line is not looked at.
void skip_line(tok_cursor* cur)
{
    cur->pos += strlen(cur->pos);
    // A token given back earlier is dropped too, otherwise it could still be read after the line
    // was skipped.
    cur->pushed_back = 0;
}

void error_line(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    out_text("\n");
}

void plain_line(const char* text)
{
    out_level_scope lv(OUT_TEXT);
    out_text(text);
    out_text("\n");
}

// The row's flags pick the wording, with SET_F_MSG_CMD tested before SET_F_MSG_BF; a row with
// neither flag gets the common message of set_msg_recorded.
void recorded_msg(const set_entry& e)
{
    out_level_scope lv(OUT_TEXT);
    if (e.flags & SET_F_MSG_CMD) out_ovtxf("({cmd}set %s preference recorded)\n", e.name);
    else if (e.flags & SET_F_MSG_BF) out_ovtxf("({bf:set %s} preference recorded)\n", e.name);
    else set_msg_recorded(e.name);
}

// A row without a key of its own is stored under the setting's name.
const char* key_of(const set_entry& e) { return e.key ? e.key : e.name; }

// Does nothing when perm is zero, so handlers can pass the option's result straight through;
// handlers that record every change pass 1.
void record(const set_entry& e, int perm, int32_t value)
{
    if (!perm) return;
    set_pref_put_int(set_pref_group_of(e), key_of(e), value);
    recorded_msg(e);
}

// A text value stored under the row's key; an empty one removes the key.
void record_text(const set_entry& e, const char* text)
{
    if (*text) set_pref_put_str(set_pref_group_of(e), key_of(e), text);
    else set_pref_remove(set_pref_group_of(e), key_of(e));
    recorded_msg(e);
}

// "on" or "off", then only the permanently option.
int32_t parse_onoff_perm(tok_cursor* cur, uint8_t* v, uint8_t* perm)
{
    // The last argument 0 leaves the rest of the line unread, so that set_parse_perm can still
    // find the comma and the option.
    int32_t rc = set_parse_onoff(cur, v, 0);
    return rc ? rc : set_parse_perm(cur, perm);
}

// The empty text is refused before the conversion is tried. *v may be used only when the result is
// true.
bool is_int_text(const char* t, int32_t* v) { return *t && syn_str_to_int(t, v) == 0; }

// One token with the path delimiters, its leading quote skipped; "" when
// none. 198 for a text over SET_PATH_SIZE - 1 bytes.
int32_t read_path_token(tok_cursor* cur, std::string* out)
{
    const char* t = tok_next(cur, tok_delims_word);
    if (*t == '"') ++t;
    // The length is taken after the quote is skipped, so a text of exactly SET_PATH_SIZE - 1 bytes
    // still fits its buffer with the terminator.
    if (strlen(t) > static_cast<size_t>(SET_PATH_SIZE - 1)) return err_rc(198);
    *out = t;
    return 0;
}

// Returns 1 and sets *code for the first row that fits, so the order of rows matters when
// abbreviations overlap. A min of 0 asks for the exact word, another min for an abbreviation of at
// least that length. The table must end with a null word, and *code is untouched on a miss.
int match_word(const set_word* words, const char* t, int32_t* code)
{
    for (const set_word* w = words; w->word; ++w) {
        const bool hit = w->min ? tok_abbrev_match(t, w->word, w->min) : strcmp(t, w->word) == 0;
        if (hit) {
            *code = w->code;
            return 1;
        }
    }
    return 0;
}

void store_code(const set_entry& e, int32_t code)
{
    // The write must match the width of the variable behind the row: four bytes written to a
    // one-byte code would overwrite its neighbours.
    if (e.val == SET_VAL_CODE8) *static_cast<uint8_t*>(e.value) = static_cast<uint8_t>(code);
    else *static_cast<int32_t*>(e.value) = code;
}

// The cast is unchecked. It holds for rows whose value points to a one-byte switch, and int_of
// likewise needs a row that points to an int32_t.
uint8_t& switch_of(const set_entry& e) { return *static_cast<uint8_t*>(e.value); }
int32_t& int_of(const set_entry& e) { return *static_cast<int32_t*>(e.value); }

// A keyword's code has been read: the permanently option, then the code
// goes into the row's value and, with the option, into the store.
int32_t finish_keyword(tok_cursor* cur, const set_entry& e, int32_t code)
{
    uint8_t perm;
    // The options are read before the code is stored, so a mistyped option leaves the setting as
    // it was.
    if (int32_t rc = set_parse_perm(cur, &perm)) return rc;
    store_code(e, code);
    record(e, perm, code);
    return 0;
}

// The language part of a locale: up to its first "_", "-", "." or "@".
size_t language_length(const char* locale) { return strcspn(locale, "_-.@"); }

// A storage-type code without the interpreter: the numeric types, strL and
// str1 to str2045.
uint16_t plain_storage_type(const char* name)
{
    static const struct {
        const char* name;
        uint16_t code;
    } types[] = {{"byte", 65530}, {"int", 65529}, {"long", 65528}, {"float", 65527}, {"double", 65526}, {"strL", 32768}};
    for (const auto& t : types)
        if (strcmp(name, t.name) == 0) return t.code;
    // The digit test turns away a bare "str" and signed numbers. "str20" gives the code 20, while
    // "str0" and "str2046" fall through to 0, which means no such type.
    if (strncmp(name, "str", 3) == 0 && isdigit(static_cast<unsigned char>(name[3]))) {
        int32_t n;
        if (syn_str_to_int(name + 3, &n) == 0 && n >= 1 && n <= 2045) return static_cast<uint16_t>(n);
    }
    return 0;
}

// Returns 0 for a valid name. Without the hook a name has 1 to 32 bytes, starts with a letter or
// underscore and goes on with letters, digits and underscores: "_a1" passes, "1a" and "a-b" give
// 198 with a message.
int32_t check_name(const char* text)
{
    if (set_syntax_hooks.check_name) return set_syntax_hooks.check_name(text, 1);
    bool ok = *text && (isalpha(static_cast<unsigned char>(*text)) || *text == '_') && strlen(text) <= 32;
    for (const char* p = text; ok && *p; ++p) ok = isalnum(static_cast<unsigned char>(*p)) || *p == '_';
    if (ok) return 0;
    out_level_scope lv(OUT_ERROR);
    out_textf("%s invalid name\n", text);
    return 198;
}

// Appends name to a blank-separated list on the heap.
int32_t list_append(char** list, const char* name)
{
    // A null list counts as empty. Appending "cd" to "a b" gives old 3 and add 3, so 7 bytes are
    // asked for with the terminator. Names are not compared, so a repeated name is added again.
    const size_t old = *list ? strlen(*list) : 0;
    const size_t add = strlen(name) + (old ? 1 : 0);
    if (old + add > static_cast<size_t>(SET_LIST_MAX)) return err_rc(1000);
    // The result goes to a separate pointer because a failed realloc leaves the old block alive;
    // *list then still owns the old text.
    char* grown = static_cast<char*>(realloc(*list, old + add + 1));
    if (!grown) return err_rc(950);
    if (old) grown[old] = ' ';
    // The extra byte copied is the name's terminator, which also ends the grown list.
    memcpy(grown + old + (old ? 1 : 0), name, strlen(name) + 1);
    *list = grown;
    return 0;
}

// The text of the rest of the line without blanks at either end.
std::string rest_trimmed(tok_cursor* cur)
{
    // The text is copied before skip_line moves the cursor to the end of the line.
    std::string text = tok_skip_blanks(cur);
    skip_line(cur);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// ---- Shared parsers ------------------------------------------------------------------

int32_t set_parse_onoff(tok_cursor* cur, uint8_t* out, int rest)
{
    const char* t = next_std(cur);
    uint8_t v;
    if (!*t) return err_required("on or off");
    if (strcmp(t, "on") == 0) v = 1;
    else if (strcmp(t, "off") == 0) v = 0;
    else return err_found_where(t, 1, "on or off", 0);
    if (rest) {
        int32_t rc = parse_rest(cur, 0);
        if (rc) return rc;
    }
    *out = v;
    return 0;
}

// A missing value and a text that is no whole number both end in the "number" error, and *out
// keeps its old content then. What follows the number is left for the caller.
int32_t set_parse_number(tok_cursor* cur, int32_t* out)
{
    const char* t = next_value(cur);
    if (!*t) return err_found_where(nullptr, 0, "number", 0);
    int32_t v;
    if (!is_int_text(t, &v)) return err_found_where(t, 0, "number", 0);
    *out = v;
    return 0;
}

// The bits of flags: 1 means nothing may follow the number, 2 admits negative values, 8 admits
// zero, 16 lifts the 16-bit range test. So 1 accepts positive numbers, 9 also zero, and 11 any
// whole number. out16 may be null, in which case no 16-bit test is made.
int32_t set_parse_int_flags(tok_cursor* cur, int32_t* out, int16_t* out16, int flags)
{
    const char* t = next_value(cur);
    int32_t v;
    if (!is_int_text(t, &v)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("'%s' found where integer expected\n", t);
        return 198;
    }
    if (flags & 1) {
        int32_t rc = parse_rest(cur, 0);
        if (rc) return rc;
    }
    if ((v < 0 && !(flags & 2)) || (v == 0 && !(flags & 8))) return err_rc(198);
    if (out16) {
        // Without this test the cast below would change the value silently: 70000 would become
        // 4464.
        if (!(flags & 16) && (v < -32768 || v > 32766)) return err_rc(1000);
        *out16 = static_cast<int16_t>(v);
    }
    *out = v;
    return 0;
}

// Reads everything left on the line and accepts no option but permanently, which may be shortened
// to "perm". *perm is written only when the line is correct, so a caller may leave it
// uninitialized and test the return code first.
int32_t set_parse_perm(tok_cursor* cur, uint8_t* perm)
{
    int32_t rc = parse_rest(cur, 1);
    if (rc) return rc;
    const int on = opt_onoff("permanently", 4, 0) == 1;
    rc = opts_leftover();
    if (rc) return rc;
    *perm = static_cast<uint8_t>(on);
    return 0;
}

// Both bounds are allowed values. The arguments are 64 bits wide because observation counts pass
// through here too.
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

int32_t cmd_set(tok_cursor* cur)
{
    if (err_by_active) return err_rc(190);
    const char* t = next_std(cur);
    // A bare set command shows the settings through the query hook; without that hook it succeeds
    // silently.
    if (!*t) return set_syntax_hooks.query ? set_syntax_hooks.query() : 0;
    const set_entry* e = set_lookup(t);
    if (!e) {
        // The word is copied because it is printed twice, and output happens before the second
        // use.
        const std::string word = t;
        out_level_scope lv(OUT_ERROR);
        out_text("-set ");
        out_text(word.c_str());
        out_text("- not allowed; '");
        out_text(word.c_str());
        out_text("' not recognized\n");
        return 199;
    }
    return e->handler(cur, *e);
}

// ---- Families --------------------------------------------------------------------------------

int32_t set_h_switch(tok_cursor* cur, const set_entry& e)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 1);
    if (rc) return rc;
    switch_of(e) = v;
    return 0;
}

int32_t set_h_switch_perm(tok_cursor* cur, const set_entry& e)
{
    uint8_t v, perm;
    if (int32_t rc = parse_onoff_perm(cur, &v, &perm)) return rc;
    switch_of(e) = v;
    record(e, perm, v);
    return 0;
}

// Records every change without being asked, by passing 1 to record in place of an option's result.
int32_t set_h_switch_always(tok_cursor* cur, const set_entry& e)
{
    uint8_t v;
    if (int32_t rc = set_parse_onoff(cur, &v, 0)) return rc;
    switch_of(e) = v;
    record(e, 1, v);
    return 0;
}

int32_t set_h_switch_loose(tok_cursor* cur, const set_entry& e)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 0);
    if (rc) return rc;
    switch_of(e) = v;
    // Whatever follows the value is passed over unread, so extra words after "on" or "off" raise
    // no error here.
    skip_line(cur);
    return 0;
}

int32_t set_h_int_perm(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    uint8_t perm;
    // Nothing is stored until the number, the options and the range have all been accepted.
    if (int32_t rc = parse_int_in_range(cur, e, &v, &perm)) return rc;
    int_of(e) = v;
    record(e, perm, v);
    return 0;
}

int32_t set_h_int_always(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(cur, e, &v)) return rc;
    int_of(e) = v;
    record(e, 1, v);
    return 0;
}

int32_t set_h_keyword_perm(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        // The row's flag chooses between two messages for the same failure: one names what is
        // required, the other quotes the word that was found.
        if (e.flags & SET_F_REQUIRED) return err_required(e.expected);
        return err_found_where(t, 1, e.expected, 0);
    }
    return finish_keyword(cur, e, code);
}

int32_t set_h_ui_recorded(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    int on;
    if (strcmp(t, "on") == 0) on = 1;
    else if (strcmp(t, "off") == 0) on = 0;
    else return err_required("on or off");
    // For this row e.value is not a variable but the name under which the interface keeps the
    // switch, so switch_of must not be used on it.
    set_ui_switch_put(static_cast<const char*>(e.value), on);
    int32_t rc = parse_no_options(cur);
    if (rc) return rc;
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("({cmd:set %s}", e.name);
    out_ovtx(" preference recorded)\n");
    return 0;
}

// The permanently option is accepted but makes no difference: the interface switch is written the
// same way with or without it, and no message appears.
int32_t set_h_ui_silent(tok_cursor* cur, const set_entry& e)
{
    uint8_t v, perm;
    if (int32_t rc = parse_onoff_perm(cur, &v, &perm)) return rc;
    set_ui_switch_put(static_cast<const char*>(e.value), v);
    return 0;
}

// Accepts any text after the name and returns 0, so a program that still contains the setting goes
// on running.
int32_t set_h_irrelevant(tok_cursor* cur, const set_entry& e)
{
    skip_line(cur);
    out_level_scope lv(OUT_TEXT);
    out_textf("(-set %s- irrelevant in this version of Orvel)\n", e.name);
    return 0;
}

int32_t set_h_irrelevant_old(tok_cursor* cur, const set_entry& e)
{
    skip_line(cur);
    out_level_scope lv(OUT_TEXT);
    out_textf("(-set %s- is irrelevant nowadays)\n", e.name);
    return 0;
}

// ---- Settings with their own steps -----------------------------------------------------------

int32_t set_h_more(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_value(cur);
    int32_t v;
    if (strcmp(t, "on") == 0) v = 0;
    else if (strcmp(t, "off") == 0) v = 1;
    else if (!is_int_text(t, &v)) return err_required("on or off");
    else if (int32_t rc = set_check_range("more", v, 0, 30000)) return rc;
    uint8_t perm;
    if (int32_t rc = set_parse_perm(cur, &perm)) return rc;
    // Only 0 and 1 can be recorded, so "set more 25, permanently" is refused before anything
    // changes.
    if (v > 1 && perm) {
        error_line("old syntax -set more #- may not be combined with permanent option");
        return 198;
    }
    set_more = v;
    out_set_more_mode(v == 1 ? 1 : 0);
    record(e, perm, v);
    return 0;
}

int32_t set_h_dp(tok_cursor* cur, const set_entry& e)
{
    const int32_t rc = set_h_keyword_perm(cur, e);
    // The hook runs after a successful change, when the new code is already stored and a listener
    // can read it.
    if (rc == 0 && set_data_hooks.fmt_changed) set_data_hooks.fmt_changed();
    return rc;
}

int32_t set_h_linesize(tok_cursor* cur, const set_entry&)
{
    int32_t v;
    int16_t v16;
    // The 9 lets zero through the parser, so "set linesize 0" fails in the range check below,
    // whose message names the limits, and not with a bare 198.
    int32_t rc = set_parse_int_flags(cur, &v, &v16, 9);
    if (rc) return rc;
    // Under a version setting below 700 the wider limits 10 to 32000 apply; from 700 on they are
    // 40 to 255.
    const bool old = set_version < 700;
    if ((rc = set_check_range("linesize", v, old ? 10 : 40, old ? 32000 : 255))) return rc;
    if (out_results) {
        out_stream_set_width(out_results, v);
        // The width is read back from the stream, so the setting agrees with the width actually in
        // use even if the stream settles on another one.
        set_linesize = out_stream_width(out_results);
    } else {
        set_linesize = v;
    }
    return 0;
}

int32_t set_h_pagesize(tok_cursor* cur, const set_entry&)
{
    int32_t v;
    int16_t v16;
    int32_t rc = set_parse_int_flags(cur, &v, &v16, 9);
    if (rc) return rc;
    if ((rc = set_check_range("pagesize", v, 0, 32000))) return rc;
    // The page length is copied to the results stream when there is one; the setting itself is
    // stored in either case.
    if (out_results) out_stream_set_pagelen(out_results, v);
    set_pagesize = v;
    return 0;
}

// The old two-word form. The cursor already stands after linesize or pagesize, so the current
// handler can read the number next. Both rows must exist in the settings table, because the result
// of set_find is dereferenced at once.
int32_t set_h_display_old(tok_cursor* cur, const set_entry&)
{
    const char* t = next_std(cur);
    if (!*t) return err_rc(198);
    if (tok_abbrev_match(t, "linesize", 1)) return set_h_linesize(cur, *set_find("linesize"));
    if (tok_abbrev_match(t, "pagesize", 1)) return set_h_pagesize(cur, *set_find("pagesize"));
    return err_not_allowed(t);
}

int32_t set_h_level(tok_cursor* cur, const set_entry& e)
{
    const bool credible = strcmp(e.name, "clevel") == 0;
    const char* t = next_value(cur);
    if (!*t) return err_found_where(nullptr, 0, "number", 0);
    if (strlen(t) > 128) {
        error_line(credible ? "clevel too long" : "level too long");
        return 198;
    }
    // The typed text is kept because both set_level_apply and the recorded preference take text,
    // not the converted number.
    const std::string text = t;
    uint8_t perm;
    int32_t rc = set_parse_perm(cur, &perm);
    if (rc) return rc;
    double v;
    if ((credible ? syn_clevel_parse : syn_level_parse)(&v, text.c_str(), 1) != 0) return 198;
    double& current = *static_cast<double*>(e.value);
    if (v == current) return 0;
    // The credible level is a plain assignment; the other level goes through set_level_apply,
    // which gets the text and not the value parsed here.
    if (credible) current = v;
    else set_level_apply(text.c_str());
    if (perm) record_text(e, text.c_str());
    return 0;
}

int32_t set_h_fmt(tok_cursor* cur, const set_entry& e)
{
    static constexpr char DELIMS[] = " ,";
    // The widest format allowed depends on the first letter of the row's name: 9 for c, 5 for p, 8
    // for the others. Renaming a row can change its limit.
    const int limit = e.name[0] == 'c' ? 9 : e.name[0] == 'p' ? 5 : 8;
    // Serves the length tests and the syntax test alike, so each kind of malformed format gives
    // the same message and code 7.
    auto too_long = [] {
        error_line("invalid numeric format");
        return 7;
    };
    std::string text = tok_next(cur, DELIMS);
    // A comma in place of the format means an empty one. The comma is given back because
    // set_parse_perm needs it to recognize the options.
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
        // The length is tested again since two pieces that each fit may be too long once joined by
        // the comma.
        if (text.size() > static_cast<size_t>(FMT_TEXT_MAX) || syn_fmt_parse(text.c_str(), FMT_ALLOW_NUMERIC, &rec) != 0)
            return too_long();
        // For a row whose limit is 9, "%9.3f" is accepted and "%10.3f" is refused for its width of
        // 10. An empty text skips these tests and clears the format.
        if (rec.width > static_cast<uint32_t>(limit)) {
            out_level_scope lv(OUT_ERROR);
            out_textf("invalid %s;\n", e.name);
            out_text("width too large\n");
            return 198;
        }
    }
    // Options are read before anything is stored, so a bad option leaves the format as it was.
    uint8_t perm;
    int32_t rc = set_parse_perm(cur, &perm);
    if (rc) return rc;
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    if (perm) record_text(e, text.c_str());
    return 0;
}

int32_t set_h_show(tok_cursor* cur, const set_entry& e)
{
    const bool all_ok = strcmp(e.name, "showbaselevels") == 0;
    const char* t = next_std(cur);
    std::string text;
    // The text stays empty when no value or just an option is given. That clears the setting, and
    // with permanently it removes the recorded key. The word "all" is accepted for showbaselevels
    // alone.
    if (strcmp(t, "on") == 0 || strcmp(t, "off") == 0 || (all_ok && strcmp(t, "all") == 0)) text = t;
    else if (strcmp(t, ",") == 0) tok_unget(cur);
    else if (*t) return err_required(all_ok ? "on, off, or all" : "on or off");
    uint8_t perm;
    int32_t rc = set_parse_perm(cur, &perm);
    if (rc) return rc;
    if (perm) record_text(e, text.c_str());
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    return 0;
}

int32_t set_h_fvwrap(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (rc) return rc;
    uint8_t perm;
    if ((rc = set_parse_perm(cur, &perm))) return rc;
    // Values below 1 are raised to 1 without a message, and the raised value is what gets
    // recorded: "set fvwrap 0" stores and records 1.
    set_fvwrap = v < 1 ? 1 : v;
    record(e, perm, set_fvwrap);
    return 0;
}

int32_t set_h_fvwrapon(tok_cursor* cur, const set_entry& e)
{
    // Words before the first "word" or "width" are passed over.
    for (;;) {
        // Each turn takes one more word, so the loop ends at a match or, with an error, at the end
        // of the line.
        const char* t = next_std(cur);
        if (!*t) {
            error_line("word or width required");
            return 198;
        }
        int32_t code;
        if (match_word(e.words, t, &code)) return finish_keyword(cur, e, code);
    }
}

int32_t set_h_fvlabel(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    // Starting from the present value lets an option stand alone: ", permanently" records the
    // setting as it is now. A line with neither value nor option is still an error.
    int value = set_fvlabel;
    if (strcmp(t, "on") == 0) value = 1;
    else if (strcmp(t, "off") == 0) value = 0;
    else if (strcmp(t, ",") == 0) tok_unget(cur);
    else return err_required("on or off");
    uint8_t perm;
    int32_t rc = set_parse_perm(cur, &perm);
    if (rc) return rc;
    set_fvlabel = value;
    if (perm) record_text(e, set_fvlabel ? "on" : "off");
    return 0;
}

int32_t set_h_logtype(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_text("syntax error:  the valid valid default logtypes are ");
        out_ovtx("{wh:text} and {wh:ovtx}\n");
        return 198;
    }
    return finish_keyword(cur, e, code);
}

int32_t set_h_usecharalignment(tok_cursor* cur, const set_entry& e)
{
    // Without a value the current state is shown and the command still fails. The inner block ends
    // the text output level before the error is printed.
    if (!*tok_skip_blanks(cur)) {
        {
            out_level_scope lv(OUT_TEXT);
            out_ovtxf("({cmd:usecharalignment} is currently %s)\n", set_usecharalignment ? "on" : "off");
        }
        return err_required("on or off");
    }
    return set_h_switch_perm(cur, e);
}

int32_t set_h_linegap(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(cur, e, &v)) return rc;
    set_linegap = v;
    // The interface's stored value is written without any option, and the hook, where set, passes
    // the new gap on at once.
    set_ui_int_put("linegap", v);
    if (set_service_hooks.results_linegap) set_service_hooks.results_linegap(v);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_scrollbufsize(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(cur, e, &v)) return rc;
    set_scrollbufsize = v;
    // The text buffers take their size when they are made: the interface's
    // preference carries it to the next launch.
    pref_scrollbufsize = v;
    set_pref_put_int("global", "scrollbufsize", v);
    out_level_scope lv(OUT_TEXT);
    out_ovtx("({cmd:set scrollbufsize} will take effect the next time you launch Orvel)\n");
    return 0;
}

int32_t set_h_reventries(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (rc) return rc;
    if (v < e.lo || v > e.hi) {
        out_level_scope lv(OUT_ERROR);
        out_textf("-set reventries- must be between %d and %d\n", e.lo, e.hi);
        return 198;
    }
    uint8_t perm;
    if ((rc = set_parse_perm(cur, &perm))) return rc;
    set_reventries = v;
    // The limit is handed on when the hook is set, after the options have been accepted and the
    // variable holds the new value.
    if (set_service_hooks.review_max) set_service_hooks.review_max(v);
    record(e, perm, v);
    return 0;
}

int32_t set_h_maxdb(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    uint8_t perm;
    if (int32_t rc = parse_int_in_range(cur, e, &v, &perm)) return rc;
    // Open dialogs block the change. The test comes before the store, so the refusal with 110
    // leaves both the setting and the preference alone.
    if (set_service_hooks.dialogs_open && set_service_hooks.dialogs_open()) {
        error_line("all dialogs must be cleared before using -set maxdb-; type -discard-");
        return 110;
    }
    set_maxdb = v;
    record(e, perm, v);
    return 0;
}

int32_t set_h_graphics(tok_cursor* cur, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 1);
    if (rc) return rc;
    // The hook is called only when graphics goes from on to off; repeating "off" does not call it
    // again.
    if (set_graphics && !v && set_service_hooks.graph_close) set_service_hooks.graph_close();
    set_graphics = v;
    return 0;
}

int32_t set_h_textsize(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    // The 11 admits zero and negative numbers, so that they fail in the range check, which names
    // the limits, and not with a bare 198.
    int32_t rc = set_parse_int_flags(cur, &v, nullptr, 11);
    if (!rc) rc = set_check_range(e.name, v, e.lo, e.hi);
    if (rc) return rc;
    set_textsize = v;
    return 0;
}

int32_t set_h_trace(tok_cursor* cur, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 1);
    if (rc) return rc;
    set_trace = v;
    // The depth limit counts from the level at which trace was last set.
    const int32_t level = set_syntax_hooks.nesting ? set_syntax_hooks.nesting() : 0;
    // Moves the absolute limit so that the depth, limit minus base, stays the same. With base 2,
    // limit 5 and level 4 the limit becomes 7 and the depth stays 3. This must run before the base
    // is overwritten.
    set_trace_limit = set_trace_limit - set_trace_base + level;
    set_trace_base = level;
    return 0;
}

int32_t set_h_tracedepth(tok_cursor* cur, const set_entry&)
{
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (!rc) rc = parse_rest(cur, 0);
    if (rc) return rc;
    if (v < 1 || v > 32000) {
        error_line("-set tracedepth- must be between 1 and 32000");
        return 198;
    }
    // The limit is kept as an absolute nesting level: with a base of 4, a depth of 3 stores 7.
    set_trace_limit = set_trace_base + v;
    return 0;
}

int32_t set_h_type(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    const uint16_t code = set_syntax_hooks.storage_type ? set_syntax_hooks.storage_type(t) : plain_storage_type(t);
    if (!*t || !code) return err_found_where(t, 1, "'float' or 'double'", 0);
    // The typed name is copied for the message below, before set_parse_perm reads further tokens.
    const std::string name = t;
    uint8_t perm;
    int32_t rc = set_parse_perm(cur, &perm);
    if (rc) return rc;
    // From version 800 on only the codes of float and double pass. Under an older version any type
    // the lookup knows can become the default.
    if (set_version >= 800 && code != 65527 && code != 65526) {
        out_level_scope lv(OUT_ERROR);
        out_textf("-set type- may not be set to %s; float and double are allowed\n", name.c_str());
        return 198;
    }
    set_type = code;
    record(e, perm, code);
    return 0;
}

int32_t set_h_processors(tok_cursor* cur, const set_entry&)
{
    // The value is not looked at, so the refusal is the same for any number.
    skip_line(cur);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{bf:set processors} allowed only with {help orvel/quad:Orvel/Quad}.\n");
    return 198;
}

// Ends in an error on every path and changes no maxvar value. The obstacles are tested first, then
// the syntax, and a correct command is told the fixed limit.
int32_t set_h_maxvar(tok_cursor* cur, const set_entry&)
{
    if (set_data_hooks.has_data && set_data_hooks.has_data()) return err_rc(4);
    const set_service_hooks_t& s = set_service_hooks;
    if (s.matrices_exist && s.matrices_exist()) {
        error_line("no; Orvel matrices have not been cleared");
        error_line("(type -clear matrix- to clear Orvel matrices)");
        return 4;
    }
    if (s.trelm_running && s.trelm_running()) {
        error_line("no; Trelm is running");
        return 4;
    }
    if (s.trelm_clear && s.trelm_clear() != 0) {
        error_line("no; Trelm has not been cleared");
        error_line("(type -clear trelm- to clear Trelm)");
        return 4;
    }
    const char* t = next_value(cur);
    if (!*t) return err_rc(198);
    int32_t v;
    if (!is_int_text(t, &v)) return err_found_where(t, 1, "number", 0);
    int32_t rc = parse_no_options(cur);
    if (rc) return rc;
    char fixed[32];
    fmt_to_str_n(fixed, sizeof fixed, "%20.0gc", set_data_hooks.maxvar ? set_data_hooks.maxvar() : 120);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{bf:maxvar} not settable in this version of Orvel\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("{bf:maxvar} specifies the maximum number of variables\n");
    out_ovtx("allowed in your data; see help {help memory}.\n");
    out_ovtx("in this version of Orvel, {bf:maxvar} is fixed at\n");
    // The number was formatted 20 characters wide, so its padding is trimmed before it goes into
    // the paragraph.
    out_ovtx(str_trim(fixed));
    out_ovtx(".\n");
    out_ovtx("Versions of Orvel are available that allow up to\n");
    out_ovtx("32,767 variables.\n");
    out_ovtx("{p_end}\n");
    return 198;
}

int32_t set_h_obs(tok_cursor* cur, const set_entry&)
{
    const char* t = next_value(cur);
    if (!*t) return err_rc(198);
    int32_t count;
    if (!is_int_text(t, &count) || count == INT32_MIN || count > 2147483620) {
        out_level_scope lv(OUT_ERROR);
        out_textf("'%s' invalid\n", t);
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("It is not an integer or its\n");
        out_ovtx("value is too large.\n");
        out_ovtx("{p_end}\n");
        return 198;
    }
    int32_t rc = parse_rest(cur, 0);
    if (rc) return rc;
    const int64_t n = set_data_hooks.obs ? set_data_hooks.obs() : 0;
    const int64_t limit = set_data_hooks.obs_limit ? set_data_hooks.obs_limit() : 0;
    // The count can grow or stay but not shrink, and the upper bound comes from the data. Without
    // the obs_limit hook the limit is 0.
    if (count < n || count > limit) {
        if (set_syntax_hooks.check_obsno) return set_syntax_hooks.check_obsno(count, n, limit);
        return set_check_range("observation number", count, n, limit);
    }
    if (!set_data_hooks.obs_add) return err_rc(198);
    // The hook takes the number of observations to add, not the new total: going from 74 to 100
    // passes 26.
    if ((rc = set_data_hooks.obs_add(count - n))) return rc;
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

int32_t set_h_output(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    int32_t code;
    if (!*t) return err_required("proc, inform, or error");
    if (!match_word(e.words, t, &code)) return err_not_allowed(t);
    int32_t rc = parse_rest(cur, 0);
    if (rc) return rc;
    // Written last, so a misspelled word or extra text leaves the output threshold in force.
    out_threshold = static_cast<uint8_t>(code);
    return 0;
}

int32_t set_h_virtual(tok_cursor* cur, const set_entry&)
{
    uint8_t v;
    // The value is still parsed, so a wrong word gives the usual error; a correct one is then
    // dropped.
    int32_t rc = set_parse_onoff(cur, &v, 1);
    if (rc) return rc;
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{bf:set virtual} ignored\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Virtual no longer has meaning in this version of Orvel.\n");
    out_ovtx("{p_end}\n");
    return 0;
}

int32_t set_h_charset(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    // Without a value the word for the current charset is printed and the command succeeds.
    if (!*t) {
        plain_line(set_word_of(e.words, set_charset));
        return 0;
    }
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("charset %s invalid\n", t);
        return 198;
    }
    return finish_keyword(cur, e, code);
}

int32_t set_h_profiling(tok_cursor* cur, const set_entry&)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 1);
    if (rc) return rc;
    // The hook runs before the switch is turned on, and on every "on", even when profiling is on
    // already.
    if (v && set_service_hooks.profile_object) set_service_hooks.profile_object();
    set_profiling = v;
    return 0;
}

int32_t set_h_pollrate(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_int_flags(cur, &v, nullptr, 1);
    if (rc) return rc;
    if (strcmp(e.name, "polltime") == 0) {
        polltime = v;
    } else {
        poll_every_fast = v;
        // The slow interval is ten times the fast one, held at INT32_MAX where the product would
        // overflow: 214748364 gives 2147483640, and 214748365 gives INT32_MAX.
        poll_every_slow = v > INT32_MAX / 10 ? INT32_MAX : 10 * v;
    }
    return 0;
}

int32_t set_h_locwindowstr(tok_cursor* cur, const set_entry& e)
{
    std::string text;
    int32_t rc = read_path_token(cur, &text);
    if (rc) return rc;
    // As with the interface switches, e.value is the name of the interface's text and not a buffer
    // to write to.
    set_ui_text_put(static_cast<const char*>(e.value), text.c_str());
    return 0;
}

int32_t set_h_curscm(tok_cursor* cur, const set_entry&)
{
    const std::string t = tok_next(cur, tok_delims_word);
    if (t.size() > static_cast<size_t>(SET_SCHEME_SIZE - 1)) return err_rc(198);
    int32_t rc = parse_rest(cur, 0);
    if (rc) return rc;
    str_lcopy(set_curscm, t.c_str(), sizeof set_curscm);
    return 0;
}

// With one word, "?" or "list" shows the nonzero flags and "zap" clears all of them. With a flag
// number, "?" or "list" shows that flag and posts it as r(flag), while "on", "off" or 0 to 255
// sets it.
int32_t set_h_flag(tok_cursor* cur, const set_entry&)
{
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
        for (int i = 0; i < SET_DEBUG_FLAGS; ++i)
            if (set_debug_flags[i] && show(i)) return break_flag;
        return 0;
    }
    int32_t i;
    if (!is_int_text(first.c_str(), &i) || i < 0 || i >= SET_DEBUG_FLAGS) return err_rc(198);
    const std::string second = next_std(cur);
    if (*next_std(cur)) return err_rc(198);
    if (is_query(second.c_str())) {
        // Posting does not replace an earlier result of the same name, so r() is cleared first;
        // otherwise an old r(flag) could remain beside the new one.
        res_r_clear();
        res_r_post_scalar("flag", RES_ORDINARY, set_debug_flags[i]);
        show(i);
        return 0;
    }
    int32_t v;
    if (second == "on") v = 1;
    else if (second == "off") v = 0;
    else if (!is_int_text(second.c_str(), &v) || v < 0 || v > 255) return err_rc(198);
    set_debug_flags[i] = static_cast<uint8_t>(v);
    return 0;
}

int32_t set_h_tol(tok_cursor* cur, const set_entry&)
{
    // Only the first character of the word counts. At the end of the line it is the null
    // character, which fails the test below.
    const char which = *next_std(cur);
    if (which != '0' && which != '1' && which != '2' && which != 'r') return err_rc(198);
    const char* t = next_value(cur);
    double v;
    if (!*t || syn_str_to_num(t, &v, 0) != 0) return err_rc(198);
    if (*next_std(cur)) return err_rc(198);
    if (which == 'r') set_tol_r = static_cast<int32_t>(v);
    else set_tol[which - '0'] = v;
    return 0;
}

// ---- Settings handed to other subsystems ---------------------------------------------------------

int32_t set_h_scheme(tok_cursor* cur, const set_entry& e)
{
    const std::string name = next_std(cur);
    if (name.empty()) return err_rc(198);
    int32_t rc = check_name(name.c_str());
    if (rc) return rc;
    if (name.size() > static_cast<size_t>(SET_SCHEME_SIZE - 1)) return err_rc(198);
    // Existence is tested only when the hook is there; without it any valid name of fitting length
    // is taken as a scheme.
    if (set_service_hooks.scheme_exists && !set_service_hooks.scheme_exists(name.c_str())) {
        out_level_scope lv(OUT_ERROR);
        out_textf("scheme %s not found\n", name.c_str());
        return 111;
    }
    uint8_t perm;
    if ((rc = set_parse_perm(cur, &perm))) return rc;
    str_lcopy(set_scheme, name.c_str(), sizeof set_scheme);
    if (perm) record_text(e, set_scheme);
    return 0;
}

int32_t set_h_color(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    if (!*t) return err_rc(198);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("invalid %s value\n", e.name);
        out_textf("    %s may be -automatic-, -asis-, -gs1-, -gs2-, or -gs3-\n", e.name);
        return 198;
    }
    return finish_keyword(cur, e, code);
}

int32_t set_h_rng(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) return err_found_where(t, 1, e.expected, 0);
    int32_t rc = parse_rest(cur, 0);
    if (rc) return rc;
    // The generator is chosen for the session; no preference is recorded, and the parse above
    // refuses the permanently option.
    set_rng = code;
    return 0;
}

namespace {
// The generator a seed or state name addresses: its suffix, else the one in effect.
int generator_of(const char* name)
{
    // The row's name decides, not the typed text, which lets several rows share the seed and state
    // handlers.
    if (strstr(name, "_kiss32")) return 2;
    if (strstr(name, "_mt64")) return 3;
    return set_rng_current();
}
}  // namespace

int32_t set_h_rngstate(tok_cursor* cur, const set_entry& e)
{
    const std::string text = rest_trimmed(cur);
    // Without a generator service the text is dropped and the command succeeds.
    if (!set_service_hooks.rng_state) return 0;
    return set_service_hooks.rng_state(generator_of(e.name), text.c_str());
}

int32_t set_h_seed(tok_cursor* cur, const set_entry& e)
{
    const std::string text = rest_trimmed(cur);
    if (!set_service_hooks.rng_seed) return 0;
    return set_service_hooks.rng_seed(generator_of(e.name), text.c_str());
}

int32_t set_h_old_seed(tok_cursor* cur, const set_entry&)
{
    int32_t v;
    int32_t rc = set_parse_int_flags(cur, &v, nullptr, 11);
    if (rc) return rc;
    // The stored seed is positive and odd. 0 becomes 1001, and -8 becomes 8 and then 9. INT32_MIN
    // has no positive counterpart in 32 bits, so INT32_MAX takes its place.
    if (v == 0) v = 1001;
    else if (v < 0) v = v == INT32_MIN ? INT32_MAX : -v;
    set_old_seed = v | 1;
    return 0;
}

int32_t set_h_sortseed(tok_cursor* cur, const set_entry&)
{
    const std::string seed = next_value(cur);
    // The seed stays text, at most 255 bytes long, and nothing may follow it. The copy is needed
    // because another token is read in the same test.
    if (seed.empty() || seed.size() >= 256 || *next_std(cur)) return err_rc(198);
    return set_syntax_hooks.sortseed_set ? set_syntax_hooks.sortseed_set(seed.c_str()) : 0;
}

namespace {
// The locale value of locale_ui and locale_functions: one token, its
// leading quote skipped; a comma means empty. 198 past 199 characters.
int32_t read_locale(tok_cursor* cur, std::string* out)
{
    const char* t = next_value(cur);
    if (strcmp(t, ",") == 0) {
        // The comma is given back for the option reader. The empty locale that results is later
        // refused by both callers, since its language part has no length.
        tok_unget(cur);
        t = "";
    }
    if (*t == '"') ++t;
    if (strlen(t) > static_cast<size_t>(SET_LOCALE_SIZE - 1)) return err_rc(198);
    *out = t;
    return 0;
}

int32_t invalid_locale(const std::string& locale)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("invalid locale {bf:");
    out_text_keepclass(locale.c_str());
    out_ovtx("}\n");
    return 198;
}

bool language_ok(const std::string& locale)
{
    // "en_US" has a language part of 2 bytes and passes, "_US" has one of 0 and fails.
    const size_t n = language_length(locale.c_str());
    return n >= 1 && n <= 79;
}
}  // namespace

int32_t set_h_locale_ui(tok_cursor* cur, const set_entry& e)
{
    std::string value;
    int32_t rc = read_locale(cur, &value);
    if (rc) return rc;
    // Remembered here because value is replaced by the actual locale on the next line, while the
    // recorded preference still depends on the word typed.
    const bool is_default = value == "default";
    if (is_default) value = set_locale_default();
    if ((rc = parse_rest(cur, 1))) return rc;
    // The default is 1, unlike in set_parse_perm: the preference is recorded unless the option is
    // negated.
    const int perm = opt_onoff("permanently", 4, 1) == 1;
    if ((rc = opts_leftover())) return rc;
    if (!language_ok(value)) return invalid_locale(value);
    str_lcopy(set_locale_ui, value.c_str(), sizeof set_locale_ui);
    if (set_service_hooks.locale_ui_set) set_service_hooks.locale_ui_set(set_locale_ui);
    if (perm) {
        // The word "default" is recorded as an empty text and not as the locale it stands for at
        // the moment.
        set_pref_put_str(set_pref_group_of(e), key_of(e), is_default ? "" : value.c_str());
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("({cmd:%s} preference recorded; restart required to take effect)\n", e.name);
    }
    return 0;
}

int32_t set_h_locale_functions(tok_cursor* cur, const set_entry& e)
{
    std::string value;
    int32_t rc = read_locale(cur, &value);
    if (rc) return rc;
    uint8_t perm;
    if ((rc = set_parse_perm(cur, &perm))) return rc;
    // Only the letters A to Z are lowered, so "en_US" becomes "en_us". It happens before the
    // comparison, so "Default" is recognized as well.
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool is_default = value == "default";
    if (is_default) value = set_locale_default();
    else if (!language_ok(value)) return invalid_locale(value);
    // The service must accept the locale before it is stored, so a failure leaves both the setting
    // and the preference as they were.
    if (set_service_hooks.locale_functions_set && set_service_hooks.locale_functions_set(value.c_str()) != 0) {
        error_line("failed to update the function locale setting");
        return 198;
    }
    str_lcopy(set_locale_functions, value.c_str(), sizeof set_locale_functions);
    if (perm) {
        set_pref_put_str(set_pref_group_of(e), key_of(e), is_default ? "" : value.c_str());
        set_msg_recorded(e.name);
    }
    return 0;
}

int32_t set_h_java_heapinit(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (!rc) rc = parse_rest(cur, 0);
    if (rc) return rc;
    // Zero is accepted whatever the maximum is; other values are compared with the maximum now in
    // force.
    if (v != 0 && v > set_java_heapmax) {
        error_line("java_heapinit must be less than java_heapmax");
        return 198;
    }
    set_java_heapinit = v;
    record(e, 1, v);
    return 0;
}

int32_t set_h_java_heapmax(tok_cursor* cur, const set_entry& e)
{
    const char* t = next_value(cur);
    // Without a value the default from the service hooks is restored and written to the
    // preferences as a number.
    if (!*t) {
        set_java_heapmax = set_service_hooks.java_heap_default;
        set_pref_put_int(set_pref_group_of(e), key_of(e), set_java_heapmax);
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("({cmd:%s} preference reset to default; restart required to take effect)\n", e.name);
        return 0;
    }
    int32_t v;
    if (!is_int_text(t, &v)) return err_found_where(t, 0, "number", 0);
    int32_t rc = parse_rest(cur, 0);
    if (rc) return rc;
    if (v < set_service_hooks.java_heap_min) {
        out_level_scope lv(OUT_ERROR);
        out_textf("%s must be greater than %d\n", e.name, set_service_hooks.java_heap_min);
        return 198;
    }
    set_java_heapmax = v;
    set_pref_put_int(set_pref_group_of(e), key_of(e), v);
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("({cmd:%s} preference recorded; restart required to take effect)\n", e.name);
    return 0;
}

int32_t set_h_java_vmpath(tok_cursor* cur, const set_entry& e)
{
    std::string path;
    int32_t rc = read_path_token(cur, &path);
    if (!rc) rc = parse_rest(cur, 0);
    if (rc) return rc;
    // An empty path clears the setting and its stored text, without a message.
    if (path.empty()) {
        set_java_vmpath[0] = 0;
        set_pref_put_str(set_pref_group_of(e), key_of(e), "");
        return 0;
    }
    struct stat st {};
    // The test is for existence alone: a file and a folder both pass, and a name that cannot be
    // examined gives 601.
    if (stat(path.c_str(), &st) != 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("\n");
        out_text(path.c_str());
        out_text(" is not a valid path.\n");
        return 601;
    }
    str_lcopy(set_java_vmpath, path.c_str(), sizeof set_java_vmpath);
    set_pref_put_str(set_pref_group_of(e), key_of(e), set_java_vmpath);
    set_msg_recorded(e.name);
    return 0;
}

namespace {
// The operating system's proxy, as the environment gives it
// (http_proxy=http://host:port/).
bool system_proxy(std::string* host, int32_t* port)
{
    const char* env = getenv("http_proxy");
    // The lower-case variable has priority; the upper-case one is read when the first is missing
    // or empty.
    if (!env || !*env) env = getenv("HTTP_PROXY");
    if (!env || !*env) return false;
    std::string text = env;
    const size_t scheme = text.find("://");
    if (scheme != std::string::npos) text.erase(0, scheme + 3);
    // The pieces are cut in a fixed order. The scheme goes first because its slashes would end the
    // host, and the login goes before the port search because it may hold a colon. From
    // "u:p@box:8080/x" remain the host box and the port 8080.
    const size_t at = text.rfind('@');
    if (at != std::string::npos) text.erase(0, at + 1);
    const size_t slash = text.find('/');
    if (slash != std::string::npos) text.erase(slash);
    const size_t colon = text.rfind(':');
    int32_t p = 80;
    if (colon != std::string::npos) {
        // A malformed port rejects the whole proxy. Without any port the 80 set above is kept.
        if (syn_str_to_int(text.c_str() + colon + 1, &p) != 0 || p < 1 || p > 65535) return false;
        text.erase(colon);
    }
    if (text.empty() || text.size() >= static_cast<size_t>(SET_PATH_SIZE)) return false;
    *host = text;
    *port = p;
    return true;
}

// Writes the present content of the row's variable to the preferences, so the variable must be
// updated before the call. Rows that are neither a switch nor an integer are treated as text.
void store_internet(const set_entry& e)
{
    const char* group = set_pref_group_of(e);
    switch (e.val) {
    case SET_VAL_SWITCH: set_pref_put_int(group, key_of(e), switch_of(e)); break;
    case SET_VAL_INT: set_pref_put_int(group, key_of(e), int_of(e)); break;
    default: {
        const char* text = static_cast<const char*>(e.value);
        if (e.flags & SET_F_SECRET) {
            char scrambled[PREF_SCRAMBLED_SIZE];
            // When scrambling fails the key is removed, so neither the plain text nor an outdated
            // value stays in the preferences.
            if (pref_scramble(scrambled, text) == 0) set_pref_put_str(group, key_of(e), scrambled);
            else set_pref_remove(group, key_of(e));
        } else {
            set_pref_put_str(group, key_of(e), text);
        }
    }
    }
}
}  // namespace

int32_t set_h_httpproxy(tok_cursor* cur, const set_entry& e)
{
    uint8_t v;
    int32_t rc = set_parse_onoff(cur, &v, 0);
    if (rc) return rc;
    if (v) {
        if ((rc = parse_rest(cur, 1))) return rc;
        // With no host known, init is on by default and the system's proxy is looked up; with a
        // host, the lookup has to be asked for by name.
        const int init = opt_onoff("init", 4, set_httpproxyhost[0] ? 0 : 1) == 1;
        if ((rc = opts_leftover())) return rc;
        std::string host;
        int32_t port;
        // When no system proxy is found the host and port stay as they are, and the proxy is still
        // switched on below.
        if (init && system_proxy(&host, &port)) {
            str_lcopy(set_httpproxyhost, host.c_str(), sizeof set_httpproxyhost);
            set_httpproxyport = port;
            store_internet(*set_find("httpproxyhost"));
            store_internet(*set_find("httpproxyport"));
            plain_line("(httpproxyhost and port obtained from operating system)");
        }
    } else {
        skip_line(cur);
    }
    set_httpproxy = v;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_http_text(tok_cursor* cur, const set_entry& e)
{
    std::string text;
    int32_t rc = read_path_token(cur, &text);
    if (!rc) rc = parse_rest(cur, 0);
    if (rc) return rc;
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    // Comes after the copy because store_internet reads the text from the row's variable.
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_http_switch(tok_cursor* cur, const set_entry& e)
{
    if (int32_t rc = set_h_switch(cur, e)) return rc;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_httpproxyport(tok_cursor* cur, const set_entry& e)
{
    int32_t v;
    if (int32_t rc = parse_int_in_range(cur, e, &v)) return rc;
    set_httpproxyport = v;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

// Takes one quoted list, in plain or compound quotes, with nothing after it. An empty or blank
// list brings back the default libraries, and set_trelmlibs_default tells the two states apart.
int32_t set_h_trelmlibs(tok_cursor* cur, const set_entry&)
{
    const char* p = tok_skip_blanks(cur);
    const char *start, *end;
    int open = 0;
    if (p[0] == '"') {
        start = p + 1;
        end = tok_quote_end(p, &open);
        // The end is moved back over the closing quote, one character here and two for the
        // compound form, so that start to end covers the text alone.
        if (!open) --end;
    } else if (p[0] == '`' && p[1] == '"') {
        start = p + 2;
        end = tok_compound_end(p, &open);
        if (!open) end -= 2;
    } else {
        return err_rc(198);
    }
    if (open) return err_rc(198);
    // Steps over the closing quote again, so the check below sees what follows the quoted text.
    const char* after = end + (p[0] == '"' ? 1 : 2);
    cur->pos = after;
    if (*tok_skip_blanks(cur)) return err_rc(198);
    std::string list(start, end);
    const size_t first = list.find_first_not_of(' ');
    list = first == std::string::npos ? "" : list.substr(first, list.find_last_not_of(' ') - first + 1);
    if (list.size() >= static_cast<size_t>(SET_TRELMLIBS_SIZE)) return err_rc(198);
    if (list.empty()) {
        set_trelmlibs[0] = 0;
        set_trelmlibs_default = 1;
        if (set_service_hooks.trelm_libs_refresh) set_service_hooks.trelm_libs_refresh(1);
        return 0;
    }
    if (set_service_hooks.trelm_libs_refresh) set_service_hooks.trelm_libs_refresh(0);
    str_lcopy(set_trelmlibs, list.c_str(), sizeof set_trelmlibs);
    set_trelmlibs_default = 0;
    return 0;
}

int32_t set_h_margins(tok_cursor* cur, const set_entry& e)
{
    // The text is copied first because the stripe parser hands back a pointer into it; it must
    // live until rest has been examined.
    const std::string text = tok_skip_blanks(cur);
    skip_line(cur);
    if (text.empty()) return err_found_where(nullptr, 0, strcmp(e.name, "marginsrevars") == 0 ? "revar name" : "mvar name", 0);
    char element[151];
    const char* rest = nullptr;
    if (set_syntax_hooks.stripe_element) {
        int32_t rc = set_syntax_hooks.stripe_element(text.c_str(), element, &rest);
        if (rc) return rc;
    } else {
        // Without the stripe parser an element is one name.
        const size_t n = strcspn(text.c_str(), " ");
        const std::string word = text.substr(0, n);
        if (word.find('#') != std::string::npos) {
            error_line("interactions not allowed");
            return 198;
        }
        if (word.compare(0, 2, "e.") == 0) {
            error_line("e. operator not allowed");
            return 198;
        }
        if (int32_t rc = check_name(word.c_str())) return rc;
        str_lcopy(element, word.c_str(), sizeof element);
        rest = text.c_str() + n;
    }
    while (rest && *rest == ' ') ++rest;
    // One command adds one element, so a second word after it is an error and nothing is appended.
    if (rest && *rest) return err_rc(198);
    return list_append(static_cast<char**>(e.value), element);
}

int32_t set_h_prefix(tok_cursor* cur, const set_entry& e)
{
    const std::string name = rest_trimmed(cur);
    if (name.empty()) return err_found_where(nullptr, 0, "prefix name", 0);
    if (name.size() > 128) {
        error_line("invalid prefix name");
        return 198;
    }
    int32_t rc = check_name(name.c_str());
    if (rc) return rc;
    // Each command appends one name to the row's list, which lives on the heap and is owned
    // through the pointer that e.value addresses.
    return list_append(static_cast<char**>(e.value), name.c_str());
}

int32_t set_h_old_prefix(tok_cursor* cur, const set_entry&)
{
    char word[SET_PATH_SIZE];
    int32_t rc = tok_get_word(cur, word);
    // A failure with an empty word just means that no prefix was given, and the old prefix is then
    // cleared; a failure with text in the word is passed on.
    if (rc && word[0]) return err_rc(rc);
    if ((rc = parse_rest(cur, 0))) return rc;
    str_lcopy(set_old_prefix, word, sizeof set_old_prefix);
    return 0;
}

int32_t set_h_tracehilite(tok_cursor* cur, const set_entry&)
{
    std::string pattern;
    int32_t rc = read_path_token(cur, &pattern);
    if (!rc) rc = parse_rest(cur, 1);
    if (rc) return rc;
    const int word = opt_onoff("word", 4, 0) == 1;
    if ((rc = opts_leftover())) return rc;
    // Pattern and word switch are stored together after all options have been accepted, so an
    // error cannot leave a new pattern with the old switch.
    str_lcopy(set_tracehilite, pattern.c_str(), sizeof set_tracehilite);
    set_tracehilite_word = static_cast<uint8_t>(word);
    return 0;
}
