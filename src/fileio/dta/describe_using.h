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

struct dta_describe_opts {
    bool is_short = false;  // no table of variables
    bool detail = false;    // the record width too
    bool varlist = false;   // post r(varlist) and r(sortlist)
    bool date = true;       // the file's time stamp in the heading
};

// Describes the file at path (the name as it is opened). With vars null
// every variable is shown under the heading block; otherwise the caller
// chooses among the file's names (dta_var_choice) and the chosen ones are
// shown in file order without heading. Posts r(N), r(k) and r(width) (also
// when a later step fails), and with varlist r(varlist) and r(sortlist).
int32_t dta_describe(const char* path, const dta_describe_opts& opts, const dta_var_choice* vars);

// Rewinds the file, reads its header again and walks the descriptor
// sections, recording where each begins and where its contents begin.
int32_t dta_index_sections(io_bfile* f, dta_hdr* h, dta_section_index* index);
