/*
 * Turns numbers into display text under format texts such as %9.0g, %12.2fc or %21x, and parses,
 * simplifies and merges those texts. syn_fmt_parse checks a text strictly, while render re-reads
 * it quickly and trusts it, so a format has to pass the parser before it is used. render tries the
 * bit-pattern formats, then missing values, then dates, and sends other values through a 19-digit
 * decimal record that drives the layout choice. Results land in the shared out_fmtbuf_text, which
 * the next formatting call overwrites, or reach the caller's buffer by way of g_scratch. Dates and
 * value labels come in through hooks.
 */
#include "core/fmt.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/utf8.h"

int fmt_date_parse(const char* text, fmt_date_spec* out)
{
    // With no date layer installed each date format counts as invalid, and syn_fmt_parse passes
    // that verdict on to its callers.
    if (!fmt_date_hooks.parse) return 1;
    return fmt_date_hooks.parse(text, out);
}

namespace {

constexpr int CAP_WIDTH = 26;  // widths above this render as 26 plus extra blanks
constexpr int NDIGITS = 19;    // significant digits of the digit record

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The grouping character, not the decimal one: when the comma is the decimal point, groups are
// separated by periods.
inline char separator() { return set_dp_comma ? '.' : ','; }

// ---- The digit record ------------------------------------------------------
// A nonzero finite value as its 19 significant decimal digits (correctly
// rounded, ties to even, exactly as "%25.18e" prints it), its sign and p,
// the number of integer digits (decimal exponent + 1).
struct digit_rec {
    bool neg;
    // The value reads as 0.ddd... times 10^p: 1234.5 has p = 4, 0.05 has digits 5000... and p =
    // -1. Zero is stored with p = 1, so it lays out as a single integer digit.
    int p;
    int n;  // digits in d
    char d[32];
};

// The last entry, 10^19, still fits in 64 unsigned bits; 10^20 would not.
constexpr uint64_t k_pow10[20] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL,
                                  10000000000000000000ULL};

constexpr uint64_t pow5(int k)
{
    uint64_t v = 1;
    for (int i = 0; i < k; ++i) v *= 5;
    return v;
}
constexpr int MAX_POW5 = 27;  // 5^27 < 2^63, so m * 5^k stays below 2^117
struct pow5_table {
    uint64_t v[MAX_POW5 + 1];
    constexpr pow5_table() : v()
    {
        for (int k = 0; k <= MAX_POW5; ++k) v[k] = pow5(k);
    }
};
constexpr pow5_table k_pow5;

// The two characters at offset 2 * r spell r with a leading zero, so one division yields two
// digits.
constexpr char k_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// v < 10^9 as 9 digits.
inline void put9(char* out, uint32_t v)
{
    out[0] = static_cast<char>('0' + v / 100000000);
    v %= 100000000;
    // Pairs are filled from the right, at offsets 7, 5, 3 and 1; offset 0 already holds the
    // leading digit.
    for (int i = 7; i >= 1; i -= 2) {
        uint32_t r = v % 100;
        v /= 100;
        out[i] = k_pairs[2 * r];
        out[i + 1] = k_pairs[2 * r + 1];
    }
}

// q in [10^18, 10^19) as 19 digits: the first, then two independent runs
// of nine in 32-bit arithmetic.
void put19(char* out, uint64_t q)
{
    out[0] = static_cast<char>('0' + q / k_pow10[18]);
    q %= k_pow10[18];
    put9(out + 1, static_cast<uint32_t>(q / k_pow10[9]));
    put9(out + 10, static_cast<uint32_t>(q % k_pow10[9]));
    out[NDIGITS] = 0;
}

// The exact digits for values whose decimal exponent lies in -9..18, by
// integer arithmetic on the binary mantissa: a * 10^k = m * 5^k * 2^(e+k).
bool digits_fast(double a, digit_rec& r)
{
    // a must be positive: the sign bit is then 0, and the shift below leaves the biased exponent
    // alone.
    uint64_t bits = std::bit_cast<uint64_t>(a);
    int be = static_cast<int>(bits >> 52);
    if (be == 0) return false;  // subnormal
    uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, so a = m * 2^e with m an integer.
    int e = be - 1075;
    int e2 = be - 1023;                 // floor(log2 a)
    // 78913 / 2^18 approximates log10 2. For a = 10, e2 is 3 and E comes out as 0, one too low;
    // the second pass of the loop tries E = 1.
    int E = (e2 * 78913) >> 18;         // floor(e2 * log10 2): the exponent or one below it
    for (int attempt = 0; attempt < 2; ++attempt, ++E) {
        // Scaling by 10^k should leave exactly 19 integer digits. Outside 0..27 the power of five
        // is not in the table, and the caller falls back to to_chars.
        int k = 18 - E;
        if (k < 0 || k > MAX_POW5) return false;
        unsigned __int128 N = static_cast<unsigned __int128>(m) * k_pow5.v[k];
        int sh = e + k;
        unsigned __int128 q;
        if (sh >= 0) {
            q = N << sh;
        } else {
            int s = -sh;
            q = N >> s;
            // N is exact, so the remainder decides the rounding without error: above half goes up,
            // and an exact half goes to the even neighbour.
            unsigned __int128 rem = N - (q << s);
            unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
            if (rem > half || (rem == half && (q & 1))) ++q;
        }
        // For a = 10 the first pass gives q = 10^19, which has 20 digits. The retry scales the
        // original mantissa again instead of dividing q, so the value is rounded once.
        if (q >= k_pow10[19]) continue;  // exponent one higher (or rounded up to it)
        if (q < k_pow10[18]) return false;
        put19(r.d, static_cast<uint64_t>(q));
        r.n = NDIGITS;
        r.p = E + 1;
        return true;
    }
    return false;
}

