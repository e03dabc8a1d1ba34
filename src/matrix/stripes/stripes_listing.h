// Stripe listing lines: every element of a stripe laid out to a width, as
// its equation line and the lines of its name (an operator or level line
// above the name in split mode, one line where it fits in one-line mode).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "matrix/stripes/stripes_labelfit.h"

struct ms_stripe;
struct ms_lpart;

// A latent variable's text: "e." for an error term, its name and its
// levels in brackets joined by ">".
std::string ms_latent_text(const ms_lpart& l, bool err);

// The lines of element i: item 0 the equation line (possibly empty; with
// colon a name gets ":"), then the name lines. 0 or a return code.
int32_t ms_elem_lines(const ms_stripe* s, int32_t i, int w, int oneline, int colon, ms_lines* lines);
// The lines of every element; false (and nothing) after a failure.
bool ms_stripe_lines(const ms_stripe* s, int w, int oneline, int colon, std::vector<ms_lines>* out);
