// The free-format reader: fields, their storing, and the two read orders.
#include "fileio/text/infile_free.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/events.h"

#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "fileio/text/nul_cuts.h"
#include "fileio/text/text_value.h"

namespace {

constexpr int32_t PIPE_LIMIT = 2046;
constexpr int32_t OLD_LIMIT = 244;
constexpr size_t NUM_TEXT_MAX = 32000;
// The longest field read: the longest string where a strL takes it, else
// the longest record of the dictionary reader (no narrower target keeps
// more). Past it the field is refused, so an endless stream without
// separators cannot fill memory.
constexpr int64_t FIELD_MAX_STRL = 2000000000;
constexpr int64_t FIELD_MAX = 524277;

// The next byte with line ends made one: CR LF and a lone CR read as LF,
// each counted as a line.
int free_next_char(io_infile_reader* r)
{
    io_byte_source* s = &r->src;
    int c = s->get();
    if (c == '\r') {
        const int d = s->get();
        if (d != '\n') s->unget(d);
        c = '\n';
    }
    if (c == '\n') ++r->line;
    return c;
}

// A byte given back, to be read again (a line end then counted again).
void give_back(io_infile_reader* r, int c)
{
    if (c == '\n') --r->line;
    r->src.unget(c);
}

bool ends_bare(int c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c < 0; }

void keep_char(io_infile_reader* r, int c)
{
    if (c == 0) r->binary = true;
    if (r->limit && static_cast<int32_t>(r->field.size()) >= r->limit + (r->quoted ? 0 : r->bare_extra)) {
        r->cut = true;
        return;
    }
    r->field.push_back(static_cast<char>(c));
}

}  // namespace

int32_t io_text_obs_room(uint32_t o, uint32_t* cap)
{
    if (o <= *cap) return 0;
    int64_t want = std::min<int64_t>(std::max<uint32_t>(*cap, 1024), 1 << 20);
    // At the limit one more is asked for, so that the store refuses it
    // with its message.
    want = std::max<int64_t>(1, std::min<int64_t>(want, dm_obs_limit() - *cap));
    if (int32_t rc = ds_add_obs(ds_current, want, 1)) return rc;
    *cap += static_cast<uint32_t>(want);
    return 0;
}

void io_text_blank_cell(dsadf* ds, uint32_t v, uint32_t o)
{
    const uint16_t t = ds_var_type(ds, v);
    if (ds_is_numeric(t))
        ds_set_num(ds, v, o, MV_SYS);
    else if (ds_is_str(t))
        ds_set_str(ds, v, o, "");
    else
        ds_set_strl_gso(ds, v, o, nullptr);  // the shared empty value: nothing to allocate
}

int io_infile_field(io_infile_reader* r)
{
    io_byte_source* s = &r->src;
    r->field.clear();
    r->quoted = r->binary = r->cut = false;
    int c = free_next_char(r);
    while (c == ' ' || c == '\t' || (c == '\n' && !r->comma_mode)) c = free_next_char(r);
    if (c < 0) return -1;
    // An empty field that a line end closes lies on the line it ends.
    r->field_line = c == '\n' ? r->line - 1 : r->line;
    if (c == ',') {
        r->comma_mode = true;
        return 0;
    }
    if (c == '\n') return 0;
    if (c == '"' || c == '\'') {
        const int q = c;
        r->quoted = true;
        for (c = free_next_char(r); c >= 0 && c != q && c != '\n'; c = free_next_char(r)) {
            keep_char(r, c);
            if (r->max_len && static_cast<int64_t>(r->field.size()) > r->max_len) return -2;
        }
        if (c == '\n') give_back(r, c);
    } else {
        // The fast path: the run of plain bytes still in the buffer.
        for (;;) {
            const unsigned char* p = s->cur();
            const int32_t n = s->avail();
            int32_t i = 0;
            if (c >= 0 && !ends_bare(c) && c != '\r') {
                keep_char(r, c);
                while (i < n && !ends_bare(p[i]) && p[i] != '\r') ++i;
                if (i > 0) {
                    if (!r->limit && !memchr(p, 0, static_cast<size_t>(i)))
                        r->field.append(reinterpret_cast<const char*>(p), static_cast<size_t>(i));
                    else
                        for (int32_t k = 0; k < i; ++k) keep_char(r, p[k]);
                    s->skip(i);
                }
                if (r->max_len && static_cast<int64_t>(r->field.size()) > r->max_len) return -2;
                c = free_next_char(r);
                continue;
            }
            break;
        }
        give_back(r, c);
    }
    // After the field: blanks and tabs, then one separating comma, or in
    // comma mode one line end.
    c = free_next_char(r);
    while (c == ' ' || c == '\t') c = free_next_char(r);
    if (c == ',')
        r->comma_mode = true;
    else if (!(c == '\n' && r->comma_mode))
        give_back(r, c);
    return 0;
}

