#include "help/ovtx_html.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/binfile.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"

log_class_flags log_class_style[8];

namespace {

void put(log_conv_user& u, const char* text, size_t n)
{
    if (u.rc || n == 0) return;
    const int64_t w = io_bf_write(u.f, text, static_cast<int64_t>(n));
    if (w < 0) u.rc = (errno == ENOSPC || errno == EDQUOT) ? 699 : static_cast<int32_t>(-w);
}
void put(log_conv_user& u, const char* text) { put(u, text, strlen(text)); }
void put_char(log_conv_user& u, char c) { put(u, &c, 1); }

void put_html_escaped(log_conv_user& u, const char* p, size_t n, bool quotes)
{
    for (size_t i = 0; i < n; ++i) {
        switch (p[i]) {
        case '&': put(u, "&amp;"); break;
        case '<': put(u, "&lt;"); break;
        case '>': put(u, "&gt;"); break;
        case '"':
            if (quotes) put(u, "&quot;");
            else put_char(u, '"');
            break;
        default: put_char(u, p[i]); break;
        }
    }
}

// A link target as part of a query string: blanks become "+", "##" (help
// links) one "#", and every byte that could end the attribute or change the
// query's meaning is percent-encoded.
void put_href_target(log_conv_user& u, const char* t, bool help)
{
    for (const char* p = t; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ') {
            put_char(u, '+');
        } else if (help && c == '#') {
            if (p[1] == '#') ++p;
            put_char(u, '#');
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("-_.~()!*,:/", c)) {
            put_char(u, static_cast<char>(c));
        } else {
            char enc[4];
            snprintf(enc, sizeof enc, "%%%02X", c);
            put(u, enc);
        }
    }
}

// The line-drawing codes as plain characters (0 drops the byte).
char linedraw_char(unsigned char c)
{
    if (c == 1 || c == 2 || c == '-') return '-';
    if (c == 3 || c == 4 || c == '|') return '|';
    if ((c >= 5 && c <= 8) || c == '+') return '+';
    return 0;
}

const char* tex_linedraw_name(unsigned char c)
{
    switch (c) {
    case 1: return "{\\TOPT}";
    case 2: return "{\\BOTT}";
    case 3: return "{\\LFTT}";
    case 4: return "{\\RGTT}";
    case 5: return "{\\BRC}";
    case 6: return "{\\BLC}";
    case 7: return "{\\TRC}";
    case 8: return "{\\TLC}";
    case '+': return "{\\PLUS}";
    case '|': return "{\\VBAR}";
    default: return nullptr;
    }
}

struct line_parts {
    const char* text;
    int len;
    const uint8_t* runs;
    const uint8_t* links;
    const uint8_t* markers;
};

line_parts parts_of(const uint8_t* data)
{
    const out_line_view v = out_record_view(data);
    return {v.text, v.len < 0 ? 0 : v.len, data + out_get16(data + OUT_REC_RUNS), data + OUT_REC_LINKS,
            data + out_get16(data + OUT_REC_MARKERS)};
}

// The end of the run that starts at n (at most the line's end).
int run_end(const line_parts& L, int n, uint16_t* style)
{
    int end = out_run_at(L.runs, n, style);
    if (end <= n || end > L.len) end = L.len;
    return end;
}

bool bold_of(uint16_t style) { return (style & OUT_STYLE_BOLD) || log_class_style[style & OUT_STYLE_CLASS].bold; }
bool underline_of(uint16_t style)
{
    return (style & OUT_STYLE_UNDERLINE) || log_class_style[style & OUT_STYLE_CLASS].underline;
}

// TeX: a line-drawing run split into stretches of equal bytes.
void tex_linedraw(log_conv_user& u, const char* p, int n, bool book)
{
    const char* q = book ? "`" : "";
    for (int i = 0; i < n;) {
        int k = i;
        while (k < n && p[k] == p[i]) ++k;
        const unsigned char c = static_cast<unsigned char>(p[i]);
        char buf[32];
        if (c == '-') {
            if (k - i == 1) snprintf(buf, sizeof buf, "%s{\\DASH}%s", q, q);
            else snprintf(buf, sizeof buf, "%s\\HLI{%d}%s", q, k - i, q);
            put(u, buf);
        } else if (const char* name = tex_linedraw_name(c)) {
            for (int j = i; j < k; ++j) {
                put(u, q);
                put(u, name);
                put(u, q);
            }
        }
        i = k;
    }
}

