// The dialog program interpreter: the run, the buffers, the blocks and the
// statements that append to the command.
#include "dialog/dlg_program.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/file_door.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/startup.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_open.h"
#include "graph/editor/ed_sem.h"
#include "graph/editor/ed_state.h"
#include "interp/class/class_path.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/syntax/names.h"
#include "interp/exec/prefix.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

// Runs a dialog program, an array of text lines, and builds a command from the dialog's controls.
// runguipgm steps through the lines; exec_line loads one into the context and passes its first
// word to statement, whose handlers read operands from the shared cursor and append through
// addtocmd to the buffer ctx.cur selects, command or options. Blocks move ctx.line themselves and
// leave it on their closing brace. record keeps the result code and decides whether the run stops,
// and assemble joins both buffers at an orvel line or at the end.
constexpr int32_t PGM_EXIT = -1;

// ---- Small text helpers ---------------------------------------------------------

// Copies at most max bytes of src, cut at a character's start; the length
// copied.
size_t copy_cut(char* dst, const char* src, size_t max)
{
    // dst must hold max + 1 bytes because of the zero written after the text; a 32-byte word is
    // therefore filled with a max of 31.
    const size_t n = dlg_cut_len(src, strlen(src), max);
    memcpy(dst, src, n);
    dst[n] = 0;
    return n;
}

// The span of src without blanks at both ends.
void trim_span(const char** b, const char** e)
{
    while (*b < *e && **b == ' ') ++*b;
    while (*e > *b && (*e)[-1] == ' ') --*e;
}

bool blank_text(const char* s)
{
    // A null text counts as blank, so a missing altvalue and an empty one take the same path in
    // the callers.
    if (!s) return true;
    while (*s == ' ') ++s;
    return !*s;
}

void trim_in_place(char* s, uint32_t* len)
{
    const char* b = s;
    const char* e = s + *len;
    trim_span(&b, &e);
    const size_t n = static_cast<size_t>(e - b);
    // The trimmed text lies inside the same buffer, so the two ranges may overlap.
    memmove(s, b, n);
    s[n] = 0;
    *len = static_cast<uint32_t>(n);
}

// A number rendered by a format, trimmed.
void render_num(char* dst, size_t size, const char* fmt, double v)
{
    char buf[FMT_WIDTH_MAX + 80];
    fmt_to_str_n(buf, sizeof buf, fmt, v);
    const char* b = buf;
    const char* e = buf + strlen(buf);
    trim_span(&b, &e);
    size_t n = static_cast<size_t>(e - b);
    // Text too long for dst is cut here without a code.
    if (n >= size) n = size - 1;
    memcpy(dst, b, n);
    dst[n] = 0;
}

// Whether nothing but blanks is left on the line (lines may be padded with
// thousands of them).
bool at_end(dlg_pgm_ctx& ctx)
{
    // A token that was put back is still unread, even if the position already stands behind it.
    if (ctx.tc.pushed_back) return false;
    const char* p = ctx.tc.pos;
    if (!p) return true;
    // Inside the fetched line the comparison with text_last answers at once; a cursor on another
    // text has to be scanned.
    if (p >= ctx.text && p <= ctx.text_end) return p >= ctx.text_last;
    return !p[strspn(p, " ")];
}

// The end of text without its trailing blanks, 32 bytes at a step.
const char* last_nonblank(const char* text, const char* end)
{
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    while (end - text >= 32) {
        uint64_t w[4];
        memcpy(w, end - 32, 32);
        // The XOR of a word with eight blanks is zero only when all eight bytes are blanks. For
        // "x" followed by 70 blanks, two steps remove 64 of them and the byte loop below removes
        // the other 6.
        if ((w[0] ^ blanks) | (w[1] ^ blanks) | (w[2] ^ blanks) | (w[3] ^ blanks)) break;
        end -= 32;
    }
    while (end > text && end[-1] == ' ') --end;
    return end;
}

int32_t no_more(dlg_pgm_ctx& ctx)
{
    // Used by statements with a fixed number of operands, so that leftover text is refused with
    // 9002 and not ignored.
    return at_end(ctx) ? 0 : pgm_fail(9002, false, "program syntax error\n");
}

// Names the control a failure is about. The name has to be set before the statement returns,
// because record then saves it or drops it.
void set_errobj(dlg_pgm_ctx& ctx, const dlg_pgm_ref& ref) { copy_cut(ctx.errobj, ref.name, DLG_PGM_NAME - 1); }

// ---- The run's record of codes ------------------------------------------------------

struct run_state {
    // Set once a code has ended the run. Blocks nest through recursion, so the outer levels test
    // it and return without recording the same code again.
    bool stopped = false;
};

bool record(dlg_pgm_ctx& ctx, run_state& st, int32_t rc)
{
    bool stop = false;
    if (rc == PGM_EXIT) {
        // exit clears a code recorded earlier in the run, so the run ends with result 0.
        ctx.result = 0;
        memcpy(ctx.saved_errobj, ctx.errobj, sizeof ctx.errobj);
        stop = true;
    } else if (rc != 0) {
        // The first code is kept, but one above 8999 replaces it: 100 followed by 101 leaves 100,
        // while 100 followed by 9003 leaves 9003. The name of the control is saved with the code
        // that wins, so the two stay a pair.
        if (ctx.result == 0 || rc > 8999) {
            ctx.result = rc;
            memcpy(ctx.saved_errobj, ctx.errobj, sizeof ctx.errobj);
        }
        // Codes above 8999 end the run in every mode; lower positive ones do so only under
        // stop_on_error.
        stop = rc > 8999 || (rc > 0 && ctx.stop_on_error);
    }
    // Cleared after each statement, so that a later failure that sets no name does not inherit
    // this one.
    ctx.errobj[0] = 0;
    if (stop) st.stopped = true;
    return stop;
}

// ---- Lines ----------------------------------------------------------------------

// Line n into the context's text, cut to the line limit.
void fetch_line(dlg_pgm_ctx& ctx, int32_t n)
{
    cls_key e = cls_array_get(ctx.program, n);
    // An element that is missing or not a string gives an empty line, which exec_line passes over.
    // Loading a line overwrites ctx.text, so pointers into the previous line no longer show its
    // text.
    const cls_node* node = e ? cls_deref(&e) : nullptr;
    size_t len = 0;
    if (node && node->type == CLS_STRING) {
        len = dlg_cut_len(node->s.data(), node->s.size(), DLG_PGM_LINE);
        memcpy(ctx.text, node->s.data(), len);
    }
    ctx.text[len] = 0;
    ctx.text_end = ctx.text + len;
    ctx.text_last = last_nonblank(ctx.text, ctx.text_end);
    tok_init(&ctx.tc, ctx.text);
}

// The first word of line n, into word (32 bytes).
void first_word(dlg_pgm_ctx& ctx, int32_t n, char* word)
{
    // Besides filling word, this replaces the current text with line n and leaves the cursor
    // behind the word. Callers either go on from there or rewind with tok_init.
    fetch_line(ctx, n);
    copy_cut(word, tok_next(&ctx.tc, dlg_pgm_delims), 31);
}

// Declared ahead because blocks recurse: a body line may itself be an if or a while. With fetched
// true the line is already in ctx.text and the cursor must stand at its start.
int32_t exec_line(dlg_pgm_ctx& ctx, run_state& st, bool executing, bool fetched = false);

