/*
 * Turns font names, UTF-8 text and coordinates into calls on the libharu writer, mostly for a
 * document found by its handle h. A font goes from family and style to a resolved reference and
 * from there to a writer font. A text block selects its font and fill colour on the page, cuts the
 * text by measured width and draws each piece as one aligned line. Page measuring uses the font
 * the page has at that moment, so the font must be selected before text is fitted or placed. The
 * drawing calls that take a handle count y from the top of the page downward and turn it over for
 * the writer. Colours, line width and synthetic style reach the lower calls through the document,
 * so a few functions set them for a moment and then restore or clear them.
 */
#include "bridges/pdf/pdf_text.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/pdf/pdf_image.h"
#include "bridges/pdf/pdf_utf8.h"
#include "graph/text/text_fontfile.h"
#include "interp/expr/expr_strings.h"
#include "interp/sys/searchpath.h"

namespace {

// The writer has no ISO 8859-1 encoding of its own: WinAnsiEncoding gives
// the same characters for every Latin-1 byte but the C1 controls.
constexpr const char* PDFX_LATIN1 = HPDF_ENCODING_WIN_ANSI;

struct pdfx_family {
    const char* name;
    // Indexed by the number pdfx_style_number gives, so the order must stay the same as there and
    // in PDFX_STYLE_NAMES.
    const char* fonts[4];  // regular, bold, italic, bold italic
};

// In the order of the standard fonts' indexes (Courier 0-3, Helvetica 4-7,
// Symbol 8, Times 9-12, ZapfDingbats 13); "Times Roman" is Times again.
constexpr pdfx_family PDFX_FAMILIES[] = {
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Symbol", {"Symbol", "Symbol", "Symbol", "Symbol"}},
    {"Times", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Times Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"ZapfDingbats", {"ZapfDingbats", "ZapfDingbats", "ZapfDingbats", "ZapfDingbats"}},
};
// Runs parallel to PDFX_FAMILIES, one base index per row: a row added or moved there needs the
// same change here and in the loop bound of pdfx_standard.
constexpr int32_t PDFX_FAMILY_BASE[] = {0, 4, 8, 9, 9, 13};

// Matches the whole family name without regard to case. which may be null, and it is written only
// on a match.
const pdfx_family* pdfx_standard(const char* family, int* which)
{
    for (int i = 0; i < 6; ++i)
        if (strcasecmp(family, PDFX_FAMILIES[i].name) == 0) {
            if (which) *which = i;
            return &PDFX_FAMILIES[i];
        }
    return nullptr;
}

// The style number 0..3 of a style name (NULL regular), or -1.
int pdfx_style_number(const char* style)
{
    if (!style || strcasecmp(style, "Regular") == 0) return 0;
    if (strcasecmp(style, "Bold") == 0) return 1;
    if (strcasecmp(style, "Italic") == 0) return 2;
    if (strcasecmp(style, "Bold Italic") == 0) return 3;
    return -1;
}

const char* const PDFX_STYLE_NAMES[] = {"Regular", "Bold", "Italic", "Bold Italic"};

// The program's texts are UTF-8; a font of one byte a character (the
// standard and Type 1 fonts, in the Latin-1 encoding) is given each
// character's ISO 8859-1 byte instead, a character beyond it as "?", and a
// byte that begins no UTF-8 sequence as it stands. at[i] is the offset in
// text of the character that gives byte i of *out, at[size] the length of
// text. False (and nothing made) for a font that reads UTF-8 itself and
// for a text that is ASCII throughout.
bool pdfx_latin1(HPDF_Font font, const char* text, size_t n, std::string* out, std::vector<size_t>* at = nullptr)
{
    // ASCII is the same in every encoding: the common case makes nothing.
    if (!font || std::all_of(text, text + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    const char* enc = HPDF_Font_GetEncodingName(font);
    if (enc && (strcmp(enc, PDF_UTF8_MODERN) == 0 || strcmp(enc, PDF_UTF8_ANCIENT) == 0)) return false;
    out->clear();
    if (at) at->clear();
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < n;) {
        const unsigned char b = u[i];
        // The lead byte announces the length. 0xC0, 0xC1 and bytes above 0xF4 begin no valid
        // sequence, so they count as one byte, as does a stray continuation byte.
        size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
        uint32_t cp = b;
        if (len > 1) {
            // A sequence cut off by the end of the text, or broken by a byte that is no
            // continuation, falls back to length 1. The lead byte is then kept as it stands and
            // the scan resumes at the very next byte. Setting len to 1 also ends the loop below.
            if (i + len > n) len = 1;
            for (size_t k = 1; k < len; ++k)
                if ((u[i + k] & 0xC0) != 0x80) len = 1;
        }
        if (len > 1) {
            // The mask keeps the payload bits of the lead byte, and each continuation byte adds
            // six more. For C3 A9, len is 2, the mask is 0x1F, and 3 << 6 | 0x29 gives 0xE9, one
            // Latin-1 byte. E2 82 AC gives 0x20AC, which is beyond 0xFF and becomes "?".
            cp = b & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) cp = cp << 6 | (u[i + k] & 0x3F);
        }
        // An over-long form of an ASCII character (a NUL among them) is no
        // character either.
        if (at) at->push_back(i);
        *out += static_cast<char>(cp <= 0xFF && (len == 1 || cp >= 0x80) ? cp : '?');
        i += len;
    }
    // The closing entry lets a caller look up a count equal to the whole output. For "aéb" the
    // offsets are 0, 1, 3 and 4.
    if (at) at->push_back(n);
    return true;
}

// Narrows to the writer's own precision. Comparisons with values read back from a page must be
// made after this step: 0.1 as a double never equals 0.1 held as a float, and the operator would
// be written again each time.
HPDF_REAL pdfx_r(double v)
{
    return static_cast<HPDF_REAL>(v);
}

// Common exit for a failed writer call: the writer keeps an error until it is reset, which would
// disturb later calls on the document. The result is the plain 1 that the int functions return,
// not a writer status.
HPDF_STATUS pdfx_fail(pdf_doc* d)
{
    HPDF_ResetError(d->writer);
    return 1;
}

// The page's fill colour, line width and stroke colour, each written only
// when it changes.
HPDF_STATUS pdfx_fill(HPDF_Page page, double r, double g, double b)
{
    const HPDF_RGBColor now = HPDF_Page_GetRGBFill(page);
    if (now.r == pdfx_r(r) && now.g == pdfx_r(g) && now.b == pdfx_r(b)) return HPDF_OK;
    return HPDF_Page_SetRGBFill(page, pdfx_r(r), pdfx_r(g), pdfx_r(b));
}

HPDF_STATUS pdfx_stroke(HPDF_Page page, const double* c)
{
    const HPDF_RGBColor now = HPDF_Page_GetRGBStroke(page);
    if (now.r == pdfx_r(c[0]) && now.g == pdfx_r(c[1]) && now.b == pdfx_r(c[2])) return HPDF_OK;
    return HPDF_Page_SetRGBStroke(page, pdfx_r(c[0]), pdfx_r(c[1]), pdfx_r(c[2]));
}

HPDF_STATUS pdfx_line_width(HPDF_Page page, double w)
{
    if (HPDF_Page_GetLineWidth(page) == pdfx_r(w)) return HPDF_OK;
    return HPDF_Page_SetLineWidth(page, pdfx_r(w));
}

// Saves and restores the page's character and word spacing.
struct pdfx_spacing {
    HPDF_Page page;
    HPDF_REAL chars, words;
    explicit pdfx_spacing(HPDF_Page p) : page(p), chars(HPDF_Page_GetCharSpace(p)), words(HPDF_Page_GetWordSpace(p))
    {}
    // There is no destructor to do this, so every path that changes the spacing after construction
    // has to reach this call.
    void restore() const
    {
        if (HPDF_Page_GetCharSpace(page) != chars) HPDF_Page_SetCharSpace(page, chars);
        if (HPDF_Page_GetWordSpace(page) != words) HPDF_Page_SetWordSpace(page, words);
    }
};

}  // namespace

