// Stands in for the conversions until they are built: the sub-commands are
// recognised and refused.
#include "help/cmd/log_convert.h"

int32_t log_convert_cmd(cmd_ctx&, int) { return 199; }
