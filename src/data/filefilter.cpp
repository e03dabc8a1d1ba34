/*
 * Resolves backslash codes in a text into bytes, and copies a descriptor to an output file while
 * replacing one byte sequence or mapping each byte through a table. The resolver and the two copy
 * loops are independent of each other. Both loops read blocks of up to 1 MiB until the input ends
 * and return a filefilter_counts; a failed read ends them early with one of its flags set, when
 * part of the output may already be written. The replacing loop gathers its output in an
 * ff_out_block, which writes the rest when it goes out of scope.
 */
#include "data/filefilter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/binfile.h"
#include "core/events.h"
#include "core/io_full.h"
#include "core/output.h"

// ---- Backslash codes ---------------------------------------------------------------

namespace {

// The message of a bad code: a blank line, then its one or two lines.
int32_t ff_bad_code(const std::string& first, const std::string& second = "")
{
    out_level = OUT_ERROR;
    out_newline();
    out_text((first + "\n").c_str());
    if (!second.empty()) out_text((second + "\n").c_str());
    return 198;
}

bool ff_is_digit(char c) { return c >= '0' && c <= '9'; }
bool ff_is_hex_upper(char c) { return ff_is_digit(c) || (c >= 'A' && c <= 'F'); }
bool ff_is_hex_lower(char c) { return c >= 'a' && c <= 'f'; }
// Valid only for 0-9 and A-F: 'A' gives 10 and 'F' 15. A lowercase letter would give more than 15,
// so filefilter_unescape refuses those first.
int ff_hex_value(char c) { return ff_is_digit(c) ? c - '0' : c - 'A' + 10; }

}  // namespace

// out must not be the same string as text, since it is cleared before text is read. After a 198 it
// holds what was resolved before the bad code.
int32_t filefilter_unescape(const std::string& text, std::string* out)
{
    out->clear();
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        // For a backslash at the very end p[0] is the terminating NUL. Each test below stops at
        // the first byte that does not fit, so nothing past the terminator is read, and the lone
        // backslash ends in the default case as an error.
        const char* p = text.c_str() + i + 1;
        if (ff_is_digit(p[0]) && ff_is_digit(p[1]) && ff_is_digit(p[2]) && p[3] == 'd') {
            const int v = (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
            if (v > 255) {
                return ff_bad_code("Ascii code " + std::string(p, 3) + " is out of range [0...255]");
            }
            out->push_back(static_cast<char>(v));
            // Four here and one from the loop's ++i step over the whole code: \065d is five bytes
            // long and gives the byte 65.
            i += 4;
            continue;
        }
        // Tried before the letter codes, because a hex code may start with A-F: \FFh would
        // otherwise be refused as an unknown capital-letter code. Lowercase digits are matched
        // too, only to give them their own message.
        if ((ff_is_hex_upper(p[0]) || ff_is_hex_lower(p[0])) && (ff_is_hex_upper(p[1]) || ff_is_hex_lower(p[1])) && p[2] == 'h') {
            if (ff_is_hex_lower(p[0]) || ff_is_hex_lower(p[1])) {
                return ff_bad_code("Unresolved backslash sequence.", "No lowercase letters are allowed in hexidecimal codes.");
            }
            out->push_back(static_cast<char>(ff_hex_value(p[0]) * 16 + ff_hex_value(p[1])));
            i += 3;
            continue;
        }
        if (p[0] >= 'A' && p[0] <= 'Z') {
            if (p[0] == 'B' && p[1] == 'S') out->push_back('\\'), i += 2;
            else if (p[0] == 'L' && p[1] == 'Q') out->push_back('`'), i += 2;
            else if (p[0] == 'R' && p[1] == 'Q') out->push_back('\''), i += 2;
            else if (p[0] == 'Q') out->push_back('"'), i += 1;
            else if (p[0] == 'U') out->push_back('\n'), i += 1;
            else if (p[0] == 'M') out->push_back('\r'), i += 1;
            else if (p[0] == 'W') out->append("\r\n"), i += 1;
            else {
                return ff_bad_code("Unresolved backslash sequence.", "Use '\\BS' to represent a backslash character.");
            }
            continue;
        }
        switch (p[0]) {
        case 'n': out->push_back('\n'); break;
        case 't': out->push_back('\t'); break;
        case 'r': out->push_back('\r'); break;
        case '$': out->push_back('$'); break;
        default: {
            return ff_bad_code("Unresolved backslash escape sequence.", "Use '\\BS' to represent a backslash character.");
        }
        }
        i += 1;
    }
    // A sequence ends at its first NUL byte.
    const size_t nul = out->find('\0');
    // The cut comes after the loop, so codes behind a NUL are still checked: a\000db gives a, but
    // a\000d\z gives 198.
    if (nul != std::string::npos) out->resize(nul);
    return 0;
}

// ---- Tables ------------------------------------------------------------------------

const uint8_t filefilter_a2e[256] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x6A, 0xD0, 0xA1, 0x07,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x15, 0x06, 0x17, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x09, 0x0A, 0x1B,
    0x30, 0x31, 0x1A, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3A, 0x3B, 0x04, 0x14, 0x3E, 0xE1,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,
    0x58, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x80, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xA0, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
    0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xDA, 0xDB,
    0xDC, 0xDD, 0xDE, 0xDF, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