int32_t pdf_style_flags(const char* style)
{
    if (style && strcasecmp(style, "BoldItalic") == 0) return 7;
    const int n = pdfx_style_number(style);
    // Doubling the style number puts bold at bit 2 and italic at bit 4, with bit 1 set for every
    // valid style: Italic is number 2 and gives 5.
    return n < 0 ? -1 : 1 + 2 * n;
}

int32_t pdf_synthetic_code(int32_t flags)
{
    // Moves the bold and italic bits down by one and drops the rest, so flags 5 gives 2 and 7
    // gives 3. The underline and strikethrough bits (8 and 16) have no effect here.
    return ((flags & 2) ? 1 : 0) | ((flags & 4) ? 2 : 0);
}

int32_t pdf_std_font_index(const char* family, int32_t style)
{
    int which = 0;
    if (!family || style < 0 || style > 3 || !pdfx_standard(family, &which)) return -1;
    const int32_t base = PDFX_FAMILY_BASE[which];
    // Symbol and ZapfDingbats have a single font whatever the style. The other families add the
    // style to their base: "Times Roman" with style 3 is 9 + 3 = 12.
    return (which == 2 || which == 5) ? base : base + style;
}

int pdf_font_resolve(const char* family, const char* style, pdf_font_ref* out)
{
    if (!family || !*family) return 1;
    const int s = pdfx_style_number(style);
    if (s < 0) return 1;
    // Standard families are settled before the font locator is asked, so a font file of the same
    // name is not considered for them.
    if (const pdfx_family* f = pdfx_standard(family, nullptr)) {
        out->kind = 0;
        out->index = -1;
        out->name = f->fonts[s];
        out->file.clear();
        return 0;
    }
    // The locator is given one string, the family followed by the style in its canonical spelling,
    // so "bold" is searched as "Bold". With a null style the family goes alone. When nothing is
    // found, *out is left as it was.
    std::string spec = family;
    if (style) spec += std::string(" ") + PDFX_STYLE_NAMES[s];
    std::string text;
    int kind = 0, index = -1;
    if (ttf_find_font_file(spec.c_str(), &text, &kind, &index)) return 1;
    out->index = -1;
    switch (kind) {
    case 0:  // a TrueType file
        out->kind = 1;
        out->file = text;
        out->name = family;
        break;
    case 1:  // a face of a collection
        out->kind = 2;
        out->index = index;
        out->file = text;
        out->name = family;
        break;
    case 2:  // a Type 1 font: "metrics;font"
        out->kind = 3;
        out->file = text;
        out->name = family;
        break;
    default:  // a standard font the locator maps the family to
        out->kind = 0;
        out->name = text;
        out->file.clear();
        break;
    }
    return 0;
}

