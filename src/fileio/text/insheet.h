// The delimited-text reader: a file of tab-, comma- or other-separated
// values, one observation per line and perhaps a first line of headings,
// read into the dataset in memory.
//
// The delimiter is decided from the first lines by the character reader
// (sheet_reader.h). The file is then held in memory (sheet_scan.h) and read
// in one pass, in parts on several threads: it counts the columns and lines,
// types every column both with and without the first line and keeps each
// field's value; a last pass stores the values. Everything that can be wrong
// with the file (nothing in it, an undecided delimiter, too many columns, a
// column count that the given names do not match, a name that cannot be made)
// is found before the dataset in memory is touched; only then is it emptied
// and the variables made. A Break while the values are stored leaves nothing
// of the file. A file the memory pass cannot take (a stream, which may never
// end; a line of too many fields or bytes; no memory) and one of more lines
// than the store allows are read by the character reader, pass by pass, as
// before: past the limit the observations before it are kept with the store's
// message.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileio/text/delim_split.h"

struct io_insheet_opts {
    char delim = 0;              // 0: decided from the data
    int names = -1;              // 1 the first line holds headings, 0 it does not, -1 decided
    bool keep_case = false;      // headings keep their upper-case letters
    bool upper_names = false;    // names from headings are put in upper case (v# stay)
    bool dbl = false;            // non-integer columns become double rather than float
    bool clear_value_labels = false;  // emptying the dataset drops value labels too
    int32_t field_limit = 2045;  // bytes a field keeps (244 under versions before 13)
    bool short_names = false;    // headings are cut to 8 characters (versions before 7)
    int32_t maxvar = 5000;       // the maximum-number-of-variables setting
    std::vector<std::string> given_names;  // names of the columns, in order; empty: from the file
    // The refusals of a name that the variable's creation would make,
    // printed: 0 or the return code (null: none).
    int32_t (*check_name)(const char* name) = nullptr;
    // Whether a new variable may have the name, nothing printed (null: any).
    bool (*name_ok)(const char* name) = nullptr;
    // A heading whose name name_ok refuses gives the column its default
    // name (the heading its label) instead of failing the read.
    bool refused_heading_default = false;
    // An odd number of double quotes leaves the last one open to the end of
    // the file: refused (198) before anything is read.
    bool refuse_open_quote = false;
    // The bytes that are no UTF-8 are counted, with a note when there are any.
    bool note_bad_utf8 = false;
    // The note of the variables and observations read is left to the caller.
    bool quiet_count = false;
    // import delimited's readings, each noted when it applies: a bare NA in a
    // column of numbers is a missing value; with the names decided from the
    // data, a first row of distinct texts over columns that all hold text
    // (the first heading may be empty) names them; a field longer than the
    // limit makes its column a strL of whole fields, and a line end in
    // quotes is kept as written (for either, io_insheet stops before
    // anything is touched, with result->long_fields set, and the file is
    // read by the splitter).
    bool na_missing = false;
    bool text_headings = false;
    bool long_strl = false;
    // Creates a variable in the current dataset: 0 or the return code after
    // its message.
    int32_t (*newvar)(const char* name, uint16_t type) = nullptr;
};

struct io_insheet_result {
    bool replaced = false;  // the dataset in memory was emptied and refilled (perhaps in part)
    int32_t vars = 0;
    int64_t obs = 0;
    // Stopped under long_strl: a field may be longer than the limit, or
    // hold a line end in quotes.
    bool long_fields = false;
};

// Reads the file at path (opened as given; the caller adds the default
// extension) into the current dataset. Prints the file door's message when
// the file cannot be opened, the failure's message and the line of the file
// it occurred in otherwise (not after Break), and the note of the variables
// and observations read. 0 or the return code.
int32_t io_insheet(const char* path, const io_insheet_opts& opts, io_insheet_result* result);
// The same reading of a file already open at fd (a regular file or a
// memory file), which the caller closes; held, when given, is the file's
// bytes read already, which the reading takes rather than reading them
// again.
class io_sheet_bytes;
int32_t io_insheet_fd(int fd, const io_insheet_opts& opts, io_insheet_result* result, io_sheet_bytes* held = nullptr);

// The typing of a table's cells done as the splitter reads its parts:
// made with the options the table will be stored under and the split's
// options, its visit given to the split (io_delim_opts::visit) and then
// the whole to io_insheet_table, which types the rest.
class io_sheet_typing {
public:
    io_sheet_typing(const io_insheet_opts& opts, const io_delim_opts& split);
    ~io_sheet_typing();
    io_sheet_typing(const io_sheet_typing&) = delete;
    io_sheet_typing& operator=(const io_sheet_typing&) = delete;
    io_delim_visit visit();

    struct state;
    std::unique_ptr<state> s;
};

// The table of cells a split gave (delim_split.h) typed, named and stored
// as the fields of a file of one quoted field per cell: the first record
// holds the headings when the table says so (opts.names is not read), a
// column forced to text is text as narrow as its cells, the field limit
// and the cut at a NUL byte apply. Everything is checked before the data
// in memory are replaced. typed, when given, is the typing the split's
// visit did. 0 or the return code after its message.
int32_t io_insheet_table(const io_delim_table& table, const io_insheet_opts& opts, io_insheet_result* result,
                         io_sheet_typing* typed = nullptr);

// What io_insheet_table would make of a table, the data in memory left as
// they are: each column's name, label and storage type, and each cell's
// value as a number (what a numeric column stores, indexed like the
// table's cells). 0, or the code of a name refused (printed by check_name
// when there is one), 612 for a table of no record or 909 when there is no
// room for the values.
struct io_sheet_layout {
    std::vector<std::string> names, labels;
    std::vector<uint16_t> types;
    io_room_array<double> values;
    bool headings = false;  // the first record holds the names
    std::vector<uint8_t> na_empty;  // per column: a bare NA is stored as an empty text
};
int32_t io_insheet_layout(const io_delim_table& table, const io_insheet_opts& opts, io_sheet_layout* out);
// Whether cell k, of column c of a string type, is stored as an empty text
// for being a bare NA (na_missing).
bool io_sheet_na_emptied(const io_delim_table& table, const io_sheet_layout& layout, size_t k, size_t c);
