/*
 * Keeps long string values outside the observation records. A cell holds the address of a holder
 * on its dataset's list, the holder points to a share record with a link count, and the record
 * owns one value. strl_cell_set stores a value, giving the cell a record of its own when the
 * present one is shared, while strl_cell_share only adds a link. An empty text needs no holder, so
 * its cell is null. New holders start on one common empty record, which must outlive them.
 * Counters follow holders, records and held values, and the memory ceiling is tested against them.
 */
#include "data/strl.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"

// The arithmetic below relies on these sizes: contents() steps over an 8-byte header, and the
// ceiling counts 40 bytes a record and 24 a holder.
static_assert(sizeof(strl_gso) == 8, "a value header is 8 bytes");
static_assert(sizeof(strl_igso) == 40, "a share record is 40 bytes");
static_assert(sizeof(dsablobdf) == 24, "a cell holder is 24 bytes");

namespace {

constexpr int POOL_BLOCK = 2048;
constexpr int POOL_MAX = 50;
constexpr int64_t POOLED_MAX_STORLEN = 2046;  // 2045 text bytes and the NUL

constexpr uint8_t FLAG_HELD = 0x40;
constexpr uint8_t FLAG_STATIC = 0x80;
constexpr uint8_t STYLE_OWNS = 0x80;
constexpr uint8_t STYLE_BLOCK = 0x20;
// Compared for equality after masking with 0x1f, not tested as a single bit. The bits above it are
// independent: STYLE_OWNS decides whether freeing the value also gives up what its pointer leads
// to.
constexpr uint8_t STYLE_VALUE = 0x11;  // low five bits: the contents are another value

// Bytes a holder, a record and the baseline (one empty record and one list
// head) count for in the memory ceiling.
constexpr uint64_t HOLDER_BYTES = 24;
constexpr uint64_t RECORD_BYTES = 40;
constexpr uint64_t BASELINE_BYTES = 64;

struct pool_state {
    char* block[POOL_MAX];
    int count = 0;
};

// Values are kept in memory; the temporary file of a paging store is never
// opened, but the operations that would read it back ask this state.
struct tmpfile_state {
    bool open = false;
};

// The shared empty text: a header and its NUL, never freed.
struct alignas(8) empty_value {
    strl_gso header{STRL_TEXT, 0, FLAG_STATIC, 0, 1};
    char text[8] = {};
};

struct store_state {
    pool_state pool;
    tmpfile_state tmp;
    empty_value empty;
};

store_state st;

char* contents(strl_gso* v) { return reinterpret_cast<char*>(v) + 8; }
const char* contents(const strl_gso* v) { return reinterpret_cast<const char*>(v) + 8; }

// Meaningful only when style is not 0: the first 8 bytes of the contents are then a pointer to the
// bytes or to another value. In an inline value the same bytes are the data itself.
void* separate_ptr(const strl_gso* v)
{
    void* p;
    std::memcpy(&p, contents(v), sizeof p);
    return p;
}

bool is_value(const strl_gso* v) { return v && !strl_is_status(v); }

// Keeps STRL_POOLED out of real headers. A header carrying that code would be taken for a raw pool
// block by strl_gso_free, and its length would be counted from byte 1.
uint8_t typed_code(int type) { return (type == STRL_TEXT || type == STRL_POOLED) ? STRL_TEXT : STRL_BINARY; }

bool is_text_type(int type) { return type == STRL_TEXT || type == STRL_POOLED; }

// A typed value with its contents inline, in its own allocation; contents
// left unset.
strl_gso* typed_alloc(int type, int64_t storlen)
{
    if (storlen < 0) storlen = 0;
    // storlen is kept in 32 bits, so a longer value is refused here; callers see the same null as
    // when memory runs out.
    if (storlen > INT32_MAX) return nullptr;
    auto* v = static_cast<strl_gso*>(mem_alloc(8 + storlen));
    if (!v) return nullptr;
    *v = strl_gso{typed_code(type), 0, 0, 0, static_cast<int32_t>(storlen)};
    return v;
}

strl_gso* typed_copy(int type, int64_t storlen, const void* bytes)
{
    strl_gso* v = typed_alloc(type, storlen);
    if (v && bytes && storlen > 0) std::memcpy(contents(v), bytes, static_cast<size_t>(storlen));
    return v;
}

// A pooled short string holding n bytes of text followed by a NUL.
strl_gso* pooled_text(const void* bytes, int64_t n)
{
    // n excludes the NUL and may be at most 2045: the type byte is at 0, the text at 1 to 2045 and
    // the NUL at 2046, within the block's 2048. With null bytes the result reads as empty, because
    // strl_pool_get has put a NUL at the start of the text.
    char* block = strl_pool_get();
    if (!block) return nullptr;
    if (n > 0) {
        if (bytes) std::memcpy(block + 1, bytes, static_cast<size_t>(n));
        block[1 + n] = 0;
    }
    return reinterpret_cast<strl_gso*>(block);
}

void pool_put(char* block)
{
    pool_state& p = st.pool;
    if (p.count < POOL_MAX) p.block[p.count++] = block;
    else std::free(block);
}

// A pooled string stores no length, so it is counted anew at each call and ends at its first NUL.
// The bound of 2046 keeps the count inside the block, whose first byte is the type.
int64_t pooled_len(const strl_gso* v) { return static_cast<int64_t>(strnlen(reinterpret_cast<const char*>(v) + 1, POOL_BLOCK - 2)); }

// Contents bytes a caller may read as text or binary, and their number.
int64_t content_len(const strl_gso* v)
{
    if (v->type == STRL_POOLED) return pooled_len(v);
    return strl_textlen(v->type, v->storlen);
}

strl_igso* empty_record()
{
    if (!strl_igso_empty) {
        strl_igso_empty = strl_igso_new();
        // This first link belongs to the module, not to a holder. Without it the last holder to
        // leave the empty record would bring the count to 0 and free a record that strl_igso_empty
        // still points to.
        if (strl_igso_empty) strl_igso_empty->linkcnt = 1;
    }
    return strl_igso_empty;
}

// Gives a record's value back: the counters drop and the value is freed.
void record_drop_value(strl_igso* r)
{
    strl_gso* old = r->GSO;
    if (old) {
        // The size has to be taken while the value still exists, and FLAG_HELD has to be cleared
        // before the free, since strl_gso_free leaves a held value alone.
        ngso_mem -= 1;
        sgso_mem -= static_cast<uint64_t>(strl_gso_size(old));
        old->flags &= static_cast<uint8_t>(~FLAG_HELD);
        strl_gso_free(old);
    }
    r->GSO = nullptr;
    r->Filepos = 0;
    r->GSOtype = STRL_TEXT;
    r->GSOstorlen = 0;
}

void record_attach_value(strl_igso* r, strl_gso* v)
{
    // record_drop_value subtracts the size it computes later, so a value's style and storlen must
    // not change while a record holds it, or sgso_mem drifts. The flag makes strl_gso_free pass
    // the value over and strl_cell_set copy it instead of taking it.
    ngso_mem += 1;
    sgso_mem += static_cast<uint64_t>(strl_gso_size(v));
    v->flags |= FLAG_HELD;
    r->GSO = v;
    r->GSOtype = v->type;
    r->GSOstorlen = static_cast<uint32_t>(v->storlen < 0 ? 0 : v->storlen);
}

bool record_is_empty_text(const strl_igso* r)
{
    return r->GSOtype == STRL_TEXT && strl_textlen(STRL_TEXT, static_cast<int64_t>(r->GSOstorlen)) == 0;
}

// Only text counts as empty here. A binary value of length 0 is a value in its own right and keeps
// a holder and a record.
bool value_is_empty_text(const strl_gso* v) { return v->type == STRL_TEXT && strl_textlen(STRL_TEXT, v->storlen) == 0; }

// Whether the memory in use after a change of delta bytes would pass the
// ceiling.
bool over_ceiling(int64_t delta)
{
    // A max_memory of 0 means no ceiling. The sum is made in 128 bits because delta may be
    // negative and the counters are unsigned. With one list head and the empty record alone, 24 +
    // 40 - 64 is 0, so only the segments and delta count.
    if (!max_memory) return false;
    const __int128 in_use = static_cast<__int128>(dsa_seg_bytes) + HOLDER_BYTES * nblob_mem + RECORD_BYTES * nigso_mem +
                            sgso_mem + delta - BASELINE_BYTES;
    return static_cast<__int128>(max_memory) < in_use;
}

// A strL cell holds its holder's address; cells need not be aligned.
dsablobdf* cell_holder(const char* cell)
{
    dsablobdf* holder;
    std::memcpy(&holder, cell, sizeof holder);
    return holder;
}

// Gives the holder of cell (v, o) to change, which returns the holder the
// cell is to have (or a status), and writes that back into the cell; 0 or
// the status.
template <class Change>
int change_cell(dsadf* ds, uint32_t v, uint32_t o, Change change)
{
    char* cell = ds_cell_ptr(ds, v, o);
    dsablobdf* holder = cell_holder(cell);
    dsablobdf* result = change(holder);
    // On a status the cell keeps its old address, so change must not have freed the old holder
    // when it reports failure. When change does free the holder it returns null, and the write
    // below clears the cell.
    if (strl_is_status(result)) return strl_status_of(result);
    if (result != holder) std::memcpy(cell, &result, sizeof result);
    return 0;
}

int32_t text_hex(const char* label, const void* p)
{
    return out_textf("%s0x%" PRIxPTR "\n", label, reinterpret_cast<uintptr_t>(p));
}

}  // namespace

