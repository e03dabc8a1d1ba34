// UTF-8 text encoders for the PDF writer: "Modern-UTF8-H" and
// "Ancient-UTF8-H" read the program's UTF-8 text and give each code point a
// 16-bit character identifier (CID) of a TrueType font embedded as a CID
// font, by a fixed arithmetic map that packs the covered ranges of Unicode
// into the 65,536 CIDs. The two maps cover different ranges: Modern the
// Basic Multilingual Plane and the emoji and symbol block U+1F000 to
// U+1F7FF, Ancient the historic scripts and symbol blocks above U+10000 in
// place of the CJK block.
//
// The writer (libHaru 2.3.0) takes them as multi-byte CMap encoders: our
// initialisation installs a UTF-8 byte classifier (so that widths and line
// breaks are measured per character) and a text hook that writes each
// character's CID. The writer maps a CID to a glyph through the Unicode
// value of the code it stands for, which it holds in 16 bits: characters
// above U+FFFF are given their CIDs, but their glyphs are not found.
#pragma once
#include <hpdf.h>

#include <cstdint>

constexpr const char* PDF_UTF8_MODERN = "Modern-UTF8-H";
constexpr const char* PDF_UTF8_ANCIENT = "Ancient-UTF8-H";

// Registers both encoders with pdf and raises its PDF version to 1.6: 0, or
// the writer's error (0x1025 for a pdf that is not a document, 0x100E when
// an encoder of that name is registered already, nothing then registered).
HPDF_STATUS pdf_use_utf8_encoders(HPDF_Doc pdf);

// The initialisation callbacks the writer calls when it first uses an
// encoder, and the part of them that installs the map (parameter and
// supplement are 0).
HPDF_STATUS pdf_utf8_modern_init(HPDF_Encoder encoder);
HPDF_STATUS pdf_utf8_ancient_init(HPDF_Encoder encoder);
HPDF_STATUS pdf_utf8_modern_setup(HPDF_Encoder encoder, HPDF_Doc pdf, int32_t parameter, int32_t supplement);
HPDF_STATUS pdf_utf8_ancient_setup(HPDF_Encoder encoder, HPDF_Doc pdf, int32_t parameter, int32_t supplement);

// The CID of code point cp; 0 (the missing glyph) outside the map.
uint16_t pdf_utf8_modern_cid(HPDF_Encoder encoder, uint32_t cp);
uint16_t pdf_utf8_ancient_cid(HPDF_Encoder encoder, uint32_t cp);

// The font font_name of pdf in encoding, as HPDF_GetFont gives it; for one
// of the two encoders above the font's CIDs are then drawn with the glyphs
// of the characters they stand for, and the font carries the map back to
// Unicode, so that text can be copied out of the document. Null on
// failure.
HPDF_Font pdf_utf8_get_font(HPDF_Doc pdf, const char* font_name, const char* encoding);
