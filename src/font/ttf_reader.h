// The TrueType front end of the font converter: reads one font file image
// at a time (module state, from ttf_open to ttf_release) and fills the
// glyph array, the encoding and the outlines. Every offset and count read
// from the file is checked against the image before it is used; a damaged
// file gives -1, never a read outside the image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font/t1_frontend.h"

extern const t1_frontend ttf_frontend;

// Reads the font from the driver's input descriptor (t1_input_fd); both
// arguments are ignored. 0 or -1.
int ttf_open(const char* input, const char* arg);
// The same from bytes in memory (copied).
int ttf_open_bytes(const uint8_t* data, size_t size);
void ttf_close();
int32_t ttf_glyph_count();
int ttf_glyph_names(std::vector<t1_glyph>& glyphs);
int ttf_glyph_metrics(std::vector<t1_glyph>& glyphs);
int ttf_encoding(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map);
void ttf_font_metrics(t1_font_metrics& fm);
int ttf_glyph_path(int32_t n, std::vector<t1_glyph>& glyphs);
int ttf_kerning(std::vector<t1_glyph>& glyphs, t1_kern_fn add);
void ttf_reset();
void ttf_release();

// A name text made printable: cut at 255 bytes and at the first line end,
// controls dropped, parentheses as brackets.
std::string ttf_name_text(const uint8_t* bytes, size_t len);
