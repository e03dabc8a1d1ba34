// Graph output settings and the graph colour schemes.
//
// The graph window's settings record and the six colour schemes (three
// fixed, three custom that persist) live here for the whole run. Each
// record's keys sit in the preference store under its group ("gscreen",
// "svg", "gschemecustom_1".."_3"). Commands change the records in memory;
// the *_save functions write them to the store.
#pragma once
#include <cstdint>

constexpr int GR_FACE_SIZE = 5287;  // bytes of a font-face field

struct gr_faces {
    char face[GR_FACE_SIZE], mono[GR_FACE_SIZE], sans[GR_FACE_SIZE], serif[GR_FACE_SIZE],
        symbol[GR_FACE_SIZE];
};

struct gr_screenset {
    int32_t scheme;
    double xsize, ysize;
    uint8_t usegphsize, displaythick, orvelfonts;
    gr_faces f;
};

struct gr_svgset {
    int32_t scheme;
    double xsize, ysize;
    uint8_t usegphsize, ignorefont, bgfill, scalestrokewidth, baselineshift, nbsp;
    gr_faces f;
};

struct gr_pen {
    uint32_t r, g, b, thick;
};

enum : int { GR_SCHEME_BLACKBG, GR_SCHEME_WHITEBG, GR_SCHEME_MONO, GR_SCHEME_CUSTOM1, GR_SCHEME_CUSTOM2,
             GR_SCHEME_CUSTOM3, GR_NSCHEME };

struct gr_scheme {
    int32_t type;
    gr_pen pens[10];      // pen 0 is the background
    int32_t symmag[8];    // all, O, o, S, T, d, p, x
    uint8_t usepens;
    char name[131];
};

extern gr_screenset gr_screen;
extern gr_svgset gr_svg;

void gr_gscreen_defaults();
void gr_gscreen_load();
void gr_gscreen_save();
void gr_svg_defaults();
void gr_svg_load();
void gr_svg_save();

void gr_scheme_defaults(gr_scheme* s, int32_t type);
// The scheme of a number; a number outside 0..5 gives the black-background
// scheme rather than reading past the table.
gr_scheme* gr_scheme_get(int32_t type);
void gr_scheme_load_custom(int32_t type);
void gr_scheme_save_custom(int32_t type);
// Every scheme to the defaults of its type (0 to 5 by position).
void gr_schemes_reset();
// Start-up and restore: every scheme to its defaults, then the records.
void gr_settings_defaults();
// After the defaults: the custom schemes and the records from the store.
void gr_settings_load();
void gr_settings_save();

// The word of a scheme number (blackbg .. custom3); "blackbg" out of range.
const char* gr_scheme_word(int32_t type);
extern const char* const gr_symmag_names[8];  // "all", "O", "o", "S", "T", "d", "p", "x"
