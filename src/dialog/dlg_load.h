// Loading a dialog (parse, build its objects, register it) and the table
// of open dialogs.
#pragma once
#include <cstdint>
#include <string>

#include "dialog/dlg_rsrc.h"

// Entries of the open-dialog table; only the first c(maxdb) are used.
constexpr int DLG_TABLE_MAX = 500;

struct dlg_load_request {
    bool debug = false;             // dump the parse
    bool check = false;             // a child's or a prediction dialog's load
    bool child = false;
    const char* message = nullptr;  // __MESSAGE's text, when given
};

// r holds the resource and object names; 0 or the code (after a failure no
// object, no table entry and no parsed data remain).
int32_t dlg_load(dlg_rsrc& r, const dlg_load_request& req);
// Whether a dialog is being loaded now (its definition read, its objects
// built and their scripts run): a mark lasts as long as the load it marks,
// loads inside loads included.
bool dlg_loading();
struct dlg_load_mark {
    dlg_load_mark();
    ~dlg_load_mark();
    dlg_load_mark(const dlg_load_mark&) = delete;
    dlg_load_mark& operator=(const dlg_load_mark&) = delete;
};
// Appends "_dlg" to name; 198 after "Dialog name too long" when the result
// would pass 128 characters.
int32_t dlg_object_name(std::string* name);

// The dialog that fits the current estimation results for the generic
// names predict, estat and mfx (from e(cmd), e(predict), e(estat_cmd),
// e(mfx_dlg)); false when there is none.
bool dlg_predict_name(std::string* out);
bool dlg_estat_name(std::string* out);
bool dlg_mfx_name(std::string* out);

void dlg_table_clear();
// Closes every dialog on screen and empties the table, for discard.
void dlg_close_all();
bool dlg_table_has(const char* name);
void dlg_table_remove(int index);  // drops the entry's object too
// Entries whose object is gone count as free.
int dlg_count_open();
int dlg_count_shown();
// The name of used entry i (0-based), or null.
const char* dlg_table_entry(int i);
