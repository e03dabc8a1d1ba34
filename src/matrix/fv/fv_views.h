// Factor-variable tables for the matrix language: a varlist read into a
// table of its own (levels over a sample, terms expanded into columns) and
// kept at the level reserved for views, where it outlives the command that
// made it and shares no record with the tables a command is working on.
#pragma once
#include <cstdint>
#include <functional>

#include "matrix/fv/fv_toc.h"

namespace fvl {

constexpr int32_t FV_VIEW_LEVEL = 20;
// Where the tables of level 0 wait while a view's table is parsed.
constexpr int32_t FV_PARK_LEVEL = 21;

// Parses text (factor-variable notation and time-series operators) into a
// new table at the view level with one reference. A list with operators
// (factor, latent or interaction terms, time-series operators, o. marks) has
// its levels found over observations 1..N where the marker variable (0
// none) is nonzero and is expanded (*has_ops 1); a plain list stays parsed.
// Level 0 is as it was afterwards. 0, or the parser's or sample's code
// after its message.
int32_t fv_view_table(const char* text, int32_t marker, fv_toc** out, int* has_ops);
// Whether a parsed table holds anything but plain variables.
int fv_toc_has_ops(const fv_toc* t);
// The dataset variable of plain term k (0 for none).
int32_t fv_toc_plain_var(const fv_toc* t, int32_t k);
// A table of the plain variables vars[0..n), expanded, at the view level
// with one reference; null when it cannot be made.
fv_toc* fv_view_plain_table(const int32_t* vars, int32_t n);
// A copy of a view table at the view level with one reference, or null.
fv_toc* fv_view_copy(const fv_toc* t);
// Whether every variable column i of a view table reads still exists (a
// view keeps variable numbers; after a drop they may point past the data).
int fv_view_col_in_data(const fv_toc* t, int32_t i);
// After variable a left its place (every later one moved down by one), the
// tables of the view level follow: each record's variables above a drop by
// one, once per record however many tables share it.
void fv_view_vars_moved(int32_t a);
// The number variable v has once variable from moved to position to (the
// ones between closed up); numbers of 0 or below stay.
inline int32_t fv_moved_number(int32_t v, int32_t from, int32_t to)
{
    if (v < 1) return v;
    if (v == from) return to;
    if (from < to && v > from && v <= to) return v - 1;
    if (from > to && v >= to && v < from) return v + 1;
    return v;
}
// After variable from moved to position to, the tables of the view level
// follow their variables, once per record.
void fv_view_var_moved_to(int32_t from, int32_t to);
// The numbers of the view level's records through to, once per record:
// to(v) of a variable v gives its new number, 0 when it is gone for good
// (its columns read missing even once another variable takes its number)
// or a number below 0 when it is gone but may come back (its columns read
// missing meanwhile); a record's variable that went that way is to(that
// number) the next time. Constants (0 and below) stay.
void fv_view_vars_map(const std::function<int32_t(int32_t)>& to);
// Whether the view level holds any variable record at all.
bool fv_view_has_records();

}  // namespace fvl
