// Binary buffers: numbers and strings put into and taken out of the bytes
// of a string scalar in a binary format and byte order, with the
// missing-value codes of the dataset's storage types, so that Trelm code
// can read and write binary files of any layout with fread() and fwrite().
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "trelm/builtins/files/tlb_files.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"

// Named, so that its helpers stay apart from other files' in a batched build.
namespace tlb_buffer_local {
namespace {

// A binary format: its kind and element length.
enum kind_t { K_DOUBLE, K_FLOAT, K_LONG, K_LONGS, K_LONGU, K_INT, K_INTS, K_INTU, K_BYTE, K_BYTES, K_BYTEU, K_TEXT, K_BIN };

struct bfmt {
    kind_t kind;
    int64_t len;
    bool numeric() const { return kind < K_TEXT; }
};

// Parses "%8z", "%4bs", "%12s" ...; false (3302 set) for anything else.
bool parse_bfmt(const std::string& f, bfmt* out)
{
    static const struct {
        const char* text;
        kind_t kind;
        int len;
    } fixed[] = {
        {"%8z", K_DOUBLE, 8}, {"%4z", K_FLOAT, 4}, {"%4b", K_LONG, 4},  {"%4bs", K_LONGS, 4},
        {"%4bu", K_LONGU, 4}, {"%2b", K_INT, 2},   {"%2bs", K_INTS, 2}, {"%2bu", K_INTU, 2},
        {"%1b", K_BYTE, 1},   {"%1bs", K_BYTES, 1}, {"%1bu", K_BYTEU, 1},
    };
    if (f.size() <= 19)
        for (const auto& x : fixed)
            if (f == x.text) {
                *out = {x.kind, x.len};
                return true;
            }
    // "%#s" and "%#S": # a non-negative integer.
    if (f.size() >= 3 && f.size() <= 19 && f[0] == '%' && (f.back() == 's' || f.back() == 'S')) {
        int64_t n = 0;
        for (size_t i = 1; i + 1 < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return tl_bi_fail(3302);
            n = n * 10 + (f[i] - '0');
        }
        if (n > 2147483647) return tl_bi_fail(3302);
        *out = {f.back() == 's' ? K_TEXT : K_BIN, n};
        return true;
    }
    return tl_bi_fail(3302);
}

bool arr_str_scalar(void* e, tl_matrix** out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_string(v) || !tl_test_scalar(v) || !tl_test_array(v)) return false;
    *out = v;
    return true;
}

bool arr_real_scalar(void* e, double* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_real(v) || !tl_test_scalar(v) || !tl_test_array(v)) return false;
    *out = static_cast<const double*>(v->data)[0];
    return true;
}

// The control vector: byte order 1 (swap on this little-endian host) or 2,
// and a version from 100 to 1420.
bool control_arg(void* e, bool* swap, bool checked_only)
{
    if (!tl_test_matrix(e)) return false;
    auto* c = static_cast<tl_matrix*>(e);
    if (!tl_test_real(c) || !tl_test_colvector(c) || !tl_test_array(c)) return false;
    if (checked_only) return true;
    const auto* v = static_cast<const double*>(c->data);
    if (c->u1 < 2 || (v[0] != 1 && v[0] != 2)) return tl_bi_fail(3300);
    const int32_t version = tl_round_int(v[1]);
    if (version < 100 || version > 1420) return tl_bi_fail(3300);
    *swap = v[0] == 1;
    return true;
}

void put_bytes(char* dst, const void* src, int n, bool swap)
{
    const auto* s = static_cast<const char*>(src);
    for (int i = 0; i < n; ++i) dst[i] = swap ? s[n - 1 - i] : s[i];
}

template <class T>
void put_int(char* dst, T v, bool swap)
{
    put_bytes(dst, &v, sizeof v, swap);
}

