#include "fileio/export/export_delimited.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "fileio/export/exact_number.h"
#include "fileio/export/export_file.h"

namespace {

// A cell's text: a label of at most 32,000 characters with every quote
// doubled, and its enclosing quotes, fits.
constexpr int CELL_CAP = 64012;
// The cells of one observation are gathered in the line buffer and written
// with one call; a line that would reach LINE_FLUSH_AT is written in pieces,
// so lines have no length limit. The buffer holds a delimiter, the largest
// cell and the line feed after a flush.
constexpr int LINE_FLUSH_AT = 64010;
constexpr int LINE_CAP = CELL_CAP + 8;

// What a variable of the list needs for its cells, found once before the
// observations are written.
struct column {
    uint32_t var;
    uint16_t type;
    const char* fmt;    // the display format numbers are rendered by
    const vl_set* set;  // the value labels of labelled numbers, or null
    bool exact;         // a double or float in its storage type's format: written to read back the same
    char canon[FMT_TEXT_MAX + 1];
};

// Whether the field must be enclosed in quotes in quote mode 0: it holds
// the delimiter or a line end (which would split the line for a reader),
// or a quote that is doubled, or it begins or ends with a blank (which
// readers take off a field not in quotes).
bool needs_quotes(const char* text, int64_t n, char delimiter, bool has_quote, const fio_delim_opts& o)
{
    const size_t len = static_cast<size_t>(n);
    if (memchr(text, delimiter, len) || memchr(text, '\n', len) || memchr(text, '\r', len)) return true;
    if (n > 0 && (text[0] == ' ' || text[n - 1] == ' ')) return true;
    return has_quote && o.exceldquotes;
}

// A string or label text, quoted as the options say, into cell; its length.
int64_t quote_text(const char* text, char* cell, const fio_delim_opts& o)
{
    const bool doubling = o.exceldquotes && o.quote != FIO_QUOTE_NEVER;
    // Room for the opening quote first; the body is shifted when none is needed.
    char* body = cell + 1;
    int64_t n = 0;
    bool had_quote = false;
    for (const char* p = text; *p && n < CELL_CAP - 4; ++p) {
        if (*p == '"') {
            had_quote = true;
            if (doubling) body[n++] = '"';
        }
        body[n++] = *p;
    }
    bool enclose = o.quote == FIO_QUOTE_ALWAYS;
    if (o.quote == FIO_QUOTE_AS_NEEDED) enclose = needs_quotes(body, n, o.delimiter, had_quote, o);
    if (!enclose) {
        memmove(cell, body, static_cast<size_t>(n));
        return n;
    }
    cell[0] = '"';
    body[n] = '"';
    return n + 2;
}

// The shortest text that reads back as x (fio_exact_number): a file
// written for exchange carries every digit of the value and no digit more
// (8.3 as 8.3, never 8.300000000000001), however wide the display format.
// A leading zero before the point is left out, as the formats write it; a
// zero stays "0" and a negative zero "-0".
int64_t exact_text(double x, bool is_float, char* cell)
{
    char text[FIO_EXACT_CAP];
    const size_t len = fio_exact_number(x, is_float, text);
    const char* p = text;
    const char* const end = text + len;
    int64_t n = 0;
    if (*p == '-') cell[n++] = *p++;
    if (end - p >= 2 && p[0] == '0' && p[1] == '.') ++p;
    memcpy(cell + n, p, static_cast<size_t>(end - p));
    return n + (end - p);
}

// The text of a numeric cell (no leading blanks); a labelled value's label
// goes through the quoting of strings.
int64_t number_text(const column& c, double x, char* cell, const fio_delim_opts& o)
{
    if (x == MV_SYS) return 0;
    if (c.set) {
        char label[CELL_CAP / 2];
        if (vl_label_of(c.set, label, -1, sizeof label, x)) return quote_text(label, cell, o);
    }
    if (c.exact && !mv_is_missing(x)) return exact_text(x, c.type == ST_FLOAT, cell);
    const char* text = fmt_num(c.fmt, x);
    while (*text == ' ') ++text;
    const size_t n = strlen(text);
    memcpy(cell, text, n);
    return static_cast<int64_t>(n);
}

// A long string goes straight to the file, quoted as a string would be,
// up to a NUL byte it holds (counted in *cut).
int32_t write_strl(export_file& out, const column& c, uint32_t obs, const fio_delim_opts& o, int64_t* cut)
{
    dsablobdf* holder;
    strl_gso* value;
    ds_get_strl(ds_current, c.var, obs, &holder, &value);
    int64_t n;
    const char* bytes = strl_gso_text(value, &n);
    n = export_until_nul(bytes, n, cut);
    const bool doubling = o.exceldquotes && o.quote != FIO_QUOTE_NEVER;
    bool enclose = o.quote == FIO_QUOTE_ALWAYS;
    if (o.quote == FIO_QUOTE_AS_NEEDED)
        enclose = needs_quotes(bytes, n, o.delimiter, memchr(bytes, '"', static_cast<size_t>(n)) != nullptr, o);
    if (enclose)
        if (int32_t rc = out.write("\"", 1)) return rc;
    if (!doubling) {
        if (int32_t rc = out.write(bytes, n)) return rc;
    } else {
        // Each run up to and including a quote, then the quote once more.
        const char* p = bytes;
        const char* end = bytes + n;
        while (p < end) {
            const char* q = static_cast<const char*>(memchr(p, '"', static_cast<size_t>(end - p)));
            const char* stop = q ? q + 1 : end;
            if (int32_t rc = out.write(p, stop - p)) return rc;
            if (q)
                if (int32_t rc = out.write("\"", 1)) return rc;
            p = stop;
        }
    }
    return enclose ? out.write("\"", 1) : 0;
}

}  // namespace

