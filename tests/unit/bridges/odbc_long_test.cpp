// The long-value reader against a driver that hands a value over in chunks
// and reports the rest's length exactly, not at all (SQL_NO_TOTAL) or too
// small: the value read must be the value sent, whatever the driver says
// of its length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/odbc_long.h"

namespace {

enum class total_mode { exact, none, short_first };

struct fake_column {
    std::string value;  // bytes of the value (UTF-16 bytes for SQL_C_WCHAR)
    bool null = false;
    total_mode mode = total_mode::exact;
    int fail_at_call = 0;  // the call (from 1) that fails, 0 none
    size_t sent = 0;
    int calls = 0;
};
fake_column fake;

SQLRETURN fake_get(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT target, SQLPOINTER buf, SQLLEN len, SQLLEN* ind)
{
    ++fake.calls;
    if (fake.fail_at_call == fake.calls) return SQL_ERROR;
    if (fake.null) {
        if (fake.calls > 1) return SQL_NO_DATA;
        *ind = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    if (fake.sent == fake.value.size() && fake.calls > 1) return SQL_NO_DATA;
    const SQLLEN term = target == SQL_C_BINARY ? 0 : target == SQL_C_WCHAR ? 2 : 1;
    const size_t rest = fake.value.size() - fake.sent;
    const size_t room = static_cast<size_t>(len - term);
    const size_t n = std::min(rest, room);
    char* out = static_cast<char*>(buf);
    std::copy_n(fake.value.data() + fake.sent, n, out);
    for (SQLLEN i = 0; i < term; ++i) out[n + static_cast<size_t>(i)] = 0;
    switch (fake.mode) {
    case total_mode::exact: *ind = static_cast<SQLLEN>(rest); break;
    case total_mode::none: *ind = rest > room ? SQL_NO_TOTAL : static_cast<SQLLEN>(rest); break;
    case total_mode::short_first: *ind = fake.calls == 1 && rest > room ? static_cast<SQLLEN>(room) + 1 : static_cast<SQLLEN>(rest); break;
    }
    fake.sent += n;
    return n < rest ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

std::string pattern(size_t n, bool with_zeros)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i) s[i] = with_zeros && i % 7 == 0 ? '\0' : static_cast<char>('a' + i % 26);
    return s;
}

struct long_case {
    const char* what;
    size_t length;
    SQLSMALLINT target;
    total_mode mode;
};

TEST(OdbcLong, ReadsTheWholeValueWhateverTheDriverSaysOfItsLength)
{
    const long_case cases[] = {
        {"short text", 11, SQL_C_CHAR, total_mode::exact},
        {"text of exactly one chunk", ODBC_LONG_CHUNK - 1, SQL_C_CHAR, total_mode::exact},
        {"text over three chunks", 3 * ODBC_LONG_CHUNK + 17, SQL_C_CHAR, total_mode::exact},
        {"text with no total", 3 * ODBC_LONG_CHUNK + 17, SQL_C_CHAR, total_mode::none},
        {"text whose first total is too small", 2 * ODBC_LONG_CHUNK + 5, SQL_C_CHAR, total_mode::short_first},
        {"binary with no total", 2 * ODBC_LONG_CHUNK + 3, SQL_C_BINARY, total_mode::none},
        {"binary of exactly one chunk", ODBC_LONG_CHUNK, SQL_C_BINARY, total_mode::exact},
        {"wide text with no total", 2 * ODBC_LONG_CHUNK_WIDE + 8, SQL_C_WCHAR, total_mode::none},
        {"empty text", 0, SQL_C_CHAR, total_mode::exact},
    };
    std::vector<char> chunk, out;
    for (const long_case& c : cases) {
        fake = fake_column{};
        fake.value = pattern(c.length, c.target == SQL_C_BINARY);
        fake.mode = c.mode;
        SQLLEN len = 0;
        ASSERT_EQ(odbc_read_long(fake_get, nullptr, 1, c.target, chunk, out, &len), SQL_SUCCESS) << c.what;
        ASSERT_EQ(len, static_cast<SQLLEN>(c.length)) << c.what;
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(len)), fake.value) << c.what;
        // Text ends in its terminator, so it can be stored as it stands.
        if (c.target != SQL_C_BINARY) EXPECT_EQ(out[static_cast<size_t>(len)], 0) << c.what;
    }
}

TEST(OdbcLong, NullAndFailures)
{
    std::vector<char> chunk, out;
    SQLLEN len = 0;
    fake = fake_column{};
    fake.null = true;
    EXPECT_EQ(odbc_read_long(fake_get, nullptr, 1, SQL_C_CHAR, chunk, out, &len), SQL_SUCCESS);
    EXPECT_EQ(len, SQL_NULL_DATA);

    // A failure in the middle of a value is the reader's result.
    fake = fake_column{};
    fake.value = pattern(3 * ODBC_LONG_CHUNK, false);
    fake.fail_at_call = 2;
    EXPECT_EQ(odbc_read_long(fake_get, nullptr, 1, SQL_C_CHAR, chunk, out, &len), SQL_ERROR);
}

}  // namespace
