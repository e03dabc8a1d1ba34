// Scalars: named single values of the session, numbers or strings, kept in
// the named-object store (kind 15). A numeric scalar has stored length 0
// and an 8-byte double; a string scalar holds a string value record (the
// short form: byte 0, the text and its NUL).
//
// Only the lookups exist so far; the scalar command that defines them is
// still to come.
#pragma once
#include <cstdint>

struct strl_gso;

// 0 and the stored length (0 for a number), or 111 with length 0.
int32_t cmd_scalar_exists(const char* name, int32_t* length);
// The value of a numeric scalar: 0, 109 (a string scalar) or 111 (none).
// With report the failures print their messages.
int32_t cmd_scalar_get(const char* name, double* value, int report);
// A new string value copied from a string scalar: 0, 109, 111 or 950.
int32_t cmd_scalar_get_str(const char* name, strl_gso** value, int report);
