// The directives of links and help: hyperlinks of every type, the syntax
// displays of help files (variable words, options, manual links), c() values
// and the viewer's operations.
#pragma once
#include <cstdint>

struct out_dir_cursor;

// What a link row of the table says about its target (b), and the link
// types of the command links (a).
enum : int16_t { LINK_TARGET = 0, LINK_NO_TARGET = 1, LINK_OPTIONAL = 2 };
enum : int16_t { LINK_TYPE_COMMAND = -1, LINK_TYPE_TRELM = -2 };

// Rows of the directive table (ovtx_dir_table).
int out_dir_ccl(out_dir_cursor& cur);
int out_dir_findalias(out_dir_cursor& cur);
int out_dir_cmdab(out_dir_cursor& cur);
int out_dir_link(out_dir_cursor& cur);
int out_dir_literal(out_dir_cursor& cur);
int out_dir_manhelp(out_dir_cursor& cur);
int out_dir_manlink(out_dir_cursor& cur);
int out_dir_opt(out_dir_cursor& cur);
int out_dir_synvar(out_dir_cursor& cur);
int out_dir_viewer(out_dir_cursor& cur);
