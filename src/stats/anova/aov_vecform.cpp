#include "stats/anova/aov_vecform.h"

#include <algorithm>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"

namespace {

template <class T>
T ld(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void swap_bytes(uint8_t* p, int n) { std::reverse(p, p + n); }

}  // namespace

int32_t aov_vecform_get(const void* payload, const aov_vecform& f, std::vector<double>* R, std::vector<std::string>* S)
{
    const int32_t len = obj_user_length(payload);
    if (len < 0) return 459;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int32_t n = ld<int32_t>(p), t = ld<int32_t>(p + 4);
    *R = {f.version, double(len), double(obj_attr1(payload)), MV_SYS, 2, double(n), double(t), f.mean,
          double(f.depvar), double(f.nvars), double(ld<int32_t>(p + 8 + f.varcap_at)), double(f.nterms),
          double(f.ncols), double(f.constant), double(f.flag14), double(f.sstype), double(f.flag16), 0,
          double(ld<int32_t>(p + 8 + f.termcap_at)), double(f.colcap)};
    S->assign(4, std::string());
    (*S)[0] = f.depname;
    (*S)[1].assign(static_cast<const char*>(f.vars), 2 * static_cast<size_t>(std::max(n, 0)));
    (*S)[2].assign(static_cast<const char*>(f.kinds), static_cast<size_t>(std::max(n, 0)));
    (*S)[3].assign(static_cast<const char*>(f.terms), static_cast<size_t>(std::max(t, 0)));
    if (len != f.ncols + f.constant) return 459;
    return break_flag ? 1 : 0;
}

int32_t aov_terms_read(std::vector<uint8_t>* terms, bool big, const aov_terms_check& check, int64_t* end)
{
    const auto size = static_cast<int64_t>(terms->size());
    int64_t at = 0;
    for (int32_t i = 0; i < check.nterms; ++i) {
        if (at + 14 > size) return 459;
        uint8_t* q = terms->data() + at;
        if (big) {
            swap_bytes(q, 4);
            swap_bytes(q + 4, 4);
            swap_bytes(q + 8, 2);
            swap_bytes(q + 11, 2);
        }
        aov_term_in t;
        t.rec = q;
        t.index = i;
        t.len = ld<int32_t>(q);
        t.link = ld<int32_t>(q + 4);
        t.ordinal = ld<int16_t>(q + 8);
        t.members = q[10];
        t.cells = ld<int16_t>(q + 11);
        const int32_t k = t.members;
        if (t.len <= 0 || k < 1 || t.cells < 0) return 459;
        const int64_t head = 14 + static_cast<int64_t>(check.member_bytes) * k;
        if (static_cast<int64_t>(t.len) != head + static_cast<int64_t>(t.cells) * (2 + 6 * k)) return 459;
        if (at + t.len + 4 > size) return 459;
        if (big)
            for (int32_t j = 0; j < k; ++j) swap_bytes(q + 14 + 2 * j, 2);
        if (!check.term(t, check.ctx)) return 459;
        for (int32_t c = 0; c < t.cells; ++c) {
            uint8_t* cell = q + head + static_cast<int64_t>(c) * (2 + 6 * k);
            if (big) {
                swap_bytes(cell, 2);
                for (int32_t j = 0; j < k; ++j) {
                    swap_bytes(cell + 2 + 6 * j, 2);
                    swap_bytes(cell + 4 + 6 * j, 4);
                }
            }
            if (!check.cell(t, cell, check.ctx)) return 459;
        }
        at += t.len;
    }
    if (at + 4 > size) return 459;
    if (big) swap_bytes(terms->data() + at, 4);
    if (ld<int32_t>(terms->data() + at) != 0) return 459;
    *end = at;
    return 0;
}

std::vector<uint8_t> aov_image(const void* rec, std::span<const aov_field> fields, int32_t head, int32_t n,
                               const void* vars, const void* kinds, const void* terms, int32_t t)
{
    const auto nv = static_cast<size_t>(std::max(n, 0));
    std::vector<uint8_t> image(static_cast<size_t>(head) + 3 * nv + static_cast<size_t>(std::max(t, 0)), 0);
    std::memcpy(image.data(), &n, 4);
    std::memcpy(image.data() + 4, &t, 4);
    const auto* r = static_cast<const uint8_t*>(rec);
    for (const aov_field& f : fields) std::memcpy(image.data() + 8 + f.at, r + f.member, static_cast<size_t>(f.size));
    if (nv) {
        std::memcpy(image.data() + head, vars, 2 * nv);
        std::memcpy(image.data() + head + 2 * nv, kinds, nv);
    }
    if (t > 0) std::memcpy(image.data() + head + 3 * nv, terms, static_cast<size_t>(t));
    return image;
}

void aov_header_take(void* rec, std::span<const aov_field> fields, const uint8_t* image)
{
    auto* r = static_cast<uint8_t*>(rec);
    for (const aov_field& f : fields)
        if (f.read_back) std::memcpy(r + f.member, image + 8 + f.at, static_cast<size_t>(f.size));
}

int32_t aov_image_save(const char* name, const std::vector<uint8_t>& image, int32_t ncoef, int16_t attr)
{
    if (!obj_new_copy_attr(name, RES_K_EST, ncoef, attr, -1, image.data(), static_cast<int64_t>(image.size())))
        return 950;
    return break_flag ? 1 : 0;
}
