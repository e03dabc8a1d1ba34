// Two-column layouts, dialog-tab headings and the old help format.
//
// Two-column tables put a term on the left and let its description flow as a
// paragraph on the right. They are built on paragraph mode with the five
// two-column settings of the stream (first column F, second column S,
// continuation indent C, right margin R, first-column offset D), which
// {p2colset}, {p2colreset} and {synoptset} change.
//
// The old help format is a line-based markup: "^text^" highlights, "@...@"
// links, a ".-" line is a rule; "^^" and "@@" stand for the marks themselves.
#pragma once

struct out_stream;
struct out_dir_cursor;

// Directive handlers (rows of the directive table).
int out_dir_p2col(out_dir_cursor& cur);      // {p2col}, {synopt}, {p2coldent}
int out_dir_syntab(out_dir_cursor& cur);
int out_dir_synopthdr(out_dir_cursor& cur);
int out_dir_p2colset(out_dir_cursor& cur);
int out_dir_p2colreset(out_dir_cursor& cur);
int out_dir_synoptset(out_dir_cursor& cur);
int out_dir_p2line(out_dir_cursor& cur);
int out_dir_p2linedent(out_dir_cursor& cur);  // {p2linedent}, {synoptline}
int out_dir_dlgtab_args(out_dir_cursor& cur); // {dlgtab [#1 [#2]]:title}

// A table rule from column F + l to k = max(R + r, 0) columns before the line
// width; 1 when the offsets are out of range.
int out_p2line(out_stream* s, int l, int r);
// Draws the dialog tab for the title at cur.p .. cur.end.
int out_dir_dlgtab(out_dir_cursor& cur, int indent, int gap);

// Old help format (mode 4).
void out_render_oldhelp(out_stream* s, const char* bytes, long n);
void out_oldhelp_line(out_stream* s, const char* start, const char* end);
void out_oldhelp_text(out_stream* s, const char* start, const char* end);
// 0 when the link was drawn, 1 when its marked text must be shown as text.
int out_oldhelp_link(out_stream* s, int type, const char* target_start, const char* target_end,
                     const char* text_start, const char* text_end);