strl_gso* strl_empty = &st.empty.header;
strl_igso* strl_igso_empty = nullptr;
uint64_t nblob_mem = 0, nigso_mem = 0, ngso_mem = 0, sgso_mem = 0;
uint64_t nblob_dsk = 0, nigso_dsk = 0, ngso_dsk = 0, sgso_dsk = 0;

ds_registry_t ds_registry{};

// ---- Store --------------------------------------------------------------------

int strl_store_init()
{
    // The slots are wiped without freeing what they point to, so datasets still registered would
    // be lost to strl_store_shutdown.
    std::memset(&ds_registry, 0, sizeof ds_registry);
    ds_registry.first_free = 0;
    max_memory = 0;
    dsa_seg_bytes = 0;
    st.tmp = tmpfile_state{};
    if (!empty_record()) {
        strl_store_shutdown();
        return 1;
    }
    return 0;
}

void strl_store_shutdown()
{
    // The datasets go before the empty record, because the holders on their lists may still link
    // to it. Its count is then forced to 0, as strl_igso_free does nothing for a record with links
    // left.
    for (int32_t i = 0; i <= DS_REGISTRY_MAX; ++i) {
        dsadf* ds = ds_registry.slot[i];
        if (ds) ds_free(ds);
    }
    if (strl_igso_empty) {
        strl_igso_empty->linkcnt = 0;
        strl_igso_free(strl_igso_empty);
        strl_igso_empty = nullptr;
    }
    st.tmp = tmpfile_state{};
}