// Kind 0 uses only name, the other kinds use file, and index matters for a collection. Null comes
// back for an unknown document, a kind outside 0..3, a missing name or file, or a writer failure,
// whose error is cleared first.
HPDF_Font pdf_font_load_ref(int32_t h, int32_t kind, const char* file, const char* name, int32_t index)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return nullptr;
    if (kind == 0) {
        if (!name || !*name) return nullptr;
        HPDF_Font f = HPDF_GetFont(d->writer, name, PDFX_LATIN1);
        if (!f) HPDF_ResetError(d->writer);
        return f;
    }
    if (kind < 1 || kind > 3 || !file || !*file) return nullptr;
    // The same file can hold several faces, so kind and index are part of the key. The map keeps
    // the name the writer gave the loaded font, and a later request goes straight to fetching the
    // font by that name.
    const std::string key = std::to_string(kind) + "|" + std::to_string(index) + "|" + file;
    std::string loaded;
    auto it = d->loaded_fonts.find(key);
    if (it != d->loaded_fonts.end()) {
        loaded = it->second;
    } else {
        const char* got = nullptr;
        if (kind == 3) {
            // "metrics;font": blanks before skipped, no font data when empty.
            const char* s = file;
            while (*s == ' ') ++s;
            const char* semi = strchr(s, ';');
            const std::string afm = semi ? std::string(s, semi) : std::string(s);
            const std::string data = semi ? std::string(semi + 1) : std::string();
            if (afm.empty()) return nullptr;
            got = HPDF_LoadType1FontFromFile(d->writer, afm.c_str(), data.empty() ? nullptr : data.c_str());
        } else if (kind == 2) {
            got = HPDF_LoadTTFontFromFile2(d->writer, file, static_cast<HPDF_UINT>(std::max(0, index)), HPDF_TRUE);
        } else {
            got = HPDF_LoadTTFontFromFile(d->writer, file, HPDF_TRUE);
        }
        // A failed load is not entered in loaded_fonts, so the next request tries the file again.
        if (!got || !*got) {
            HPDF_ResetError(d->writer);
            return nullptr;
        }
        loaded = got;
        d->loaded_fonts.emplace(key, loaded);
    }
    // The encoding chosen here decides how text is later passed: Type 1 fonts read one byte a
    // character and get their text through pdfx_latin1, while TrueType fonts read the UTF-8 bytes
    // directly.
    HPDF_Font f = kind == 3 ? HPDF_GetFont(d->writer, loaded.c_str(), PDFX_LATIN1)
                            : pdf_utf8_get_font(d->writer, loaded.c_str(), PDF_UTF8_MODERN);
    if (!f) HPDF_ResetError(d->writer);
    return f;
}

HPDF_Font pdf_font_load(int32_t h, const char* family, const char* style)
{
    pdf_font_ref ref;
    if (pdf_font_resolve(family, style, &ref)) return nullptr;
    return pdf_font_load_ref(h, ref.kind, ref.file.c_str(), ref.name.c_str(), ref.index);
}

