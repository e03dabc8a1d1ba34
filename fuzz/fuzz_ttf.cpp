// The bytes as a TrueType collection and as one face: the face picked and
// the names read, every offset and length checked against the data; then
// the same bytes through the font converter's reader: names, metrics, the
// character map and every glyph's outline; then the whole conversion.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "font/t1_driver.h"
#include "font/ttf_reader.h"
#include "graph/text/text_fontfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t face = ttf_collection_pick(data, size, "Serifo", 1, 0);
    if (face < -1) abort();
    ttf_face_names names;
    if (ttf_read_face_names(data, size, 0, false, &names) && names.psname.size() > size) abort();
    ttf_read_face_names(data, size, 12, true, &names);

    t1_set_scale(1.0);
    if (ttf_open_bytes(data, size) != 0) return 0;
    std::vector<t1_glyph> glyphs((size_t)ttf_glyph_count());
    ttf_glyph_names(glyphs);
    ttf_glyph_metrics(glyphs);
    t1_map map;
    for (int c = 0; c < 256; ++c) map.uni[c] = c;
    t1_unicode_bitmap(map);
    int32_t enc[1024];
    for (int32_t& e : enc) e = -1;
    ttf_encoding(glyphs, enc, map);
    t1_font_metrics fm;
    ttf_font_metrics(fm);
    for (int32_t n = 0; n < (int32_t)glyphs.size(); ++n) ttf_glyph_path(n, glyphs);
    ttf_kerning(glyphs, [](int32_t, int32_t, int32_t) { return 0; });
    ttf_release();

    // The whole conversion, as the PostScript export runs it.
    if (FILE* f = tmpfile()) {
        if (fwrite(data, 1, size, f) == size && fflush(f) == 0) {
            rewind(f);
            std::string program;
            std::string name = t1_convert_font(0, fileno(f), &program);
            if (name.empty() && !program.empty()) abort();
        }
        fclose(f);
    }
    return 0;
}
