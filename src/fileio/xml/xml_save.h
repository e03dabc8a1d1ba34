// The XML writers of xmlsave: the program's own dataset XML, which xmluse
// reads back with every attribute of the data, and a SpreadsheetML 2003
// workbook of one worksheet (a heading row of names, a row per
// observation). Texts are escaped; the encoding declared is UTF-8 and
// text bytes are written as they are stored.
#pragma once
#include <cstdint>

#include "fileio/export/export_file.h"

struct xml_save_opts {
    bool excel = false;    // the workbook rather than dataset XML
    bool dtd = false;      // dataset XML begins with its document type definition
    bool legible = false;  // tabs, observation numbers and variable names on data elements
    bool replace = false;  // an existing file may be overwritten
};

// Writes the variables vars[0..nvars) of observations first..last (those
// test keeps, when given) to path, through a temporary file renamed over
// path only when complete. On success prints "file PATH saved" and leaves
// the time stamp written (DTA_TIMESTAMP_SIZE bytes) in timestamp. 0; the
// file-open code; 693 after "I/O error on write"; 909; the break code.
int32_t xml_write_doc(const char* path, const xml_save_opts& opts, const int32_t* vars, int32_t nvars,
                      int64_t first, int64_t last, const fio_obs_test* test, char* timestamp);
