/*
 * Reads a TrueType font from memory and offers it to the converter through the ttf_frontend
 * function table. Opening copies the file into the global TT, finds the tables, checks their least
 * sizes and collects the names; the other calls then read from that copy, so a successful open has
 * to come first. Reads go through ttf_rd, which turns an overrun into a zero and a flag. Outlines
 * are decoded recursively, since composites draw other glyphs, and are appended to a t1_glyph as
 * cubic curves. The character map is chosen on the first encoding call and remembered in TT.
 */
#include "font/ttf_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/io_full.h"

namespace {

const char* const kMacNames[258] = {
".notdef", ".null", "CR", "space", "exclam", "quotedbl", "numbersign", "dollar", 
"percent", "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", 
"hyphen", "period", "slash", "zero", "one", "two", "three", "four", 
"five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", 
"equal", "greater", "question", "at", "A", "B", "C", "D", 
"E", "F", "G", "H", "I", "J", "K", "L", 
"M", "N", "O", "P", "Q", "R", "S", "T", 
"U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", 
"bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", 
"e", "f", "g", "h", "i", "j", "k", "l", 
"m", "n", "o", "p", "q", "r", "s", "t", 
"u", "v", "w", "x", "y", "z", "braceleft", "bar", 
"braceright", "asciitilde", "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis", 
"Udieresis", "aacute", "agrave", "acircumflex", "adieresis", "atilde", "aring", "ccedilla", 
"eacute", "egrave", "ecircumflex", "edieresis", "iacute", "igrave", "icircumflex", "idieresis", 
"ntilde", "oacute", "ograve", "ocircumflex", "odieresis", "otilde", "uacute", "ugrave", 
"ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section", "bullet", 
"paragraph", "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal", 
"AE", "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", 
"partialdiff", "summation", "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega", 
"ae", "oslash", "questiondown", "exclamdown", "logicalnot", "radical", "florin", "approxequal", 
"increment", "guillemotleft", "guillemotright", "ellipsis", "nbspace", "Agrave", "Atilde", "Otilde", 
"OE", "oe", "endash", "emdash", "quotedblleft", "quotedblright", "quoteleft", "quoteright", 
"divide", "lozenge", "ydieresis", "Ydieresis", "fraction", "currency", "guilsinglleft", "guilsinglright", 
"fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase", "quotedblbase", "perthousand", "Acircumflex", 
"Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute", "Icircumflex", "Idieresis", "Igrave", 
"Oacute", "Ocircumflex", "applelogo", "Ograve", "Uacute", "Ucircumflex", "Ugrave", "dotlessi", 
"circumflex", "tilde", "macron", "breve", "dotaccent", "ring", "cedilla", "hungarumlaut", 
"ogonek", "caron", "Lslash", "lslash", "Scaron", "scaron", "Zcaron", "zcaron", 
"brokenbar", "Eth", "eth", "Yacute", "yacute", "Thorn", "thorn", "minus", 
"multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf", "onequarter", "threequarters", "franc", 
"Gbreve", "gbreve", "Idot", "Scedilla", "scedilla", "Cacute", "cacute", "Ccaron", 
"ccaron", "dmacron", 
};

// These values index kTags, kMinSize and the tab and has arrays of ttf_state, so the lists must
// stay in the same order.
enum { T_NAME, T_HEAD, T_HHEA, T_POST, T_GLYF, T_CMAP, T_KERN, T_MAXP, T_HMTX, T_LOCA, T_COUNT };
const char kTags[T_COUNT][5] = {"name", "head", "hhea", "post", "glyf", "cmap", "kern", "maxp", "hmtx", "loca"};
// Least sizes of the fixed parts the reader reads without further checks.
const size_t kMinSize[T_COUNT] = {6, 54, 36, 32, 0, 4, 0, 6, 0, 0};

// Big-endian reads over a byte range; a read outside it gives 0 and marks
// the reader bad, so a caller checks once after a run of reads.
struct ttf_rd {
    const uint8_t* d = nullptr;
    size_t n = 0;
    bool bad = false;
    // Compares against the remaining length instead of computing o + k, which could wrap around
    // for a huge offset and pass.
    bool has(size_t o, size_t k) const { return o <= n && n - o >= k; }
    uint8_t u8(size_t o) { if (!has(o, 1)) { bad = true; return 0; } return d[o]; }
    uint16_t u16(size_t o)
    {
        if (!has(o, 2)) { bad = true; return 0; }
        return (uint16_t)(d[o] << 8 | d[o + 1]);
    }
    int16_t s16(size_t o) { return (int16_t)u16(o); }
    // The bytes are widened to uint32_t before shifting; a plain int would overflow when the top
    // byte is 0x80 or more.
    uint32_t u32(size_t o)
    {
        if (!has(o, 4)) { bad = true; return 0; }
        return (uint32_t)d[o] << 24 | (uint32_t)d[o + 1] << 16 | (uint32_t)d[o + 2] << 8 | d[o + 3];
    }
};

// Components drawn for one glyph at most: a composite that names itself
// many times over would otherwise multiply at every level.
constexpr int32_t kMaxComponents = 65536;
// Codes walked over all segments of a format-4 map at most (segments that
// overlap could otherwise repeat the 16-bit range thousands of times).
constexpr int64_t kMaxCmapCodes = 2 * 65536;

// What is known of the one open font. tab holds offsets from the start of img, taken from the
// file's directory, and names is indexed by the name ID of the name table (1 family, 2 subfamily,
// 4 full, 6 PostScript).
struct ttf_state {
    std::vector<uint8_t> img;
    size_t tab[T_COUNT] = {};
    bool has[T_COUNT] = {};
    std::string names[8];
    int loca_format = 0;
    int32_t nglyphs = 0;
    bool cmap4 = false, cmap0 = false, unicode = false;
    size_t sub = 0;  // chosen subtable, from the image start
    int32_t components = 0;
};
ttf_state TT;

// Each caller gets a reader of its own with a clear bad flag. It points into TT.img, so it must
// not be used after the state is released or another font is opened.
ttf_rd image() { ttf_rd r; r.d = TT.img.data(); r.n = TT.img.size(); return r; }

// Reads the name records of one platform into the slots; 1 when a record
// of that platform exists, 0 none, -1 a string outside the file.
int read_names(uint16_t platform)
{
    ttf_rd r = image();
    size_t t = TT.tab[T_NAME];
    uint16_t count = r.u16(t + 2);
    size_t storage = t + r.u16(t + 4);
    int found = 0;
    for (uint32_t i = 0; i < count; ++i) {
        size_t rec = t + 6 + 12 * (size_t)i;
        uint16_t pid = r.u16(rec), lang = r.u16(rec + 4), id = r.u16(rec + 6);
        uint16_t len = r.u16(rec + 8), off = r.u16(rec + 10);
        if (r.bad) return -1;
        if (pid != platform) continue;
        // Set before the language filter: a platform with records in other languages alone still
        // counts as found, with the slots left empty.
        found = 1;
        // The low byte of the language ID is 0x09 for the English variants (0x0409 is US English)
        // and 0 for Macintosh English. The limit on id keeps it inside the eight slots. A later
        // matching record replaces an earlier one.
        if (((lang & 0xFF) != 0x00 && (lang & 0xFF) != 0x09) || id > 7) continue;
        if (!r.has(storage + off, len)) return -1;
        TT.names[id] = ttf_name_text(r.d + storage + off, len);
    }
    return found;
}

void edit_ps_name(std::string& s)
{
    // Adding 17 turns '0'..'9' into 'A'..'J', because a leading digit is unwanted in the name: "3D
    // Sans" becomes "DD-Sans" after the loop below.
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') s[0] = (char)(s[0] + 17);
    for (char& c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '-';
}

// The glyph's data: start in the image and length; -1 when its loca
// entries lie outside the file or its start lies outside glyf's file.
int locate_glyph(int32_t n, size_t* start, int32_t* len)
{
    // The glyph runs from entry n of loca to entry n + 1, so the table has one entry more than
    // there are glyphs. The short format stores halved offsets: 100 means byte 200. Two equal
    // entries give length 0, a glyph without an outline such as a space.
    ttf_rd r = image();
    size_t loca = TT.tab[T_LOCA];
    uint32_t a, b;
    if (TT.loca_format == 0) {
        a = 2u * r.u16(loca + 2 * (size_t)n);
        b = 2u * r.u16(loca + 2 * (size_t)n + 2);
    } else {
        a = r.u32(loca + 4 * (size_t)n);
        b = r.u32(loca + 4 * (size_t)n + 4);
    }
    if (r.bad) return -1;
    *start = TT.tab[T_GLYF] + a;
    int64_t l = (int64_t)b - (int64_t)a;
    *len = l > INT32_MAX ? INT32_MAX : (int32_t)l;
    return 0;
}

// Maps a point (x, y) to (a*x + c*y + e, b*x + d*y + f), as applied in draw_simple.
struct ttf_matrix {
    double a, b, c, d, e, f;
};

// The outline of one contour's points s..e, the run rules for off-curve
// points turning quadratic pieces into cubic curves.
int draw_contour(t1_glyph& g, const double* x, const double* y, const uint8_t* on, int32_t s, int32_t e)
{
    if (t1_fg_moveto(g, x[s], y[s])) return -1;
    double px = x[s], py = y[s];
    int32_t i = s + 1;
    while (i <= e) {
        if (on[i] & 1) {
            if (t1_fg_lineto(g, x[i], y[i])) return -1;
            px = x[i], py = y[i];
            ++i;
            continue;
        }
        // Collects a run of j off-curve points starting at index c0. The run ends at the next
        // on-curve point, which is consumed here, or at the contour's start when the points are
        // used up.
        int32_t c0 = i, j = 0;
        while (i <= e && !(on[i] & 1)) ++i, ++j;
        double ex, ey;
        if (i <= e) { ex = x[i], ey = y[i]; ++i; }
        else { ex = x[s], ey = y[s]; }
        // Control points of the run counted from 1, so C(1) is the first and C(j) the last.
        auto C = [&](int k, bool wantx) { return wantx ? x[c0 + k - 1] : y[c0 + k - 1]; };
        int rc = 0;
        // One control point is a plain quadratic curve, which a cubic reproduces exactly with
        // controls two thirds of the way to it. On one axis, from 0 over 30 to 60 the cubic
        // controls are 20 and 40.
        if (j == 1) {
            rc = t1_fg_curveto(g, (px + 2 * C(1, true)) / 3, (py + 2 * C(1, false)) / 3,
                               (2 * C(1, true) + ex) / 3, (2 * C(1, false) + ey) / 3, ex, ey);
        } else if (j == 2) {
            // Two quadratic pieces become a single cubic. It keeps their end directions and at its
            // middle passes through the point halfway between the two controls, where the pieces
            // meet.
            rc = t1_fg_curveto(g, (4 * C(1, true) - px) / 3, (4 * C(1, false) - py) / 3,
                               (4 * C(2, true) - ex) / 3, (4 * C(2, false) - ey) / 3, ex, ey);
        } else {
            // With three or more controls, TrueType implies an on-curve point midway between
            // neighbours. This first piece ends at the midpoint of C(1) and C(2); (5*C(1) + C(2))
            // / 6 is the usual two-thirds rule with that midpoint put in.
            rc = t1_fg_curveto(g, (px + 2 * C(1, true)) / 3, (py + 2 * C(1, false)) / 3,
                               (5 * C(1, true) + C(2, true)) / 6, (5 * C(1, false) + C(2, false)) / 6,
                               (C(1, true) + C(2, true)) / 2, (C(1, false) + C(2, false)) / 2);
            // Middle pieces run from one implied midpoint to the next. For j = 3 this runs once,
            // for k = 2; the last control is left to the piece after the loop, which ends at the
            // real end point.
            for (int k = 2; k <= j - 1 && !rc; ++k)
                rc = t1_fg_curveto(g, (C(k - 1, true) + 5 * C(k, true)) / 6, (C(k - 1, false) + 5 * C(k, false)) / 6,
                                   (5 * C(k, true) + C(k + 1, true)) / 6, (5 * C(k, false) + C(k + 1, false)) / 6,
                                   (C(k, true) + C(k + 1, true)) / 2, (C(k, false) + C(k + 1, false)) / 2);
            if (!rc)
                rc = t1_fg_curveto(g, (5 * C(j, true) + C(j - 1, true)) / 6, (5 * C(j, false) + C(j - 1, false)) / 6,
                                   (2 * C(j, true) + ex) / 3, (2 * C(j, false) + ey) / 3, ex, ey);
        }
        if (rc) return -1;
        // The next run or segment starts where this one ended; the curve formulas above depend on
        // it.
        px = ex, py = ey;
    }
    return t1_g_closepath(g);
}

// Offsets in r are relative to the glyph's own data. The first 10 bytes are the contour count and
// the bounding box, followed by the last point index of each contour.
int draw_simple(t1_glyph& g, ttf_rd& r, int16_t ncont, const ttf_matrix* m)
{
    if (ncont == 0) return 0;
    std::vector<uint16_t> ends((size_t)ncont);
    for (int16_t k = 0; k < ncont; ++k) ends[(size_t)k] = r.u16(10 + 2 * (size_t)k);
    if (r.bad) return -1;
    // The last contour's end gives the number of points; earlier ends are checked against it
    // before drawing.
    int32_t npts = (int32_t)ends.back() + 1;
    size_t p = 10 + 2 * (size_t)ncont;
    // Skips the instructions together with their two-byte length. A length read beyond the data
    // marks r bad, which the flag loop below notices.
    p += 2 + r.u16(p);
    std::vector<uint8_t> flags((size_t)npts);
    for (int32_t i = 0; i < npts;) {
        uint8_t f = r.u8(p++);
        if (r.bad) return -1;
        flags[(size_t)i++] = f;
        // Bit 8 says that the next byte counts extra copies of this flag: a count of 3 covers four
        // points in total. Copies beyond npts are dropped, so a large count can't write past the
        // vector.
        if (f & 8) {
            uint8_t rep = r.u8(p++);
            for (; rep && i < npts; --rep) flags[(size_t)i++] = f;
        }
    }
    std::vector<double> x((size_t)npts), y((size_t)npts);
    // The file stores the x deltas of the whole glyph before the y deltas, so p has to carry on
    // from one axis to the next.
    for (int axis = 0; axis < 2; ++axis) {
        // The two bits work together. With bshort set, one byte follows and bsame is its sign:
        // from 100, a byte of 20 gives 120 with bsame and 80 without. With bshort clear, bsame
        // means unchanged and no bytes follow; otherwise a signed 16-bit delta does.
        uint8_t bshort = axis ? 4 : 2, bsame = axis ? 32 : 16;
        std::vector<double>& v = axis ? y : x;
        int32_t cur = 0;
        for (int32_t i = 0; i < npts; ++i) {
            uint8_t f = flags[(size_t)i];
            // Coordinates are 16-bit: sums wrap as the format's do.
            if (f & bshort) {
                int32_t mag = r.u8(p++);
                cur = (int16_t)(cur + ((f & bsame) ? mag : -mag));
            } else if (!(f & bsame)) {
                cur = (int16_t)(cur + r.s16(p));
                p += 2;
            }
            v[(size_t)i] = (int16_t)cur;
        }
    }
    // One check covers both axes, as failed reads gave zeros and left the flag set.
    if (r.bad) return -1;
    for (int32_t i = 0; i < npts; ++i) {
        double px = x[(size_t)i], py = y[(size_t)i];
        // The matrix works in font units, component offsets included, so scaling must come after
        // it; the other way round the offsets would stay unscaled.
        if (m) {
            x[(size_t)i] = m->a * px + m->c * py + m->e;
            y[(size_t)i] = m->b * px + m->d * py + m->f;
        }
        x[(size_t)i] = t1_scale(x[(size_t)i]);
        y[(size_t)i] = t1_scale(y[(size_t)i]);
    }
    int32_t s = 0;
    for (int16_t k = 0; k < ncont; ++k) {
        int32_t e = ends[(size_t)k];
        if (e >= npts) return -1;
        // A contour that ends before it starts draws nothing, while an end beyond the point count
        // rejects the glyph.
        if (e >= s && draw_contour(g, x.data(), y.data(), flags.data(), s, e)) return -1;
        s = e + 1;
    }
    return 0;
}

// Declared early because draw_composite and draw_glyph call each other.
int draw_glyph(t1_glyph& g, int32_t n, const ttf_matrix* m, int depth);

int draw_composite(t1_glyph& g, ttf_rd& r, const ttf_matrix* pm, int depth)
{
    // Nesting beyond this depth draws nothing and is not an error, which also ends a composite
    // that contains itself.
    if (depth >= 20) return 0;
    const ttf_matrix id{1, 0, 0, 1, 0, 0};
    const ttf_matrix& P = pm ? *pm : id;
    size_t p = 10;
    uint16_t flags;
    do {
        // The counter lives in TT, so it sums over all nesting levels of one glyph; ttf_glyph_path
        // sets it back to zero.
        if (++TT.components > kMaxComponents) return -1;
        flags = r.u16(p);
        uint16_t gi = r.u16(p + 2);
        p += 4;
        double a1, a2;
        // Bit 1 selects 16-bit arguments; otherwise they are two signed bytes. p moves on
        // accordingly, as the scale values come right after.
        if (flags & 1) { a1 = r.s16(p); a2 = r.s16(p + 2); p += 4; }
        else { a1 = (int8_t)r.u8(p); a2 = (int8_t)r.u8(p + 1); p += 2; }
        double a = 1, b = 0, c = 0, d = 1;
        // Scales are signed numbers with 14 fraction bits: 0x6000 is 24576 / 16384 = 1.5.
        auto f2 = [&](size_t o) { return r.s16(o) / 16384.0; };
        // At most one form is present: one scale for both axes, one for each axis, or a full 2x2
        // matrix. The size read has to match, or the next component would be read from the wrong
        // place.
        if (flags & 8) { a = d = f2(p); p += 2; }
        else if (flags & 0x40) { a = f2(p); d = f2(p + 2); p += 4; }
        else if (flags & 0x80) { a = f2(p); b = f2(p + 2); c = f2(p + 4); d = f2(p + 6); p += 8; }
        if (r.bad) return -1;
        double mm = std::max(std::fabs(a), std::fabs(c));
        if (std::fabs(std::fabs(a) - std::fabs(b)) <= 33.0 / 65536) mm *= 2;
        double nn = std::max(std::fabs(b), std::fabs(d));
        if (std::fabs(std::fabs(b) - std::fabs(d)) <= 33.0 / 65536) nn *= 2;
        if (flags & 2) { mm *= a1; nn *= a2; }
        ttf_matrix cm{a * P.a + c * P.c, b * P.a + d * P.c, a * P.b + c * P.d, b * P.b + d * P.d,
                  mm * P.a + nn * P.c + P.e, mm * P.b + nn * P.d + P.f};
        if (draw_glyph(g, gi, &cm, depth + 1)) return -1;
    } while (flags & 0x20);
    return 0;
}

// Draws glyph n, appending to what g already holds; g may belong to another glyph when n is a
// component. A glyph without data succeeds with nothing drawn.
int draw_glyph(t1_glyph& g, int32_t n, const ttf_matrix* m, int depth)
{
    if (n < 0 || n >= TT.nglyphs) return -1;
    size_t start;
    int32_t len;
    if (locate_glyph(n, &start, &len)) return -1;
    if (len <= 0) return 0;
    // After this check the reader below is confined to the glyph's own bytes, so damaged point
    // data can't run on into the next glyph.
    if (start > TT.img.size() || TT.img.size() - start < (size_t)len) return -1;
    ttf_rd r;
    r.d = TT.img.data() + start;
    r.n = (size_t)len;
    int16_t ncont = r.s16(0);
    if (r.bad) return -1;
    // Remembers the end of the path so far, so that a reversal below touches just the contours
    // added by this call.
    t1_pathel* before = g.last;
    int rc = ncont >= 0 ? draw_simple(g, r, ncont, m) : draw_composite(g, r, m, depth);
    // A negative determinant mirrors the outline and so turns its contours the other way; a = -1,
    // d = 1 gives -1. Composites return here because their simple components have each been
    // handled with the combined matrix.
    if (rc || ncont < 0 || !m || m->a * m->d - m->b * m->c >= 0) return rc;
    if (t1_path_check(g.first)) return -1;
    // With earlier elements present, reversal starts at the first new one. With none, the whole
    // glyph is new.
    if (before) {
        if (before->next && t1_reverse_paths(before->next, nullptr)) return -1;
    } else if (g.first && t1_reverse_glyph(g)) {
        return -1;
    }
    return 0;
}

// Finds "Bold" or "bold" as a word: "SemiBold" counts because of its capital, "kobold" fails on
// the letter before it, and "Boldface" on the small letter after it.
bool starts_bold(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (ch != 'B' && ch != 'b') continue;
        if (s.compare(i + 1, 3, "old") != 0) continue;
        if (ch == 'b' && i > 0 && std::isalpha((unsigned char)s[i - 1])) continue;
        if (i + 4 < s.size() && std::islower((unsigned char)s[i + 4])) continue;
        return true;
    }
    return false;
}

int cmap4(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map)
{
    ttf_rd r = image();
    size_t t = TT.sub;
    uint16_t x2 = r.u16(t + 6);
    int32_t segs = x2 / 2;
    // One test covers the four parallel arrays, each x2 bytes long, and the two padding bytes
    // after the end codes. That padding is why startc lies at 16 + x2 rather than 14 + x2.
    if (r.bad || !r.has(t + 14, 4 * (size_t)x2 + 2)) return -1;
    size_t endc = t + 14, startc = t + 16 + x2, delta = t + 16 + 2 * (size_t)x2, range = t + 16 + 3 * (size_t)x2;
    bool uni = TT.unicode || t1_forced_cmap().unicode;
    int64_t walked = 0;
    // Stops before the last segment, which in this format is the closing one for code 0xFFFF.
    for (int32_t i = 0; i + 1 < segs; ++i) {
        uint32_t hi = r.u16(endc + 2 * (size_t)i), lo = r.u16(startc + 2 * (size_t)i);
        uint16_t dl = r.u16(delta + 2 * (size_t)i), ro = r.u16(range + 2 * (size_t)i);
        if (r.bad) return -1;
        // The counter is 32 bits wide so that a segment ending at 0xFFFF finishes; a 16-bit one
        // would wrap to 0 and go on.
        for (uint32_t code = lo; code <= hi; ++code) {
            // Reaching the limit keeps the codes mapped so far and reports success.
            if (++walked > kMaxCmapCodes) return 0;
            int32_t gl;
            if (ro == 0) {
                // The sum is taken modulo 65536: code 65 with delta 65508 gives 65573, so glyph
                // 37. Results above 32767 turn negative and are skipped below.
                gl = (int16_t)(uint16_t)(code + dl);
            } else {
                // The offset counts from the position of its own entry in the range array, not
                // from the table start. A stored 0 means no glyph, so the delta is not added to
                // it.
                uint16_t v = r.u16(range + 2 * (size_t)i + ro + 2 * (size_t)(code - lo));
                if (r.bad) return -1;
                gl = v ? (int16_t)(uint16_t)(v + dl) : 0;
            }
            if (gl < 0 || gl >= (int32_t)glyphs.size()) continue;
            int32_t slot;
            if (uni) {
                // The map translates a Unicode value into a slot of the target encoding; codes it
                // doesn't place there, or places above 1023, are dropped.
                slot = t1_unicode_code(map, (int32_t)code);
                // enc therefore needs room for 1024 entries.
                if (slot < 0 || slot > 1023) continue;
            } else if ((code & 0xFF00) == 0xF000) {
                slot = (int32_t)(code & 0xFF);
                if (enc[slot] == -1) {
                    enc[slot] = gl;
                    if (glyphs[(size_t)gl].orig_code == -1) glyphs[(size_t)gl].orig_code = (int32_t)code;
                }
                continue;
            } else {
                // The original code is recorded even for codes above 255, which get no slot of
                // their own.
                if (glyphs[(size_t)gl].orig_code == -1) glyphs[(size_t)gl].orig_code = (int32_t)code;
                if (code > 255) continue;
                slot = (int32_t)code;
            }
            // The first glyph to claim a slot keeps it.
            if (enc[slot] == -1) enc[slot] = gl;
        }
    }
    return 0;
}

// Reads a byte map: a 6-byte header, then one glyph index for each code, so a length of 262 gives
// 256 codes. Unlike cmap4, a glyph takes the first free code that names it and later codes for it
// are skipped.
int cmap0(std::vector<t1_glyph>& glyphs, int32_t* enc)
{
    ttf_rd r = image();
    uint16_t len = r.u16(TT.sub + 2);
    if (r.bad || len < 7) return -1;
    for (uint32_t i = 0; i + 7 <= len; ++i) {
        uint8_t gl = r.u8(TT.sub + 6 + i);
        if (r.bad) return -1;
        if (gl >= glyphs.size() || glyphs[gl].code != -1 || i > 1023 || enc[i] != -1) continue;
        glyphs[gl].code = (int32_t)i;
        enc[i] = gl;
    }
    return 0;
}

}  // namespace

