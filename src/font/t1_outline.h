// Glyph outlines of the font converter: the glyph and path-element records
// every front end fills, the builders they fill them through, and the core's
// list operations, closing of contours, removal of tiny elements, conversion
// to integer coordinates and reversal of contour direction.
//
// Contract for the readers: build an outline only through t1_fg_* (or the
// integer t1_ig_* of the bitmap tracer) and t1_g_closepath, in output units;
// the builders keep every invariant t1_path_check tests. Elements belong to
// their glyph and are freed by t1_free_glyph_path (or t1_free_glyphs).
// Nothing here aborts: a broken invariant is reported as -1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Working record of the concise pass, one per drawing element.
struct t1_join_rec {
    double dx = 0, dy = 0;     // chord vector
    double sin2 = 0;           // squared sine of the joint with the next element
    double len2 = 0;           // squared chord length
    double sample[3][2] = {};  // points at 1/4, 1/2, 3/4 (computed on first use)
    bool sampled = false;
    uint32_t flags = 0;
    int8_t sx = 0, sy = 0;     // signs of dx and dy
};

// Flag bits of a glyph and of an element.
constexpr int16_t T1_GF_USED = 0x01;   // the glyph goes into the font
constexpr int16_t T1_GF_FLOAT = 0x02;  // its outline holds floating-point coordinates
constexpr uint8_t T1_EF_FLOAT = 0x02;  // the element holds floating-point coordinates

// One element of an outline: 'M' moveto, 'L' lineto, 'C' curveto, 'P'
// closepath. Points are stored as index 0 control point 1, 1 control point
// 2, 2 end point; fx/fy while the element is floating-point, ix/iy after
// t1_path_to_int (for lines and movetos all three hold the end point).
struct t1_pathel {
    t1_pathel* next = nullptr;  // list order of the glyph
    t1_pathel* prev = nullptr;
    t1_pathel* bkwd = nullptr;  // contour ring of drawing elements, cyclic
    t1_pathel* frwd = nullptr;
    struct t1_glyph* glyph = nullptr;  // the owner (lets the list head follow a removed first contour)
    t1_join_rec* join = nullptr;       // only during the concise pass
    double fx[3] = {0, 0, 0};
    double fy[3] = {0, 0, 0};
    int32_t ix[3] = {0, 0, 0};
    int32_t iy[3] = {0, 0, 0};
    uint8_t flags = 0;
    uint8_t dir = 0;      // tangent class of a curve (t1_curve_dir)
    int8_t group = -1;    // hint-substitution group; -1 none
    char type = 0;
    int8_t ftg = 0;       // which point gives the tangent at the start
    int8_t rtg = 0;       // and at the end
};

// One stem edge candidate; after pairing, two consecutive entries form a
// stem, lower edge first.
struct t1_stem {
    int16_t value = 0;   // y of a horizontal edge, x of a vertical one
    int16_t origin = 0;  // the other coordinate of the point that made it
    t1_pathel* ge = nullptr;  // the element that starts at that point
    int16_t from = 0, to = 0;  // range of the other coordinate where it holds
    int16_t flags = 0;
};
constexpr int16_t T1_ST_END = 0x01;
constexpr int16_t T1_ST_FLAT = 0x02;
constexpr int16_t T1_ST_ZONE = 0x04;
constexpr int16_t T1_ST_UP = 0x08;
constexpr int16_t T1_ST_3 = 0x20;
constexpr int16_t T1_ST_BLUE = 0x40;
constexpr int16_t T1_ST_TOPZONE = 0x80;

// One stem of a hint-substitution group.
struct t1_subst_stem {
    int16_t low = 0, high = 0;
    char vertical = 0;  // 1 vertical, 0 horizontal
};

struct t1_kern_pair {
    int32_t other = 0;  // index of the second glyph
    int32_t value = 0;  // in output units
};

