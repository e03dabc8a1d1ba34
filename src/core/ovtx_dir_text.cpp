/*
 * Executes the directives that style, place and break text, switch the rendering mode, and put out
 * characters, markers and titles. Handlers read their arguments from the cursor through the shared
 * readers, which leave an argument in s->argbuf until the next read. They then either set stream
 * state that later text meets, such as style, mode and nl_ends_line, or put text out at once. The
 * alignment handlers measure the text with out_ovtx_width_n before rendering it, because the
 * blanks in front depend on its width. Nested directives in a text are executed when the handler
 * passes that text back to the renderer.
 */
#include "core/ovtx_dir_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/out_record.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"

namespace {
// A rule's dashes to copy from.
struct dash_row {
    // The extra byte stays 0 from bytes(), so the row also ends like a C string.
    char bytes[OUT_LINE_MAX + 1];
    constexpr dash_row() : bytes()
    {
        for (int i = 0; i < OUT_LINE_MAX; ++i) bytes[i] = '-';
    }
};
constexpr dash_row k_dashes;
}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Styles

// {name} puts the row's bits (a) in place of the style bits under mask;
// {name:text} renders the text with them.
int style_dir(out_dir_cursor& cur, uint16_t mask)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    const uint16_t bits = static_cast<uint16_t>(cur.entry->a);
    switch (out_dir_bare_or_text(cur, &t, &tn)) {
    // The old bits under the mask are cleared before the new ones go in, so two classes or two
    // fonts can't mix. Bits outside the mask stay, and the change lasts beyond this directive.
    case OUT_FORM_BARE: s->style = static_cast<uint16_t>((s->style & ~mask) | bits); return 0;
    case OUT_FORM_TEXT: out_render_styled(s, t, tn, mask, bits); return 0;
    default: return 1;
    }
}

}  // namespace

int out_dir_class(out_dir_cursor& cur) { return style_dir(cur, OUT_STYLE_CLASS); }

int out_dir_reset(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    // Replaces the whole style word, so underline and line-drawing bits go too, not just those
    // under one mask.
    cur.s->style = 2;
    return 0;
}

int out_dir_font(out_dir_cursor& cur) { return style_dir(cur, OUT_STYLE_FONT); }

int out_dir_ul(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        out_render_styled(s, cur.p, cur.end - cur.p, OUT_STYLE_UNDERLINE, OUT_STYLE_UNDERLINE);
        return 0;
    }
    bool on;
    // The length is compared before the bytes, so "on" doesn't match a longer word that begins
    // with it. A bare directive gives OUT_ARG_NONE here and ends in the refusal below.
    if (k == 2 && memcmp(s->argbuf, "on", 2) == 0) on = true;
    else if (k == 3 && memcmp(s->argbuf, "off", 3) == 0) on = false;
    else return 1;
    if (!out_dir_no_args(cur)) return 1;
    if (on) s->style |= OUT_STYLE_UNDERLINE;
    else s->style &= static_cast<uint16_t>(~OUT_STYLE_UNDERLINE);
    return 0;
}

// ---------------------------------------------------------------------------
// Line control

int out_dir_join(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    // In paragraph mode the flag is left alone and the directive still counts as done.
    if (cur.s->mode != OUT_MODE_PARA) cur.s->nl_ends_line = 0;
    return 0;
}

int out_dir_linebreak(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (!out_dir_no_args(cur)) return 1;
    out_dir_break(s);
    return 0;
}

int out_dir_rule_line(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (!out_dir_no_args(cur)) return 1;
    out_line_end(s);
    out_line_start(s, 0);
    // Measured after the new line is started, since cols belongs to the current line.
    int n = s->width - s->cols;
    if (n > 0) {
        uint16_t saved = s->style;
        s->style |= OUT_STYLE_LINEDRAW;
        // The cap keeps the copy inside k_dashes when the stream is wider than OUT_LINE_MAX.
        out_line_append(s, k_dashes.bytes, k_dashes.bytes + std::min(n, OUT_LINE_MAX));
        s->style = saved;
    }
    out_line_end(s);
    out_line_start(s, 0);
    // The rule has already ended its own line, so the newline that follows the directive in the
    // input must not end another.
    s->nl_ends_line = 0;
    return 0;
}

int out_dir_hline(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) {
        if (s->mode != OUT_MODE_OVTX) return 1;
        out_put_fill(s, '-', s->width - s->cols, OUT_STYLE_LINEDRAW);
        return 0;
    }
    int v;
    if (k < 0 || !out_parse_sint(s->argbuf, k, &v) || v > 255 || v < -255 || !out_dir_no_args(cur)) return 1;
    // A negative value is a distance from the right edge: with width 80, cols 10 and v = -5 the
    // rule is 65 long and stops 5 columns short. A positive value is the length itself.
    int n = v >= 0 ? v : s->width + v - s->cols;
    out_put_fill(s, '-', n, OUT_STYLE_LINEDRAW);
    return 0;
}