// The condition of an if or while line whose cursor stands after the word:
// a parenthesised expression followed by "{", or the text up to a final
// "{".
int32_t cond_span(dlg_pgm_ctx& ctx, const char** b, const char** e)
{
    const char* p = tok_skip_blanks(&ctx.tc);
    const char* end = p + strlen(p);
    while (end > p && end[-1] == ' ') --end;
    // Looks for the ")" that matches the first "(". In "(a) {" the "{" follows it, and the span is
    // "(a)". In "(a) & (b) {" an "&" follows, so the code falls through to the second form, which
    // takes everything before the last "{".
    if (*p == '(') {
        int depth = 0;
        const char* q = p;
        for (; q < end; ++q) {
            if (*q == '(') ++depth;
            else if (*q == ')' && --depth == 0) break;
        }
        if (q < end) {
            const char* r = q + 1;
            while (r < end && *r == ' ') ++r;
            if (r < end && *r == '{') {
                // The "{" must be the last thing on the line; a statement behind it is refused.
                if (r + 1 != end) return pgm_fail(9002, false, "program syntax error\n");
                *b = p;
                *e = q + 1;
                return 0;
            }
        }
    }
    if (end == p || end[-1] != '{') return pgm_fail(9008, false, "expression error\n");
    *b = p;
    *e = end - 1;
    return 0;
}

int32_t eval_cond(dlg_pgm_ctx& ctx, bool skipping, bool* truth)
{
    const char* b = nullptr;
    const char* e = nullptr;
    if (int32_t rc = cond_span(ctx, &b, &e)) return rc;
    *truth = false;
    // The condition is parsed even in a skipped block, so malformed expressions are still found
    // there.
    const int32_t rc = dlg_pgm_cond(ctx, b, e, truth, skipping);
    // A skipped condition may name a control the dialog lacks; only a condition that counts
    // reports that, as 9008.
    if (rc == 9016 && skipping) return 0;
    if (rc) return pgm_fail(9008, false, "expression error\n");
    return 0;
}

// Runs the body lines after the current line up to its "}", executing or
// skipping; the current line is left on the "}".
int32_t run_body(dlg_pgm_ctx& ctx, run_state& st, bool executing)
{
    for (;;) {
        // Steps first, so the call starts from the block's header line and begins with the line
        // below it.
        ++ctx.line;
        if (ctx.line >= ctx.nlines) return pgm_fail(9009, false, "unexpected end-of-lines\n");
        char word[32];
        first_word(ctx, ctx.line, word);
        if (strcmp(word, "}") == 0) return 0;
        // first_word has moved the cursor past the word; rewinding lets exec_line read it again
        // without loading the line a second time.
        tok_init(&ctx.tc, ctx.text);
        const int32_t rc = exec_line(ctx, st, executing, true);
        // A nested statement has already recorded the code that stopped the run, so it must not go
        // to record again.
        if (st.stopped) return rc;
        // While executing, a code that does not stop the run is recorded here and the body goes
        // on. While skipping, the code is handed up and the block's own caller records it.
        if (executing && record(ctx, st, rc)) return rc;
        if (!executing && rc) return rc;
    }
}

int32_t st_if(dlg_pgm_ctx& ctx, run_state& st, bool executing)
{
    bool truth = false;
    if (int32_t rc = eval_cond(ctx, !executing, &truth)) return rc;
    // rc alone is not enough: an orvel line returns 0 when assembling its command has stopped the
    // run.
    if (int32_t rc = run_body(ctx, st, executing && truth); rc || st.stopped) return rc;
    if (ctx.line + 1 >= ctx.nlines) return 0;
    char word[32];
    // The line stands on the "}", so the next one is only looked at. If it is not an else,
    // ctx.line is left alone and the main loop moves on to it.
    first_word(ctx, ctx.line + 1, word);
    if (strcmp(word, "else") != 0) return 0;
    ++ctx.line;
    const char* p = tok_skip_blanks(&ctx.tc);
    if (p[0] != '{' || !blank_text(p + 1)) return pgm_fail(9002, false, "program syntax error\n");
    // Both bodies are walked whatever the condition, because the walk is what brings ctx.line to
    // the end of the block; at most one of them is executed.
    return run_body(ctx, st, executing && !truth);
}

int32_t st_while(dlg_pgm_ctx& ctx, run_state& st, bool executing)
{
    const int32_t start = ctx.line;
    bool truth = false;
    if (int32_t rc = eval_cond(ctx, !executing, &truth)) return rc;
    // With a false condition the body is still walked, skipping, to bring ctx.line to its closing
    // brace.
    if (!executing || !truth) return run_body(ctx, st, false);
    for (int32_t pass = 1;; ++pass) {
        // Each pass starts from the header line again, and run_body leaves the line on the closing
        // brace.
        ctx.line = start;
        if (int32_t rc = run_body(ctx, st, true); rc || st.stopped) return rc;
        // The limit is tested before the condition is read again, so a loop that reaches it gets
        // 9024 even if its condition has just turned false.
        if (pass >= DLG_PGM_PASSES) {
            // A loop that never ends is a fault of the program, whether or
            // not its writer is debugging it.
            return pgm_fail(9024, false, "Loop terminated because maximum iterations reached\n");
        }
        const int32_t brace = ctx.line;
        // The body lines have overwritten ctx.text, so the header is loaded again and the word
        // while is read past before the condition is found anew.
        fetch_line(ctx, start);
        tok_next(&ctx.tc, dlg_pgm_delims);
        const char* b = nullptr;
        const char* e = nullptr;
        bool again = false;
        if (cond_span(ctx, &b, &e) == 0) dlg_pgm_cond(ctx, b, e, &again, false);
        ctx.line = brace;
        if (!again) return 0;
    }
}

// ---- Statements ------------------------------------------------------------------

int32_t st_flag(dlg_pgm_ctx& ctx, bool* flag)
{
    // The flag stays as it was when text follows the word.
    if (int32_t rc = no_more(ctx)) return rc;
    *flag = true;
    return 0;
}

int32_t st_beginoptions(dlg_pgm_ctx& ctx)
{
    if (int32_t rc = no_more(ctx)) return rc;
    // Which buffer cur points at is itself the record of being inside an options block. cur and
    // cur_len must change together, since addtocmd_n takes the length from one and writes through
    // the other.
    if (ctx.cur == ctx.opts) return pgm_fail(9011, false, "beginoptions cannot be nested\n");
    ctx.cur = ctx.opts;
    ctx.cur_len = &ctx.opt_len;
    return 0;
}

int32_t st_endoptions(dlg_pgm_ctx& ctx)
{
    if (int32_t rc = no_more(ctx)) return rc;
    if (ctx.cur == ctx.cmd) return pgm_fail(9012, false, "too many endoptions\n");
    ctx.cur = ctx.cmd;
    ctx.cur_len = &ctx.cmd_len;
    return 0;
}

void empty_cmd(dlg_pgm_ctx& ctx)
{
    ctx.cmd[0] = 0;
    ctx.cmd_len = 0;
    // The xi flags belong to the command being built, so a new command has to ask for them again.
    ctx.xi = ctx.allowxi = false;
}
void empty_opts(dlg_pgm_ctx& ctx)
{
    ctx.opts[0] = 0;
    ctx.opt_len = 0;
}

