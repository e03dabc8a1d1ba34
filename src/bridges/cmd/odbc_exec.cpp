// odbc exec and odbc sqlfile, and the boxed display of a result set.
#include "bridges/cmd/odbc_exec.h"

#include <unistd.h>

#include <cinttypes>
#include <cstring>
#include <memory>

#include "bridges/cmd/odbc_cmd.h"
#include "bridges/odbc_sqltext.h"
#include "core/file_door.h"
#include "core/io_full.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "unicode/utf8text.h"

namespace {

// Serves twice: it caps the characters each bound buffer has room for, and the screen columns
// odbc_show_value lets through before it ends a value with "..".
constexpr SQLULEN ODBC_SHOW_MAX = 2045;  // characters of a value fetched for display

// Adds no line end: a caller whose message lacks one calls out_newline itself, as odbc_paren_arg
// does.
void odbc_x_err(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
}

void odbc_at(uint8_t level, const std::string& text)
{
    out_level = level;
    out_text(text.c_str());
}

// For markup such as the box frames; column names and values go through odbc_at instead, so that
// data is not sent as directives.
void odbc_x_mark(const std::string& markup)
{
    out_level = OUT_TEXT;
    out_ovtx(markup.c_str());
}

// One result column of the display: its bound buffer and indicator.
struct odbc_show_col {
    std::string name;
    SQLSMALLINT target = SQL_C_CHAR;
    std::vector<char> buf;
    SQLLEN ind = 0;
};

bool odbc_is_binary(SQLSMALLINT t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; }
// Character types: in wide mode they come as UTF-16, whether the driver
// calls them wide or not, so that text never passes through the driver's
// own narrow character set.
bool odbc_is_text_type(SQLSMALLINT t)
{
    return t == SQL_WCHAR || t == SQL_WVARCHAR || t == SQL_WLONGVARCHAR || t == SQL_CHAR || t == SQL_VARCHAR ||
           t == SQL_LONGVARCHAR;
}

// Columns on screen, not bytes: "é" takes two bytes of UTF-8 but one column, so padding worked out
// from bytes would shift the frame.
int odbc_cols_of(const std::string& t)
{
    return u8_display_width(t.c_str(), static_cast<long>(t.size()));
}

// Describes and binds every column of the result: 0, or 683 after the
// statement's diagnostics. The table grows with the result, however many
// columns it has; every buffer is bound with its own length.
int32_t odbc_prepare_show(odbc_session& s, SQLSMALLINT ncols, bool exec_mode, std::vector<odbc_show_col>* cols,
                          int* name_width)
{
    cols->clear();
    // Sized once, before the first bind: the driver keeps the addresses of buf and ind, and
    // growing the vector later would move the indicators away from under it.
    cols->resize(ncols);
    *name_width = 0;
    for (SQLSMALLINT c = 1; c <= ncols; ++c) {
        odbc_show_col& col = (*cols)[c - 1];
        odbc_col_desc d;
        if (odbc_describe_col(s, c, &d) != SQL_SUCCESS) {
            odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
            return 683;
        }
        // A driver that knows no size (0) gets the most a value shows.
        SQLULEN size = d.size == 0 || d.size > ODBC_SHOW_MAX ? ODBC_SHOW_MAX : d.size;
        // One character more than the size, for the terminator, and two bytes a character in wide
        // mode: a size of 10 gives 11 bytes narrow and 22 wide.
        col.buf.assign((size + 1) * (s.wide ? 2 : 1), '\0');
        SQLLEN len;
        if (odbc_is_binary(d.type)) {
            col.target = SQL_C_BINARY;
            // Binary data gets no terminator, so the driver is offered only the data bytes (10 of
            // 11, or 20 of 22) and the end of the buffer stays zero.
            len = static_cast<SQLLEN>(size * (s.wide ? 2 : 1));
        } else if (!s.wide) {
            col.target = SQL_C_CHAR;
            len = static_cast<SQLLEN>(size + 1);
        } else {
            // In wide mode exec fetches numbers, dates and other non-text types as narrow text,
            // while the sqlfile display takes everything but binary as UTF-16. odbc_show_value
            // relies on this target to know how to read the buffer.
            col.target = !exec_mode || odbc_is_text_type(d.type) ? SQL_C_WCHAR : SQL_C_CHAR;
            len = static_cast<SQLLEN>(2 * size + 2);
        }
        SQLRETURN r = odbc_last_rc = odbc_mgr.SQLBindCol(s.stmt, c, col.target, col.buf.data(), len, &col.ind);
        // Only exec stops here, and even success with information counts as a failure. For sqlfile
        // the display goes on, and a column whose bind failed keeps its zero indicator and shows
        // empty.
        if (exec_mode && r != SQL_SUCCESS) {
            odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
            return 683;
        }
        col.name = d.name;
        int w = exec_mode && s.wide ? odbc_cols_of(col.name) : static_cast<int>(col.name.size());
        // The width never falls below a name already measured: names of 3 and then 8 columns make
        // it 4 and then 9.
        if (w > *name_width) *name_width = w + 1;
    }
    return 0;
}

// The value a column shows: empty, NULL, or its text cut to the display's
// most with ".." and zero bytes shown as \0.
std::string odbc_show_value(const odbc_show_col& col)
{
    if (col.ind == 0) return "";
    // SQL_NULL_DATA is itself negative, so it has to be tested before the binary branch, which
    // reads a negative length as unknown and takes the whole buffer.
    if (col.ind == SQL_NULL_DATA) return "NULL";
    std::string raw;
    const size_t cap = col.buf.size();
    if (col.target == SQL_C_BINARY) {
        // The indicator gives the value's full length even when the driver cut it: a 5000-byte
        // value reports 5000 while the narrow buffer has 2046 bytes. Without the minimum the copy
        // would run past the buffer.
        size_t n = col.ind < 0 ? cap : std::min(static_cast<size_t>(col.ind), cap);
        raw.assign(col.buf.data(), n);
    } else if (col.target == SQL_C_WCHAR) {
        const auto* w = reinterpret_cast<const SQLWCHAR*>(col.buf.data());
        size_t n = 0;
        while (n < cap / 2 && w[n]) ++n;
        // From here on every target is handled as one UTF-8 string, so the cutting below needs no
        // case for wide mode.
        raw = odbc_from_utf16(w, static_cast<int64_t>(n));
    } else {
        raw.assign(col.buf.data(), strnlen(col.buf.data(), cap));
    }
    std::string out;
    int cols = 0;
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] == '\0') {
            // The dots come on top of the limit, so a cut value can be up to 2047 columns wide.
            if (cols + 2 > static_cast<int>(ODBC_SHOW_MAX)) return out + "..";
            out += "\\0";
            cols += 2;
            ++i;
            continue;
        }
        long len = u8_prefix_for_cols(raw.c_str() + i, static_cast<long>(raw.size() - i), 1);
        // At least one byte is taken each time, or a character that does not fit in one column
        // could hold the loop in place.
        if (len <= 0) len = 1;
        int w = u8_display_width(raw.c_str() + i, len);
        if (cols + w > static_cast<int>(ODBC_SHOW_MAX)) return out + "..";
        out.append(raw, i, len);
        cols += w;
        i += len;
    }
    return out;
}

