// The matrix language's locale and encoding built-ins as kernels (frame and
// codes in tlb_ukernel.h): the lists of ICU's locales, converters,
// aliases and collation locales; display-column length and substring; code
// points to characters; conversion of strings and files between encodings;
// the test of a converter name.
#pragma once
#include "trelm/builtins/unicode/tlb_ukernel.h"

int tlb_getlocale(tl_args& a, tl_val& res);        // (unused real scalar) -> n x 3
int tlb_getconverter(tl_args& a, tl_val& res);     // () -> n x 1
int tlb_getaliases(tl_args& a, tl_val& res);       // (name) -> n x 1, or 1 x 1 ""
int tlb_icu_col_locale(tl_args& a, tl_val& res);   // () -> n x 3
int tlb_udstrlen(tl_args& a, tl_val& res);         // (s)
int tlb_udsubstr(tl_args& a, tl_val& res);         // (s, p, w)
int tlb_uchar(tl_args& a, tl_val& res);            // (c)
int tlb_ustrfrom(tl_args& a, tl_val& res);         // (s, enc, mode)
int tlb_ustrto(tl_args& a, tl_val& res);           // (s, enc, mode)
int tlb__ustrfromstop(tl_args& a, tl_val& res);    // (s, enc, err): err replaced by the flags
int tlb_isvalidconverter(tl_args& a, tl_val& res); // (name)
int tlb_ufileconv(tl_args& a, tl_val& res);        // ten scalars -> the conversion's return code
