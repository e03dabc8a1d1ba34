// odbc load: a table or the result of SQL becomes the dataset in memory.
//
// Each result column gets a record that the driver writes into (SQLBindCol)
// or that the long-value reader fills (SQLGetData); a bound value longer
// than its buffer is read again whole by the long-value reader. The records
// live in a table as long as the result set is wide, so nothing is bound
// past an end.
// Rows are stored straight from the records into the new variables; string
// variables widen and integer variables promote as values arrive.
// Numeric columns are fetched as the driver's text of each value and read
// here: a 32-bit or floating target would let the driver cut a 64-bit
// integer, drop a fraction or turn text it cannot convert into NULL without
// a word (a database that types values rather than columns holds any value
// in any column). The text shows what each value is, so the variable becomes
// double for a fraction or a wide integer and string for text. Dates, times
// and timestamps come as text too, read here to the millisecond: the
// driver's structures would drop a time's fraction and give NULL for text
// that is no date.
// The result is read into the dataset in memory when it has none, and under
// clear into a dataset of its own that takes the place of the data in memory
// once every row is read: a load that stops, for an error, a value it cannot
// store, the observation limit or a Break, leaves the data as they were.
#include "bridges/cmd/odbc_load.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridges/cmd/odbc_cmd.h"
#include "bridges/odbc_api.h"
#include "bridges/odbc_conn.h"
#include "bridges/odbc_long.h"
#include "bridges/odbc_values.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "core/window_title.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dates.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/tostring.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "fileio/reload.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "unicode/encoding_conv.h"

