// The evaluator's basic string functions: length(), real(), string(),
// substr(), strpos(), strrpos(), indexnot(), the case, trimming and
// reversal functions, subinstr(), subinword(), word(), wordcount(),
// abbrev(), plural(), char(), proper(), strsubdp(), fmtwidth(), soundex()
// and strtoname(), bound to the kernels of interp/expr_strings.h.
#pragma once

// Registers the handlers of these opcodes with the machine.
void expr_strings_install();
