// The PostScript and EPS graph writer: a graph device that turns replayed
// records into a PostScript page built on a small prologue of drawing
// procedures, with the standard PostScript fonts re-encoded for the texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "graph/gr_ctx.h"
#include "graph/devices/gdev_outbuf.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_ps_ttf.h"

using ps_out = gr_outbuf;

struct ps_writer {
    ginfodf* ctx = nullptr;
    ps_out* out = nullptr;
    double xsize = 6, ysize = 4;
    double text_r = -1, text_g = -1, text_b = -1;
    double text_size = 12;
    int32_t text_angle = 0;
    uint8_t text_halign = 0, text_valign = 0;
    double shade_r = -1, shade_g = -1, shade_b = -1;
    uint8_t shade_pattern = 0;
    double line_r = -1, line_g = -1, line_b = -1;
    double line_width = -1;
    lstrackdf dash;
    linestydf pattern;
    double xratio = 1, yratio = 1;
    int32_t xmetric = 32000, ymetric = 21333;
    uint8_t ended = 0;
    winpendf pens[10];
    int32_t marker_scale[7] = {100, 100, 100, 100, 100, 100, 100};
    uint8_t orvelfonts = 0;
    const gr_outset* set = nullptr;
    uint8_t usegphsize = 1, prcmyk = 0, preview = 0, eps = 1;
    int32_t orientation = 0;
    uint8_t fill = 0, in_poly = 0;
    uint8_t font_used[35] = {};
    ps_ttf_registry ttf;  // TrueType faces found and embedded in this file
};

// Fills the writer from the EPS or PostScript settings and their scheme.
void ps_load_settings(ps_writer* w, ginfodf* ctx, ps_out* out, bool eps);
// The device callback: 1 for the end record, else 0.
int ps_dev_op(void* writer, int op);
// Writes what is buffered: 0, or 1 when any write failed.
int ps_flush(ps_out* out);

// "%%BoundingBox: x0 y0 x1 y1": the lower corner rounded, the upper raised
// to the next whole point.
void ps_bbox_line(char* buf, size_t n, double x0, double y0, double x1, double y1);

// The standard font (0-34) of a face or family name with the bold (0x10)
// and italic (0x08) bits; "default" becomes "Helvetica" in place; -1 for
// any other name.
int ps_font_index(std::string& name, int attributes);
const char* ps_font_name(int index);
// A PostScript string of text: specials escaped, bytes outside 32-126 in
// octal; with convert, UTF-8 first goes to Latin-1 ("?" outside it).
std::string ps_string(const char* text, size_t n, bool convert);
// Keeps bytes 33-126, one blank between kept runs, nothing else.
void ps_squeeze_blanks(char* text);
// UTF-8 to ISO-8859-1, "?" for characters outside it and for bad bytes.
std::string ps_text_to_latin1(const char* text, size_t n);

// Prefixes a finished EPS file with the binary header of an EPS with a TIFF
// preview, the TIFF taken from tiff_path. 0, 691 when there is no TIFF, or
// the return code of the file that failed; the EPS is replaced only when
// the whole new file was written.
int32_t ps_add_preview(const char* eps_path, const char* tiff_path);
