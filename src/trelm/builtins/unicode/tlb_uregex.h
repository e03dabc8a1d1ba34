// The matrix language's Unicode regular-expression built-ins as kernels
// (frame and codes in tlb_ukernel.h). They share the one compiled
// matcher and the text it last searched (unicode/ustr_locale.h), so that
// ustrregexs reads the groups of the last ustrregexm, ustrregexrf or
// ustrregexra. A case-insensitivity argument is case-insensitive unless 0.
#pragma once
#include "trelm/builtins/unicode/tlb_ukernel.h"

int tlb_ustrregexm(tl_args& a, tl_val& res);   // (s, re [, noc]): 1, 0, -1
int tlb_ustrregexs(tl_args& a, tl_val& res);   // (n): group n of the current match
int tlb_ustrregexrf(tl_args& a, tl_val& res);  // (s, re, rpl [, noc]): first match replaced
int tlb_ustrregexra(tl_args& a, tl_val& res);  // (s, re, rpl [, noc]): every match replaced
