// Browsing what the driver manager offers: odbc list (the data sources),
// odbc query (the tables of one source) and odbc describe (the columns of
// one table). Each line is a link to the next step when the name can
// stand inside one, and each fills the arrays of __ODBC_INFO.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;
struct odbc_session;

int32_t odbc_list(cmd_ctx& c, odbc_session& s);
int32_t odbc_query(cmd_ctx& c, odbc_session& s);
int32_t odbc_describe(cmd_ctx& c, odbc_session& s);

// Whether a name from the driver can stand between the double quotes of a
// link's command: no double quote, brace or back-quote.
bool odbc_link_safe(const std::string& name);