int32_t st_clear(dlg_pgm_ctx& ctx)
{
    char arg[32] = {};
    if (!at_end(ctx)) copy_cut(arg, tok_next(&ctx.tc, dlg_pgm_delims), 31);
    if (!at_end(ctx)) return 9002;
    // Without an argument both buffers are emptied. The choice of buffer is not changed, so a
    // clear inside an options block goes on filling the options.
    if (!arg[0]) {
        empty_cmd(ctx);
        empty_opts(ctx);
    } else if (strcmp(arg, "cmdstring") == 0) {
        empty_cmd(ctx);
    } else if (strcmp(arg, "optstring") == 0) {
        empty_opts(ctx);
    } else if (strcmp(arg, "curstring") == 0) {
        if (ctx.cur == ctx.cmd) empty_cmd(ctx);
        else empty_opts(ctx);
    } else {
        return 9002;
    }
    return 0;
}

int32_t st_exit(dlg_pgm_ctx& ctx)
{
    char arg[32];
    copy_cut(arg, tok_next(&ctx.tc, tok_delims_value), 31);
    if (!at_end(ctx)) return 9002;
    if (!arg[0]) return PGM_EXIT;
    char* end = nullptr;
    const long n = strtol(arg, &end, 10);
    // The whole word must be a number: "12x" stops at the x and gives 9002.
    if (*end || end == arg) return 9002;
    // A plain exit and exit 0 both become PGM_EXIT, because a returned 0 would mean that the line
    // went well and the run continues.
    return n == 0 ? PGM_EXIT : static_cast<int32_t>(n);
}

// A statement's one T_STR operand that is visible and not blank: its value,
// or null when there is nothing to append.
int32_t one_string(dlg_pgm_ctx& ctx, const char** value)
{
    *value = nullptr;
    dlg_pgm_ref ref;
    if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
    if (int32_t rc = no_more(ctx)) return rc;
    // The type is checked before visibility, so a numeric control is refused here even while it is
    // hidden. A group that yielded no control passes and ends with a null value.
    if (ref.control && ref.vtype != DLG_T_STR) return pgm_fail(9003, false, ref.name, " not type ", "T_STR\n");
    if (ref.hidden) return 0;
    const char* v = dlg_pgm_str(ref);
    if (!blank_text(v)) *value = v;
    return 0;
}

// With the value foreign, by appends "by foreign: " and bysort appends "by foreign, sort : ". The
// trailing blank is merged by the next append. A hidden or blank control appends nothing, not even
// the word.
int32_t st_by(dlg_pgm_ctx& ctx, bool sort)
{
    const char* v = nullptr;
    if (int32_t rc = one_string(ctx, &v); rc || !v) return rc;
    if (int32_t rc = addtocmd(ctx, true, "by", true)) return rc;
    if (int32_t rc = addtocmd(ctx, true, v, false)) return rc;
    if (sort)
        if (int32_t rc = addtocmd(ctx, false, ", sort", true)) return rc;
    return addtocmd(ctx, sort, ":", true);
}

int32_t st_ifexp(dlg_pgm_ctx& ctx)
{
    const char* v = nullptr;
    if (int32_t rc = one_string(ctx, &v); rc || !v) return rc;
    // The word is appended after the value is known, so a blank expression leaves no lone "if" in
    // the command.
    if (int32_t rc = addtocmd(ctx, true, "if", true)) return rc;
    return addtocmd(ctx, true, v, true);
}

int32_t st_option(dlg_pgm_ctx& ctx, bool pass_hidden)
{
    while (!at_end(ctx)) {
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        // An empty or() group yields no control and is passed over.
        if (!ref.control) continue;
        if (ref.vtype != DLG_T_NUM) return pgm_fail(9003, false, ref.name, " not type ", "T_NUM\n");
        // option leaves out hidden controls while hoption accepts them; neither takes a disabled
        // one.
        if (ref.disabled || (pass_hidden && ref.hidden)) continue;
        const char* alt = dlg_pgm_member_str(ref.control, "altvalue");
        // The option text is required even when the control is off, so a definition without it
        // shows up on the first run that reaches the control.
        if (blank_text(alt)) {
            set_errobj(ctx, ref);
            return pgm_fail(9018, false, ref.name, ": alt text not defined\n");
        }
        double v = 0;
        // The text NONE stands for a choice that adds no option.
        if (dlg_pgm_num(ref, &v) && v == 1 && strcmp(alt, "NONE") != 0)
            if (int32_t rc = addtocmd(ctx, true, alt, true)) return rc;
    }
    return 0;
}

// none also means that no prefix has been read yet, which is how optionarg notices a second one.
enum class quote_mode { none, asis, quoted, oquoted };

// The value of a string control as optionarg renders it into out.
void render_text(const char* v, quote_mode q, char* out)
{
    // out must hold DLG_PGM_BUF + 8 bytes. Without a prefix and with /asis the value is trimmed;
    // in the other modes its outer blanks are kept.
    const char* b = v ? v : "";
    const char* e = b + strlen(b);
    // A value as long as the buffer cannot be appended anyway (9004).
    if (e - b > DLG_PGM_BUF) e = b + DLG_PGM_BUF;
    if (q == quote_mode::asis || q == quote_mode::none) {
        trim_span(&b, &e);
        memcpy(out, b, static_cast<size_t>(e - b));
        out[e - b] = 0;
        return;
    }
    const bool has_quote = memchr(b, '"', static_cast<size_t>(e - b)) != nullptr;
    // /quoted asks for quotes outright, /oquoted only when the value holds a blank or a quote: abc
    // stays abc, while my file becomes "my file". A value with a quote inside gets compound
    // quotes, since plain ones would end at the inner quote.
    const bool quote = q == quote_mode::quoted || has_quote || memchr(b, ' ', static_cast<size_t>(e - b));
    if (!quote) {
        memcpy(out, b, static_cast<size_t>(e - b));
        out[e - b] = 0;
        return;
    }
    // An empty value stays empty even under /quoted, and the caller then drops the whole option.
    if (!*b) {
        out[0] = 0;
        return;
    }
    char body[DLG_PGM_BUF];
    // The cuts leave room for the quotes: 4995 bytes plus four quote characters and 4997 plus two
    // both come to 4999.
    copy_cut(body, b, has_quote ? 4995 : 4997);
    if (has_quote) snprintf(out, DLG_PGM_BUF + 8, "`\"%s\"'", body);
    else snprintf(out, DLG_PGM_BUF + 8, "\"%s\"", body);
}

