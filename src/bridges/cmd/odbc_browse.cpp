// odbc list, query and describe.
#include "bridges/cmd/odbc_browse.h"

#include <cstring>

#include "bridges/cmd/odbc_cmd.h"
#include "bridges/odbc_drivers.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"

namespace {

// Sets the shared out_level before writing, as odbc_txt and odbc_mark do, so lines of different
// kinds can follow one another without anyone restoring the level. The text is written as it
// stands and must bring its own newline.
void odbc_err(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
}

void odbc_txt(const std::string& text)
{
    out_level = OUT_TEXT;
    out_text(text.c_str());
}

// Text given here is read as markup, so a name from the driver must first go through
// odbc_ovtx_text or pass odbc_link_safe; otherwise a brace in it would be taken for a directive.
// odbc_txt is the way out for names that do neither.
void odbc_mark(const std::string& markup)
{
    out_level = OUT_TEXT;
    out_ovtx(markup.c_str());
}

void odbc_rule() { odbc_mark("{hline 79}\n"); }

// Columns a name takes: display columns in wide mode, bytes otherwise.
int odbc_width(const std::string& t, bool wide)
{
    // Names are UTF-8 in wide mode, where bytes and columns differ: an accented letter may take
    // two bytes but one column. Padding by bytes would push the second column out of line.
    return wide ? u8_display_width(t.c_str(), static_cast<long>(t.size())) : static_cast<int>(t.size());
}

// Adds nothing when the text already reaches the column, so a long name runs straight into what
// follows it. With used 30 and column 35 it writes 5 blanks; with used 40, none.
void odbc_pad(int used, int column)
{
    if (column - used > 0) odbc_txt(std::string(column - used, ' '));
}

// Only the buffer for the current mode is read, the one the caller bound; the other is ignored.
// Both must be zero-terminated.
std::string odbc_fixed(const SQLCHAR* a, const SQLWCHAR* w, bool wide)
{
    return wide ? odbc_from_utf16(w) : std::string(reinterpret_cast<const char*>(a));
}

}  // namespace

// A name refused here is still shown by the callers, only without its link.
bool odbc_link_safe(const std::string& name) { return name.find_first_of("\"{}`") == std::string::npos; }

// ---- list ----------------------------------------------------------------------------

namespace {

// The heading goes through the same layout as the rows but is never a link. The description starts
// at column 35 and is cut to 43 bytes, so a row of plain ASCII with a short name ends by column
// 78, inside the 79-column rule.
void odbc_print_dsn_line(const std::string& name, const std::string& desc, bool heading, bool wide)
{
    if (!heading && odbc_link_safe(name)) odbc_mark("{orvel odbc query \"" + name + "\", dialog(complete):" + name + "}");
    else odbc_txt(name);
    odbc_pad(odbc_width(name, wide), 35);
    odbc_txt(desc.substr(0, 43));
    out_newline();
}

}  // namespace

int32_t odbc_list(cmd_ctx& c, odbc_session& s)
{
    odbc_info_set("ODBC_ERR_MSG", "");
    if (*tok_next(&c.cur, tok_delims_std)) {
        odbc_err("invalid syntax\n");
        return 198;
    }
    out_newline();
    odbc_print_dsn_line("Data Source Name", "Driver", true, s.wide);
    odbc_rule();
    for (const char* m : {"DS", "DSDESC", "DSLABEL"}) odbc_info_clear(m);
    // Each of the three arrays starts with a placeholder, so that the same position in DS, DSDESC
    // and DSLABEL keeps meaning the same source. If the loop finds nothing, the label saying that
    // no sources are configured stays as the only entry.
    odbc_info_push("DS", "");
    odbc_info_push("DSDESC", "");
    odbc_info_push("DSLABEL", "<ODBC data sources have not been configured>");
    bool first = true;
    for (;;) {
        std::string name, desc;
        SQLSMALLINT nlen = 0, dlen = 0;
        SQLRETURN r;
        if (s.wide) {
            SQLWCHAR n[258] = {}, d[512] = {};
            // SQL_FETCH_NEXT on a fresh environment starts at the first source and then moves on
            // by one per call. The W function takes its buffer sizes in characters, not bytes,
            // hence 258 and 512.
            r = odbc_mgr.SQLDataSourcesW(s.env, SQL_FETCH_NEXT, n, 258, &nlen, d, 512, &dlen);
            // Ends both buffers by hand, so that a name or description filling its buffer can't be
            // read past the end.
            n[257] = d[511] = 0;
            name = odbc_from_utf16(n);
            desc = odbc_from_utf16(d);
        } else {
            SQLCHAR n[129] = {}, d[256] = {};
            r = odbc_mgr.SQLDataSources(s.env, SQL_FETCH_NEXT, n, 129, &nlen, d, 256, &dlen);
            n[128] = d[255] = 0;
            name = reinterpret_cast<const char*>(n);
            desc = reinterpret_cast<const char*>(d);
        }
        odbc_last_rc = r;
        // The only way out of the loop: the end of the list and a driver manager error both stop
        // it, and both still give return code 0. The code itself stays in odbc_last_rc.
        if (!odbc_ok(r)) break;
        if (first) {
            // The selection list's first entry now invites a choice.
            odbc_info_replace_first("DSLABEL", "<Select one>");
            first = false;
        }
        odbc_print_dsn_line(name, desc, false, s.wide);
        odbc_info_push("DS", name);
        odbc_info_push("DSDESC", desc);
        odbc_info_push("DSLABEL", name + " -- " + desc);
    }
    odbc_rule();
    return 0;
}

