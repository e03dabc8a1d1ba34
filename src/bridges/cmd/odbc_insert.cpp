// odbc insert: observations of the dataset go to a table of a data source.
//
// Where the driver takes parameters, one prepared INSERT is executed for
// each observation, or for each block of 1000 with column-wise arrays, in
// one transaction committed at the end; a failure rolls it back, so the
// table holds all of the rows or none. Data sources that take no
// parameters (and the oldest version settings) get one literal INSERT per
// observation, in auto-commit. The parameter records and column arrays are
// as many as the varlist is long.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridges/cmd/odbc_cmd.h"
#include "bridges/cmd/odbc_load.h"
#include "bridges/odbc_api.h"
#include "bridges/odbc_conn.h"
#include "bridges/odbc_drivers.h"
#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "unicode/encoding_conv.h"

namespace {

constexpr SQLSMALLINT C_SLONG = -16, C_SSHORT = -15;
constexpr SQLINTEGER ATTR_AUTOCOMMIT = 102, ATTR_PARAM_BIND_TYPE = 18, ATTR_PARAMSET_SIZE = 22;
constexpr SQLSMALLINT END_COMMIT = 0, END_ROLLBACK = 1;
constexpr int64_t BLOCK_ROWS = 1000;

// The server and driver names of the connection, read once and matched
// against the product table.
struct product_info {
    std::string server, driver;
    bool is(odbc_product p) const { return odbc_names_match(server, driver, p); }
};

struct insert_opts {
    bool create = false, overwrite = false, quoted = false, sqlshow = false, block = false;
    std::string table;
    std::vector<std::string> as;
};

// One listed variable and what it is sent as.
struct column {
    uint32_t var = 0;
    uint16_t type = 0;
    std::string name;   // the variable's name
    int64_t width = 0;  // str#: its width; strL: its longest value
    bool binary = false;  // strL holding a binary value in the range
};

struct insert_state {
    odbc_session& s;
    insert_opts opt;
    std::vector<column> cols;
    std::vector<int64_t> obs;  // the selected observations
    product_info product;
    explicit insert_state(odbc_session& session) : s(session) {}
};

void text_line(const std::string& t)
{
    out_level_scope lv(OUT_TEXT);
    out_text(t.c_str());
    out_newline();
}

void show(const insert_state& st, const std::string& sql)
{
    if (st.opt.sqlshow) text_line(sql);
}

SQLRETURN note(SQLRETURN r)
{
    odbc_last_rc = r;
    return r;
}

bool failed(SQLRETURN r) { return !odbc_ok(r) && r != SQL_NO_DATA; }

const char* var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The value a strL cell holds, or null for an empty cell; *status is set
// when the store could not give it.
const strl_gso* strl_value(uint32_t v, int64_t o, int* status)
{
    dsablobdf* h = ds_strl_blob(ds_current, v, static_cast<uint32_t>(o));
    if (!h || !h->igso) return nullptr;
    const strl_gso* g = strl_igso_gso(h->igso);
    if (!g) return nullptr;
    if (strl_is_status(g)) {
        *status = strl_status_of(g);
        return nullptr;
    }
    return g;
}

// Every single quote of text doubled, between quotes.
void append_quoted(std::string& out, const char* text, int64_t len)
{
    out += '\'';
    const char* end = text + len;
    for (const char* p = text; p < end;) {
        const void* q = memchr(p, '\'', static_cast<size_t>(end - p));
        const char* stop = q ? static_cast<const char*>(q) + 1 : end;
        out.append(p, static_cast<size_t>(stop - p));
        if (q) out += '\'';
        p = stop;
    }
    out += '\'';
}

std::string column_list(const insert_state& st)
{
    std::string out;
    if (!st.opt.as.empty()) {
        for (size_t i = 0; i < st.opt.as.size(); ++i) out += (i ? ", " : "") + st.opt.as[i];
    } else {
        for (size_t i = 0; i < st.cols.size(); ++i) out += (i ? ", " : "") + st.cols[i].name;
    }
    return out;
}

std::string build_create(const insert_state& st)
{
    text_line("");
    const bool access = st.product.is(ODBC_PRODUCT_ACCESS);
    const bool sqlserver = st.product.is(ODBC_PRODUCT_SQLSERVER);
    std::string dbl = st.product.is(ODBC_PRODUCT_EXCEL_DBASE) ? " REAL" : " FLOAT(53)";
    std::string text = sqlserver ? " VARCHAR(MAX)" : st.product.is(ODBC_PRODUCT_CLOB_TEXT) ? " CLOB" : " TEXT";
    std::string bin = sqlserver ? " VARBINARY(MAX)" : " BLOB";
    if (access) {
        dbl = " DOUBLE";
        bin = " LONGBINARY";
        text = st.s.wide ? " LONGBINARY" : " LONGTEXT";
    }
    std::string sql = "CREATE TABLE " + st.opt.table + " (";
    for (size_t i = 0; i < st.cols.size(); ++i) {
        const column& c = st.cols[i];
        if (i) sql += ", ";
        sql += i < st.opt.as.size() ? st.opt.as[i] : c.name;
        switch (c.type) {
        case ST_DOUBLE: sql += dbl; break;
        case ST_FLOAT: sql += " FLOAT"; break;
        case ST_LONG:
        case ST_INT: sql += " INTEGER"; break;
        case ST_BYTE: sql += " SMALLINT"; break;
        default:
            if (ds_is_strl(c.type))
                sql += c.binary ? bin : text;
            else if (text == " LONGTEXT")
                sql += text;
            else
                sql += " VARCHAR(" + std::to_string(c.type) + ")";
        }
    }
    sql += ")";
    show(st, sql);
    return sql;
}

std::string build_delete(const insert_state& st)
{
    text_line("");
    std::string sql = "DELETE FROM " + st.opt.table;
    show(st, sql);
    return sql;
}

// create or overwrite, before any row is sent. 0 or 682.
int32_t prepare_table(insert_state& st, bool ansi)
{
    if (!st.opt.create && !st.opt.overwrite) return 0;
    const std::string sql = st.opt.create ? build_create(st) : build_delete(st);
    odbc_mgr.SQLCloseCursor(st.s.stmt);
    const SQLRETURN r = ansi || !st.s.wide
                            ? note(odbc_mgr.SQLExecDirect(st.s.stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                                                          SQL_NTS))
                            : note(odbc_exec_direct(st.s, sql));
    return failed(r) ? 682 : 0;
}

// ---- Literal mode -------------------------------------------------------------------

// The SQL text of a double: twenty decimals, or seventeen significant
// digits where twenty decimals would not give the value back (a value below
// 1e-20 would become 0).
void literal_double(char* num, size_t cap, double x, bool quoted)
{
    // The largest double takes 330 bytes this way; cap holds 400.
    int n = std::clamp(snprintf(num + 1, cap - 2, "%20.20f", x), 0, static_cast<int>(cap) - 3);
    double back = 0;
    const char* at = num + 1;
    while (*at == ' ') ++at;
    const auto got = std::from_chars(at, num + 1 + n, back);
    if (got.ec != std::errc() || back != x)
        n = std::clamp(snprintf(num + 1, cap - 2, "%.17g", x), 0, static_cast<int>(cap) - 3);
    if (!quoted) {
        memmove(num, num + 1, static_cast<size_t>(n) + 1);
        return;
    }
    num[0] = '\'';
    num[n + 1] = '\'';
    num[n + 2] = 0;
}

int32_t insert_literal(insert_state& st)
{
    if (int32_t rc = prepare_table(st, true)) return rc;
    const std::string head = "INSERT INTO " + st.opt.table + " (" + column_list(st) + ") VALUES (";
    std::string sql;
    char num[400];
    for (const int64_t o : st.obs) {
        sql = head;
        for (size_t i = 0; i < st.cols.size(); ++i) {
            const column& c = st.cols[i];
            if (i) sql += ", ";
            const uint32_t o32 = static_cast<uint32_t>(o);
            if (ds_is_numeric(c.type)) {
                const double x = ds_get_num(ds_current, c.var, o32);
                if (mv_is_missing(x)) {
                    sql += "NULL";
                    continue;
                }
                if (c.type == ST_DOUBLE || c.type == ST_FLOAT)
                    literal_double(num, sizeof num, x, st.opt.quoted);
                else
                    snprintf(num, sizeof num, st.opt.quoted ? "'%li'" : "%li", static_cast<long>(x));
                sql += num;
            } else if (ds_is_str(c.type)) {
                char buf[ST_STR_MAX + 1];
                ds_get_str(ds_current, c.var, o32, buf);
                append_quoted(sql, buf, static_cast<int64_t>(strlen(buf)));
            } else {
                int status = 0;
                const strl_gso* g = strl_value(c.var, o, &status);
                if (status) return err_dsa_rc(status);
                int64_t len = 0;
                const char* text = g && g->type != STRL_BINARY ? strl_gso_text(g, &len) : "";
                append_quoted(sql, text, len);
            }
        }
        sql += ")";
        show(st, sql);
        odbc_mgr.SQLCloseCursor(st.s.stmt);
        if (failed(note(odbc_mgr.SQLExecDirect(st.s.stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)))) return 682;
    }
    return 0;
}

// ---- Parameter mode -------------------------------------------------------------------

// The buffer of one parameter in row mode.
struct param {
    SQLLEN ind = 0;
    int32_t ival = 0;
    int16_t sval = 0;
    double dval = 0;
    std::vector<char> text;  // the value of a str# variable
    std::u16string wide;     // the UTF-16 of a text in wide mode
};

// The arrays of one parameter in block mode.
struct block_column {
    std::vector<SQLLEN> ind = std::vector<SQLLEN>(BLOCK_ROWS);
    std::vector<int32_t> ints;
    std::vector<double> dbls;
    std::vector<char> bytes;  // BLOCK_ROWS strings of width + 1 bytes
    std::vector<SQLWCHAR> wide;
    size_t stride = 0;        // bytes or units of one string
};

// UTF-16 of text into dst of cap units (terminated), straight into the
// bound buffer; the scratch copy serves only text the fast conversion
// refuses.
void to_wide(const char* text, SQLWCHAR* dst, size_t cap, std::u16string& scratch)
{
    if (u8_to_u16(text, reinterpret_cast<char16_t*>(dst), static_cast<long>(cap)) == 0) return;
    scratch = odbc_to_utf16(text);
    const size_t n = std::min(scratch.size(), cap - 1);
    memcpy(dst, scratch.data(), n * 2);
    dst[n] = 0;
}

// Binds parameter n to one row's string of len bytes (its UTF-16 in wide
// mode, unless it goes as bytes): with its own length and a column size
// that holds it. A driver may keep what it read of a binding, the value's
// length among it, from one execution to the next, so each row's string is
// bound again rather than written into one buffer bound once. 0 or 682.
int32_t bind_row_string(insert_state& st, SQLUSMALLINT n, const column& c, param& p, const char* bytes, int64_t len)
{
    const bool strl = ds_is_strl(c.type);
    SQLSMALLINT vt, pt;
    SQLPOINTER buf;
    SQLLEN cap;
    SQLULEN size;
    if (strl && c.binary) {
        vt = SQL_C_BINARY, pt = SQL_LONGVARBINARY;
        buf = const_cast<char*>(bytes), cap = len, p.ind = len;
        size = static_cast<SQLULEN>(len);
    } else if (st.s.wide) {
        vt = SQL_C_WCHAR, pt = strl ? SQL_WLONGVARCHAR : SQL_WCHAR;
        odbc_to_utf16(bytes, static_cast<size_t>(len), p.wide);
        buf = p.wide.data(), cap = static_cast<SQLLEN>(p.wide.size() + 1) * 2;
        p.ind = static_cast<SQLLEN>(p.wide.size()) * 2;
        size = p.wide.size();
    } else {
        // The stored text ends with its terminator.
        vt = SQL_C_CHAR, pt = strl ? SQL_LONGVARCHAR : SQL_CHAR;
        buf = const_cast<char*>(bytes), cap = len + 1, p.ind = len;
        size = static_cast<SQLULEN>(len);
    }
    // An empty value still declares a column of one.
    size = std::max<SQLULEN>(size, 1);
    return failed(note(odbc_mgr.SQLBindParameter(st.s.stmt, n, SQL_PARAM_INPUT, vt, pt, size, 0, buf, cap, &p.ind)))
               ? 682
               : 0;
}

int32_t insert_rows(insert_state& st, std::vector<param>& ps)
{
    // The numbers are bound once: their buffers have one size.
    for (size_t i = 0; i < st.cols.size(); ++i) {
        const column& c = st.cols[i];
        param& p = ps[i];
        SQLSMALLINT vt, pt;
        SQLPOINTER buf;
        if (c.type == ST_DOUBLE || c.type == ST_FLOAT) {
            vt = SQL_C_DOUBLE, pt = SQL_DOUBLE, buf = &p.dval;
        } else if (c.type == ST_LONG) {
            vt = C_SLONG, pt = SQL_INTEGER, buf = &p.ival;
        } else if (ds_is_numeric(c.type)) {
            vt = C_SSHORT, pt = SQL_SMALLINT, buf = &p.sval;
        } else {
            continue;
        }
        if (failed(note(odbc_mgr.SQLBindParameter(st.s.stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, vt, pt,
                                                  0, 0, buf, 0, &p.ind))))
            return 682;
    }
    for (size_t i = 0; i < st.cols.size(); ++i)
        if (ds_is_str(st.cols[i].type)) ps[i].text.assign(ST_STR_MAX + 1, 0);
    for (const int64_t o : st.obs) {
        const uint32_t o32 = static_cast<uint32_t>(o);
        for (size_t i = 0; i < st.cols.size(); ++i) {
            const column& c = st.cols[i];
            param& p = ps[i];
            const auto n = static_cast<SQLUSMALLINT>(i + 1);
            if (ds_is_numeric(c.type)) {
                const double x = ds_get_num(ds_current, c.var, o32);
                const bool miss = mv_is_missing(x);
                p.ind = miss ? SQL_NULL_DATA : 0;
                // Only the integer types go as integers; a double may lie
                // beyond any integer's range.
                if (c.type == ST_DOUBLE || c.type == ST_FLOAT) {
                    p.dval = x;
                } else {
                    p.ival = miss ? 0 : static_cast<int32_t>(x);
                    p.sval = static_cast<int16_t>(p.ival);
                }
                continue;
            }
            const char* bytes = p.text.data();
            int64_t len = 0;
            if (ds_is_str(c.type)) {
                ds_get_str(ds_current, c.var, o32, p.text.data());
                len = static_cast<int64_t>(strlen(bytes));
            } else {
                int status = 0;
                const strl_gso* g = strl_value(c.var, o, &status);
                if (status) return err_dsa_rc(status);
                bytes = g ? strl_gso_text(g, &len) : "";
            }
            if (int32_t rc = bind_row_string(st, n, c, p, bytes, len)) return rc;
        }
        if (failed(note(odbc_mgr.SQLExecute(st.s.stmt)))) return 682;
    }
    return 0;
}

void fill_block_row(const insert_state& st, std::vector<block_column>& bc, int64_t o, size_t row,
                    std::u16string& scratch)
{
    const uint32_t o32 = static_cast<uint32_t>(o);
    for (size_t i = 0; i < st.cols.size(); ++i) {
        const column& c = st.cols[i];
        block_column& b = bc[i];
        if (ds_is_numeric(c.type)) {
            const double x = ds_get_num(ds_current, c.var, o32);
            const bool miss = mv_is_missing(x);
            b.ind[row] = miss ? SQL_NULL_DATA : 0;
            if (!b.dbls.empty())
                b.dbls[row] = x;
            else
                b.ints[row] = miss ? 0 : static_cast<int32_t>(x);
        } else if (!b.wide.empty()) {
            char text[ST_STR_MAX + 1];
            ds_get_str(ds_current, c.var, o32, text);
            to_wide(text, b.wide.data() + row * b.stride, b.stride, scratch);
            b.ind[row] = SQL_NTS;
        } else {
            ds_get_str(ds_current, c.var, o32, b.bytes.data() + row * b.stride);
            b.ind[row] = SQL_NTS;
        }
    }
}

int32_t insert_blocks(insert_state& st)
{
    const bool wide = st.s.wide;
    std::vector<block_column> bc(st.cols.size());
    for (size_t i = 0; i < st.cols.size(); ++i) {
        const column& c = st.cols[i];
        block_column& b = bc[i];
        SQLSMALLINT vt, pt;
        SQLULEN size = 0;
        SQLPOINTER buf;
        SQLLEN len = 0;
        if (c.type == ST_DOUBLE || c.type == ST_FLOAT) {
            b.dbls.assign(BLOCK_ROWS, 0);
            vt = SQL_C_DOUBLE, pt = SQL_DOUBLE, buf = b.dbls.data(), len = 8;
        } else if (ds_is_numeric(c.type)) {
            b.ints.assign(BLOCK_ROWS, 0);
            vt = C_SLONG, pt = c.type == ST_LONG ? SQL_INTEGER : SQL_SMALLINT, buf = b.ints.data(), len = 4;
        } else {
            size = static_cast<SQLULEN>(c.width);
            if (wide) {
                // UTF-16 never takes more units than UTF-8 takes bytes.
                b.stride = static_cast<size_t>(c.width) + 1;
                b.wide.assign(b.stride * BLOCK_ROWS, 0);
                vt = SQL_C_WCHAR, pt = SQL_WCHAR, buf = b.wide.data(), len = static_cast<SQLLEN>(b.stride * 2);
            } else {
                b.stride = static_cast<size_t>(c.width) + 1;
                b.bytes.assign(b.stride * BLOCK_ROWS, 0);
                vt = SQL_C_CHAR, pt = SQL_CHAR, buf = b.bytes.data(), len = static_cast<SQLLEN>(b.stride);
            }
        }
        if (failed(note(odbc_mgr.SQLBindParameter(st.s.stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, vt, pt,
                                                  size, 0, buf, len, b.ind.data()))))
            return 682;
    }
    auto paramset = [&st](int64_t n) {
        return failed(note(odbc_mgr.SQLSetStmtAttr(st.s.stmt, ATTR_PARAMSET_SIZE,
                                                   reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(n)), 0)));
    };
    if (paramset(BLOCK_ROWS)) return 682;
    if (failed(note(odbc_mgr.SQLSetStmtAttr(st.s.stmt, ATTR_PARAM_BIND_TYPE, nullptr, 0)))) return 682;
    const int64_t count = static_cast<int64_t>(st.obs.size());
    const int64_t full = count / BLOCK_ROWS;
    const int64_t rest = count - full * BLOCK_ROWS;
    std::u16string scratch;
    size_t next = 0;
    for (int64_t k = 0; k < full; ++k) {
        for (size_t row = 0; row < static_cast<size_t>(BLOCK_ROWS); ++row) fill_block_row(st, bc, st.obs[next++], row, scratch);
        if (failed(note(odbc_mgr.SQLExecute(st.s.stmt)))) return 682;
    }
    if (rest) {
        if (paramset(rest)) return 682;
        for (size_t row = 0; row < static_cast<size_t>(rest); ++row) fill_block_row(st, bc, st.obs[next++], row, scratch);
        if (failed(note(odbc_mgr.SQLExecute(st.s.stmt)))) return 682;
    }
    return 0;
}

