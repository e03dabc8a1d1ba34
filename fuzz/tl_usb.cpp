// The bytes as a serialised system block, read three ways:
//   mode 0  a pair (R, S) rebuilt as a block; a block that rebuilds must
//           serialise and rebuild again to the same bytes (an abort if not);
//   mode 1  a pair rebuilt as a classic matrix; one that rebuilds is stored
//           and every element read back through the matrix store's reader,
//           so that a dimension or triplet the checks let through shows up
//           as a read outside the block;
//   mode 2  stored block bytes of the subtype and length attribute given,
//           serialised as ov_sys_getusb() reads them, then rebuilt;
//   mode 3  a pair read as the model of an analysis of variance; a model
//           that is taken must serialise to a pair that is taken again.
// Input: the mode byte, then for modes 0, 1 and 3 a 16-bit count of reals,
// each a tag byte (below 240: the integer tag - 20; 240 missing; 241 a
// double in the next 8 bytes; 242 an int32 in the next 4), then the strings
// separated by 0xFF bytes (in mode 3 a 0xFE byte takes the next byte as
// it is, so that the term list's -1 and -2 fit). For mode 2: the subtype byte, the length
// attribute as an int32, the category byte, then the payload.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "harness.h"
#include "core/results.h"
#include "matrix/matrix.h"
#include "stats/anova/aov_yanova.h"
#include "trelm/builtins/data/tlb_estresults.h"

namespace {

// Where the elements read back go, so that the reads are not optimised away.
volatile double read_sink;

struct reader {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    bool take(void* dst, size_t k)
    {
        if (n - at < k) return false;
        memcpy(dst, p + at, k);
        at += k;
        return true;
    }
};

bool read_pair(reader* in, std::vector<double>* R, std::vector<std::string>* S, bool escapes = false)
{
    uint16_t count = 0;
    if (!in->take(&count, 2)) return false;
    for (uint16_t k = 0; k < count; ++k) {
        uint8_t tag = 0;
        if (!in->take(&tag, 1)) return false;
        if (tag < 240) {
            R->push_back(static_cast<double>(tag) - 20);
        } else if (tag == 240) {
            R->push_back(MV_SYS);
        } else if (tag == 241) {
            double x;
            if (!in->take(&x, 8)) return false;
            R->push_back(x);
        } else {
            int32_t v;
            if (!in->take(&v, 4)) return false;
            R->push_back(v);
        }
    }
    if (in->at == in->n) return true;
    std::string cur;
    for (size_t i = in->at; i < in->n; ++i) {
        if (escapes && in->p[i] == 0xFE && i + 1 < in->n) {
            cur.push_back(static_cast<char>(in->p[++i]));
        } else if (in->p[i] == 0xFF) {
            S->push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(in->p[i]));
        }
    }
    S->push_back(cur);
    return true;
}

void pair_as_block(const std::vector<double>& R, const std::vector<std::string>& S)
{
    tl_usb_block b;
    if (tl_usb_decode(R, S, &b) != 0) return;
    std::vector<double> R2;
    std::vector<std::string> S2;
    if (tl_usb_encode(b.payload.data(), static_cast<int64_t>(b.payload.size()), b.length, b.subtype, &R2, &S2))
        abort();
    tl_usb_block b2;
    if (tl_usb_decode(R2, S2, &b2) != 0) abort();
    if (b2.payload != b.payload || b2.length != b.length || b2.subtype != b.subtype) abort();
}

void pair_as_matrix(const std::vector<double>& R, const std::vector<std::string>& S)
{
    tl_usb_block b;
    if (tl_usb_decode_matrix(R, S, &b) != 0) return;
    void* obj = obj_new_copy_attr("fz", TL_USB_KIND, b.length, b.subtype, b.category, b.payload.data(),
                                  static_cast<int64_t>(b.payload.size()));
    if (!obj) return;
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = TL_USB_KIND;
    mat_handle h;
    mat_lookup("fz", &h);
    double sum = 0;
    int64_t reads = 0;
    for (int32_t i = 0; i < h.rows && reads < 200000; ++i)
        for (int32_t j = 0; j < h.cols && reads < 200000; ++j, ++reads) sum += mat_get(&h, i, j);
    mat_cur_kind = saved;
    std::vector<double> R2;
    if (tl_usb_encode_matrix(obj, obj_size(obj), obj_user_length(obj), obj_attr2(obj), &R2)) abort();
    obj_free(obj);
    read_sink = sum;
}

void pair_as_anova(const std::vector<double>& R, const std::vector<std::string>& S)
{
    obj_free(obj_find_plain("fz", RES_K_EST));
    if (anova_yanova_put("fz", R, S) != 0) return;
    void* p = obj_find_plain("fz", RES_K_EST);
    if (!p) abort();
    std::vector<double> R2;
    std::vector<std::string> S2;
    if (anova_yanova_get(p, &R2, &S2) != 0) abort();
    obj_free(p);
    if (anova_yanova_put("fz", R2, S2) != 0) abort();
    obj_free(obj_find_plain("fz", RES_K_EST));
}

void stored_block(reader* in)
{
    uint8_t subtype = 0, category = 0;
    int32_t length = 0;
    if (!in->take(&subtype, 1) || !in->take(&length, 4) || !in->take(&category, 1)) return;
    const uint8_t* payload = in->p + in->at;
    const auto size = static_cast<int64_t>(in->n - in->at);
    std::vector<double> R;
    std::vector<std::string> S;
    int32_t rc = subtype == 1 ? tl_usb_encode_matrix(payload, size, length, static_cast<int8_t>(category), &R)
                              : tl_usb_encode(payload, size, length, subtype, &R, &S);
    if (rc) return;
    tl_usb_block b;
    // Whatever a stored block serialises to must rebuild.
    rc = subtype == 1 ? tl_usb_decode_matrix(R, S, &b) : tl_usb_decode(R, S, &b);
    if (rc == 610) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    reader in{data, size};
    uint8_t mode = 0;
    if (!in.take(&mode, 1)) return 0;
    mode %= 4;
    if (mode == 2) {
        stored_block(&in);
        return 0;
    }
    std::vector<double> R;
    std::vector<std::string> S;
    if (!read_pair(&in, &R, &S, mode == 3)) return 0;
    if (mode == 0) pair_as_block(R, S);
    else if (mode == 1) pair_as_matrix(R, S);
    else pair_as_anova(R, S);
    return 0;
}