// Works on bytes, not characters: dropping those below 0x20 removes the zero high bytes of UTF-16
// text, so 00 41 becomes "A". Parentheses turn into brackets because they delimit strings in
// PostScript. At most 255 bytes are read, and a line break ends the text.
std::string ttf_name_text(const uint8_t* bytes, size_t len)
{
    if (len > 255) len = 255;
    std::string s;
    for (size_t i = 0; i < len; ++i) {
        uint8_t b = bytes[i];
        if (b == '\r' || b == '\n') break;
        if (b == '(') s += '[';
        else if (b == ')') s += ']';
        else if (b >= 0x20 && b != 0x7F) s += (char)b;
    }
    return s;
}

void ttf_reset() { ttf_release(); }

void ttf_release()
{
    TT = ttf_state{};
}

int ttf_open_bytes(const uint8_t* data, size_t size)
{
    // The old font is dropped before the new bytes are copied, so data must not point into the
    // image of the open font.
    ttf_release();
    if (size < 12) return -1;
    TT.img.assign(data, data + size);
    ttf_rd r = image();
    if (r.u32(0) != 0x00010000u) { ttf_release(); return -1; }
    uint16_t ntab = r.u16(4);
    // A directory record has 16 bytes: tag, checksum, offset, length. The length is not used;
    // reads are bounded by the file instead. If a tag occurs twice, the last record wins.
    for (uint32_t i = 0; i < ntab; ++i) {
        size_t rec = 12 + 16 * (size_t)i;
        if (!r.has(rec, 16)) { ttf_release(); return -1; }
        for (int t = 0; t < T_COUNT; ++t)
            if (std::memcmp(r.d + rec, kTags[t], 4) == 0) {
                TT.tab[t] = r.u32(rec + 8);
                TT.has[t] = true;
            }
    }
    for (int t = 0; t < T_COUNT; ++t) {
        // Kerning is optional; the other tables must be present and start inside the file.
        if (t == T_KERN) continue;
        if (!TT.has[t] || !r.has(TT.tab[t], kMinSize[t] ? kMinSize[t] : 1)) { ttf_release(); return -1; }
    }
    // Windows records come first. Macintosh ones are tried if there are none, but not after an
    // error.
    int got = read_names(3);
    if (got == 0) got = read_names(1);
    if (got <= 0) { ttf_release(); return -1; }
    if (TT.names[4].empty()) TT.names[4] = TT.names[1];
    // When the PostScript name is borrowed from the full name, the full name takes the edited form
    // too, so that both agree. The "Unknown" fallback leaves the full name empty.
    bool from_full = false;
    if (TT.names[6].empty()) {
        TT.names[6] = TT.names[4].empty() ? "Unknown" : TT.names[4];
        from_full = !TT.names[4].empty();
    }
    edit_ps_name(TT.names[6]);
    if (from_full) TT.names[4] = TT.names[6];
    uint16_t fmt = r.u16(TT.tab[T_HEAD] + 50);
    if (fmt > 1) { ttf_release(); return -1; }
    TT.loca_format = fmt;
    TT.nglyphs = r.u16(TT.tab[T_MAXP] + 4);
    TT.cmap4 = TT.cmap0 = TT.unicode = false;
    return 0;
}