int32_t insert_params(insert_state& st)
{
    bool block = st.opt.block;
    if (block && std::any_of(st.cols.begin(), st.cols.end(), [](const column& c) { return ds_is_strl(c.type); })) {
        out_level_scope lv(OUT_TEXT);
        out_ovtx("{text}{cmd:block} option ignored.  {cmd:block} cannot be used with strL data types.\n");
        out_newline();
        block = false;
    }
    if (int32_t rc = prepare_table(st, false)) return rc;
    if (failed(note(odbc_mgr.SQLSetConnectAttr(st.s.dbc, ATTR_AUTOCOMMIT, nullptr, SQL_NTS)))) return 682;
    std::string sql = "INSERT INTO " + st.opt.table + " (" + column_list(st) + ") VALUES (";
    for (size_t i = 0; i < st.cols.size(); ++i) sql += i + 1 < st.cols.size() ? "?, " : "?";
    sql += ")";
    show(st, sql);
    if (!odbc_ok(note(odbc_prepare(st.s, sql)))) return 682;
    std::vector<param> ps(st.cols.size());
    int32_t rc = block ? insert_blocks(st) : insert_rows(st, ps);
    if (rc == 0 && !odbc_ok(note(odbc_mgr.SQLEndTran(SQL_HANDLE_DBC, st.s.dbc, END_COMMIT)))) rc = 682;
    if (rc) {
        // Nothing of a failed insert stays: the rows sent so far go back.
        // The diagnostics are those of the failure, not of the rollback.
        const SQLRETURN keep = odbc_last_rc;
        odbc_mgr.SQLEndTran(SQL_HANDLE_DBC, st.s.dbc, END_ROLLBACK);
        odbc_last_rc = keep;
    }
    return rc;
}

}  // namespace

