#include "fileio/export/outfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"

namespace {

// The line is built in a buffer; a value that would take it past
// OF_LINE_LIMIT sends what the buffer holds to the file first.
constexpr int64_t OF_LINE_CAP = 32101;
constexpr int64_t OF_LINE_LIMIT = 32098;
// Without wide, a line that would reach this many characters is ended
// before the value that would make it so.
constexpr int64_t OF_WRAP_AT = 79;
// The running width at which the dictionary starts a new data line.
constexpr int OF_DCT_LINE_WIDTH = 78;
constexpr char OF_SEPARATOR[] = "  ";

// What a variable of the list needs for its values, found once.
struct ocol {
    uint32_t var = 0;
    uint16_t type = 0;
    bool str = false;   // str#
    bool strl = false;  // strL
    bool date = false;  // a date or time format
    bool left = false;  // the format is left-justified
    int32_t w = 0;      // the pad width: the format's width, 0 for a left-justified string format
    const vl_set* set = nullptr;
    char canon[FMT_TEXT_MAX + 1] = {};
};

ocol outfile_column(uint32_t v, const vl_set* set)
{
    ocol c;
    c.var = v;
    c.type = ds_typ[v - 1];
    c.str = ds_is_str(c.type);
    c.strl = ds_is_strl(c.type);
    const char* fmt = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
    syn_fmt_canon(c.canon, fmt);
    c.date = !c.str && !c.strl && syn_fmt_is_datetime(fmt);
    c.left = fmt[0] == '%' && fmt[1] == '-';
    const char* digits = c.canon + 1;
    c.w = (c.str || c.strl) && c.left ? 0 : static_cast<int32_t>(strtol(digits, nullptr, 10));
    if (c.w < 0) c.w = 0;
    c.set = c.str || c.strl ? nullptr : set;
    return c;
}

// The reader of a dictionary's data ends a field opened by a quote at the
// same quote character, so a text that holds double quotes is written in
// single quotes; one that holds both cannot be read back at all.
bool outfile_both_quotes(const char* text, int64_t n)
{
    return n > 0 && memchr(text, '"', static_cast<size_t>(n)) && memchr(text, '\'', static_cast<size_t>(n));
}

// A line feed or carriage return ends the dictionary's data line: what
// follows it would read as the next observation.
bool outfile_line_break(const char* text, int64_t n)
{
    return n > 0 && (memchr(text, '\n', static_cast<size_t>(n)) || memchr(text, '\r', static_cast<size_t>(n)));
}

// Whether a text written into a dictionary's data cannot be read back.
bool outfile_dict_unreadable(const char* text, int64_t n)
{
    return outfile_both_quotes(text, n) || outfile_line_break(text, n);
}

char outfile_quote_char(const char* text, int64_t n, bool single_when_needed)
{
    return single_when_needed && n > 0 && memchr(text, '"', static_cast<size_t>(n)) ? '\'' : '"';
}

// The text of n bytes, quoted when asked (in quote characters q),
// justified and padded with blanks to width (no padding when it is
// longer), into dst; its length.
int64_t outfile_dress(char* dst, const char* text, int64_t n, bool quote, bool right, int64_t width, char q = '"')
{
    const int64_t body = n + (quote ? 2 : 0);
    const int64_t pad = width > body ? width - body : 0;
    char* p = dst;
    if (right) {
        memset(p, ' ', static_cast<size_t>(pad));
        p += pad;
    }
    if (quote) *p++ = q;
    memcpy(p, text, static_cast<size_t>(n));
    p += n;
    if (quote) *p++ = q;
    if (!right) {
        memset(p, ' ', static_cast<size_t>(pad));
        p += pad;
    }
    *p = 0;
    return p - dst;
}

struct outfile_value_opts {
    bool quote, rjs, fjs, missing;
    bool dictionary = false;  // texts holding double quotes go in single quotes
};

bool outfile_right(const ocol& c, const outfile_value_opts& o) { return o.rjs || (o.fjs && !c.left); }

// A str# or numeric value into dst (IO_OUT_VALUE_MAX bytes): 1 for a
// missing number the comma layout leaves out, else 0; *len its length.
int outfile_value_text(const ocol& c, uint32_t obs, const outfile_value_opts& o, char* dst, int64_t* len)
{
    const char* text;
    int64_t n;
    int64_t allowance = 2;
    char label[32002];
    char str[ST_STR_MAX + 1];
    if (c.str) {
        text = ds_get_str(ds_current, c.var, obs, str);
        n = static_cast<int64_t>(strlen(text));
    } else {
        const double x = ds_get_num(ds_current, c.var, obs);
        const char* t = fmt_num(c.canon, x);
        const size_t tn = strlen(t);
        const bool missing = set_version >= 810 ? mv_is_missing(x) : x == MV_SYS;
        if (missing && !o.missing) {
            memcpy(dst, t, tn + 1);
            *len = static_cast<int64_t>(tn);
            return 1;
        }
        if (set_version >= 1100 && c.date && o.quote) {
            while (*t == ' ') ++t;
            const int64_t tl = static_cast<int64_t>(strlen(t));
            *len = outfile_dress(dst, t, tl, true, false, 0, outfile_quote_char(t, tl, o.dictionary));
            return 0;
        }
        const int cap = set_version >= 1300 ? 32001 : 246;
        if (!c.set || !vl_label_of(c.set, label, cap, sizeof label, x)) {
            memcpy(dst, t, tn + 1);
            *len = static_cast<int64_t>(tn);
            return 0;
        }
        text = label;
        n = static_cast<int64_t>(strlen(label));
        allowance = 0;
    }
    const int64_t width = c.w + (o.quote ? allowance : 0);
    *len = outfile_dress(dst, text, n, o.quote, outfile_right(c, o), width, outfile_quote_char(text, n, o.dictionary));
    return 0;
}

// A strL value's bytes as a text file holds them: whole, up to a NUL byte
// they hold (each such cell counted in *cut).
const char* outfile_strl_bytes(const ocol& c, uint32_t obs, int64_t* n, int64_t* cut)
{
    const char* bytes = ds_strl_text(ds_current, c.var, obs, n);
    if (!bytes) {
        *n = 0;
        return "";
    }
    *n = export_until_nul(bytes, *n, cut);
    return bytes;
}

// A strL value whole, dressed as a string, into s.
void outfile_strl_text(const ocol& c, uint32_t obs, const outfile_value_opts& o, std::string* s, int64_t* cut)
{
    int64_t n = 0;
    const char* bytes = outfile_strl_bytes(c, obs, &n, cut);
    const int64_t body = n + (o.quote ? 2 : 0);
    const int64_t width = c.w + (o.quote ? 2 : 0);
    const int64_t pad = width > body ? width - body : 0;
    const bool right = outfile_right(c, o);
    const char q = outfile_quote_char(bytes, n, o.dictionary);
    s->clear();
    if (right) s->append(static_cast<size_t>(pad), ' ');
    if (o.quote) s->push_back(q);
    s->append(bytes, static_cast<size_t>(n));
    if (o.quote) s->push_back(q);
    if (!right) s->append(static_cast<size_t>(pad), ' ');
}

// The line being built and the file it goes to.
struct outfile_line {
    export_file& out;
    bool trim;  // trailing blanks are removed when a line ends
    std::unique_ptr<char[]> buf{new (std::nothrow) char[OF_LINE_CAP + 2]};
    int64_t len = 0;       // bytes in the buffer
    int64_t linelen = 0;   // characters of the current line, flushed ones included