namespace {

// Column kinds: what a record's value slot holds.
enum : int32_t {
    K_STR = 5, K_UNSUPPORTED = 6, K_LONG = 10, K_NUMTEXT = 11, K_DTTEXT = 12,
    // What a kind 12 text is read as.
    K_TIMESTAMP = 7, K_TIME = 8, K_DATE = 9,
};

// Bytes of the bound buffer of a number, date or time read as text; a
// longer text (a database may hold any text in any column) is read again
// whole.
constexpr size_t NUMTEXT_BUF = 64;

// Storage a column maps to; ST_ codes for the numeric ones.
enum : uint16_t { LT_NONE = 0, LT_STRING = 1, LT_STRL = 2 };

constexpr SQLUSMALLINT SQL_UNBIND_ = 2;
constexpr SQLUSMALLINT SQL_DESC_CONCISE_TYPE_ = 2;
constexpr SQLUSMALLINT SQL_DESC_TYPE_NAME_ = 14;
constexpr SQLUSMALLINT SQL_DESC_LABEL_ = 18;

struct odbc_colrec {
    SQLLEN ind = SQL_NULL_DATA;
    int32_t kind = 0;
    SQLUSMALLINT column = 0;
    SQLSMALLINT target = 0;
    // Kind 11 of a BIGINT column under bigintasdouble: whole numbers
    // outside BIG_MIN to BIG_MAX are refused.
    bool big = false;
    std::vector<char> buf;  // kinds 5, 10, 11 and 12; bound buffers never move
    // The whole value of the current row when it was longer than the bound
    // buffer, which then holds only its start.
    std::vector<char> whole;
    bool cut = false;
    // The earlier record of the same column, whose values this one reads:
    // a driver keeps one binding a column and hands its value out once.
    odbc_colrec* same = nullptr;
    // Kind 12: what the text is read as (K_DATE, K_TIME or K_TIMESTAMP).
    int32_t dt = 0;
    // The result column's name, for messages.
    std::string col_name;
    // A BIGINT column loaded as text, as it is without bigintasdouble.
    bool bigint_text = false;
    // Values of this variable that could not be stored as they came: whole
    // numbers a double holds only rounded, numbers beyond the range of
    // numbers (stored as missing), times with a fraction of a millisecond,
    // texts that are no date or time (missing), dates with a time of day.
    int64_t rounded = 0, out_of_range = 0, sub_ms = 0, not_dt = 0, time_dropped = 0;
};

struct load_opts {
    bool has_list = false, ifin = false, clear = false, replace = false, lowercase = false, noquote = false;
    bool sqlshow = false, allstring = false, datestring = false, longdata = false, bigint = false;
    bool multi = false;
};

// What one load holds; the records are released (after the driver has let
// go of them) when it ends.
struct load_state {
    odbc_session& s;
    load_opts opt;
    std::vector<std::unique_ptr<odbc_colrec>> recs;  // index = variable number - 1
    std::vector<char> chunk;                          // SQLGetData's chunk buffer
    std::string text;                                 // UTF-8 of a wide value
    std::vector<std::string> warned;                  // SQLSTATEs of the driver's warnings shown
    int64_t row = 0;                                  // the row fetched last
    // A numeric variable became a string variable: the if-condition,
    // compiled for numbers, is compiled again before it is evaluated.
    bool retyped = false;
    std::function<int32_t()> compile_if;
    explicit load_state(odbc_session& session) : s(session) {}
    ~load_state()
    {
        if (s.stmt && odbc_mgr.SQLFreeStmt) odbc_mgr.SQLFreeStmt(s.stmt, SQL_UNBIND_);
        recs.clear();
        odbc_release(s);
    }
};

// UTF-8 of units UTF-16 units into st.text, whose room is kept from value
// to value.
void from_wide(load_state& st, const char* bytes, int64_t units)
{
    const auto* w = reinterpret_cast<const char16_t*>(bytes);
    st.text.resize(static_cast<size_t>(units) * 3 + 1);
    const long n = u16n_to_u8(w, static_cast<long>(units), st.text.data(), static_cast<long>(st.text.size()));
    if (n >= 0 && static_cast<size_t>(n) < st.text.size())
        st.text.resize(static_cast<size_t>(n));
    else
        st.text = odbc_from_utf16(reinterpret_cast<const SQLWCHAR*>(bytes), units);
}

int32_t stmt_fail(load_state& st, int32_t code)
{
    odbc_report_diag(SQL_HANDLE_STMT, st.s.stmt);
    return code;
}

// After a fetch that came with warnings: each kind of warning that says a
// value changed is shown once, with the row it first came with.
void note_warnings(load_state& st)
{
    for (const odbc_diag& d : odbc_fetch_warnings(st.s.stmt)) {
        if (std::find(st.warned.begin(), st.warned.end(), d.state) != st.warned.end()) continue;
        st.warned.push_back(d.state);
        out_level_scope lv(OUT_TEXT);
        const std::string text = "note: the driver changed a value of row " + std::to_string(st.row) + ": " +
                                 d.message + " (SQLSTATE=" + d.state + ")\n";
        out_text(text.c_str());
    }
}

void print_text_line(const std::string& text)
{
    out_level_scope lv(OUT_TEXT);
    out_text(text.c_str());
    out_newline();
}

// The storage and target of one column (LT_/ST_ codes; 0 unsupported).
uint16_t map_type(SQLSMALLINT sqltype, SQLULEN* size, const load_opts& o, bool wide, SQLSMALLINT* target)
{
    const SQLSMALLINT text = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    *target = SQL_C_CHAR;
    if (o.allstring) return LT_STRING;
    const bool datetime = sqltype == SQL_DATE || sqltype == SQL_TIME || sqltype == SQL_TIMESTAMP ||
                          sqltype == SQL_TYPE_DATE || sqltype == SQL_TYPE_TIME || sqltype == SQL_TYPE_TIMESTAMP;
    auto fixed_str = [size]() -> uint16_t {
        if (*size > ST_STR_MAX || *size == 0) *size = ST_STR_MAX;
        return static_cast<uint16_t>(*size);
    };
    if (datetime && o.datestring) return fixed_str();
    switch (sqltype) {
    case SQL_CHAR:
    case SQL_VARCHAR: return LT_STRING;
    // Numbers come as text (see the head of the file); the storage type is
    // where the variable starts.
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: return ST_DOUBLE;
    case SQL_INTEGER: return ST_LONG;
    case SQL_SMALLINT: return ST_INT;
    case SQL_BIT:
    case SQL_TINYINT: return ST_BYTE;
    case SQL_DATE:
    case SQL_TYPE_DATE: *target = SQL_C_DATE; return ST_DOUBLE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        if (set_version >= 1000) {
            *target = SQL_C_TIME;
            return ST_DOUBLE;
        }
        return fixed_str();
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: *target = SQL_C_TIMESTAMP; return ST_DOUBLE;
    case SQL_BIGINT:
        if (!o.bigint) return LT_STRING;
        if (*size == 19) {
            *target = SQL_C_SBIGINT;
            return ST_DOUBLE;
        }
        if (*size == 20) {
            *target = SQL_C_UBIGINT;
            return ST_DOUBLE;
        }
        *target = text;
        return LT_STRING;
    case SQL_WCHAR:
    case SQL_WVARCHAR: *target = text; return LT_STRING;
    case SQL_WLONGVARCHAR: *target = text; return LT_STRL;
    case SQL_LONGVARCHAR: return LT_STRL;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: *target = SQL_C_BINARY; return LT_STRL;
    default: return LT_NONE;
    }
}

// Makes the record of the next variable, binds it (unless values come
// through SQLGetData), creates the variable and gives it its format and
// label. 0 or a return code.
int32_t bind_column(load_state& st, SQLUSMALLINT col, uint16_t stype, SQLSMALLINT target, const std::string& name,
                    SQLULEN size)
{
    const bool wide = st.s.wide;
    const bool bind = !st.opt.longdata;
    uint16_t vtype = stype;
    odbc_colrec* earlier = nullptr;
    for (const auto& e : st.recs)
        if (e->column == col && !e->same) earlier = e.get();
    odbc_colrec& r = *st.recs.emplace_back(std::make_unique<odbc_colrec>());
    r.column = col;
    r.target = target;
    r.same = earlier;
    SQLPOINTER ptr = nullptr;
    SQLLEN len = 0;
    if (stype == LT_NONE) {
        r.kind = K_UNSUPPORTED;
        r.ind = SQL_NULL_DATA;
        vtype = ST_BYTE;
        out_level_scope lv(OUT_TEXT);
        out_text("note: ");
        out_text(name.c_str());
        out_text(" is of a type not supported in Orvel; stored as missing\n");
    } else if (stype == LT_STRL) {
        r.kind = K_LONG;
        vtype = ST_STRL;
        if (bind) {
            size_t n = static_cast<size_t>(std::min<SQLULEN>(size, 1u << 30)) + (target == SQL_C_BINARY ? 0 : 1);
            if (wide && target == SQL_C_WCHAR) n *= 2;
            // A binary column of no declared size still gets a buffer: a
            // binding to none would leave every value NULL, where a byte
            // makes the driver report each value's length to read it whole.
            n = std::max<size_t>(n, 1);
            r.buf.assign(n, 0);
            ptr = r.buf.data();
            len = static_cast<SQLLEN>(n);
        }
    } else if (stype == LT_STRING || stype <= ST_STR_MAX) {
        r.kind = K_STR;
        vtype = stype == LT_STRING ? 1 : stype;
        if (bind) {
            size_t n = static_cast<size_t>(std::min<SQLULEN>(size, 1u << 30)) + 6;
            if (target == SQL_C_WCHAR) n *= 2;
            r.buf.assign(n, 0);
            ptr = r.buf.data();
            len = static_cast<SQLLEN>(n);
        }
    } else {
        // Numbers, dates and times are all read from their text; target
        // says what the text is read as.
        const bool dt = target == SQL_C_DATE || target == SQL_C_TIME || target == SQL_C_TIMESTAMP;
        r.kind = dt ? K_DTTEXT : K_NUMTEXT;
        r.dt = target == SQL_C_DATE ? K_DATE : target == SQL_C_TIME ? K_TIME : dt ? K_TIMESTAMP : 0;
        r.big = target == SQL_C_SBIGINT || target == SQL_C_UBIGINT;
        r.target = SQL_C_CHAR;
        if (bind) {
            r.buf.assign(NUMTEXT_BUF, 0);
            ptr = r.buf.data();
            len = static_cast<SQLLEN>(NUMTEXT_BUF);
        }
    }
    if (bind && ptr && !r.same) {
        const SQLRETURN rc = odbc_mgr.SQLBindCol(st.s.stmt, col, r.target, ptr, len, &r.ind);
        odbc_last_rc = rc;
        if (!odbc_ok(rc)) return stmt_fail(st, 683);
    }
    if (int32_t rc = syn_newvar(name.c_str(), vtype)) return rc;
    const uint32_t v = ds_K;
    char* fmt = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
    if (target == SQL_C_DATE)
        snprintf(fmt, DS_FMT_SIZE, "%%td");
    else if (target == SQL_C_TIME && set_version >= 1000)
        snprintf(fmt, DS_FMT_SIZE, "%%tcHH:MM:SS");
    else if (target == SQL_C_TIMESTAMP)
        snprintf(fmt, DS_FMT_SIZE, set_version >= 1000 ? "%%tc" : "%%td");
    // The column's label becomes the variable's label where it says more
    // than the name.
    std::string label;
    SQLSMALLINT got = 0;
    SQLRETURN rc;
    if (wide) {
        SQLWCHAR w[128] = {};
        rc = odbc_mgr.SQLColAttributeW(st.s.stmt, col, SQL_DESC_LABEL_, w, sizeof w - 2, &got, nullptr);
        // To the terminator: a driver manager that converted the text from
        // an ANSI driver's reports the length of what the driver gave.
        if (odbc_ok(rc)) label = odbc_from_utf16(w);
        if (label.size() > 254) label.resize(254);
    } else {
        char b[255] = {};
        rc = odbc_mgr.SQLColAttribute(st.s.stmt, col, SQL_DESC_LABEL_, b, sizeof b, &got, nullptr);
        label = b;
    }
    odbc_last_rc = rc;
    if (rc != SQL_SUCCESS) return stmt_fail(st, 683);
    if (!label.empty() && label != name) ds_set_varlabel(v, label.c_str(), nullptr);
    return 0;
}

// The variable name a column name gives: lower-cased on request, blanks
// made underscores.
std::string var_name_of(const std::string& col, bool lower)
{
    std::string n = col;
    for (char& c : n) {
        if (c == ' ') c = '_';
        if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return n;
}

// Removes the half-stored observation o after a failure.
int32_t drop_obs(uint32_t o, int32_t code)
{
    if (ds_current && ds_N >= o) ds_trunc_obs(ds_current, o - 1);
    return code;
}

// Stores text of len bytes (terminated) into string variable v at o,
// widening it or turning it into strL as the value needs.
int32_t store_text(uint32_t v, uint32_t o, const char* text, int64_t len, bool binary)
{
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_str(t) && (binary || len > ST_STR_MAX)) {
        if (int32_t rc = dm_recast_var(v, ST_STRL, ds_N)) return drop_obs(o, rc);
    } else if (ds_is_str(t) && len > t) {
        if (int32_t rc = dm_recast_var(v, static_cast<uint16_t>(len), ds_N)) return drop_obs(o, rc);
    }
    if (ds_is_strl(ds_typ[v - 1])) {
        const int32_t status = binary ? ds_set_strl_bytes(ds_current, v, o, STRL_BINARY, len, text)
                                      : ds_set_strl_bytes(ds_current, v, o, STRL_TEXT, len + 1, text);
        if (status) return drop_obs(o, err_dsa_rc(status));
        return 0;
    }
    ds_set_str(ds_current, v, o, text);
    return 0;
}

// Turns numeric variable v into a string variable, wide enough for the
// text of len bytes that is the value at o: the values before o become
// their shortest exact texts (missing values empty), the cells from o on
// empty. 0 or the store's code.
int32_t numeric_to_text(uint32_t v, uint32_t o, int64_t len)
{
    const uint16_t old = ds_typ[v - 1];
    char buf[64];
    auto text_of = [&buf](double x) -> size_t {
        if (mv_is_missing(x)) return 0;
        const auto w = std::to_chars(buf, buf + sizeof buf - 1, x);
        return static_cast<size_t>(w.ptr - buf);
    };
    size_t width = static_cast<size_t>(std::clamp<int64_t>(len, 1, ST_STR_MAX));
    for (uint32_t i = 1; i < o; ++i) width = std::max(width, text_of(ds_get_num(ds_current, v, i)));
    // The texts replace what the format would make of each value.
    std::vector<double> values(o > 0 ? o - 1 : 0);
    for (uint32_t i = 1; i < o; ++i) values[i - 1] = ds_get_num(ds_current, v, i);
    if (int32_t rc = dm_tostring_replace(v, "%12.0g", static_cast<uint16_t>(width))) return rc;
    ++fmt_change_count;
    for (uint32_t i = 1; i <= ds_N; ++i) {
        size_t n = i < o ? text_of(values[i - 1]) : 0;
        buf[n] = 0;
        ds_set_str(ds_current, v, i, buf);
    }
    dm_note_recast(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, old, ds_typ[v - 1], false);
    return 0;
}

// The whole numbers bigintasdouble loads: from -2^53 (below it a double no
// longer holds every whole number) to 2^53 - 26. The top is the load's own
// limit, not a double's: a double holds every whole number up to 2^53.
constexpr double BIG_MIN = -9007199254740992.0, BIG_MAX = 9007199254740966.0;

// The value, its column and row are named, and the range it is not in.
int32_t big_fail(const odbc_colrec& r, const char* text, int64_t row, uint32_t o)
{
    out_level_scope lv(OUT_ERROR);
    const std::string msg = std::string("Could not convert big int to double: ") + text + " in column " + r.col_name +
                            ", row " + std::to_string(row) +
                            ", is not between -9007199254740992 and 9007199254740966, the range of big integers "
                            "bigintasdouble loads\n";
    out_text(msg.c_str());
    return drop_obs(o, 683);
}

// Stores the value of a numeric column read as text into variable v at o:
// the variable is promoted to hold it (double for a fraction, never float)
// or turned into a string variable when the value is not a number.
int32_t store_num_text(odbc_colrec& own, const odbc_colrec& r, std::vector<char>& vb, uint32_t o, uint32_t v,
                       int64_t row, bool* retyped)
{
    const uint16_t t = ds_typ[v - 1];
    if (r.ind < 0) {
        if (ds_is_numeric(t))
            ds_set_num(ds_current, v, o, MV_SYS);
        else if (!ds_is_strl(t))
            ds_set_str(ds_current, v, o, "");
        return 0;
    }
    const int64_t len = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - 1);
    char* bytes = vb.data();
    bytes[len] = 0;
    const bool binary = memchr(bytes, 0, static_cast<size_t>(len)) != nullptr;
    double x = MV_SYS;
    bool rounded = false;
    const odbc_num_text kind = binary ? ODBC_NT_TEXT : odbc_read_number(bytes, static_cast<size_t>(len), &x, &rounded);
    if (ds_is_numeric(t) && kind == ODBC_NT_TEXT) {
        if (int32_t rc = numeric_to_text(v, o, len)) return drop_obs(o, rc);
        *retyped = true;
    }
    if (!ds_is_numeric(ds_typ[v - 1])) return store_text(v, o, bytes, len, binary);
    if (kind == ODBC_NT_OUT_OF_RANGE) {
        ++own.out_of_range;
        ds_set_num(ds_current, v, o, MV_SYS);
        return 0;
    }
    if (r.big && x == std::floor(x) && (rounded || x < BIG_MIN || x > BIG_MAX))
        return big_fail(own, bytes, row, o);
    if (rounded) ++own.rounded;
    const uint16_t base = ds_base_type(t);
    uint16_t need = t;
    if (base != ST_DOUBLE && base != ST_FLOAT)
        need = x != std::floor(x) ? static_cast<uint16_t>(ST_DOUBLE) : dm_promote_numtype(t, x);
    if (need != t) {
        if (int32_t rc = dm_recast_var(v, need, ds_N)) return drop_obs(o, rc);
        ++fmt_change_count;
        dm_note_recast(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, t, need, false);
    }
    ds_set_num(ds_current, v, o, x);
    return 0;
}

