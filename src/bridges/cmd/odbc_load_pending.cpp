// Stands in for odbc load and insert until their subcommands are built:
// each says so and changes nothing. Removed when they land.
#include "bridges/cmd/odbc_load.h"

#include "core/output.h"

namespace {

int32_t odbc_pending(const char* what)
{
    out_level = OUT_ERROR;
    out_text("odbc ");
    out_text(what);
    out_text(" is not available yet\n");
    return 199;
}

}  // namespace

int32_t odbc_load(cmd_ctx&, odbc_session&) { return odbc_pending("load"); }
int32_t odbc_insert(cmd_ctx&, odbc_session&) { return odbc_pending("insert"); }
