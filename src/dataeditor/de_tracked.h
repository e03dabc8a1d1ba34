// The grid's tracked-variable list: which variables are columns and in
// which order. Every table here is sized from the dataset's variable count
// (up to 32,767), never from a fixed number of slots.
//
// A variable number is 1-based (the dataset's order); a position in the
// list is 0-based, and grid column c shows the variable at position c - 1.
// The estimation-sample marker "(e)" is never tracked but counts as
// untracked. Name comparisons are byte comparisons throughout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct de_tracked {
    std::vector<std::string> names;      // tracked names, in column order
    std::vector<int32_t> varnums;        // variable number of each position
    std::vector<std::string> untracked;  // the dataset's other names, sorted
    uint8_t in_order = 1;                // varnums strictly increasing
};

constexpr const char* DE_ESAMPLE_NAME = "(e)";

inline int32_t detv_count(const de_tracked& t) { return static_cast<int32_t>(t.names.size()); }
inline int32_t detv_varnum(const de_tracked& t, int32_t pos) { return t.varnums[static_cast<size_t>(pos)]; }

// Every variable except "(e)", in dataset order.
void detv_track_all(de_tracked& t);
// The variables of a typed varlist (numbers in the order typed), each once,
// at its first position.
void detv_track_varlist(de_tracked& t, const int32_t* vars, int32_t n);
// These names, in this order; a name that is no variable keeps the
// placeholder number position + 1 until the next resync removes it.
void detv_set_names(de_tracked& t, const std::vector<std::string>& names);
// These variables, in this order, their numbers already known (each 1 to
// ds_K, each once): no name is looked up, so a list of every variable is
// taken in linear time.
void detv_set_vars(de_tracked& t, const std::vector<std::string>& names, const std::vector<int32_t>& varnums);
// After the dataset changed: every variable not known as untracked, in
// dataset order, so that new variables appear at the end and hidden ones
// stay hidden.
void detv_resync(de_tracked& t);
// After renames: the names of the tracked positions re-read from their
// numbers, then resync.
void detv_resync_names(de_tracked& t);
// True when the name is not among the untracked.
bool detv_is_tracked(const de_tracked& t, const char* name);