int32_t fio_export_delimited(const char* path, const fio_delim_opts& o, const int32_t* vars, int32_t nvars,
                             int64_t first, int64_t last, const fio_obs_test* test)
{
    std::unique_ptr<column[]> cols(new (std::nothrow) column[nvars > 0 ? nvars : 1]);
    std::unique_ptr<char[]> line(new (std::nothrow) char[LINE_CAP]);
    std::unique_ptr<char[]> cell(new (std::nothrow) char[CELL_CAP]);
    if (!cols || !line || !cell) return err_rc(909);
    for (int32_t i = 0; i < nvars; ++i) {
        column& c = cols[i];
        c.var = static_cast<uint32_t>(vars[i]);
        c.type = ds_typ[c.var - 1];
        c.exact = false;
        const char* fmt = ds_fmt + static_cast<size_t>(c.var - 1) * DS_FMT_SIZE;
        if (o.datafmt || syn_fmt_is_datetime(fmt)) {
            syn_fmt_canon(c.canon, fmt);
        } else {
            const char* by_type = c.type == ST_DOUBLE ? "%18.17g" : c.type == ST_FLOAT ? "%18.8g" : "%18.0g";
            str_lcopy(c.canon, by_type, sizeof c.canon);
            c.exact = c.type == ST_DOUBLE || c.type == ST_FLOAT;
        }
        c.fmt = c.canon;
        const char* vlname = ds_lbl + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE;
        c.set = o.label && ds_is_numeric(c.type) ? vl_find(vlname) : nullptr;
    }

    export_file out;
    int32_t rc = out.open(path, o.replace);
    if (rc) return rc;
    period_decimal_point period;

    if (o.names && nvars > 0) {
        for (int32_t i = 0; i < nvars; ++i) {
            const char* name = ds_nam + static_cast<size_t>(cols[i].var - 1) * DS_NAME_SIZE;
            if ((rc = out.write(name, static_cast<int64_t>(strlen(name))))) return rc;
            if ((rc = out.write(i + 1 < nvars ? &o.delimiter : "\n", 1))) return rc;
        }
    }

    char str[ST_STR_MAX + 1];
    char* const buf = line.get();
    int64_t nul_cut = 0;
    for (int64_t obs = first; obs <= last; ++obs) {
        util_poll_tick();
        if (break_flag) {
            out.abandon();
            return break_flag;
        }
        if (test && !test->keep(test->arg, static_cast<uint32_t>(obs))) continue;
        int64_t len = 0;
        for (int32_t i = 0; i < nvars; ++i) {
            const column& c = cols[i];
            const uint32_t o32 = static_cast<uint32_t>(obs);
            if (c.type == ST_STRL) {
                if ((rc = out.write(buf, len))) return rc;
                len = 0;
                if (i > 0 && (rc = out.write(&o.delimiter, 1))) return rc;
                if ((rc = write_strl(out, c, o32, o, &nul_cut))) return rc;
                continue;
            }
            int64_t n;
            if (ds_is_str(c.type))
                n = quote_text(ds_get_str(ds_current, c.var, o32, str), cell.get(), o);
            else
                n = number_text(c, ds_get_num(ds_current, c.var, o32), cell.get(), o);
            if (len + 1 + n >= LINE_FLUSH_AT) {
                if ((rc = out.write(buf, len))) return rc;
                len = 0;
            }
            if (i > 0) buf[len++] = o.delimiter;
            memcpy(buf + len, cell.get(), static_cast<size_t>(n));
            len += n;
        }
        buf[len++] = '\n';
        if ((rc = out.write(buf, len))) return rc;
    }
    if ((rc = out.finish())) return rc;
    export_nul_note(nul_cut);
    return 0;
}
