/*
 * Turns table, heading and rule directives into paragraphs and fills on the stream's line, and
 * draws old help line by line. A handler reads its arguments through out_dir_next_arg, which
 * leaves each one in s->argbuf, and returns 1 to refuse the directive. The columns live in
 * s->p2col, so an entry, heading or rule follows the setting directive that ran last before it. An
 * entry leaves its paragraph open for the description that follows. Old help takes its own path:
 * bytes gather in s->pend until a line is complete, then the line is split at its marks into plain
 * text, highlights and links.
 */
#include "core/ovtx_twocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/output_stream.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"

namespace {

// Indexes of the two-column settings in out_stream::p2col.
enum { P2_F = 0, P2_S = 1, P2_C = 2, P2_R = 3, P2_D = 4 };
// In the order of the enum: F 1, S 31, C 35, R 0, D 2. {p2colreset} copies the whole array back.
constexpr int32_t k_p2col_initial[5] = {1, 31, 35, 0, 2};

constexpr uint16_t k_rule = OUT_STYLE_LINEDRAW;

void put_rule_char(out_stream* s, char code)
{
    // The line-drawing bit is set for this one byte only; left on, it would also apply to the
    // title text that follows a corner.
    uint16_t saved = s->style;
    s->style |= k_rule;
    out_put_text(s, &code, &code + 1);
    s->style = saved;
}

// Renders an entry's first column inside the paragraph that the entry has
// just begun. The paragraph's mode change set the depth to 0; the text is
// rendered as the text of a directive, and the rest of the write after the
// entry is top level again.
void render_entry_text(out_stream* s, const char* t, long tn)
{
    s->depth = 1;
    out_render(s, t, tn);
    s->depth = 0;
}

// ---------------------------------------------------------------------------
// Old help

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// "." then optional blanks, "-", then nothing but blanks.
bool is_rule_line(const char* p, const char* e)
{
    // The dot must be the very first byte: ".-" and ". - " are rules, " .-" is ordinary text.
    if (p >= e || *p != '.') return false;
    ++p;
    while (p < e && is_blank_or_tab(*p)) ++p;
    if (p >= e || *p != '-') return false;
    ++p;
    while (p < e && is_blank_or_tab(*p)) ++p;
    return p == e;
}

struct oldhelp_type {
    const char* name;
    uint8_t type;
    // 1: something must stand between the colon and the "!". 0: nothing may stand there, as in
    // "back:!label".
    uint8_t needs_target;
};

const oldhelp_type k_oldhelp_types[] = {
    {"http", 9, 1},     {"browser", 9, 1},   {"web", 9, 1},       {"search", 14, 1},  {"net", 15, 1},
    {"ado", 16, 1},     {"update", 17, 1},   {"adorm", 10, 1},    {"rnethelp", 18, 1},
    {"back", 11, 0},    {"netfrom", 4, 0},   {"nsdialog", 3, 0},  {"sdialog", 5, 0},  {"adosearch", 1, 0},
    {"cdialog", 2, 0},  {"vdialog", 7, 0},   {"updatebox", 6, 0},
};

// The text between two "@" marks: 0 when it was drawn as a link.
int oldhelp_marked_link(out_stream* s, const char* a, const char* b)
{
    const char* bang = static_cast<const char*>(memchr(a, '!', static_cast<size_t>(b - a)));
    // Without a "!" the same bytes serve as both target and shown text.
    if (!bang) {
        bool web = b - a >= 5 && memcmp(a, "http:", 5) == 0;
        return out_oldhelp_link(s, web ? 9 : 12, a, b, a, b);
    }
    // The colon is looked for only before the "!", so one in the shown text does not count.
    // "topic!label" has none and becomes a type 12 link to "topic".
    const char* colon = static_cast<const char*>(memchr(a, ':', static_cast<size_t>(bang - a)));
    if (!colon) return out_oldhelp_link(s, 12, a, bang, bang + 1, b);
    long nl = colon - a;
    if (nl > 14) return 1;
    for (const oldhelp_type& t : k_oldhelp_types) {
        if (static_cast<long>(strlen(t.name)) != nl || memcmp(t.name, a, static_cast<size_t>(nl)) != 0) continue;
        if (!t.needs_target) {
            if (colon + 1 != bang) return 1;
            return out_oldhelp_link(s, t.type, bang, bang, bang + 1, b);
        }
        // A web address keeps its scheme.
        const char* target = t.type == 9 && nl == 4 && memcmp(a, "http", 4) == 0 ? a : colon + 1;
        if (target == bang) return 1;
        return out_oldhelp_link(s, t.type, target, bang, bang + 1, b);
    }
    // An unknown name is no link; the caller then shows the text with both of its "@" marks.
    return 1;
}

// Scans a stretch of an old-help line for "@" and "^" marks.
void oldhelp_marks(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        // A mark in the last byte opens nothing.
        const char* m = p;
        while (m < e - 1 && *m != '@' && *m != '^') ++m;
        if (m >= e - 1) {
            out_oldhelp_text(s, p, e);
            return;
        }
        out_oldhelp_text(s, p, m);
        char c = *m;
        // A doubled mark yields one literal mark and opens nothing.
        if (m[1] == c) {
            out_oldhelp_text(s, m, m + 1);
            p = m + 2;
            continue;
        }
        // The partner is the next mark of the same kind that is not doubled.
        const char* q = m + 1;
        // In "^a^^b^" the scan steps over the inner pair and stops at the last "^". The recursive
        // call then gets "a^^b" and turns the pair into a single "^".
        while (q < e) {
            if (*q == c) {
                if (q + 1 < e && q[1] == c) {
                    q += 2;
                    continue;
                }
                break;
            }
            ++q;
        }
        // With no partner, the mark and everything after it on this stretch are plain text.
        if (q >= e) {
            out_oldhelp_text(s, m, e);
            return;
        }
        if (c == '^') {
            uint16_t saved = s->style;
            s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_HILITE);
            // The highlighted part is scanned again, so a link may stand inside it. Each level
            // gets a shorter stretch, which ends the recursion.
            oldhelp_marks(s, m + 1, q);
            s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | (saved & OUT_STYLE_CLASS));
        } else if (oldhelp_marked_link(s, m + 1, q) != 0) {
            out_oldhelp_text(s, m, q + 1);
        }
        p = q + 1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries

