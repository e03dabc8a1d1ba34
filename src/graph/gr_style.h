// Style files: small text files along the ado-path named
// <class>-<name><ext>, one per graph style. This module finds them, reads
// their headers (a sequence number and a label) and stores the sorted lists
// of a class as arrays in class-system objects for the dialogs; it also
// says where a style file of a given name is or would be written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int GR_STYLE_MAX = 500;       // entries in one list
constexpr int GR_STYLE_NAME_MAX = 128;  // bytes of a name or a label

// What a file's header says: each field is set only when its line is there.
struct gr_style_header {
    bool has_seq = false, has_label = false;
    int32_t seq = 0;
    std::string label;
};
// Reads the header from a file's bytes: the first "sequence" line and the
// first "label" line (each line read into 80 bytes, the rest skipped).
void gr_style_header_parse(const char* data, size_t n, gr_style_header* h);

// The extension in use for the next populate (".style" by default).
void gr_style_set_ext(const char* ext);
// Builds the lists of class cls into obj (names) and obj_LABEL (labels)
// once; 0, or 1 when the ado-path is missing or storing fails.
int gr_style_populate(const char* obj, const char* cls);
int gr_style_find(const char* obj, const char* cls);
int gr_style_find_ext(const char* obj, const char* cls, const char* ext);
// Drops obj and obj_LABEL.
void gr_style_drop(const char* obj);
// obj_LABEL (obj cut to 122 bytes when the result would pass 128).
std::string gr_style_label_name(const char* obj);
// Where cls-name.ext is (flags 1 exists, plus 2 when its directory can be
// written) or would be written (PERSONAL, flags 2); 0 and an empty path
// when there is nowhere to write it.
int gr_style_file(const char* cls, const char* name, const char* ext, std::string* path);
