/*
 * Measures, trims, repairs, searches, cuts and replaces UTF-8 text, one matrix element at a time.
 * The kernels record their name with tl_enter, and an argument that fails a check ends the call
 * with that check's code. Helpers in tl_ustr_impl hold the rules that several kernels share: the
 * range arithmetic, the broadcast indexing and the choice between changing an array in place and
 * building a new one. After an in-place call the argument has been moved into the result, so it
 * must not be read again.
 */
#include "trelm/builtins/unicode/tlb_ustr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "unicode/ustr_locale.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8escape.h"
#include "unicode/utf8text.h"

namespace tl_ustr_impl {

// The in-place path of the trimming and repairing built-ins: an unshared
// array becomes its own result, each element rewritten only when f says it
// changes (f returns false to keep it); otherwise a new matrix is built.
template <class F>
void map_str_in_place(tl_val& s, tl_val& res, F f)
{
    // Writing in place needs an array (kind 0, not a view) with a single reference; with more
    // references, another holder could see the change.
    if (s.kind == 0 && s.refs == 1) {
        std::string out;
        for (auto& e : s.str)
            if (f(std::string_view(e), out)) e = std::move(out);
        res = std::move(s);
        return;
    }
    tl_val r = tl_new_str(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) {
        const std::string_view t = tl_str_at(s, k);
        std::string out;
        r.str[static_cast<size_t>(k)] = f(t, out) ? std::move(out) : std::string(t);
    }
    res = std::move(r);
}

// Returns false without touching out when there is nothing to cut, which lets the caller keep the
// element without a copy.
bool trim_left(std::string_view t, std::string& out)
{
    const long off = u8_ltrim_offset(t.data(), tl_len(t));
    if (off <= 0) return false;
    out.assign(t.substr(static_cast<size_t>(off)));
    return true;
}

bool trim_right(std::string_view t, std::string& out)
{
    const long keep = u8_rtrim_length(t.data(), tl_len(t));
    // A negative length or one equal to the whole text both count as no change.
    if (keep < 0 || keep == tl_len(t)) return false;
    out.assign(t.substr(0, static_cast<size_t>(keep)));
    return true;
}

// The range rule of the substring functions: 1-based first and last
// characters, or false when the range is empty.
bool substr_range(long L, long p, long m, long* first, long* last)
{
    // A negative p counts from the end, so p = -L is the first character and anything below it is
    // rejected. With L = 5, p = -2 and m = 10, first is 4 and last is min(5, 5 + 4 - 1) = 5.
    // Capping m at L before adding first keeps the sum small even for a huge m. A negative L, as
    // from a failed count, is an empty range.
    if (L < 0 || p == 0 || p > L || p < -L || m <= 0) return false;
    *first = p < 0 ? L + p + 1 : p;
    *last = std::min(L, std::min(L, m) + *first - 1);
    return true;
}

// Turns a character range into a byte range and copies it, giving an empty text when the range is
// empty or an offset cannot be found.
std::string char_substr(std::string_view t, long p, long m)
{
    const long n = tl_len(t);
    long first = 0, last = 0;
    if (!substr_range(u8_strlen(t.data(), n), p, m, &first, &last)) return {};
    // The offsets are asked for by the number of characters before them. For characters 4 to 5, b
    // is the offset after 3 characters and e the offset after 5, so e is already one past the end.
    const long b = u8_char_offset(t.data(), n, first - 1);
    const long e = u8_char_offset(t.data(), n, last);
    return b < 0 || e <= b ? std::string() : std::string(t.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
}

// Checks of a per-element real (string) argument: type, then shape.
int chk_elem_real(const tl_val& s, const tl_val& v)
{
    if (int rc = tl_chk_real(v)) return rc;
    return tl_chk_elemwise(s, v);
}

int chk_elem_str(const tl_val& s, const tl_val& v)
{
    if (int rc = tl_chk_str(v)) return rc;
    return tl_chk_elemwise(s, v);
}

int map_case(tl_args& a, tl_val& res, int what)
{
    const tl_val& s = a[0];
    if (int rc = tl_chk_str(s)) return rc;
    if (a.size() > 1)
        if (int rc = tl_chk_str_scalar_t(a[1])) return rc;
    // The locale is one scalar for the whole matrix, so it is read once, and the string supplies
    // the terminated text that c_str() passes on.
    const std::string loc = tl_locale_arg(a, 1);
    tl_map_str(s, res, [&](std::string_view t, long) {
        long n = 0;
        // The value of what selects the mapping: 2 is title case, which has its own function,
        // while 1 is upper and 0 is lower case.
        char* out = what == 2 ? ustr_title(t.data(), tl_len(t), loc.c_str(), &n, TL_MAX_RESULT)
                              : ustr_case_map(t.data(), tl_len(t), loc.c_str(), &n, TL_MAX_RESULT, what);
        return tl_take(out, n);
    });
    return tl_done();
}

int search_dir(tl_args& a, tl_val& res, int direction)
{
    const tl_val& s = a[0];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = tl_chk_str_scalar_t(a[1])) return rc;
    if (a.size() > 2)
        if (int rc = tl_chk_real_scalar(a[2])) return rc;
    // Without a start argument, a forward search begins at position 1 and a backward one at the
    // largest 32-bit position, beyond any text it could meet.
    const long p = a.size() > 2 ? tl_pos32(tl_real_at(a[2], 0)) : direction == 1 ? 1 : INT32_MAX;
    const std::string_view sub = tl_str_at(a[1], 0);
    tl_val r = tl_new_real(s.rows, s.cols);
    // A backward search from a start of 0 or less has nothing to look at, so the loop is skipped
    // and the result stays as tl_new_real made it.
    if (direction == 1 || p > 0)
        for (long k = 0; k < s.size(); ++k) {
            const std::string_view t = tl_str_at(s, k);
            const long at = ustr_find(t.data(), tl_len(t), p, sub.data(), tl_len(sub), direction);
            // Not found and failure codes of 0 or below all become 0.
            r.re[static_cast<size_t>(k)] = at > 0 ? at : 0;
        }
    res = std::move(r);
    return tl_done();
}

// The index of an argument's element for element (i, j) of a rows x cols
// broadcast result.
long bcast_index(long rows, long cols, long i, long j, const tl_val& v)
{
    // Elements are stored row by row. In a 2 x 3 result, element (1, 2) reads index 5 of a full
    // argument, index 2 of a 1 x 3 row and index 1 of a 2 x 1 column. The last return assumes a
    // column, so bcast_ok must have accepted the argument first.
    if (v.scalar()) return 0;
    if (v.rows == rows && v.cols == cols) return i * cols + j;
    if (v.rows == 1) return j;
    return i;
}

bool bcast_ok(long rows, long cols, const tl_val& v)
{
    // For a 2 x 3 result this accepts 1 x 1, 2 x 3, 1 x 3 and 2 x 1, and refuses 1 x 2.
    return v.scalar() || (v.rows == rows && v.cols == cols) || (v.rows == 1 && v.cols == cols) ||
           (v.cols == 1 && v.rows == rows);
}

// Cuts by byte position. Without a length the text runs to the first NUL or the end; with one, the
// window's end is moved back so that it does not split a character.
std::string byte_substr(std::string_view t, long p, long m, bool with_m)
{
    const long B = tl_len(t);
    if (!with_m) {
        // With B = 6, p = -6 starts at byte 1 and p = -7 gives an empty text.
        if (p == 0 || (p < 0 && B + p < 0)) return {};
        const long start = p < 0 ? B + p + 1 : p;
        if (start > B) return {};
        std::string_view rest = t.substr(static_cast<size_t>(start - 1));
        // When there is no NUL, find returns npos and substr keeps the whole rest.
        return std::string(rest.substr(0, rest.find('\0')));
    }
    long start = 0, len = 0;
    if (p == 0) return {};
    if (p < 0) {
        start = B + p + 1;
        if (start <= 0 || m < 1) return {};
        // Counted from the end, exactly -p bytes remain from start, so a longer m is cut to that.
        len = std::min(-p, m);
    } else {
        if (p > B || m <= 0) return {};
        start = p;
        len = std::min(B - p + 1, m);
    }
    const long b = start - 1;
    const long end = b + len;  // the byte just after the window
    // If end falls inside a character, the window stops before that character. For the bytes 61 C3
    // A9 62, p = 1 and m = 2 give end = 2 and cs = 1, so one byte is kept. With p = 2 and m = 1,
    // cs is not beyond b, so the length stays 1 and the result is the single byte C3. The start of
    // the window is never moved.
    if (end < B) {
        const long cs = u8_char_start(t.data(), end, B);
        if (cs > b) len = cs - b;
    }
    return std::string(t.substr(static_cast<size_t>(b), static_cast<size_t>(len)));
}

}  // namespace tl_ustr_impl

