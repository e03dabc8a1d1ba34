#include "core/ovtx_directives.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/output_stream.h"
#include "core/cvals.h"
#include "core/memory.h"
#include "core/ovtx_render.h"
#include "core/ovtx_twocol.h"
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

void put_blanks(out_stream* s, int n) { out_put_fill(s, ' ', n, 0); }

// The directive has no arguments (and no text).
bool no_args(out_dir_cursor& cur) { return out_dir_next_arg(cur, ':') == OUT_ARG_NONE; }

// The next argument (up to stop) as a text; false when there is none.
bool next_arg_text(out_dir_cursor& cur, char stop, std::string* out)
{
    const int k = out_dir_next_arg(cur, stop);
    if (k < 1) return false;
    out->assign(cur.s->argbuf, static_cast<size_t>(k));
    return true;
}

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

void render_str(out_stream* s, const std::string& m) { out_render(s, m.data(), static_cast<long>(m.size())); }

// Outside ovtx mode a layout directive shows its text as it is: true when
// it did.
bool rendered_plain(out_stream* s, const char* t, long tn)
{
    if (s->mode == OUT_MODE_OVTX) return false;
    out_render(s, t, tn);
    return true;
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

// {name} puts the row's bits (a) in place of the style bits under mask;
// {name:text} renders the text with them.
int style_dir(out_dir_cursor& cur, uint16_t mask)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    const uint16_t bits = static_cast<uint16_t>(cur.entry->a);
    switch (bare_or_text(cur, &t, &tn)) {
    case FORM_BARE: s->style = static_cast<uint16_t>((s->style & ~mask) | bits); return 0;
    case FORM_TEXT: out_render_styled(s, t, tn, mask, bits); return 0;
    default: return 1;
    }
}

int out_dir_class(out_dir_cursor& cur) { return style_dir(cur, OUT_STYLE_CLASS); }

int dir_reset(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    cur.s->style = 2;
    return 0;
}

int out_dir_font(out_dir_cursor& cur) { return style_dir(cur, OUT_STYLE_FONT); }

int dir_ul(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        out_render_styled(s, cur.p, cur.end - cur.p, OUT_STYLE_UNDERLINE, OUT_STYLE_UNDERLINE);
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
    out_dir_break(s);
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
        out_put_fill(s, '-', s->width - s->cols, OUT_STYLE_LINEDRAW);
        return 0;
    }
    int v;
    if (k < 0 || !out_parse_sint(s->argbuf, k, &v) || v > 255 || v < -255 || !no_args(cur)) return 1;
    int n = v >= 0 ? v : s->width + v - s->cols;
    out_put_fill(s, '-', n, OUT_STYLE_LINEDRAW);
    return 0;
}

int dir_space(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int v;
    if (k < 0 || !out_parse_uint(s->argbuf, k, &v) || v > 255 || !no_args(cur)) return 1;
    out_put_fill(s, s->mode == OUT_MODE_PARA ? 19 : ' ', v, 0);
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
        if (!out_parse_uint(s->argbuf + 1, k - 1, &col)) return 1;
        col = 1;
    } else if (!out_parse_uint(s->argbuf, k, &col)) {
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
    if (k < 0 || !out_parse_uint(s->argbuf, k, &v) || v >= 1000 || !out_dir_need_text(cur, &t, &tn)) return 1;
    for (int i = 0; i < v; ++i) out_render(s, t, tn);
    return 0;
}

