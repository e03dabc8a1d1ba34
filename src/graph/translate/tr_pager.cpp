// The pager's page breaks, headers, command numbers and logo.
#include "graph/translate/tr_pager.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/output_stream.h"

namespace {

// One pagination runs at a time, so the held lines share one buffer.
uint8_t tr_held[TR_HELD_MAX][TR_LINEBUF];

void tr_copy_record(uint8_t* dst, const uint8_t* src)
{
    // The record carries its own length; the cap keeps the copy inside linebuf or a row of
    // tr_held, which are both TR_LINEBUF bytes.
    unsigned n = out_get16(src + OUT_REC_TOTAL);
    if (n > TR_LINEBUF) n = TR_LINEBUF;
    memcpy(dst, src, n);
}

int32_t tr_hstream_sink(void* user, const uint8_t* data, int op)
{
    if (op == 1 && data) tr_copy_record(static_cast<pinfodf*>(user)->linebuf, data);
    return 0;
}

bool tr_is_command(const uint8_t* line)
{
    out_line_view v = out_record_view(line);
    return v.len >= 2 && v.text[0] == '.' && v.text[1] == ' ';
}

bool tr_is_empty(const uint8_t* line) { return out_record_view(line).len <= 0; }

bool tr_has_break(const uint8_t* line)
{
    const uint8_t* m = line + out_get16(line + OUT_REC_MARKERS);
    // The markers are NUL-terminated strings laid end to end, closed by an empty one. Only a
    // marker that is exactly a form feed counts as a break, not one that merely starts with it.
    while (*m) {
        if (m[0] == '\f' && m[1] == 0) return true;
        m += strlen(reinterpret_cast<const char*>(m)) + 1;
    }
    return false;
}

// Renders one markup text through the header stream; the last finished line
// is left in linebuf.
void tr_render(pinfodf* st, const char* text)
{
    out_stream_ovtx(st->hstream, text, static_cast<long>(strlen(text)));
}

// Declared early because the calls form a loop: tr_send ends the document on a refusal, and
// tr_end_doc places the held lines, which go through tr_send again.
void tr_end_doc(pinfodf* st);

bool tr_send(pinfodf* st, const uint8_t* line, int ev)
{
    if (st->fn(st->user, line, ev) == TR_REFUSE) {
        tr_end_doc(st);
        return false;
    }
    return true;
}

// Setting on_page to 0 is what makes the next tr_place open a page. Unpaged output stays in state
// 2 and gets no page end event. After a refusal the early return keeps the state that tr_end_doc
// has set.
void tr_end_page(pinfodf* st)
{
    if (st->state == 3 || st->state == 2) {
        if (st->state == 3 && !tr_send(st, nullptr, TR_EV_PAGE_END)) return;
    }
    st->on_page = 0;
    st->state = 2;
}

// The text logo: a wordmark three lines high, then the product line and the
// user and project texts.
void tr_logo(pinfodf* st)
{
    static const char* const mark[3] = {
        "{right: __   __        ___       (R)}\n",
        "{right:/  \\ |__) \\  / |__  |        }\n",
        "{right:\\__/ |  \\  \\/  |___ |___     }\n",
    };
    char buf[256];
    const char* lines[6];
    int n = 0;
    for (const char* m : mark) lines[n++] = m;
    lines[n++] = "{right:  Statistics/Data Analysis      }\n";
    lines[n++] = "\n";
    for (int i = 0; i < n; ++i) {
        tr_render(st, lines[i]);
        if (!tr_send(st, st->linebuf, TR_EV_LINE)) return;
    }
    const struct {
        const char* text;
        const char* fmt;
    } who[2] = {{st->hdr.user, "{right:    User: %s{space %i}}\n"}, {st->hdr.projecttext, "{right: Project: %s{space %i}}\n"}};
    for (const auto& w : who) {
        const int len = static_cast<int>(strlen(w.text));
        if (len == 0 || len + 10 >= st->columns) continue;
        // A user name of 5 characters gets {space 17}, so text and padding fill 22 columns and the
        // right-aligned labels of both lines start in the same column. Texts of 22 or more get no
        // padding.
        snprintf(buf, sizeof buf, w.fmt, w.text, len >= 23 ? 0 : 22 - len);
        tr_render(st, buf);
        if (!tr_send(st, st->linebuf, TR_EV_LINE)) return;
    }
}

void tr_place(pinfodf* st, const uint8_t* line)
{
    if (st->state == 5 || st->state == 4) return;
    // A break on a line that would open a page anyway is ignored, so it leaves no blank page.
    if (tr_has_break(line) && st->on_page > 0) {
        tr_end_page(st);
        if (st->state == 4 || st->state == 5) return;
    }
    if (st->on_page == 0) {
        if (st->state == 1) {
            // The state moves on before the event is sent, here and at the page begin below, so
            // that a refusal makes tr_end_doc close what was just announced.
            st->state = 2;
            if (!tr_send(st, nullptr, TR_EV_DOC_BEGIN)) return;
        }
        if (st->lines > 0) {
            char hdr[400];
            time_t now = time(nullptr);
            struct tm tmv;
            localtime_r(&now, &tmv);
            // The number is raised first because the header prints it. Header and command number
            // both pass through linebuf, so each must be sent before the next tr_render.
            ++st->page;
            tr_page_header_text(st, &tmv, hdr, sizeof hdr);
            tr_render(st, hdr);
            st->state = 3;
            if (!tr_send(st, st->linebuf, TR_EV_PAGE_BEGIN)) return;
        } else {
            ++st->page;
        }
        if (st->page == 1 && st->columns > 40 && st->logo) {
            tr_logo(st);
            if (st->state == 4 || st->state == 5) return;
        }
    }
    if (tr_is_command(line)) {
        // The number goes out ahead of its command line, and only when the left margin is at least
        // 4; the count advances either way. The digits are collected backwards: 42 is stored as 2,
        // 4 and copied out as "{txt}42".
        if (st->lmargin >= 4) {
            // Every command line of a long log comes here: no formatter.
            char buf[32] = "{txt}";
            char digits[12];
            int nd = 0, k = 5;
            int64_t v = st->cmdnum;
            if (v < 0) buf[k++] = '-', v = -v;
            do digits[nd++] = static_cast<char>('0' + v % 10);
            while ((v /= 10) > 0);
            while (nd > 0) buf[k++] = digits[--nd];
            buf[k++] = '\n';
            buf[k] = 0;
            tr_render(st, buf);
            if (!tr_send(st, st->linebuf, TR_EV_CMDNUM)) return;
        }
        ++st->cmdnum;
    }
    if (!tr_send(st, line, TR_EV_LINE)) return;
    ++st->on_page;
}

// Places the held lines from..to (exclusive).
void tr_place_held(pinfodf* st, int from, int to)
{
    for (int i = from; i < to; ++i) tr_place(st, tr_held[i]);
}

void tr_break_held(pinfodf* st)
{
    const int n = st->held;
    // Cleared before placing, or a refusal would make tr_end_doc place the same lines a second
    // time.
    st->held = 0;
    int cut = -1;
    for (int i = 0; i < n && cut < 0; ++i)
        if (tr_is_command(tr_held[i])) cut = i;
    if (cut < 0)
        for (int i = n; i-- > 0 && cut < 0;)
            if (tr_is_empty(tr_held[i])) cut = i + 1;
    if (cut < 0) cut = n;
    tr_place_held(st, 0, cut);
    tr_end_page(st);
    tr_place_held(st, cut, n);
}

// Places what is still held, then sends the closing events that the state calls for: page end,
// document end and finished from an open page, the last two between pages, and finished alone when
// no line ever came. The writer is called directly, since tr_send would come back here on a
// refusal.
void tr_end_doc(pinfodf* st)
{
    if (st->held) {
        const int n = st->held;
        st->held = 0;
        tr_place_held(st, 0, n);
    }
    switch (st->state) {
    case 0:
    case 5: st->state = 5; return;
    case 1: break;
    case 2:
        st->state = 4;
        st->fn(st->user, nullptr, TR_EV_DOC_END);
        break;
    case 3:
        st->state = 4;
        if (st->fn(st->user, nullptr, TR_EV_PAGE_END) == TR_REFUSE) {
            st->state = 5;
            return;
        }
        st->fn(st->user, nullptr, TR_EV_DOC_END);
        break;
    default: break;
    }
    st->state = 4;
    st->fn(st->user, nullptr, TR_EV_FINISHED);
}

}  // namespace

