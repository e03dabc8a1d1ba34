/*
 * Turns the text of the macro commands into calls on the macro store. Tokens are read from a
 * cursor, the name is checked and brought into its stored form ("_" in front for a local), the
 * value is built in a scratch line, and the result is stored or handed to a callback. The
 * assignment commands share local_line, which a kind argument steers. The kept functions are a
 * short cut for repeated numeric assignments: they reuse an expression compiled earlier and return
 * false when the line has to take the ordinary route. Because the store tells locals from globals
 * by the first character alone, names are checked before anything is stored under them.
 */
#include "interp/macro/macro_cmds.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr int NAME_BUF = OBJ_NAME_MAX + 2;

bool is_word(const char* t, char c) { return t[0] == c && t[1] == 0; }

// "_" + name into dst, checked as a name (a local may start with a digit).
int32_t local_name(const char* name, char* dst)
{
    const size_t n = strlen(name);
    // A name of exactly OBJ_NAME_MAX bytes is refused here although plain_name takes it, because
    // the "_" put in front uses up one byte of the stored name.
    if (n >= static_cast<size_t>(OBJ_NAME_MAX)) return syn_report_bad_name(name);
    dst[0] = '_';
    memcpy(dst + 1, name, n + 1);
    return syn_check_name(dst, 1);
}

// The name as written, checked.
int32_t plain_name(const char* name, char* dst)
{
    if (strlen(name) > static_cast<size_t>(OBJ_NAME_MAX)) return syn_report_bad_name(name);
    strcpy(dst, name);
    return syn_check_name(dst, 1);
}

// Stores (or, for "", drops) the macro of a local_line kind.
int32_t store_kind(int kind, const char* name, const char* value)
{
    // Kinds other than MAC_CMD_CALLER are told apart only by the name itself: mac_set makes "_x" a
    // local of the current level and "x" a global.
    if (kind == MAC_CMD_CALLER) return mac_set_caller(name, value);
    return mac_set(name, value);
}

// name = exp [in range]: the value of the expression at the range's first
// observation, into dst (macrolen bytes).
int32_t expression_value(tok_cursor* cur, syn_block* block, char* dst)
{
    syn_block& b = *block;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .exp_type = 3,
    };
    // A loop's plain arithmetic (local i = 5 + 1) skips the parser when its
    // compiled form is kept; anything else is parsed in full, the "=" that
    // has been read included.
    syn_cmd_spec_apply(&b, line_spec);
    const char* rest = tok_rest(cur);
    // The end pointer passed is the end of the whole line, so the kept form has to cover all the
    // text after the "=".
    if (!syn_parse_kept(cur, &b, false, rest + strlen(rest))) {
        tok_unget(cur);
        if (int32_t rc = syn_parse(cur, &b)) return rc;
    }
    // Without an in range in_first is not positive, and the expression is evaluated at observation
    // 1.
    const int64_t obs = b.in_first > 0 ? b.in_first : 1;
    if (b.wepgm->result_kind == EXPR_STRING) {
        strl_gso* v = nullptr;
        // The object handed back in v has to be released on both outcomes, so the release stands
        // before the status is looked at. The text is copied out first, cut to what macrolen bytes
        // hold.
        int32_t rc = expr_eval_strobj(&b, b.wepgm, obs, &v);
        if (!rc) strl_gso_cstr(dst, v, macrolen);
        if (v) strl_gso_release(v);
        // A failed string evaluation gives the string store's status (1:
        // memory, or a result longer than any string), unless Break stopped it.
        if (rc) return break_flag ? 1 : err_dsa_rc(rc);
        return 0;
    }
    if (b.wepgm->result_kind != EXPR_NUMERIC) return err_rc(109);
    const double x = expr_eval_num(&b, b.wepgm, obs);
    // Callers running under an old version setting get the shorter format, so the same expression
    // can leave fewer digits in the macro there.
    mac_number_text(dst, x, set_version <= 219 ? "%10.0g" : "%18.0g");
    return 0;
}

