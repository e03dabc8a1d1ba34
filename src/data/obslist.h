// What the listing commands and the text readers and writers share about a
// list of variables shown or read observation by observation: the width of
// the observation-number column, the value-label sets of the list and the
// header line of names over the columns.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct vl_set;

// The width for observation numbers up to n: 3 below 1000, else the
// number of digits.
int32_t dm_obs_width(int64_t n);

// One entry per variable of vars (n of them): its value-label set when
// want is set and the variable is numeric with a set, else null. An empty
// list allocates nothing. 0, 103 (more variables than maxvar) or 909, each
// after its message.
int32_t dm_vlab_array(const int32_t* vars, int32_t n, bool want, std::unique_ptr<const vl_set*[]>* out);

// The width of variable v's column in a plain listing: its display
// format's, 9 for an invalid format.
int32_t dm_column_width(int32_t v);

// Prints a header over the columns of the n variables vars, at the text
// level: each of the nlines lines (texts[l * n + i] the text over column i)
// on a line of its own after lead blanks, the texts two blanks apart in
// their columns' widths, justified as the display formats say (a wider text
// is printed whole); then ends the last line. The caller gives the texts
// already fitted (names abbreviated to their columns). The break flag.
int32_t dm_header_lines(const int32_t* vars, int32_t n, int32_t lead, const std::string* texts, int32_t nlines);
