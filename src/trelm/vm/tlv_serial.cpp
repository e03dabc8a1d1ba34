// Value files: the writer and reader of the graph of object records.
#include "trelm/vm/tlv_serial.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <unordered_map>
#include <vector>

#include "core/io_full.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_struct.h"

namespace {

// Records nest through pointers; a chain deeper than this is refused rather
// than running the machine's stack out (writing: 2, reading: 5).
constexpr int MAX_DEPTH = 2000;
// Upper limit for a 64-bit dimension or member count read from a file, tested before the number is
// narrowed to int32.
constexpr int64_t MAX_DIM = 2147483620;

// Shared by writing and reading: while either runs, a nested call of either kind returns
// TL_VS_BUSY. busy_guard sets and clears it.
bool busy = false;

// The code stored in the file head: 2 when the low byte comes first in memory, 1 when the high
// byte does. The number 1 held in two bytes shows which.
uint8_t host_order()
{
    const uint16_t one = 1;
    uint8_t first;
    memcpy(&first, &one, 1);
    return first ? 2 : 1;
}

// Files carry letters rather than the machine's type codes. A result of 0 means that the type
// cannot be saved.
char letter_of(int16_t type)
{
    switch (type) {
    case TL_REAL: return 'R';
    case TL_COMPLEX: return 'C';
    case TL_STRING: return 'S';
    case TL_POINTER: return 'P';
    case TL_STRUCT: return 'T';
    case TL_CLASS: return 'L';
    default: return 0;
    }
}

// The reverse of letter_of. The return value is a status, 0 for a known letter and 1 otherwise, in
// which case *type is not set.
int16_t type_of(uint8_t letter, int16_t* type)
{
    switch (letter) {
    case 'R': *type = TL_REAL; return 0;
    case 'C': *type = TL_COMPLEX; return 0;
    case 'S': *type = TL_STRING; return 0;
    case 'P': *type = TL_POINTER; return 0;
    case 'T': *type = TL_STRUCT; return 0;
    case 'L': *type = TL_CLASS; return 0;
    default: return 1;
    }
}

// Counts one level of nesting for as long as it lives, so that each early return of the recursive
// object functions restores the depth.
struct depth_guard {
    int& d;
    explicit depth_guard(int& depth) : d(++depth) {}
    ~depth_guard() { --d; }
};

// ---- Writing ---------------------------------------------------------------------

struct writer {
    int fd;
    int format;
    // Objects already begun, by address, with their numbers. It is what turns a second reference,
    // or a cycle, into a short KEY record.
    std::unordered_map<const void*, int32_t> table;
    // Numbering starts at 1, because the reader refuses a nested object numbered 0.
    int32_t next = 1;
    int depth = 0;
    // Small fields gather here; large arrays go straight to the descriptor.
    static constexpr size_t BUF = 1 << 16;
    std::vector<uint8_t> buf = std::vector<uint8_t>(BUF);
    size_t used = 0;

    int flush()
    {
        if (used == 0) return 0;
        const int64_t n = static_cast<int64_t>(used);
        // The buffer counts as empty even if the write below fails, so the final flush does not
        // send the same bytes again.
        used = 0;
        return io_write_full64(fd, buf.data(), n) == n ? 0 : TL_VS_SHORT;
    }
    int put(const void* p, int64_t n)
    {
        if (n <= 0) return 0;
        // With 65000 bytes waiting in the 65536-byte buffer, a field of 1000 flushes first and is
        // then stored, while one of 70000 flushes and goes straight to the descriptor. Flushing
        // first in both cases keeps the bytes in order.
        if (static_cast<uint64_t>(n) > BUF - used) {
            if (flush()) return TL_VS_SHORT;
            if (static_cast<uint64_t>(n) >= BUF) return io_write_full64(fd, p, n) == n ? 0 : TL_VS_SHORT;
        }
        memcpy(buf.data() + used, p, static_cast<size_t>(n));
        used += static_cast<size_t>(n);
        return 0;
    }
    // Numbers are written in the machine's own byte order, which the file head records; swapping
    // is left to the reader.
    int u8(uint8_t x) { return put(&x, 1); }
    int i32(int32_t x) { return put(&x, 4); }
    int i64(int64_t x) { return put(&x, 8); }
    int put_double(double x) { return put(&x, 8); }
    // Tags are three letters plus the ending NUL, four bytes in all.
    int tag(const char* t) { return put(t, 4); }
    // An object number or a dimension: 64 bits in format 1, 32 in format 0.
    int num(int32_t x) { return format == 1 ? i64(x) : i32(x); }

