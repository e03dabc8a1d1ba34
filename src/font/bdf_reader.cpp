/*
 * Reads one BDF font in two stages from the same open stream: bdf_open_stream consumes the lines
 * up to CHARS and derives scale and metrics, and bdf_read_glyphs later goes on from that position
 * with the characters. All state between calls sits in the static BS, so opening a font drops the
 * one before. glyph_line fills a bitmap line by line and at ENDCHAR has it traced into BS.slots,
 * where the outline waits until bdf_glyph_path moves it to the caller's glyph. Glyphs 0 and 1 are
 * made here (.notdef and .null), so the file's characters start at 2.
 */
#include "font/bdf_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "font/t1_trace.h"
#include "font/ttf_reader.h"

namespace {

constexpr size_t kLineMax = 10239;
// Characters and bitmap sizes beyond any real font: a hostile header
// cannot make the reader allocate without bound.
constexpr int32_t kMaxChars = 1 << 20;
constexpr int32_t kMaxPixels = 1 << 24;
// Widths and offsets in pixels beyond any real font; within it, scaled
// values and traced points stay inside 32 bits.
constexpr int32_t kMaxOffset = 1 << 16;

// These values index kProps and the arrays seen, text and shorts in bdf_state, so an entry added
// here needs its row at the same place in kProps.
enum { P_FONT, P_SIZE, P_FBB, P_FAMILY, P_WEIGHT, P_COPYRIGHT, P_SLANT, P_SPACING, P_SETWIDTH, P_REGISTRY,
       P_ENCODING, P_ASCENT, P_DESCENT, P_UTHICK, P_UPOS, P_CHARS, P_COUNT };

// The keyword is matched as a prefix with its trailing blank, which is what keeps FONT from also
// matching a FONTBOUNDINGBOX line.
struct bdf_property {
    const char* keyword;
    int kind;  // 0 text, 1 one int, 4 four shorts, 2 one short, 3 font name
    bool required;
};
const bdf_property kProps[P_COUNT] = {
    {"FONT ", 3, false},          {"SIZE ", 1, true},           {"FONTBOUNDINGBOX ", 4, true},
    {"FAMILY_NAME ", 0, true},    {"WEIGHT_NAME ", 0, true},    {"COPYRIGHT ", 0, false},
    {"SLANT ", 0, true},          {"SPACING ", 0, false},       {"SETWIDTH_NAME ", 0, false},
    {"CHARSET_REGISTRY ", 0, false}, {"CHARSET_ENCODING ", 0, false}, {"FONT_ASCENT ", 2, false},
    {"FONT_DESCENT ", 2, false},  {"UNDERLINE_THICKNESS ", 2, false}, {"UNDERLINE_POSITION ", 2, false},
    {"CHARS ", 1, true},
};

// The strings whose c_str() goes into fm are members here and not locals, so those pointers hold
// until bdf_reset replaces the whole state.
struct bdf_state {
    FILE* f = nullptr;
    int32_t lineno = 0;
    bool seen[P_COUNT] = {};
    std::string text[P_COUNT];
    int32_t size = 0, chars = 0;
    int16_t fbb[4] = {};  // width, height, xoff, yoff
    int16_t shorts[P_COUNT] = {};
    int32_t s = 1, nglyphs = 0;
    bool read = false, unicode = false;
    bool failed = false;  // a failed read of the characters stays failed
    int32_t highest = -1;
    std::vector<int32_t> codes;
    std::vector<t1_glyph> slots;  // traced outlines until asked for
    t1_font_metrics fm;
    std::string full_name, notice, family, weight;
    // the character being read
    int32_t cur = 2;
    // One byte per pixel, 0 or 1, bw bytes to a row, with row 0 at the bottom of the character.
    std::vector<uint8_t> bitmap;
    int32_t bw = 0, bh = 0, bx = 0, by = 0;
    bool in_bitmap = false, have_bitmap = false;
    // The row the next hexadecimal line fills: from bh - 1 down, since the file gives the top row
    // first; -1 once the bitmap is full.
    int32_t row = 0;
};
bdf_state BS;

// Feeds each line to the handler until it answers positive (done); -1 on a
// long line, the end of the file before that, or a negative answer.
template <class F>
int read_lines(FILE* f, F handler)
{
    std::string line;
    for (;;) {
        line.clear();
        int ch;
        bool any = false;
        while ((ch = std::fgetc(f)) != EOF && ch != '\n') {
            any = true;
            if (ch == '\r') continue;
            if (line.size() >= kLineMax) return -1;
            line += (char)ch;
        }
        // Only an end of file with nothing before it counts as the end here: a last line without a
        // newline still reaches the handler, so a final ENDFONT may lack one.
        if (ch == EOF && !any) return -1;
        ++BS.lineno;
        int rc = handler(line);
        if (rc < 0) return -1;
        if (rc > 0) return 0;
        if (ch == EOF) return -1;
    }
}

// The text between the first quote and the one that closes it, a doubled quote standing for one:
// "a""b" gives a"b. Without a quote the result is empty, and at most 2000 raw characters are
// looked at.
std::string quoted(const std::string& v)
{
    size_t q = v.find('"');
    if (q == std::string::npos) return "";
    std::string out;
    size_t end = std::min(v.size(), q + 1 + 2000);
    for (size_t i = q + 1; i < end; ++i) {
        if (v[i] == '"') {
            if (i + 1 < end && v[i + 1] == '"') { out += '"'; ++i; continue; }
            break;
        }
        out += v[i];
    }
    return ttf_name_text((const uint8_t*)out.data(), out.size());
}

// Answers 1 at CHARS, which ends the header and leaves the stream at the first character. Lines
// with no known keyword are skipped; a keyword given twice or a value that does not parse is an
// error.
int header_line(const std::string& line)
{
    for (int p = 0; p < P_COUNT; ++p) {
        const char* kw = kProps[p].keyword;
        size_t n = std::strlen(kw);
        if (line.compare(0, n, kw) != 0) continue;
        if (BS.seen[p]) return -1;
        BS.seen[p] = true;
        std::string v = line.substr(n);
        switch (kProps[p].kind) {
        case 0: BS.text[p] = quoted(v); break;
        case 3: {
            char name[201];
            if (std::sscanf(v.c_str(), " %200s", name) != 1) return -1;
            BS.text[p] = name;
            break;
        }
        case 1: {
            int x;
            if (std::sscanf(v.c_str(), " %d", &x) != 1) return -1;
            (p == P_SIZE ? BS.size : BS.chars) = x;
            break;
        }
        case 2:
            if (std::sscanf(v.c_str(), " %hd", &BS.shorts[p]) != 1) return -1;
            break;
        case 4:
            if (std::sscanf(v.c_str(), " %hd %hd %hd %hd", &BS.fbb[0], &BS.fbb[1], &BS.fbb[2], &BS.fbb[3]) != 4)
                return -1;
            break;
        }
        return p == P_CHARS ? 1 : 0;
    }
    return 0;
}

bool starts(const std::string& line, const char* kw) { return line.compare(0, std::strlen(kw), kw) == 0; }

// Moves the outline of one glyph record into another whose outline is empty.
void move_outline(t1_glyph& from, t1_glyph& to)
{
    t1_free_glyph_path(to);
    to.first = from.first, to.last = from.last, to.open_contour = from.open_contour;
    to.flags = (int16_t)((to.flags & ~T1_GF_FLOAT) | (from.flags & T1_GF_FLOAT));
    // Each element points back to its glyph, so the whole list has to be given its new owner.
    for (t1_pathel* e = to.first; e; e = e->next) e->glyph = &to;
    from.first = from.last = from.open_contour = nullptr;
}

int glyph_line(const std::string& line, std::vector<t1_glyph>& glyphs)
{
    // With CHARS 95 nglyphs is 97, and ENDFONT is accepted only once cur has reached 97, that is
    // after 95 ENDCHAR lines. From then on the next test refuses any other line.
    if (starts(line, "ENDFONT")) return BS.cur < BS.nglyphs ? -1 : 1;
    if (BS.cur >= BS.nglyphs) return -1;
    t1_glyph& g = glyphs[(size_t)BS.cur];
    if (BS.in_bitmap && !starts(line, "ENDCHAR")) {
        if (BS.row < 0) return -1;
        int32_t col = 0;
        for (char ch : line) {
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return -1;
            // Each digit gives four pixels, highest bit first; bits past the width are padding.
            // With width 10 the line FFC0 has 16 bits, of which the first 10 are kept.
            for (int b = 3; b >= 0; --b, ++col)
                if (col < BS.bw) BS.bitmap[(size_t)BS.row * (size_t)BS.bw + (size_t)col] = (uint8_t)((d >> b) & 1);
        }
        if (col < BS.bw) return -1;
        --BS.row;
        return 0;
    }
    if (starts(line, "STARTCHAR")) {
        size_t p = line.size() > 10 ? 10 : line.size();
        while (p < line.size() && line[p] == ' ') ++p;
        g.name = line.substr(p);
        BS.have_bitmap = false;
        BS.bitmap.clear();
    } else if (starts(line, "ENCODING")) {
        int c, c2;
        if (std::sscanf(line.c_str(), "ENCODING %d", &c) != 1) return -1;
        // ENCODING -1 65 takes the second number, 65; a lone -1 stays and means no code, which
        // bdf_encoding skips.
        if (c == -1 && std::sscanf(line.c_str(), "ENCODING -1 %d", &c2) == 1) c = c2;
        BS.codes[(size_t)BS.cur] = c;
        if (c > BS.highest) BS.highest = c;
    } else if (starts(line, "DWIDTH")) {
        int a, b;
        if (std::sscanf(line.c_str(), "DWIDTH %d %d", &a, &b) != 2) return -1;
        if (a < -kMaxOffset || a > kMaxOffset) return -1;
        g.width = (int16_t)(BS.s * a);
    } else if (starts(line, "BBX")) {
        int w, h, x, y;
        if (std::sscanf(line.c_str(), "BBX %d %d %d %d", &w, &h, &x, &y) != 4) return -1;
        // Dividing instead of multiplying keeps the area test itself from overflowing, and w > 0
        // guards the division.
        if (w < 0 || h < 0 || (w > 0 && h > kMaxPixels / w)) return -1;
        if (w > kMaxOffset || h > kMaxOffset || x < -kMaxOffset || x > kMaxOffset || y < -kMaxOffset ||
            y > kMaxOffset)
            return -1;
        BS.bw = w, BS.bh = h, BS.bx = x, BS.by = y;
        BS.bitmap.assign((size_t)w * (size_t)h, 0);
        BS.have_bitmap = w > 0 && h > 0;
        // The box is kept in output units: BBX 8 16 0 -4 at scale 62 gives 0, -248, 496, 744.
        g.box[0] = x * BS.s;
        g.box[1] = y * BS.s;
        g.box[2] = (x + w) * BS.s;
        g.box[3] = (y + h) * BS.s;
    } else if (starts(line, "BITMAP")) {
        BS.in_bitmap = true;
        BS.row = BS.bh - 1;
    } else if (starts(line, "ENDCHAR")) {
        BS.in_bitmap = false;
        if (BS.have_bitmap) {
            t1_glyph& slot = BS.slots[(size_t)BS.cur];
            t1_free_glyph_path(slot);
            slot.flags = T1_GF_FLOAT;
            if (t1_trace_bitmap(slot, BS.s, BS.bitmap.data(), BS.bw, BS.bh, BS.bx, BS.by) < 0) return -1;
            g.outline_size = slot.first ? 1 : 0;
        }
        BS.bitmap.clear();
        BS.have_bitmap = false;
        ++BS.cur;
    }
    return 0;
}

}  // namespace

