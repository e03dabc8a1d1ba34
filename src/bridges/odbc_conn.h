// One `odbc` command's connection to a data source: the settings that
// survive from one command to the next, the handles of one command, the
// connection string, the connection step, the diagnostics of a failed call
// and the calls whose strings go ANSI or UTF-16 by the command's wide mode.
#pragma once
#include <clocale>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bridges/odbc_api.h"

// Driver completion of SQLDriverConnect.
enum : uint16_t { ODBC_NOPROMPT = 0, ODBC_COMPLETE = 1, ODBC_PROMPT = 2, ODBC_REQUIRED = 3 };

constexpr size_t ODBC_DSN_MAX = 5286;      // bytes of a data source name
constexpr size_t ODBC_CONNSTR_MAX = 5285;  // bytes of connectionstring()
constexpr size_t ODBC_AUTH_MAX = 245;      // bytes of user() and password()
constexpr size_t ODBC_SETAUTH_MAX = 30;    // bytes of _setauth's user and password
constexpr size_t ODBC_UIDPWD_LIMIT = 10559;  // text before UID= / PWD= must stay below it

// A user and password a connection falls back on.
struct odbc_auth {
    std::string user;
    std::string password;
};
// The connection settings, kept for the whole run.
struct odbc_conn_state {
    std::string dsn;         // the remembered data source name
    std::string connstr;     // this command's connectionstring()
    std::string user;        // this connection's user
    std::string password;    // this connection's password; never printed
    // The user and password last given for each data source (keyed by its
    // connection string, else its name): they go to that source only.
    std::map<std::string, odbc_auth> saved;
    odbc_auth set_auth;  // _setauth's, for a source without its own
    uint16_t completion = ODBC_NOPROMPT;
};
extern odbc_conn_state odbc_conn;

// The handles of one `odbc` command: the environment and the connection
// for the whole command, a statement for a subcommand once it connected.
struct odbc_session {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    bool connected = false;
    bool wide = false;  // the W entry points with UTF-16 strings
};

// The character set of the calling thread's LC_CTYPE made UTF-8 while it
// lives. A driver manager that stands between the W entry points and a
// driver that takes only ANSI strings converts the strings (statements,
// column and table names) by that character set, read when it connects;
// the program's ANSI text is UTF-8 whatever the user's locale, and under
// the C locale the manager would cut every UTF-16 unit to a byte. Where no
// UTF-8 locale exists the thread keeps its own.
class odbc_utf8_ctype {
public:
    odbc_utf8_ctype();
    ~odbc_utf8_ctype();
    odbc_utf8_ctype(const odbc_utf8_ctype&) = delete;
    odbc_utf8_ctype& operator=(const odbc_utf8_ctype&) = delete;

private:
    locale_t old_ = nullptr;
};

// Allocates the environment (ODBC 3) and the connection handle: 0, or 682
// after the message of the step that failed (what exists is freed).
int32_t odbc_session_open(odbc_session& s);
// Frees the statement, disconnects, frees the connection and environment.
void odbc_session_close(odbc_session& s);
// Frees the statement and disconnects; the handles of the command stay.
void odbc_release(odbc_session& s);

// A connection-string value as it may stand after "KEY=": unchanged when it
// holds no ";", "{", "}" and has no blank at either end; otherwise in braces
// with every "}" doubled.
std::string odbc_conn_value(const std::string& v);
// The input connection string: connstr when given, else "DSN=<dsn>;" (or
// nothing when dsn is empty), then UID= and PWD= of user and password
// (each through odbc_conn_value) when the user is non-empty. With length_test
// each part is added only while the text so far plus the value stays below
// ODBC_UIDPWD_LIMIT bytes.
std::string odbc_input_string(const odbc_conn_state& st, bool length_test);

// The connection step: takes the user and password saved for this data
// source (or _setauth's) when this command gave none, or saves the ones it
// gave for this source, connects with the input string and allocates the
// statement. 0, or 682 after the diagnostics.
// input: the string to connect with; empty means odbc_input_string(odbc_conn, length_test).
int32_t odbc_connect(odbc_session& s, bool length_test, const std::string* input = nullptr);
// The user and password rule of the connection step alone.
void odbc_settle_auth(odbc_conn_state& st);
// Whether a user or password can go into a connection string as it is:
// without ";" or braces, which drivers read differently.
bool odbc_auth_text_ok(const std::string& text);

// Prints the diagnostics of a handle (type 2 connection, 3 statement),
// posts r(sqlerror) = odbc_last_rc and keeps the last message in
// __ODBC_INFO.ODBC_ERR_MSG. The password is never part of what it prints:
// a message that echoes the connection string has the password masked.
void odbc_report_diag(SQLSMALLINT type, SQLHANDLE h);

// The warnings of a fetch that say a value was changed on the way: the
// statement's diagnostic records (SQLSTATE, message) other than 01004,
// string data cut to its buffer, which the load reads again whole.
struct odbc_diag {
    std::string state, message;
};
std::vector<odbc_diag> odbc_fetch_warnings(SQLHSTMT stmt);

// Text for ovtx output with its braces written as characters, so that a
// driver's or a name's text never reads as markup.
std::string odbc_ovtx_text(const std::string& text);

// ---- Calls whose strings follow wide mode (results also in odbc_last_rc) ------
SQLRETURN odbc_exec_direct(odbc_session& s, const std::string& sql);
SQLRETURN odbc_prepare(odbc_session& s, const std::string& sql);
// Column name as UTF-8 (at most 127 bytes), SQL type, size, decimals, nullable.
struct odbc_col_desc {
    std::string name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0;
    SQLSMALLINT nullable = 0;
};
SQLRETURN odbc_describe_col(odbc_session& s, SQLUSMALLINT col, odbc_col_desc* out);
SQLRETURN odbc_num_result_cols(odbc_session& s, SQLSMALLINT* n);
// SQLGetInfo of a text item as UTF-8.
SQLRETURN odbc_get_info_text(odbc_session& s, SQLUSMALLINT item, std::string* out);

// ---- UTF-16 ----------------------------------------------------------------------
// Converts UTF-8 to UTF-16 (terminated) and back; invalid input is replaced
// by U+FFFD. n < 0: up to the terminator.
std::u16string odbc_to_utf16(const std::string& s);
// The same for n bytes at s into out, whose room is kept from call to call.
void odbc_to_utf16(const char* s, size_t n, std::u16string& out);
std::string odbc_from_utf16(const SQLWCHAR* w, int64_t n = -1);

// ---- __ODBC_INFO --------------------------------------------------------------
// Finds or makes the global object of class odbc__info: 0 or the class
// system's code.
int32_t odbc_info_ready();
// Sets the string member (made on first use).
void odbc_info_set(const char* member, const std::string& text);
// Empties the array member (made on first use), then appends to it.
void odbc_info_clear(const char* member);
void odbc_info_push(const char* member, const std::string& text);
// Replaces the array member's first element.
void odbc_info_replace_first(const char* member, const std::string& text);
