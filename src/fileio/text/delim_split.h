// The splitter of delimited text under the options of an import: the
// delimiters (characters, or one string taken whole), runs of them
// collapsed, how quotes bind and whether they are stripped, the row that
// holds the names (or a decision from the data), the rows and columns
// kept and the columns forced to text or numbers. It cuts text already in
// UTF-8 into a table of cells, which io_insheet_table (insheet.h) types,
// names and stores as insheet does its own fields; the import dialog's
// preview reads the same table, so it shows what the import makes.
//
// The rules: a quote opens a field only at its first byte; two quotes in a
// quoted field stand for one; a line end in quotes is kept under strict
// binding and reads as one blank (with the blanks and line ends after it)
// under loose binding; without binding quotes are ordinary characters.
// Lines that hold nothing are no records, and fields not in quotes lose
// their blanks at both ends. Without a row of names given, the first row
// names the columns when it holds no number, some text, and a later row of
// the first 51 holds a number under one of its headings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class io_bind : uint8_t { loose, strict, none };
enum class io_strip : uint8_t { automatic, yes, no };

struct io_delim_opts {
    std::vector<std::string> delims;  // each one delimiter (empty: decided from the text)
    bool collapse = false;            // a run of delimiters is one
    io_bind bind = io_bind::loose;
    io_strip strip = io_strip::automatic;
    int32_t names_row = -1;           // -1 decided from the data, 0 none, else the row
    int64_t row0 = -1, row1 = -1;     // the rows kept (-1: from the first, to the last)
    int32_t col0 = -1, col1 = -1;     // the columns kept (-1 likewise)
    std::vector<int32_t> string_cols, numeric_cols;  // 1-based, among the columns kept
    int32_t maxvar = 5000;            // a record of this many fields kept is refused
};

// The records kept: field k's bytes are text[ends[k - 1], ends[k]) (ends[-1]
// being 0), record r's fields first[r] to first[r + 1] - 1. When names is
// set the first record is the row of names. kinds[c] is 1 for a column
// forced to text, 2 for one forced to numbers (whose cells not numbers are
// emptied already), 0 otherwise.
struct io_delim_table {
    std::string text;
    std::vector<size_t> ends;
    std::vector<size_t> first{0};
    bool names = false;
    bool names_auto = false;  // names was decided from the data
    bool row_end = false;     // the last row of the range was read before the text ended
    std::vector<uint8_t> kinds;
    std::vector<int64_t> rows;  // each record's number among the file's records (empty: 1, 2, ...)

    size_t records() const { return first.size() - 1; }
    int64_t row_of(size_t r) const { return rows.empty() ? static_cast<int64_t>(r) + 1 : rows[r]; }
    size_t width(size_t r) const { return first[r + 1] - first[r]; }
    const char* cell(size_t k, size_t* len) const
    {
        const size_t a = k ? ends[k - 1] : 0;
        *len = ends[k] - a;
        return text.data() + a;
    }
};

// A failure of the split: the message and its return code.
struct io_delim_error {
    std::string message;
    int32_t rc = 0;
};

// The delimiter an automatic choice takes: the most frequent of tab, comma,
// semicolon and bar outside quotes in the first line (of the first 32,768
// bytes); comma on a tie.
std::string io_delim_detect(const char* text, size_t n);

// Splits text (UTF-8, no byte-order mark) into *out. 0, or the code with
// err filled: 198 for a quote never closed, a row of names past the data
// or no column in the range, 103 for a record of too many fields, 1 (no
// message) at Break. Nothing printed.
int32_t io_delim_split(const char* text, size_t n, const io_delim_opts& opts, io_delim_table* out,
                       io_delim_error* err);

// Whether a field is a number, a missing value or empty: what a column
// forced to numbers keeps, and what the decision on names counts as a
// number when it is not empty.
bool io_delim_is_number(const char* s, size_t n);
