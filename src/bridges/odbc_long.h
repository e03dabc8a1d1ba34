// Reading one long value of a result row piece by piece with SQLGetData.
//
// A driver hands a long value over in chunks: each call fills the chunk
// buffer and reports either the bytes still to come (the whole remaining
// length) or SQL_NO_TOTAL when it does not know. The reader never trusts
// that report for the size of the value: it appends what each chunk really
// holds and keeps asking until the driver says the value is complete, so a
// driver that reports no total, or a total that turns out wrong, still gives
// the whole value and nothing is written past a buffer's end.
#pragma once
#include <cstdint>
#include <vector>

#include "bridges/odbc_api.h"

using odbc_getdata_fn = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);

// The chunk sizes the reader asks for: twice as many bytes for UTF-16 text,
// so that a chunk holds as many characters either way.
constexpr SQLLEN ODBC_LONG_CHUNK = 5000;
constexpr SQLLEN ODBC_LONG_CHUNK_WIDE = 10000;

// Reads column col of the current row as target (SQL_C_CHAR, SQL_C_WCHAR or
// SQL_C_BINARY) into out: the value's bytes followed by a terminator of
// one unit for text (two bytes for SQL_C_WCHAR) and one zero byte after
// binary, so that out is never empty. chunk
// is the caller's buffer of at least the chunk size, reused from row to
// row; out keeps its capacity, so a column of values of similar length
// allocates only while it grows. *len receives the value's length in bytes
// without the terminator, or SQL_NULL_DATA for NULL or a value the driver
// had no data for. The result of the failing call (2 or more, not
// SQL_NO_DATA) or SQL_SUCCESS.
SQLRETURN odbc_read_long(odbc_getdata_fn get, SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT target,
                         std::vector<char>& chunk, std::vector<char>& out, SQLLEN* len);
