// The table of product names and its matching.
#include "bridges/odbc_drivers.h"

#include <cctype>

namespace {

// How a row's text is compared with a reported name. Only the name is lowered, so the text of a
// lower-case kind must itself be in lower case, or its row can never match.
enum odbc_match_kind {
    ODBC_SERVER_EQUALS,         // SQL_SERVER_NAME equals the text
    ODBC_DRIVER_LOWER_EQUALS,   // lower-cased SQL_DRIVER_NAME equals it
    ODBC_DRIVER_LOWER_HOLDS,    // lower-cased SQL_DRIVER_NAME contains it
    ODBC_DRIVER_HOLDS,          // SQL_DRIVER_NAME as returned contains it
};

// A product matches when any of its rows does.
constexpr struct {
    odbc_product product;
    odbc_match_kind kind;
    const char* text;
} ODBC_PRODUCT_NAMES[] = {
    {ODBC_PRODUCT_EXCEL_DBASE, ODBC_SERVER_EQUALS, "EXCEL"},
    {ODBC_PRODUCT_EXCEL_DBASE, ODBC_SERVER_EQUALS, "DBASE"},
    {ODBC_PRODUCT_ACCESS, ODBC_SERVER_EQUALS, "ACCESS"},
    {ODBC_PRODUCT_MONETDB, ODBC_DRIVER_LOWER_EQUALS, "monetdb"},
    {ODBC_PRODUCT_SQLSERVER, ODBC_DRIVER_LOWER_HOLDS, "sqlsrv"},
    {ODBC_PRODUCT_SQLSERVER, ODBC_DRIVER_LOWER_HOLDS, "sqlncli"},
    {ODBC_PRODUCT_CLOB_TEXT, ODBC_DRIVER_HOLDS, "SQORA"},
    {ODBC_PRODUCT_CLOB_TEXT, ODBC_DRIVER_HOLDS, "DB2"},
};

// The first row found decides for the whole product, so all rows of one product must look at the
// same name, server or driver. With a mix, odbc_is_product would fetch one name and leave the
// other rows an empty string to compare.
bool odbc_needs_server(odbc_product p)
{
    for (const auto& r : ODBC_PRODUCT_NAMES)
        if (r.product == p) return r.kind == ODBC_SERVER_EQUALS;
    return false;
}

}  // namespace

bool odbc_names_match(const std::string& server, const std::string& driver, odbc_product p)
{
    std::string lower = driver;
    // std::tolower needs a value in the range of unsigned char, and a plain char above 127 may be
    // negative, hence the inner cast.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& r : ODBC_PRODUCT_NAMES) {
        if (r.product != p) continue;
        bool hit = false;
        switch (r.kind) {
        case ODBC_SERVER_EQUALS: hit = server == r.text; break;
        case ODBC_DRIVER_LOWER_EQUALS: hit = lower == r.text; break;
        case ODBC_DRIVER_LOWER_HOLDS: hit = lower.find(r.text) != std::string::npos; break;
        case ODBC_DRIVER_HOLDS: hit = driver.find(r.text) != std::string::npos; break;
        }
        if (hit) return true;
    }
    return false;
}

bool odbc_is_product(odbc_session& s, odbc_product p)
{
    // The name not asked for stays empty, and no row of p reads it.
    std::string server, driver;
    if (odbc_needs_server(p)) odbc_get_info_text(s, SQL_SERVER_NAME, &server);
    else odbc_get_info_text(s, SQL_DRIVER_NAME, &driver);
    return odbc_names_match(server, driver, p);
}
