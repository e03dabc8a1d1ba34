// Internal to the data-interface built-ins (tlb_data.cpp, tlb_view.cpp):
// the checks of the three argument forms, the observation walk with its
// selection, and a string variable argument parsed as one varlist.
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax/syntax.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

// j, i and the optional selection variable, in that order (copies, stores
// and views): false with the code set.
bool tl_ds_check_args(tl_matrix* j, tl_matrix* i, tl_matrix* sel);

// A string variable argument: its elements joined by blanks and read as
// one varlist, by the command language's varlist parser (parse) or in
// factor-variable notation (parse_fv). Columns are the list's elements, or,
// for a factor-variable list with operators, its expanded columns; an
// element with time-series operators reads through them over 1..N.
class tl_ds_varlist {
public:
    tl_ds_varlist() = default;
    tl_ds_varlist(const tl_ds_varlist&) = delete;
    tl_ds_varlist& operator=(const tl_ds_varlist&) = delete;
    ~tl_ds_varlist();
    // 0, or 1 with 3598 set (after the parser's message where it prints
    // one). allow_ts: time-series operators accepted.
    int parse(const tl_matrix* j, bool allow_ts);
    // Factor-variable notation and time-series operators; a list with
    // operators finds its levels over the observations where the marker
    // variable (0 none) is nonzero. 0, or 1 with 3598 set.
    int parse_fv(const tl_matrix* j, int32_t marker);
    int32_t count() const;
    // The variable of column k of a list without operators.
    int32_t var(int32_t k) const;
    const syn_tsop* op(int32_t k) const
    {
        return !fv_ && b_.get()->ts_n ? b_.get()->vl_rcp[k].op : nullptr;
    }
    bool has_ops() const;
    double value(int32_t k, int64_t obs) const;
    // The table of a factor-variable list with operators, handed over with
    // its reference (null for any other list).
    tl_fv_table* take_table();

private:
    syn_local_block b_;
    tl_fv_table* fv_ = nullptr;
    bool fv_ops_ = false;
    std::vector<int32_t> plain_;
};

// The observations an (i, selection) pair selects, in argument order.
struct tl_ds_selection {
    const tl_matrix* i = nullptr;
    int32_t sel = 0;                // variable number, 0 none, -1 exclusion mode
    int str = 0;                    // exclusion tests strings (string copies)
    const int32_t* vars = nullptr;  // the exclusion mode's plain variables
    const tl_ds_varlist* parsed = nullptr;  // or its parsed columns
    int32_t nvars = 0;

    bool passes(int64_t obs) const;
    // The 64-bit count of selected observations; -1 with 3300 set for an
    // invalid row or a count above TL_DS_MAX_ROWS.
    int64_t count() const;
    // Calls f(obs) for every selected observation in order; stops when f
    // gives false. The rows were checked by count().
    template <class F>
    bool each(F f) const;
};

int tl_ds_obs_range(const tl_matrix* i, int32_t k, int64_t* first, int64_t* last);

template <class F>
bool tl_ds_selection::each(F f) const
{
    const int32_t rows = i->u1;
    for (int32_t k = 0; k < rows; ++k) {
        int64_t a, b;
        tl_ds_obs_range(i, k, &a, &b);
        for (int64_t o = a; o <= b; ++o)
            if ((sel == 0 || passes(o)) && !f(o)) return false;
    }
    return true;
}
