// The ODBC driver manager as Orvel sees it: the call-level interface's
// types and constants (declared here, so that the build needs no driver
// manager's headers), the table of its 36 entry points, and loading the
// library at run time. The library is never linked: a machine without a
// driver manager runs every other command, and `odbc` says what is missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/strutil.h"

// ---- Types of the call-level interface (64-bit Linux) ------------------------
using SQLCHAR = unsigned char;
using SQLWCHAR = uint16_t;  // UTF-16 code units
using SQLSMALLINT = int16_t;
using SQLUSMALLINT = uint16_t;
using SQLINTEGER = int32_t;
using SQLUINTEGER = uint32_t;
using SQLLEN = int64_t;
using SQLULEN = uint64_t;
using SQLRETURN = int16_t;
using SQLPOINTER = void*;
using SQLHANDLE = void*;
using SQLHENV = void*;
using SQLHDBC = void*;
using SQLHSTMT = void*;
using SQLHWND = void*;

// ---- Constants ---------------------------------------------------------------
enum : SQLSMALLINT { SQL_HANDLE_ENV = 1, SQL_HANDLE_DBC = 2, SQL_HANDLE_STMT = 3 };
enum : SQLRETURN { SQL_SUCCESS = 0, SQL_SUCCESS_WITH_INFO = 1, SQL_NO_DATA = 100, SQL_ERROR = -1 };
constexpr SQLINTEGER SQL_NTS = -3;
constexpr SQLLEN SQL_NULL_DATA = -1;
constexpr SQLLEN SQL_NO_TOTAL = -4;
constexpr SQLINTEGER SQL_ATTR_ODBC_VERSION = 200;
constexpr SQLINTEGER SQL_OV_ODBC3 = 3;
constexpr SQLINTEGER SQL_IS_UINTEGER = -5;
constexpr SQLUSMALLINT SQL_FETCH_NEXT = 1;
constexpr SQLUSMALLINT SQL_CLOSE = 0;
constexpr SQLUSMALLINT SQL_DATABASE_NAME = 16;
constexpr SQLUSMALLINT SQL_SERVER_NAME = 13;
constexpr SQLUSMALLINT SQL_DRIVER_NAME = 6;
constexpr SQLUSMALLINT SQL_DBMS_NAME = 17;

// SQL data types and the C types values are fetched as.
enum : SQLSMALLINT {
    SQL_CHAR = 1, SQL_NUMERIC = 2, SQL_DECIMAL = 3, SQL_INTEGER = 4, SQL_SMALLINT = 5, SQL_FLOAT = 6,
    SQL_REAL = 7, SQL_DOUBLE = 8, SQL_DATETIME = 9, SQL_DATE = 9, SQL_TIME = 10, SQL_TIMESTAMP = 11,
    SQL_VARCHAR = 12, SQL_TYPE_DATE = 91, SQL_TYPE_TIME = 92, SQL_TYPE_TIMESTAMP = 93,
    SQL_LONGVARCHAR = -1, SQL_BINARY = -2, SQL_VARBINARY = -3, SQL_LONGVARBINARY = -4, SQL_BIGINT = -5,
    SQL_TINYINT = -6, SQL_BIT = -7, SQL_WCHAR = -8, SQL_WVARCHAR = -9, SQL_WLONGVARCHAR = -10,
};
enum : SQLSMALLINT {
    SQL_C_CHAR = 1, SQL_C_LONG = 4, SQL_C_DOUBLE = 8, SQL_C_DATE = 9, SQL_C_TIME = 10,
    SQL_C_TIMESTAMP = 11, SQL_C_BINARY = -2, SQL_C_WCHAR = -8, SQL_C_SBIGINT = -25, SQL_C_UBIGINT = -27,
    SQL_C_TYPE_DATE = 91, SQL_C_TYPE_TIME = 92, SQL_C_TYPE_TIMESTAMP = 93,
};
constexpr SQLSMALLINT SQL_PARAM_INPUT = 1;