using namespace tl_ustr_impl;

int tlb_ustrlen(tl_args& a, tl_val& res)
{
    tl_enter("ustrlen()");
    return tl_map_real(a[0], res, [](std::string_view t, long) { return static_cast<double>(u8_strlen(t.data(), tl_len(t))); });
}

int tlb_ustrinvalidcnt(tl_args& a, tl_val& res)
{
    tl_enter("ustrinvalidcnt()");
    return tl_map_real(a[0], res, [](std::string_view t, long) {
        long bad = 0;
        // The return value is ignored, since the count of invalid sequences comes back through
        // bad.
        u8_count_valid(t.data(), tl_len(t), &bad);
        return static_cast<double>(bad);
    });
}

int tlb_isascii(tl_args& a, tl_val& res)
{
    tl_enter("isascii()");
    return tl_map_real(a[0], res, [](std::string_view t, long) { return static_cast<double>(u8_is_ascii(t.data(), tl_len(t))); });
}

int tlb_ustrltrim(tl_args& a, tl_val& res)
{
    tl_enter("ustrltrim()");
    if (int rc = tl_chk_str(a[0])) return rc;
    map_str_in_place(a[0], res, trim_left);
    return tl_done();
}

int tlb_ustrrtrim(tl_args& a, tl_val& res)
{
    tl_enter("ustrrtrim()");
    if (int rc = tl_chk_str(a[0])) return rc;
    map_str_in_place(a[0], res, trim_right);
    return tl_done();
}

