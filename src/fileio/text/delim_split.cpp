// The splitter of delimited text under an import's options.
#include "fileio/text/delim_split.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/events.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/par.h"

namespace {

bool is_line_end(unsigned char c) { return c == '\n' || c == '\r'; }

// The line ends of [s, s + n): line feeds, carriage returns, the two
// together counted once.
int64_t line_ends(const char* s, size_t n)
{
    int64_t k = 0;
    for (size_t i = 0; i < n; ++i) k += s[i] == '\n' || (s[i] == '\r' && !(i + 1 < n && s[i + 1] == '\n'));
    return k;
}

bool has_text(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != ' ') return true;
    return false;
}

// What the first 51 records say of headings: the first holds a number,
// it holds some text, its width, a later one holds a number under a
// heading, and whether the question is still open.
struct heading_look {
    bool first_number = false, first_text = false, later_number = false, open = true;
    size_t first_width = 0;

    void see(const char* f, size_t len, int64_t r, size_t j)
    {
        const bool text = has_text(f, len);
        const bool value = text && io_delim_is_number(f, len);
        if (r == 1) {
            if (value) {
                first_number = true;
                open = false;
            }
            if (text) first_text = true;
            first_width = j;
        } else if (j <= first_width && value) {
            later_number = true;
            open = false;
        }
    }
    bool names() const { return !first_number && first_text && later_number; }
};

// A few bytes looked for in a text, sixteen bytes at a time where it can
// (up to six of them).
class byte_set {
public:
    void add(unsigned char c)
    {
        if (table_[c]) return;
        table_[c] = 1;
        if (n_ < 6)
            bytes_[n_++] = c;
        else
            wide_ = false;
    }
    bool has(unsigned char c) const { return table_[c] != 0; }
    // Makes the set ready for find and count: after the last add.
    void ready()
    {
        wide_ = wide_ && n_ > 0;
#if defined(__SSE2__)
        for (int k = 0; k < 6; ++k) v_[k] = _mm_set1_epi8(static_cast<char>(bytes_[k < n_ ? k : 0]));
#endif
    }
    // The first of the bytes in s[i, bound), bound when none is.
    size_t find(const char* s, size_t i, size_t bound) const
    {
#if defined(__SSE2__)
        for (; wide_ && bound - i >= 16; i += 16)
            if (const int mask = _mm_movemask_epi8(hits(s + i)))
                return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
#endif
        while (i < bound && !table_[static_cast<unsigned char>(s[i])]) ++i;
        return i;
    }
    // How many of the bytes s[i, bound) holds.
    size_t count(const char* s, size_t i, size_t bound) const
    {
        size_t k = 0;
#if defined(__SSE2__)
        // Counted in bytes of the register, added up every 255 rounds.
        const __m128i zero = _mm_setzero_si128();
        while (wide_ && bound - i >= 16) {
            __m128i acc = zero;
            for (int r = 0; r < 255 && bound - i >= 16; ++r, i += 16) acc = _mm_sub_epi8(acc, hits(s + i));
            const __m128i sums = _mm_sad_epu8(acc, zero);
            k += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
        }
#endif
        for (; i < bound; ++i) k += table_[static_cast<unsigned char>(s[i])];
        return k;
    }

private:
#if defined(__SSE2__)
    // 0xFF for each of the 16 bytes at p that is in the set.
    __m128i hits(const char* p) const
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v_[0]), _mm_cmpeq_epi8(x, v_[1])),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, v_[2]), _mm_cmpeq_epi8(x, v_[3]))),
                            _mm_or_si128(_mm_cmpeq_epi8(x, v_[4]), _mm_cmpeq_epi8(x, v_[5])));
    }
    __m128i v_[6];
#endif
    uint8_t table_[256] = {};
    unsigned char bytes_[6] = {};
    int n_ = 0;
    bool wide_ = true;
};

// A run of records read from one place of the text: their cells' bytes
// lie in the splitter's buffer from out0 to out1, the slots e0 to e1 - 1
// holding where each cell ends there (slot e0 - 1 holds out0), first each
// record's first cell and then e1.
struct piece {
    size_t from = 0;  // where its first record starts in the text
    size_t stop = 0;  // where the reading stopped
    size_t out0 = 0, out1 = 0;
    size_t* ends = nullptr;  // the slots
    uint8_t* marks = nullptr;  // beside each slot, whether its cell was no field in quotes (when marked)
    size_t e0 = 0, e1 = 0;
    io_uninit_vector<size_t> first;
    size_t part = SIZE_MAX;  // the part whose visit saw its records, as they stand
    size_t last_at = 0;      // where the last record read starts in the text
    bool zero_wide = false;  // a record keeps no field
    // Each record's fields before the columns are chosen (only under
    // splitter::widen_first).
    std::vector<uint32_t> fields;
    // The last record went on past the end of the part inside quotes: it
    // is not kept, and stop is where it starts.
    bool open_end = false;
    int32_t rc = 0;
    std::string message;

