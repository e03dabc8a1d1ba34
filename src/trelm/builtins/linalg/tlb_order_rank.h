// order() by ranks: the rows' keys turned into one integer per row whose
// order is the order of the rows (equal rows, equal ranks), and order()'s
// quicksort run over those integers packed with the rows. The sort compares
// only what the rows' comparison would decide, so it makes the same
// exchanges and gives the same permutation, ties included.
#pragma once
#include <cstdint>

// One key column: n doubles at base[0], base[stride], ...; desc for a
// descending key.
struct tl_order_key {
    const double* base;
    int64_t stride;
    bool desc;
};

// What tl_order_pack gives besides success.
enum {
    TL_RANK_OK = 0,
    TL_RANK_NAN,    // a key holds NaN, which compares equal to everything: rows must be compared
    TL_RANK_NOMEM,  // no working space
    TL_RANK_BREAK,  // Break (tl_errcode set)
};

// The low half of a packed entry: its row.
constexpr uint64_t TL_RANK_ROW = 0xFFFFFFFFu;

// a[i] = rank << 32 | i for the rows i = 0..n-1 (n below 2^31), ranked by
// the keys in order (the first decides, the next breaks its ties, ...):
// one row's rank is below another's exactly when it sorts first, equal for
// rows equal on every key. Doubles compare as numbers (-0 equal to 0,
// missing values above all numbers).
int tl_order_pack(const tl_order_key* keys, int nk, int64_t n, uint64_t* a);

// order()'s quicksort (the pivot last, both scans stopping at equal
// entries, the smaller side first) over packed entries, ordered by rank
// alone. 0, or 1 after a Break (tl_errcode set).
int tl_order_sort_ranked(uint64_t* a, int64_t n);
