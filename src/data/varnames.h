// Variable names: the rule a name follows and the look-up of a name in a
// table of names.
//
// A name has at most 32 characters (UTF-8 characters; bytes when the text
// is not valid UTF-8), starts with an underscore or a letter (any Unicode
// letter) and holds none of the characters \ ! @ # $ % ^ & * ( ) - + = [ ]
// { } : ; , ' " ~ < > ? / | and the full stop. Files of old releases keep
// an older rule: at most 32 bytes and an ASCII letter or underscore first.
// The interpreter's checks (interp/syntax/names.h) add their messages to these.
#pragma once
#include <cstdint>

constexpr int DS_NAME_MAX_CHARS = 32;

// Characters of a UTF-8 text, or its bytes when it is not valid UTF-8.
int32_t ds_name_length(const char* text);
// Whether the text follows the rule, and the older rule.
bool ds_name_ok(const char* text);
bool ds_name_ok_ascii(const char* text);
// The variable of exactly that name among count names (a table of
// DS_NAME_SIZE-byte slots, variables numbered from 1), or 0.
int32_t ds_name_index(const char* name, const char* names, int32_t count);

// A table of names seen as the current dataset's variables, for the
// readers that resolve names against the current dataset (the varlist
// parser) when the names are a file's and none of its variables is loaded
// yet. While the view lives no dataset is current and the mirrors ds_K,
// ds_nam and ds_typ describe the table's K variables (no observations;
// ds_maxvar keeps its value); the dataset that was current comes back when
// it goes. The readers of a view only read the tables.
class ds_names_view {
public:
    ds_names_view(const char* names, const uint16_t* types, uint32_t K);
    ~ds_names_view();
    ds_names_view(const ds_names_view&) = delete;
    ds_names_view& operator=(const ds_names_view&) = delete;

private:
    struct dsadf* saved_;
};