    // A piece from `at` in the text, its cells from slot e on (slot e - 1
    // made where its bytes start).
    void start(size_t at, size_t* slots, size_t e, uint8_t* unquoted = nullptr)
    {
        from = stop = out0 = out1 = at;
        ends = slots;
        marks = unquoted;
        e0 = e1 = e;
        ends[e - 1] = at;
        first.assign(1, e);
    }
    size_t records() const { return first.size() - 1; }
};

// The parts of a long text read at once: every such number of them is
// followed by a poll of Break.
constexpr size_t PARTS_PER_ROUND = 32;

struct splitter {
    const char* s;
    size_t n;
    const io_delim_opts& o;
    bool quotes;
    byte_set special;  // bytes that end a plain run: line ends, quotes, a delimiter's first byte
    byte_set quoted_stop;  // bytes that end a run in quotes: quotes
    byte_set ends_field;   // bytes that can end a field: line ends, a delimiter's first byte
    uint8_t delim1[256] = {};  // with delimiters of one byte each: the bytes that are one
    bool one_byte = true;
    size_t col0 = 1, col1 = SIZE_MAX, maxvar1 = 0;
    // The text's first record may hold names one field short of every
    // line after it (row names first, without a heading of their own):
    // with the columns chosen, it keeps the field before the first column
    // too, so that it can stand over the columns one to the right, and
    // every record's fields are counted. first_at is where it starts
    // (SIZE_MAX: not known yet, or no record).
    bool widen_first = false;
    size_t first_at = SIZE_MAX;
    // The cells' bytes: a reading writes no more bytes than it reads, so
    // each part writes where its own text lies. Their ends: a part's cells
    // are no more than the bytes in it that can end a field (and one at the
    // end of the text), so each part has that many slots of its own.
    io_uninit_vector<char> buf;
    io_room_array<size_t> slots;
    io_room_array<uint8_t> marks;  // beside the slots, under o.mark_unquoted

    splitter(const char* text, size_t size, const io_delim_opts& opts)
        : s(text), n(size), o(opts), quotes(opts.bind != io_bind::none)
    {
        for (const unsigned char c : {uint8_t{'\n'}, uint8_t{'\r'}}) {
            special.add(c);
            ends_field.add(c);
        }
        if (quotes) special.add('"');
        quoted_stop.add('"');
        for (const std::string& d : o.delims) {
            if (!d.empty()) {
                special.add(static_cast<unsigned char>(d[0]));
                ends_field.add(static_cast<unsigned char>(d[0]));
            }
            one_byte = one_byte && d.size() == 1;
            if (d.size() == 1) delim1[static_cast<unsigned char>(d[0])] = 1;
        }
        special.ready();
        quoted_stop.ready();
        ends_field.ready();
        col0 = o.col0 < 1 ? 1 : static_cast<size_t>(o.col0);
        col1 = o.col1 < 1 ? SIZE_MAX : static_cast<size_t>(o.col1);
        maxvar1 = static_cast<size_t>(std::max(o.maxvar, 1)) - 1;
        widen_first = (o.col0 > 1 || o.col1 > 0) && o.names_row <= 1 && o.names_row != 0;
        buf.resize(std::max<size_t>(n, 1));
    }

    // A run of the text copied to the cells' bytes, sixteen bytes at once
    // when they are short and both ends have room (below wlimit in buf).
    void copy(size_t w, size_t a, size_t len, size_t wlimit)
    {
        char* t = buf.data();
#if defined(__SSE2__)
        if (len <= 16 && w + 16 <= wlimit && a + 16 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t + w), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + a)));
            return;
        }
#endif
        memcpy(t + w, s + a, len);
    }

    // The field from `at` to w in buf made what it holds: trimmed when not
    // quoted, its quotes stripped as the options say. Its new end.
    size_t finish(size_t at, size_t w, bool quoted)
    {
        char* t = buf.data();
        // Most fields: nothing to trim or strip.
        if (o.strip == io_strip::automatic && quotes && (quoted || w == at || (t[at] != ' ' && t[w - 1] != ' ')))
            return w;
        if (!quoted) {
            size_t a = at, b = w;
            while (a < b && t[a] == ' ') ++a;
            while (b > a && t[b - 1] == ' ') --b;
            if (a > at) memmove(t + at, t + a, b - a);
            w = at + (b - a);
        }
        if (o.strip == io_strip::yes) return static_cast<size_t>(std::remove(t + at, t + w, '"') - t);
        if (!quotes && o.strip == io_strip::automatic && w - at >= 2 && t[at] == '"' && t[w - 1] == '"') {
            memmove(t + at, t + at + 1, w - at - 2);
            w -= 2;
        }
        return w;
    }

    // The length of the delimiter at i, 0 when none.
    size_t delim_at(size_t i, size_t bound) const
    {
        for (const std::string& d : o.delims)
            if (static_cast<unsigned char>(s[i]) == static_cast<unsigned char>(d[0]) && bound - i >= d.size() &&
                memcmp(s + i, d.data(), d.size()) == 0)
                return d.size();
        return 0;
    }

    static int32_t fail(piece* p, std::string message, int32_t rc)
    {
        p->message = std::move(message);
        p->rc = rc;
        return rc;
    }

    int32_t too_wide(piece* p, size_t i) const
    {
        return fail(p, "too many variables specified\nerror in line " + std::to_string(line_ends(s, i) + 1) + " of file",
                    103);
    }

    // Reads records into p from where it stopped, no byte at or past bound,
    // until after(end of the record, records read) says to stop. A record
    // still in quotes at bound < n is left unread (p->open_end). look,
    // when given, sees the fields of the first 51 records of the text
    // (those of p, the first). 0 or p->rc.
    template <class After>
    int32_t read(piece* p, size_t bound, size_t wlimit, heading_look* look_at, After&& after);

    // Where a part starting near x should start: just after a line end at
    // or past x (outside quotes by the count of quotes before it, odd when
    // odd is set, when one is near), n when none is left.
    size_t part_start(size_t x, bool odd) const;
};

