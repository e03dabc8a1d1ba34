#pragma once

// Registers the dataset-file commands (save, use, describe using, delimited
// export) in the interpreter's table; called after interp_install.
void fileio_cmd_install();
