#include "core/ovtx_render.h"

#include <algorithm>
#include <cstring>

#include "core/output_stream.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_twocol.h"
#include "core/utf8.h"

namespace {

// A run of blanks to copy from.
struct blank_row {
    char bytes[OUT_LINE_MAX + 1];
    constexpr blank_row() : bytes()
    {
        for (int i = 0; i < OUT_LINE_MAX; ++i) bytes[i] = ' ';
    }
};
constexpr blank_row k_blank_row;
constexpr const char* k_blanks = k_blank_row.bytes;

int width_of(const char* p, long n)
{
    if (n <= 0) return 0;
    // Plain ASCII, the common case, is one column a byte.
    unsigned char high = 0;
    for (long i = 0; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    if (high < 0x80) return static_cast<int>(n);
    int w = u8_display_width(p, n);
    return w < 0 ? static_cast<int>(n) : w;
}

void put16(uint8_t* p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

bool ends_sentence(char c) { return c == '.' || c == ':' || c == '!' || c == '?'; }

// In paragraph mode a newline inside a run separates words like a blank.
bool is_para_blank(char c) { return c == ' ' || c == '\n'; }

// Backs a byte count off to the start of a UTF-8 character so that a cut
// never splits one.
int char_boundary(const char* p, int k)
{
    while (k > 0 && (static_cast<unsigned char>(p[k]) & 0xC0) == 0x80) --k;
    return k;
}

// Writes the open link's record as ending at the current position, or drops
// it when it covers nothing.
void close_open_record(out_stream* s)
{
    if (s->cur_link < 0) return;
    uint8_t* r = s->links + s->cur_link;
    if (s->len > r[0]) {
        r[1] = static_cast<uint8_t>(s->len);
    } else {
        s->link_end = s->cur_link;
        s->links[0]--;
    }
    s->cur_link = -1;
}

// Adds the pending paragraph word with the style of each of its bytes. A link
// whose closing waited for this word ends at the first byte that is not link
// text, or after the word.
void para_add_word(out_stream* s)
{
    uint16_t saved = s->style;
    int i = 0;
    while (i < s->word_len) {
        int j = i + 1;
        while (j < s->word_len && s->word_style[j] == s->word_style[i]) ++j;
        if (s->link_spans_words && (s->word_style[i] & OUT_STYLE_CLASS) != OUT_CLASS_LINK) out_link_close(s, 1);
        s->style = s->word_style[i];
        out_line_append(s, s->word + i, s->word + j);
        i = j;
    }
    s->style = saved;
    s->word_len = 0;
    if (s->link_spans_words) out_link_close(s, 1);
}

void word_store(out_stream* s, const char* p, int n)
{
    memcpy(s->word + s->word_len, p, static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s->word_style[s->word_len + i] = s->style;
    s->word_len += n;
}

// Paragraph flow of a run without its final newline.
void para_process(out_stream* s, const char* p, const char* e)
{
    if (p >= e) return;
    if (s->word_len > 0) {
        if (is_para_blank(*p)) {
            out_para_flush_word(s);
        } else {
            const char* q = p;
            while (q < e && !is_para_blank(*q)) ++q;
            int k = static_cast<int>(q - p);
            if (q == e) {
                if (s->word_len + k <= OUT_WORD_MAX) {
                    word_store(s, p, k);
                    return;
                }
                // A word longer than the pending area: give it a line of its
                // own and let the hard breaks cut it.
                if (!s->fresh) {
                    out_line_emit(s);
                    out_line_start(s, 0);
                }
                para_add_word(s);
                out_line_append(s, p, e);
                s->spacing = 2;
                s->blank_count = 0;
                return;
            }
            int w = width_of(s->word, s->word_len) + width_of(p, k);
            out_para_fit(s, w, s->word_len + k);
            para_add_word(s);
            out_line_append(s, p, q);
            s->spacing = ends_sentence(q[-1]) ? 1 : 0;
            s->blank_count = 0;
            p = q;
        }
    }
    for (;;) {
        while (p < e && is_para_blank(*p)) {
            s->blank_count++;
            s->blank_style = s->style;
            ++p;
        }
        if (p >= e) break;
        const char* q = p;
        while (q < e && !is_para_blank(*q)) ++q;
        int k = static_cast<int>(q - p);
        if (q == e && k <= OUT_WORD_MAX) {
            word_store(s, p, k);
            break;
        }
        out_para_fit(s, width_of(p, k), k);
        out_line_append(s, p, q);
        s->spacing = ends_sentence(q[-1]) ? 1 : 0;
        s->blank_count = 0;
        p = q;
    }
}

// The position of the "}" that closes the "{" at b, or null.
const char* match_brace(const char* b, const char* e)
{
    int level = 0;
    for (const char* q = b; q < e; ++q) {
        if (*q == '{') ++level;
        else if (*q == '}' && --level == 0) return q;
    }
    return nullptr;
}

// Text between directives: tabs become {tab} (two blanks in paragraph mode).
void put_plain(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        const char* t = static_cast<const char*>(memchr(p, '\t', static_cast<size_t>(e - p)));
        if (!t) t = e;
        if (t > p) out_put_text(s, p, t);
        if (t == e) break;
        if (s->mode == OUT_MODE_PARA) out_put_text(s, k_blanks, k_blanks + 2);
        else out_dir_tab(s);
        p = t + 1;
    }
}

void scan(out_stream* s, const char* p, const char* e)
{
    while (p < e) {
        const char* b = static_cast<const char*>(memchr(p, '{', static_cast<size_t>(e - p)));
        if (!b) b = e;
        put_plain(s, p, b);
        if (b == e) return;
        const char* m = match_brace(b, e);
        if (m) {
            uint32_t epoch = s->mode_epoch;
            if (out_directive(s, b, m) != 0) {
                out_put_text(s, b, b + 1);
                p = b + 1;
                continue;
            }
            if (s->mode_epoch != epoch) {
                // The rest of the chunk is rendered from the top in the new mode.
                out_render(s, m + 1, e - (m + 1));
                return;
            }
            p = m + 1;
        } else {
            if (s->depth == 1 && e[-1] != '\n' && e - b < OUT_PENDING_MAX) {
                memcpy(s->pend, b, static_cast<size_t>(e - b));
                s->pend_len = static_cast<int32_t>(e - b);
                return;
            }
            out_put_text(s, b, b + 1);
            p = b + 1;
        }
    }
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
    if (n <= 0) return;
    bool nl = p[n - 1] == '\n';
    if (nl) --n;
    if (n > 0) out_line_append(s, p, p + n);
    if (nl) {
        out_line_emit(s);
        out_line_start(s, 0);
    }
}

int32_t width_sink(void* user, const uint8_t* data, int op)
{
    if (op == 1) {
        out_line_view v = out_record_view(data);
        *static_cast<int*>(user) += width_of(v.text, v.len);
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines

static void append_raw_w(out_stream* s, const char* bytes, int n, int w);

void out_line_append_raw(out_stream* s, const char* bytes, int n) { append_raw_w(s, bytes, n, -1); }

// Appends n bytes whose display width w is known (-1: measure them).
static void append_raw_w(out_stream* s, const char* bytes, int n, int w)
{
    int room = OUT_LINE_BYTES - s->len;
    if (n > room) {
        n = char_boundary(bytes, room);
        w = -1;
    }
    if (n <= 0) return;
    if (s->face_changed && strcmp(s->face, s->last_face) != 0) {
        int l = static_cast<int>(strlen(s->face)) + 1;
        if (s->face_end + l < OUT_FACES_MAX) {
            memcpy(s->faces + s->face_end, s->face, static_cast<size_t>(l));
            s->face_end += l;
            s->style ^= OUT_STYLE_FACE_TOGGLE;
        }
        memcpy(s->last_face, s->face, sizeof s->last_face);
        s->face_changed = 0;
    }
    uint16_t st = s->style;
    int last = s->nruns - 1;
    if (s->run_style[last] != st) {
        if (s->run_start[last] == s->len) {
            s->run_style[last] = st;
        } else if (s->nruns < OUT_RUNS_MAX) {
            s->run_start[s->nruns] = static_cast<uint16_t>(s->len);
            s->run_style[s->nruns] = st;
            s->nruns++;
        }
    }
    char* dst = s->text + s->len;
    memcpy(dst, bytes, static_cast<size_t>(n));
    if (s->mode == OUT_MODE_PARA) {
        for (int i = 0; i < n; ++i)
            if (dst[i] == 19) dst[i] = ' ';
    }
    s->len += n;
    s->cols += w >= 0 ? w : width_of(dst, n);
    s->fresh = 0;
}

void out_line_append(out_stream* s, const char* start, const char* end)
{
    long n = end - start;
    while (n > 0) {
        int room_bytes = OUT_LINE_BYTES - s->len;
        if (n <= room_bytes) {
            int w = width_of(start, n);
            if (s->cols + w <= s->width) {
                append_raw_w(s, start, static_cast<int>(n), w);
                return;
            }
        }
        // Break: the longest beginning that fits both the columns and the
        // bytes left, then a continuation line.
        int room_cols = s->width - s->cols;
        int k = room_cols > 0 ? static_cast<int>(u8_cols_to_bytes(start, n, room_cols, 0)) : 0;
        if (k > room_bytes) k = char_boundary(start, room_bytes);
        if (k == 0 && s->fresh) {
            // Not even one character fits an empty line: take one anyway so
            // that the text always advances.
            k = 1;
            while (k < n && k < 4 && (static_cast<unsigned char>(start[k]) & 0xC0) == 0x80) ++k;
            if (k > room_bytes) k = room_bytes;
        }
        out_line_append_raw(s, start, k);
        start += k;
        n -= k;
        out_line_emit(s);
        out_line_start(s, 1);
    }
}

void out_line_start(out_stream* s, int continuation)
{
    if (s->link_state == 2) s->link_state = 3;
    s->len = 0;
    s->cols = 0;
    s->nruns = 1;
    s->run_start[0] = 0;
    s->run_style[0] = s->style;
    s->links[0] = 0;
    s->link_end = 1;
    s->cur_link = -1;
    s->line_serial++;
    if (s->mode == OUT_MODE_PARA) {
        int i = s->first_indent;
        if (i > 0 && i < s->width - 5) {
            uint16_t saved = s->style;
            s->style = 2;
            out_line_append_raw(s, k_blanks, std::min(i, OUT_LINE_MAX));
            s->style = saved;
        }
        s->first_indent = s->other_indent;
    }
    if (continuation) out_line_append_raw(s, "> ", 2);
    if (s->link_state == 3) out_link_reopen(s);
    s->marker_end = 0;
    s->face_end = 0;
    memcpy(s->face, "default", 8);
    s->last_face[0] = 0;
    s->face_changed = 0;
    s->symbolmap = 0;
    s->fresh = 1;
    s->line_mode = static_cast<uint8_t>(s->mode);
}

void out_line_end(out_stream* s)
{
    if (s->mode == OUT_MODE_PARA) out_para_flush_word(s);
    if (!s->fresh) out_line_emit(s);
}

void out_line_emit(out_stream* s) { out_stream_line_done(s); }

int out_line_build(out_stream* s, uint8_t* dst, int close_open_link)
{
    int off = OUT_REC_LINKS;
    // Link block: count, records, two zero bytes.
    int lb = s->link_end;
    memcpy(dst + off, s->links, static_cast<size_t>(lb));
    if (close_open_link && s->link_state == 2 && s->cur_link >= 0) {
        uint8_t* r = dst + off + s->cur_link;
        if (s->len > r[0]) {
            r[1] = static_cast<uint8_t>(s->len);
        } else {
            lb = s->cur_link;
            dst[off]--;
        }
    }
    off += lb;
    dst[off++] = 0;
    dst[off++] = 0;
    int markers = off;
    memcpy(dst + off, s->markers, static_cast<size_t>(s->marker_end));
    off += s->marker_end;
    dst[off++] = 0;
    int faces = off;
    memcpy(dst + off, s->faces, static_cast<size_t>(s->face_end));
    off += s->face_end;
    dst[off++] = 0;
    int text = off;
    memcpy(dst + off, s->text, static_cast<size_t>(s->len));
    off += s->len;
    int pad = 8 - off % 8;
    memset(dst + off, 0, static_cast<size_t>(pad));
    off += pad;
    int runs = off;
    int n = s->nruns - 1;
    put16(dst + off, static_cast<unsigned>(n));
    off += 2;
    for (int i = 0; i < s->nruns; ++i) {
        put16(dst + off, s->run_start[i]);
        put16(dst + off + 2, s->run_style[i]);
        off += 4;
    }
    put16(dst + off, static_cast<unsigned>(s->len));
    off += 2;
    dst[off++] = 0;
    int total = runs + 4 * n + 9;
    put16(dst + OUT_REC_TOTAL, static_cast<unsigned>(total));
    put16(dst + OUT_REC_MARKERS, static_cast<unsigned>(markers));
    put16(dst + OUT_REC_FACES, static_cast<unsigned>(faces));
    put16(dst + OUT_REC_TEXT, static_cast<unsigned>(text));
    put16(dst + OUT_REC_RUNS, static_cast<unsigned>(runs));
    dst[OUT_REC_CONTINUES] = (s->mode == OUT_MODE_PARA && s->para_lines > 1) ? 1 : 0;
    dst[OUT_REC_TEXTLEN] = static_cast<uint8_t>(s->len + 1);
    return total;
}

int out_line_add_marker(out_stream* s, const char* text)
{
    int l = static_cast<int>(strlen(text)) + 1;
    // The block ends with an empty string, which must fit too.
    if (s->marker_end + l + 1 > OUT_MARKERS_MAX) return 1;
    memcpy(s->markers + s->marker_end, text, static_cast<size_t>(l));
    s->marker_end += l;
    return 0;
}

const char* out_put_text(out_stream* s, const char* start, const char* end)
{
    if (s->mode == OUT_MODE_PARA) {
        out_para_put_text(s, start, end);
        return end;
    }
    if (start >= end) return end;
    if (end[-1] == '\n') {
        out_line_append(s, start, end - 1);
        if (s->nl_ends_line) {
            out_line_emit(s);
            out_line_start(s, 0);
        } else {
            s->nl_ends_line = 1;
        }
    } else {
        out_line_append(s, start, end);
    }
    return end;
}

void out_put_cp1252(out_stream* s, int code)
{
    char b[4] = {};
    if (code < 128) {
        b[0] = static_cast<char>(code);
        out_put_text(s, b, b + 1);
        return;
    }
    char src = static_cast<char>(code);
    int k = u8_to_cp1252(&src, 1, b, 4);
    if (k >= 1 && k <= 4) out_put_text(s, b, b + k);
}

// ---------------------------------------------------------------------------
// Scanner and modes

void out_render(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    if (s->mode == OUT_MODE_ASIS) {
        render_asis(s, p, n);
        return;
    }
    if (s->mode == OUT_MODE_OLDHELP) {
        out_render_oldhelp(s, p, n);
        return;
    }
    int32_t saved = s->depth;
    s->depth = saved + 1;
    if (s->depth == 1) {
        bool nl = p[n - 1] == '\n';
        if (s->mode == OUT_MODE_PARA) {
            if (s->pend_len == 0 && nl && s->para_line_end) {
                long i = 0;
                while (i < n - 1 && (p[i] == ' ' || p[i] == '\t')) ++i;
                if (i == n - 1) {
                    // A blank input line ends the paragraph.
                    out_set_mode(s, OUT_MODE_OVTX);
                    s->depth = saved;
                    return;
                }
            }
            s->para_line_end = nl;
        } else if (s->swallow_nl) {
            s->swallow_nl = 0;
            if (s->pend_len == 0 && *p == '\n') {
                ++p;
                if (--n == 0) {
                    s->depth = saved;
                    return;
                }
            }
        }
    }
    if (s->depth == 1 && s->pend_len > 0) merge_pending(s, p, n);
    else scan(s, p, p + n);
    s->depth = saved;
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
    if (s->link_state == 2) close_open_record(s);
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
// Paragraphs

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

void out_para_put_text(out_stream* s, const char* start, const char* end)
{
    if (start >= end) return;
    if (end[-1] == '\n') {
        para_process(s, start, end - 1);
        para_process(s, k_blanks, k_blanks + 2);
    } else {
        para_process(s, start, end);
    }
}

void out_para_fit(out_stream* s, int w, int bytes)
{
    if (s->fresh) return;
    int blanks;
    if (s->spacing == 2) blanks = s->blank_count >= 1 ? 1 : 0;
    else if (s->spacing == 1) blanks = s->blank_count >= 2 ? 2 : 1;
    else blanks = 1;
    if (s->cols + blanks + w > s->width || s->len + blanks + bytes > OUT_LINE_BYTES) {
        out_line_emit(s);
        out_line_start(s, 0);
    } else if (blanks > 0) {
        uint16_t saved = s->style;
        s->style = s->blank_style;
        out_line_append_raw(s, k_blanks, blanks);
        s->style = saved;
    }
}

void out_para_flush_word(out_stream* s)
{
    if (s->word_len == 0) {
        if (s->link_spans_words) out_link_close(s, 1);
        return;
    }
    char last = s->word[s->word_len - 1];
    out_para_fit(s, width_of(s->word, s->word_len), s->word_len);
    para_add_word(s);
    s->spacing = ends_sentence(last) ? 1 : 0;
    s->blank_count = 0;
}

void out_para_place_pending(out_stream* s, int w)
{
    int ww = s->word_len ? width_of(s->word, s->word_len) : 0;
    out_para_fit(s, ww + w, s->word_len + w);
    if (s->word_len) para_add_word(s);
    else if (s->link_spans_words) out_link_close(s, 1);
    s->spacing = 2;
    s->blank_count = 0;
}

// ---------------------------------------------------------------------------
// Links

int out_link_push(out_stream* s, int type, const char* target)
{
    size_t tl = strlen(target) + 1;
    if (tl >= 256) return 1;
    if (s->link_end + 4 + static_cast<int>(tl) > 1 + OUT_LINKS_MAX) return 1;
    uint8_t* r = s->links + s->link_end;
    r[0] = static_cast<uint8_t>(s->len);
    r[1] = 0;
    r[2] = static_cast<uint8_t>(type);
    r[3] = static_cast<uint8_t>(tl);
    memcpy(r + 4, target, tl);
    s->cur_link = s->link_end;
    s->link_end += 4 + static_cast<int>(tl);
    s->links[0]++;
    s->link_state = 2;
    s->cur_link_type = static_cast<uint8_t>(type);
    if (target != s->cur_link_target) memmove(s->cur_link_target, target, tl);
    return 0;
}

// how: 0 at the end of the link's text (in paragraph mode it waits for the
// pending word), 1 at once, 2 cut at the line end (to be reopened).
void out_link_close(out_stream* s, int how)
{
    if (s->link_state != 2) {
        if (how != 2) s->link_state = 1;
        return;
    }
    if (how == 0 && s->mode == OUT_MODE_PARA && s->word_len > 0) {
        s->link_spans_words = 1;
        return;
    }
    close_open_record(s);
    if (how == 2) {
        s->link_state = 3;
    } else {
        s->link_state = 1;
        s->link_spans_words = 0;
    }
}

void out_link_reopen(out_stream* s)
{
    if (out_link_push(s, s->cur_link_type, s->cur_link_target) != 0) {
        s->link_state = 1;
        s->link_spans_words = 0;
    }
}

// ---------------------------------------------------------------------------
// Measuring

int out_ovtx_width(const char* text) { return out_ovtx_width_n(text, text + strlen(text), 0); }

int out_ovtx_width_n(const char* start, const char* end, int kind)
{
    long n = end - start;
    if (n <= 0) return 0;
    if (!memchr(start, '{', static_cast<size_t>(n))) return width_of(start, n);
    out_stream* t = out_stream_new(kind);
    if (!t) return static_cast<int>(n);
    int sum = 0;
    out_stream_set_width(t, 254);
    out_stream_set_sink(t, width_sink, &sum);
    out_stream_ovtx(t, start, n);
    out_stream_ovtx(t, "\n", 1);
    out_stream_set_sink(t, nullptr, nullptr);
    out_stream_free(t);
    return sum;
}
