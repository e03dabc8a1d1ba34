// The Type 1 font program writer. The converter hands it cleartext lines
// (public dictionary, Private dictionary, subroutines and charstrings as
// operator names and numbers); it encodes and encrypts every charstring,
// eexec-encrypts the private part and appends the result, in hexadecimal
// form, to a string in memory. Nothing reaches a file here: the caller
// copies a finished program into its file through its own checked writes,
// so a failed conversion leaves nothing behind.
#pragma once
#include <cstdint>
#include <string>

#include "font/t1_conv.h"

// The release named in the converter line of every font program.
inline constexpr const char* T1_RELEASE = "14.2";

// What the driver knows of the font that the program's header carries.
// Texts are used as given (the driver has made them printable).
struct t1_font_header {
    std::string ps_name;       // PostScript name, without suffix
    std::string suffix;        // e.g. "-0": the font defines itself as ps_name + suffix
    std::string notice;
    std::string version;
    std::string full_name;
    std::string family_name;
    std::string weight;        // the subfamily text
    std::string frontend;      // "ttf" or "bdf", in the converter line
    std::string args_text;     // the argument vector, each entry followed by a blank
    std::string creation_date; // 24-character ctime form, without newline
    double italic_angle = 0;   // as written
    bool fixed_pitch = false;
    int32_t underline_position = 0;   // scaled
    int32_t underline_thickness = 0;  // scaled
    int32_t force_bold = -1;   // 1 true, 0 false, -1 no line
    bool charstrings = true;   // false: the program carries no Subrs beyond 0-4 and no CharStrings
    const int32_t* encoding = nullptr;  // glyph index of codes 0..255
};

// Writes the whole font program of cv's used glyphs (after every pass of
// the core has run) to *out, appending. 0, or -1 when a line or charstring
// is refused; *out then holds a partial program that the caller discards.
int t1_write_font(t1_conv& cv, const t1_font_header& hdr, std::string* out);
