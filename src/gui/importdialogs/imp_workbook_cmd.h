// The import command the workbook dialog types: the file, the sheet, the
// range when it is not the sheet's whole used area, the names row with the
// case of the names, all-strings, and clear last of all.
#pragma once
#include <QString>

#include "gui/importdialogs/imp_range.h"

struct imp_workbook_choice {
    QString path;           // trimmed
    QString sheet;          // the sheet's name; none when empty
    imp_cell_area range;    // as read from the range field
    imp_cell_area used;     // the sheet's used area
    bool firstrow = false;  // the names box enabled and on
    int case_index = 0;     // 0 preserve, 1 lower, 2 upper
    int importcase = 3;     // the setting: 0 preserve, 1 lower, 2 upper, 3 cmddefault
    bool allstring = false; // the strings box enabled and on
    bool clear = false;     // the data in memory may be replaced
};

// False when the path or the sheet's name cannot be put between quotes (a
// line break, or a double quote followed by a single one).
bool imp_workbook_command(const imp_workbook_choice& c, QString* out);
