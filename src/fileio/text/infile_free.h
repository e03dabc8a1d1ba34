// Free-format text: values separated by blanks, tabs, line ends or commas,
// with no regard to lines, read into variables that already exist in the
// current dataset (the command made them from its list).
//
// A field runs to a blank, tab, comma or line end, or is quoted with double
// or single quotes (it then ends at the same quote or the line end). The
// first comma met as a separator switches the file into comma mode: from
// then on two commas in a row, or a comma before a line end, enclose an
// empty field. A carriage return reads as a line end, and a carriage return
// with its line feed as one line end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/text/byte_source.h"

struct dsadf;

// The field reader over a byte source.
struct io_infile_reader {
    io_byte_source src;
    bool comma_mode = false;
    int32_t limit = 0;       // characters a quoted field keeps (0: all)
    int32_t bare_extra = 0;  // more characters an unquoted field keeps
    std::string field;       // the field just read (its buffer is reused)
    bool quoted = false;
    bool binary = false;     // the field holds a NUL byte
    bool cut = false;        // the field was longer than the limit
    int64_t max_len = 0;     // a longer field is refused (0: none)
    int64_t line = 1;        // the line being read
    int64_t field_line = 0;  // the line the field just read starts on
};

// Makes observation o of the current dataset exist, *cap being the
// observations added so far: blocks are added ahead (never past the
// dataset's limit), and the caller cuts the spare ones at the end. 0 or
// the store's code after its message.
int32_t io_text_obs_room(uint32_t o, uint32_t* cap);
// Cell (v, o) holds nothing read: . for a number, an empty string for a
// str# or a strL. An observation that a record left unkept is read again,
// so its cells may hold that record's values.
void io_text_blank_cell(dsadf* ds, uint32_t v, uint32_t o);
// The next field into r->field: 0, -1 at the end of the file (or at Break),
// or -2 when the field runs past r->max_len.
int io_infile_field(io_infile_reader* r);

struct io_infile_opts {
    std::vector<int32_t> vars;     // one per element: a variable, or 0 for _skip
    bool automatic = false;
    bool pipe = false;             // fields over 2046 characters are cut
    int64_t in_first = 1, in_last = INT64_MAX;
    int64_t byvariable = 0;        // 0: by observation
    bool old_version = false;      // versions before 13: fields cut at 244
    // The if test at an observation (null: none).
    bool (*keep)(void* user, int64_t obs) = nullptr;
    void* user = nullptr;
};

// Reads the file at path (the name as opened) into the variables. Prints
// the file door's message when it cannot be opened, "(eof not at end of
// obs)" when the file ends inside an observation, and the count of
// observations read. On success with nothing read every variable is
// removed. 0, 1 after Break, or the code (the data in memory are then as
// the read left them; the caller throws them away).
int32_t io_infile_read(const char* path, const io_infile_opts& opts);
