// The _parse command: argument lists made of several elements, each with
// its own options, plus options and qualifiers for the whole line (the
// form the graph commands take).
//
//   _parse expand S G : M [, common(SPECS) gweight]
//   _parse canonicalize M : S G [, drop gweight]
//   _parse comma L R : M [, bindcurly]
//   _parse expandarg M : A, option(NAME) n(#)
//   _parse factordot M : A [, n(#)]
//   _parse factor M : A, option(SPEC) [to(PATTERN) rmquotes n(#)]
//   _parse combine M : A
//   _parse combop M : A, option(SPEC) [opsin rightmost]
//
// Every input and output is a local macro. expand splits the text of M
// into the elements S_1 ... S_k (each "text, options"), their count S_n,
// and the global parts G_op, G_if, G_in and G_wt; canonicalize puts such a
// line back together. Nothing is printed but error messages, and a failure
// leaves no partial result in the result macro.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__parse(cmd_ctx& ctx);