// The text after the name: blanks trimmed, one pair of outer quotes
// (simple or compound) removed. 0 or 198.
int32_t text_value(const char* rest, char* dst)
{
    const char* s = str_skip_blanks(rest);
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    // Compound quotes are tested before simple ones and take two bytes at each end: `"a b"' has 7
    // bytes, and 3 remain. The minimum of 4 keeps the opening and closing marks from sharing the
    // one quote in `"', which gives 198.
    if (n >= 2 && s[0] == '`' && s[1] == '"') {
        if (n < 4 || s[n - 2] != '"' || s[n - 1] != '\'') return err_rc(198);
        s += 2;
        n -= 4;
    } else if (n >= 1 && s[0] == '"') {
        // A lone quote is refused, since it would count as both ends. Only the first and last
        // bytes are looked at, so "a" "b" becomes a" "b with the inner quotes kept.
        if (n < 2 || s[n - 1] != '"') return err_rc(198);
        s += 1;
        n -= 2;
    }
    // Longer text is cut without an error so that it and its NUL fit the macrolen bytes of dst.
    if (n >= static_cast<size_t>(macrolen)) n = static_cast<size_t>(macrolen - 2);
    memcpy(dst, s, n);
    dst[n] = 0;
    return 0;
}

}  // namespace

namespace {

// name [= exp | : function | text]; ++name and --name for locals. For
// MAC_CMD_RESULT the value goes to post with the category instead.
int32_t local_line(tok_cursor& cur, syn_block* b, int kind, mac_result_post post = nullptr, int16_t category = -1)
{
    const char* t = tok_next(&cur, tok_delims_std);
    char sign = 0;
    // The tokenizer gives the two signs of ++i as separate tokens, so the second must repeat the
    // first; +-i gives 198.
    if (is_word(t, '+') || is_word(t, '-')) {
        sign = t[0];
        if (!is_word(tok_next(&cur, tok_delims_std), sign)) return err_rc(198);
        t = tok_next(&cur, tok_delims_std);
    }
    if (!*t) return err_rc(198);

    char name[NAME_BUF];
    int32_t rc;
    if (kind == MAC_CMD_LOCAL || kind == MAC_CMD_CALLER) {
        rc = local_name(t, name);
    } else if (kind == MAC_CMD_GLOBAL && t[0] == '_') {
        rc = syn_report_bad_name(t);
    } else {
        rc = plain_name(t, name);
    }
    if (rc) return rc;

    if (sign) {
        // Stepping is for MAC_CMD_LOCAL only, and nothing may follow the name. It returns before a
        // scratch line is taken, as no value text is needed.
        if (kind != MAC_CMD_LOCAL || *tok_next(&cur, tok_delims_std)) return err_rc(198);
        return mac_incr(name, sign, nullptr, 0);
    }

    const mac_scratch_scope scratch;
    char* value = mac_scratch_line();
    if (!value) return 9710;
    value[0] = 0;

    tok_state after_name;
    // The position right after the name is remembered because the next token is read only to see
    // which form the line has. For plain text the cursor goes back here, so that in "local a x y"
    // the value is "x y" and not just what follows x.
    tok_state_save(&cur, &after_name);
    const char* next = tok_next(&cur, tok_delims_std);
    if (kind == MAC_CMD_RESULT) {
        if (!*next) return post(name, "", category);
    } else if (!*next) {
        // A bare name is the same as an empty value, so the macro is deleted.
        return store_kind(kind, name, "");
    }
    if (is_word(next, ':')) {
        rc = mac_ext_function(&cur, value);
    } else if (is_word(next, '=')) {
        rc = expression_value(&cur, b, value);
    } else {
        tok_state_restore(&cur, &after_name);
        rc = text_value(tok_rest(&cur), value);
    }
    if (rc) return rc;
    // value lies in the scratch pool and is given up when this function returns, so the callback
    // can use the pointer only during the call.
    if (kind == MAC_CMD_RESULT) return post(name, value, category);
    return store_kind(kind, name, value);
}

// ---- macro ---------------------------------------------------------------------

bool is_system_global(const char* name)
{
    // The globals that "macro drop S_*" leaves alone.
    static const char* const kept[] = {"S_ADO", "S_FLAVOR", "S_OS",    "S_OSDTL",  "S_MACH",    "S_level",
                                       "S_MODE", "S_QRB",   "S_SHELL", "S_XSHELL", "S_XSHELL2", "S_CONSOLE"};
    for (const char* k : kept)
        if (strcmp(name, k) == 0) return true;
    return false;
}

// Drops every macro (globals, then the current level's locals) that the
// test selects.
template <typename Test>
void drop_where(Test keep_or_drop)
{
    // The test returns true for a macro to be dropped. The successor is fetched before the current
    // object is freed, because mac_next needs a live payload to go on from; its name is carried
    // over in next_name for the next pass.
    char name[NAME_BUF];
    const char* p = mac_next(nullptr, name);
    while (p) {
        char next_name[NAME_BUF];
        const char* next = mac_next(p, next_name);
        if (keep_or_drop(name, obj_kind_of(p) == OBJ_GLOBAL_MACRO)) obj_free(const_cast<char*>(p));
        p = next;
        memcpy(name, next_name, sizeof name);
    }
}

// Works in two passes over the same words: the first checks the names, the second drops. A bad
// name anywhere in the list thus ends the command before any macro has gone.
int32_t macro_drop(tok_cursor& cur)
{
    tok_state start;
    tok_state_save(&cur, &start);
    int count = 0;
    for (;;) {
        const char* t = tok_next(&cur, " ");
        if (!*t) break;
        ++count;
        char name[TOK_MAX + 1];
        strcpy(name, t);
        const size_t n = strlen(name);
        // The star is a pattern mark and not part of the name, so it is taken off the copy before
        // the check.
        if (n > 0 && name[n - 1] == '*') name[n - 1] = 0;
        if (int32_t rc = syn_check_name(name, 1)) return rc;
    }
    if (count == 0) return err_rc(198);

    tok_state_restore(&cur, &start);
    for (;;) {
        const char* t = tok_next(&cur, " ");
        if (!*t) break;
        const size_t n = strlen(t);
        // _all spares the globals that begin with "S_"; locals of the current level all go, since
        // the exemption asks for a global.
        if (strcmp(t, "_all") == 0) {
            drop_where([](const char* name, bool global) { return !(global && strncmp(name, "S_", 2) == 0); });
        } else if (t[n - 1] == '*') {
            char prefix[TOK_MAX + 1];
            memcpy(prefix, t, n - 1);
            prefix[n - 1] = 0;
            // The exemption applies to the word S_* exactly. A narrower pattern such as S_O* drops
            // whatever begins with its prefix, the listed system globals included.
            const bool system_kept = strcmp(t, "S_*") == 0;
            drop_where([&](const char* name, bool global) {
                if (strncmp(name, prefix, n - 1) != 0) return false;
                return !(system_kept && global && is_system_global(name));
            });
        } else {
            mac_drop(t);
        }
    }
    return break_flag;
}

// Moves the positional locals _1, _2, ... down by one for each step; a count of 0 changes nothing.
// With _1=a, _2=b, _3=c one step leaves _1=b, _2=c and no _3. The local _0 is not touched.
int32_t macro_shift(tok_cursor& cur)
{
    int32_t steps = 1;
    const char* t = tok_next(&cur, tok_delims_std);
    if (*t) {
        if (syn_str_to_int(t, &steps) != 0 || steps < 0) return err_rc(198);
        if (*tok_next(&cur, tok_delims_std)) return err_rc(198);
    }
    const int32_t kind = OBJ_LOCAL_MACRO_BASE + mac_level;
    char name[32];
    for (int32_t s = 0; s < steps; ++s) {
        util_poll_events();
        // Break is looked at between steps, so a stop leaves the positions shifted a whole number
        // of times.
        if (break_flag) return break_flag;
        mac_drop("_1");
        // Going upward keeps the target name free: _1 has just been dropped, and each rename
        // vacates the name the next one needs. Objects are renamed, so no value is copied. The
        // first missing position ends the step, and anything beyond a gap stays where it is.
        for (int k = 2;; ++k) {
            snprintf(name, sizeof name, "_%d", k);
            void* p = obj_find_plain(name, kind);
            if (!p) break;
            snprintf(name, sizeof name, "_%d", k - 1);
            obj_rename(p, name);
        }
    }
    return 0;
}

// One macro, its value starting in column 17.
int32_t list_entry(const char* name, const char* value)
{
    out_ovtx("{p 0 16}{txt}");
    out_ovtx(name);
    const int width = u8_display_width(name, static_cast<long>(strlen(name)));
    // The colon takes one column and the padding fills up to 16: a name of width 12 gets 3 blanks,
    // and 12 + 1 + 3 = 16. From width 15 on no blank would be left, so the value starts on a new
    // line. The width is counted in display columns, not bytes.
    if (width < 15) out_ovtxf(":{space %d}", 15 - width);
    else out_ovtx(":{break}");
    out_ovtx("{res}");
    out_ovtx(value);
    out_newline();
    out_ovtx("{p_end}");
    return out_newline();
}

}  // namespace

