#include "core/ovtx_directives.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/output_stream.h"
#include "core/ovtx_render.h"
#include "core/utf8.h"

namespace {

struct fill_table {
    char blanks[OUT_LINE_MAX + 1];
    char dashes[OUT_LINE_MAX + 1];
    char fixed[OUT_LINE_MAX + 1];  // the fixed blank of paragraph mode
    constexpr fill_table() : blanks(), dashes(), fixed()
    {
        for (int i = 0; i < OUT_LINE_MAX; ++i) blanks[i] = ' ', dashes[i] = '-', fixed[i] = 19;
    }
};
constexpr fill_table k_fill;

// ---------------------------------------------------------------------------
// Small helpers

// Adds n (at most 255) copies from a fill row as text, with extra style bits.
void put_fill(out_stream* s, const char* row, int n, uint16_t bits)
{
    if (n <= 0) return;
    n = std::min(n, OUT_LINE_MAX);
    uint16_t saved = s->style;
    s->style |= bits;
    out_put_text(s, row, row + n);
    s->style = saved;
}

void put_blanks(out_stream* s, int n) { put_fill(s, k_fill.blanks, n, 0); }

// Decimal digits only; false for anything else or more than 9 digits.
bool parse_uint(const char* a, int len, int* v)
{
    if (len < 1 || len > 9) return false;
    int x = 0;
    for (int i = 0; i < len; ++i) {
        if (a[i] < '0' || a[i] > '9') return false;
        x = x * 10 + (a[i] - '0');
    }
    *v = x;
    return true;
}

bool parse_sint(const char* a, int len, int* v)
{
    int sign = 1;
    if (len > 0 && (a[0] == '+' || a[0] == '-')) {
        if (a[0] == '-') sign = -1;
        ++a, --len;
    }
    if (!parse_uint(a, len, v)) return false;
    *v *= sign;
    return true;
}

// The directive has no arguments (and no text).
bool no_args(out_dir_cursor& cur) { return out_dir_next_arg(cur, ':') == OUT_ARG_NONE; }

enum form_t { FORM_BARE, FORM_TEXT, FORM_BAD };

// Bare ({name}) or with text ({name:text}); nothing else.
form_t bare_or_text(out_dir_cursor& cur, const char** t, long* tn)
{
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) return FORM_BARE;
    if (k == OUT_ARG_STOP) {
        *t = cur.p;
        *tn = cur.end - cur.p;
        return FORM_TEXT;
    }
    return FORM_BAD;
}

// ":" and the text are required after what was parsed.
bool need_text(out_dir_cursor& cur, const char** t, long* tn)
{
    if (out_dir_next_arg(cur, ':') != OUT_ARG_STOP) return false;
    *t = cur.p;
    *tn = cur.end - cur.p;
    return true;
}

// Renders text with some style bits replaced, then restores those bits.
void render_with(out_stream* s, const char* t, long tn, uint16_t mask, uint16_t bits)
{
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~mask) | bits);
    out_render(s, t, tn);
    s->style = static_cast<uint16_t>((s->style & ~mask) | (saved & mask));
}

void new_line_if_used(out_stream* s)
{
    if (!s->fresh) {
        out_line_end(s);
        out_line_start(s, 0);
    }
}

// ---------------------------------------------------------------------------
// Styles

int dir_class(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    uint16_t cls = static_cast<uint16_t>(cur.entry->a);
    switch (bare_or_text(cur, &t, &tn)) {
    case FORM_BARE: s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | cls); return 0;
    case FORM_TEXT: render_with(s, t, tn, OUT_STYLE_CLASS, cls); return 0;
    default: return 1;
    }
}

int dir_reset(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    cur.s->style = 2;
    return 0;
}

int dir_font(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    uint16_t font = static_cast<uint16_t>(cur.entry->a);
    switch (bare_or_text(cur, &t, &tn)) {
    case FORM_BARE: s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_FONT) | font); return 0;
    case FORM_TEXT: render_with(s, t, tn, OUT_STYLE_FONT, font); return 0;
    default: return 1;
    }
}

