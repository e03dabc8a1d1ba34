// Delimited text held in memory, cut into fields without a copy.
#include "fileio/text/sheet_scan.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/io_full.h"
#include "core/numparse.h"
#include "core/par.h"

int32_t io_sheet_bytes::open(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return 691;
    if (S_ISREG(st.st_mode)) {
        // A regular file is read into memory of its own, in pieces on the
        // threads (the faults of fresh memory are most of the cost). It is
        // not mapped: a file another program shortens while it is read would
        // end the session with a bus error.
        if (st.st_size == 0) {
            data_ = const_cast<char*>("");
            return 0;
        }
        const size_t n = static_cast<size_t>(st.st_size);
        // In huge pages where the system gives them: faulting in fresh
        // memory a small page at a time costs more than reading the file.
        constexpr size_t huge = size_t{2} << 20;
        const size_t room = (n + huge - 1) / huge * huge;
        heap_.reset(static_cast<char*>(aligned_alloc(huge, room)));
        if (!heap_) return 909;
        madvise(heap_.get(), room, MADV_HUGEPAGE);
        constexpr int64_t piece = int64_t{4} << 20;
        std::vector<int64_t> got(static_cast<size_t>(par_slices(static_cast<int64_t>(n), piece)));
        std::vector<int> err(got.size(), 0);
        char* buf = heap_.get();
        par_for(static_cast<int64_t>(n), piece, [&](int64_t k, int64_t lo, int64_t hi) {
            int64_t at = lo;
            while (at < hi) {
                const ssize_t r = ::pread(fd, buf + at, static_cast<size_t>(hi - at), static_cast<off_t>(at));
                if (r < 0 && errno == EINTR) continue;
                if (r < 0) {
                    err[static_cast<size_t>(k)] = 1;
                    break;
                }
                if (r == 0) break;
                at += r;
            }
            got[static_cast<size_t>(k)] = at - lo;
        });
        // A file that shrank since it was measured ends at the first short
        // piece.
        size_t size = 0;
        for (size_t k = 0; k < got.size(); ++k) {
            if (err[k]) return 691;
            size += static_cast<size_t>(got[k]);
            if (static_cast<int64_t>(k + 1) < static_cast<int64_t>(got.size()) && got[k] < piece) break;
        }
        data_ = buf;
        size_ = size;
        return 0;
    }
    // Anything else is read to its end.
    size_t cap = size_t{1} << 20;
    heap_.reset(static_cast<char*>(malloc(cap)));
    if (!heap_) return 909;
    for (;;) {
        if (size_ == cap) {
            char* more = static_cast<char*>(realloc(heap_.get(), cap * 2));
            if (!more) return 909;
            heap_.release();
            heap_.reset(more);
            cap *= 2;
        }
        // The read waits for a writer that writes nothing until a Break.
        const int64_t got = io_read_some(fd, heap_.get() + size_, static_cast<int64_t>(cap - size_));
        if (got < 0 && errno == EINTR) return 1;
        if (got < 0) return 691;
        if (got == 0) break;
        size_ += static_cast<size_t>(got);
    }
    data_ = heap_.get();
    return 0;
}

void io_sheet_cursor_init(io_sheet_cursor* c, const char* p, const char* end, char delim, int32_t limit)
{
    c->p = p;
    c->end = end;
    c->delim = delim;
    c->limit = limit < 1 ? 1 : limit > IO_SHEET_FIELD_MAX ? IO_SHEET_FIELD_MAX : limit;
    memset(c->stop, 0, sizeof c->stop);
    for (const unsigned char s : {static_cast<unsigned char>(delim), (unsigned char)'\n', (unsigned char)'\r',
                                  (unsigned char)'"', (unsigned char)0})
        c->stop[s] = 1;
}

namespace {

// The first byte at or after p that may end a plain field (the delimiter,
// a line end, a quote, NUL), or end.
const char* find_stop(const io_sheet_cursor* c, const char* p)
{
    const char* end = c->end;
#if defined(__SSE2__)
    const __m128i d = _mm_set1_epi8(c->delim), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                  qu = _mm_set1_epi8('"'), nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, d), _mm_cmpeq_epi8(v, lf)),
                                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, qu)),
                                                      _mm_cmpeq_epi8(v, nul)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && !c->stop[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

constexpr int32_t EOL = 256, END = -1;

// The character reader's characters over memory: a byte, EOL for any line
// end, END at the end; after a line end the blanks and line ends that
// follow are skipped.
struct char_reader {
    const char* p;
    const char* end;
    bool after_eol = false;

    int32_t get()
    {
        for (;;) {
            int32_t c;
            if (p == end) {
                c = END;
            } else {
                c = static_cast<unsigned char>(*p++);
                if (c == '\n') {
                    c = EOL;
                } else if (c == '\r') {
                    if (p < end && *p == '\n') ++p;
                    c = EOL;
                }
            }
            if (after_eol && (c == ' ' || c == EOL)) continue;
            after_eol = c == EOL;
            return c;
        }
    }
};

// A field the fast scan cannot hand out as it lies (a quote or NUL byte
// in it), built as the character reader builds it, from its first byte.
void slow_field(io_sheet_cursor* c, io_sheet_span* f)
{
    char_reader r{c->p, c->end};
    int32_t len = 0;
    bool quoted = false, in_quotes = false;
    f->eol = false;
    f->over = false;
    f->eol_quoted = false;
    const auto keep = [&](char ch) {
        if (len < c->limit) c->field[len++] = ch;
        else f->over = true;
    };
    for (;;) {
        const int32_t ch = r.get();
        if (ch == END) {
            f->eol = true;
            break;
        }
        if (ch == '"') {
            if (!in_quotes) {
                in_quotes = quoted = true;
                len = 0;
                continue;
            }
            const char_reader before = r;
            if (r.get() == '"') {
                keep('"');
                continue;
            }
            r = before;  // the character after the closing quote is read again
            in_quotes = false;
            continue;
        }
        if (ch == EOL) {
            if (in_quotes) {
                keep(' ');
                f->eol_quoted = true;
                continue;
            }
            f->eol = true;
            break;
        }
        if (ch == static_cast<unsigned char>(c->delim) && !in_quotes) break;
        keep(static_cast<char>(ch));
    }
    c->p = r.p;
    c->field[len] = 0;
    f->raw_len = len;
    f->quoted = quoted;
    // Trimmed as the character reader trims (over the bytes kept), and then
    // cut at the first NUL byte, where its text ends.
    char* text = c->field;
    char* stop = c->field + len;
    if (!quoted) {
        while (*text == ' ') ++text;
        while (stop > text && stop[-1] == ' ') --stop;
    }
    f->cut = false;
    if (void* nul = memchr(text, 0, static_cast<size_t>(stop - text))) {
        stop = static_cast<char*>(nul);
        f->cut = true;
    }
    f->text = text;
    f->len = static_cast<int32_t>(stop - text);
}

}  // namespace

