#include "core/ovtx_render.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/out_record.h"
#include "core/ovtx_dir_table.h"
#include "core/ovtx_line.h"
#include "core/ovtx_oldhelp.h"

// The text a render call works through, shared by the calls nested in it
// that render a part of it (a directive's text, the rest after a mode
// change). Finding the "}" of each "{" by counting forward costs the rest
// of the text for every "{" without one, and again for every level of
// nesting; once such scanning has cost more than a few passes over the
// text, the matching "}" of every "{" is found in one pass and looked up.
struct out_scan_root {
    const char* base = nullptr;
    const char* end = nullptr;
    long scanned = 0;             // bytes counted while matching braces
    std::vector<int32_t> match;   // for each byte: the offset of its "}", or -1
    bool built = false;
    int32_t break_before = 0;     // the break flag when the outermost render began
};

namespace {

constexpr int32_t OUT_NEST_MAX = 128;

// Bytes of forward scanning allowed before the matches are built: a few
// passes over the text, and never less than a line's worth of markup.
long scan_budget(const out_scan_root* r) { return 4 * (r->end - r->base) + 4096; }

void build_matches(out_scan_root* r)
{
    const long n = r->end - r->base;
    try {
        r->match.assign(static_cast<size_t>(n), -1);
        std::vector<int32_t> open;
        for (long i = 0; i < n; ++i) {
            if (r->base[i] == '{') {
                open.push_back(static_cast<int32_t>(i));
            } else if (r->base[i] == '}' && !open.empty()) {
                r->match[static_cast<size_t>(open.back())] = static_cast<int32_t>(i);
                open.pop_back();
            }
        }
        r->built = true;
    } catch (const std::bad_alloc&) {
        // Without memory for the table, matching goes on by counting.
        r->match.clear();
        r->scanned = LONG_MIN / 2;
    }
}

// The position of the "}" that closes the "{" at b within [b, e), or null.
// A "}" matches the nearest "{" before it that is not yet closed, so the
// match found within the whole text holds within any part of it that
// contains both.
const char* match_brace(out_stream* s, const char* b, const char* e)
{
    out_scan_root* r = s->scan_root;
    const bool inside = r && std::less_equal<const char*>()(r->base, b) && std::less_equal<const char*>()(e, r->end);
    if (inside && !r->built && r->scanned > scan_budget(r)) build_matches(r);
    if (inside && r->built) {
        const int32_t m = r->match[static_cast<size_t>(b - r->base)];
        return m >= 0 && r->base + m < e ? r->base + m : nullptr;
    }
    int level = 0;
    for (const char* q = b; q < e; ++q) {
        if (*q == '{') ++level;
        else if (*q == '}' && --level == 0) {
            if (inside) r->scanned += q - b;
            return q;
        }
    }
    if (inside) r->scanned += e - b;
    return nullptr;
}

// True when a Break arrived while this text was being rendered (a Break
// already pending when it began, as for the Break message itself, does
// not stop it). Polls the interface by count.
bool render_broken(const out_stream* s)
{
    util_poll_tick();
    return break_flag && !(s->scan_root && s->scan_root->break_before);
}

// The first c in [p, e), or null. The spans between directives are mostly
// short: a few bytes are looked at before the library is called.
inline const char* find_byte(const char* p, const char* e, char c)
{
    const char* q = p;
    for (const char* stop = e - p > 16 ? p + 16 : e; q < stop; ++q)
        if (*q == c) return q;
    return q < e ? static_cast<const char*>(memchr(q, c, static_cast<size_t>(e - q))) : nullptr;
}

// Text between directives: tabs become {tab} (two blanks in paragraph mode).
void put_plain(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        const char* t = find_byte(p, e, '\t');
        if (!t) t = e;
        if (t > p) out_put_text(s, p, t);
        if (t == e) break;
        if (s->mode == OUT_MODE_PARA) out_put_fill(s, ' ', 2, 0);
        else out_put_tab(s);
        p = t + 1;
    }
}

