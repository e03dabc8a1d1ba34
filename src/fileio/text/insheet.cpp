// The delimited-text reader: delimiter, columns, types, names, values.
#include "fileio/text/insheet.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "fileio/text/sheet_reader.h"
#include "fileio/text/varname.h"

namespace {

// Column type codes: 1 byte, 2 int, 3 long, 4 float, 5 double; 6 + w a
// string of width w.
constexpr uint16_t CODE_STYPES[] = {0, ST_BYTE, ST_INT, ST_LONG, ST_FLOAT, ST_DOUBLE};
constexpr int32_t CODE_STR = 6;

// What one pass saw of a column: the longest field, whether some field was
// no number, the smallest numeric code that holds every number.
struct col_stats {
    int32_t maxlen = 0;
    bool str = false;
    uint8_t num = 1;
};

col_stats merged(const col_stats& a, const col_stats& b)
{
    return {std::max(a.maxlen, b.maxlen), a.str || b.str, std::max(a.num, b.num)};
}

int32_t code_of(const col_stats& s) { return s.str ? CODE_STR + s.maxlen : s.num; }
bool is_numeric_code(int32_t code) { return code >= 1 && code < CODE_STR; }
uint16_t stype_of(int32_t code) { return code >= CODE_STR ? static_cast<uint16_t>(code - CODE_STR) : CODE_STYPES[code]; }

bool is_missing_text(const char* t) { return t[0] == '.' && (t[1] == 0 || (t[1] >= 'a' && t[1] <= 'z' && t[2] == 0)); }

uint8_t num_code(double x, bool dbl)
{
    switch (dm_promote_numtype(ST_BYTE, x)) {
    case ST_BYTE: return 1;
    case ST_INT: return 2;
    case ST_LONG: return 3;
    case ST_FLOAT: return dbl ? 5 : 4;
    default: return 5;
    }
}

// One field's share in its column's type. Empty fields and missing-value
// texts say nothing; a field of blanks only is no number.
void note_field(col_stats* s, const io_sheet_reader& r, bool dbl)
{
    if (r.raw_len == 0 || is_missing_text(r.text)) return;
    s->maxlen = std::max(s->maxlen, r.raw_len);
    if (s->str) return;
    double x;
    if (syn_str_to_num(r.text, &x, 0))
        s->str = true;
    else
        s->num = std::max(s->num, num_code(x, dbl));
}

// A field's value in a numeric column: missing when empty or no number;
// a number beyond the largest a variable holds is missing too.
double field_value(const io_sheet_reader& r)
{
    if (r.raw_len == 0) return MV_SYS;
    double x;
    if (syn_str_to_num(r.text, &x, 0) == 0) return x < MV_SYS && !std::isinf(x) ? x : MV_SYS;
    if (syn_str_to_num(r.text, &x, 1) == 0) return x;
    return MV_SYS;
}

struct fd_closer {
    int fd;
    ~fd_closer()
    {
        if (fd >= 0) file_close(fd);
    }
};

// What the passes before the data learn of the file.
struct sheet_plan {
    int64_t lines = 0;
    int32_t ncols = 0;
    std::vector<std::string> heads;  // the first line's fields
    std::vector<col_stats> first, rest;
    bool headings = false;
    std::vector<int32_t> codes;
    std::vector<std::string> names, labels;
};

// The delimiter from the commas and tabs outside quotes of the first line
// and, when it has both, of the lines after it. 0 or the code.
int32_t guess_delim(io_sheet_reader* r)
{
    int64_t c1, t1, c, t;
    bool eof;
    if (int32_t rc = io_sheet_count_delims(r, &c1, &t1, &eof)) return rc;
    if (c1 == 0 || t1 == 0) {
        r->delim = c1 > 0 ? ',' : '\t';
        return 0;
    }
    for (;;) {
        if (eof) {
            c = t = 0;  // the end of the file is a line of neither
        } else if (int32_t rc = io_sheet_count_delims(r, &c, &t, &eof)) {
            return rc;
        }
        if (c == c1 && t == t1) continue;
        if (c == c1) {
            r->delim = ',';
            return 0;
        }
        if (t == t1) {
            r->delim = '\t';
            return 0;
        }
        return 615;
    }
}

// The one pass over the whole file: columns, lines, the first line's
// fields, and the types with and without the first line.
int32_t scan(io_sheet_reader* r, const io_insheet_opts& opts, sheet_plan* p)
{
    int32_t col = 0;
    bool line1 = true;
    for (;;) {
        if (int32_t rc = io_sheet_field(r)) return rc;
        if (r->eof) return 0;
        ++col;
        if (col >= opts.maxvar) return 103;
        std::vector<col_stats>& stats = line1 ? p->first : p->rest;
        if (static_cast<size_t>(col) > stats.size()) stats.resize(static_cast<size_t>(col));
        note_field(&stats[static_cast<size_t>(col - 1)], *r, opts.dbl);
        if (line1) p->heads.emplace_back(r->text);
        if (r->eol) {
            p->ncols = std::max(p->ncols, col);
            col = 0;
            ++p->lines;
            line1 = false;
        }
    }
}

// Whether the first line holds headings, and each column's type code.
void decide_types(const io_insheet_opts& opts, sheet_plan* p)
{
    const size_t n = static_cast<size_t>(p->ncols);
    p->first.resize(n);
    p->rest.resize(n);
    std::vector<int32_t> after(n), whole(n);
    for (size_t c = 0; c < n; ++c) {
        after[c] = code_of(p->rest[c]);
        whole[c] = code_of(merged(p->first[c], p->rest[c]));
    }
    if (opts.names >= 0) {
        p->headings = opts.names == 1;
    } else {
        p->headings = false;
        for (size_t c = 0; c < n; ++c)
            if (is_numeric_code(after[c]) && !is_numeric_code(whole[c])) p->headings = true;
        if (p->headings && !opts.given_names.empty()) {
            out_level_scope lv(OUT_TEXT);
            out_text("(note: variable names in file ignored)\n");
        }
    }
    p->codes = p->headings ? after : whole;
}

// The first n characters of a text, invalid bytes counted one each.
std::string first_chars(const std::string& s, size_t n)
{
    size_t at = 0;
    for (size_t chars = 0; at < s.size() && chars < n; ++chars) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return s.substr(0, at);
}

// Each column's name and label: the given name, the heading or v#, made a
// name by io_make_varname; a name taken already gives way to v# and then
// to the first v1, v2 ... that is free. 0 or the code.
int32_t plan_names(const io_insheet_opts& opts, sheet_plan* p)
{
    std::unordered_set<std::string> taken;
    for (int32_t c = 1; c <= p->ncols; ++c) {
        const std::string dflt = "v" + std::to_string(c);
        std::string cand = dflt;
        if (!opts.given_names.empty())
            cand = opts.given_names[static_cast<size_t>(c - 1)];
        else if (p->headings && static_cast<size_t>(c) <= p->heads.size())
            cand = p->heads[static_cast<size_t>(c - 1)];
        if (opts.short_names) cand = first_chars(cand, 8);
        std::vector<char> buf(cand.begin(), cand.end());
        buf.push_back(0);
        std::string name = io_make_varname(buf.data(), opts.keep_case) ? std::string(buf.data()) : dflt;
        if (taken.count(name)) {
            name = dflt;
            for (int32_t k = 1; taken.count(name); ++k) {
                if (k > opts.maxvar) return 9263;
                name = "v" + std::to_string(k);
            }
        }
        if (opts.check_name)
            if (int32_t rc = opts.check_name(name.c_str())) return rc;
        taken.insert(name);
        p->labels.push_back(name != cand ? cand : std::string());
        p->names.push_back(std::move(name));
    }
    return 0;
}

// Everything before the dataset is touched. 0 or the code; *printed tells
// whether its message is out already.
int32_t plan(io_sheet_reader* r, const io_insheet_opts& opts, sheet_plan* p, bool* printed)
{
    *printed = false;
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    if (opts.delim)
        r->delim = opts.delim;
    else if (int32_t rc = guess_delim(r))
        return rc;
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    if (int32_t rc = scan(r, opts, p)) return rc;
    if (!opts.given_names.empty() && opts.given_names.size() != static_cast<size_t>(p->ncols))
        return opts.given_names.size() < static_cast<size_t>(p->ncols) ? 102 : 103;
    decide_types(opts, p);
    const int32_t rc = plan_names(opts, p);
    *printed = rc != 0 && rc != 9263;
    return rc;
}

// The values, one observation per line, into the variables just made.
int32_t read_values(io_sheet_reader* r, const sheet_plan& p, int64_t nobs, int64_t* done, bool* printed)
{
    *done = 0;
    *printed = false;
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    if (p.headings)
        if (int32_t rc = io_sheet_skip_line(r)) return rc;
    dsadf* ds = ds_current;
    // Room for what the limit allows at once; a line past it asks the
    // store for one more observation, which refuses it with its message
    // after the observations before it were read.
    const int64_t room = std::min<int64_t>(nobs, dm_obs_limit());
    const auto add = [&](int64_t n) {
        const int32_t rc = ds_add_obs(ds, n, 0);
        // The store's message is out when it prints its own.
        if (rc) *printed = ds->status.noisy != 0;
        return rc;
    };
    if (int32_t rc = add(room)) return rc;
    const uint32_t K = static_cast<uint32_t>(p.ncols);
    std::vector<uint8_t> is_str(K);
    for (uint32_t v = 1; v <= K; ++v) is_str[v - 1] = p.codes[v - 1] >= CODE_STR;
    for (int64_t o = 1; o <= nobs; ++o) {
        if (o > room)
            if (int32_t rc = add(1)) return rc;
        const uint32_t obs = static_cast<uint32_t>(o);
        bool line_done = false;
        for (uint32_t v = 1; v <= K; ++v) {
            bool empty = line_done;
            if (!line_done) {
                if (int32_t rc = io_sheet_field(r)) return rc;
                if (r->eof && v == 1) return 0;  // the file is shorter than when it was counted
                empty = r->eof;
                line_done = r->eol;
            }
            if (is_str[v - 1])
                ds_set_str(ds, v, obs, empty ? "" : r->text);
            else
                ds_set_num(ds, v, obs, empty ? MV_SYS : field_value(*r));
        }
        if (!line_done)
            if (int32_t rc = io_sheet_skip_line(r)) return rc;
        *done = o;
    }
    return 0;
}

void print_note(int32_t vars, int64_t obs)
{
    out_level_scope lv(OUT_TEXT);
    out_textf("(%d var%s, ", vars, vars == 1 ? "" : "s");
    dm_out_count(obs);
    out_text(" obs)\n");
}

void print_line(const io_sheet_reader& r)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("error in line %lld of file\n", static_cast<long long>(r.line));
}

}  // namespace

