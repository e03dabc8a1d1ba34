// The widgets a dialog window is made of, as the engine sees them: one
// abstract widget with the messages the engine sends (texts, state,
// frames, items, trees, radio groups), one abstract window layer with the
// constructors, the window controller's button makers and the list of
// open dialogs, and the events a widget reports back.
//
// A desktop window layer implements both; until one is installed the
// headless layer (dlg_headless.h) keeps every widget's state in memory, so
// the console program runs dialogs and tests drive them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interp/class/class_node.h"

enum dlg_wkind : int32_t {
    DLG_W_BUTTON = 1,
    DLG_W_CHECKBOX,
    DLG_W_CHECKBOX_GROUPBOX,
    DLG_W_RADIO,
    DLG_W_COLORPICKER,
    DLG_W_GROUPBOX,
    DLG_W_TEXT,
    DLG_W_HYPERLINK,
    DLG_W_TEXTBOX,
    DLG_W_EDIT,
    DLG_W_PASSWORD,
    DLG_W_EDITBUTTON,
    DLG_W_SPINNER,
    DLG_W_COMBOBOX,
    DLG_W_VARLIST,
    DLG_W_COMBOLISTBOX,
    DLG_W_DROPDOWNLIST,
    DLG_W_LISTBOX,
    DLG_W_TREEVIEW,
    DLG_W_BROWSER,
    DLG_W_CONTAINER,     // a window's or a tab's content, flipped
    DLG_W_TABVIEW,
    DLG_W_RADIO_PANE,    // the transparent view that holds one radio group
    DLG_W_PUSH_BUTTON,   // OK, Cancel, Submit
    DLG_W_ICON_BUTTON,   // Help, Reset, Copy
    DLG_W_WINDOW,        // the window controller
};

struct dlg_frame {
    double x = 0, y = 0, w = 0, h = 0;
};

// What a widget reports; the engine's handlers receive it through the
// sink the control classes install.
enum dlg_wevent : int32_t {
    DLG_EV_PUSH = 1,      // button or hyperlink pressed
    DLG_EV_CLICK_ON,      // check box or radio turned on
    DLG_EV_CLICK_OFF,     // check box or radio turned off
    DLG_EV_COLOR,         // colour chosen
    DLG_EV_TEXT,          // text changed by the user
    DLG_EV_VALUE,         // spinner value changed
    DLG_EV_SELCHANGE,     // list, drop-down or tree selection changed
    DLG_EV_DBLCLICK,      // row double-clicked
    DLG_EV_BUTTON_PRESS,  // one of the window's own push or icon buttons
    DLG_EV_CLOSE,         // the window's close box
};

class dlg_widget;
using dlg_event_sink = void (*)(dlg_widget* widget, dlg_wevent event);
// Installed by the control classes; null drops every report.
void dlg_set_event_sink(dlg_event_sink sink);
void dlg_report_event(dlg_widget* widget, dlg_wevent event);

class dlg_widget {
public:
    virtual ~dlg_widget() = default;
    virtual dlg_wkind kind() const = 0;
    virtual dlg_widget* parent() const = 0;
    virtual const std::vector<dlg_widget*>& children() const = 0;

    // The control (or page, or dialog) object the widget belongs to.
    virtual void set_reference(cls_key key) = 0;
    virtual cls_key reference() const = 0;

    virtual void set_text(const std::string& text) = 0;  // title or string value
    virtual std::string text() const = 0;
    virtual void set_tooltip(const std::string& text) = 0;
    virtual std::string tooltip() const = 0;
    virtual void set_enabled(bool on) = 0;
    virtual bool is_enabled() const = 0;
    virtual void set_hidden(bool hidden) = 0;
    virtual bool is_hidden() const = 0;
    virtual void set_state(int32_t state) = 0;  // check and radio: 0 off, 1 on
    virtual int32_t state() const = 0;
    virtual void set_frame(const dlg_frame& frame) = 0;
    virtual dlg_frame frame() const = 0;
    virtual void set_alignment(int32_t code) = 0;  // 1 centred, 2 right, else left
    virtual int32_t alignment() const = 0;
    virtual void focus() = 0;                       // becomes its window's first responder

    // Lists (list box, combo boxes, drop-down list, variable list).
    virtual void add_item(const std::string& text) = 0;
    virtual void remove_item(const std::string& text) = 0;
    virtual void clear_items() = 0;
    virtual const std::vector<std::string>& items() const = 0;
    // Selects exactly that row; a negative row does nothing.
    virtual void select_row(int32_t row) = 0;
    // Several rows (multiple selection); refused (false) where the widget
    // would be left without a selection or takes only one row.
    virtual bool select_rows(const std::vector<int32_t>& rows) = 0;
    virtual std::vector<int32_t> selected_rows() const = 0;
    virtual void set_multiple(bool on) = 0;  // list boxes: more than one row at a time
    virtual void set_populating(bool on) = 0;
    virtual bool populating() const = 0;

    // Spinners.
    virtual void set_range(double min, double max) = 0;
    virtual double minimum() const = 0;
    virtual double maximum() const = 0;