namespace {

struct free_read {
    const io_infile_opts& opts;
    io_infile_reader r;
    dsadf* ds = ds_current;
    std::vector<io_value_target> targets;
    std::vector<uint8_t> is_str;
    std::vector<char> numtext;
    uint32_t cap = 0;  // observations the dataset has room for (added ahead)
    io_nul_cuts nul_cut;  // fields whose value ended at a NUL byte

    explicit free_read(const io_infile_opts& o) : opts(o)
    {
        targets.resize(o.vars.size());
        is_str.resize(o.vars.size());
        for (size_t e = 0; e < o.vars.size(); ++e) {
            const int32_t v = o.vars[e];
            if (v <= 0) continue;
            is_str[e] = !ds_is_numeric(ds_typ[v - 1]);
            io_value_target& t = targets[e];
            t.lblname = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            t.varname = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            t.automatic = o.automatic;
        }
        numtext.resize(NUM_TEXT_MAX + 1);
    }

    void note_cut(int32_t limit)
    {
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("{bf:Data over %d characters truncated}\n", limit);
    }

    int32_t store(size_t e, uint32_t o)
    {
        const int32_t v = opts.vars[e];
        if (v <= 0) return 0;
        if (r.cut) note_cut(r.limit);
        const uint32_t var = static_cast<uint32_t>(v);
        // A strL keeps every byte; any other value ends at the NUL (one
        // past the limit was dropped with the rest and cuts nothing).
        if (r.binary && ds_var_type(ds, var) != ST_STRL && memchr(r.field.data(), 0, r.field.size()))
            nul_cut.add(r.field_line);
        if (is_str[e]) {
            // A text's length counts its terminating NUL.
            const int64_t len = static_cast<int64_t>(r.field.size());
            if (r.binary) return ds_set_str_bytes(ds, var, o, STRL_BINARY, len, r.field.data());
            return ds_set_str_bytes(ds, var, o, STRL_TEXT, len + 1, r.field.c_str());
        }
        size_t n = std::min(r.field.size(), NUM_TEXT_MAX);
        if (n == 0) {
            numtext[0] = '.';
            n = 1;
        } else {
            memcpy(numtext.data(), r.field.data(), n);
        }
        numtext[n] = 0;
        double x;
        io_text_to_value(numtext.data(), &x, &targets[e], o);
        ds_set_num(ds, var, o, x);
        return 0;
    }

    void blank_from(size_t first, uint32_t o)
    {
        for (size_t e = first; e < opts.vars.size(); ++e) {
            const int32_t v = opts.vars[e];
            if (v > 0) io_text_blank_cell(ds, static_cast<uint32_t>(v), o);
        }
    }

    bool kept(uint32_t o) { return !opts.keep || opts.keep(opts.user, o); }

    // What ended the fields, when it is no end of the file: 1 for Break,
    // 611 for a field too long (after its message), else 0.
    static int32_t field_end(int got)
    {
        if (got == -2) return err_rc(611);
        return break_flag ? 1 : 0;
    }