template <class After>
int32_t splitter::read(piece* p, size_t bound, size_t wlimit, heading_look* look_at, After&& after)
{
    char* const t = buf.data();
    size_t* const ends = p->ends;
    size_t w = p->out1;
    size_t i = p->stop;
    int64_t nr = 0;
    while (i < bound) {
        const size_t first = p->e1;
        const size_t rec_at = i, rec_w = w;
        size_t fs = w;
        size_t fi = 1, qat = 0;
        bool inq = false, quoted = false, lastdelim = false;
        bool look = look_at && look_at->open && nr < 51;
        // The text's first record, widened by one field on the left.
        const bool widened = widen_first && rec_at == first_at;
        const size_t c0 = widened && col0 > 1 ? col0 - 1 : col0;
        unsigned char c = 0;
        while (i < bound) {
            c = static_cast<unsigned char>(s[i]);
            if (inq) {
                if (c == '"') {
                    if (i + 1 < bound && s[i + 1] == '"') {
                        t[w++] = '"';
                        if (o.strip != io_strip::automatic) t[w++] = '"';
                        i += 2;
                        continue;
                    }
                    inq = false;
                    if (o.strip == io_strip::no) t[w++] = '"';
                    ++i;
                    continue;
                }
                const size_t a = i;
                i = quoted_stop.find(s, i + 1, bound);
                copy(w, a, i - a, wlimit);
                w += i - a;
                continue;
            }
            if (is_line_end(c)) break;
            if (quotes && c == '"' && !quoted && w == fs) {
                inq = quoted = true;
                qat = i;
                lastdelim = false;
                if (o.strip == io_strip::no) t[w++] = '"';
                ++i;
                continue;
            }
            if (const size_t m = !special.has(c) ? 0 : one_byte ? delim1[c] : delim_at(i, bound)) {
                if (!(o.collapse && lastdelim)) {
                    const bool keep = fi >= c0 && fi <= col1;
                    if (keep || look) {
                        if (!quoted || o.strip != io_strip::automatic) w = finish(fs, w, quoted);
                        if (look) {
                            look_at->see(t + fs, w - fs, nr + 1, fi);
                            look = look_at->open;
                        }
                        if (keep) {
                            if (p->marks) p->marks[p->e1] = !quoted;
                            ends[p->e1++] = w;
                            if (p->e1 - first >= maxvar1 + 1) return too_wide(p, i);
                        }
                    }
                    ++fi;
                }
                w = ends[p->e1 - 1];
                fs = w;
                quoted = false;
                lastdelim = true;
                i += m;
                continue;
            }
            lastdelim = false;
            const size_t a = i;
            i = special.find(s, i + 1, bound);
            copy(w, a, i - a, wlimit);
            w += i - a;
        }
        if (inq) {
            if (bound < n) {
                // The part ended inside quotes: the record is read again by
                // a reading that goes on.
                p->e1 = first;
                p->open_end = true;
                p->stop = rec_at;
                p->out1 = rec_w;
                return 0;
            }
            return fail(p, "quote opened in line " + std::to_string(line_ends(s, qat) + 1) + " of file never closed",
                        198);
        }
        if (i < bound) i += c == '\r' && i + 1 < bound && s[i + 1] == '\n' ? 2 : 1;
        if (!quoted || o.strip != io_strip::automatic) w = finish(fs, w, quoted);
        // a line that holds nothing is no record
        if (fi == 1 && !quoted && w == fs) continue;
        if (look) look_at->see(t + fs, w - fs, nr + 1, fi);
        if (look_at && nr == 0 && !look_at->first_text) look_at->open = false;
        if (fi >= c0 && fi <= col1) {
            if (p->marks) p->marks[p->e1] = !quoted;
            ends[p->e1++] = w;
            if (p->e1 - first >= maxvar1 + 1) return too_wide(p, i);
        } else {
            w = fs;
        }
        p->zero_wide = p->zero_wide || p->e1 == first;
        if (widen_first) p->fields.push_back(static_cast<uint32_t>(std::min<size_t>(fi, UINT32_MAX)));
        ++nr;
        p->last_at = rec_at;
        p->first.push_back(p->e1);
        if (after(i, nr)) break;
    }
    p->stop = i;
    p->out1 = w;
    return 0;
}