int strl_pool_init(int arg)
{
    if (arg != 1) return 1;
    strl_pool_shutdown();  // a second start must not lose the blocks held
    return 0;
}

void strl_pool_shutdown()
{
    pool_state& p = st.pool;
    while (p.count > 0) std::free(p.block[--p.count]);
}

char* strl_pool_get()
{
    pool_state& p = st.pool;
    // The block given back last is handed out first. Only its first two bytes are cleared, which
    // makes it an empty pooled text; the rest may hold leftovers, so whoever fills it must see to
    // the NUL.
    char* block = p.count > 0 ? p.block[--p.count] : static_cast<char*>(mem_alloc(POOL_BLOCK));
    if (block) {
        block[0] = 0;
        block[1] = 0;
    }
    return block;
}

int strl_pool_count() { return st.pool.count; }

int strl_empty_init()
{
    st.empty = empty_value{};
    strl_empty = &st.empty.header;
    return 0;
}

// ---- Values -------------------------------------------------------------------

strl_gso* strl_gso_new(int type, int64_t n, const void* bytes)
{
    // For text n counts the NUL: n = 4 with "abc" copies 3 bytes and writes the NUL itself, so the
    // source need not end in one. Up to n = 2046 the result is a pool block without a header,
    // above that a typed value.
    if (is_text_type(type)) {
        if (n < 1) n = 1;
        if (n <= POOLED_MAX_STORLEN) return pooled_text(bytes, n - 1);
        strl_gso* v = typed_alloc(STRL_TEXT, n);
        if (!v) return nullptr;
        if (bytes) std::memcpy(contents(v), bytes, static_cast<size_t>(n - 1));
        contents(v)[n - 1] = 0;
        return v;
    }
    return typed_copy(type, n, bytes);
}