int32_t st_optionarg(dlg_pgm_ctx& ctx, bool pass_hidden)
{
    bool hidedefault = false;
    quote_mode q = quote_mode::none;
    char fmt[FMT_TEXT_MAX + 1] = {};
    while (!at_end(ctx)) {
        const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
        if (t[0] == '/') {
            if (strcmp(t, "/hidedefault") == 0) {
                hidedefault = true;
                continue;
            }
            quote_mode m = quote_mode::none;
            if (strcmp(t, "/asis") == 0) m = quote_mode::asis;
            else if (strcmp(t, "/quoted") == 0) m = quote_mode::quoted;
            else if (strcmp(t, "/oquoted") == 0) m = quote_mode::oquoted;
            else return pgm_fail(9020, false, "invalid /prefix ", t, "\n");
            // A rendering prefix and a format exclude each other; /hidedefault may stand beside
            // either.
            if (q != quote_mode::none || fmt[0])
                return pgm_fail(9019, false, "multiple /prefixes on -optionarg- not allowed\n");
            q = m;
            continue;
        }
        if (t[0] == '%') {
            if (q != quote_mode::none || fmt[0])
                return pgm_fail(9021, false, "%fmt following /prefix or %fmt not allowed\n");
            copy_cut(fmt, t, FMT_TEXT_MAX);
            if (syn_fmt_parse(fmt, FMT_ALLOW_NUMERIC, nullptr) != 0) return pgm_fail(9014, false, "bad %fmt\n");
            continue;
        }
        // dlg_pgm_ref_read reads the name itself, so the token is put back for it.
        tok_unget(&ctx.tc);
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        const bool skip = !ref.control || ref.disabled || (pass_hidden && ref.hidden) ||
                          (hidedefault && dlg_pgm_at_default(ref));
        // Prefixes hold for one control. They are copied and reset before the skip test, so those
        // of a skipped control do not pass to the next.
        const quote_mode mode = q;
        char item_fmt[FMT_TEXT_MAX + 1];
        memcpy(item_fmt, fmt, sizeof fmt);
        hidedefault = false;
        q = quote_mode::none;
        fmt[0] = 0;
        if (skip) continue;
        char rendering[DLG_PGM_BUF + 8];
        // A number without a prefix is rendered with %9.0g. An explicit format requires a numeric
        // control, and the three quoting prefixes require a string one.
        if (item_fmt[0] || (mode == quote_mode::none && ref.vtype == DLG_T_NUM)) {
            if (ref.vtype != DLG_T_NUM) return pgm_fail(9003, false, ref.name, " not type ", "T_NUM\n");
            double v = 0;
            rendering[0] = 0;
            if (dlg_pgm_num(ref, &v)) render_num(rendering, sizeof rendering, item_fmt[0] ? item_fmt : "%9.0g", v);
        } else {
            if (mode != quote_mode::none && ref.vtype != DLG_T_STR)
                return pgm_fail(9003, false, ref.name, " not type ", "T_STR\n");
            render_text(dlg_pgm_str(ref), mode, rendering);
        }
        if (!rendering[0]) continue;
        const char* alt = dlg_pgm_member_str(ref.control, "altvalue");
        if (blank_text(alt)) {
            set_errobj(ctx, ref);
            return pgm_fail(9018, false, ref.name, ": alt text not defined\n");
        }
        // With altvalue level and value 95 the four appends give "level(95) ".
        if (int32_t rc = addtocmd(ctx, true, alt, false)) return rc;
        if (int32_t rc = addtocmd(ctx, false, "(", false)) return rc;
        if (int32_t rc = addtocmd(ctx, false, rendering, false)) return rc;
        if (int32_t rc = addtocmd(ctx, false, ")", true)) return rc;
    }
    return 0;
}

