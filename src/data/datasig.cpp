/*
 * Computes a signature of chosen variables and observations of the current dataset.
 * datasig_compute lays each observation out as one padded byte record, hashes it as 32-bit words
 * with datasig_hash and adds the hashes up, so the order of the observations does not change the
 * sums, while the order of the variables enters the bytes hashed. ds_sig_mix then scrambles the
 * two totals, and datasig_format prints them with the counts. Numeric cells enter as their stored
 * bytes, so the storage type matters as well as the value.
 */
#include "data/datasig.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"

// Entry v is v with its 16 bits rearranged. The targets are all different, so no two values share
// an entry; v = 3 sets bits 15 and 6 and gives 0x8040.
datasig_table::datasig_table()
{
    // bit of v -> bit of the entry
    static const int to[16] = {15, 6, 9, 12, 14, 10, 7, 4, 13, 3, 1, 8, 2, 5, 11, 0};
    for (uint32_t v = 0; v < 65536; ++v) {
        uint32_t e = 0;
        for (int b = 0; b < 16; ++b)
            if (v & (1u << b)) e |= 1u << to[b];
        t[v] = static_cast<uint16_t>(e);
    }
}

// Overwrites w with the hashed words and returns their sum modulo 2^32. Pass 2 is meant to run on
// the words pass 1 left behind.
uint32_t datasig_hash(int pass, uint32_t* w, size_t n, const datasig_table& table)
{
    if (n == 0) return 0;
    const int s = pass == 1 ? 11 : 6;
    const uint32_t last = w[n - 1];
    // The words form a ring: the first takes its top bits from the last, read here before the loop
    // overwrites it.
    uint32_t prev = last;
    uint32_t sum = 0;
    for (size_t j = 0; j < n; ++j) {
        const uint32_t cur = w[j];
        // The low s bits of the previous input word come in at the top. prev must hold the word as
        // it was before hashing, hence the copy in cur.
        uint32_t x = (cur >> s) | (prev << (32 - s));
        prev = cur;
        x = static_cast<uint32_t>(table.t[x & 0xFFFF]) | static_cast<uint32_t>(table.t[x >> 16]) << 16;
        w[j] = x;
        sum += x;
    }
    return sum;
}

namespace {

// Pads the bytes after start to a multiple of 8 with 0x0A.
void ds_sig_pad(std::vector<uint8_t>& buf, size_t start)
{
    const size_t used = buf.size() - start;
    // 13 bytes grow to 16; 0 or 8 bytes stay as they are.
    const size_t total = (used + 7) / 8 * 8;
    buf.resize(start + total, 0x0A);
}

// Two rounds of running byte sums modulo 256, the second from the top byte down, so that each
// input byte affects several output bytes. A sum of 1 makes a1 to a4 all 1 and returns 0x01020304.
uint32_t ds_sig_mix(uint32_t sum)
{
    const uint8_t a1 = sum & 0xFF;
    const uint8_t a2 = static_cast<uint8_t>(a1 + ((sum >> 8) & 0xFF));
    const uint8_t a3 = static_cast<uint8_t>(a2 + ((sum >> 16) & 0xFF));
    const uint8_t a4 = static_cast<uint8_t>(a3 + ((sum >> 24) & 0xFF));
    const uint8_t b3 = a4;
    const uint8_t b2 = static_cast<uint8_t>(a4 + a3);
    const uint8_t b1 = static_cast<uint8_t>(a4 + a3 + a2);
    const uint8_t b0 = static_cast<uint8_t>(a4 + a3 + a2 + a1);
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
           static_cast<uint32_t>(b3) << 24;
}

struct ds_sig_field {
    uint32_t v;
    int32_t offset;  // in the record
    int32_t width;
    bool str;
};

}  // namespace

