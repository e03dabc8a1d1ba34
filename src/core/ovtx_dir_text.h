// The directives of text and lines: text classes and fonts, line control
// (joins, breaks, rules, blanks, columns, centring and alignment), the
// rendering modes and paragraphs, characters by name or code, markers and
// titles.
#pragma once

struct out_dir_cursor;

// Rows of the directive table (ovtx_dir_table).
int out_dir_align(out_dir_cursor& cur);
int out_dir_asis(out_dir_cursor& cur);
int out_dir_bind(out_dir_cursor& cur);
int out_dir_center(out_dir_cursor& cur);
int out_dir_char(out_dir_cursor& cur);
int out_dir_class(out_dir_cursor& cur);
int out_dir_col(out_dir_cursor& cur);
int out_dir_dup(out_dir_cursor& cur);
int out_dir_font(out_dir_cursor& cur);
int out_dir_hline(out_dir_cursor& cur);
int out_dir_join(out_dir_cursor& cur);
int out_dir_linebreak(out_dir_cursor& cur);
int out_dir_marker(out_dir_cursor& cur);
int out_dir_newpage(out_dir_cursor& cur);
int out_dir_p(out_dir_cursor& cur);
int out_dir_p_end(out_dir_cursor& cur);
int out_dir_pshort(out_dir_cursor& cur);
int out_dir_reset(out_dir_cursor& cur);
int out_dir_right(out_dir_cursor& cur);
int out_dir_rule_line(out_dir_cursor& cur);
int out_dir_s6hlp(out_dir_cursor& cur);
int out_dir_space(out_dir_cursor& cur);
int out_dir_tabstop(out_dir_cursor& cur);
int out_dir_title(out_dir_cursor& cur);
int out_dir_ul(out_dir_cursor& cur);
