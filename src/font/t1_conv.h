// The state of one font conversion: options, the glyph array, the
// font-wide hint values and the kerning marks. The driver makes one per
// conversion (t1_conv_reset clears a reused one), so nothing outlives a
// call but what the caller copies out.
#pragma once
#include <cstdint>
#include <vector>

#include "font/t1_outline.h"

// Font-wide values of the Private dictionary, derived from the integer
// outlines of the used glyphs when hints are on.
struct t1_font_hints {
    int32_t bbox[4] = {5000, 5000, -5000, -5000};  // xMin, yMin, xMax, yMax
    int32_t blue_values[14] = {};
    int32_t nblues = 0;        // number of values (two per zone)
    int32_t other_blues[10] = {};
    int32_t notherb = 0;
    int32_t std_hw = 0, std_vw = 0;  // 0 when none
    int32_t stem_snap_h[12] = {};    // ascending, ended by 0 when fewer than 12
    int32_t stem_snap_v[12] = {};
    double italic_angle = 0;  // degrees; negative leans right
};

// The switches of the conversion core and the writer.
struct t1_options {
    bool hints = true;          // -O h
    bool subst = true;          // -O u: hint substitution
    bool optimize = true;       // -O o: shortest charstring operators
    bool smooth = true;         // -O s
    bool transform = true;      // -O t: scale to 1000 units per em
    bool correct_width = false; // -O w
    bool force_bold = true;     // -O b
    bool reverse = true;        // contour reversal (-d r turns it off)
    bool absolute = false;      // -d a: absolute debugging operators
    int32_t max_hint_depth = 128;  // -m h=
};

struct t1_conv {
    t1_options opt;
    std::vector<t1_glyph> glyphs;
    t1_font_hints fh;
    double scale = 1.0;   // font units to output units
    int32_t units_per_em = 1000;
    int32_t kern_total = 0;          // kerning pairs of the font
    std::vector<uint8_t> kern_marks; // one bit per glyph, for kern_owner
    int32_t kern_owner = -1;
};

// Back to the state of a fresh conversion: glyph outlines freed, glyphs
// dropped, options and values at their defaults.
void t1_conv_reset(t1_conv& cv);
