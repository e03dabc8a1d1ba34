// Object files and libraries: the directory, the member copies, the byte
// reversal of compiled code and definition blocks, and the checks that make
// a damaged or hostile file harmless.
#include "trelm/vm/tlv_objfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/file_door.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/strutil.h"
#include "interp/sys/searchpath.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/compiler/tlc_class.h"

namespace {

// Compared and written as single bytes, so the test works before the byte order of the file is
// known.
const unsigned char mlib_magic[4] = {0x81, 0x92, 0xA7, 0xB9};

// These stand at word 2 of a definition block, the place where a function has its first
// instruction.
constexpr int32_t mlib_STRUCTDEF = 139;
constexpr int32_t mlib_CLASSDEF = 155;
// Three 4-byte words (bytes, words, element type) and three 2-byte ones (organization, kind,
// release): 12 + 6 = 18.
constexpr int32_t mlib_MEMBER_HDR = 18;

// fmt takes one text argument; a caller with a number turns it into text first.
void mlib_err(const char* fmt, const char* arg)
{
    out_level_scope lvl(OUT_ERROR);
    out_textf(fmt, arg);
}

void mlib_err0(const char* text)
{
    out_level_scope lvl(OUT_ERROR);
    out_text(text);
}

// Swapping twice gives the value back, so the same call serves for reading and for writing the
// other order.
int32_t sw32(int32_t v)
{
    util_swap_bytes(&v, 4);
    return v;
}

int16_t sw16(int16_t v)
{
    util_swap_bytes(&v, 2);
    return v;
}

// Writes that remember their first failure, so a run of writes is tested
// once at its end.
struct mlib_writer {
    // Borrowed: the writer does not close it.
    int fd;
    // Once set, put does nothing more, so no later bytes land behind a gap.
    bool failed = false;
    // A count of zero or less is no failure and writes nothing; a short write is one.
    void put(const void* p, int64_t n)
    {
        if (failed || n <= 0) return;
        if (io_write_full64(fd, p, n) != n) failed = true;
    }
    // The comma makes the swap happen first, in the parameter, so the caller's value keeps its
    // order.
    void put32(int32_t v, bool rev) { v = rev ? sw32(v) : v, put(&v, 4); }
    void put16(int16_t v, bool rev) { v = rev ? sw16(v) : v, put(&v, 2); }
};

// The -1 for an unknown size is read in two ways: tl_mlib_open then leaves out its upper bound on
// offsets, while member_sane refuses the member.
int64_t mlib_file_size(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// A 16-byte head, two tables of 4-byte offsets, then the names and, from format 5 on, the class
// names. For capacity 10, format 4 gives 16 + 80 + 330 = 426 bytes and format 5 gives 16 + 80 +
// 660 = 756. Every member must start at or after this offset.
int64_t mlib_dir_bytes(int32_t format, int32_t capacity)
{
    const int64_t name = format == 7 ? TL_MLIB_NAME : 33;
    const int64_t tables = format >= 5 ? 2 : 1;
    return 16 + 8 * int64_t(capacity) + tables * name * capacity;
}

// src may fill its n bytes without a NUL, as a name field in a file can; dst must have room for
// TL_MLIB_NAME bytes. A longer name is cut to leave space for the NUL.
void mlib_copy_name(char* dst, const char* src, size_t n)
{
    size_t k = 0;
    while (k < n && src[k]) ++k;
    if (k > TL_MLIB_NAME - 1) k = TL_MLIB_NAME - 1;
    memcpy(dst, src, k);
    dst[k] = 0;
}

// ---- Shapes of compiled code --------------------------------------------------

// Offset of the inline name's count word from the opcode, 0 for none.
int32_t name_offset(int32_t op)
{
    // With 1 the count word follows the opcode directly; with 2 one operand word comes between
    // them, with 4 three. verify_function and revpgm both rely on this table, so a new opcode with
    // an inline name must be entered here.
    if (op == 37 || (op >= 97 && op <= 111) || (op >= 143 && op <= 146) || (op >= 156 && op <= 159) ||
        op == 168)
        return 1;
    if (op == 34 || op == 120 || (op >= 122 && op <= 137) || (op >= 147 && op <= 149) ||
        (op >= 160 && op <= 162))
        return 2;
    if (op == 138 || op == 166) return 4;
    return 0;
}

bool op_invalid(int32_t op) { return op < 1 || op > TL_OP_LAST || (op >= 45 && op <= 54); }

// A counted text at p: its count word is at least 1, it fits, and a NUL
// ends it.
bool text_ok(const int32_t* c, int32_t n, int32_t p)
{
    // The room is found by subtraction, so a huge count cannot overflow: with n = 10 and p = 6, k
    // may be at most 3, for words 7 to 9. The NUL may be anywhere in those k words.
    if (p < 0 || p >= n) return false;
    const int32_t k = c[p];
    if (k < 1 || k > n - p - 1) return false;
    return memchr(c + p + 1, 0, static_cast<size_t>(k) * 4) != nullptr;
}

// Opcodes whose first operand is the number of a frame slot, which verify_function checks against
// the slots the function has.
bool is_slot_op(int32_t op)
{
    switch (op) {
    case 5: case 6: case 7: case 8: case 9: case 24: case 44: case 57: case 92: case 94: case 95: case 96:
    case 25: case 141: case 142: return true;
    default: return op >= 122 && op <= 137 ? true : (op >= 147 && op <= 149) || (op >= 160 && op <= 162);
    }
}

// Instructions that push a frame slot of their own in a function's
// prologue: declarations, externals, finds and function look-ups.
bool pushes_slot(int32_t op)
{
    return op == 34 || op == 37 || (op >= 97 && op <= 111) || op == 120 || op == 138 ||
           (op >= 143 && op <= 146) || (op >= 156 && op <= 159) || op == 166;
}

// Works in two passes. The first steps through the instructions and the literal pools, marking
// where each begins; the second tests operands against those marks, which it could not do earlier
// because a jump or a literal reference may point forward. Returns 0 or 610, and on success has
// changed the block by clearing its caches.
int32_t verify_function(int32_t* c, int32_t n)
{
    // Two leading words, which are not instructions, and at least one word after them.
    if (n < 3) return 610;
    // Marks the first word of each instruction, so that a jump into the middle of one is refused.
    std::vector<uint8_t> start(static_cast<size_t>(n), 0);
    int32_t p = 2;
    int64_t slots = 0, args = 0;
    while (p < n) {
        const int32_t op = c[p];
        if (op == TL_OP_POOL_FILLER || op == TL_OP_REAL_POOL || op == TL_OP_STRING_POOL) break;
        if (op_invalid(op)) return 610;
        const int32_t len = tl_op_length(c, p, n);
        // A length of zero or less would keep p from moving forward.
        if (len <= 0) return 610;
        if (const int32_t at = name_offset(op); at && !text_ok(c, n, p + at)) return 610;
        // The largest argument count is kept, not the sum, and is added to the slots once after
        // the loop.
        if (op == TL_OP_NARGS) args = std::max<int64_t>(args, c[p + 1]);
        if (op == TL_OP_NARGS_RANGE) args = std::max<int64_t>(args, c[p + 2]);
        if (pushes_slot(op)) ++slots;
        start[static_cast<size_t>(p)] = 1;
        p += len;
    }
    const int32_t code_end = p;
    slots += args;
    // Marks where an entry begins, so a reference to the second word of a real, or to the text
    // behind a count word, is refused.
    std::vector<uint8_t> lit(static_cast<size_t>(n), 0);  // 1 real literal, 2 string literal
    while (p < n && c[p] == TL_OP_POOL_FILLER) ++p;
    if (p < n && c[p] == TL_OP_REAL_POOL) {
        if (p + 1 >= n) return 610;
        // Held in 64 bits so that 2 * k cannot overflow. With the pool at p = 20 and k = 3, the
        // reals begin at words 22, 24 and 26 and the pool ends at 28.
        const int64_t k = c[p + 1];
        if (k < 0 || p + 2 + 2 * k > n) return 610;
        for (int64_t i = 0; i < k; ++i) lit[static_cast<size_t>(p + 2 + 2 * i)] = 1;
        p += static_cast<int32_t>(2 + 2 * k);
    }
    if (p < n && c[p] == TL_OP_STRING_POOL) {
        if (p + 1 >= n) return 610;
        const int32_t k = c[p + 1];
        if (k < 0) return 610;
        p += 2;
        // An exaggerated count needs no test of its own: text_ok fails as soon as p reaches n.
        for (int32_t i = 0; i < k; ++i) {
            if (!text_ok(c, n, p)) return 610;
            lit[static_cast<size_t>(p)] = 2;
            p += 1 + c[p];
        }
    }
    // The pools must end exactly at the last word; this also catches an instruction whose length
    // carried p past n.
    if (p != n) return 610;

    // Bounded by code_end, not n, so a jump cannot land in the pools.
    auto is_target = [&](int32_t t) { return t >= 2 && t < code_end && start[static_cast<size_t>(t)]; };
    auto is_slot = [&](int32_t k) { return k >= 0 && k < slots; };
    // Stepping needs no further test of the lengths: the first pass found each of them positive,
    // and the words have not changed since.
    for (p = 2; p < code_end; p += tl_op_length(c, p, n)) {
        const int32_t op = c[p];
        const int32_t* a = c + p + 1;
        switch (op) {
        case TL_OP_JMP:
        case TL_OP_POP_JF:
        case TL_OP_JF:
            if (!is_target(a[0])) return 610;
            break;
        case TL_OP_PUSH_REAL:
        case TL_OP_PUSH_IMAG:
            if (a[0] < 0 || a[0] >= n || lit[static_cast<size_t>(a[0])] != 1) return 610;
            break;
        case TL_OP_PUSH_STR:
            if (a[0] < 0 || a[0] >= n || lit[static_cast<size_t>(a[0])] != 2) return 610;
            break;
        case TL_OP_BUILTIN:
            if (a[0] < 0 || a[0] >= tl_builtin_count || a[1] < 0) return 610;
            break;
        case TL_OP_NARGS:
        case TL_OP_CALL_TOP:
            if (a[0] < 0) return 610;
            break;
        // The operands are the least and the greatest argument count, in that order.
        case TL_OP_NARGS_RANGE:
            if (a[0] < 0 || a[1] < a[0]) return 610;
            break;
        case TL_OP_CALL:
            if (a[1] < 0) return 610;
            break;
        case TL_OP_MEMBER:
            if (a[0] < 0) return 610;
            break;
        case TL_OP_MEMBER_SLOT:
            if (a[1] < 0) return 610;
            break;
        case TL_OP_MEMBER2_SLOT:
            if (a[1] < 0 || a[2] < 0) return 610;
            break;
        default: break;
        }
        // Stands after the switch so that it also applies to opcodes that have a case of their own
        // there.
        if (is_slot_op(op) && !is_slot(a[0])) return 610;
    }
    // Comes last, when the block has passed every check above; a refused block is left as it was
    // read.
    tl_code_clear_caches(c, n);
    return 0;
}

// Records of a struct definition block: {0, type, name} per member, type
// records {1, eltype, orgtype, function flag, name or -1, next or -1}, text
// records {2, count from the count word on, text}, the end {3}.
int32_t verify_structdef(const int32_t* c, int32_t n)
{
    // The smallest block has five words: four of header, with a member count of 0, and the end
    // record.
    if (n < 5 || c[2] != mlib_STRUCTDEF) return 610;
    const int64_t m = c[3];
    // The strict bound leaves at least one word after the member records for the end.
    if (m < 0 || 4 + 3 * m >= n) return 610;
    // Holds the tag at the first word of each type and text record and 0xff elsewhere, so the
    // references can be checked once all records are known.
    std::vector<uint8_t> tag(static_cast<size_t>(n), 0xff);
    int32_t p = 4;
    for (int64_t i = 0; i < m; ++i, p += 3)
        if (c[p] != 0) return 610;
    for (;;) {
        if (p >= n) return 610;
        const int32_t t = c[p];
        if (t == 3) {
            // The end record must be the very last word, so nothing can hide behind it.
            if (p != n - 1) return 610;
            break;
        }
        tag[static_cast<size_t>(p)] = static_cast<uint8_t>(t);
        if (t == 1) {
            // Six words for the record and at least one more for the end record.
            if (p + 6 > n - 1) return 610;
            p += 6;
        } else if (t == 2) {
            if (p + 1 >= n) return 610;
            const int32_t k = c[p + 1];
            // The count includes its own word: k = 3 means the count and two words of text, so the
            // record with its tag takes four words. The least value, 2, leaves one word of text.
            if (k < 2 || k > n - 1 - p - 1) return 610;
            if (!memchr(c + p + 2, 0, static_cast<size_t>(k - 1) * 4)) return 610;
            p += 1 + k;
        } else {
            return 610;
        }
    }
    auto type_at = [&](int32_t q) { return q >= 0 && q < n && tag[static_cast<size_t>(q)] == 1; };
    // A reference to a text gives its first word of characters, two past the tag: the record at
    // word 20 is referred to as 22.
    auto text_at = [&](int32_t q) { return q >= 2 && q < n && tag[static_cast<size_t>(q - 2)] == 2; };
    for (int64_t i = 0; i < m; ++i) {
        const int32_t* r = c + 4 + 3 * i;
        if (!type_at(r[1]) || !text_at(r[2])) return 610;
    }
    // The name and the next type may each be absent, written -1; the member records above have no
    // such choice.
    for (int32_t q = 0; q < n; ++q) {
        if (tag[static_cast<size_t>(q)] != 1) continue;
        if (c[q + 4] != -1 && !text_at(c[q + 4])) return 610;
        if (c[q + 5] != -1 && !type_at(c[q + 5])) return 610;
    }
    return 0;
}

// Words of each record of a class definition block, by tag; 0 for the
// text record (its count decides) and -1 for tags that do not exist.
int32_t class_record_words(int32_t tag)
{
    switch (tag) {
    case 0: return 5;
    case 1: return 7;
    case 2:
    case 3: return 9;
    case 4: return 6;
    case 5: return 0;
    case 30: return 1;
    default: return -1;
    }
}

// Walks a class definition block's records from word 23, calling each(tag,
// position); false when the block is malformed.
template <class F>
bool class_walk(const int32_t* c, int32_t n, F each)
{
    // Word 23 must exist, since the records begin there behind the header. The walk is shared by
    // the checking and the clearing of class blocks, so both agree on where records lie.
    if (n < 24) return false;
    int32_t p = 23;
    while (p < n) {
        const int32_t t = c[p];
        int32_t w = class_record_words(t);
        if (w < 0) return false;
        if (t == 5) {
            if (p + 1 >= n) return false;
            // Unlike in a struct block, this count leaves out its own word: k = 3 makes a record
            // of 2 + 3 = 5 words.
            const int32_t k = c[p + 1];
            if (k < 1 || k > n - p - 2) return false;
            w = 2 + k;
        }
        // Tested before each is called, so the callback may touch any word of its record.
        if (w > n - p) return false;
        if (!each(t, p)) return false;
        // The end record counts as good only as the last word of the block.
        if (t == 30) return p == n - 1;
        p += w;
    }
    // The words ran out without an end record.
    return false;
}

// Collects the records' tags in one walk, checks the header's counts and references against them,
// and then the references inside the records. Changes the block as well: run-time words are set to
// 0 on the way, which may have happened in part when it returns 610.
int32_t verify_classdef(int32_t* c, int32_t n)
{
    // Word 15 holds the offset of the first record, which must be the 23 that class_walk starts
    // from.
    if (n < 24 || c[2] != mlib_CLASSDEF || c[15] != 23) return 610;
    std::vector<uint8_t> tag(static_cast<size_t>(n), 0xff);
    int32_t counts[5] = {};
    if (!class_walk(c, n, [&](int32_t t, int32_t p) {
            tag[static_cast<size_t>(p)] = static_cast<uint8_t>(t);
            if (t < 5) ++counts[t];
            if (t == 5 && !memchr(c + p + 2, 0, static_cast<size_t>(c[p + 1]) * 4)) return false;
            return true;
        }))
        return 610;
    // Header words 9 to 12 state how many records of tags 0 to 3 there are.
    if (c[9] != counts[0] || c[10] != counts[1] || c[11] != counts[2] || c[12] != counts[3]) return 610;
    auto rec = [&](int32_t q, int32_t t) { return q >= 0 && q < n && tag[static_cast<size_t>(q)] == t; };
    // As in struct blocks, a text is referred to by its first word of characters, two past its
    // tag.
    auto text = [&](int32_t q) { return q >= 2 && rec(q - 2, 5); };
    // In class blocks 0 stands for no reference, not -1; word 3 may not be absent, word 5 may.
    if (!text(c[3]) || (c[5] != 0 && !text(c[5]))) return 610;
    if ((c[13] != 0 && !rec(c[13], 2)) || (c[14] != 0 && !rec(c[14], 2))) return 610;
    // Goes by the tags saved in the walk, not by the words of the block, so the zeros stored here
    // cannot change how later records are read.
    for (int32_t q = 23; q < n; ++q) {
        switch (tag[static_cast<size_t>(q)]) {
        case 0:
        case 1:
            if (!rec(c[q + 3], 4) || !text(c[q + 4])) return 610;
            break;
        case 2:
        case 3:
            if (!rec(c[q + 4], 4) || !text(c[q + 5])) return 610;
            c[q + 6] = c[q + 7] = c[q + 8] = 0;
            break;
        case 4:
            if ((c[q + 4] != 0 && !rec(c[q + 4], 4)) || (c[q + 5] != 0 && !text(c[q + 5]))) return 610;
            break;
        default: break;
        }
        // Apart from the case it shares with tag 0, because a record of tag 0 has five words and q
        // + 5 would already belong to the next record.
        if (tag[static_cast<size_t>(q)] == 1) c[q + 5] = c[q + 6] = 0;
    }
    // Run-time words start empty whatever the file held.
    c[7] = c[20] = c[21] = c[22] = 0;
    return 0;
}

// Clears the run-time words of a class definition block in place.
void classdef_clear_runtime(int32_t* c, int32_t n)
{
    // Clears the same words as verify_classdef, without checking references; the two lists must be
    // kept alike. The length test covers the header words up to 22.
    if (n < 23) return;
    c[7] = c[20] = c[21] = c[22] = 0;
    class_walk(c, n, [&](int32_t t, int32_t p) {
        if (t == 1) c[p + 5] = c[p + 6] = 0;
        if (t == 2 || t == 3) c[p + 6] = c[p + 7] = c[p + 8] = 0;
        return true;
    });
}

// A real is reversed as one unit of 8 bytes; reversing its two words one by one would leave the
// halves in the wrong places.
void rev8(int32_t* w) { util_swap_bytes(w, 8); }

}  // namespace

// ---- Maps and order -----------------------------------------------------------------

uint8_t tl_mlib_machine_order()
{
    // Looks at the first byte in memory of the number 1: it is 1 on a little-endian machine,
    // giving 2, and 0 on a big-endian one, giving 1. The same codes stand in byte 4 of a library.
    const uint16_t one = 1;
    unsigned char b;
    memcpy(&b, &one, 1);
    return b ? 2 : 1;
}

// The codes in memory and in the file are the same, so this is a range check: a code outside -2 to
// 7 brings a message and is still returned unchanged. The three functions below work alike.
int32_t itox_eltype(int32_t code)
{
    if (code < -2 || code > 7) mlib_err("missing itox_eltype %s\n", std::to_string(code).c_str());
    return code;
}
int32_t xtoi_eltype(int32_t code)
{
    if (code < -2 || code > 7) mlib_err("missing xtoi_eltype %s\n", std::to_string(code).c_str());
    return code;
}
int32_t itox_orgtype(int32_t code)
{
    if (code < 0 || code > 5) mlib_err("missing itox_orgtype %s\n", std::to_string(code).c_str());
    return code;
}
int32_t xtoi_orgtype(int32_t code)
{
    if (code < 0 || code > 5) mlib_err("missing xtoi_orgtype %s\n", std::to_string(code).c_str());
    return code;
}

// ---- Reversal ---------------------------------------------------------------------

int revpgm(int32_t* c, int32_t n)
{
    // Turns a function from this machine's order into the other, in place. Opcodes and counts must
    // be readable on entry, since each is read before it is swapped. A return of 1 leaves the
    // block reversed in part, which is why write_member hands over a copy.
    for (int32_t i = 0; i < 2 && i < n; ++i) c[i] = sw32(c[i]);
    // A counted text at q: its count reversed, its words left alone.
    auto text = [&](int32_t q) -> int32_t {
        if (q >= n) return -1;
        const int32_t k = c[q];
        if (k < 0 || k > n - q - 1) return -1;
        c[q] = sw32(k);
        return q + 1 + k;
    };
    // Gives the position after k reversed words, or -1 when they do not fit; text uses the same
    // signal.
    auto words = [&](int32_t q, int32_t k) -> int32_t {
        if (k > n - q) return -1;
        for (int32_t i = 0; i < k; ++i) c[q + i] = sw32(c[q + i]);
        return q + k;
    };
    int32_t p = 2;
    while (p >= 0 && p < n) {
        const int32_t op = c[p];
        // From here on the opcode is known only through op, as the word in the block is already
        // reversed.
        c[p] = sw32(op);
        int32_t q = p + 1;
        if (op_invalid(op)) {
            mlib_err("revpgm: invalid opcode %s\n", std::to_string(op).c_str());
            return 1;
        }
        if (op == 38) {
            if (q >= n) return 1;
            const int32_t k = c[q];
            c[q] = sw32(k);
            // Doubled in 64 bits, so a large count cannot wrap round and pass.
            if (k < 0 || int64_t(k) * 2 > n - q - 1) return 1;
            for (int32_t i = 0; i < k; ++i) rev8(c + q + 1 + 2 * i);
            q += 1 + 2 * k;
        } else if (op == 39) {
            if (q >= n) return 1;
            const int32_t k = c[q];
            c[q] = sw32(k);
            ++q;
            // Stops at the first -1, which must not be used as a position.
            for (int32_t i = 0; i < k && q >= 0; ++i) q = text(q);
        } else if (op == 138) {
            // A position past the end is turned into n, which text answers with -1.
            q = text(q + 3 > n ? n : q + 3);
        } else if (op == 163 || op == 164) {
            if (q + 3 > n) return 1;
            // Zeroed, not reversed; 0 reads the same in both orders.
            c[q] = c[q + 1] = c[q + 2] = 0;
            q = words(q + 3, op == 163 ? 4 : 5);
        } else if (op == 166) {
            q = text(q + 3 > n ? n : q + 3);
            if (q >= 0) q = words(q, 1);
        } else if (op == 168) {
            q = text(q);
            if (q >= 0) q = words(q, 1);
        } else if (const int32_t at = name_offset(op); at == 2) {
            q = words(q, 1);
            if (q >= 0) q = text(q);
        } else if (at == 1) {
            q = text(q);
        } else {
            // The length is asked of op, not of the block, where the opcode is already reversed;
            // less 1, it is the number of operand words.
            q = words(q, tl_op_length(&op, 0) - 1);
        }
        if (q < 0) return 1;
        p = q;
    }
    // An instruction list that does not end exactly at n counts as a failure.
    return p == n ? 0 : 1;
}

// Like revpgm, takes a block in this machine's order and may leave it half reversed when it
// returns 1. It checks record sizes but not references, which verify_structdef does on loading.
int revstructdef(int32_t* c, int32_t n)
{
    for (int32_t i = 0; i < 2 && i < n; ++i) c[i] = sw32(c[i]);
    if (n < 4 || c[2] != mlib_STRUCTDEF) {
        mlib_err0("not struct def\n");
        return 1;
    }
    c[2] = sw32(c[2]);
    c[3] = sw32(c[3]);
    int32_t p = 4;
    while (p < n) {
        const int32_t t = c[p];
        int32_t k;
        // k is the number of words after the tag to reverse; for a text that is the count alone,
        // since characters have no byte order.
        if (t == 0) k = 2;
        else if (t == 1) k = 5;
        else if (t == 2) k = 1;
        else if (t == 3) k = 0;
        else {
            mlib_err0("revstructdef: invalid opcode");
            return 1;
        }
        // Read before the loop below reverses it. With a count of 3, the tag and the count are
        // reversed and the 3 - 1 = 2 words of text are then stepped over.
        const int32_t cnt = t == 2 && p + 1 < n ? c[p + 1] : 0;
        if (p + 1 + k > n) return 1;
        for (int32_t i = 0; i <= k; ++i) c[p + i] = sw32(c[p + i]);
        p += 1 + k;
        if (t == 2) {
            if (cnt < 1 || cnt - 1 > n - p) return 1;
            p += cnt - 1;
        }
    }
    return 0;
}

// ---- Directory ----------------------------------------------------------------------

tl_mlib_dir* tl_mlib_dir_new() { return static_cast<tl_mlib_dir*>(calloc(1, sizeof(tl_mlib_dir))); }
void tl_mlib_dir_free(tl_mlib_dir* d) { free(d); }

// Returns the open descriptor, which the caller must close, or a negative code: -1 after a Break,
// -601 not opened, -603 a folder, -610 not a usable library, -612 a failed read. After a failure d
// may be filled in part.
int tl_mlib_open(tl_mlib_dir* d, const char* name, int flags, int search)
{
    const bool quiet = (flags & TL_MLIB_QUIET) != 0;
    char path[PATH_MAX_ORVEL];
    if (search) {
        if (!path_find_ado(name, "mlib", 1, path)) {
            if (!quiet) {
                out_level_scope lvl(OUT_ERROR);
                out_textf("%s.mlib not found\n", name);
            }
            return -601;
        }
    } else {
        str_lcopy(path, name, sizeof path);
    }
    const int fd = file_open_raw(path, (flags & TL_MLIB_RW) ? 1 : 0);
    // A Break while the open or a read waited (a FIFO that no one writes)
    // ends the command as a Break, never as a library that is not there or
    // cannot be read; a folder holds no library.
    struct stat st {};
    // A folder shows itself in two ways: the open fails with EISDIR, or it succeeds and fstat
    // tells.
    const bool folder = fd < 0 ? errno == EISDIR : fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (fd < 0 && errno == EINTR && break_flag) return -1;
    if (folder) {
        if (fd >= 0) file_close(fd);
        if (!quiet) file_error_msg(path, "is a directory");
        return -603;
    }
    if (fd < 0) {
        if (!quiet) file_error(601, path);
        return -601;
    }
    auto fail = [&](int32_t rc, const char* fmt) {
        // errno is looked at before the close, which could change it.
        const bool broken = errno == EINTR && break_flag;
        file_close(fd);
        if (broken) return -1;
        if (!quiet) mlib_err(fmt, path);
        return -rc;
    };
    const int64_t size = mlib_file_size(fd);
    unsigned char head[16];
    if (lseek(fd, 0, SEEK_SET) != 0) return fail(612, "could not read %s\n");
    // The magic is read by itself, so a foreign file shorter than the head is still reported as no
    // library and not as a read error.
    if (io_read_full(fd, head, 4) != 4) return fail(612, "could not read %s\n");
    if (memcmp(head, mlib_magic, 4) != 0) return fail(610, "%s not trelm library\n");
    if (io_read_full(fd, head + 4, 12) != 12) return fail(612, "could not read %s\n");
    d->order = head[4];
    if (d->order != 1 && d->order != 2) return fail(610, "%s not trelm library\n");
    // The order byte needs no swap itself and decides whether all numbers after it do.
    const bool rev = d->order != tl_mlib_machine_order();
    int16_t fmt;
    int32_t count, capacity;
    memcpy(&fmt, head + 6, 2);
    memcpy(&count, head + 8, 4);
    memcpy(&capacity, head + 12, 4);
    if (rev) fmt = sw16(fmt), count = sw32(count), capacity = sw32(capacity);
    if (fmt >= 8) return fail(610, "%s from a more recent version of Orvel\n");
    if (fmt <= 1) return fail(610, "%s from an older version of Orvel\n");
    // Capacity and count decide every read that follows: out of range, the
    // file is damaged.
    if (capacity < 0 || capacity > TL_MLIB_MAX || count < 0 || count > capacity)
        return fail(610, "%s:  library is corrupt\n");
    d->format = fmt;
    d->count = count;
    d->capacity = capacity;
    // Cannot overflow or exceed the tables in d, because capacity was held to TL_MLIB_MAX above.
    const int32_t tbytes = 4 * capacity;
    if (io_read_full(fd, d->rev_at, tbytes) != tbytes || io_read_full(fd, d->nat_at, tbytes) != tbytes)
        return fail(612, "could not read %s\n");
    const int64_t dir_end = mlib_dir_bytes(fmt, capacity);
    for (int32_t i = 0; i < count; ++i) {
        // Entries past count are left as read; tl_mlib_write_dir likewise swaps only the first
        // count entries.
        if (rev) d->rev_at[i] = sw32(d->rev_at[i]), d->nat_at[i] = sw32(d->nat_at[i]);
        // An offset must lie behind the directory and leave 18 bytes for a member header. With
        // format 5 and capacity 10, anything below 756 is refused. No accepted offset is therefore
        // 0, which lets tl_mlib_find use 0 for a name that is not there.
        for (int32_t at : {d->rev_at[i], d->nat_at[i]})
            if (at < dir_end || (size >= 0 && at > size - mlib_MEMBER_HDR))
                return fail(610, "%s:  library is corrupt\n");
    }
    const int32_t nlen = fmt == 7 ? TL_MLIB_NAME : 33;
    std::vector<char> buf(static_cast<size_t>(nlen) * static_cast<size_t>(capacity));
    const int32_t nbytes = nlen * capacity;
    for (int pass = 0; pass < 2; ++pass) {
        char(*dst)[TL_MLIB_NAME] = pass == 0 ? d->names : d->classes;
        // Older formats have no class names; empty ones make their members match a search without
        // a class.
        if (pass == 1 && fmt < 5) {
            for (int32_t i = 0; i < capacity; ++i) dst[i][0] = 0;
            break;
        }
        if (io_read_full(fd, buf.data(), nbytes) != nbytes) return fail(612, "could not read %s\n");
        for (int32_t i = 0; i < capacity; ++i)
            mlib_copy_name(dst[i], buf.data() + static_cast<size_t>(i) * nlen, static_cast<size_t>(nlen));
    }
    return fd;
}

// Rewrites the whole directory in the byte order the library was made with. Its size depends on
// the capacity and not on the count, so the members behind it stay where they are. Names are
// written TL_MLIB_NAME bytes wide in two tables, the layout of format 7.
int32_t tl_mlib_write_dir(int fd, tl_mlib_dir* d)
{
    mlib_writer w{fd};
    const bool rev = d->order != tl_mlib_machine_order();
    // Marked as a failure at once, so that nothing is written at a wrong position.
    if (lseek(fd, 0, SEEK_SET) != 0) w.failed = true;
    w.put(mlib_magic, 4);
    const unsigned char ob[2] = {d->order, 0};
    w.put(ob, 2);
    w.put16(d->format, rev);
    w.put32(d->count, rev);
    w.put32(d->capacity, rev);
    for (const int32_t* table : {d->rev_at, d->nat_at})
        for (int32_t i = 0; i < d->capacity; ++i) w.put32(table[i], rev && i < d->count);
    for (int32_t i = 0; i < d->capacity; ++i) w.put(d->names[i], TL_MLIB_NAME);
    for (int32_t i = 0; i < d->capacity; ++i) w.put(d->classes[i], TL_MLIB_NAME);
    if (w.failed) {
        mlib_err0("error writing file; library corrupt\n");
        return 693;
    }
    return 0;
}

// Makes a library with no members: calloc leaves the count, offsets and names zero. Returns 0 or
// an error code.
int32_t tl_mlib_create(const char* path, int32_t capacity)
{
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, path, sizeof name);
    const int fd = file_open(name, FO_WRITE | FO_PUBLIC | FO_REPLACE, nullptr);
    if (fd < 0) return -fd;
    tl_mlib_dir* d = tl_mlib_dir_new();
    // Stands when there is no memory for the directory.
    int32_t rc = 909;
    if (d) {
        d->order = tl_mlib_machine_order();
        d->format = TL_MLIB_FORMAT;
        d->capacity = capacity;
        rc = tl_mlib_write_dir(fd, d);
        tl_mlib_dir_free(d);
    }
    file_close(fd);
    // A file without a complete directory is not left behind; it is closed first.
    if (rc) file_erase(path, 0);
    return rc;
}