int dir_ul(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        render_with(s, cur.p, cur.end - cur.p, OUT_STYLE_UNDERLINE, OUT_STYLE_UNDERLINE);
        return 0;
    }
    bool on;
    if (k == 2 && memcmp(s->argbuf, "on", 2) == 0) on = true;
    else if (k == 3 && memcmp(s->argbuf, "off", 3) == 0) on = false;
    else return 1;
    if (!no_args(cur)) return 1;
    if (on) s->style |= OUT_STYLE_UNDERLINE;
    else s->style &= static_cast<uint16_t>(~OUT_STYLE_UNDERLINE);
    return 0;
}

// ---------------------------------------------------------------------------
// Line control

int dir_join(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    if (cur.s->mode != OUT_MODE_PARA) cur.s->nl_ends_line = 0;
    return 0;
}

int dir_break(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (!no_args(cur)) return 1;
    out_line_end(s);
    out_line_start(s, 0);
    s->nl_ends_line = 1;
    if (s->mode == OUT_MODE_PARA) s->para_lines = 0;
    return 0;
}

int dir_rule_line(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (!no_args(cur)) return 1;
    out_line_end(s);
    out_line_start(s, 0);
    int n = s->width - s->cols;
    if (n > 0) {
        uint16_t saved = s->style;
        s->style |= OUT_STYLE_LINEDRAW;
        out_line_append(s, k_fill.dashes, k_fill.dashes + std::min(n, OUT_LINE_MAX));
        s->style = saved;
    }
    out_line_end(s);
    out_line_start(s, 0);
    s->nl_ends_line = 0;
    return 0;
}

int dir_hline(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) {
        if (s->mode != OUT_MODE_OVTX) return 1;
        put_fill(s, k_fill.dashes, s->width - s->cols, OUT_STYLE_LINEDRAW);
        return 0;
    }
    int v;
    if (k < 0 || !parse_sint(s->argbuf, k, &v) || v > 255 || v < -255 || !no_args(cur)) return 1;
    int n = v >= 0 ? v : s->width + v - s->cols;
    put_fill(s, k_fill.dashes, n, OUT_STYLE_LINEDRAW);
    return 0;
}

int dir_space(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int v;
    if (k < 0 || !parse_uint(s->argbuf, k, &v) || v > 255 || !no_args(cur)) return 1;
    put_fill(s, s->mode == OUT_MODE_PARA ? k_fill.fixed : k_fill.blanks, v, 0);
    return 0;
}

int dir_tab(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    out_dir_tab(cur.s);
    return 0;
}

int dir_col(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (s->mode != OUT_MODE_OVTX) return 1;
    int k = out_dir_next_arg(cur, ':');
    if (k < 1) return 1;
    int col;
    if (s->argbuf[0] == '-') {
        if (!parse_uint(s->argbuf + 1, k - 1, &col)) return 1;
        col = 1;
    } else if (!parse_uint(s->argbuf, k, &col)) {
        return 1;
    }
    if (col > 255) return 1;
    int target = std::max(col, 1) - 1;
    k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) {
        put_blanks(s, target - s->cols);
        return 0;
    }
    if (k != OUT_ARG_STOP) return 1;
    // A fill: the text again and again while the line grows and stays short
    // of the column.
    const char* t = cur.p;
    long tn = cur.end - cur.p;
    for (int guard = 0; guard < OUT_LINE_MAX && s->cols < target; ++guard) {
        uint32_t serial = s->line_serial;
        int before = s->len;
        out_render(s, t, tn);
        if (s->line_serial != serial || s->len <= before) break;
    }
    return 0;
}

int dir_dup(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int v;
    const char* t;
    long tn;
    if (k < 0 || !parse_uint(s->argbuf, k, &v) || v >= 1000 || !need_text(cur, &t, &tn)) return 1;
    for (int i = 0; i < v; ++i) out_render(s, t, tn);
    return 0;
}

