// Playing graph files: the records of a live (as-is) or old-format .gph
// file drawn into the current graph, whole or fitted into a cell of an
// old-style page.
#pragma once
#include <cstdint>
#include <string>

struct gr7_player {
    std::string path;
    uint8_t version = 0;
    bool swap = false;  // the file's numbers are in the other byte order
    bool whole = true;
    int32_t H = 23063, W = 32000;               // the file's page
    int32_t r0 = 0, c0 = 0, h = 23063, w = 32000;  // the cell (panel mode)
};

// Opens path and tests its header: 0 with the version and byte order
// filled, 603 when it cannot be opened or is a folder (after the
// message), 1 after a Break while a FIFO's open or read waited, or 610 and
// 6002-6005 by the version table (the caller reports them with
// gr_rec_error). old: the caller plays old-format files (graph7 using).
int32_t gr7_file_check(gr7_player* pl, bool old);
// Plays the file's records (after its header): 0, the break code, 1 for
// an unknown version-1 opcode, 612 when the file ends inside a record or
// before its end record, 688 for a damaged record.
int32_t gph_play_old(gr7_player* pl);
