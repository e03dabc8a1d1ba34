// Word wrapping of texts for tables and macro functions, the stub-and-title
// header block of two-way tables, and the common-prefix step of name
// completion. Texts are UTF-8; the only blank is the ASCII space.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The state of a wrap: the start of the current line and its length in
// bytes. Start with {text, 0}; each str_wrap_step moves to the next line,
// and a length of 0 means there is none.
struct str_wrap_cursor {
    const char* p;
    long len;
};

// Moves the cursor past its line and the blanks after it and measures the
// next line at width bytes. A word longer than the width is cut at the
// width (at the start of the character holding that byte) with cut, or kept
// whole without.
void str_wrap_step(str_wrap_cursor* c, int width, bool cut);

// The n-th line (n from 1) of src wrapped at width bytes, into dst of
// dst_size bytes (cut to fit); the empty string when there are fewer lines.
char* str_wrap_line(char* dst, size_t dst_size, int n, int width, const char* src, bool cut);

// The number of lines of text wrapped at width with cutting; an empty text
// is one line.
int str_wrap_count(const char* text, int width);

// The n-th piece of src broken into pieces of at most width display
// columns (wrapping as str_wrap_step does); the empty string for n <= 0,
// width <= 0 or fewer pieces.
char* str_piece_cols(char* dst, size_t dst_size, int n, int width, const char* src, bool cut);

// Prints the header block of a two-way table: the label of variable var
// (its name without one) wrapped at stub_width - 1 and right-aligned before
// " {c |}", with title (may be null or empty) wrapped at title_width - 1
// and centred above, the label lines bottom-aligned. No newline after the
// last line, which the caller continues.
void str_wrap_header(int32_t var, int stub_width, const char* title, int title_width);

// The variable label of var, or its name when it has none.
std::string str_label_or_name(int32_t var);

// One step of finding the longest common prefix of the names that begin
// with prefix (its first prefix_len bytes, compared without case unless
// case_sensitive). False when candidate does not begin with prefix. The
// first match is copied into common (common_size bytes) and sets
// *found_first; each later one cuts common at the first code point where
// they differ and clears *found_first.
bool mw_complete_prefix(const char* prefix, const char* candidate, char* common, size_t common_size,
                        size_t prefix_len, bool* found_first, bool case_sensitive);
