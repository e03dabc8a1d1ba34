// The load and insert subcommands of odbc.
//
// cmd_odbc opens the command's session (environment and connection handles,
// wide mode) and then calls one of these with the command's cursor just
// after the subcommand word. Each reads the rest of the line, connects
// through the connection step, does its work and releases its statement and
// the connection (odbc_release) before it returns; the session's handles
// stay cmd_odbc's to free.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct odbc_session;  // bridges/odbc_conn.h

// `odbc load [extvarlist] [if] [in], table()|exec() ...`: the result set
// becomes the dataset in memory.
int32_t odbc_load(cmd_ctx& ctx, odbc_session& s);

// `odbc insert [varlist] [if] [in], table() ...`: the selected observations
// are sent to a table, created or emptied first on request.
int32_t odbc_insert(cmd_ctx& ctx, odbc_session& s);