strl_gso* strl_gso_make(int type, int64_t len, const void* bytes)
{
    if (len < 0) len = 0;
    if (is_text_type(type) && len <= POOLED_MAX_STORLEN) {
        char* block = strl_pool_get();
        if (block && len > 0 && bytes) std::memcpy(block + 1, bytes, static_cast<size_t>(len));
        return reinterpret_cast<strl_gso*>(block);
    }
    // Only binary gets here with a length that fits, since text up to 2046 bytes was taken above.
    // The limit is 2040 bytes after the 8-byte header. The block now carries a typed header, so
    // strl_gso_free hands it to std::free and it does not return to the pool.
    if (len + 8 <= POOL_BLOCK) {
        auto* v = reinterpret_cast<strl_gso*>(strl_pool_get());
        if (!v) return nullptr;
        *v = strl_gso{typed_code(type), 0, 0, 0, static_cast<int32_t>(len)};
        if (len > 0 && bytes) std::memcpy(contents(v), bytes, static_cast<size_t>(len));
        return v;
    }
    return typed_copy(type, len, bytes);
}

strl_gso* strl_gso_from_bytes(int type, int64_t n, const void* bytes)
{
    const uint8_t code = typed_code(type);
    strl_gso* v;
    if (code == STRL_TEXT) {
        // There are three outcomes: null for an empty text (n counts the NUL), a status when no
        // value could be made, and otherwise a typed value. Callers must test for the status
        // before reading the result. Unlike strl_gso_new this never gives a pooled block.
        if (n <= 1) return nullptr;
        v = typed_alloc(STRL_TEXT, n);
        if (v) {
            if (bytes) std::memcpy(contents(v), bytes, static_cast<size_t>(n - 1));
            contents(v)[n - 1] = 0;
        }
    } else {
        v = typed_copy(STRL_BINARY, n, bytes);
    }
    return v ? v : strl_status(1);
}

strl_gso* strl_gso_raw(int type, int64_t len, const void* bytes)
{
    const uint8_t code = typed_code(type);
    // Differs from strl_gso_from_bytes in that the bytes are copied as they stand, the last one
    // included: no NUL is written, so text must bring its own.
    if (code == STRL_TEXT && len < 2) return nullptr;
    strl_gso* v = typed_copy(code, len, bytes);
    return v ? v : strl_status(1);
}

void strl_gso_free(strl_gso* value)
{
    if (!is_value(value)) return;
    // This test must come first: a pooled block has no header, and the bytes where style and flags
    // would be are text.
    if (value->type == STRL_POOLED) {
        pool_put(reinterpret_cast<char*>(value));
        return;
    }
    if (value->flags & (FLAG_HELD | FLAG_STATIC)) return;
    // What the pointer leads to is given up before the value that holds the pointer. A separate
    // block is freed outright; another value goes through strl_gso_release, which may leave it in
    // place if it is static or held.
    if (value->style & STYLE_OWNS) {
        void* held = separate_ptr(value);
        if (value->style & STYLE_BLOCK) std::free(held);
        else if ((value->style & 0x1f) == STYLE_VALUE) strl_gso_release(static_cast<strl_gso*>(held));
    }
    std::free(value);
}

void strl_gso_release(strl_gso* value)
{
    if (!is_value(value)) return;
    if (value->type == STRL_POOLED) pool_put(reinterpret_cast<char*>(value));
    else strl_gso_free(value);
}

int64_t strl_textlen(int type, int64_t storlen)
{
    // Text of storlen 4 has 3 bytes, the NUL not counted; binary of storlen 4 has 4.
    // strl_storlen_for goes the other way.
    if (is_text_type(type)) return storlen <= 0 ? 0 : storlen - 1;
    return storlen < 0 ? 0 : storlen;
}

int64_t strl_storlen_for(int type, int64_t len)
{
    if (len < 0) len = 0;
    return is_text_type(type) ? len + 1 : len;
}

const char* strl_gso_bytes(const strl_gso* value)
{
    if (!is_value(value)) return "";
    if (value->type == STRL_POOLED) return reinterpret_cast<const char*>(value) + 1;
    if (value->style == 0) return contents(value);
    void* held = separate_ptr(value);
    // The pointer leads to a value, not to bytes, so the search goes on there and ends at the
    // first value that is pooled, inline or has a plain block.
    if ((value->style & 0x1f) == STYLE_VALUE) return strl_gso_bytes(static_cast<const strl_gso*>(held));
    return static_cast<const char*>(held);
}

const char* strl_gso_text(const strl_gso* value, int64_t* len)
{
    if (!is_value(value)) {
        *len = 0;
        return "";
    }
    *len = content_len(value);
    return strl_gso_bytes(value);
}