int tlb_ustrtrim(tl_args& a, tl_val& res)
{
    tl_enter("ustrtrim()");
    if (int rc = tl_chk_str(a[0])) return rc;
    // The right trim works on what the left trim kept, and kept may be a view into left, so left
    // must not be moved before trim_right has returned. If just the left side was cut, left
    // becomes the result; if neither was, false keeps the element as it is.
    map_str_in_place(a[0], res, [](std::string_view t, std::string& out) {
        std::string left;
        const bool cut_left = trim_left(t, left);
        const std::string_view kept = cut_left ? std::string_view(left) : t;
        std::string right;
        if (trim_right(kept, right)) {
            out = std::move(right);
            return true;
        }
        if (cut_left) out = std::move(left);
        return cut_left;
    });
    return tl_done();
}

int tlb_ustrunescape(tl_args& a, tl_val& res)
{
    tl_enter("ustrunescape()");
    if (int rc = tl_chk_str(a[0])) return rc;
    map_str_in_place(a[0], res, [](std::string_view t, std::string& out) {
        const std::string text(t);  // the escapes are read up to a NUL
        char buf[2048];
        // A failed conversion, such as one that does not succeed within the buffer, gives an empty
        // text. The lambda returns true in either case, so every element is rewritten.
        out = u8_unescape(text.c_str(), tl_len(t), buf, sizeof buf) == 0 ? std::string(buf) : std::string();
        return true;
    });
    return tl_done();
}