// Renders [p, e) up to a directive that changes the mode: returns where the
// rest begins (to be rendered from the top in the new mode), or null when
// the chunk is done.
const char* scan_part(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        if (render_broken(s)) return nullptr;
        const char* b = find_byte(p, e, '{');
        if (!b) b = e;
        put_plain(s, p, b);
        if (b == e) return nullptr;
        const char* m = match_brace(s, b, e);
        if (m) {
            uint32_t epoch = s->mode_epoch;
            // Each directive renders its text by a call of its own: past
            // OUT_NEST_MAX levels a directive is text, which keeps the
            // nesting within the stack.
            if (s->depth > OUT_NEST_MAX || out_directive(s, b, m) != 0) {
                out_put_text(s, b, b + 1);
                p = b + 1;
                continue;
            }
            if (s->mode_epoch != epoch) return m + 1 < e ? m + 1 : nullptr;
            p = m + 1;
        } else {
            if (s->depth == 1 && e[-1] != '\n' && e - b < OUT_PENDING_MAX) {
                // The text may itself be pending markup being looked at again.
                memmove(s->pend, b, static_cast<size_t>(e - b));
                s->pend_len = static_cast<int32_t>(e - b);
                return nullptr;
            }
            out_put_text(s, b, b + 1);
            p = b + 1;
        }
    }
    return nullptr;
}

// The whole chunk; after a mode change the rest is rendered from the top.
void scan(out_stream* s, const char* p, const char* e)
{
    if (const char* rest = scan_part(s, p, e)) out_render(s, rest, e - rest);
}

// A write arrives while an earlier one left an unclosed directive pending.
void merge_pending(out_stream* s, const char* p, long n)
{
    for (;;) {
        int level = 0;
        for (int i = 0; i < s->pend_len; ++i) {
            if (s->pend[i] == '{') ++level;
            else if (s->pend[i] == '}' && level > 0) --level;
        }
        long j = -1;
        for (long i = 0; i < n; ++i) {
            if (p[i] == '{') ++level;
            else if (p[i] == '}' && --level == 0) {
                j = i;
                break;
            }
        }
        if (j >= 0 && s->pend_len + j + 1 <= OUT_PENDING_MAX) {
            char work[OUT_PENDING_MAX];
            int wl = s->pend_len;
            memcpy(work, s->pend, static_cast<size_t>(wl));
            memcpy(work + wl, p, static_cast<size_t>(j + 1));
            wl += static_cast<int>(j + 1);
            s->pend_len = 0;
            uint32_t epoch = s->mode_epoch;
            scan(s, work, work + wl);
            if (s->mode_epoch != epoch) out_render(s, p + j + 1, n - j - 1);
            else scan(s, p + j + 1, p + n);
            return;
        }
        if (j < 0 && p[n - 1] != '\n' && s->pend_len + n < OUT_PENDING_MAX) {
            memcpy(s->pend + s->pend_len, p, static_cast<size_t>(n));
            s->pend_len += static_cast<int32_t>(n);
            return;
        }
        // The pending "{" starts no directive: it is a character, and what
        // follows it is looked at again.
        out_put_text(s, s->pend, s->pend + 1);
        const char* q = static_cast<const char*>(memchr(s->pend + 1, '{', static_cast<size_t>(s->pend_len - 1)));
        if (!q) {
            int old = s->pend_len;
            s->pend_len = 0;
            scan(s, s->pend + 1, s->pend + old);
            scan(s, p, p + n);
            return;
        }
        int k = static_cast<int>(q - s->pend);
        scan(s, s->pend + 1, q);
        memmove(s->pend, q, static_cast<size_t>(s->pend_len - k));
        s->pend_len -= k;
    }
}

void render_asis(out_stream* s, const char* p, long n)
{
    if (s->at_mode_start) {
        s->at_mode_start = 0;
        if (*p == '\n') ++p, --n;
    }
    // Each newline ends a line, wherever it stands in the write.
    while (n > 0) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(n)));
        if (!nl) {
            out_line_append(s, p, p + n);
            return;
        }
        out_line_append(s, p, nl);
        out_line_emit(s);
        out_line_start(s, 0);
        n -= nl + 1 - p;
        p = nl + 1;
    }
}

