// The matrix language's locale-information and display-column built-ins as
// kernels (frame and codes in tlb_ukernel.h): the parts and ISO codes
// of a locale name, the installed interface languages, whether two paths
// name one file, byte positions moved to character boundaries, and a text
// shortened to a display width by cutting out its middle.
//
// Every argument is 1 x 1. Real arguments are truncated toward zero; a
// missing value or one outside the 32-bit range counts as -2147483648.
#pragma once
#include "trelm/builtins/unicode/tlb_ukernel.h"

int tlb__get_ISO3_country(tl_args& a, tl_val& res);   // (loc)
int tlb__get_ISO3_language(tl_args& a, tl_val& res);  // (loc)
int tlb__get_country(tl_args& a, tl_val& res);        // (loc)
int tlb__get_language(tl_args& a, tl_val& res);       // (loc)
int tlb_getlangpackage(tl_args& a, tl_val& res);      // () -> n x 3
int tlb_issamefile(tl_args& a, tl_val& res);          // (path1, path2) -> 1 or 0
int tlb_byte_to_charlead(tl_args& a, tl_val& res);    // (s, n)
int tlb_byte_to_charend(tl_args& a, tl_val& res);     // (s, n)
int tlb_byteleftadj(tl_args& a, tl_val& res);         // (s, n)
// (s, srclen, dest, destsize, ncols, sep) -> 0 with dest replaced, or -1.
int tlb__stringabbrevatetocol(tl_args& a, tl_val& res);
