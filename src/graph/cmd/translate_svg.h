// translate's SVG export: a graph's records replayed into an SVG document,
// with the per-run options of the command line.
#pragma once
#include <cstdint>

struct ginfodf;
struct syn_block;

// The options into a fresh export state, then the document to fd. 0 or a
// code (693 a write failure; option errors after their message).
int32_t tr_graph_svg(ginfodf* c, int fd, const char* srcname, syn_block* sb);
