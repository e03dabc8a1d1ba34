// Font files for documents: lists of font names, a font specification
// (family and style words), and the file that holds it: a TrueType file, one
// face of a TrueType collection, a Type 1 font with its metrics, or else a
// standard PDF font. The name tables of TrueType data are read with every
// offset and length checked against the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The text before the first ";" (leading blanks skipped) and the text after
// it. 198 when nothing is left after the blanks.
int32_t ttf_split_font_list(const char* list, std::string* first, std::string* rest);
// 1 when a blank-separated word of spec equals word, ignoring case.
int ttf_spec_has_word(const char* spec, const char* word);
// The family of a specification and its style: bold and italic are only set
// (to 1, or to 0 by "Regular"). 198 for a specification that is only style
// words or mixes "Regular" with another style.
int32_t ttf_parse_font_spec(const char* spec, std::string* family, int* bold, int* italic);
// Kind 0 a .ttf path, 1 a .ttc path with the face's index, 2 "metrics;font"
// paths of a Type 1 font, 3 a standard PDF font name. 0, or 198 not found.
int32_t ttf_find_font_file(const char* spec, std::string* text, int* kind, int* index);

// The names of one face: its offset table at table_dir within data. mac_first
// takes Macintosh records before Windows ones (else any English record of
// either, first come). false when the face or its name table is unreadable.
struct ttf_face_names {
    std::string family, style, psname;
    bool bold = false, italic = false;
};
bool ttf_read_face_names(const uint8_t* data, size_t n, size_t table_dir, bool mac_first, ttf_face_names* out);
// The face of a collection whose PostScript name is family (any case) with
// that style, else the last plain one of that name, else the last of that
// name: its index, or -1.
int32_t ttf_collection_pick(const uint8_t* data, size_t n, const char* family, int bold, int italic);
