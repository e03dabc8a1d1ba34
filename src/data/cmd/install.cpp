// Registers the data-management commands with the interpreter.
#include "data/cmd/install.h"

#include "interp/dispatch.h"

void datacmd_install()
{
    // generate, replace, assert
    // sort, drop, keep, count, expand
    // list, flist, display, format
    // rename, order, move, char, notes
}
