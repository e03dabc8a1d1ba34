// Encoding maps of the font converter: which Unicode value each output
// code of the 256-code font stands for. One row per built-in map (and one
// for map files read by -L); the driver selects a row, runs its
// initialisers into the map state and the front ends look codes up through
// t1_unicode_code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "font/t1_frontend.h"

struct t1_map_state {
    t1_map map;
    std::string suffix;                  // appended to the PostScript name
    std::string forced_names[1024];      // glyph name forced for a code; empty none
    int32_t sample_code = 0;             // the code of a capital, for -v
    bool explicit_map = false;           // a map was selected by -l or -L
};

struct t1_language {
    int (*init[3])(t1_map_state& st, const std::string& arg);
    int32_t (*name_to_code)(const std::string& name, const std::string& arg, int pass);
    const char* name;
    const char* description;
    const char* locales[10];
    int32_t sample;
};

extern const t1_language t1_languages[];
extern const size_t t1_nlanguages;
// The row of -L map files.
extern const t1_language t1_mapfile_language;

// The row with exactly that name, or nullptr.
const t1_language* t1_find_language(const std::string& name);
// The row LANG selects (a row name that prefixes it, else the first row
// with a locale prefix of it), or nullptr.
const t1_language* t1_language_for_locale(const char* lang);

// Back to the state after the option reset: no values, count 256, no
// suffix or forced names, the cmap forcing and -F cleared.
void t1_maps_reset(t1_map_state& st);
// Runs initialiser `which` of a row: the map cleared to -1 first, the block
// bitmap rebuilt after. The initialiser's answer (0, or negative), -1 when
// the row has no such initialiser.
int t1_map_run(const t1_language& lang, int which, const std::string& arg, t1_map_state& st);

int t1_map_latin1(t1_map_state& st, const std::string& arg);
int t1_map_latin2(t1_map_state& st, const std::string& arg);
int t1_map_latin4(t1_map_state& st, const std::string& arg);
int t1_map_latin5(t1_map_state& st, const std::string& arg);
int t1_map_cyrillic(t1_map_state& st, const std::string& arg);
int t1_map_adobestd(t1_map_state& st, const std::string& arg);
int t1_map_plane(t1_map_state& st, const std::string& arg);
int t1_read_map_file(t1_map_state& st, const std::string& arg);
int32_t t1_adobestd_code(const std::string& name, const std::string& arg, int pass);
