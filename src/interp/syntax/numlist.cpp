/*
 * Expands the compact number-list notation into doubles, 32-bit integers or text kept in a macro
 * or a result. The list readers share one path: read_list makes a fresh reader, which takes tokens
 * from a cursor, checks each written element, expands ranges and stores through one function that
 * guards the array's size. Inside the reader codes are positive; they are negated once on the way
 * out, so a negative return is a failure and anything else a count. The numlist command parses its
 * line first and then sends its list text down the same path.
 */
#include "interp/syntax/numlist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// |x - y| / (|y| + 1): how far apart two numbers are, relative to the second.
double reldif(double x, double y) { return std::fabs(x - y) / (std::fabs(y) + 1.0); }

// Below this relative distance a value computed by repeated addition is
// taken to be the exact grid point (an integer or the end of the range).
constexpr double SNAP_TOLERANCE = 1e-14;

// Reads one list in doubles; the integer reader is the same grammar with
// exact steps and every element required to be a 32-bit integer.
class list_reader {
public:
    list_reader(double* out, int max_count, int flags, double lo, double hi, bool ints)
        : out_(out), max_(max_count), flags_(flags), lo_(lo), hi_(hi), ints_(ints)
    {
    }

    // The count, or minus a numlist code.
    int32_t read(tok_cursor* cur, const char* ends, int min_count)
    {
        for (;;) {
            const char* t = tok_next(cur, tok_delims_value);
            if (!*t) break;
            // The token goes back unread, so a caller such as the option reader can still demand
            // the closing parenthesis itself.
            if (ends && *ends && strpbrk(t, ends)) {
                tok_unget(cur);
                break;
            }
            if (strcmp(t, ",") == 0) continue;
            if (int32_t rc = element(cur, t)) return -rc;
        }
        if (n_ < min_count) return -122;
        // Sorting waits until the end because the order checks and the a:b form look back at
        // elements as written.
        if (flags_ & NUMLIST_SORT) std::sort(out_, out_ + n_);
        return n_;
    }

private:
    double* out_;
    int max_;
    int flags_;
    double lo_, hi_;
    bool ints_;
    int n_ = 0;

    static bool number(const char* t, double* v) { return syn_str_to_num(t, v, 1) == 0; }

    bool integral_only() const { return ints_ || (flags_ & NUMLIST_INTEGER); }

    // A limit counts only when its flag is set, so lo_ and hi_ may hold the missing value when no
    // limit was asked for.
    int32_t bounds(double v) const
    {
        if (((flags_ & NUMLIST_LO) && v < lo_) || ((flags_ & NUMLIST_HI) && v > hi_) ||
            ((flags_ & NUMLIST_LO_EXCL) && v <= lo_) || ((flags_ & NUMLIST_HI_EXCL) && v >= hi_))
            return 125;
        return 0;
    }

    // The checks of an element as written, before anything is stored.
    int32_t check(double a) const
    {
        // Only the first number of a range is compared with its predecessor. Equality fails too: 1
        // 2 2 with NUMLIST_ASCENDING gives 124.
        if (n_ > 0) {
            if ((flags_ & NUMLIST_ASCENDING) && !(a > out_[n_ - 1])) return 124;
            if ((flags_ & NUMLIST_DESCENDING) && !(a < out_[n_ - 1])) return 124;
        }
        if (mv_is_missing(a)) return (!ints_ && (flags_ & NUMLIST_MISSING)) ? 0 : 127;
        return bounds(a);
    }

    // Guards the array on every store. Wholeness is tested before size: in the integer reader 1.5
    // gives 126 and 3000000000 gives 121. That limit also keeps the later cast to int32_t in
    // range.
    int32_t put(double v)
    {
        if (n_ == max_) return 123;
        if (!mv_is_missing(v)) {
            if (integral_only() && v != std::floor(v)) return 126;
            if (ints_ && (v < -2147483648.0 || v > 2147483647.0)) return 121;
        }
        out_[n_++] = v;
        return 0;
    }