void make_digits(double x, digit_rec& r)
{
    r.neg = x < 0;
    double a = std::fabs(x);
    if (a == 0) {
        // Zero has no leading nonzero digit for the scaling to find, so its record is written by
        // hand.
        memset(r.d, '0', NDIGITS);
        r.d[NDIGITS] = 0;
        r.n = NDIGITS;
        r.p = 1;
        return;
    }
    // Both routes give the same kind of record; the slower one covers very large, very small and
    // subnormal values.
    if (digits_fast(a, r)) return;
    char b[48];
    // to_chars writes no terminator, hence the store after it, which the scan below and atoi
    // depend on. The longest result, with a three-digit exponent, is 25 characters.
    auto res = std::to_chars(b, b + sizeof b, a, std::chars_format::scientific, NDIGITS - 1);
    *res.ptr = 0;
    // d.dddddddddddddddddde[+-]XX
    int n = 0;
    const char* s = b;
    for (; *s && *s != 'e'; ++s)
        if (is_digit(*s)) r.d[n++] = *s;
    r.d[n] = 0;
    r.n = n;
    int ex = 0;
    if (*s == 'e') ex = atoi(s + 1);
    r.p = ex + 1;
}

// Rounds to n significant digits, half up on the digit string; a carry out
// of the first digit gives "1" followed by zeros and raises p.
void round_digits(digit_rec& r, int n)
{
    if (n < 1) n = 1;
    // A record that is already short enough stays as it is; digit_at supplies the missing zeros
    // later.
    if (r.n <= n) return;
    // Just the first dropped digit is looked at. Rounding 9.996 to 3 digits drops the 6, turns 999
    // into 000, then stores 1 in front: digits 100 with p raised from 1 to 2, which is 10.0.
    bool up = r.d[n] >= '5';
    r.d[n] = 0;
    r.n = n;
    if (!up) return;
    int i = n - 1;
    while (i >= 0 && r.d[i] == '9') r.d[i--] = '0';
    if (i >= 0) {
        ++r.d[i];
    } else {
        r.d[0] = '1';
        ++r.p;
    }
}

inline char digit_at(const digit_rec& r, int i) { return i < r.n ? r.d[i] : '0'; }

// ---- Buffer helpers --------------------------------------------------------

// Right: blanks, "-" or a blank, the text (total characters in all when it
// fits). Left: "-" when negative, the text, blanks to total.
char* put_signed(char* out, bool neg, const char* t, int tn, int total, int just)
{
    char* o = out;
    if (just == -1) {
        if (neg) *o++ = '-';
        memcpy(o, t, static_cast<size_t>(tn));
        o += tn;
        int pad = total - static_cast<int>(o - out);
        if (pad > 0) {
            memset(o, ' ', static_cast<size_t>(pad));
            o += pad;
        }
    } else {
        // One column is set aside for the sign even when the number is positive: "1.5" in 9
        // columns gets 5 blanks, the sign blank and the 3 characters. Text that is too long is
        // written whole with its sign column, so the result can exceed total.
        int pad = total - 1 - tn;
        if (pad > 0) {
            memset(o, ' ', static_cast<size_t>(pad));
            o += pad;
        }
        *o++ = neg ? '-' : ' ';
        memcpy(o, t, static_cast<size_t>(tn));
        o += tn;
    }
    *o = 0;
    return out;
}

// Blanks to width: appended for left justification, prepended otherwise.
void pad_to(char* buf, int just, int width)
{
    int n = static_cast<int>(strlen(buf));
    // Longer text is kept uncut. buf must have room for width + 1 bytes.
    if (n >= width) return;
    int pad = width - n;
    if (just == -1) {
        memset(buf + n, ' ', static_cast<size_t>(pad));
    } else {
        // The text moves right within the same buffer, so the ranges can overlap; the terminator
        // is written afterwards at width.
        memmove(buf + pad, buf, static_cast<size_t>(n));
        memset(buf, ' ', static_cast<size_t>(pad));
    }
    buf[width] = 0;
}

// Removes leading and trailing blanks in place.
void trim_blanks(char* buf)
{
    char* p = buf;
    while (*p == ' ') ++p;
    size_t n = strlen(p);
    while (n > 0 && p[n - 1] == ' ') --n;
    memmove(buf, p, n);
    buf[n] = 0;
}

// Places "," between groups of three integer digits of the number in buf
// (leading blanks, an optional sign, digits, the rest). The commas take the
// place of leading blanks; for left justification blanks are appended to
// keep the length. When the result is longer than width, buf is unchanged.
void insert_commas(char* buf, int width, int just)
{
    int len = static_cast<int>(strlen(buf));
    int nb = 0;
    while (buf[nb] == ' ') ++nb;
    int i = nb;
    bool sign = buf[i] == '-' || buf[i] == '+';
    if (sign) ++i;
    int nd = 0;
    while (is_digit(buf[i + nd])) ++nd;
    if (nd < 4) return;
    int nc = (nd - 1) / 3;
    char tmp[OUT_FMTBUF_SIZE];
    int o = 0;
    // Each comma uses up one leading blank while there are any. "  1234567" has 2 blanks and needs
    // 2 commas, giving "1,234,567" at the same length of 9.
    int keep = nb - nc > 0 ? nb - nc : 0;
    memset(tmp, ' ', static_cast<size_t>(keep));
    o = keep;
    if (sign) tmp[o++] = buf[nb];
    for (int k = 0; k < nd; ++k) {
        // A comma goes before a digit when the count of digits still to come is a multiple of
        // three; k > 0 prevents one in front of the number.
        if (k > 0 && (nd - k) % 3 == 0) tmp[o++] = ',';
        tmp[o++] = buf[i + k];
    }
    int rest = len - (i + nd);
    if (o + rest >= OUT_FMTBUF_SIZE) return;
    memcpy(tmp + o, buf + i + nd, static_cast<size_t>(rest));
    o += rest;
    if (just == -1)
        while (o < len && o < OUT_FMTBUF_SIZE - 1) tmp[o++] = ' ';
    tmp[o] = 0;
    // tmp is built in full before this test, so a result that does not fit leaves buf exactly as
    // it was.
    if (o > width) return;
    memcpy(buf, tmp, static_cast<size_t>(o) + 1);
}

// ---- The rendering record ----------------------------------------------------
// A fast re-parse that does not validate (formats are validated when set).
struct render_rec {
    int just;     // 1 right, -1 left, 0 centred
    int w;        // width capped at 26
    int extra;    // width beyond 26
    int d;        // decimals
    char letter;
    bool comma;
    bool swap;    // exchange "." and "," in the result
    bool zero;    // zero padding
};

