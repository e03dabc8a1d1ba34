// The argument frame of the _docx_ built-ins: each names its arguments'
// kinds in order and is checked and read once, first to last; an
// optional argument that was not given reads as its default.
//   'R'  real scalar passed on as an integer: truncated toward zero; a
//        missing value or one outside the 32-bit range is refused (3300)
//   'F'  real scalar read as it stands (a flag compared with 0)
//   'S'  string scalar: an array's element (no string reads ""), or a
//        view's cell
// The first failing check stores its code (3102, 3204, 3253, 3254, 3300)
// and leaves the arguments on the stack for the machine to report; a
// lenient built-in instead clears the code and gives -1 silently.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "bridges/doc_text.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"

constexpr int32_t DOCX_MAX_ARGS = 11;

class docx_args {
public:
    docx_args(int32_t m, const char* name, const char* kinds, bool lenient = false);
    docx_args(const docx_args&) = delete;
    docx_args& operator=(const docx_args&) = delete;
    // False after a failed check (the built-in returns at once).
    bool ok() const { return ok_; }
    // Asking is noted for the arity probe (tl_arg_reach), given or not.
    bool given(int k) const { return tl_arg_given(m_, k + 1); }
    // Argument k (0-based) as read, or the default when it was not given.
    int32_t i(int k, int32_t dflt = 0) const { return given(k) ? ints_[k] : dflt; }
    double d(int k, double dflt = 0) const { return given(k) ? reals_[k] : dflt; }
    const char* s(int k, const char* dflt = "") const;
    // Releases the arguments and pushes result.
    void finish(int32_t result);

private:
    bool check(int k, char kind);
    int32_t m_;
    bool ok_ = true;
    int32_t ints_[DOCX_MAX_ARGS] = {};
    double reals_[DOCX_MAX_ARGS] = {};
    const char* texts_[DOCX_MAX_ARGS] = {};
    std::string view_texts_[DOCX_MAX_ARGS];
    doc_text_cuts cuts_;
};

// The handler of a built-in whose arguments are the parameters of the
// wrapper call in order: an int32_t parameter is read as kind 'R', a text
// as kind 'S', an omitted argument as 0 or "". Checks the arguments, makes
// the one call and gives its result.
template <class... P>
void docx_forward(int32_t m, const char* name, int32_t (*call)(P...), bool lenient = false);

// A real scalar checked as kind 'R' checks it: 0 and the integer, or the
// code (3102, 3204, 3253, 3300) stored in tl_errcode.
bool docx_real_arg(void* v, int32_t* out);
// Neither dimension nor their product is 2147483647; else 3300 stored.
bool docx_dims_ok(const tl_matrix* v);
// d truncated toward zero when it is not missing and fits 32 bits.
bool docx_int_of(double d, int32_t* out);

// ---- docx_forward -------------------------------------------------------

template <class P>
constexpr char docx_kind_of()
{
    static_assert(std::is_same_v<P, int32_t> || std::is_same_v<P, const char*>, "an int32_t or a text");
    return std::is_same_v<P, int32_t> ? 'R' : 'S';
}

template <class P>
P docx_arg_as(const docx_args& a, int k)
{
    if constexpr (std::is_same_v<P, int32_t>)
        return a.i(k);
    else
        return a.s(k);
}

template <class... P, size_t... K>
int32_t docx_apply(int32_t (*call)(P...), const docx_args& a, std::index_sequence<K...>)
{
    return call(docx_arg_as<P>(a, static_cast<int>(K))...);
}

template <class... P>
void docx_forward(int32_t m, const char* name, int32_t (*call)(P...), bool lenient)
{
    static constexpr char kinds[] = {docx_kind_of<P>()..., '\0'};
    docx_args a(m, name, kinds, lenient);
    if (a.ok()) a.finish(docx_apply(call, a, std::index_sequence_for<P...>{}));
}