// Stores the text of a date, time or timestamp column into variable v at
// o: a date is a day, a time the milliseconds of its clock, a timestamp
// both (a day alone before version 10). Text that is no such value is
// stored as missing and counted.
void store_dt_text(odbc_colrec& own, const odbc_colrec& r, std::vector<char>& vb, uint32_t o, uint32_t v)
{
    if (r.ind < 0) {
        ds_set_num(ds_current, v, o, MV_SYS);
        return;
    }
    const int64_t len = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - 1);
    const char* text = vb.data();
    odbc_dt_parts p;
    double x = MV_SYS, number = MV_SYS;
    bool rounded = false;
    if (odbc_read_number(text, static_cast<size_t>(len), &number, &rounded) == ODBC_NT_NUMBER) {
        // A number where a date, time or timestamp was declared is what
        // odbc insert writes of a %td day or a %tc time: it is taken back
        // as that value (a day alone of a timestamp before version 10).
        x = r.dt == K_TIMESTAMP && set_version < 1000 ? std::floor(number / 86400000.0) : number;
    } else if (odbc_read_datetime(text, static_cast<size_t>(len), &p)) {
        const bool day_wanted = r.dt == K_DATE || (r.dt == K_TIMESTAMP && set_version < 1000);
        const double day = p.has_date ? dt_mdy(p.month, p.day, p.year) : 0;
        if (r.dt == K_TIMESTAMP && !p.has_date) {
            x = MV_SYS;
        } else if (day_wanted) {
            x = day;
            if (r.dt == K_DATE && p.has_time && x < MV_SYS && (p.hour || p.minute || p.second || p.ns))
                ++own.time_dropped;
        } else if (r.dt == K_TIME && !p.has_time) {
            x = MV_SYS;
        } else if (day < MV_SYS) {
            x = dt_dhms(r.dt == K_TIME ? 0 : day, p.hour, p.minute, p.second);
            if (x < MV_SYS) {
                x += static_cast<double>((p.ns + 500000u) / 1000000u);
                if (p.ns % 1000000u || p.finer) ++own.sub_ms;
            }
        }
    }
    if (x >= MV_SYS) ++own.not_dt;
    ds_set_num(ds_current, v, o, x);
}

