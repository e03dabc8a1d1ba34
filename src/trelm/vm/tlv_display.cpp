// Matrix display: element texts, their widths, and the boxed layout.
#include "trelm/vm/tlv_display.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "trelm/vm/tlv_symmetry.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "unicode/utf8text.h"

namespace {

// Widest string shown in a boxed field; a wider one is cut and ends in "..".
constexpr int disp_STR_WIDTH_MAX = 1000;

const tl_matrix* disp_mat(const void* v) { return static_cast<const tl_matrix*>(v); }

std::string disp_trimmed(const char* s)
{
    while (*s == ' ') ++s;
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::string disp_real_text(double x, const char* fmt) { return disp_trimmed(fmt_num(fmt, x)); }

std::string disp_complex_text(double a, double b)
{
    // Testing b before a makes (0, 0) print as "0" and not "0i". A value with the same missing
    // code in both parts prints that code once.
    if ((mv_is_missing(a) && b == a) || b == 0) return disp_real_text(a, "%11.0g");
    if (a == 0) return disp_real_text(b, "%11.0g") + "i";
    std::string t = disp_real_text(a, "%11.0g");
    // The sign moves into the operator, so the imaginary part is printed by its absolute value:
    // (3, -4) becomes "3 - 4i".
    t += b < 0 ? " - " : " + ";
    t += disp_real_text(std::fabs(b), "%11.0g");
    return t + "i";
}

// The text of a non-string element.
std::string disp_number_text(const tl_matrix* m, int64_t k)
{
    // A complex array holds all its real parts and then all its imaginary parts. In a 2 by 3
    // matrix n is 6, and element 4 is the pair d[4], d[10].
    const int64_t n = int64_t(m->u1) * m->u2;
    switch (m->cu2) {
    case TL_REAL: return disp_real_text(static_cast<const double*>(m->data)[k], "%12.0g");
    case TL_COMPLEX:
    {
        const auto* d = static_cast<const double*>(m->data);
        return disp_complex_text(d[k], d[n + k]);
    }
    default:
    {
        char buf[40];
        // Elements of the remaining types are slots holding a pointer, shown as a hexadecimal
        // address.
        snprintf(buf, sizeof buf, "0x%lx",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(static_cast<void* const*>(m->data)[k])));
        return buf;
    }
    }
}

const void* disp_str_block(const tl_matrix* m, int64_t k) { return static_cast<void* const*>(m->data)[k]; }

// The shown form of a string: printable ASCII as itself, other characters
// as "\u%x", invalid bytes and control bytes as "\x%02x".
std::string disp_shown_text(const char* s, long n, int* width)
{
    std::string out;
    int w = 0;
    for (long i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        char buf[16];
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
            ++w;
            ++i;
            continue;
        }
        int32_t cp = 0;
        int bytes = 1;
        if (c >= 0x80 && u8_decode_char(s + i, n - i, &cp, &bytes) == 0 && cp >= 0xA0) {
            out.append(s + i, static_cast<size_t>(bytes));
            w += u8_cp_cols(cp, 0);
            i += bytes;
            continue;
        }
        if (c >= 0x80 && cp > 0 && bytes > 1) {
            snprintf(buf, sizeof buf, "\\u%x", static_cast<unsigned>(cp));
            i += bytes;
        } else {
            // One byte is consumed here, so decoding resumes at the very next byte after an
            // invalid one. A tab becomes "\x09".
            snprintf(buf, sizeof buf, "\\x%02x", c);
            ++i;
        }
        out += buf;
        w += static_cast<int>(strlen(buf));
    }
    *width = w;
    return out;
}

void disp_newline_checked()
{
    // The flag is read after the newline, so a break raised during output becomes an error code
    // that callers can test to stop.
    out_newline();
    if (break_flag) tl_errcode = TL_ERR_BREAK;
}

}  // namespace

void tl_disp_text_cols(const char* text, long length, long n)
{
    long cut = u8_char_offset(text, length, n);
    // An offset outside the text means there is nothing to cut, and the whole text is written.
    if (cut < 0 || cut > length) cut = length;
    out_write_n(text, cut, 1);
}

// Works in two modes: with fmt NULL it prints nothing and returns the element's width, otherwise
// it prints the element and returns 0. Numbers are padded by fmt and strings by width, so a caller
// must build both from the same number. Elements are indexed straight from data in row-major
// order, so v must be an array and not a view.
int tl_disp_elem(const char* fmt, int width, const void* v, int64_t i, int64_t j)
{
    const tl_matrix* m = disp_mat(v);
    const int64_t k = i * m->u2 + j;
    if (m->cu2 == TL_STRING) {
        const void* b = disp_str_block(m, k);
        int w = 0;
        const std::string t = disp_shown_text(tl_str_bytes(b), tl_str_len(b), &w);
        if (!fmt) return w > disp_STR_WIDTH_MAX ? disp_STR_WIDTH_MAX : w;
        out_level_scope lvl(OUT_RESULT);
        // Strings are padded by hand because printf counts bytes, not screen columns.
        if (w < width) out_spaces(width - w);
        if (w > disp_STR_WIDTH_MAX) {
            // The limit less 2 leaves room for the two dots.
            tl_disp_text_cols(t.c_str(), static_cast<long>(t.size()), disp_STR_WIDTH_MAX - 2);
            out_set_level(OUT_TEXT);
            out_text("..");
        } else {
            out_write_n(t.c_str(), static_cast<long>(t.size()), 0);
        }
        return 0;
    }
    const std::string t = disp_number_text(m, k);
    if (!fmt) return static_cast<int>(t.size());
    char buf[1100];
    snprintf(buf, sizeof buf, fmt, t.c_str());
    out_level_scope lvl(OUT_RESULT);
    out_text(buf);
    return 0;
}

