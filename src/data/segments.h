// The segment memory manager: records kept in large blocks of memory,
// their number and width, the observation map and the memory ceiling.
#pragma once
#include <cstdint>

#include "data/dataset.h"

class ds_cell_filler;

int32_t ds_reserve(dsadf* ds, uint32_t add_vars, uint64_t add_width, uint64_t add_obs);
int32_t ds_downsize(dsadf* ds);
int32_t ds_downsize_now(dsadf* ds);
int32_t ds_adj_S(dsadf* ds, int64_t n);
int32_t ds_add_S(dsadf* ds, int64_t n);
// With breakable, Break (polled every few segments) ends the adding early.
int64_t ds_add_S_upto(dsadf* ds, int64_t n, bool breakable = false);
void ds_truncate_S(dsadf* ds, int64_t n);
int64_t ds_probe_S(dsadf* ds);
int32_t ds_repart(dsadf* ds, uint64_t new_width);

// ---- A move left to the command that adds the variable ---------------------------
//
// A command that computes every cell of the one numeric variable it adds
// (generate, _predict) may have the records move to their new width and the new
// cells written in one pass over the data. It asks with ds_widen_defer
// before the variable is added: the next ds_add_var of a numeric type
// (byte to double) then reserves exactly as always, with the same checks,
// return codes, messages and history, except that when the records must
// move to another width and the dataset has its spare segment, the move
// waits: the variable is in the tables, but the records cannot hold its
// cells until ds_widen_run moves them. Meanwhile no cell of the dataset may
// be read or written; reserving room, repartitioning, giving memory back,
// dropping or moving variables and releasing the dataset run a waiting
// move first. off cancels a request that no variable used.
void ds_widen_defer(dsadf* ds, bool on);
inline bool ds_widen_pending(const dsadf* ds) { return ds->obs.pending_width != 0; }
// Runs the waiting move (nothing when none waits); with filler, the new
// variable's cells are written as the records move (*filled, when not
// null, says whether they were). 0, or 9666 after the fatal message when
// the observation map cannot follow.
int32_t ds_widen_run(dsadf* ds, ds_cell_filler* filler, bool* filled);
// The request for the lifetime of a command that fills the variable its
// line adds: made at construction (none for a null dataset); at the end the
// request ends and a move still waiting runs, on every way out.
class ds_widen_later {
public:
    explicit ds_widen_later(dsadf* ds) : ds_(ds)
    {
        if (ds_) ds_widen_defer(ds_, true);
    }
    ~ds_widen_later()
    {
        if (!ds_) return;
        ds_widen_defer(ds_, false);
        ds_widen_run(ds_, nullptr, nullptr);
    }
    ds_widen_later(const ds_widen_later&) = delete;
    ds_widen_later& operator=(const ds_widen_later&) = delete;

private:
    dsadf* ds_;
};
// ds_reserve for one new variable of add_width bytes, as ds_add_var asks
// for it: with defer, a move of the records may wait (above).
int32_t ds_reserve_var(dsadf* ds, uint64_t add_width, bool defer);
char* ds_seg_alloc(dsadf* ds, uint64_t bytes, int check);
// Brings the observation map up to the dataset's records; 0, or 9666
// (nothing committed) when a chunk cannot be had.
int32_t ds_fsa_update(dsadf* ds);
// Memory in use by the store, and the long-string part of it.
uint64_t dsa_mem_used();
uint64_t dsa_strl_mem();

// ---- Observation map ---------------------------------------------------------

// Chunk i of a map whose chunks 0 .. i-1 exist, zero-filled, or null; and
// the release of chunk i, the last one the map holds (the chunk array may
// also be emptied from the first chunk up). Two chunks share one huge page.
uint16_t* ds_fsa_chunk_new(uint16_t* const* chunks, int32_t i);
void ds_fsa_chunk_free(uint16_t* const* chunks, int32_t i);
// Makes the number of chunks n (frees the surplus, or allocates the missing
// ones all or nothing); 0 or 909 (message when noisy). nrec is the record
// count the chunks are wanted for (named in the message).
int32_t ds_fsa_blocks(dsadf* ds, int32_t n, uint64_t nrec);
// Makes sure the map has chunks for nrec records; 0 or 909. Callers reserve
// before they commit a larger record count, so that filling the map later
// cannot fail.
int32_t ds_fsa_reserve(dsadf* ds, uint64_t nrec);
// Fills the map for nrec records at the current records per segment; 0, or
// 909 when a chunk cannot be had (the map then still describes the layout
// it was last filled for).
int32_t ds_fsa_build(dsadf* ds, uint64_t nrec, int force);

