// The font converter's driver: parses an argument vector of the
// stand-alone converter's form (an own parser, so nothing carries over
// between calls), picks the front end and the encoding map, reads the
// glyphs, names and encodes them and selects the glyphs that go into the
// font. Every call starts from a fresh state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "font/t1_conv.h"
#include "font/t1_frontend.h"
#include "font/t1_maps.h"
#include "font/t1_writer.h"

// Switches of the -O and -G feature tables beyond those of t1_options.
struct t1_driver_opts {
    bool vectorize = false;     // -O v
    bool gen_font = true;       // -G f
    bool gen_afm = true;        // -G a
    bool gen_enc = false;       // -G e
    char last_on = 0;           // the last -G letter whose switch ended up on
    bool afm_stdout = false;    // -A
    bool all_glyphs = false;    // -a
    bool force_unicode = false; // -F
    int32_t warnings = 3;       // -W
    int32_t target_height = 0;  // -v
    bool u_seen = false, p_seen = false;
    const char* font_suffix = "t1a";  // -e pfa, -b pfb (names no file)
};

struct t1_run {
    t1_conv cv;
    t1_driver_opts o;
    const t1_frontend* fe = nullptr;
    std::string fe_arg;
    const t1_language* lang = nullptr;
    std::string map_arg;
    std::unique_ptr<t1_map_state> maps = std::make_unique<t1_map_state>();
    std::vector<std::string> names;  // input, optional output base
    std::string args_text;
    int32_t enc[1024];
    t1_font_metrics fm;
    int encoding_kind = -1;
    bool no_names = false;
    std::string out_base;
    t1_run() { for (int32_t& e : enc) e = -1; }
};

// Parses argv (entry 0 the program, ignored) into a fresh run: 0, or -1 on
// an option error. The LANG text (nullptr none) picks a map when no -l or
// -L was given.
int t1_parse_args(const std::vector<std::string>& argv, const char* lang, t1_run& run);
// Opens the font through the chosen front end and runs the naming and
// encoding steps up to the choice of used glyphs (T1_GF_USED): 0 or -1.
int t1_prepare(t1_run& run);
// After t1_prepare: every used glyph's outline drawn and taken through
// closing, smoothing and integer conversion, then the font-wide hint
// values, each glyph's stems, the width correction and the reversal of
// contours, as the options switch them: 0 or -1.
int t1_run_passes(t1_run& r);
// Closes the front end and releases the readers.
void t1_finish(t1_run& run);

// A whole conversion from an argument vector: the font program of the used
// glyphs appended to *program, and the PostScript name (without the
// suffix) returned; "" on any failure, *program then unchanged and no file
// written. The metrics (".afm") and encoding (".enc") files the options ask
// for are written beside the output base name; with the output name "-"
// the one of them that goes to standard output is appended to *side
// instead (dropped when side is nullptr). The TrueType front end reads
// in_fd.
std::string t1_convert_args(const std::vector<std::string>& argv, const char* lang, int in_fd,
                            std::string* program, std::string* side = nullptr);
// The conversion the PostScript export asks for: the TrueType font on
// in_fd under the plane map of that plane, into memory; the font defines
// itself as the returned name followed by "-" and the plane.
std::string t1_convert_font(int plane, int in_fd, std::string* program);