void reparse(const char* text, render_rec& r)
{
    const char* s = text;
    if (*s == '%') ++s;
    r.just = 1;
    if (*s == '-') {
        r.just = -1;
        ++s;
    } else if (*s == '~') {
        r.just = 0;
        ++s;
    }
    // The zero is just noted here and is then read again as part of the width, which it does not
    // change.
    r.zero = *s == '0';
    int w = 0;
    while (is_digit(*s)) {
        // The bound stops the accumulation before a long run of digits could overflow; the clamp
        // after the loop sets the real limit.
        if (w < 100000) w = w * 10 + (*s - '0');
        ++s;
    }
    if (w > FMT_WIDTH_MAX) w = FMT_WIDTH_MAX;
    bool dcomma = false;
    int d = 0;
    r.comma = false;
    if (*s == '.' || *s == ',') {
        dcomma = *s == ',';
        ++s;
        while (is_digit(*s)) {
            if (d < 100000) d = d * 10 + (*s - '0');
            ++s;
        }
        r.letter = *s;
        if (*s) ++s;
        r.comma = *s == 'c';
    } else {
        r.letter = *s;
    }
    // %30.0g gives w = 26 and extra = 4: the digits are chosen for 26 columns and the other 4 are
    // blanks.
    r.extra = w > CAP_WIDTH ? w - CAP_WIDTH : 0;
    r.w = w > CAP_WIDTH ? CAP_WIDTH : w;
    r.d = d > r.w ? 0 : d;
    // A comma in the format or the global setting asks for the exchange. Having both still means
    // one exchange, not two that cancel.
    r.swap = dcomma || set_dp_comma;
}

// ---- Positional and exponential forms -------------------------------------

// Positional notation with as many significant digits as fit in w; false
// when the number does not fit.
bool fixed_g(char* out, const digit_rec& dg, int w, int extra, int just, bool comma)
{
    int p = dg.p;
    // L is the number of significant digits that fit. Two columns go to the sign and the point,
    // and for p < 0 the zeros after the point cost -p more: in width 9, 1234.5 leaves 7 digits and
    // 0.05 leaves 6.
    int L = w - 2 + std::min(p, 0);
    // Room for the separators is taken from the digits before rounding, so adding them later
    // cannot overflow the field.
    if (comma && p >= 4) L -= (p - 1) / 3;
    if (L <= 0) return false;
    // Refuses when too few digits would survive or the integer part alone needs more than L. In
    // width 9 at least 3 digits are required, so 0.0000012 (p = -5, L = 2) is left to the
    // exponential form.
    if (L < std::max(w - 6, 2) || p > L) return false;
    digit_rec r = dg;
    round_digits(r, L);
    // Rounding can add an integer digit: 9999999.6 in width 9 has p = 7 and L = 7, rounds to
    // 10000000 with p = 8, and no longer fits.
    if (r.p > L) return false;

    char t[96];
    int n = 0;
    int nint = r.p > 0 ? r.p : 0;
    bool commas = comma && nint >= 4 && nint + (nint - 1) / 3 <= w - 1;
    for (int k = 0; k < nint; ++k) {
        if (commas && k > 0 && (nint - k) % 3 == 0) t[n++] = ',';
        t[n++] = digit_at(r, k);
    }
    int last = r.n;  // fraction digits run to the last nonzero digit
    while (last > nint && r.d[last - 1] == '0') --last;
    if (last > nint) {
        t[n++] = '.';
        // For p < 0 the zeros between the point and the first digit are not in the record and are
        // added here. No zero is put before the point: 0.05 shows as ".05".
        for (int k = r.p; k < 0; ++k) t[n++] = '0';
        for (int k = nint; k < last; ++k) t[n++] = r.d[k];
    }
    if (n == 0) t[n++] = '0';
    if (n + 1 > w) return false;
    put_signed(out, dg.neg, t, n, w + extra, just);
    return true;
}

// d.ddde+XX with as many decimals as the width allows (or d when fewer).
void exp_form(char* out, const digit_rec& dg, int w, int d, int extra, int just)
{
    // Below 8 columns there is no room for a sign, one digit, the point, one decimal and a
    // two-digit exponent, so narrower formats are widened.
    int W = std::max(w, 8);
    int t = (dg.p - 1 >= 100 || dg.p - 1 <= -100) ? 1 : 0;
    // Seven columns are fixed: sign, first digit, point, "e", exponent sign and two exponent
    // digits; t adds the third exponent digit. Width 9 leaves 2 decimals, as in "1.23e+07". d = 0
    // means as many as fit.
    int n = (d > 0 && d < W - 7 - t) ? d : W - 7 - t;
    digit_rec r = dg;
    round_digits(r, n + 1);
    char b[64];
    int k = 0;
    b[k++] = r.d[0];
    b[k++] = '.';
    for (int i = 1; i <= n; ++i) b[k++] = digit_at(r, i);
    b[k++] = 'e';
    // The exponent is taken from the rounded record, since a carry may have raised p.
    int ex = r.p - 1;
    b[k++] = ex < 0 ? '-' : '+';
    if (ex < 0) ex = -ex;
    if (ex >= 100) b[k++] = static_cast<char>('0' + ex / 100);
    b[k++] = static_cast<char>('0' + ex / 10 % 10);
    b[k++] = static_cast<char>('0' + ex % 10);
    if (just == -1)
        put_signed(out, dg.neg, b, k, w, -1);
    else
        put_signed(out, dg.neg, b, k, W + extra, just);
}

