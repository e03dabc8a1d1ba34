// The printing built-ins: the output style, flushing, display() of a
// string column, and the format engine that printf(), errprintf() and
// sprintf() share. Printed text goes through the output primitives at the
// current level; sprintf() builds the same text in a buffer of the
// engine's longest line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cctype>
#include <string>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/builtins/strings/tlb_string.h"
#include "unicode/utf8text.h"

// Named, so that its helpers stay apart from other files' in a batched build.
namespace tlb_printf_local {
namespace {

constexpr size_t SPRINTF_MAX = 51800;  // the engine's longest line
// A longer directive is refused with 3302. A date format, which runs on to the next blank, can
// exceed this.
constexpr size_t DIRECTIVE_MAX = 78;

// Nothing changes until the argument has been turned into a level: an unknown word or a number
// outside 1 to 4 leaves out_level as it was and fails with 3300.
void b_displayas(int32_t m)
{
    tl_bi_begin("displayas()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* v = tl_arg(m, 1);
    if (!tl_test_array(v) || !tl_test_scalar(v) || !tl_test_real_or_string(v)) return;
    int level = -1;
    if (v->cu2 == TL_STRING) {
        const void* b = static_cast<void**>(v->data)[0];
        const char* w = tl_str_bytes(b);
        if (tok_abbrev_match(w, "result", 3)) level = 0;
        else if (std::strcmp(w, "text") == 0 || std::strcmp(w, "txt") == 0) level = 1;
        else if (tok_abbrev_match(w, "error", 3)) level = 3;
        else if (tok_abbrev_match(w, "input", 3)) level = 4;
    } else {
        const double x = static_cast<const double*>(v->data)[0];
        // The numbers 1 to 4 map to levels 0, 1, 3 and 4. A fraction is cut after the range test:
        // 3.7 becomes 3 and picks level 3, while 4.5 is refused.
        if (!mv_is_missing(x) && x >= 1 && x <= 4) {
            static constexpr int levels[] = {0, 1, 3, 4};
            level = levels[static_cast<int>(std::trunc(x)) - 1];
        }
    }
    if (level < 0) {
        tl_errcode = 3300;
        return;
    }
    out_level = static_cast<uint8_t>(level);
    out_sync_class();
    tl_result_empty(m);
}

void b_displayflush(int32_t m)
{
    tl_bi_begin("displayflush()");
    out_flush();
    tl_result_empty(m);
}

// Prints one row per line. All argument tests come before any output, so a bad second argument
// prints nothing. A break is noticed after a whole line, and the lines already printed stay.
void b_display(int32_t m)
{
    tl_bi_begin("display()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_colvector(s) || !tl_test_string(s)) return;
    // A view has to be refreshed before its elements are read; a value with cu3 equal to 0 skips
    // this.
    if (s->cu3 != 0) {
        const int rc = tl_view_refresh(s);
        if (rc) {
            tl_errcode = rc;
            return;
        }
    }
    double asis = 0;
    if (tl_arg_given(m, 2)) {
        // asis: matrix, 1 x 1, then real.
        if (!tl_test_matrix(tl_arg_any(m, 2))) return;
        tl_matrix* a = tl_arg(m, 2);
        if (!tl_test_scalar(a) || !tl_test_real(a)) return;
        asis = tl_real_at(a, 0);
    }
    const bool plain = tl_arg_given(m, 2) && asis != 0;
    char buf[TL_VIEW_STRBUF + 1];
    for (int32_t i = 0; i < s->u1; ++i) {
        const tlb_sv t = tlb_str_elem(s, i, buf);
        out_str_bytes(t.p, static_cast<long>(t.n), plain ? 0 : 1);
        out_newline();
        if (break_flag) {
            tl_errcode = TL_ERR_BREAK;
            return;
        }
    }
    tl_result_empty(m);
}

// ---- The format engine ---------------------------------------------------------------

struct sink {
    std::string* buf;  // null: print
    // False means that the error code is set and the caller must stop. An empty piece succeeds at
    // once in both modes.
    bool put(const char* p, size_t n)
    {
        if (n == 0) return true;
        if (!buf) {
            // p may point into the middle of a longer string, so the n bytes are copied out to get
            // the NUL-terminated text passed on.
            const std::string piece(p, n);
            out_ovtx(piece.c_str());
            return true;
        }
        // The sum must stay below the limit, so the longest text sprintf() can build is 51799
        // bytes. Testing before the append leaves the buffer unchanged on failure.
        if (buf->size() + n >= SPRINTF_MAX) return tl_bi_fail(3492);
        buf->append(p, n);
        return true;
    }
    bool pad(int64_t n)
    {
        if (n <= 0) return true;
        if (!buf) {
            out_spaces(static_cast<int>(n));
            return true;
        }
        if (buf->size() + static_cast<size_t>(n) >= SPRINTF_MAX) return tl_bi_fail(3492);
        buf->append(static_cast<size_t>(n), ' ');
        return true;
    }
    bool newline()
    {
        if (!buf) {
            out_newline();
            return true;
        }
        return put("\n", 1);
    }
};

// The directive text starting at fmt[at] (the "%"): its length, or 0 when
// its form is not one the engine knows. *string_kind is 0 for numeric, 1
// "s", 2 "us", 3 "uds".
size_t directive_len(const std::string& fmt, size_t at, int* string_kind)
{
    // For "%9.2fc" the scan passes the width 9, the point and the 2, the letter f and the trailing
    // c, and returns 6. Only the shape is checked here; format_number leaves it to syn_fmt_parse
    // to accept or refuse the format.
    const size_t n = fmt.size();
    size_t p = at + 1;
    *string_kind = 0;
    bool tilde = false;
    if (p < n && (fmt[p] == '-' || fmt[p] == '~')) tilde = fmt[p++] == '~';
    const size_t wstart = p;
    while (p < n && std::isdigit(static_cast<unsigned char>(fmt[p]))) ++p;
    const bool width = p > wstart;
    // A date or time format runs to a blank, the end or a backslash.
    if (!tilde && p < n && (fmt[p] == 't' || fmt[p] == 'd')) {
        while (p < n && fmt[p] != ' ' && fmt[p] != '\\' && fmt[p] != '\n') ++p;
        // The kind is still 0, so date formats go to format_number.
        return p - at;
    }
    for (const char* form : {"uds", "us", "s"}) {
        const size_t len = std::strlen(form);
        // The length of the form doubles as its kind, which format_string relies on to cut the
        // suffix off again.
        if (fmt.compare(p, len, form) == 0) {
            *string_kind = len;
            // Centring needs a width: "%~20s" is accepted and "%~s" is not.
            if (tilde && !width) return 0;
            return p + len - at;
        }
    }
    // Centring exists for strings alone, so a numeric form after "~" is unknown.
    if (tilde) return 0;
    if (p < n && (fmt[p] == '.' || fmt[p] == ',')) {
        ++p;
        while (p < n && std::isdigit(static_cast<unsigned char>(fmt[p]))) ++p;
    }
    if (p >= n || !std::isalpha(static_cast<unsigned char>(fmt[p]))) return 0;
    ++p;
    if (p < n && fmt[p] == 'c') ++p;
    return p - at;
}

bool format_string(sink& out, const std::string& dir, int kind, const tl_matrix* v)
{
    if (!tl_test_string(v) || !tl_test_scalar(v)) return false;
    char buf[TL_VIEW_STRBUF + 1];
    const tlb_sv t = tlb_str_elem(v, 0, buf);
    // "%[-~]<width><s|us|uds>"
    size_t p = 1;
    int justify = 1;
    if (dir[p] == '-' || dir[p] == '~') justify = dir[p++] == '-' ? -1 : 0;
    // In "%-10us" p is 2, the size 6 and the kind 2, which leaves the two characters "10".
    const std::string digits = dir.substr(p, dir.size() - p - static_cast<size_t>(kind));
    int32_t width = 0;
    if (!digits.empty() && syn_str_to_int(digits.c_str(), &width) != 0) return tl_bi_fail(3302);
    // The width counts bytes for s, characters for us and display columns for uds. A single
    // two-byte letter in a width of 5 gets 3 blanks with s and 4 with us.
    int64_t len = t.n;
    if (kind == 2) len = u8_strlen(t.p, static_cast<long>(t.n));
    if (kind == 3) len = u8_display_width_ex(t.p, static_cast<long>(t.n), 0);
    // Text wider than its field gets no padding and is written whole, not cut.
    const int64_t padding = width > len ? width - len : 0;
    // A centred text takes the odd blank on its left: a padding of 5 gives 3 before and 2 after.
    const int64_t before = justify == 1 ? padding : justify == 0 ? (padding + 1) / 2 : 0;
    return out.pad(before) && out.put(t.p, static_cast<size_t>(t.n)) && out.pad(padding - before);
}

bool format_number(sink& out, const std::string& dir, const tl_matrix* v)
{
    std::string f = dir;
    bool trim = false;
    // A bare %f, %g or %e is replaced by a format with a fixed width, and the blanks around the
    // number are stripped afterwards.
    if (dir == "%f" || dir == "%g") f = "%11.0g", trim = true;
    if (dir == "%e") f = "%11.8e", trim = true;
    // The format is judged before the argument, so a bad format gives 3302 even when the argument
    // is of the wrong type as well.
    if (syn_fmt_parse(f.c_str(), FMT_ALLOW_NUMERIC, nullptr) != 0) return tl_bi_fail(3302);
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    if (v->cu3 != 0) {
        const int rc = tl_view_refresh(v);
        if (rc) return tl_bi_fail(rc);
    }
    std::string text = fmt_num(f.c_str(), tl_real_at(v, 0));
    if (trim) {
        const size_t a = text.find_first_not_of(' ');
        text = a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(' ') - a + 1);
    }
    return out.put(text.data(), text.size());
}

// Runs the format with arguments 2..m of the stack; false with the code set.
bool run_format(int32_t m, sink& out)
{
    // Each piece goes to the sink as soon as it is scanned. When printing, a failure part way
    // leaves the earlier text on the output; sprintf() drops its buffer instead.
    if (!tl_test_matrix(tl_arg_any(m, 1))) return false;
    tl_matrix* fv = tl_arg(m, 1);
    if (!tl_test_string(fv) || !tl_test_scalar(fv) || !tl_test_array(fv)) return false;
    const void* fb = static_cast<void**>(fv->data)[0];
    const std::string fmt(tl_str_bytes(fb));  // up to its first NUL
    int32_t next = 2;
    const size_t n = fmt.size();
    size_t i = 0;
    while (i < n) {
        const char ch = fmt[i];
        if (ch == '\n') {
            if (!out.newline()) return false;
            ++i;
            continue;
        }
        if (ch == '\\') {
            const char e = i + 1 < n ? fmt[i + 1] : '\0';
            if (e == '\\' || e == 'n' || e == 'r' || e == 't') {
                const bool ok = e == 'n' ? out.newline() : out.put(e == '\\' ? "\\" : e == 'r' ? "\r" : "\t", 1);
                if (!ok) return false;
                i += 2;
            } else {
                // An unknown escape writes its backslash, and the next character is scanned
                // afresh: "\q" gives both characters, and "\%f" a backslash followed by a
                // formatted number. A backslash at the very end is written as it is.
                if (!out.put("\\", 1)) return false;
                ++i;
            }
            continue;
        }
        if (ch == '%') {
            // "%%" uses no argument, so it is handled before the check that one is left.
            if (i + 1 < n && fmt[i + 1] == '%') {
                if (!out.put("%", 1)) return false;
                i += 2;
                continue;
            }
            if (!tl_arg_given(m, next)) return tl_bi_fail(3001);
            int kind = 0;
            const size_t len = directive_len(fmt, i, &kind);
            if (len == 0 || len > DIRECTIVE_MAX) return tl_bi_fail(3302);
            const std::string dir = fmt.substr(i, len);
            void* arg = tl_arg_any(m, next++);
            if (!tl_test_matrix(arg)) return false;
            const bool ok = kind ? format_string(out, dir, kind, static_cast<tl_matrix*>(arg))
                                 : format_number(out, dir, static_cast<tl_matrix*>(arg));
            if (!ok) return false;
            i += len;
            continue;
        }
        // Plain text goes out in one run up to the next special character. The character at i is
        // known not to be one, so i moves on by at least one.
        size_t e = i;
        while (e < n && fmt[e] != '\n' && fmt[e] != '%' && fmt[e] != '\\') ++e;
        if (!out.put(fmt.data() + i, e - i)) return false;
        i = e;
    }
    // Surplus arguments are noticed once the whole format has been processed, so printf() has
    // already printed its text when this fails.
    if (tl_arg_given(m, next)) return tl_bi_fail(3001);
    return true;
}

template <bool err>
void b_printf(int32_t m)
{
    tl_bi_begin(err ? "errprintf()" : "printf()");
    if (err) {
        // The level must change before run_format prints its first piece. It is not put back here.
        out_level = OUT_ERROR;
        out_sync_class();
    }
    sink out{nullptr};
    if (!run_format(m, out)) return;
    if (break_flag) {
        tl_errcode = TL_ERR_BREAK;
        return;
    }
    tl_result_empty(m);
}

void b_sprintf(int32_t m)
{
    tl_bi_begin("sprintf()");
    std::string text;
    sink out{&text};
    if (!run_format(m, out)) return;
    // The length is passed along, so a NUL byte brought in by a string argument does not end the
    // result.
    tl_result_str(m, text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace

std::span<const tlb_row> rows()
{
    // Static, because the returned span points at the table and must stay valid after the call.
    static constexpr tlb_row rows[] = {
        // Printing and formatting.
        {"displayas", 1440, b_displayas, 0, 0, 1, 1},
        {"displayflush", 1441, b_displayflush, 0, 0, 0, 0},
        {"display", 1442, b_display, 0, 0, 1, 2},
        {"printf", 1443, b_printf<false>, 0, 0, 1, 200, TLB_VIEWS_AS_ARRAYS},
        {"errprintf", 1444, b_printf<true>, 0, 0, 1, 200, TLB_VIEWS_AS_ARRAYS},
        {"sprintf", 1445, b_sprintf, 2, 1, 1, 200, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}

}  // namespace tlb_printf_local

std::span<const tlb_row> tlb_printf_rows() { return tlb_printf_local::rows(); }