// A signed code with the storage type's missing values: lo..hi as itself,
// missing . to .z as miss + letter, anything else as miss.
int64_t coded(double x, double lo, double hi, int64_t miss)
{
    if (mv_is_missing(x)) {
        const int k = mv_letter(x);
        return miss + (k >= 0 && k <= 26 ? k : 0);
    }
    if (x >= lo && x <= hi) return static_cast<int64_t>(std::trunc(x));
    return miss;
}

// A signed integer without missing codes: itself below 2^bits in
// magnitude, else the bound by sign; missing gives the upper bound.
int64_t saturated(double x, double limit, int64_t bound)
{
    if (mv_is_missing(x)) return bound;
    if (std::fabs(x) < limit) return static_cast<int64_t>(std::trunc(x));
    return x < 0 ? -bound : bound;
}

uint64_t unsigned_of(double x, double limit, uint64_t top)
{
    if (mv_is_missing(x) || x >= limit) return top;
    if (x < 0) return 0;
    return static_cast<uint64_t>(std::trunc(x));
}

uint32_t float_bits(double x)
{
    if (mv_is_missing(x)) {
        const int k = mv_letter(x);
        return 0x7F000000u + (static_cast<uint32_t>(k >= 0 && k <= 26 ? k : 0) << 11);
    }
    const double a = std::fabs(x);
    if (a >= 0x1p127) return 0x7F000000u;
    if (a < 0x1p-127) return 0;
    return std::bit_cast<uint32_t>(static_cast<float>(x));
}

void put_number(char* dst, kind_t kind, double x, bool swap)
{
    switch (kind) {
    case K_DOUBLE: put_int(dst, x, swap); break;
    case K_FLOAT: put_int(dst, float_bits(x), swap); break;
    case K_LONG: put_int(dst, static_cast<int32_t>(coded(x, -2147483647.0, 2147483620.0, 2147483621)), swap); break;
    case K_LONGS: put_int(dst, static_cast<int32_t>(saturated(x, 0x1p31, 2147483647)), swap); break;
    case K_LONGU: put_int(dst, static_cast<uint32_t>(unsigned_of(x, 0x1p32, 4294967295u)), swap); break;
    case K_INT: put_int(dst, static_cast<int16_t>(coded(x, -32767.0, 32740.0, 32741)), swap); break;
    case K_INTS: put_int(dst, static_cast<int16_t>(saturated(x, 32768.0, 32767)), swap); break;
    case K_INTU: put_int(dst, static_cast<uint16_t>(unsigned_of(x, 65536.0, 65535)), swap); break;
    case K_BYTE: put_int(dst, static_cast<int8_t>(coded(x, -127.0, 100.0, 101)), swap); break;
    case K_BYTES: put_int(dst, static_cast<int8_t>(saturated(x, 128.0, 127)), swap); break;
    case K_BYTEU: put_int(dst, static_cast<uint8_t>(unsigned_of(x, 256.0, 255)), swap); break;
    default: break;
    }
}

template <class T>
T get_int(const char* src, bool swap)
{
    T v;
    char b[sizeof(T)];
    put_bytes(b, src, sizeof(T), swap);
    std::memcpy(&v, b, sizeof v);
    return v;
}

double from_code(int64_t v, int64_t miss)
{
    if (v < miss) return static_cast<double>(v);
    const int64_t k = v - miss;
    return mv_ext(static_cast<int>(k <= 26 ? k : 26));
}

