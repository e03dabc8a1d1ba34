// A variable list read against the variables of a dataset file rather than
// the data in memory (use's varlist, merge's keep()): abbreviations, ranges
// and wildcards resolve over the file's names.
#pragma once
#include <cstdint>
#include <vector>

struct tok_cursor;

// Parses the list at cur over the file's K names and storage types; vars
// gets the variables named, 1-based, in order, and *named whether the list
// named any. cur is left after the list. 0 or the parser's return code.
int32_t file_varlist_parse(tok_cursor* cur, const char* names, const uint16_t* types, int32_t K,
                           std::vector<int32_t>* vars, bool* named);
