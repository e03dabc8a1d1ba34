// Connects the engine's layers, in the order they build on each other: the
// store, the text layer and the interpreter first, then every command
// layer. The program and every harness that runs the engine in-process
// call this one list, so that a new command layer reaches them all.
#pragma once

#include "core/cmd/install.h"
#include "data/cmd/install.h"
#include "data/install.h"
#include "fileio/cmd/install.h"
#include "help/cmd/install.h"
#include "help/install.h"
#include "interp/cmd/install.h"
#include "interp/dispatch.h"
#include "matrix/cmd/install.h"
#include "matrix/matrix.h"
#include "stats/cmd/install.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/trelm_install.h"
#include "unicode/unicode_install.h"

inline void layers_install()
{
    data_install();
    unicode_install();
    interp_install();
    interp_cmd_install();
    core_cmd_install();
    data_cmd_install();
    fileio_cmd_install();
    help_install();
    help_cmd_install();
    matrix_install();
    matrix_cmd_install();
    trelm_install();
    trelm_cmd_install();
    stats_cmd_install();
}