double get_number(const char* src, kind_t kind, bool swap)
{
    switch (kind) {
    case K_DOUBLE: return get_int<double>(src, swap);
    case K_FLOAT: {
        const uint32_t bits = get_int<uint32_t>(src, swap);
        const float f = std::bit_cast<float>(bits);
        if (f >= 0x1p127f) {
            const int k = static_cast<int>((bits - 0x7F000000u) >> 11);
            return mv_ext(k <= 26 ? k : 26);
        }
        return f;
    }
    case K_LONG: return from_code(get_int<int32_t>(src, swap), 2147483621);
    case K_LONGS: return get_int<int32_t>(src, swap);
    case K_LONGU: return get_int<uint32_t>(src, swap);
    case K_INT: return from_code(get_int<int16_t>(src, swap), 32741);
    case K_INTS: return get_int<int16_t>(src, swap);
    case K_INTU: return get_int<uint16_t>(src, swap);
    case K_BYTE: return from_code(get_int<int8_t>(src, swap), 101);
    case K_BYTES: return get_int<int8_t>(src, swap);
    case K_BYTEU: return get_int<uint8_t>(src, swap);
    default: return MV_SYS;
    }
}

// Checks shared by bufput() and bufget() up to the format, in their order.
struct common {
    bool swap = false;
    tl_matrix* buf = nullptr;
    double offset = 0;
    bfmt f{};
};

bool common_args(int32_t m, common* c, tl_matrix** fmt_arg)
{
    if (!control_arg(tl_arg_any(m, 1), &c->swap, true)) return false;
    if (!arr_str_scalar(tl_arg_any(m, 2), &c->buf)) return false;
    if (!arr_real_scalar(tl_arg_any(m, 3), &c->offset)) return false;
    return arr_str_scalar(tl_arg_any(m, 4), fmt_arg);
}

bool validate(int32_t m, common* c, tl_matrix* fmt_arg, int32_t* off)
{
    if (!control_arg(tl_arg_any(m, 1), &c->swap, false)) return false;
    const void* fb = static_cast<void**>(fmt_arg->data)[0];
    if (!parse_bfmt(std::string(tl_str_bytes(fb), static_cast<size_t>(tl_str_len(fb))), &c->f)) return false;
    *off = tl_round_int(c->offset);
    return *off >= 0 || tl_bi_fail(3300);
}

bool fits(int64_t off, int64_t count, int64_t len, int64_t have)
{
    // Computed in 128 bits: count x len may pass 64 bits for a wide text field.
    const __int128 end = static_cast<__int128>(off) + static_cast<__int128>(count) * len;
    return end <= have || tl_bi_fail(3300);
}

void b_bufput(int32_t m)
{
    tl_bi_begin("bufput()");
    common c;
    tl_matrix* fmt_arg;
    if (!common_args(m, &c, &fmt_arg)) return;
    if (!tl_test_matrix(tl_arg_any(m, 5))) return;
    tl_matrix* x = tl_arg(m, 5);
    if (!tl_test_real_or_string(x)) return;
    int32_t off;
    if (!validate(m, &c, fmt_arg, &off)) return;
    if (c.f.numeric() ? !tl_test_real(x) : !tl_test_string(x)) return;
    if (x->cu3 != 0) {
        const int rc = tl_view_refresh(x);
        if (rc) {
            tl_errcode = rc;
            return;
        }
    }
    void* blk = static_cast<void**>(c.buf->data)[0];
    const int64_t have = tl_str_len(blk);
    const int64_t count = int64_t(x->u1) * x->u2;
    if (!fits(off, count, c.f.len, have)) return;
    char* dst = blk ? static_cast<char*>(blk) + 4 + off : nullptr;
    if (c.f.kind == K_DOUBLE && x->cu3 == 0) {
        // A whole array in one block, then swapped element by element.
        if (count > 0) std::memcpy(dst, x->data, static_cast<size_t>(count) * 8);
        if (c.swap)
            for (int64_t k = 0; k < count; ++k) std::reverse(dst + 8 * k, dst + 8 * k + 8);
    } else if (c.f.numeric()) {
        for (int64_t k = 0; k < count; ++k) put_number(dst + k * c.f.len, c.f.kind, tl_real_at(x, k), c.swap);
    } else {
        char vb[TL_VIEW_STRBUF + 1];
        for (int64_t k = 0; k < count; ++k) {
            const tlb_sv t = tlb_str_elem(x, k, vb);
            const int64_t n = std::min(t.n, c.f.len);
            char* d = dst + k * c.f.len;
            if (n > 0) std::memcpy(d, t.p, static_cast<size_t>(n));
            if (c.f.len > n) std::memset(d + n, 0, static_cast<size_t>(c.f.len - n));
        }
    }
    tl_result_empty(m);
}