int32_t width_sink(void* user, const uint8_t* data, int op)
{
    if (op == 1) {
        out_line_view v = out_record_view(data);
        *static_cast<int*>(user) += out_text_width(v.text, v.len);
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scanner and modes

void out_render_write(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    // The header line "{ovtx}\n" counts only where it ends a write; it may
    // arrive split over several writes.
    if (s->header_match > 0) {
        int k = s->header_match;
        long m = OUT_OVTX_HEADER_LEN - k < n ? OUT_OVTX_HEADER_LEN - k : n;
        if (memcmp(p, OUT_OVTX_HEADER + k, static_cast<size_t>(m)) == 0) {
            k += static_cast<int>(m);
            if (k < OUT_OVTX_HEADER_LEN) {
                s->header_match = k;
                return;
            }
            s->header_match = 0;
            out_set_mode(s, OUT_MODE_OVTX);
            p += m;
            n -= m;
            if (n <= 0) return;
        } else {
            s->header_match = 0;
            out_render(s, OUT_OVTX_HEADER, k);
        }
    }
    int t = 0;
    for (int l = n < OUT_OVTX_HEADER_LEN ? static_cast<int>(n) : OUT_OVTX_HEADER_LEN; l > 0; --l) {
        if (p[n - l] == '{' && memcmp(p + n - l, OUT_OVTX_HEADER, static_cast<size_t>(l)) == 0) {
            t = l;
            break;
        }
    }
    out_render(s, p, n - t);
    if (t == OUT_OVTX_HEADER_LEN) out_set_mode(s, OUT_MODE_OVTX);
    else if (t > 0) s->header_match = t;
}

namespace {

// One pass of the renderer over a chunk in the current mode; after a mode
// change the rest of the chunk is rendered again from the top in the new
// mode, as a render call of its own would (at the depth the change left),
// but in a loop, so that many mode changes do not nest calls.
void render_chunk(out_stream* s, const char* p, long n)
{
    while (n > 0) {
        if (s->mode == OUT_MODE_ASIS) {
            render_asis(s, p, n);
            return;
        }
        if (s->mode == OUT_MODE_OLDHELP) {
            out_render_oldhelp(s, p, n);
            return;
        }
        s->depth += 1;
        if (s->depth == 1) {
            bool nl = p[n - 1] == '\n';
            if (s->mode == OUT_MODE_PARA) {
                if (s->pend_len == 0 && nl && s->para_line_end) {
                    long i = 0;
                    while (i < n - 1 && (p[i] == ' ' || p[i] == '\t')) ++i;
                    if (i == n - 1) {
                        // A blank input line ends the paragraph.
                        out_set_mode(s, OUT_MODE_OVTX);
                        return;
                    }
                }
                s->para_line_end = nl;
            } else if (s->swallow_nl) {
                s->swallow_nl = 0;
                if (s->pend_len == 0 && *p == '\n') {
                    ++p;
                    if (--n == 0) return;
                }
            }
        }
        if (s->depth == 1 && s->pend_len > 0) {
            merge_pending(s, p, n);
            return;
        }
        const char* rest = scan_part(s, p, p + n);
        if (!rest) return;
        n -= rest - p;
        p = rest;
    }
}

}  // namespace

void out_render(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    // A call that renders part of the text an outer call works through
    // shares its brace matches; any other text is a root of its own.
    out_scan_root* outer = s->scan_root;
    out_scan_root own;
    const std::less_equal<const char*> le;
    if (!(outer && le(outer->base, p) && le(p + n, outer->end))) {
        own.base = p;
        own.end = p + n;
        own.break_before = outer ? outer->break_before : break_flag;
        s->scan_root = &own;
    }
    const int32_t saved = s->depth;
    render_chunk(s, p, n);
    s->depth = saved;
    s->scan_root = outer;
}

void out_set_mode(out_stream* s, int m)
{
    int old = s->mode;
    // Finish the current mode.
    if (old != OUT_MODE_ASIS && s->pend_len > 0) out_render(s, "\n", 1);
    if (old == OUT_MODE_PARA) {
        out_para_flush_word(s);
        if (!s->fresh) out_line_emit(s);
        if (s->blank_after_para) {
            s->first_indent = 0;
            out_line_start(s, 0);
            out_line_emit(s);
        }
        s->width = s->saved_width;
    } else {
        if (!s->fresh) out_line_emit(s);
    }
    if (s->link_state == 2) out_link_end_open(s);
    s->link_state = 1;
    s->link_spans_words = 0;
    s->nl_ends_line = 1;
    s->header_match = 0;
    if (m == OUT_MODE_OVTX || m == OUT_MODE_PARA) s->depth = 0;
    if (m == OUT_MODE_PARA) {
        s->word_len = 0;
        s->spacing = 1;
        s->blank_count = 2;
        s->blank_style = s->style;
        s->para_line_end = 0;
        s->para_lines = 0;
        s->blank_after_para = 1;
        s->saved_width = s->width;
    }
    if (m == OUT_MODE_OVTX) s->swallow_nl = (old == OUT_MODE_PARA && !s->blank_after_para) ? 1 : 0;
    if (m == OUT_MODE_OLDHELP) s->style = 2;
    s->at_mode_start = 1;
    s->mode = m;
    s->mode_epoch++;
    out_line_start(s, 0);
}

// ---------------------------------------------------------------------------
// Paragraphs and styled text

int out_para_begin(out_stream* s, int a, int b, int c, int d)
{
    if (a < 0 || b < 0 || c < 0 || d < 0 || a >= 256 || b >= 256) return 1;
    int f = d == 0 ? s->width : d < 40 ? 40 : std::min(d, 255);
    a = std::min(a, f - 20);
    b = std::min(b, f - 20);
    c = std::min(c, std::max(f - std::max(a, b) - 20, 0));
    // Markers of a line that holds nothing yet survive the mode changes.
    char markers[OUT_MARKERS_MAX];
    int marker_end = 0;
    if (s->len == 0) {
        marker_end = s->marker_end;
        memcpy(markers, s->markers, static_cast<size_t>(marker_end));
    }
    out_set_mode(s, OUT_MODE_OVTX);
    s->first_indent = a;
    s->other_indent = b;
    out_set_mode(s, OUT_MODE_PARA);
    s->width = f - c;
    if (marker_end) {
        memcpy(s->markers, markers, static_cast<size_t>(marker_end));
        s->marker_end = marker_end;
    }
    return 0;
}

void out_render_styled(out_stream* s, const char* t, long n, uint16_t mask, uint16_t bits)
{
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~mask) | bits);
    out_render(s, t, n);
    s->style = static_cast<uint16_t>((s->style & ~mask) | (saved & mask));
}

void out_render_str(out_stream* s, const std::string& m) { out_render(s, m.data(), static_cast<long>(m.size())); }

bool out_render_outside_ovtx(out_stream* s, const char* t, long tn)
{
    if (s->mode == OUT_MODE_OVTX) return false;
    out_render(s, t, tn);
    return true;
}

// ---------------------------------------------------------------------------
// Measuring

int out_ovtx_width(const char* text) { return out_ovtx_width_n(text, text + strlen(text), 0); }

int out_ovtx_width_n(const char* start, const char* end, int kind)
{
    long n = end - start;
    if (n <= 0) return 0;
    if (!memchr(start, '{', static_cast<size_t>(n))) return out_text_width(start, n);
    // A scratch stream without logs, as wide as a line can be, whose only
    // line is measured by its sink.
    out_stream* t = new (std::nothrow) out_stream;
    if (!t) return static_cast<int>(n);
    int sum = 0;
    t->kind = static_cast<uint8_t>(kind);
    out_line_start(t, 0);
    t->width = 254;
    t->sink = width_sink;
    t->user = &sum;
    out_render_write(t, start, n);
    out_render_write(t, "\n", 1);
    delete t;
    return sum;
}