int out_dir_space(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int v;
    if (k < 0 || !out_parse_uint(s->argbuf, k, &v) || v > 255 || !out_dir_no_args(cur)) return 1;
    // Paragraph mode gets byte 19, the fixed blank that out_dir_bind also uses, in place of an
    // ordinary blank.
    out_put_fill(s, s->mode == OUT_MODE_PARA ? 19 : ' ', v, 0);
    return 0;
}

int out_dir_tabstop(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    out_put_tab(cur.s);
    return 0;
}

int out_dir_col(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (s->mode != OUT_MODE_OVTX) return 1;
    int k = out_dir_next_arg(cur, ':');
    if (k < 1) return 1;
    int col;
    // A minus sign must still be followed by valid digits, but their value is dropped: {col -5}
    // acts as {col 1}.
    if (s->argbuf[0] == '-') {
        if (!out_parse_uint(s->argbuf + 1, k - 1, &col)) return 1;
        col = 1;
    } else if (!out_parse_uint(s->argbuf, k, &col)) {
        return 1;
    }
    if (col > 255) return 1;
    // Columns count from 1 in the directive and from 0 in s->cols; 0 is taken as 1.
    int target = std::max(col, 1) - 1;
    k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) {
        out_put_blanks(s, target - s->cols);
        return 0;
    }
    if (k != OUT_ARG_STOP) return 1;
    // A fill: the text again and again while the line grows and stays short
    // of the column.
    const char* t = cur.p;
    long tn = cur.end - cur.p;
    // A copy is never cut, so a text two columns wide aimed at target 9 goes on from 8 to 10. The
    // loop also stops when a copy starts another line or adds no bytes, as a text of style
    // directives alone would; without that test it would repeat until the guard runs out.
    for (int guard = 0; guard < OUT_LINE_MAX && s->cols < target; ++guard) {
        uint32_t serial = s->line_serial;
        int before = s->len;
        out_render(s, t, tn);
        if (s->line_serial != serial || s->len <= before) break;
    }
    return 0;
}

int out_dir_dup(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int v;
    const char* t;
    long tn;
    // A count of 0 is valid and shows nothing; 999 is the largest accepted.
    if (k < 0 || !out_parse_uint(s->argbuf, k, &v) || v >= 1000 || !out_dir_need_text(cur, &t, &tn)) return 1;
    for (int i = 0; i < v; ++i) out_render(s, t, tn);
    return 0;
}

int out_dir_bind(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    // Outside paragraph mode, or when the text already holds a fixed blank, it is rendered
    // unchanged.
    if (s->mode != OUT_MODE_PARA || memchr(t, 19, static_cast<size_t>(tn))) {
        out_render(s, t, tn);
        return 0;
    }
    // Blanks outside directives become fixed blanks.
    std::string bound(t, static_cast<size_t>(tn));
    // Blanks inside braces separate arguments and must stay: in "a {x 1} b" the two outer blanks
    // change and the one before 1 doesn't. A stray "}" can't take the level below 0.
    int level = 0;
    for (char& c : bound) {
        if (c == '{') ++level;
        else if (c == '}' && level > 0) --level;
        else if (c == ' ' && level == 0) c = 19;
    }
    out_render(s, bound.data(), static_cast<long>(bound.size()));
    return 0;
}

// {center:text} {center #:text}, {rcenter ...}: a = 1 for rcenter.
int out_dir_center(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    // -1 stands for no width given; out_parse_uint can't produce it.
    int w = -1;
    const char* t;
    long tn;
    if (k >= 0) {
        if (!out_parse_uint(s->argbuf, k, &w) || w > 255 || !out_dir_need_text(cur, &t, &tn)) return 1;
    } else if (k == OUT_ARG_STOP) {
        t = cur.p;
        tn = cur.end - cur.p;
    } else {
        return 1;
    }
    // A true result means the text has been dealt with there, so no alignment follows.
    if (out_render_outside_ovtx(s, t, tn)) return 0;
    bool right = cur.entry->a != 0;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    if (w < 0) {
        int g = s->width - s->cols - tw;
        // A text that doesn't leave at least one column free moves to a new line if the current
        // one is in use. The gap is then computed again, because cols has changed, and held at 0
        // for a text wider than the line.
        if (g <= 0 && !s->fresh) {
            out_line_new_if_used(s);
            g = std::max(s->width - s->cols - tw, 0);
        }
        // Only an odd gap tells the two forms apart: of 5 blanks, center puts 2 in front and
        // rcenter 3.
        out_put_blanks(s, right ? g - g / 2 : g / 2);
        out_render(s, t, tn);
        return 0;
    }
    int d = w - tw;
    if (d <= 0) {
        out_render(s, t, tn);
        return 0;
    }
    // With a width the text is padded on both sides to fill it. For {center 10:abc} d is 7, giving
    // 3 blanks before and 4 after; rcenter gives 4 and 3. A text as wide as the field or wider was
    // rendered whole above.
    int before = right ? d - d / 2 : d / 2;
    out_put_blanks(s, before);
    out_render(s, t, tn);
    out_put_blanks(s, d - before);
    return 0;
}