void io_sheet_next(io_sheet_cursor* c, io_sheet_span* f)
{
    const char* s = c->p;
    const char* q = find_stop(c, s);
    if (q < c->end && (*q == '"' || *q == 0)) {
        slow_field(c, f);
        return;
    }
    const int32_t raw = q - s > c->limit ? c->limit : static_cast<int32_t>(q - s);
    const char* a = s;
    const char* b = s + raw;
    while (a < b && *a == ' ') ++a;
    while (b > a && b[-1] == ' ') --b;
    f->text = a;
    f->len = static_cast<int32_t>(b - a);
    f->raw_len = raw;
    f->quoted = false;
    f->cut = false;
    f->over = q - s > c->limit;
    f->eol_quoted = false;
    if (q == c->end) {
        f->eol = true;
        c->p = q;
    } else if (*q == '\n' || *q == '\r') {
        f->eol = true;
        c->p = q + 1;
    } else {  // the delimiter
        f->eol = false;
        c->p = q + 1;
    }
}

size_t io_sheet_first_line(const char* data, size_t size)
{
    // A leading UTF-8 byte-order mark is no part of the first field.
    const size_t bom = size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    size_t start = bom;
    for (size_t i = bom; i < size; ++i) {
        const char ch = data[i];
        if (ch == ' ' || ch == '\t' || ch == ',') continue;
        if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
            start = i + 1;
            continue;
        }
        return start;
    }
    return size;  // nothing but such lines
}

size_t io_sheet_cut(const char* data, size_t size, size_t from, bool odd_quotes)
{
    bool quoted = odd_quotes;
    for (size_t i = from; i < size; ++i) {
        const char ch = data[i];
        if (ch == '"')
            quoted = !quoted;
        else if ((ch == '\n' || ch == '\r') && !quoted)
            return i;
    }
    return size;
}

namespace {

bool number_by_parser(const char* text, int32_t len, double* x)
{
    char small[256];
    std::string big;
    char* buf = small;
    if (static_cast<size_t>(len) >= sizeof small) {
        big.assign(text, static_cast<size_t>(len));
        buf = big.data();
    } else {
        memcpy(small, text, static_cast<size_t>(len));
        small[len] = 0;
    }
    return syn_str_to_num(buf, x, 0) == 0;
}

inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool io_text_number(const char* text, int32_t len, double* x)
{
    const char* p = text;
    const char* e = text + len;
    while (p < e && *p == ' ') ++p;
    const char* num = p;
    bool neg = false;
    if (p < e && (*p == '+' || *p == '-')) neg = *p++ == '-';
    uint64_t v = 0;
    int32_t int_digits = 0, frac_digits = 0;
    bool nonzero = false;
    for (; p < e && is_digit(*p); ++p, ++int_digits) {
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        nonzero |= *p != '0';
    }
    bool integer = true;
    if (p < e && *p == '.') {
        integer = false;
        for (++p; p < e && is_digit(*p); ++p, ++frac_digits) nonzero |= *p != '0';
    }
    // No digits, an exponent of d or D, anything after the number: the
    // parser decides (the hexadecimal forms, or no number).
    if (int_digits + frac_digits == 0) return number_by_parser(text, len, x);
    if (p < e) {
        if (*p != 'e' && *p != 'E') return number_by_parser(text, len, x);
        integer = false;
        ++p;
        if (p < e && (*p == '+' || *p == '-')) ++p;
        const char* exp = p;
        while (p < e && is_digit(*p)) ++p;
        if (p == exp || p < e) return number_by_parser(text, len, x);
    }
    if (integer && int_digits <= 15) {  // exact in a double
        const double d = static_cast<double>(v);
        *x = neg ? -d : d;
        return true;
    }
    if (*num == '+') ++num;
    const auto [end, ec] = std::from_chars(num, e, *x, std::chars_format::general);
    if (ec != std::errc() || end != e) return number_by_parser(text, len, x);
    // Overflow, underflow and the subnormal range are left to the parser,
    // so that they come out as it gives them.
    if (std::isinf(*x) || (*x == 0 && nonzero) || (*x != 0 && std::fabs(*x) < DBL_MIN))
        return number_by_parser(text, len, x);
    return true;
}