std::string odbc_repeat(const char* unit, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

void odbc_print_row_box(const std::vector<odbc_show_col>& cols, int64_t* counter, int w)
{
    ++*counter;
    const long L = set_linesize - w - 16;
    // The value cell is two less than the rule above it, for the blank on either side. With a line
    // size of 80 and w of 10, the rule is 54 and the value 52, and every line of the box ends at
    // column 74.
    long V = set_linesize - w - 18;
    if (V < 0) V = 2;
    char num[32];
    // Five digits, a point and a blank make seven columns, the same as the gap before the other
    // lines; a counter above 99999 pushes the top edge to the right.
    snprintf(num, sizeof num, "%5" PRId64 ". ", *counter);
    odbc_at(OUT_TEXT, num);
    odbc_x_mark("{c TLC}" + odbc_repeat("{c -}", w) + "{c TT}{hline " + std::to_string(L) + "}{c TRC}");
    out_newline();
    const std::string gap(7, ' ');
    for (const odbc_show_col& col : cols) {
        odbc_x_mark(gap + "{c |}");
        int nw = odbc_cols_of(col.name);
        odbc_at(OUT_RESULT, col.name + std::string(nw < w ? w - nw : 0, ' '));
        std::string v = odbc_show_value(col);
        odbc_x_mark("{c |} ");
        const int vw = odbc_cols_of(v);
        // Equal counts mean one column per byte, so the text can be split at any byte and wraps:
        // with V at 52, a value of 120 goes out as 52, 52 and 16. Other text is never wrapped,
        // since a byte split could break a character.
        if (vw == static_cast<int>(v.size())) {
            size_t at = 0;
            while (v.size() - at > static_cast<size_t>(V)) {
                odbc_at(OUT_RESULT, v.substr(at, V));
                odbc_x_mark(" {c |}");
                out_newline();
                odbc_x_mark(gap + "{c |}" + std::string(w, ' ') + "{c |} ");
                at += V;
            }
            std::string rest = v.substr(at);
            // The loop leaves at most V bytes, so this subtraction cannot wrap around.
            odbc_at(OUT_RESULT, rest + std::string(V - rest.size(), ' '));
        } else {
            if (vw > V) {
                // Text too wide for its cell is cut to V - 2 columns at a character boundary, then
                // padded back to V to keep the right edge in line.
                long keep = u8_prefix_for_cols(v.c_str(), static_cast<long>(v.size()), static_cast<int>(V - 2));
                v.resize(keep < 0 ? 0 : keep);
            }
            int now = odbc_cols_of(v);
            odbc_at(OUT_RESULT, v + std::string(now < V ? V - now : 0, ' '));
        }
        odbc_x_mark(" {c |}");
        out_newline();
    }
    odbc_x_mark(gap + "{c BLC}" + odbc_repeat("{c -}", w) + "{c BT}{hline " + std::to_string(L) + "}{c BRC}");
    out_newline();
}

// Fetches and prints every row; the number printed.
int64_t odbc_print_rows(odbc_session& s, const std::vector<odbc_show_col>& cols, int w)
{
    int64_t counter = 0;
    // Each fetch overwrites the same bound buffers, so a row must be printed before the next one
    // is asked for.
    while (odbc_ok(odbc_last_rc = odbc_mgr.SQLFetch(s.stmt))) {
        odbc_print_row_box(cols, &counter, w);
        out_newline();
    }
    out_newline();
    return counter;
}

// Called once the options are accepted and before connecting: a syntax error leaves the earlier
// results alone, while a failed connection or statement leaves missing values rather than stale
// ones.
void odbc_clear_r()
{
    res_r_clear();
    for (double& slot : res_legacy_slots) slot = MV_SYS;
}

// SQL_NO_DATA is no failure here: an UPDATE or DELETE that matches no row may return it.
bool odbc_failed_exec(SQLRETURN r) { return !odbc_ok(r) && r != SQL_NO_DATA; }

// The "(" name ")" head of exec and sqlfile; false after the message.
bool odbc_paren_arg(cmd_ctx& c, const char* missing, std::string* out)
{
    if (strcmp(tok_next(&c.cur, tok_delims_std), "(") != 0) {
        odbc_x_err(missing);
        out_newline();
        return false;
    }
    *out = odbc_next_word(c.cur);
    tok_next(&c.cur, tok_delims_word);  // the closing parenthesis
    return true;
}

// Options of exec and sqlfile: 0 or 198 after the message.
int32_t odbc_run_options(cmd_ctx& c, bool* loud)
{
    if (int32_t rc = syn_parse_as(&c.cur, &c.syn, SYN_OPTIONS_ONLY)) return rc;
    syn_block* b = &c.syn;
    odbc_conn_given given;
    odbc_conn_options(b, &given);
    if (!given.dsn && !given.connstr) {
        odbc_x_err("dsn() or connectionstring() required\n");
        return 198;
    }
    if (given.dsn && given.connstr) {
        odbc_x_err("dsn() and connectionstring() are mutually exclusive\n");
        return 198;
    }
    if (int32_t rc = odbc_auth_options(b)) return rc;
    // exec passes null, so a loud option given to it stays unread and is left for the leftover
    // check, which must therefore come last.
    if (loud) *loud = syn_opt_onoff(b, "loud", 4, 0) == 1;
    return syn_opts_leftover(b);
}

}  // namespace