int tlb_ustrfix(tl_args& a, tl_val& res)
{
    tl_enter("ustrfix()");
    if (int rc = tl_chk_str(a[0])) return rc;
    if (a.size() > 1)
        if (int rc = tl_chk_str_scalar_t(a[1])) return rc;
    // The replacement is the first character of rep's first four bytes.
    std::string rep;
    // Four bytes are enough for any one UTF-8 character. rep is declared outside the branch
    // because rp points into it and the lambda uses that pointer later.
    if (a.size() > 1) rep = std::string(tl_str_at(a[1], 0).substr(0, 4));
    // Null tells u8_fix_invalid that no replacement was given, which differs from passing an empty
    // one.
    const char* rp = a.size() > 1 ? rep.c_str() : nullptr;
    map_str_in_place(a[0], res, [rp](std::string_view t, std::string& out) {
        long n = 0;
        const char* fixed = u8_fix_invalid(t.data(), tl_len(t), rp, &n, -1);
        // Getting the input pointer back means nothing needed repair, and that memory belongs to
        // the element, so it must not be freed. Any other non-null pointer is a new buffer, copied
        // before it is released.
        if (fixed == t.data()) return false;
        out = fixed ? std::string(fixed, static_cast<size_t>(n)) : std::string();
        u8_free(fixed);
        return true;
    });
    return tl_done();
}

int tlb_ustrtohex(tl_args& a, tl_val& res)
{
    tl_enter("ustrtohex()");
    const tl_val& s = a[0];
    if (int rc = tl_chk_str(s)) return rc;
    if (a.size() > 1)
        if (int rc = tl_chk_real_scalar(a[1])) return rc;
    // Truncated without the position rule: a missing start lies beyond
    // every text.
    const double first = a.size() > 1 ? std::trunc(tl_real_at(a[1], 0)) : 1.0;
    tl_map_str(s, res, [first](std::string_view t, long) {
        const long n = tl_len(t);
        // The range test is done on the double, so the cast to long below cannot overflow. For a
        // text of 5 bytes, a start of 2.7 has become 2 and is accepted, while 6 gives an empty
        // text. Writing !(first >= 1) also turns away a NaN.
        if (n == 0 || !(first >= 1) || mv_is_missing(first) || first > static_cast<double>(n)) return std::string();
        char buf[2048];
        if (u8_to_hex_escapes(t.data(), n, static_cast<long>(first), buf, sizeof buf, 200) != 0) return std::string();
        return std::string(buf);
    });
    return tl_done();
}

int tlb_ustrupper(tl_args& a, tl_val& res)
{
    tl_enter("ustrupper()");
    return map_case(a, res, 1);
}

int tlb_ustrlower(tl_args& a, tl_val& res)
{
    tl_enter("ustrlower()");
    return map_case(a, res, 0);
}

int tlb_ustrtitle(tl_args& a, tl_val& res)
{
    tl_enter("ustrtitle()");
    return map_case(a, res, 2);
}

int tlb_ustrpos(tl_args& a, tl_val& res)
{
    // The table's ustrpos row uses this kernel too, so errors from either name are reported as
    // ustrfindfirst().
    tl_enter("ustrfindfirst()");
    return search_dir(a, res, 1);
}

int tlb_ustrrpos(tl_args& a, tl_val& res)
{
    tl_enter("ustrfindlast()");
    return search_dir(a, res, 2);
}

int tlb_usubstr(tl_args& a, tl_val& res)
{
    tl_enter("usubstr()");
    const tl_val &s = a[0], &p = a[1], &m = a[2];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = chk_elem_real(s, p)) return rc;
    if (int rc = chk_elem_real(s, m)) return rc;
    tl_map_str(s, res, [&](std::string_view t, long k) {
        return char_substr(t, tl_pos32(tl_real_at(p, tl_pick(p, k))), tl_pos32(tl_real_at(m, tl_pick(m, k))));
    });
    return tl_done();
}

