// The `odbc` command: its handler, which loads the driver manager, opens
// the command's handles, decides wide mode and runs one subcommand, and
// the option readers every subcommand that connects shares.
//
// A subcommand is an entry int32_t odbc_X(cmd_ctx&, odbc_session&): the
// cursor stands after the subcommand word, the session holds the command's
// environment and connection handles (not yet connected) and its wide
// mode. The entry reads its words and options, calls odbc_connect, and
// returns the command's code; odbc_release frees its statement and
// disconnects (the handler closes the session in any case).
#pragma once
#include <cstdint>
#include <string>

#include "bridges/odbc_conn.h"
#include "interp/exec/cmd_ctx.h"

struct syn_block;
struct tok_cursor;

int32_t cmd_odbc(cmd_ctx& c);

// The next word of the line; a quoted one (a name or statement that holds
// blanks) without its quotes, whole whatever its length.
std::string odbc_next_word(tok_cursor& cur);

// Which of dsn() and connectionstring() this command gave.
struct odbc_conn_given {
    bool dsn = false;
    bool connstr = false;
};
// Reads dsn() (a non-empty value becomes the remembered data source name)
// and connectionstring() (the connection string is emptied first, then set
// from a non-empty value) from a parsed block. 0, or 198 after the message
// for a value too long.
int32_t odbc_conn_options(syn_block* b, odbc_conn_given* given);
// Reads user(), password() and dialog(): user and password emptied, then
// set from the options given; the dialog word sets the driver completion.
// 0, or 198 after "dialog() invalid, ...".
int32_t odbc_auth_options(syn_block* b);
// The argument of an option with one layer of quotes (simple or compound)
// taken off; false when the option is absent or its text does not fit in
// max bytes (the option then stays unused, and the leftover check names it).
bool odbc_opt_text(syn_block* b, const char* name, int min, size_t max, std::string* out);
