/*
 * Interprets a display line item by item, writing either to the screen or, when dest is given,
 * into a text buffer. dm_display sets the output level and builds a displayer, whose run loop
 * tells strings, formats, directives and expressions apart and passes each to its own method.
 * Formats and repeat counts are pending state: one item sets them, and a later one uses them and
 * resets them. Item text goes through put and blanks, which choose between buffer and screen. A
 * nonzero code from a step ends the line, and dm_display then restores the output settings.
 */
#include "data/cmd/display.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/cmd/format.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "unicode/utf8edit.h"

namespace {

constexpr int32_t ARG_MAX = 400;
constexpr char DEFAULT_FORMAT[] = "%10.0g";

enum class markup { plain, ovtx, styled };

// The directives. Those marked screen_only are read as expressions when
// the text goes into a macro.
enum class dir { skip, column, dup, chr, asis, as, continue_, newline, quote, page, request, request2 };

struct directive {
    const char* name;
    int min;  // 0: the whole word
    dir what;
    bool screen_only;
};

// Searched from the top, and the first match wins. _co is too short for _column, whose minimum is
// 4 characters, and so falls through to _continue, while _col is a column.
constexpr directive DIRECTIVES[] = {
    {"_skip", 2, dir::skip, false},        {"_column", 4, dir::column, false},   {"_dup", 2, dir::dup, false},
    {"_char", 5, dir::chr, false},         {"_asis", 0, dir::asis, false},       {"as", 0, dir::as, true},
    {"in", 0, dir::as, true},              {"_continue", 1, dir::continue_, true}, {"_newline", 2, dir::newline, true},
    {"_quote", 6, dir::quote, true},       {"_page", 2, dir::page, true},        {"_request", 2, dir::request, true},
    {"_request2", 0, dir::request2, true},
};

bool matches(const char* word, const char* name, int min)
{
    return min ? tok_abbrev_match(word, name, min) : strcmp(word, name) == 0;
}

// The styles of "as" and "in": the level they set (-1: ovtx mode only).
struct style {
    const char* name;
    int min;
    int level;
};
constexpr style STYLES[] = {
    {"result", 3, OUT_RESULT}, {"yellow", 1, OUT_RESULT}, {"text", 0, OUT_TEXT},     {"txt", 0, OUT_TEXT},
    {"green", 1, OUT_TEXT},    {"blue", 1, OUT_TEXT},     {"error", 3, OUT_ERROR},   {"red", 1, OUT_ERROR},
    {"command", 3, OUT_COMMAND}, {"input", 3, OUT_COMMAND}, {"white", 1, OUT_COMMAND}, {"ovtx", 1, -1},
};

// strchr also finds the terminating NUL, so the test of c keeps the end of the line from counting
// as an operator.
bool is_operator_char(char c) { return c && strchr("+-*/^=!~<>&|", c) != nullptr; }

class displayer {
public:
    // A non-null dest must have room for macrolen bytes, or for one byte when macrolen is not
    // positive; it is made an empty string at once.
    displayer(tok_cursor& cur, syn_block& b, char* dest) : cur_(cur), b_(b), dest_(dest)
    {
        if (dest_) {
            dest_[0] = 0;
            cap_ = macrolen > 0 ? macrolen : 1;
        }
        mode_ = set_version < 700 ? markup::plain : markup::ovtx;
    }
    int32_t run();
    bool ended_by_request() const { return request_ended_; }
    bool newline_at_end() const { return newline_; }

private:
    int32_t literal(const char* p);
    int32_t expression();
    int32_t format(const char* p);
    int32_t keyword(const directive& d);
    int32_t argument(int64_t* value, bool required, int64_t dflt);
    int32_t request(bool raw);

    void put(const char* s, int64_t n, bool as_markup);
    void blanks(int64_t n);
    void string_piece(const char* s, int64_t n);
    // Run after each string or number, so a format or repeat count serves one item. fmt_rec_ keeps
    // its old contents, but string_piece takes a width from it only while fmt_kind_ is
    // DM_FMT_STRING.
    void reset_pending()
    {
        strcpy(fmt_, DEFAULT_FORMAT);
        fmt_kind_ = 0;
        dup_ = 1;
    }

