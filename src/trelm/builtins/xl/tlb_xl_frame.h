// The frame shared by the matrix language's spreadsheet built-ins.
//
// A built-in is called by the machine with its m arguments on the operand
// stack, the last on top. It notes its name (for error reports), checks the
// arguments from the first to the last, calls one operation of the
// spreadsheet layer (fileio/xl), pops its arguments and pushes one result.
// The raising form sets tl_errcode and returns, leaving the stack as it
// was; the reporting form writes a status code into its last argument.
//
// Handles, rows, columns and other whole-number arguments arrive as real
// scalars and are truncated toward zero; a missing value or one outside the
// 32-bit range becomes the most negative integer, so it reads as negative
// (no book, a refused index).
#pragma once
#include <cstdint>
#include <string>

#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

constexpr int32_t TLX_KIT_FAILED = 9901;  // the layer or the kit reported failure
constexpr int32_t TLX_MAX_NAME = 1024;    // sheet, format, font and picture texts

// Argument i (0-based) of the m on the stack.
inline tl_matrix* tlx_arg(int32_t m, int32_t i) { return static_cast<tl_matrix*>(tl_stk.top[i - m + 1]); }
// The status of a reporting form: the argument after those its pattern of
// kinds checks (tlx_check_args), found by that position rather than as the
// last one, so that a call one argument short never takes an input for it.
inline tl_matrix* tlx_status_arg(int32_t m, const char* kinds)
{
    return tlx_arg(m, static_cast<int32_t>(std::char_traits<char>::length(kinds)));
}

// Notes the built-in's name; 1 when an error is already pending (the
// built-in then returns at once).
int tlx_enter(const char* name);
// Clears the noted name after success.
void tlx_leave();

// Argument checks: 0, or the run-time error code.
int32_t tlx_chk_real(const tl_matrix* v);      // a real 1 x 1: 3102, 3204, 3253
int32_t tlx_chk_str(const tl_matrix* v);       // a string 1 x 1: 3102, 3204, 3254
int32_t tlx_chk_real_any(const tl_matrix* v);  // real of any shape: 3102, 3253
int32_t tlx_chk_str_any(const tl_matrix* v);   // string of any shape: 3102, 3254

// Truncation of a real to a 32-bit integer (missing and out of range give
// INT32_MIN).
int32_t tlx_trunc(double x);
// Element k of a real value, of a string value (up to its first NUL); a
// view's read through its cells.
double tlx_real_at(const tl_matrix* v, int64_t k);
std::string tlx_str_at(const tl_matrix* v, int64_t k);
// Element k of a string value as a cell's text: every byte, a NUL
// included.
std::string tlx_cell_text_at(const tl_matrix* v, int64_t k);
// Element 1,1 as an integer, a double, a text.
inline int32_t tlx_int(const tl_matrix* v) { return tlx_trunc(tlx_real_at(v, 0)); }
inline double tlx_real(const tl_matrix* v) { return tlx_real_at(v, 0); }
inline std::string tlx_text(const tl_matrix* v) { return tlx_str_at(v, 0); }
// A flag argument: set when its truncated value is nonzero in its lowest byte.
inline bool tlx_flag(const tl_matrix* v) { return (tlx_int(v) & 0xff) != 0; }

// Overwrites an output argument in place (a real, a string scalar; a view
// through its cell).
void tlx_set_real(tl_matrix* v, double x);
void tlx_set_str(tl_matrix* v, const std::string& text);

// Pops the m arguments and pushes the result (a value just made, count 0),
// then clears the noted name. A result that cannot be pushed is destroyed;
// a null result (no memory) leaves the arguments and sets 3900.
void tlx_return(int32_t m, tl_matrix* result);
void tlx_return_real(int32_t m, double x);
void tlx_return_void(int32_t m);
// A string scalar, a 0 x 1 string vector.
void tlx_return_str(int32_t m, const std::string& text);
void tlx_return_empty_str(int32_t m);
// The end of a reporting form: the Trelm error code cleared, the status
// stored (when status is not null), the arguments popped and the result
// pushed; a null result sets 3900 instead.
void tlx_report(int32_t m, tl_matrix* status, int32_t code, tl_matrix* result);
void tlx_report_real(int32_t m, tl_matrix* status, int32_t code, double x);
void tlx_report_void(int32_t m, tl_matrix* status, int32_t code);

// A new string matrix filled from texts (k-th element the k-th text, row
// major); null after 3900.
tl_matrix* tlx_new_str(int32_t rows, int32_t cols);
int tlx_put_str(tl_matrix* v, int64_t k, const std::string& text);

// Raising-form check: the first failing code ends the built-in.
#define TLX_CHECK(expr)                  \
    do {                                 \
        if (int32_t tlx_rc_ = (expr)) {  \
            tl_errcode = tlx_rc_;        \
            return;                      \
        }                                \
    } while (0)

// Checks arguments 0..n-1 by a pattern of n letters: 'r' a real scalar,
// 's' a string scalar, 'R' a real of any shape, 'S' a string of any shape,
// any other letter no check. 0, or the code of the first failure.
int32_t tlx_check_args(int32_t m, const char* kinds);