size_t splitter::part_start(size_t x, bool odd) const
{
    const auto after_end = [&](size_t e) { return e + (s[e] == '\r' && e + 1 < n && s[e + 1] == '\n' ? 2 : 1); };
    if (quotes) {
        // Outside quotes when the quotes before it are even, looked for
        // over the next few thousand bytes.
        bool inq = odd;
        for (size_t e = x, z = std::min(n, x + 65536); e < z; ++e) {
            if (s[e] == '"')
                inq = !inq;
            else if (is_line_end(static_cast<unsigned char>(s[e])) && !inq)
                return after_end(e);
        }
    }
    for (size_t e = x; e < n; ++e)
        if (is_line_end(static_cast<unsigned char>(s[e]))) return after_end(e);
    return n;
}

// Whether the parts of a text can be read apart: a delimiter that holds a
// line end past its first byte could join two lines.
bool parts_apart(const io_delim_opts& o)
{
    for (const std::string& d : o.delims)
        for (size_t k = 1; k < d.size(); ++k)
            if (is_line_end(static_cast<unsigned char>(d[k]))) return false;
    return true;
}

// The bytes of a part: a text cut into about 64 parts, each of 256 KB to
// 4 MB (a size fixed by the text, never by the threads).
size_t part_size(const io_delim_opts& o, size_t n)
{
    if (o.part_bytes > 0) return o.part_bytes;
    return std::clamp<size_t>(n / 64, size_t{256} << 10, size_t{4} << 20);
}

// Every record of the text read, in pieces in the order of the text.
struct split_result {
    std::vector<piece> pieces;
    int64_t names_at = -1;
    bool row_end = false;
    int32_t rc = 0;
    std::string message;
};