    int object(const void* obj);
    int ref(const void* target);
    int data(const tl_matrix* v);
    int name(const char* text);
    int view_data(const tl_matrix* v);
    int definition(const tl_matrix* v, int64_t k);
};

// Writes one reference as NUL, as KEY with the number of an object already begun, or as NEW
// followed by the full object. Together with object and data it walks the graph depth first, so
// each object's contents appear once, at its first mention.
int writer::ref(const void* target)
{
    // Functions cannot be saved, so a pointer to one is written like an empty pointer and is null
    // when read back.
    if (!target || obj_kind_of(target) == TL_KIND_FUNCTION) return tag("NUL");
    auto it = table.find(target);
    if (it != table.end()) {
        if (int e = tag("KEY")) return e;
        return num(it->second);
    }
    if (int e = tag("NEW")) return e;
    return object(target);
}

int writer::data(const tl_matrix* v)
{
    const int64_t n = int64_t(v->u1) * v->u2;
    // Views go first because the cases below read the element array directly.
    if (v->cu3 != 0) return view_data(v);
    switch (v->cu2) {
    case TL_REAL: return put(v->data, n * 8);
    // Two doubles per element: all real parts followed by all imaginary parts, in one piece as
    // they lie in memory.
    case TL_COMPLEX: return put(v->data, n * 16);
    case TL_STRING: {
        auto* const* slots = static_cast<void* const*>(v->data);
        for (int64_t k = 0; k < n; ++k) {
            const int32_t len = tl_str_len(slots[k]);
            if (int e = i32(len)) return e;
            if (int e = put(tl_str_bytes(slots[k]), len)) return e;
        }
        return 0;
    }
    case TL_POINTER: {
        auto* const* slots = static_cast<void* const*>(v->data);
        for (int64_t k = 0; k < n; ++k)
            if (int e = ref(slots[k])) return e;
        return 0;
    }
    case TL_STRUCT:
    case TL_CLASS: {
        auto* const* slots = static_cast<void* const*>(v->data);
        for (int64_t k = 0; k < n; ++k) {
            // Each struct or class element must have an instance, since its member list is checked
            // against it.
            if (!slots[k]) return TL_VS_TYPE;
            // The member list lets the reader rebuild the instance under the definition it has in
            // memory. Format 0 has no place for it.
            if (format == 1)
                if (int e = definition(v, k)) return e;
            if (int e = ref(slots[k])) return e;
        }
        return 0;
    }
    default: return TL_VS_TYPE;
    }
}

// A view onto the dataset: its cells, row by row, as the matrix it shows.
int writer::view_data(const tl_matrix* v)
{
    // The view is brought up to date before any cell is read; if that fails, no cell is written.
    if (tl_view_refresh(v)) return TL_VS_VIEW;
    for (int32_t i = 0; i < v->u1; ++i)
        for (int32_t j = 0; j < v->u2; ++j) {
            if (v->cu2 == TL_REAL) {
                if (int e = put_double(tl_view_get_real(v, i, j))) return e;
                continue;
            }
            // The block starts with a 4-byte word and the text follows it. The alignment is needed
            // because that word is read as an int32.
            alignas(4) char block[4 + TL_VIEW_STRBUF];
            tl_view_get_strblk(v, i, j, block);
            const int32_t len = tl_str_len(*reinterpret_cast<int32_t*>(block) ? block : nullptr);
            if (int e = i32(len)) return e;
            if (int e = put(block + 4, len)) return e;
        }
    return 0;
}

int writer::name(const char* text)
{
    size_t len = strlen(text);
    // The length is stored in one byte, so a name of 300 bytes is written as its first 255.
    if (len > 255) len = 255;
    if (int e = u8(static_cast<uint8_t>(len))) return e;
    return put(text, static_cast<int64_t>(len));
}

// The member list of element k's definition: its name, then the names,
// element types and organisations of its members.
int writer::definition(const tl_matrix* v, int64_t k)
{
    const bool is_class = v->cu2 == TL_CLASS;
    tl_function* def;
    const char* def_name;
    int32_t count;
    if (is_class) {
        def = tl_class_of_element(v, k);
        if (!def || !tl_is_classdef(def)) return TL_VS_TYPE;
        def_name = tl_cd_name(def);
        count = def->code[TL_CD_SLOTS];
    } else {
        def_name = tl_struct_name_at_lin(v, k);
        def = def_name ? tl_find_structdef(def_name) : nullptr;
        if (!def) return TL_VS_TYPE;
        count = def->code[3];
    }
    const auto* inst = static_cast<const tl_matrix*>(static_cast<void* const*>(v->data)[k]);
    // The reader demands exactly count members in the saved instance, so an instance that does not
    // match its definition is refused here.
    if (!def_name || count < 0 || inst->cu2 != TL_POINTER || int64_t(inst->u1) * inst->u2 != count) return TL_VS_TYPE;
    // All texts are gathered before the DEF tag goes out, so a member that cannot be described
    // stops the record before its list has begun.
    std::vector<std::string> names(static_cast<size_t>(count)), types(names), orgs(names);
    char buf[64];
    for (int32_t i = 0; i < count; ++i) {
        const char* member = is_class ? tl_cd_text(def, def->code[tl_cd_slot_at(def, i) + TL_CD_VNAME])
                                      : tl_struct_member_name(def, i);
        if (!member) return TL_VS_TYPE;
        names[i] = member;
        if (is_class ? tl_class_slot_eltype_name(def, i, buf) : tl_struct_member_eltype_name(def, i, buf))
            return TL_VS_TYPE;
        types[i] = buf;
        if (is_class ? tl_class_slot_org_name(def, i, buf) : tl_struct_member_org_name(def, i, buf)) return TL_VS_TYPE;
        orgs[i] = buf;
    }
    int e = tag("DEF");
    if (!e) e = i64(count);
    if (!e) e = name(def_name);
    // Three full lists follow one another: names, then element types, then organisations. The
    // reader cuts its buffer into the same three parts, so this order belongs to the file format.
    for (const auto* list : {&names, &types, &orgs})
        for (const std::string& t : *list)
            if (!e) e = name(t.c_str());
    if (!e) e = tag("/DE");
    return e;
}

// Writes one object: header, number, type, dimensions, contents and closing tags. Nested objects
// are written in the middle of the contents through ref, which calls back here.
int writer::object(const void* obj)
{
    depth_guard g(depth);
    if (depth > MAX_DEPTH) return TL_VS_TYPE;
    const int32_t kind = obj_kind_of(obj);
    const auto* v = kind == TL_KIND_VALUE ? static_cast<const tl_matrix*>(obj) : nullptr;
    const char* name = v && v->name ? v->name->name : "";
    size_t len = strlen(name);

    // The number is taken and entered in the table before the contents are written. A pointer that
    // leads back to this object then finds it and becomes a KEY; entered later, a cycle would
    // recurse until the depth limit.
    const int32_t number = next++;
    try {
        table.emplace(obj, number);
    } catch (const std::bad_alloc&) {
        return TL_VS_MEMORY;
    }
    const uint8_t kind_code = v ? 1 : kind == TL_KIND_FUNCTION ? 2 : 255;
    int e = tag("OBJ");
    if (format == 1) {
        // Format 1 cuts a long name to fit its length byte. Format 0 has a fixed field of 33 bytes
        // and refuses a longer name, because cutting would change it unnoticed.
        if (len > 255) len = 255;
        if (!e) e = u8(1);
        if (!e) e = u8(kind_code);
        if (!e) e = u8(static_cast<uint8_t>(len));
        if (!e) e = put(name, static_cast<int64_t>(len));
    } else {
        if (len > 33) return TL_VS_NAME;
        char fixed[33] = {};
        memcpy(fixed, name, len);
        if (!e) e = u8(kind_code);
        if (!e) e = put(fixed, 33);
    }
    if (!e) e = num(number);
    if (e) return e;
    // Reached when a function itself is the value to save, as ref writes nested ones as NUL. The
    // header has been put by then, so the output is incomplete and the caller must heed the
    // result.
    if (kind_code == 2) return TL_VS_FUNCTION;
    if (kind_code != 1) return TL_VS_TYPE;

    if (v->cu2 == TL_TMP) return TL_VS_REF;
    const char letter = letter_of(v->cu2);
    if (!letter || (format == 0 && v->cu2 == TL_CLASS)) return TL_VS_TYPE;
    e = tag("MAT");
    // Version 2 says that each element is preceded by its member list. Plain types keep version 1.
    if (!e && format == 1) e = u8(v->cu2 == TL_STRUCT || v->cu2 == TL_CLASS ? 2 : 1);
    if (!e) e = u8(static_cast<uint8_t>(letter));
    if (!e) e = num(v->u1);
    if (!e) e = num(v->u2);
    if (!e) e = data(v);
    // The closing tags are the opening ones spelled backwards, and they let the reader notice when
    // it has lost its place.
    if (!e) e = tag("TAM");
    if (!e) e = tag("JBO");
    return e;
}

// ---- Reading ---------------------------------------------------------------------

struct reader {
    int fd;
    int format;
    bool swap;
    int strict;
    int64_t left;  // bytes left in a regular file; -1 when not known
    // Values by object number, entered before their contents are read. It holds no counts of its
    // own; made lists what must be freed on failure.
    std::unordered_map<int64_t, tl_matrix*> table;
    std::vector<tl_matrix*> made;
    int depth = 0;
    char* name_out = nullptr;

