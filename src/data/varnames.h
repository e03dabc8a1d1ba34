// Variable names: the rule a name follows and the look-up of a name in a
// table of names.
//
// A name has at most 32 characters (UTF-8 characters; bytes when the text
// is not valid UTF-8), starts with an underscore or a letter (any Unicode
// letter) and holds none of the characters \ ! @ # $ % ^ & * ( ) - + = [ ]
// { } : ; , ' " ~ < > ? / | and the full stop. Files of old releases keep
// an older rule: at most 32 bytes and an ASCII letter or underscore first.
// The interpreter's checks (interp/names.h) add their messages to these.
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