int ttf_open(const char*, const char*)
{
    // Both arguments are ignored: the input is the descriptor from t1_input_fd. The size limit
    // keeps the int32_t casts below from changing the value.
    int fd = t1_input_fd();
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 0 || st.st_size > INT32_MAX) return -1;
    std::vector<uint8_t> buf((size_t)st.st_size);
    if (io_read_full(fd, buf.data(), (int32_t)buf.size()) != (int32_t)buf.size()) return -1;
    return ttf_open_bytes(buf.data(), buf.size());
}

// Releases nothing, so the name pointers given out by ttf_font_metrics stay valid after closing,
// until ttf_release or the next open.
void ttf_close() {}

int32_t ttf_glyph_count() { return TT.nglyphs; }

// Returns 0 when names were assigned, 1 when the font states that it has none, and -1 for an
// unknown version or a read outside the file.
int ttf_glyph_names(std::vector<t1_glyph>& glyphs)
{
    ttf_rd r = image();
    size_t post = TT.tab[T_POST];
    uint32_t ver = r.u32(post);
    int32_t count = (int32_t)glyphs.size();
    auto gname = [](int32_t k) { return "_g_" + std::to_string(k); };
    if (ver == 0x00010000u) {
        for (int32_t i = 0; i < count && i < 258; ++i) glyphs[(size_t)i].name = kMacNames[i];
        return 0;
    }
    if (ver == 0x00030000u) return 1;
    if (ver == 0x00025000u) {
        uint16_t np = r.u16(post + 32);
        for (int32_t i = 0; i < count && i < np; ++i) {
            // Version 2.5 stores the distance from the glyph's own index: glyph 10 with -3 takes
            // standard name 7, "dollar". A result outside the list gets a generated name.
            int8_t off = (int8_t)r.u8(post + 34 + (size_t)i);
            if (r.bad) return -1;
            int32_t k = i + off;
            glyphs[(size_t)i].name = (k >= 0 && k < 258) ? std::string(kMacNames[k]) : gname(i);
        }
        return 0;
    }
    if (ver != 0x00020000u) return -1;
    uint16_t np = r.u16(post + 32);
    int32_t maxidx = 0;
    for (uint32_t k = 0; k < np; ++k) maxidx = std::max<int32_t>(maxidx, r.u16(post + 34 + 2 * (size_t)k));
    if (r.bad) return -1;
    // Indexes from 258 up refer to the font's own strings, so a largest index of 260 needs three
    // of them.
    int32_t need = maxidx > 257 ? maxidx - 257 : 0;
    std::vector<std::string> strs;
    size_t p = post + 34 + 2 * (size_t)TT.nglyphs;
    while ((int32_t)strs.size() < need && r.has(p, 1)) {
        uint8_t l = r.d[p];
        // Strings are stored as a length byte and text. An implausible length or a cut-off string
        // ends the list without failing; glyphs that refer to the missing strings get generated
        // names.
        if (l == 0 || l >= 128 || !r.has(p + 1, l)) break;
        const char* s = (const char*)r.d + p + 1;
        strs.emplace_back(s, strnlen(s, l));
        p += 1 + (size_t)l;
    }
    int32_t k = 0;
    for (; k < np && k < count; ++k) {
        uint16_t idx = r.u16(post + 34 + 2 * (size_t)k);
        if (idx < 258) glyphs[(size_t)k].name = kMacNames[idx];
        else if ((size_t)(idx - 258) < strs.size()) glyphs[(size_t)k].name = strs[(size_t)(idx - 258)];
        else glyphs[(size_t)k].name = gname(k);
    }
    // Glyphs beyond the table's own count are named after their index, such as _g_300.
    for (; k < count; ++k) glyphs[(size_t)k].name = gname(k);
    return 0;
}

