// _import_delimited: the built-in under the import delimited command file,
// which checks the options a user types and hands them on in plain form.
#pragma once
#include <cstdint>

struct cmd_ctx;

// _import_delimited using filename [, delimiter(text) bindquote(strict|nobind)
// stripquote(yes|no) case(preserve|upper) asfloat asdouble namesrow(#)
// rows(# #) cols(# #) stringcols(numbers) numericcols(numbers)
// encoding(name) encgiven]: ranges are first and last, -1 for an end not
// given; the count of what was read is left to the caller.
int32_t cmd__import_delimited(cmd_ctx& ctx);
