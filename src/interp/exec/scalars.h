// Scalars: named single values of the session, numbers or strings, kept in
// the named-object store (kind 15). The stored length tells the forms
// apart:
//   0              a number: the payload is the 8-byte double;
//   text + 2       a short string: byte 0, the text and its NUL;
//   otherwise      a long or binary string: a string value record with its
//                  contents inline (header, then the bytes), marked 0x80 in
//                  its flags byte as the store's own copy.
// A scalar shares its name with the classic matrices: creating one removes
// a matrix of that name together with its row and column stripes.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct strl_gso;

// scalar [define] name = exp [in range]
// scalar {list|dir} [names|_all]
// scalar drop {names|_all}
int32_t cmd_scalar(cmd_ctx& ctx);
// Prints "      name = value" (a missing scalar prints nothing).
void scalar_show(const char* name);

// 0 and the stored length (0 for a number), or 111 with length 0.
int32_t scalar_exists(const char* name, int32_t* length);
// The value of a numeric scalar: 0, 109 (a string scalar) or 111 (none).
// With report the failures print their messages.
int32_t scalar_get(const char* name, double* value, int report);
// Creates or replaces a numeric scalar. 0 or 950.
int32_t scalar_set(const char* name, const double* value);
// Creates or replaces a string scalar with a copy of value; null deletes
// the scalar. 0 or 950.
int32_t scalar_set_str(const char* name, const strl_gso* value);
// A new string value copied from a string scalar: 0, 109, 111 or 950.
int32_t scalar_get_str(const char* name, strl_gso** value, int report);
// The text of a string scalar, at most 2045 bytes, into dst (2046 bytes);
// the codes of scalar_get_str.
int32_t scalar_text(char* dst, const char* name, int report);