// %w.dg with d > 0: d significant digits, positional when they fit.
void general_form(char* out, const digit_rec& dg, const render_rec& rr)
{
    int w = rr.w;
    // m is the most digits that fit beside the sign and the point. d is then held between 2 and m.
    int l = std::max(std::min(w, CAP_WIDTH), 4);
    int m = l - 2;
    int d = std::min(rr.d, m);
    if (d < 2) d = 2;
    int p = dg.p;

    auto exponential = [&] {
        int t = (p - 1 >= 100 || p - 1 <= -100) ? 1 : 0;
        int a;
        // d significant digits take d + 6 columns in exponential form, or d + 7 with a three-digit
        // exponent. When that is more than the field, the field width is used and decimals are
        // lost.
        if (!t && l - 6 >= d) a = d + 6;
        else if (t && l - 7 >= d) a = d + 7;
        else a = l;
        exp_form(out, dg, a, 0, 0, rr.just);
        pad_to(out, rr.just, w);
    };
    auto fixed_at = [&](int a) {
        if (!fixed_g(out, dg, a, 0, rr.just, false)) {
            exp_form(out, dg, a, 0, 0, rr.just);
        } else if (rr.comma && static_cast<int>(strlen(out)) < w) {
            // The number was laid out without separators, so the blanks go first and commas are
            // added if the result still fits in w. The padding below restores the width.
            trim_blanks(out);
            insert_commas(out, w, rr.just);
        }
        pad_to(out, rr.just, w);
    };

    if (p <= 0) {
        // G is the width that shows d digits positionally: sign, point, -p zeros, d digits. For
        // 0.00012345 with d = 3, p is -3 and G is 8, which gives ".000123".
        int G = d - p + 2;
        // When the exponential form can show all d digits, it wins for p < -4 or when G is too
        // wide. When it cannot, the positional form is preferred longer, down to p = -6, even if
        // it loses digits.
        if (l - 6 >= d) {
            if (p < -4 || l < G) exponential();
            else fixed_at(G);
        } else if (l >= G) {
            fixed_at(G);
        } else if (p < -6) {
            exponential();
        } else {
            fixed_at(l);
        }
    } else if (p > m) {
        exponential();
    } else {
        int a = std::min(l, d + 2);
        // The integer part is not rounded away: %9.2g of 12345 starts with a = 4, is raised to 7,
        // and shows all five digits.
        if (p + 2 > a) a = p + 2;
        fixed_at(a);
    }
}

// %w.df: the platform's fixed-point digits (to_chars rounds as printf
// does), widened to at most 8 characters when the integer part needs it.
void fixed_decimal(char* out, double x, const digit_rec& dg, const render_rec& rr)
{
    int W = rr.w;
    int d = rr.d;
    int neg = dg.neg ? 1 : 0;
    int point = d > 0 ? 1 : 0;
    // The integer digits do not fit. %5.2f of 1234.5 needs N = 7, so the field grows to 7 and
    // shows "1234.50"; 123456.7 needs 9 and turns to the exponential form.
    if (dg.p > 0 && dg.p > W - d - point - neg) {
        int N = dg.p + d + point + neg;
        if (N > 8) {
            exp_form(out, dg, rr.w, d, 0, rr.just);
            return;
        }
        W = N;
    }
    char t[400];
    int n = 0;
    if (neg) t[n++] = '-';
    auto res = std::to_chars(t + n, t + sizeof t - 1, std::fabs(x), std::chars_format::fixed, d);
    n = static_cast<int>(res.ptr - t);
    t[n] = 0;
    if (rr.comma) {
        char g[OUT_FMTBUF_SIZE];
        memcpy(g, t, static_cast<size_t>(n) + 1);
        // Commas are added if the grouped text fits in W; otherwise the plain digits stay. This
        // branch returns before the zero padding, so a format with commas is padded with blanks.
        insert_commas(g, W, 1);
        memcpy(out, g, strlen(g) + 1);
        if (rr.just == -1) pad_to(out, -1, W);
        else pad_to(out, 1, W);
        return;
    }
    // %08.2f of -3.14159 starts as "-3.14" and becomes "-0003.14": the sign moves in front of the
    // zeros. Left justification ignores the zero flag.
    if (rr.zero && rr.just != -1 && n < W) {
        // Zeros between the sign and the digits.
        int pad = W - n;
        char* o = out;
        if (neg) *o++ = '-';
        memset(o, '0', static_cast<size_t>(pad));
        o += pad;
        memcpy(o, t + neg, static_cast<size_t>(n - neg) + 1);
        return;
    }
    memcpy(out, t, static_cast<size_t>(n) + 1);
    pad_to(out, rr.just == -1 ? -1 : 1, W);
}

// ---- Binary formats ----------------------------------------------------------

constexpr char k_hex[] = "0123456789abcdef";

// %21x, %16H, %16L, %8H, %8L (optionally with "-"); false for anything else.
bool binary_form(char* out, const char* text, double x)
{
    const char* s = text + 1;
    if (*s == '-') ++s;
    // A cheap first test, since render calls this for each value and most formats begin with
    // another character.
    if (s[0] != '2' && s[0] != '1' && s[0] != '8') return false;
    if (strcmp(s, "21x") == 0) {
        uint64_t b = std::bit_cast<uint64_t>(x);
        int e = static_cast<int>((b >> 52) & 0x7FF);
        uint64_t man = b & ((1ULL << 52) - 1);
        char* o = out;
        *o++ = (b >> 63) ? '-' : '+';
        *o++ = e ? '1' : '0';
        *o++ = '.';
        for (int i = 12; i >= 0; --i) *o++ = k_hex[(man >> (4 * i)) & 0xF];
        *o++ = 'X';
        // The exponent is written as sign and magnitude in three hex digits: 1.0 gives
        // "+1.0000000000000X+000" and 0.5 ends in "X-001". A zero exponent field also gives the
        // leading "0" instead of "1".
        int v = e < 1023 ? 1023 - e : e - 1023;
        *o++ = e < 1023 ? '-' : '+';
        *o++ = k_hex[(v >> 8) & 0xF];
        *o++ = k_hex[(v >> 4) & 0xF];
        *o++ = k_hex[v & 0xF];
        *o = 0;
        return true;
    }
    bool big;
    int nbytes;
    if (strcmp(s, "16H") == 0) big = true, nbytes = 8;
    else if (strcmp(s, "16L") == 0) big = false, nbytes = 8;
    else if (strcmp(s, "8H") == 0) big = true, nbytes = 4;
    else if (strcmp(s, "8L") == 0) big = false, nbytes = 4;
    else return false;
    // The 4-byte forms convert to float first, so precision beyond float is lost. 1.0 is
    // "3f800000" under %8H and "0000803f" under %8L.
    uint64_t v = nbytes == 8 ? std::bit_cast<uint64_t>(x) : std::bit_cast<uint32_t>(static_cast<float>(x));
    char* o = out;
    for (int i = 0; i < nbytes; ++i) {
        int byte = big ? nbytes - 1 - i : i;  // H: most significant first; L: memory order
        unsigned c = static_cast<unsigned>((v >> (8 * byte)) & 0xFF);
        *o++ = k_hex[c >> 4];
        *o++ = k_hex[c & 0xF];
    }
    *o = 0;
    return true;
}