int tlb_ustrleft(tl_args& a, tl_val& res)
{
    tl_enter("ustrleft()");
    const tl_val &s = a[0], &n = a[1];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = chk_elem_real(s, n)) return rc;
    // A count of 0 or less gives an empty text and one beyond the text is cut to its length, both
    // through substr_range.
    tl_map_str(s, res, [&](std::string_view t, long k) { return char_substr(t, 1, tl_pos32(tl_real_at(n, tl_pick(n, k)))); });
    return tl_done();
}

int tlb_ustrright(tl_args& a, tl_val& res)
{
    tl_enter("ustrright()");
    const tl_val &s = a[0], &n = a[1];
    if (int rc = tl_chk_str(s)) return rc;
    if (int rc = chk_elem_real(s, n)) return rc;
    tl_map_str(s, res, [&](std::string_view t, long k) {
        const long c = tl_pos32(tl_real_at(n, tl_pick(n, k)));
        // Returning here keeps a count of 0 or less away from the negation below.
        if (c <= 0) return std::string();
        const long L = u8_strlen(t.data(), tl_len(t));
        // substr_range refuses a start before the first character, so a count of L or more takes
        // the whole text from 1 instead. With L = 3, c = 2 gives characters 2 to 3, while c = 5 as
        // p = -5 would have given nothing.
        return c < L ? char_substr(t, -c, c) : char_substr(t, 1, L);
    });
    return tl_done();
}

int tlb_ubsubstr(tl_args& a, tl_val& res)
{
    tl_enter("ubsubstr()");
    // Each check runs over the arguments before the next one begins, so a function anywhere is
    // reported ahead of a view, and a view ahead of a wrong type. The first argument may be a
    // view, the others may not.
    for (const tl_val& v : a)
        if (v.kind < 0) return 3102;
    for (size_t i = 1; i < a.size(); ++i)
        if (a[i].is_view()) return 3103;
    if (a[0].eltype != TL_STRING) return 3254;
    for (size_t i = 1; i < a.size(); ++i)
        if (a[i].eltype != TL_REAL) return 3253;
    // The result takes the largest row and column counts, and each argument must then fit them. A
    // 2 x 1 text with a 1 x 3 position gives 2 x 3, whereas a 0 x 0 argument beside a 1 x 1 one
    // fails with 3200.
    long rows = 0, cols = 0;
    for (const tl_val& v : a) {
        rows = std::max(rows, v.rows);
        cols = std::max(cols, v.cols);
    }
    for (const tl_val& v : a)
        if (!bcast_ok(rows, cols, v)) return 3200;
    const bool with_m = a.size() > 2;
    tl_val r = tl_new_str(rows, cols);
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j) {
            const std::string_view t = tl_str_at(a[0], bcast_index(rows, cols, i, j, a[0]));
            const long p = tl_pos32(tl_real_at(a[1], bcast_index(rows, cols, i, j, a[1])), -2147483647);
            const long m = with_m ? tl_pos32(tl_real_at(a[2], bcast_index(rows, cols, i, j, a[2])), -2147483647) : 0;
            r.str[static_cast<size_t>(i * cols + j)] = byte_substr(t, p, m, with_m);
        }
    res = std::move(r);
    return tl_done();
}

int tlb_ustrlastchar(tl_args& a, tl_val& res)
{
    tl_enter("ustrlastchar()");
    if (int rc = tl_chk_str(a[0])) return rc;
    tl_map_str(a[0], res, [](std::string_view t, long) {
        int32_t cp = 0;
        int bytes = 0;
        // bytes is the length of the last character, counted back from the end; an empty text is
        // dealt with before the call.
        if (t.empty() || u8_last_char(t.data(), tl_len(t), &cp, &bytes) != 0) return std::string();
        return std::string(t.substr(t.size() - static_cast<size_t>(bytes)));
    });
    return tl_done();
}