    // Appends n bytes; what does not fit goes to the file at once.
    int32_t add(const char* p, int64_t n)
    {
        if (len + n > OF_LINE_LIMIT) {
            if (int32_t rc = flush()) return rc;
            if (n > OF_LINE_LIMIT) {
                linelen += n;
                return out.write(p, n);
            }
        }
        memcpy(buf.get() + len, p, static_cast<size_t>(n));
        len += n;
        linelen += n;
        return 0;
    }
    int32_t flush()
    {
        const int32_t rc = out.write(buf.get(), len);
        len = 0;
        return rc;
    }
    int32_t end_line()
    {
        if (trim)
            while (len > 0 && buf[static_cast<size_t>(len - 1)] == ' ') --len;
        buf[static_cast<size_t>(len++)] = '\n';
        linelen = 0;
        return flush();
    }
};

// Whether a variable label reads back whole from between compound quotes:
// the dictionary's reader nests them, so the close must be the one after
// the label, not a "' (or an unmatched `") inside it.
bool outfile_label_closes_at_end(const char* label)
{
    const std::string t = std::string(label) + "\"'";
    int depth = 1;
    for (size_t i = 0; i < t.size();) {
        if (t[i] == '`' && i + 1 < t.size() && t[i + 1] == '"') {
            ++depth;
            i += 2;
        } else if (t[i] == '"' && i + 1 < t.size() && t[i + 1] == '\'') {
            i += 2;
            if (--depth == 0) return i == t.size();
        } else {
            ++i;
        }
    }
    return false;
}

int32_t outfile_unreadable(const char* what)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p 0 4 2}\n");
    out_text(what);
    out_text("; infile could not read it back from a dictionary\n");
    out_ovtx("{p_end}\n");
    return 459;
}

