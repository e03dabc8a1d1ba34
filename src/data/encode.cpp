/*
 * Converts a string variable to labelled numeric codes and back. Encoding gathers the observations
 * with text, sorts their numbers so that equal texts are neighbours, and looks up or adds one code
 * per distinct text; decoding is a single pass that writes each value's label. In both directions
 * the new variable must already exist, and a failure leaves it in place for the caller to deal
 * with.
 */
#include "data/encode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sort.h"
#include "data/strl.h"
#include "data/vlabels.h"

namespace {

constexpr int64_t ENC_TEXT_MAX = 32000;  // bytes of a text that encode compares
constexpr int64_t ENC_EMPTY_PEEK = 2045; // bytes that decide whether a text is empty


// The text of a string cell, at most max bytes (a text strL ends at its
// first NUL, a binary one at its length).
void enc_text(uint32_t v, uint32_t o, int64_t max, std::string* dst)
{
    const uint16_t type = ds_typ[v - 1];
    if (ds_is_str(type)) {
        char buf[ST_STR_MAX + 1];
        ds_get_str(ds_current, v, o, buf);
        dst->assign(buf, std::min<size_t>(strlen(buf), static_cast<size_t>(max)));
        return;
    }
    dsablobdf* blob;
    strl_gso* value;
    ds_get_strl(ds_current, v, o, &blob, &value);
    int64_t n = 0;
    const char* p = strl_gso_text(value, &n);
    if (!p) n = 0;
    n = std::min(n, max);
    // The search is bounded by n because the cut at max may have removed the NUL. A text strL "ab"
    // stored with its NUL goes from 3 bytes to 2; a binary one keeps all 3.
    if (n > 0 && value->type != STRL_BINARY) n = static_cast<int64_t>(strnlen(p, static_cast<size_t>(n)));
    dst->assign(p ? p : "", static_cast<size_t>(n));
}

// The set's largest ordinary code plus one (1 for a set without one), and
// the position where an entry for it goes.
double enc_next_value(const vl_set* set, int32_t* pos)
{
    // Relies on codes in ascending order with the missing codes last. For 1, 2, 7, .a the walk
    // stops at i = 3: the new code is 8 and goes in at position 3, before .a.
    int32_t i = set->n;
    while (i > 0 && vl_val(set)[i - 1] >= VL_CODE_DOT) --i;
    *pos = i;
    return i > 0 ? static_cast<double>(vl_val(set)[i - 1]) + 1 : 1;
}

}  // namespace