// Stores the value the record holds into variable v at observation o.
int32_t store_value(load_state& st, uint32_t o, uint32_t v)
{
    odbc_colrec* rp = st.recs[v - 1].get();
    if (!rp) return 0;
    odbc_colrec& r = rp->same ? *rp->same : *rp;
    std::vector<char>& vb = r.cut ? r.whole : r.buf;
    const uint16_t t = ds_typ[v - 1];
    if (r.kind == K_UNSUPPORTED) return 0;
    if (r.kind == K_NUMTEXT) return store_num_text(*rp, r, vb, o, v, st.row, &st.retyped);
    if (r.kind == K_DTTEXT) {
        store_dt_text(*rp, r, vb, o, v);
        return 0;
    }
    if (ds_is_strl(t) && r.kind == K_LONG) {
        if (r.ind < 0) return 0;
        if (r.target == SQL_C_WCHAR) {
            const int64_t units = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - 2) / 2;
            from_wide(st, vb.data(), units);
            const int32_t status = ds_set_strl_bytes(ds_current, v, o, STRL_TEXT,
                                                     static_cast<int64_t>(st.text.size()) + 1, st.text.c_str());
            return status ? drop_obs(o, err_dsa_rc(status)) : 0;
        }
        const int64_t len = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - (r.target == SQL_C_BINARY ? 0 : 1));
        const char* bytes = vb.data();
        const bool binary = memchr(bytes, 0, static_cast<size_t>(len)) != nullptr;
        int32_t status;
        if (binary) {
            status = ds_set_strl_bytes(ds_current, v, o, STRL_BINARY, len, bytes);
        } else if (static_cast<size_t>(len) < r.buf.size() && bytes[len] == 0) {
            status = ds_set_strl_bytes(ds_current, v, o, STRL_TEXT, len + 1, bytes);
        } else {
            st.text.assign(bytes, static_cast<size_t>(len));
            status = ds_set_strl_bytes(ds_current, v, o, STRL_TEXT, len + 1, st.text.c_str());
        }
        return status ? drop_obs(o, err_dsa_rc(status)) : 0;
    }
    // A string variable (str# or, once widened, strL).
    if (r.ind < 0) {
        if (ds_is_strl(t)) return 0;
        ds_set_str(ds_current, v, o, "");
        return 0;
    }
    if (r.target == SQL_C_WCHAR) {
        const int64_t units = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - 2) / 2;
        from_wide(st, vb.data(), units);
        return store_text(v, o, st.text.c_str(), static_cast<int64_t>(st.text.size()), false);
    }
    int64_t len = std::min<int64_t>(r.ind, static_cast<int64_t>(vb.size()) - 1);
    char* bytes = vb.data();
    const bool binary = memchr(bytes, 0, static_cast<size_t>(len)) != nullptr;
    // The value ends at its length, whatever terminator the driver wrote.
    bytes[len] = 0;
    return store_text(v, o, bytes, len, binary);
}

