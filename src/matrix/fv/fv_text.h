// Texts of factor-variable terms and columns (2b.x, 1bn.a#3o.b#c.z,
// e.M[school>class], ib(freq).a). Each writer appends to a bounded buffer
// at *pos and returns 0, or 1000 when the text does not fit (what fitted is
// kept, NUL-terminated).
#pragma once
#include <cstddef>
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

int32_t fv_level_prefix(const fv_fvar* f, int32_t level, int omitted, int show_bn, char* buf, size_t size,
                        size_t* pos);
int32_t fv_level_text(const fv_fvar* f, int32_t level, int omitted, int show_bn, char* buf, size_t size,
                      size_t* pos);
int32_t fv_iterm_text(const fv_iterm* r, int32_t cell, int omitted, int show_bn, char* buf, size_t size,
                      size_t* pos);
int32_t fv_svar_prefix(const fv_svar* s, int omitted, int cont, char* buf, size_t size, size_t* pos);
int32_t fv_svar_text(const fv_svar* s, int omitted, int cont, char* buf, size_t size, size_t* pos);
int32_t fv_lvar_text(const fv_lvar* l, char* buf, size_t size, size_t* pos);
int32_t fv_level_list_text(int32_t n, const int32_t* values, char* buf, size_t size, size_t* pos);
int32_t fv_base_text(const fv_fvar* f, char* buf, size_t size, size_t* pos);

}  // namespace fvl
