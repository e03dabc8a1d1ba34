#include "core/ovtx_line.h"

#include <algorithm>
#include <cstring>

#include "core/events.h"
#include "core/out_lines.h"
#include "core/out_record.h"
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
constexpr const char* k_blanks = k_fill.blanks;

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
            int w = out_text_width(s->word, s->word_len) + out_text_width(p, k);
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
        out_para_fit(s, out_text_width(p, k), k);
        out_line_append(s, p, q);
        s->spacing = ends_sentence(q[-1]) ? 1 : 0;
        s->blank_count = 0;
        p = q;
    }
}

}  // namespace

int out_text_width(const char* p, long n)
{
    if (n <= 0) return 0;
    // Plain ASCII, the common case, is one column a byte.
    // Eight bytes at a time: every run of text of every line comes here.
    uint64_t high = 0;
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        high |= w;
    }
    for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    if ((high & 0x8080808080808080ull) == 0) return static_cast<int>(n);
    int w = u8_display_width(p, n);
    return w < 0 ? static_cast<int>(n) : w;
}

void out_link_end_open(out_stream* s)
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
    s->cols += w >= 0 ? w : out_text_width(dst, n);
    s->fresh = 0;
}

void out_line_append(out_stream* s, const char* start, const char* end)
{
    long n = end - start;
    // A long text (a string of many megabytes shown whole) makes a line at
    // a time: a Break that arrives meanwhile drops the rest. One pending
    // before, as while the Break message itself is written, does not.
    const bool broken_before = break_flag != 0;
    for (bool first = true; n > 0; first = false) {
        if (!first) {
            util_poll_tick();
            if (break_flag && !broken_before) return;
        }
        int room_bytes = OUT_LINE_BYTES - s->len;
        if (n <= room_bytes) {
            int w = out_text_width(start, n);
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

void out_line_emit(out_stream* s)
{
    if (s->link_state == 2) out_link_close(s, 2);
    if (s->tlog.count) out_log_text_line(s);
    if (s->sink) {
        if (s->mode == OUT_MODE_PARA) s->para_lines++;
        out_line_build(s, s->record, 0);
        s->sink(s->user, s->record, 1);
    }
    out_line_shown(s);
}

int out_line_build(out_stream* s, uint8_t* dst, int close_open_link)
{
    int off = OUT_REC_LINKS;
    // Link block: count, records, two zero bytes.
    int lb = s->link_end;
    // Most lines have no link, marker or face: their blocks are a byte or
    // empty, and a call for each would cost more than the line's text.
    if (lb == 1) dst[off] = s->links[0];
    else memcpy(dst + off, s->links, static_cast<size_t>(lb));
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
    if (s->marker_end) memcpy(dst + off, s->markers, static_cast<size_t>(s->marker_end));
    off += s->marker_end;
    dst[off++] = 0;
    int faces = off;
    if (s->face_end) memcpy(dst + off, s->faces, static_cast<size_t>(s->face_end));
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
    // Every newline of the run ends the line, not only its last byte: the
    // text after one is a line of its own, whose columns count from its
    // start (a write may hold many lines).
    while (start < end) {
        const char* nl = static_cast<const char*>(memchr(start, '\n', static_cast<size_t>(end - start)));
        if (!nl) {
            out_line_append(s, start, end);
            break;
        }
        out_line_append(s, start, nl);
        if (s->nl_ends_line) {
            out_line_emit(s);
            out_line_start(s, 0);
        } else {
            s->nl_ends_line = 1;
        }
        start = nl + 1;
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
// Paragraphs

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
    out_para_fit(s, out_text_width(s->word, s->word_len), s->word_len);
    para_add_word(s);
    s->spacing = ends_sentence(last) ? 1 : 0;
    s->blank_count = 0;
}

void out_para_place_pending(out_stream* s, int w)
{
    int ww = s->word_len ? out_text_width(s->word, s->word_len) : 0;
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
    out_link_end_open(s);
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
// Fills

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

void out_put_tab(out_stream* s)
{
    if (s->mode != OUT_MODE_OVTX) return;
    out_put_fill(s, ' ', 8 - s->cols % 8, 0);
}