int dir_bind(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!need_text(cur, &t, &tn)) return 1;
    if (s->mode != OUT_MODE_PARA || memchr(t, 19, static_cast<size_t>(tn))) {
        out_render(s, t, tn);
        return 0;
    }
    // Blanks outside directives become fixed blanks.
    std::string bound(t, static_cast<size_t>(tn));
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
int dir_center(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int w = -1;
    const char* t;
    long tn;
    if (k >= 0) {
        if (!parse_uint(s->argbuf, k, &w) || w > 255 || !need_text(cur, &t, &tn)) return 1;
    } else if (k == OUT_ARG_STOP) {
        t = cur.p;
        tn = cur.end - cur.p;
    } else {
        return 1;
    }
    if (s->mode != OUT_MODE_OVTX) {
        out_render(s, t, tn);
        return 0;
    }
    bool right = cur.entry->a != 0;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    if (w < 0) {
        int g = s->width - s->cols - tw;
        if (g <= 0 && !s->fresh) {
            new_line_if_used(s);
            g = std::max(s->width - s->cols - tw, 0);
        }
        put_blanks(s, right ? g - g / 2 : g / 2);
        out_render(s, t, tn);
        return 0;
    }
    int d = w - tw;
    if (d <= 0) {
        out_render(s, t, tn);
        return 0;
    }
    int before = right ? d - d / 2 : d / 2;
    put_blanks(s, before);
    out_render(s, t, tn);
    put_blanks(s, d - before);
    return 0;
}

int dir_right(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!need_text(cur, &t, &tn)) return 1;
    if (s->mode != OUT_MODE_OVTX) {
        out_render(s, t, tn);
        return 0;
    }
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    int g = s->width - s->cols - tw;
    if (g < 1 && !s->fresh) {
        new_line_if_used(s);
        g = s->width - s->cols - tw;
    }
    put_blanks(s, g);
    out_render(s, t, tn);
    return 0;
}

// {lalign #:text} (a = 0), {ralign #:text} (a = 1).
int dir_align(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int w;
    const char* t;
    long tn;
    if (k < 0 || !parse_uint(s->argbuf, k, &w) || w > 255 || !need_text(cur, &t, &tn)) return 1;
    if (s->mode != OUT_MODE_OVTX) {
        out_render(s, t, tn);
        return 0;
    }
    int d = w - out_ovtx_width_n(t, t + tn, s->kind);
    if (cur.entry->a) put_blanks(s, d);
    out_render(s, t, tn);
    if (!cur.entry->a) put_blanks(s, d);
    return 0;
}

// ---------------------------------------------------------------------------
// Modes

int dir_asis(out_dir_cursor& cur)
{
    out_set_mode(cur.s, OUT_MODE_ASIS);
    return 0;
}

int dir_s6hlp(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    out_set_mode(cur.s, OUT_MODE_OLDHELP);
    return 0;
}

int dir_p(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        int k = out_dir_next_arg(cur, ':');
        if (k == OUT_ARG_NONE) break;
        if (k < 0 || !parse_uint(s->argbuf, k, &v[i])) return 1;
    }
    if (!no_args(cur)) return 1;
    return out_para_begin(s, v[0], v[1], v[2], v[3]);
}

int dir_pshort(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    return out_para_begin(cur.s, cur.entry->a, cur.entry->b, cur.entry->c, 0);
}

int dir_p_end(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (s->mode != OUT_MODE_PARA || !no_args(cur)) return 1;
    s->blank_after_para = 0;
    out_set_mode(s, OUT_MODE_OVTX);
    return 0;
}

// ---------------------------------------------------------------------------
// Characters

struct char_name {
    const char* name;
    int code;        // windows-1252 code, or the byte for rule pieces
    uint8_t rule;    // 1: a line-drawing piece; 2: a literal character
};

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