int out_dir_right(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    if (out_render_outside_ovtx(s, t, tn)) return 0;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    int g = s->width - s->cols - tw;
    // A gap of 0 also moves to a new line, so a text that would exactly fill the rest of a used
    // line isn't placed there.
    if (g < 1 && !s->fresh) {
        out_line_new_if_used(s);
        g = s->width - s->cols - tw;
    }
    out_put_blanks(s, g);
    out_render(s, t, tn);
    return 0;
}

// {lalign #:text} (a = 0), {ralign #:text} (a = 1).
int out_dir_align(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int w;
    const char* t;
    long tn;
    if (k < 0 || !out_parse_uint(s->argbuf, k, &w) || w > 255 || !out_dir_need_text(cur, &t, &tn)) return 1;
    if (out_render_outside_ovtx(s, t, tn)) return 0;
    // The padding is counted in displayed columns, not in bytes of the text, which may contain
    // directives. It goes in front for ralign and behind for lalign.
    int d = w - out_ovtx_width_n(t, t + tn, s->kind);
    if (cur.entry->a) out_put_blanks(s, d);
    out_render(s, t, tn);
    if (!cur.entry->a) out_put_blanks(s, d);
    return 0;
}

// ---------------------------------------------------------------------------
// Modes

int out_dir_asis(out_dir_cursor& cur)
{
    out_set_mode(cur.s, OUT_MODE_ASIS);
    return 0;
}

int out_dir_s6hlp(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    out_set_mode(cur.s, OUT_MODE_OLDHELP);
    return 0;
}

int out_dir_p(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int v[4] = {0, 0, 0, 0};
    // Up to four numbers may be given and missing ones stay 0. A fifth argument or a ":" fails,
    // here or in the check after the loop.
    for (int i = 0; i < 4; ++i) {
        int k = out_dir_next_arg(cur, ':');
        if (k == OUT_ARG_NONE) break;
        if (k < 0 || !out_parse_uint(s->argbuf, k, &v[i])) return 1;
    }
    if (!out_dir_no_args(cur)) return 1;
    return out_para_begin(s, v[0], v[1], v[2], v[3]);
}

int out_dir_pshort(out_dir_cursor& cur)
{
    // The indents come from the table row, so one handler serves several fixed paragraph shapes.
    if (!out_dir_no_args(cur)) return 1;
    return out_para_begin(cur.s, cur.entry->a, cur.entry->b, cur.entry->c, 0);
}

int out_dir_p_end(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (s->mode != OUT_MODE_PARA || !out_dir_no_args(cur)) return 1;
    // Cleared before the mode change, because leaving paragraph mode is what ends the paragraph
    // and would otherwise add the blank line.
    s->blank_after_para = 0;
    out_set_mode(s, OUT_MODE_OVTX);
    return 0;
}