void bdf_reset()
{
    if (BS.f) std::fclose(BS.f);
    BS.f = nullptr;
    BS = bdf_state{};
    t1_trace_reset();
}

int32_t bdf_scale() { return BS.s; }

// Takes over f even when it fails, since each error path goes through bdf_reset, which closes it.
// A null f still drops the font open before.
int bdf_open_stream(FILE* f)
{
    bdf_reset();
    if (!f) return -1;
    BS.f = f;
    if (read_lines(f, header_line) < 0) { bdf_reset(); return -1; }
    for (int p = 0; p < P_COUNT; ++p)
        if (kProps[p].required && !BS.seen[p]) { bdf_reset(); return -1; }
    if (BS.size <= 0 || BS.size > 65535 || BS.chars < 0 || BS.chars > kMaxChars) { bdf_reset(); return -1; }
    int16_t* sh = BS.shorts;
    // Defaults for absent properties. The thickness comes first because the position is built on
    // it: thickness 1, box height 16, offset -4 and size 16 give 1 - 4 + 16 - 16 = -3.
    if (!BS.seen[P_UTHICK]) sh[P_UTHICK] = 1;
    if (!BS.seen[P_UPOS]) sh[P_UPOS] = (int16_t)(sh[P_UTHICK] + BS.fbb[3] + BS.fbb[1] - BS.size);
    if (!BS.seen[P_ASCENT]) sh[P_ASCENT] = (int16_t)(BS.fbb[1] + BS.fbb[3]);
    if (!BS.seen[P_DESCENT]) sh[P_DESCENT] = BS.fbb[3];
    BS.nglyphs = BS.chars + 2;
    t1_font_metrics& fm = BS.fm;
    int32_t box[4] = {BS.fbb[2], BS.fbb[3], BS.fbb[0] + BS.fbb[2], BS.fbb[1] + BS.fbb[3]};
    int32_t s = 1000 / BS.size;
    int32_t upos = sh[P_UPOS], uthick = sh[P_UTHICK], asc = sh[P_ASCENT], desc = sh[P_DESCENT];
    // Pixels are scaled by a whole number to an em near 1000. Size 16 gives 62 and an em of 992;
    // size 300 would give only 900, so it stays at scale 1 with an em of 300. Above 1000 the
    // division gives 0, which also ends in scale 1.
    if (s * BS.size >= 950) {
        fm.units_per_em = (uint16_t)(s * BS.size);
        upos *= s, uthick *= s, asc *= s, desc *= s;
        for (int32_t& b : box) b *= s;
    } else {
        s = 1;
        fm.units_per_em = (uint16_t)BS.size;
    }
    BS.s = s;
    fm.underline_position = (int16_t)upos;
    fm.underline_thickness = (int16_t)uthick;
    fm.ascender = (int16_t)asc;
    fm.descender = (int16_t)desc;
    for (int k = 0; k < 4; ++k) fm.bbox[k] = (int16_t)box[k];
    fm.italic_angle = 0;
    const std::string& spacing = BS.text[P_SPACING];
    fm.fixed_pitch = (BS.seen[P_SPACING] && !spacing.empty() && std::toupper((unsigned char)spacing[0]) == 'P') ? 0 : 1;
    BS.notice = BS.text[P_COPYRIGHT];
    std::string full = BS.text[P_FAMILY];
    if (BS.text[P_SETWIDTH] != "Normal") full += BS.text[P_SETWIDTH];
    if (BS.text[P_WEIGHT] != "Medium") full += BS.text[P_WEIGHT];
    const std::string& slant = BS.text[P_SLANT];
    char sl = slant.empty() ? 0 : (char)std::toupper((unsigned char)slant[0]);
    if (sl == 'I') full += "Italic";
    else if (sl == 'O') full += "Oblique";
    BS.full_name = full;
    BS.family = BS.text[P_FAMILY];
    BS.weight = BS.text[P_WEIGHT];
    fm.notice = BS.notice.c_str();
    fm.family_name = BS.family.c_str();
    fm.weight = BS.weight.c_str();
    fm.full_name = BS.full_name.c_str();
    fm.ps_name = BS.full_name.c_str();
    fm.version = "1.0";
    fm.force_bold = 0;
    BS.unicode = BS.text[P_REGISTRY] == "iso10646" && BS.text[P_ENCODING] == "1";
    BS.codes.assign((size_t)BS.nglyphs, -1);
    BS.slots.clear();
    BS.slots.resize((size_t)BS.nglyphs);
    return 0;
}

