// PDF paragraphs: blocks of styled runs kept in the store (pdf_store.h),
// the style tag that opens every run's string, how a run inherits the
// paragraph's style and the paragraph the document's, and the breaking of
// a paragraph into lines drawn across the printable width and over as many
// pages as it needs (or into a table cell's box).
//
// A run's string starts with a tag: "<%%>" (a run in the paragraph's
// style) or "<%" with any of the fields fname:family, fstyle:flags,
// fsize:points, fcolor:r g b and bgcolor:r g b, each ended by ",", then
// ">"; the run's text is what follows the first ">". A tag that does not
// end, a field without its ",", or a colour without its two blanks is
// refused. Handles are 0 to 4999; every operation returns 0, or 1 for a bad
// handle, a bad name or a failure of the writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bridges/pdf/pdf_text.h"

// What a run's tag sets: kind -2 for "<%%>", -1 without fname, -3 when
// fname names no font, else the font's kind; flags and size 0 and colours
// -1 where the tag gives none.
struct pdf_markup {
    int32_t flags = 0;
    int32_t size = 0;
    int32_t color[3] = {-1, -1, -1};
    int32_t bgcolor[3] = {-1, -1, -1};
    std::string font_file, font_name;
    int32_t kind = -1, index = -1;
    // Where the run's text starts in the string.
    size_t text_at = 0;
};

// A run (or the paragraph) as laid out for one document: its writer font,
// size, flags, colours (0..1) and metrics at the full size; the
// paragraph's also its indents, alignment and spacings.
struct pdf_run_style {
    pdf_text_style text;
    double bgcolor[3] = {1, 1, 1};
    double first_indent = 0, left_indent = 0, right_indent = 0;
    int32_t alignment = 0;
    double top_spacing = 0, bottom_spacing = 0, line_spacing = 2;
};

// Where a line of a paragraph starts or ends: run from 1, byte in it.
struct pdf_par_pos {
    int32_t run = 1;
    int32_t byte = 0;
};

int32_t pdf_paragraph_new();
int pdf_paragraph_release(int32_t p);
int pdf_paragraph_add_string(int32_t p, const char* s);
int pdf_paragraph_clear_content(int32_t p);
int pdf_paragraph_set_font(int32_t p, const char* family, const char* style);
int pdf_paragraph_set_fontsize(int32_t p, double size);
int pdf_paragraph_set_color(int32_t p, int32_t r, int32_t g, int32_t b);
int pdf_paragraph_set_bgcolor(int32_t p, int32_t r, int32_t g, int32_t b);
int pdf_paragraph_set_underline(int32_t p);
int pdf_paragraph_set_strikethru(int32_t p);
int pdf_paragraph_set_firstIndent(int32_t p, double v);
int pdf_paragraph_set_leftIndent(int32_t p, double v);
int pdf_paragraph_set_rightIndent(int32_t p, double v);
int pdf_paragraph_set_linespace(int32_t p, double v);
int pdf_paragraph_set_topspacing(int32_t p, double v);
int pdf_paragraph_set_bottomspacing(int32_t p, double v);
int pdf_paragraph_set_halignment(int32_t p, const char* name);

// Lays paragraph p out at document h's cursor, over new pages as needed.
int pdf_add_paragraph(int32_t h, int32_t p);
// Reads the tag at the start of s: 1 when s does not start with "<%" or the
// tag is malformed, else 0.
int pdf_markup_parse(const char* s, pdf_markup* out);
// The paragraph's style and its runs' for document h.
int pdf_paragraph_runs(int32_t h, int32_t p, pdf_run_style* par, std::vector<pdf_run_style>* runs);
// Draws the lines of p that fit the box from start, the cell's alignment
// given: where it stopped and the height used.
int pdf_paragraph_draw_lines(int32_t h, int32_t p, int32_t alignment, pdf_par_pos start, pdf_par_pos* end,
                             double left, double top, double right, double bottom, double* height);
// The height of p laid out at width, and of its line n (from 1).
int pdf_paragraph_height(int32_t h, int32_t p, int32_t alignment, double* height, double width);
int pdf_paragraph_line_height(int32_t h, int32_t p, int32_t alignment, int32_t n, double* height, double width);