int ttf_glyph_metrics(std::vector<t1_glyph>& glyphs)
{
    ttf_rd r = image();
    uint16_t nh = r.u16(TT.tab[T_HHEA] + 34);
    size_t hmtx = TT.tab[T_HMTX];
    int16_t last = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        t1_glyph& g = glyphs[i];
        // hmtx may list fewer widths than there are glyphs; the rest share the last one listed, as
        // in fixed-pitch fonts.
        if (i < nh) last = (int16_t)r.u16(hmtx + 4 * i);
        g.width = last;
        g.box[0] = g.box[1] = g.box[2] = g.box[3] = 0;
        g.outline_size = 0;
        size_t start;
        int32_t len;
        // A glyph that can't be located keeps its width with an empty box and size 0; it doesn't
        // fail the font.
        if (locate_glyph((int32_t)i, &start, &len)) continue;
        g.outline_size = len > 0 ? len : 0;
        if (len >= 10 && r.has(start, 10))
            for (int k = 0; k < 4; ++k) g.box[k] = r.s16(start + 2 + 2 * (size_t)k);
    }
    return 0;
}

// Returns 1 when the codes were read as Unicode, 0 for another map and -1 on failure. Later calls
// go straight to the subtable chosen by the first, so a font keeps one map until it is released.
int ttf_encoding(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map)
{
    if (TT.cmap4) return cmap4(glyphs, enc, map) ? -1 : (TT.unicode ? 1 : 0);
    if (TT.cmap0) return cmap0(glyphs, enc) ? -1 : 0;
    ttf_rd r = image();
    size_t t = TT.tab[T_CMAP];
    uint16_t n = r.u16(t + 2);
    const t1_cmap_force& f = t1_forced_cmap();
    bool forced = f.platform != -1 || f.encoding != -1;
    // Returns the first subtable in file order that pred accepts and stores its place in TT.sub. A
    // read outside the file ends the search, and as r is shared, later searches fail as well.
    auto find = [&](auto pred) -> bool {
        for (uint32_t i = 0; i < n; ++i) {
            size_t rec = t + 4 + 8 * (size_t)i;
            uint16_t pid = r.u16(rec), eid = r.u16(rec + 2);
            size_t sub = t + r.u32(rec + 4);
            uint16_t fmt = r.u16(sub);
            if (r.bad) return false;
            if (pred(pid, eid, fmt)) {
                TT.sub = sub;
                return true;
            }
        }
        return false;
    };
    if (!forced) {
        // pred runs on each record until one matches, so after a hit this holds the encoding ID of
        // that match.
        uint16_t eid_hit = 0;
        if (find([&](uint16_t pid, uint16_t eid, uint16_t fmt) { eid_hit = eid; return pid == 3 && fmt == 4; })) {
            TT.cmap4 = true;
            // Encoding 1 of the Windows platform is Unicode. Others, such as symbol fonts, take
            // the direct code path in cmap4.
            TT.unicode = eid_hit == 1;
        }
    } else if (find([&](uint16_t pid, uint16_t eid, uint16_t fmt) {
                   return (int32_t)pid == f.platform && (int32_t)eid == f.encoding && fmt == 4;
               })) {
        TT.cmap4 = true;
        // A subtable named by the user is read as Unicode whatever its IDs are; if it isn't found
        // there is no fallback and the call fails.
        TT.unicode = true;
    }
    if (!TT.cmap4 && !forced) {
        // Without a Windows map, a byte map of any platform is preferred, and after that any
        // format 4 map, taken as Unicode.
        if (find([](uint16_t, uint16_t, uint16_t fmt) { return fmt == 0; })) TT.cmap0 = true;
        else if (find([](uint16_t, uint16_t, uint16_t fmt) { return fmt == 4; })) TT.cmap4 = TT.unicode = true;
    }
    if (TT.cmap4) return cmap4(glyphs, enc, map) ? -1 : (TT.unicode ? 1 : 0);
    if (TT.cmap0) return cmap0(glyphs, enc) ? -1 : 0;
    return -1;
}