void tex_escaped(log_conv_user& u, const char* p, int n)
{
    for (int i = 0; i < n; ++i) {
        switch (p[i]) {
        case '#': put(u, "\\#"); break;
        case '%': put(u, "\\%"); break;
        case '&': put(u, "\\&"); break;
        case '\\': put(u, "\\\\"); break;
        case '^': put(u, "{\\caret}"); break;
        case '{': put(u, "{\\lbr}"); break;
        case '}': put(u, "{\\rbr}"); break;
        case '~': put(u, "{\\tytilde}"); break;
        default: put_char(u, p[i]); break;
        }
    }
}

int32_t tex_line(log_conv_user& u, const uint8_t* data, int op, bool book)
{
    if (op != 1 || !data) return 0;
    const line_parts L = parts_of(data);
    const char* q = book ? "`" : "";
    if (L.len == 0) {
        put(u, q);
        put(u, "{\\smallskip}");
        put(u, q);
        put(u, "\n");
        return 0;
    }
    for (int n = 0; n < L.len;) {
        uint16_t style;
        const int end = run_end(L, n, &style);
        if (style & OUT_STYLE_LINEDRAW) {
            tex_linedraw(u, L.text + n, end - n, book);
        } else {
            const bool italic = style & OUT_STYLE_ITALIC && !(style & OUT_STYLE_BOLD);
            const bool bold = !italic && bold_of(style);
            const bool under = underline_of(style);
            if (italic) put(u, book ? "`{\\sltt{" : "{\\sltt{");
            else if (bold) put(u, book ? "`{\\bftt{" : "{\\bftt{");
            if (under) put(u, book ? "`{\\underbar{" : "{\\underbar{");
            if (book) put(u, L.text + n, static_cast<size_t>(end - n));
            else tex_escaped(u, L.text + n, end - n);
            if (under) put(u, book ? "}}`" : "}}");
            if (italic || bold) put(u, book ? "}}`" : "}}");
        }
        n = end;
    }
    put(u, "\n");
    return 0;
}

// Feeds the source to the stream in blocks of 512 bytes: 0, 1 on Break, or
// the code of a failed read or write.
int32_t feed(io_bfile* src, out_stream* s, log_conv_user& u)
{
    uint8_t pending_cr;
    out_stream_crlf_reset(&pending_cr);
    char block[512];
    char last = '\n';
    for (;;) {
        if (break_flag) return 1;
        const int64_t n = io_bf_read(src, block, sizeof block);
        if (n < 0) return static_cast<int32_t>(-n);
        if (n == 0) break;
        out_stream_text(&pending_cr, s, block, static_cast<long>(n));
        last = block[n - 1];
        if (u.rc) return u.rc;
    }
    // A last line without its line end still counts as a line.
    if (last != '\n' && last != '\r') out_stream_text(&pending_cr, s, "\n", 1);
    return u.rc;
}

}  // namespace

int32_t log_html_line(void* user, const uint8_t* data, int op)
{
    if (op != 1 || !data) return 0;
    log_conv_user& u = *static_cast<log_conv_user*>(user);
    const line_parts L = parts_of(data);
    for (const uint8_t* m = L.markers; *m;) {
        const char* name = reinterpret_cast<const char*>(m);
        const size_t n = strlen(name);
        if (name[0] != '\f') {
            put(u, "<a name=\"");
            put_html_escaped(u, name, n, true);
            put(u, "\"></a>");
        }
        m += n + 1;
    }
    if (L.len == 0) {
        put(u, "<p>\n");
        return 0;
    }
    for (int n = 0; n < L.len;) {
        uint16_t style;
        const int end = run_end(L, n, &style);
        bool opened = false;
        if (u.mode == LOG_MODE_WEBHTML) {
            int index, type;
            const char* target = out_link_fields(out_line_link_at(L.links, n, &index), &type);
            if (target && (type == 12 || type == 14)) {
                put(u, "<a href=\"");
                const std::string& cgi = type == 14 ? u.searchcgi : u.helpcgi;
                put_html_escaped(u, cgi.c_str(), cgi.size(), true);
                put(u, type == 14 ? "?query=" : "?");
                put_href_target(u, target, type == 12);
                put(u, "\">");
                opened = true;
            }
        }
        if (style & OUT_STYLE_LINEDRAW) {
            for (int i = n; i < end; ++i)
                if (char c = linedraw_char(static_cast<unsigned char>(L.text[i]))) put_char(u, c);
        } else {
            const bool italic = style & OUT_STYLE_ITALIC && !(style & OUT_STYLE_BOLD);
            const bool bold = !italic && bold_of(style);
            const bool under = underline_of(style);
            if (italic) put(u, "<i>");
            else if (bold) put(u, "<b>");
            if (under) put(u, "<u>");
            put_html_escaped(u, L.text + n, static_cast<size_t>(end - n), false);
            if (under) put(u, "</u>");
            if (italic) put(u, "</i>");
            else if (bold) put(u, "</b>");
        }
        if (opened) put(u, "</a>");
        n = end;
    }
    put(u, "\n");
    return 0;
}

