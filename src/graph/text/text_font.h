// Fonts for graph text: faces found by name through fontconfig, advances
// from FreeType.
#pragma once

// The advance width of a UTF-8 text in points, in the face that fontconfig
// matches to name at size points (kerning not applied). 0, or 1 when no
// font file can be found or read.
int gr_font_measure(const char* name, double size, const char* text, double* width);
// The same in the bold and italic forms the face has (fontconfig picks the
// nearest).
int gr_font_measure_styled(const char* name, bool bold, bool italic, double size, const char* text, double* width);