// Gives the offset of the copy that is in this machine's order, so the caller need not reverse
// anything: nat_at when the library has the same order, rev_at when it has the other. Names must
// match exactly, and a null class means none.
int32_t tl_mlib_find(const tl_mlib_dir* d, const char* class_name, const char* name)
{
    if (!class_name) class_name = "";
    const bool mine = d->order == tl_mlib_machine_order();
    for (int32_t i = 0; i < d->count; ++i)
        if (strcmp(d->names[i], name) == 0 && strcmp(d->classes[i], class_name) == 0)
            return mine ? d->nat_at[i] : d->rev_at[i];
    return 0;
}

int tl_mlib_has(const tl_mlib_dir* d, const char* class_name, const char* name)
{
    return tl_mlib_find(d, class_name, name) != 0;
}

// Reads at the current position and leaves fd at the first word of the code. The numbers are taken
// without a swap, so the position must come from the copy chosen for this machine. Returns 1, with
// m untouched, when the header is cut short.
int tl_mlib_read_member_hdr(const char* class_name, const char* name, int fd, tl_mlib_member* m)
{
    unsigned char h[mlib_MEMBER_HDR];
    if (io_read_full(fd, h, 12) != 12 || io_read_full(fd, h + 12, 6) != 6) return 1;
    int16_t org, kind, rel;
    memcpy(&m->bytes, h, 4);
    memcpy(&m->words, h + 4, 4);
    memcpy(&m->eltype, h + 8, 4);
    memcpy(&org, h + 12, 2);
    memcpy(&kind, h + 14, 2);
    memcpy(&rel, h + 16, 2);
    m->eltype = xtoi_eltype(m->eltype);
    m->orgtype = xtoi_orgtype(org);
    // Any other kind becomes -1.
    m->kind = kind == 1 ? TL_KIND_VALUE : kind == 2 ? TL_KIND_FUNCTION : -1;
    // Taken as unsigned, so a release above 32767 does not turn negative.
    m->release = static_cast<uint16_t>(rel);
    mlib_copy_name(m->class_name, class_name ? class_name : "", TL_MLIB_NAME);
    mlib_copy_name(m->name, name, TL_MLIB_NAME);
    return 0;
}