// {p2col #1 #2 #3 #4:text} and {p2col:text} (a = 0), {synopt:text} (a = 1),
// {p2coldent:text} (a = 2).
int out_dir_p2col(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const int32_t* st = s->p2col;
    int v[4] = {st[P2_F], st[P2_S], st[P2_C], st[P2_R]};
    // {p2coldent} shifts only the first column; the other three settings apply unchanged.
    if (cur.entry->a == 2) v[0] = st[P2_F] + st[P2_D];
    int k = out_dir_next_arg(cur, ':');
    if (k >= 0) {
        // Explicit columns are for {p2col} alone, and then all four must be given.
        if (cur.entry->a != 0) return 1;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) k = out_dir_next_arg(cur, ':');
            if (k < 0 || !out_parse_uint(s->argbuf, k, &v[i])) return 1;
        }
        k = out_dir_next_arg(cur, ':');
    }
    if (k != OUT_ARG_STOP) return 1;
    const char* t = cur.p;
    long tn = cur.end - cur.p;
    for (int i = 0; i < 3; ++i)
        if (v[i] == 0) v[i] = 1;
    int a = v[0], b = v[1], c = v[2], r = v[3];
    // D can be negative, so F + D may fall below column 1; such an entry is refused here, before a
    // paragraph is begun.
    if (a < 1 || a >= b || b >= 256 || c >= 256) return 1;
    // Columns count from 1 and indents from 0, hence the two subtractions.
    if (out_para_begin(s, a - 1, c - 1, r, 0) != 0) return 1;
    render_entry_text(s, t, tn);
    // The first column must be on the line before s->cols is read below, or the padding would be
    // computed from too small a count.
    out_para_place_pending(s, 0);
    // The second column starts at column b, or on the next line at the
    // continuation indent when the first column reaches past it.
    int n = b - s->cols - 1;
    // With b = 31 and 10 columns used, 20 are filled and the description starts at column 31. With
    // 30 used, n is 0 and the line breaks, so the two columns never touch.
    if (n > 0) out_put_fill(s, 19, n, 0);
    else out_dir_break(s);
    return 0;
}