int bdf_open(const char* name, const char*)
{
    return bdf_open_stream(name ? std::fopen(name, "rb") : nullptr);
}

void bdf_close() { bdf_reset(); }

int32_t bdf_glyph_count() { return BS.nglyphs; }

int bdf_read_glyphs(std::vector<t1_glyph>& glyphs)
{
    if (BS.read) return 0;
    if (BS.failed || !BS.f || (int32_t)glyphs.size() < BS.nglyphs) return -1;
    // Set before the work, so that any early return below leaves it set: the stream has then moved
    // on and cannot be read again from the first character.
    BS.failed = true;
    int32_t xmax = BS.fm.bbox[2], ymax = BS.fm.bbox[3];
    t1_glyph& nd = glyphs[0];
    nd.name = ".notdef";
    nd.width = (int16_t)xmax;
    int32_t X = xmax * 4 / 5, Y = ymax * 4 / 5;
    nd.box[0] = nd.box[1] = 0, nd.box[2] = X, nd.box[3] = Y;
    t1_glyph& s0 = BS.slots[0];
    if (t1_fg_moveto(s0, 0, 0) || t1_fg_lineto(s0, 0, Y) || t1_fg_lineto(s0, X, Y) || t1_fg_lineto(s0, X, 0) ||
        t1_fg_lineto(s0, 0, 0) || t1_g_closepath(s0))
        return -1;
    nd.outline_size = 4;
    t1_glyph& nl = glyphs[1];
    nl.name = ".null";
    nl.width = (int16_t)xmax;
    nl.box[0] = nl.box[1] = nl.box[2] = nl.box[3] = 0;
    nl.outline_size = 0;
    BS.cur = 2;
    if (read_lines(BS.f, [&](const std::string& l) { return glyph_line(l, glyphs); }) < 0) return -1;
    BS.read = true;
    BS.failed = false;
    return 0;
}

