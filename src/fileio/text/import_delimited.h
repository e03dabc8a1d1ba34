// The reading of import delimited: a file in one of the encodings the
// command names, split under its options (delim_split.h) and stored as
// insheet stores its fields (insheet.h).
//
// The file is split by the splitter unless the options are the ones
// insheet takes itself (one delimiter character, quotes bound loosely and
// stripped, names in the first row or decided, every row and column, no
// forced type) and it is not UTF-16: then insheet reads it (a copy in UTF-8
// held in memory when an 8-bit file holds more than ASCII). A file with a
// UTF-16 byte-order mark is UTF-16 when no encoding was given; UTF-16
// without a mark is read in the order its zero bytes tell.
#pragma once
#include <cstdint>
#include <string>

#include "fileio/text/delim_split.h"
#include "fileio/text/insheet.h"

struct io_import_opts {
    io_delim_opts split;          // delims empty: decided from the file
    // UTF-8, UTF-16 (in the order of its byte-order mark, else of its zero
    // bytes), UTF-16LE, UTF-16BE, ISO-8859-1, windows-1252 or MacRoman
    std::string encoding = "UTF-8";
    bool encoding_given = false;
    io_insheet_opts store;        // types, names and the variables' creation
};

// The encoding an encoding() text names, in any letter case and by the
// other names peers use (latin1, cp1252, macintosh, utf8 ...), into *name
// as io_import_opts takes it; false when it names none of them.
bool io_import_encoding(const std::string& given, std::string* name);

// The delimiter() option's text (a word, a string in quotes, then after a
// comma collapse and asstring) into o->delims and o->collapse. 0, or 198
// after its message.
int32_t io_import_delim_option(const std::string& text, io_delim_opts* o);

// The delimiters of a text: its characters, or the text itself when whole
// is set and it is longer than one character.
void io_import_delims(const std::string& text, bool whole, io_delim_opts* o);

// Reads the file at path into the current dataset. 0 or the return code
// after its message; the count of what was read is left to the caller.
int32_t io_import_delimited(const char* path, const io_import_opts& o, io_insheet_result* result);

// The file at path split as the import splits it (its encoding decided the
// same way), for the import window's preview. 0, or the code with err
// filled.
int32_t io_import_split(const char* path, const io_import_opts& o, io_delim_table* table, io_delim_error* err);
