// Running SQL the user writes: odbc exec (one statement, its result set
// printed row by row as boxes, r(r) and r(c) posted) and odbc sqlfile (a
// file of statements separated by semicolons, result sets shown under loud).
#pragma once
#include <cstdint>

struct cmd_ctx;
struct odbc_session;

int32_t odbc_exec(cmd_ctx& c, odbc_session& s);
int32_t odbc_sqlfile(cmd_ctx& c, odbc_session& s);
