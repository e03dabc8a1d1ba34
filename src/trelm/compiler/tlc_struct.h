// Struct definitions: "struct" name { members } compiles into a struct
// definition block whose words describe the members and their types, and
// the compile-time look-up of a member s.name.
//
// Block layout (32-bit words, positions are word indexes):
//   0: 1420, 1: version compiled under, 2: 139, 3: n members;
//   4..3+3n: per member {0, first type record, name text};
//   type records {1, eltype, orgtype, function flag, name text or -1,
//                 next record of the chain (pointer target) or -1};
//   text records {2, words from the count on, text NUL-padded};
//   last word 3.
#pragma once
#include <cstdint>

struct tl_function;
struct tl_matrix;

constexpr int32_t TLC_STRUCTDEF_MARK = 139;

// The text record whose text starts at word p of a struct definition block;
// null when it does not lie whole inside the block.
const char* tl_struct_text(const tl_function* def, int32_t p);

// The struct definition, the current token being "struct".
void tlc_struct_compile();

// The member's index (from 0) and, in *type, its type rebuilt in the unit's
// type table; aborts the compile when the struct or member is missing.
int32_t tlc_struct_member(const char* struct_name, const char* member, int32_t* type);

// The struct name of element (i, j), or of element k in row-major order, of
// a struct matrix; null when v is no struct, the element lies outside it or
// is empty, or its instance carries no name.
const char* tl_struct_name_at(const tl_matrix* v, int32_t i, int32_t j);
const char* tl_struct_name_at_lin(const tl_matrix* v, int64_t k);