int32_t mac_list_one(const char* name)
{
    // An undefined name is listed with an empty value; macro_list keeps such names out by checking
    // them beforehand.
    const char* v = mac_find(name);
    return list_entry(name, v ? v : "");
}

namespace {
// macro list [names | _all] (also macro dir).
int32_t macro_list(tok_cursor& cur)
{
    tok_state start;
    tok_state_save(&cur, &start);
    const char* t = tok_next(&cur, " ");
    const bool all = !*t || strcmp(t, "_all") == 0;
    if (all) {
        if (*t && *tok_next(&cur, " ")) return err_rc(198);
        out_level_scope level(OUT_RESULT);
        char name[NAME_BUF];
        // A macro's payload is its text, so p serves both as the place in the walk and as the
        // value printed.
        for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name))
            if (int32_t rc = list_entry(name, p)) return rc;
        return 0;
    }
    tok_state_restore(&cur, &start);
    for (;;) {
        t = tok_next(&cur, " ");
        if (!*t) break;
        if (int32_t rc = syn_check_name(t, 1)) return rc;
        if (!mac_find(t)) return err_macro_not_found(t);
    }
    tok_state_restore(&cur, &start);
    out_level_scope level(OUT_RESULT);
    for (;;) {
        t = tok_next(&cur, " ");
        if (!*t) break;
        if (int32_t rc = mac_list_one(t)) return rc;
    }
    return 0;
}
}  // namespace