int out_dir_syntab(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    // Heading and continuation lines share the indent of a {p2coldent} entry: with the initial
    // settings 1 - 1 + 2 = 2 blanks.
    int indent = s->p2col[P2_F] - 1 + s->p2col[P2_D];
    if (out_para_begin(s, indent, indent, s->p2col[P2_R], 0) != 0) return 1;
    render_entry_text(s, t, tn);
    // The heading is a paragraph of its own, ended without a blank line; the
    // input line it stands on joins the next one.
    s->blank_after_para = 0;
    out_set_mode(s, OUT_MODE_OVTX);
    out_render(s, "{...}", 5);
    s->depth = 0;
    return 0;
}

int out_dir_synopthdr(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t = "options";
    long tn = 7;
    int k = out_dir_next_arg(cur, ':');
    // A colon brings its own heading text, no argument at all keeps "options", and anything else
    // is refused.
    if (k == OUT_ARG_STOP) {
        t = cur.p;
        tn = cur.end - cur.p;
    } else if (k != OUT_ARG_NONE) {
        return 1;
    }
    const int32_t* st = s->p2col;
    int n1 = st[P2_F] + st[P2_D] - 1;
    // Fills up to the second column. With the initial settings and "options", n1 is 2 and n2 is 31
    // - 2 - 1 - 7 = 21, so "Description" follows 30 columns and starts at column 31. A heading too
    // long for its column still gets one space.
    long n2 = st[P2_S] - st[P2_D] - st[P2_F] - tn;
    if (n2 < 0) n2 = 1;
    char head[32], tail[48];
    snprintf(head, sizeof head, "{space %3d}{it}", n1);
    snprintf(tail, sizeof tail, "{sf}{space %ld}Description", n2);
    std::string m = head;
    m.append(t, static_cast<size_t>(tn));
    m += tail;
    out_render(s, m.data(), static_cast<long>(m.size()));
    return 0;
}

// ---------------------------------------------------------------------------
// Settings