int dir_bind(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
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
int out_dir_center(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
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
    if (rendered_plain(s, t, tn)) return 0;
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
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    if (rendered_plain(s, t, tn)) return 0;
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
int out_dir_align(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    int w;
    const char* t;
    long tn;
    if (k < 0 || !out_parse_uint(s->argbuf, k, &w) || w > 255 || !out_dir_need_text(cur, &t, &tn)) return 1;
    if (rendered_plain(s, t, tn)) return 0;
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
        if (k < 0 || !out_parse_uint(s->argbuf, k, &v[i])) return 1;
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

int out_dir_char(out_dir_cursor& cur)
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

int out_dir_link(out_dir_cursor& cur)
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
// Titles

int dir_title(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    if (rendered_plain(s, t, tn)) return 0;
    if (s->can_underline) {
        out_render_styled(s, t, tn, OUT_STYLE_FONT | OUT_STYLE_UNDERLINE, OUT_STYLE_BOLD | OUT_STYLE_UNDERLINE);
        return 0;
    }
    // Ruled underneath: dashes from the byte where the title started, as
    // wide as the title.
    int start = s->len;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    out_render_styled(s, t, tn, OUT_STYLE_FONT, OUT_STYLE_BOLD);
    out_dir_break(s);
    put_blanks(s, start);
    out_put_fill(s, '-', std::min(tw, s->width - s->cols), OUT_STYLE_LINEDRAW);
    return 0;
}

// ---------------------------------------------------------------------------
// Graph text: superscripts, subscripts, font faces and entities

// {sup}, {sub} and their long names; a is the bit they set.
int dir_supsub(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    constexpr uint16_t both = OUT_STYLE_SUPER | OUT_STYLE_SUB;
    uint16_t bit = static_cast<uint16_t>(cur.entry->a);
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        out_render_styled(s, cur.p, cur.end - cur.p, both, bit);
        return 0;
    }
    bool on = true;
    if (k == 3 && memcmp(s->argbuf, "off", 3) == 0) on = false;
    else if (k != OUT_ARG_NONE && !(k == 2 && memcmp(s->argbuf, "on", 2) == 0)) return 1;
    if (k != OUT_ARG_NONE && !no_args(cur)) return 1;
    if (on) s->style = static_cast<uint16_t>((s->style & ~both) | bit);
    else s->style = static_cast<uint16_t>(s->style & ~bit);
    return 0;
}

void set_face(out_stream* s, const char* name)
{
    size_t n = std::min(strlen(name), sizeof s->face - 1);
    memmove(s->face, name, n);
    s->face[n] = 0;
    s->face_changed = 1;
}

// {fontface "name"[:text]} (a = 0) and the short forms {ovSans} ... (a = 1),
// whose name is the directive's own.
int out_dir_fontface(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    if (s->face_dir_active) return 1;
    char name[256];
    if (cur.entry->a == 0) {
        int k = out_dir_next_arg(cur, ':');
        if (k < 1) return 1;
        memcpy(name, s->argbuf, static_cast<size_t>(k) + 1);
    } else {
        snprintf(name, sizeof name, "%s", cur.entry->name);
    }
    const char* t;
    long tn;
    switch (bare_or_text(cur, &t, &tn)) {
    case FORM_BARE: set_face(s, name); return 0;
    case FORM_TEXT: break;
    default: return 1;
    }
    char saved[sizeof s->face];
    memcpy(saved, s->face, sizeof saved);
    set_face(s, name);
    s->face_dir_active = 1;
    out_render(s, t, tn);
    s->face_dir_active = 0;
    set_face(s, saved);
    return 0;
}

struct entity {
    const char* name;
    uint16_t code;    // Unicode code point
    uint8_t symbol;   // code in the symbol font
};

const entity k_entities[] = {
    {"alpha", 945, 'a'}, {"beta", 946, 'b'}, {"gamma", 947, 'g'}, {"delta", 948, 'd'},
    {"epsilon", 949, 'e'}, {"zeta", 950, 'z'}, {"eta", 951, 'h'}, {"theta", 952, 'q'},
    {"iota", 953, 'i'}, {"kappa", 954, 'k'}, {"lambda", 955, 'l'}, {"mu", 956, 'm'},
    {"nu", 957, 'n'}, {"xi", 958, 'x'}, {"omicron", 959, 'o'}, {"pi", 960, 'p'},
    {"rho", 961, 'r'}, {"sigma", 963, 's'}, {"tau", 964, 't'}, {"upsilon", 965, 'u'},
    {"phi", 966, 'f'}, {"chi", 967, 'c'}, {"psi", 968, 'y'}, {"omega", 969, 'w'},
    {"Alpha", 913, 'A'}, {"Beta", 914, 'B'}, {"Gamma", 915, 'G'}, {"Delta", 916, 'D'},
    {"Epsilon", 917, 'E'}, {"Zeta", 918, 'Z'}, {"Eta", 919, 'H'}, {"Theta", 920, 'Q'},
    {"Iota", 921, 'I'}, {"Kappa", 922, 'K'}, {"Lambda", 923, 'L'}, {"Mu", 924, 'M'},
    {"Nu", 925, 'N'}, {"Xi", 926, 'X'}, {"Omicron", 927, 'O'}, {"Pi", 928, 'P'},
    {"Rho", 929, 'R'}, {"Sigma", 931, 'S'}, {"Tau", 932, 'T'}, {"Upsilon", 933, 'U'},
    {"Phi", 934, 'F'}, {"Chi", 935, 'C'}, {"Psi", 936, 'Y'}, {"Omega", 937, 'W'},
    {"sigmaf", 962, 'V'}, {"thetasym", 977, 'J'}, {"upsih", 978, 0xA1}, {"piv", 982, 'v'},
    {"bull", 8226, 0xB7}, {"bullet", 8226, 0xB7}, {"hellip", 8230, 0xBC}, {"ellipsis", 8230, 0xBC},
    {"prime", 8242, 0xA2}, {"Prime", 8243, 0xB2}, {"frasl", 8260, 0xA4}, {"weierp", 8472, 0xC3},
    {"image", 8465, 0xC1}, {"imaginary", 8465, 0xC1}, {"real", 8476, 0xC2}, {"reg", 174, 0xD2},
    {"copy", 169, 0xD3}, {"copyright", 169, 0xD3}, {"trade", 8482, 0xD4}, {"trademark", 8482, 0xD4},
    {"alefsym", 8501, 0xC0}, {"larr", 8592, 0xAC}, {"uarr", 8593, 0xAD}, {"rarr", 8594, 0xAE},
    {"darr", 8595, 0xAF}, {"harr", 8596, 0xAB}, {"crarr", 8629, 0xBF}, {"lArr", 8656, 0xDC},
    {"uArr", 8657, 0xDD}, {"rArr", 8658, 0xDE}, {"dArr", 8659, 0xDF}, {"hArr", 8660, 0xDB},
    {"fnof", 402, 0xA6}, {"function", 402, 0xA6}, {"forall", 8704, 0x22}, {"part", 8706, 0xB6},
    {"exist", 8707, 0x24}, {"empty", 8709, 0xC6}, {"nabla", 8711, 0xD1}, {"isin", 8712, 0xCE},
    {"element", 8712, 0xCE}, {"notin", 8713, 0xCF}, {"prod", 8719, 0xD5}, {"sum", 8721, 0xE5},
    {"minus", 8722, 0x2D}, {"plusmn", 177, 0xB1}, {"plusminus", 177, 0xB1}, {"lowast", 8727, 0x2A},
    {"radic", 8730, 0xD6}, {"sqrt", 8730, 0xD6}, {"prop", 8733, 0xB5}, {"infin", 8734, 0xA5},
    {"infinity", 8734, 0xA5}, {"ang", 8736, 0xD0}, {"angle", 8736, 0xD0}, {"and", 8743, 0xD9},
    {"or", 8744, 0xDA}, {"cap", 8745, 0xC7}, {"intersect", 8745, 0xC7}, {"cup", 8746, 0xC8},
    {"union", 8746, 0xC8}, {"int", 8747, 0xF2}, {"integral", 8747, 0xF2}, {"there4", 8756, 0x5C},
    {"therefore", 8756, 0x5C}, {"sim", 8764, 0x7E}, {"cong", 8773, 0x40}, {"asymp", 8776, 0xBB},
    {"equiv", 8801, 0xBA}, {"sub", 8834, 0xCC}, {"subset", 8834, 0xCC}, {"sup", 8835, 0xC9},
    {"superset", 8835, 0xC9}, {"nsub", 8836, 0xCB}, {"nsubset", 8836, 0xCB}, {"sube", 8838, 0xCD},
    {"subsete", 8838, 0xCD}, {"supe", 8839, 0xCA}, {"supersete", 8839, 0xCA}, {"oplus", 8853, 0xC5},
    {"otimes", 8855, 0xC4}, {"perp", 8869, 0x5E}, {"orthog", 8869, 0x5E}, {"sdot", 8901, 0xD7},
    {"dot", 8901, 0xD7}, {"loz", 9674, 0xE0}, {"lozenge", 9674, 0xE0}, {"diamond", 9674, 0xE0},
    {"spades", 9824, 0xAA}, {"clubs", 9827, 0xA7}, {"hearts", 9829, 0xA9}, {"diams", 9830, 0xA8},
    {"diamonds", 9830, 0xA8}, {"degree", 176, 0xB0}, {"Euro", 8364, 0xA0}, {"euro", 8364, 0xA0},
    {"amp", 38, 0x26}, {"lt", 60, 0x3C}, {"gt", 62, 0x3E}, {"le", 8804, 0xA3},
    {"ge", 8805, 0xB3}, {"ne", 8800, 0xB9},
};

int utf8_encode(unsigned cp, char* b)
{
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    b[0] = static_cast<char>(0xE0 | (cp >> 12));
    b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
}

// {&name}: name (after the "&") from name to name + n, args the rest of the
// directive, which must be blank.
int out_dir_entity(out_stream* s, const char* name, long n, const char* args, const char* end)
{
    if (s->kind != 1) return 1;
    while (args < end && (*args == ' ' || *args == '\t')) ++args;
    if (args != end) return 1;
    for (const entity& e : k_entities) {
        if (static_cast<long>(strlen(e.name)) != n || memcmp(e.name, name, static_cast<size_t>(n)) != 0) continue;
        if (set_mapsymbols || s->symbolmap) {
            char m[32];
            int k = snprintf(m, sizeof m, "{fontface \"ovSymbol\":%c}", static_cast<char>(e.symbol));
            out_render(s, m, k);
        } else {
            char b[4];
            int k = utf8_encode(e.code, b);
            out_put_text(s, b, b + k);
        }
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Syntax displays: they expand into other markup, which is rendered.

const char* const k_synvar_words[] = {"varname", "varlist", "depvar", "depvarlist", "indepvars", "newvar"};

// {varname}, {varlist} ... (a: the canonical word), with an optional suffix
// given as an argument or after ":".
int out_dir_synvar(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* w = k_synvar_words[cur.entry->a];
    std::string suffix;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        suffix.assign(cur.p, static_cast<size_t>(cur.end - cur.p));
    } else if (k >= 0) {
        suffix.assign(s->argbuf, static_cast<size_t>(k));
        if (!no_args(cur)) return 1;
    }
    std::string m = "{it:{help ";
    m += w;
    if (k != OUT_ARG_NONE) {
        m += ':';
        m += w;
        m += suffix;
    }
    m += "}}";
    render_str(s, m);
    return 0;
}

const char* const k_literals[] = {
    "[{it:{help if}}] [{it:{help in}}]",
    "[{it:{help weight}}]",
    "[{it:{help datatypes:type}}]",
};

// {ifin}, {weight}, {dtype} (a: the text).
int out_dir_literal(out_dir_cursor& cur)
{
    if (!no_args(cur)) return 1;
    const char* m = k_literals[cur.entry->a];
    out_render(cur.s, m, static_cast<long>(strlen(m)));
    return 0;
}

// {manhelp name sect[:text]} (a = 0) and {manhelpi ...} (a = 1).
int out_dir_manhelp(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    std::string name, sect;
    if (!next_arg_text(cur, ':', &name) || !next_arg_text(cur, ':', &sect)) return 1;
    std::string text = name;
    const int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) text.assign(cur.p, static_cast<size_t>(cur.end - cur.p));
    else if (k != OUT_ARG_NONE) return 1;
    std::string m = "{help " + name + ":{bf:[" + sect + "]";
    if (cur.entry->a) m += "} {it:" + text + "}}";
    else m += " " + text + "}}";
    render_str(s, m);
    return 0;
}

// {manlink sect entry} (a = 0) and {manlinki sect entry} (a = 1).
int out_dir_manlink(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    std::string sect;
    if (!next_arg_text(cur, 0, &sect)) return 1;
    const char* p = cur.p;
    while (p < cur.end && *p == ' ') ++p;
    if (p >= cur.end) return 1;
    std::string entry(p, static_cast<size_t>(cur.end - p));
    std::string key;
    for (char c : entry)
        if (!strchr(" `#$'{}~[]", c)) key += c;
    std::string m = "{bf:{mansection " + sect + " " + key + ":[" + sect + "] ";
    m += cur.entry->a ? "{it:" + entry + "}" : entry;
    m += "}}";
    render_str(s, m);
    return 0;
}

// The ":" that ends a piece of a directive's text (braces nested), or null.
const char* next_colon(const char* p, const char* e)
{
    int level = 0;
    for (; p < e; ++p) {
        if (*p == '{') ++level;
        else if (*p == '}' && level > 0) --level;
        else if (*p == ':' && level == 0) return p;
    }
    return nullptr;
}

// {cmdab:ab:rest[:tail]}: a command with its shortest abbreviation marked.
int dir_cmdab(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    const char* e = t + tn;
    const char* c1 = next_colon(t, e);
    if (!c1) {
        out_render_styled(s, t, tn, OUT_STYLE_CLASS, OUT_CLASS_HILITE);
        return 0;
    }
    const char* c2 = next_colon(c1 + 1, e);
    const char* rest_end = c2 ? c2 : e;
    if (s->can_underline) {
        out_render_styled(s, t, c1 - t, OUT_STYLE_CLASS | OUT_STYLE_UNDERLINE, OUT_CLASS_HILITE | OUT_STYLE_UNDERLINE);
        out_render_styled(s, c1 + 1, rest_end - (c1 + 1), OUT_STYLE_CLASS, OUT_CLASS_HILITE);
    } else {
        out_render_styled(s, t, c1 - t, OUT_STYLE_CLASS, OUT_CLASS_HILITE);
        out_render(s, c1 + 1, rest_end - (c1 + 1));
    }
    if (c2) out_render_styled(s, c2 + 1, e - (c2 + 1), OUT_STYLE_CLASS, OUT_CLASS_HILITE);
    return 0;
}

struct opt_parts {
    std::string ab, name, args;
    bool has_ab = false, parens = false;
};

// Splits "[ab:]name[(args)]"; false when it is malformed.
bool out_opt_split(const char* p, const char* e, opt_parts* o)
{
    while (p < e && *p == ' ') ++p;
    while (e > p && e[-1] == ' ') --e;
    const char* q = p;
    int level = 0;
    for (; q < e; ++q) {
        if (*q == '{') ++level;
        else if (*q == '}' && level > 0) --level;
        else if (level == 0 && (*q == ':' || *q == '(')) break;
    }
    if (q < e && *q == ':') {
        if (q == p) return false;
        o->has_ab = true;
        o->ab.assign(p, static_cast<size_t>(q - p));
        p = q + 1;
    }
    const char* paren = static_cast<const char*>(memchr(p, '(', static_cast<size_t>(e - p)));
    const char* name_end = paren ? paren : e;
    if (name_end == p) return false;
    o->name.assign(p, static_cast<size_t>(name_end - p));
    if (paren) {
        if (e - paren < 2 || e[-1] != ')') return false;
        o->parens = true;
        o->args.assign(paren + 1, static_cast<size_t>(e - 1 - (paren + 1)));
    }
    return true;
}

// The markup of an option's arguments: for {opth} a help link in italics;
// for {opt} the words in italics between separators, which show as
// commands (% ( ) * , : =) or as they are (. [ ] { | }).
void out_opt_args(std::string& m, const std::string& args, bool help)
{
    if (help) {
        m += "{it:{help " + args + "}}";
        return;
    }
    std::string piece;
    auto flush = [&] {
        if (!piece.empty()) m += "{it:" + piece + "}";
        piece.clear();
    };
    for (char c : args) {
        if (strchr("%()*,:=", c)) {
            flush();
            m += "{cmd:";
            m += c;
            m += "}";
        } else if (c == '{') {
            flush();
            m += "{c -(}";
        } else if (c == '}') {
            flush();
            m += "{c )-}";
        } else if (strchr(".[]|", c)) {
            flush();
            m += c;
        } else {
            piece += c;
        }
    }
    flush();
}

// {opt spec}, {opt ab:spec} (a = 0) and {opth ...} (a = 1).
int out_dir_opt(out_dir_cursor& cur)
{
    bool help = cur.entry->a != 0;
    opt_parts o;
    if (!out_opt_split(cur.p, cur.end, &o)) return 1;
    if (help && (!o.parens || o.args.empty())) return 1;
    std::string m;
    if (o.has_ab) {
        m = "{cmdab:" + o.ab + ":" + o.name;
        if (!o.parens) m += "}";
        else if (o.args.empty()) m += ":()}";
        else m += ":(}";
    } else {
        m = "{cmd:" + o.name;
        if (!o.parens) m += "}";
        else if (o.args.empty()) m += "()}";
        else m += "(}";
    }
    if (o.parens && !o.args.empty()) {
        out_opt_args(m, o.args, help);
        m += "{cmd:)}";
    }
    render_str(cur.s, m);
    return 0;
}

// ---------------------------------------------------------------------------
// Information and viewer operations

int dir_ccl(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int k = out_dir_next_arg(cur, ':');
    if (k < 1 || k > 128) return 1;
    char name[129];
    memcpy(name, s->argbuf, static_cast<size_t>(k) + 1);
    if (!no_args(cur)) return 1;
    // Not the macro length, so an over-long value is cut with "..".
    constexpr int k_size = 8192;
    std::string value(k_size + 1, '\0');
    set_cval_str(name, value.data(), k_size == macrolen ? k_size - 1 : k_size);
    long n = static_cast<long>(strlen(value.data()));
    if (n > 0) out_render(s, value.data(), n);
    return 0;
}

int dir_findalias(out_dir_cursor& cur)
{
    std::string name;
    if (!next_arg_text(cur, ':', &name) || !no_args(cur) || !out_help_find_alias) return 1;
    const char* alias = out_help_find_alias(name.c_str());
    if (!alias) return 1;
    out_render(cur.s, alias, static_cast<long>(strlen(alias)));
    return 0;
}

// {viewerdialog a b}, {viewerjumpto a b}, {vieweralsosee a b} (a: the sink
// operation, 13 to 15).
int out_dir_viewer(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    char data[2 * 256];
    int k1 = out_dir_next_arg(cur, 0);
    if (k1 < 0) return 1;
    memcpy(data, s->argbuf, static_cast<size_t>(k1) + 1);
    int k2 = out_dir_next_arg(cur, 0);
    if (k2 < 0) return 1;
    memcpy(data + k1 + 1, s->argbuf, static_cast<size_t>(k2) + 1);
    if (out_dir_next_arg(cur, 0) != OUT_ARG_NONE) return 1;
    if (s->sink) s->sink(s->user, reinterpret_cast<const uint8_t*>(data), cur.entry->a);
    return 0;
}

// ---------------------------------------------------------------------------
// The table. Names are case-sensitive; rows may come in any order.

const out_dir_entry k_table[] = {
    // text classes and colours
    {"res", out_dir_class, 1, 0, 0, 0}, {"result", out_dir_class, 1, 0, 0, 0},
    {"yellow", out_dir_class, 1, 0, 0, 0}, {"ye", out_dir_class, 1, 0, 0, 0},
    {"txt", out_dir_class, 2, 0, 0, 0}, {"text", out_dir_class, 2, 0, 0, 0},
    {"green", out_dir_class, 2, 0, 0, 0}, {"gr", out_dir_class, 2, 0, 0, 0},
    {"err", out_dir_class, 4, 0, 0, 0}, {"error", out_dir_class, 4, 0, 0, 0},
    {"red", out_dir_class, 4, 0, 0, 0}, {"re", out_dir_class, 4, 0, 0, 0},
    {"com", out_dir_class, 5, 0, 0, 0}, {"command", out_dir_class, 5, 0, 0, 0},
    {"inp", out_dir_class, 5, 0, 0, 0}, {"input", out_dir_class, 5, 0, 0, 0},
    {"white", out_dir_class, 5, 0, 0, 0}, {"wh", out_dir_class, 5, 0, 0, 0},
    {"cmd", out_dir_class, 7, 0, 0, 0}, {"hilite", out_dir_class, 7, 0, 0, 0}, {"hi", out_dir_class, 7, 0, 0, 0},
    {"reset", dir_reset, 0, 0, 0, 0},
    // fonts
    {"bf", out_dir_font, OUT_STYLE_BOLD, 0, 0, 0}, {"it", out_dir_font, OUT_STYLE_ITALIC, 0, 0, 0},
    {"sf", out_dir_font, 0, 0, 0, 0}, {"rm", out_dir_font, 0, 0, 0, 0},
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
    {"center", out_dir_center, 0, 0, 0, 0}, {"centre", out_dir_center, 0, 0, 0, 0},
    {"rcenter", out_dir_center, 1, 0, 0, 0}, {"rcentre", out_dir_center, 1, 0, 0, 0},
    {"right", dir_right, 0, 0, 0, 0},
    {"lalign", out_dir_align, 0, 0, 0, 0}, {"ralign", out_dir_align, 1, 0, 0, 0},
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
    {"c", out_dir_char, 0, 0, 0, 0}, {"char", out_dir_char, 0, 0, 0, 0},
    // links: type, target rule, bold
    {"ado_d", out_dir_link, 1, LINK_NO_TARGET, 0, 0}, {"asdialog", out_dir_link, 1, LINK_NO_TARGET, 0, 0},
    {"cdialog", out_dir_link, 2, LINK_NO_TARGET, 0, 0}, {"help_d", out_dir_link, 2, LINK_NO_TARGET, 0, 0},
    {"net_d", out_dir_link, 3, LINK_NO_TARGET, 0, 0}, {"nsdialog", out_dir_link, 3, LINK_NO_TARGET, 0, 0},
    {"netfrom_d", out_dir_link, 4, LINK_NO_TARGET, 0, 0}, {"nfdialog", out_dir_link, 4, LINK_NO_TARGET, 0, 0},
    {"search_d", out_dir_link, 5, LINK_NO_TARGET, 0, 0}, {"sdialog", out_dir_link, 5, LINK_NO_TARGET, 0, 0},
    {"update_d", out_dir_link, 6, LINK_NO_TARGET, 0, 0}, {"ufdialog", out_dir_link, 6, LINK_NO_TARGET, 0, 0},
    {"view_d", out_dir_link, 7, LINK_NO_TARGET, 0, 0}, {"vdialog", out_dir_link, 7, LINK_NO_TARGET, 0, 0},
    {"clearmore", out_dir_link, 8, LINK_NO_TARGET, 0, 0},
    {"browse", out_dir_link, 9, LINK_TARGET, 0, 0},
    {"adorm", out_dir_link, 10, LINK_TARGET, 0, 0},
    {"back", out_dir_link, 11, LINK_NO_TARGET, 0, 0},
    {"help", out_dir_link, 12, LINK_TARGET, 0, 0}, {"helpb", out_dir_link, 12, LINK_TARGET, 1, 0},
    {"search", out_dir_link, 14, LINK_TARGET, 0, 0},
    {"net", out_dir_link, 15, LINK_TARGET, 0, 0},
    {"ado", out_dir_link, 16, LINK_TARGET, 0, 0},
    {"update", out_dir_link, 17, LINK_OPTIONAL, 0, 0},
    {"rnethelp", out_dir_link, 18, LINK_TARGET, 0, 0},
    {"view", out_dir_link, 19, LINK_TARGET, 0, 0},
    {"news", out_dir_link, 20, LINK_NO_TARGET, 0, 0},
    {"orvel", out_dir_link, LINK_TYPE_COMMAND, LINK_TARGET, 0, 0},
    {"trelmcmd", out_dir_link, LINK_TYPE_TRELM, LINK_TARGET, 0, 0},
    {"dialog", out_dir_link, 25, LINK_TARGET, 0, 0},
    {"netpref_d", out_dir_link, 26, LINK_NO_TARGET, 0, 0},
    {"manpage", out_dir_link, 28, LINK_TARGET, 0, 0},
    {"mansection", out_dir_link, 29, LINK_TARGET, 0, 0},
    // markers
    {"marker", dir_marker, 0, 0, 0, 0},
    {"newpage", dir_newpage, 0, 0, 0, 0},
    // titles and dialog tabs
    {"title", dir_title, 0, 0, 0, 0},
    {"dlgtab", out_dir_dlgtab_args, 0, 0, 0, 0},
    // two-column layouts
    {"p2col", out_dir_p2col, 0, 0, 0, OUT_DIR_DEPTH1}, {"synopt", out_dir_p2col, 1, 0, 0, OUT_DIR_DEPTH1},
    {"p2coldent", out_dir_p2col, 2, 0, 0, OUT_DIR_DEPTH1},
    {"syntab", out_dir_syntab, 0, 0, 0, OUT_DIR_DEPTH1},
    {"synopthdr", out_dir_synopthdr, 0, 0, 0, 0},
    {"p2colset", out_dir_p2colset, 0, 0, 0, 0},
    {"p2colreset", out_dir_p2colreset, 0, 0, 0, 0},
    {"synoptset", out_dir_synoptset, 0, 0, 0, 0},
    {"p2line", out_dir_p2line, 0, 0, 0, 0},
    {"p2linedent", out_dir_p2linedent, 0, 0, 0, 0}, {"synoptline", out_dir_p2linedent, 0, 0, 0, 0},
    // graph text
    {"sup", dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"super", dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"superscript", dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"sub", dir_supsub, OUT_STYLE_SUB, 0, 0, OUT_DIR_GRAPH},
    {"subscript", dir_supsub, OUT_STYLE_SUB, 0, 0, OUT_DIR_GRAPH},
    {"fontface", out_dir_fontface, 0, 0, 0, OUT_DIR_GRAPH},
    {"ovSans", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH}, {"ovSerif", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH},
    {"ovMono", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH}, {"ovSymbol", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH},
    // syntax displays: a indexes the canonical word or the literal text
    {"varname", out_dir_synvar, 0, 0, 0, 0}, {"var", out_dir_synvar, 0, 0, 0, 0},
    {"varlist", out_dir_synvar, 1, 0, 0, 0}, {"vars", out_dir_synvar, 1, 0, 0, 0},
    {"depvar", out_dir_synvar, 2, 0, 0, 0},
    {"depvars", out_dir_synvar, 3, 0, 0, 0}, {"depvarlist", out_dir_synvar, 3, 0, 0, 0},
    {"indepvars", out_dir_synvar, 4, 0, 0, 0},
    {"newvar", out_dir_synvar, 5, 0, 0, 0},
    {"ifin", out_dir_literal, 0, 0, 0, 0}, {"weight", out_dir_literal, 1, 0, 0, 0},
    {"dtype", out_dir_literal, 2, 0, 0, 0},
    {"manhelp", out_dir_manhelp, 0, 0, 0, 0}, {"manhelpi", out_dir_manhelp, 1, 0, 0, 0},
    {"manlink", out_dir_manlink, 0, 0, 0, 0}, {"manlinki", out_dir_manlink, 1, 0, 0, 0},
    {"cmdab", dir_cmdab, 0, 0, 0, 0},
    {"opt", out_dir_opt, 0, 0, 0, 0}, {"opth", out_dir_opt, 1, 0, 0, 0},
    // information and viewer operations
    {"ccl", dir_ccl, 0, 0, 0, 0},
    {"findalias", dir_findalias, 0, 0, 0, 0},
    {"viewerdialog", out_dir_viewer, 13, 0, 0, 0},
    {"viewerjumpto", out_dir_viewer, 14, 0, 0, 0},
    {"vieweralsosee", out_dir_viewer, 15, 0, 0, 0},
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

const out_dir_entry* find_directive(const char* name, long n)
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

uint8_t set_mapsymbols = 0;
const char* (*out_help_find_alias)(const char* name) = nullptr;

// ---------------------------------------------------------------------------

void out_put_fill(out_stream* s, char c, int n, uint16_t bits)
{
    if (n <= 0) return;
    n = std::min(n, OUT_LINE_MAX);
    const char* row = c == '-' ? k_fill.dashes : c == 19 ? k_fill.fixed : k_fill.blanks;
    uint16_t saved = s->style;
    s->style |= bits;
    out_put_text(s, row, row + n);
    s->style = saved;
}

bool out_parse_uint(const char* a, int len, int* v)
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

bool out_parse_sint(const char* a, int len, int* v)
{
    int sign = 1;
    if (len > 0 && (a[0] == '+' || a[0] == '-')) {
        if (a[0] == '-') sign = -1;
        ++a, --len;
    }
    if (!out_parse_uint(a, len, v)) return false;
    *v *= sign;
    return true;
}

bool out_dir_need_text(out_dir_cursor& cur, const char** t, long* tn)
{
    if (out_dir_next_arg(cur, ':') != OUT_ARG_STOP) return false;
    *t = cur.p;
    *tn = cur.end - cur.p;
    return true;
}

void out_render_styled(out_stream* s, const char* t, long n, uint16_t mask, uint16_t bits)
{
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~mask) | bits);
    out_render(s, t, n);
    s->style = static_cast<uint16_t>((s->style & ~mask) | (saved & mask));
}

void out_dir_break(out_stream* s)
{
    out_line_end(s);
    out_line_start(s, 0);
    s->nl_ends_line = 1;
    if (s->mode == OUT_MODE_PARA) s->para_lines = 0;
}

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
    // Entities ({&name}) exist only in graph text; elsewhere they show as text.
    if (*name == '&') return out_dir_entity(s, name + 1, n - 1, p, end);
    const out_dir_entry* e = find_directive(name, n);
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