int32_t odbc_exec(cmd_ctx& c, odbc_session& s)
{
    std::string sql;
    if (!odbc_paren_arg(c, "Sql command is required.", &sql)) return 198;
    if (int32_t rc = odbc_run_options(c, nullptr)) return rc;
    odbc_clear_r();
    if (int32_t rc = odbc_connect(s, true)) return rc;
    if (set_debug) odbc_at(OUT_TEXT, sql + "\n");
    // The result is ignored on purpose: closing reports an error when no cursor is open, which
    // does not matter before a new statement.
    odbc_mgr.SQLCloseCursor(s.stmt);
    if (odbc_failed_exec(odbc_exec_direct(s, sql))) {
        // Diagnostics belong to the statement handle, so they must be read before odbc_release
        // frees it.
        odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
        odbc_release(s);
        return 682;
    }
    out_newline();
    SQLSMALLINT n = 0;
    odbc_num_result_cols(s, &n);
    // n starts at 0, so a statement without a result set and a failed count both post zero rows
    // and zero columns.
    if (n <= 0) {
        res_legacy_slots[2] = res_legacy_slots[3] = 0;
        res_r_post_scalar("r", RES_ORDINARY, 0);
        res_r_post_scalar("c", RES_ORDINARY, 0);
    } else {
        // The column count is posted before the display; if binding fails, c is known but the row
        // count stays missing.
        res_legacy_slots[3] = n;
        res_r_post_scalar("c", RES_ORDINARY, n);
        std::vector<odbc_show_col> cols;
        int w = 0;
        if (int32_t rc = odbc_prepare_show(s, n, true, &cols, &w)) {
            odbc_release(s);
            return rc;
        }
        int64_t rows = odbc_print_rows(s, cols, w);
        res_legacy_slots[2] = static_cast<double>(rows);
        res_r_post_scalar("r", RES_ORDINARY, static_cast<double>(rows));
    }
    odbc_release(s);
    return 0;
}

