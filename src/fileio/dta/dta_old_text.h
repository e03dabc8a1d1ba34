// Texts of files of releases below 118 into UTF-8: a text that is not
// valid UTF-8 is read as windows-1252.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

struct dsadf;

// The dataset label of the header, in place (size the bytes of label).
void dta_old_label_to_utf8(char* label, size_t size);
// The texts of the dataset just loaded: variable labels, string cells,
// value labels and characteristics.
// 0, or the code of the store when a widened variable or a text cannot be
// stored. *sort_key_changed (when given) is set when a cell of a variable
// the data are sorted by changed: the file's order was that of the old
// bytes, which the converted texts need not keep.
int32_t dta_old_text_to_utf8(bool* sort_key_changed = nullptr);

// For the readers that take an old file's texts piece by piece (merge and
// append stream the file into the dataset in memory):
// The UTF-8 form of n bytes of old text into out; false (out untouched)
// when the text is valid UTF-8 already and stays as it is.
bool dta_old_text_utf8(const char* text, size_t n, std::string* out);
// The same into dst (cap bytes, NUL added, no allocation): the length of
// the UTF-8 form, or -1 when the text stays as it is. A cap of 3 n + 1
// always suffices.
long dta_old_text_into(const char* text, size_t n, char* dst, size_t cap);
// Cell (v,o) of a strL variable of ds in UTF-8 when it holds old text
// (binary values stay as they are); *changed says whether it did. 0 or the
// store's code.
int32_t dta_old_strl_cell_to_utf8(dsadf* ds, uint32_t v, uint32_t o, bool* changed);
// The entries of the value-label set name in UTF-8. 0 or the store's code.
int32_t dta_old_vlabel_to_utf8(const char* name);
// Every characteristic as "owner NUL name NUL contents": taken before an old
// file's characteristics are merged, so that only those the file brought
// are converted afterwards.
std::set<std::string> dta_old_chars_snapshot();
// The characteristics not in before (all of them when before is null) in
// UTF-8. 0 or the store's code.
int32_t dta_old_chars_to_utf8(const std::set<std::string>* before);