// Returns 0, or 909 on failure. r->names is an input and is left alone. marker may be NULL;
// otherwise marker[0] belongs to observation first, and observations marked 0 are skipped.
int32_t datasig_compute(datasig_result* r, const std::vector<int32_t>& vars, int64_t first, int64_t last,
                        const uint8_t* marker, int full)
{
    std::unique_ptr<datasig_table> table(new (std::nothrow) datasig_table);
    if (!table) return 909;
    r->sum1 = r->sum2 = r->namesum = 0;
    r->N = 0;
    r->K = static_cast<int32_t>(vars.size());
    const dsadf* ds = ds_current;

    if (vars.empty()) {
        // Without variables only the observations are counted; the sums stay 0.
        for (int64_t o = first; o <= last; ++o) r->N += !marker || marker[o - first];
    } else {
        std::vector<ds_sig_field> fields;
        std::vector<uint32_t> strls;
        size_t width = 0;
        for (int32_t v : vars) {
            const uint16_t t = ds_typ[v - 1];
            if (t == ST_STRL) {
                // A strL has no fixed width, so its text is appended after the fixed-width cells
                // of the record.
                strls.push_back(static_cast<uint32_t>(v));
                continue;
            }
            const int32_t w = ds_type_width(t);
            fields.push_back({static_cast<uint32_t>(v), ds_var_offset(ds, static_cast<uint32_t>(v)), w, ds_is_str(t)});
            width += static_cast<size_t>(w);
        }
        const size_t rec_bytes = (width + 7) / 8 * 8;
        std::vector<uint8_t> buf;
        buf.reserve(rec_bytes + 64);
        uint64_t sum1 = 0, sum2 = 0;
        for (int64_t o = first; o <= last; ++o) {
            if (marker && !marker[o - first]) continue;
            // Cuts off the strL bytes of the previous observation. p is good only until the buffer
            // grows again below.
            buf.resize(rec_bytes);
            uint8_t* p = buf.data();
            const char* rec = ds_record_ptr(ds, static_cast<uint32_t>(o));
            for (const ds_sig_field& f : fields) {
                memcpy(p, rec + f.offset, static_cast<size_t>(f.width));
                if (f.str) {
                    // Bytes after a string's end are not part of its value.
                    void* nul = memchr(p, 0, static_cast<size_t>(f.width));
                    if (nul) memset(nul, 0, static_cast<size_t>(p + f.width - static_cast<uint8_t*>(nul)));
                }
                p += f.width;
            }
            memset(p, 0x0A, rec_bytes - width);
            for (uint32_t v : strls) {
                dsablobdf* blob;
                strl_gso* value;
                ds_get_strl(ds, v, static_cast<uint32_t>(o), &blob, &value);
                // A pointer value of 255 or less is never followed; such a cell is handed on as
                // NULL.
                const bool real = value && reinterpret_cast<uintptr_t>(value) > 255;
                if (real && value->type != 0 && value->type != 129 && value->type != 130) {
                    out_level = OUT_ERROR;
                    out_text("system failure: unknown GSO type.\n");
                    out_text("error follows saying insufficient memory,\n");
                    out_text("but error is really unknown GSO type.\n");
                    return 909;
                }
                int64_t len = 0;
                const char* text = strl_gso_text(real ? value : nullptr, &len);
                const size_t start = buf.size();
                // The lead byte keeps a value of type 129 apart from others with the same text.
                // With "abc" of type 130 the bytes are 2, a, b, c and four of 0x0A.
                buf.push_back(real && value->type == 129 ? 1 : 2);
                buf.insert(buf.end(), text, text + len);
                ds_sig_pad(buf, start);
            }
            // Taken only now, since appending strLs may have moved the buffer. The padding makes
            // its size a whole number of words.
            uint32_t* words = reinterpret_cast<uint32_t*>(buf.data());
            const size_t n = buf.size() / 4;
            const uint32_t h1 = datasig_hash(1, words, n, *table);
            uint32_t h2;
            if (full) {
                h2 = datasig_hash(2, words, n, *table);
            } else {
                // The quick form skips the second pass and adds two 16-bit pieces of h1:
                // 0x12345678 gives 0x3456 + 0x7812 = 0xAC68.
                h2 = ((h1 >> 8) & 0xFFFF) + ((h1 & 0xFF) * 256 + (h1 >> 24));
            }
            sum1 += h1;
            sum2 += h2;
            ++r->N;
        }
        // Dropping the high half leaves the sum modulo 2^32.
        r->sum1 = ds_sig_mix(static_cast<uint32_t>(sum1));
        r->sum2 = ds_sig_mix(static_cast<uint32_t>(sum2));
    }

    if (r->names && !vars.empty()) {
        std::vector<uint8_t> buf;
        for (int32_t v : vars) {
            const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            // Names go in without their NUL, in the order of vars.
            buf.insert(buf.end(), name, name + strlen(name));
        }
        ds_sig_pad(buf, 0);
        const uint32_t h = datasig_hash(1, reinterpret_cast<uint32_t*>(buf.data()), buf.size() / 4, *table);
        // Folds the hash by adding its halves, so namesum can need 17 bits.
        r->namesum = (h >> 16) + (h & 0xFFFF);
    }
    return 0;
}

// The name sum appears in parentheses after K only when names was asked for, as in 5:2(77):10:20
// against 5:2:10:20.
std::string datasig_format(const datasig_result& r)
{
    char text[96];
    if (r.names)
        snprintf(text, sizeof text, "%d:%d(%u):%u:%u", r.N, r.K, r.namesum, r.sum1, r.sum2);
    else
        snprintf(text, sizeof text, "%d:%d:%u:%u", r.N, r.K, r.sum1, r.sum2);
    return text;
}