int32_t outfile_text_refused(const ocol& c, uint32_t obs, bool label, const char* text, int64_t n)
{
    const char* name = ds_nam + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE;
    char what[200];
    snprintf(what, sizeof what, "%s%s[%u] holds %s", label ? "the value label of " : "", name, obs,
             outfile_line_break(text, n) ? "a line break" : "both \" and '");
    return outfile_unreadable(what);
}

// A dictionary is refused before its file is opened when something it
// would hold cannot be read back: a variable label that closes its
// compound quotes early, or a string or value label of an observation
// written that holds both quote characters or a line break. 0, or 459
// after its message.
int32_t outfile_dictionary_check(const std::vector<ocol>& cols, int64_t first, int64_t last, const fio_obs_test* test)
{
    char label[DS_VARLABEL_BYTES + 1];
    for (const ocol& c : cols) {
        ds_get_varlabel(c.var, label);
        if (label[0] && !outfile_label_closes_at_end(label)) {
            char what[200];
            snprintf(what, sizeof what, "the label of variable %s holds unmatched compound quotes",
                     ds_nam + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE);
            return outfile_unreadable(what);
        }
    }
    // Only the value-label sets that hold such a text are looked up per
    // observation.
    std::vector<char> risky(cols.size(), 0);
    bool any = false;
    for (size_t i = 0; i < cols.size(); ++i) {
        const ocol& c = cols[i];
        if (c.str || c.strl) {
            risky[i] = 1;
        } else if (c.date && set_version >= 1100) {
            // A date is written as its text, whose quotes can only come
            // from the format's literal characters.
            risky[i] = outfile_dict_unreadable(c.canon, static_cast<int64_t>(strlen(c.canon)));
        } else if (c.set) {
            for (int32_t k = 0; k < vl_count_of(c.set) && !risky[i]; ++k) {
                const char* text = nullptr;
                int32_t code = 0;
                vl_entry_ptr(c.set, k, &text, &code);
                risky[i] = text && outfile_dict_unreadable(text, static_cast<int64_t>(strlen(text)));
            }
        }
        any = any || risky[i];
    }
    if (!any) return 0;
    const int cap = set_version >= 1300 ? 32001 : 246;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[32002]);
    if (!buf) return err_rc(909);
    for (int64_t obs = first; obs <= last; ++obs) {
        const uint32_t o32 = static_cast<uint32_t>(obs);
        if (test && !test->keep(test->arg, o32)) continue;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!risky[i]) continue;
            const ocol& c = cols[i];
            const char* text = buf.get();
            int64_t n = 0;
            if (c.strl) {
                int64_t cut = 0;
                text = outfile_strl_bytes(c, o32, &n, &cut);
            } else if (c.str) {
                text = ds_get_str(ds_current, c.var, o32, buf.get());
                n = static_cast<int64_t>(strlen(text));
            } else if (c.date && set_version >= 1100) {
                text = fmt_num(c.canon, ds_get_num(ds_current, c.var, o32));
                n = static_cast<int64_t>(strlen(text));
            } else if (vl_label_of(c.set, buf.get(), cap, 32002, ds_get_num(ds_current, c.var, o32))) {
                n = static_cast<int64_t>(strlen(text));
            }
            const bool label = !c.str && !c.strl && !c.date;
            if (outfile_dict_unreadable(text, n)) return outfile_text_refused(c, o32, label, text, n);
        }
    }
    return 0;
}