int bdf_glyph_names(std::vector<t1_glyph>& glyphs) { return bdf_read_glyphs(glyphs) < 0 ? -1 : 0; }

// Fills enc with glyph numbers by code and answers 1 for a font that names itself iso10646 with
// encoding 1, else 0 when all codes are below 256 and 2 when not. A slot already taken is left, so
// the first glyph with a code wins.
int bdf_encoding(std::vector<t1_glyph>& glyphs, int32_t* enc, const t1_map& map)
{
    bool uni = BS.unicode || t1_forced_cmap().unicode;
    for (size_t i = 0; i < BS.codes.size() && i < glyphs.size(); ++i) {
        int32_t c = BS.codes[i];
        if (c == -1) continue;
        int32_t slot = uni ? t1_unicode_code(map, c) : c;
        if (slot >= 0 && slot <= 1023 && enc[slot] == -1) enc[slot] = (int32_t)i;
    }
    if (BS.unicode) return 1;
    return BS.highest < 256 ? 0 : 2;
}

void bdf_font_metrics(t1_font_metrics& fm) { fm = BS.fm; }

// Reads the characters first if that has not happened yet. The outline is moved, not copied, so
// its slot is empty afterwards.
int bdf_glyph_path(int32_t n, std::vector<t1_glyph>& glyphs)
{
    if (bdf_read_glyphs(glyphs) < 0) return -1;
    if (n < 0 || n >= BS.nglyphs || (size_t)n >= glyphs.size()) return -1;
    move_outline(BS.slots[(size_t)n], glyphs[(size_t)n]);
    return 0;
}

int bdf_kerning(std::vector<t1_glyph>&, t1_kern_fn) { return 0; }

const t1_frontend bdf_frontend = {
    "bdf", "BDF bitmapped fonts", {"bdf"},
    bdf_open, bdf_close, bdf_glyph_count, bdf_glyph_names, bdf_read_glyphs,
    bdf_encoding, bdf_font_metrics, bdf_glyph_path, bdf_kerning,
};