// A quoted literal at the cursor: its text in place, the cursor moved past
// it. Long literals are the bulk of a program's bytes, so they are not
// copied into the cursor's token.
bool quoted_span(dlg_pgm_ctx& ctx, const char** b, size_t* n)
{
    const char* p = tok_skip_blanks(&ctx.tc);
    const char* after = nullptr;
    if (p[0] == '"') {
        // Within the fetched line the end is known, which saves a scan of a long text. A literal
        // without its closing quote runs to that end.
        const char* end = p >= ctx.text && p < ctx.text_end ? ctx.text_end : p + strlen(p);
        const char* q = static_cast<const char*>(memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
        *b = p + 1;
        *n = q ? static_cast<size_t>(q - p - 1) : static_cast<size_t>(end - p - 1);
        after = q ? q + 1 : p + 1 + *n;
    } else if (p[0] == '`' && p[1] == '"') {
        int open = 0;
        // The length leaves out the quote characters: `"ab"' spans 6 bytes, minus 4 gives 2. An
        // unclosed literal has just the two opening ones to subtract.
        after = tok_compound_end(p, &open);
        *b = p + 2;
        *n = static_cast<size_t>(after - p) - (open ? 2 : 4);
    } else {
        return false;
    }
    // The cursor is set by hand as though a token had been read, and its put-back marks are
    // cleared so that no older token is delivered again.
    ctx.tc.start = p;
    ctx.tc.pos = after;
    ctx.tc.pushed_back = ctx.tc.redelivered = 0;
    return true;
}

// put's items, read twice: first to see whether a control it needs is
// hidden (then nothing is appended), then to append.
int32_t put_pass(dlg_pgm_ctx& ctx, bool append, bool* hidden_seen)
{
    char fmt[FMT_TEXT_MAX + 1] = {};
    bool hidden = false, on = false, program = false;
    while (!at_end(ctx)) {
        const char* lit = nullptr;
        size_t lit_len = 0;
        if (quoted_span(ctx, &lit, &lit_len)) {
            if (append)
                if (int32_t rc = addtocmd_n(ctx, false, lit, lit_len, false)) return rc;
            // A literal uses up the pending prefixes, but a format read before it stays in force
            // for the next control.
            hidden = on = program = false;
            continue;
        }
        const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
        if (t[0] == '%') {
            copy_cut(fmt, t, FMT_TEXT_MAX);
            if (syn_fmt_parse(fmt, FMT_ALLOW_NUMERIC, nullptr) != 0) return pgm_fail(9014, false, "bad %fmt\n");
            continue;
        }
        if (t[0] == '/') {
            if (strcmp(t, "/hidden") == 0) hidden = true;
            else if (strcmp(t, "/on") == 0) on = true;
            else if (strcmp(t, "/program") == 0) program = true;
            else return pgm_fail(9017, true, t, ": invalid /cmd\n");
            continue;
        }
        if (program) {
            char name[DLG_PGM_NAME];
            copy_cut(name, t, DLG_PGM_NAME - 1);
            if (syn_check_name_sp(name, 0) != 0) return pgm_fail(9010, false, "/program ", name, " invalid name\n");
            hidden = on = program = false;
            // The first pass checks the name without running the program, so it runs once per put,
            // and not at all when a hidden control cancels the statement.
            if (!append) continue;
            char out[DLG_PGM_BUF];
            char err[DLG_PGM_NAME];
            const int32_t rc = dlg_run_named_program(ctx.dialog, name, out, err);
            // A failing inner program adds no text; its code becomes the code of this statement.
            if (rc) return rc;
            if (int32_t arc = addtocmd(ctx, false, out, false)) return arc;
            continue;
        }
        tok_unget(&ctx.tc);
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        const bool was_hidden = hidden, was_on = on;
        hidden = on = false;
        char item_fmt[FMT_TEXT_MAX + 1];
        memcpy(item_fmt, fmt, sizeof fmt);
        fmt[0] = 0;
        if (!append) {
            // /hidden before a control exempts it: it does not cancel the put, and its value is
            // appended even while hidden.
            if (!was_hidden && ref.hidden) *hidden_seen = true;
            continue;
        }
        if (!ref.control) continue;
        // With /on the control acts as a switch: its altvalue is appended when its value is 1, and
        // nothing otherwise.
        if (was_on) {
            if (ref.vtype != DLG_T_NUM) return pgm_fail(9003, false, ref.name, " not type ", "T_NUM\n");
            const char* alt = dlg_pgm_member_str(ref.control, "altvalue");
            if (blank_text(alt)) {
                set_errobj(ctx, ref);
                return pgm_fail(9018, false, ref.name, ": alt text not defined\n");
            }
            double v = 0;
            if (dlg_pgm_num(ref, &v) && v == 1)
                if (int32_t rc = addtocmd(ctx, false, alt, false)) return rc;
            continue;
        }
        if (ref.vtype == DLG_T_STR) {
            const char* v = dlg_pgm_str(ref);
            if (v && *v)
                if (int32_t rc = addtocmd(ctx, false, v, false)) return rc;
        } else if (ref.vtype == DLG_T_NUM) {
            double v = 0;
            if (!dlg_pgm_num(ref, &v)) continue;
            char num[FMT_WIDTH_MAX + 80];
            // The default format here is %10.0g, not the %9.0g of optionarg, and render_num
            // removes the padding.
            render_num(num, sizeof num, item_fmt[0] ? item_fmt : "%10.0g", v);
            if (int32_t rc = addtocmd(ctx, false, num, false)) return rc;
        }
    }
    return 0;
}

int32_t st_put(dlg_pgm_ctx& ctx)
{
    // Remembers where the items begin, because the first pass reads to the end of the line and the
    // second has to start over.
    const char* rest = tok_skip_blanks(&ctx.tc);
    bool hidden = false;
    // Unknown names and bad formats are found in this pass, before anything has been appended.
    if (int32_t rc = put_pass(ctx, false, &hidden)) return rc;
    // One hidden control without /hidden cancels the whole statement, literals included.
    if (hidden) return 0;
    tok_init(&ctx.tc, rest);
    return put_pass(ctx, true, &hidden);
}

int32_t st_inrange(dlg_pgm_ctx& ctx)
{
    double v[2];
    for (double& x : v) {
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        if (ref.vtype != DLG_T_NUM) {
            set_errobj(ctx, ref);
            return pgm_fail(9007, false, "inrange control not T_NUM\n");
        }
        // MV_SYS stands for a bound that is not given. It stays in place for a hidden control and
        // for one without a number, since dlg_pgm_num writes only on success.
        x = MV_SYS;
        if (!ref.hidden) dlg_pgm_num(ref, &x);
        // Keeps both bounds within 32 bits, which the casts to int below depend on. Missing values
        // are let through as absent bounds.
        if (!mv_is_missing(x) && !(x >= -2147483648.0 && x <= 2147483647.0)) {
            set_errobj(ctx, ref);
            return pgm_fail(200, false, "invalid value in inrange control\n");
        }
    }
    if (int32_t rc = no_more(ctx)) return rc;
    double a = v[0], b = v[1];
    if (mv_is_missing(a) && mv_is_missing(b)) return 0;
    // A range from 1 to the last observation covers the whole dataset, so nothing is appended.
    if (a == 1 && b == static_cast<double>(ds_N)) return 0;
    // A lone bound is moved into a, so the code below has one case for a single number: 5 and 20
    // give "in 5/20", while 5 and 5, or a missing bound and 5, give "in 5".
    if (mv_is_missing(a)) {
        a = b;
        b = MV_SYS;
    }
    if (a == b) b = MV_SYS;
    char buf[48];
    if (mv_is_missing(b)) snprintf(buf, sizeof buf, "in %d", static_cast<int>(a));
    else snprintf(buf, sizeof buf, "in %d/%d", static_cast<int>(a), static_cast<int>(b));
    return addtocmd(ctx, true, buf, true);
}

int32_t st_weight(dlg_pgm_ctx& ctx)
{
    dlg_pgm_ref a, b;
    // While this is set, a radio group passes over buttons the dialog does not have. It is cleared
    // before rc is looked at, so that a failed read cannot leave it on for later lines.
    ctx.weight = true;
    int32_t rc = dlg_pgm_ref_read(ctx, &a);
    if (!rc) rc = dlg_pgm_ref_read(ctx, &b);
    ctx.weight = false;
    if (rc) return rc;
    if (int32_t nrc = no_more(ctx)) return nrc;
    if (a.hidden || b.hidden || !a.control || !b.control) return 0;
    if (b.vtype != DLG_T_STR) return pgm_fail(9003, false, b.name, " not type ", "T_STR\n");
    // The first control supplies the kind of weight and the second its expression: fweight and pop
    // give "[fweight=pop] ".
    const char* word = dlg_pgm_member_str(a.control, "altvalue");
    if (blank_text(word)) return 0;
    while (*word == ' ') ++word;
    // NONE, with or without blanks around it, means that no weight is chosen.
    if (strncmp(word, "NONE", 4) == 0 && blank_text(word + 4)) return 0;
    const char* value = dlg_pgm_str(b);
    if (int32_t arc = addtocmd(ctx, true, "[", false)) return arc;
    if (int32_t arc = addtocmd(ctx, false, word, false)) return arc;
    if (int32_t arc = addtocmd(ctx, false, "=", false)) return arc;
    if (int32_t arc = addtocmd(ctx, false, value ? value : "", false)) return arc;
    return addtocmd(ctx, false, "]", true);
}

int32_t st_require(dlg_pgm_ctx& ctx)
{
    if (at_end(ctx)) return pgm_fail(9015, false, "nothing found where <ename> expected\n");
    while (!at_end(ctx)) {
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        // Hidden controls are not required, and a numeric control counts as filled in.
        if (!ref.control || ref.hidden || ref.vtype == DLG_T_NUM) continue;
        if (ref.vtype != DLG_T_STR) return pgm_fail(9013, false, "object ", ref.name, " not of known type\n");
        const char* v = dlg_pgm_str(ref);
        if (!v || !*v) {
            set_errobj(ctx, ref);
            // runguipgm looks for code 101 when it decides on the required-field box, and the
            // object name set above tells that box which control to name.
            return pgm_fail(101, false, "object is required\n");
        }
    }
    return 0;
}

int32_t st_varlist(dlg_pgm_ctx& ctx)
{
    int32_t last = 0;
    while (!at_end(ctx)) {
        bool optional = false;
        // Brackets mark a control that may be hidden or blank, as in [main.vl_if]; the closing one
        // is checked after the name is read.
        if (*tok_skip_blanks(&ctx.tc) == '[') {
            tok_next(&ctx.tc, dlg_pgm_delims);
            optional = true;
        }
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        if (optional && strcmp(tok_next(&ctx.tc, dlg_pgm_delims), "]") != 0)
            return pgm_fail(9005, false, "missing ] in varlist\n");
        if (!ref.control) continue;
        if (ref.vtype != DLG_T_STR) {
            set_errobj(ctx, ref);
            // A wrong type and a hidden required control do not end the statement: later controls
            // are still appended, and the last such code is returned at the end.
            last = pgm_fail(9006, false, "Non T_STR object in varlist\n");
            continue;
        }
        if (ref.hidden) {
            if (!optional) {
                set_errobj(ctx, ref);
                last = pgm_fail(100, false, "hidden object not optional in varlist\n");
            }
            continue;
        }
        const char* v = dlg_pgm_str(ref);
        if (blank_text(v)) {
            if (optional) continue;
            set_errobj(ctx, ref);
            return pgm_fail(101, false, "object not optional in varlist\n");
        }
        if (int32_t rc = addtocmd(ctx, true, v, true)) return rc;
        if (ctx.allowxi && !ctx.xi) {
            for (const char* p = v; *p;) {
                while (*p == ' ') ++p;
                // Tested at the start of a word: "age i.region" turns the prefix on, "pi.x" does
                // not. This happens only after an allowxi line, and xi then stays on until the
                // command is emptied.
                if (p[0] == 'i' && p[1] == '.') ctx.xi = true;
                while (*p && *p != ' ') ++p;
            }
        }
    }
    return last;
}

// A box whose message is a localised template filled with its arguments;
// the button pressed. Where no string table defines the key, the box still
// names what it is about: the key stays the message and the arguments
// become its informative text.
int template_box(int type, const char* key, const char* a, const char* b)
{
    const char* text = loc_ui_ex(0, key);
    // Getting the key itself back is taken as the sign that no string table defines it.
    if (strcmp(text, key) == 0) {
        std::string info = a ? a : "";
        if (b) info += std::string(" ") + b;
        return gui_msgbox(type, key, info.c_str());
    }
    // b is meant to come with a, since the two-argument template uses both.
    const char* m = b ? loc_ui_ex_fmt(0, key, "%s %s", a, b) : a ? loc_ui_ex_fmt(0, key, "%s", a) : text;
    return gui_msgbox(type, m ? m : key, nullptr);
}

// A confirmation box; true when the user answered Cancel.
bool cancelled(const char* key1, const char* key2)
{
    char m[1024];
    copy_cut(m, loc_ui_ex(0, key1), sizeof m - 1);
    return gui_msgbox(1, m, loc_ui_ex(1, key2)) == 1;
}

int32_t st_repdata(dlg_pgm_ctx&)
{
    // With neither observations nor variables there is nothing to lose, so no question is put.
    if (ds_N == 0 && ds_K == 0) return 0;
    if (cancelled("MSGBOX_DATA_IN_MEMORY_CONFIRM_REPLACE_1", "MSGBOX_DATA_IN_MEMORY_CONFIRM_REPLACE_2"))
        return pgm_fail(9022, false, "Data in memory\n");
    return 0;
}

int32_t st_repmdata(dlg_pgm_ctx&)
{
    // Asks only about unsaved changes, where repdata asks about data being present at all.
    if (ds_change_count == 0) return 0;
    if (cancelled("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_LOSE_DATA_1", "MSGBOX_DATA_HAVE_CHANGED_CONFIRM_LOSE_DATA_2"))
        return pgm_fail(9022, false, "Data have been modified\n");
    return 0;
}

int32_t st_repfile(dlg_pgm_ctx& ctx)
{
    bool with_hidden = false;
    // The prefix is accepted only at the front and then holds for the whole list of controls.
    if (strncmp(tok_skip_blanks(&ctx.tc), "/hidden", 7) == 0) {
        tok_next(&ctx.tc, dlg_pgm_delims);
        with_hidden = true;
    }
    while (!at_end(ctx)) {
        dlg_pgm_ref ref;
        if (int32_t rc = dlg_pgm_ref_read(ctx, &ref)) return rc;
        if (!ref.control || (ref.hidden && !with_hidden)) continue;
        if (ref.vtype != DLG_T_STR) return pgm_fail(9006, false, "Non T_STR object in repfile\n");
        const char* v = dlg_pgm_str(ref);
        if (!v || !*v) continue;
        char file[5300];
        // The cut leaves room in the buffer for an extension, whose length is checked again before
        // it is added.
        copy_cut(file, v, 5286);
        // A name without a dot gets the control's default extension, so results with defext gph is
        // looked for as results.gph.
        if (!strchr(file, '.')) {
            const char* ext = dlg_pgm_member_str(ref.control, "defext");
            // Called for its debug text alone. The check goes on with the name as it is.
            if (!ext) pgm_fail(0, false, "object ", ref.name, ".defext not found\n");
            else if (strlen(file) + 1 + strlen(ext) < sizeof file) strcat(strcat(file, "."), ext);
        }
        // Looked at without waiting: a FIFO no one writes is there too.
        if (!file_exists(file)) continue;
        if (template_box(1, "MSGBOX_FILE_ALREADY_EXISTS_CONFIRM_REPLACE_FMT", file, nullptr) == 1)
            return pgm_fail(9022, false, "file already exists\n");
    }
    return 0;
}

int32_t st_stopbox(dlg_pgm_ctx& ctx)
{
    // When errors do not stop the run, the line is passed over before its words are read.
    if (!ctx.stop_on_error) return 0;
    char kind[32];
    copy_cut(kind, tok_next(&ctx.tc, dlg_pgm_delims), 31);
    int type = -1;
    bool stops = false;
    // The number is the shortest abbreviation accepted. again and abort need two letters, so a
    // lone "a" matches neither and gives 9002.
    if (tok_abbrev_match(kind, "cont", 1) || tok_abbrev_match(kind, "note", 1)) type = 0;
    else if (tok_abbrev_match(kind, "rusure", 1) || tok_abbrev_match(kind, "again", 2)) type = 1;
    else if (tok_abbrev_match(kind, "abort", 2)) type = 2, stops = true;
    else if (tok_abbrev_match(kind, "stop", 2)) type = 3, stops = true;
    if (type < 0) return pgm_fail(9002, false, "program syntax error\n");
    // In batch mode no box is opened and the run goes on.
    if (batch_mode) {
        err_rc(8002);
        return 0;
    }
    std::string texts[4];
    {
        // The text arguments are resolved with the dialog as the current object. That object is
        // global, so the previous one is put back afterwards.
        const cls_key saved = cls_cur_object;
        cls_cur_object = ctx.dialog;
        for (std::string& t : texts) {
            const char* tok = tok_next(&ctx.tc, " ");
            if (!*tok) break;
            t = dlg_resolve_text_arg(tok[0] == '"' ? tok + 1 : tok);
            if (t.size() > static_cast<size_t>(DLG_ARG_MAX)) t.resize(DLG_ARG_MAX);
        }
        cls_cur_object = saved;
    }
    std::string info = texts[1];
    // The first text is the message; the second to fourth are joined with blanks into the
    // informative text below it.
    for (int i = 2; i < 4; ++i)
        if (!texts[i].empty()) info += " " + texts[i];
    const int answer = gui_msgbox(type, texts[0].c_str(), info.c_str());
    // abort and stop end the run whatever button is pressed, the two questions only on answer 1.
    // 9998 is above 8999, so record always stops on it.
    if (stops || (type == 1 && answer == 1)) return 9998;
    return 0;
}

// The finished command: the xi prefix and the options added, trimmed. The
// codes of the two appends go to the record.
void assemble(dlg_pgm_ctx& ctx, run_state& st)
{
    // Goes back to the command buffer even if an options block was left open; otherwise the
    // joining below would write into the options.
    ctx.cur = ctx.cmd;
    ctx.cur_len = &ctx.cmd_len;
    if (ctx.xi) {
        // The line buffer serves as scratch space, because the current line has been read by now.
        // The command is copied out so that the prefix can go in front: "regress y i.x" becomes
        // "xi: regress y i.x".
        char* body = ctx.text;
        memcpy(body, ctx.cmd, ctx.cmd_len + 1);
        ctx.cmd[0] = 0;
        ctx.cmd_len = 0;
        int32_t rc = addtocmd(ctx, false, "xi:", true);
        if (!rc && body[0]) rc = addtocmd(ctx, false, body, false);
        record(ctx, st, rc);
    }
    if (ctx.opt_len) {
        while (ctx.cmd_len && ctx.cmd[ctx.cmd_len - 1] == ' ') ctx.cmd[--ctx.cmd_len] = 0;
        // Trailing blanks were removed first so that the comma touches the command: "regress y "
        // with the options "level(95) " becomes "regress y, level(95)" after the final trim.
        int32_t rc = addtocmd(ctx, false, ",", false);
        if (!rc) rc = addtocmd(ctx, true, ctx.opts, false);
        record(ctx, st, rc);
    }
    trim_in_place(ctx.cmd, &ctx.cmd_len);
}

bool echo_flag() { return gr_ed_debug == 3 || gr_ed_debug == 4 || gr_sem_debug == 3 || gr_sem_debug == 4; }

int32_t busy_box()
{
    char m[1024];
    copy_cut(m, loc_ui_ex(0, "PDIALOG_MSGBOX_ORVEL_BUSY_CANNOT_PERFORM"), sizeof m - 1);
    gui_msgbox(3, m, loc_ui_ex(1, "PDIALOG_MSGBOX_WAIT_UNTIL_ORVEL_NOT_BUSY"));
    // Above 8999, so a command that could not start ends the program.
    return 9023;
}

int32_t st_orvel(dlg_pgm_ctx& ctx, run_state& st)
{
    bool hidden = false, immediate = false;
    char w[64];
    copy_cut(w, tok_next(&ctx.tc, dlg_pgm_delims), 63);
    // Programs of version 1000 and up have the modifiers checked: hidden, then optionally
    // immediate or queue. For older ones hidden is the one word with an effect, and a different
    // single word is accepted without a code.
    if (ctx.version > 999) {
        if (w[0]) {
            if (strcmp(w, "hidden") != 0) return pgm_fail(9002, true, "orvel; ", w, " invalid modifier\n");
            hidden = true;
            copy_cut(w, tok_next(&ctx.tc, dlg_pgm_delims), 63);
            if (strcmp(w, "immediate") == 0) immediate = true;
            else if (w[0] && strcmp(w, "queue") != 0) return pgm_fail(9002, true, "orvel hidden; ", w, " invalid modifier\n");
            if (!at_end(ctx)) {
                copy_cut(w, tok_next(&ctx.tc, dlg_pgm_delims), 63);
                return pgm_fail(9002, true, "orvel hidden; ", w, " invalid modifier\n");
            }
        }
    } else {
        hidden = strcmp(w, "hidden") == 0;
        if (w[0] && !at_end(ctx)) return pgm_fail(9002, false, "program syntax error\n");
    }
    assemble(ctx, st);
    // assemble has already recorded the code that stopped the run; returning it here would add
    // nothing.
    if (st.stopped) return 0;
    int32_t rc = 0;
    if (!hidden) {
        char* line = ctx.text;
        memcpy(line, ctx.cmd, ctx.cmd_len);
        // 13 is a carriage return, which ends the line as the Enter key would.
        line[ctx.cmd_len] = 13;
        line[ctx.cmd_len + 1] = 0;
        key_put_command(line);
    } else if (ctx.version > 999) {
        if (!immediate) {
            // The command is handed over to run later, so last_rc is not changed; the immediate
            // form runs it now and stores its code.
            exec_type_in(ctx.cmd, echo_flag() ? 1 : 0);
        } else {
            dlg_set_busy_cursor(true);
            int32_t code = 0;
            const bool ran = exec_from_gui(ctx.cmd, &code, echo_flag() ? 1 : 0);
            dlg_set_busy_cursor(false);
            if (ran) ctx.last_rc = code;
            else rc = busy_box();
        }
    } else if (engine_busy || cmd_in_execute || cmd_gui_active) {
        rc = busy_box();
    } else {
        // Variables the command adds beyond this count are dropped again afterwards. This holds
        // for the older hidden form alone.
        const uint32_t k = ds_K;
        ctx.last_rc = exec_nest_guard().run_line(ctx.cmd);
        if (ds_K > k) ds_trunc_vars(ds_current, k, 0);
        out_flush();
    }
    // Both buffers start afresh after the command has been handed on, and also when the engine was
    // busy, so the following lines build a new command.
    empty_cmd(ctx);
    empty_opts(ctx);
    ctx.cur = ctx.cmd;
    ctx.cur_len = &ctx.cmd_len;
    return rc;
}

int32_t st_call(dlg_pgm_ctx& ctx)
{
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.resource = ctx.dialog;
    // The rest of the line goes on unparsed as the message; a refused one gives 9997, which ends
    // the run.
    return dlg_send_message(&info, tok_skip_blanks(&ctx.tc)) ? 0 : 9997;
}

// Closing needs the dialog's window, which only a window layer makes; a
// dialog without one has nothing to close.
// The dialog closes as its Cancel does, once the command that runs the
// program has ended: the program goes on over the objects it started with.
int32_t st_close(dlg_pgm_ctx& ctx)
{
    const char* name = ctx.dialog ? cls_member_string(ctx.dialog, "_dlg_CLSRNAME") : nullptr;
    // A dialog without a stored name is left alone and the line still counts as done.
    if (name) dlg_defer_click(name, DLG_CLOSE_DIALOG);
    return 0;
}

// The statement of the line at the cursor, the word already read.
int32_t statement(dlg_pgm_ctx& ctx, run_state& st, const char* word)
{
    // The first letter narrows the choice, then the whole word must match, as abbreviations are
    // not accepted. option and hoption, like optionarg and hoptionarg, share one handler and
    // differ in how hidden controls are treated.
    switch (word[0]) {
    case 'a':
        if (strcmp(word, "allowxi") == 0) return st_flag(ctx, &ctx.allowxi);
        break;
    case 'b':
        if (strcmp(word, "beginoptions") == 0) return st_beginoptions(ctx);
        if (strcmp(word, "by") == 0) return st_by(ctx, false);
        if (strcmp(word, "bysort") == 0) return st_by(ctx, true);
        break;
    case 'c':
        if (strcmp(word, "call") == 0) return st_call(ctx);
        if (strcmp(word, "clear") == 0) return st_clear(ctx);
        if (strcmp(word, "close") == 0) return st_close(ctx);
        break;
    case 'e':
        if (strcmp(word, "endoptions") == 0) return st_endoptions(ctx);
        if (strcmp(word, "exit") == 0) return st_exit(ctx);
        break;
    case 'h':
        if (strcmp(word, "hoption") == 0) return st_option(ctx, false);
        if (strcmp(word, "hoptionarg") == 0) return st_optionarg(ctx, false);
        break;
    case 'i':
        if (strcmp(word, "if") == 0) return st_if(ctx, st, true);
        if (strcmp(word, "ifexp") == 0) return st_ifexp(ctx);
        if (strcmp(word, "inrange") == 0) return st_inrange(ctx);
        break;
    case 'o':
        if (strcmp(word, "option") == 0) return st_option(ctx, true);
        if (strcmp(word, "optionarg") == 0) return st_optionarg(ctx, true);
        if (strcmp(word, "orvel") == 0) return st_orvel(ctx, st);
        break;
    case 'p':
        if (strcmp(word, "put") == 0) return st_put(ctx);
        break;
    case 'r':
        if (strcmp(word, "repdata") == 0) return st_repdata(ctx);
        if (strcmp(word, "repmdata") == 0) return st_repmdata(ctx);
        if (strcmp(word, "repfile") == 0) return st_repfile(ctx);
        if (strcmp(word, "require") == 0) return st_require(ctx);
        break;
    case 's':
        if (strcmp(word, "stopbox") == 0) return st_stopbox(ctx);
        break;
    case 'v':
        if (strcmp(word, "varlist") == 0) return st_varlist(ctx);
        break;
    case 'w':
        if (strcmp(word, "weight") == 0) return st_weight(ctx);
        if (strcmp(word, "while") == 0) return st_while(ctx, st, true);
        break;
    case 'x':
        if (strcmp(word, "xi") == 0) return st_flag(ctx, &ctx.xi);
        break;
    default: break;
    }
    // A stray else or "}" outside its block arrives here as well, and the code ends the run.
    return pgm_fail(9001, false, "invalid cmd\n");
}

int32_t exec_line(dlg_pgm_ctx& ctx, run_state& st, bool executing, bool fetched)
{
    // run_body has already loaded the line when it calls, so loading is left to the main loop's
    // calls.
    if (!fetched) fetch_line(ctx, ctx.line);
    if (set_debug) {
        out_text(">> ");
        out_text(ctx.text);
        out_text("\n");
    }
    char word[32];
    const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
    copy_cut(word, t, 31);
    // In a skipped part if and while are still followed, because their bodies have braces of their
    // own; without that the first inner "}" would end the outer block.
    if (!executing) {
        if (strcmp(word, "if") == 0) return st_if(ctx, st, false);
        if (strcmp(word, "while") == 0) return st_while(ctx, st, false);
        return 0;
    }
    const char* first = ctx.text;
    while (*first == ' ') ++first;
    // Empty lines and lines starting with "*" do nothing.
    if (!*first || *first == '*') return 0;
    // Measured on the full token, since word holds at most its first 31 bytes.
    if (strlen(t) > 31) return pgm_fail(9001, false, "invalid cmd\n");
    return statement(ctx, st, word);
}

// The required-field box for the control the run's failure names.
void required_box(cls_key dialog, const char* errobj)
{
    char tab[DLG_PGM_NAME] = {};
    const std::string text = dlg_ctrl_label_for_msg(dialog, errobj, tab);
    cls_key tabs = cls_member(dialog, "_dlg_tablist", nullptr);
    // A last index of 0 means a single tab; its name would not help the user and is left out of
    // the message.
    const bool one_tab = tabs && cls_deref(&tabs) && cls_type_of(tabs) == CLS_ARRAY && cls_array_last(tabs) == 0;
    // Chooses the most exact message the dialog allows: tab and label, label alone, tab alone, or
    // neither.
    if (!text.empty()) {
        if (tab[0] && !one_tab)
            template_box(3, "PDIALOG_MSGBOX_TAB_CONTROL_MUST_BE_FILLED_IN_FMT", tab, text.c_str());
        else template_box(3, "PDIALOG_MSGBOX_CONTROL_MUST_BE_FILLED_IN_FMT", text.c_str(), nullptr);
    } else if (tab[0]) {
        template_box(3, "PDIALOG_MSGBOX_TAB_FIELD_NOT_FILLED_IN_FMT", tab, nullptr);
    } else {
        template_box(3, "PDIALOG_MSGBOX_FIELD_NOT_FILLED_IN", nullptr, nullptr);
    }
}

}  // namespace

