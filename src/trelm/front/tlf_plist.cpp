/*
 * Walks packed record lists by byte offset, and adds a few helpers for model terms, the dataset,
 * smoothing weights and language names. The list routines share one walk: each length word leads
 * to the next record until a zero word ends the list. Words are read by memcpy because a record
 * may start at an odd address.
 */
#include "trelm/front/tlf_plist.h"

#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/label_lang.h"
#include "trelm/front/tlf_anova.h"
#include "trelm/vm/tlv_view.h"

namespace {
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
}  // namespace

int16_t util_read_i16(const void* p)
{
    int16_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

int32_t util_read_i32(const void* p)
{
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void util_write_i32(void* p, int32_t value) { memcpy(p, &value, sizeof value); }

// memmove lets the two ranges overlap, and with n at 0 the pointers are not touched.
void util_memcpy(void* dst, const void* src, size_t n)
{
    if (n) memmove(dst, src, n);
}

int64_t util_plist_next(const void* list, int64_t offset)
{
    const int64_t at = offset < 0 ? 0 : offset + util_read_i32(bytes(list) + offset);
    return util_read_i32(bytes(list) + at) == 0 ? -1 : at;
}

// Records of 12 and 20 bytes put the zero word at offset 32, so the size is 36.
int64_t util_plist_size(const void* list)
{
    int64_t at = 0;
    for (int32_t len; (len = util_read_i32(bytes(list) + at)) != 0;) at += len;
    return at + 4;
}

int64_t util_plist_find(const void* list, int16_t key)
{
    for (int64_t at = util_plist_next(list, -1); at >= 0; at = util_plist_next(list, at))
        if (util_read_i16(bytes(list) + at + 8) == key) return at;
    return -1;
}

// A zero length word at the front makes the term list empty while its buffer stays allocated.
void anova_terms_reset(anova_model* m)
{
    for (int16_t& c : m->counts) c = 0;
    m->value = 0.0;
    if (m->terms) util_write_i32(m->terms, 0);
}

int32_t ds_esample_last()
{
    const int32_t K = static_cast<int32_t>(ds_K);
    for (int32_t v = K; v >= 1; --v) {
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0) continue;
        if (v != K) {
            ds_move_var(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(K), nullptr, 0);
            // The views are told the old position v, once the dataset itself has been rearranged.
            tl_views_var_moved(v);
        }
        return K - 1;
    }
    return K;
}

double stat_tricube(double u)
{
    if (u >= MV_SYS) return MV_SYS;
    const double a = std::fabs(u);
    // Written as a negated test so that a NaN also gets weight 0.
    if (!(a < 1)) return 0.0;
    const double t = 1 - a * a * a;
    return 0.864197530864197 * t * t * t;
}

int32_t dm_lang_name_check(const char* name, int report)
{
    if (name && dm_lang_name_ok(name)) return 0;
    if (report) return err_name(1, name ? name : "");
    return 198;
}
