// The delimited-text reader: delimiter, columns, types, names, values.
#include "fileio/text/insheet.h"

#include <sys/mman.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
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
#include "core/par.h"
#include "core/events.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "fileio/text/nul_cuts.h"
#include "fileio/text/sheet_reader.h"
#include "fileio/text/delim_split.h"
#include "fileio/text/sheet_scan.h"
#include "fileio/text/utf16_sniff.h"
#include "fileio/text/varname.h"

namespace {

// Column type codes: 1 byte, 2 int, 3 long, 4 float, 5 double; 6 + w a
// string of width w.
constexpr uint16_t CODE_STYPES[] = {0, ST_BYTE, ST_INT, ST_LONG, ST_FLOAT, ST_DOUBLE};
constexpr int32_t CODE_STR = 6;

// What one pass saw of a column: the longest field, whether some field was
// no number, the smallest numeric code that holds every number.
struct col_stats {
    int32_t maxlen = 0;  // under na_missing, of the fields but a bare NA
    bool str = false;
    uint8_t num = 1;
    // Under na_missing, a bare NA (no quotes around it): a missing value in
    // a column of numbers, an empty text in one whose texts are all in
    // quotes, and the text NA where a text stands without quotes
    // (unquoted_text: a field no number and not in quotes).
    bool na = false;
    bool unquoted_text = false;
    // Without na_missing: a field NA made the column text, and a field no
    // number other than NA did (a column text only for NA is told of).
    bool na_text = false;
    bool other_text = false;
    // Under long_strl, a field that insheet's reading would change for
    // import delimited: it reached the limit, or held a line end in quotes
    // (which the splitter keeps as written).
    bool long_ = false;
    int64_t huge = 0;    // numbers beyond the largest a variable holds, read as missing
};

col_stats merged(const col_stats& a, const col_stats& b)
{
    col_stats m;
    m.maxlen = std::max(a.maxlen, b.maxlen);
    m.str = a.str || b.str;
    m.num = std::max(a.num, b.num);
    m.na = a.na || b.na;
    m.unquoted_text = a.unquoted_text || b.unquoted_text;
    m.na_text = a.na_text || b.na_text;
    m.other_text = a.other_text || b.other_text;
    m.long_ = a.long_ || b.long_;
    m.huge = a.huge + b.huge;
    return m;
}

bool is_na(const char* t, int32_t len) { return len == 2 && t[0] == 'N' && t[1] == 'A'; }

// A bare NA kept as text where texts stand without quotes.
bool na_kept(const col_stats& s) { return s.na && s.unquoted_text; }
int32_t code_of(const col_stats& s) { return s.str ? CODE_STR + (na_kept(s) ? std::max(s.maxlen, 2) : s.maxlen) : s.num; }
bool is_numeric_code(int32_t code) { return code >= 1 && code < CODE_STR; }
uint16_t stype_of(int32_t code) { return code >= CODE_STR ? static_cast<uint16_t>(code - CODE_STR) : CODE_STYPES[code]; }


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

double note_span(col_stats* s, const io_sheet_span& f, const io_insheet_opts& opts);

// One field's share in its column's type, as note_span takes it.
void note_field(col_stats* s, const io_sheet_reader& r, const io_insheet_opts& opts)
{
    io_sheet_span f;
    f.text = r.text;
    f.len = static_cast<int32_t>(strlen(r.text));
    f.raw_len = r.raw_len;
    f.quoted = r.quoted;
    if (r.raw_len > 0 && opts.long_strl && (r.over || r.eol_quoted)) s->long_ = true;
    note_span(s, f, opts);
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

struct insheet_fd_closer {
    int fd;
    ~insheet_fd_closer()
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
    int32_t rest_min = 0;  // the fewest fields of a line after the first (0: no such line)
    bool headings = false;
    bool text_headings = false;  // the headings were taken by take_text_headings
    bool row_names = false;      // one heading short: the first column holds row names
    bool heads_shifted = false;  // one heading short, the row names not among the columns chosen
    std::vector<int32_t> codes;
    std::vector<std::string> names, labels;
    // How each column stores a field: 0 a number, 1 a text, 2 a text but a
    // bare NA, which is empty (see col_stats).
    std::vector<uint8_t> kinds;

    // What the data's fields showed of column c (without the headings).
    col_stats data_stats(size_t c) const
    {
        const col_stats r = c < rest.size() ? rest[c] : col_stats{};
        return headings || c >= first.size() ? r : merged(first[c], r);
    }
    // The kinds, once the codes are final.
    void set_kinds()
    {
        kinds.assign(codes.size(), 0);
        for (size_t c = 0; c < codes.size(); ++c) {
            const col_stats d = data_stats(c);
            kinds[c] = codes[c] < CODE_STR ? 0 : d.na && !d.unquoted_text ? 2 : 1;
        }
    }
};

// A string field's text as its column stores it: empty for a bare NA in a
// column of kind 2.
bool na_emptied(uint8_t kind, const char* text, int32_t len, bool quoted)
{
    return kind == 2 && !quoted && is_na(text, len);
}

// The delimiter from the commas and tabs outside quotes of the first line
// and, when it has both, of the lines after it. 0 or the code.
int32_t guess_delim(io_sheet_reader* r)
{
    int64_t c1, t1, c, t;
    bool eof;
    if (int32_t rc = io_sheet_count_delims(r, &c1, &t1, &eof)) {
        // A first line too long to read whole is decided by what it holds
        // so far when that is one kind only (its fields then tell what is
        // wrong); else the line is the failure.
        if (rc != 611 || (c1 > 0 && t1 > 0)) return rc;
        eof = true;
    }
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
        note_field(&stats[static_cast<size_t>(col - 1)], *r, opts);
        if (line1) p->heads.emplace_back(r->text);
        if (r->eol) {
            p->ncols = std::max(p->ncols, col);
            if (!line1) p->rest_min = p->rest_min == 0 ? col : std::min(p->rest_min, col);
            col = 0;
            ++p->lines;
            line1 = false;
        }
    }
}

// ---- The file held in memory --------------------------------------------
//
// The count and typing pass and the values are taken in one parallel pass
// over the file's bytes: the first line on its own (its fields are the
// headings), the rest in parts of 256 KB to 4 MB cut at line ends outside
// quotes. Each part keeps its lines' field counts, its columns' statistics
// and the value of every field; the parts are combined in order, so nothing
// depends on the number of threads. Only string columns need the text again,
// and for them the parts are read a second time.

constexpr int64_t PARTS_PER_POLL = 32;  // Break is polled between such runs of parts

// The bytes of a part: a file cut into about 64 parts, each of 256 KB to
// 4 MB (a size fixed by the file, never by the threads).
size_t part_bytes(size_t size)
{
    return std::clamp<size_t>(size / 64, size_t{256} << 10, size_t{4} << 20);
}

// Room for the values of one part. Fresh memory costs a fault per page
// when first written: on huge pages that is one fault per 2 MB. A field
// ends at a byte of its own (its delimiter or line end) except the last of
// the file, so the bytes of a part and two more (its last line end, the
// end of the file) bound its values; what is never written is never given
// memory.
class value_block {
public:
    value_block() = default;
    value_block(const value_block&) = delete;
    value_block& operator=(const value_block&) = delete;
    value_block(value_block&& o) noexcept { *this = std::move(o); }
    value_block& operator=(value_block&& o) noexcept
    {
        std::swap(map_, o.map_);
        std::swap(len_, o.len_);
        std::swap(data_, o.data_);
        std::swap(n_, o.n_);
        std::swap(cap_, o.cap_);
        return *this;
    }
    ~value_block()
    {
        if (map_) munmap(map_, len_);
    }
    bool reserve(size_t cap)
    {
        constexpr size_t HUGE_PAGE = size_t{2} << 20;
        len_ = (cap * sizeof(double) + 2 * HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        void* m = mmap(nullptr, len_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED) {
            len_ = 0;
            return false;
        }
        map_ = m;
        cap_ = cap;
        const auto at = (reinterpret_cast<uintptr_t>(m) + HUGE_PAGE - 1) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
        data_ = reinterpret_cast<double*>(at);
        madvise(data_, len_ - (at - reinterpret_cast<uintptr_t>(m)), MADV_HUGEPAGE);
        return true;
    }
    bool full() const { return n_ == cap_; }
    void push(double x) { data_[n_++] = x; }
    const double* data() const { return data_; }

private:
    void* map_ = nullptr;
    size_t len_ = 0;
    double* data_ = nullptr;
    size_t n_ = 0, cap_ = 0;
};

// The file's bytes and what the pass over them found.
struct sheet_memory {
    io_sheet_bytes bytes;
    struct part {
        size_t from = 0, to = 0;  // from a line end outside quotes (or the first line) to the next
        bool first_line = false;  // the part holds the first line only
        int64_t lines = 0;
        int32_t ncols = 0;
        bool too_many = false;
        std::vector<col_stats> stats;
        value_block values;             // every field's value as a number, line by line
        bool no_room = false;
        std::vector<uint32_t> widths;   // each line's number of fields
        int64_t bad_utf8 = 0;           // sequences that are no UTF-8 (when counted)
        int64_t nul_fields = 0;         // fields whose text ends at a NUL byte
        size_t nul_at = SIZE_MAX;       // where the line of the first of them starts
    };
    std::vector<part> parts;
    char delim = '\t';
    int32_t limit = IO_SHEET_FIELD_MAX;
    int64_t line_max = 0;
    int64_t quotes = 0;         // double quotes in the file
    bool line_pending = false;  // the reader's line counter is not yet set
};

// The bytes of [p, end) that are no part of a well-formed UTF-8 sequence,
// each counted once (runs of ASCII skipped eight bytes at a time).
int64_t count_bad_utf8(const unsigned char* p, const unsigned char* end)
{
    int64_t bad = 0;
    while (p < end) {
        if (end - p >= 8) {
            uint64_t w;
            memcpy(&w, p, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool ok = n > 0 && end - p >= n;
        for (int k = 1; ok && k < n; ++k) ok = (p[k] & 0xC0) == 0x80;
        // no overlong forms, surrogates or code points past U+10FFFF
        if (ok && n == 3) ok = !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xED && p[1] >= 0xA0);
        if (ok && n == 4) ok = !(c == 0xF0 && p[1] < 0x90) && !(c == 0xF4 && p[1] >= 0x90);
        if (ok) {
            p += n;
        } else {
            ++bad;
            ++p;
        }
    }
    return bad;
}

bool is_missing_text(const char* t, int32_t len)
{
    return len >= 1 && t[0] == '.' && (len == 1 || (len == 2 && t[1] >= 'a' && t[1] <= 'z'));
}

// What a field no number says of its column's text (see col_stats).
void note_text(col_stats* s, const io_sheet_span& f, bool na)
{
    if (!f.quoted) s->unquoted_text = true;
    if (na)
        s->na_text = true;
    else
        s->other_text = true;
}

// One field's share in its column's type and its value in a numeric
// column. Empty fields and missing-value texts say nothing; a field of
// blanks only is no number.
double note_span(col_stats* s, const io_sheet_span& f, const io_insheet_opts& opts)
{
    const bool dbl = opts.dbl;
    if (f.raw_len == 0) return MV_SYS;
    if (is_missing_text(f.text, f.len)) return f.len == 1 ? MV_SYS : mv_ext(f.text[1] - 'a' + 1);
    const bool na = is_na(f.text, f.len);
    if (opts.na_missing && na && !f.quoted) {
        s->na = true;
        return MV_SYS;
    }
    s->maxlen = std::max(s->maxlen, f.raw_len);
    double x;
    // A column that is a string here is a string whatever the headings are,
    // so its numbers are never stored; what made it text is looked at only
    // while a note or a bare NA depends on it.
    if (s->str) {
        const bool ask = opts.na_missing ? !s->unquoted_text && !f.quoted : !s->other_text && !na;
        if (na && !opts.na_missing)
            s->na_text = true;
        else if (ask && !io_text_number(f.text, f.len, &x))
            note_text(s, f, na);
        return MV_SYS;
    }
    if (!io_text_number(f.text, f.len, &x)) {
        s->str = true;
        note_text(s, f, na);
        return MV_SYS;
    }
    // A fraction keeps a float column float (a double one double).
    if (s->num < 5 && !(s->num == 4 && x != std::floor(x))) s->num = std::max(s->num, num_code(x, dbl));
    if (x < MV_SYS && !std::isinf(x)) return x;
    ++s->huge;
    return MV_SYS;
}

void scan_part(const sheet_memory& m, const io_insheet_opts& opts, sheet_memory::part* out,
               std::vector<std::string>* heads)
{
    const char* data = m.bytes.data();
    const char* end = data + m.bytes.size();
    const char* stop = data + out->to;
    io_sheet_cursor c;
    io_sheet_cursor_init(&c, data + out->from, end, m.delim, m.limit);
    // The first line's part does not know its end, but it has fewer fields
    // than the limit of variables; the part's terminators lie in [from, to]
    // and the end of the file may end one more.
    const size_t room = out->first_line ? static_cast<size_t>(opts.maxvar) + 1 : out->to - out->from + 2;
    if (!out->values.reserve(room)) {
        out->no_room = true;
        return;
    }
    io_sheet_span f;
    for (;;) {
        const char* p = io_sheet_line_start(c.p, end);
        if (p == end || (!out->first_line && p >= stop)) break;
        c.p = p;
        int32_t col = 0;
        const char* line_at = p;
        do {
            io_sheet_next(&c, &f);
            if (++col >= opts.maxvar) {
                out->too_many = true;
                return;
            }
            if (static_cast<size_t>(col) > out->stats.size()) out->stats.resize(static_cast<size_t>(col));
            if (out->values.full()) {
                out->no_room = true;
                return;
            }
            col_stats& st = out->stats[static_cast<size_t>(col - 1)];
            if (f.cut && out->nul_fields++ == 0) out->nul_at = static_cast<size_t>(line_at - data);
            out->values.push(note_span(&st, f, opts));
            if (opts.long_strl && (f.over || f.eol_quoted)) st.long_ = true;
            if (heads) heads->emplace_back(f.text, static_cast<size_t>(f.len));
        } while (!f.eol);
        // A line longer than the reader takes is refused by the character
        // reader, which finds its number.
        if (c.p - line_at > m.line_max) {
            out->too_many = true;
            return;
        }
        out->widths.push_back(static_cast<uint32_t>(col));
        out->ncols = std::max(out->ncols, col);
        ++out->lines;
        if (out->first_line) {
            out->to = static_cast<size_t>(c.p - data);
            break;
        }
    }
    if (opts.note_bad_utf8 && out->to > out->from)
        out->bad_utf8 = count_bad_utf8(reinterpret_cast<const unsigned char*>(data + out->from),
                                       reinterpret_cast<const unsigned char*>(data + out->to));
}

// The line ends of the file, counted as the character reader counts them
// (a carriage return and line feed is one).
int64_t count_line_ends(const char* data, size_t from, size_t to, size_t size)
{
    int64_t n = 0;
    for (size_t i = from; i < to; ++i) {
        const char ch = data[i];
        n += ch == '\n' || (ch == '\r' && !(i + 1 < size && data[i + 1] == '\n'));
    }
    return n;
}

// Runs body(k) for parts [0, n) on the pool, polling Break on this thread
// between runs of parts. 0 or 1 (Break); *finished (when given) is the
// number of parts that ran, all of them before any that did not.
template <class F>
int32_t run_parts(int64_t n, F&& body, int64_t* finished = nullptr)
{
    if (finished) *finished = 0;
    for (int64_t at = 0; at < n; at += PARTS_PER_POLL) {
        util_poll_events();
        if (break_flag) return 1;
        const int64_t run = std::min(PARTS_PER_POLL, n - at);
        par_for(run, 1, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t k = lo; k < hi; ++k) body(at + k);
        });
        if (finished) *finished = at + run;
    }
    util_poll_events();
    return break_flag ? 1 : 0;
}

// The count and typing pass over the file in memory, into p as scan()
// leaves it (the reader's line counter too). 0, 1 (Break), or -1 when the
// file should be read by the character reader instead (it could not be
// held, or a line has too many fields: that reader finds the failure and
// its line).
int32_t scan_memory(int fd, io_sheet_reader* r, const io_insheet_opts& opts, sheet_memory* m, sheet_plan* p,
                    io_sheet_bytes* held)
{
    // Only a regular file is held: a stream may never end.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    if (held)
        m->bytes = std::move(*held);
    else if (m->bytes.open(fd))
        return -1;
    m->delim = r->delim;
    m->limit = r->limit;
    m->line_max = r->line_max;
    const char* data = m->bytes.data();
    const size_t size = m->bytes.size();

    // The pages taken block by block, and the double quotes of each block
    // counted: where there are quotes, cuts must be at line ends outside
    // them.
    const size_t PART_BYTES = part_bytes(size);
    const int64_t nblocks = par_slices(static_cast<int64_t>(size), static_cast<int64_t>(PART_BYTES));
    std::vector<int64_t> quotes(static_cast<size_t>(nblocks));
    if (int32_t rc = run_parts(nblocks, [&](int64_t k) {
            const size_t lo = static_cast<size_t>(k) * PART_BYTES;
            const size_t hi = std::min(size, lo + PART_BYTES);
            const char* at = data + lo;
            int64_t q = 0;
            while (at < data + hi && (at = static_cast<const char*>(memchr(at, '"', static_cast<size_t>(data + hi - at))))) {
                ++q;
                ++at;
            }
            quotes[static_cast<size_t>(k)] = q;
        }))
        return rc;
    // The first line: past the leading lines of blanks, tabs and commas
    // (which hold no quotes).
    const size_t start = io_sheet_first_line(data, size);

    m->parts.emplace_back();
    m->parts[0].from = start;
    m->parts[0].first_line = true;
    scan_part(*m, opts, &m->parts[0], &p->heads);
    if (m->parts[0].too_many || m->parts[0].no_room) return -1;

    // The rest in parts, each ending at the first line end outside quotes
    // from the start of the block after the one it starts in (whether a
    // byte is inside quotes is the count of quotes before it, odd or even).
    std::vector<int64_t> before(static_cast<size_t>(nblocks) + 1);
    for (size_t k = 0; k < static_cast<size_t>(nblocks); ++k) before[k + 1] = before[k] + quotes[k];
    m->quotes = before[static_cast<size_t>(nblocks)];
    for (size_t at = m->parts[0].to; at < size;) {
        const size_t next = at / PART_BYTES + 1;
        const size_t from = next * PART_BYTES;
        const size_t cut = from >= size ? size : io_sheet_cut(data, size, from, (before[next] & 1) != 0);
        sheet_memory::part part;
        part.from = at;
        part.to = cut;
        m->parts.push_back(std::move(part));
        at = cut;
    }
    if (int32_t rc = run_parts(static_cast<int64_t>(m->parts.size()) - 1,
                               [&](int64_t k) { scan_part(*m, opts, &m->parts[static_cast<size_t>(k + 1)], nullptr); }))
        return rc;

    p->lines = 0;
    p->ncols = 0;
    for (size_t i = 0; i < m->parts.size(); ++i) {
        const sheet_memory::part& part = m->parts[i];
        if (part.too_many || part.no_room) return -1;
        p->lines += part.lines;
        p->ncols = std::max(p->ncols, part.ncols);
        if (i > 0)
            for (const uint32_t w : part.widths)
                p->rest_min = p->rest_min == 0 ? static_cast<int32_t>(w) : std::min(p->rest_min, static_cast<int32_t>(w));
        std::vector<col_stats>& stats = i == 0 ? p->first : p->rest;
        if (stats.size() < part.stats.size()) stats.resize(part.stats.size());
        for (size_t c = 0; c < part.stats.size(); ++c) stats[c] = merged(stats[c], part.stats[c]);
    }
    // A later failure quotes the line the character reader's count would
    // have reached, the last; it is counted when needed.
    m->line_pending = true;
    return 0;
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

// Whether a field of column c's data reached the limit.
bool has_long_field(const sheet_plan& p, size_t c)
{
    return (c < p.rest.size() && p.rest[c].long_) || (!p.headings && c < p.first.size() && p.first[c].long_);
}

// The first row names the columns when its fields are distinct and not
// empty and every column holds text below it; but the first heading may be
// empty, over row names of any kind, or missing when the row is one field
// short of every data line. Whether it did.
bool take_text_headings(sheet_plan* p)
{
    const size_t n = static_cast<size_t>(p->ncols);
    // One heading short of every data line: the headings stand over the
    // columns after the first, of row names (see plan_names).
    const bool short_one = n >= 2 && p->heads.size() + 1 == n && p->rest_min == p->ncols;
    if (p->headings || n == 0 || (p->heads.size() != n && !short_one) || p->lines < 2) return false;
    const size_t shift = short_one ? 1 : 0;
    std::unordered_set<std::string> seen;
    for (size_t h = 0; h < p->heads.size(); ++h) {
        if (p->heads[h].empty()) {
            if (h > 0 || n == 1 || short_one) return false;
            continue;
        }
        if (code_of(p->rest[h + shift]) < CODE_STR || !seen.insert(p->heads[h]).second) return false;
    }
    p->headings = true;
    for (size_t c = 0; c < n; ++c) p->codes[c] = code_of(p->rest[c]);
    return true;
}

// Names as a note lists them: "a", "a and b", "a, b and c".
std::string name_list(const std::vector<std::string>& names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// The notes of the readings: the first row taken as names, the variables
// whose bare NA fields were read as missing (import delimited) or that are
// text only for their fields NA (insheet), and the numbers beyond the
// largest a variable holds, read as missing.
void print_import_notes(const sheet_plan& p, const io_insheet_opts& opts)
{
    if (p.text_headings)
        out_note("(note: every column holds text: the first row, of distinct texts, gave the names; varnames(nonames) "
                 "reads it as data)");
    if (p.row_names)
        out_note("(note: the heading line has one field fewer than every data line: the headings name the columns "
                 "from the second on, and the first, of row names, is v1)");
    if (p.heads_shifted)
        out_note("(note: the heading line has one field fewer than every data line: each heading names the column "
                 "after its own, and the first column, of row names, is not among those chosen)");
    std::vector<std::string> na, na_text;
    for (size_t c = 0; c < p.codes.size() && c < p.names.size(); ++c) {
        const col_stats d = p.data_stats(c);
        if (d.na && (is_numeric_code(p.codes[c]) || (c < p.kinds.size() && p.kinds[c] == 2))) na.push_back(p.names[c]);
        // Without headings, the first line may be the headings NA kept from
        // being taken as such.
        const col_stats& below = c < p.rest.size() ? p.rest[c] : d;
        const bool for_na = (d.na_text && !d.other_text) || (!p.headings && below.na_text && !below.other_text);
        if (!opts.na_missing && !is_numeric_code(p.codes[c]) && for_na) na_text.push_back(p.names[c]);
    }
    if (!na.empty()) out_notef("(note: NA read as a missing value in %s)", name_list(na).c_str());
    if (!na_text.empty())
        out_notef("(note: %s %s text only for %s fields NA; import delimited reads NA as a missing value)",
                  name_list(na_text).c_str(), na_text.size() == 1 ? "is" : "are", na_text.size() == 1 ? "its" : "their");
    for (size_t c = 0; c < p.codes.size() && c < p.names.size(); ++c) {
        const int64_t n = p.data_stats(c).huge;
        if (n == 0 || !is_numeric_code(p.codes[c])) continue;
        out_notef("(note: %lld value%s of %s %s beyond the range of numbers, read as missing)", static_cast<long long>(n),
                  n == 1 ? "" : "s", p.names[c].c_str(), n == 1 ? "was" : "were");
    }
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

// A name of the form v#, which case(upper) leaves as it is.
bool is_default_name(const std::string& name)
{
    return name.size() > 1 && name[0] == 'v' && name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Each column's name and label: the given name, the heading or v#, made a
// name by io_make_varname; a name taken already gives way to v# and then
// to the first v1, v2 ... that is free. 0 or the code.
int32_t plan_names(const io_insheet_opts& opts, sheet_plan* p)
{
    std::unordered_set<std::string> taken;
    // A heading line one field short of every data line is the mark of a
    // writer that puts row names first without a heading of their own: the
    // headings belong to the columns after it.
    p->row_names = p->headings && opts.given_names.empty() && p->ncols >= 2 && p->lines >= 2 &&
                   p->heads.size() + 1 == static_cast<size_t>(p->ncols) && p->rest_min == p->ncols;
    const size_t shift = p->row_names ? 1 : 0;
    for (int32_t c = 1; c <= p->ncols; ++c) {
        const std::string dflt = "v" + std::to_string(c);
        std::string cand = dflt;
        if (!opts.given_names.empty())
            cand = opts.given_names[static_cast<size_t>(c - 1)];
        else if (p->headings && static_cast<size_t>(c) > shift && static_cast<size_t>(c) - shift <= p->heads.size())
            cand = p->heads[static_cast<size_t>(c) - shift - 1];
        if (opts.short_names) cand = first_chars(cand, 8);
        std::vector<char> buf(cand.begin(), cand.end());
        buf.push_back(0);
        std::string name = io_make_varname(buf.data(), opts.keep_case) ? std::string(buf.data()) : dflt;
        // A heading that makes a name no new variable may have (a reserved
        // word, a storage type) is one more heading that is no name.
        // "_all" stands for every variable wherever a list is read.
        if (opts.refused_heading_default && opts.name_ok && name != dflt && opts.given_names.empty() &&
            (!opts.name_ok(name.c_str()) || name == "_all"))
            name = dflt;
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
        if (opts.upper_names && !is_default_name(name))
            for (char& ch : name) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        p->names.push_back(std::move(name));
    }
    return 0;
}

// Everything before the dataset is touched. 0 or the code; *printed tells
// whether its message is out already.
int32_t plan(io_sheet_reader* r, const io_insheet_opts& opts, sheet_memory* m, sheet_plan* p, bool* printed,
             io_sheet_bytes* held)
{
    *printed = false;
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    if (opts.delim)
        r->delim = opts.delim;
    else if (int32_t rc = guess_delim(r))
        return rc;
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    const int32_t fast = scan_memory(r->fd, r, opts, m, p, held);
    if (fast > 0) return fast;
    int64_t quote_line = 0;  // where the last quote of an odd number is
    if (fast < 0) {
        *p = sheet_plan{};
        m->parts.clear();
        if (int32_t rc = io_sheet_rewind(r)) return rc;
        if (int32_t rc = scan(r, opts, p)) {
            // A line of as many fields as the limit on variables: how the
            // limit is raised follows the refusal.
            if (rc == 103) {
                err_rc(103);
                err_more_vars(static_cast<uint32_t>(opts.maxvar));
                *printed = true;
            }
            return rc;
        }
        if (r->quotes & 1) quote_line = r->quote_line;
    } else if (m->quotes & 1) {
        const char* data = m->bytes.data();
        const size_t size = m->bytes.size();
        const char* q = static_cast<const char*>(memrchr(data, '"', size));
        quote_line = 1 + count_line_ends(data, 0, static_cast<size_t>(q - data), size);
    }
    if (opts.refuse_open_quote && quote_line > 0) {
        // Each quote opens or closes a quoted field: the last of an odd
        // number is never closed, and the rest of the file would be its.
        out_level_scope lv(OUT_ERROR);
        out_textf("quote opened in line %lld of file never closed\n", static_cast<long long>(quote_line));
        *printed = true;
        return -198;
    }
    if (!opts.given_names.empty() && opts.given_names.size() != static_cast<size_t>(p->ncols))
        return opts.given_names.size() < static_cast<size_t>(p->ncols) ? 102 : 103;
    decide_types(opts, p);
    if (opts.text_headings && opts.names < 0) p->text_headings = take_text_headings(p);
    p->set_kinds();
    const int32_t rc = plan_names(opts, p);
    *printed = rc != 0 && rc != 9263;
    return rc;
}

// The length of the first n bytes of a field cut at the limit, less a
// UTF-8 character the cut split: its lead byte is among the last bytes
// kept and some of its continuation bytes are not. A character is kept
// whole or not at all, never as a stray byte.
int32_t whole_chars(const char* s, int32_t n)
{
    int32_t k = n, after = 0;
    while (k > 0 && after < 3 && (static_cast<unsigned char>(s[k - 1]) & 0xC0) == 0x80) --k, ++after;
    if (k == 0) return n;
    const unsigned char lead = static_cast<unsigned char>(s[k - 1]);
    if (lead < 0xC2 || lead > 0xF4) return n;
    const int32_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return after + 1 < need ? k - 1 : n;
}

// Fields cut short: any field at a NUL byte, a string field past the
// field limit.
struct field_cuts {
    io_nul_cuts nul;
    int64_t over = 0;
};

// The values, one observation per line, into the variables just made.
int32_t read_values(io_sheet_reader* r, const sheet_plan& p, int64_t nobs, int64_t* done, bool* printed,
                    field_cuts* cut)
{
    *done = 0;
    *cut = field_cuts{};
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
    const std::vector<uint8_t>& is_str = p.kinds;
    for (int64_t o = 1; o <= nobs; ++o) {
        if (o > room)
            if (int32_t rc = add(1)) return rc;
        const uint32_t obs = static_cast<uint32_t>(o);
        bool line_done = false;
        int64_t line = 0;  // where the observation's line starts
        for (uint32_t v = 1; v <= K; ++v) {
            bool empty = line_done;
            if (!line_done) {
                if (int32_t rc = io_sheet_field(r)) return rc;
                if (r->eof && v == 1) return 0;  // the file is shorter than when it was counted
                empty = r->eof;
                line_done = r->eol;
                if (v == 1) line = r->field_line;
            }
            if (!empty && r->cut) cut->nul.add(line);
            if (is_str[v - 1]) {
                if (!empty && r->over) ++cut->over;
                if (!empty && r->over && !r->cut) {
                    const std::string kept(r->text, static_cast<size_t>(whole_chars(r->text, static_cast<int32_t>(strlen(r->text)))));
                    ds_set_str(ds, v, obs, kept.c_str());
                } else {
                    const bool none = empty || na_emptied(is_str[v - 1], r->text, static_cast<int32_t>(strlen(r->text)), r->quoted);
                    ds_set_str(ds, v, obs, none ? "" : r->text);
                }
            }
            else
                ds_set_num(ds, v, obs, empty ? MV_SYS : field_value(*r));
        }
        if (!line_done)
            if (int32_t rc = io_sheet_skip_line(r)) return rc;
        *done = o;
    }
    return 0;
}

// One part's lines into observations first_obs on: numbers from the values
// the pass kept, strings read again from the bytes.
void fill_part(const sheet_memory& m, const sheet_memory::part& part, const std::vector<uint8_t>& is_str,
               bool any_str, uint32_t first_obs, std::atomic<int64_t>* over)
{
    dsadf* ds = ds_current;
    const uint32_t K = static_cast<uint32_t>(is_str.size());
    const double* values = part.values.data();
    uint32_t obs = first_obs;
    if (!any_str) {
        for (const uint32_t n : part.widths) {
            for (uint32_t v = 1; v <= n; ++v) ds_set_num(ds, v, obs, values[v - 1]);
            for (uint32_t v = n + 1; v <= K; ++v) ds_set_num(ds, v, obs, MV_SYS);
            values += n;
            ++obs;
        }
        return;
    }
    const char* data = m.bytes.data();
    const char* end = data + m.bytes.size();
    io_sheet_cursor c;
    io_sheet_cursor_init(&c, data + part.from, end, m.delim, m.limit);
    io_sheet_span f;
    char text[IO_SHEET_FIELD_MAX + 1];
    for (const uint32_t n : part.widths) {
        c.p = io_sheet_line_start(c.p, end);
        for (uint32_t v = 1; v <= n; ++v) {
            io_sheet_next(&c, &f);
            if (is_str[v - 1]) {
                if (f.over) over->fetch_add(1, std::memory_order_relaxed);
                if (f.over && !f.cut) f.len = whole_chars(f.text, f.len);
                if (na_emptied(is_str[v - 1], f.text, f.len, f.quoted)) f.len = 0;
                memcpy(text, f.text, static_cast<size_t>(f.len));
                text[f.len] = 0;
                ds_set_str(ds, v, obs, text);
            } else {
                ds_set_num(ds, v, obs, values[v - 1]);
            }
        }
        for (uint32_t v = n + 1; v <= K; ++v) {
            if (is_str[v - 1])
                ds_set_str(ds, v, obs, "");
            else
                ds_set_num(ds, v, obs, MV_SYS);
        }
        values += n;
        ++obs;
    }
}

// The values from the file in memory into the variables just made. 0, 1
// (Break: *done is the observations of the parts stored whole, which the
// caller keeps) or the store's code when it cannot add the observations.
int32_t fill_memory(io_sheet_reader* r, const sheet_memory& m, const sheet_plan& p, int64_t nobs, int64_t* done,
                    bool* printed, field_cuts* cut)
{
    *done = 0;
    *printed = false;
    // The character reader stands where its own data pass would, for the
    // line a failure quotes.
    if (int32_t rc = io_sheet_rewind(r)) return rc;
    if (p.headings)
        if (int32_t rc = io_sheet_skip_line(r)) return rc;
    dsadf* ds = ds_current;
    if (int32_t rc = ds_add_obs(ds, nobs, 0)) {
        *printed = ds->status.noisy != 0;
        return rc;
    }
    const size_t K = static_cast<size_t>(p.ncols);
    const std::vector<uint8_t>& is_str = p.kinds;
    bool any_str = false;
    for (size_t v = 0; v < K; ++v) any_str |= is_str[v] != 0;
    const size_t first = p.headings ? 1 : 0;
    std::vector<uint32_t> first_obs(m.parts.size());
    int64_t o = 1;
    for (size_t i = first; i < m.parts.size(); ++i) {
        first_obs[i] = static_cast<uint32_t>(o);
        o += m.parts[i].lines;
    }
    int64_t finished = 0;
    const int64_t nparts = static_cast<int64_t>(m.parts.size() - first);
    std::atomic<int64_t> overs{0};
    const int32_t rc = run_parts(
        nparts,
        [&](int64_t k) {
            const size_t i = first + static_cast<size_t>(k);
            fill_part(m, m.parts[i], is_str, any_str, first_obs[i], &overs);
        },
        &finished);
    *cut = field_cuts{};
    cut->over = overs.load();
    // The fields the pass over the bytes found cut, in the parts stored:
    // the first of them in the earliest part that has one.
    for (size_t i = first; i < first + static_cast<size_t>(finished); ++i) {
        const sheet_memory::part& part = m.parts[i];
        if (part.nul_fields == 0) continue;
        const int64_t line = cut->nul.fields ? 0 : 1 + count_line_ends(m.bytes.data(), 0, part.nul_at, m.bytes.size());
        cut->nul.merge(io_nul_cuts{part.nul_fields, line});
    }
    *done = finished >= nparts ? nobs : static_cast<int64_t>(first_obs[first + static_cast<size_t>(finished)]) - 1;
    return rc;
}

void print_note(int32_t vars, int64_t obs)
{
    out_level_scope lv(OUT_TEXT);
    out_textf("(%d var%s, ", vars, vars == 1 ? "" : "s");
    dm_out_count(obs);
    out_text(" obs)\n");
}

// A string field holds text up to its first NUL byte and at most the
// field limit's bytes: the rest is dropped, and said so.
void print_cut_note(const field_cuts& cut, int32_t limit)
{
    io_nul_note(cut.nul);
    if (cut.over == 0) return;
    out_notef("(note: %lld field%s longer than %d bytes cut)", static_cast<long long>(cut.over),
              cut.over == 1 ? "" : "s", limit);
}

// The dataset in memory emptied and the plan's variables made, with their
// labels. 0, or the code of a name refused (after its message), the
// dataset emptied again.
int32_t make_variables(const io_insheet_opts& opts, const sheet_plan& p, io_insheet_result* result)
{
    dm_clear_data(opts.clear_value_labels);
    result->replaced = true;
    for (int32_t c = 1; c <= p.ncols; ++c) {
        const size_t i = static_cast<size_t>(c - 1);
        if (int32_t rc = opts.newvar(p.names[i].c_str(), stype_of(p.codes[i]))) {
            dm_clear_data(false);
            return rc;
        }
        if (!p.labels[i].empty()) ds_set_varlabel(static_cast<uint32_t>(c), p.labels[i].c_str(), nullptr);
    }
    return 0;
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
    insheet_fd_closer closer{fd};
    // UTF-16 text read byte by byte would load as NUL-ridden garbage.
    unsigned char head[4096];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const unsigned char* mark = head;
    if (got >= 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))) {
        out_level_scope lv(OUT_ERROR);
        out_textf("file %s is UTF-16 text (%s byte-order mark); insheet reads UTF-8 and single-byte text:\n"
                  "import delimited reads UTF-16\n",
                  name, mark[0] == 0xFF ? "a little-endian" : "a big-endian");
        return 610;
    }
    // Without a mark it is read as it is, with a word on what reads it.
    const io_utf16_order order = io_utf16_by_zeros(head, got > 0 ? static_cast<size_t>(got) : 0);
    if (order != IO_NOT_UTF16)
        out_notef("(note: file %s looks like %s text without a byte-order mark, which insheet reads byte by byte; "
                  "import delimited using \"%s\", encoding(\"UTF-16\") reads it)",
                  name, io_utf16_name(order), name);
    return io_insheet_fd(fd, opts, result);
}

int32_t io_insheet_fd(int fd, const io_insheet_opts& opts, io_insheet_result* result, io_sheet_bytes* held)
{
    *result = io_insheet_result{};
    auto reader = std::make_unique<io_sheet_reader>();
    io_sheet_reader* r = reader.get();
    io_sheet_open(r, fd, opts.field_limit);
    // A line can hold the fields of every variable, each quoted and with
    // blanks around it; a longer one (an endless stream without line ends)
    // is a record too long.
    r->line_max = static_cast<int64_t>(std::max(opts.maxvar, 1)) * 2 * (IO_SHEET_FIELD_MAX + 3);

    sheet_memory m;
    const auto failed = [&](int32_t rc, bool printed) {
        if (rc == 1) return rc;
        if (rc < 0) return -rc;  // the message named the line
        if (m.line_pending) r->line = 1 + count_line_ends(m.bytes.data(), 0, m.bytes.size(), m.bytes.size());
        if (!printed && rc != 9263) err_rc(rc);
        print_line(*r);
        return rc;
    };

    sheet_plan p;
    bool printed = false;
    if (int32_t rc = plan(r, opts, &m, &p, &printed, held)) {
        // A line longer than a line of the limit's fields holds fields longer
        // than the limit: import delimited reads a file (not a stream, which
        // may never end, as /dev/zero) with the splitter.
        struct stat st;
        if (rc == 611 && opts.long_strl && !printed && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            result->long_fields = true;
            return 0;
        }
        // A name refused is a heading's, on the first line.
        if (p.names.size() < static_cast<size_t>(p.ncols) && !p.codes.empty() && io_sheet_rewind(r) == 0)
            m.line_pending = false;
        return failed(rc, printed);
    }

    const int64_t nobs = p.headings ? std::max<int64_t>(p.lines - 1, 0) : p.lines;
    if (opts.long_strl)
        for (size_t c = 0; c < p.codes.size(); ++c)
            if (p.codes[c] >= CODE_STR && has_long_field(p, c)) {
                result->long_fields = true;
                return 0;
            }

    // From here on the dataset in memory is replaced.
    if (int32_t rc = make_variables(opts, p, result)) {
        // A name refused is a heading's, on the first line.
        if (io_sheet_rewind(r) == 0) m.line_pending = false;
        return failed(rc, true);
    }
    int64_t done = 0, bad = 0;
    field_cuts cut;
    for (const sheet_memory::part& part : m.parts) bad += part.bad_utf8;
    if (bad > 0) {
        out_notef("(note: the file is not valid UTF-8: %lld invalid sequence%s kept as bytes; encoding() names the "
                  "file's encoding)",
                  static_cast<long long>(bad), bad == 1 ? "" : "s");
    }
    int32_t rc;
    if (!m.parts.empty() && nobs <= dm_obs_limit()) {
        m.line_pending = false;  // the reader is set again for the values
        // A Break keeps the observations stored whole so far, as the
        // character reader does.
        rc = fill_memory(r, m, p, nobs, &done, &printed, &cut);
    } else {
        m.line_pending = false;
        // Past the limit the observations before it are kept, with the
        // store's message: the character reader's pass does that.
        rc = read_values(r, p, nobs, &done, &printed, &cut);
    }
    if (ds_current && ds_N > done) ds_trunc_obs(ds_current, static_cast<uint32_t>(done));
    dm_note_data_change();
    result->vars = p.ncols;
    result->obs = done;
    print_import_notes(p, opts);
    print_cut_note(cut, r->limit);
    if (rc) return failed(rc, printed);
    if (!opts.quiet_count) print_note(p.ncols, done);
    return 0;
}

// Records typed or stored by one thread at a time.
constexpr int64_t TABLE_SLICE = 16384;

namespace {

bool forced_text(const std::vector<uint8_t>& kinds, size_t c) { return c < kinds.size() && kinds[c] == 1; }
bool table_forced_text(const io_delim_table& t, size_t c) { return forced_text(t.kinds, c); }

// A cell as the field reader hands out a field: cut at the limit, its text
// ending at a NUL byte, in quotes unless the table marks it otherwise.
void cell_view(const char* text, const size_t* ends, const uint8_t* unquoted, bool nul, size_t k, int32_t lim,
               io_sheet_span* f)
{
    const char* p = text + ends[k - 1];
    const size_t len = ends[k] - ends[k - 1];
    const int32_t raw = len > static_cast<size_t>(lim) ? lim : static_cast<int32_t>(len);
    const void* at = nul ? memchr(p, 0, static_cast<size_t>(raw)) : nullptr;
    f->text = p;
    f->raw_len = raw;
    f->len = at ? static_cast<int32_t>(static_cast<const char*>(at) - p) : raw;
    f->cut = at != nullptr;
    f->over = len > static_cast<size_t>(lim);
    f->quoted = !(unquoted && unquoted[k]);
}

const uint8_t* unquoted_of(const io_delim_table& t) { return t.unquoted.size() ? t.unquoted.data() : nullptr; }

void table_view(const io_delim_table& t, size_t k, int32_t lim, io_sheet_span* f)
{
    cell_view(t.text.data(), t.ends.data(), unquoted_of(t), t.nul, k, lim, f);
}

// What the typing of a run of records saw: the most fields, each column's
// statistics and the width of its text when it is forced to text.
struct slice_seen {
    int32_t ncols = 0;
    std::vector<col_stats> stats;
    std::vector<int32_t> text_width;
};

// The typing of cells: each cell's share in its column's type, its value
// as a number kept for the store.
struct cell_typer {
    const char* text;
    const size_t* ends;
    const uint8_t* unquoted;
    bool nul;
    const std::vector<uint8_t>& kinds;
    const io_insheet_opts& opts;
    int32_t limit;
    double* values;

    // The record of w cells from cell k0 on; heads (when given) takes its
    // fields' texts, and a column forced to text measures its cells unless
    // the record holds the names.
    void record(slice_seen* out, size_t k0, size_t w, bool names, std::vector<std::string>* heads) const
    {
        out->ncols = std::max(out->ncols, static_cast<int32_t>(w));
        if (out->stats.size() < w) out->stats.resize(w);
        if (out->text_width.size() < w) out->text_width.resize(w, 1);
        io_sheet_span f;
        for (size_t j = 0; j < w; ++j) {
            const size_t k = k0 + j;
            cell_view(text, ends, unquoted, nul, k, limit, &f);
            values[k] = note_span(&out->stats[j], f, opts);
            if (opts.long_strl && ends[k] - ends[k - 1] > static_cast<size_t>(limit)) out->stats[j].long_ = true;
            if (heads) heads->emplace_back(f.text, static_cast<size_t>(f.len));
            if (forced_text(kinds, j) && !names) {
                cell_view(text, ends, unquoted, nul, k, limit - 1, &f);
                out->text_width[j] = std::max(out->text_width[j], f.len);
            }
        }
    }
};

}  // namespace

// The typing done as the splitter reads the parts: the values of the
// cells, and what each part's records showed.
struct io_sheet_typing::state {
    io_insheet_opts opts;
    std::vector<uint8_t> kinds;
    int32_t limit = IO_SHEET_FIELD_MAX;
    io_room_array<double> values;
    std::vector<slice_seen> parts;
};

io_sheet_typing::io_sheet_typing(const io_insheet_opts& opts, const io_delim_opts& split) : s(std::make_unique<state>())
{
    s->opts = opts;
    s->kinds = io_delim_kinds(split);
    s->limit = std::clamp(opts.field_limit, 1, IO_SHEET_FIELD_MAX);
}

io_sheet_typing::~io_sheet_typing() = default;

io_delim_visit io_sheet_typing::visit()
{
    io_delim_visit v;
    v.ctx = s.get();
    v.begin = [](void* ctx, size_t slots, size_t parts) {
        state* st = static_cast<state*>(ctx);
        st->parts.assign(parts, slice_seen{});
        return st->values.make(slots);
    };
    v.part = [](void* ctx, size_t k, const io_delim_cells& c) {
        state* st = static_cast<state*>(ctx);
        const cell_typer typer{c.text, c.ends, c.unquoted, c.nul, st->kinds, st->opts, st->limit, st->values.data()};
        for (size_t r = 0; r < c.records; ++r)
            typer.record(&st->parts[k], c.first[r], c.first[r + 1] - c.first[r], false, nullptr);
    };
    return v;
}

namespace {

// The types and names of a table's columns (not yet their names) and each
// cell's value as a number, kept from the typing for the store.
struct table_plan {
    sheet_plan p;
    io_room_array<double> values;  // indexed like the table's cells
    int32_t limit = IO_SHEET_FIELD_MAX;
};

// The typing of every record, the first apart (it may hold the names),
// but for the runs whose part was typed as the splitter read it (pre).
// false when there is no room for the values.
bool plan_table(const io_delim_table& t, const io_insheet_opts& opts, table_plan* tp, io_sheet_typing::state* pre)
{
    const size_t nrec = t.records();
    sheet_plan& p = tp->p;
    tp->limit = std::clamp(opts.field_limit, 1, IO_SHEET_FIELD_MAX);
    const int32_t limit = tp->limit;
    p.lines = static_cast<int64_t>(nrec);
    for (size_t r = 1; r < nrec; ++r)
        p.rest_min = p.rest_min == 0 ? static_cast<int32_t>(t.width(r)) : std::min(p.rest_min, static_cast<int32_t>(t.width(r)));
    const bool typed = pre && pre->values.size() == t.slots();
    if (typed)
        tp->values = std::move(pre->values);
    else if (!tp->values.make(t.slots()))
        return false;
    const cell_typer typer{t.text.data(), t.ends.data(), unquoted_of(t), t.nul, t.kinds, opts, limit, tp->values.data()};
    // The records to type: those of the runs not typed already, past the
    // first, in slices on the threads.
    std::vector<const slice_seen*> done;
    std::vector<std::pair<size_t, size_t>> todo;
    const auto add = [&](size_t lo, size_t hi) {
        const size_t slice = static_cast<size_t>(TABLE_SLICE);
        for (size_t a = lo; a < hi; a += slice) todo.emplace_back(a, std::min(hi, a + slice));
    };
    if (t.runs.empty()) add(1, nrec);
    for (const io_delim_run& run : t.runs) {
        if (typed && run.part != SIZE_MAX && run.record0 > 0) {
            done.push_back(&pre->parts[run.part]);
            continue;
        }
        add(std::max<size_t>(run.record0, 1), run.record0 + run.records);
    }
    std::vector<slice_seen> seen(todo.size() + 1);
    typer.record(&seen[0], t.first[0], t.width(0), t.names, &p.heads);
    par_for(static_cast<int64_t>(todo.size()), 1, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t i = lo; i < hi; ++i)
            for (size_t r = todo[static_cast<size_t>(i)].first; r < todo[static_cast<size_t>(i)].second; ++r)
                typer.record(&seen[static_cast<size_t>(i) + 1], t.first[r], t.width(r), false, nullptr);
    });
    for (const slice_seen* d : done) seen.push_back(*d);
    std::vector<int32_t> text_width;
    for (size_t i = 0; i < seen.size(); ++i) {
        const slice_seen& sl = seen[i];
        p.ncols = std::max(p.ncols, sl.ncols);
        std::vector<col_stats>& stats = i == 0 ? p.first : p.rest;
        if (stats.size() < sl.stats.size()) stats.resize(sl.stats.size());
        for (size_t c = 0; c < sl.stats.size(); ++c) stats[c] = merged(stats[c], sl.stats[c]);
        if (text_width.size() < sl.text_width.size()) text_width.resize(sl.text_width.size(), 1);
        for (size_t c = 0; c < sl.text_width.size(); ++c) text_width[c] = std::max(text_width[c], sl.text_width[c]);
    }
    io_insheet_opts o = opts;
    o.names = t.names ? 1 : 0;
    p.heads_shifted = t.heads_shifted;
    decide_types(o, &p);
    if (opts.text_headings && t.names_auto && !t.names) p.text_headings = take_text_headings(&p);
    for (size_t c = 0; c < static_cast<size_t>(p.ncols); ++c) {
        if (table_forced_text(t, c)) p.codes[c] = CODE_STR + text_width[c];
        // A field longer than a str column holds is kept whole in a strL.
        if (p.codes[c] >= CODE_STR && has_long_field(p, c)) p.codes[c] = CODE_STR + ST_STRL;
    }
    p.set_kinds();
    return true;
}

}  // namespace

int32_t io_insheet_table(const io_delim_table& t, const io_insheet_opts& opts, io_insheet_result* result,
                         io_sheet_typing* typed)
{
    *result = io_insheet_result{};
    const size_t nrec = t.records();
    if (nrec == 0) {
        err_rc(612);
        out_level_scope lv(OUT_ERROR);
        out_text("error in line 1 of file\n");
        return 612;
    }
    table_plan tp;
    if (!plan_table(t, opts, &tp, typed ? typed->s.get() : nullptr)) return err_rc(909);
    sheet_plan& p = tp.p;
    const io_room_array<double>& values = tp.values;
    const int32_t limit = tp.limit;
    io_insheet_opts o = opts;
    o.names = t.names ? 1 : 0;
    // A name refused is a heading's, on the first line.
    const auto name_failed = [](int32_t rc) {
        out_level_scope lv(OUT_ERROR);
        out_text("error in line 1 of file\n");
        return rc;
    };
    if (int32_t rc = plan_names(o, &p)) return name_failed(rc);

    // From here on the dataset in memory is replaced.
    if (int32_t rc = make_variables(opts, p, result)) return name_failed(rc);
    const size_t first = p.headings ? 1 : 0;
    const int64_t nobs = static_cast<int64_t>(nrec - first);
    dsadf* ds = ds_current;
    if (int32_t rc = ds_add_obs(ds, nobs, 0)) {
        if (!ds->status.noisy) err_rc(rc);
        dm_note_data_change();
        return rc;
    }
    const uint32_t K = static_cast<uint32_t>(p.ncols);
    std::atomic<int64_t> cuts{0}, overs{0};
    // The first record with a field cut at a NUL byte, for the line the
    // note names.
    std::atomic<size_t> first_cut{SIZE_MAX};
    const auto note_first = [&](size_t r) {
        size_t was = first_cut.load(std::memory_order_relaxed);
        while (r < was && !first_cut.compare_exchange_weak(was, r, std::memory_order_relaxed)) {
        }
    };
    par_for(nobs, TABLE_SLICE, [&](int64_t, int64_t lo, int64_t hi) {
        std::vector<char> text(static_cast<size_t>(limit) + 1);
        int64_t cut = 0, over = 0;
        size_t cut_at = SIZE_MAX;
        io_sheet_span f;
        for (size_t r = first + static_cast<size_t>(lo); r < first + static_cast<size_t>(hi); ++r) {
            const uint32_t obs = static_cast<uint32_t>(r - first + 1);
            const uint32_t w = static_cast<uint32_t>(t.width(r));
            for (uint32_t v = 1; v <= K; ++v) {
                const bool is_str = p.codes[v - 1] >= CODE_STR;
                if (p.codes[v - 1] == CODE_STR + ST_STRL) continue;  // stored below
                if (v > w) {
                    if (is_str)
                        ds_set_str(ds, v, obs, "");
                    else
                        ds_set_num(ds, v, obs, MV_SYS);
                    continue;
                }
                const size_t k = t.first[r] + v - 1;
                if (!is_str) {
                    // Its value was typed from the text before a NUL byte.
                    if (t.nul) {
                        table_view(t, k, limit, &f);
                        if (f.cut && cut++ == 0) cut_at = r;
                    }
                    ds_set_num(ds, v, obs, values[k]);
                    continue;
                }
                table_view(t, k, table_forced_text(t, v - 1) ? limit - 1 : limit, &f);
                if (f.cut && cut++ == 0) cut_at = r;
                over += f.over;
                if (f.over && !f.cut) f.len = whole_chars(f.text, f.len);
                if (na_emptied(p.kinds[v - 1], f.text, f.len, f.quoted)) f.len = 0;
                memcpy(text.data(), f.text, static_cast<size_t>(f.len));
                text[static_cast<size_t>(f.len)] = 0;
                ds_set_str(ds, v, obs, text.data());
            }
        }
        cuts.fetch_add(cut, std::memory_order_relaxed);
        overs.fetch_add(over, std::memory_order_relaxed);
        if (cut) note_first(cut_at);
    });
    field_cuts cut;
    cut.nul.fields = cuts.load();
    cut.over = overs.load();
    // strL cells hold the whole field (up to a NUL byte), one at a time.
    std::string whole;
    for (uint32_t v = 1; v <= K; ++v) {
        if (p.codes[v - 1] != CODE_STR + ST_STRL) continue;
        for (size_t r = first; r < nrec; ++r) {
            if (v > t.width(r)) continue;
            size_t len;
            const size_t k = t.first[r] + v - 1;
            const char* c = t.cell(k, &len);
            const bool quoted = !(t.unquoted.size() && t.unquoted[k]);
            if (len == 2 && na_emptied(p.kinds[v - 1], c, 2, quoted)) continue;
            const void* nul = memchr(c, 0, len);
            if (nul) {
                len = static_cast<size_t>(static_cast<const char*>(nul) - c);
                ++cut.nul.fields;
                note_first(r);
            }
            if (len == 0) continue;
            whole.assign(c, len);
            if (int32_t rc = ds_set_strl_bytes(ds, v, static_cast<uint32_t>(r - first + 1), STRL_TEXT,
                                               static_cast<int64_t>(len) + 1, whole.c_str())) {
                dm_note_data_change();
                return err_rc(rc);
            }
        }
    }
    // The splitter knows the line of the first record holding a NUL byte;
    // when the field limit kept every such byte out of this one's fields,
    // no line is named.
    if (first_cut.load() == t.nul_record) cut.nul.first_line = t.nul_line;
    dm_note_data_change();
    result->vars = p.ncols;
    result->obs = nobs;
    print_import_notes(p, opts);
    print_cut_note(cut, limit);
    if (!opts.quiet_count) print_note(p.ncols, nobs);
    return 0;
}

int32_t io_insheet_layout(const io_delim_table& t, const io_insheet_opts& opts, io_sheet_layout* out)
{
    *out = io_sheet_layout{};
    if (t.records() == 0) return 612;
    table_plan tp;
    if (!plan_table(t, opts, &tp, nullptr)) return 909;
    io_insheet_opts o = opts;
    o.names = t.names ? 1 : 0;
    if (int32_t rc = plan_names(o, &tp.p)) return rc;
    out->names = std::move(tp.p.names);
    out->labels = std::move(tp.p.labels);
    for (const int32_t code : tp.p.codes) out->types.push_back(stype_of(code));
    out->values = std::move(tp.values);
    out->headings = tp.p.headings;
    for (const uint8_t kind : tp.p.kinds) out->na_empty.push_back(kind == 2);
    return 0;
}

bool io_sheet_na_emptied(const io_delim_table& t, const io_sheet_layout& lay, size_t k, size_t c)
{
    size_t len;
    const char* text = t.cell(k, &len);
    const bool quoted = !(t.unquoted.size() && t.unquoted[k]);
    return c < lay.na_empty.size() && na_emptied(lay.na_empty[c] ? 2 : 1, text, static_cast<int32_t>(std::min<size_t>(len, 3)), quoted);
}