// ---- Missing values and padding by a string format -------------------------

// Writes text justified as "%Ns" would with N = width x justification.
void put_string_fmt(char* out, const char* text, const char* fmt_text, int mode)
{
    syn_fmt f;
    int N;
    if (syn_fmt_parse(fmt_text, FMT_ALLOW_ANY, &f)) {
        N = 9;
    } else {
        int w = static_cast<int>(f.width);
        // Mode 0 follows the format's own justification, a negative mode forces left and a
        // positive one right. A centred format has justify 0, so N is 0 and no blanks are added.
        N = mode == 0 ? w * f.justify : (mode < 0 ? -w : w);
    }
    int n = static_cast<int>(strlen(text));
    if (n > OUT_FMTBUF_SIZE - 1) n = OUT_FMTBUF_SIZE - 1;
    int width = N < 0 ? -N : N;
    if (width > OUT_FMTBUF_SIZE - 1) width = OUT_FMTBUF_SIZE - 1;
    // The copy in tmp lets text and out be the same buffer. Text longer than the width is not cut
    // to it.
    char tmp[OUT_FMTBUF_SIZE];
    memcpy(tmp, text, static_cast<size_t>(n));
    tmp[n] = 0;
    memcpy(out, tmp, static_cast<size_t>(n) + 1);
    pad_to(out, N < 0 ? -1 : 1, width);
}

// ".", ".a" .. ".z", with "_" for a value between the codes and ".z_" beyond.
void missing_text(char* t, double x)
{
    int n = 0;
    t[n++] = '.';
    // Catches not-a-number and the -infinity that render passes on; neither has a place among the
    // codes.
    if (std::isnan(x) || x < 0) {
        t[n] = 0;
        return;
    }
    uint64_t b = std::bit_cast<uint64_t>(x);
    // The codes lie 2^40 apart in the bit pattern, so k is the index: 0 is ".", 1 is ".a", 26 is
    // ".z". Nonzero low 40 bits mean a value between two codes.
    uint64_t k = (b - MV_BITS) >> 40;
    if (k >= 27) {
        t[n++] = 'z';
        t[n++] = '_';
    } else {
        if (k > 0) t[n++] = static_cast<char>('a' + k - 1);
        if (b & ((1ULL << 40) - 1)) t[n++] = '_';
    }
    t[n] = 0;
}

bool is_date_text(const char* text)
{
    // The parser accepts centred date formats too, so they render as dates.
    char c = (text[1] == '-' || text[1] == '~') ? text[2] : text[1];
    return c == 'd' || c == 't';
}

void swap_separators(char* s)
{
    for (; *s; ++s) {
        if (*s == ',') *s = '.';
        else if (*s == '.') *s = ',';
    }
}

char* render(char* out, const char* text, double x)
{
    if (!text || text[0] != '%') text = "%9.0g";
    if (x == 0) x = 0.0;  // negative zero shows as zero
    // This comes before the test for missing values, so the bit formats show the bits of a missing
    // value instead of its code.
    if (binary_form(out, text, x)) return out;
    // Written as a negated comparison because not-a-number fails x < MV_SYS as well; -infinity
    // would pass it and needs its own test.
    if (!(x < MV_SYS) || std::isinf(x)) {  // missing, not-a-number, -infinity
        char t[8];
        missing_text(t, x);
        put_string_fmt(out, t, text, 0);
        return out;
    }
    if (is_date_text(text)) {
        if (fmt_date_hooks.value) return fmt_date_hooks.value(out, text, x);
        // Without the date layer the raw number is shown. The fixed format is not a date, so the
        // recursion goes one level deep.
        return render(out, "%9.0g", x);
    }
    render_rec rr;
    reparse(text, rr);
    digit_rec dg;
    make_digits(x, dg);
    switch (rr.letter) {
    case 'g':
        if (rr.d == 0) {
            bool ok = fixed_g(out, dg, rr.w, rr.extra, rr.just, rr.comma);
            // If the commas do not fit, the number is tried again without them: %9.0gc of 1234567
            // shows "1234567" instead of an exponent.
            if (!ok && rr.comma) ok = fixed_g(out, dg, rr.w, rr.extra, rr.just, false);
            if (!ok) exp_form(out, dg, rr.w, 0, rr.extra, rr.just);
        } else {
            general_form(out, dg, rr);
        }
        break;
    case 'f':
        fixed_decimal(out, x, dg, rr);
        break;
    default:
        exp_form(out, dg, rr.w, rr.d, rr.extra, rr.just);
        break;
    }
    // The layouts above work with "." as the point and "," between groups; the exchange on the
    // finished text gives "1.234,5". Missing codes return earlier and keep their period.
    if (rr.swap) swap_separators(out);
    return out;
}

// Shared by the functions that write to a caller's buffer, so two of them must not run at the same
// time.
char g_scratch[OUT_FMTBUF_SIZE];

// Reads 1 to 4 digits; -1 when there are none or more than four.
int read_digits(const char*& s)
{
    int v = 0, n = 0;
    while (is_digit(*s)) {
        // The cursor moves past what was read, also on failure, so callers give up on -1 instead
        // of trying another reading.
        if (++n > 4) return -1;
        v = v * 10 + (*s++ - '0');
    }
    return n == 0 ? -1 : v;
}

// The grouped digits of v with the separator.
int group_ulong(char* out, unsigned long v, char sep)
{
    char digits[24];
    // A 64-bit value can have 20 digits and 6 separators, so out needs up to 27 bytes with the
    // terminator.
    int nd = snprintf(digits, sizeof digits, "%lu", v);
    int o = 0;
    for (int k = 0; k < nd; ++k) {
        if (k > 0 && (nd - k) % 3 == 0) out[o++] = sep;
        out[o++] = digits[k];
    }
    out[o] = 0;
    return o;
}

