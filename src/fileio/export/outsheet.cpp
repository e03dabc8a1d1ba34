#include "fileio/export/outsheet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "unicode/utf8text.h"

namespace {

// The line is built in a buffer; a value that would take it past
// OS_LINE_LIMIT sends what the buffer holds to the file first.
constexpr int64_t OS_LINE_CAP = 5310;
constexpr int64_t OS_LINE_LIMIT = 5307;
constexpr int64_t OS_STRL_TAKEN = 2045;  // bytes of a strL value written
// A cell: a label of up to 32,000 bytes with every quote doubled, and its
// enclosing quotes.
constexpr int64_t OS_CELL_CAP = 64012;

struct scol {
    uint32_t var = 0;
    uint16_t type = 0;
    const vl_set* set = nullptr;
    char canon[FMT_TEXT_MAX + 1] = {};
};

// The text of n bytes into cell, in quotes with every quote doubled when
// quoting is on, else as it is; its length.
int64_t outsheet_quoted(const char* text, int64_t n, bool quote, char* cell)
{
    if (!quote) {
        memcpy(cell, text, static_cast<size_t>(n));
        return n;
    }
    char* p = cell;
    *p++ = '"';
    for (int64_t i = 0; i < n; ++i) {
        if (text[i] == '"') *p++ = '"';
        *p++ = text[i];
    }
    *p++ = '"';
    return p - cell;
}

// A numeric cell: empty for ., the label when there is one, else the
// formatted number without its leading blanks.
int64_t outsheet_number(const scol& c, double x, bool quote, char* cell, char* label)
{
    if (x == MV_SYS) return 0;
    const int cap = set_version >= 1300 ? 2048 : 246;
    if (c.set && vl_label_of(c.set, label, cap, cap + 1, x)) {
        const char* t = label;
        if (!quote)
            while (*t == ' ') ++t;
        return outsheet_quoted(t, static_cast<int64_t>(strlen(t)), quote, cell);
    }
    const char* t = fmt_num(c.canon, x);
    while (*t == ' ') ++t;
    const size_t n = strlen(t);
    memcpy(cell, t, n);
    return static_cast<int64_t>(n);
}

}  // namespace

int32_t io_outsheet(const char* path, const io_outsheet_opts& o, const int32_t* vars, int32_t nvars, int64_t first,
                    int64_t last, const fio_obs_test* test)
{
    std::vector<scol> cols(static_cast<size_t>(nvars > 0 ? nvars : 0));
    for (int32_t i = 0; i < nvars; ++i) {
        scol& c = cols[static_cast<size_t>(i)];
        c.var = static_cast<uint32_t>(vars[i]);
        c.type = ds_typ[c.var - 1];
        syn_fmt_canon(c.canon, ds_fmt + static_cast<size_t>(c.var - 1) * DS_FMT_SIZE);
        if (o.label && ds_is_numeric(c.type)) c.set = vl_find(ds_lbl + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE);
    }
    std::unique_ptr<char[]> line(new (std::nothrow) char[OS_LINE_CAP]);
    std::unique_ptr<char[]> cell(new (std::nothrow) char[OS_CELL_CAP]);
    std::unique_ptr<char[]> label(new (std::nothrow) char[32002]);
    if (!line || !cell || !label) return err_rc(909);

    export_file out;
    if (int32_t rc = out.open(path, o.replace)) return rc;
    period_decimal_point period;
    int32_t rc = 0;

    char* const buf = line.get();
    int64_t len = 0;
    // Appends n bytes to the line; what does not fit goes to the file first.
    auto add = [&](const char* p, int64_t n) -> int32_t {
        if (len + n > OS_LINE_LIMIT) {
            if (int32_t r = out.write(buf, len)) return r;
            len = 0;
            if (n > OS_LINE_LIMIT) return out.write(p, n);
        }
        memcpy(buf + len, p, static_cast<size_t>(n));
        len += n;
        return 0;
    };

    if (o.names && nvars > 0) {
        for (int32_t i = 0; i < nvars; ++i) {
            const char* name = ds_nam + static_cast<size_t>(cols[static_cast<size_t>(i)].var - 1) * DS_NAME_SIZE;
            if ((rc = add(name, static_cast<int64_t>(strlen(name))))) return rc;
            if ((rc = add(i + 1 < nvars ? &o.delimiter : "\n", 1))) return rc;
        }
    }

    char str[ST_STR_MAX + 1];
    int64_t strl_cut = 0;  // strL values longer than what is written of them
    int64_t nul_cut = 0;   // strL values cut at a NUL byte before that
    for (int64_t obs = first; obs <= last; ++obs) {
        util_poll_tick();
        if (break_flag) {
            out.abandon();
            return break_flag;
        }
        const uint32_t o32 = static_cast<uint32_t>(obs);
        if (test && !test->keep(test->arg, o32)) continue;
        for (size_t i = 0; i < cols.size(); ++i) {
            const scol& c = cols[i];
            int64_t n;
            if (ds_is_numeric(c.type)) {
                n = outsheet_number(c, ds_get_num(ds_current, c.var, o32), o.quote, cell.get(), label.get());
            } else {
                const char* t;
                int64_t tn;
                if (ds_is_str(c.type)) {
                    t = ds_get_str(ds_current, c.var, o32, str);
                    tn = static_cast<int64_t>(strlen(t));
                } else {
                    t = ds_strl_text(ds_current, c.var, o32, &tn);
                    if (!t) tn = 0;
                    // The bytes past the cut tell whether the character at
                    // it ends there: a character is kept whole or not at all.
                    // A NUL byte before the cut ends the text there.
                    const int64_t seen = static_cast<int64_t>(
                        strnlen(t ? t : "", static_cast<size_t>(std::min(tn, OS_STRL_TAKEN + 4))));
                    if (seen > OS_STRL_TAKEN) {
                        ++strl_cut;
                        tn = u8_prev_char_end(t, OS_STRL_TAKEN - 1, static_cast<long>(seen)) + 1;
                    } else {
                        nul_cut += seen < tn;
                        tn = seen;
                    }
                }
                if (!o.quote)
                    while (tn > 0 && *t == ' ') ++t, --tn;
                n = outsheet_quoted(t ? t : "", tn, o.quote, cell.get());
            }
            if (i > 0 && (rc = add(&o.delimiter, 1))) return rc;
            if ((rc = add(cell.get(), n))) return rc;
        }
        if ((rc = add("\n", 1))) return rc;
    }
    if ((rc = out.write(buf, len))) return rc;
    if ((rc = out.finish())) return rc;
    if (strl_cut > 0) {
        out_notef("(note: %lld strL value%s longer than 2,045 bytes cut to their first 2,045 or fewer, never inside "
                  "a character; _export_delimited writes them whole)",
                  static_cast<long long>(strl_cut), strl_cut == 1 ? "" : "s");
    }
    export_nul_note(nul_cut);
    return 0;
}