const uint8_t* filefilter_e2a()
{
    // Built once, on the first call, by storing each index at the place its table value names.
    // This needs every value to occur exactly once in filefilter_a2e; a repeated one would leave
    // another slot at 0.
    static const struct inverse {
        uint8_t t[256];
        inverse()
        {
            for (int i = 0; i < 256; ++i) t[filefilter_a2e[i]] = static_cast<uint8_t>(i);
        }
    } inv;
    return inv.t;
}

// ---- Copying -----------------------------------------------------------------------

namespace {

// Large reads keep the copy near the disk's speed; a match that spans two
// reads is kept whole by carrying the unscanned tail into the next one.
constexpr size_t ff_READ_BLOCK = 1 << 20;

// Reads up to n bytes; the count, 0 at the end, -1 on an error or a Break
// (errno EINTR): a FIFO's wait and an endless stream end on a Break.
ssize_t ff_read_some(int fd, char* dst, size_t n)
{
    return static_cast<ssize_t>(io_read_some(fd, dst, static_cast<int64_t>(n)));
}

// Must be asked right after the failed read, before another call can change errno. EINTR alone is
// not enough, as other signals can interrupt a read too.
bool ff_broken() { return errno == EINTR && break_flag; }

}  // namespace

namespace {

// Output gathered in a large block, so that the many short pieces between
// matches cost a memcpy each and the file layer sees few writes.
class ff_out_block {
public:
    explicit ff_out_block(io_bfile* f) : f_(f) { buf_.reserve(CAP); }
    ~ff_out_block() { flush(); }
    void put(const char* p, size_t n)
    {
        // Flushing first keeps the bytes in order when a large piece bypasses the buffer, and
        // keeps buf_ within its reserved CAP so that it never reallocates.
        if (buf_.size() + n > CAP) flush();
        if (n >= CAP) {
            io_bf_write(f_, p, static_cast<int64_t>(n));
            return;
        }
        buf_.insert(buf_.end(), p, p + n);
    }
    void flush()
    {
        if (!buf_.empty()) io_bf_write(f_, buf_.data(), static_cast<int64_t>(buf_.size()));
        buf_.clear();
    }

private:
    static constexpr size_t CAP = 1 << 20;
    io_bfile* f_;
    std::vector<char> buf_;
};

}  // namespace

filefilter_counts filefilter_replace(int in, io_bfile* out, const std::string& from, const std::string& to)
{
    filefilter_counts c;
    const size_t m = from.size();
    std::vector<char> buf(ff_READ_BLOCK + (m ? m : 1));
    ff_out_block o(out);
    size_t have = 0;  // bytes carried from the last read, not yet scanned
    for (;;) {
        const ssize_t r = ff_read_some(in, buf.data() + have, ff_READ_BLOCK);
        if (r < 0) {
            (ff_broken() ? c.broken : c.read_failed) = true;
            return c;
        }
        const bool at_end = r == 0;
        have += static_cast<size_t>(r);
        if (m == 0) {
            o.put(buf.data(), have);
            have = 0;
            if (at_end) break;
            continue;
        }
        const char* data = buf.data();
        size_t pos = 0;   // first byte not yet written
        size_t scan = 0;  // where the search goes on
        if (have >= m) {
            // With 10 bytes and m = 3, stop is 8: the last start, 7, covers bytes 7 to 9. The
            // bound also keeps the memcmp inside the bytes read.
            const size_t stop = have - m + 1;  // a match must start before here
            while (scan < stop) {
                const void* hit = memchr(data + scan, from[0], stop - scan);
                if (!hit) break;
                const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - data);
                if (memcmp(data + at + 1, from.data() + 1, m - 1) != 0) {
                    // Advances by one byte only, as the next match may overlap the failed try: aab
                    // in aaab fails at 0 and is found at 1.
                    scan = at + 1;
                    continue;
                }
                o.put(data + pos, at - pos);
                o.put(to.data(), to.size());
                ++c.occurrences;
                // Both move past the match, so one byte cannot belong to two matches: aa occurs
                // once in aaa.
                pos = scan = at + m;
            }
        }
        // Everything but a tail that could begin a match is final.
        size_t keep = have - pos;
        // At the end nothing more can complete a match, so the tail is written too. Otherwise,
        // with from abc and a block ending in xab, x is written and ab carried to meet a c in the
        // next read. Bytes of a finished match lie before pos and are not carried.
        if (at_end) keep = 0;
        else if (keep > m - 1) keep = m - 1;
        o.put(data + pos, have - pos - keep);
        memmove(buf.data(), data + have - keep, keep);
        have = keep;
        if (at_end) break;
    }
    return c;
}

// Each block is converted in place and written at once. The table is indexed by the byte's value,
// so it needs 256 entries; a byte that maps to itself is not counted.
filefilter_counts filefilter_convert(int in, io_bfile* out, const uint8_t* table)
{
    filefilter_counts c;
    std::vector<uint8_t> buf(ff_READ_BLOCK);
    for (;;) {
        const ssize_t r = ff_read_some(in, reinterpret_cast<char*>(buf.data()), buf.size());
        if (r < 0) {
            (ff_broken() ? c.broken : c.read_failed) = true;
            return c;
        }
        if (r == 0) break;
        int64_t changed = 0;
        for (ssize_t i = 0; i < r; ++i) {
            const uint8_t b = table[buf[static_cast<size_t>(i)]];
            changed += b != buf[static_cast<size_t>(i)];
            buf[static_cast<size_t>(i)] = b;
        }
        c.occurrences += changed;
        io_bf_write(out, buf.data(), r);
    }
    return c;
}
