// Texts of files of releases below 118 into UTF-8: a text that is not
// valid UTF-8 is read as windows-1252.
#pragma once
#include <cstddef>
#include <cstdint>

// The dataset label of the header, in place (size the bytes of label).
void dta_old_label_to_utf8(char* label, size_t size);
// The texts of the dataset just loaded: variable labels, string cells,
// value labels and characteristics.
// 0, or the code of the store when a widened variable or a text cannot be
// stored.
int32_t dta_old_text_to_utf8();
