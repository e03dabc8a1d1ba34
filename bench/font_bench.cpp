// The font converter over every glyph of DejaVu Sans (-a: all 6,253 glyphs
// outlined, smoothed, hinted and written, with the metrics file), against
// FreeType loading and decomposing the same glyphs' outlines, unscaled and
// unhinted, in the same run. Both report microseconds per glyph.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

#include "font/t1_driver.h"

namespace {

// Both benchmarks open the same font file anew on every iteration, so file access and set-up are
// part of each measured time. The converter gets an open descriptor and hands its program back in
// memory, while the FreeType loop keeps nothing but a count of outline steps. The converter's
// result carries no glyph count here, so dejavu_glyphs asks FreeType for the number that turns its
// time into a per-glyph figure.
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const AFM_BASE = "/tmp/orvel_font_bench";

int64_t dejavu_glyphs()
{
    // -1 means not asked yet. The count is set to 0 before FreeType is tried, so a failure is
    // remembered as 0 and later calls do not try again.
    static int64_t n = -1;
    if (n >= 0) return n;
    FT_Library lib;
    FT_Face face;
    n = 0;
    if (FT_Init_FreeType(&lib)) return n;
    if (FT_New_Face(lib, DEJAVU, 0, &face) == 0) {
        n = face->num_glyphs;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return n;
}

void BM_t1_convert_dejavu_all(benchmark::State& state)
{
    const int64_t glyphs = dejavu_glyphs();
    std::vector<std::string> argv = {"", "-a", "-l", "plane+0", "DejaVuSans.ttf", AFM_BASE};
    size_t bytes = 0;
    for (auto _ : state) {
        int fd = open(DEJAVU, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("DejaVu Sans is not installed");
            return;
        }
        std::string program;
        std::string name = t1_convert_args(argv, nullptr, fd, &program);
        close(fd);
        if (name.empty()) {
            state.SkipWithError("the conversion failed");
            return;
        }
        bytes = program.size();
        benchmark::DoNotOptimize(program.data());
    }
    // Every iteration passes the same metrics base name, so one unlink after the loop is enough.
    unlink((std::string(AFM_BASE) + ".afm").c_str());
    state.counters["glyphs"] = (double)glyphs;
    state.counters["program_bytes"] = (double)bytes;
    // The flags multiply by the iterations, divide by the time and invert the result, giving
    // seconds per glyph: 10 iterations of 0.5 s over 6,253 glyphs come to 5 / 62,530, about 80
    // microseconds.
    state.counters["per_glyph"] =
        benchmark::Counter((double)glyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_t1_convert_dejavu_all)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The FreeType side reads the font from the file each turn too.
void BM_freetype_decompose_dejavu_all(benchmark::State& state)
{
    FT_Outline_Funcs funcs = {};
    // A nonzero return would stop the decomposition, so each callback returns 0. The user pointer
    // is the segment counter, and contour starts count along with lines and curves.
    funcs.move_to = [](const FT_Vector*, void* u) { ++*(int64_t*)u; return 0; };
    funcs.line_to = [](const FT_Vector*, void* u) { ++*(int64_t*)u; return 0; };
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* u) { ++*(int64_t*)u; return 0; };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) { ++*(int64_t*)u; return 0; };
    int64_t glyphs = 0, segments = 0;
    for (auto _ : state) {
        FT_Library lib;
        FT_Face face;
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, DEJAVU, 0, &face)) {
            state.SkipWithError("DejaVu Sans cannot be opened");
            return;
        }
        glyphs = face->num_glyphs;
        // Reset on each turn, so the counter reports one pass over the font and not a sum that
        // grows with the iterations.
        segments = 0;
        for (FT_Long g = 0; g < face->num_glyphs; ++g) {
            // A glyph that fails to load is passed over but still counts in the per-glyph divisor.
            if (FT_Load_Glyph(face, (FT_UInt)g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
            if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    state.counters["glyphs"] = (double)glyphs;
    state.counters["segments"] = (double)segments;
    state.counters["per_glyph"] =
        benchmark::Counter((double)glyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_freetype_decompose_dejavu_all)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
