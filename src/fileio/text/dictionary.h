// Data dictionaries: where each variable's value lies in a text file (the
// line of the observation, the column, the width, implied decimals), as an
// infile dictionary or an infix specification describes it, and the reader
// of fixed-column and word records that both share.
//
// A description compiles into one io_dct. Reading a dictionary file echoes
// each of its lines; when it names no data file, the data follow on the
// line after its closing brace, read from the same source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/text/byte_source.h"

constexpr int32_t IO_DCT_RECORD_MAX = 524287;  // bytes of the record buffer
constexpr int32_t IO_DCT_LINE_MAX = 524277;    // longest line
constexpr int32_t IO_DCT_FIELD_MAX = 100000;   // characters a word field keeps
constexpr int32_t IO_DCT_LINES_MAX = 32000;

struct io_dct_entry {
    int32_t line = 1;   // of the observation, 1-based
    int32_t col = -1;   // 0-based start; -1 goes on from the current position
    int32_t skip = 0;   // characters passed over first
    int32_t width = 0;  // 0: a blank-separated word
    int32_t dec = 0;    // implied decimal places
    char letter = 'f';  // f numbers, s strings, S strings keeping their blanks
    int32_t var = 0;    // the variable, once made
    // The variable to make.
    std::string name, lblname, label;
    uint16_t type = 0;
};

struct io_dct {
    int32_t lrecl = 0;      // 0: records are lines
    int32_t lines = 0;      // per observation (0: the largest line used)
    int32_t firstline = 0;  // first line of data (0: the first)
    bool ebcdic = false;
    bool automatic = false;
    bool names_data = false;  // the dictionary named its data file
    std::string datafile;
    std::vector<io_dct_entry> entries;
};

// What the parser needs from the command layer.
struct io_dct_env {
    // The storage type a word names (0: none).
    uint16_t (*stype)(const char* word) = nullptr;
    uint16_t default_type = 0;  // of an entry without a type word
    int32_t max_entries = 0;    // the maximum number of variables less one
    bool old_version = false;   // versions before 13: strings at most 244 wide
};

// The record reader over a byte source (a dictionary file and
// the data that may follow it, or a data file).
struct io_dct_reader {
    io_byte_source src;
    bool ebcdic = false;
    int32_t lrecl = 0;
    std::string rec;  // the record just read
    int64_t records = 0;  // records read so far: the line of rec when records are lines
    // The next record: 1, 0 at the end of the file, -611 for a line too
    // long, or -1 when a Break ended the file. tabs expands tabs to
    // multiples of 8 columns.
    int next_record(bool tabs);
};

// Reads an infile dictionary (infix false) or an infix dictionary from the
// source, echoing its lines, into d. 0, or the code after its message (612,
// 613, 614, 907, 120, 181, 611).
int32_t io_dct_read(io_dct_reader* s, bool infix, const io_dct_env& env, io_dct* d);
// An infix specification given as text (the command line). 0 or the code
// after its message.
int32_t io_dct_parse_infix_text(const char* text, const io_dct_env& env, io_dct* d);
// Completes a parsed description: lines per observation, entries in line
// order. 0 or 614 after its message.
int32_t io_dct_finish(io_dct* d);

// Makes the variables of the entries through newvar (0 or its code after
// its message), with their value-label names and labels. 0 or 614.
int32_t io_dct_make_vars(io_dct* d, int32_t (*newvar)(const char* name, uint16_t type));

struct io_dct_read_opts {
    int64_t in_first = 1, in_last = 2147483620;
    bool (*keep)(void* user, int64_t obs) = nullptr;  // the if test (null: none)
    void* user = nullptr;
};

// Reads the data records of the source into the variables. Prints the
// count of observations read. 0, 1 after Break, or the code after its
// message (611, the store's code).
int32_t io_dct_read_data(const io_dct& d, io_dct_reader* s, const io_dct_read_opts& opts);

// The text of a numeric field with a width: blanks removed and, with d
// implied decimals and no "DEde." in it, a decimal point before its last d
// digits (zeros filled in on the left); a sign stays in front. text has
// room for len + d + 3 bytes. The new length.
int32_t io_dct_implied_decimals(char* text, int32_t len, int32_t d);
