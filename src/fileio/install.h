#pragma once

// Registers the dataset-file commands (save, use, describe using, export) in
// the interpreter's table; called after interp_install.
void fileio_install();