int tl_mlib_read_code(int fd, void* buf, int32_t bytes) { return io_read_full(fd, buf, bytes) == bytes ? 0 : 1; }

namespace {
// The member header must describe code that the file can hold.
bool member_sane(int fd, const tl_mlib_member* m)
{
    // Expects fd just behind the member header. Multiplied in 64 bits: 1073741825 words times 4
    // would wrap to 4 in 32 bits and seem to agree with a byte count of 4. The size test below
    // also limits what tl_mlib_load_code allocates.
    if (m->words < 1 || m->bytes != 4 * int64_t(m->words)) return false;
    const int64_t size = mlib_file_size(fd), at = lseek(fd, 0, SEEK_CUR);
    return size >= 0 && at >= 0 && m->bytes <= size - at;
}
}  // namespace

// Returns -1 when the name is not in the directory, -2 when the member cannot be read, 1 when its
// release is too old, 2 when it is too new, and 0 otherwise. From 0 upward, m is filled and fd
// stands at the code.
int tl_mlib_seek_member(int fd, const tl_mlib_dir* d, const char* class_name, const char* name,
                        tl_mlib_member* m, int32_t* release)
{
    const int32_t at = tl_mlib_find(d, class_name, name);
    if (at == 0) return -1;
    if (lseek(fd, at, SEEK_SET) != at) return -2;
    if (tl_mlib_read_member_hdr(class_name, name, fd, m)) return -2;
    if (!member_sane(fd, m)) return -2;
    // Set before the range tests, so the caller has the release for results 1 and 2 too.
    if (release) *release = m->release;
    if (m->release < TL_RELEASE_OLDEST) return 1;
    if (m->release > TL_RELEASE) return 2;
    return 0;
}

