// Registers the saved-result commands and matrix with the dispatcher.
#include "matrix/cmd/install.h"

#include "interp/dispatch.h"
#include "matrix/cmd/matrix_cmd.h"
#include "matrix/cmd/results_cmd.h"

void matrix_cmd_install()
{
    cmd_builtin_set("return", cmd_return);
    cmd_builtin_set("sreturn", cmd_sreturn);
    cmd_builtin_set("ereturn", cmd_ereturn);
    cmd_builtin_set("_return", cmd__return);
    cmd_builtin_set("matrix", cmd_matrix);
}