// Reads again, whole, each value of the fetched row that was longer than
// its bound buffer: the driver cuts such a value to the buffer (and says so
// only in a warning), and a database that does not hold text to its
// declared size hands out values of any length. 0 or 683.
int32_t get_cut_values(load_state& st)
{
    for (const auto& rp : st.recs) {
        if (!rp || rp->same || rp->kind == K_UNSUPPORTED) continue;
        odbc_colrec& r = *rp;
        const SQLLEN term = r.target == SQL_C_BINARY ? 0 : (r.target == SQL_C_WCHAR ? 2 : 1);
        r.cut = r.ind == SQL_NO_TOTAL || r.ind > static_cast<SQLLEN>(r.buf.size()) - term;
        if (!r.cut) continue;
        const SQLRETURN rc =
            odbc_read_long(odbc_mgr.SQLGetData, st.s.stmt, r.column, r.target, st.chunk, r.whole, &r.ind);
        odbc_last_rc = rc;
        if (!odbc_ok(rc)) return stmt_fail(st, 683);
    }
    return 0;
}

// Fetches the values of the current row with SQLGetData into the records.
int32_t get_row_data(load_state& st)
{
    for (size_t i = 0; i < st.recs.size(); ++i) {
        odbc_colrec* rp = st.recs[i].get();
        if (!rp || rp->kind == K_UNSUPPORTED || rp->same) continue;
        odbc_colrec& r = *rp;
        // Every value comes as text or bytes.
        const SQLRETURN rc =
            odbc_read_long(odbc_mgr.SQLGetData, st.s.stmt, r.column, r.target, st.chunk, r.buf, &r.ind);
        odbc_last_rc = rc;
        if (!odbc_ok(rc) && rc != SQL_NO_DATA) return stmt_fail(st, 683);
    }
    return 0;
}

// Runs the statement(s) whose result set is loaded. 0 or 682.
int32_t run_sql(load_state& st, const std::string& table, const std::string& exec)
{
    auto run = [&st](const std::string& sql) -> int32_t {
        const SQLRETURN rc = odbc_exec_direct(st.s, sql);
        odbc_last_rc = rc;
        if (!odbc_ok(rc) && rc != SQL_NO_DATA) return stmt_fail(st, 682);
        return 0;
    };
    if (!table.empty() || exec.empty()) {
        const std::string sql = st.opt.noquote ? "SELECT * FROM " + table : "SELECT * FROM \"" + table + "\"";
        if (st.opt.sqlshow) print_text_line(sql);
        return run(sql);
    }
    if (st.opt.sqlshow) print_text_line(exec);
    if (!st.opt.multi) return run(exec);
    // Pieces between semicolons; a piece of five bytes or fewer ends the
    // list, so a trailing ";" runs nothing more.
    bool ran = false;
    size_t at = 0;
    while (at <= exec.size()) {
        size_t end = exec.find(';', at);
        if (end == std::string::npos) end = exec.size();
        std::string piece = exec.substr(at, end - at);
        const size_t b = piece.find_first_not_of(' ');
        piece = b == std::string::npos ? std::string() : piece.substr(b, piece.find_last_not_of(' ') - b + 1);
        if (piece.size() <= 5) break;
        if (ran && odbc_mgr.SQLFreeStmt) odbc_mgr.SQLFreeStmt(st.s.stmt, SQL_CLOSE);
        if (int32_t rc = run(piece)) return rc;
        ran = true;
        at = end + 1;
    }
    return ran ? 0 : run(std::string());
}

// The column named col among the result's columns: its number and
// description, or 0 after the message.
SQLUSMALLINT find_column(load_state& st, SQLSMALLINT ncols, const std::string& col, odbc_col_desc* d, int32_t* rc)
{
    for (SQLSMALLINT c = 1; c <= ncols; ++c) {
        const SQLRETURN r = odbc_describe_col(st.s, static_cast<SQLUSMALLINT>(c), d);
        if (!odbc_ok(r)) {
            *rc = stmt_fail(st, 683);
            return 0;
        }
        if (d->name == col) return static_cast<SQLUSMALLINT>(c);
    }
    out_level_scope lv(OUT_ERROR);
    out_text("variable ");
    out_text(col.c_str());
    out_text(" not found\n");
    *rc = 683;
    return 0;
}

