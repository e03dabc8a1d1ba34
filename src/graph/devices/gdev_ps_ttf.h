// TrueType faces of the PostScript writer: the registry of the font files
// found through fontdir (or the system's font service when fontdir is the
// default), keyed by family, bold and italic, and the embedding of a face
// as a Type 1 font program the first time a file uses it.
#pragma once
#include <map>
#include <set>
#include <string>

struct ps_out_face {
    std::string path;
    std::string name;  // converted name; empty until converted
    bool failed = false;
};

struct ps_ttf_registry {
    std::map<std::string, ps_out_face> faces;
    std::set<std::string> asked;  // faces the system's font service was asked for
    std::set<std::string> folders;  // folders of the files it named, read for their other faces
    bool scanned = false;
};

struct gr_outbuf;
// The name of the converted face for a squeezed face name and the bold
// (0x10) and italic (0x08) bits, its font program written to out the
// first time; "" when no TrueType face is found or it cannot be converted
// (then nothing is written).
std::string ps_ttf_font(ps_ttf_registry& reg, const char* fontdir, const std::string& face, int attributes,
                        gr_outbuf* out);
// Forgets every face and conversion (at a page header and the trailer), so
// that each file embeds the faces it uses.
void ps_ttf_reset(ps_ttf_registry& reg);
