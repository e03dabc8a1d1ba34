/*
 * Reads directive arguments and does the small line and style operations that the handlers share.
 * The argument readers are built on out_dir_next_arg, which advances the cursor and overwrites
 * s->argbuf, so a handler must use or copy one argument before reading the next. A text after ":"
 * isn't copied: it is handed out as a pointer and length into the directive and has no terminator
 * of its own.
 */
#include "core/ovtx_directives.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/out_record.h"
#include "core/ovtx_line.h"

void out_put_blanks(out_stream* s, int n) { out_put_fill(s, ' ', n, 0); }

// A ":" counts as something left, even with no text behind it. At the end of the arguments the
// call can be repeated with the same result.
bool out_dir_no_args(out_dir_cursor& cur) { return out_dir_next_arg(cur, ':') == OUT_ARG_NONE; }

bool out_dir_arg_text(out_dir_cursor& cur, char stop, std::string* out)
{
    const int k = out_dir_next_arg(cur, stop);
    // An empty quoted argument is refused just like a missing one.
    if (k < 1) return false;
    out->assign(cur.s->argbuf, static_cast<size_t>(k));
    return true;
}

out_dir_form out_dir_bare_or_text(out_dir_cursor& cur, const char** t, long* tn)
{
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_NONE) return OUT_FORM_BARE;
    if (k == OUT_ARG_STOP) {
        *t = cur.p;
        *tn = cur.end - cur.p;
        // {name:} lands here with a length of 0. For the other forms *t and *tn stay unset.
        return OUT_FORM_TEXT;
    }
    return OUT_FORM_BAD;
}

void out_line_new_if_used(out_stream* s)
{
    if (!s->fresh) {
        out_line_end(s);
        out_line_start(s, 0);
    }
}

bool out_parse_uint(const char* a, int len, int* v)
{
    // Nine digits reach 999999999, which fits a 32-bit int; ten could overflow. On failure *v is
    // untouched, and out_dir_synoptset relies on that to keep its default width.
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
    // A lone sign leaves length 0 and fails here.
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

void out_dir_break(out_stream* s)
{
    out_line_end(s);
    out_line_start(s, 0);
    // Undoes an earlier join, so the next input newline ends its line again.
    s->nl_ends_line = 1;
    if (s->mode == OUT_MODE_PARA) s->para_lines = 0;
}

// For " 12 34:text" with stop ":" successive calls return 2, 2 and OUT_ARG_STOP, with the cursor
// then at "text". A result of 0 is an empty argument, and also an unclosed quote or one that is
// too long; those two use up the rest of the directive.
int out_dir_next_arg(out_dir_cursor& cur, char stop)
{
    const char* p = cur.p;
    const char* e = cur.end;
    char* a = cur.s->argbuf;
    while (p < e && out_is_blank(*p)) ++p;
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
        // Compound quotes nest: the outer pair is removed and inner pairs stay in the argument.
        // Looking only while q + 1 < e keeps q[1] inside the directive.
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
        while (q < e && !out_is_blank(*q) && !(stop && *q == stop)) ++q;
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
    while (p < e && out_is_blank(*p)) ++p;
    // A colon inside double quotes (a URL) does not end the target.
    const char* q = p;
    bool quoted = false;
    while (q < e && (quoted || *q != ':')) {
        if (*q == '"') quoted = !quoted;
        ++q;
    }
    // The cursor is left on the ":", so out_dir_need_text can follow. Quotes and trailing blanks
    // stay in the target, and on -1 the cursor hasn't moved.
    long len = q - p;
    if (len > 254) return -1;
    memcpy(cur.s->argbuf, p, static_cast<size_t>(len));
    cur.s->argbuf[len] = 0;
    cur.p = q;
    return static_cast<int>(len);
}

void out_put_rule_char(out_stream* s, char code)
{
    uint16_t saved = s->style;
    s->style |= OUT_STYLE_LINEDRAW;
    out_put_text(s, &code, &code + 1);
    s->style = saved;
}
