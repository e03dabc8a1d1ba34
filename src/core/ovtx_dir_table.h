// The one table of ovtx directives the renderer looks names up in, and the
// execution of a directive by it.
//
// A directive is "{", a name, optional arguments, an optional ":" and text,
// and the matching "}". The table is sorted by name once; a row names its
// handler (one of the directive families: ovtx_dir_text, ovtx_dir_links,
// ovtx_dir_graph, ovtx_dir_tables) and the handler's parameters. Adding a
// directive is adding a row and, when no existing handler fits, a handler.
#pragma once

struct out_stream;

// Executes the directive from "{" at start to "}" at end: 0 done, 1 show it
// as text.
int out_directive(out_stream* s, const char* start, const char* end);