// Font values are in thousandths of the font size. With a box from -200 to 900, ascent 700,
// descent -200 and size 12, the line height is 13.2, ascent 8.4, descent 2.4 and gap 2.4. The gap
// is what remains of the height, so it can be negative. The output pointers must not be null, and
// they are untouched when font is null.
int pdf_font_metrics(HPDF_Font font, double* line_height, double* ascent, double* descent, double* gap, double size)
{
    if (!font) return 1;
    const HPDF_Box box = HPDF_Font_GetBBox(font);
    const double lh = std::max(0.0, (box.top - box.bottom) * size / 1000);
    const double as = std::max(0.0, HPDF_Font_GetAscent(font) * size / 1000);
    double de = HPDF_Font_GetDescent(font) * size / 1000;
    // A descent below the baseline comes as a negative number; callers subtract it as a positive
    // distance.
    if (de <= 0) de = -de;
    *line_height = lh;
    *ascent = as;
    *descent = de;
    *gap = lh - as - de;
    return 0;
}

namespace {

// A document's line metrics change only as a whole, and only once the new
// font and size have given them all: a failure leaves the old ones.
int pdf_doc_take_metrics(pdf_doc* d, HPDF_Font f, double size)
{
    double lh, as, de, gap;
    if (pdf_font_metrics(f, &lh, &as, &de, &gap, size)) return 1;
    d->line_height = lh;
    d->ascent = as;
    d->descent = de;
    d->gap = gap;
    d->line_advance = d->line_height + d->line_spacing;
    return 0;
}

}  // namespace

// Sets the document's font but does not select it on the page; pdf_page_use_font does that. Font
// and style are stored last, so a failure at any step leaves the old font, style and metrics
// together.
int pdf_set_font(int32_t h, const char* family, const char* style)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return 1;
    const int32_t flags = pdf_style_flags(style);
    if (flags < 0) return 1;
    // "BoldItalic" is the same style as "Bold Italic".
    const char* resolved_style = flags == 7 ? "Bold Italic" : style;
    HPDF_Font f = pdf_font_load(h, family, resolved_style);
    if (!f) return 1;
    if (pdf_doc_take_metrics(d, f, d->font_size)) return 1;
    d->font = f;
    d->style = flags;
    return 0;
}

int pdf_set_fontsize(int32_t h, double size)
{
    pdf_doc* d = pdf_doc_get(h);
    // NaN needs its own test, since it passes size < 0 and the clamp below would quietly make it
    // 1. A size of 0 is accepted and raised to 1, and 900 is lowered to 600.
    if (!d || size < 0 || std::isnan(size)) return 1;
    size = std::min(600.0, std::max(1.0, size));
    // The metrics are those of the document's font, so setting a size fails while the document has
    // none.
    if (pdf_doc_take_metrics(d, d->font, size)) return 1;
    d->font_size = size;
    return 0;
}

// Measures in the page's current font and size, not in the font stored on the document, and
// includes the page's character and word spacing. A failure gives 0, the same as an empty text.
double pdf_text_width(int32_t h, const char* text)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !text) return 0;
    std::string one;
    if (pdfx_latin1(HPDF_Page_GetCurrentFont(d->page()), text, strlen(text), &one))
        return HPDF_Page_TextWidth(d->page(), one.c_str());
    return HPDF_Page_TextWidth(d->page(), text);
}

double pdf_text_width_n(int32_t h, const char* text, size_t n)
{
    // The copy supplies the terminating NUL that the measuring call relies on; a NUL within the
    // first n bytes ends the measured text early.
    const std::string s(text, n);
    return pdf_text_width(h, s.c_str());
}

namespace {

// The bytes of text that fit in width in the page's font, as the font reads them.
int32_t pdfx_fit_bytes(pdf_doc* d, HPDF_Page page, const char* text, double width)
{
    const HPDF_UINT whole = HPDF_Page_MeasureText(page, text, pdfx_r(width), HPDF_TRUE, nullptr);
    if (whole > 0) return static_cast<int32_t>(whole);
    // Finding no fitting word may leave an error in the writer, which must not reach the trial
    // measurements below.
    HPDF_ResetError(d->writer);
    // The first word alone is too wide: the longest prefix that fits.
    const size_t len = strlen(text);
    std::string buf;
    auto fits = [&](size_t n) {
        buf.assign(text, n);
        return HPDF_Page_TextWidth(page, buf.c_str()) <= width;
    };
    // The search starts just past the middle and steps one byte at a time towards the limit. With
    // 10 bytes of which 4 fit, it starts at 6, steps down while n - 1 is still too wide, and
    // returns 4. If 8 fit, it climbs to 9, which fails, and returns 8. It gives 0 when not even
    // one byte fits.
    size_t n = len / 2 + 1;
    for (;;) {
        if (n <= len && fits(n)) {
            if (n == len) return static_cast<int32_t>(n);
            ++n;
        } else if (n == 1) {
            return 0;
        } else if (fits(n - 1)) {
            return static_cast<int32_t>(n - 1);
        } else {
            --n;
        }
    }
}

}  // namespace