int32_t split_all(splitter& sp, split_result* res)
{
    const io_delim_opts& o = sp.o;
    const char* s = sp.s;
    const size_t n = sp.n;
    int64_t& names_at = res->names_at;
    names_at = o.names_row;
    std::vector<piece>& pieces = res->pieces;
    const auto failed = [&](piece& p) {
        res->rc = p.rc;
        res->message = std::move(p.message);
        return res->rc;
    };
    const auto no_room = [&] {
        res->message = "op. sys. refuses to provide memory";
        return res->rc = 909;
    };
    // The head, read alone until the row of names is decided (at most 51
    // records), its cells' ends in room of their own.
    io_room_array<size_t> head_slots;
    if (!head_slots.make(n + 2)) return no_room();
    io_room_array<uint8_t> head_marks;
    if (o.mark_unquoted && !head_marks.make(n + 2)) return no_room();
    if (sp.widen_first) {
        // Where the first record starts: it is read once on its own (a
        // failure in it is found again by the reading that keeps it).
        piece probe;
        probe.start(0, head_slots.data(), 1);
        sp.read(&probe, n, sp.buf.size(), nullptr, [](size_t, int64_t) { return true; });
        if (probe.rc == 0 && probe.records() > 0) sp.first_at = probe.last_at;
    }
    heading_look look;
    look.open = names_at < 0;
    int64_t nr = 0;
    pieces.emplace_back();
    {
        piece& head = pieces.back();
        head.start(0, head_slots.data(), 1, head_marks.data());
        const auto after = [&](size_t, int64_t r) {
            if (names_at < 0 && !(look.open && r < 51)) names_at = look.names() ? 1 : 0;
            if (names_at >= 0 && o.row1 > 0 && r >= o.row1 && r >= names_at) {
                res->row_end = true;
                return true;
            }
            return names_at >= 0;
        };
        if (names_at < 0 && sp.read(&head, n, sp.buf.size(), &look, after)) return failed(head);
        nr = static_cast<int64_t>(head.records());
        if (names_at < 0) names_at = nr > 0 && look.names() ? 1 : 0;
        if (res->row_end || head.stop >= n) {
            sp.slots = std::move(head_slots);
            sp.marks = std::move(head_marks);
            return 0;
        }
    }
    // The records after the head stop at the last row chosen.
    const int64_t last = o.row1 > 0 ? std::max<int64_t>(o.row1, names_at) : INT64_MAX;
    const size_t start = pieces.back().stop;

    // The parts: each starts just after a line end, outside quotes as far
    // as their count tells.
    const size_t P = part_size(o, n - start);
    std::vector<size_t> starts{start};
    if (parts_apart(o) && n - start > P) {
        const int64_t nblocks = par_slices(static_cast<int64_t>(n - start), static_cast<int64_t>(P));
        std::vector<uint8_t> odd(static_cast<size_t>(nblocks) + 1, 0);
        if (sp.quotes)
            par_for(nblocks, 1, [&](int64_t, int64_t lo, int64_t hi) {
                for (int64_t k = lo; k < hi; ++k) {
                    const char* a = s + start + static_cast<size_t>(k) * P;
                    const char* z = s + std::min(n, start + static_cast<size_t>(k + 1) * P);
                    size_t q = 0;
                    while (a < z && (a = static_cast<const char*>(memchr(a, '"', static_cast<size_t>(z - a))))) {
                        ++q;
                        ++a;
                    }
                    odd[static_cast<size_t>(k) + 1] = q & 1;
                }
            });
        bool parity = false;
        for (size_t k = 1; k < static_cast<size_t>(nblocks); ++k) {
            parity = parity != (odd[k] != 0);
            const size_t x = start + k * P;
            if (x <= starts.back()) continue;
            const size_t at = sp.part_start(x, parity);
            if (at >= n) break;
            if (at > starts.back()) starts.push_back(at);
        }
    }
    const size_t nparts = starts.size();
    const auto end_of = [&](size_t k) { return k + 1 < nparts ? starts[k + 1] : n; };
    // Each part's slots: as many as the bytes in it that can end a field,
    // one more at the end of the text, and one before them; the head's
    // first.
    std::vector<size_t> base(nparts + 1);
    par_for(static_cast<int64_t>(nparts), 1, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t k = lo; k < hi; ++k)
            base[static_cast<size_t>(k) + 1] = sp.ends_field.count(s, starts[static_cast<size_t>(k)], end_of(static_cast<size_t>(k))) + 2;
    });
    base[0] = sp.ends_field.count(s, 0, start) + 2;
    for (size_t k = 0; k < nparts; ++k) base[k + 1] += base[k];
    if (!sp.slots.make(base[nparts])) return no_room();
    if (o.mark_unquoted && !sp.marks.make(base[nparts])) return no_room();
    uint8_t* const marks = o.mark_unquoted ? sp.marks.data() : nullptr;
    const io_delim_visit& visit = o.visit;
    if (visit.begin && !visit.begin(visit.ctx, base[nparts], nparts)) return no_room();
    size_t* const slots = sp.slots.data();
    {
        piece& head = pieces.back();
        std::copy(head_slots.data(), head_slots.data() + head.e1, slots);
        head.ends = slots;
        head_slots = io_room_array<size_t>{};
        if (marks) {
            std::copy(head_marks.data(), head_marks.data() + head.e1, marks);
            head.marks = marks;
            head_marks = io_room_array<uint8_t>{};
        }
    }

    // The parts read in rounds on the threads, then taken in order: a part
    // is the text's own reading when the one before it ended where it
    // starts; else the text is read on from where that one stopped, until
    // a record ends where a later part starts.
    size_t next = 0;  // the part the text goes on with
    size_t batch = o.row1 > 0 ? 1 : PARTS_PER_ROUND;
    std::vector<piece> parts;
    while (next < nparts) {
        util_poll_events();
        if (break_flag) return res->rc = 1;
        const size_t k0 = next, k1 = std::min(nparts, next + batch);
        parts.assign(k1 - k0, piece{});
        par_for(static_cast<int64_t>(k1 - k0), 1, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t j = lo; j < hi; ++j) {
                piece& p = parts[static_cast<size_t>(j)];
                const size_t k = k0 + static_cast<size_t>(j);
                p.start(starts[k], slots, base[k] + 1, marks);
                if (sp.read(&p, end_of(k), end_of(k), nullptr, [](size_t, int64_t) { return false; }) || !visit.begin)
                    continue;
                io_delim_cells cells;
                cells.text = sp.buf.data();
                cells.ends = slots;
                cells.unquoted = marks;
                cells.first = p.first.data();
                cells.records = p.records();
                cells.nul = memchr(sp.buf.data() + p.out0, 0, p.out1 - p.out0) != nullptr;
                visit.part(visit.ctx, k, cells);
                p.part = k;
            }
        });
        batch = std::min(batch * 2, PARTS_PER_ROUND);
        next = k1;
        for (size_t j = 0; j < k1 - k0;) {
            piece& p = parts[j];
            size_t resume = k0 + j + 1;
            if (p.open_end && nr + static_cast<int64_t>(p.records()) < last) {
                // Read on from the record that ran past the part, until a
                // record ends where a later part starts.
                p.open_end = false;
                p.part = SIZE_MAX;
                const auto after = [&](size_t i, int64_t) {
                    const int64_t total = nr + static_cast<int64_t>(p.records());
                    if (total >= last) return true;
                    if ((total & 65535) == 0) {
                        util_poll_events();
                        if (break_flag) return true;
                    }
                    while (resume < nparts && starts[resume] < i) ++resume;
                    return resume < nparts && starts[resume] == i;
                };
                sp.read(&p, n, 0, nullptr, after);
                if (break_flag) return res->rc = 1;
                if (p.stop >= n) resume = nparts;
            }
            const int64_t r = static_cast<int64_t>(p.records());
            if (nr + r >= last) {
                // Nothing past the last row chosen is kept, nor its failure.
                const size_t keep = static_cast<size_t>(last - nr);
                if (keep < p.records()) p.part = SIZE_MAX;
                p.e1 = p.first[keep];
                p.first.resize(keep + 1);
                p.out1 = slots[p.e1 - 1];
                res->row_end = true;
                pieces.push_back(std::move(p));
                return 0;
            }
            if (p.rc) return failed(p);
            nr += r;
            pieces.push_back(std::move(p));
            if (resume >= k1) {
                next = resume;
                break;
            }
            j = resume - k0;
        }
    }
    return 0;
}