    tok_cursor& cur_;
    syn_block& b_;  // the block expressions are evaluated with
    char* dest_;
    // cap_ counts the closing NUL, so len_ stays at most cap_ - 1.
    int64_t len_ = 0, cap_ = 0;
    char fmt_[DS_FMT_SIZE] = "%10.0g";
    int fmt_kind_ = 0;  // 0 the default, else DM_FMT_NUMERIC or DM_FMT_STRING
    syn_fmt fmt_rec_{};
    int64_t dup_ = 1;
    int64_t column_ = 1;
    bool newline_ = true;
    markup mode_;
    bool request_ended_ = false;
};

// ---- Writing -------------------------------------------------------------------------

void displayer::put(const char* s, int64_t n, bool as_markup)
{
    if (n <= 0) return;
    if (dest_) {
        // A piece that does not fit is dropped whole, and later shorter ones may still be added.
        // With cap_ 10 and len_ 6, three bytes fit (9 < 10) and four do not, which leaves the last
        // byte for the NUL.
        if (len_ + n < cap_) {
            memcpy(dest_ + len_, s, static_cast<size_t>(n));
            len_ += n;
            dest_[len_] = 0;
        }
        return;
    }
    switch (mode_) {
    case markup::plain: out_write_n(s, static_cast<long>(n), 0); break;
    case markup::ovtx: out_write_n(s, static_cast<long>(n), as_markup ? 1 : 2); break;
    case markup::styled:
        out_sync_class();
        out_write_n(s, static_cast<long>(n), as_markup ? 1 : 0);
        break;
    }
}

void displayer::blanks(int64_t n)
{
    if (n <= 0) return;
    if (dest_) {
        // Blanks fill the text up to its limit, where other pieces are dropped whole.
        const int64_t k = std::min(n, cap_ - 1 - len_);
        if (k <= 0) return;
        memset(dest_ + len_, ' ', static_cast<size_t>(k));
        len_ += k;
        dest_[len_] = 0;
        return;
    }
    static const char spaces[] = "                                                                ";
    while (n > 0) {
        const int64_t k = std::min<int64_t>(n, sizeof spaces - 1);
        put(spaces, k, true);
        n -= k;
    }
}

// A string, repeated and padded to the width of a pending string format.
void displayer::string_piece(const char* s, int64_t n)
{
    // Width is measured in screen columns, not bytes, so an accented letter of two bytes is padded
    // as one column.
    const int64_t d = u8_display_width(s, static_cast<long>(n));
    const int64_t w = fmt_kind_ == DM_FMT_STRING ? static_cast<int64_t>(fmt_rec_.width) : 0;
    const int64_t pad = w > d ? w - d : 0;
    // Justify above zero puts all padding before, below zero all after, and zero splits it. abc in
    // width 10 has 7 to spare: 3 before and 4 after when split.
    const int64_t before = fmt_rec_.justify > 0 ? pad : fmt_rec_.justify < 0 ? 0 : pad / 2;
    for (int64_t k = 0; k < dup_ && !break_flag; ++k) {
        blanks(before);
        put(s, n, true);
        blanks(pad - before);
        column_ += std::max(w, d);
    }
    reset_pending();
}

// ---- Directives ----------------------------------------------------------------------

// An optional "(#)" right after a keyword: an integer of at most 400.
int32_t displayer::argument(int64_t* value, bool required, int64_t dflt)
{
    const char* p = cur_.pos;
    if (*p != '(') {
        if (required) return err_rc(198);
        *value = dflt;
        return 0;
    }
    const char* close = strchr(p, ')');
    if (!close) return err_rc(198);
    std::string text(p + 1, close);
    const char* t = str_skip_blanks(text.c_str());
    bool neg = false;
    if (*t == '-' || *t == '+') neg = *t++ == '-';
    if (!isdigit(static_cast<unsigned char>(*t))) return err_rc(198);
    int64_t v = 0;
    while (isdigit(static_cast<unsigned char>(*t))) {
        v = v * 10 + (*t++ - '0');
        // Tested at each digit, so v never grows past 4009 and cannot overflow. The sign is
        // applied later, so -401 is refused just like 401.
        if (v > ARG_MAX) return err_rc(198);
    }
    if (*str_skip_blanks(t)) return err_rc(198);
    *value = neg ? -v : v;
    cur_.pos = close + 1;
    return 0;
}

// run calls this only for a closed string. Plain quotes take one byte at each end and compound
// quotes two, so the body is cut at those offsets.
int32_t displayer::literal(const char* p)
{
    int open = 0;
    const bool compound = p[0] == '`';
    const char* end = compound ? tok_compound_end(p, &open) : tok_quote_end(p, &open);
    const char* body = p + (compound ? 2 : 1);
    const char* body_end = end - (compound ? 2 : 1);
    cur_.pos = end;
    cur_.start = p;
    string_piece(body, body_end - body);
    return 0;
}

// The format stays pending until the next string or number. A bad one is cleared before 120 is
// returned, since fmt_ was handed to the parser.
int32_t displayer::format(const char* p)
{
    cur_.pos = p + 1;
    const int kind = dm_fmt_parse_token(&cur_, fmt_, FMT_ALLOW_ANY, &fmt_rec_);
    if (kind == DM_FMT_INVALID) {
        reset_pending();
        return err_rc(120);
    }
    fmt_kind_ = kind;
    return 0;
}

// Compiles from the cursor and evaluates the result for observation 1. The caller's block has its
// in range reset to the whole dataset, so earlier values of in_first and in_last are lost.
int32_t displayer::expression()
{
    auto prog = expr_prog_make();
    if (int32_t rc = expr_compile(&cur_, prog.get(), 3, 0, 0, nullptr, 0)) return rc;
    syn_block& b = b_;
    b.in_first = 1;
    b.in_last = static_cast<int32_t>(ds_N);
    if (prog->result_kind == EXPR_STRING) {
        strl_gso* v = nullptr;
        if (int32_t rc = expr_eval_strobj(&b, prog.get(), 1, &v)) {
            strl_gso_release(v);
            // Code 1 is also a Break, which is no lack of memory.
            if (break_flag) return 1;
            return err_dsa_rc(rc);
        }
        // Text up to its first NUL; a binary value shows its NUL bytes as \0.
        int64_t n;
        const char* bytes = strl_gso_text(v, &n);
        const bool binary = n > 0 && v->type == STRL_BINARY;
        std::string text;
        for (int64_t i = 0; i < n;) {
            const void* nul = memchr(bytes + i, 0, static_cast<size_t>(n - i));
            const int64_t run_end = nul ? static_cast<const char*>(nul) - bytes : n;
            text.append(bytes + i, static_cast<size_t>(run_end - i));
            if (!nul || !binary) break;
            text += "\\0";
            i = run_end + 1;
        }
        strl_gso_release(v);
        string_piece(text.data(), static_cast<int64_t>(text.size()));
        return 0;
    }
    double x = MV_SYS;
    if (int32_t rc = expr_eval_num_rc(&b, prog.get(), 1, &x)) return err_rc(rc);
    // A pending string format does not apply to a number; the default is used instead. Blanks are
    // trimmed only under the default, so 4 shows as one character, while an explicit %10.0g keeps
    // its padding.
    const bool own = fmt_kind_ == DM_FMT_NUMERIC;
    char* r = fmt_num(own ? fmt_ : DEFAULT_FORMAT, x);
    const char* s = r;
    int64_t n = static_cast<int64_t>(strlen(r));
    if (!own) {
        while (*s == ' ') ++s, --n;
        while (n > 0 && s[n - 1] == ' ') --n;
    }
    const std::string text(s, static_cast<size_t>(n));
    for (int64_t k = 0; k < dup_ && !break_flag; ++k) {
        put(text.data(), n, true);
        column_ += n;
    }
    reset_pending();
    return 0;
}

int32_t displayer::request(bool raw)
{
    if (*cur_.pos != '(') return err_rc(198);
    ++cur_.pos;
    char name[130];
    const char* t = tok_next(&cur_, tok_delims_std);
    snprintf(name, sizeof name, "%s", t);
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    if (strcmp(tok_next(&cur_, tok_delims_std), ")") != 0) return err_rc(198);
    column_ = 1;
    // Without a console to answer, the macro is set empty, a note is written at text level, and
    // the previous level comes back.
    if (!input_console_answers()) {
        const uint8_t level = out_set_level(OUT_TEXT);
        out_text("request ignored because of batch mode\n");
        out_level = level;
        return mac_set(name, "");
    }
    out_flush();
    std::string line;
    if (raw) {
        input_read_typed_line(&line, macrolen);
        cur_.start = nullptr;
    } else {
        // Enter or end of input ends the answer, Break gives a nonzero code even if break_flag is
        // not set, and characters beyond macrolen - 1 are dropped.
        for (;;) {
            const int32_t k = key_ring_pop_edit();
            if (k == KEY_EOF || k == 10 || k == 13) break;
            if (k == KEY_BREAK) return break_flag ? break_flag : 1;
            if (k >= 1 && k <= 254 && static_cast<int64_t>(line.size()) < macrolen - 1) line += static_cast<char>(k);
        }
        out_command_text((line + "\n").c_str());
        line.resize(strlen(str_trim(line.data())));
    }
    if (int32_t rc = mac_set(name, line.c_str())) return rc;
    // With nothing left on the line, run stops and dm_display leaves out the closing newline. The
    // batch path returns earlier and still gets it.
    if (!*tok_skip_blanks(&cur_)) request_ended_ = true;
    return 0;
}

int32_t displayer::keyword(const directive& d)
{
    int64_t n = 0;
    switch (d.what) {
    case dir::skip:
        if (int32_t rc = argument(&n, false, 1)) return rc;
        // Negative counts act as 0. A pending _dup multiplies the blanks: _dup(3) _skip(2) gives
        // 6.
        blanks(std::max<int64_t>(n, 0) * dup_);
        column_ += std::max<int64_t>(n, 0) * dup_;
        dup_ = 1;
        return 0;
    case dir::column: {
        if (int32_t rc = argument(&n, true, 0)) return rc;
        n = std::max<int64_t>(n, 0);
        // In a markup mode the {col} directive does the positioning, and with a destination buffer
        // that text itself is stored. Plain mode pads from column_: at 4, _column(10) adds 6
        // blanks, and at 12 it adds none.
        if (mode_ != markup::plain) {
            char text[32];
            snprintf(text, sizeof text, "{col %lld}", static_cast<long long>(n));
            put(text, static_cast<int64_t>(strlen(text)), true);
        } else if (column_ < n) {
            blanks(n - column_);
        }
        column_ = std::max(column_, n);
        return 0;
    }
    case dir::dup:
        if (int32_t rc = argument(&n, true, 0)) return rc;
        if (n < 0) return err_rc(198);
        // Successive counts multiply, so _dup(2) _dup(3) repeats the next item 6 times, and
        // _dup(0) suppresses it. The cap at INT32_MAX keeps later products with counts up to 400
        // within 64 bits.
        dup_ = std::min<int64_t>(dup_ * n, INT32_MAX);
        return 0;
    case dir::chr: {
        if (int32_t rc = argument(&n, true, 0)) return rc;
        if (n < 1 || n > 255) return err_rc(198);
        // Codes above 127 are Latin-1 characters, whose code points are
        // their codes: two bytes of UTF-8.
        char c[4];
        u8_encode_char(static_cast<int32_t>(n), c, sizeof c);
        const int len = n < 128 ? 1 : 2;
        for (int64_t k = 0; k < dup_ && !break_flag; ++k) put(c, len, false);
        column_ += dup_;
        dup_ = 1;
        return 0;
    }
    case dir::asis: mode_ = markup::plain; return 0;
    case dir::as: {
        const char* w = tok_next(&cur_, tok_delims_std);
        for (const style& s : STYLES) {
            if (!*w || !matches(w, s.name, s.min)) continue;
            if (s.level < 0) {
                mode_ = markup::ovtx;
            } else {
                out_level = static_cast<uint8_t>(s.level);
                // Choosing a level leaves plain mode in force, so _asis as error changes only the
                // level; it takes as ovtx to leave plain mode.
                if (mode_ != markup::plain) mode_ = markup::styled;
            }
            return 0;
        }
        return err_rc(198);
    }
    case dir::continue_: newline_ = false; return 0;
    case dir::newline:
        if (int32_t rc = argument(&n, false, 1)) return rc;
        // Written one at a time with a poll after each, so a large count can be stopped by Break.
        for (int64_t k = std::max<int64_t>(n, 0) * dup_; k > 0; --k) {
            if (mode_ == markup::plain) out_write_n("\n", 1, 0);
            else out_newline();
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        column_ = 1;
        dup_ = 1;
        return 0;
    case dir::quote:
        for (int64_t k = 0; k < dup_ && !break_flag; ++k) put("\"", 1, false);
        column_ += dup_;
        dup_ = 1;
        return 0;
    case dir::page: out_text_nomore(""); return 0;
    case dir::request: return request(false);
    case dir::request2: return request(true);
    }
    return 0;
}

// Each pass consumes one item. The order of the tests matters, since whatever is not recognised as
// a string, format or directive is taken as an expression.
int32_t displayer::run()
{
    for (;;) {
        if (break_flag) return break_flag;
        const char* p = tok_skip_blanks(&cur_);
        if (!*p) return 0;
        if (*p == ',') {
            // One comma is a blank; two in a row are nothing.
            const char* q = p + 1;
            while (*q == ' ') ++q;
            if (*q == ',') {
                cur_.pos = q + 1;
            } else {
                cur_.pos = p + 1;
                put(" ", 1, true);
                ++column_;
            }
            continue;
        }
        if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
            int open = 0;
            const char* end = p[0] == '"' ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            // A string that an operator follows begins an expression.
            if (!open && !is_operator_char(*str_skip_blanks(end))) {
                if (int32_t rc = literal(p)) return rc;
                continue;
            }
            // Set back to the opening quote so that the expression sees the whole of "a" + "b". An
            // unclosed string comes here too.
            cur_.pos = p;
            cur_.start = nullptr;
            if (int32_t rc = expression()) return rc;
            continue;
        }
        if (*p == '%') {
            if (int32_t rc = format(p)) return rc;
            continue;
        }
        const char* word = tok_next(&cur_, tok_delims_std);
        if (strcmp(word, "=") == 0) {
            if (int32_t rc = expression()) return rc;
            continue;
        }
        const directive* found = nullptr;
        for (const directive& d : DIRECTIVES) {
            if (dest_ && d.screen_only) continue;
            if (matches(word, d.name, d.min)) {
                found = &d;
                break;
            }
        }
        if (found) {
            if (int32_t rc = keyword(*found)) return rc;
            if (request_ended_) return 0;
            continue;
        }
        tok_unget(&cur_);
        if (int32_t rc = expression()) return rc;
    }
}

}  // namespace

