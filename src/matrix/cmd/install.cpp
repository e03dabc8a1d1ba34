// The saved-result commands and matrix: their rows of the dispatcher's table.
#include "matrix/cmd/install.h"

#include "interp/dispatch.h"
#include "matrix/cmd/matrix_cmd.h"
#include "matrix/cmd/results_cmd.h"
#include "matrix/cmd/var_stderr_cmd.h"

const cmd_row matrix_cmd_row_table[] = {
    {"return", 3, 0, cmd_return},
    {"sreturn", 4, 0, cmd_sreturn},
    {"ereturn", 4, CMD_FROM_V8, cmd_ereturn},
    {"_return", 4, 0, cmd__return},
    {"matrix", 3, 0, cmd_matrix},
    {"_varfstd", 7, 0, cmd__varfstd},
    {"_fevdstd", 7, 0, cmd__fevdstd},
    {"_sfevdstd", 8, 0, cmd__sfevdstd},
};

std::span<const cmd_row> matrix_cmd_rows() { return matrix_cmd_row_table; }