// The first record past the row of names whose cells hold a NUL byte, and
// the line it starts on: its piece read again, on a splitter of its own
// (the table's bytes stay as they are), up to that record.
void note_first_nul(const char* text, size_t n, const io_delim_opts& o, const std::vector<piece>& pieces,
                    const std::vector<int64_t>& before, io_delim_table* out)
{
    const char* t = out->text.data();
    size_t r = out->names ? 1 : 0;
    for (; r < out->records(); ++r) {
        const size_t a = out->ends[out->first[r] - 1], z = out->ends[out->first[r] + out->width(r) - 1];
        if (memchr(t + a, 0, z - a)) break;
    }
    if (r >= out->records()) return;
    const int64_t row = out->row_of(r);
    size_t pi = 0;
    while (pi + 1 < pieces.size() && before[pi + 1] < row) ++pi;
    const piece& had = pieces[pi];
    splitter sp(text, n, o);
    // Room for the cells of the rest of the text (where a piece stopped is
    // not kept when a failure past the last row chosen ended it); only the
    // slots written take memory.
    if (!sp.slots.make(sp.ends_field.count(text, had.from, n) + 2)) return;
    piece p;
    p.start(had.from, sp.slots.data(), 1);
    const int64_t k = row - before[pi];
    if (sp.read(&p, n, sp.buf.size(), nullptr, [&](size_t, int64_t got) { return got >= k; }) ||
        static_cast<int64_t>(p.records()) < k)
        return;
    out->nul_record = r;
    out->nul_line = line_ends(text, p.last_at) + 1;
}

// What the text's first record, read widened (splitter::widen_first), is
// to keep when the table holds it: as a row of names one field short of
// every record chosen after it, the fields one to the left of the columns
// chosen, which stand over them, its last cell dropped when it holds the
// last column chosen; else the columns chosen, its first cell dropped
// when it holds the field before them.
struct first_fit {
    bool drop_first = false, drop_last = false;
    bool shifted = false;  // the names stand over the columns one to the right of their own
};

first_fit fit_first(const splitter& sp, const std::vector<piece>& pieces, const std::vector<int64_t>& before,
                    int64_t names_rec, int64_t lo, int64_t hi)
{
    first_fit f;
    if (!sp.widen_first || sp.first_at == SIZE_MAX || before.back() == 0) return f;
    if (names_rec != 1 && !(names_rec == 0 && lo == 1)) return f;
    const auto fields_of = [&](int64_t r) {
        size_t pi = 0;
        while (before[pi + 1] < r) ++pi;
        return static_cast<size_t>(pieces[pi].fields[static_cast<size_t>(r - before[pi] - 1)]);
    };
    const size_t h = fields_of(1);
    bool one_short = names_rec == 1 && std::max<int64_t>(lo, 2) <= hi;
    for (int64_t r = std::max<int64_t>(lo, 2); one_short && r <= hi; ++r) one_short = fields_of(r) == h + 1;
    if (one_short) {
        f.drop_last = sp.col1 <= h;
        f.shifted = sp.col0 > 1;
    } else {
        f.drop_first = sp.col0 > 1 && h >= sp.col0 - 1;
    }
    return f;
}

}  // namespace

