// Graph text with ovtx markup: the markup rendered into one line of plain
// text cut into attribute runs (italic, bold, superscript, subscript and
// the face each run is in), for the devices that draw it and the width
// measure; and the Symbol font's encoding in Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graph/gr_settings.h"

struct gr_markup_run {
    std::string text;
    uint16_t style = 0;        // OUT_STYLE_ITALIC, _BOLD, _SUPER, _SUB bits
    std::string face;          // as the markup names it: "default", "ovSans", ...
};

// Renders n bytes of markup as graph text (a stream of width 254; the last
// rendered line counts). 0, or 1 when the stream cannot be made.
int gr_markup_render(const char* text, long n, std::vector<gr_markup_run>* runs);

// The face a run's face name stands for among faces: "default" the first
// face, ovSans, ovSerif, ovMono and ovSymbol the configured ones; any other
// name as given.
const char* gr_markup_face(const std::string& name, const gr_faces* faces);

// Each byte of a text in the Symbol font's encoding as its Unicode
// character, into out (at most cap units). The count, or -1 when out is too
// small.
int gdev_symbol_to_unicode(uint16_t* out, int cap, const char* text, long n);
// The same as UTF-8 into out (at most cap bytes, no NUL). The byte count,
// or -1 when it does not fit.
int gdev_symbol_to_utf8(char* out, int cap, const char* text, long n);
