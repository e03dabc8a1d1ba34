// Text of files of releases below 118 into UTF-8. Those releases were
// written with a single-byte character set (windows-1252, of which
// Latin-1's printable characters are a part); the program keeps and saves
// UTF-8. A text that is already valid UTF-8 (plain ASCII, or what the
// program itself wrote into an old release) stays as it is; any other is
// read as windows-1252. Cells that grow past their str# width widen the
// variable, up to strL.
#include "fileio/dta/dta_old_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "unicode/encoding_conv.h"
#include "unicode/utf8text.h"

namespace {

// The UTF-8 form of n bytes of old text into out; false (out untouched)
// when the text is UTF-8 already.
bool to_utf8(const char* text, size_t n, std::string* out)
{
    long invalid = 0;
    u8_count_valid(text, static_cast<long>(n), &invalid);
    if (invalid == 0) return false;
    // One byte of windows-1252 is at most three of UTF-8.
    std::string buf(3 * n + 1, '\0');
    const long len = u8_from_cp1252(text, static_cast<long>(n), buf.data(), static_cast<long>(buf.size()));
    if (len < 0 || static_cast<size_t>(len) >= buf.size()) return false;
    buf.resize(static_cast<size_t>(len));
    *out = std::move(buf);
    return true;
}

bool to_utf8(const char* text, std::string* out) { return to_utf8(text, strlen(text), out); }

void variable_labels()
{
    std::string u;
    char text[DS_VARLABEL_BYTES + 1];
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (!to_utf8(ds_get_varlabel(v, text), &u)) continue;
        bool cut = false;
        ds_set_varlabel(v, u.c_str(), &cut);
    }
}

// A str# variable: every cell converted, the variable first widened to the
// longest result.
int32_t str_cells(uint32_t v, uint16_t width, bool* changed)
{
    dsadf* ds = ds_current;
    char cell[ST_STR_MAX + 1];
    std::string u;
    size_t longest = 0;
    for (uint32_t o = 1; o <= ds_N; ++o)
        if (to_utf8(ds_get_str(ds, v, o, cell), &u)) longest = std::max(longest, u.size());
    if (longest == 0) return 0;
    *changed = true;
    if (longest > width) {
        const uint16_t wider = longest > ST_STR_MAX ? uint16_t{ST_STRL} : static_cast<uint16_t>(longest);
        if (int32_t rc = dm_recast_clamped(v, wider, ds_N); rc > 0) return rc;
    }
    const bool long_now = ds_is_strl(ds_var_type(ds, v));
    for (uint32_t o = 1; o <= ds_N; ++o) {
        if (!to_utf8(ds_get_str(ds, v, o, cell), &u)) continue;
        if (!long_now) {
            ds_set_str(ds, v, o, u.c_str());
        } else if (int32_t rc = ds_set_str_bytes(ds, v, o, STRL_TEXT, static_cast<int64_t>(u.size()) + 1, u.c_str())) {
            return rc;
        }
    }
    return 0;
}

// A strL variable: its text cells converted, binary ones left alone.
int32_t strl_cells(uint32_t v, bool* any)
{
    for (uint32_t o = 1; o <= ds_N; ++o) {
        bool changed = false;
        if (int32_t rc = dta_old_strl_cell_to_utf8(ds_current, v, o, &changed)) return rc;
        if (changed) *any = true;
    }
    return 0;
}

// The entries of one set whose texts change are defined again with their
// UTF-8 texts.
int32_t one_value_label(const char* name)
{
    vl_set* set = vl_find(name);
    if (!set) return 0;
    std::vector<double> values;
    std::vector<std::string> texts;
    std::string u;
    for (int32_t i = 0; i < set->n; ++i) {
        const char* text = nullptr;
        int32_t code = 0;
        vl_entry_ptr(set, i, &text, &code);
        if (!to_utf8(text, &u)) continue;
        values.push_back(vl_value_of_code(code));
        texts.push_back(u);
    }
    if (values.empty()) return 0;
    std::vector<const char*> ptrs;
    for (const std::string& t : texts) ptrs.push_back(t.c_str());
    return vl_define_pairs(&set, static_cast<int32_t>(values.size()), values.data(), ptrs.data());
}