int64_t strl_gso_size(const strl_gso* value)
{
    if (!is_value(value)) return 0;
    // A pooled string counts as its whole block, however short the text. For 100 stored bytes an
    // inline value counts 108, one with bit 0x10 or 0x20 in its style 116 (header, pointer and
    // bytes), and any other 16, the bytes not being counted.
    if (value->type == STRL_POOLED) return POOL_BLOCK;
    const int64_t storlen = value->storlen < 0 ? 0 : value->storlen;
    if (value->style == 0) return storlen + 8;
    if (value->style & 0x30) return storlen + 16;
    return 16;
}

namespace {

// The value as a C string in dst: binary stops at its first NUL, ltrim
// drops the leading blanks, and what does not fit in dstsize is cut.
char* copy_cstr(char* dst, const strl_gso* value, int64_t dstsize, bool ltrim)
{
    // With no room even for the NUL, dst is left untouched. Otherwise it always ends in a NUL: "
    // abcdef" with ltrim and dstsize 4 gives "abc". The blanks are dropped before the cut, so they
    // take up no room.
    if (dstsize < 1) return dst;
    int64_t n = 0;
    const char* src = "";
    if (is_value(value)) {
        src = strl_gso_bytes(value);
        n = content_len(value);
        if (value->type == STRL_BINARY) {
            const void* nul = std::memchr(src, 0, static_cast<size_t>(n));
            if (nul) n = static_cast<const char*>(nul) - src;
        }
    }
    if (ltrim) {
        while (n > 0 && *src == ' ') {
            ++src;
            --n;
        }
    }
    if (n > dstsize - 1) n = dstsize - 1;
    if (n > 0) std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = 0;
    return dst;
}

}  // namespace

char* strl_gso_cstr(char* dst, const strl_gso* value, int64_t dstsize)
{
    return copy_cstr(dst, value, dstsize, false);
}

char* strl_gso_cstr_ltrim(char* dst, const strl_gso* value, int64_t dstsize)
{
    return copy_cstr(dst, value, dstsize, true);
}

// ---- Share records ----------------------------------------------------------------

strl_igso* strl_igso_new()
{
    auto* r = static_cast<strl_igso*>(mem_alloc(sizeof(strl_igso)));
    if (!r) return nullptr;
    *r = strl_igso{nullptr, 0, 0, 0, STRL_TEXT, 0, 0};
    nigso_mem += 1;
    return r;
}

strl_gso* strl_igso_gso(const strl_igso* record) { return record ? record->GSO : nullptr; }

void strl_igso_free(strl_igso* record)
{
    // A record with links left is not freed, so calling this on a shared record does nothing.
    // strl_igso_unlink is the usual way here, once the last link has gone.
    if (!record || record->linkcnt != 0) return;
    record_drop_value(record);
    nigso_mem -= 1;
    std::free(record);
}

void strl_igso_unlink(strl_igso* record)
{
    if (!record) return;
    if (record->linkcnt > 0) record->linkcnt -= 1;
    if (record->linkcnt == 0) strl_igso_free(record);
}

int strl_igso_head(strl_gso** value, strl_igso* record, int64_t n)
{
    // No value in memory but a file position means that the contents are elsewhere, and a status
    // is returned. On every failure *value is strl_empty, so the caller has something readable,
    // which strl_gso_free leaves alone.
    if (record && !record->GSO && record->Filepos != 0) {
        *value = strl_empty;
        return st.tmp.open ? 3 : 7;
    }
    const int type = record ? static_cast<int>(record->GSOtype) : static_cast<int>(STRL_TEXT);
    const int64_t storlen = record ? static_cast<int64_t>(record->GSOstorlen) : 0;
    // n is in stored bytes, so for text it includes the NUL. The result is a new value for the
    // caller to free; the record keeps its own.
    int64_t m = n < storlen ? n : storlen;
    if (m < 0) m = 0;
    strl_gso* v = strl_gso_new(type, m, record && record->GSO ? strl_gso_bytes(record->GSO) : nullptr);
    if (!v) {
        *value = strl_empty;
        return 1;
    }
    *value = v;
    return 0;
}

// ---- Holders and lists ---------------------------------------------------------------