int32_t cmd_local(cmd_ctx& ctx) { return local_line(ctx.cur, &ctx.syn, MAC_CMD_LOCAL); }

namespace {
// Holds the same settings as the spec in expression_value, so a line taken by the short cut is
// held to the same rules as one parsed in full. Change the two together.
constexpr syn_cmd_spec kept_line_spec{
    .range = SYN_OPTIONAL,
    .cond = SYN_REFUSED,
    .varlist = SYN_REFUSED,
    .exp = SYN_REQUIRED,
    .exp_type = 3,
};

// Evaluates the program that the caller's kept parse has left in cmd_dispatch_block and stores the
// number. With a memo the store can skip the name lookup; without one the macro is set by name.
int32_t store_kept(const char* name, mac_kept* kept)
{
    syn_block& b = cmd_dispatch_block;
    const int64_t obs = b.in_first > 0 ? b.in_first : 1;
    char value[48];
    const double x = expr_eval_num(&b, b.wepgm, obs);
    if (kept) return mac_set_text_kept(kept, name, value, static_cast<int64_t>(mac_number_text_len(value, x)));
    mac_number_text(value, x, "%18.0g");
    return mac_set(name, value);
}
}  // namespace

// False means that nothing was stored and the caller has to run the line the ordinary way; true
// means that the assignment was attempted, with its status in *rc. name is the stored form, so a
// local comes with its "_". The shared dispatch block is overwritten in either case.
bool mac_local_kept(const char* name, const char* text, const char* end, int32_t* rc, expr_kept_find* found,
                    mac_kept* kept)
{
    syn_block& b = cmd_dispatch_block;
    syn_cmd_spec_apply(&b, kept_line_spec);
    // A cursor's token buffer is large: one is kept rather than cleared
    // for every line.
    static tok_cursor cur;
    // The cursor is shared by all calls, so it is set up anew for each line and nothing may rely
    // on its state from an earlier one.
    tok_init(&cur, text);
    if (!syn_parse_kept(&cur, &b, false, end, found) || b.wepgm->result_kind != EXPR_NUMERIC) return false;
    *rc = store_kept(name, kept);
    return true;
}