namespace {

// ---------------------------------------------------------------------------
// Characters

struct char_name {
    const char* name;
    int code;        // windows-1252 code, or the byte for rule pieces
    uint8_t rule;    // 1: a line-drawing piece; 2: a literal character
};

// The order matters at the front: out_dir_char takes "-", "|" and "+" by their indexes 5, 6 and 7,
// so a row added before them means changing those numbers. The other rows are found by name.
const char_name k_chars[] = {
    {"-(", '{', 2}, {")-", '}', 2}, {"S|", '$', 2}, {"$|", '$', 2}, {"'g", '`', 2},
    {"-", '-', 1}, {"|", '|', 1}, {"+", '+', 1},
    {"TT", 1, 1}, {"BT", 2, 1}, {"LT", 3, 1}, {"RT", 4, 1},
    {"BRC", 5, 1}, {"BLC", 6, 1}, {"TRC", 7, 1}, {"TLC", 8, 1},
    {"A'g", 192, 0}, {"A'", 193, 0}, {"A^", 194, 0}, {"A~", 195, 0}, {"A:", 196, 0}, {"AE", 198, 0},
    {"C,", 199, 0}, {"E'g", 200, 0}, {"E'", 201, 0}, {"E^", 202, 0}, {"E:", 203, 0},
    {"I'g", 204, 0}, {"I'", 205, 0}, {"I^", 206, 0}, {"I:", 207, 0}, {"N~", 209, 0},
    {"O'g", 210, 0}, {"O'", 211, 0}, {"O^", 212, 0}, {"O~", 213, 0}, {"O:", 214, 0}, {"O/", 216, 0},
    {"U'g", 217, 0}, {"U'", 218, 0}, {"U^", 219, 0}, {"U:", 220, 0}, {"Y'", 221, 0}, {"ss", 223, 0},
    {"a'g", 224, 0}, {"a'", 225, 0}, {"a^", 226, 0}, {"a~", 227, 0}, {"a:", 228, 0}, {"ae", 230, 0},
    {"c,", 231, 0}, {"e'g", 232, 0}, {"e'", 233, 0}, {"e^", 234, 0}, {"e:", 235, 0},
    {"i'g", 236, 0}, {"i'", 237, 0}, {"i^", 238, 0}, {"i:", 239, 0}, {"n~", 241, 0},
    {"o'g", 242, 0}, {"o'", 243, 0}, {"o^", 244, 0}, {"o~", 245, 0}, {"o:", 246, 0}, {"o/", 248, 0},
    {"u'g", 249, 0}, {"u'", 250, 0}, {"u^", 251, 0}, {"u:", 252, 0}, {"y'", 253, 0}, {"y:", 255, 0},
    {"C=", 128, 0}, {"L-", 163, 0}, {"Y=", 165, 0}, {"r!", 161, 0}, {"r?", 191, 0},
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int out_dir_char(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    // No stop character, because ":" is part of names such as "A:" and "y:".
    int k = out_dir_next_arg(cur, 0);
    if (k < 1) return 1;
    char arg[8];
    // Leaves room for the terminator: names have at most 7 bytes.
    if (k >= static_cast<int>(sizeof arg)) return 1;
    memcpy(arg, s->argbuf, static_cast<size_t>(k));
    arg[k] = 0;
    if (!out_dir_no_args(cur)) return 1;
    // Exactly two hex digits of either case: 0xe9 gives 14 * 16 + 9 = 233, the same character as
    // the name e'.
    if (k == 4 && arg[0] == '0' && arg[1] == 'x') {
        int h = hex_digit(arg[2]), l = hex_digit(arg[3]);
        if (h < 0 || l < 0) return 1;
        out_put_cp1252(s, h * 16 + l);
        return 0;
    }
    // The rule pieces of tables come most often: found by their one byte
    // before the table is searched.
    const char_name* c = nullptr;
    if (k == 1 && (arg[0] == '-' || arg[0] == '|' || arg[0] == '+')) {
        c = &k_chars[arg[0] == '-' ? 5 : arg[0] == '|' ? 6 : 7];
    } else {
        for (const char_name& x : k_chars)
            if (strcmp(x.name, arg) == 0) {
                c = &x;
                break;
            }
    }
    if (!c) return 1;
    if (c->rule == 0) {
        out_put_cp1252(s, c->code);
    } else {
        char b = static_cast<char>(c->code);
        uint16_t saved = s->style;
        // Only pieces with rule 1 get the line-drawing bit; literals such as the braces keep the
        // current style. The style is put back afterwards, so following text isn't drawn as rules.
        if (c->rule == 1) s->style |= OUT_STYLE_LINEDRAW;
        out_put_text(s, &b, &b + 1);
        s->style = saved;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Markers

int out_dir_marker(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, 0);
    if (k < 0) return 1;
    char name[129];
    // A name longer than 128 bytes is cut, not refused. An empty quoted name passes the check
    // above.
    int l = std::min(k, 128);
    memcpy(name, s->argbuf, static_cast<size_t>(l));
    name[l] = 0;
    if (!out_dir_no_args(cur)) return 1;
    return out_line_add_marker(s, name);
}

int out_dir_newpage(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    // A page break travels as a marker on the current line, the same way as a named one.
    return out_line_add_marker(cur.s, "\f");
}

// ---------------------------------------------------------------------------
// Titles

int out_dir_title(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    if (out_render_outside_ovtx(s, t, tn)) return 0;
    if (s->can_underline) {
        out_render_styled(s, t, tn, OUT_STYLE_FONT | OUT_STYLE_UNDERLINE, OUT_STYLE_BOLD | OUT_STYLE_UNDERLINE);
        return 0;
    }
    // Ruled underneath: dashes from the byte where the title started, as
    // wide as the title.
    int start = s->len;
    // The start and width are taken before rendering, since the break below starts a line with its
    // own len and cols.
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    out_render_styled(s, t, tn, OUT_STYLE_FONT, OUT_STYLE_BOLD);
    out_dir_break(s);
    out_put_blanks(s, start);
    // The dashes stop at the right edge even when the title is wider than the space left.
    out_put_fill(s, '-', std::min(tw, s->width - s->cols), OUT_STYLE_LINEDRAW);
    return 0;
}