int32_t concise_type(load_state& st, SQLUSMALLINT c, odbc_col_desc* d)
{
    if (d->type != 0) return 0;
    SQLLEN num = 0;
    const SQLRETURN r = st.s.wide ? odbc_mgr.SQLColAttributeW(st.s.stmt, c, SQL_DESC_CONCISE_TYPE_, nullptr, 0, nullptr, &num)
                                  : odbc_mgr.SQLColAttribute(st.s.stmt, c, SQL_DESC_CONCISE_TYPE_, nullptr, 0, nullptr, &num);
    odbc_last_rc = r;
    if (!odbc_ok(r)) return stmt_fail(st, 683);
    d->type = static_cast<SQLSMALLINT>(num);
    return 0;
}

// A column the driver calls text whose declared type is a number: some
// drivers (SQLite's among them) report any type name they do not know,
// decimal(10,2) or unsigned big int, as VARCHAR. Such a column is taken as
// the DECIMAL or BIGINT its name says.
void declared_type(load_state& st, SQLUSMALLINT c, odbc_col_desc* d)
{
    if (d->type != SQL_CHAR && d->type != SQL_VARCHAR && d->type != SQL_WCHAR && d->type != SQL_WVARCHAR) return;
    std::string name;
    SQLSMALLINT got = 0;
    if (st.s.wide) {
        SQLWCHAR w[128] = {};
        if (!odbc_ok(odbc_mgr.SQLColAttributeW(st.s.stmt, c, SQL_DESC_TYPE_NAME_, w, sizeof w - 2, &got, nullptr)))
            return;
        name = odbc_from_utf16(w);
    } else {
        char b[256] = {};
        if (!odbc_ok(odbc_mgr.SQLColAttribute(st.s.stmt, c, SQL_DESC_TYPE_NAME_, b, sizeof b - 1, &got, nullptr)))
            return;
        name = b;
    }
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    const auto starts = [&name](const char* word) {
        const size_t n = strlen(word);
        return name.compare(0, n, word) == 0 && (name.size() == n || name[n] == '(' || name[n] == ' ');
    };
    if (starts("decimal") || starts("numeric")) {
        d->type = SQL_DECIMAL;
    } else if (name == "bigint" || name == "big int" || name == "unsigned bigint" || name == "unsigned big int") {
        d->type = SQL_BIGINT;
        d->size = name.compare(0, 9, "unsigned ") == 0 ? 20 : 19;
    }
}

// Makes the variable of column c (described by d) and notes what the
// messages and notes of the load name.
int32_t make_variable(load_state& st, SQLUSMALLINT c, const odbc_col_desc& d, uint16_t stype, SQLSMALLINT target,
                      const std::string& name, SQLULEN size)
{
    if (int32_t rc = bind_column(st, c, stype, target, name, size)) return rc;
    odbc_colrec& r = *st.recs.back();
    r.col_name = d.name;
    r.bigint_text = d.type == SQL_BIGINT && stype == LT_STRING && !st.opt.bigint && !st.opt.allstring;
    return 0;
}

// Why a new variable cannot take the name, after the message of it: the
// name rule, a reserved word, its length, or a variable that has it. 0 when
// it can.
int32_t name_refused(const std::string& name)
{
    if (int32_t rc = syn_newvar_name_check(name.c_str())) return rc;
    const int32_t r = syn_var_find(name.c_str(), 0, 0);
    return r < 0 ? -r : 0;
}

// The variable name of result column c, from its processed name: that
// name, or where a variable cannot take it "var" and the column number
// (with a suffix where an earlier column took that too), after the
// refusal's message and the line " - converted NAME to NEW".
std::string column_var_name(const std::string& name, SQLUSMALLINT c)
{
    if (name_refused(name) == 0) return name;
    const std::string base = "var" + std::to_string(c);
    std::string now = base;
    for (int k = 2; syn_var_index(now.c_str()) != 0; ++k) now = base + "_" + std::to_string(k);
    out_level_scope lv(OUT_ERROR);
    out_text(" - converted ");
    out_text(name.c_str());
    out_text(" to ");
    out_text(now.c_str());
    out_newline();
    return now;
}

// Creates one variable per column (or per item of the list).
int32_t make_variables(load_state& st, tok_cursor& cur, const tok_state& list_at)
{
    SQLSMALLINT ncols = 0;
    SQLRETURN r = odbc_num_result_cols(st.s, &ncols);
    odbc_last_rc = r;
    if (!odbc_ok(r)) return stmt_fail(st, 683);
    // Long values anywhere switch every column to SQLGetData.
    std::vector<odbc_col_desc> desc(static_cast<size_t>(std::max<SQLSMALLINT>(ncols, 0)));
    for (SQLSMALLINT c = 1; c <= ncols; ++c) {
        odbc_col_desc& d = desc[static_cast<size_t>(c - 1)];
        r = odbc_describe_col(st.s, static_cast<SQLUSMALLINT>(c), &d);
        odbc_last_rc = r;
        if (!odbc_ok(r)) return stmt_fail(st, 683);
        if (d.type == SQL_LONGVARCHAR || d.type == SQL_WLONGVARCHAR || d.type == SQL_LONGVARBINARY ||
            ((d.type == SQL_VARCHAR || d.type == SQL_WVARCHAR) && d.size == 0))
            st.opt.longdata = true;
    }
    if (!st.opt.has_list) {
        for (SQLSMALLINT c = 1; c <= ncols; ++c) {
            odbc_col_desc& d = desc[static_cast<size_t>(c - 1)];
            if (int32_t rc = concise_type(st, static_cast<SQLUSMALLINT>(c), &d)) return rc;
            declared_type(st, static_cast<SQLUSMALLINT>(c), &d);
            const std::string name = column_var_name(var_name_of(d.name, st.opt.lowercase), c);
            SQLSMALLINT target;
            SQLULEN size = d.size;
            const uint16_t stype = map_type(d.type, &size, st.opt, st.s.wide, &target);
            if (stype == LT_NONE) {
                out_level_scope lv(OUT_TEXT);
                out_text("note: ");
                out_text(name.c_str());
                out_text(" is of a type not supported in Orvel; skipped\n");
                continue;
            }
            if (int32_t rc = make_variable(st, static_cast<SQLUSMALLINT>(c), d, stype, target, name, size)) return rc;
        }
        return 0;
    }
    tok_state_restore(&cur, &list_at);
    for (;;) {
        tok_state before;
        tok_state_save(&cur, &before);
        std::string var = tok_next(&cur, tok_delims_std);
        if (syn_is_keyword(var.c_str()) && var != "=") break;
        std::string col = var;
        tok_state_save(&cur, &before);
        if (strcmp(tok_next(&cur, tok_delims_std), "=") == 0) {
            col = odbc_next_word(cur);
            if (col.size() > 128) col.resize(128);
        } else {
            tok_state_restore(&cur, &before);
        }
        odbc_col_desc d;
        int32_t rc = 0;
        const SQLUSMALLINT c = find_column(st, ncols, col, &d, &rc);
        if (!c) return rc;
        // A name typed in the list that no variable can take ends the load.
        const std::string name = var_name_of(var, st.opt.lowercase);
        if (int32_t bad = name_refused(name)) return bad;
        if ((rc = concise_type(st, c, &d))) return rc;
        declared_type(st, c, &d);
        SQLSMALLINT target;
        SQLULEN size = d.size;
        const uint16_t stype = map_type(d.type, &size, st.opt, st.s.wide, &target);
        if ((rc = make_variable(st, c, d, stype, target, name, size))) return rc;
    }
    return 0;
}