// Tells whether a kept expression may be used under the present state. The spec is applied again
// first, because other commands use the same block and the type is compared with the one the spec
// asks for.
bool mac_local_kept_allowed(const expr_kept_find& found)
{
    syn_block& b = cmd_dispatch_block;
    syn_cmd_spec_apply(&b, kept_line_spec);
    return syn_kept_allowed(&b, false) && found.type == b.exp_type;
}

// Like mac_local_kept, but runs a program the caller owns, with no line text read. The refusals
// come before the store, so on false the macro still has its old value and *rc is not set.
bool mac_local_kept_owned(const char* name, const expr_kept_find& found, const double* values, expr_prog* prog,
                          uint64_t* filled, mac_kept* kept, int32_t* rc)
{
    if (!mac_local_kept_allowed(found)) return false;
    if (!expr_reuse_kept_owned(found, values, prog, filled) || prog->result_kind != EXPR_NUMERIC) return false;
    // The first observation, over the whole dataset, as the kept parse sets it.
    char value[48];
    const size_t n = mac_number_text_len(value, expr_eval_num(nullptr, prog, 1));
    *rc = mac_set_text_kept(kept, name, value, static_cast<int64_t>(n));
    return true;
}

int32_t cmd_global(cmd_ctx& ctx) { return local_line(ctx.cur, &ctx.syn, MAC_CMD_GLOBAL); }
// The value is worked out in the current level, and only the store goes to the caller's.
int32_t cmd_c_local(cmd_ctx& ctx) { return local_line(ctx.cur, &ctx.syn, MAC_CMD_CALLER); }
int32_t mac_local_result(tok_cursor& cur, syn_block* b, mac_result_post post, int16_t category)
{
    return local_line(cur, b, MAC_CMD_RESULT, post, category);
}

int32_t cmd_macro(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    const char* w = tok_next(&cur, tok_delims_std);
    // The number is the shortest abbreviation accepted: "de" and "di" part define from dir, while
    // drop must be written out. A plain "d" fits none of them and gives 198.
    if (tok_abbrev_match(w, "define", 2)) return local_line(cur, &ctx.syn, MAC_CMD_DEFINE);
    if (tok_abbrev_match(w, "dir", 2)) return macro_list(cur);
    if (tok_abbrev_match(w, "drop", 4)) return macro_drop(cur);
    if (tok_abbrev_match(w, "list", 1)) return macro_list(cur);
    if (tok_abbrev_match(w, "shift", 1)) return macro_shift(cur);
    return err_rc(198);
}

// ---- tempvar, tempname, tempfile, args ------------------------------------------------

