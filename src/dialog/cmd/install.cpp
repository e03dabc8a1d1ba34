// The dialog commands: their rows of the dispatcher's table.
#include "dialog/cmd/install.h"

std::span<const cmd_row> dialog_cmd_rows() { return {}; }
