// The options of a coefficient table that the estimation commands and the
// stripe displays share, read from a parsed command's options into the
// plain records the table engine takes (matrix/stripes/stripes_rowlabel.h).
#pragma once
#include <cstdint>

#include "matrix/stripes/stripes_rowlabel.h"

struct syn_block;

// Reads the label-column options of a parsed command (summary mode reads
// only fvlabel, fvwrap, fvwrapon and nocommas). 0 or 198.
int32_t ms_disp_parse_opts(syn_block* b, ms_disp_opts* o, int table_mode, int summary_mode);
// Reads the table options (with formats also cformat(), sformat(),
// pformat()). 0 or 198.
int32_t ms_table_parse_opts(syn_block* b, ms_table_opts* t, int table_mode, int formats);