dsablobdf* strl_list_new()
{
    strl_igso* empty = empty_record();
    if (!empty) return nullptr;
    auto* head = static_cast<dsablobdf*>(mem_alloc(sizeof(dsablobdf)));
    if (!head) return nullptr;
    *head = dsablobdf{empty, nullptr, nullptr};
    // The head links to the empty record like any holder and is counted in nblob_mem;
    // strl_list_free undoes both.
    empty->linkcnt += 1;
    nblob_mem += 1;
    return head;
}

void strl_list_clear(dsablobdf* head)
{
    if (!head) return;
    dsablobdf* h = head->next;
    while (h) {
        // The successor is read before the holder is freed. The neighbours are not relinked on the
        // way, because the whole chain goes and the head is cut off from it at the end. Cells that
        // still hold these addresses are left dangling, so they must be cleared or discarded too.
        dsablobdf* next = h->next;
        strl_igso_unlink(h->igso);
        std::free(h);
        nblob_mem -= 1;
        h = next;
    }
    head->next = nullptr;
}

void strl_list_free(dsablobdf* head)
{
    if (!head) return;
    strl_list_clear(head);
    strl_igso_unlink(head->igso);
    std::free(head);
    nblob_mem -= 1;
}

void strl_list_clear_marks(dsablobdf* head)
{
    for (dsablobdf* h = head; h; h = h->next) {
        if (!h->igso) continue;
        h->igso->gsono_var = 0;
        h->igso->gsono_obs = 0;
    }
}

dsablobdf* strl_blob_new(dsablobdf* head)
{
    // The result is never null: 6 as a status means no list, 1 no memory. The holder goes in right
    // behind the head, which takes the same time for a list of any length, and starts on the empty
    // record until a value or a share replaces it.
    if (!head) return reinterpret_cast<dsablobdf*>(strl_status(6));
    strl_igso* empty = empty_record();
    auto* h = empty ? static_cast<dsablobdf*>(mem_alloc(sizeof(dsablobdf))) : nullptr;
    if (!h) return reinterpret_cast<dsablobdf*>(strl_status(1));
    *h = dsablobdf{empty, head, head->next};
    if (head->next) head->next->prev = h;
    head->next = h;
    empty->linkcnt += 1;
    nblob_mem += 1;
    return h;
}

void strl_blob_free(dsablobdf* holder)
{
    // A list head has no predecessor; it goes only with its list.
    if (!holder || strl_is_status(holder) || !holder->prev) return;
    holder->prev->next = holder->next;
    if (holder->next) holder->next->prev = holder->prev;
    strl_igso_unlink(holder->igso);
    std::free(holder);
    nblob_mem -= 1;
}

// ---- Cells -------------------------------------------------------------------

dsablobdf* strl_cell_set(dsablobdf* head, dsablobdf* holder, strl_gso* value)
{
    auto status = [](int s) { return reinterpret_cast<dsablobdf*>(strl_status(s)); };
    // Takes over value whatever the outcome: it is stored, copied or released, except that a
    // static or held one stays with its owner. Because a status is passed straight back, the
    // result of strl_gso_from_bytes can be given here unchecked.
    if (strl_is_status(value)) return reinterpret_cast<dsablobdf*>(value);

    // A pooled short string has no header the store can keep: it becomes a
    // typed text first.
    if (value && value->type == STRL_POOLED) {
        const int64_t n = pooled_len(value);
        strl_gso* typed = n > 0 ? typed_copy(STRL_TEXT, n + 1, strl_gso_bytes(value)) : nullptr;
        const bool failed = n > 0 && !typed;
        strl_gso_release(value);
        if (failed) return status(1);
        value = typed;
    }
    // An empty text is stored as no holder at all. The old holder is freed here, so the caller
    // must write the null into the cell, as change_cell does.
    if (!value || value_is_empty_text(value)) {
        strl_gso_release(value);
        strl_blob_free(holder);
        return nullptr;
    }

    // A value the store cannot take over (static, or held by another record)
    // is stored as a fresh copy of itself.
    const bool copy = (value->flags & (FLAG_STATIC | FLAG_HELD)) != 0;
    const int64_t b = copy ? static_cast<int64_t>(value->storlen < 0 ? 0 : value->storlen) + 8 : strl_gso_size(value);

    // The ceiling is checked before anything changes, counting the holder
    // and record this store would add, so that a refusal leaves the cell as
    // it was.
    strl_igso* r = holder ? holder->igso : nullptr;
    const bool new_holder = !holder;
    // The present record can be reused only if this holder is its sole user. A shared one must
    // stay as it is for the other cells, and the empty record must never receive a value, whatever
    // its count.
    const bool new_record = !r || r == strl_igso_empty || r->linkcnt != 1;
    const int64_t c = new_record ? 0 : strl_gso_size(r->GSO);
    // Storing "abc" into an empty cell adds 12 + 24 + 40 = 76 bytes: header and 4 stored bytes,
    // holder, record. Replacing it in its own record by "abcdef" adds 15 - 12 = 3.
    const int64_t delta = b - c + (new_holder ? static_cast<int64_t>(HOLDER_BYTES) : 0) +
                          (new_record ? static_cast<int64_t>(RECORD_BYTES) : 0);
    if (over_ceiling(delta)) {
        strl_gso_release(value);
        return status(1);
    }
    if (copy) {
        // Made before record_drop_value runs below, since value may be the very one this cell's
        // record holds; dropping it first would free the bytes still to be copied.
        strl_gso* fresh = typed_copy(value->type, value->storlen, strl_gso_bytes(value));
        if (!fresh) return status(1);
        value = fresh;
    }

    if (new_holder) {
        holder = strl_blob_new(head);
        if (strl_is_status(holder)) {
            strl_gso_release(value);
            return holder;
        }
    }
    if (new_record) {
        strl_igso* fresh = strl_igso_new();
        // The old record is unlinked only once the new one exists, so a failure leaves an existing
        // holder with its value. A holder made in this call is removed again, since no cell knows
        // it yet.
        if (!fresh) {
            if (new_holder) strl_blob_free(holder);
            strl_gso_release(value);
            return status(1);
        }
        strl_igso_unlink(holder->igso);
        fresh->linkcnt = 1;
        holder->igso = fresh;
        r = fresh;
    }
    record_drop_value(r);
    record_attach_value(r, value);
    return holder;
}

