// Groups of observations by the values of one or more variables (numbers,
// str# or strL), for the grouped and stratified likelihoods.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Whether variable v (1-based) holds text (str# or strL).
bool stat_is_text_var(int32_t v);
// The text of a str# or strL cell.
std::string stat_text_cell(int32_t v, uint32_t obs);
// A number that is not missing, or a text that is not empty; true for v 0.
bool stat_cell_present(int32_t v, uint32_t obs);
// Ranks (from 0) of the observations' values of vars, compared variable by
// variable: numbers as doubles, texts byte-wise. Equal values, equal ranks.
std::vector<int32_t> stat_value_ranks(const std::vector<int32_t>& vars, const std::vector<uint32_t>& obs);
