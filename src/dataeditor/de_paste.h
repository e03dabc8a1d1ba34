// Paste into the grid at the current cell: clipboard text read as a table,
// or the Data Editor's own block. The top-left cell goes to the current
// cell, further columns to the variables on its right (new variables where
// the grid has none), further rows to the following observations (added as
// needed). A paste of more than one cell writes the data directly and notes
// itself in the Results; a single text cell is committed as a typed edit,
// so it becomes a command with the edit's quoting.
//
// The window answers the questions and does the refreshes through the
// de_paste_ask record; the alerts go through the grid's de_ui alert slot
// with the keys of the interface's tables.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dataeditor/de_cliptext.h"

struct deGrid;

// The options of the paste-special dialog.
struct de_paste_opts {
    uint8_t names = 0;
    uint8_t bind_quotes = 0;
    uint8_t strip_quotes = 0;
    TC_Delimiter delimiter;
};

enum : int32_t { DE_ASK_NAMES = 0, DE_ASK_DATA = 1, DE_ASK_CANCEL = 2 };

struct de_paste_ask {
    void* ctx = nullptr;
    // First row as names? DE_ASK_NAMES, DE_ASK_DATA or DE_ASK_CANCEL.
    // Empty: data.
    int32_t (*names_or_data)(void* ctx) = nullptr;
    // String and numeric would be mixed: go on? Empty: yes.
    bool (*mismatch)(void* ctx) = nullptr;
    // The Data Editor's refresh after a paste that stopped before writing.
    void (*refresh)(void* ctx) = nullptr;
    // After the data changed: the panes' refresh and the Enter that lets
    // the engine take note.
    void (*finished)(void* ctx) = nullptr;
};

// 0 when the data were written (or the single cell committed), 1 when the
// paste stopped.
int32_t deg_paste_text(deGrid* g, const tc_source& source, const de_paste_opts* opts, const de_paste_ask& ask);
// The block as copied; it is checked whole before anything is written:
// a block that fails gives the critical alert
// "DATA_EDITOR_MSGBOX_ERROR_PASTING_DATA" and changes nothing.
int32_t deg_paste_block(deGrid* g, const unsigned char* data, size_t size, const de_paste_ask& ask);

// The name a pasted block's column takes when its own is taken: "_01"
// appended, or a trailing "_nn" counted up; empty when the count would
// reach 100.
std::string deg_next_free_name(const std::string& name);
