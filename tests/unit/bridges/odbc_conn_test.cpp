// The ODBC layer's pieces that no data source shows: how connection-string
// values are quoted, what goes into the input string, where the driver
// manager is looked for, the product-name table, the reading of a value's
// text and the warnings of a fetch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/odbc_api.h"
#include "bridges/odbc_conn.h"
#include "bridges/odbc_drivers.h"
#include "bridges/odbc_sqltext.h"
#include "bridges/odbc_values.h"

TEST(OdbcConnString, ValuesWithSeparatorsOrOuterBlanksGoInBraces)
{
    const struct {
        const char* value;
        const char* expect;
    } cases[] = {
        {"bob", "bob"},
        {"", ""},
        {"in side", "in side"},
        {"a;b", "{a;b}"},
        {"a{b", "{a{b}"},
        {"a}b", "{a}}b}"},
        {"}}", "{}}}}}"},
        {" lead", "{ lead}"},
        {"trail ", "{trail }"},
        {"p;w}d", "{p;w}}d}"},
    };
    for (const auto& c : cases) EXPECT_EQ(odbc_conn_value(c.value), c.expect) << c.value;
}

TEST(OdbcConnString, InputStringTakesConnectionStringOrDsnThenUidAndPwd)
{
    odbc_conn_state st;
    st.dsn = "test";
    EXPECT_EQ(odbc_input_string(st, true), "DSN=test;");
    st.user = "a;b";
    st.password = "p}w";
    EXPECT_EQ(odbc_input_string(st, true), "DSN=test;UID={a;b};PWD={p}}w};");
    st.connstr = "Driver=x;Database=y;";
    EXPECT_EQ(odbc_input_string(st, true), "Driver=x;Database=y;UID={a;b};PWD={p}}w};");
    // Without a user neither part is added, the password alone is not sent.
    st.user.clear();
    EXPECT_EQ(odbc_input_string(st, true), "Driver=x;Database=y;");
    // No data source: only the UID and PWD parts.
    odbc_conn_state bare;
    bare.user = "u";
    bare.password = "p";
    EXPECT_EQ(odbc_input_string(bare, false), "UID=u;PWD=p;");
}

TEST(OdbcConnString, UidAndPwdAreLeftOutWhenTheTextWouldReachTheLimit)
{
    odbc_conn_state st;
    st.user = "u";
    st.password = std::string(20, 'p');
    // "UID=" and what follows must start below the limit.
    st.connstr = std::string(ODBC_UIDPWD_LIMIT - 2, 'x');
    std::string in = odbc_input_string(st, true);
    EXPECT_EQ(in.substr(st.connstr.size()), "UID=u;") << "the password part does not fit";
    st.connstr = std::string(ODBC_UIDPWD_LIMIT - 1, 'x');
    EXPECT_EQ(odbc_input_string(st, true), st.connstr);
    // query adds them without the test.
    EXPECT_EQ(odbc_input_string(st, false), st.connstr + "UID=u;PWD=" + st.password + ";");
}

TEST(OdbcConnString, AConnectionWithoutUserFallsBackOnTheSavedOne)
{
    odbc_conn_state st;
    st.dsn = "test";
    st.user = "ann";
    st.password = "pw";
    odbc_settle_auth(st);
    st.user.clear();
    st.password.clear();
    odbc_settle_auth(st);
    EXPECT_EQ(st.user, "ann");
    EXPECT_EQ(st.password, "pw");
}

// What one data source was given never goes to another: each connection
// (by its name, or by its connection string when one is given) falls back
// on its own, then on _setauth's.
TEST(OdbcConnString, SavedCredentialsStayWithTheirDataSource)
{
    odbc_conn_state st;
    auto connect = [&st](const char* dsn, const char* connstr, const char* user, const char* password) {
        st.dsn = dsn;
        st.connstr = connstr;
        st.user = user;
        st.password = password;
        odbc_settle_auth(st);
        return st.user + "/" + st.password;
    };
    EXPECT_EQ(connect("a", "", "ann", "pa"), "ann/pa");
    EXPECT_EQ(connect("b", "", "", ""), "/");
    EXPECT_EQ(connect("a", "DSN=b;", "", ""), "/") << "a connection string is a source of its own";
    EXPECT_EQ(connect("a", "", "", ""), "ann/pa");
    st.set_auth = {"sam", "ps"};
    EXPECT_EQ(connect("b", "", "", ""), "sam/ps");
    EXPECT_EQ(connect("b", "", "bob", ""), "bob/ps");
    EXPECT_EQ(connect("b", "", "", ""), "bob/ps");
    EXPECT_EQ(connect("a", "", "", ""), "ann/pa");
}