// Shows one element without a field, followed by a newline. A number is measured first and then
// printed at exactly that width, so no padding appears. A string is written in full here, without
// the cut that tl_disp_elem makes.
void tl_disp_free(const void* v, int64_t i, int64_t j)
{
    const tl_matrix* m = disp_mat(v);
    if (m->cu2 != TL_STRING) {
        const int w = tl_disp_elem(nullptr, 0, v, i, j);
        char fmt[16];
        snprintf(fmt, sizeof fmt, "%%%ds", w);
        tl_disp_elem(fmt, w, v, i, j);
        disp_newline_checked();
        return;
    }
    const void* b = disp_str_block(m, i * m->u2 + j);
    const char* s = tl_str_bytes(b);
    const long n = tl_str_len(b);
    // Runs of printable text as plain text; other bytes as "\x%02x" in
    // italics, one pair of markers per run.
    for (long p = 0; p < n;) {
        long q = p;
        int32_t cp = 0;
        int bytes = 1;
        // Besides its answer this leaves the decoded length in bytes and the character in cp. The
        // loops below advance by that length, so they must use it before testing another position.
        auto plain_at = [&](long at) {
            const auto c = static_cast<unsigned char>(s[at]);
            if (c >= 32 && c < 127) {
                bytes = 1;
                return true;
            }
            return c >= 0x80 && u8_decode_char(s + at, n - at, &cp, &bytes) == 0 && cp >= 0xA0;
        };
        while (q < n && q - p < 100 && plain_at(q)) q += bytes;
        // A run stops once it reaches 100 bytes, so 250 ASCII characters go out as 100, 100 and
        // 50.
        if (q > p) {
            out_level_scope lvl(OUT_RESULT);
            out_write_n(s + p, q - p, 0);
            p = q;
            continue;
        }
        std::string run = "{it}";
        // If the byte at p is not plain this loop takes at least one character, and otherwise the
        // run above did, so the outer loop moves forward on each pass.
        while (q < n && !plain_at(q)) {
            char buf[16];
            if (static_cast<unsigned char>(s[q]) >= 0x80 && bytes > 1 && cp > 0) {
                snprintf(buf, sizeof buf, "\\u%x", static_cast<unsigned>(cp));
                q += bytes;
            } else {
                snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[q]));
                ++q;
            }
            run += buf;
        }
        run += "{rm}";
        out_level_scope lvl(OUT_TEXT);
        out_ovtx(run.c_str());
        p = q;
    }
    disp_newline_checked();
}

