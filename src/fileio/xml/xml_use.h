// The XML readers of xmluse: dataset XML (as xmlsave writes it) and a
// worksheet of a SpreadsheetML 2003 workbook, loaded into the empty dataset
// in memory. Each element of interest is used by a callback of the tree
// parser as soon as it is complete and freed, so memory holds the dataset
// and the element being read, not the document.
#pragma once
#include <cstdint>
#include <string>

#include "fileio/dta/dta.h"

enum : int { XML_DOCTYPE_NONE = 0, XML_DOCTYPE_DTA = 1, XML_DOCTYPE_EXCEL = 2 };

struct xml_use_opts {
    int doctype = XML_DOCTYPE_NONE;  // as given; NONE: detected
    std::string sheet;               // the worksheet; empty: the first one
    std::string cells;               // the cell range; empty: the whole sheet
    bool firstrow = false, missing = false, allstring = false, datestring = false, nocompress = false;
    // Which of the options that dataset XML ignores were given.
    bool given_firstrow = false, given_missing = false, given_allstring = false, given_datestring = false,
         given_nocompress = false, given_sheet = false, given_cells = false;
    // What the reader needs of the interpreter. newvar adds a variable with
    // a checked name (0 or the code after its message); var_find gives the
    // variable a name denotes, abbreviations as set (0: none); check_name is
    // the quiet validity test of a new name (0 valid); is_reserved tells a
    // reserved word.
    int32_t (*newvar)(const char* name, uint16_t type) = nullptr;
    int32_t (*var_find)(const char* name) = nullptr;
    int32_t (*check_name)(const char* name) = nullptr;
    bool (*is_reserved)(const char* name) = nullptr;
};

struct xml_use_result {
    char timestamp[DTA_TIMESTAMP_SIZE + 64] = {};  // the dataset document's time stamp
};

// The document type of the file at path: 0 with *type set, 603 after its
// message when it cannot be opened, 198 after "unrecognizable XML doctype".
int32_t xml_sniff_doctype(const char* path, int* type);

// Loads the file (path with its extension) into the current dataset, which
// the caller has emptied: detects or checks the document type, prints
// "(using doctype(...) for PATH)" when detected, parses. On failure the
// dataset holds what was read before it, for the caller to discard (the
// command reads into a fresh dataset beside the one in memory). 0 or the
// return code.
int32_t xml_use_file(const char* path, const xml_use_opts& opts, xml_use_result* result);
