// The graph translators' settings for the translator command: the printer,
// PostScript, EPS, PDF-copy and SVG records of the graph output settings.
#pragma once
#include <cstdint>

struct tok_cursor;

// Whether the kind keeps its settings in a graph output record.
bool tr_graph_kind(int32_t kind);
// The settings box of the kind's record; 1 when Break stopped it.
int32_t tr_graph_query_kind(int32_t kind);
// One setting read from cur; the record is written to the store when it
// changed.
int32_t tr_graph_set_kind(tok_cursor* cur, int32_t kind);
void tr_graph_reset_kind(int32_t kind);
