// The matrix language's word, normalisation, collation and name built-ins
// as kernels (frame and codes in tlb_ukernel.h). Words follow the
// locale's word boundaries; comparisons and sort keys use the one cached
// collator (unicode/ustr_locale.h), the ex forms with the seven attributes
// strength, case first, case level, normalisation, numeric, alternate and
// French order, each -1 or a value. tlb_ustrwordcount serves ustrwordcount
// and ustrwordcnt.
#pragma once
#include "trelm/builtins/unicode/tlb_ukernel.h"

int tlb_ustrwordcount(tl_args& a, tl_val& res);  // (s [, loc])
int tlb_ustrword(tl_args& a, tl_val& res);       // (s, n [, loc])
int tlb_ustrnormalize(tl_args& a, tl_val& res);  // (s, form): "nfc" "nfd" "nfkc" "nfkd" "nfkcc"
int tlb_ustrcompare(tl_args& a, tl_val& res);    // (s1, s2 [, loc]): -1, 0, 1, -1001
int tlb_ustrsortkey(tl_args& a, tl_val& res);    // (s [, loc])
int tlb_ustrcompareex(tl_args& a, tl_val& res);  // (s1, s2, loc, st, case, cslv, norm, num, alt, fr)
int tlb_ustrsortkeyex(tl_args& a, tl_val& res);  // (s, loc, st, case, cslv, norm, num, alt, fr)
int tlb_ustrtoname(tl_args& a, tl_val& res);     // (s [, p])