int strl_cell_set_vo(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value)
{
    return change_cell(ds, v, o, [&](dsablobdf* holder) { return strl_cell_set(ds->blobs, holder, value); });
}

dsablobdf* strl_cell_share(dsablobdf* head, dsablobdf* holder, dsablobdf* source)
{
    if (strl_is_status(source)) source = nullptr;
    if (!source || !source->igso || record_is_empty_text(source->igso)) {
        strl_blob_free(holder);
        return nullptr;
    }
    if (!holder) {
        holder = strl_blob_new(head);
        if (strl_is_status(holder)) return holder;
    }
    // No bytes are copied: both holders now use one record, and a later strl_cell_set on either
    // finds a count above 1 and splits off. If they share the record already, the count must stay,
    // as there is still one link per holder.
    if (holder->igso != source->igso) {
        strl_igso* shared = source->igso;
        shared->linkcnt += 1;
        strl_igso_unlink(holder->igso);
        holder->igso = shared;
    }
    return holder;
}

int strl_cell_share_vo(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o)
{
    dsablobdf* source = cell_holder(ds_cell_ptr(ds, src_v, src_o));
    return change_cell(ds, v, o, [&](dsablobdf* holder) { return strl_cell_share(ds->blobs, holder, source); });
}

int strl_cell_head(strl_gso** value, dsablobdf* holder, int64_t len)
{
    if (!holder || strl_is_status(holder)) {
        strl_gso* v = pooled_text(nullptr, 0);
        *value = v ? v : strl_empty;
        return v ? 0 : 1;
    }
    const strl_igso* r = holder->igso;
    if (len < 0) len = 0;
    // len is in text bytes, while the record counts the NUL. For "hello" (storlen 6) and len 3,
    // want is 4 and the result is "hel"; for len 10 the stored 6 bytes are the limit and the whole
    // text comes back.
    const int64_t want = len + (r->GSOtype == STRL_TEXT ? 1 : 0);
    const int64_t storlen = static_cast<int64_t>(r->GSOstorlen);
    return strl_igso_head(value, holder->igso, want < storlen ? want : storlen);
}

// ---- Registry -----------------------------------------------------------------

int ds_register(dsadf* ds)
{
    ds_registry_t& r = ds_registry;
    // first_free is the lowest empty slot, or -1 when there is none. That is why the search for
    // the next one can start just above the slot filled here.
    if (r.count >= DS_REGISTRY_MAX || r.first_free < 0) return 1;
    r.slot[r.first_free] = ds;
    ++r.count;
    int32_t next = -1;
    for (int32_t i = r.first_free + 1; i <= DS_REGISTRY_MAX; ++i) {
        if (!r.slot[i]) {
            next = i;
            break;
        }
    }
    r.first_free = next;
    ds->blobs = strl_list_new();
    if (!ds->blobs) {
        // The slot is already taken, so it has to be given back; the null list is harmless there,
        // as strl_list_free returns at once on null.
        ds_unregister(ds);
        return 1;
    }
    return 0;
}

