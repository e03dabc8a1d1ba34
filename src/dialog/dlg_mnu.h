// Menu definition files: the entries of the program's Data, Graphics,
// Statistics, User, Import and Export menus and of the Data Editor's menu,
// read at start-up from "orvel.mnu" along the ado-path and the .mnu files
// it includes.
//
// Line forms, by the first token (blanks separate tokens; the double quote,
// back-quote, "*", "{", "}", "[" and "]" are tokens of their own; a quoted
// or compound-quoted text is one token):
//   (empty) or * ...            comment
//   ---                         separator in the current menu
//   }                           end of the current block
//   #if OS {                    guarded block (UNIX added here; MACINTOSH
//                               and WINDOWS read and added nowhere)
//   #include name, #include [name]
//                               name.mnu along the ado-path; the bracketed
//                               form is silent when the file is missing
//   description [tag] {         submenu block (at the top level the tag
//                               names the program menu that receives it)
//   description action          an item issuing the action as a command
//
// Descriptions are keys of the "menu" string table; the text shown is
// their translation. Faults are reported in a critical message box, only
// the first of a load (the missing-file reports always); menus built
// before a fault stay.
#pragma once

// Where the entries go: the desktop program fills its menus through this;
// a load without a desktop has nothing to fill. A menu is the sink's own
// handle, null standing for none.
class gui_menu_sink {
public:
    virtual ~gui_menu_sink() = default;
    // With a parent: adds a submenu item titled title and named tag (may be
    // null) to the parent and returns its new menu. Without: the program
    // menu named by tag ("ovData", "ovGraphics", "ovStatistics", "ovUser",
    // "ovImport", "ovExport", "ovDataEditor"), null for any other tag.
    virtual void* gui_menu_add_submenu(const char* title, const char* tag, void* parent) = 0;
    // Adds an item that issues action as a command when chosen; with title
    // and action both null, a separator. 0, or non-zero when refused.
    virtual int gui_menu_add_item(const char* title, const char* action, void* menu) = 0;
};

// Bytes of a line (its NUL counted), of a description or tag, of an action, of an include's
// name; how many files may be open at once (the main file counted).
constexpr int DLG_MNU_LINE_MAX = 10584;
constexpr int DLG_MNU_DESC_MAX = 255;
constexpr int DLG_MNU_ACTION_MAX = 5291;
constexpr int DLG_MNU_INCLUDE_NAME_MAX = 128;
constexpr int DLG_MNU_DEPTH_MAX = 10;

// Reads "orvel.mnu" from the ado-path into the sink: 0 when the whole file
// was read, 1 after a fault that ended the load or when the file is missing
// or cannot be opened.
int dlg_mnu_load(gui_menu_sink& sink);