    // By observation: *n receives the observations kept. 0, 1, or a code.
    int32_t io_infile_free(uint32_t* n)
    {
        const size_t K = opts.vars.size();
        for (int64_t b = 1;; ++b) {
            if (b > opts.in_last) return 0;
            if (b < opts.in_first) {
                for (size_t e = 0; e < K; ++e)
                    if (const int got = io_infile_field(&r); got < 0) return field_end(got);
                continue;
            }
            const uint32_t o = *n + 1;
            for (size_t e = 0; e < K; ++e) {
                if (const int got = io_infile_field(&r); got < 0) {
                    if (const int32_t rc = field_end(got)) return rc;
                    if (e == 0) return 0;
                    out_level_scope lv(OUT_TEXT);
                    out_text("(eof not at end of obs)\n");
                    blank_from(e, o);
                    if (kept(o)) *n = o;
                    return 0;
                }
                // The observation is added once it has a field, so that a
                // file of as many observations as the limit allows fits.
                if (e == 0)
                    if (int32_t rc = io_text_obs_room(o, &cap)) return rc;
                if (int32_t rc = store(e, o)) return rc;
            }
            if (kept(o)) *n = o;
            if (dm_poll_break(1)) return 1;
        }
    }

    // By variable: *n receives the observations of the longest variable.
    int32_t io_infile_byvar(uint32_t* n)
    {
        const int64_t count = opts.byvariable;
        if (int32_t rc = ds_add_obs(ds, count, 1)) return rc;
        cap = static_cast<uint32_t>(count);
        for (uint32_t o = 1; o <= cap; ++o) blank_from(0, o);
        const int64_t first = opts.in_first, last = std::min(opts.in_last, count);
        for (size_t e = 0; e < opts.vars.size(); ++e) {
            uint32_t next = 1;
            for (int64_t i = 1; i <= count; ++i) {
                const int got = io_infile_field(&r);
                if (const int32_t rc = got < 0 ? field_end(got) : 0) return rc;
                if (got < 0 || dm_poll_break(1)) {
                    out_level_scope lv(OUT_TEXT);
                    out_text("(eof not at end of obs)\n");
                    return break_flag ? 1 : 0;
                }
                if (!r.quoted && !r.field.empty() && r.field[0] == ';') break;
                if (opts.vars[e] > 0 && i >= first && i <= last) {
                    if (int32_t rc = store(e, next)) return rc;
                    *n = std::max(*n, next);
                    ++next;
                }
            }
        }
        return 0;
    }
};

// Closes the file, keeps the n observations read and prints their count.
int32_t io_infile_finish(free_read* fr, int32_t rc, uint32_t n)
{
    fr->r.src.close();
    if (ds_N > n) ds_trunc_obs(fr->ds, n);
    if (rc) return rc;
    io_nul_note(fr->nul_cut);
    if (n == 0) {
        dm_note_new_data();
        dm_clear_data(false);
    } else {
        dm_note_data_change();
    }
    ds_sort_cut(0);
    out_level_scope lv(OUT_TEXT);
    out_text("(");
    dm_out_count(n);
    out_textf(" observation%s read)\n", n == 1 ? "" : "s");
    return 0;
}

}  // namespace

int32_t io_infile_read(const char* path, const io_infile_opts& opts)
{
    auto fr = std::make_unique<free_read>(opts);
    if (int32_t rc = fr->r.src.open(path)) return rc;
    fr->r.limit = opts.old_version ? OLD_LIMIT : opts.pipe ? PIPE_LIMIT : 0;
    // Read in one pass, an unquoted field keeps one character more.
    fr->r.bare_extra = opts.pipe ? 1 : 0;
    fr->r.max_len = FIELD_MAX;
    for (const int32_t v : opts.vars)
        if (v > 0 && ds_var_type(ds_current, static_cast<uint32_t>(v)) == ST_STRL) fr->r.max_len = FIELD_MAX_STRL;
    uint32_t n = 0;
    const int32_t rc = opts.byvariable > 0 ? fr->io_infile_byvar(&n) : fr->io_infile_free(&n);
    return io_infile_finish(fr.get(), rc, n);
}
