/*
 * Builds a complete Type 1 font program as a run of cleartext lines and hands them to t1_asm_line,
 * which appends to the caller's string. wr_write_font follows the order of the finished font:
 * comments, public dictionary with the encoding, Private dictionary, Subrs, CharStrings, closing
 * operators. A shared wr_out keeps the first failure, so the long run of lines needs no check
 * after each one. Glyphs and hints must be final before the call, since counts are written ahead
 * of the entries they announce.
 */
#include "font/t1_writer.h"

#include <cstdarg>
#include <new>
#include <vector>

#include "font/t1_charstring.h"

namespace {

std::string wr_fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Formats twice: the first pass into a null buffer measures the length, the second fills the
// string. The second pass needs its own va_list copy because the first uses up ap. An error or an
// empty result gives an empty string.
std::string wr_fmt(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0) vsnprintf(s.data(), (size_t)n + 1, fmt, again);
    va_end(again);
    return s;
}

// Once rc is -1, later calls to line do nothing, so the first refusal decides the result.
struct wr_out {
    t1_writer& w;
    int rc = 0;
    void line(const std::string& s)
    {
        if (rc == 0 && t1_asm_line(w, s) < 0) rc = -1;
    }
};

// With stop_at_zero the first zero ends the list: {80, 92, 0, ...} gives "[ 80 92 ]". Without it n
// values are written, and n = 0 gives an empty array.
std::string wr_list(const char* key, const int32_t* v, int n, bool stop_at_zero)
{
    std::string s = std::string("/") + key + " [ ";
    for (int i = 0; i < n; ++i) {
        if (stop_at_zero && v[i] == 0) break;
        s += std::to_string(v[i]) + " ";
    }
    return s + "] def\n";
}

const char* const WR_STD_SUBRS[5] = {
    "\t3 0 callothersubr pop pop setcurrentpoint return\n",
    "\t0 1 callothersubr return\n",
    "\t0 2 callothersubr return\n",
    "\treturn\n",
    "\t1 3 callothersubr pop callsubr return\n",
};

}  // namespace

