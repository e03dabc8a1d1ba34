/*
 * Flattens one parsed syntax block into a single named object and later copies it back, so a parse
 * can be reused without reading the line again. Saving and loading walk the same sequence of items
 * with a bare moving pointer and no tags or lengths between them, so a change to the order or size
 * of an item must be made in the size formula, the save and the load together. Saving replaces an
 * earlier snapshot; loading leaves it in place for the next load.
 */
#include "interp/exec/parse_snapshot.h"

#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/object_store.h"
#include "interp/hooks.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr const char SNAPSHOT_NAME[] = "symbol";

// Packs and unpacks the items in a fixed order.
class packer {
public:
    explicit packer(char* p) : p_(p) {}
    template <class T>
    void put(const T& v)
    {
        memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
    }
    void put_bytes(const void* src, size_t n)
    {
        // A block without a varlist may have null arrays, and memcpy must not be given null even
        // for zero bytes.
        if (n) memcpy(p_, src, n);
        p_ += n;
    }

private:
    char* p_;
};

class unpacker {
public:
    explicit unpacker(const char* p) : p_(p) {}
    template <class T>
    void get(T* v)
    {
        memcpy(v, p_, sizeof *v);
        p_ += sizeof *v;
    }
    void get_bytes(void* dst, size_t n)
    {
        if (n) memcpy(dst, p_, n);
        p_ += n;
    }
    void skip(size_t n) { p_ += n; }

private:
    const char* p_;
};

constexpr size_t PROG_BYTES = sizeof(expr_prog);
constexpr size_t GROUP_BYTES = sizeof(int32_t) * (SYN_MAX_GROUPS + 1);
// The two 2s count has_vl with has_if and has_wexp with wt_kind, one byte each.
constexpr size_t FIXED_BYTES = sizeof(int32_t) + GROUP_BYTES + 2 + PROG_BYTES + 2 + PROG_BYTES + sizeof(int32_t) +
                               sizeof(const char*) * SYN_MAX_OPTIONS;

size_t snapshot_size(int32_t n) { return FIXED_BYTES + static_cast<size_t>(n) * (sizeof(int32_t) + sizeof(syn_vl_rec)); }

}  // namespace

int32_t syn_snapshot_save(const syn_block* b)
{
    syn_snapshot_drop();
    const int32_t n = b->vl_n > 0 ? b->vl_n : 0;
    auto* p = static_cast<char*>(obj_new(SNAPSHOT_NAME, OBJ_VARLIST, n, static_cast<int64_t>(snapshot_size(n))));
    // The earlier snapshot is already dropped here, so a load after this failure takes the empty
    // path.
    if (!p) return 950;
    packer out(p);
    out.put(b->vl_ngrp);
    out.put_bytes(b->vl_grp, GROUP_BYTES);
    out.put_bytes(b->vl_vr, n ? sizeof(int32_t) * static_cast<size_t>(n) : 0);
    out.put_bytes(b->vl_rcp, n ? sizeof(syn_vl_rec) * static_cast<size_t>(n) : 0);
    out.put(b->has_vl);
    out.put(b->has_if);
    // A missing program still fills its place with zeros, which keeps the offsets of the later
    // items the same.
    if (b->ifpgm) out.put(*b->ifpgm);
    else out.put_bytes(std::string(PROG_BYTES, '\0').data(), PROG_BYTES);
    out.put(b->has_wexp);
    out.put(b->wt_kind);
    if (b->wepgm) out.put(*b->wepgm);
    else out.put_bytes(std::string(PROG_BYTES, '\0').data(), PROG_BYTES);
    out.put(b->opt_n);
    out.put_bytes(b->opt_at, sizeof b->opt_at);
    return 0;
}

int32_t syn_snapshot_load(syn_block* b)
{
    int32_t n = 0;
    const auto* p = static_cast<const char*>(obj_find(SNAPSHOT_NAME, OBJ_VARLIST, &n));
    // Only counts and flags are cleared; the arrays and programs keep their old bytes, which the
    // zero flags mark as unused.
    if (!p) {
        b->vl_ngrp = 0;
        b->vl_n = 0;
        b->opt_n = 0;
        b->has_if = 0;
        b->has_wexp = 0;
        b->wt_kind = 0;
        b->has_vl = 0;
        return 0;
    }
    unpacker in(p);
    in.get(&b->vl_ngrp);
    in.get_bytes(b->vl_grp, GROUP_BYTES);
    // The block's arrays were sized for maxvar + 1 elements when the
    // snapshot was taken from it; a smaller block keeps what fits.
    const int32_t keep = b->vl_cap > 0 ? std::min(n, b->vl_cap) : n;
    // With n = 10 and vl_cap = 4, four elements are read and six skipped, so the next item is
    // still found at its place; a vl_cap of 0 keeps all n.
    in.get_bytes(b->vl_vr, sizeof(int32_t) * static_cast<size_t>(keep));
    in.skip(sizeof(int32_t) * static_cast<size_t>(n - keep));
    in.get_bytes(b->vl_rcp, sizeof(syn_vl_rec) * static_cast<size_t>(keep));
    in.skip(sizeof(syn_vl_rec) * static_cast<size_t>(n - keep));
    b->vl_n = keep;
    in.get(&b->has_vl);
    in.get(&b->has_if);
    if (b->ifpgm) in.get(b->ifpgm);
    else in.skip(PROG_BYTES);
    in.get(&b->has_wexp);
    in.get(&b->wt_kind);
    if (b->wepgm) in.get(b->wepgm);
    else in.skip(PROG_BYTES);
    in.get(&b->opt_n);
    in.get_bytes(b->opt_at, sizeof b->opt_at);
    // Each group expands its own copy of the kept table over its own
    // sample: the kept table itself stays as the first group parsed it.
    b->fvtab = nullptr;
    // The result of the replay becomes the result of the load.
    if (b->sp_fv == 1 && syn_fv_svc.replay_table) return syn_fv_svc.replay_table(b);
    return 0;
}

void syn_snapshot_drop()
{
    if (void* p = obj_find_plain(SNAPSHOT_NAME, OBJ_VARLIST)) obj_free(p);
}
