// PDF fonts, text and drawing primitives: a font family and style made a
// writer font with its text encoding, the metrics lines are built from,
// measuring and fitting text, one aligned line and a wrapped block of text
// with underline and strikethrough, lines, filled rectangles and images.
// They draw on the current page of a document (pdf_doc.h); an operation
// that needs one fails (1, null, or 0 for the measuring ones) without it.
#pragma once
#include <hpdf.h>

#include <cstdint>
#include <string>

#include "bridges/pdf/pdf_doc.h"

// The text style of the line and block primitives (colours 0..1).
struct pdf_text_style {
    HPDF_Font font = nullptr;
    double size = 12;
    int32_t flags = 1;
    double color[3] = {0, 0, 0};
    double line_height = 0, ascent = 0, descent = 0, gap = 0;
};

// A font as resolved from a family and style: kind 0 a standard font
// (name), 1 a TrueType file, 2 a face (index) of a collection, 3 a Type 1
// font (file "metrics;font").
struct pdf_font_ref {
    std::string name, file;
    int32_t kind = 0, index = -1;
};

// The style flags of a style name (NULL, "Regular" 1, "Bold" 3, "Italic" 5,
// "Bold Italic" or "BoldItalic" 7, any case), or -1.
int32_t pdf_style_flags(const char* style);
// The synthetic style code of flags: 0 none, 1 bold, 2 italic, 3 both.
int32_t pdf_synthetic_code(int32_t flags);

int pdf_set_font(int32_t h, const char* family, const char* style);
int pdf_set_fontsize(int32_t h, double size);
// Resolves family and style (NULL, "Regular", "Bold", "Italic", "Bold
// Italic"): 0, or 1 for another style or a family no font is found for.
int pdf_font_resolve(const char* family, const char* style, pdf_font_ref* out);
// The index (0..13) of the standard font of a standard family and style
// number 0..3, or -1.
int32_t pdf_std_font_index(const char* family, int32_t style);
HPDF_Font pdf_font_load(int32_t h, const char* family, const char* style);
// The writer font of a resolved reference (kind, file or name, index) in
// document h, or null.
HPDF_Font pdf_font_load_ref(int32_t h, int32_t kind, const char* file, const char* name, int32_t index);
int pdf_font_metrics(HPDF_Font font, double* line_height, double* ascent, double* descent, double* gap, double size);
// The measures below take the program's UTF-8 text; a standard or Type 1
// font is given its ISO 8859-1 form (a character beyond it as "?"), an
// embedded TrueType font the text as it is.
double pdf_text_width(int32_t h, const char* text);
// HPDF_Font_TextWidth of the first n bytes of text in font.
HPDF_TextWidth pdf_font_text_width(HPDF_Font font, const char* text, size_t n);
// The width of the first n bytes of text.
double pdf_text_width_n(int32_t h, const char* text, size_t n);
// The bytes of text that fit width, at word boundaries where one fits.
int32_t pdf_text_fit(int32_t h, const char* text, double width);
int pdf_text_show(int32_t h, const char* text, double x, double y);
char* pdf_rtrim_blanks(char* text, int32_t n, int32_t* removed);
int pdf_text_line(int32_t h, const char* text, int32_t alignment, bool last, double left, double right, double y,
                  const pdf_text_style& style);
int pdf_text_block(int32_t h, const char* text, int32_t alignment, int32_t* drawn, double* height, double left,
                   double top, double right, double bottom, const pdf_text_style& style);
int pdf_draw_line(int32_t h, double x1, double y1, double x2, double y2);
// count lines (x1, y1, x2, y2 each, in xy) as pdf_draw_line draws them,
// stroked together as one path.
int pdf_draw_lines(int32_t h, const double* xy, size_t count);
int pdf_draw_underline(int32_t h, double x1, double y1, double x2, double y2, const double* color);
int pdf_draw_strikeline(int32_t h, double x1, double y1, double x2, double y2, const double* color);
int pdf_draw_rect(int32_t h, double left, double top, double width, double height);
int pdf_draw_fill_rect(int32_t h, double top, double left, double bottom, double right, const double* color);
HPDF_Image pdf_image_load(int32_t h, const char* path, double* width, double* height);

// Makes font at size the page's, writing the change only when it is one
// (every change is an operator in the page's content). 0, or the writer's
// error.
HPDF_STATUS pdf_page_use_font(HPDF_Page page, HPDF_Font font, double size);

// The writer's text output: text at (x, y) of the page's current text
// object, in its font and size, bold (1) drawn as filled-then-stroked
// outlines a thirtieth of the size wide, italic (2) slanted by 12 degrees,
// both for 3. reserved is 0.
HPDF_STATUS pdfw_text_out(HPDF_Page page, double x, double y, const char* text, int32_t synthetic, int32_t reserved);