void ttf_font_metrics(t1_font_metrics& fm)
{
    ttf_rd r = image();
    size_t post = TT.tab[T_POST], hhea = TT.tab[T_HHEA], head = TT.tab[T_HEAD];
    // The angle is a signed number with 16 fraction bits: 0xFFF40000 is -12 degrees. The cast to
    // int32_t brings in the sign before the division.
    fm.italic_angle = (int32_t)r.u32(post + 4) / 65536.0;
    fm.underline_position = r.s16(post + 8);
    fm.underline_thickness = r.s16(post + 10);
    fm.fixed_pitch = (uint16_t)(r.u32(post + 12) & 0xFFFF);
    fm.ascender = r.s16(hhea + 4);
    fm.descender = r.s16(hhea + 6);
    fm.units_per_em = r.u16(head + 18);
    for (int k = 0; k < 4; ++k) fm.bbox[k] = r.s16(head + 36 + 2 * (size_t)k);
    // These pointers lead into TT.names and become invalid when the state is released or another
    // font is opened.
    fm.notice = TT.names[0].c_str();
    fm.family_name = TT.names[1].c_str();
    fm.weight = TT.names[2].c_str();
    fm.full_name = TT.names[4].c_str();
    fm.version = TT.names[5].c_str();
    fm.ps_name = TT.names[6].c_str();
    fm.force_bold = (starts_bold(TT.names[2]) || starts_bold(TT.names[4]) || starts_bold(TT.names[6])) ? 1 : 0;
}