int32_t odbc_insert(cmd_ctx& ctx, odbc_session& s)
{
    if (ds_N == 0) return err_rc(2000);
    if (ds_K == 0) return err_rc(111);
    syn_block* b = &ctx.syn;
    b->sp_wt = SYN_REFUSED;
    b->sp_using = SYN_REFUSED;
    b->sp_exp = SYN_REFUSED;
    b->sp_vl = SYN_OPTIONAL;
    b->vl_exist = 1;
    b->sp_if = 0;
    b->sp_in = 0;
    b->sp_opts = 0;
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    const int64_t first = b->has_in ? b->in_first : 1;
    const int64_t last = std::min<int64_t>(b->has_in ? b->in_last : ds_N, ds_N);

    insert_state st(s);
    insert_opts& o = st.opt;
    o.create = syn_opt_onoff(b, "create", 2, 0) == 1;
    o.overwrite = syn_opt_onoff(b, "overwrite", 4, 0) == 1;
    const bool insert = syn_opt_onoff(b, "insert", 3, 0) == 1;
    auto refuse = [](const char* msg) {
        out_level_scope lv(OUT_ERROR);
        out_text(msg);
        return 198;
    };
    if (int(o.create) + int(o.overwrite) + int(insert) >= 2)
        return refuse("create, overwrite, and insert are mutually exclusive options\n");
    o.quoted = syn_opt_onoff(b, "quoted", 1, 0) == 1;
    o.sqlshow = syn_opt_onoff(b, "sqlshow", 3, 0) == 1;
    o.block = syn_opt_onoff(b, "block", 5, 0) == 1;
    std::string as;
    if (odbc_opt_text(b, "as", 2, 51798, &as)) {
        size_t at = 0;
        while (o.as.size() < 500) {
            at = as.find_first_not_of(" \t", at);
            if (at == std::string::npos) break;
            const size_t end = std::min(as.find_first_of(" \t", at), as.size());
            o.as.push_back(as.substr(at, end - at));
            at = end;
        }
    }
    const bool has_table = odbc_opt_text(b, "table", 1, 128, &o.table);
    odbc_conn_given given;
    if (int32_t rc = odbc_conn_options(b, &given)) return rc;
    if (!has_table || o.table.empty()) return refuse("table() is required.\n");
    if (odbc_conn.dsn.empty() && odbc_conn.connstr.empty()) return refuse("dsn() or connectionstring() required\n");
    if (given.dsn && given.connstr) return refuse("dsn() and connectionstring() are mutually exclusive\n");
    if (int32_t rc = odbc_auth_options(b)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // The listed variables (without a varlist, the parser's list of every
    // variable) and the selected observations.
    const int32_t nv = b->vl_n;
    st.cols.resize(static_cast<size_t>(nv));
    for (int32_t i = 0; i < nv; ++i) {
        column& c = st.cols[static_cast<size_t>(i)];
        c.var = static_cast<uint32_t>(b->vl_vr[i]);
        c.type = ds_typ[c.var - 1];
        c.name = var_name(c.var);
        c.width = ds_is_str(c.type) ? c.type : 0;
    }
    for (int64_t obs = first; obs <= last; ++obs)
        if (util_if_true_in(b, obs)) st.obs.push_back(obs);
    for (column& c : st.cols) {
        if (!ds_is_strl(c.type)) continue;
        // strL buffers hold the longest value; whether any is binary
        // decides the column's type.
        for (int64_t obs = first; obs <= last; ++obs) {
            int status = 0;
            const strl_gso* g = strl_value(c.var, obs, &status);
            if (status) return err_dsa_rc(status);
            if (!g) continue;
            int64_t len = 0;
            strl_gso_text(g, &len);
            c.width = std::max(c.width, len);
            if (g->type == STRL_BINARY) c.binary = true;
        }
    }

    if (int32_t rc = odbc_connect(s, true)) return rc;
    odbc_get_info_text(s, SQL_SERVER_NAME, &st.product.server);
    odbc_get_info_text(s, SQL_DRIVER_NAME, &st.product.driver);
    const bool literal = set_version < 1100 || st.product.is(ODBC_PRODUCT_EXCEL_DBASE);
    int32_t rc = literal ? insert_literal(st) : insert_params(st);
    if (rc) odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
    odbc_release(s);
    return rc;
}