TEST(OdbcManager, SearchFoldersAreAbsoluteAndAtMost32)
{
    auto dirs = odbc_search_dirs("/opt/a::relative:./here:/opt/b:");
    ASSERT_GE(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], "/opt/a");
    EXPECT_EQ(dirs[1], "/opt/b");
    EXPECT_EQ(dirs[2], "/usr/lib/x86_64-linux-gnu");
    for (const auto& d : dirs) EXPECT_EQ(d[0], '/') << d;
    EXPECT_EQ(odbc_search_dirs(nullptr).size(), 6u);
    std::string many;
    for (int i = 0; i < 40; ++i) many += "/d" + std::to_string(i) + ":";
    dirs = odbc_search_dirs(many.c_str());
    ASSERT_EQ(dirs.size(), static_cast<size_t>(ODBC_SEARCH_MAX));
    EXPECT_EQ(dirs.back(), "/d31");
    EXPECT_STREQ(odbc_library_name(2), "libodbc.so.2");
    EXPECT_STREQ(odbc_library_name(1), "libiodbc.so.2");
}

TEST(OdbcText, Utf16RoundTrip)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, an emoji
    std::u16string w = odbc_to_utf16(text);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[3], 0xD83D);
    EXPECT_EQ(w[4], 0xDE00);
    EXPECT_EQ(odbc_from_utf16(reinterpret_cast<const SQLWCHAR*>(w.c_str())), text);
    // A byte that begins no character and a lone surrogate become U+FFFD.
    EXPECT_EQ(odbc_to_utf16("\xFF"), std::u16string(1, u'\uFFFD'));
    const SQLWCHAR lone[] = {0xD800, 'x', 0};
    EXPECT_EQ(odbc_from_utf16(lone), "\xEF\xBF\xBDx");
}

