// The bytes as a BDF font: the header, every character and its bitmap
// traced (vectorised too when the input's length is odd), the encoding and
// each glyph's outline handed out.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "font/bdf_reader.h"
#include "font/t1_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);
    FILE* f = fmemopen(text.data(), text.size() ? text.size() : 1, "rb");
    if (text.empty() && f) {
        std::fclose(f);
        f = nullptr;
    }
    t1_trace_vectorize(size % 2 == 1);
    if (bdf_open_stream(f) != 0) return 0;
    std::vector<t1_glyph> glyphs((size_t)bdf_glyph_count());
    if (bdf_glyph_names(glyphs) == 0) {
        t1_map map;
        for (int c = 0; c < 256; ++c) map.uni[c] = c;
        t1_unicode_bitmap(map);
        int32_t enc[1024];
        for (int32_t& e : enc) e = -1;
        bdf_encoding(glyphs, enc, map);
        t1_font_metrics fm;
        bdf_font_metrics(fm);
        for (int32_t n = 0; n < (int32_t)glyphs.size(); ++n) bdf_glyph_path(n, glyphs);
    }
    bdf_reset();
    t1_trace_vectorize(false);
    return 0;
}