int32_t io_insheet(const char* path, const io_insheet_opts& opts, io_insheet_result* result)
{
    *result = io_insheet_result{};
    char name[PATH_MAX_ORVEL];
    if (str_lcopy_cut(name, path, sizeof name)) return err_rc(601);
    const int fd = file_open(name, FO_READ, nullptr);
    if (fd < 0) return -fd;
    fd_closer closer{fd};
    auto reader = std::make_unique<io_sheet_reader>();
    io_sheet_reader* r = reader.get();
    io_sheet_open(r, fd, opts.field_limit);

    const auto failed = [&](int32_t rc, bool printed) {
        if (rc == 1) return rc;
        if (!printed && rc != 9263) err_rc(rc);
        print_line(*r);
        return rc;
    };

    sheet_plan p;
    bool printed = false;
    if (int32_t rc = plan(r, opts, &p, &printed)) return failed(rc, printed);

    const int64_t nobs = p.headings ? std::max<int64_t>(p.lines - 1, 0) : p.lines;

    // From here on the dataset in memory is replaced.
    dm_clear_data(opts.clear_value_labels);
    result->replaced = true;
    for (int32_t c = 1; c <= p.ncols; ++c) {
        const size_t i = static_cast<size_t>(c - 1);
        if (int32_t rc = opts.newvar(p.names[i].c_str(), stype_of(p.codes[i]))) {
            dm_clear_data(false);
            return failed(rc, true);
        }
        if (!p.labels[i].empty()) ds_set_varlabel(static_cast<uint32_t>(c), p.labels[i].c_str(), nullptr);
    }
    int64_t done = 0;
    const int32_t rc = read_values(r, p, nobs, &done, &printed);
    if (ds_current && ds_N > done) ds_trunc_obs(ds_current, static_cast<uint32_t>(done));
    dm_note_data_change();
    result->vars = p.ncols;
    result->obs = done;
    if (rc) return failed(rc, printed);
    print_note(p.ncols, done);
    return 0;
}
