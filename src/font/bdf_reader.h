// The bitmap-font front end of the font converter: reads a BDF file's
// header into the font metrics, each character's code, width and bitmap,
// and traces every bitmap into an outline (t1_trace). One font at a time,
// in module state from bdf_open to the next bdf_reset.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "font/t1_frontend.h"

extern const t1_frontend bdf_frontend;

// Opens the file by its name; the argument is ignored. 0 or -1.
int bdf_open(const char* name, const char* arg);
// The same on a stream already open (taken over and closed by the reader).
int bdf_open_stream(FILE* f);
void bdf_close();
int32_t bdf_glyph_count();
int bdf_glyph_names(std::vector<t1_glyph>& glyphs);
int bdf_read_glyphs(std::vector<t1_glyph>& glyphs);
int bdf_encoding(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map);
void bdf_font_metrics(t1_font_metrics& fm);
int bdf_glyph_path(int32_t n, std::vector<t1_glyph>& glyphs);
int bdf_kerning(std::vector<t1_glyph>& glyphs, t1_kern_fn add);
void bdf_reset();
// The integer scale of the font (output units per pixel), after bdf_open.
int32_t bdf_scale();
