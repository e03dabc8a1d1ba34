// The load and insert subcommands of odbc.
//
// cmd_odbc allocates the environment and connection handles of the command,
// decides wide mode and then calls one of these with the command's cursor
// just after the subcommand word. Each reads the rest of the line, connects
// through the connection step, does its work and releases its statement and
// the connection before it returns; the two handles stay cmd_odbc's to free.
#pragma once
#include <cstdint>

struct cmd_ctx;

// `odbc load [extvarlist] [if] [in], table()|exec() ...`: the result set
// becomes the dataset in memory. env and dbc are the command's SQLHENV and
// SQLHDBC; wide selects the W entry points and SQL_C_WCHAR text.
int32_t odbc_load(cmd_ctx& ctx, void* env, void* dbc, bool wide);

// `odbc insert [varlist] [if] [in], table() ...`: the selected observations
// are sent to a table, created or emptied first on request.
int32_t odbc_insert(cmd_ctx& ctx, void* env, void* dbc, bool wide);