int32_t cmd_tempvar(cmd_ctx& ctx, int names)
{
    for (;;) {
        const char* t = tok_next(&ctx.cur, " ");
        if (!*t) break;
        char name[NAME_BUF];
        if (int32_t rc = local_name(t, name)) return rc;
        char value[4400];
        if (names) util_tempname_new(value);
        else util_tmpfile_new(value);
        if (mac_set(name, value)) return 950;
    }
    util_poll_events();
    return break_flag;
}

int32_t cmd_args(cmd_ctx& ctx)
{
    const mac_scratch_scope scratch;
    char* value = mac_scratch_line();
    if (!value) return 9710;
    // The i-th word receives the positional local _i. When there are fewer positions than words,
    // mac_get_n gives "" and mac_set then deletes the local, so no stale value survives.
    for (int i = 1;; ++i) {
        const char* t = tok_next(&ctx.cur, " ");
        if (!*t) break;
        char name[NAME_BUF];
        if (int32_t rc = local_name(t, name)) return rc;
        char position[24];
        snprintf(position, sizeof position, "_%d", i);
        // Positions are read as the loop reaches them, after the earlier words were set. As a name
        // may be a digit, "args 2 1" first overwrites _2 with _1 and then reads that new _2.
        mac_get_n(position, value, macrolen);
        if (int32_t rc = mac_set(name, value)) return rc;
    }
    return break_flag;
}

// ---- gettoken ----------------------------------------------------------------------------

namespace {

// [(local)|(global)] name: the stored name into dst (129 bytes); 0 or 198.
int32_t gettoken_name(tok_cursor& cur, char* dst)
{
    const char* t = tok_next(&cur, tok_delims_std);
    bool global = false;
    if (is_word(t, '(')) {
        t = tok_next(&cur, tok_delims_std);
        if (strcmp(t, "global") == 0) global = true;
        else if (strcmp(t, "local") != 0) return err_rc(198);
        if (!is_word(tok_next(&cur, tok_delims_std), ')')) return err_rc(198);
        t = tok_next(&cur, tok_delims_std);
    }
    if (!*t) return err_rc(198);
    if (global) {
        if (t[0] == '_') return syn_report_bad_name(t);
        return plain_name(t, dst);
    }
    return local_name(t, dst);
}

// The ")" that closes the "(" at p: "(" and "[" count against ")" and "]",
// strings and compound quotes (nested) are passed whole. Null when the
// count reaches zero at a "]" or never does.
const char* matching_paren(const char* p)
{
    // Both kinds of bracket share one count, and p has to be at the opening "(" for it to start at
    // 1. In "(a [b) c]" the count runs 1, 2, 1, 0 and ends at "]", so the result is null.
    int depth = 0;
    const char* end = tok_find_unquoted(p, [&depth](const char* c) {
        if (*c == '(' || *c == '[') ++depth;
        else if (*c == ')' || *c == ']') return --depth == 0;
        return false;
    });
    return end && *end == ')' ? end : nullptr;
}

}  // namespace

