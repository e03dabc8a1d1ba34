// The delimited-text import dialog's options as plain values, and the two
// texts made from them: the import delimited command the dialog submits
// and the argument text of the Java preview that shows what it would read.
// No Qt here: the dialog fills the record from its controls.
#pragma once
#include <cstdint>
#include <set>
#include <string>

struct imd_options {
    std::string filename;
    int delimiter = 0;             // 0 automatic, 1 comma, 2 tab, 3 space, 4 whitespace, 5 custom
    std::string delimiter_string;  // the custom one; the two characters \t stand for a tab
    int names = 0;                 // 0 automatic, 1 always, 2 never, 3 the row first_row_value
    int32_t first_row_value = 1;
    int quote_binding = 0;    // 0 loose, 1 strict, 2 none
    int precision = 0;        // 0 default, 1 float, 2 double
    int variable_case = 0;    // 0 lower, 1 upper, 2 preserve
    int quote_stripping = 0;  // 0 automatic, 1 always, 2 never
    bool collapse = false;    // runs of delimiters count as one
    bool multi_char = false;  // the custom delimiter is one string, not a set of characters
    int text_encoding = 0;    // 0 ISO-8859-1, 1 MacRoman, 2 UTF-8, 3 UTF-16
    bool use_first_row = false, use_last_row = false, use_first_col = false, use_last_col = false;
    int32_t first_row = 1, last_row = 1, first_col = 1, last_col = 1;
    std::set<int32_t> forced_numeric, forced_string;  // preview column numbers, from 1
};

constexpr const char* IMD_FRAME_NAME = "__MYIMPORTDELIMITEDDATAFRAME";
constexpr const char* IMD_PREVIEW_CLASS = "com/orvel/OvImportDelimitedPreview";
constexpr const char* IMD_ERROR_MACRO = "S_OvImportDelimitedPreviewMsg";

// "ISO-8859-1", "MacRoman", "UTF-8" or "UTF-16"; any other value the first.
const char* imd_encoding_name(int encoding);
// The encoding a newly chosen file starts the dialog at, from its first
// bytes: 2 (UTF-8) when they hold non-ASCII bytes and are valid UTF-8 (a
// sequence cut at the end of the sample counted as valid), 0 (ISO-8859-1)
// for other non-ASCII bytes, -1 for ASCII alone (the choice stays).
int imd_sniff_encoding(const std::string& head);
// The custom delimiter with each \t pair made a tab.
std::string imd_custom_delimiter(const std::string& s);
// Whether any of the four range bounds is in use (the range button says so).
bool imd_range_used(const imd_options& o);
// The options of the command, each ending in a blank but the last, which
// is always the encoding.
std::string imd_options_text(const imd_options& o);
// The command, given the file name already quoted for a command line:
// with variables in memory it ends in clear, the last option.
std::string imd_command(const imd_options& o, const std::string& quoted_path, bool has_vars);
// The preview's sixteen arguments: the frame, the file, the delimiter
// characters in compound quotes, the flags, names, case, binding,
// stripping, the range bounds (-1 unused), the forced columns each
// followed by a blank, the encoding.
std::string imd_preview_args(const imd_options& o);