int32_t addtocmd_n(dlg_pgm_ctx& ctx, bool separate, const char* text, size_t len, bool trailing)
{
    if (len >= static_cast<size_t>(ctx.cmdlen)) {
        if (set_debug) {
            out_level_scope lv(OUT_ERROR);
            out_textf("addtocmd: len=%d >= pd->cmdlen=%d\n", static_cast<int>(len), ctx.cmdlen);
        }
        // A text that could not fit even an empty buffer gives 9004; one that fails together with
        // what is already there gives 9003. Both return before the buffer is touched.
        return 9004;
    }
    uint32_t p = *ctx.cur_len;
    while (p > 0 && ctx.cur[p - 1] == ' ') --p;
    // Blanks where the two texts meet shrink to one, and one is put in if separate asks for it:
    // "by " plus " x" gives "by x". Blanks further inside the text are kept.
    bool blank = p < *ctx.cur_len || (len && text[0] == ' ') || separate;
    const char* end = text + len;
    while (text < end && *text == ' ') ++text;
    const size_t tl = static_cast<size_t>(end - text);
    // At the start of a buffer no leading blank is written, even with separate.
    if (p == 0) blank = false;
    // Using >= keeps a byte free for the terminating zero.
    if (p + tl + (trailing ? 1 : 0) + (blank ? 1 : 0) >= static_cast<size_t>(ctx.cmdlen))
        return pgm_fail(9003, false, "resulting command too long\n");
    char* w = ctx.cur + p;
    if (blank) *w++ = ' ';
    memmove(w, text, tl);
    w += tl;
    if (trailing) *w++ = ' ';
    *w = 0;
    *ctx.cur_len = static_cast<uint32_t>(w - ctx.cur);
    return 0;
}