char* rjust_in(char* dst, const char* text, int width)
{
    int n = static_cast<int>(strlen(text));
    int pad = width > n ? width - n : 0;
    memset(dst, ' ', static_cast<size_t>(pad));
    // text must not overlap dst. Text wider than width is copied whole, so dst needs room for the
    // longer of the two plus the terminator.
    memcpy(dst + pad, text, static_cast<size_t>(n) + 1);
    return dst;
}

char* rjust_signed_commas(char* dst, int width, bool neg, unsigned long mag)
{
    if (width > 80) width = 80;
    char t[40];
    int n = 0;
    if (neg) t[n++] = '-';
    group_ulong(t + n, mag, separator());
    return rjust_in(dst, t, width);
}

}  // namespace

// ---- Format texts ---------------------------------------------------------------

int syn_fmt_parse(const char* text, int allowed, syn_fmt* rec)
{
    syn_fmt tmp;
    // rec may be null when the caller just wants the verdict. Otherwise it is reset at once and
    // may be partly filled on failure, so its fields count only after a return of 0.
    syn_fmt& r = rec ? *rec : tmp;
    r = syn_fmt{};
    r.comma = ' ';
    // Values above 10 mean the same as the value less 10.
    if (allowed > 10) allowed -= 10;
    if (!text || text[0] != '%' || strnlen(text, FMT_TEXT_MAX + 1) > FMT_TEXT_MAX) return 1;
    const char* s = text + 1;
    char c = (*s == '-' || *s == '~') ? s[1] : s[0];
    if (c == 'd' || c == 't') {
        if (allowed == FMT_ALLOW_STRING) return 1;
        fmt_date_spec ds;
        if (fmt_date_parse(text, &ds)) return 1;
        r.date_details = ds.details;
        // A date parser that reports justify 0 is taken as right-justified. All date formats get
        // the letter 't', including those that begin with %d.
        r.justify = ds.justify ? ds.justify : 1;
        r.width = static_cast<uint32_t>(ds.width);
        r.letter = 't';
        r.date_unit = ds.unit;
        r.base = 'g';
        r.decimals = 0;
        return 0;
    }
    r.justify = 1;
    if (*s == '-') {
        r.justify = -1;
        ++s;
    } else if (*s == '~') {
        // Centring is refused for numeric use here, and the checks further down refuse it for
        // number formats in the other modes, which leaves strings and whatever the date parser
        // accepts.
        if (allowed == FMT_ALLOW_NUMERIC) return 1;
        r.justify = 0;
        ++s;
    }
    int w = read_digits(s);
    if (w < 1 || w > FMT_WIDTH_MAX) return 1;
    r.width = static_cast<uint32_t>(w);
    if (*s == 's') {
        if (s[1] || allowed == FMT_ALLOW_NUMERIC) return 1;
        r.base = 's';
        r.letter = 's';
        return 0;
    }
    if (*s == '.' || *s == ',') {
        if (allowed == FMT_ALLOW_STRING || r.justify == 0) return 1;
        r.dcomma = *s == ',';
        ++s;
        int d = read_digits(s);
        // Decimals must be fewer than the width: %9.8g passes and %9.9g does not.
        if (d < 0 || d >= w) return 1;
        r.decimals = static_cast<uint32_t>(d);
        char letter = *s;
        if (letter != 'e' && letter != 'f' && letter != 'g') return 1;
        ++s;
        if (*s == 'c' && letter != 'e') {
            r.comma = 'c';
            ++s;
        }
        if (*s) return 1;
        r.letter = letter;
        // The e formats count as base 'g'; the letter field keeps the difference.
        r.base = letter == 'f' ? 'f' : 'g';
        return 0;
    }
    // The bit formats exist in fixed widths: 8 or 16 for H and L, 21 for x. Any other width is
    // invalid.
    bool hl = (*s == 'H' || *s == 'L') && (w == 8 || w == 16);
    bool hx = *s == 'x' && w == 21;
    if ((hl || hx) && !s[1]) {
        if (allowed == FMT_ALLOW_STRING || r.justify == 0) return 1;
        r.letter = *s;
        r.base = 'g';
        return 0;
    }
    return 1;
}

int syn_fmt_width(const char* text)
{
    syn_fmt f;
    if (syn_fmt_parse(text, FMT_ALLOW_ANY, &f)) return -1;
    return static_cast<int>(f.width);
}

int fmt_width(const char* text)
{
    int w = syn_fmt_width(text);
    return w < 0 ? 9 : w;
}

char* fmt_blank_field(const char* text)
{
    int w = fmt_width(text);
    if (w > OUT_FMTBUF_SIZE - 1) w = OUT_FMTBUF_SIZE - 1;
    // Overwrites the shared buffer, so text waiting there is lost.
    memset(out_fmtbuf_text, ' ', static_cast<size_t>(w));
    out_fmtbuf_text[w] = 0;
    return out_fmtbuf_text;
}

int syn_fmt_kind(const char* text)
{
    if (!text || text[0] != '%') return FMT_KIND_OTHER;
    const char* s = text + 1;
    if (*s == '-') ++s;
    // Date kinds are decided from the letters alone, without checking the rest of the text; the
    // other formats go through the parser.
    if (*s == 't') {
        switch (s[1]) {
        case 'C': return FMT_KIND_TC_LEAP;
        case 'c': return FMT_KIND_TC;
        case 'd': return FMT_KIND_TD;
        case 'w': return FMT_KIND_TW;
        case 'm': return FMT_KIND_TM;
        case 'q': return FMT_KIND_TQ;
        case 'h': return FMT_KIND_TH;
        case 'y': return FMT_KIND_TY;
        case 'b': return FMT_KIND_TB;
        default: return FMT_KIND_OTHER;
        }
    }
    if (*s == 'd') return FMT_KIND_TD;
    syn_fmt f;
    if (syn_fmt_parse(text, FMT_ALLOW_ANY, &f)) return FMT_KIND_OTHER;
    switch (f.letter) {
    case 's': return FMT_KIND_STRING;
    case 'f': return FMT_KIND_FIXED;
    case 'g': return FMT_KIND_GENERAL;
    case 'e': return FMT_KIND_EXP;
    default: return FMT_KIND_OTHER;
    }
}

bool syn_fmt_is_datetime(const char* text)
{
    int k = syn_fmt_kind(text);
    // Relies on the date kinds being one unbroken run of constants from FMT_KIND_TC_LEAP to
    // FMT_KIND_TB; a new kind has to go inside it.
    return k >= FMT_KIND_TC_LEAP && k <= FMT_KIND_TB;
}

