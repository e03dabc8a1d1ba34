// Cutting a file of SQL into statements at the semicolons outside quotes.
// Double and single quotes are counted together, and a quote right after a
// backslash is not counted: a ";" is inside quotes when the quotes before
// it, in the statement gathered so far, are odd in number.
#pragma once
#include <string>
#include <vector>

// Moves the unread text up to and including its next ";" (or all of it
// when it has none) to the end of the statement. True when the statement
// is complete: its last ";" outside quotes.
bool odbc_take_statement(std::string& unread, std::string& stmt);

// The complete statements of a text, each with its ";"; what follows the
// last complete one is left in *rest (never run).
std::vector<std::string> odbc_split_sql(const std::string& text, std::string* rest);