// The "YOU MUST EXIT" message of return code 9666 with its subcode (1 set
// min_memory, 2 set max_memory, 3 adding observations, 4 immediate
// downsize, 5 downsize check).
void ds_fatal_track(dsadf* ds, int subcode);

// The most records (the scratch record included) the dataset can hold:
// with by_segments, in the segments it has; otherwise under the memory
// ceiling (or _N_max).
uint64_t ds_max_obs(const dsadf* ds, int by_segments);

// The paragraphs that explain the limits of return codes 900, 901,
// 902/903 and 907 (the note on _dsasys Kmax alone), for the current dataset
// (the standard messages call them through err_ds_limit_note_hook).
void ds_msg_vars(const dsadf* ds);
void ds_msg_obs(const dsadf* ds);
void ds_msg_width(const dsadf* ds);
void ds_limit_note(int32_t code);

// The standard 909 message and the paragraph of a refused allocation of
// bytes: the start-up wording while the dataset is not started, else the
// general one. Printed only when the dataset is noisy.
void ds_msg_alloc_refused(const dsadf* ds, uint64_t bytes);

// ---- Tables ------------------------------------------------------------------

// The growth rule: for a table with room na holding n entries that is to
// change by add (add <= 0: a shrink check), the least count needed and the
// count wanted. Returns 0 when nothing changes, 1 with a plan, -1 when the
// table cannot grow past max.
int ds_tab_plan(const dsatabtunedf* t, int64_t na, int64_t n, int64_t add, uint64_t* needed, uint64_t* wanted);
// A zero-filled table of wanted elements or fewer down to needed; the count
// in *na. NULL when even needed cannot be had (message when noisy).
void* ds_tab_alloc(dsadf* ds, uint64_t elsize, uint64_t needed, uint64_t wanted, int64_t* na);
// Fit the per-variable tables for K + add variables (the sort list for
// K + add + 1 entries) and the segment table for S + add segments; add <= 0
// shrinks by the rule. 0, 900 (9203 for the segment table) past the table
// maximum, 909 when memory is refused. The mirrors follow.
int32_t ds_tab_fit_off(dsadf* ds, int64_t add);
int32_t ds_tab_fit_typ(dsadf* ds, int64_t add);
int32_t ds_tab_fit_str(dsadf* ds, dsa_str_tabdf* tab, int64_t add);
int32_t ds_tab_fit_srt(dsadf* ds, int64_t add);
int32_t ds_segtab_fit(dsadf* ds, int64_t add);
// Every per-variable table for K + add variables; the first failure.
int32_t ds_tab_fit_vars(dsadf* ds, int64_t add);

// Recomputes the base addresses of the segments (after the segments, the
// width or the records per segment changed).
void ds_seg_bases(dsadf* ds);

// ---- Widths and downsizing -----------------------------------------------------

// A record width for nrec records of at least need bytes in s segments,
// halfway between need and the widest that fits; 0 when none fits.
uint64_t ds_choose_width(const dsadf* ds, uint64_t need, uint64_t nrec, int64_t s);
// Has the kernel back the segments of records first..last (observations
// just added, about to be written), a few threads faulting at once; what
// the records hold does not change.
void ds_prefault_records(dsadf* ds, uint32_t first, uint32_t last);
// For a reader about to fill an empty dataset: makes the record width the
// record length, so that the records added next lie back to back and a
// segment's records are one block with the layout of a file's records.
// Nothing changes when the dataset has records. 0 or the repartition's code.
int32_t ds_pack_width(dsadf* ds);
// For a dataset emptied of every variable and observation (drop _all,
// clear): it starts over as a fresh one, the memory it no longer needs
// given back at once and the record width the one a new dataset starts
// with, so that what it held does not slow the next data (records still as
// wide as the old ones, every column read across them). Nothing changes
// while it holds a variable or an observation. 0, or the code of the
// shrink or the repartition.
int32_t ds_start_over(dsadf* ds);
// The number of segments the data wants (at dn_target percent full).
int64_t ds_S_wanted(const dsadf* ds);
// Gives memory back at once (the map is left to the caller).
int32_t ds_shrink(dsadf* ds);
