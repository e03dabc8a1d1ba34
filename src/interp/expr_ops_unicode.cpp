/*
 * Supplies the install entry point with an empty body, so calling it changes nothing.
 */
#include "interp/expr_ops_unicode.h"

void expr_unicode_install() {}