// A call succeeded when its result, read as unsigned 16 bits, is below 2.
inline bool odbc_ok(SQLRETURN r) { return static_cast<uint16_t>(r) < 2; }

// ---- The entry points ----------------------------------------------------------
struct odbc_fn_table {
    void* handle = nullptr;  // the library, once dlopen opened it
    bool loaded = false;     // every required entry point was found
    char libname[PATH_MAX_ORVEL] = {};  // the name the messages print

    SQLRETURN (*SQLDataSources)(SQLHENV, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLCHAR*, SQLSMALLINT,
                                SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLDriverConnect)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                  SQLUSMALLINT) = nullptr;
    SQLRETURN (*SQLDescribeCol)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                                SQLSMALLINT*, SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLGetInfo)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLTables)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                           SQLSMALLINT) = nullptr;
    SQLRETURN (*SQLColumns)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                            SQLSMALLINT) = nullptr;
    SQLRETURN (*SQLExecDirect)(SQLHSTMT, SQLCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLColAttribute)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                 SQLLEN*) = nullptr;
    SQLRETURN (*SQLPrepare)(SQLHSTMT, SQLCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLDataSourcesW)(SQLHENV, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLWCHAR*, SQLSMALLINT,
                                 SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLDriverConnectW)(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                   SQLUSMALLINT) = nullptr;
    SQLRETURN (*SQLDescribeColW)(SQLHSTMT, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                                 SQLSMALLINT*, SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLGetInfoW)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLTablesW)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                            SQLWCHAR*, SQLSMALLINT) = nullptr;
    SQLRETURN (*SQLColumnsW)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                             SQLWCHAR*, SQLSMALLINT) = nullptr;
    SQLRETURN (*SQLExecDirectW)(SQLHSTMT, SQLWCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLColAttributeW)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                  SQLLEN*) = nullptr;
    SQLRETURN (*SQLPrepareW)(SQLHSTMT, SQLWCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLDisconnect)(SQLHDBC) = nullptr;
    SQLRETURN (*SQLAllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = nullptr;
    SQLRETURN (*SQLFreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
    SQLRETURN (*SQLFreeStmt)(SQLHSTMT, SQLUSMALLINT) = nullptr;  // may be missing
    SQLRETURN (*SQLBindCol)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*SQLGetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*SQLBindParameter)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN, SQLSMALLINT,
                                  SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*SQLFetch)(SQLHSTMT) = nullptr;
    SQLRETURN (*SQLSetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLSetConnectAttr)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLSetStmtAttr)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLNumResultCols)(SQLHSTMT, SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLGetDiagRec)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                               SQLSMALLINT*) = nullptr;
    SQLRETURN (*SQLError)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                          SQLSMALLINT*) = nullptr;  // required, never called
    SQLRETURN (*SQLCloseCursor)(SQLHSTMT) = nullptr;
    SQLRETURN (*SQLBrowseConnect)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                  SQLSMALLINT*) = nullptr;  // required, never called
    SQLRETURN (*SQLEndTran)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) = nullptr;
    SQLRETURN (*SQLExecute)(SQLHSTMT) = nullptr;
};

// The one binding of the run.
extern odbc_fn_table odbc_mgr;
// The SQLRETURN of the latest call made through the wrappers of odbc_conn.h;
// the diagnostics post it as r(sqlerror).
extern SQLRETURN odbc_last_rc;

// The library file of a manager setting (1 iodbc, 2 unixodbc).
const char* odbc_library_name(int32_t mgr);

// Makes odbc_mgr usable: 0 when loaded (now or earlier), 680 after its
// message. A library that opened but lacks an entry point stays open, and
// every later call returns 680 at once without a message; one that did not
// open is looked for again next time.
int32_t odbc_load_manager();

// The folders the library is looked for in: LD_LIBRARY_PATH's entries, then
// the system's library folders, empty entries skipped, at most 32 kept.
// env_path stands for LD_LIBRARY_PATH (null: unset).
constexpr int ODBC_SEARCH_MAX = 32;
std::vector<std::string> odbc_search_dirs(const char* env_path);
