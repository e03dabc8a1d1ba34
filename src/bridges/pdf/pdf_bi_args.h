// The argument frame of the _pdf_ built-ins: each names its arguments'
// kinds in order; they are checked first to last and read once, and an
// optional argument that was not given reads as its default.
//   'I'  real scalar truncated toward zero to a 32-bit integer (handles,
//        cells, spans, colours); beyond the range it is held at its end,
//        so a missing value is a handle that names nothing
//   'D'  real scalar passed as it stands (lengths in points)
//   'W'  real scalar truncated toward zero, passed as that whole number
//   'S'  string scalar: an array's element (unset reads ""), or a view's
//        first cell read through the view
// A real argument is tested for being a matrix, then 1 x 1, then real; a
// string argument for being a matrix, then string, then 1 x 1. The first
// failing check stores its code and leaves the arguments on the stack for
// the machine to report under the built-in's name.
#pragma once
#include <cstdint>
#include <string>

#include "bridges/doc_text.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"

constexpr int32_t PDF_BI_MAX_ARGS = 8;

class pdf_bi_args {
public:
    pdf_bi_args(int32_t m, const char* name, const char* kinds);
    pdf_bi_args(const pdf_bi_args&) = delete;
    pdf_bi_args& operator=(const pdf_bi_args&) = delete;
    // False after a failed check (the built-in returns at once).
    bool ok() const { return ok_; }
    // Asking is noted for the arity probe (tl_arg_reach), given or not.
    bool given(int k) const { return tl_arg_given(m_, k + 1); }
    int32_t i(int k, int32_t dflt = 0) const { return given(k) ? ints_[k] : dflt; }
    double d(int k, double dflt = 0) const { return given(k) ? reals_[k] : dflt; }
    // A text, or dflt (may be null) when the argument was not given.
    const char* s(int k, const char* dflt = "") const;
    // Releases the arguments and pushes result.
    void finish(double result);
    // 0 as the result when rc is 0, else the built-in's failure code.
    void finish_rc(int rc, int32_t failure) { finish(rc == 0 ? 0 : failure); }

private:
    bool check(int k, char kind);
    int32_t m_;
    bool ok_ = true;
    int32_t ints_[PDF_BI_MAX_ARGS] = {};
    double reals_[PDF_BI_MAX_ARGS] = {};
    const char* texts_[PDF_BI_MAX_ARGS] = {};
    std::string view_texts_[PDF_BI_MAX_ARGS];
    doc_text_cuts cuts_;
};

// d truncated toward zero and held to the 32-bit range (NaN gives the top).
int32_t pdf_bi_int(double d);
// A real scalar argument tested as kind 'D' tests it (matrix, 1 x 1, real):
// its value, or false with the code stored.
bool pdf_bi_real_arg(void* p, double* out);
