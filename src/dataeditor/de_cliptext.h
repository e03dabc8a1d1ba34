// The one reader of clipboard text as a table: rows split at line ends,
// cells at a delimiter. A parser lives for one paste or one preview: the
// caller makes it, sets the options, analyses and scans the text, asks about
// the columns, walks the cells (each handed out as a string the caller
// owns) and frees it.
//
// The text comes from a source the window supplies (the system clipboard
// as UTF-8); the parser asks it afresh on every analyse and scan. A source
// that can give the text only lossily says so, and the parser asks the user
// once through the source's question before taking the lossy text.
//
// The per-column facts (text flags, widths, names) grow to the widest row
// read, so a table of any width is indexed inside them; only the dataset's
// variable limit, checked by the paste, refuses a wide table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : int32_t { TC_OK = 0, TC_NO_MEMORY = 1, TC_NO_TEXT = 2, TC_INVALID = 3, TC_CANCELLED = 4 };

constexpr int TC_NAME_MAX = 128;        // bytes of a name slot
constexpr int TC_NAME_TEST_MAX = 320;   // bytes of a cell given to the name test
constexpr int TC_CLASSIFY_MAX = 2045;   // bytes of a cell given to the number test

struct TC_Delimiter {
    char delim = 0;          // 0: none
    uint8_t whitespace = 0;  // tab and blank both separate; delim unused
    uint8_t no_merge = 1;    // every separator ends a cell; 0: a run counts as one
    uint8_t guess = 1;       // tc_analyse picks delim from the first line
};

// Where the text comes from. read gives the text as UTF-8; it sets *lossy
// when the text could be had only through a lossy conversion (and then
// gives that conversion), and returns false when there is no text at all.
// ask_lossy asks the user whether a lossy conversion is allowed.
struct tc_source {
    void* ctx = nullptr;
    bool (*read)(void* ctx, std::string* text, bool* lossy) = nullptr;
    bool (*ask_lossy)(void* ctx) = nullptr;
};

struct TC_Parser {
    std::vector<uint8_t> column_is_text;
    std::vector<int32_t> column_width;
    std::vector<std::string> names;
    uint8_t first_row_is_names = 0;
    uint8_t use_names = 0;
    uint8_t bind_quotes = 0;
    uint8_t strip_quotes = 0;
    uint8_t lossy_allowed = 0;
    uint8_t has_text = 0;
    int64_t ncols = 0;
    int64_t nrows = 0;
    std::string text;
    TC_Delimiter delimiter;
    int64_t cursor = -1;  // offset into text; -1 not started
    int64_t cursor_col = 0;
    uint64_t row_limit = UINT64_MAX;
    tc_source source;
    std::string fixed;  // the text of tc_set_text
};

// A parser with its initial state, or null when memory runs out.
TC_Parser* tc_new();
void tc_free(TC_Parser* p);

// The source of the text; tc_set_text makes a source of a fixed text.
void tc_set_source(TC_Parser* p, const tc_source& source);
void tc_set_text(TC_Parser* p, const std::string& text);

int32_t tc_read_clipboard(TC_Parser* p);
int32_t tc_analyse(TC_Parser* p);
uint8_t tc_first_row_is_names(const TC_Parser* p);
int32_t tc_set_use_names(TC_Parser* p, uint8_t flag);
int32_t tc_scan(TC_Parser* p);
// The next data cell into *out; after the end of the text, empty cells.
int32_t tc_next_cell(TC_Parser* p, std::string* out);
int32_t tc_next_cell_length(TC_Parser* p);
// Back to the first row (the name row too); the text.
const char* tc_rewind(TC_Parser* p);
int64_t tc_column_count(const TC_Parser* p);
int64_t tc_row_count(const TC_Parser* p);
// Column facts, from 0; a column past those read gives "" / 0.
const char* tc_column_name(const TC_Parser* p, int64_t i);
uint8_t tc_column_is_text(const TC_Parser* p, int64_t i);
int32_t tc_column_width(const TC_Parser* p, int64_t i);
TC_Delimiter tc_get_delimiter(const TC_Parser* p);
void tc_set_delimiter(TC_Parser* p, TC_Delimiter d);
void tc_set_row_limit(TC_Parser* p, uint64_t limit);
void tc_set_bind_quotes(TC_Parser* p, uint8_t flag);
void tc_set_strip_quotes(TC_Parser* p, uint8_t flag);
// 1 text, 0 number (its value in *value, . for an empty or blank cell).
// With strip_quotes a text loses its double quotes in place; *length is the
// text's length.
int32_t tc_classify_cell(const TC_Parser* p, std::string* cell, double* value, int32_t* length);
// A name the first row may give a variable: at most 128 bytes, a valid
// name with no blank, not reserved.
bool tc_is_valid_name(const char* text);