int32_t dm_display(tok_cursor& cur, syn_block& b, char* dest)
{
    // Both settings are put back below whatever the return code, so a level chosen with as does
    // not outlast this call.
    const uint8_t level = out_level;
    const uint8_t threshold = out_threshold;
    if (set_version <= 219) out_threshold = 0;
    out_level = OUT_RESULT;
    int32_t rc;
    try {
        displayer d(cur, b, dest);
        rc = d.run();
        // Only a successful screen display gets the closing newline, and _continue or a final
        // _request suppresses it. A Break seen in the last poll becomes the return code.
        if (!rc && !dest && !d.ended_by_request()) {
            if (d.newline_at_end()) out_newline();
            out_flush();
            util_poll_tick();
            rc = break_flag;
        }
    } catch (const std::bad_alloc&) {
        rc = 9710;
    }
    out_threshold = threshold;
    out_level = level;
    return rc;
}

int32_t cmd_display(cmd_ctx& ctx)
{
    if (ctx.by.mode) return err_rc(190);
    return dm_display(ctx.cur, ctx.syn, nullptr);
}

// With set_di_g off the line is ignored, not even parsed, and the result is success.
int32_t cmd_di_g(cmd_ctx& ctx) { return set_di_g ? cmd_display(ctx) : 0; }