int ttf_glyph_path(int32_t n, std::vector<t1_glyph>& glyphs)
{
    if (n < 0 || (size_t)n >= glyphs.size()) return 1;
    // The component limit applies to each requested glyph, so the count must restart here;
    // otherwise a large font would use it up over many glyphs.
    TT.components = 0;
    const ttf_matrix id{1, 0, 0, 1, 0, 0};
    return draw_glyph(glyphs[(size_t)n], n, &id, 0) ? 1 : 0;
}

int ttf_kerning(std::vector<t1_glyph>& glyphs, t1_kern_fn add)
{
    if (!TT.has[T_KERN]) return 0;
    ttf_rd r = image();
    size_t t = TT.tab[T_KERN];
    if (!r.has(t, 4)) return 0;
    uint16_t n = r.u16(t + 2);
    size_t sub = t + 4;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t len = r.u16(sub + 2), cov = r.u16(sub + 4);
        if (r.bad) return -1;
        // The high byte of the coverage field is the subtable format. Format 0, a plain list of
        // pairs, is read; others are stepped over by their length.
        if ((cov >> 8) == 0) {
            int16_t np = r.s16(sub + 6);
            for (int32_t k = 0; k < np; ++k) {
                // Pairs start after 14 bytes of headers and take 6 bytes each: left glyph, right
                // glyph, signed distance.
                size_t pr = sub + 14 + 6 * (size_t)k;
                uint16_t left = r.u16(pr), right = r.u16(pr + 2);
                int16_t v = r.s16(pr + 4);
                if (r.bad) return -1;
                // Zero distances and pairs naming glyphs outside the table are skipped; a negative
                // result from add stops the whole reading.
                if (v == 0 || left >= glyphs.size() || right >= glyphs.size()) continue;
                if (add(left, right, v) < 0) return -1;
            }
        }
        sub += len;
    }
    return 0;
}

// The entries are positional, so their order must follow the fields of t1_frontend.
const t1_frontend ttf_frontend = {
    "ttf", "built-in TTF support", {"ttf"},
    ttf_open, ttf_close, ttf_glyph_count, ttf_glyph_names, ttf_glyph_metrics,
    ttf_encoding, ttf_font_metrics, ttf_glyph_path, ttf_kerning,
};