int32_t value_labels()
{
    std::vector<std::string> names;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
        names.emplace_back(name);
    for (const std::string& n : names)
        if (int32_t rc = one_value_label(n.c_str())) return rc;
    return 0;
}

std::string char_key(const char* owner, const char* name, const char* contents)
{
    std::string k(owner);
    k += '\0';
    k += name;
    k += '\0';
    k += contents ? contents : "";
    return k;
}

int32_t characteristics(const std::set<std::string>* before)
{
    struct change {
        std::string owner, name, text;
    };
    std::vector<change> changes;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    std::string u;
    for (void* c = dm_char_next(nullptr, nullptr, owner, name, &contents); c;
         c = dm_char_next(c, nullptr, owner, name, &contents))
        if (contents && (!before || !before->count(char_key(owner, name, contents))) && to_utf8(contents, &u))
            changes.push_back({owner, name, u});
    for (const change& c : changes)
        if (int32_t rc = dm_char_set(c.owner.c_str(), c.name.c_str(), c.text.c_str())) return rc;
    return 0;
}

}  // namespace

int32_t dta_old_strl_cell_to_utf8(dsadf* ds, uint32_t v, uint32_t o, bool* changed)
{
    *changed = false;
    int err = 0;
    strl_gso* value = ds_get_str_gso(ds, v, o, &err);
    if (err || !value) return 0;
    std::string u;
    if (value->type != STRL_BINARY) {
        int64_t n = 0;
        const char* p = strl_gso_text(value, &n);
        *changed = to_utf8(p, static_cast<size_t>(n), &u);
    }
    strl_gso_release(value);
    if (!*changed) return 0;
    return ds_set_str_bytes(ds, v, o, STRL_TEXT, static_cast<int64_t>(u.size()) + 1, u.c_str());
}

void dta_old_label_to_utf8(char* label, size_t size)
{
    std::string u;
    if (to_utf8(label, &u) && u.size() < size) memcpy(label, u.c_str(), u.size() + 1);
}

int32_t dta_old_text_to_utf8(bool* sort_key_changed)
{
    if (!ds_current) return 0;
    variable_labels();
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const uint16_t t = ds_var_type(ds_current, v);
        int32_t rc = 0;
        bool changed = false;
        if (ds_is_str(t))
            rc = str_cells(v, t, &changed);
        else if (ds_is_strl(t))
            rc = strl_cells(v, &changed);
        if (rc) return rc;
        if (changed && sort_key_changed && ds_sort_position(static_cast<int32_t>(v)) >= 0) *sort_key_changed = true;
    }
    if (int32_t rc = value_labels()) return rc;
    return characteristics(nullptr);
}

bool dta_old_text_utf8(const char* text, size_t n, std::string* out) { return to_utf8(text, n, out); }

long dta_old_text_into(const char* text, size_t n, char* dst, size_t cap)
{
    long invalid = 0;
    u8_count_valid(text, static_cast<long>(n), &invalid);
    if (invalid == 0) return -1;
    const long len = u8_from_cp1252(text, static_cast<long>(n), dst, static_cast<long>(cap));
    if (len < 0 || static_cast<size_t>(len) >= cap) return -1;
    dst[len] = 0;
    return len;
}

int32_t dta_old_vlabel_to_utf8(const char* name) { return one_value_label(name); }

std::set<std::string> dta_old_chars_snapshot()
{
    std::set<std::string> keys;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    for (void* c = dm_char_next(nullptr, nullptr, owner, name, &contents); c;
         c = dm_char_next(c, nullptr, owner, name, &contents))
        keys.insert(char_key(owner, name, contents));
    return keys;
}

int32_t dta_old_chars_to_utf8(const std::set<std::string>* before) { return characteristics(before); }