// Shows the matrix on top of the stack and leaves it there. The layout is chosen by size: a single
// element is printed bare, a matrix whose columns fit the line goes into a box, split into blocks
// of columns if needed, and one too wide for even a single column is listed element by element.
void tl_display()
{
    void* top = *tl_stk.top;
    if (tl_is_function(top)) {
        auto* f = static_cast<tl_function*>(top);
        out_level_scope lvl(OUT_ERROR);
        out_text(f->name && f->name->name[0] ? f->name->name : "<tmp>");
        out_text(" is not a matrix\n");
        tl_errcode = TL_ERR_BREAK;
        return;
    }
    const tl_matrix* shown = disp_mat(top);
    // A view shows the cells it stands for, read once into an array.
    struct copy_holder {
        // The destructor frees the copy on whichever return is taken, including those after a
        // break.
        tl_matrix* v = nullptr;
        ~copy_holder()
        {
            if (v) tl_free_matrix(v);
        }
    } copy;
    // The element printers index data directly, so a view has to become an array first. Empty or
    // suppressed output returns before the copy is made.
    if (shown->cu3 != 0) {
        if (shown->u1 == 0 || shown->u2 == 0 || out_threshold >= 2) return;
        copy.v = tl_dup(shown);
        if (!copy.v) return;
        shown = copy.v;
    }
    const tl_matrix* m = shown;
    const int64_t rows = m->u1, cols = m->u2;
    if (rows == 0 || cols == 0 || out_threshold >= 2) return;
    // A 1 by 1 matrix leaves before the symmetry tests, so it gets no banner.
    if (rows == 1 && cols == 1) {
        out_level_scope lvl(OUT_RESULT);
        out_text("  ");
        tl_disp_free(m, 0, 0);
        return;
    }

    char num[128];
    // rw and cw are the widths of the largest row and column numbers as str_rjust_commas writes
    // them, separators included.
    const int rw = static_cast<int>(strlen(disp_trimmed(str_rjust_commas(num, 0, static_cast<long>(rows))).c_str()));
    const int cw = static_cast<int>(strlen(disp_trimmed(str_rjust_commas(num, 0, static_cast<long>(cols))).c_str()));
    bool sym = false;
    const char* banner = nullptr;
    if (m->cu2 == TL_COMPLEX) {
        // The Hermitian test goes first, so a complex matrix that passes both tests gets this
        // banner. In either case only the lower triangle is shown.
        if (tlb_is_hermitian(m)) banner = "[Hermitian]";
        else if (tlb_is_symmetric(m)) banner = "[symmetriconly]";
    } else if (tlb_is_symmetric(m)) {
        banner = "[symmetric]";
    }
    if (banner) {
        sym = true;
        out_level_scope lvl(OUT_TEXT);
        out_text(banner);
        out_newline();
    }

    // One pass over the shown elements for the field width.
    int w = cw;
    // w starts at cw so that column numbers fit even above narrow elements. For a symmetric matrix
    // only the lower triangle is measured, since the rest is not printed.
    for (int64_t i = 0; i < rows; ++i)
        for (int64_t j = 0; j < (sym ? i + 1 : cols); ++j) {
            const int e = tl_disp_elem(nullptr, 0, m, i, j);
            if (e > w) w = e;
        }
    // The row label, the border and its spacing take rw + 6 columns, and each matrix column takes
    // w plus 3. With a line of 80, rw = 1 and w = 9 this is 73 / 12 = 6 columns per block, so 10
    // columns split into 6 and 4.
    const int64_t per_block = (set_linesize - rw - 6) / (w + 3);

    if (per_block < 1) {
        for (int64_t i = 0; i < rows; ++i)
            for (int64_t j = 0; j < (sym ? i + 1 : cols); ++j) {
                {
                    out_level_scope lvl(OUT_TEXT);
                    out_text("  [");
                    out_text(str_rjust_commas(num, rw, static_cast<long>(i + 1)));
                    out_text(", ");
                    out_text(str_rjust_commas(num, cw, static_cast<long>(j + 1)));
                    out_text("] = ");
                }
                tl_disp_free(m, i, j);
                // tl_disp_free ends with the checked newline, so a break stops the listing after
                // the current element.
                if (break_flag || tl_errcode) return;
            }
        return;
    }

    char fmt[16];
    snprintf(fmt, sizeof fmt, "%%%ds", w);
    for (int64_t f = 0; f < cols; f += per_block) {
        const int64_t e = f + per_block < cols ? f + per_block : cols;
        // The left border is drawn in the first block and the right border in the last, so a side
        // left open shows that the matrix continues in another block.
        const bool first = f == 0, last = e == cols;
        {
            out_level_scope lvl(OUT_TEXT);
            out_spaces(rw + 6);
            for (int64_t j = f; j < e; ++j) {
                if (j > f) out_spaces(3);
                out_text(str_rjust_commas(num, w, static_cast<long>(j + 1)));
            }
            out_newline();
        }
        auto border = [&](const char* left, const char* right) {
            out_level_scope lvl(OUT_TEXT);
            out_spaces(rw + 3);
            if (first) out_ovtx(left);
            else out_space();
            char line[64];
            // The rule must span what a row puts between its bars: 2 spaces, the fields with 3
            // between neighbours, and 2 more spaces. For 6 fields of 9 that is 2 + 54 + 15 + 2 =
            // 73, which equals 6 * 12 + 1.
            snprintf(line, sizeof line, "{hline %lld}", static_cast<long long>((e - f) * (w + 3) + 1));
            out_ovtx(line);
            if (last) out_ovtx(right);
            out_newline();
        };
        border("{c TLC}", "{c TRC}");
        // In a symmetric matrix the rows above f have nothing in the lower triangle for this
        // block, so they are left out.
        for (int64_t i = sym ? f : 0; i < rows; ++i) {
            {
                out_level_scope lvl(OUT_TEXT);
                out_text(str_rjust_commas(num, rw + 2, static_cast<long>(i + 1)));
                out_space();
                if (first) out_ovtx("{c |}");
                else out_space();
                out_spaces(2);
            }
            for (int64_t j = f; j < e; ++j) {
                out_level_scope lvl(OUT_RESULT);
                if (j > f) out_spaces(3);
                // Blanks of full width stand in for the upper triangle and keep the right border
                // aligned.
                if (sym && j > i) out_spaces(w);
                else tl_disp_elem(fmt, w, m, i, j);
            }
            if (last) {
                out_level_scope lvl(OUT_TEXT);
                out_spaces(2);
                out_ovtx("{c |}");
            }
            out_newline();
            if (break_flag) {
                tl_errcode = TL_ERR_BREAK;
                return;
            }
        }
        border("{c BLC}", "{c BRC}");
    }
    // Catches a break raised after the last row check, while the closing border was written.
    if (break_flag) tl_errcode = TL_ERR_BREAK;
}
