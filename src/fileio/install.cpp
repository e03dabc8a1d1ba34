// Registers the dataset-file commands with the interpreter.
#include "fileio/install.h"

#include "interp/dispatch.h"

void fileio_install()
{
    // save, use
    // describe using, delimited export
}