char* syn_fmt_canon(char* dst, const char* src)
{
    syn_fmt f;
    if (syn_fmt_parse(src, FMT_ALLOW_ANY, &f)) {
        strcpy(dst, "%9.0g");
        return dst;
    }
    bool numeric = f.letter == 'e' || f.letter == 'f' || f.letter == 'g';
    if (numeric && (f.justify == -1 || f.comma == 'c')) {
        // Rebuilding from the parsed fields drops the "-", the "c" and a decimal comma together:
        // "%-9.2fc" becomes "%9.2f". dst may be src, because src is no longer read.
        snprintf(dst, FMT_TEXT_MAX + 1, "%%%u.%u%c", f.width, f.decimals, f.letter);
        return dst;
    }
    if ((f.letter == 's' || f.letter == 't') && (src[1] == '-' || src[1] == '~')) {
        dst[0] = '%';
        // Skips the justification mark after the "%". memmove is needed because dst and src can be
        // the same buffer.
        memmove(dst + 1, src + 2, strlen(src + 2) + 1);
        return dst;
    }
    if (dst != src) memmove(dst, src, strlen(src) + 1);
    if (numeric && f.dcomma) {
        char* c = strchr(dst, ',');
        if (c) {
            *c = '.';
            // The period is kept only if the changed text still parses; otherwise the comma is put
            // back.
            if (syn_fmt_parse(dst, FMT_ALLOW_ANY, nullptr)) *c = ',';
        }
    }
    return dst;
}

char* fmt_missing_fmt(const char* text, char* dst, int mode)
{
    syn_fmt f;
    if (syn_fmt_parse(text, FMT_ALLOW_ANY, &f)) {
        strcpy(dst, "%9s");
        return dst;
    }
    int w = static_cast<int>(f.width);
    int N = mode == 0 ? w * f.justify : (mode < 0 ? -w : w);
    // The sign of N carries the justification: "%-9.2f" gives "%-9s". dst needs 8 bytes.
    snprintf(dst, 8, "%%%ds", N);
    return dst;
}

void fmt_widen(char* text, int n)
{
    if (n > FMT_WIDTH_MAX) n = FMT_WIDTH_MAX;
    syn_fmt f;
    if (syn_fmt_parse(text, FMT_ALLOW_ANY, &f)) return;
    if (f.letter != 'e' && f.letter != 'f' && f.letter != 'g') return;
    if (static_cast<int>(f.width) >= n) return;
    // Rebuilt from the fields, so the decimals and commas stay but left justification and zero
    // padding are lost: "%-9.2fc" widened to 12 is "%12.2fc".
    snprintf(text, FMT_TEXT_MAX + 1, "%%%d%c%u%c%s", n, f.dcomma ? ',' : '.', f.decimals, f.letter,
             f.comma == 'c' ? "c" : "");
}

char* fmt_merge(const char* target, const char* source, char* dst)
{
    // dst may be target itself. It must not be source, which is read after this copy.
    if (dst != target) {
        size_t n = strnlen(target, FMT_TEXT_MAX);
        memmove(dst, target, n);
        dst[n] = 0;
    }
    syn_fmt t, s;
    if (syn_fmt_parse(dst, FMT_ALLOW_ANY, &t) || syn_fmt_parse(source, FMT_ALLOW_ANY, &s)) return dst;
    // Keeps the target's width and takes the source's decimals and letter: "%12.0g" with "%9.2f"
    // gives "%12.2f". If the decimals would not be below the width, the target stays. A date
    // source replaces the target whole, and other kinds change nothing.
    if ((s.letter == 'f' || s.letter == 'g') && s.decimals < t.width) {
        snprintf(dst, FMT_TEXT_MAX + 1, "%%%u%c%u%c%s", t.width, s.dcomma ? ',' : '.', s.decimals, s.letter,
                 s.comma == 'c' ? "c" : "");
    } else if (s.letter == 't') {
        size_t n = strnlen(source, FMT_TEXT_MAX);
        memmove(dst, source, n);
        dst[n] = 0;
    }
    return dst;
}

char* fmt_merge_t(const char* target, const char* source, char* dst)
{
    syn_fmt t, s;
    // Both are parsed before the merge because dst may be the target's buffer, and the target's
    // original width is needed afterwards.
    bool ok = !syn_fmt_parse(target, FMT_ALLOW_ANY, &t) && !syn_fmt_parse(source, FMT_ALLOW_ANY, &s);
    fmt_merge(target, source, dst);
    if (ok && s.letter == 't' && s.width > t.width && fmt_date_hooks.narrow)
        fmt_date_hooks.narrow(dst, s.date_unit, static_cast<int>(t.width));
    return dst;
}

// ---- Rendering ------------------------------------------------------------------

char* fmt_num(const char* text, double x) { return render(out_fmtbuf_text, text, x); }

char* fmt_num_vlab(const char* text, const char* set, double x)
{
    if (set && fmt_vlab_hooks.label_of_name) {
        int w = syn_fmt_width(text);
        // An invalid format sets no limit of its own, so the label may use the largest width.
        if (w <= 0 || w > FMT_WIDTH_MAX) w = FMT_WIDTH_MAX;
        char label[FMT_WIDTH_MAX + 1];
        if (fmt_vlab_hooks.label_of_name(set, label, w, sizeof label, x)) {
            label[sizeof label - 1] = 0;
            put_string_fmt(out_fmtbuf_text, label, text, 0);
            return out_fmtbuf_text;
        }
    }
    return fmt_num(text, x);
}

char* fmt_to_str(char* dst, const char* text, double x)
{
    // Rendering goes to the scratch buffer first, so text is fully read before dst is written.
    render(g_scratch, text, x);
    memcpy(dst, g_scratch, strlen(g_scratch) + 1);
    return dst;
}

char* fmt_num_vlab_to_str(char* dst, const char* text, const char* set, double x)
{
    // The shared buffer is saved and put back around the call, so text waiting there survives. dst
    // must therefore not be that buffer, or the restore would overwrite the result.
    memcpy(g_scratch, out_fmtbuf_text, sizeof g_scratch);
    fmt_num_vlab(text, set, x);
    memcpy(dst, out_fmtbuf_text, strlen(out_fmtbuf_text) + 1);
    memcpy(out_fmtbuf_text, g_scratch, sizeof g_scratch);
    return dst;
}