    int32_t element(tok_cursor* cur, const char* t)
    {
        double a;
        if (!number(t, &a)) return 121;
        if (int32_t rc = check(a)) return rc;

        const char* op = tok_next(cur, tok_delims_value);
        const bool slash = strcmp(op, "/") == 0;
        const bool paren = strcmp(op, "(") == 0 || strcmp(op, "[") == 0;
        const bool cont = strcmp(op, ":") == 0 || strcmp(op, "to") == 0;
        // One token is read ahead to tell a lone number from a range; any other token belongs to
        // what follows and goes back.
        if (!slash && !paren && !cont) {
            tok_unget(cur);
            return put(a);
        }

        double step = 1;
        if (paren) {
            const char* close = op[0] == '(' ? ")" : "]";
            if (!number(tok_next(cur, tok_delims_value), &step)) return 121;
            if (strcmp(tok_next(cur, tok_delims_value), close) != 0) return 121;
        }
        double b;
        if (!number(tok_next(cur, tok_delims_value), &b)) return 121;
        if (mv_is_missing(a) || mv_is_missing(b) || mv_is_missing(step)) return 121;
        // Checking both ends covers the bounds, since the values filled in lie between them. Equal
        // ends pass the order test: 5/5 yields the single number 5.
        if (int32_t rc = bounds(b)) return rc;
        if (((flags_ & NUMLIST_ASCENDING) && b < a) || ((flags_ & NUMLIST_DESCENDING) && b > a)) return 124;

        if (cont) {
            // The step of a from the element before it, which must lead to b.
            if (n_ == 0 || mv_is_missing(out_[n_ - 1])) return 121;
            // In 1 3:9 the stored 1 and a = 3 give the step 2, so 3 5 7 9 are added. In 1 3:0 the
            // product (0 - 3) * 2 is negative: the step leads away from b and the result is 121.
            step = a - out_[n_ - 1];
            if (b == a || (b - a) * step < 0) return 121;
        }
        // A zero step would be a divisor below. From here on the sign of the step does not matter:
        // both fills use its absolute value and take the direction from the ends.
        if (step == 0) return 121;
        if (ints_ && step != std::floor(step)) return 126;
        return ints_ ? fill_exact(a, b, step) : fill(a, b, step);
    }

    // From c towards d by |s| without passing d.
    int32_t fill_exact(double c, double d, double s)
    {
        // Multiplying from c lets no error build up. For 1(3)11 the count is floor(10 / 3) = 3,
        // giving 1 4 7 10. An overlong range ends when put finds the array full.
        const double step = d >= c ? std::fabs(s) : -std::fabs(s);
        const double count = std::floor((d - c) / step);
        for (double k = 0; k <= count; ++k)
            if (int32_t rc = put(c + k * step)) return rc;
        return 0;
    }

    // Repeated addition drifts: each value is snapped to the integer it
    // stands for, or to d when the range divides evenly and the value is
    // within half a step of it, so that 0(.1)1 ends exactly at 1.
    int32_t fill(double c, double d, double s)
    {
        if (int32_t rc = put(c)) return rc;
        if (c == d) return 0;
        const bool up = d > c;
        const double step = std::fabs(s);
        // The length of the range in steps. 0(.1)1 gives 10, so the end is a grid point; 1(.5)2.25
        // gives 2.5, so it is not, and the list stops at 2.
        const double m = std::fabs((d - c) / s);
        const bool even = reldif(std::nearbyint(m), m) <= SNAP_TOLERANCE;
        double v = c;
        for (;;) {
            const double prev = v;
            v = up ? v + step : v - step;
            const double r = std::nearbyint(v);
            // Both distances are measured in steps from c. The tenth sum of .1 is
            // 0.9999999999999999, close enough to 1 to become exactly 1; without the snap the list
            // would end in that value.
            if (reldif((r - c) / s, (v - c) / s) < SNAP_TOLERANCE) v = r;
            else if (even && std::fabs(v - d) < step / 2) v = d;
            // Tested after the snap, so a sum that drifted just past d has already been pulled
            // back and the last value is not lost.
            if (up ? v > d : v < d) return 0;
            if (v == prev) return 121;  // the step is lost in the magnitude
            if (int32_t rc = put(v)) return rc;
            if (v == d) return 0;
        }
    }
};