int32_t pdf_text_fit(int32_t h, const char* text, double width)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !text || !*text) return 0;
    HPDF_Page page = d->page();
    std::string one;
    // Maps the fitted count back to the caller's bytes: if two Latin-1 bytes of "aéb" fit, at[2]
    // gives 3, the length of "aé" in UTF-8. A count of 0 maps to 0.
    std::vector<size_t> at;
    // Measured in the bytes the font is given, counted in the text's.
    if (pdfx_latin1(HPDF_Page_GetCurrentFont(page), text, strlen(text), &one, &at))
        return static_cast<int32_t>(at[static_cast<size_t>(pdfx_fit_bytes(d, page, one.c_str(), width))]);
    return pdfx_fit_bytes(d, page, text, width);
}

// Needs no page and applies no size or spacing: the width is in thousandths of the font size, and
// the character count comes with it.
HPDF_TextWidth pdf_font_text_width(HPDF_Font font, const char* text, size_t n)
{
    // Declared outside the branch because text may point into it until the return.
    std::string one;
    if (pdfx_latin1(font, text, n, &one)) {
        text = one.c_str();
        n = one.size();
    }
    return HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text), static_cast<HPDF_UINT>(n));
}

HPDF_STATUS pdf_page_use_font(HPDF_Page page, HPDF_Font font, double size)
{
    const HPDF_REAL want = pdfx_r(size);
    if (HPDF_Page_GetCurrentFont(page) == font && HPDF_Page_GetCurrentFontSize(page) == want) return HPDF_OK;
    return HPDF_Page_SetFontAndSize(page, font, want);
}

// Must be called inside a text object, with y already in the writer's upward direction. The final
// parameter is ignored.
HPDF_STATUS pdfw_text_out(HPDF_Page page, double x, double y, const char* text, int32_t synthetic, int32_t)
{
    const bool bold = synthetic & 1, italic = synthetic & 2;
    HPDF_STATUS rc;
    // The move operator is relative to the start of the current line, so the matrix's own position
    // is subtracted: from (50, 700) to (72, 690) is a move of (22, -10). After italic text in the
    // same object the matrix is still slanted, and only a full matrix sets it upright again.
    const HPDF_TransMatrix at = HPDF_Page_GetTextMatrix(page);
    if (italic) {
        rc = HPDF_Page_SetTextMatrix(page, 1, 0, pdfx_r(std::tan(12.0 * M_PI / 180)), 1, pdfx_r(x), pdfx_r(y));
    } else if (at.a == 1 && at.b == 0 && at.c == 0 && at.d == 1) {
        // Upright already (a new text object is): a move to the point sets
        // the same matrix in far less content.
        rc = HPDF_Page_MoveTextPos(page, pdfx_r(x) - at.x, pdfx_r(y) - at.y);
    } else {
        rc = HPDF_Page_SetTextMatrix(page, 1, 0, 0, 1, pdfx_r(x), pdfx_r(y));
    }
    if (rc != HPDF_OK) return rc;
    std::string one;
    if (pdfx_latin1(HPDF_Page_GetCurrentFont(page), text, strlen(text), &one)) text = one.c_str();
    if (!bold) return HPDF_Page_ShowText(page, text);
    // Bold is imitated by stroking the outlines in the fill colour, 0.4 wide at size 12. Line
    // width and stroke colour are saved here because the page would otherwise keep them for later
    // drawing.
    const HPDF_REAL width = HPDF_Page_GetLineWidth(page);
    const HPDF_RGBColor stroke = HPDF_Page_GetRGBStroke(page);
    const HPDF_RGBColor fill = HPDF_Page_GetRGBFill(page);
    rc = HPDF_Page_SetTextRenderingMode(page, HPDF_FILL_THEN_STROKE);
    if (rc == HPDF_OK) rc = HPDF_Page_SetLineWidth(page, HPDF_Page_GetCurrentFontSize(page) / 30);
    if (rc == HPDF_OK) rc = HPDF_Page_SetRGBStroke(page, fill.r, fill.g, fill.b);
    if (rc == HPDF_OK) rc = HPDF_Page_ShowText(page, text);
    // These run even after a failure above, and rc still reports the first error. The rendering
    // mode goes to plain fill, not to a saved value.
    HPDF_Page_SetTextRenderingMode(page, HPDF_FILL);
    HPDF_Page_SetLineWidth(page, width);
    HPDF_Page_SetRGBStroke(page, stroke.r, stroke.g, stroke.b);
    return rc;
}