// Reaches a member by its place in the directory; -1 for a slot outside it can end a loop over the
// slots. The release is not tested here, unlike in tl_mlib_seek_member.
int32_t tl_mlib_member_at(int fd, const tl_mlib_dir* d, int32_t slot, tl_mlib_member* m)
{
    if (slot < 0 || slot >= d->count) return -1;
    const int32_t at = d->order == tl_mlib_machine_order() ? d->nat_at[slot] : d->rev_at[slot];
    if (lseek(fd, at, SEEK_SET) != at) {
        mlib_err0("unable to seek; library is corrupt\n");
        return 610;
    }
    if (tl_mlib_read_member_hdr(d->classes[slot], d->names[slot], fd, m) || !member_sane(fd, m)) {
        mlib_err0("unable to read; library is corrupt\n");
        return 610;
    }
    return 0;
}

// Picks the check by element type: -1 is a struct definition, -2 a class definition, all others
// functions. The block may be changed, since run-time words are cleared.
int32_t tl_code_verify(int32_t* code, int32_t words, int32_t eltype)
{
    if (!code || words < 3) return 610;
    if (eltype == -1) return verify_structdef(code, words);
    if (eltype == -2) return verify_classdef(code, words);
    return verify_function(code, words);
}

// Must follow a successful tl_mlib_seek_member or tl_mlib_member_at, which leave fd at the code
// and bound its size. The caller owns the block and releases it with free. A null result without a
// message means there was no memory; otherwise the message depends on quiet.
int32_t* tl_mlib_load_code(int fd, const tl_mlib_member* m, int quiet)
{
    auto* code = static_cast<int32_t*>(malloc(static_cast<size_t>(m->bytes)));
    if (!code) return nullptr;
    if (tl_mlib_read_code(fd, code, m->bytes) == 0 && tl_code_verify(code, m->words, m->eltype) == 0) return code;
    free(code);
    if (!quiet) {
        out_level_scope lvl(OUT_ERROR);
        if (m->class_name[0]) out_textf("%s::", m->class_name);
        out_textf("%s():  library member is corrupt\n", m->name);
    }
    return nullptr;
}