int32_t addtocmd(dlg_pgm_ctx& ctx, bool separate, const char* text, bool trailing)
{
    // text must not be null, since its length is taken here; callers test a control's value first
    // or put "" in its place.
    return addtocmd_n(ctx, separate, text, strlen(text), trailing);
}

int32_t runguipgm(char* cmd, int32_t size, cls_key program, cls_key dialog, bool stop_on_error, char* errobj,
                  bool show_box)
{
    // Run from a window while the engine waits at its prompt: what it says
    // is a note at the prompt.
    const input_note_scope notes;
    // The context is large; it lives for the run only.
    auto ctx = std::make_unique<dlg_pgm_ctx>();
    // cmd must hold size bytes, and errobj DLG_PGM_NAME bytes. A larger size is capped, so the
    // limit is the same as that of the options buffer.
    ctx->cmdlen = size < DLG_PGM_BUF ? size : DLG_PGM_BUF;
    ctx->program = program;
    ctx->dialog = dialog;
    ctx->stop_on_error = stop_on_error;
    ctx->cmd = cmd;
    cmd[0] = 0;
    ctx->cur = cmd;
    ctx->cur_len = &ctx->cmd_len;
    cls_key p = program;
    // A key that does not lead to an array gives zero lines, and the run then ends with an empty
    // command.
    ctx->nlines = p && cls_deref(&p) && cls_type_of(p) == CLS_ARRAY ? cls_array_last(p) + 1 : 0;
    // The resolved key replaces the one passed in, so fetch_line can index the array directly.
    ctx->program = p;
    {
        // The executor's line and cursor are put back whatever the program ran.
        const exec_nest_guard keep;
        run_state st;
        double version = 0;
        if (!dlg_pgm_member_num(dialog, "_dlg_version", &version)) {
            if (set_debug) pgm_fail(0, false, "runguipgm did not get version key\n");
            // Without a version no line is run and nothing is assembled, because orvel reads its
            // modifiers by version.
            ctx->result = 111;
        } else {
            ctx->version = static_cast<int32_t>(version);
            // A block leaves ctx.line on its closing brace, so the increment lands on the line
            // after it.
            for (ctx->line = 0; ctx->line < ctx->nlines; ++ctx->line) {
                const int32_t rc = exec_line(*ctx, st, true);
                // stopped is tested first: a code recorded inside a block must not be recorded a
                // second time.
                if (st.stopped || record(*ctx, st, rc)) break;
            }
            // A stopped run leaves cmd as it stood, without the options or the xi: prefix.
            if (!st.stopped) assemble(*ctx, st);
        }
        // This is the name saved with the code in result, not that of the last statement run.
        copy_cut(errobj, ctx->saved_errobj, DLG_PGM_NAME - 1);
    }
    if (set_debug && ctx->result) {
        out_level_scope lv(OUT_ERROR);
        out_textf("error %d\n", ctx->result);
        out_text("cmd was |");
        out_text(cmd);
        out_text("|\n");
    }
    // Opened after the guard's scope has ended, and only for 101, the code require and varlist
    // give for an empty control.
    if (show_box && ctx->result == 101) required_box(dialog, errobj);
    return ctx->result;
}
