// The file functions minizip reads and writes archives through (the zip
// runs and the workbook kit): the file door's open, which waits for a
// FIFO's other end in poll(2) with a look at Break, and the door's reads
// and writes, which a Break ends while they wait or as an endless stream
// is read. minizip's own functions open with fopen(3), where no Break
// reaches.
#pragma once
#include <minizip/ioapi.h>

// The door's functions, for unzOpen2_64 and zipOpen2_64. A file is opened
// as it is (a name the caller made local), never created: what a writer
// writes exists already (its temporary, or a device or FIFO written in
// place).
void zip_door_funcs(zlib_filefunc64_def* f);
// Whether a Break ended an open, a read or a write of these functions
// since the last zip_door_reset: the caller reports the Break, not a
// damaged or unwritable archive.
bool zip_door_broken();
void zip_door_reset();