// ---- Adding -----------------------------------------------------------------------

namespace {

// One copy: the 18-byte header, then the words in this machine's order
// (rev false) or reversed.
int32_t write_member(int fd, const tl_function* f, const int32_t* words, bool rev)
{
    mlib_writer w{fd};
    const int32_t n = f->nwords;
    w.put32(4 * n, rev);
    w.put32(n, rev);
    w.put32(itox_eltype(f->rtype), rev);
    w.put16(static_cast<int16_t>(itox_orgtype(f->rorg)), rev);
    // Kind 2, which tl_mlib_read_member_hdr reads back as a function.
    w.put16(2, rev);
    // The low half of the first code word is stored as the release of the member.
    w.put16(static_cast<int16_t>(words[0] & 0xffff), rev);
    if (!rev) {
        w.put(words, 4 * int64_t(n));
    } else {
        // Reversed in a copy, because the words passed in are needed again for the other order.
        // The header is already written when a step here fails; tl_mlib_add cuts it off again.
        auto* block = static_cast<int32_t*>(malloc(static_cast<size_t>(n) * 4));
        if (!block) return 9710;
        memcpy(block, words, static_cast<size_t>(n) * 4);
        const int bad = f->rtype == -2 ? classdefrevbytes(block, n)
                        : f->rtype == -1 ? revstructdef(block, n)
                                         : revpgm(block, n);
        if (bad) {
            free(block);
            return 9711;
        }
        w.put(block, 4 * int64_t(n));
        free(block);
    }
    if (w.failed) {
        mlib_err0("could not write into library\n");
        return 693;
    }
    return 0;
}

}  // namespace

