// The connection of one `odbc` command: handles, connection string,
// connecting, diagnostics and the wide-or-ANSI calls.
#include "bridges/odbc_conn.h"

#include <cstring>

#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "interp/class/class_node.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"

// Takes one command from handles to a live statement and back. Opening a session allocates
// environment and connection, connecting settles the login, builds the string and adds the
// statement, and closing undoes all of it in reverse. The entry points are called through odbc_mgr
// without a null test, so odbc_load_manager must have returned 0 first. odbc_conn holds the login
// across commands, and the masking of messages reads its password. Results pass through
// odbc_last_rc, which the diagnostics post, while the last message goes to the __ODBC_INFO object.
odbc_conn_state odbc_conn;

namespace {

void odbc_say_error(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
}

// Stores the result and hands it back, so a call can be recorded and tested in one expression.
// Freeing, disconnecting and reading diagnostics bypass it, which keeps the code of the call that
// failed.
SQLRETURN odbc_note(SQLRETURN r) { return odbc_last_rc = r; }

// Masks the password wherever a driver's message echoes the connection
// string's PWD part.
std::string odbc_mask_password(std::string msg)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (odbc_conn.password.empty()) return msg;
    // The escaped form goes first because it can contain the raw one: for a;b, {a;b} is masked
    // whole, braces included. The raw form is still needed for a message that quotes the bare
    // password.
    for (const std::string& v : {odbc_conn_value(odbc_conn.password), odbc_conn.password}) {
        size_t at = 0;
        while ((at = msg.find(v, at)) != std::string::npos) {
            msg.replace(at, v.size(), "********");
            // Steps over the 8 asterisks just written; a password of "*" would otherwise match its
            // own mask forever.
            at += 8;
        }
    }
    return msg;
}

}  // namespace

// ---- Session --------------------------------------------------------------------

odbc_utf8_ctype::odbc_utf8_ctype()
{
    // Made once and kept for the run: every command uses the same one.
    static const locale_t utf8 = [] {
        // The first locale the system has wins; newlocale gives null for one that is not
        // installed.
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) return l;
        return static_cast<locale_t>(nullptr);
    }();
    if (utf8) old_ = uselocale(utf8);
}

// uselocale acts on the calling thread alone, so the object must end on the thread that made it.
// old_ stays null when nothing was switched, and then nothing is restored.
odbc_utf8_ctype::~odbc_utf8_ctype()
{
    if (old_) uselocale(old_);
}

int32_t odbc_session_open(odbc_session& s)
{
    const odbc_fn_table& m = odbc_mgr;
    if (!odbc_ok(odbc_note(m.SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &s.env)))) {
        // A null handle is what odbc_session_close takes as "nothing to free".
        s.env = nullptr;
        odbc_say_error("failed to allocate environment handle\n");
        return 682;
    }
    // The version must be set before a connection handle can be allocated from the environment.
    // The number itself travels in the pointer argument, not the address of a variable.
    if (!odbc_ok(odbc_note(m.SQLSetEnvAttr(s.env, SQL_ATTR_ODBC_VERSION,
                                           reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)),
                                           SQL_IS_UINTEGER)))) {
        odbc_say_error("failed to set the odbc application version to 3.x\n");
        odbc_session_close(s);
        return 682;
    }
    if (!odbc_ok(odbc_note(m.SQLAllocHandle(SQL_HANDLE_DBC, s.env, &s.dbc)))) {
        s.dbc = nullptr;
        odbc_say_error("failed to allocate connection handle\n");
        odbc_session_close(s);
        return 682;
    }
    return 0;
}

// Each handle or flag is reset once dealt with, so a second call does nothing. Environment and
// connection handle survive, which lets odbc_connect run again on the same session.
void odbc_release(odbc_session& s)
{
    if (s.stmt) {
        odbc_mgr.SQLFreeHandle(SQL_HANDLE_STMT, s.stmt);
        s.stmt = nullptr;
    }
    if (s.connected) {
        odbc_mgr.SQLDisconnect(s.dbc);
        s.connected = false;
    }
}

// Children go before parents: the statement and the link first, then the connection handle, then
// the environment it was allocated from.
void odbc_session_close(odbc_session& s)
{
    odbc_release(s);
    if (s.dbc) odbc_mgr.SQLFreeHandle(SQL_HANDLE_DBC, s.dbc);
    if (s.env) odbc_mgr.SQLFreeHandle(SQL_HANDLE_ENV, s.env);
    s.dbc = s.env = nullptr;
}

// ---- Connection string ---------------------------------------------------------------

