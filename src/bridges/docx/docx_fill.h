// The table of a real matrix, the kernel of _docx_add_trelm(): a table of
// rows x cols made by newTable (b its border flag), each value rendered by
// fmt and written by modCell, row by row. The table's id, newTable's
// negative result, or the first non-zero result of modCell.
#pragma once
#include <cstdint>

int32_t docx_table_from_reals(int32_t doc, int32_t rows, int32_t cols, const double* values, const char* fmt,
                              int32_t b);
