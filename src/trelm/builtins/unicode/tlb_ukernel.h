// The frame of the matrix language's Unicode built-ins, as kernels.
//
// A built-in works on values of rows x columns elements, reals or byte
// strings, that are arrays or views onto the dataset. Each kernel takes its
// arguments in call order (the count is the size of the list), checks them
// from first to last and returns 0 with its result, or the run-time error
// code of the first failing check with the arguments and the result left
// as they were:
//   3102 "function found where matrix required"  3103 "view found where
//   array required"  3200 "conformability error"  3204 "matrix found where
//   scalar required"  3206 "invalid use of view containing op.vars"
//   3253 "nonreal found where real required"  3254 "nonstring found where
//   string required"  3300 "argument out of range"  3001 "incorrect number
//   of arguments"  3602 "invalid filename"
// A kernel names itself in tl_builtin_name ("ustrlen()") on entry and
// clears it when it succeeds, so that an error can be reported with it.
//
// The kernels are named tlb_ followed by the built-in's name; the machine's
// handler rows pop the stack into a tl_args, call the kernel through tl_run
// and push the result.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "trelm/vm/tlv_eltype.h"


struct tl_val {
    int kind = 0;         // 0 an array, 1 a view onto the dataset, -1 a function (no matrix value)
    int eltype = TL_REAL; // TL_REAL or TL_STRING
    long rows = 0;
    long cols = 0;
    int refs = 1;         // holders of the value; 1 lets a kernel change it in place
    bool opvars = false;  // a view holding time-series-operated variables
    std::vector<double> re;        // real elements, row-major
    std::vector<std::string> str;  // string elements, row-major

    long size() const { return rows * cols; }
    bool scalar() const { return rows == 1 && cols == 1; }
    bool is_view() const { return kind == 1; }
};
using tl_args = std::vector<tl_val>;

// The running built-in's name; empty when none failed.
extern std::string tl_builtin_name;

// ---- Making values ----------------------------------------------------------
tl_val tl_new_real(long rows, long cols);
tl_val tl_new_str(long rows, long cols);
tl_val tl_real_mat(long rows, long cols, std::initializer_list<double> v);
tl_val tl_str_mat(long rows, long cols, std::initializer_list<std::string> v);
tl_val tl_real_scalar(double x);
tl_val tl_str_scalar(std::string s);

// ---- Reading elements --------------------------------------------------------
// Element k of a string value: an array's element by its stored length (NUL
// bytes count), a view's up to its first NUL and at most 2,047 bytes.
std::string_view tl_str_at(const tl_val& v, long k);
// Element k of a real value.
double tl_real_at(const tl_val& v, long k);
// Element k of an argument that is 1 x 1 or of the main argument's shape.
inline long tl_pick(const tl_val& v, long k) { return v.scalar() ? 0 : k; }

// A position number: missing and values above 2^31-1 become 2147483647,
// values below the lower bound (-2^31, or -2147483647 for byte positions)
// become it, others are truncated toward zero.
int32_t tl_pos32(double x, int64_t lower = INT32_MIN);
// The first 2,047 bytes of a string scalar used as a name.
std::string tl_name_arg(const tl_val& v);
// A locale argument: the first 2,047 bytes; an omitted one is empty.
std::string tl_locale_arg(const tl_args& a, size_t i);
// A string scalar as a C text (up to its first NUL), such as a path.
std::string tl_c_text(const tl_val& v);

// ---- Checks: 0 or the code ---------------------------------------------------
int tl_chk_str(const tl_val& v);    // 3102, 3254
int tl_chk_real(const tl_val& v);   // 3102, 3253
// A string (real) scalar, shape before type: 3102, 3204, 3254 (3253).
int tl_chk_str_scalar(const tl_val& v);
int tl_chk_real_scalar(const tl_val& v);
// A string scalar, the element type winning over the shape: 3102, 3254, 3204.
int tl_chk_str_scalar_t(const tl_val& v);
// 1 x 1 or of the main argument's shape, else 3200.
int tl_chk_elemwise(const tl_val& main, const tl_val& v);
// Names the running built-in (on entry).
void tl_enter(const char* name);
// Marks success: clears the name, returns 0.
int tl_done();

using tl_kernel = int (*)(tl_args&, tl_val&);
// Calls a kernel as the machine's handler rows do: memory that runs out
// while the result is built ends the call with 3900 ("out of memory"), the
// partial result freed and the result left as it was.
int tl_run(tl_kernel k, tl_args& a, tl_val& res);

// ---- Element loops shared by the kernels --------------------------------------
constexpr long TL_MAX_RESULT = 2147483647L;  // longest text a kernel builds
inline long tl_len(std::string_view t) { return static_cast<long>(t.size()); }
// Takes over a text made by the ICU layer (null: the empty string).
std::string tl_take(char* p, long n);
// A real result of s's shape, element k being f(text of element k).
template <class F>
int tl_map_real(const tl_val& s, tl_val& res, F f)
{
    if (int rc = tl_chk_str(s)) return rc;
    tl_val r = tl_new_real(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) r.re[static_cast<size_t>(k)] = f(tl_str_at(s, k), k);
    res = std::move(r);
    return tl_done();
}
// A string result of s's shape (s already checked), element k being
// f(text of element k, k).
template <class F>
void tl_map_str(const tl_val& s, tl_val& res, F f)
{
    tl_val r = tl_new_str(s.rows, s.cols);
    for (long k = 0; k < s.size(); ++k) r.str[static_cast<size_t>(k)] = f(tl_str_at(s, k), k);
    res = std::move(r);
}