int dir_char(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, 0);
    if (k < 1) return 1;
    char arg[8];
    if (k >= static_cast<int>(sizeof arg)) return 1;
    memcpy(arg, s->argbuf, static_cast<size_t>(k));
    arg[k] = 0;
    if (!no_args(cur)) return 1;
    if (k == 4 && arg[0] == '0' && arg[1] == 'x') {
        int h = hex_digit(arg[2]), l = hex_digit(arg[3]);
        if (h < 0 || l < 0) return 1;
        out_put_cp1252(s, h * 16 + l);
        return 0;
    }
    for (const char_name& c : k_chars) {
        if (strcmp(c.name, arg) != 0) continue;
        if (c.rule == 0) {
            out_put_cp1252(s, c.code);
        } else {
            char b = static_cast<char>(c.code);
            uint16_t saved = s->style;
            if (c.rule == 1) s->style |= OUT_STYLE_LINEDRAW;
            out_put_text(s, &b, &b + 1);
            s->style = saved;
        }
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Links

enum : int16_t { LINK_TARGET = 0, LINK_NO_TARGET = 1, LINK_OPTIONAL = 2 };
enum : int16_t { LINK_TYPE_COMMAND = -1, LINK_TYPE_TRELM = -2 };

// Columns of the first word of a link's text, so that the word before the
// link and the link's first word are placed together.
int first_word_width(out_stream* s, const char* t, long tn, bool literal)
{
    int level = 0;
    long i = 0;
    for (; i < tn; ++i) {
        char c = t[i];
        if (!literal && c == '{') ++level;
        else if (!literal && c == '}' && level > 0) --level;
        else if (c == ' ' && level == 0) break;
    }
    if (literal) {
        int w = u8_display_width(t, i);
        return w < 0 ? static_cast<int>(i) : w;
    }
    return out_ovtx_width_n(t, t + i, s->kind);
}

int link_render(out_stream* s, int type, const char* target, const char* t, long tn, bool literal, bool bold)
{
    if (s->link_state == 2 && !s->link_spans_words) return 1;  // links do not nest
    if (strlen(target) + 1 >= 256) return 1;
    if (s->mode == OUT_MODE_PARA) out_para_place_pending(s, first_word_width(s, t, tn, literal));
    if (s->link_state == 2) out_link_close(s, 1);
    if (out_link_push(s, type, target) != 0) return 1;
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_LINK);
    if (bold) s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_FONT) | OUT_STYLE_BOLD);
    if (literal) out_put_text(s, t, t + tn);
    else out_render(s, t, tn);
    s->style = saved;
    out_link_close(s, 0);
    return 0;
}

int dir_link(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int type = cur.entry->a;
    if (type == LINK_TYPE_COMMAND) type = s->cmd_link_type;
    else if (type == LINK_TYPE_TRELM) type = s->trelm_link_type;
    int rule = cur.entry->b;
    char target[256] = "";
    const char* t = nullptr;
    long tn = 0;
    if (rule == LINK_NO_TARGET) {
        if (out_dir_next_arg(cur, ':') != OUT_ARG_STOP) return 1;
        t = cur.p;
        tn = cur.end - cur.p;
    } else {
        int tl = out_dir_next_text(cur);
        if (tl < 0) return 1;
        memcpy(target, s->argbuf, static_cast<size_t>(tl) + 1);
        if (cur.p < cur.end && *cur.p == ':') {
            t = cur.p + 1;
            tn = cur.end - t;
        }
        if (rule == LINK_TARGET && tl == 0) return 1;
        if (!t && tl == 0) return 1;
    }
    if (!t) return link_render(s, type, target, target, static_cast<long>(strlen(target)), true, cur.entry->c != 0);
    return link_render(s, type, target, t, tn, false, cur.entry->c != 0);
}

// ---------------------------------------------------------------------------
// Markers

int dir_marker(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, 0);
    if (k < 0) return 1;
    char name[129];
    int l = std::min(k, 128);
    memcpy(name, s->argbuf, static_cast<size_t>(l));
    name[l] = 0;
    if (!no_args(cur)) return 1;
    return out_line_add_marker(s, name);
}

int dir_newpage(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    return out_line_add_marker(cur.s, "\f");
}

// ---------------------------------------------------------------------------
// The table. Names are case-sensitive; rows may come in any order.