void tr_page_header_text(const pinfodf* st, const void* tmp, char* out, int cap)
{
    static const char* const days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    const struct tm& t = *static_cast<const struct tm*>(tmp);
    const char* wd = t.tm_wday >= 0 && t.tm_wday < 7 ? days[t.tm_wday] : "";
    const char* mo = t.tm_mon >= 0 && t.tm_mon < 12 ? months[t.tm_mon] : "Illegal month";
    const int cols = st->columns;
    int n = -1;
    // Tries ever shorter headers until one fits. snprintf's count includes the newline, hence n -
    // 1 for the visible width. At 20 columns even the shortest date form is too wide, and page 7
    // gets just "Page 7".
    if (strlen(st->hdr.headertext) <= 79)
        n = snprintf(out, static_cast<size_t>(cap), "%s  %s %s %i %02i:%02i:%02i %i   Page %i\n", st->hdr.headertext, wd,
                     mo, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, st->page);
    if (n < 0 || n - 1 > cols)
        n = snprintf(out, static_cast<size_t>(cap), "%s %s %i %02i:%02i:%02i %i   Page %i\n", wd, mo, t.tm_mday,
                     t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, st->page);
    if (n - 1 > cols) n = snprintf(out, static_cast<size_t>(cap), "Page %i\n", st->page);
    if (n - 1 > cols) snprintf(out, static_cast<size_t>(cap), "\n");
}