int pdf_text_show(int32_t h, const char* text, double x, double y)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !text) return 1;
    HPDF_Page page = d->page();
    if (HPDF_Page_BeginText(page) != HPDF_OK) return pdfx_fail(d);
    const HPDF_STATUS rc = pdfw_text_out(page, x, d->page_height - y, text, d->synthetic, 0);
    // EndText is tested first so that it runs even when the drawing failed; otherwise the page
    // would stay inside a text object and refuse path drawing. On a page 800 high, y = 100 was
    // drawn at 700.
    if (HPDF_Page_EndText(page) != HPDF_OK || rc != HPDF_OK) return pdfx_fail(d);
    return 0;
}

// Cuts in place and removes spaces only, not tabs. At most n go when n is positive, otherwise all
// of them: "ab" with three trailing spaces and n = 1 keeps two. removed may be null.
char* pdf_rtrim_blanks(char* text, int32_t n, int32_t* removed)
{
    size_t len = strlen(text);
    int32_t k = 0;
    while (len > 0 && text[len - 1] == ' ' && (n <= 0 || k < n)) {
        text[--len] = '\0';
        ++k;
    }
    if (removed) *removed = k;
    return text;
}

// Here y is the bottom edge of the line, and the baseline lies style.descent above it. Alignment 0
// is left, 1 right, 2 centred; other values justify, with 4 stretching the last line too. The font
// is not selected here, so the page must already have style.font at its size or widths and drawing
// will disagree.
int pdf_text_line(int32_t h, const char* text, int32_t alignment, bool last, double left, double right, double y,
                  const pdf_text_style& style)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !text) return 1;
    HPDF_Page page = d->page();
    const pdfx_spacing saved(page);
    const double w = right - left;
    double end_x = right, x = left;
    std::string line = text;
    if (alignment >= 0 && alignment <= 2) {
        pdf_rtrim_blanks(line.data(), 1, nullptr);
        // The trim writes a NUL into the buffer without changing the string's own size, so the
        // size is brought back in step.
        line.resize(strlen(line.c_str()));
        // A left-aligned line needs its width only for a line under or
        // through it.
        const bool measure = alignment != 0 || (style.flags & (8 | 16));
        const double f = measure ? pdf_text_width(h, line.c_str()) : 0;
        // Between 100 and 300, a text 150 wide starts at 150 when right-aligned and at 125 when
        // centred.
        x = alignment == 0 ? left : alignment == 1 ? left + w - f : left + (w - f) / 2;
        end_x = x + f;
    } else {
        const HPDF_TextWidth all = pdf_font_text_width(style.font, text, strlen(text));
        int32_t k = 0;
        pdf_rtrim_blanks(line.data(), 0, &k);
        line.resize(strlen(line.c_str()));
        const double g = pdf_text_width(h, line.c_str());
        // Trailing blanks take no part in the stretch. A text of five characters with two trailing
        // blanks leaves three, hence two gaps; with 10 units to spare, each gets 5. The test for
        // more than one character keeps the division from having a zero divisor.
        const int64_t dcount = static_cast<int64_t>(all.numchars) - k;
        if (dcount > 1 && (alignment == 4 || !last))
            HPDF_Page_SetCharSpace(page, pdfx_r((w - g) / static_cast<double>(dcount - 1)));
        x = left;
        // Measured again because the character spacing set above has widened the line since g was
        // taken.
        if (style.flags & (8 | 16)) end_x = x + pdf_text_width(h, line.c_str());
    }
    int rc = pdf_text_show(h, line.c_str(), x, y - style.descent);
    const double black[3] = {0, 0, 0};
    if (!rc && (style.flags & 8)) rc = pdf_draw_underline(h, x, y - 1, end_x, y - 1, black);
    if (!rc && (style.flags & 16)) {
        // Line height less gap is ascent plus descent, so the stroke runs halfway up the text:
        // with 13.2 and 2.4 it is 5.4 above the bottom edge.
        const double s = y - (style.line_height - style.gap) / 2;
        rc = pdf_draw_strikeline(h, x, s, end_x, s, black);
    }
    saved.restore();
    return rc;
}

