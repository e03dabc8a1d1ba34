// The directives of graph and dialog texts: superscripts, subscripts, font
// faces and entities (graph text only), and the tab headings of dialog
// help.
#pragma once

struct out_dir_cursor;
struct out_stream;

// Rows of the directive table (ovtx_dir_table).
int out_dir_dlgtab_args(out_dir_cursor& cur);
int out_dir_fontface(out_dir_cursor& cur);
int out_dir_supsub(out_dir_cursor& cur);

// An entity {&name} of graph text (elsewhere it shows as text): name is
// the n bytes after "&", args up to end its arguments. 0 drawn, 1 as text.
int out_dir_entity(out_stream* s, const char* name, long n, const char* args, const char* end);
// Draws the dialog tab for the title at cur.p .. cur.end.
int out_dir_dlgtab(out_dir_cursor& cur, int indent, int gap);
