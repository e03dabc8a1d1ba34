#pragma once

// Registers the handlers of cond(), inrange(), inlist(), recode(), irecode(), clip(), chop(), reldif() and replay() with the evaluator.
void expr_select_install();