int32_t read_list(tok_cursor* cur, const char* text, double* out, int min_count, int max_count, int flags,
                  double lo, double hi, const char* ends, bool ints)
{
    list_reader r(out, max_count, flags, lo, hi, ints);
    // A given text gets its own cursor, so cur is not touched and may be null, as in the numlist
    // command.
    if (!text) return r.read(cur, ends, min_count);
    tok_cursor local;
    tok_init(&local, text);
    return r.read(&local, ends, min_count);
}

// The conditions of range(): ">", ">=", "<", "<=", each followed by a
// number, at most one lower and one upper bound. 0 or 198.
int32_t range_conditions(const char* text, int* flags, double* lo, double* hi)
{
    tok_cursor cur;
    tok_init(&cur, text);
    bool have_lo = false, have_hi = false;
    for (;;) {
        // A copy, so the operator can still be read after its number has been taken. With >=0 <10
        // the result is NUMLIST_LO with 0 and NUMLIST_HI_EXCL with 10; empty text leaves the flags
        // alone.
        std::string op = tok_next(&cur, tok_delims_value);
        if (op.empty()) return 0;
        const bool lower = op == ">" || op == ">=";
        const bool upper = op == "<" || op == "<=";
        if (!lower && !upper) return err_rc(198);
        double v;
        if (syn_str_to_num(tok_next(&cur, tok_delims_value), &v, 0)) return err_rc(198);
        if (lower) {
            if (have_lo) return err_rc(198);
            have_lo = true;
            *lo = v;
            *flags |= op == ">" ? NUMLIST_LO_EXCL : NUMLIST_LO;
        } else {
            if (have_hi) return err_rc(198);
            have_hi = true;
            *hi = v;
            *flags |= op == "<" ? NUMLIST_HI_EXCL : NUMLIST_HI;
        }
    }
}

bool has_option(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) != 0;
}

}  // namespace

int32_t syn_numlist_reals(tok_cursor* cur, const char* text, double* out, int min_count, int max_count, int flags,
                          double lo, double hi, const char* ends)
{
    return read_list(cur, text, out, min_count, max_count, flags, lo, hi, ends, false);
}

int32_t syn_numlist_ints(tok_cursor* cur, const char* text, int32_t* out, int min_count, int max_count, int flags,
                         int32_t lo, int32_t hi, const char* ends)
{
    // Doubles hold 32-bit integers exactly, so nothing is lost on the way through them.
    std::vector<double> values(static_cast<size_t>(max_count > 0 ? max_count : 1));
    const int32_t k = read_list(cur, text, values.data(), min_count, max_count, flags & ~NUMLIST_MISSING, lo, hi, ends,
                                true);
    for (int32_t i = 0; i < k; ++i) out[i] = static_cast<int32_t>(values[static_cast<size_t>(i)]);
    return k;
}

int32_t syn_numlist_cursor(tok_cursor* cur, double* out, int min_count, int max_count, int flags, char terminator,
                           double lo, double hi)
{
    const char ends[2] = {terminator, 0};
    return read_list(cur, nullptr, out, min_count, max_count, flags, lo, hi, ends, false);
}

int32_t syn_numlist_text(const double* values, int n, char* dst, size_t size)
{
    if (size == 0) return 121;
    // The setting is zero while the numbers are formatted and is restored below; a failure
    // therefore leaves the loop by break and does not return from inside it.
    const uint8_t saved_comma = set_dp_comma;
    set_dp_comma = 0;
    size_t len = 0;
    int32_t rc = 0;
    for (int i = 0; i < n && rc == 0; ++i) {
        const char* s = fmt_num("%15.0g", values[i]);
        while (*s == ' ') ++s;
        const size_t k = strlen(s);
        const size_t need = k + (i > 0 ? 1 : 0);
        // The comparison keeps a byte for the terminator: the text 1 2 fits in size 4, but with
        // size 3 the second number meets 1 + 2 >= 3.
        if (len + need >= size) {
            rc = 121;
            break;
        }
        if (i > 0) dst[len++] = ' ';
        memcpy(dst + len, s, k);
        len += k;
    }
    set_dp_comma = saved_comma;
    dst[rc ? 0 : len] = 0;
    return rc;
}

