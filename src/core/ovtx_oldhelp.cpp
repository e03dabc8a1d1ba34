/*
 * Turns old-help text into output lines, holding an unfinished line in the stream's pending buffer
 * until its newline arrives or it reaches 1023 bytes. Each completed line is drawn either as a
 * rule or by a scan for marks, which sends plain stretches, highlighted stretches and links down
 * to the same tab-expanding text writer. Highlighting and links work by changing the class bits of
 * the stream's current style around the text they write, and putting them back afterwards. A link
 * that is refused has written nothing yet, so the scan can still show its source text, marks
 * included.
 */
#include "core/ovtx_oldhelp.h"

#include <algorithm>
#include <cstring>

#include "core/out_record.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_line.h"

namespace {

// "." then optional blanks, "-", then nothing but blanks.
bool is_rule_line(const char* p, const char* e)
{
    if (p >= e || *p != '.') return false;
    ++p;
    while (p < e && out_is_blank(*p)) ++p;
    if (p >= e || *p != '-') return false;
    ++p;
    while (p < e && out_is_blank(*p)) ++p;
    return p == e;
}

// A link prefix, as in "name:target!text". Where needs_target is 0 the "!" must follow the colon
// directly, as in "back:!Return", and the link gets an empty target.
struct oldhelp_type {
    const char* name;
    uint8_t type;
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
    if (!bang) {
        bool web = b - a >= 5 && memcmp(a, "http:", 5) == 0;
        return out_oldhelp_link(s, web ? 9 : 12, a, b, a, b);
    }
    // Only a colon before the "!" makes a prefix, and the first one counts: "net:a:b!Text" has the
    // target "a:b".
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
    // An unknown prefix makes the caller show the whole text with its "@" marks.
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
        if (m[1] == c) {
            out_oldhelp_text(s, m, m + 1);
            p = m + 2;
            continue;
        }
        // The partner is the next mark of the same kind that is not doubled.
        const char* q = m + 1;
        // Doubled marks are stepped over in pairs: in "^a^^b^" the partner is the last "^", and
        // the inner scan of "a^^b" writes "a^b".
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
        if (q >= e) {
            out_oldhelp_text(s, m, e);
            return;
        }
        if (c == '^') {
            uint16_t saved = s->style;
            s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_HILITE);
            oldhelp_marks(s, m + 1, q);
            // Only the class bits go back, since writing text can flip the face toggle bit in the
            // style, and that change must last.
            s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | (saved & OUT_STYLE_CLASS));
        } else if (oldhelp_marked_link(s, m + 1, q) != 0) {
            out_oldhelp_text(s, m, q + 1);
        }
        p = q + 1;
    }
}

}  // namespace

void out_render_oldhelp(out_stream* s, const char* p, long n)
{
    constexpr int k_line_max = 1023;
    if (s->at_mode_start) {
        s->at_mode_start = 0;
        if (*p == '\n') ++p, --n;
    }
    char line[OUT_PENDING_MAX];
    while (n > 0) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(n)));
        long take = nl ? nl - p : n;
        // Exactly 1023 bytes still wait, so a newline that comes next ends this line instead of
        // adding an empty one. Pending text is also drawn when the mode changes, as out_set_mode
        // then renders a newline.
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
        if (used == take && nl) ++p, --n;  // the newline ended this line
    }
}

void out_oldhelp_line(out_stream* s, const char* p, const char* e)
{
    if (is_rule_line(p, e)) {
        out_put_fill(s, '-', s->width - s->cols, OUT_STYLE_LINEDRAW);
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
        // out_put_tab does nothing in this mode, so the blanks are counted here: 3 at column 5, a
        // full 8 at column 8.
        out_put_fill(s, ' ', 8 - s->cols % 8, 0);
        p = t + 1;
    }
}

int out_oldhelp_link(out_stream* s, int type, const char* ts, const char* te, const char* xs, const char* xe)
{
    while (ts < te && *ts == ' ') ++ts;
    while (xs < xe && *xs == ' ') ++xs;
    // A target has at most 254 bytes, which with its ending zero is the longest out_link_push
    // accepts. Links do not nest.
    if (xs >= xe || te - ts >= 255 || s->link_state == 2) return 1;
    char target[256];
    memcpy(target, ts, static_cast<size_t>(te - ts));
    target[te - ts] = 0;
    // The push must come before the text, because it records the current line length as the link's
    // start.
    if (out_link_push(s, type, target) != 0) return 1;
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_LINK);
    out_oldhelp_text(s, xs, xe);
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | (saved & OUT_STYLE_CLASS));
    out_link_close(s, 1);
    return 0;
}