int out_dir_p2colset(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    // Values are collected here first, so a refused directive leaves the stream's settings as they
    // were.
    int v[5];
    int given = 0;
    for (; given < 5; ++given) {
        int k = out_dir_next_arg(cur, ':');
        if (k == OUT_ARG_NONE) break;
        if (k < 0) return 1;
        bool ok = given < 4 ? out_parse_uint(s->argbuf, k, &v[given]) : out_parse_sint(s->argbuf, k, &v[given]);
        if (!ok) return 1;
    }
    // After four values the loop has already met the end of the arguments, and this call must
    // report the end again; after five it checks that no sixth follows.
    if (given < 4 || out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    for (int i = 0; i < 3; ++i)
        if (v[i] == 0) v[i] = 1;
    if (v[0] >= v[1] || v[0] >= 256 || v[1] >= 256 || v[2] >= 256) return 1;
    // Keeps F + D at 1 or more: with F = 5, D = -4 passes and D = -5 is refused.
    if (given == 5 && v[4] < 0 && -v[4] >= v[0]) return 1;
    // When only four values are given, D keeps its earlier value.
    for (int i = 0; i < given; ++i) s->p2col[i] = v[i];
    return 0;
}

int out_dir_p2colreset(out_dir_cursor& cur)
{
    if (out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    memcpy(cur.s->p2col, k_p2col_initial, sizeof k_p2col_initial);
    return 0;
}

// {synoptset [w] [tabbed|notes]}: the columns of an options table whose
// first column is w wide.
int out_dir_synoptset(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int w = 20;
    bool tabbed = false, notes = false;
    int k = out_dir_next_arg(cur, ':');
    // A first argument that is no number stays in k and is tried as a word by the loop, so the
    // width may be left out.
    if (k > 0 && out_parse_sint(s->argbuf, k, &w)) k = out_dir_next_arg(cur, ':');
    while (k != OUT_ARG_NONE) {
        if (k == 6 && memcmp(s->argbuf, "tabbed", 6) == 0) tabbed = true;
        else if (k == 5 && memcmp(s->argbuf, "notes", 5) == 0) notes = true;
        else return 1;
        k = out_dir_next_arg(cur, ':');
    }
    int32_t v[5];
    // For w = 20 the columns F, S, C are 7, 27, 29 when tabbed, 9, 29, 31 for notes and 5, 27, 29
    // otherwise. F + D is 5 in all three, so dented entries and headings line up. Tabbed wins when
    // both words are given.
    if (tabbed) v[0] = 7, v[1] = w + 7, v[2] = w + 9, v[4] = -2;
    else if (notes) v[0] = 9, v[1] = w + 9, v[2] = w + 11, v[4] = -4;
    else v[0] = 5, v[1] = w + 7, v[2] = w + 9, v[4] = 0;
    v[3] = 2;
    if (v[2] > 255) return 1;
    memcpy(s->p2col, v, sizeof v);
    return 0;
}

// ---------------------------------------------------------------------------
// Rules

int out_p2line(out_stream* s, int l, int r)
{
    int x = s->p2col[P2_F] - 1 + l;
    int rr = s->p2col[P2_R] + r;
    // Checked before anything is drawn, so a refused rule leaves no blanks behind.
    if (x >= 256 || rr >= 256) return 1;
    if (x > 0) out_put_fill(s, ' ', x, 0);
    int k = rr > 0 ? rr : 0;
    // With the initial settings, width 80, an empty line and l = 2, two blanks are followed by 78
    // dashes.
    int n = s->width - s->cols - k;
    if (n > 0) out_put_fill(s, '-', n, k_rule);
    return 0;
}

int out_dir_p2line(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int v[2] = {0, 0};
    int k = out_dir_next_arg(cur, ':');
    if (k != OUT_ARG_NONE) {
        for (int i = 0; i < 2; ++i) {
            if (i > 0) k = out_dir_next_arg(cur, ':');
            if (k < 0 || !out_parse_sint(s->argbuf, k, &v[i])) return 1;
        }
        if (out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    }
    // Outside ovtx mode the arguments are still checked, but no rule is drawn.
    if (s->mode != OUT_MODE_OVTX) return 0;
    return out_p2line(s, v[0], v[1]);
}

int out_dir_p2linedent(out_dir_cursor& cur)
{
    if (out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    if (cur.s->mode != OUT_MODE_OVTX) return 0;
    return out_p2line(cur.s, cur.s->p2col[P2_D], 0);
}

// ---------------------------------------------------------------------------
// Dialog tabs

int out_dir_dlgtab_args(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* after_name = cur.p;
    int v[2] = {4, 2};
    int k = out_dir_next_arg(cur, ':');
    // Takes at most two numbers; a third leaves k at 0 or above and is refused below.
    for (int i = 0; i < 2 && k >= 0; ++i) {
        if (!out_parse_uint(s->argbuf, k, &v[i]) || v[i] > 255) return 1;
        k = out_dir_next_arg(cur, ':');
    }
    if (k != OUT_ARG_STOP) return 1;
    if (s->mode != OUT_MODE_OVTX) {
        // Renders from where the arguments began, so numbers and colon are shown along with the
        // title.
        out_render(s, after_name, cur.end - after_name);
        return 0;
    }
    return out_dir_dlgtab(cur, v[0], v[1]);
}

int out_dir_dlgtab(out_dir_cursor& cur, int indent, int gap)
{
    out_stream* s = cur.s;
    const char* t = cur.p;
    long tn = cur.end - cur.p;
    int room = s->width - s->cols;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    // The 8 is what surrounds the title on the base line: four dashes, two corners and two blanks.
    // When room is short the gap is given up first, then the indent shrinks to what is left.
    int g = room >= tw + indent + gap + 8 ? gap : 0;
    // Columns left for the indent and the dashes after the tab. Width 80, an empty line, a title
    // 10 wide, indent 4 and gap 2 give l = 60, thus 56 dashes after the tab and a line ending at
    // column 78.
    int l = room - tw - g - 8;
    int i = room >= tw + indent + g + 8 ? indent : std::max(l, 0);
    // Saved before the break below, so that the base line can be moved in as far as the top was.
    int before = s->len;
    // The tab's top: its corners stand above those of the base line.
    out_put_fill(s, ' ', i + 4, 0);
    put_rule_char(s, 8);
    out_put_fill(s, '-', tw + 2, k_rule);
    put_rule_char(s, 7);
    out_dir_break(s);
    // The base line with the title in the tab; it stays open.
    out_put_fill(s, ' ', before, 0);
    out_put_fill(s, ' ', i, 0);
    out_put_fill(s, '-', 4, k_rule);
    put_rule_char(s, 5);
    out_put_fill(s, ' ', 1, 0);
    out_render(s, t, tn);
    out_put_fill(s, ' ', 1, 0);
    put_rule_char(s, 6);
    out_put_fill(s, '-', std::max(l - i, 0), k_rule);
    return 0;
}

// ---------------------------------------------------------------------------
// Old help

void out_render_oldhelp(out_stream* s, const char* p, long n)
{
    constexpr int k_line_max = 1023;
    if (s->at_mode_start) {
        s->at_mode_start = 0;
        // Only a newline that comes first after the mode change is dropped; it would otherwise
        // draw an empty line.
        if (*p == '\n') ++p, --n;
    }
    char line[OUT_PENDING_MAX];
    while (n > 0) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(n)));
        long take = nl ? nl - p : n;
        // An unfinished line waits in s->pend for a later call.
        if (!nl && s->pend_len + take <= k_line_max) {
            memcpy(s->pend + s->pend_len, p, static_cast<size_t>(take));
            s->pend_len += static_cast<int32_t>(take);
            return;
        }
        // A complete line, or the first 1023 bytes of an unfinished one.
        long used = std::min(take, static_cast<long>(k_line_max - s->pend_len));
        memcpy(line, s->pend, static_cast<size_t>(s->pend_len));
        memcpy(line + s->pend_len, p, static_cast<size_t>(used));
        int ll = s->pend_len + static_cast<int>(used);
        s->pend_len = 0;
        out_oldhelp_line(s, line, line + ll);
        out_line_emit(s);
        out_line_start(s, 0);
        p += used;
        n -= used;
        // When a long line was cut, its newline stays for the remainder. For an empty line this
        // step is the only progress the loop makes.
        if (used == take && nl) ++p, --n;  // the newline ended this line
    }
}

void out_oldhelp_line(out_stream* s, const char* p, const char* e)
{
    if (is_rule_line(p, e)) {
        out_put_fill(s, '-', s->width - s->cols, k_rule);
        return;
    }
    oldhelp_marks(s, p, e);
}

void out_oldhelp_text(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        const char* t = static_cast<const char*>(memchr(p, '\t', static_cast<size_t>(e - p)));
        if (!t) t = e;
        if (t > p) out_line_append(s, p, t);
        if (t == e) break;
        // Tab stops are 8 columns apart: at column count 5 a tab fills 3, at 8 it fills a full 8.
        out_put_fill(s, ' ', 8 - s->cols % 8, 0);
        p = t + 1;
    }
}

int out_oldhelp_link(out_stream* s, int type, const char* ts, const char* te, const char* xs, const char* xe)
{
    while (ts < te && *ts == ' ') ++ts;
    while (xs < xe && *xs == ' ') ++xs;
    // Every refusal comes before any text is drawn, so the caller can still show the marked text
    // itself. The target may have up to 254 bytes, which leaves room for its ending zero.
    if (xs >= xe || te - ts >= 255 || s->link_state == 2) return 1;
    char target[256];
    memcpy(target, ts, static_cast<size_t>(te - ts));
    target[te - ts] = 0;
    if (out_link_push(s, type, target) != 0) return 1;
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_LINK);
    out_oldhelp_text(s, xs, xe);
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | (saved & OUT_STYLE_CLASS));
    out_link_close(s, 1);
    return 0;
}
