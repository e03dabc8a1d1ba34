#pragma once

// Registers the evaluator's handlers of the numeric functions: elementary
// and rounding functions, max/min, mod, autocode and the probability
// distributions, each wired to its kernel in numeric/.
void expr_numeric_install();