// One note per variable and kind of value that was not stored as it came.
void note_changed_values(const load_state& st)
{
    auto note = [](uint32_t v, int64_t n, const char* what) {
        if (n == 0) return;
        out_level_scope lv(OUT_TEXT);
        const std::string text = "note: " + std::to_string(n) + (n == 1 ? " value of " : " values of ") +
                                 std::string(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE) +
                                 (n == 1 ? " was " : " were ") + what + "\n";
        out_text(text.c_str());
    };
    for (size_t i = 0; i < st.recs.size() && i < ds_K; ++i) {
        const odbc_colrec* r = st.recs[i].get();
        if (!r) continue;
        const auto v = static_cast<uint32_t>(i + 1);
        note(v, r->rounded, "rounded to the nearest double");
        note(v, r->out_of_range, "beyond the range of numbers, stored as missing");
        note(v, r->sub_ms, "rounded to the millisecond");
        note(v, r->not_dt, "not a date or time, stored as missing");
        note(v, r->time_dropped, "stored without the time of day");
    }
    // The big integer columns that came as text, as they do unless asked
    // for as numbers.
    std::vector<std::string> big;
    for (const auto& r : st.recs)
        if (r && r->bigint_text && std::find(big.begin(), big.end(), r->col_name) == big.end())
            big.push_back(r->col_name);
    if (big.empty()) return;
    std::string names;
    for (size_t i = 0; i < big.size(); ++i)
        names += (i == 0 ? "" : i + 1 == big.size() ? " and " : ", ") + big[i];
    const bool one = big.size() == 1;
    const std::string text = std::string("note: ") + (one ? "column " : "columns ") + names +
                             (one ? " holds" : " hold") + " big integers, loaded as text; option bigintasdouble loads " +
                             (one ? "it" : "them") + " as numbers\n";
    out_level_scope lv(OUT_TEXT);
    out_text(text.c_str());
}

// Reads the rows into observations: rows outside in are passed over, rows
// for which the if-condition is false leave no observation. A Break, a
// failed fetch or a value that cannot be stored ends it with the code; the
// caller takes back what was read.
int32_t fetch_rows(load_state& st, syn_block* b)
{
    const uint32_t K = ds_K;
    const int64_t limit = dm_obs_limit();
    uint32_t o = 1;
    int64_t row = 0;
    int32_t code = 0;
    for (;;) {
        util_poll_tick();
        if (break_flag) {
            code = 1;
            break;
        }
        const SQLRETURN r = odbc_mgr.SQLFetch(st.s.stmt);
        if (r == SQL_NO_DATA) break;
        if (r == SQL_ERROR) {
            odbc_last_rc = r;
            code = stmt_fail(st, 693);
            break;
        }
        ++row;
        st.row = row;
        if (st.opt.ifin && b->has_in && (row < b->in_first || row > b->in_last)) continue;
        if (r == SQL_SUCCESS_WITH_INFO) note_warnings(st);
        if (ds_N < o) {
            // Room for the next rows in one step; what is left over goes at the end.
            const int64_t room = std::min<int64_t>(std::max<int64_t>(1024, ds_N / 4), limit - ds_N);
            if (int32_t rc = ds_add_obs(ds_current, std::max<int64_t>(room, 1), 1)) {
                code = rc;
                break;
            }
        }
        if ((code = st.opt.longdata ? get_row_data(st) : get_cut_values(st))) break;
        for (uint32_t v = 1; v <= K; ++v)
            if ((code = store_value(st, o, v))) break;
        if (!code && st.retyped && st.opt.ifin && b->has_if) {
            st.retyped = false;
            code = st.compile_if();
        }
        if (code) {
            o = std::min<uint32_t>(o, ds_N + 1);
            break;
        }
        if (!st.opt.ifin || !b->has_if || util_if_true_in(b, o)) {
            ++o;
        } else {
            // The slot is filled again by the next row; clear what was stored.
            for (uint32_t v = 1; v <= K; ++v) {
                const uint16_t t = ds_typ[v - 1];
                if (ds_is_numeric(t))
                    ds_set_num(ds_current, v, o, MV_SYS);
                else if (ds_is_str(t))
                    ds_set_str(ds_current, v, o, "");
                else
                    ds_set_strl_bytes(ds_current, v, o, STRL_TEXT, 1, "");
            }
        }
    }
    if (code) return code;
    // The room added in one step that no row took.
    if (ds_current && ds_N >= o) ds_trunc_obs(ds_current, o - 1);
    note_changed_values(st);
    return 0;
}