// Stops when the text or the height runs out and still returns 0, so a caller learns from drawn,
// in bytes of the UTF-8 text, where to continue. If no line fits, drawn and height are both 0. On
// failure neither is written, though earlier lines may already be on the page.
int pdf_text_block(int32_t h, const char* text, int32_t alignment, int32_t* drawn, double* height, double left,
                   double top, double right, double bottom, const pdf_text_style& style)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !text || left > right || bottom < top || !style.font) return 1;
    HPDF_Page page = d->page();
    const double a = style.line_height + d->line_spacing;
    if (pdf_page_use_font(page, style.font, style.size) != HPDF_OK ||
        pdfx_fill(page, style.color[0], style.color[1], style.color[2]) != HPDF_OK)
        return pdfx_fail(d);
    // The small allowance, used again for the height, keeps a text of exactly the given width from
    // being broken by rounding.
    const double w = right - left + 0.01;
    double hleft = bottom - top, y = top;
    const int32_t length = static_cast<int32_t>(strlen(text));
    int32_t remaining = length, lines = 0;
    const char* p = text;
    std::string line;
    // With a height of 40 and an advance of 13.2, three lines are drawn and 0.4 remains, so the
    // reported height is 39.6.
    while (a < hleft + 0.01 && remaining > 0) {
        int32_t v = pdf_text_fit(h, p, w);
        // At least one byte is taken even when nothing fits; otherwise the loop would never
        // advance in a very narrow box.
        if (v <= 0) v = 1;
        v = std::min(v, remaining);
        line.assign(p, static_cast<size_t>(v));
        y += a;
        remaining -= v;
        // pdf_text_show reads the synthetic style from the document. It is cleared right after the
        // line, before rc is looked at, so that a failure does not leave it set for later text.
        d->synthetic = pdf_synthetic_code(style.flags);
        const int rc = pdf_text_line(h, line.c_str(), alignment, remaining <= 0, left, right, y, style);
        d->synthetic = 0;
        if (rc) return 1;
        ++lines;
        p += v;
        hleft -= a;
    }
    if (drawn) *drawn = length - remaining;
    if (height) *height = a * lines;
    return 0;
}

// A stored line width of 0 or less draws nothing but still moves the cursor. The pen is one less
// than the stored width, so 1 becomes 0, which PDF renders as the thinnest line the device can
// draw.
int pdf_draw_line(int32_t h, double x1, double y1, double x2, double y2)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    HPDF_Page page = d->page();
    const double lw = d->line_width;
    if (lw > 0) {
        x1 = std::min(x1, PDF_COORD_MAX);
        y1 = std::min(y1, PDF_COORD_MAX);
        x2 = std::min(x2, PDF_COORD_MAX);
        y2 = std::min(y2, PDF_COORD_MAX);
        if (pdfx_line_width(page, lw - 1) != HPDF_OK || pdfx_stroke(page, d->stroke_color) != HPDF_OK ||
            HPDF_Page_MoveTo(page, pdfx_r(x1), pdfx_r(d->page_height - y1)) != HPDF_OK ||
            HPDF_Page_LineTo(page, pdfx_r(x2), pdfx_r(d->page_height - y2)) != HPDF_OK ||
            HPDF_Page_Stroke(page) != HPDF_OK)
            return pdfx_fail(d);
    }
    d->cursor_x = x2;
    d->cursor_y = y2;
    return 0;
}

int pdf_draw_lines(int32_t h, const double* xy, size_t count)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    // Must come before last is formed, because count - 1 would wrap around for 0.
    if (count == 0) return 0;
    HPDF_Page page = d->page();
    const double lw = d->line_width;
    const double* last = xy + 4 * (count - 1);
    if (lw > 0) {
        // Width and colour have to be set before the first MoveTo, since PDF allows no such change
        // while a path is being built.
        if (pdfx_line_width(page, lw - 1) != HPDF_OK || pdfx_stroke(page, d->stroke_color) != HPDF_OK)
            return pdfx_fail(d);
        for (size_t k = 0; k < count; ++k) {
            const double* s = xy + 4 * k;
            if (HPDF_Page_MoveTo(page, pdfx_r(std::min(s[0], PDF_COORD_MAX)),
                                 pdfx_r(d->page_height - std::min(s[1], PDF_COORD_MAX))) != HPDF_OK ||
                HPDF_Page_LineTo(page, pdfx_r(std::min(s[2], PDF_COORD_MAX)),
                                 pdfx_r(d->page_height - std::min(s[3], PDF_COORD_MAX))) != HPDF_OK)
                return pdfx_fail(d);
        }
        if (HPDF_Page_Stroke(page) != HPDF_OK) return pdfx_fail(d);
    }
    d->cursor_x = std::min(last[2], PDF_COORD_MAX);
    d->cursor_y = std::min(last[3], PDF_COORD_MAX);
    return 0;
}