const out_dir_entry k_table[] = {
    // text classes and colours
    {"res", dir_class, 1, 0, 0, 0}, {"result", dir_class, 1, 0, 0, 0},
    {"yellow", dir_class, 1, 0, 0, 0}, {"ye", dir_class, 1, 0, 0, 0},
    {"txt", dir_class, 2, 0, 0, 0}, {"text", dir_class, 2, 0, 0, 0},
    {"green", dir_class, 2, 0, 0, 0}, {"gr", dir_class, 2, 0, 0, 0},
    {"err", dir_class, 4, 0, 0, 0}, {"error", dir_class, 4, 0, 0, 0},
    {"red", dir_class, 4, 0, 0, 0}, {"re", dir_class, 4, 0, 0, 0},
    {"com", dir_class, 5, 0, 0, 0}, {"command", dir_class, 5, 0, 0, 0},
    {"inp", dir_class, 5, 0, 0, 0}, {"input", dir_class, 5, 0, 0, 0},
    {"white", dir_class, 5, 0, 0, 0}, {"wh", dir_class, 5, 0, 0, 0},
    {"cmd", dir_class, 7, 0, 0, 0}, {"hilite", dir_class, 7, 0, 0, 0}, {"hi", dir_class, 7, 0, 0, 0},
    {"reset", dir_reset, 0, 0, 0, 0},
    // fonts
    {"bf", dir_font, OUT_STYLE_BOLD, 0, 0, 0}, {"it", dir_font, OUT_STYLE_ITALIC, 0, 0, 0},
    {"sf", dir_font, 0, 0, 0, 0}, {"rm", dir_font, 0, 0, 0, 0},
    {"ul", dir_ul, 0, 0, 0, 0},
    // line control
    {"...", dir_join, 0, 0, 0, 0},
    {"break", dir_break, 0, 0, 0, OUT_DIR_DEPTH1},
    {".-", dir_rule_line, 0, 0, 0, 0},
    {"hline", dir_hline, 0, 0, 0, 0},
    {"space", dir_space, 0, 0, 0, 0},
    {"tab", dir_tab, 0, 0, 0, 0},
    {"col", dir_col, 0, 0, 0, 0},
    {"dup", dir_dup, 0, 0, 0, 0},
    {"bind", dir_bind, 0, 0, 0, 0},
    {"center", dir_center, 0, 0, 0, 0}, {"centre", dir_center, 0, 0, 0, 0},
    {"rcenter", dir_center, 1, 0, 0, 0}, {"rcentre", dir_center, 1, 0, 0, 0},
    {"right", dir_right, 0, 0, 0, 0},
    {"lalign", dir_align, 0, 0, 0, 0}, {"ralign", dir_align, 1, 0, 0, 0},
    // modes
    {"asis", dir_asis, 0, 0, 0, OUT_DIR_DEPTH1},
    {"s6hlp", dir_s6hlp, 0, 0, 0, OUT_DIR_DEPTH1},
    {"p", dir_p, 0, 0, 0, OUT_DIR_DEPTH1},
    {"p_end", dir_p_end, 0, 0, 0, OUT_DIR_DEPTH1},
    {"pstd", dir_pshort, 4, 4, 2, OUT_DIR_DEPTH1}, {"psee", dir_pshort, 4, 13, 2, OUT_DIR_DEPTH1},
    {"phang", dir_pshort, 4, 8, 2, OUT_DIR_DEPTH1}, {"pmore", dir_pshort, 8, 8, 2, OUT_DIR_DEPTH1},
    {"pin", dir_pshort, 8, 8, 2, OUT_DIR_DEPTH1}, {"phang2", dir_pshort, 8, 12, 2, OUT_DIR_DEPTH1},
    {"pmore2", dir_pshort, 12, 12, 2, OUT_DIR_DEPTH1}, {"pin2", dir_pshort, 12, 12, 2, OUT_DIR_DEPTH1},
    {"phang3", dir_pshort, 12, 16, 2, OUT_DIR_DEPTH1}, {"pmore3", dir_pshort, 16, 16, 2, OUT_DIR_DEPTH1},
    {"pin3", dir_pshort, 16, 16, 2, OUT_DIR_DEPTH1},
    // characters
    {"c", dir_char, 0, 0, 0, 0}, {"char", dir_char, 0, 0, 0, 0},
    // links: type, target rule, bold
    {"ado_d", dir_link, 1, LINK_NO_TARGET, 0, 0}, {"asdialog", dir_link, 1, LINK_NO_TARGET, 0, 0},
    {"cdialog", dir_link, 2, LINK_NO_TARGET, 0, 0}, {"help_d", dir_link, 2, LINK_NO_TARGET, 0, 0},
    {"net_d", dir_link, 3, LINK_NO_TARGET, 0, 0}, {"nsdialog", dir_link, 3, LINK_NO_TARGET, 0, 0},
    {"netfrom_d", dir_link, 4, LINK_NO_TARGET, 0, 0}, {"nfdialog", dir_link, 4, LINK_NO_TARGET, 0, 0},
    {"search_d", dir_link, 5, LINK_NO_TARGET, 0, 0}, {"sdialog", dir_link, 5, LINK_NO_TARGET, 0, 0},
    {"update_d", dir_link, 6, LINK_NO_TARGET, 0, 0}, {"ufdialog", dir_link, 6, LINK_NO_TARGET, 0, 0},
    {"view_d", dir_link, 7, LINK_NO_TARGET, 0, 0}, {"vdialog", dir_link, 7, LINK_NO_TARGET, 0, 0},
    {"clearmore", dir_link, 8, LINK_NO_TARGET, 0, 0},
    {"browse", dir_link, 9, LINK_TARGET, 0, 0},
    {"adorm", dir_link, 10, LINK_TARGET, 0, 0},
    {"back", dir_link, 11, LINK_NO_TARGET, 0, 0},
    {"help", dir_link, 12, LINK_TARGET, 0, 0}, {"helpb", dir_link, 12, LINK_TARGET, 1, 0},
    {"search", dir_link, 14, LINK_TARGET, 0, 0},
    {"net", dir_link, 15, LINK_TARGET, 0, 0},
    {"ado", dir_link, 16, LINK_TARGET, 0, 0},
    {"update", dir_link, 17, LINK_OPTIONAL, 0, 0},
    {"rnethelp", dir_link, 18, LINK_TARGET, 0, 0},
    {"view", dir_link, 19, LINK_TARGET, 0, 0},
    {"news", dir_link, 20, LINK_NO_TARGET, 0, 0},
    {"orvel", dir_link, LINK_TYPE_COMMAND, LINK_TARGET, 0, 0},
    {"trelmcmd", dir_link, LINK_TYPE_TRELM, LINK_TARGET, 0, 0},
    {"dialog", dir_link, 25, LINK_TARGET, 0, 0},
    {"netpref_d", dir_link, 26, LINK_NO_TARGET, 0, 0},
    {"manpage", dir_link, 28, LINK_TARGET, 0, 0},
    {"mansection", dir_link, 29, LINK_TARGET, 0, 0},
    // markers
    {"marker", dir_marker, 0, 0, 0, 0},
    {"newpage", dir_newpage, 0, 0, 0, 0},
};