    int get(void* p, int64_t n)
    {
        if (n <= 0) return 0;
        // A length that the rest of the file cannot satisfy fails before the read. Without a known
        // size, as for a pipe, only a short read shows it.
        if (left >= 0 && n > left) return TL_VS_SHORT;
        if (io_read_full64(fd, p, n) != n) return TL_VS_SHORT;
        if (left >= 0) left -= n;
        return 0;
    }
    int u8(uint8_t* x) { return get(x, 1); }
    int i32(int32_t* x)
    {
        if (int e = get(x, 4)) return e;
        if (swap) util_swap_bytes(x, 4);
        return 0;
    }
    int i64(int64_t* x)
    {
        if (int e = get(x, 8)) return e;
        if (swap) util_swap_bytes(x, 8);
        return 0;
    }
    int tag(const char* t)
    {
        char got[4];
        if (int e = get(got, 4)) return e;
        return memcmp(got, t, 4) == 0 ? 0 : TL_VS_FORMAT;
    }
    // An object number: format 1 a 64-bit integer whose high half is 0,
    // format 0 an int32; never negative.
    int number(int64_t* x)
    {
        if (format == 1) {
            if (int e = i64(x)) return e;
            // The writer stores int32 numbers widened to 64 bits, so a larger one means the file
            // is damaged.
            return *x < 0 || *x > INT32_MAX ? TL_VS_FORMAT : 0;
        }
        int32_t n;
        if (int e = i32(&n)) return e;
        *x = n;
        return n < 0 ? TL_VS_FORMAT : 0;
    }
    int dim(int32_t* x)
    {
        if (format == 1) {
            int64_t d;
            if (int e = i64(&d)) return e;
            if (d < 0 || d > MAX_DIM) return TL_VS_FORMAT;
            *x = static_cast<int32_t>(d);
            return 0;
        }
        int32_t d;
        if (int e = i32(&d)) return e;
        if (d < 0) return TL_VS_FORMAT;
        if (d == INT32_MAX) return TL_VS_SIZE;
        *x = d;
        return 0;
    }
    int skip(int64_t n)
    {
        // Skipped bytes are read and dropped rather than seeked over, so this works on a pipe and
        // left stays correct.
        char scratch[256];
        while (n > 0) {
            const int64_t k = n < 256 ? n : 256;
            if (int e = get(scratch, k)) return e;
            n -= k;
        }
        return 0;
    }