std::string odbc_conn_value(const std::string& v)
{
    bool plain = v.find_first_of(";{}") == std::string::npos;
    // The emptiness test guards front() and back(), which are undefined on an empty string; an
    // empty value stays unbraced.
    if (plain && !v.empty() && (v.front() == ' ' || v.back() == ' ' || v.front() == '\t' || v.back() == '\t'))
        plain = false;
    if (plain) return v;
    // Inside braces only the closing one needs doubling: a}b; becomes {a}}b;}.
    std::string out = "{";
    for (char ch : v) {
        out += ch;
        if (ch == '}') out += '}';
    }
    out += '}';
    return out;
}

std::string odbc_input_string(const odbc_conn_state& st, bool length_test)
{
    std::string in;
    if (!st.connstr.empty()) in = st.connstr;
    // The name goes as it stands: a remembered "Excel Files;DBQ=<file>;"
    // carries the attributes that reach its file.
    else if (!st.dsn.empty()) in = "DSN=" + st.dsn + ";";
    // Without a user no PWD= part is written either, even when a password is set.
    if (st.user.empty()) return in;
    std::string uid = odbc_conn_value(st.user), pwd = odbc_conn_value(st.password);
    // The test counts the value but not "UID=" and ";". With 10550 bytes so far and an 8-byte
    // user, 10558 is below 10559 and the part is added, giving 10563 bytes; the PWD= test then
    // starts from that length and leaves the password out.
    if (!length_test || in.size() + uid.size() < ODBC_UIDPWD_LIMIT) in += "UID=" + uid + ";";
    if (!length_test || in.size() + pwd.size() < ODBC_UIDPWD_LIMIT) in += "PWD=" + pwd + ";";
    return in;
}

void odbc_settle_auth(odbc_conn_state& st)
{
    const std::string key = st.connstr.empty() ? st.dsn : st.connstr;
    const auto it = st.saved.find(key);
    // An entry saved for this source wins over the _setauth pair. User and password are then
    // filled in separately, so a command that gives just a user takes the remembered password. A
    // pair equal to the one found is not stored, so a source running on set_auth gets no entry of
    // its own.
    const odbc_auth had = it != st.saved.end() ? it->second : st.set_auth;
    if (st.user.empty()) st.user = had.user;
    if (st.password.empty()) st.password = had.password;
    // What this connection goes with is what the source keeps.
    if (st.user != had.user || st.password != had.password) st.saved[key] = {st.user, st.password};
}

bool odbc_auth_text_ok(const std::string& text) { return text.find_first_of(";{}") == std::string::npos; }

int32_t odbc_connect(odbc_session& s, bool length_test, const std::string* input)
{
    const odbc_fn_table& m = odbc_mgr;
    // Runs even when the caller supplies the input string, since the settled password is also what
    // the diagnostics mask.
    odbc_settle_auth(odbc_conn);
    std::string in = input ? *input : odbc_input_string(odbc_conn, length_test);
    SQLSMALLINT outlen = 0;
    SQLRETURN r;
    if (s.wide) {
        std::u16string w = odbc_to_utf16(in);
        // The buffer size of 10574 units includes the terminator, so at most 10573 units of text
        // go in. The ANSI branch has the same room in bytes, 2 * 10574 = 21148.
        if (w.size() >= 10574) w.resize(10573);
        std::u16string out(10574, u'\0');
        r = m.SQLDriverConnectW(s.dbc, nullptr, reinterpret_cast<SQLWCHAR*>(w.data()), SQL_NTS,
                                reinterpret_cast<SQLWCHAR*>(out.data()), 10574, &outlen, odbc_conn.completion);
    } else {
        if (in.size() >= 21148) in.resize(21147);
        std::string out(21148, '\0');
        r = m.SQLDriverConnect(s.dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS,
                               reinterpret_cast<SQLCHAR*>(out.data()), 21148, &outlen, odbc_conn.completion);
    }
    // The text held the password: it is not kept beyond the call.
    std::fill(in.begin(), in.end(), '\0');
    if (!odbc_ok(odbc_note(r))) {
        odbc_report_diag(SQL_HANDLE_DBC, s.dbc);
        m.SQLDisconnect(s.dbc);
        return 682;
    }
    // Set before the statement is allocated, so that odbc_release disconnects if that allocation
    // fails.
    s.connected = true;
    if (!odbc_ok(odbc_note(m.SQLAllocHandle(SQL_HANDLE_STMT, s.dbc, &s.stmt)))) {
        odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
        s.stmt = nullptr;
        odbc_release(s);
        return 682;
    }
    return 0;
}

