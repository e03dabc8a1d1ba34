// The data signature: a short text that changes whenever the selected data
// change (observations, variables, their names, types and values). Command
// files store it and compare it later to learn whether the data in memory
// are still those a result was computed from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct datasig_result {
    uint32_t sum1 = 0;
    uint32_t sum2 = 0;
    uint32_t namesum = 0;
    int32_t K = 0;
    int32_t N = 0;
    uint8_t names = 1;  // the name checksum is part of the text
};

// The signature of variables vars (1-based) over observations first..last
// (1-based, inclusive; an empty range when last < first), skipping those
// whose marker byte (marker[o - first]; null: none) is 0. full: the full
// second hash, else the fast one. 0, or 909 when memory runs out (after the
// message of an unknown long-string kind, if that was the cause).
int32_t datasig_compute(datasig_result* r, const std::vector<int32_t>& vars, int64_t first, int64_t last,
                        const uint8_t* marker, int full);
// "N:K(namesum):sum1:sum2", or "N:K:sum1:sum2" without names.
std::string datasig_format(const datasig_result& r);

// The 16-bit bit permutation the hash applies.
struct datasig_table {
    uint16_t t[65536];
    datasig_table();
};
// One hash pass (1 or 2) over words (changed in place): rotate the whole
// sequence right by 11 (pass 1) or 6 (pass 2) bits, permute every 16-bit
// unit, and sum the words.
uint32_t datasig_hash(int pass, uint32_t* words, size_t n, const datasig_table& table);