// One glyph of the font; the driver owns the array (t1_conv::glyphs).
struct t1_glyph {
    int32_t code = -1;        // position in the output encoding; -1 not encoded
    int32_t orig_code = -1;   // the glyph's code in the font's own encoding
    std::string name = "UNKNOWN";
    int32_t box[4] = {0, 0, 0, 0};  // xMin, yMin, xMax, yMax in font units
    int32_t outline_size = 0;       // size of the outline data; 0 none
    int16_t width = 0;              // advance width in font units
    int16_t flags = T1_GF_FLOAT;
    t1_pathel* first = nullptr;
    t1_pathel* last = nullptr;
    t1_pathel* open_contour = nullptr;  // first drawing element of the open contour
    int32_t old_width = 0;     // scaled width before width correction
    int32_t scaled_width = 0;  // advance width in output units
    std::vector<t1_kern_pair> kern;  // pairs with this glyph first
    std::vector<t1_stem> hstems;     // main stems, in pairs
    std::vector<t1_stem> vstems;
    std::vector<t1_subst_stem> sbstems;  // all groups, one after another
    std::vector<int16_t> group_ends;     // per group: one past its last stem
    int32_t ngroups = 0;
    int32_t first_subr = 0;
    int32_t lowest_y = 5000, highest_y = -5000;
    char flat_bottom = 0, flat_top = 0;

    t1_glyph() = default;
    t1_glyph(const t1_glyph&) = delete;
    t1_glyph& operator=(const t1_glyph&) = delete;
    t1_glyph(t1_glyph&& o) noexcept;
    t1_glyph& operator=(t1_glyph&& o) noexcept;
    ~t1_glyph();
};

// Builders. The floating-point ones return 0, or -1 when the glyph is not a
// floating-point glyph (or an allocation failed); the integer ones the same
// for an integer glyph.
int t1_fg_moveto(t1_glyph& g, double x, double y);
int t1_fg_lineto(t1_glyph& g, double x, double y);
int t1_fg_curveto(t1_glyph& g, double x1, double y1, double x2, double y2, double x3, double y3);
int t1_g_closepath(t1_glyph& g);
int t1_ig_moveto(t1_glyph& g, int32_t x, int32_t y);
int t1_ig_lineto(t1_glyph& g, int32_t x, int32_t y);

// The glyph's kind agrees with its flag and with its last element: 0 or -1.
int t1_check_float(const t1_glyph& g);
int t1_check_int(const t1_glyph& g);
// The last element of the glyph's list (nullptr when empty).
t1_pathel* t1_walk_last(t1_glyph& g);
// Consistency of a whole list from its first element: 0 or -1.
int t1_path_check(const t1_pathel* first);

// List and ring operations. t1_insert_after links n (made by
// t1_new_element with a's kind) after a; t1_free_element unlinks e, frees it
// and returns the element that followed it (for a lone drawing element, the
// one after its removed closepath).
t1_pathel* t1_new_element(t1_glyph& g, char type, bool is_float);
void t1_insert_after(t1_pathel* a, t1_pathel* n);
t1_pathel* t1_free_element(t1_pathel* e);
void t1_sync_moveto(t1_pathel* e);
// The moveto that starts e's contour (nullptr when there is none).
t1_pathel* t1_contour_moveto(t1_pathel* e);
// Start point of a drawing element (the end of the element before it).
double t1_start_fx(const t1_pathel* e);
double t1_start_fy(const t1_pathel* e);
int32_t t1_start_ix(const t1_pathel* e);
int32_t t1_start_iy(const t1_pathel* e);

int t1_close_paths(t1_glyph& g);
void t1_del_small(t1_glyph& g, double minlen);
double t1_shift_joint(t1_pathel* a, t1_pathel* b, int axis, double amount);
uint8_t t1_curve_dir(const t1_pathel* curve);
int t1_path_to_int(t1_glyph& g);
void t1_fix_curve_ends(t1_pathel* c);
int t1_reverse_paths(t1_pathel* first, t1_pathel* stop);
int t1_reverse_glyph(t1_glyph& g);

// Frees every element (and join record) of a glyph's outline.
void t1_free_glyph_path(t1_glyph& g);

inline int t1_isign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
inline int t1_fsign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
// Rounding half away from zero to an int.
int32_t t1_round(double v);