int32_t syn_numlist_to_macro(tok_cursor* cur, const char* text, const char* macro, int min_count, int max_count,
                             int flags, double lo, double hi)
{
    std::vector<double> values(static_cast<size_t>(max_count > 0 ? max_count : 1));
    const int32_t k = syn_numlist_reals(cur, text, values.data(), min_count, max_count, flags, lo, hi, nullptr);
    if (k < 0) return -k;
    // The text with its terminator must leave room in a macro of macrolen bytes.
    std::string form(static_cast<size_t>(macrolen > 1 ? macrolen - 1 : 1), '\0');
    if (int32_t rc = syn_numlist_text(values.data(), k, form.data(), form.size())) return rc;
    if (macro) return mac_set(macro, form.c_str());
    return res_r_post_macro("numlist", form.c_str(), RES_ORDINARY);
}

const char* syn_next_word(const char* text, char* word, size_t size)
{
    const char* p = text;
    while (*p == ' ' || *p == ':' || *p == ';') ++p;
    if (!*p) {
        if (size) word[0] = 0;
        return nullptr;
    }
    const char* start = p;
    while (*p && *p != ' ' && *p != ':' && *p != ';') ++p;
    if (size) {
        size_t n = static_cast<size_t>(p - start);
        // The word is cut, yet the returned position is after the whole of it, so the next call
        // does not take the remainder for a word.
        if (n >= size) n = size - 1;
        memcpy(word, start, n);
        word[n] = 0;
    }
    return p;
}

int32_t cmd_numlist(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;

    // The list: a quoted string, or else one token.
    std::string list;
    const char* p = tok_skip_blanks(&cur);
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
        const char *from, *to, *after;
        if (tok_quoted_span(&cur, p, &from, &to, &after)) return err_rc(198);
        if (to - from >= cmd_line_max - 1) return err_rc(198);
        list.assign(from, to);
        tok_init(&cur, after);
    } else {
        list = tok_next(&cur, tok_delims_std);
    }

    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&cur, &b, line_spec)) return rc;

    int flags = 0;
    if (has_option(&b, "ascending", 3)) flags |= NUMLIST_ASCENDING;
    // When both are given, ascending wins. The lookup stands first in the test so that descending
    // is still marked used and not refused as a leftover.
    if (has_option(&b, "descending", 4) && !(flags & NUMLIST_ASCENDING)) flags |= NUMLIST_DESCENDING;
    if (has_option(&b, "integer", 3)) flags |= NUMLIST_INTEGER;
    if (has_option(&b, "sort", 4)) flags |= NUMLIST_SORT;
    if (has_option(&b, "missingokay", 4)) flags |= NUMLIST_MISSING;
    const int32_t min_count = syn_opt_int(&b, "min", 3, 1);
    const int32_t max_count = syn_opt_int(&b, "max", 3, NUMLIST_MAX_COUNT);
    char range[81];
    syn_opt_string(&b, "range", 1, range, sizeof range);
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (int32_t rc = syn_check_range("min", min_count, 0, NUMLIST_MAX_COUNT)) return rc;
    // The lower limit here is min_count, so min(5) max(3) is refused with the limits 5 and 2500.
    if (int32_t rc = syn_check_range("max", max_count, min_count, NUMLIST_MAX_COUNT)) return rc;

    double lo = MV_SYS, hi = MV_SYS;
    if (int32_t rc = range_conditions(range, &flags, &lo, &hi)) return rc;

    // Cleared only once the line is accepted; a list that then fails to read leaves no r(numlist).
    res_r_clear();
    const int32_t rc = syn_numlist_to_macro(nullptr, list.c_str(), nullptr, min_count, max_count, flags, lo, hi);
    return rc ? err_rc(rc) : 0;
}
