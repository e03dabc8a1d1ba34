// The saved MANOVA models read from the matrix language's vector form. An
// input edits a valid model of either form: byte 0 picks the form (bit 0)
// and the writer's byte order (bit 1); then a count n and n pairs (element
// index, signed byte) set elements of the real vector; then for each of
// the four strings a length byte (255: keep the model's string) and that
// many bytes. A model that is accepted must read back, and what it reads
// back as must be accepted again and read back the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "harness.h"
#include "stats/manova/manova_model.h"

namespace {

std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    fuzz_engine_start();
    fuzz_input input;
    const bool v10 = data[0] & 1;
    std::vector<double> R;
    std::vector<std::string> S;
    if (v10) {
        R = {1, 4, 16, MV_SYS, 2, 1, 2, 45, 2, 2, 1, 1, 1, 3, 3, 9, 1, 1, 1, 1, 0, 45, 400, 5, 10 / 3.};
        S = {bytes({3, 0}), bytes({0}),
             bytes({41, 0, 0, 0, 255, 255, 255, 255, 0, 0, 1, 3, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 128, 63, 4, 0, 2, 0,
                    0, 0, 0, 64, 5, 0, 3, 0, 0, 0, 64, 64, 0, 0, 0, 0}),
             bytes({1, 0, 2, 0})};
    } else {
        R = {2, 4, 19, MV_SYS, 2, 1, 2, 46, 2, 2, 1, 1, 1, 3, 3, 9, 1, 0, 1, 0, 0, 46, 400, 5, 10 / 3.};
        S = {bytes({3, 0}), bytes({2}),
             bytes({42, 0, 0, 0, 255, 255, 255, 255, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 128, 63, 3, 0, 2,
                    0, 0, 0, 0, 64, 4, 0, 3, 0, 0, 0, 64, 64, 0, 0, 0, 0}),
             bytes({1, 0, 2, 0})};
    }
    if (data[0] & 2) R[4] = 1;
    size_t at = 1;
    if (at < size) {
        const size_t n = data[at++];
        for (size_t i = 0; i < n && at + 1 < size; ++i, at += 2)
            R[data[at] % R.size()] = static_cast<int8_t>(data[at + 1]);
    }
    for (auto& s : S) {
        if (at >= size) break;
        const size_t len = data[at++];
        if (len == 255) continue;
        const size_t take = std::min(len, size - at);
        s.assign(reinterpret_cast<const char*>(data + at), take);
        at += take;
    }
    obj_free(obj_find_plain("fz1", RES_K_EST));
    obj_free(obj_find_plain("fz2", RES_K_EST));
    if (mv_model_put("fz1", R, S) != 0) return 0;
    std::vector<double> R2, R3;
    std::vector<std::string> S2, S3;
    if (mv_model_get(obj_find_plain("fz1", RES_K_EST), &R2, &S2) != 0) abort();
    if (mv_model_put("fz2", R2, S2) != 0) abort();
    if (mv_model_get(obj_find_plain("fz2", RES_K_EST), &R3, &S3) != 0) abort();
    if (S3 != S2 || R3.size() != R2.size()) abort();
    for (size_t i = 0; i < R2.size(); ++i)
        if (i != 3 && R3[i] != R2[i] && !(R3[i] != R3[i] && R2[i] != R2[i])) abort();
    obj_free(obj_find_plain("fz1", RES_K_EST));
    obj_free(obj_find_plain("fz2", RES_K_EST));
    return 0;
}
