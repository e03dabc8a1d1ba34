// What the model's "_sedi" subcommands show in a SEM window, without the
// window: the property sheet's categories and which of them are open, the
// group pop-up, the text dialog's signals and the selection set by number.
// The desktop's window draws these; the stand-in prints them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ginfodf;

struct sem_property {
    std::string name, value, long_description;
};

struct sem_property_category {
    std::string name;
    std::vector<sem_property> rows;
};

struct sem_property_sheet {
    std::vector<sem_property_category> categories;
    // A category's name to whether the user left it open.
    std::map<std::string, bool> expanded;

    // Appends a row to its category, the category first when it is new;
    // nothing is redrawn until refresh.
    void add(const std::string& category, const std::string& name, const std::string& value,
             const std::string& long_description);
    void clear() { categories.clear(); }
    // Forgets the user's collapsing too.
    void reset()
    {
        expanded.clear();
        clear();
    }
    // After a reload: the categories to show open, in order (as
    // sem_property_open with the sheet's own memory).
    std::vector<std::string> refresh();
    // The user opened or closed a category.
    void set_category(const std::string& name, bool open) { expanded[name] = open; }
};

// The categories to show open after a reload, in order, by what is
// remembered of them (a name to whether the user left it open): without any
// remembered state all open; a category seen for the first time opens and
// is remembered open; the others as the user left them.
std::vector<std::string> sem_property_open(const std::vector<sem_property_category>& categories,
                                           std::map<std::string, bool>* expanded);

struct sem_group_popup {
    bool enabled = false;
    std::vector<std::string> items;
    int32_t selected = -1;
};

// The pop-up for the diagram's group: enabled for a group 0 or more, then
// refilled from the model's group names when it has them (groups null:
// it has none, the items stay).
void sem_groups_update(sem_group_popup* p, int32_t group, const std::vector<std::string>* groups);

// The text dialog's answer: the signal and value its OK sends (a new text
// at x, y, the text in double quotes, or in compound quotes when it holds
// one; edit: the selected text changed, as it stands), line ends as the
// model's text separator; false when nothing may be sent (a text holding
// "\"'"). "UpdateDlg" "text" follows.
bool sem_text_dialog_signal(bool edit, int32_t x, int32_t y, const std::string& text, std::string* signal,
                            std::string* value);
// The dialog accepted: its signals for the diagram, or a beep when the text
// cannot be sent. Cancel sends nothing.
void sem_text_dialog_accept(ginfodf* c, bool edit, int32_t x, int32_t y, const std::string& text);
// The text a modify dialog starts with: the model's separators as lines.
std::string sem_text_dialog_initial(const std::string& model_text);

// "_sedi NAME selected [numlist]": the canvas's selection by object
// number (blanks and punctuation but signs between them, a leading double
// quote skipped; the object count itself is taken and names nothing);
// a negative number or one above the count clears it with "invalid numlist
// has elements outside of allowed range" and 125, nothing listed clears it.
int32_t sem_select_objects(ginfodf* c, const char* numbers);

// The window state of a diagram (made on first use).
struct sem_window_state {
    sem_property_sheet sheet;
    sem_group_popup groups;
    std::vector<std::string> open;  // what the last refresh opened
    int32_t doc_edited = 0;
    int32_t validations = 0;  // toolbar validations asked for
};
sem_window_state* sem_window_state_of(const ginfodf* c);
void sem_window_state_forget(const ginfodf* c);

// The window's slots behind "propsheet_*", "group", "dirty", "undo" and
// "redo" for the diagram.
void sem_bridge_set_properties(ginfodf* c, const char* category, const char* name, const char* value,
                               const char* long_description);
void sem_bridge_clear_properties(ginfodf* c);
void sem_bridge_reset_properties(ginfodf* c);
void sem_bridge_reload_properties(ginfodf* c);
void sem_bridge_update_groups(ginfodf* c);
void sem_bridge_set_doc_edited(ginfodf* c);
void sem_bridge_validate_toolbar(ginfodf* c);