namespace {

// Runs one statement of a file: 0, 682 after its diagnostics, or -1 when
// loud display stopped the run quietly (or 683 from the display).
int32_t odbc_run_one(odbc_session& s, const std::string& stmt, bool loud)
{
    if (set_debug) odbc_at(OUT_TEXT, stmt + "\n");
    odbc_mgr.SQLCloseCursor(s.stmt);
    if (odbc_failed_exec(odbc_exec_direct(s, stmt))) {
        // Under debug the statement was already echoed above, so it is not shown a second time.
        if (!set_debug) odbc_at(OUT_ERROR, stmt + "\n");
        odbc_report_diag(SQL_HANDLE_STMT, s.stmt);
        return 682;
    }
    // Without loud a result set is never fetched; the SQLCloseCursor before the next statement
    // discards it.
    if (!loud) return 0;
    SQLSMALLINT n = 0;
    if (odbc_failed_exec(odbc_num_result_cols(s, &n))) return -1;
    if (n <= 0) return 0;
    std::vector<odbc_show_col> cols;
    int w = 0;
    if (int32_t rc = odbc_prepare_show(s, n, false, &cols, &w)) return rc;
    odbc_print_rows(s, cols, w);
    // The bound buffers go with this statement's columns.
    if (odbc_mgr.SQLFreeStmt) odbc_mgr.SQLFreeStmt(s.stmt, 2 /* unbind */);
    return 0;
}

// Closes the file on every way out of odbc_sqlfile, and does nothing when the open failed and fd
// is negative.
struct odbc_fd {
    int fd = -1;
    ~odbc_fd()
    {
        if (fd >= 0) file_close(fd);
    }
};

}  // namespace

int32_t odbc_sqlfile(cmd_ctx& c, odbc_session& s)
{
    std::string name;
    if (!odbc_paren_arg(c, "Path to SQL file is required.", &name)) return 198;
    if (name.size() > ODBC_DSN_MAX) return file_error(603, name.c_str());
    bool loud = false;
    if (int32_t rc = odbc_run_options(c, &loud)) return rc;
    odbc_clear_r();
    if (int32_t rc = odbc_connect(s, true)) return rc;
    std::vector<char> path(PATH_MAX_ORVEL > name.size() + 1 ? PATH_MAX_ORVEL : name.size() + 1, '\0');
    memcpy(path.data(), name.c_str(), name.size() + 1);
    std::vector<char> opened(PATH_MAX_ORVEL, '\0');
    odbc_fd f;
    f.fd = file_open(path.data(), FO_READ | FO_QUIET | FO_SEARCH, opened.data());
    if (f.fd < 0) {
        odbc_release(s);
        // -1: a Break while the open waited (a FIFO without a writer).
        return f.fd == -1 ? 1 : file_error(603, name.c_str());
    }
    constexpr size_t CAP = 10573;
    std::string unread, stmt;
    char chunk[CAP];
    auto refill = [&] {
        // Tops unread up to CAP bytes and never beyond, which also keeps each read within chunk.
        // At the end of the file nothing is added, so unread drains and the main loop ends.
        if (unread.size() >= CAP) return;
        int32_t got = io_read_full(f.fd, chunk, static_cast<int32_t>(CAP - unread.size()));
        if (got > 0) unread.append(chunk, got);
    };
    refill();
    int32_t rc = 0;
    while (!unread.empty()) {
        // An incomplete statement stays in stmt and grows on the next pass, so a statement may be
        // longer than CAP; stmt is cleared only after a run.
        bool complete = odbc_take_statement(unread, stmt);
        refill();
        if (complete) {
            rc = odbc_run_one(s, stmt, loud);
            stmt.clear();
            // The first nonzero code ends the run, and later statements of the file are not sent.
            if (rc) break;
            refill();
        }
    }
    odbc_release(s);
    // The quiet stop, -1 from odbc_run_one, reaches the user as success; 682 and 683 pass through.
    return rc < 0 ? 0 : rc;
}