constexpr int k_table_size = static_cast<int>(sizeof k_table / sizeof k_table[0]);

// The table sorted by name, built once.
struct sorted_table {
    const out_dir_entry* rows[k_table_size];
    sorted_table()
    {
        for (int i = 0; i < k_table_size; ++i) rows[i] = &k_table[i];
        std::sort(rows, rows + k_table_size,
                  [](const out_dir_entry* a, const out_dir_entry* b) { return strcmp(a->name, b->name) < 0; });
    }
};

int compare_name(const char* row, const char* name, long n)
{
    int c = strncmp(row, name, static_cast<size_t>(n));
    if (c != 0) return c;
    return row[n] == 0 ? 0 : 1;
}

const out_dir_entry* lookup(const char* name, long n)
{
    static const sorted_table table;
    int lo = 0, hi = k_table_size - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare_name(table.rows[mid]->name, name, n);
        if (c == 0) return table.rows[mid];
        if (c < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// ---------------------------------------------------------------------------

int out_dir_next_arg(out_dir_cursor& cur, char stop)
{
    const char* p = cur.p;
    const char* e = cur.end;
    char* a = cur.s->argbuf;
    while (p < e && is_blank(*p)) ++p;
    if (p >= e) {
        cur.p = p;
        return OUT_ARG_NONE;
    }
    if (stop && *p == stop) {
        cur.p = p + 1;
        return OUT_ARG_STOP;
    }
    const char* b;
    const char* q;
    const char* next;
    if (*p == '"') {
        b = p + 1;
        q = static_cast<const char*>(memchr(b, '"', static_cast<size_t>(e - b)));
        if (!q) {
            cur.p = e;
            a[0] = 0;
            return 0;
        }
        next = q + 1;
    } else if (*p == '`' && p + 1 < e && p[1] == '"') {
        b = p + 2;
        int level = 1;
        q = b;
        while (q + 1 < e) {
            if (q[0] == '`' && q[1] == '"') {
                ++level;
                q += 2;
            } else if (q[0] == '"' && q[1] == '\'') {
                if (--level == 0) break;
                q += 2;
            } else {
                ++q;
            }
        }
        if (level != 0) {
            cur.p = e;
            a[0] = 0;
            return 0;
        }
        next = q + 2;
    } else {
        b = p;
        q = p;
        while (q < e && !is_blank(*q) && !(stop && *q == stop)) ++q;
        next = q;
    }
    long len = q - b;
    if (len > 254) {
        cur.p = e;
        a[0] = 0;
        return 0;
    }
    memcpy(a, b, static_cast<size_t>(len));
    a[len] = 0;
    cur.p = next;
    return static_cast<int>(len);
}

int out_dir_next_text(out_dir_cursor& cur)
{
    const char* p = cur.p;
    const char* e = cur.end;
    while (p < e && is_blank(*p)) ++p;
    // A colon inside double quotes (a URL) does not end the target.
    const char* q = p;
    bool quoted = false;
    while (q < e && (quoted || *q != ':')) {
        if (*q == '"') quoted = !quoted;
        ++q;
    }
    long len = q - p;
    if (len > 254) return -1;
    memcpy(cur.s->argbuf, p, static_cast<size_t>(len));
    cur.s->argbuf[len] = 0;
    cur.p = q;
    return static_cast<int>(len);
}

void out_dir_tab(out_stream* s)
{
    if (s->mode != OUT_MODE_OVTX) return;
    put_blanks(s, 8 - s->cols % 8);
}

int out_directive(out_stream* s, const char* start, const char* end)
{
    const char* p = start + 1;
    while (p < end && is_blank(*p)) ++p;
    if (p < end && *p == '*') return 0;  // a comment
    bool question = false;
    if (p < end && *p == '?') {
        question = true;
        ++p;
        if (p >= end || is_blank(*p)) return 1;
    }
    const char* name = p;
    while (p < end && !is_blank(*p) && *p != ':') ++p;
    long n = p - name;
    if (n < 1 || n > 14) return 1;
    // Entities ({&name}) exist only in graph text; in other streams, and
    // until graph text is rendered, they show as text.
    if (*name == '&') return 1;
    const out_dir_entry* e = lookup(name, n);
    if (!e) {
        if (!question) return 1;
        const char* colon = static_cast<const char*>(memchr(p, ':', static_cast<size_t>(end - p)));
        if (colon) out_render(s, colon + 1, end - (colon + 1));
        return 0;
    }
    if ((e->flags & OUT_DIR_DEPTH1) && s->depth != 1) return 1;
    if ((e->flags & OUT_DIR_GRAPH) && s->kind != 1) return 1;
    out_dir_cursor cur{s, e, p, end};
    return e->fn(cur);
}