    // Trees: depth 0 adds a top-level item, otherwise one more than the
    // parent's index; -1 when there is no such parent.
    virtual int32_t add_tree_item(const std::string& text, int32_t depth, int32_t index) = 0;
    virtual int32_t tree_parent_of(int32_t index) const = 0;  // -1 for top level or unknown
    virtual std::string tree_text_of(int32_t index) const = 0;
    virtual std::vector<int32_t> tree_children_of(int32_t index) const = 0;  // -1: the top level
    virtual bool tree_select_index(int32_t index) = 0;       // false: empty or no such item
    virtual bool tree_selected_index(int32_t* index) const = 0;

    // Radio groups: the group's selected button (null for none).
    virtual dlg_widget* radio_first() const = 0;
    virtual dlg_widget* selected_object() const = 0;
    virtual void set_selected_object(dlg_widget* button) = 0;
    virtual void leave_group() = 0;

    // Tab views: the items and the one shown.
    virtual void add_tab(dlg_widget* page, const std::string& label, int32_t id) = 0;
    virtual int32_t tab_count() const = 0;
    virtual std::string tab_label(int32_t i) const = 0;
    virtual int32_t tab_id(int32_t i) const = 0;
    virtual dlg_widget* tab_page(int32_t i) const = 0;
    virtual void select_tab(int32_t i) = 0;
    // The label of tab i, as the tab shows it.
    virtual void set_tab_label(int32_t i, const std::string& label) = 0;
    virtual int32_t selected_tab() const = 0;

    // Colour wells: red, green, blue in 0..255.
    virtual void set_color(int32_t r, int32_t g, int32_t b) = 0;
    virtual void color(int32_t* r, int32_t* g, int32_t* b) const = 0;

    // Windows (the controller): what has the focus, and whether shown.
    virtual dlg_widget* focused() const = 0;
    virtual void set_shown(bool shown) = 0;
    virtual bool shown() const = 0;
};

// Everything that makes widgets. Each constructor adds the widget to its
// parent and returns it (null when it could not be made); a null or empty
// tool tip is skipped.
class dlg_window_layer {
public:
    virtual ~dlg_window_layer() = default;
    virtual dlg_widget* new_window(const std::string& title, const dlg_frame& content, bool modal) = 0;
    virtual void release_window(dlg_widget* window) = 0;
    virtual dlg_widget* new_container(dlg_widget* parent, const dlg_frame& frame) = 0;
    virtual dlg_widget* new_tabview(dlg_widget* parent, const dlg_frame& frame) = 0;
    // Grows or shrinks the window's content by (dw, dh).
    virtual void grow_window(dlg_widget* window, double dw, double dh) = 0;
    virtual dlg_widget* new_push_button(dlg_widget* window, const std::string& title, const dlg_frame& frame,
                                        cls_key control) = 0;
    virtual dlg_widget* new_icon_button(dlg_widget* window, const std::string& image, const dlg_frame& frame,
                                        cls_key control, const std::string& tooltip) = 0;
    // The width a push button's title needs.
    virtual double fitted_width(const std::string& title) = 0;

    virtual dlg_widget* new_widget(dlg_wkind kind, dlg_widget* parent, const dlg_frame& frame) = 0;
    // A radio button of the group first belongs to (null: a new group).
    virtual dlg_widget* new_radio(dlg_widget* parent, dlg_widget* first, const dlg_frame& frame) = 0;

    // A file panel: the path the user chose, empty when cancelled.
    virtual std::string run_file_panel(bool save, const std::string& filter, const std::string& defext,
                                       bool multiselect, bool directory) = 0;

    // Open dialogs, most recently activated first.
    virtual std::vector<dlg_widget*>& dialog_list() = 0;
    // The screen dialogs are placed on (top-left origin).
    virtual dlg_frame screen() const { return {0, 0, 1280, 800}; }
};

// The installed layer, the headless one when none was installed.
dlg_window_layer* dlg_layer();
void dlg_set_layer(dlg_window_layer* layer);

// The constructors the control classes call.
dlg_widget* dlg_new_button(dlg_widget* parent, const dlg_frame& f, const char* title, const char* tooltip);
dlg_widget* dlg_new_checkbox(dlg_widget* parent, const dlg_frame& f, const char* title, const char* tooltip,
                             bool state, bool groupbox);
dlg_widget* dlg_new_radio(dlg_widget* parent, dlg_widget* first, const dlg_frame& f, const char* title,
                          const char* tooltip, bool state);
dlg_widget* dlg_new_text(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f, const char* text,
                         int32_t align);  // text, hyperlink, text box, group box
dlg_widget* dlg_new_edit(dlg_widget* parent, const dlg_frame& f, const char* text, const char* tooltip,
                         bool password);
dlg_widget* dlg_new_spinner(dlg_widget* parent, const dlg_frame& f, const char* tooltip, double value,
                            double min, double max);
dlg_widget* dlg_new_list(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f, const char* text,
                         const char* tooltip, bool multiple);  // combo, varlist, list, drop-down, tree