void ds_unregister(dsadf* ds)
{
    ds_registry_t& r = ds_registry;
    for (int32_t i = 0; i <= DS_REGISTRY_MAX; ++i) {
        if (r.slot[i] != ds) continue;
        r.slot[i] = nullptr;
        --r.count;
        // Moves down only, which keeps first_free the lowest empty slot.
        if (r.first_free < 0 || i < r.first_free) r.first_free = i;
        break;
    }
    // Runs even if ds was in no slot. It frees every holder the dataset's strL cells point to, so
    // those cells must not be read afterwards.
    strl_list_free(ds->blobs);
    ds->blobs = nullptr;
}

// ---- Dumps ---------------------------------------------------------------------

int strl_dump_gso(strl_gso* value)
{
    const uint8_t saved = out_set_level(OUT_TEXT);
    int32_t brk = text_hex("GSO     at ", value);
    if (is_value(value)) {
        const int64_t to_contents = strl_gso_bytes(value) - reinterpret_cast<const char*>(value);
        brk |= out_textf("  type         %u\n", value->type);
        brk |= out_textf("  style        %u\n", value->style);
        brk |= out_textf("  flags        0x%02x\n", value->flags);
        brk |= out_textf("  unused       %u\n", value->unused);
        brk |= out_textf("  storlen      %d\n", value->storlen);
        brk |= out_textf("  size         %" PRId64 "\n", strl_gso_size(value));
        brk |= out_textf("  bytes to con %" PRId64 "\n", to_contents);
        if (value->type == STRL_TEXT && value->storlen < 40) {
            brk |= out_text("  contents    |");
            brk |= out_str_bytes(strl_gso_bytes(value), static_cast<long>(content_len(value)), 0);
            brk |= out_text("|\n");
            brk |= out_text("\n");
        } else {
            brk |= out_text("  contents     ");
            brk |= out_text("<not shown>\n");
        }
    }
    out_flush();
    // The dumps nest, each saving the output level and putting it back, so the caller's level
    // survives. The results of the output calls are gathered in brk, and a nonzero one keeps the
    // deeper dumps from starting.
    out_level = saved;
    return brk;
}

int strl_dump_igso(strl_igso* record, int deep)
{
    const uint8_t saved = out_set_level(OUT_TEXT);
    int32_t brk = text_hex("Dsaigso at ", record);
    if (record) {
        brk |= text_hex("  GSO          ", record->GSO);
        brk |= out_textf("  Filepos      %" PRIu64 "\n", record->Filepos);
        brk |= out_textf("  gsono_var    %u\n", record->gsono_var);
        brk |= out_textf("  gsono_obs    %d\n", record->gsono_obs);
        brk |= out_textf("  GSOtype      %u\n", record->GSOtype);
        brk |= out_textf("  GSOstorlen   %u\n", record->GSOstorlen);
        brk |= out_textf("  linkcnt      %" PRIu64 "\n", record->linkcnt);
        if (deep && !brk) brk |= strl_dump_gso(record->GSO);
    }
    out_level = saved;
    return brk;
}

int strl_dump_blob(dsablobdf* holder, int deep)
{
    const uint8_t saved = out_set_level(OUT_TEXT);
    int32_t brk = out_text("\n");
    brk |= text_hex("Dsablob at ", holder);
    if (holder) {
        brk |= text_hex("  prev Dsablob ", holder->prev);
        brk |= text_hex("  next Dsablob ", holder->next);
        brk |= text_hex("       Dsaigso ", holder->igso);
        if (deep && !brk) brk |= strl_dump_igso(holder->igso, deep);
    }
    out_level = saved;
    return brk;
}

int strl_dump_list(dsablobdf* head)
{
    int brk = strl_dump_blob(head, 0);
    // Shallow dumps, one holder after another, stopping at the first nonzero result. A null head
    // prints its address line and nothing more.
    for (dsablobdf* h = head ? head->next : nullptr; h && !brk; h = h->next) brk = strl_dump_blob(h, 0);
    return brk;
}
