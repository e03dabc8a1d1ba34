// Describing a dataset: the lines of the heading block and of the variable
// table, shared by the description of the data in memory and of a dataset
// file on disk, and the description of the data in memory itself.
//
// The heading lines put a number right-justified in 14 columns after their
// label; the table is one {p 0 48} paragraph per variable, so that a long
// variable label wraps under its own column.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// label, n with thousands separators in 14 columns, then extra (when not
// empty): after 24 blanks when it begins with "*", else after 26.
void dm_describe_summary(const char* label, uint64_t n, const char* extra);
// label and n as above, then " + strLs".
void dm_describe_summary_strl(const char* label, uint64_t n);
// The two heading lines of the variable table and its rule; numbers: the
// layout with a column of variable numbers.
void dm_describe_header(bool numbers);

enum : int { DM_DESCRIBE_DEFAULT = 0, DM_DESCRIBE_NUMBERS = 1, DM_DESCRIBE_FULLNAMES = 2 };
// One line of the variable table. The default mode abbreviates the name to
// 15 columns, the numbers mode shows number and the name abbreviated to 8;
// the fullnames mode shows a longer name whole on a line of its own.
void dm_describe_var(int mode, int32_t number, const char* name, uint16_t type, const char* format,
                     const char* vlname, const char* label, bool has_notes);

// The lines of text word-wrapped at width display columns (at least 1); a
// word wider than width is cut at a character boundary.
std::vector<std::string> dm_describe_wrap(const char* text, int width);

struct dm_describe_opts {
    bool is_short = false;   // no table of the variables unless some are named
    bool detail = false;     // the width line too
    bool date = true;        // the file date on the vars line
    bool all = false;        // the estimation-sample marker "(e)" counts and shows
    bool varlist = false;    // post r(varlist) and r(sortlist)
    bool numbers = false;    // the table by variable number
    bool fullnames = false;  // names whole rather than abbreviated
};

// Clears r() and posts the size results of the data in memory: r(N),
// r(k), r(width), r(N_max), r(k_max), r(widthmax), also into the first
// six numbered results.
void dm_describe_post_sizes();
// Posts r(changed): 1 when the data changed since the last use or save.
void dm_describe_post_changed();
// Describes the data in memory. vars are the variables to list (from 1);
// typed says that the user named them, which leaves out the heading and
// the footer. fn and fndate are the dataset's file name and date ("" when
// none). 0, or the break code when Break stopped the table.
int32_t dm_describe_data(const dm_describe_opts& opts, const std::vector<int32_t>& vars, bool typed, const char* fn,
                         const char* fndate);