static int wr_write_font(t1_conv& cv, const t1_font_header& hdr, std::string* out)
{
    t1_writer w;
    t1_asm_init(w, out);
    wr_out o{w};
    const t1_font_hints& fh = cv.fh;
    o.line(wr_fmt("%%!PS-AdobeFont-1.0: %s %s\n", hdr.ps_name.c_str(), hdr.notice.c_str()));
    o.line("%%CreationDate: " + hdr.creation_date + "\n");
    o.line(wr_fmt("%% Converted by Orvel %s/%s\n", T1_RELEASE, hdr.frontend.c_str()));
    o.line("% Args: " + hdr.args_text + "\n");
    o.line("%%EndComments\n");
    o.line("12 dict begin\n");
    o.line("/FontInfo 9 dict dup begin\n");
    o.line("/version (" + hdr.version + ") readonly def\n");
    o.line("/Notice (" + hdr.notice + ") readonly def\n");
    o.line("/FullName (" + hdr.full_name + ") readonly def\n");
    o.line("/FamilyName (" + hdr.family_name + ") readonly def\n");
    o.line("/Weight (" + hdr.weight + ") readonly def\n");
    o.line(wr_fmt("/ItalicAngle %f def\n", hdr.italic_angle));
    o.line(wr_fmt("/isFixedPitch %s def\n", hdr.fixed_pitch ? "true" : "false"));
    o.line(wr_fmt("/UnderlinePosition %d def\n", hdr.underline_position));
    o.line(wr_fmt("/UnderlineThickness %d def\n", hdr.underline_thickness));
    o.line("end readonly def\n");
    o.line("/FontName /" + hdr.ps_name + hdr.suffix + " def\n");
    o.line("/PaintType 0 def\n");
    o.line("/StrokeWidth 0 def\n");
    o.line("/FontType 1 def\n");
    if (cv.opt.transform) {
        o.line("/FontMatrix [0.001 0 0 0.001 0 0] def\n");
    } else {
        // 2048 units per em give 1/2048, printed as 0.0004883; a size of zero or less falls back
        // to 0.001.
        double m = cv.units_per_em > 0 ? 1.0 / cv.units_per_em : 0.001;
        o.line(wr_fmt("/FontMatrix [%9.7f 0 0 %9.7f 0 0] def\n", m, m));
    }
    o.line(wr_fmt("/FontBBox {%d %d %d %d} readonly def\n", fh.bbox[0], fh.bbox[1], fh.bbox[2], fh.bbox[3]));
    o.line("/Encoding 256 array\n");
    int ng = (int)cv.glyphs.size();
    for (int k = 0; k < 256; ++k) {
        // Without an encoding each code maps to glyph 0; an index outside the glyph table becomes
        // .notdef, so the array is filled either way.
        int g = hdr.encoding ? hdr.encoding[k] : 0;
        const std::string& name = g >= 0 && g < ng ? cv.glyphs[(size_t)g].name : std::string(".notdef");
        o.line("dup " + std::to_string(k) + " /" + name + " put\n");
    }
    o.line("readonly def\n");
    o.line("currentdict end\n");
    o.line("currentfile eexec\n");
    o.line("dup /Private 16 dict dup begin\n");
    o.line("/RD{string currentfile exch readstring pop}executeonly def\n");
    o.line("/ND{noaccess def}executeonly def\n");
    o.line("/NP{noaccess put}executeonly def\n");
    if (hdr.force_bold == 1) o.line("/ForceBold true def\n");
    else if (hdr.force_bold == 0) o.line("/ForceBold false def\n");
    o.line(wr_list("BlueValues", fh.blue_values, fh.nblues, false));
    o.line(wr_list("OtherBlues", fh.other_blues, fh.notherb, false));
    if (fh.std_hw != 0) o.line(wr_fmt("/StdHW [ %d ] def\n", fh.std_hw));
    if (fh.std_vw != 0) o.line(wr_fmt("/StdVW [ %d ] def\n", fh.std_vw));
    o.line(wr_list("StemSnapH", fh.stem_snap_h, 12, true));
    o.line(wr_list("StemSnapV", fh.stem_snap_v, 12, true));
    o.line("/MinFeature {16 16} def\n");
    o.line("/password 5839 def\n");
    // Both totals are written before the entries they count, so this loop must use the same
    // T1_GF_USED filter as the two loops below.
    int groups = 0, used = 0;
    for (const t1_glyph& g : cv.glyphs) {
        if (!(g.flags & T1_GF_USED)) continue;
        ++used;
        if (cv.opt.hints && cv.opt.subst) groups += g.ngroups;
    }
    o.line(wr_fmt("/Subrs %d array\n", 5 + groups));
    for (int i = 0; i < 5; ++i) {
        o.line(wr_fmt("dup %d {\n", i));
        o.line(WR_STD_SUBRS[i]);
        o.line("\t} NP\n");
    }
    if (hdr.charstrings && o.rc == 0) {
        // Slots 0 to 4 hold the standard subroutines. If the first glyph returns 3, the next one
        // starts at slot 8.
        int next = 5;
        for (int i = 0; i < ng && o.rc == 0; ++i) {
            if (!(cv.glyphs[(size_t)i].flags & T1_GF_USED)) continue;
            int n = t1_print_subrs(cv, w, i, next);
            if (n < 0) o.rc = -1;
            else next += n;
        }
        o.line("ND\n");
        o.line(wr_fmt("2 index /CharStrings %d dict dup begin\n", used));
        for (int i = 0; i < ng && o.rc == 0; ++i) {
            if (!(cv.glyphs[(size_t)i].flags & T1_GF_USED)) continue;
            if (t1_print_glyph(cv, w, i) < 0) o.rc = -1;
        }
    }
    o.line("end\n");
    o.line("end\n");
    o.line("readonly put\n");
    o.line("noaccess put\n");
    o.line("dup/FontName get exch definefont pop\n");
    o.line("mark currentfile closefile\n");
    o.line("cleartomark\n");
    return o.rc;
}

int t1_write_font(t1_conv& cv, const t1_font_header& hdr, std::string* out)
{
    // Building the lines allocates memory throughout; running out of it reaches the caller as the
    // same -1 as a refused line.
    try {
        return wr_write_font(cv, hdr, out);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