// ---- Diagnostics -------------------------------------------------------------------

void odbc_report_diag(SQLSMALLINT type, SQLHANDLE h)
{
    res_r_clear();
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    res_legacy_slots[1] = odbc_last_rc;
    res_r_post_scalar("sqlerror", RES_ORDINARY, odbc_last_rc);
    out_level = OUT_ERROR;
    out_ovtx("{p}The ODBC driver reported the following diagnostics{p_end}\n");
    std::string last;
    // A null handle has no records to read and skips the loop. Record numbers start at 1, and a
    // result other than the two successes ends the list.
    for (SQLSMALLINT rec = 1; h; ++rec) {
        SQLCHAR state[6] = {};
        SQLCHAR msg[5300] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        SQLRETURN r = odbc_mgr.SQLGetDiagRec(type, h, rec, state, &native, msg, 5299, &len);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
        last = odbc_mask_password(reinterpret_cast<const char*>(msg));
        out_level = OUT_ERROR;
        out_ovtx(("{p}" + odbc_ovtx_text(last) + "{p_end}\n").c_str());
        out_level = OUT_ERROR;
        out_ovtx(("{p}SQLSTATE=" + odbc_ovtx_text(reinterpret_cast<const char*>(state)) + "{p_end}\n").c_str());
        // A message cut to fit ends the list.
        if (r != SQL_SUCCESS) break;
    }
    // With no record read, last is empty and overwrites the message of an earlier failure.
    if (odbc_info_ready() == 0) odbc_info_set("ODBC_ERR_MSG", last);
}

std::vector<odbc_diag> odbc_fetch_warnings(SQLHSTMT stmt)
{
    std::vector<odbc_diag> out;
    // Reads at most 99 records; a null statement gives an empty list. Unlike in odbc_report_diag,
    // a message cut to its buffer is kept and reading goes on.
    for (SQLSMALLINT rec = 1; stmt && rec < 100; ++rec) {
        SQLCHAR state[6] = {};
        SQLCHAR msg[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        const SQLRETURN r = odbc_mgr.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, rec, state, &native, msg, sizeof msg, &len);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
        const std::string s(reinterpret_cast<const char*>(state));
        if (s != "01004") out.push_back({s, reinterpret_cast<const char*>(msg)});
    }
    return out;
}

std::string odbc_ovtx_text(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the braces of the inserted directives are not escaped again: {a}
    // becomes {c -(}a{c )-}.
    for (char ch : text) {
        if (ch == '{') out += "{c -(}";
        else if (ch == '}') out += "{c )-}";
        else out += ch;
    }
    return out;
}

// ---- Wide or ANSI calls --------------------------------------------------------------

SQLRETURN odbc_exec_direct(odbc_session& s, const std::string& sql)
{
    if (s.wide) {
        std::u16string w = odbc_to_utf16(sql);
        return odbc_note(odbc_mgr.SQLExecDirectW(s.stmt, reinterpret_cast<SQLWCHAR*>(w.data()), SQL_NTS));
    }
    // The call takes a non-const pointer, hence the copy. SQL_NTS makes the driver read up to the
    // terminator, which data() supplies.
    std::string a = sql;
    return odbc_note(odbc_mgr.SQLExecDirect(s.stmt, reinterpret_cast<SQLCHAR*>(a.data()), SQL_NTS));
}

SQLRETURN odbc_prepare(odbc_session& s, const std::string& sql)
{
    if (s.wide) {
        std::u16string w = odbc_to_utf16(sql);
        return odbc_note(odbc_mgr.SQLPrepareW(s.stmt, reinterpret_cast<SQLWCHAR*>(w.data()), SQL_NTS));
    }
    std::string a = sql;
    return odbc_note(odbc_mgr.SQLPrepare(s.stmt, reinterpret_cast<SQLCHAR*>(a.data()), SQL_NTS));
}

SQLRETURN odbc_describe_col(odbc_session& s, SQLUSMALLINT col, odbc_col_desc* out)
{
    SQLSMALLINT len = 0;
    SQLRETURN r;
    if (s.wide) {
        SQLWCHAR name[128] = {};
        r = odbc_mgr.SQLDescribeColW(s.stmt, col, name, 128, &len, &out->type, &out->size, &out->decimals,
                                     &out->nullable);
        // Guarantees a terminator before the conversion scans for one, should the driver fill the
        // whole buffer.
        name[127] = 0;
        out->name = odbc_from_utf16(name);
    } else {
        SQLCHAR name[128] = {};
        r = odbc_mgr.SQLDescribeCol(s.stmt, col, name, 128, &len, &out->type, &out->size, &out->decimals,
                                    &out->nullable);
        name[127] = 0;
        out->name = reinterpret_cast<const char*>(name);
    }
    // 127 UTF-16 units can grow to 381 bytes of UTF-8, so the byte limit is applied again after
    // the conversion.
    if (out->name.size() > 127) out->name.resize(127);
    return odbc_note(r);
}

