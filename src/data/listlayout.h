// The display layout of list: one framed box per observation.
//
// When the columns of a listing do not fit in the line, each observation is
// shown as a box: the columns are broken into row groups that fit, and each
// group shows the names of its columns above their values. The box is drawn
// once as a character picture, the picture is compiled into a program of
// integer codes (dipgm), and the program is run once per observation, so
// the per-observation work is a walk over the codes.
//
// The engine knows nothing of variables or formats: the caller describes
// the columns (their display widths), the rows to show, and gives the
// functions that render one cell, one header text and one observation
// label.
#pragma once
#include <cstdint>
#include <string>

// Rows passed to the renderers: an observation number (from 1), 0 for the
// header box, or one of the summary rows.
enum : int64_t { DM_LIST_ROW_HEADER = 0, DM_LIST_ROW_MEAN = -1, DM_LIST_ROW_SUM = -2, DM_LIST_ROW_N = -3 };

// Summary rows to show after the observations.
enum : uint8_t { DM_LIST_SUM_MEAN = 1, DM_LIST_SUM_SUM = 2, DM_LIST_SUM_N = 4 };

struct dm_list_box {
    int32_t ncols = 0;
    const int32_t* widths = nullptr;  // display columns of each cell (at least 1)
    int32_t name_lines = 1;           // name lines of each row group
    int32_t obs_width = 4;            // the observation column (its label is followed by a blank)
    int32_t linesize = 79;
    int32_t header_every = 0;         // a separate header box every # observations (0: names in every box)
    uint8_t header = 1;               // with header_every: show the header box before the first observation
    uint8_t summaries = 0;            // DM_LIST_SUM_ bits
    uint8_t one_obs = 0;              // one box only, no summary boxes
    uint8_t debug = 0;                // report the capacity and use of the program
    int32_t alloc2 = 0;               // capacity of each program in codes; 0: computed

    void* ctx = nullptr;
    // The cell of a column in a row, exactly its width wide (display columns).
    const char* (*cell)(void* ctx, int32_t col, int64_t row) = nullptr;
    // Header line `line` of a column, exactly its width wide.
    const char* (*name)(void* ctx, int32_t col, int32_t line, int64_t row) = nullptr;
    // Prints the observation label of a row, obs_width columns (blanks for 0).
    int32_t (*obs_label)(void* ctx, int64_t row) = nullptr;
    // The next observation of the sample after prev (0: the first); 0 at
    // the end; a negative value is a return code that ends the listing.
    int64_t (*next_obs)(void* ctx, int64_t prev) = nullptr;
};

// Builds the programs, runs them for the observations, the summary rows and
// the header repetitions. 0, the break code, 1000 when a program outgrows
// its capacity (after the message), 9710 without memory, or the internal
// codes 91001 to 91003.
int32_t dm_list_display(const dm_list_box* box);

// The character picture the observation program (header_program 0) or the
// header program (1) is compiled from, after the junctions are merged: one
// line of the picture alphabet per line of the box, each ended by "\n".
std::string dm_list_picture(const dm_list_box* box, int header_program);

// The text of len bytes in exactly width display columns, into out (cap
// bytes, at least width + 3): too wide, it is cut at a character boundary
// and ".." marks the cut; shorter, it is padded with blanks on the right
// (left) or on the left. Returns out.
const char* dm_list_fit(const char* text, int64_t len, int32_t width, bool left, char* out, int64_t cap);
