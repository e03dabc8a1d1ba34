#include "fileio/hexdump.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first LF or CR in [p, end), or end: sixteen bytes at a compare where
// the processor has the vector instructions.
const unsigned char* find_line_end(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (m) return p + __builtin_ctz(static_cast<unsigned>(m));
        p += 16;
    }
#endif
    while (p < end && *p != '\n' && *p != '\r') ++p;
    return p;
}

void record(hex_analysis* a, int64_t len)
{
    if (a->lines < 5) a->first[a->lines] = len;
    if (a->lmin < 0 || len < a->lmin) a->lmin = len;
    if (len > a->lmax) a->lmax = len;
    ++a->lines;
}

}  // namespace

void hex_analysis_feed(hex_analysis* a, const unsigned char* bytes, int64_t n)
{
    // The counts in one tight pass; the line ends in a second that jumps
    // from one CR or LF to the next.
    int64_t* counts = a->counts;
    for (int64_t i = 0; i < n; ++i) ++counts[bytes[i]];
    const unsigned char* p = bytes;
    const unsigned char* end = bytes + n;
    while (p < end) {
        if (a->pending_cr) {
            // A line ends at LF, or at a CR that no LF follows; a CR that
            // ends a line counts to its length.
            a->pending_cr = false;
            record(a, a->cur_len);
            a->cur_len = 0;
            if (*p == '\n') {
                ++a->pairs;
                ++p;
                continue;
            }
        }
        const unsigned char* q = find_line_end(p, end);
        a->cur_len += q - p;
        if (q == end) break;
        if (*q == '\n') {
            record(a, a->cur_len);
            a->cur_len = 0;
        } else {
            ++a->cur_len;
            a->pending_cr = true;
        }
        p = q + 1;
    }
    if (n > 0) a->last = bytes[n - 1];
    a->total += n;
}

void hex_analysis_finish(hex_analysis* a)
{
    if (a->pending_cr) {
        record(a, a->cur_len);
        a->pending_cr = false;
        a->cur_len = 0;
    } else if (a->total > 0 && a->last != '\n') {
        record(a, a->cur_len);
        a->cur_len = 0;
    }
    a->ends_eol = a->total > 0 && (a->last == '\n' || a->last == '\r');
}

int64_t hex_line_count(const hex_analysis* a)
{
    return a->counts[int{'\r'}] + a->counts[int{'\n'}] - a->pairs + (a->total > 0 && !a->ends_eol ? 1 : 0);
}

const char* hex_format(const hex_analysis* a)
{
    if (a->total == 0) return "BINARY";
    for (int c = 0; c < 256; ++c) {
        if (!a->counts[c]) continue;
        const bool ctl = c < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f';
        if (ctl || c == 127 || (c >= 128 && c <= 159) || c == 255) return "BINARY";
    }
    for (int c = 160; c <= 254; ++c)
        if (a->counts[c]) return "EXTENDED ASCII";
    return "ASCII";
}

std::string hex_byte_label(int c, bool extended)
{
    switch (c) {
    case 0: return "\\0";
    case 9: return "\\t";
    case 10: return "\\n";
    case 13: return "\\r";
    case 27: return "Esc";
    case 32: return "blank";
    case 127: return "DEL";
    default: break;
    }
    if (c >= 1 && c <= 26) return std::string("^") + static_cast<char>(c + 64);
    if (c >= 33 && c <= 126) return std::string(1, static_cast<char>(c));
    if (c >= 129 && c <= 154) return std::string("E^") + static_cast<char>(c - 64);
    if (c >= 161 && c <= 254 && extended) {
        // The Latin-1 character of the byte, in UTF-8.
        const char u[3] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0};
        return u;
    }
    return std::to_string(c);
}
