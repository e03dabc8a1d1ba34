// The Type 1 font program writer. The converter hands it cleartext lines
// (public dictionary, Private dictionary, subroutines and charstrings as
// operator names and numbers); it encodes and encrypts every charstring,
// eexec-encrypts the private part and appends the result, in hexadecimal
// form, to a string in memory. Nothing reaches a file here: the caller
// copies a finished program into its file through its own checked writes,
// so a failed conversion leaves nothing behind.
#pragma once
#include <cstdint>
#include <cstdio>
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

// Assembler state of one font program (t1_asm_init resets it).
struct t1_writer {
    std::string* out = nullptr;  // where the program goes
    bool subr_mode = false;      // a "/Subrs" line was seen: "{" opens a charstring
    bool in_cs = false;
    std::string rd_name;         // the procedure reading charstring data
    int32_t lenIV = 4;
    bool encrypting = false;
    uint16_t eexec_key = 0, cs_key = 0;
    int32_t hex_col = 0;
    std::string cs;              // the encoded charstring being built
    const char* eol = "\n";      // the end-of-line sequence of the output
};

constexpr int32_t T1_CS_BUFFER = 65536;

// Resets w to write to out with the engine's end-of-line sequence.
void t1_asm_init(t1_writer& w, std::string* out);
// Hands one cleartext line (ending in a newline, or not) to the writer: 0, or
// -1 for an unknown operator, a full charstring buffer or a charstring
// without RD name.
int t1_asm_line(t1_writer& w, const std::string& line);
void t1_eexec_start(t1_writer& w, const std::string& line);
void t1_eexec_end(t1_writer& w);
void t1_eexec_byte(t1_writer& w, uint8_t p);
void t1_out_byte(t1_writer& w, uint8_t p);
void t1_out_char(t1_writer& w, uint8_t p);
void t1_cs_start(t1_writer& w);
int t1_cs_parse(t1_writer& w, std::string& line);
int t1_cs_int(t1_writer& w, int32_t v);
void t1_cs_end(t1_writer& w);
// The charstring number encoding of v (1, 2 or 5 bytes): its length.
int t1_cs_int_bytes(int32_t v, uint8_t out[5]);

// Writes the whole font program of cv's used glyphs (after every pass of
// the core has run) to *out, appending. 0, or -1 when a line or charstring
// is refused; *out then holds a partial program that the caller discards.
int t1_write_font(t1_conv& cv, const t1_font_header& hdr, std::string* out);
