// Fonts for graph text.
#include "graph/text/text_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <string>
#include <strings.h>

#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "unicode/utf8text.h"

namespace {

// One FreeType library and the faces opened so far, by the name asked for;
// a null face remembers that a name found nothing.
struct font_cache {
    FT_Library lib = nullptr;
    // Set after a failed start of FreeType, so that later calls do not try it again.
    bool lib_failed = false;
    std::map<std::string, FT_Face> faces;
    ~font_cache()
    {
        // The faces belong to the library, so they have to be closed before it is shut down.
        for (auto& f : faces)
            if (f.second) FT_Done_Face(f.second);
        if (lib) FT_Done_FreeType(lib);
    }
} g_fonts;

// The cache key joins the name and the style, as in "Arial:", "Arial:b" or "Arial:bi", so each
// style of a name has its own entry. The cache owns the face returned; callers must not close it.
FT_Face font_face_for(const char* name, bool bold, bool italic)
{
    const std::string key = std::string(name) + (bold ? ":b" : ":") + (italic ? "i" : "");
    auto it = g_fonts.faces.find(key);
    if (it != g_fonts.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!g_fonts.lib && !g_fonts.lib_failed && FT_Init_FreeType(&g_fonts.lib) != 0) {
        g_fonts.lib = nullptr;
        g_fonts.lib_failed = true;
    }
    if (g_fonts.lib && FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
        if (italic) FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ITALIC);
        // Fontconfig expects both substitutions on the pattern before FcFontMatch; they fill in
        // aliases and default values.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        FcChar8* file = nullptr;
        int index = 0;
        // file points into match, so match may be destroyed only after FT_New_Face has used the
        // path.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FT_New_Face(g_fonts.lib, reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
        }
        if (match) FcPatternDestroy(match);
    }
    g_fonts.faces[key] = face;
    return face;
}

}  // namespace

int gr_font_measure(const char* name, double size, const char* text, double* width)
{
    return gr_font_measure_styled(name, false, false, size, text, width);
}

// Advances are summed in font units and scaled once at the end: 1000 units in a face of 2000 units
// per em at size 36 give 18 points. *width is written only on success.
int gr_font_measure_styled(const char* name, bool bold, bool italic, double size, const char* text, double* width)
{
    FT_Face face = font_face_for(gr_font_resolve(name), bold, italic);
    // A face without scalable outlines can have no units per em, and the final division would then
    // be by zero.
    if (!face || face->units_per_EM == 0) return 1;
    double units = 0;
    long n = static_cast<long>(strlen(text));
    for (long i = 0; i < n;) {
        int32_t cp = 0;
        int bytes = 0;
        if (u8_decode_char(text + i, n - i, &cp, &bytes) != 0 || bytes < 1) {
            // An undecodable byte is measured as the replacement character, one byte at a time.
            cp = 0xFFFD;
            bytes = 1;
        }
        i += bytes;
        FT_UInt g = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp));
        // With FT_LOAD_NO_SCALE the advance comes in font units, so no size has to be set on the
        // shared face. A glyph that fails to load adds nothing.
        if (FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            units += static_cast<double>(face->glyph->advance.x);
    }
    *width = units * size / face->units_per_EM;
    return 0;
}
