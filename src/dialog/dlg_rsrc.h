// The parsed form of a dialog definition file: what dlg_parse reads from
// NAME.dlg and its .idlg includes, and what the object builder, the debug
// dump and the built-in lists read. One record lives for one load.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/class/class_node.h"

// Sizes of the record's texts (bytes) and of its arrays. A text that does
// not fit is refused by the parser, never cut.
constexpr int DLG_NAME_MAX = 128;
constexpr int DLG_LABEL_MAX = 255;
constexpr int DLG_ACTION_MAX = 1023;
constexpr int DLG_MAX_DIALOGS = 25;
constexpr int DLG_MAX_CONTROLS = 500;
constexpr int DLG_MAX_SCRIPTS = 1000;
constexpr int DLG_MAX_LISTS = 300;
constexpr int DLG_MAX_PROGRAMS = 1000;
constexpr int DLG_MAX_SCRIPT_LINES = 400;
constexpr int DLG_MAX_LIST_ITEMS = 150;
constexpr int DLG_MAX_PROGRAM_LINES = 500;
constexpr int DLG_SCRIPT_LINE_MAX = 1023;
constexpr int DLG_LIST_ITEM_MAX = 511;
constexpr int DLG_PROGRAM_LINE_MAX = 5000;
constexpr int DLG_MAX_FILES = 10;

// "." in a position: take the default.
constexpr int32_t DLG_POS_DEFAULT = 40000;

struct dlg_pos {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Control type codes (16, 17, 18 and 20 are unassigned).
enum dlg_ctl_type : int32_t {
    DLG_CHECKBOX = 1,
    DLG_BUTTON = 2,
    DLG_HLINK = 3,
    DLG_TEXT = 4,
    DLG_RADIO = 5,
    DLG_GROUPBOX = 6,
    DLG_EDIT = 7,
    DLG_LISTBOX = 8,
    DLG_COMBOBOX = 9,
    DLG_COLOR = 10,
    DLG_VARLIST = 11,
    DLG_SPINNER = 12,
    DLG_BROWSE = 13,
    DLG_EXP = 14,
    DLG_FRAME = 15,
    DLG_TEXTBOX = 19,
    DLG_TREEVIEW = 21,
};

// Order of the standard buttons in dlg_rsrc::buttons.
enum dlg_btn_index : int { DLG_BTN_OK, DLG_BTN_CANCEL, DLG_BTN_SUBMIT, DLG_BTN_RESET, DLG_BTN_HELP, DLG_BTN_COPY, DLG_NBUTTONS };

struct dlg_button_def {
    bool defined = false;
    std::string name;     // <= 128
    std::string label;    // <= 255
    std::string uaction;  // <= 1023
    std::string target;   // <= 1023
};

// One control statement. Every control kind shares this record; a kind
// uses the fields its options name and leaves the others at their zero
// values (the dump prints each kind's own fields only).
struct dlg_control_def {
    int32_t type = 0;
    bool hyperlink = false;  // HLINK/HYPERLINK (type 3) rather than TEXTBOX
    std::string name;        // <= 128
    dlg_pos pos;
    // Common options.
    std::string label, error, deflt, option, tooltip;
    uint8_t nomemory = 0;
    // Actions.
    std::string onclickon, onclickoff, onpush, onclick, onchange, onreturnkey, ondblclick;
    std::string onselchange, onselchangelist;
    // Switches and small integers.
    uint8_t groupbox = 0;     // CHECKBOX heading a group box
    int32_t alignment = 0;    // 0 left, 1 center, 2 right
    uint8_t panebutton = 0;   // RADIO
    int32_t loc = 2;          // RADIO place: 1 first, 2 middle, 3 last
    int32_t max = 0;          // EDIT (0: no limit)
    uint8_t numonly = 0, password = 0;
    uint8_t multiselect = 0;  // LISTBOX: 1, 0 for nomultiselect, 11 when absent
    std::string contents, values;
    uint8_t editreadonly = 0, dropdownlist = 0, dropdown = 0, append = 0;
    uint8_t allowcat = 0, allowts = 0, fv = 0, ts = 0, fvanova = 0, varname = 0;
    int32_t vtype = 0;        // VARLIST: 1 numeric, 2 string
    int32_t min_v = 0, max_v = 100;  // SPINNER
    int32_t buttonwidth = 80; // BROWSE, EXP
    std::string dialogtitle, filter, defext;
    uint8_t save = 0, directory = 0;
    uint8_t parameter = 0, matrixonly = 0, simple = 0, bayes = 0, bayessum = 0;
    uint8_t idx_by_parent = 0, collapse = 0;
};

struct dlg_dialog_def {
    std::string name;      // <= 128
    std::string title;     // <= 255
    std::string tabtitle;  // <= 255
    std::vector<dlg_control_def> controls;  // <= 500
};

// SCRIPT, LIST and PROGRAM blocks alike.
struct dlg_block_def {
    std::string name;  // <= 128
    std::vector<std::string> lines;
};

struct dlg_file;  // an open definition file (the parser's own)

struct dlg_rsrc {
    std::string rsrc_name;  // set by the caller: the file name without extension
    std::string obj_name;   // set by the caller: normally rsrc_name + "_dlg"
    int32_t state = 0;      // parser state 1..10
    int32_t version = 0;    // VERSION times 100
    std::vector<dlg_dialog_def> dialogs;
    std::vector<dlg_block_def> scripts, lists, programs;
    dlg_pos position;
    bool position_defined = false;
    dlg_button_def buttons[DLG_NBUTTONS];
    cls_key defs = CLS_NULL;  // the DEFINE values while parsing
    bool synchronous_only = false, modal = false;
    // Set by the caller for a child dialog; the parser leaves them.
    bool child = false, keep_submit = false, keep_copy = false, varlist_child = false;
};

// The last position parsed by any load of this run (POSITION or a control);
// "@" and offsets refer to it.
extern dlg_pos dlg_last_pos;

// Reads rsrc_name.dlg (with its includes) from the ado-path into r; on
// failure r holds nothing and the code is returned.
int32_t dlg_parse(dlg_rsrc& r);
// Empties what a parse fills (tabs, blocks, position, buttons, version),
// keeping the names the record was made for.
void dlg_rsrc_clear_parse(dlg_rsrc& r);
// Releases what a parse made; safe on an empty record.
void dlg_rsrc_free(dlg_rsrc& r);
// The debug dump, as plain output lines.
void dlg_rsrc_dump(const dlg_rsrc& r);
// The text of key in the dialog texts' table, or the key itself.
std::string dlg_resource_text(const char* key);
