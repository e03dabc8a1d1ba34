// Building sersets from the dataset in memory and from a Trelm matrix, the
// omit rules that decide which observations become rows, and loading a
// serset into the dataset.
#pragma once
#include <cstdint>

struct syn_block;

// Which observations become rows.
enum serset_omit : uint8_t { SERSET_OMIT_DUP = 0, SERSET_OMIT_ANY, SERSET_OMIT_ALL, SERSET_OMIT_NOTHING };

// Tracks the omit rule over the observations in order.
struct serset_omit_rule {
    serset_omit rule = SERSET_OMIT_DUP;
    bool prev_allmiss = false;
    // Whether an observation with n_num numeric values, n_miss of them
    // missing, becomes a row.
    bool keep(int n_num, int n_miss);
};

// A new serset (made current) of the parsed varlist's elements over the
// block's range and condition; sort_vars (n_sort of them, may be 0) orders
// the rows. 0 or a return code; on failure after the serset was made it is
// dropped.
int32_t serset_create_from_data(syn_block* b, serset_omit rule, const int32_t* sort_vars, int32_t n_sort);
// Copies observation obs of the dataset as a new row of the current serset
// (vars: the dataset variables of its columns). false when the row could
// not be made.
bool serset_copy_obs(const int32_t* vars, int32_t nvars, int64_t obs);
// Replaces the dataset in memory by the current serset's variables and rows
// and posts r(varnames). 0 or a return code.
int32_t serset_load_data();
// Sorts the current serset's rows by the variables (0-based, n of them)
// stably. 0, the break code, or the serset's I/O fault after its message.
int32_t serset_sort_rows(const int32_t* vars, int32_t n);
// The summary display (detail: the detailed one) of serset variable var
// (0-based), through a work variable appended to the dataset in memory
// for the time of the display; the dataset is left as it was found. The
// display's return code.
int32_t serset_summarize(int var, bool detail);
