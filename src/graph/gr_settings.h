// Graph output settings and the graph colour schemes.
//
// The graph window's settings record and the six colour schemes (three
// fixed, three custom that persist) live here for the whole run. Each
// record's keys sit in the preference store under its group ("gscreen",
// "svg", "gschemecustom_1".."_3"). Commands change the records in memory;
// the *_save functions write them to the store.
#pragma once
#include <cstdint>

#include "core/strutil.h"

// fontdir as it stands until set; the PostScript writer then asks the
// system's font service instead of scanning these folders alone.
constexpr const char* GR_DEFAULT_FONTDIR = "/System/Library/Fonts; /Library/Fonts; ~/Library/Fonts";

struct gr_faces {
    char face[PATH_MAX_ORVEL], mono[PATH_MAX_ORVEL], sans[PATH_MAX_ORVEL], serif[PATH_MAX_ORVEL],
        symbol[PATH_MAX_ORVEL];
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

// The printer record, and with its PostScript part the PostScript and EPS
// records. The EPS record keeps no page size (pagesize, pageheight,
// pagewidth, addfonts and windowfont are PostScript's only).
struct gr_outset {
    int32_t scheme;
    double xsize, ysize;
    uint8_t usegphsize, flag2;
    double tmargin, lmargin;
    int32_t mag, xmag, ymag;
    uint8_t prlogo, preview, fittopage, orvelfonts;
    // PostScript part.
    int32_t orientation, pagesize;
    double pageheight, pagewidth;
    uint8_t prcmyk;
    char fontdir[PATH_MAX_ORVEL];
    gr_faces f;
    char addfonts[PATH_MAX_ORVEL];
    uint8_t windowfont;
};

// The clipboard and PDF copies of graphs.
struct gr_pctset {
    int32_t scheme;
    double xsize, ysize;
    int32_t resx, resy;
    uint8_t usegphsize;
    int32_t mag, xmag, ymag;
    uint8_t orvelfonts;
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
extern gr_outset gr_printer, gr_psprinter, gr_epsprinter;
extern gr_pctset gr_gpct;

void gr_gscreen_defaults();
void gr_gscreen_load();
void gr_gscreen_save();
void gr_gprinter_defaults(gr_outset* o);
// The keys of the common part under the given group.
void gr_outset_load(gr_outset* o, const char* group);
void gr_outset_save(const gr_outset* o, const char* group);
void gr_gpsprinter_defaults(gr_outset* o);
void gr_gpsprinter_load(gr_outset* o);
void gr_gpsprinter_save(const gr_outset* o);
void gr_gepsprinter_defaults(gr_outset* o);
void gr_gepsprinter_load(gr_outset* o);
void gr_gepsprinter_save(const gr_outset* o);
void gr_gpct_defaults();
void gr_gpct_load();
void gr_gpct_save();
// The windowfont flag of the second PostScript-layout record (the value
// graph2pdf_windowfont), 0 or 1.
int gr_pdf_windowfont();
void gr_svg_defaults();
void gr_svg_load();
void gr_svg_save();

void gr_scheme_defaults(gr_scheme* s, int32_t type);
// The scheme of a number; a number outside 0..5 gives the black-background
// scheme rather than reading past the table.
gr_scheme* gr_scheme_get(int32_t type);
void gr_scheme_load_custom(int32_t type);
void gr_scheme_save_custom(int32_t type);
// The ten pens of a scheme as the devices keep them.
struct winpendf;
void gr_scheme_pens(const gr_scheme* s, winpendf* pens);
// Every scheme to the defaults of its type (0 to 5 by position).
void gr_schemes_reset();
// Start-up: every scheme to its defaults, then the screen, printer, gpct,
// PostScript, EPS, SVG and second PostScript records.
void gr_settings_defaults();
// After the defaults: the custom schemes and the records from the store.
void gr_settings_load();
void gr_settings_save();

// The word of a scheme number (blackbg .. custom3); "blackbg" out of range.
const char* gr_scheme_word(int32_t type);
extern const char* const gr_symmag_names[8];  // "all", "O", "o", "S", "T", "d", "p", "x"