// "        TYPE    NAME    :VALLABEL  `"label"'" for each variable, with
// "_newline" where a data line is full; starts[i] tells whether variable i
// begins a data line.
int32_t outfile_dictionary(export_file& out, const std::vector<ocol>& cols, std::vector<char>* starts)
{
    std::string s = "dictionary {\n";
    int running = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        const ocol& c = cols[i];
        const char* fmt = ds_fmt + static_cast<size_t>(c.var - 1) * DS_FMT_SIZE;
        int width = fmt_width(fmt);
        if (c.date) {
            // The data hold the formatted date; its text decides the width.
            const char* t = fmt_num(c.canon, 0);
            while (*t == ' ') ++t;
            const int n = static_cast<int>(strlen(t));
            if (n > width) width = n;
        }
        const int counted = width + (c.str || c.strl ? 4 : 2);
        (*starts)[i] = i == 0;
        if (running > 0 && running + counted > OF_DCT_LINE_WIDTH) {
            s += "_newline\n";
            (*starts)[i] = 1;
            running = 0;
        }
        running += counted;
        char type[32];
        int typepad = set_version >= 1100 ? 8 : 7;
        if (set_version >= 1100 && c.date) {
            snprintf(type, sizeof type, "str%d", width);
            typepad = 6;
        } else {
            snprintf(type, sizeof type, "%s", dm_stype_name(c.type));
        }
        char head[400];
        const char* name = ds_nam + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE;
        const char* vl = ds_lbl + static_cast<size_t>(c.var - 1) * DS_NAME_SIZE;
        // A type as long as its column still needs a blank before the name.
        if (static_cast<int>(strlen(type)) >= typepad) typepad = static_cast<int>(strlen(type)) + 1;
        snprintf(head, sizeof head, "        %-*s%-8s:%-10s", typepad, type, name, vl);
        s += head;
        char label[DS_VARLABEL_BYTES + 1];
        ds_get_varlabel(c.var, label);
        if (label[0]) {
            if (s.back() != ' ') s += ' ';
            s += "`\"";
            s += label;
            s += "\"'";
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        s += '\n';
    }
    s += "}\n";
    return out.write(s.data(), static_cast<int64_t>(s.size()));
}

}  // namespace

int io_out_value(char* dst, uint32_t var, uint32_t obs, const vl_set* set, bool quote, bool rjs, bool fjs,
                 bool missing)
{
    const ocol c = outfile_column(var, set);
    const outfile_value_opts o{quote, rjs, fjs, missing};
    int64_t n = 0;
    if (c.strl) {
        std::string s;
        int64_t cut = 0;
        outfile_strl_text(c, obs, o, &s, &cut);
        const size_t k = std::min<size_t>(s.size(), IO_OUT_VALUE_MAX - 1);
        memcpy(dst, s.data(), k);
        dst[k] = 0;
        return 0;
    }
    return outfile_value_text(c, obs, o, dst, &n);
}

