// The bytes as a serset block inside a file: read at a position, and a
// block that reads is written again and must read back the same.
#include <cstdlib>
#include <cstring>
#include <string>

#include "graph/serset/serset_file.h"
#include "graph/serset/serset_store.h"
#include "harness.h"

namespace {

// The callbacks get the object's own address through s.h, so a mem_stream must be used where it
// was built; a copy's callbacks would still work on the first object.
struct mem_stream {
    std::string bytes;
    int64_t pos = 0;
    serset_stream s;
    mem_stream()
    {
        s.h = this;
        // Gives what is left when n asks for more, and 0 at or past the end: with 10 bytes and pos
        // 8, a request for 4 yields 2, the next 0.
        s.read = [](void* h, void* buf, int64_t n) -> int64_t {
            auto* m = static_cast<mem_stream*>(h);
            const int64_t k = std::min<int64_t>(n, static_cast<int64_t>(m->bytes.size()) - m->pos);
            if (k <= 0) return 0;
            memcpy(buf, m->bytes.data() + m->pos, static_cast<size_t>(k));
            m->pos += k;
            return k;
        };
        // Appends whatever pos is, which matches pos here because out starts empty and is written
        // front to back.
        s.write = [](void* h, const void* buf, int64_t n) -> int64_t {
            auto* m = static_cast<mem_stream*>(h);
            m->bytes.append(static_cast<const char*>(buf), static_cast<size_t>(n));
            m->pos += n;
            return n;
        };
        s.tell = [](void* h, int64_t* p) {
            *p = static_cast<mem_stream*>(h)->pos;
            return 0;
        };
        s.seek = [](void* h, int64_t p) {
            static_cast<mem_stream*>(h)->pos = p;
            return 0;
        };
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    // The check after a failed read counts on no serset being current beforehand.
    serset_drop_all();
    mem_stream in;
    // The first byte places the block after that many bytes of other content.
    const size_t skip = size ? data[0] % 8 : 0;
    in.bytes.assign(reinterpret_cast<const char*>(data), size);
    // Capped at the end: 3 bytes starting with 7 put pos at 3, so the read finds nothing.
    in.pos = static_cast<int64_t>(skip < size ? skip : size);
    const int32_t rc = serset_file_read(in.s);
    if (rc) {
        if (serset_current_id() >= 0) abort();  // nothing half-read stays current
        serset_drop_all();
        return 0;
    }
    // Copied by value, since the second read replaces the current serset.
    const serset_hdr h1 = serset_header();
    if (h1.k < 1 || h1.k > SERSET_MAXVAR || h1.N < 0 || serset_row_width() > SERSET_MAXROW) abort();
    mem_stream out;
    if (serset_file_write(out.s) != 0) abort();
    // Writing left pos at the end, where a read would get 0 bytes.
    out.pos = 0;
    if (serset_file_read(out.s) != 0) abort();
    const serset_hdr& h2 = serset_header();
    if (h2.k != h1.k || h2.N != h1.N || memcmp(h2.type, h1.type, sizeof h1.type) != 0) abort();
    for (int32_t r = 0; r < h2.N && r < 64; ++r) {
        const uint8_t* row = serset_row(r);
        if (!row) abort();
    }
    serset_drop_all();
    return 0;
}
