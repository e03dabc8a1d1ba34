#pragma once

// Registers the handlers of the Unicode, display-column and byte-position string functions with the evaluator.
void expr_unicode_install();
