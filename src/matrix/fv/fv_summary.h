// Diagnostic displays of a factor-variable table: a summary of its counts,
// terms and columns, and a listing of every object it owns with its size
// in the object store (used to check memory use).
#pragma once
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// The summary: counts, "Term k:" blocks and, once expanded, "IVar i:"
// blocks. 0, 950 without a work buffer, or a text's 1000.
int32_t fv_toc_summary(const fv_toc* t);
// Every object of the table, one line each with detail (else the labels
// only), then the total size; nothing for a null table.
void fv_toc_dump(const fv_toc* t, int detail);
// One listing line (a header first when detail and header are asked); the
// object's size is added to *total.
void fv_dump_object(const char* label, const void* object, int detail, int header, int64_t* total);
// The listing line of the table object alone.
void fv_toc_dump_one(const fv_toc* t, int header);

}  // namespace fvl
