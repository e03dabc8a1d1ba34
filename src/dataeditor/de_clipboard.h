// Copy from the grid, and the Data Editor's own clipboard block.
//
// A copy gives two forms at once: tab-separated text for other programs,
// and a block that carries each column's storage type, name, label,
// format and value-label name and the cells' stored bytes, so that a paste
// into a Data Editor recreates the variables exactly. The window puts both
// on the clipboard; the block's clipboard type is the window's concern.
//
// The block (native byte order): at 0 the writer's process id (8 bytes), at
// 8 the block's size in bytes as a double, at 16 the column count, at 20
// the row count (4 bytes each); then one 638-byte descriptor per column
// (type code 2 bytes, name 129, label 321, format 57, value-label name 129,
// each NUL-filled); then the cells column by column in row order, each as
// wide as its type (str# n bytes, byte 1, int 2, long 4, float 4, double
// 8; a strL a 9-byte reference: kind 129 binary or 130 text, a 32-bit
// length and a 32-bit offset from the block's start); then the strL
// contents back to back.
//
// The block may come from any program: deb_check validates all of it
// before anything reads a cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct deGrid;

constexpr int DEB_HEADER = 24;
constexpr int DEB_DESC = 638;
constexpr int DEB_OFF_TYPE = 0, DEB_OFF_NAME = 2, DEB_OFF_LABEL = 131, DEB_OFF_FORMAT = 452, DEB_OFF_VLNAME = 509;
constexpr int DEB_NAME_SIZE = 129, DEB_LABEL_SIZE = 321, DEB_FORMAT_SIZE = 57;
constexpr int DEB_STRL_REF = 9;
constexpr int64_t DEB_ROWS_MAX = 2147483620;
constexpr int64_t DEB_SIZE_LIMIT = int64_t{1} << 31;

// What a copy writes besides the cells: the names as a first text line,
// labelled values as their labels in the text.
struct deg_copy_opts {
    bool include_names = false;
    bool value_labels = false;
};

// Both forms of the grid's selection. False after a critical alert
// ("ALERT_CLIPBOARD_WONT_ACCEPT_DATA" when there are too many rows, the
// block would reach 2^31 bytes or memory runs out; the render alert for an
// empty text); the clipboard is then to be left alone.
bool deg_copy_selection(deGrid* g, const deg_copy_opts& opts, std::string* text, std::vector<unsigned char>* block);

// A validated block, read in place.
struct deb_view {
    const unsigned char* data = nullptr;
    size_t size = 0;
    int64_t pid = 0;
    int32_t ncols = 0;
    int32_t nrows = 0;
    std::vector<int64_t> col_offset;  // where each column's cells start
};
// 0, or 1 when the block fails any check: its size field equal to its
// length, the counts, every type code, a NUL in every text field, a format
// that parses, every cell inside the block, each strL reference of kind
// 129 or 130 with its content inside the block.
int32_t deb_check(const unsigned char* data, size_t size, deb_view* out);

uint16_t deb_type(const deb_view& b, int32_t col);
const char* deb_text(const deb_view& b, int32_t col, int field_offset);
const unsigned char* deb_cell(const deb_view& b, int32_t col, int32_t row);
// A numeric cell of the block as a value: the type's own missing codes
// read as missing values (single-missing codes as .).
double deg_decode_cell(uint16_t type, const unsigned char* bytes);