namespace {

// pdf_draw_line takes colour and width from the document, so they are swapped in for one call and
// put back whether or not it succeeds. The page itself keeps the new stroke colour, which does no
// harm because pdfx_stroke compares with the page's actual value next time. The cursor stays at
// the end of the line.
int pdfx_colored_line(int32_t h, double x1, double y1, double x2, double y2, const double* color)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    double stroke[3];
    std::copy(d->stroke_color, d->stroke_color + 3, stroke);
    const double width = d->line_width;
    std::copy(color, color + 3, d->stroke_color);
    d->line_width = 1;
    const int rc = pdf_draw_line(h, x1, y1, x2, y2);
    std::copy(stroke, stroke + 3, d->stroke_color);
    d->line_width = width;
    return rc;
}

}  // namespace

// Strikethrough goes through the same helper; the two differ only in the height at which the
// caller places them.
int pdf_draw_underline(int32_t h, double x1, double y1, double x2, double y2, const double* color)
{
    return pdfx_colored_line(h, x1, y1, x2, y2, color);
}

int pdf_draw_strikeline(int32_t h, double x1, double y1, double x2, double y2, const double* color)
{
    return pdfx_colored_line(h, x1, y1, x2, y2, color);
}

// Fills, and also outlines when the line width is not 0. Unlike in pdf_draw_line, the stored width
// is used undiminished. The cursor ends at the bottom right corner.
int pdf_draw_rect(int32_t h, double left, double top, double width, double height)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || left < 0 || top < 0 || width < 0 || height < 0) return 1;
    HPDF_Page page = d->page();
    const double lw = d->line_width;
    if (pdfx_line_width(page, lw) != HPDF_OK ||
        pdfx_fill(page, d->fill_color[0], d->fill_color[1], d->fill_color[2]) != HPDF_OK)
        return pdfx_fail(d);
    if (lw != 0 && pdfx_stroke(page, d->stroke_color) != HPDF_OK) return pdfx_fail(d);
    const double l = std::min(left, PDF_COORD_MAX), t = std::min(top, PDF_COORD_MAX);
    const double w = std::min(width, PDF_COORD_MAX), hh = std::min(height, PDF_COORD_MAX);
    // The writer places a rectangle by its lower left corner: on a page 800 high, top 100 and
    // height 50 give 650.
    if (HPDF_Page_Rectangle(page, pdfx_r(l), pdfx_r(d->page_height - t - hh), pdfx_r(w), pdfx_r(hh)) != HPDF_OK)
        return pdfx_fail(d);
    if ((lw != 0 ? HPDF_Page_FillStroke(page) : HPDF_Page_Fill(page)) != HPDF_OK) return pdfx_fail(d);
    d->cursor_x = l + w;
    d->cursor_y = t + hh;
    return 0;
}

// Takes edges in the order top, left, bottom, right, not a corner and a size. Reversed edges make
// a negative width or height, which pdf_draw_rect refuses. The outline is 1 wide in the fill's
// colour and centred on the edge, so the painted area reaches half a unit beyond each side.
int pdf_draw_fill_rect(int32_t h, double top, double left, double bottom, double right, const double* color)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    double fill[3], stroke[3];
    std::copy(d->fill_color, d->fill_color + 3, fill);
    std::copy(d->stroke_color, d->stroke_color + 3, stroke);
    const double width = d->line_width;
    std::copy(color, color + 3, d->fill_color);
    std::copy(color, color + 3, d->stroke_color);
    d->line_width = 1;
    const int rc = pdf_draw_rect(h, left, top, right - left, bottom - top);
    std::copy(fill, fill + 3, d->fill_color);
    std::copy(stroke, stroke + 3, d->stroke_color);
    d->line_width = width;
    return rc;
}

// Chooses the format by the file extension, in any case, not by content. It needs a current page
// even though the image belongs to the document, which frees it. width and height may be null and
// are written only on success.
HPDF_Image pdf_image_load(int32_t h, const char* path, double* width, double* height)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !path || !*path) return nullptr;
    const size_t n = strlen(path) + 1;
    std::string ext(n, '\0');
    prog_path_ext(ext.data(), path, static_cast<int>(n));
    expr_strlower_ascii(ext.data());
    ext.resize(strlen(ext.c_str()));
    const bool png = ext == ".png", jpeg = ext == ".jpg" || ext == ".jpeg";
    if (!(png || jpeg) || access(path, R_OK) != 0) return nullptr;
    // The file must pass the decoding check for its format before the writer is given it; a
    // failure here leaves no writer error to clear.
    if (png ? !pdf_png_decodes(path) : !pdf_jpeg_decodes(path)) return nullptr;
    HPDF_Image img = png ? HPDF_LoadPngImageFromFile(d->writer, path) : HPDF_LoadJpegImageFromFile(d->writer, path);
    if (!img) {
        HPDF_ResetError(d->writer);
        return nullptr;
    }
    if (width) *width = HPDF_Image_GetWidth(img);
    if (height) *height = HPDF_Image_GetHeight(img);
    return img;
}
