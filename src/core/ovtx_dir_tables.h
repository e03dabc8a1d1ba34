// The directives of two-column tables: a term on the left and its
// description flowing as a paragraph on the right, built on paragraph mode
// with the five two-column settings of the stream (first column F, second
// column S, continuation indent C, right margin R, first-column offset D),
// which {p2colset}, {p2colreset} and {synoptset} change.
#pragma once

struct out_dir_cursor;

// Rows of the directive table (ovtx_dir_table).
int out_dir_p2col(out_dir_cursor& cur);
int out_dir_p2colreset(out_dir_cursor& cur);
int out_dir_p2colset(out_dir_cursor& cur);
int out_dir_p2line(out_dir_cursor& cur);
int out_dir_p2linedent(out_dir_cursor& cur);
int out_dir_synopthdr(out_dir_cursor& cur);
int out_dir_synoptset(out_dir_cursor& cur);
int out_dir_syntab(out_dir_cursor& cur);
