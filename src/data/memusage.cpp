// The memory accounting of the dataset and the named objects.
#include "data/memusage.h"

#include <algorithm>

#include "core/fmt.h"
#include "core/object_store.h"
#include "data/dataset.h"
#include "data/segments.h"

namespace {

mem_pair objects_of(int32_t kind)
{
    mem_pair p;
    // Each step hands the last object back to obj_next, which yields null at the end of the kind.
    // An object of capacity 100 and size 60 counts min = 60, so it adds 64 to used and 260 to
    // allocated.
    for (void* o = obj_next(nullptr, nullptr, kind, nullptr); o; o = obj_next(o, nullptr, kind, nullptr)) {
        const int64_t n = std::min(obj_capacity(o), obj_size(o));
        p.used += n + 4;
        p.allocated += n + 200;
    }
    return p;
}

}  // namespace

mem_pair mem_objects_usage(int32_t kind) { return objects_of(kind); }

mem_dataset_rows mem_dataset_usage()
{
    mem_dataset_rows r;
    const dsadf* ds = ds_current;
    if (!ds) return r;
    const dsaobsdf& o = ds->obs;
    // Both factors are widened before multiplying, so a product beyond 32 bits is not cut. The
    // width here is lrec, the part of the record in use, not the allocated width.
    r.data.used = static_cast<int64_t>(ds_N) * static_cast<int64_t>(o.lrec);
    // A spare segment counts as allocated although it holds no records: 3 segments in the table
    // plus a spare give 4 * segment_size.
    r.data.allocated = static_cast<int64_t>(o.segtab.S + (o.spare ? 1 : 0)) * static_cast<int64_t>(o.segment_size);
    r.strls.used = r.strls.allocated = static_cast<int64_t>(dsa_strl_mem());

    const dsavarinfodf& v = ds->var;
    const mem_pair labels = objects_of(OBJ_VALUE_LABEL);
    const mem_pair varlabels = objects_of(OBJ_VAR_LABEL);
    // The 8 bytes per variable match one type (2), one offset (4) and one sort entry (2), the
    // element sizes used in the allocated sum below.
    r.names.used = static_cast<int64_t>(v.K) * (DS_NAME_SIZE + DS_FMT_SIZE + DS_NAME_SIZE + 8) + 2 + labels.used +
                   varlabels.used;
    r.names.allocated = v.nam.na * v.nam.elsize + v.fmt.na * v.fmt.elsize + v.lbl.na * v.lbl.elsize +
                        v.typ.na * static_cast<int64_t>(sizeof(uint16_t)) +
                        v.off.na * static_cast<int64_t>(sizeof(int32_t)) +
                        v.srt.na * static_cast<int64_t>(sizeof(int16_t)) + labels.allocated + varlabels.allocated;

    // The segment table holds a pointer and a base address per segment;
    // the observation map a 16-bit entry per record in chunks.
    const int64_t per_seg = sizeof(char*) + sizeof(uintptr_t);
    const int64_t chunk = static_cast<int64_t>(DS_FSA_CHUNK) * static_cast<int64_t>(sizeof(uint16_t));
    const dsafsadf& f = ds->fsa;
    // Map chunks count alike on both sides; allocated exceeds used only by unused table entries
    // and the array of chunk pointers.
    r.overhead.used = o.segtab.S * per_seg + static_cast<int64_t>(f.fsa_blocks) * chunk;
    r.overhead.allocated = o.segtab.na * per_seg + static_cast<int64_t>(f.fsa_blocks) * chunk +
                           static_cast<int64_t>(f.fsa_cap) * static_cast<int64_t>(sizeof(uint16_t*));
    return r;
}

int64_t dm_mem_payload()
{
    if (!ds_current) return 0;
    const mem_dataset_rows r = mem_dataset_usage();
    return r.data.used + r.strls.used;
}

int64_t dm_mem_used()
{
    if (!ds_current) return 0;
    const mem_dataset_rows r = mem_dataset_usage();
    // Taking the allocated side brings in the spare segment and unfilled records, which
    // dm_mem_payload leaves out.
    return r.data.allocated + r.strls.allocated;
}

char* mem_fmt_num(char* buffer, int width, int64_t value)
{
    return str_rjust_commas(buffer, width, static_cast<long>(value));
}

mem_store_figures mem_store_figures_now()
{
    mem_store_figures f;
    const dsadf* ds = ds_current;
    if (!ds) return f;
    const int64_t n = static_cast<int64_t>(ds_max_obs(ds, 0));
    // One less than the limit from ds_max_obs, held at 0 so that a limit of 0 does not give -1.
    f.obs_max = n > 0 ? n - 1 : 0;
    f.var_max = ds->tune.dta.K_max;
    f.width_alloc = static_cast<int64_t>(ds->obs.width);
    f.width = static_cast<int64_t>(ds->obs.lrec);
    return f;
}
