// The text translators of translate: an ovtx file rendered, paged and
// written as plain text.
#pragma once
#include <cstdint>

struct syn_block;

// NAME(on) or NAME(off) into *flag when given; 100 after the message for
// another word.
int32_t tr_opt_flag(syn_block* sb, const char* name, int min, uint8_t* flag);

// ovtx2txt and ovtx2log: src rendered into target; 0 or the code after its
// message (the target is then left as it was).
int32_t tr_drv_text(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb);
// ovtx2ps, log2ps and txt2ps: src as a PostScript document of pages.
int32_t tr_drv_ps(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb);
// ovtx2prn, log2prn and txt2prn (and their pdf names): src printed as a
// PDF document to target, reported unless report is false.
int32_t tr_drv_prn(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb,
                   bool report = true);
// Results2txt, Results2ps and Results2prn: the Results window's scroll-back.
int32_t tr_drv_window(int32_t kind, const char* target, bool replace, syn_block* sb);
