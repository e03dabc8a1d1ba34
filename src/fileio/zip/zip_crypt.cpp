/*
 * Runs the traditional zip cipher and builds the encrypted entry streams on it. Three 32-bit keys
 * start from the password and advance with each plain byte, so bytes must pass through in file
 * order, the 12-byte header first. On writing, plain data is counted and summed, deflated or
 * copied, encoded in place and handed to the caller's sink. A writer is started, fed, finished and
 * freed in that order, since finishing brings out what deflate still holds. For reading, only the
 * inflate state is set up here.
 */
#include "fileio/zip/zip_crypt.h"

#include <sys/random.h>

#include <array>
#include <chrono>
#include <cstring>

namespace {

// Built at compile time. For n = 128 seven shifts leave 1, and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> crc_table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

// Unlike zlib's crc32, this does not invert the value before and after, so the two cannot be
// exchanged.
inline uint32_t crc_byte(uint32_t crc, unsigned char b) { return crc_table[(crc ^ b) & 0xFF] ^ (crc >> 8); }

// c must be the plain byte, or the two sides drift apart. Each key uses the new value of the one
// before, so the order is fixed.
inline void update(zcrypt_keys* z, unsigned char c)
{
    z->k[0] = crc_byte(z->k[0], c);
    z->k[1] = (z->k[1] + (z->k[0] & 0xFF)) * 134775813u + 1;
    z->k[2] = crc_byte(z->k[2], static_cast<unsigned char>(z->k[1] >> 24));
}

inline unsigned char stream_byte(const zcrypt_keys* z)
{
    // t stays within 16 bits, so the product fits in 32. With 0x7890 in the low half, t is 0x7892
    // and the result is 0xAB.
    const uint32_t t = (z->k[2] & 0xFFFF) | 2;
    return static_cast<unsigned char>((t * (t ^ 1)) >> 8);
}

}  // namespace

void zcrypt_init(zcrypt_keys* keys, const char* password)
{
    keys->k[0] = 0x12345678u;
    keys->k[1] = 0x23456789u;
    keys->k[2] = 0x34567890u;
    for (const char* p = password; *p; ++p) update(keys, static_cast<unsigned char>(*p));
}

void zcrypt_encode(zcrypt_keys* keys, unsigned char* buf, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char t = stream_byte(keys);
        // The keys take the plain byte, so this comes before buf[i] is overwritten; decoding has
        // to do the reverse.
        update(keys, buf[i]);
        buf[i] ^= t;
    }
}

void zcrypt_decode(zcrypt_keys* keys, unsigned char* buf, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        buf[i] ^= stream_byte(keys);
        update(keys, buf[i]);
    }
}

void zcrypt_make_header(zcrypt_keys* keys, unsigned char check, unsigned char header[ZCRYPT_HEADER])
{
    // The first bytes only need to differ between entries; when the system
    // has no random bytes to give, the clock's do.
    if (getrandom(header, ZCRYPT_HEADER - 1, GRND_NONBLOCK) != ZCRYPT_HEADER - 1) {
        uint64_t t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (int i = 0; i < ZCRYPT_HEADER - 1; ++i) {
            t = t * 6364136223846793005ull + 1442695040888963407ull;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            header[i] = static_cast<unsigned char>(t >> 56);
        }
    }
    header[ZCRYPT_HEADER - 1] = check;
    zcrypt_encode(keys, header, ZCRYPT_HEADER);
}

// The keys must be fresh from zcrypt_init, and again before another password is tried. About one
// wrong password in 256 also matches, which only the entry's CRC can then show.
bool zcrypt_check_header(zcrypt_keys* keys, unsigned char header[ZCRYPT_HEADER], unsigned char check)
{
    zcrypt_decode(keys, header, ZCRYPT_HEADER);
    return header[ZCRYPT_HEADER - 1] == check;
}

namespace {
constexpr size_t CHUNK = 16384;

// Encodes what deflate (or the stored copy) produced and hands it on.
int emit(zcrypt_writer* w, unsigned char* data, size_t n, zcrypt_sink sink, void* arg)
{
    if (n == 0) return 0;
    zcrypt_encode(&w->keys, data, n);
    return sink(arg, data, n);
}

int pump(zcrypt_writer* w, int flush, zcrypt_sink sink, void* arg)
{
    unsigned char out[CHUNK];
    for (;;) {
        w->zs.next_out = out;
        w->zs.avail_out = sizeof out;
        const int z = deflate(&w->zs, flush);
        if (z == Z_STREAM_ERROR) return -1;
        if (int rc = emit(w, out, sizeof out - w->zs.avail_out, sink, arg)) return rc;
        // Without Z_FINISH, room left in out means deflate has used up its input. If the last
        // round filled out exactly, the next may return Z_BUF_ERROR with nothing written, which
        // ends the loop normally.
        if (flush == Z_FINISH ? z == Z_STREAM_END : w->zs.avail_out != 0) return 0;
    }
}
}  // namespace

int zcrypt_writer_start(zcrypt_writer* w, const char* password, unsigned char check, int level, zcrypt_sink sink,
                        void* arg)
{
    *w = zcrypt_writer{};
    zcrypt_init(&w->keys, password);
    if (level > 0) {
        // Negative window bits give raw deflate, without zlib's header and checksum, as zip
        // entries need.
        if (deflateInit2(&w->zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return -1;
        w->deflating = true;
    }
    unsigned char header[ZCRYPT_HEADER];
    zcrypt_make_header(&w->keys, check, header);
    return sink(arg, header, ZCRYPT_HEADER);
}

int zcrypt_writer_put(zcrypt_writer* w, const unsigned char* data, size_t n, zcrypt_sink sink, void* arg)
{
    w->crc = static_cast<uint32_t>(crc32(w->crc, data, static_cast<uInt>(n)));
    w->size += n;
    if (!w->deflating) {
        // The cipher works in place and data belongs to the caller, so stored data goes through a
        // copy: 40000 bytes leave as 16384, 16384 and 7232.
        unsigned char copy[CHUNK];
        for (size_t at = 0; at < n;) {
            const size_t k = n - at < CHUNK ? n - at : CHUNK;
            memcpy(copy, data + at, k);
            if (int rc = emit(w, copy, k, sink, arg)) return rc;
            at += k;
        }
        return 0;
    }
    w->zs.next_in = const_cast<Bytef*>(data);
    w->zs.avail_in = static_cast<uInt>(n);
    return pump(w, Z_NO_FLUSH, sink, arg);
}

int zcrypt_writer_finish(zcrypt_writer* w, zcrypt_sink sink, void* arg)
{
    if (!w->deflating) return 0;
    w->zs.next_in = nullptr;
    w->zs.avail_in = 0;
    return pump(w, Z_FINISH, sink, arg);
}

void zcrypt_writer_free(zcrypt_writer* w)
{
    if (w->deflating) deflateEnd(&w->zs);
    w->deflating = false;
}

// The reset clears the keys too, so they must be set after this call.
int zcrypt_reader_start(zcrypt_reader* r, int method)
{
    *r = zcrypt_reader{};
    if (method == 0) return 0;
    if (method != Z_DEFLATED) return -1;
    if (inflateInit2(&r->zs, -MAX_WBITS) != Z_OK) return -1;
    r->inflating = true;
    return 0;
}

void zcrypt_reader_free(zcrypt_reader* r)
{
    if (r->inflating) inflateEnd(&r->zs);
    r->inflating = false;
}