bool io_delim_is_number(const char* p, size_t len)
{
    size_t a = 0, b = len;
    while (a < b && p[a] == ' ') ++a;
    while (b > a && p[b - 1] == ' ') --b;
    if (a == b) return true;
    const char c0 = p[a], cl = p[b - 1];
    if (b - a == 1 && c0 == '.') return true;
    if (b - a == 2 && c0 == '.' && p[a + 1] >= 'a' && p[a + 1] <= 'z') return true;
    if (!((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+' || c0 == '.')) return false;
    if (!((cl >= '0' && cl <= '9') || cl == '.')) return false;
    if (b - a > 500 || memchr(p + a, 0, b - a)) return false;
    char t[501];
    memcpy(t, p + a, b - a);
    t[b - a] = 0;
    double v;
    if (syn_str_to_num(t, &v, 1) != 0 || !std::isfinite(v)) return false;
    return !(mv_is_missing(v) && mv_letter(v) > 26);
}

std::string io_delim_detect(const char* text, size_t n)
{
    static const char cands[] = {'\t', ',', ';', '|'};
    int64_t counts[4] = {};
    bool inq = false;
    n = std::min<size_t>(n, 32768);
    for (size_t i = 0; i < n; ++i) {
        const char b = text[i];
        if (is_line_end(static_cast<unsigned char>(b)) && !inq) break;
        if (b == '"')
            inq = !inq;
        else if (!inq)
            for (int k = 0; k < 4; ++k) counts[k] += b == cands[k];
    }
    int best = 1;
    for (int k = 0; k < 4; ++k)
        if (counts[k] > counts[best]) best = k;
    return std::string(1, cands[best]);
}

std::vector<uint8_t> io_delim_kinds(const io_delim_opts& o)
{
    int32_t kmax = 0;
    for (int32_t k : o.string_cols) kmax = std::max(kmax, k);
    for (int32_t k : o.numeric_cols) kmax = std::max(kmax, k);
    std::vector<uint8_t> kinds(static_cast<size_t>(kmax), 0);
    for (int32_t k : o.numeric_cols) kinds[static_cast<size_t>(k - 1)] = 2;
    for (int32_t k : o.string_cols) kinds[static_cast<size_t>(k - 1)] = 1;
    return kinds;
}

int32_t io_delim_split(const char* text, size_t n, const io_delim_opts& o, io_delim_table* out, io_delim_error* err)
{
    *out = io_delim_table{};
    splitter sp(text, n, o);
    split_result res;
    const auto fail = [&](std::string message, int32_t rc) {
        err->message = std::move(message);
        err->rc = rc;
        return rc;
    };
    if (split_all(sp, &res)) return fail(std::move(res.message), res.rc);
    std::vector<piece>& pieces = res.pieces;
    const int64_t names_at = res.names_at;
    const size_t np = pieces.size();
    std::vector<int64_t> before(np + 1, 0);
    for (size_t i = 0; i < np; ++i) before[i + 1] = before[i] + static_cast<int64_t>(pieces[i].records());
    const int64_t nr = before[np];
    if (names_at > nr && nr > 0)
        return fail("varnames(" + std::to_string(names_at) + ") invalid; the file has " + std::to_string(nr) + " row" +
                        (nr == 1 ? "" : "s"),
                    198);

    out->kinds = io_delim_kinds(o);
    const std::vector<uint8_t>& kinds = out->kinds;
    const bool empties = std::find(kinds.begin(), kinds.end(), 2) != kinds.end();

    // The records kept: the row of names first, then those the range
    // chooses, which all come after it in the text; a record of no field
    // kept is one empty field, and a cell of a column forced to numbers
    // that holds no number is emptied (not in the row of names).
    const int64_t names_rec = names_at > 0 && names_at <= nr ? names_at : 0;
    int64_t lo = std::max<int64_t>(names_at, 0) + 1;
    if (o.row0 > 0) lo = std::max<int64_t>(lo, o.row0);
    const int64_t hi = o.row1 > 0 ? std::min<int64_t>(nr, o.row1) : nr;
    const auto in_range = [&](int64_t a, int64_t b) { return a > b || (a >= lo && b <= hi); };
    char* const t = sp.buf.data();
    size_t* const ends = sp.slots.data();
    std::vector<size_t> widest(np, 0);
    std::vector<uint8_t> nul(np, 0);
    std::vector<int64_t> emptied(np, 0);
    const first_fit fit = fit_first(sp, pieces, before, names_rec, lo, hi);
    const bool refit = fit.drop_first || fit.drop_last;
    // Each piece made what it keeps, within its own bytes and slots (its
    // cells and records of no field are no more than its bytes).
    // A short text's pieces are taken on this thread.
    const int64_t grain = n < (size_t{1} << 20) ? static_cast<int64_t>(np) : 1;
    par_for(static_cast<int64_t>(np), grain, [&](int64_t, int64_t plo, int64_t phi) {
        for (int64_t pi = plo; pi < phi; ++pi) {
            piece& p = pieces[static_cast<size_t>(pi)];
            const int64_t g = before[static_cast<size_t>(pi)];
            const int64_t R = static_cast<int64_t>(p.records());
            if (R == 0) continue;
            const bool all = in_range(g + 1, g + R) || (g + 1 == names_rec && in_range(g + 2, g + R));
            if (!(all && !p.zero_wide && !empties && !(refit && g == 0))) {
                const std::vector<size_t> was(ends + p.e0 - 1, ends + p.e1);  // from the slot before the first
                uint8_t* const marked = sp.marks.size() ? sp.marks.data() : nullptr;
                const std::vector<uint8_t> was_marked =
                    marked ? std::vector<uint8_t>(marked + p.e0 - 1, marked + p.e1) : std::vector<uint8_t>();
                const io_uninit_vector<size_t> was_first = std::move(p.first);
                p.first.assign(1, p.e0);
                size_t w = p.out0, e1 = p.e0, wide = 0;
                const auto put = [&](int64_t r) {
                    const size_t a = was_first[static_cast<size_t>(r - g - 1)] - p.e0 + 1 + (r == 1 && fit.drop_first);
                    const size_t z = was_first[static_cast<size_t>(r - g)] - p.e0 + 1 - (r == 1 && fit.drop_last);
                    wide = std::max(wide, z - a);
                    for (size_t k = a; k < std::max(z, a + 1); ++k) {
                        size_t b = k < z ? was[k - 1] : w, e = k < z ? was[k] : w;
                        const size_t j = k - a;
                        if (r != names_at && j < kinds.size() && kinds[j] == 2) {
                            while (b < e && t[b] == ' ') ++b;
                            while (e > b && t[e - 1] == ' ') --e;
                            if (b < e && !io_delim_is_number(t + b, e - b)) {
                                e = b;
                                ++emptied[static_cast<size_t>(pi)];
                            }
                        }
                        if (w != b) memmove(t + w, t + b, e - b);
                        w += e - b;
                        if (marked) marked[e1] = k < z && was_marked[k];
                        ends[e1++] = w;
                    }
                    p.first.push_back(e1);
                };
                if (names_rec > g && names_rec <= g + R) put(names_rec);
                for (int64_t r = std::max(lo, g + 1); r <= std::min(hi, g + R); ++r) put(r);
                p.e1 = e1;
                p.out1 = w;
                p.part = SIZE_MAX;
                widest[static_cast<size_t>(pi)] = wide;
            } else {
                widest[static_cast<size_t>(pi)] = 1;
            }
            nul[static_cast<size_t>(pi)] = memchr(t + p.out0, 0, p.out1 - p.out0) != nullptr;
        }
    });

    // The records of the pieces one after the other.
    std::vector<size_t> recs(np + 1, 0);
    size_t wide = 0;
    for (size_t i = 0; i < np; ++i) {
        recs[i + 1] = recs[i] + pieces[i].records();
        wide = std::max(wide, widest[i]);
    }
    out->first.resize(recs[np]);
    out->widths.resize(recs[np]);
    par_for(static_cast<int64_t>(np), grain, [&](int64_t, int64_t plo, int64_t phi) {
        for (int64_t pi = plo; pi < phi; ++pi) {
            const piece& p = pieces[static_cast<size_t>(pi)];
            size_t* f = out->first.data() + recs[static_cast<size_t>(pi)];
            uint32_t* wd = out->widths.data() + recs[static_cast<size_t>(pi)];
            for (size_t r = 0; r < p.records(); ++r) {
                f[r] = p.first[r];
                wd[r] = static_cast<uint32_t>(p.first[r + 1] - p.first[r]);
            }
        }
    });
    for (size_t i = 0; i < np; ++i)
        if (pieces[i].records()) out->runs.push_back({recs[i], pieces[i].records(), pieces[i].part});
    out->text = std::move(sp.buf);
    out->ends = std::move(sp.slots);
    out->unquoted = std::move(sp.marks);
    out->nul = std::find(nul.begin(), nul.end(), 1) != nul.end();
    for (const int64_t k : emptied) out->not_numbers += k;
    // Each record's number among the text's, unless they are 1, 2, ...
    const bool counted = lo > hi ? names_rec <= 1 : (names_rec == 0 && lo == 1) || (names_rec == 1 && lo == 2);
    if (!counted) {
        if (names_rec > 0) out->rows.push_back(names_rec);
        for (int64_t r = lo; r <= hi; ++r) out->rows.push_back(r);
    }
    out->names = names_at > 0;
    out->names_auto = o.names_row < 0;
    out->row_end = res.row_end;
    out->heads_shifted = fit.shifted;
    if (wide < 1 && nr > 0) return fail("no columns in the range chosen", 198);
    if (out->nul) note_first_nul(text, n, o, pieces, before, out);
    return 0;
}

void* io_big_alloc(size_t bytes)
{
    const size_t room = (bytes + IO_BIG_BYTES - 1) & ~(IO_BIG_BYTES - 1);
    void* p = aligned_alloc(IO_BIG_BYTES, room);
    if (p) madvise(p, room, MADV_HUGEPAGE);
    return p;
}

void io_big_free(void* p, size_t) { free(p); }

io_room::~io_room()
{
    if (!map_) return;
    if (len_)
        munmap(map_, len_);
    else
        free(map_);
}

bool io_room::make(size_t bytes)
{
    *this = io_room{};
    // A small room is taken from the heap: a huge page for a few cells
    // would be cleared whole.
    if (bytes < IO_BIG_BYTES) {
        map_ = data_ = malloc(std::max<size_t>(bytes, 1));
        return map_ != nullptr;
    }
    const size_t len = (bytes + 2 * IO_BIG_BYTES - 1) & ~(IO_BIG_BYTES - 1);
    void* m = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return false;
    map_ = m;
    len_ = len;
    const auto at = (reinterpret_cast<uintptr_t>(m) + IO_BIG_BYTES - 1) & ~static_cast<uintptr_t>(IO_BIG_BYTES - 1);
    data_ = reinterpret_cast<void*>(at);
    madvise(data_, len_ - (at - reinterpret_cast<uintptr_t>(m)), MADV_HUGEPAGE);
    return true;
}
