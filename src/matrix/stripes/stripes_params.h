// Parameter texts of models with variance components and structural
// equations: mean(x), var(e.y), sd(_cons), cov(e.y,e.x), corr(a,b). Their
// parser (the argument read as an element, commas as '*') and their labels
// fitted to a label column.
#pragma once
#include <cstdint>
#include <string>

#include "matrix/stripes/stripes_labelfit.h"

struct ms_spec;
struct tok_cursor;

// Parameter types: 0 none, 1 mean(, 2 var(, 3 cov(, 4 corr(, 5 sd(.

// Parses text (or, with text null, the rest of the cursor) into spec. A
// corr(, sd(, var( or cov( form is parsed as its argument, commas read as
// '*', and *is_param set; any other text as an ordinary element. 0 when it
// parsed and the argument suits its parameter (var(, cov( and corr( need a
// parameter kind, sd( no factor level or interaction), 1 when it does not
// suit, else the parser's code. Quiet.
int32_t ms_parse_param_spec(tok_cursor* cur, ms_spec* spec, int* is_param, const char* text);

// The lines of the label of a parameter whose argument is spec, of
// parameter type ptype, fitted to w columns: the whole text on one line
// where it fits, else abbreviated or spread over lines. Lines appended; 0
// or a return code.
int32_t ms_eq_param_label(const ms_spec* spec, int w, int32_t ptype, ms_lines* lines);

// The argument of a parameter text of any of the five forms (mean( too)
// parsed into spec with its type in *ptype; 0 for a text that is no
// parameter or whose argument does not parse.
int32_t ms_param_text_spec(const char* text, ms_spec* spec, int32_t* ptype);

// The label of a parameter equation written as text, fitted to w columns:
// lines appended. Texts that are no parameter are laid out as the element
// they name, or abbreviated to w when they name none.
int32_t ms_param_label(const std::string& text, int w, ms_lines* lines);