TEST(OdbcDrivers, ProductNamesMatchAsTheTableSays)
{
    const struct {
        const char* server;
        const char* driver;
        odbc_product product;
        bool match;
    } cases[] = {
        {"EXCEL", "", ODBC_PRODUCT_EXCEL_DBASE, true},
        {"DBASE", "", ODBC_PRODUCT_EXCEL_DBASE, true},
        {"excel", "", ODBC_PRODUCT_EXCEL_DBASE, false},
        {"ACCESS", "", ODBC_PRODUCT_ACCESS, true},
        {"", "MonetDB", ODBC_PRODUCT_MONETDB, true},
        {"", "monetdb5", ODBC_PRODUCT_MONETDB, false},
        {"", "libmsodbcSQLSRV17.so", ODBC_PRODUCT_SQLSERVER, true},
        {"", "SQLNCLI11.DLL", ODBC_PRODUCT_SQLSERVER, true},
        {"", "libsqora.so", ODBC_PRODUCT_CLOB_TEXT, false},
        {"", "libSQORA.so", ODBC_PRODUCT_CLOB_TEXT, true},
        {"", "DB2CLI", ODBC_PRODUCT_CLOB_TEXT, true},
        {"", "libsqlite3odbc.so", ODBC_PRODUCT_SQLSERVER, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odbc_names_match(c.server, c.driver, c.product), c.match) << c.server << "/" << c.driver;
}

TEST(OdbcSqlText, StatementsEndAtSemicolonsOutsideQuotes)
{
    const struct {
        const char* text;
        std::vector<std::string> statements;
        const char* rest;
    } cases[] = {
        {"a;b;", {"a;", "b;"}, ""},
        {"insert 'x;y';select 1;", {"insert 'x;y';", "select 1;"}, ""},
        // Double and single quotes count together.
        {"a \"it's;\" b; c;", {"a \"it's;"}, "\" b; c;"},
        // A quote after a backslash does not change the quoted state.
        {"say 'a\\';b';c;", {"say 'a\\';b';", "c;"}, ""},
        {"'lead;';x;", {"'lead;';", "x;"}, ""},
        // Text after the last complete statement is never run.
        {"one;two", {"one;"}, "two"},
        {"'open; never", {}, "'open; never"},
    };
    for (const auto& c : cases) {
        std::string rest;
        EXPECT_EQ(odbc_split_sql(c.text, &rest), c.statements) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(OdbcSqlText, AStatementMayArriveInPieces)
{
    // The reader hands over the file as its buffer fills: a quote opened in
    // one piece is still open in the next.
    std::string stmt, unread = "insert 'a;";
    EXPECT_FALSE(odbc_take_statement(unread, stmt));
    unread += "b';";
    EXPECT_TRUE(odbc_take_statement(unread, stmt));
    EXPECT_EQ(stmt, "insert 'a;b';");
}

namespace {

// The diagnostic records a fake driver holds for the statement.
std::vector<odbc_diag> fake_records;

SQLRETURN fake_diag_rec(SQLSMALLINT, SQLHANDLE, SQLSMALLINT rec, SQLCHAR* state, SQLINTEGER* native, SQLCHAR* msg,
                        SQLSMALLINT cap, SQLSMALLINT* len)
{
    if (rec < 1 || static_cast<size_t>(rec) > fake_records.size()) return SQL_NO_DATA;
    const odbc_diag& d = fake_records[static_cast<size_t>(rec - 1)];
    snprintf(reinterpret_cast<char*>(state), 6, "%s", d.state.c_str());
    snprintf(reinterpret_cast<char*>(msg), static_cast<size_t>(cap), "%s", d.message.c_str());
    *native = 0;
    *len = static_cast<SQLSMALLINT>(d.message.size());
    return SQL_SUCCESS;
}

}  // namespace

TEST(OdbcDiag, FetchWarningsKeepAllButCutStrings)
{
    // A string cut to its buffer is read again whole, so only the other
    // warnings say that a value changed; their order stays.
    const auto saved = odbc_mgr.SQLGetDiagRec;
    odbc_mgr.SQLGetDiagRec = fake_diag_rec;
    int stmt = 0;
    fake_records = {{"01004", "String data, right truncated"},
                    {"01S07", "Fractional truncation"},
                    {"01004", "String data, right truncated"},
                    {"22003", "Numeric value out of range"}};
    const std::vector<odbc_diag> got = odbc_fetch_warnings(&stmt);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].state, "01S07");
    EXPECT_EQ(got[0].message, "Fractional truncation");
    EXPECT_EQ(got[1].state, "22003");
    fake_records = {{"01004", "cut"}};
    EXPECT_TRUE(odbc_fetch_warnings(&stmt).empty());
    fake_records.clear();
    EXPECT_TRUE(odbc_fetch_warnings(&stmt).empty());
    odbc_mgr.SQLGetDiagRec = saved;
}

TEST(OdbcValues, NumberTextsReadWhollyOrAreText)
{
    const struct {
        const char* text;
        odbc_num_text kind;
        double x;  // for numbers
        bool rounded;
    } cases[] = {
        {"42", ODBC_NT_NUMBER, 42, false},
        {"-3.5", ODBC_NT_NUMBER, -3.5, false},
        {"7.0", ODBC_NT_NUMBER, 7, false},
        {"1.0e+300", ODBC_NT_NUMBER, 1e300, false},
        {"4.94065645841247e-324", ODBC_NT_NUMBER, 4.94065645841247e-324, false},
        // Whole numbers from 2^53 on: exact only where the double is.
        {"9007199254740992", ODBC_NT_NUMBER, 9007199254740992.0, false},
        {"9007199254740993", ODBC_NT_NUMBER, 9007199254740992.0, true},
        {"-9223372036854775808", ODBC_NT_NUMBER, -9223372036854775808.0, false},
        {"9223372036854775807", ODBC_NT_NUMBER, 9223372036854775808.0, true},
        {"0009007199254740993", ODBC_NT_NUMBER, 9007199254740992.0, true},
        {"18446744073709551616", ODBC_NT_NUMBER, 18446744073709551616.0, false},
        {"1e20", ODBC_NT_NUMBER, 1e20, false},
        // Beyond what a dataset holds: the missing values start below the
        // largest double.
        {"1e308", ODBC_NT_OUT_OF_RANGE, 0, false},
        {"Inf", ODBC_NT_OUT_OF_RANGE, 0, false},
        {"-Inf", ODBC_NT_OUT_OF_RANGE, 0, false},
        {"1e999", ODBC_NT_OUT_OF_RANGE, 0, false},
        {"-1e308", ODBC_NT_NUMBER, -1e308, false},
        // Words and numbers with anything around them stay text.
        {"two", ODBC_NT_TEXT, 0, false},
        {"nan", ODBC_NT_TEXT, 0, false},
        {"12abc", ODBC_NT_TEXT, 0, false},
        {" 7", ODBC_NT_TEXT, 0, false},
        {"7 ", ODBC_NT_TEXT, 0, false},
        {"+5", ODBC_NT_TEXT, 0, false},
        {"", ODBC_NT_TEXT, 0, false},
        {"0x10", ODBC_NT_TEXT, 0, false},
    };
    for (const auto& c : cases) {
        double x = 0;
        bool rounded = false;
        EXPECT_EQ(odbc_read_number(c.text, strlen(c.text), &x, &rounded), c.kind) << c.text;
        if (c.kind != ODBC_NT_NUMBER) continue;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(rounded, c.rounded) << c.text;
    }
}

TEST(OdbcValues, DateAndTimeTextsReadWhollyOrNotAtAll)
{
    const struct {
        const char* text;
        bool has_date, has_time;
        int32_t year, month, day, hour, minute, second;
        uint32_t ns;
        bool finer;
    } cases[] = {
        {"2021-03-04", true, false, 2021, 3, 4, 0, 0, 0, 0, false},
        {"2021-3-4", true, false, 2021, 3, 4, 0, 0, 0, 0, false},
        {"05:06:07", false, true, 0, 0, 0, 5, 6, 7, 0, false},
        {"5:06", false, true, 0, 0, 0, 5, 6, 0, 0, false},
        {"05:06:07.5", false, true, 0, 0, 0, 5, 6, 7, 500000000, false},
        {"2021-03-04 05:06:07.123", true, true, 2021, 3, 4, 5, 6, 7, 123000000, false},
        {"2021-03-04T05:06:07.1236Z", true, true, 2021, 3, 4, 5, 6, 7, 123600000, false},
        {"2021-03-04 05:06:07.1234567891", true, true, 2021, 3, 4, 5, 6, 7, 123456789, true},
        {"2021-03-04 05:06:07.1234567890", true, true, 2021, 3, 4, 5, 6, 7, 123456789, false},
        // The fields are read, not checked: the caller's calendar does that.
        {"2021-02-30", true, false, 2021, 2, 30, 0, 0, 0, 0, false},
        {"25:61:61", false, true, 0, 0, 0, 25, 61, 61, 0, false},
    };
    for (const auto& c : cases) {
        odbc_dt_parts p;
        ASSERT_TRUE(odbc_read_datetime(c.text, strlen(c.text), &p)) << c.text;
        EXPECT_EQ(p.has_date, c.has_date) << c.text;
        EXPECT_EQ(p.has_time, c.has_time) << c.text;
        EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, c.year * 10000 + c.month * 100 + c.day) << c.text;
        EXPECT_EQ(p.hour * 10000 + p.minute * 100 + p.second, c.hour * 10000 + c.minute * 100 + c.second) << c.text;
        EXPECT_EQ(p.ns, c.ns) << c.text;
        EXPECT_EQ(p.finer, c.finer) << c.text;
    }
    for (const char* text : {"nonsense", "18000", "2459278.5", "2021-03", "2021-03-04 ", "2021-03-04 05", "05:06:07.",
                             "05:06:07Z", "05:6", ""}) {
        odbc_dt_parts p;
        EXPECT_FALSE(odbc_read_datetime(text, strlen(text), &p)) << text;
    }
}