    int object(tl_matrix** out, int64_t* num);
    int ref(void** slots, int64_t k);
    int data(tl_matrix* m, uint8_t version);
    int instance(tl_matrix* m, int64_t k);
    int text(char* dst);
    void discard();
    std::vector<tl_matrix*> built;  // instances rebuilt from saved members
    std::vector<tl_matrix*> held;   // the saved members, released when the read succeeds
};

// Fills slot k from one reference. NUL leaves the slot as it was created, KEY links to a value
// already in the table, and NEW reads a nested object and links to that.
int reader::ref(void** slots, int64_t k)
{
    char t[4];
    if (int e = get(t, 4)) return e;
    if (memcmp(t, "NUL", 4) == 0) return 0;
    if (memcmp(t, "KEY", 4) == 0) {
        int64_t n;
        if (int e = number(&n)) return e;
        auto it = table.find(n);
        // A KEY may name an object whose contents are still being read, which is how cycles come
        // back. A number not met so far is an error, since the writer numbers an object before
        // anything refers to it.
        if (it == table.end()) return TL_VS_REF;
        tl_ptr_slot_set(slots, k, it->second);
        return 0;
    }
    if (memcmp(t, "NEW", 4) != 0) return TL_VS_FORMAT;
    tl_matrix* child = nullptr;
    int64_t n = 0;
    if (int e = object(&child, &n)) return e;
    if (!child || n == 0) return TL_VS_REF;
    tl_ptr_slot_set(slots, k, child);
    return 0;
}

int reader::data(tl_matrix* m, uint8_t version)
{
    const int64_t n = int64_t(m->u1) * m->u2;
    switch (m->cu2) {
    case TL_REAL:
    case TL_COMPLEX: {
        const int64_t doubles = m->cu2 == TL_REAL ? n : 2 * n;
        if (int e = get(m->data, doubles * 8)) return e;
        if (swap) {
            auto* d = static_cast<uint8_t*>(m->data);
            // Each double is turned around on its own, since the file has the other byte order;
            // the order of the elements does not change.
            for (int64_t i = 0; i < doubles; ++i) util_swap_bytes(d + 8 * i, 8);
        }
        return 0;
    }
    case TL_STRING: {
        auto** slots = static_cast<void**>(m->data);
        for (int64_t k = 0; k < n; ++k) {
            int32_t len;
            if (int e = i32(&len)) return e;
            if (len < 0) return TL_VS_FORMAT;
            // Checked before allocating, so a damaged length cannot ask for more memory than the
            // file has bytes to fill.
            if (left >= 0 && len > left) return TL_VS_SHORT;
            if (tl_str_alloc(slots, k, len)) return TL_VS_MEMORY;
            // The text begins 4 bytes into the string block, after its length word.
            if (len > 0)
                if (int e = get(static_cast<char*>(slots[k]) + 4, len)) return e;
        }
        return 0;
    }
    case TL_POINTER: {
        auto** slots = static_cast<void**>(m->data);
        for (int64_t k = 0; k < n; ++k)
            if (int e = ref(slots, k)) return e;
        return 0;
    }
    case TL_STRUCT:
    case TL_CLASS:
        // Elements without their definitions' member lists cannot be
        // rebuilt: nothing would say how many members an instance needs.
        if (version < 2) return TL_VS_TYPE;
        for (int64_t k = 0; k < n; ++k)
            if (int e = instance(m, k)) return e;
        return 0;
    default: return TL_VS_TYPE;
    }
}

// A length-prefixed name, cut to TL_VS_NAME_MAX bytes.
int reader::text(char* dst)
{
    uint8_t len;
    if (int e = u8(&len)) return e;
    const int64_t keep = len < TL_VS_NAME_MAX ? len : TL_VS_NAME_MAX;
    // Zeroing the whole field first gives the text its ending NUL, as at most TL_VS_NAME_MAX of
    // its bytes are filled. The cut-off rest is still consumed, or the next field would start in
    // the middle of this one.
    memset(dst, 0, TL_VS_NAME_MAX + 1);
    if (int e = get(dst, keep)) return e;
    return skip(len - keep);
}

// Element k of a struct or class matrix: the member list, the saved
// instance (a pointer array of exactly that many members), then the
// instance rebuilt under the definition now in memory.
int reader::instance(tl_matrix* m, int64_t k)
{
    constexpr int32_t W = TL_VS_NAME_MAX + 1;
    if (int e = tag("DEF")) return e;
    int64_t count;
    if (int e = i64(&count)) return e;
    if (count < 0 || count > MAX_DIM) return TL_VS_FORMAT;
    // Each of the 3 * count texts takes at least its length byte. With 1,000,000 members and
    // 2,000,000 bytes left, the 3,000,000 needed are not there, and the larger buffer below is
    // never asked for.
    if (left >= 0 && 3 * count > left) return TL_VS_SHORT;
    char def_name[W];
    if (int e = text(def_name)) return e;
    std::vector<char> lists;
    try {
        // One row of W bytes for each text, and one byte more so that the buffer is not empty when
        // there are no members.
        lists.assign(static_cast<size_t>(3 * count * W + 1), 0);
    } catch (const std::bad_alloc&) {
        return TL_VS_MEMORY;
    }
    for (int64_t i = 0; i < 3 * count; ++i)
        if (int e = text(lists.data() + i * W)) return e;
    if (int e = tag("/DE")) return e;

    // A one-element slot array lets ref read the saved instance like any pointer. The count that
    // this slot takes is handed over to held and given back when the whole read has succeeded.
    void* slot[1] = {nullptr};
    if (int e = ref(slot, 0)) return e;
    auto* saved = static_cast<tl_matrix*>(slot[0]);
    if (saved) held.push_back(saved);
    if (!saved || saved->cu2 != TL_POINTER || saved->cu3 != 0 || int64_t(saved->u1) * saved->u2 != count)
        return TL_VS_FORMAT;

    const char* names = lists.data();
    // With 2 members the names fill rows 0 and 1, the types rows 2 and 3 and the organisations
    // rows 4 and 5.
    const char* types = names + count * W;
    const char* orgs = types + count * W;
    // Rebuilding may set the machine's error code. A failure is reported through the return value
    // alone, so the earlier code is put back.
    const int32_t err = tl_errcode;
    const auto c = static_cast<int32_t>(count);
    tl_matrix* inst = m->cu2 == TL_CLASS ? tl_class_from_saved(def_name, nullptr, saved, names, types, orgs, c, W, strict)
                                         : tl_struct_from_saved(def_name, nullptr, saved, names, types, orgs, c, W, strict);
    tl_errcode = err;
    if (!inst) return TL_VS_FORMAT;
    // Recorded before it is linked, so that discard finds the instance if something later in the
    // file fails.
    built.push_back(inst);
    tl_ptr_slot_set(static_cast<void**>(m->data), k, inst);
    return 0;
}

// Reads one object as writer::object lays it out. *out is set only after the closing tags match;
// until then the value is reachable through table and made, and on an error it is left for
// discard.
int reader::object(tl_matrix** out, int64_t* num)
{
    *out = nullptr;
    depth_guard g(depth);
    if (depth > MAX_DEPTH) return TL_VS_FORMAT;
    if (int e = tag("OBJ")) return e;
    uint8_t kind, version = 1;
    char name[TL_VS_NAME_MAX + 1] = {};
    if (format == 1) {
        if (int e = u8(&version)) return e;
        if (version == 0) return TL_VS_FORMAT;
        if (version > 1) return TL_VS_NEWER;
        if (int e = u8(&kind)) return e;
        if (kind != 1 && kind != 2) return TL_VS_FORMAT;
        uint8_t len;
        if (int e = u8(&len)) return e;
        const int64_t keep = len < TL_VS_NAME_MAX ? len : TL_VS_NAME_MAX;
        if (int e = get(name, keep)) return e;
        if (int e = skip(len - keep)) return e;
    } else {
        if (int e = u8(&kind)) return e;
        if (kind != 1 && kind != 2) return TL_VS_FORMAT;
        char fixed[33];
        if (int e = get(fixed, 33)) return e;
        // Only 32 of the 33 bytes are taken over; the field in the file need not end in a NUL,
        // while name is zeroed beforehand.
        memcpy(name, fixed, 32);
    }
    if (int e = number(num)) return e;
    if (kind == 2) return TL_VS_FUNCTION;
    // Only the outermost object's name is reported. Nested objects are read at depth 2 or more.
    if (name_out && depth == 1) str_lcopy(name_out, name, TL_VS_NAME_MAX + 1);

    if (int e = tag("MAT")) return e;
    if (format == 1) {
        if (int e = u8(&version)) return e;
        if (version == 0) return TL_VS_FORMAT;
        if (version > 2) return TL_VS_NEWER;
    }
    uint8_t letter;
    int16_t type;
    if (int e = u8(&letter)) return e;
    if (type_of(letter, &type) || (format == 0 && type == TL_CLASS)) return TL_VS_FORMAT;
    int32_t rows, cols;
    if (int e = dim(&rows)) return e;
    if (int e = dim(&cols)) return e;
    const int64_t count = int64_t(rows) * cols;
    // Two valid dimensions can still have too large a product: 100000 x 100000 is 10,000,000,000
    // elements.
    if (count > INT32_MAX) return TL_VS_SIZE;
    // Every element takes at least 4 bytes of the file: a count that the
    // rest of the file cannot hold is refused before anything is allocated.
    const int64_t least = type == TL_REAL ? 8 : type == TL_COMPLEX ? 16 : 4;
    // A 1000 x 1000 real matrix needs 8,000,000 bytes of contents, so it is refused if fewer are
    // left.
    if (left >= 0 && count * least > left) return TL_VS_SHORT;

    tl_matrix* m = tl_new_matrix(type, rows, cols);
    if (!m) return TL_VS_MEMORY;
    try {
        made.push_back(m);
    } catch (const std::bad_alloc&) {
        // A value that could not be entered in made would be lost to discard, so it is freed on
        // the spot.
        tl_free_nodestruct(m);
        return TL_VS_MEMORY;
    }
    // This has to come before the contents are read, so that references from inside the object
    // back to it can be resolved.
    if (!table.emplace(*num, m).second) return TL_VS_FORMAT;  // a number given twice
    if (int e = data(m, version)) return e;
    if (int e = tag("TAM")) return e;
    if (int e = tag("JBO")) return e;
    *out = m;
    return 0;
}

// Frees everything this read created: the records' values and the
// rebuilt instances point at each other (cycles too), and the instances
// also hold fresh member values. The records and instances are held alive
// while their links are cut, so that releasing the fresh values frees
// only those; then each is freed once.
void reader::discard()
{
    std::vector<tl_matrix*> all = made;
    all.insert(all.end(), built.begin(), built.end());
    const std::unordered_set<void*> own(all.begin(), all.end());
    // Only these arrays hold counted references to other values. Numbers, strings and views have
    // no links to cut.
    auto links = [](tl_matrix* m) {
        return m->cu3 == 0 && m->data && (m->cu2 == TL_POINTER || m->cu2 == TL_STRUCT || m->cu2 == TL_CLASS);
    };
    // The counts are set far above what the releases below can take away, so none of these values
    // is freed while the lists still name it.
    for (tl_matrix* m : all) m->lc = 1 << 30;
    // First pass: links between the read's own values are simply cleared. Their counts no longer
    // matter, because each of them is freed directly at the end.
    for (tl_matrix* m : all) {
        if (!links(m)) continue;
        auto** slots = static_cast<void**>(m->data);
        for (int64_t k = 0, n = int64_t(m->u1) * m->u2; k < n; ++k)
            if (own.count(slots[k])) slots[k] = nullptr;
    }
    // Second pass: what remains in the slots was made while rebuilding and is in neither list, so
    // it is released in the normal way. Taking it out of the slot first keeps it from being
    // released twice.
    for (tl_matrix* m : all) {
        if (!links(m)) continue;
        auto** slots = static_cast<void**>(m->data);
        for (int64_t k = 0, n = int64_t(m->u1) * m->u2; k < n; ++k)
            if (void* p = tl_ptr_slot_take(slots, k)) tl_release(p);
    }
    for (tl_matrix* m : all) tl_free_nodestruct(m);
    made.clear();
    built.clear();
    held.clear();
}

struct busy_guard {
    busy_guard() { busy = true; }
    ~busy_guard() { busy = false; }
};

}  // namespace

