// The options of translate for graph outputs: each changes only the
// working copy of one translation (its pens, symbol sizes, sizes, faces
// and page), never the stored settings.
#pragma once
#include <cstdint>

struct syn_block;
struct winpendf;
struct gipendf;
struct gr_outset;
struct ps_writer;

// NAME(r g b): three parts separated by single blanks, each 0 to 255, into
// pen; nothing stored on an error.
int32_t tr_opt_rgb(syn_block* sb, const char* name, int min, winpendf* pen);
// NAME(#) checked to lie in lo..hi; *given tells whether it was there.
int32_t tr_opt_real(syn_block* sb, const char* name, int min, double* v, double lo, double hi, bool* given);
// NAME(#) as an integer text into *v when given.
int32_t tr_opt_integer(syn_block* sb, const char* name, int min, int32_t* v);
// The options every graph output takes, after its own: scheme(), the symbol
// magnifications (symmag[0] overall, then O, o, S, T, d, p, x already
// scaled by it), the pen colours and thicknesses.
int32_t tr_opt_graph_common(syn_block* sb, winpendf* pens, int32_t* symmag);
// The printer and PDF copies' options on the graph context's output block.
int32_t tr_opt_graph_prn(gipendf* o, syn_block* sb);
int32_t tr_opt_graph_pdf(gipendf* o, syn_block* sb);
// PostScript and EPS: the writer filled from the stored record, and set
// (a copy of that record) that the writer then reads.
int32_t tr_opt_graph_ps(ps_writer* w, gr_outset* set, syn_block* sb);