SQLRETURN odbc_num_result_cols(odbc_session& s, SQLSMALLINT* n)
{
    *n = 0;
    return odbc_note(odbc_mgr.SQLNumResultCols(s.stmt, n));
}

SQLRETURN odbc_get_info_text(odbc_session& s, SQLUSMALLINT item, std::string* out)
{
    SQLSMALLINT len = 0;
    SQLRETURN r;
    if (s.wide) {
        SQLWCHAR buf[510] = {};
        // The length here is in bytes, not units: 510 units of 2 bytes are 1020.
        r = odbc_mgr.SQLGetInfoW(s.dbc, item, buf, 1020, &len);
        buf[509] = 0;
        *out = odbc_from_utf16(buf);
    } else {
        char buf[256] = {};
        r = odbc_mgr.SQLGetInfo(s.dbc, item, buf, 255, &len);
        buf[255] = 0;
        *out = buf;
    }
    return odbc_note(r);
}

// ---- UTF-16 ------------------------------------------------------------------------

std::u16string odbc_to_utf16(const std::string& s)
{
    std::u16string out;
    odbc_to_utf16(s.data(), s.size(), out);
    return out;
}

void odbc_to_utf16(const char* s, size_t size, std::u16string& out)
{
    out.clear();
    // A UTF-8 sequence never yields more units than it has bytes (four bytes give two), so size is
    // enough room.
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const long n = static_cast<long>(size);
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next_general(p, n, i, &cp);
        if (cp < 0) {
            out += u'\uFFFD';
        } else if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
}

std::string odbc_from_utf16(const SQLWCHAR* w, int64_t n)
{
    std::string out;
    if (!w) return out;
    if (n < 0)
        for (n = 0; w[n]; ++n) {
        }
    for (int64_t i = 0; i < n; ++i) {
        uint32_t cp = w[i];
        // A high surrogate counts only with a low one right after it, and i + 1 < n keeps that
        // look ahead inside the text. D83D DE00 joins to U+1F600; a surrogate without its partner
        // becomes U+FFFD below.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Six bits go in each trailing byte and the rest in the first: U+20AC becomes E2 82
            // AC.
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// ---- __ODBC_INFO --------------------------------------------------------------------

namespace {

// Refreshed by odbc_info_ready before each use, so an object that was dropped meanwhile is found
// missing and made anew.
cls_key odbc_info_key = CLS_NULL;

cls_key odbc_info_member(const char* member, bool array)
{
    if (odbc_info_ready()) return CLS_NULL;
    int type = 0;
    cls_key m = cls_member(odbc_info_key, member, &type);
    if (!m) {
        // Adding returns a status and not the key, so the new member is looked up again. An
        // existing member is returned whatever its kind, as type is not compared with array.
        if (array ? cls_add_array(odbc_info_key, member) : cls_add_string(odbc_info_key, member, "")) return CLS_NULL;
        m = cls_member(odbc_info_key, member, &type);
    }
    return m;
}

}  // namespace

int32_t odbc_info_ready()
{
    cls_key k = cls_find("__ODBC_INFO");
    if (k) {
        odbc_info_key = k;
        return 0;
    }
    int32_t rc = cls_find_or_new(&k, "__ODBC_INFO", "odbc__info", false);
    odbc_info_key = rc ? CLS_NULL : k;
    return rc;
}

void odbc_info_set(const char* member, const std::string& text)
{
    // A null key means the object or member could not be made; the text is then dropped without a
    // message, as in the array functions below.
    cls_key m = odbc_info_member(member, false);
    if (m) cls_set_string(m, text.c_str());
}

void odbc_info_clear(const char* member)
{
    cls_key m = odbc_info_member(member, true);
    if (!m) return;
    while (cls_array_last(m) >= 0) cls_array_pop(m);
}

void odbc_info_push(const char* member, const std::string& text)
{
    cls_key m = odbc_info_member(member, true);
    if (m) cls_array_push_string(m, text.c_str());
}

void odbc_info_replace_first(const char* member, const std::string& text)
{
    cls_key m = odbc_info_member(member, true);
    if (m) cls_array_set_string(m, 0, text.c_str());
}
