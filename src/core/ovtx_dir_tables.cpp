#include "core/ovtx_dir_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/out_record.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"

namespace {

// Indexes of the two-column settings in out_stream::p2col.
enum { P2_F = 0, P2_S = 1, P2_C = 2, P2_R = 3, P2_D = 4 };
constexpr int32_t k_p2col_initial[5] = {1, 31, 35, 0, 2};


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
    if (cur.entry->a == 2) v[0] = st[P2_F] + st[P2_D];
    int k = out_dir_next_arg(cur, ':');
    if (k >= 0) {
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
    if (a < 1 || a >= b || b >= 256 || c >= 256) return 1;
    if (out_para_begin(s, a - 1, c - 1, r, 0) != 0) return 1;
    render_entry_text(s, t, tn);
    out_para_place_pending(s, 0);
    // The second column starts at column b, or on the next line at the
    // continuation indent when the first column reaches past it.
    int n = b - s->cols - 1;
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
    if (k == OUT_ARG_STOP) {
        t = cur.p;
        tn = cur.end - cur.p;
    } else if (k != OUT_ARG_NONE) {
        return 1;
    }
    const int32_t* st = s->p2col;
    int n1 = st[P2_F] + st[P2_D] - 1;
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
    int v[5];
    int given = 0;
    for (; given < 5; ++given) {
        int k = out_dir_next_arg(cur, ':');
        if (k == OUT_ARG_NONE) break;
        if (k < 0) return 1;
        bool ok = given < 4 ? out_parse_uint(s->argbuf, k, &v[given]) : out_parse_sint(s->argbuf, k, &v[given]);
        if (!ok) return 1;
    }
    if (given < 4 || out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    for (int i = 0; i < 3; ++i)
        if (v[i] == 0) v[i] = 1;
    if (v[0] >= v[1] || v[0] >= 256 || v[1] >= 256 || v[2] >= 256) return 1;
    if (given == 5 && v[4] < 0 && -v[4] >= v[0]) return 1;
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
    if (k > 0 && out_parse_sint(s->argbuf, k, &w)) k = out_dir_next_arg(cur, ':');
    while (k != OUT_ARG_NONE) {
        if (k == 6 && memcmp(s->argbuf, "tabbed", 6) == 0) tabbed = true;
        else if (k == 5 && memcmp(s->argbuf, "notes", 5) == 0) notes = true;
        else return 1;
        k = out_dir_next_arg(cur, ':');
    }
    int32_t v[5];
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
    if (x >= 256 || rr >= 256) return 1;
    if (x > 0) out_put_fill(s, ' ', x, 0);
    int k = rr > 0 ? rr : 0;
    int n = s->width - s->cols - k;
    if (n > 0) out_put_fill(s, '-', n, OUT_STYLE_LINEDRAW);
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
    if (s->mode != OUT_MODE_OVTX) return 0;
    return out_p2line(s, v[0], v[1]);
}

int out_dir_p2linedent(out_dir_cursor& cur)
{
    if (out_dir_next_arg(cur, ':') != OUT_ARG_NONE) return 1;
    if (cur.s->mode != OUT_MODE_OVTX) return 0;
    return out_p2line(cur.s, cur.s->p2col[P2_D], 0);
}
