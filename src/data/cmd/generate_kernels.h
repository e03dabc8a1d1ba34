// The loops of generate and replace: the compiled expression of a parsed
// line (b->wepgm, with its condition b->ifpgm and range b->in_first ..
// b->in_last) stored into one variable.
//
// They read the parser's compiled programs, so they cannot sit in the store
// (src/data, below the interpreter); they are the command layer's engine
// for these two commands.
#pragma once
#include <cstdint>

struct syn_block;

// generate's loops over the range, each for one kind of variable; the
// values where the condition fails are missing. *missing counts the missing
// values stored. 0, 1 for Break, or a return code; an evaluation or
// long-string status in *status (left for the caller's Aside).
int32_t gen_numeric(syn_block* b, uint32_t v, int64_t* missing);
// gen_fill_outside and gen_numeric for a new numeric variable whose records
// wait to widen (ds_widen_pending, data/segments.h), the whole dataset the
// range (no by): the records move, and where the expression and the
// condition run over blocks on any thread, the cells are computed as they
// move, in the same pass over the data.
int32_t gen_numeric_widening(syn_block* b, uint32_t v, int64_t* missing);
// strL: with coalesce, equal consecutive results share one stored value.
int32_t gen_strl(syn_block* b, uint32_t v, bool coalesce, int64_t* missing, int* status);
// str#: with auto_str the variable widens to the longest result and becomes
// strL for a result no str# holds.
int32_t gen_str(syn_block* b, uint32_t v, bool auto_str, int64_t* missing, int* status);
// The cells outside first..last: "" for str#, . for numbers (strL cells
// are empty already).
void gen_fill_outside(uint32_t v, int64_t first, int64_t last);

// What replace changed.
struct rep_counts {
    int64_t changes = 0, to_missing = 0, truncated = 0, missing_by_type = 0;
};

// How a replace loop ended.
struct rep_end {
    int32_t rc = 0;    // a return code to give back at once (Break: 1)
    int status = 0;    // a long-string or evaluation status for the Aside
    int64_t done = 0;  // the last observation processed
    bool promote_failed = false;
};

// replace's loop: with promote a variable widens for values its type
// cannot hold (a refused widening sets promote_failed), with coalesce equal
// consecutive strL results share one value. On success the counts are
// added to *total; after a return code or a status every changed cell and
// the storage type are put back.
rep_end rep_run(syn_block* b, uint32_t v, bool promote, bool coalesce, rep_counts* total);