// ---- query ---------------------------------------------------------------------------

int32_t odbc_query(cmd_ctx& c, odbc_session& s)
{
    odbc_info_set("ODBC_ERR_MSG", "");
    const char* t = tok_next(&c.cur, tok_delims_word);
    bool conn_mode = false;
    if (!*t) {
        // Without a name the source remembered in odbc_conn is used again, so this is an error
        // only when none was set before.
        if (odbc_conn.dsn.empty()) {
            odbc_err("no DataSourceName specified\n");
            return 198;
        }
    } else if (*t == ',') {
        // The comma goes back to the cursor because the option parser below needs to see it. The
        // remembered source is dropped, or the test for both a source and a connection string
        // would fail on a name this line never gave.
        tok_unget(&c.cur);
        odbc_conn.dsn.clear();
        conn_mode = true;
    } else {
        std::string name = *t == '"' ? t + 1 : t;
        if (name.size() > ODBC_DSN_MAX) {
            odbc_err("DataSourceName too long\n");
            return 198;
        }
        odbc_conn.dsn = name;
    }
    // A connection string of an earlier command never leaks into this one.
    odbc_conn.connstr.clear();
    if (int32_t rc = syn_parse_as(&c.cur, &c.syn, SYN_OPTIONS_ONLY)) return rc;
    syn_block* b = &c.syn;
    bool verbose = syn_opt_onoff(b, "verbose", 4, 0) == 1;
    bool schema = syn_opt_onoff(b, "schema", 4, 0) == 1;
    bool useempty = syn_opt_onoff(b, "useemptystr", 7, 0) == 1;
    std::string cs;
    if (odbc_opt_text(b, "connectionstring", 4, ODBC_CONNSTR_MAX, &cs)) odbc_conn.connstr = cs;
    if (int32_t rc = odbc_auth_options(b)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // These checks look at odbc_conn itself, which works because dsn was cleared or set above and
    // connstr was emptied before its option was read. They come before odbc_connect, so a bad line
    // opens no connection.
    if (conn_mode && odbc_conn.connstr.empty()) {
        odbc_err("Must specify either a \"dsn\" or connectionstring()\n");
        return 198;
    }
    if (!odbc_conn.dsn.empty() && !odbc_conn.connstr.empty()) {
        odbc_err("\"DataSourceName\" and connectionstring() are mutually exclusive\n");
        return 198;
    }
    if (int32_t rc = odbc_connect(s, false)) return rc;
    std::string path;
    // From here on the connection is open, and each return has to go through odbc_release.
    // Diagnostics are read first, while the handle still has them.
    if (!odbc_ok(odbc_get_info_text(s, SQL_DATABASE_NAME, &path))) {
        odbc_report_diag(SQL_HANDLE_DBC, s.dbc);
        odbc_release(s);
        return 682;
    }
    if (path.size() > 509) path.resize(509);
    // These two names stand for a driver rather than one file, so the path is added for later
    // commands: "Excel Files" with path C:\b.xls becomes "Excel Files;DBQ=C:\b.xls;". The
    // comparison is exact, so a name already extended isn't extended twice. odbc_describe cuts it
    // at the first semicolon for its query link.
    if (odbc_conn.dsn == "Excel Files" || odbc_conn.dsn == "MS Access Database")
        odbc_conn.dsn = odbc_conn.dsn + ";DBQ=" + path + ";";

    SQLRETURN r;
    // Here the table pattern "%" matches every name and the null type sets no limit, so verbose
    // and useemptystr have no effect on these sources.
    if (odbc_is_excel_dbase(s)) {
        SQLCHAR all[] = "%";
        r = odbc_mgr.SQLTables(s.stmt, nullptr, 0, nullptr, 0, all, SQL_NTS, nullptr, 0);
    } else {
        std::string types = verbose ? "'ALIAS','NICKNAME','TABLE','TYPED TABLE','TYPED VIEW','VIEW'" : "TABLE";
        // ODBC tells a null argument, which sets no limit, from an empty string. The flag picks
        // which of the two is passed; the length is 0 either way.
        bool empty = useempty || odbc_is_monetdb(s);
        if (s.wide) {
            std::u16string w = odbc_to_utf16(types);
            SQLWCHAR none[1] = {0};
            SQLWCHAR* e = empty ? none : nullptr;
            r = odbc_mgr.SQLTablesW(s.stmt, e, 0, e, 0, e, 0, reinterpret_cast<SQLWCHAR*>(w.data()), SQL_NTS);
        } else {
            SQLCHAR none[1] = {0};
            SQLCHAR* e = empty ? none : nullptr;
            r = odbc_mgr.SQLTables(s.stmt, e, 0, e, 0, e, 0, reinterpret_cast<SQLCHAR*>(types.data()), SQL_NTS);
        }
    }
    odbc_last_rc = r;
    if (!odbc_ok(r)) {
        odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
        odbc_release(s);
        return 682;
    }
    SQLCHAR sch_a[129] = {}, tab_a[129] = {};
    SQLWCHAR sch_w[129] = {}, tab_w[129] = {};
    SQLLEN sch_ind = 0, tab_ind = 0;
    SQLSMALLINT ctype = s.wide ? SQL_C_WCHAR : SQL_C_CHAR;
    // Buffer sizes for SQLBindCol are in bytes: 129 UTF-16 units take 258. Columns 2 and 3 of the
    // SQLTables result are the schema and the table name. SQLFetch writes straight into these
    // locals, so they must stay alive until the last fetch.
    if (schema) odbc_mgr.SQLBindCol(s.stmt, 2, ctype, s.wide ? (void*)sch_w : (void*)sch_a, s.wide ? 258 : 129, &sch_ind);
    odbc_mgr.SQLBindCol(s.stmt, 3, ctype, s.wide ? (void*)tab_w : (void*)tab_a, s.wide ? 258 : 129, &tab_ind);

    out_newline();
    odbc_mark("DataSource: {result:" + odbc_ovtx_text(conn_mode ? "ConnectionString" : odbc_conn.dsn) + "}\n");
    odbc_mark("Path      : {result:" + odbc_ovtx_text(path) + "}\n");
    odbc_rule();
    odbc_info_clear("TABLE");
    for (;;) {
        sch_a[0] = tab_a[0] = 0;
        sch_w[0] = tab_w[0] = 0;
        SQLRETURN f = odbc_last_rc = odbc_mgr.SQLFetch(s.stmt);
        if (!odbc_ok(f)) break;
        // A NULL schema leaves its buffer as it was: empty.
        std::string tab = tab_ind == SQL_NULL_DATA ? "" : odbc_fixed(tab_a, tab_w, s.wide);
        std::string sch = !schema || sch_ind == SQL_NULL_DATA ? "" : odbc_fixed(sch_a, sch_w, s.wide);
        if (tab.size() > 127) tab.resize(127);
        if (sch.size() > 127) sch.resize(127);
        // With a connection string there is no source name for a link to lean on: the tables are
        // listed as plain names, without schema, and TABLE stays empty.
        if (conn_mode) {
            odbc_mark(odbc_ovtx_text(tab) + "\n");
            continue;
        }
        std::string full = sch.empty() ? tab : sch + "." + tab;
        if (odbc_link_safe(full)) odbc_mark("{orvel odbc desc \"" + full + "\":" + full + "}\n");
        else odbc_txt(full + "\n");
        // Pushed even when the name was not fit for a link, so the array matches the printed list.
        odbc_info_push("TABLE", full);
    }
    odbc_rule();
    odbc_release(s);
    return 0;
}

// ---- describe ------------------------------------------------------------------------

namespace {

// Prints no newline; the caller ends the line. The type starts at column 44 and is cut to 34
// bytes.
void odbc_print_var_line(const std::string& name, const std::string& type, bool heading, bool wide)
{
    std::string shown = name;
    // 32 characters at most, counted in UTF-8 when the name is valid UTF-8.
    size_t cut = 0;
    int chars = 0;
    bool valid = true;
    while (cut < name.size() && chars < 32) {
        unsigned char ch = static_cast<unsigned char>(name[cut]);
        // The lead byte gives the length of the character: 0xC3 shifted right by 5 is 6, so two
        // bytes. A stray continuation byte gives 0, and the name is then cut by bytes instead.
        // Forty two-byte letters are cut at byte 64, never inside a letter.
        size_t len = ch < 0x80 ? 1 : (ch >> 5) == 6 ? 2 : (ch >> 4) == 14 ? 3 : (ch >> 3) == 30 ? 4 : 0;
        if (len == 0 || cut + len > name.size()) {
            valid = false;
            break;
        }
        cut += len;
        ++chars;
    }
    if (!valid) cut = std::min<size_t>(name.size(), 32);
    if (cut < name.size()) shown = name.substr(0, cut) + "..";
    if (heading) odbc_txt(shown);
    else odbc_mark("{result:" + odbc_ovtx_text(shown) + "}");
    odbc_pad(odbc_width(shown, wide), 44);
    odbc_txt(type.substr(0, 34));
}

}  // namespace

int32_t odbc_describe(cmd_ctx& c, odbc_session& s)
{
    odbc_info_set("ODBC_ERR_MSG", "");
    const char* t = tok_next(&c.cur, tok_delims_word);
    if (!*t || *t == ',') {
        odbc_err("must specify a TableName\n");
        return 198;
    }
    std::string full = *t == '"' ? t + 1 : t;
    if (full.size() > 128) {
        odbc_err("TableName too long\n");
        return 198;
    }
    std::string schema, table = full;
    bool has_schema = false;
    // Only the first dot splits: "a.b.c" gives schema "a" and table "b.c". has_schema is kept
    // apart from the text because an empty schema, as in ".t", is still passed on as one.
    if (size_t dot = full.find('.'); dot != std::string::npos) {
        has_schema = true;
        schema = full.substr(0, dot);
        table = full.substr(dot + 1);
    }
    if (int32_t rc = syn_parse_as(&c.cur, &c.syn, SYN_OPTIONS_ONLY)) return rc;
    syn_block* b = &c.syn;
    odbc_conn_given given;
    odbc_conn_options(b, &given);
    if (int32_t rc = odbc_auth_options(b)) return rc;
    bool useempty = syn_opt_onoff(b, "useemptystr", 7, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (odbc_conn.dsn.empty() && odbc_conn.connstr.empty()) {
        odbc_err("dsn() or connectionstring() required\n");
        return 198;
    }
    // Tests what this line gave, not odbc_conn: a source remembered from an earlier command may
    // stand beside a new connectionstring() without being a conflict.
    if (given.dsn && given.connstr) {
        odbc_err("dsn() and connectionstring() are mutually exclusive\n");
        return 198;
    }
    if (int32_t rc = odbc_connect(s, true)) return rc;
    bool empty = useempty || odbc_is_monetdb(s);
    SQLRETURN r;
    if (s.wide) {
        std::u16string ws = odbc_to_utf16(schema), wt = odbc_to_utf16(table);
        SQLWCHAR none[1] = {0};
        SQLWCHAR* e = empty ? none : nullptr;
        // A schema the user typed always wins; the null or empty choice applies only without one.
        SQLWCHAR* sp = has_schema ? reinterpret_cast<SQLWCHAR*>(ws.data()) : e;
        r = odbc_mgr.SQLColumnsW(s.stmt, e, 0, sp, has_schema ? SQL_NTS : 0, reinterpret_cast<SQLWCHAR*>(wt.data()),
                                 SQL_NTS, e, 0);
    } else {
        SQLCHAR none[1] = {0};
        SQLCHAR* e = empty ? none : nullptr;
        SQLCHAR* sp = has_schema ? reinterpret_cast<SQLCHAR*>(schema.data()) : e;
        r = odbc_mgr.SQLColumns(s.stmt, e, 0, sp, has_schema ? SQL_NTS : 0, reinterpret_cast<SQLCHAR*>(table.data()),
                                SQL_NTS, e, 0);
    }
    SQLCHAR name_a[129] = {}, type_a[129] = {};
    SQLWCHAR name_w[129] = {};
    SQLLEN name_ind = 0, type_ind = 0;
    if (odbc_ok(odbc_last_rc = r)) {
        odbc_mgr.SQLBindCol(s.stmt, 4, s.wide ? SQL_C_WCHAR : SQL_C_CHAR, s.wide ? (void*)name_w : (void*)name_a,
                            s.wide ? 258 : 129, &name_ind);
        // The type name is bound as narrow text even in wide mode, so it is read from type_a in
        // both. r takes this result, letting the test below cover the catalog call as well as this
        // bind.
        r = odbc_last_rc = odbc_mgr.SQLBindCol(s.stmt, 6, SQL_C_CHAR, type_a, 129, &type_ind);
    }
    if (!odbc_ok(r)) {
        odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
        odbc_release(s);
        return 682;
    }
    // A catalog without a column of the table may mean the table is not
    // there: the statement that loads it then gives the driver's own error,
    // as load does, rather than an empty description.
    SQLRETURN fetched = odbc_last_rc = odbc_mgr.SQLFetch(s.stmt);
    if (!odbc_ok(fetched)) {
        // The statement still has the catalog's cursor open, and ODBC refuses to run another query
        // on it until that is closed.
        odbc_mgr.SQLCloseCursor(s.stmt);
        std::string sql = "SELECT * FROM ";
        for (const std::string* part : {has_schema ? &schema : nullptr, &table}) {
            if (!part) continue;
            sql += '"';
            // Doubles each quote inside a name: schema a and table b"c give SELECT * FROM
            // "a"."b""c".
            for (char ch : *part) sql += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            sql += part == &table ? "\"" : "\".";
        }
        // On success fetched still holds the failed fetch, so the listing loop below ends at once
        // and the table is shown with its heading and no columns.
        if (!odbc_ok(odbc_last_rc = odbc_exec_direct(s, sql))) {
            odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
            odbc_release(s);
            return 682;
        }
    }
    out_newline();
    if (odbc_conn.connstr.empty()) {
        const std::string& dsn = odbc_conn.dsn;
        std::string shown = "DataSource: {result:" + odbc_ovtx_text(dsn) + "}";
        std::string target = dsn.find("DBQ=") != std::string::npos ? dsn.substr(0, dsn.find(';')) : dsn;
        if (odbc_link_safe(target)) {
            shown += dsn.find("DBQ=") != std::string::npos
                         ? " ({orvel odbc query \"" + target + "\", dialog(complete):query})"
                         : " ({orvel odbc query \"" + target + "\":query})";
        }
        odbc_mark(shown + "\n");
        std::string tl = "Table:      {result:" + odbc_ovtx_text(full) + "}";
        if (odbc_link_safe(full)) tl += " ({orvel odbc load, table(\"" + full + "\"):load})";
        odbc_mark(tl + "\n");
    } else {
        odbc_txt("DataSource: ConnectionString\n");
        odbc_txt("Table:      " + full + "\n");
    }
    odbc_rule();
    odbc_print_var_line("Variable Name", "Variable Type", true, s.wide);
    out_newline();
    odbc_rule();
    odbc_info_clear("VARIABLES");
    odbc_info_clear("VARLABELS");
    // The first row was already fetched above, so the first pass prints it without clearing the
    // buffers or fetching again; later passes do both.
    for (bool first = true;; first = false) {
        if (!first) {
            name_a[0] = type_a[0] = 0;
            name_w[0] = 0;
            fetched = odbc_last_rc = odbc_mgr.SQLFetch(s.stmt);
        }
        if (!odbc_ok(fetched)) break;
        std::string name = name_ind == SQL_NULL_DATA ? "" : odbc_fixed(name_a, name_w, s.wide);
        std::string type = type_ind == SQL_NULL_DATA ? "" : reinterpret_cast<const char*>(type_a);
        odbc_print_var_line(name, type, false, s.wide);
        out_newline();
        odbc_info_push("VARIABLES", name);
        std::string under = name;
        for (char& ch : under)
            if (ch == ' ') ch = '_';
        // A column named unit price gives unit_price="unit price". Only blanks are replaced; the
        // name inside the quotes stays as the driver gave it.
        std::string label = under + "=\"" + name + "\"";
        if (label.size() > 386) label.resize(386);
        odbc_info_push("VARLABELS", label);
    }
    odbc_rule();
    odbc_release(s);
    return 0;
}
