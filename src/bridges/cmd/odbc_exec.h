// Running SQL the user writes: odbc exec (one statement, its result set
// printed row by row as boxes, r(r) and r(c) posted) and odbc sqlfile (a
// file of statements separated by semicolons, result sets shown under loud).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bridges/odbc_api.h"

struct cmd_ctx;
struct odbc_session;

int32_t odbc_exec(cmd_ctx& c, odbc_session& s);
int32_t odbc_sqlfile(cmd_ctx& c, odbc_session& s);

// Splits SQL text into statements at the semicolons that are not inside
// quotes (double and single quotes counted together, a quote after a
// backslash not counted). Each statement keeps its ";"; text after the
// last unquoted ";" is left in *rest. The reader of sqlfile applies the
// same rule as its buffer fills.
std::vector<std::string> odbc_split_sql(const std::string& text, std::string* rest);