int32_t dm_encode(uint32_t strvar, uint32_t newvar, const char* setname, bool extend, int64_t first, int64_t last,
                  dm_obs_test keep, void* arg)
{
    // Clears every observation, not just first to last, so those left out by the range, by keep or
    // for empty text stay missing.
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, newvar, o, MV_SYS);

    std::vector<uint32_t> obs;
    std::string text;
    for (int64_t o = first; o <= last; ++o) {
        // The label set has not been touched yet, so a plain return is enough; after it exists,
        // exits go through fail.
        if (dm_poll_break(1)) return break_flag;
        if (keep && !keep(arg, o)) continue;
        enc_text(strvar, static_cast<uint32_t>(o), ENC_EMPTY_PEEK, &text);
        if (!text.empty()) obs.push_back(static_cast<uint32_t>(o));
    }

    vl_set* set = vl_find(setname);
    const bool created = set == nullptr;
    // A set made here goes again unless the command succeeds.
    auto fail = [&](int32_t rc) {
        if (created) {
            if (vl_set* s = vl_find(setname)) obj_free(s);
        }
        return rc;
    };
    // Created even when there is nothing to code, so the name attached at the end refers to an
    // existing set.
    if (created) {
        set = vl_create(setname, 0, 0);
        if (!set) return err_rc(vl_last_rc());
    }
    if (obs.empty()) {
        // Nothing to code: the new variable is all missing.
    } else {
        const int32_t key = static_cast<int32_t>(strvar);
        // Sorting decides the numbering: for b, a, b and a fresh set, a gets 1 and b gets 2, and
        // each text needs only one lookup.
        if (int32_t rc = dm_sort_obs(&key, 1, obs.data(), static_cast<int64_t>(obs.size()), 0, false, nullptr))
            return fail(rc == 909 ? err_rc(909) : rc);
    }

    // Starts at 8, so the display format is at least %8.0g; a 12-byte text makes it %12.0g.
    int64_t longest = 8;
    bool unexpected = false;
    std::string prev;
    bool have_prev = false;
    double code = MV_SYS;
    for (uint32_t o : obs) {
        if (dm_poll_break(1)) return fail(break_flag);
        enc_text(strvar, o, ENC_TEXT_MAX, &text);
        if (!have_prev || text != prev) {
            have_prev = true;
            prev = text;
            longest = std::max<int64_t>(longest, static_cast<int64_t>(text.size()));
            // Found again by name for each new text, so no pointer is held across an insertion or
            // an event poll.
            set = vl_find(setname);
            double value;
            // An existing code takes precedence; a new one is made only for a text the set does
            // not have.
            if (vl_value_of(set, text.c_str(), &value) == 0) {
                code = value;
            } else if (extend) {
                int32_t pos;
                code = enc_next_value(set, &pos);
                if (!vl_insert(set, pos, text.c_str(), code)) return fail(err_rc(vl_last_rc()));
            } else {
                // Runs once per distinct text, and the loop goes on so that all unexpected values
                // are listed before the 459 below.
                const uint8_t saved = out_set_level(OUT_ERROR);
                if (!unexpected) out_text("Unexpected values encountered:\n");
                out_text(text.c_str());
                out_text("\n");
                out_level = saved;
                unexpected = true;
                code = MV_SYS;
            }
        }
        ds_set_num(ds_current, newvar, o, code);
    }
    if (unexpected) return fail(459);

    // Format, value-label name and variable label are set only after every failure exit has been
    // passed.
    char* fmt = ds_fmt + static_cast<size_t>(newvar - 1) * DS_FMT_SIZE;
    snprintf(fmt, DS_FMT_SIZE, "%%%d.0g", static_cast<int>(std::min<int64_t>(longest, ST_STR_MAX)));
    snprintf(ds_lbl + static_cast<size_t>(newvar - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", setname);
    char label[DS_VARLABEL_BYTES + 1];
    ds_get_varlabel(strvar, label);
    if (label[0]) ds_set_varlabel(newvar, label, nullptr);
    ds_note_var_change(newvar);
    return 0;
}

uint16_t dm_decode_type(const char* setname, int32_t maxlength)
{
    const vl_set* set = vl_find(setname);
    // A set that does not exist counts as length 1, giving str1. A longest label of 10 with
    // maxlength 244 gives str10; 5000 with 32000 exceeds str2045 and gives strL.
    int32_t m = set ? vl_max_textlen(set) : 1;
    m = std::clamp(m, 1, 32000);
    const int32_t w = std::min(maxlength, m);
    return w < 2046 ? static_cast<uint16_t>(w) : static_cast<uint16_t>(ST_STRL);
}

int32_t dm_decode(uint32_t numvar, uint32_t newvar, const char* setname, int32_t width, int64_t first, int64_t last,
                  dm_obs_test keep, void* arg)
{
    const bool strl = ds_is_strl(ds_typ[newvar - 1]);
    if (!strl) {
        // Only cells outside the range are blanked here; the main loop writes each cell inside it,
        // including those keep rejects.
        for (uint32_t o = 1; o <= ds_N; ++o)
            if (o < first || o > last) ds_set_str(ds_current, newvar, o, "");
    }
    if (set_version < 1300) width = std::min(width, 244);
    std::vector<char> label(static_cast<size_t>(width) + 8);
    for (int64_t o = first; o <= last; ++o) {
        if (dm_poll_break(1)) return break_flag;
        const uint32_t o32 = static_cast<uint32_t>(o);
        const double x = ds_get_num(ds_current, numvar, o32);
        label[0] = 0;
        // Only the plain missing value skips the lookup; .a to .z can carry labels. A value
        // without a label becomes an empty string.
        if ((!keep || keep(arg, o)) && x != MV_SYS) {
            const vl_set* set = vl_find(setname);
            if (!vl_label_of(set, label.data(), width, static_cast<int>(label.size()), x)) label[0] = 0;
        }
        if (strl) {
            // The length includes the closing NUL, so "abc" is stored with 4.
            const int32_t status = ds_set_strl_bytes(ds_current, newvar, o32, STRL_TEXT,
                                                     static_cast<int64_t>(strlen(label.data())) + 1, label.data());
            if (status) return err_dsa_rc(status);
        } else {
            ds_set_str(ds_current, newvar, o32, label.data());
        }
    }
    char vlabel[DS_VARLABEL_BYTES + 1];
    ds_get_varlabel(numvar, vlabel);
    if (vlabel[0]) ds_set_varlabel(newvar, vlabel, nullptr);
    ds_note_var_change(newvar);
    return 0;
}