// Splits the first token off the source macro, with an optional second macro for the rest. The
// names before the colon and the options are all read and checked before the store is touched, so
// a syntax error changes no macro.
int32_t cmd_gettoken(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    char first[NAME_BUF], second[NAME_BUF], source[NAME_BUF];
    bool has_second = false;
    if (int32_t rc = gettoken_name(cur, first)) return rc;
    // Anything but a colon here must begin the second name, so the token is given back for
    // gettoken_name to read from its start.
    if (!is_word(tok_next(&cur, tok_delims_std), ':')) {
        tok_unget(&cur);
        if (int32_t rc = gettoken_name(cur, second)) return rc;
        has_second = true;
        if (!is_word(tok_next(&cur, tok_delims_std), ':')) return err_rc(198);
    }
    if (int32_t rc = gettoken_name(cur, source)) return rc;

    const char* t = tok_next(&cur, tok_delims_std);
    if (*t && !is_word(t, ',')) return err_not_allowed(t);
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .options = SYN_OPTIONAL};
    // The comma goes back to the cursor because the syntax parser has to see it to recognise the
    // options.
    tok_unget(&cur);
    if (int32_t rc = syn_parse_as(&cur, &b, line_spec)) return rc;

    char pchars[TOK_MAX + 1];
    syn_opt_words(&b, "parse", 1, pchars, TOK_MAX + 1, TOK_MAX);
    if (!pchars[0]) strcpy(pchars, " ");
    const bool quotes = syn_opt_onoff(&b, "quotes", 1, 0) == 1;
    char match_arg[TOK_MAX + 1], match[NAME_BUF] = "";
    syn_opt_string(&b, "match", 1, match_arg, sizeof match_arg);
    // last_found parts an option that was not given from one with an empty argument: the former is
    // skipped, the latter is reported as a bad name.
    if (b.last_found) {
        const char* m = str_trim(match_arg);
        if (int32_t rc = *m ? local_name(m, match) : syn_report_bad_name(m)) return rc;
    }
    const bool bind = syn_opt_onoff(&b, "bind", 4, 0) == 1;
    const bool bindcurly = syn_opt_onoff(&b, "bindcurly", 9, 0) == 1;
    char qed_arg[TOK_MAX + 1], qed[NAME_BUF] = "";
    syn_opt_string(&b, "qed", 3, qed_arg, sizeof qed_arg);
    if (b.last_found) {
        if (int32_t rc = syn_check_local_name(qed, str_trim(qed_arg))) return rc;
    }
    // Must follow the last option read, since it rejects whatever has not been taken up by then.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    const mac_scratch_scope scratch;
    char* text = mac_scratch_line();
    char* token = text ? mac_scratch_line() : nullptr;
    if (!token) return 9710;
    // Working on a copy lets the source be a target too, as in "gettoken a b : b": storing the
    // results cannot disturb the text still being read. An undefined source gives an empty text.
    mac_get_n(source, text, macrolen);

    tok_cursor src;
    tok_init(&src, text);
    tok_next_into(&src, token, pchars, bind || bindcurly, bindcurly);
    // Decided here because the parenthesis branch overwrites token, while the qed macro is written
    // at the very end.
    const bool quoted = token[0] == '"';

    int32_t rc = 0;
    if (match[0] && token[0] == '(') {
        // The search runs on text and not on token, as the parenthesised part may reach far beyond
        // the first token.
        const char* open = tok_last_start(&src);
        const char* close = matching_paren(open);
        if (!close) {
            mac_drop(first);
            if (qed[0]) mac_set(qed, "0");
            {
                out_level_scope level(OUT_ERROR);
                out_text("parentheses unbalanced\n");
            }
            return 132;
        }
        // The inside goes into the token buffer, the rest stays in text.
        const size_t n = static_cast<size_t>(close - open - 1);
        memmove(token, open + 1, n);
        token[n] = 0;
        rc = mac_set(first, token);
        if (!rc && has_second) rc = mac_set(second, close + 1);
        // match reports success, so it is set only after both stores have worked and is dropped
        // otherwise.
        if (rc) mac_drop(match);
        else rc = mac_set(match, "(");
    } else {
        // A "(" left from an earlier call would make this token look like a matched one.
        if (match[0]) mac_drop(match);
        // token + 1 skips the leading quote that marks a quoted token. With the quotes option the
        // text is stored again inside compound quotes, otherwise bare.
        if (quoted && quotes) rc = mac_set_compound(first, token + 1);
        else rc = mac_set(first, quoted ? token + 1 : token);
        if (!rc && has_second) rc = mac_set(second, tok_rest(&src));
    }
    if (!rc && qed[0]) rc = mac_set(qed, quoted ? "1" : "0");
    return rc;
}