// What the load does once its line is read: connect, run the SQL, make the
// variables and read the rows, into the dataset that is current.
struct load_job {
    cmd_ctx* ctx;
    odbc_session* s;
    load_opts opt;
    std::string table, exec;
    tok_state list_at, rest_at;
    bool replacing = false;  // the data in memory give way to the result
};

int32_t load_fill(void* arg)
{
    load_job& j = *static_cast<load_job*>(arg);
    tok_cursor& cur = j.ctx->cur;
    syn_block* b = &j.ctx->syn;
    if (int32_t rc = odbc_connect(*j.s, true)) return rc;
    load_state st(*j.s);
    st.opt = j.opt;
    if (int32_t rc = run_sql(st, j.table, j.exec)) return rc;
    if (int32_t rc = make_variables(st, cur, j.list_at)) return rc;
    // Once the variables exist the qualifiers can be compiled; the range is
    // read without an end, as the rows are not yet counted.
    st.compile_if = [&cur, &j, b]() {
        tok_state_restore(&cur, &j.rest_at);
        b->sp_if = 0;
        b->sp_in = 2;
        return syn_parse(&cur, b);
    };
    if (st.opt.ifin)
        if (int32_t rc = st.compile_if()) return rc;
    if (int32_t rc = fetch_rows(st, b)) return rc;
    if (j.replacing) dm_note_new_data();
    dm_note_data_change();
    return 0;
}

}  // namespace

int32_t odbc_load(cmd_ctx& ctx, odbc_session& s)
{
    tok_cursor& cur = ctx.cur;
    syn_block* b = &ctx.syn;
    // Under clear the data in memory stay until the result is read whole:
    // a load that stops, whatever stops it, leaves them as they were.
    load_job job{&ctx, &s, {}, {}, {}, {}, {}};
    job.replacing = (ds_N != 0 || ds_K != 0) && syn_line_has_clear(&cur);
    if (!job.replacing && (ds_N != 0 || ds_K != 0)) return err_rc(18);

    // The list of columns comes before the qualifiers; it is read once the
    // result's columns are known.
    tok_state_save(&cur, &job.list_at);
    bool has_list = false;
    for (;;) {
        tok_state here;
        tok_state_save(&cur, &here);
        const char* t = tok_next(&cur, tok_delims_std);
        if (syn_is_keyword(t) && strcmp(t, "=") != 0) {
            tok_state_restore(&cur, &here);
            break;
        }
        has_list = true;
    }
    tok_state_save(&cur, &job.rest_at);
    b->sp_vl = SYN_REFUSED;
    b->sp_wt = SYN_REFUSED;
    b->sp_using = SYN_REFUSED;
    b->sp_exp = SYN_REFUSED;
    b->sp_if = 4;
    b->sp_in = 2;
    b->sp_opts = 0;
    if (int32_t rc = syn_parse(&cur, b)) return rc;

    load_opts& o = job.opt;
    o.has_list = has_list;
    o.ifin = b->has_if || b->has_in;
    o.clear = syn_opt_onoff(b, "clear", 5, 0) == 1;
    o.replace = syn_opt_onoff(b, "replace", 7, 0) == 1;
    // Data about to be cleared count as saved, as they would once cleared.
    if (!job.replacing && !o.clear && !o.replace && ds_change_count != 0) return err_rc(4);

    const bool has_table = odbc_opt_text(b, "table", 1, 128, &job.table);
    const bool has_exec = odbc_opt_text(b, "exec", 1, static_cast<size_t>(macrolen), &job.exec);
    auto refuse = [](const char* msg) {
        out_level_scope lv(OUT_ERROR);
        out_text(msg);
        return 198;
    };
    if (!has_table && !has_exec) return refuse("table() or exec() is required\n");
    if (has_table && has_exec) return refuse("table() and exec() are mutually exclusive\n");
    if (!has_exec) job.exec.clear();
    odbc_conn_given given;
    if (int32_t rc = odbc_conn_options(b, &given)) return rc;
    if (odbc_conn.dsn.empty() && odbc_conn.connstr.empty()) return refuse("dsn() or connectionstring() required\n");
    if (given.dsn && given.connstr) return refuse("dsn() and connectionstring() are mutually exclusive\n");
    o.lowercase = syn_opt_onoff(b, "lowercase", 3, 0) == 1;
    o.noquote = syn_opt_onoff(b, "noquote", 3, 0) == 1;
    o.sqlshow = syn_opt_onoff(b, "sqlshow", 3, 0) == 1;
    o.allstring = syn_opt_onoff(b, "allstring", 6, 0) == 1;
    o.datestring = syn_opt_onoff(b, "datestring", 7, 0) == 1;
    o.multi = syn_opt_onoff(b, "multistatement", 6, 0) == 1;
    o.bigint = syn_opt_onoff(b, "bigintasdouble", 5, 0) == 1;
    if (o.multi && !has_exec) return refuse("must specify exec() with multistatement\n");
    if (int32_t rc = odbc_auth_options(b)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    int32_t rc;
    if (job.replacing) {
        // Into a dataset of its own, which takes the place of the data in
        // memory once complete; the value labels stay, as a clear leaves
        // them.
        rc = fio_replace_dataset(load_fill, &job, false, nullptr, true);
        if (rc == 0) {
            // The data are no longer those of a file.
            mac_drop("S_FN");
            mac_drop("S_FNDATE");
            gui_set_dataset_name(nullptr);
            gui_refresh_title(0);
        }
    } else {
        rc = load_fill(&job);
        if (rc && ds_current) {
            ds_trunc_obs(ds_current, 0);
            ds_trunc_vars(ds_current, 0, 0);
        }
    }
    if (rc == 0) ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}
