// What every front end of the font converter shares with the driver: the
// front-end descriptor, the font-wide metrics record, the scale factor and
// the encoding map through which a front end turns Unicode into output
// codes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font/t1_outline.h"

// Font-wide metrics a front end reports; the texts stay owned by the front
// end until it is released.
struct t1_font_metrics {
    double italic_angle = 0;
    int16_t underline_position = 0;
    int16_t underline_thickness = 0;
    uint16_t fixed_pitch = 0;
    int16_t ascender = 0;
    int16_t descender = 0;
    uint16_t units_per_em = 1000;
    int16_t bbox[4] = {0, 0, 0, 0};
    const char* notice = "";
    const char* family_name = "";
    const char* weight = "";
    const char* full_name = "";
    const char* version = "";
    const char* ps_name = "";
    int force_bold = 0;
};

// The current encoding map: the Unicode value of each output code (-1
// none), with the count of meaningful entries and a bitmap of the 32-value
// Unicode blocks that occur in it (rebuilt by t1_unicode_bitmap).
struct t1_map {
    int32_t uni[1024];
    int32_t count = 256;
    uint8_t blocks[256] = {};
    t1_map() { for (int32_t& u : uni) u = -1; }
};

// A kerning pair in font units, given to the metrics side; negative ends
// kerning with a failure.
using t1_kern_fn = int (*)(int32_t left, int32_t right, int32_t value);

struct t1_frontend {
    const char* name;
    const char* description;
    const char* suffixes[10];
    int (*open)(const char* input, const char* arg);
    void (*close)();
    int32_t (*glyph_count)();
    int (*glyph_names)(std::vector<t1_glyph>& glyphs);
    int (*glyph_metrics)(std::vector<t1_glyph>& glyphs);
    int (*encoding)(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map);
    void (*font_metrics)(t1_font_metrics& fm);
    int (*glyph_path)(int32_t n, std::vector<t1_glyph>& glyphs);
    int (*kerning)(std::vector<t1_glyph>& glyphs, t1_kern_fn add);
};

// The driver's scale from font units to output units (1 unless set).
void t1_set_scale(double s);
double t1_scale_factor();
double t1_scale(double v);
// An integer scaled and rounded half away from zero.
int32_t t1_scale_round(int32_t v);

// Rebuilds map.blocks from map.uni.
void t1_unicode_bitmap(t1_map& map);
// The first output code whose map value is u, or -1.
int32_t t1_unicode_code(const t1_map& map, int32_t u);

// Forcing of the character map a TrueType front end uses, set by the
// encoding maps: platform and encoding (-1 both: the reader's own choice)
// and the switch that treats any chosen subtable as Unicode.
struct t1_cmap_force {
    int32_t platform = -1;
    int32_t encoding = -1;
    bool unicode = false;
};
t1_cmap_force& t1_forced_cmap();

// The input descriptor the driver hands the front ends (-1 none).
void t1_set_input_fd(int fd);
int t1_input_fd();