void b_bufget(int32_t m)
{
    tl_bi_begin("bufget()");
    common c;
    tl_matrix* fmt_arg;
    if (!common_args(m, &c, &fmt_arg)) return;
    double rr = 1, cc = 1;
    if (tl_arg_given(m, 5) && !arr_real_scalar(tl_arg_any(m, 5), &rr)) return;
    if (tl_arg_given(m, 6) && !arr_real_scalar(tl_arg_any(m, 6), &cc)) return;
    int32_t off;
    if (!validate(m, &c, fmt_arg, &off)) return;
    int32_t rows = 1, cols = 1;
    if (tl_arg_given(m, 5)) {
        const int32_t a = tl_round_int(rr), b = tl_arg_given(m, 6) ? tl_round_int(cc) : 1;
        if (a < 0 || b < 0 || int64_t(a) * b > 2147483647) {
            tl_errcode = 3300;
            return;
        }
        rows = tl_arg_given(m, 6) ? a : 1;
        cols = tl_arg_given(m, 6) ? b : a;
    }
    const void* blk = static_cast<void**>(c.buf->data)[0];
    const int64_t count = int64_t(rows) * cols;
    if (!fits(off, count, c.f.len, tl_str_len(blk))) return;
    const char* src = blk ? tl_str_bytes(blk) + off : nullptr;
    tl_matrix* r = tl_new_matrix(c.f.numeric() ? TL_REAL : TL_STRING, rows, cols);
    if (!r) return;
    if (c.f.numeric()) {
        auto* out = static_cast<double*>(r->data);
        for (int64_t k = 0; k < count; ++k) out[k] = get_number(src + k * c.f.len, c.f.kind, c.swap);
    } else {
        for (int64_t k = 0; k < count; ++k) {
            const char* p = src + k * c.f.len;
            int64_t n = c.f.len;
            if (c.f.kind == K_TEXT) {
                const void* nul = std::memchr(p, 0, static_cast<size_t>(n));
                if (nul) n = static_cast<const char*>(nul) - p;
            }
            if (!tlb_str_put(r, k, p, n)) {
                tl_free_matrix(r);
                return;
            }
        }
    }
    tl_result_replace(m, r);
}

template <bool len>
void b_bfmt_query(int32_t m)
{
    tl_bi_begin(len ? "bufbfmtlen()" : "bufbfmtisnum()");
    tl_matrix* fa;
    if (!arr_str_scalar(tl_arg_any(m, 1), &fa)) return;
    const void* fb = static_cast<void**>(fa->data)[0];
    bfmt f;
    if (!parse_bfmt(std::string(tl_str_bytes(fb), static_cast<size_t>(tl_str_len(fb))), &f)) return;
    tl_result_real(m, len ? static_cast<double>(f.len) : f.numeric() ? 1.0 : 0.0);
}

}  // namespace

std::span<const tlb_row> rows()
{
    static constexpr tlb_row rows[] = {
        // Binary buffers.
        {"bufput", 1455, b_bufput, 0, 0, 5, 5},
        {"bufget", 1456, b_bufget, 0, 0, 4, 6},
        {"bufbfmtlen", 1457, b_bfmt_query<true>, 1, 1, 1, 1},
        {"bufbfmtisnum", 1458, b_bfmt_query<false>, 1, 1, 1, 1},
    };
    return rows;
}

}  // namespace tlb_buffer_local

std::span<const tlb_row> tlb_buffer_rows() { return tlb_buffer_local::rows(); }