char* fmt_to_str_n(char* dst, int n, const char* text, double x)
{
    if (n <= 0) return dst;
    render(g_scratch, text, x);
    size_t len = strlen(g_scratch);
    // The cut counts bytes, keeping n - 1 and the terminator. For n of OUT_FMTBUF_SIZE or more no
    // cut is needed, since the scratch text is shorter than that.
    if (n <= OUT_FMTBUF_SIZE - 1 && len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
    memcpy(dst, g_scratch, len);
    dst[len] = 0;
    return dst;
}

int32_t fmt_show(const char* text, double x)
{
    fmt_num(text, x);
    return out_fmtbuf();
}

int32_t fmt_show_label(const char* text, const char* set, double x)
{
    fmt_num_vlab(text, set, x);
    return out_fmtbuf();
}

int32_t fmt_show_vlab(const char* text, const char* set, int columns, double x)
{
    if (columns > FMT_WIDTH_MAX) columns = FMT_WIDTH_MAX;
    // The label is written straight into the shared buffer. If no label is found, the number
    // replaces whatever is there.
    bool labelled = set && columns > 0 && fmt_vlab_hooks.label_of_cols &&
                    fmt_vlab_hooks.label_of_cols(set, out_fmtbuf_text, columns, OUT_FMTBUF_SIZE, x);
    if (!labelled) fmt_num(text, x);
    fmt_pad_cols(out_fmtbuf_text, columns);
    return out_fmtbuf();
}

char* fmt_pad_cols(char* text, int columns)
{
    if (columns > FMT_WIDTH_MAX) columns = FMT_WIDTH_MAX;
    int w = u8_display_width(text, -1);
    // Width is measured in display columns, not bytes. Text that is wide enough, or whose width
    // cannot be told, is returned unchanged.
    if (w < 0 || w >= columns) return text;
    size_t keep = strlen(text);
    if (keep > 79) {
        // The cut backs up over UTF-8 continuation bytes (10xxxxxx) so that no character is split;
        // the width is then measured again because the text is shorter.
        keep = 79;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
        w = u8_display_width(text, static_cast<long>(keep));
        if (w >= columns) {
            text[keep] = 0;
            return text;
        }
    }
    // Blanks are counted in columns and the move in bytes: a two-byte letter one column wide, set
    // in 5 columns, gets 4 blanks and ends as 6 bytes. The caller's buffer must hold that.
    int pad = columns - w;
    memmove(text + pad, text, keep);
    memset(text, ' ', static_cast<size_t>(pad));
    text[pad + static_cast<int>(keep)] = 0;
    return text;
}

int32_t out_hex(unsigned long value)
{
    char b[24];
    snprintf(b, sizeof b, "%lx", value);
    return out_text(b);
}

int32_t out_ulong(unsigned long value)
{
    char b[24];
    snprintf(b, sizeof b, "%lu", value);
    return out_text(b);
}

int32_t out_int(int value)
{
    char b[24];
    snprintf(b, sizeof b, "%d", value);
    return out_text(b);
}

int32_t out_long(long value)
{
    // The longest 64-bit value takes 20 characters with its sign, so 24 bytes are enough.
    char b[24];
    snprintf(b, sizeof b, "%ld", value);
    return out_text(b);
}

// ---- Integers with separators -----------------------------------------------

char* str_rjust_long(char* dst, int width, long value)
{
    if (width > FMT_WIDTH_MAX) width = FMT_WIDTH_MAX;
    char t[24];
    snprintf(t, sizeof t, "%ld", value);
    return rjust_in(dst, t, width);
}

char* str_rjust_int(char* dst, int width, int value) { return str_rjust_long(dst, width, value); }
char* str_rjust_int2(char* dst, int width, int value) { return str_rjust_long(dst, width, value); }

char* str_rjust_commas(char* dst, int width, long value)
{
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest long, whose
    // negation would overflow as a signed value.
    unsigned long mag = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    return rjust_signed_commas(dst, width, value < 0, mag);
}

char* str_rjust_int_commas(char* dst, int width, int value) { return str_rjust_commas(dst, width, value); }

char* str_rjust_ulong_commas(char* dst, int width, unsigned long value)
{
    return rjust_signed_commas(dst, width, false, value);
}

char* fmt_ulong_commas(char* dst, unsigned long value)
{
    group_ulong(dst, value, separator());
    return dst;
}

char* fmt_ulong_commas_rjust(char* dst, int width, unsigned long value)
{
    if (width > FMT_WIDTH_MAX) width = FMT_WIDTH_MAX;
    char t[40];
    group_ulong(t, value, separator());
    return rjust_in(dst, t, width);
}

char* fmt_ulong_sep(char* dst, unsigned long value, int width)
{
    // The plain digits go into dst first and are grouped in place. If width is too small for the
    // separators, they stay as written, without padding.
    snprintf(dst, 24, "%lu", value);
    return fmt_group_digits(dst, width);
}

char* fmt_group_digits(char* text, int width)
{
    int len = static_cast<int>(strnlen(text, 80));
    // Empty text, text or widths of 80 and more, and fields too narrow for the separators leave
    // the text untouched, not even right-justified.
    if (len == 0 || len >= 80 || width >= 80 || width < len + (len - 1) / 3) return text;
    int neg = text[0] == '-' ? 1 : 0;
    int nd = len - neg;
    // At most three separators are placed, counted from the right, so 13 digits come out as
    // "1234,567,890,123" with a longer first group.
    int nsep = std::min(3, (nd - 1) / 3);
    char t[96];
    int o = 0;
    if (neg) t[o++] = '-';
    for (int k = 0; k < nd; ++k) {
        int left = nd - k;  // digits from here to the end
        if (k > 0 && left % 3 == 0 && left / 3 <= nsep) t[o++] = separator();
        t[o++] = text[neg + k];
    }
    t[o] = 0;
    // t is a separate buffer because rjust_in needs its source apart from the destination; text
    // must hold width + 1 bytes.
    return rjust_in(text, t, width);
}
