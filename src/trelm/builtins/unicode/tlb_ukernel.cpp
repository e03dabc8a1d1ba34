/*
 * Provides what the Unicode kernels have in common: making values, reading elements and arguments,
 * checking them, and running a kernel. A kernel calls tl_enter(), then the tl_chk_ functions, and
 * only then the readers, which do no checking of their own. It ends with tl_done(), so after an
 * error the name in tl_builtin_name is still there to be reported.
 */
#include "trelm/builtins/unicode/tlb_ukernel.h"

#include <cmath>
#include <new>

#include "core/missing.h"
#include "unicode/ustr_locale.h"

std::string tl_builtin_name;

// The result is an array (kind stays 0) filled with zeros, so a kernel may skip elements that are
// to be 0.
tl_val tl_new_real(long rows, long cols)
{
    tl_val v;
    v.eltype = TL_REAL;
    v.rows = rows;
    v.cols = cols;
    v.re.assign(static_cast<size_t>(rows * cols), 0.0);
    return v;
}

tl_val tl_new_str(long rows, long cols)
{
    tl_val v;
    v.eltype = TL_STRING;
    v.rows = rows;
    v.cols = cols;
    v.str.assign(static_cast<size_t>(rows * cols), std::string());
    return v;
}

tl_val tl_real_mat(long rows, long cols, std::initializer_list<double> v)
{
    tl_val r = tl_new_real(rows, cols);
    // assign() takes the list's own length, and resize() then pads with zeros or cuts to rows *
    // cols.
    r.re.assign(v);
    r.re.resize(static_cast<size_t>(rows * cols));
    return r;
}

tl_val tl_str_mat(long rows, long cols, std::initializer_list<std::string> v)
{
    tl_val r = tl_new_str(rows, cols);
    r.str.assign(v);
    r.str.resize(static_cast<size_t>(rows * cols));
    return r;
}

tl_val tl_real_scalar(double x) { return tl_real_mat(1, 1, {x}); }
tl_val tl_str_scalar(std::string s)
{
    tl_val r = tl_new_str(1, 1);
    r.str[0] = std::move(s);
    return r;
}

// The view points into v's own string, so it is good only while v lives and that element is
// unchanged. A shortened view is not NUL-terminated at its end.
std::string_view tl_str_at(const tl_val& v, long k)
{
    std::string_view s = v.str[static_cast<size_t>(k)];
    if (v.is_view()) {
        // The view accessor reads into a 2,048-byte buffer, NUL-terminated.
        const size_t nul = s.find('\0');
        if (nul != std::string_view::npos) s = s.substr(0, nul);
        if (s.size() > 2047) s = s.substr(0, 2047);
    }
    return s;
}

double tl_real_at(const tl_val& v, long k) { return v.re[static_cast<size_t>(k)]; }

int32_t tl_pos32(double x, int64_t lower)
{
    // Out-of-range values are settled before the cast, which is undefined for a double that does
    // not fit: 3e9 gives 2147483647, and -2.7 is truncated to -2.
    if (mv_is_missing(x) || std::isnan(x) || x > 2147483647.0) return INT32_MAX;
    if (x < static_cast<double>(lower)) return static_cast<int32_t>(lower);
    return static_cast<int32_t>(std::trunc(x));
}

std::string tl_name_arg(const tl_val& v)
{
    std::string_view s = tl_str_at(v, 0);
    if (s.size() > 2047) s = s.substr(0, 2047);
    // Names end at a NUL, as the C text they become.
    const size_t nul = s.find('\0');
    if (nul != std::string_view::npos) s = s.substr(0, nul);
    return std::string(s);
}

std::string tl_c_text(const tl_val& v)
{
    std::string_view s = tl_str_at(v, 0);
    // Without a NUL, find() gives npos and substr() keeps everything. An array's text is not
    // capped at 2,047 bytes here, unlike in tl_name_arg().
    return std::string(s.substr(0, s.find('\0')));
}

std::string tl_locale_arg(const tl_args& a, size_t i) { return i < a.size() ? tl_name_arg(a[i]) : std::string(); }

int tl_chk_str(const tl_val& v)
{
    if (v.kind < 0) return 3102;
    return v.eltype == TL_STRING ? 0 : 3254;
}

int tl_chk_real(const tl_val& v)
{
    if (v.kind < 0) return 3102;
    return v.eltype == TL_REAL ? 0 : 3253;
}

int tl_chk_str_scalar(const tl_val& v)
{
    if (v.kind < 0) return 3102;
    // A 2 x 2 real matrix gives 3204 here, but 3254 in tl_chk_str_scalar_t().
    if (!v.scalar()) return 3204;
    return v.eltype == TL_STRING ? 0 : 3254;
}

int tl_chk_real_scalar(const tl_val& v)
{
    if (v.kind < 0) return 3102;
    if (!v.scalar()) return 3204;
    return v.eltype == TL_REAL ? 0 : 3253;
}

int tl_chk_str_scalar_t(const tl_val& v)
{
    if (v.kind < 0) return 3102;
    if (v.eltype != TL_STRING) return 3254;
    return v.scalar() ? 0 : 3204;
}

int tl_chk_elemwise(const tl_val& main, const tl_val& v)
{
    // The shape of main decides: a 1 x 1 main with a 2 x 2 v fails. Passing this check is what
    // makes tl_pick()'s index valid.
    if (v.scalar() || (v.rows == main.rows && v.cols == main.cols)) return 0;
    return 3200;
}

void tl_enter(const char* name) { tl_builtin_name = name; }

int tl_done()
{
    tl_builtin_name.clear();
    return 0;
}

std::string tl_take(char* p, long n)
{
    if (!p) return {};
    // A length of zero or less gives an empty string, but the buffer is still released.
    std::string s(p, static_cast<size_t>(n > 0 ? n : 0));
    ustr_free(p);
    return s;
}

int tl_run(tl_kernel k, tl_args& a, tl_val& res)
{
    try {
        return k(a, res);
    } catch (const std::bad_alloc&) {
        // tl_done() was not reached, so the built-in's name stays set for the report.
        return 3900;
    }
}