// Appends the member twice, once in each byte order, and writes the directory last, so that the
// directory in the file does not name the member before both copies are there. Returns 0 or an
// error code.
int32_t tl_mlib_add(int fd, tl_mlib_dir* d, tl_function* f)
{
    if (d->format != TL_MLIB_FORMAT) {
        mlib_err0("cannot add members to old-format library\n");
        return 610;
    }
    if (d->count >= d->capacity) {
        mlib_err0("library is full\n");
        return 611;
    }
    // A non-empty second name means a class member: the first name is then the class and the
    // second the member.
    const bool member = f->name->name2[0] != 0;
    const char* cls = member ? f->name->name : "";
    const char* nm = member ? f->name->name2 : f->name->name;
    if (tl_mlib_has(d, cls, nm)) {
        out_level_scope lvl(OUT_ERROR);
        if (*cls) out_textf("%s::", cls);
        out_textf("%s() already member of library\n", nm);
        return 602;
    }
    if (f->nwords <= 0) {
        mlib_err0("unexpected 0-length function\n");
        return 9777;
    }
    const int32_t n = f->nwords;
    std::vector<int32_t> copy;
    const int32_t* words = f->code;
    // The run-time words of a class block are cleared in a copy, leaving f->code as it is; an
    // ordinary function has its caches cleared in place.
    if (f->rtype == -2) {
        try {
            copy.assign(f->code, f->code + n);
        } catch (...) {
            return 909;
        }
        classdef_clear_runtime(copy.data(), n);
        words = copy.data();
    } else if (f->rtype != -1) {
        tl_code_clear_caches(f->code, n);
    }
    // The old end of the file: the start of the first copy, and the length to go back to if
    // anything fails.
    const off_t a = lseek(fd, 0, SEEK_END);
    // The copy in the directory's order is the "native" one of the file.
    const bool dir_is_mine = d->order == tl_mlib_machine_order();
    // On a machine of order 2, a library of order 1 gets the reversed copy first, at nat_at, and
    // the plain one second, at rev_at. tl_mlib_find there then picks rev_at, the copy that needs
    // no reversal.
    int32_t rc = a < 0 ? 693 : write_member(fd, f, words, !dir_is_mine);
    const off_t b = rc ? a : lseek(fd, 0, SEEK_END);
    if (!rc) rc = write_member(fd, f, words, dir_is_mine);
    // The directory holds offsets in 32 signed bits, so a copy that starts beyond INT32_MAX is
    // refused even though it was written.
    if (rc || a > INT32_MAX || b > INT32_MAX) {
        if (a >= 0 && ftruncate(fd, a) != 0) rc = rc ? rc : 693;
        return rc ? rc : 693;
    }
    // d is changed only from here on, after both copies have been written.
    const int32_t i = d->count;
    d->rev_at[i] = static_cast<int32_t>(b);
    d->nat_at[i] = static_cast<int32_t>(a);
    str_lcopy(d->names[i], nm, TL_MLIB_NAME);
    str_lcopy(d->classes[i], cls, TL_MLIB_NAME);
    ++d->count;
    return tl_mlib_write_dir(fd, d);
}

// For a class, adds the definition first and then its listed members; anything else goes straight
// to tl_mlib_add. With complete set, a class with undefined members is reported and refused with
// 111 before anything is written.
int32_t tl_mlib_add_with_members(int fd, tl_mlib_dir* d, tl_function* f, int complete)
{
    if (f->rtype != -2) return tl_mlib_add(fd, d, f);
    if (complete && !tl_class_members_complete(f)) {
        tl_class_report_undefined(f);
        return 111;
    }
    if (int32_t rc = tl_mlib_add(fd, d, f)) return rc;
    std::vector<tl_function*> members(500);
    int32_t n = 0;
    tl_class_members_list(f, members.data(), &n);
    // The first failure ends the run; the definition and the members added before it stay in the
    // library.
    for (int32_t i = 0; i < n; ++i)
        if (int32_t rc = tl_mlib_add(fd, d, members[static_cast<size_t>(i)])) return rc;
    return 0;
}
