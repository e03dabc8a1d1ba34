// Moving a dataset's records to another record width, in the segments they
// are in: the engine of a repartition (segments.cpp keeps its rules, its
// checks and its history; this module only moves bytes).
#pragma once
#include <cstdint>

#include "data/dataset.h"

// The cells of a variable being added, written while the records move to
// make room for it, so that the data are read once for both.
class ds_cell_filler {
public:
    // Writes the cells of records first .. first + n - 1 (record numbers,
    // record 0 the scratch record) from cells on, stride bytes apart.
    // Called for disjoint runs on several threads at once; the records are
    // still at their old places, where the store's accessors read the cells
    // of the other variables (the variable being added is not yet there).
    virtual void fill(uint32_t first, uint32_t n, char* cells, uint64_t stride) = 0;
    // Called on the main thread between batches of runs (every run of a
    // batch is filled before it): it may poll events there.
    virtual void between_batches() {}

protected:
    ds_cell_filler() = default;
    ~ds_cell_filler() = default;
    ds_cell_filler(const ds_cell_filler&) = default;
    ds_cell_filler& operator=(const ds_cell_filler&) = default;
};

// Moves records 0 .. N_ - 1 of ds from the width they have to width a,
// copying the first copy bytes of each (copy <= the old width, <= a): record
// i lands in segment i / (segment_size / a), from the first segment of the
// table on. Only the blocks of the segment table are written, none besides,
// so no memory is taken; the caller has checked that the records fit. The
// bytes of a new record past its copied ones are zeros, or, with filler,
// its cell at byte copy is filled as the record moves (true: filled; false:
// records too wide to move through a buffer, the caller fills the cells).
// The observation map is brought to the new layout for records 0 .. N_ - 1
// as they move; width, n_per_S, the bases and the map's record of what it
// was filled for stay the caller's to update.
bool ds_move_records(dsadf* ds, uint64_t a, uint64_t copy, ds_cell_filler* filler);
