// Small text scanners shared by the class system's parsers: tokens with the
// class language's delimiters, paths, and expression values.
#pragma once
#include <cstdint>
#include <string>

#include "interp/class/class_path.h"

// Delimiters of declarations and commands: blank, quotes, ":", ";", ",",
// "=", "{", "}".
extern const char cls_delims[];

void cls_skip_blanks(cls_value_src& s);
char cls_peek(cls_value_src& s);
// The next token: a delimiter alone, or the text up to a blank or delimiter.
std::string cls_token(cls_value_src& s, const char* delims = cls_delims);
// A path: up to a blank, "=", ":" or "," outside brackets.
std::string cls_path_token(cls_value_src& s);
std::string cls_trim(const std::string& t);
bool cls_is_creator(const std::string& w, int* code);
// "%18.0g" with the blanks trimmed.
std::string cls_num_text(double x);
// An expression of the expression language: 0 with a number or a text, or
// the compiler's code.
int32_t cls_eval_expr(const std::string& text, bool* is_text, double* num, std::string* str);
// Moves *text past leading dots and "Global." parts; 1 when a "Global."
// part went, else 0. The text itself is not changed.
uint8_t cls_strip_global_scope(const char** text);
// Leading dots and "Global." prefixes removed.
std::string cls_strip_scope(std::string name);
// The error-level line "     may not assign A to B" and friends.
void cls_err_line(const std::string& text);
