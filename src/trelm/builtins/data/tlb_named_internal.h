// Argument helpers shared by the named-object built-ins (tlb_named.cpp,
// tlb_scalar.cpp, tlb_orvel.cpp, tlb_matrix.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "trelm/vm/tlv_value.h"
#include "trelm/builtins/data/tlb_named.h"

// A string scalar argument: matrix (3102), array (3103), string (3254) and
// 1 x 1 (3204) tests in that order; its bytes into *out.
bool tl_named_str_arg(tl_matrix* x, std::string* out);
// A string scalar argument parsed as a reference (3300 when bad).
bool tl_named_ref_arg(tl_matrix* x, tl_objref* ref);
// A category argument: a string scalar naming visible, hidden, historical
// or a version (3300 otherwise).
bool tl_named_category_arg(tl_matrix* x, int16_t* out);
// A reference argument parsed and allowed as a target of the purpose's
// writes (TL_WRITE_...).
bool tl_named_target_arg(tl_matrix* x, int purpose, tl_objref* ref);
// The one-argument reader and the two- or three-argument writer of a
// named real object, for a write the purpose's (TL_WRITE_...): the name
// checked first, then the value (matrix, array, shape fits, real), the
// category and the target.
using tl_named_get_fn = void (*)(int32_t m, const tl_objref& ref);
using tl_named_put_fn = void (*)(int32_t m, const tl_objref& ref, const tl_matrix* value, int16_t category);
void tl_named_get_or_put(int32_t m, int purpose, bool (*fits)(const tl_matrix*), tl_named_get_fn get,
                         tl_named_put_fn put);
// As the built-in's result, the category text of the result the first
// argument names: "visible" for the other kinds, "" when find (a search of the
// result namespaces) does not give found.
void tl_named_category_result(int32_t m, int32_t (*find)(const tl_objref& ref), int32_t found);
// Whether a post succeeded; one that ran out of memory (950) fails the
// built-in with 3900.
bool tl_named_post_ok(int32_t rc);
