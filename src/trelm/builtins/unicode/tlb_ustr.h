// The matrix language's Unicode string built-ins as kernels (frame and codes
// in tlb_ukernel.h): lengths and validity, trimming, escapes and
// repair, case mapping, searching, character and byte substrings, reversal
// and replacement.
//
// Lengths and substrings count characters of the UTF-8 text (an invalid
// sequence is one character); search positions and the region of _usubstr
// count UTF-16 code units. tlb_ustrpos serves ustrpos and ustrfindfirst,
// tlb_ustrrpos ustrrpos and ustrfindlast.
#pragma once
#include "trelm/builtins/unicode/tlb_ukernel.h"

int tlb_ustrlen(tl_args& a, tl_val& res);         // (s)
int tlb_ustrinvalidcnt(tl_args& a, tl_val& res);  // (s)
int tlb_isascii(tl_args& a, tl_val& res);         // (s)
// These five change an unshared array argument in place.
int tlb_ustrltrim(tl_args& a, tl_val& res);       // (s)
int tlb_ustrrtrim(tl_args& a, tl_val& res);       // (s)
int tlb_ustrtrim(tl_args& a, tl_val& res);        // (s)
int tlb_ustrunescape(tl_args& a, tl_val& res);    // (s)
int tlb_ustrfix(tl_args& a, tl_val& res);         // (s [, rep])
int tlb_ustrtohex(tl_args& a, tl_val& res);       // (s [, n])
int tlb_ustrupper(tl_args& a, tl_val& res);       // (s [, loc])
int tlb_ustrlower(tl_args& a, tl_val& res);       // (s [, loc])
int tlb_ustrtitle(tl_args& a, tl_val& res);       // (s [, loc])
int tlb_ustrpos(tl_args& a, tl_val& res);         // (s, sub [, n])
int tlb_ustrrpos(tl_args& a, tl_val& res);        // (s, sub [, n])
int tlb_usubstr(tl_args& a, tl_val& res);         // (s, p, m)
int tlb_ustrleft(tl_args& a, tl_val& res);        // (s, n)
int tlb_ustrright(tl_args& a, tl_val& res);       // (s, n)
int tlb_ubsubstr(tl_args& a, tl_val& res);        // (s, p [, m]), broadcast
int tlb_ustrlastchar(tl_args& a, tl_val& res);    // (s)
int tlb__usubstr(tl_args& a, tl_val& res);        // (s, t, n): overwrites s, result 0 x 0
int tlb_ustrreverse(tl_args& a, tl_val& res);     // (s)
int tlb_usubinstr(tl_args& a, tl_val& res);       // (s, s1, s2, n)
