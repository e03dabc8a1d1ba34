// Coefficient references in expressions: _b[name], _coef[name], _se[name]
// and their equation forms, resolved against the last estimation results
// (interp/expr/est_results.h).
//
// Results of an analysis of variance, a multinomial logit and a multivariate
// analysis of variance, and no results at all, are read by the older rules:
// the bracketed text is a product of names, each with an optional level
// (_b[a[2]*b[1]]). All other results find the text as an element of their
// column names ("eq:name").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a reference asks for.
enum coef_what : int { COEF_VALUE = 1, COEF_SE = 2 };

// Limits of the older rules' product of names.
constexpr int COEF_MAX_PARTS = 8;
constexpr int COEF_MAX_NAME = 128;

// text runs from "[" to past the closing "]"; eq the 0-based equation the
// caller resolved from a leading [eq], or -1 when there was none (the first
// equation then, unless the brackets name one). 0 with the value and the
// coefficient's column, or a return code after its message.
int32_t coef_lookup(const char* text, const char* end, int what, int32_t eq, double* value, int32_t* column);

// The coefficient (what 1) or standard error (2) at column of equation eq
// of "_b" and "VCE"; *column_out is its flat column. The base outcome's are 0.
int32_t coef_value(int what, int32_t cls, int32_t eq, int32_t column, int32_t* column_out, double* value);
// The same for the one-row results of a multivariate analysis of variance,
// whose equations (one per dependent variable) lie side by side.
int32_t coef_value_manova(int what, int32_t eq, int32_t depvars, int32_t column, int32_t* column_out, double* value);

// The index of name in names, exact or as the one name it abbreviates; minus
// the return code after its message when none or several match.
int32_t coef_name_index(const char* name, const std::vector<std::string>& names);

// Prints "_b" (for a standard error "_se") with the bracketed text and
// " not found"; 111.
int32_t coef_not_found(const char* text, int what);
