// describe using: what a .dta file holds, shown without loading it.
//
// Only the header, the map and the descriptor sections are read: the types,
// names and sort list in one pass, then the format, value-label name and
// label of each variable shown by a direct seek to its entry. The data, the
// long strings, the characteristics and the value labels are never touched,
// so a file of any size is described at once, and a file whose data is
// damaged still describes.
#pragma once
#include <cstdint>

#include "fileio/dta/dta.h"

struct tok_cursor;

// The whole command: cur stands at the arguments of describe, that is
// [varlist] using filename [, short detail varlist nodate]. The variable
// names and patterns before "using" name variables of the file. Posts r(N),
// r(k) and r(width) (also when a later step fails), and with the varlist
// option r(varlist) and r(sortlist).
int32_t dta_describe_using(tok_cursor* cur);

// Rewinds the file, reads its header again and walks the descriptor
// sections, recording where each begins and where its contents begin.
int32_t dta_index_sections(io_bfile* f, dta_hdr* h, dta_section_index* index);

// Handler of _describe for as long as only the using form exists: the
// command line goes to dta_describe_using when "using" comes before the
// comma; the plain form is refused with 199.
int32_t dta_cmd_describe();