int32_t io_outfile(const char* path, const io_outfile_opts& o, const int32_t* vars, int32_t nvars, int64_t first,
                   int64_t last, const fio_obs_test* test)
{
    std::vector<ocol> cols;
    cols.reserve(static_cast<size_t>(nvars > 0 ? nvars : 0));
    for (int32_t i = 0; i < nvars; ++i) {
        const uint32_t v = static_cast<uint32_t>(vars[i]);
        const uint16_t type = ds_typ[v - 1];
        if (o.runtogether && ds_is_numeric(type)) return err_rc(109);
        const vl_set* set = nullptr;
        if (o.label && ds_is_numeric(type)) set = vl_find(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        cols.push_back(outfile_column(v, set));
    }
    std::unique_ptr<char[]> cell(new (std::nothrow) char[IO_OUT_VALUE_MAX]);
    if (!cell) return err_rc(909);

    if (o.dictionary)
        if (int32_t rc = outfile_dictionary_check(cols, first, last, test)) return rc;

    export_file out;
    if (int32_t rc = out.open(path, o.replace)) return rc;
    period_decimal_point period;
    outfile_line line{out, !o.wide && !o.runtogether};
    if (!line.buf) return err_rc(909);
    std::vector<char> starts(cols.size(), 0);
    int32_t rc = 0;
    if (o.dictionary && (rc = outfile_dictionary(out, cols, &starts))) return rc;

    const outfile_value_opts vo{o.quote || o.dictionary, o.rjs, o.fjs, o.missing, o.dictionary};
    std::string big;
    int64_t nul_cut = 0;
    for (int64_t obs = first; obs <= last; ++obs) {
        util_poll_tick();
        if (break_flag) {
            out.abandon();
            return break_flag;
        }
        const uint32_t o32 = static_cast<uint32_t>(obs);
        if (test && !test->keep(test->arg, o32)) continue;
        bool line_start = true;
        for (size_t i = 0; i < cols.size(); ++i) {
            const ocol& c = cols[i];
            const char* text;
            int64_t n;
            int omitted = 0;
            if (c.strl) {
                if (o.runtogether) {
                    text = outfile_strl_bytes(c, o32, &n, &nul_cut);
                } else {
                    outfile_strl_text(c, o32, vo, &big, &nul_cut);
                    text = big.data();
                    n = static_cast<int64_t>(big.size());
                }
            } else if (o.runtogether) {
                text = ds_get_str(ds_current, c.var, o32, cell.get());
                n = static_cast<int64_t>(strlen(text));
            } else {
                omitted = outfile_value_text(c, o32, vo, cell.get(), &n);
                text = cell.get();
            }
            if (o.runtogether) {
                if ((rc = line.add(text, n))) return rc;
                continue;
            }
            if (o.comma) {
                if (omitted && !o.missing) n = 0;
                while (n > 0 && *text == ' ') ++text, --n;
                while (n > 0 && text[n - 1] == ' ') --n;
                if (!o.wide && line.linelen > 0 && line.linelen + 1 + n >= OF_WRAP_AT) {
                    if ((rc = line.end_line())) return rc;
                    line_start = true;
                }
                if (!line_start && (rc = line.add(",", 1))) return rc;
                if ((rc = line.add(text, n))) return rc;
                line_start = false;
                continue;
            }
            const bool breaks = o.dictionary ? starts[i] && i > 0
                                             : !o.wide && line.linelen > 0 && line.linelen + n + 2 >= OF_WRAP_AT;
            if (breaks && (rc = line.end_line())) return rc;
            if ((rc = line.add(text, n)) || (rc = line.add(OF_SEPARATOR, 2))) return rc;
        }
        if ((rc = line.end_line())) return rc;
    }
    if ((rc = out.finish())) return rc;
    export_nul_note(nul_cut);
    return 0;
}
