// What Orvel knows of particular database products: the server and driver
// names the connection reports, matched against one table, so that every
// product-specific choice (catalog calls, column types of a new table)
// reads its name from the same place.
#pragma once
#include <string>

#include "bridges/odbc_conn.h"

// The products a choice depends on.
enum odbc_product {
    ODBC_PRODUCT_EXCEL_DBASE,  // SQL_SERVER_NAME "EXCEL" or "DBASE"
    ODBC_PRODUCT_ACCESS,       // SQL_SERVER_NAME "ACCESS"
    ODBC_PRODUCT_MONETDB,      // lower-cased SQL_DRIVER_NAME "monetdb"
    ODBC_PRODUCT_SQLSERVER,    // lower-cased SQL_DRIVER_NAME holds "sqlsrv" or "sqlncli"
    ODBC_PRODUCT_CLOB_TEXT,    // SQL_DRIVER_NAME (case counts) holds "SQORA" or "DB2"
};

// Whether the connected data source is of the product: its server or
// driver name (SQLGetInfo) compared as the table says.
bool odbc_is_product(odbc_session& s, odbc_product p);
// The same test on names already read (for tests and callers that read
// them once): server is SQL_SERVER_NAME, driver SQL_DRIVER_NAME.
bool odbc_names_match(const std::string& server, const std::string& driver, odbc_product p);

inline bool odbc_is_excel_dbase(odbc_session& s) { return odbc_is_product(s, ODBC_PRODUCT_EXCEL_DBASE); }
inline bool odbc_is_monetdb(odbc_session& s) { return odbc_is_product(s, ODBC_PRODUCT_MONETDB); }
inline bool odbc_is_sqlserver(odbc_session& s) { return odbc_is_product(s, ODBC_PRODUCT_SQLSERVER); }
