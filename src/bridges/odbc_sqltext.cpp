// Statements of an SQL file.
#include "bridges/odbc_sqltext.h"

namespace {

// Quotes of p[0..n) not preceded by a backslash; a quote at the start of a
// text counts.
int odbc_count_quotes(const char* p, size_t n)
{
    int q = 0;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] == '"' || p[i] == '\'') && (i == 0 || p[i - 1] != '\\')) ++q;
    return q;
}

}  // namespace

bool odbc_take_statement(std::string& unread, std::string& stmt)
{
    size_t at = unread.find(';');
    if (at == std::string::npos) {
        stmt += unread;
        unread.clear();
        return false;
    }
    int q = odbc_count_quotes(stmt.data(), stmt.size()) + odbc_count_quotes(unread.data(), at);
    stmt.append(unread, 0, at + 1);
    unread.erase(0, at + 1);
    return q % 2 == 0;
}

std::vector<std::string> odbc_split_sql(const std::string& text, std::string* rest)
{
    std::vector<std::string> out;
    std::string unread = text, stmt;
    while (!unread.empty())
        if (odbc_take_statement(unread, stmt)) {
            out.push_back(stmt);
            stmt.clear();
        }
    *rest = stmt;
    return out;
}
