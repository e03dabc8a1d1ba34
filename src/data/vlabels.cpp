#include "data/vlabels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"

namespace {

struct vl_state {
    int32_t last_rc = 0;
};
vl_state g;

// The dataset label is kept as a label object under a name that no
// variable can have (names never hold a blank).
constexpr const char* DATALABEL_KEY = " _dta";

int32_t refuse(int32_t rc)
{
    g.last_rc = rc;
    return rc;
}

bool is_trail(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at p (n bytes left), or 0 when
// the bytes there are no valid character.
int u8_valid_len(const unsigned char* p, size_t n)
{
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (n < static_cast<size_t>(len)) return 0;
    for (int k = 1; k < len; ++k) {
        if (!is_trail(p[k])) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

// Characters of a text; -1 when it is not valid UTF-8.
long u8_chars_valid(const char* text, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    long count = 0;
    for (size_t i = 0; i < n;) {
        const int len = u8_valid_len(p + i, n - i);
        if (!len) return -1;
        i += static_cast<size_t>(len);
        ++count;
    }
    return count;
}

// Characters, counting each byte of an invalid sequence as one.
long u8_chars_loose(const char* text, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    long count = 0;
    for (size_t i = 0; i < n; ++count) {
        const int len = u8_valid_len(p + i, n - i);
        i += len ? static_cast<size_t>(len) : 1;
    }
    return count;
}

// The byte offset after the first nchars characters (n when shorter).
size_t u8_offset_of_chars(const char* text, size_t n, long nchars)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (long k = 0; k < nchars && i < n; ++k) {
        const int len = u8_valid_len(p + i, n - i);
        i += len ? static_cast<size_t>(len) : 1;
    }
    return std::min(i, n);
}

// A cut of text at byte len moved back to the start of the character that
// holds it.
size_t char_start_cut(const char* text, size_t textlen, size_t len)
{
    if (len >= textlen) return textlen;
    while (len > 0 && is_trail(static_cast<unsigned char>(text[len]))) --len;
    return len;
}

void copy_cut(char* dst, const char* text, size_t len)
{
    memmove(dst, text, len);
    dst[len] = 0;
}

int32_t bsearch_code(const vl_set* set, int32_t code)
{
    if (!set || set->n <= 0) return -1;
    const int32_t* val = vl_val(set);
    int32_t lo = 0, hi = set->n;
    while (lo < hi) {
        const int32_t mid = (lo + hi - 1) / 2;
        if (val[mid] == code) return mid;
        if (val[mid] < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -lo - 1;
}

const char* entry_text(const vl_set* set, int32_t i) { return vl_text(set) + vl_off(set)[i]; }

// The decoded value as "%12.0g" without its blanks.
std::string value_text(double x)
{
    std::string s = fmt_num("%12.0g", x);
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

char* varname_of(uint32_t var)
{
    if (!ds_nam || var < 1 || var > ds_K) return nullptr;
    return ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
}

// The formatter shows value labels through these.
bool label_of_name_hook(const char* set, char* dst, int len, int dstsize, double x)
{
    return vl_label_of(vl_find(set), dst, len, dstsize, x);
}
bool label_of_cols_hook(const char* set, char* dst, int ncols, int dstsize, double x)
{
    return vl_label_of_cols(vl_find(set), dst, ncols, dstsize, x);
}
}  // namespace

void vl_install()
{
    fmt_vlab_hooks.label_of_name = label_of_name_hook;
    fmt_vlab_hooks.label_of_cols = label_of_cols_hook;
}

// ---- Codes ------------------------------------------------------------------------

int32_t vl_code_of(double x) { return ds_detail::int_code<int32_t>(x, DS_LONG_MV, 2147483648.0); }

double vl_value_of_code(int32_t code) { return ds_detail::int_value<int32_t>(code, DS_LONG_MV); }

// ---- Creation and change ---------------------------------------------------------------

vl_set* vl_find(const char* name)
{
    if (!name || !*name) return nullptr;
    return static_cast<vl_set*>(obj_find(name, OBJ_VALUE_LABEL, nullptr));
}

vl_set* vl_create(const char* name, int32_t n, int32_t textbytes)
{
    if (n < 0 || n > VL_MAX_ENTRIES || textbytes < 0) {
        refuse(134);
        return nullptr;
    }
    const int64_t size = 8 + 8 * static_cast<int64_t>(n) + textbytes;
    auto* s = static_cast<vl_set*>(obj_new(name, OBJ_VALUE_LABEL, 0, size));
    if (!s) {
        refuse(950);
        return nullptr;
    }
    s->n = n;
    s->textbytes = textbytes;
    g.last_rc = 0;
    return s;
}

namespace {
// Room for a block of bytes: the block keeps spare capacity that grows by
// half again each time it runs out, so that adding labels one by one
// copies each byte a bounded number of times. The size is not changed.
vl_set* vl_reserve(vl_set* set, int64_t bytes)
{
    int64_t cap = obj_capacity(set);
    if (bytes <= cap) return set;
    cap = std::max({bytes, cap + cap / 2, int64_t{256}});
    auto* s = static_cast<vl_set*>(obj_resize(set, obj_size(set), cap));
    // Without the spare part the exact size may still be had.
    if (!s) s = static_cast<vl_set*>(obj_resize(set, obj_size(set), bytes));
    if (!s) {
        obj_nomem_msg(obj_name(set), OBJ_VALUE_LABEL);
        refuse(950);
    }
    return s;
}

// Room for a set of n entries and textbytes of text, the object's size
// made the size of that block.
vl_set* vl_room(vl_set* set, int64_t n, int64_t textbytes)
{
    const int64_t need = 8 + 8 * n + textbytes;
    vl_set* s = vl_reserve(set, need);
    return s ? static_cast<vl_set*>(obj_resize(s, need, obj_capacity(s))) : nullptr;
}
}  // namespace

vl_set* vl_insert(vl_set* set, int32_t pos, const char* text, double value)
{
    const int32_t code = vl_code_of(value);
    if (!set) {
        refuse(9270);
        return nullptr;
    }
    const int32_t n = set->n;
    const int32_t tb = set->textbytes;
    const int64_t len = static_cast<int64_t>(strlen(text));
    const int64_t newtext = static_cast<int64_t>(tb) + len + 1;
    if (n >= VL_MAX_ENTRIES || newtext > INT32_MAX || 8 + 8 * (static_cast<int64_t>(n) + 1) + newtext > INT32_MAX) {
        refuse(134);
        return nullptr;
    }
    if (pos < 0) pos = 0;
    if (pos > n) pos = n;
    vl_set* s = vl_room(set, n + 1, newtext);
    if (!s) return nullptr;
    // In place, from the end of the block down, so that nothing is
    // overwritten before it has moved: the text area goes up by two slots,
    // the codes after pos by two and those before it by one, the offsets
    // after pos by one.
    char* base = reinterpret_cast<char*>(s + 1);
    const size_t un = static_cast<size_t>(n), up = static_cast<size_t>(pos);
    memmove(base + 8 * (un + 1), base + 8 * un, static_cast<size_t>(tb));
    memcpy(base + 8 * (un + 1) + tb, text, static_cast<size_t>(len) + 1);
    int32_t* off = reinterpret_cast<int32_t*>(base);
    int32_t* oldval = off + un;
    int32_t* val = off + un + 1;
    memmove(val + up + 1, oldval + up, 4 * (un - up));
    memmove(val, oldval, 4 * up);
    val[pos] = code;
    memmove(off + up + 1, off + up, 4 * (un - up));
    off[pos] = tb;
    s->n = n + 1;
    s->textbytes = static_cast<int32_t>(newtext);
    g.last_rc = 0;
    ++vl_change_count;
    return s;
}

vl_set* vl_delete(vl_set* set, int32_t i)
{
    if (!set) {
        refuse(9270);
        return nullptr;
    }
    const int32_t n = set->n;
    if (i < 0 || i >= n) return set;
    const int32_t tb = set->textbytes;
    const int32_t o = vl_off(set)[i];
    const int32_t cut = static_cast<int32_t>(strlen(vl_text(set) + o)) + 1;
    // In place, from the front up: the offsets after i down by one slot,
    // the codes before i by one and those after it by two, the text area by
    // two with entry i's text cut out of it.
    char* base = reinterpret_cast<char*>(set + 1);
    const size_t un = static_cast<size_t>(n), ui = static_cast<size_t>(i);
    int32_t* off = reinterpret_cast<int32_t*>(base);
    memmove(off + ui, off + ui + 1, 4 * (un - 1 - ui));
    for (size_t k = 0; k + 1 < un; ++k)
        if (off[k] > o) off[k] -= cut;
    int32_t* oldval = off + un;
    int32_t* val = off + un - 1;
    memmove(val, oldval, 4 * ui);
    memmove(val + ui, oldval + ui + 1, 4 * (un - 1 - ui));
    char* oldtxt = base + 8 * un;
    char* txt = base + 8 * (un - 1);
    memmove(txt, oldtxt, static_cast<size_t>(o));
    memmove(txt + o, oldtxt + o + cut, static_cast<size_t>(tb - o - cut));
    set->n = n - 1;
    set->textbytes = tb - cut;
    // Shrinking within the capacity never moves the block.
    vl_set* s = static_cast<vl_set*>(obj_resize(set, vl_bytes(set), obj_capacity(set)));
    g.last_rc = 0;
    return s;
}

namespace {
// Up to this many pairs go in one by one; more are merged in one pass over
// the set, which costs about as much as a few single inserts.
constexpr int32_t DEFINE_ONE_BY_ONE = 16;

int32_t define_one_by_one(vl_set** setp, int32_t count, const double* values, const char* const* texts)
{
    for (int32_t j = 0; j < count; ++j) {
        vl_set* s = *setp;
        const int32_t at = vl_lookup(s, nullptr, 0, 0, values[j]);
        if (at >= 0) {
            s = vl_delete(s, at);
            if (!s) return g.last_rc;
            *setp = s;
            if (!texts[j][0]) continue;
        }
        s = vl_insert(s, at >= 0 ? at : ~at, texts[j], values[j]);
        if (!s) return g.last_rc;
        *setp = s;
    }
    return 0;
}
}  // namespace

int32_t vl_define_pairs(vl_set** setp, int32_t count, const double* values, const char* const* texts)
{
    vl_set* set = *setp;
    if (!set) return refuse(9270);
    if (count <= DEFINE_ONE_BY_ONE) return define_one_by_one(setp, count, values, texts);
    const int32_t n = set->n;
    const int32_t tb = set->textbytes;

    // Where each value touched ends up: absent, or with the text of the
    // last pair that inserted it. Pairs run in order until one would take
    // the set past its limit; those before it are applied.
    struct touch {
        int32_t code;
        bool had;      // it had an entry before this call (which goes)
        int32_t pair;  // the pair whose text it keeps, -1 absent
        int32_t off;   // where that text goes
    };
    std::vector<touch> touched;
    std::unordered_map<int32_t, size_t> where;
    where.reserve(static_cast<size_t>(count));
    int64_t entries = n;
    int32_t rc = 0;
    for (int32_t j = 0; j < count; ++j) {
        const int32_t code = vl_code_of(values[j]);
        auto it = where.find(code);
        const bool present = it == where.end() ? bsearch_code(set, code) >= 0 : touched[it->second].pair >= 0;
        const bool keep = !(present && texts[j][0] == 0);
        const int64_t next = entries - (present ? 1 : 0) + (keep ? 1 : 0);
        if (next > VL_MAX_ENTRIES) {
            rc = 134;
            break;
        }
        entries = next;
        if (it == where.end()) {
            where.emplace(code, touched.size());
            touched.push_back({code, present, keep ? j : -1, 0});
        } else {
            touched[it->second].pair = keep ? j : -1;
        }
    }
    std::sort(touched.begin(), touched.end(), [](const touch& x, const touch& y) { return x.code < y.code; });

    // The old entries that go, their texts in text-area order.
    struct piece {
        int32_t off;
        int32_t bytes;
    };
    std::vector<piece> cuts;
    for (const touch& t : touched) {
        if (!t.had) continue;
        const int32_t o = vl_off(set)[bsearch_code(set, t.code)];
        cuts.push_back({o, static_cast<int32_t>(strlen(vl_text(set) + o)) + 1});
    }
    std::sort(cuts.begin(), cuts.end(), [](const piece& x, const piece& y) { return x.off < y.off; });
    std::vector<int64_t> cut_before(cuts.size() + 1, 0);  // bytes cut below each piece
    for (size_t i = 0; i < cuts.size(); ++i) cut_before[i + 1] = cut_before[i] + cuts[i].bytes;
    const int64_t kept_text = tb - cut_before.back();

    // The new entries in code order; their texts follow the kept ones in
    // the order of their pairs.
    std::vector<touch*> added;
    for (touch& t : touched)
        if (t.pair >= 0) added.push_back(&t);
    std::vector<touch*> by_pair(added);
    std::sort(by_pair.begin(), by_pair.end(), [](const touch* x, const touch* y) { return x->pair < y->pair; });
    int64_t textbytes = kept_text;
    for (touch* t : by_pair) {
        t->off = static_cast<int32_t>(std::min<int64_t>(textbytes, INT32_MAX));
        textbytes += static_cast<int64_t>(strlen(texts[t->pair])) + 1;
    }
    if (textbytes > INT32_MAX || 8 + 8 * entries + textbytes > INT32_MAX) return refuse(134);

    // All the room first, so that a refusal leaves the set as it was; then
    // the block is changed in place in two passes.
    const int64_t old_bytes = vl_bytes(set);
    vl_set* s = vl_reserve(set, std::max(old_bytes, 8 + 8 * entries + textbytes));
    if (!s) return g.last_rc;
    auto* base = reinterpret_cast<char*>(s + 1);

    // The entries touched go: offsets, codes and texts close up toward the
    // front, each pass writing below what it still has to read.
    if (!cuts.empty()) {
        const auto n1 = static_cast<int32_t>(n - static_cast<int32_t>(cuts.size()));
        auto* off = reinterpret_cast<int32_t*>(base);
        int32_t* val = off + n;
        auto goes = [&](size_t* ti, int32_t code) {
            while (*ti < touched.size() && touched[*ti].code < code) ++*ti;
            return *ti < touched.size() && touched[*ti].code == code;
        };
        size_t ti = 0;
        int32_t w = 0;
        for (int32_t k = 0; k < n; ++k) {
            if (goes(&ti, val[k])) continue;
            const int32_t o = off[k];
            const size_t c = static_cast<size_t>(
                std::lower_bound(cuts.begin(), cuts.end(), o, [](const piece& p, int32_t x) { return p.off < x; }) -
                cuts.begin());
            off[w++] = static_cast<int32_t>(o - cut_before[c]);
        }
        int32_t* nval = off + n1;
        ti = 0;
        w = 0;
        for (int32_t k = 0; k < n; ++k)
            if (!goes(&ti, val[k])) nval[w++] = val[k];
        char* txt = base + 8 * static_cast<size_t>(n);
        char* ntxt = base + 8 * static_cast<size_t>(n1);
        int64_t at = 0, from = 0;
        for (const piece& c : cuts) {
            memmove(ntxt + at, txt + from, static_cast<size_t>(c.off - from));
            at += c.off - from;
            from = c.off + c.bytes;
        }
        memmove(ntxt + at, txt + from, static_cast<size_t>(tb - from));
        s->n = n1;
        s->textbytes = static_cast<int32_t>(kept_text);
    }

    // The new entries merge in from the back: the text area moves up first,
    // then codes and offsets, each written above what is still to be read.
    if (!added.empty()) {
        const int32_t n1 = s->n;
        const auto a = static_cast<int32_t>(added.size());
        const int32_t m = n1 + a;
        memmove(base + 8 * static_cast<size_t>(m), base + 8 * static_cast<size_t>(n1), static_cast<size_t>(kept_text));
        for (const touch* t : by_pair)
            memcpy(base + 8 * static_cast<size_t>(m) + t->off, texts[t->pair], strlen(texts[t->pair]) + 1);
        auto* off = reinterpret_cast<int32_t*>(base);
        const int32_t* oval = off + n1;
        int32_t* nval = off + m;
        for (int32_t i = n1 - 1, j = a - 1, w = m - 1; w >= 0; --w) {
            if (j >= 0 && (i < 0 || added[static_cast<size_t>(j)]->code > oval[i])) nval[w] = added[static_cast<size_t>(j--)]->code;
            else nval[w] = oval[i--];
        }
        for (int32_t i = n1 - 1, j = a - 1, w = m - 1; w >= 0; --w) {
            if (j >= 0 && nval[w] == added[static_cast<size_t>(j)]->code) off[w] = added[static_cast<size_t>(j--)]->off;
            else off[w] = off[i--];
        }
        s->n = m;
        s->textbytes = static_cast<int32_t>(textbytes);
    }
    s = static_cast<vl_set*>(obj_resize(s, vl_bytes(s), obj_capacity(s)));
    *setp = s;
    vl_change_count += static_cast<int32_t>(added.size());
    if (rc) return refuse(rc);
    g.last_rc = 0;
    return 0;
}

int32_t vl_append_next(const char* name, const char* text)
{
    if (!name || !*name) return 0;
    vl_set* set = vl_find(name);
    bool created = false;
    if (!set) {
        set = vl_create(name, 0, 0);
        if (!set) return 0;
        created = true;
    }
    // One above the largest ordinary value.
    int32_t code = 1;
    const int32_t* val = vl_val(set);
    for (int32_t k = set->n - 1; k >= 0; --k) {
        if (val[k] < VL_CODE_DOT) {
            if (val[k] >= 1 && val[k] < DS_LONG_MAX) code = val[k] + 1;
            break;
        }
    }
    const int32_t at = bsearch_code(set, code);
    if (at >= 0) return 0;  // the largest ordinary code was DS_LONG_MAX
    vl_set* s = vl_insert(set, -at - 1, text, code);
    if (!s) {
        if (created) obj_free(set);
        return 0;
    }
    return code;
}

int32_t vl_from_int16(const char* name, int32_t count, const int16_t* values, const char* texts)
{
    if (count < 0 || count > VL_MAX_ENTRIES) {
        refuse(134);
        return 1;
    }
    // The first text of each value, in the order of the arrays.
    std::vector<int32_t> order;
    std::vector<int32_t> codes;
    order.reserve(static_cast<size_t>(count));
    int64_t textbytes = 0;
    std::vector<bool> seen(65536, false);
    for (int32_t i = 0; i < count; ++i) {
        const auto key = static_cast<uint16_t>(values[i]);
        if (seen[key]) continue;
        seen[key] = true;
        order.push_back(i);
        textbytes += static_cast<int64_t>(strnlen(texts + 8 * static_cast<size_t>(i), 8)) + 1;
    }
    const int32_t n = static_cast<int32_t>(order.size());
    vl_set* s = vl_create(name, n, static_cast<int32_t>(textbytes));
    if (!s) return 1;
    // Entries sorted by value; the texts stay in array order.
    std::vector<int32_t> byval(order);
    std::stable_sort(byval.begin(), byval.end(), [&](int32_t a, int32_t b) { return values[a] < values[b]; });
    std::vector<int32_t> offset_of(static_cast<size_t>(count), 0);
    char* txt = vl_text(s);
    int32_t at = 0;
    for (int32_t i : order) {
        const size_t len = strnlen(texts + 8 * static_cast<size_t>(i), 8);
        memcpy(txt + at, texts + 8 * static_cast<size_t>(i), len);
        txt[at + static_cast<int32_t>(len)] = 0;
        offset_of[static_cast<size_t>(i)] = at;
        at += static_cast<int32_t>(len) + 1;
    }
    int32_t* off = vl_off(s);
    int32_t* val = vl_val(s);
    for (int32_t k = 0; k < n; ++k) {
        off[k] = offset_of[static_cast<size_t>(byval[static_cast<size_t>(k)])];
        val[k] = values[byval[static_cast<size_t>(k)]];
    }
    g.last_rc = 0;
    return 0;
}

void vl_swap_bytes(vl_set* set)
{
    if (!set) return;
    auto swap32 = [](int32_t* p) { *p = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(*p))); };
    swap32(&set->n);
    swap32(&set->textbytes);
    const int32_t n = set->n;
    int32_t* off = vl_off(set);
    for (int32_t k = 0; k < 2 * n; ++k) swap32(off + k);
}

int32_t vl_table_check(const void* table, int64_t L)
{
    if (!table || L < 8) return 1;
    const auto* s = static_cast<const vl_set*>(table);
    const int32_t n = s->n;
    const int32_t tb = s->textbytes;
    if (n < 0 || n > VL_MAX_ENTRIES || tb < 0) return 1;
    if (8 + 8 * static_cast<int64_t>(n) + tb != L) return 1;
    if (n == 0) return 0;
    const char* txt = vl_text(s);
    // Every text must end inside the area: with the last byte a NUL, any
    // offset inside the area reaches one.
    if (tb == 0 || txt[tb - 1] != 0) return 1;
    const int32_t* off = vl_off(s);
    const int32_t* val = vl_val(s);
    for (int32_t k = 0; k < n; ++k) {
        if (off[k] < 0 || off[k] >= tb) return 1;
        if (k > 0 && val[k] <= val[k - 1]) return 1;
    }
    return 0;
}

int32_t vl_last_rc()
{
    if (g.last_rc == 134) err_rc(134);
    return g.last_rc;
}

int32_t vl_last_rc_raw() { return g.last_rc; }

// ---- Lookup ----------------------------------------------------------------------------

int32_t vl_check_value(int noisy, double x)
{
    const int letter = mv_letter(x);
    if (letter >= 1 && letter <= 26) return 0;
    // The range first: converting a double beyond the integers is undefined.
    if (letter < 0 && x >= DS_LONG_MIN && x <= DS_LONG_MAX && x == std::trunc(x)) return 0;
    if (noisy) {
        out_level_scope lvl(OUT_ERROR);
        out_text("may not label ");
        out_text(value_text(x).c_str());
        out_text("\n");
    }
    return 198;
}

namespace {
// The entry of x's code, or -1; with room in dst, its text is copied there
// up to the byte where cut(text) says it ends.
template <class Cut>
int32_t lookup_cut(const vl_set* set, char* dst, int dstsize, double x, Cut cut)
{
    const int32_t i = bsearch_code(set, vl_code_of(x));
    if (i >= 0 && dst && dstsize > 0) {
        const char* text = entry_text(set, i);
        copy_cut(dst, text, cut(text));
    }
    return i;
}
}  // namespace

int32_t vl_lookup(const vl_set* set, char* dst, int len, int dstsize, double x)
{
    return lookup_cut(set, dst, dstsize, x, [&](const char* text) {
        const size_t lim = (len < 0 || len >= dstsize) ? static_cast<size_t>(dstsize - 1) : static_cast<size_t>(len);
        return char_start_cut(text, strlen(text), lim);
    });
}

int32_t vl_lookup_chars(const vl_set* set, char* dst, int nchars, int dstsize, double x)
{
    return lookup_cut(set, dst, dstsize, x, [&](const char* text) {
        const size_t cut = char_start_cut(text, strlen(text), static_cast<size_t>(dstsize - 1));
        return u8_offset_of_chars(text, cut, nchars < 0 ? 0 : nchars);
    });
}

int32_t vl_lookup_cols(const vl_set* set, char* dst, int ncols, int dstsize, double x)
{
    return lookup_cut(set, dst, dstsize, x, [&](const char* text) {
        size_t cut = char_start_cut(text, strlen(text), static_cast<size_t>(dstsize - 1));
        const long fit = u8_cols_to_bytes(text, static_cast<long>(cut), ncols < 0 ? 0 : ncols, 0);
        if (fit >= 0 && static_cast<size_t>(fit) < cut) cut = static_cast<size_t>(fit);
        return cut;
    });
}

bool vl_label_of(const vl_set* set, char* dst, int len, int dstsize, double x)
{
    return set && vl_check_value(0, x) == 0 && vl_lookup(set, dst, len, dstsize, x) >= 0;
}

bool vl_label_of_chars(const vl_set* set, char* dst, int nchars, int dstsize, double x)
{
    return set && vl_check_value(0, x) == 0 && vl_lookup_chars(set, dst, nchars, dstsize, x) >= 0;
}

bool vl_label_of_cols(const vl_set* set, char* dst, int ncols, int dstsize, double x)
{
    return set && vl_check_value(0, x) == 0 && vl_lookup_cols(set, dst, ncols, dstsize, x) >= 0;
}

bool vl_label_of_name(const char* setname, char* dst, int dstsize, double x)
{
    return vl_label_of(vl_find(setname), dst, -1, dstsize, x);
}

int32_t vl_value_of(const vl_set* set, const char* text, double* value)
{
    if (!set || !text) return 1;
    for (int32_t k = 0; k < set->n; ++k) {
        if (strcmp(entry_text(set, k), text) == 0) {
            if (value) *value = vl_value_of_code(vl_val(set)[k]);
            return 0;
        }
    }
    return 1;
}

double vl_value_of_text(const vl_set* set, const char* text)
{
    double v = MV_SYS;
    return vl_value_of(set, text, &v) == 0 ? v : MV_SYS;
}

int32_t vl_count(const char* name)
{
    const vl_set* s = vl_find(name);
    return vl_size(s);
}

int32_t vl_size(const vl_set* set)
{
    if (!set || set->n > VL_MAX_ENTRIES) return -1;
    return set->n;
}

int32_t vl_count_of(const vl_set* set) { return set ? set->n : 0; }

const char* vl_entry_ptr(const vl_set* set, int32_t i, const char** text, int32_t* code)
{
    const char* t = entry_text(set, i);
    if (text) *text = t;
    if (code) *code = vl_val(set)[i];
    return t;
}

void vl_entry_get(const vl_set* set, int32_t i, char* dst, double* value)
{
    if (dst) strcpy(dst, entry_text(set, i));
    if (value) *value = static_cast<double>(vl_val(set)[i]);
}

void vl_entry_at(const vl_set* set, int32_t i, double* value, char* dst)
{
    if (!set || i < 0 || i >= set->n) {
        if (value) *value = MV_SYS;
        if (dst) *dst = 0;
        return;
    }
    if (value) *value = vl_value_of_code(vl_val(set)[i]);
    if (dst) strcpy(dst, entry_text(set, i));
}

void vl_minmax(const vl_set* set, double* min, double* max, int* has_missing, int32_t* count)
{
    double lo = MV_SYS, hi = MV_SYS;
    int miss = 0;
    const int32_t n = set ? set->n : 0;
    if (n > 0) {
        const int32_t* val = vl_val(set);
        lo = vl_value_of_code(val[0]);
        if (mv_is_missing(lo)) {
            lo = hi = MV_SYS;
            miss = 1;
        } else if (!mv_is_missing(vl_value_of_code(val[n - 1]))) {
            hi = vl_value_of_code(val[n - 1]);
        } else {
            miss = 1;
            for (int32_t k = n - 1; k >= 0; --k)
                if (val[k] < VL_CODE_DOT) {
                    hi = val[k];
                    break;
                }
        }
    }
    if (min) *min = lo;
    if (max) *max = hi;
    if (has_missing) *has_missing = miss;
    if (count) *count = n;
}

int32_t vl_max_textlen(const vl_set* set)
{
    if (!set) return 0;
    // Texts are measured inside the area only, so a table read from a file
    // cannot send the scan past its end.
    size_t best = 0;
    const char* txt = vl_text(set);
    for (int32_t k = 0; k < set->n; ++k) {
        const int32_t o = vl_off(set)[k];
        if (o < 0 || o >= set->textbytes) continue;
        best = std::max(best, strnlen(txt + o, static_cast<size_t>(set->textbytes - o)));
    }
    return static_cast<int32_t>(best);
}

int32_t vl_max_chars(const vl_set* set)
{
    if (!set) return 0;
    long best = 0;
    for (int32_t k = 0; k < set->n; ++k) {
        const char* t = entry_text(set, k);
        best = std::max(best, u8_chars_loose(t, strlen(t)));
    }
    return static_cast<int32_t>(best);
}

int32_t vl_max_width(const vl_set* set)
{
    if (!set) return 0;
    int best = 0;
    for (int32_t k = 0; k < set->n; ++k) best = std::max(best, u8_display_width(entry_text(set, k), -1));
    return best;
}

int32_t vl_arrays(const char* setname, const int32_t** codes, const char** texts, const int32_t** offsets,
                  int32_t min)
{
    const vl_set* s = vl_find(setname);
    if (!s) return 1;
    if (s->n < min) return -1;
    if (codes) *codes = vl_val(s);
    if (texts) *texts = vl_text(s);
    if (offsets) *offsets = vl_off(s);
    return 0;
}

// ---- Output -------------------------------------------------------------------------------

int32_t vl_list(const vl_set* set)
{
    if (!set) return 0;
    for (int32_t k = 0; k < set->n; ++k) {
        fmt_num("%12.0g", vl_value_of_code(vl_val(set)[k]));
        out_fmtbuf();
        out_text(" ");
        out_text(entry_text(set, k));
        if (const int32_t brk = out_text("\n")) return brk;
    }
    return 0;
}

// Whether t inside compound quotes comes back from the tokenizer as one
// token holding exactly t: the nesting of the quote pairs in t must not
// close the outer pair early nor leave it open.
static bool compound_quotes_hold(const std::string& t)
{
    const std::string q = "`\"" + t + "\"'";
    int depth = 1;
    for (size_t i = 2; i < q.size();) {
        if (q[i] == '`' && q[i + 1] == '"') {
            ++depth;
            i += 2;
        } else if (q[i] == '"' && i + 1 < q.size() && q[i + 1] == '\'') {
            i += 2;
            if (--depth == 0) return i == q.size();
        } else {
            ++i;
        }
    }
    return false;
}

// Appends t, quoted, so that the line read back by the do-file reader
// yields t exactly; false when no quoting can carry it (a double quote
// together with compound quotes that do not pair up). Macro expansion runs
// over the whole line: a back-quote or a dollar would start a reference,
// so each gets a backslash. A backslash directly before either of them (or
// before a run of backslashes that ends at one) would itself read as an
// escape, and no escape yields a plain backslash there: it is written as a
// reference whose value is a backslash, which the expander does not scan
// again. Line ends, which would split the command, are written the same way.
static bool append_literal_text(std::string& line, const char* t)
{
    const std::string text = t;
    const bool compound = compound_quotes_hold(text);
    if (!compound && text.find('"') != std::string::npos) return false;
    line += compound ? "`\"" : "\"";
    for (const char* p = t; *p; ++p) {
        if (*p == '`' || *p == '$') {
            line += '\\';
            line += *p;
        } else if (*p == '\\') {
            const char* q = p;
            while (*q == '\\') ++q;
            const bool before_escape = *q == '`' || *q == '$' || *q == '\n' || *q == '\r';
            line += before_escape ? "`=char(92)'" : "\\";
        } else if (*p == '\n' || *p == '\r') {
            line += *p == '\n' ? "`=char(10)'" : "`=char(13)'";
        } else {
            line += *p;
        }
    }
    line += compound ? "\"'" : "\"";
    return true;
}

int32_t vl_write_define(int fd, const vl_set* set)
{
    if (!set || set->n <= 0) return 0;
    const char* name = obj_name(set);
    for (int32_t k = 0; k < set->n; ++k) {
        std::string line = "label define ";
        line += name;
        line += ' ';
        line += value_text(vl_value_of_code(vl_val(set)[k]));
        line += ' ';
        const char* t = entry_text(set, k);
        if (set_version >= 600) {
            if (!append_literal_text(line, t)) {
                out_level_scope lvl(OUT_ERROR);
                out_text("label ");
                out_text(name);
                out_text(": the text of value ");
                out_text(value_text(vl_value_of_code(vl_val(set)[k])).c_str());
                out_text(" cannot be written as a command\n");
                return 459;
            }
        } else {
            line += '"';
            for (const char* p = t; *p && p < t + 8; ++p) line += *p == '"' ? '|' : *p;
            line += '"';
        }
        line += ", modify";
        line += set_eolchar_text();
        if (io_write_full(fd, line.data(), static_cast<int32_t>(line.size())) != static_cast<int32_t>(line.size()))
            return 693;
        if (break_flag) return break_flag;
    }
    return 0;
}

void fmt_fit_vlab_vars(uint32_t first, uint32_t last)
{
    if (last > ds_K) last = ds_K;
    for (uint32_t v = first < 1 ? 1 : first; v <= last; ++v) {
        const uint16_t t = ds_typ[v - 1];
        if (!ds_is_numeric(t)) continue;
        const vl_set* set = vl_find(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        if (!set) continue;
        fmt_widen(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, vl_max_width(set));
        ++fmt_change_count;
    }
}

// ---- Variable labels and the dataset label ----------------------------------------------------

char* ds_get_varlabel(uint32_t var, char* dst)
{
    *dst = 0;
    const char* name = varname_of(var);
    if (!name) return dst;
    if (const char* t = static_cast<const char*>(obj_find_plain(name, OBJ_VAR_LABEL)))
        snprintf(dst, DS_VARLABEL_BYTES + 1, "%s", t);
    return dst;
}

char* ds_get_varlabel_n(uint32_t var, char* dst, int dstsize)
{
    if (dstsize <= 0) return dst;
    *dst = 0;
    const char* name = varname_of(var);
    if (!name) return dst;
    if (const char* t = static_cast<const char*>(obj_find_plain(name, OBJ_VAR_LABEL))) {
        const size_t len = std::min(strlen(t), static_cast<size_t>(dstsize - 1));
        copy_cut(dst, t, len);
    }
    return dst;
}

const char* ds_varlabel_find(const char* varname)
{
    if (!varname || !*varname) return nullptr;
    return static_cast<const char*>(obj_find_plain(varname, OBJ_VAR_LABEL));
}

namespace {
// The label text as stored: at most 80 characters (bytes for invalid
// UTF-8), at most 320 bytes.
size_t label_cut(const char* text, bool* truncated)
{
    const size_t len = strlen(text);
    const long chars = u8_chars_valid(text, len);
    size_t keep = len;
    bool cut = false;
    if (chars < 0) {
        if (keep > DS_VARLABEL_BYTES) keep = DS_VARLABEL_BYTES;
        if (keep > DS_VARLABEL_CHARS) {
            keep = DS_VARLABEL_CHARS;
            cut = true;
        }
    } else if (chars > DS_VARLABEL_CHARS) {
        keep = u8_offset_of_chars(text, len, DS_VARLABEL_CHARS);
        cut = true;
    }
    if (keep > DS_VARLABEL_BYTES) keep = DS_VARLABEL_BYTES;
    if (truncated) *truncated = cut;
    return keep;
}

void put_label(const char* key, const char* text, size_t keep)
{
    if (void* old = obj_find_plain(key, OBJ_VAR_LABEL)) obj_free(old);
    if (keep == 0) return;
    char buf[DS_VARLABEL_BYTES + 1];
    memcpy(buf, text, keep);
    buf[keep] = 0;
    obj_new_copy(key, OBJ_VAR_LABEL, static_cast<int32_t>(keep + 1), buf, static_cast<int64_t>(keep + 1));
}
}  // namespace

void ds_set_varlabel(uint32_t var, const char* text, bool* truncated)
{
    if (truncated) *truncated = false;
    ++ds_varlabel_change_count;
    const char* name = varname_of(var);
    if (!name || !*name) return;
    if (!text) text = "";
    put_label(name, text, label_cut(text, truncated));
}

char* ds_get_datalabel(char* dst)
{
    *dst = 0;
    if (const char* t = static_cast<const char*>(obj_find_plain(DATALABEL_KEY, OBJ_VAR_LABEL)))
        snprintf(dst, DS_DATALABEL_BYTES + 1, "%s", t);
    return dst;
}

void ds_set_datalabel(const char* text)
{
    if (!text) text = "";
    const size_t len = strlen(text);
    put_label(DATALABEL_KEY, text, len > DS_DATALABEL_BYTES ? DS_DATALABEL_BYTES : len);
}

// ---- strL references -----------------------------------------------------------------------

void ds_strl_ref_encode(unsigned char* bytes, uint32_t v, uint32_t o, int release)
{
    memset(bytes, 0, 8);
    if (release >= 118) {
        const uint16_t v16 = static_cast<uint16_t>(v);
        memcpy(bytes, &v16, 2);
        memcpy(bytes + 2, &o, 4);
    } else if (release == 117) {
        memcpy(bytes, &v, 4);
        memcpy(bytes + 4, &o, 4);
    }
}

void ds_strl_ref_decode(int32_t* v, uint32_t* o, const unsigned char* bytes, int release)
{
    *v = 0;
    *o = 0;
    if (release >= 118) {
        int16_t v16;
        memcpy(&v16, bytes, 2);
        *v = v16;
        memcpy(o, bytes + 2, 4);
    } else if (release == 117) {
        uint32_t v32;
        memcpy(&v32, bytes, 4);
        *v = static_cast<int32_t>(v32);
        memcpy(o, bytes + 4, 4);
    }
}