int tlb__usubstr(tl_args& a, tl_val& res)
{
    tl_enter("_usubstr()");
    // The reference is not const because the new text is written into a[0]. The bridge copies that
    // back to the caller's variable when the kernel returns 0, so an error leaves the variable
    // unchanged.
    tl_val& s = a[0];
    const tl_val &t = a[1], &n = a[2];
    if (s.kind < 0) return 3102;
    if (s.eltype != TL_STRING) return 3254;
    if (!s.scalar()) return 3204;
    if (s.is_view()) return 3103;
    if (t.kind < 0) return 3102;
    if (t.eltype != TL_STRING) return 3254;
    if (!t.scalar()) return 3204;
    if (n.kind < 0) return 3102;
    if (n.eltype != TL_REAL) return 3253;
    if (!n.scalar()) return 3204;
    // For such a view to_val reads no values, so n must be refused before its element is used.
    if (n.is_view() && n.opvars) return 3206;
    const std::string_view sv = tl_str_at(s, 0), tv = tl_str_at(t, 0);
    // An empty t changes nothing, and n is then accepted whatever its value.
    if (!tv.empty()) {
        const double x = tl_real_at(n, 0);
        if (!mv_is_missing(x) && x < -2147483647.0) return 3300;
        const long q = tl_pos32(x);
        if (q < 1 || q > tl_len(sv)) return 3300;
        // The replacement must fit in what is left, as the text is not extended. With "abcde" and
        // q = 4, "xy" fits and gives "abcxy", while "xyz" needs 3 places where 5 - 4 + 1 = 2
        // remain and returns 3300.
        if (u8_strlen(sv.data(), tl_len(sv)) - q + 1 < u8_strlen(tv.data(), tl_len(tv))) return 3300;
        long len = 0;
        char* out = ustr_overwrite(sv.data(), tl_len(sv), q - 1, tv.data(), tl_len(tv), &len, TL_MAX_RESULT);
        if (!out) return 3900;
        // sv looks into the string replaced here, so it must not be used after this assignment.
        s.str[0] = tl_take(out, len);
    }
    res = tl_new_real(0, 0);
    return tl_done();
}

int tlb_ustrreverse(tl_args& a, tl_val& res)
{
    tl_enter("ustrreverse()");
    if (int rc = tl_chk_str(a[0])) return rc;
    tl_map_str(a[0], res, [](std::string_view t, long) {
        long n = 0;
        char* out = ustr_reverse(t.data(), tl_len(t), &n, TL_MAX_RESULT);
        return tl_take(out, n);
    });
    return tl_done();
}

int tlb_usubinstr(tl_args& a, tl_val& res)
{
    tl_enter("usubinstr()");
    const tl_val &s = a[0], &s1 = a[1], &s2 = a[2], &n = a[3];
    if (int rc = tl_chk_str(s)) return rc;
    // The checks follow argument order, so the code returned belongs to the first argument that
    // fails.
    if (int rc = chk_elem_str(s, s1)) return rc;
    if (int rc = chk_elem_str(s, s2)) return rc;
    if (int rc = chk_elem_real(s, n)) return rc;
    tl_map_str(s, res, [&](std::string_view t, long k) {
        const std::string_view from = tl_str_at(s1, tl_pick(s1, k)), to = tl_str_at(s2, tl_pick(s2, k));
        const double x = tl_real_at(n, tl_pick(n, k));
        // A missing n means every occurrence: all is 1 and the count is a plain 0. With n = 2, all
        // is 0 and the count is 2.
        const bool all = mv_is_missing(x);
        const long count = all ? 0 : tl_pos32(x);
        long len = 0;
        char* out = ustr_replace(t.data(), tl_len(t), from.data(), tl_len(from), to.data(), tl_len(to), all ? 1 : 0,
                                 count, &len, TL_MAX_RESULT);
        return tl_take(out, len);
    });
    return tl_done();
}
