#include "stats/textwrap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/output.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "unicode/utf8text.h"

namespace {

// The shared step: cols selects display columns instead of bytes for the
// width.
void wrap_step(str_wrap_cursor* c, int width, bool cut, bool cols)
{
    const char* p = c->p + c->len;
    while (*p == ' ') ++p;
    c->p = p;
    const long rest = static_cast<long>(strlen(p));
    if (rest == 0) {
        c->len = 0;
        return;
    }
    long pos;
    if (cols) {
        if (u8_display_width(p, rest) <= width) {
            c->len = rest;
            return;
        }
        pos = u8_prefix_for_cols(p, rest, width);
        if (pos < 0) pos = std::min<long>(std::max(width, 0), rest);
    } else {
        if (rest <= width) {
            c->len = rest;
            return;
        }
        pos = std::max(width, 0);
    }
    auto trimmed = [p](long n) {
        while (n > 0 && p[n - 1] == ' ') --n;
        return n;
    };
    if (p[pos] == ' ') {
        c->len = trimmed(pos);
        return;
    }
    for (long i = pos - 1; i > 0; --i)
        if (p[i] == ' ') {
            c->len = trimmed(i);
            return;
        }
    long n;
    if (cut) {
        n = u8_char_start(p, pos, rest);
        // A first character wider than the width still makes a line, so the
        // wrap always moves on.
        if (n <= 0) {
            int bytes = 1;
            int32_t cp;
            u8_decode_char(p, rest, &cp, &bytes);
            n = std::max(bytes, 1);
        }
    } else {
        n = pos;
        while (n < rest && p[n] != ' ') ++n;
    }
    c->len = n;
}

char* nth_line(char* dst, size_t dst_size, int n, int width, const char* src, bool cut, bool cols)
{
    if (dst_size == 0) return dst;
    dst[0] = 0;
    if (n <= 0) return dst;
    str_wrap_cursor c{src, 0};
    for (int i = 1; i <= n; ++i) {
        wrap_step(&c, width, cut, cols);
        if (c.len == 0) return dst;
    }
    const size_t len = std::min(static_cast<size_t>(c.len), dst_size - 1);
    memcpy(dst, c.p, len);
    dst[len] = 0;
    return dst;
}

// The label of v, or its name.
std::string label_or_name(int32_t v)
{
    char lab[321];
    ds_get_varlabel(static_cast<uint32_t>(v), lab);
    if (lab[0]) return lab;
    return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
}

int text_cols(const char* s) { return u8_display_width(s, static_cast<long>(strlen(s))); }

}  // namespace

void str_wrap_step(str_wrap_cursor* c, int width, bool cut) { wrap_step(c, width, cut, false); }

char* str_wrap_line(char* dst, size_t dst_size, int n, int width, const char* src, bool cut)
{
    return nth_line(dst, dst_size, n, width, src, cut, false);
}

int str_wrap_count(const char* text, int width)
{
    str_wrap_cursor c{text, 0};
    str_wrap_step(&c, width, true);
    int n = 1;
    for (;;) {
        str_wrap_step(&c, width, true);
        if (c.len == 0) return n;
        ++n;
    }
}

char* str_piece_cols(char* dst, size_t dst_size, int n, int width, const char* src, bool cut)
{
    if (dst_size) dst[0] = 0;
    if (n <= 0 || width <= 0) return dst;
    return nth_line(dst, dst_size, n, width, src, cut, true);
}

void str_wrap_header(int32_t var, int stub_width, const char* title, int title_width)
{
    const std::string label = label_or_name(var);
    const int lw = stub_width - 1;
    char line[400];
    auto label_part = [&](int k) {  // label line k (from 1), right-aligned
        str_wrap_line(line, sizeof line, k, lw, label.c_str(), true);
        out_spaces(std::max(0, lw - text_cols(line)));
        out_text(line);
        out_ovtx(" {c |}");
    };
    const int e = str_wrap_count(label.c_str(), lw);
    if (!title || !*title) {
        for (int k = 1; k <= e; ++k) {
            if (k > 1) out_newline();
            label_part(k);
        }
        return;
    }
    const int f = str_wrap_count(title, title_width - 1);
    const int m = std::max(e, f + 1);
    for (int i = 0; i < m; ++i) {
        const int k = i - (m - e) + 1;
        if (k >= 1) {
            label_part(k);
        } else {
            out_spaces(stub_width);
            out_ovtx("{c |}");
        }
        const int t = i + f + 2 - m;
        if (t >= 1 && t <= f) {
            str_wrap_line(line, sizeof line, t, title_width - 1, title, true);
            out_spaces(std::max(0, (title_width - 1 - text_cols(line)) / 2 + 1));
            out_text(line);
        }
        if (i < m - 1) out_newline();
    }
}

std::string str_label_or_name(int32_t var) { return label_or_name(var); }

bool mw_complete_prefix(const char* prefix, const char* candidate, char* common, size_t common_size,
                        size_t prefix_len, bool* found_first, bool case_sensitive)
{
    if (strlen(candidate) < prefix_len) return false;
    const int diff = case_sensitive ? strncmp(candidate, prefix, prefix_len)
                                    : strncasecmp(candidate, prefix, prefix_len);
    if (diff != 0) return false;
    if (common[0] == 0) {
        const size_t n = std::min(strlen(candidate), common_size - 1);
        memcpy(common, candidate, n);
        common[n] = 0;
        *found_first = true;
        return true;
    }
    const auto* a = reinterpret_cast<const unsigned char*>(candidate);
    const auto* b = reinterpret_cast<const unsigned char*>(common);
    const long na = static_cast<long>(strlen(candidate));
    const long nb = static_cast<long>(strlen(common));
    long i = static_cast<long>(prefix_len);
    while (i < na && i < nb) {
        int32_t ca, cb;
        const long ia = u8_next(a, na, i, &ca);
        const long ib = u8_next(b, nb, i, &cb);
        if (ia < 0 || ib < 0 || ia != ib || ca != cb) break;
        i = ia;
    }
    if (i < nb) common[i] = 0;
    *found_first = false;
    return true;
}