void tr_page_begin(out_stream* s, pinfodf* st, tr_page_fn fn, void* user, int32_t columns, int32_t lines,
                   int32_t lmargin, int32_t tmargin, int logo)
{
    st->state = 0;
    st->hstream = nullptr;
    st->logo = logo ? 1 : 0;
    st->fn = fn;
    st->user = user;
    // Asked before anything is set up: after a refusal the source stream has no sink from here and
    // hstream is null, which tr_page_free accepts.
    if (fn(user, nullptr, TR_EV_MAY_START) == TR_REFUSE) {
        st->state = 5;
        return;
    }
    st->state = 1;
    if (columns == -1) columns = fn(user, nullptr, TR_EV_COLUMNS);
    st->columns = columns >= 20 && columns <= 255 ? columns : 79;
    if (lines == -1) lines = fn(user, nullptr, TR_EV_LINES);
    // Up to TR_HELD_MAX lines are held at the foot of a page, so a page needs at least 13 to have
    // one placed before holding starts; smaller values turn paging off.
    st->lines = lines < 13 ? 0 : lines;
    st->lmargin = lmargin == -1 ? fn(user, nullptr, TR_EV_LEFT) : lmargin;
    st->tmargin = tmargin == -1 ? fn(nullptr, nullptr, TR_EV_TOP) : tmargin;
    st->setup = 1;
    st->cmdnum = 1;
    st->on_page = st->held = st->page = 0;
    if (s) {
        // The stream keeps st as its sink's user, so st must outlive the rendering. With a null s
        // the caller has to pass the lines to tr_page_line itself.
        out_stream_set_sink(s, tr_page_line, st);
        out_stream_set_width(s, st->columns);
    }
    st->hstream = out_stream_new(0);
    if (st->hstream) {
        out_stream_set_sink(st->hstream, tr_hstream_sink, st);
        out_stream_set_width(st->hstream, st->columns);
        out_stream_set_more(st->hstream, 0);
    } else {
        st->state = 5;
    }
}

int32_t tr_page_line(void* user, const uint8_t* line, int op)
{
    pinfodf* st = static_cast<pinfodf*>(user);
    if (op == TR_EV_END || op == TR_EV_DOC_END) {
        tr_end_doc(st);
        return 0;
    }
    if (op != 1 || !line || st->state == 5 || st->state == 4) return 0;
    // With 60 lines a page, lines are placed at once until on_page reaches 48, then held; the
    // twelfth held line forces the split.
    if (st->lines > 0 && st->on_page >= st->lines - TR_HELD_MAX) {
        if (tr_has_break(line)) {
            tr_break_held(st);
            tr_place(st, line);
        } else {
            tr_copy_record(tr_held[st->held++], line);
            if (st->held == TR_HELD_MAX) tr_break_held(st);
        }
        return 0;
    }
    tr_place(st, line);
    return 0;
}

void tr_page_free(pinfodf* st)
{
    // An unfinished document is ended while hstream still exists, because placing the held lines
    // may need it for a header or a command number.
    if (st->state != 4 && st->state != 5 && st->state != 0) tr_end_doc(st);
    if (st->hstream) {
        out_stream_set_sink(st->hstream, nullptr, nullptr);
        out_stream_free(st->hstream);
        st->hstream = nullptr;
    }
}
