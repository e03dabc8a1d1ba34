/*
 * Recognises, reads and byte-reverses class definition blocks in place, and finds the definition
 * behind an element of a class value. Texts are returned as pointers into the block, so a name
 * lives no longer than its definition. An element leads to its instance, the instance's last slot
 * to the definition, and the definition's name field to the text.
 */
#include "trelm/vm/tlv_classdef.h"

#include <cstdio>
#include <vector>

#include "core/output.h"
#include "trelm/vm/tlv_hash.h"
#include "trelm/vm/tlv_vm.h"

bool tl_is_classdef(const void* object)
{
    if (!object || !tl_is_function(object)) return false;
    const auto* f = static_cast<const tl_function*>(object);
    // The length is tested before the kind word is read, so a short function body is not read past
    // its end.
    return f->code && f->nwords > TL_CD_HEADER && f->code[TL_CD_KIND] == TL_CLASSDEF_MARK;
}

const char* tl_cd_text(const tl_function* def, int32_t p)
{
    const int32_t n = def->nwords;
    // The index names the first character word, so the tag lies two words before it and the word
    // count one before. For p = 40 these are words 38 and 39.
    if (p < 2 || p >= n || def->code[p - 2] != TL_CD_TAG_TEXT) return nullptr;
    const int32_t words = def->code[p - 1];
    if (words < 1 || words > n - p) return nullptr;
    const char* s = reinterpret_cast<const char*>(def->code + p);
    // Without a zero byte inside the record, callers would read on into the next one.
    return std::memchr(s, 0, static_cast<size_t>(words) * 4) ? s : nullptr;
}

uint32_t tl_class_hash(const int32_t* words, int32_t nwords)
{
    // Words 0 to 6, the stored hash among them, do not affect the result. The run-time words from
    // 7 on do, so they must be zero for hashes to compare.
    if (nwords <= TL_CD_STMT_LEVEL) return 0;
    return tl_hash_bytes(words + TL_CD_STMT_LEVEL, int64_t(nwords - TL_CD_STMT_LEVEL) * 4);
}

namespace {

void cd_reverse4(int32_t* w)
{
    uint32_t x = static_cast<uint32_t>(*w);
    *w = static_cast<int32_t>(__builtin_bswap32(x));
}

void cd_reverse8(int32_t* w)
{
    uint64_t x;
    std::memcpy(&x, w, 8);
    x = __builtin_bswap64(x);
    std::memcpy(w, &x, 8);
}

void cd_rev_fail(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_text(text);
}

}  // namespace

int classdefrevbytes(int32_t* w, int32_t n)
{
    if (n <= TL_CD_HEADER) return 1;
    // The layout is read whole before anything turns, so a damaged block
    // is refused as it came.
    struct item {
        int32_t at, words4, words8;
    };
    std::vector<item> items;
    bool ended = false;
    // Tags and counts are read as native integers, so the block must arrive in native byte order.
    for (int32_t p = TL_CD_HEADER; p < n && !ended;) {
        int32_t words4 = 0, words8 = 0, size = 0;
        switch (w[p]) {
        case TL_CD_TAG_SLOT: words4 = size = TL_CD_SLOT_WORDS; break;
        case TL_CD_TAG_STATIC: words4 = 5, words8 = 1, size = TL_CD_STATIC_WORDS; break;
        case TL_CD_TAG_OWN:
        case TL_CD_TAG_VIRTUAL: words4 = 7, words8 = 1, size = TL_CD_FUNC_WORDS; break;
        case TL_CD_TAG_TYPE: words4 = size = TL_CD_TYPE_WORDS; break;
        case TL_CD_TAG_TEXT:
            if (p + 1 >= n || w[p + 1] < 0 || w[p + 1] > n - p - 2) return 1;
            // Only the tag and the count of a text are turned; its characters are bytes and keep
            // their order.
            words4 = 2;
            size = 2 + w[p + 1];
            break;
        case TL_CD_TAG_END:
            if (p != n - 1) {
                cd_rev_fail("classdefrevbytes: error 1\n");
                return 1;
            }
            words4 = size = 1;
            ended = true;
            break;
        default: cd_rev_fail("classdefrevbytes: error 2\n"); return 1;
        }
        if (size > n - p) return 1;
        items.push_back({p, words4, words8});
        p += size;
    }
    if (!ended) return 1;
    // Words 0 to 20 turn singly, while words 21 and 22 hold one 64-bit reference and turn as a
    // unit.
    for (int32_t i = 0; i < TL_CD_PARENT_REF; ++i) cd_reverse4(w + i);
    cd_reverse8(w + TL_CD_PARENT_REF);
    for (const item& it : items) {
        for (int32_t i = 0; i < it.words4; ++i) cd_reverse4(w + it.at + i);
        if (it.words8) cd_reverse8(w + it.at + it.words4);
    }
    return 0;
}

tl_function* tl_class_of_element(const tl_matrix* v, int64_t k)
{
    if (!v || tl_is_function(v) || v->cu2 != TL_CLASS || v->cu3 != 0 || !v->data || k < 0) return nullptr;
    if (k >= static_cast<int64_t>(v->u1) * v->u2) return nullptr;
    const auto* inst = static_cast<const tl_matrix*>(static_cast<void* const*>(v->data)[k]);
    if (!inst || inst->cu2 != TL_POINTER || inst->u1 * static_cast<int64_t>(inst->u2) < 1) return nullptr;
    // A null or ordinary member in the last slot fails the test below and gives null.
    void* last = static_cast<void* const*>(inst->data)[int64_t(inst->u1) * inst->u2 - 1];
    return tl_is_classdef(last) ? static_cast<tl_function*>(last) : nullptr;
}

const char* tl_classname_of_element(const tl_matrix* v, int64_t k)
{
    const tl_function* def = tl_class_of_element(v, k);
    return def ? tl_cd_name(def) : nullptr;
}