int32_t log_tex_line(void* user, const uint8_t* data, int op)
{
    return tex_line(*static_cast<log_conv_user*>(user), data, op, false);
}

int32_t log_book_line(void* user, const uint8_t* data, int op)
{
    return tex_line(*static_cast<log_conv_user*>(user), data, op, true);
}

int32_t log_text_line(void* user, const uint8_t* data, int op)
{
    if ((op != 1 && op != 2) || !data) return 0;
    log_conv_user& u = *static_cast<log_conv_user*>(user);
    char text[OUT_LINE_MAX + 1];
    const int n = out_record_plain_text(data, text, sizeof text);
    put(u, text, static_cast<size_t>(n));
    if (op == 1) put(u, "\n");
    return 0;
}

int32_t log_convert_markup(io_bfile* src, io_bfile* dst, const log_convert_opts& o, int mode)
{
    out_stream* s = out_stream_new(0);
    if (!s) return 9813;
    out_stream_set_underline(s, 1);
    out_stream_set_width(s, o.width);

    for (log_class_flags& c : log_class_style) c = {};
    log_class_style[7].bold = true;
    if (o.yebf) log_class_style[1].bold = true;
    if (o.whbf) log_class_style[5].bold = true;
    if (o.links) log_class_style[6].underline = true;

    auto u = std::make_unique<log_conv_user>();
    u->f = dst;
    u->mode = mode;
    const bool html = mode == LOG_MODE_HTML || mode == LOG_MODE_WEBHTML;
    if (mode == LOG_MODE_WEBHTML) {
        u->helpcgi = o.helpcgi;
        u->searchcgi = o.searchcgi;
    }
    if (html) {
        put(*u, "<pre>\n");
        out_stream_set_sink(s, log_html_line, u.get());
    } else if (mode == LOG_MODE_TEX) {
        out_stream_set_sink(s, o.book ? log_book_line : log_tex_line, u.get());
    } else {
        out_stream_set_sink(s, log_text_line, u.get());
    }

    int32_t rc = feed(src, s, *u);
    if (mode == LOG_MODE_TEXT && !rc) out_stream_flush(s);
    out_stream_free(s);
    if (html && rc != 1) put(*u, "</pre>");
    if (html && rc == 1) put(*u, "</pre>\n");
    return rc ? rc : u->rc;
}

namespace {

// A failed write in the system's words (699 when the disk is full).
int32_t write_failure(int32_t rc, int err, const char* path)
{
    if (err == ENOSPC || err == EDQUOT) rc = 699;
    else if (rc != 602 && rc != 603 && rc != 608 && rc != 699) rc = 693;
    return file_error(rc, path);
}

}  // namespace

int32_t log_convert_file(const char* src_path, const char* dst_path, bool replace, const log_convert_opts& o, int mode)
{
    int32_t rc = 0;
    io_bfile* in = io_bf_open(src_path, FO_READ, 8192, 1, &rc);
    if (!in) return rc;
    io_bfile* out = io_bf_open(dst_path, replace ? (FO_WRITE | FO_REPLACE) : static_cast<uint32_t>(FO_WRITE), 65536,
                               1, &rc);
    if (!out) {
        io_bf_close(in);
        return rc;
    }
    out->erase_on_failure = 1;
    io_bf_set_noisy(out, 0);

    rc = log_convert_markup(in, out, o, mode);
    io_bf_close(in);
    int err = 0;
    if (rc == 0) {
        errno = 0;
        const int64_t f = io_bf_flush(out);
        err = errno;
        if (f < 0) rc = static_cast<int32_t>(-f);
    }
    if (rc) {
        out->failed = 1;
        io_bf_close(out);
        if (rc == 1 || rc == 9813) return rc;
        return write_failure(rc, err, dst_path);
    }
    errno = 0;
    rc = io_bf_close(out);
    if (rc) return write_failure(rc, errno, dst_path);
    out_level_scope lvl(OUT_TEXT);
    out_text("(file ");
    out_text(dst_path);
    out_text(" written)\n");
    return 0;
}