int32_t tl_value_write(int fd, const void* value)
{
    if (busy) return TL_VS_BUSY;
    busy_guard g;
    writer w;
    w.fd = fd;
    // This debug flag selects the older layout, format 0, with 32-bit numbers and fixed name
    // fields.
    w.format = set_debug_flags[2] ? 0 : 1;
    // The first six bytes identify the file, then come the format and the byte order. These two
    // are single bytes, so they can be read before it is known whether to swap.
    const uint8_t head[8] = {'M', 'O', 'T', 'O', 'P', 0, static_cast<uint8_t>(w.format), host_order()};
    int e = w.put(head, 8);
    if (!e) e = w.object(value);
    if (!e) e = w.put("POTOM", 6);
    // What is buffered is sent even after an error, but the first error is the one returned.
    const int f = w.flush();
    return e ? e : f;
}

int32_t tl_value_read(int fd, tl_matrix** out, char* name, int strict)
{
    *out = nullptr;
    if (name) name[0] = 0;
    if (busy) return TL_VS_BUSY;
    busy_guard g;
    reader r;
    r.fd = fd;
    r.strict = strict;
    r.name_out = name;
    r.left = -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = lseek(fd, 0, SEEK_CUR);
        // Counted from the current position, not from the start, since the descriptor may already
        // have been moved past other contents. For anything but a regular file left stays -1.
        if (at >= 0) r.left = st.st_size > at ? st.st_size - at : 0;
    }

    uint8_t head[8];
    // Read directly, not through get, so that having no bytes at all is told apart as TL_VS_EOF.
    // The reader takes no more than the value's own bytes, so a caller can read several values in
    // a row until that result.
    const int64_t got = io_read_full64(fd, head, 6);
    if (got == 0) return TL_VS_EOF;
    if (got != 6 || memcmp(head, "MOTOP", 6) != 0) return TL_VS_FORMAT;
    if (r.left >= 0) r.left -= 6;
    if (r.get(head + 6, 2)) return TL_VS_FORMAT;
    if (head[7] != 1 && head[7] != 2) return TL_VS_FORMAT;
    if (head[6] > 1) return TL_VS_NEWER;
    r.format = head[6];
    // Compared with this machine's order, not with a fixed one: a file is swapped only when it
    // comes from the other kind.
    r.swap = head[7] != host_order();

    tl_matrix* v = nullptr;
    int64_t num = 0;
    int e = r.object(&v, &num);
    if (!e) {
        char tail[6];
        if (r.get(tail, 6) || memcmp(tail, "POTOM", 6) != 0) e = TL_VS_FORMAT;
    }
    if (e) {
        // One place cleans up after a failure at any depth, which is why the functions above
        // return at once without freeing what they have linked.
        r.discard();
        return e;
    }
    // The saved members have been copied into their instances.
    for (tl_matrix* m : r.held) tl_release(m);
    *out = v;
    return 0;
}
