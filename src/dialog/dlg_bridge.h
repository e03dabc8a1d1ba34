// The bridge between a dialog's objects and its widgets: the record a
// widget event carries into the engine, the links both ways, members by
// name, the operations every widget has, the text-value and position
// members the controls share, and the mapping between shown list texts and
// their values.
//
// A widget is an opaque pointer that only a window layer makes. Until one
// is installed every widget is null, and every widget operation on a null
// widget does nothing, so the engine side works on the members alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "interp/class/class_node.h"

struct tok_cursor;

// What a widget event names; the record lives on the caller's stack.
struct dlg_ctrlinfo {
    cls_key control;
    cls_key page;
    cls_key resource;
    void* widget;
    void* page_view;
    void* controller;
    int32_t kind;
};
void dlg_ctrlinfo_init(dlg_ctrlinfo* info);
// Fills in what can be derived from what the record holds; true when it
// is complete (it never is without widgets).
bool dlg_ctrlinfo_resolve(dlg_ctrlinfo* info, bool quiet);

// The 8 raw bytes of a member that holds a native pointer, or null.
void* dlg_member_handle(cls_key object, const char* name);
bool dlg_is_dialog_page(cls_key key);

// ---- Members by name ------------------------------------------------------------
double dlg_member_double(cls_key object, const char* name);  // missing when absent
double dlg_cur_double(const char* name);
std::string dlg_cur_string(const char* name);
int32_t dlg_set_member_string(cls_key object, const char* name, const char* text);
int32_t dlg_set_member_double(cls_key object, const char* name, double value);
// The member object of exactly that class, made when missing; 4018 when
// the member is no object, 4015 when it is of another class.
int32_t dlg_member_instance(cls_key object, const char* name, const char* class_name, cls_key* out);

// ---- Links between widgets and objects -------------------------------------------
// A widget is a dlg_widget (dialog/widget/dlg_widget.h) behind void*.
// The pointer a handle member (cwnd, _dlg_hwnd, _dlg_dwnd ...) holds, or null.
void* dlg_member_widget(cls_key object, const char* name);
void dlg_widget_link(void* widget, cls_key key);
cls_key dlg_widget_object(void* widget);
// The page view around a widget, else the content of its window.
void* dlg_container_of(void* widget);
void* dlg_widget_controller(void* widget);

// ---- Widget operations (nothing on a null widget) --------------------------------
// Characters no text field keeps (controls; with newlines also line ends)
// are removed from the widget's text.
void dlg_strip_illegal_chars(void* widget, bool newlines);
// Inserts at the selection (mode 0 smart, 1 plain), at the start (2) or
// at the end (3), within the control's numonly and max.
void dlg_widget_insert_text(void* widget, const char* text, size_t size, int mode);
// The frame in dialog units (scaled by the resource's adjustments), or
// as given; a shown control stays shown.
int32_t dlg_widget_set_frame(void* widget, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t dlg_widget_set_frame_checked(void* widget, int32_t x, int32_t y, int32_t w, int32_t h);
// The tab view of a tabbed dialog, or null.
void* dlg_get_resource_tabctrl(cls_key resource);
void dlg_select_tab(int32_t index, const dlg_ctrlinfo* info);
// What the focused field of a window offers the variables window: 1 when
// it is an expression or variable-list field.
int32_t dlg_window_focus_request(void* controller);
int32_t dlg_focus_varwin_target(void* widget);
void dlg_widget_set_state(const dlg_ctrlinfo* info, int state);
void dlg_widget_show(void* widget, bool show);
void dlg_widget_set_title(void* widget, const char* text);
void dlg_widget_enable(void* widget, bool enable);
void dlg_widget_set_tooltip(void* widget, const char* text);
void dlg_set_busy_cursor(bool busy);
int32_t dlg_widget_set_string(void* widget, const char* text);
void dlg_widget_get_string(void* widget, char* buffer, size_t size);

// ---- Members every control shares (on the class system's current object) -------
int32_t dlg_cur_disable();
int32_t dlg_cur_enable();
int32_t dlg_cur_hide();
int32_t dlg_cur_show();
int32_t dlg_cur_setfocus();
// The text members: the argument read from args, the value cut to limit
// bytes at a character's start.
int32_t dlg_cur_setvalue_text(void* widget, const char* args, size_t limit);
int32_t dlg_cur_append_text(void* widget, const char* args, size_t limit);
int32_t dlg_cur_prepend_text(void* widget, const char* args, size_t limit);
int32_t dlg_cur_insert_text(void* widget, const char* args, size_t limit);
int32_t dlg_cur_smartinsert_text(void* widget, const char* args, size_t limit);

// ---- Lists ------------------------------------------------------------------------
// The list a control's member ("contents", "values") names: the resource's
// member of that name, else what dlg_find_list finds; null when none.
cls_key dlg_control_list(const dlg_ctrlinfo* info, const char* member);
// The shown text replaced by its value (first equal contents entry).
void dlg_contents_to_value(const dlg_ctrlinfo* info, std::string* text);
// The index of a value, the text replaced by its shown entry; -1 when none.
int32_t dlg_value_to_index(const dlg_ctrlinfo* info, std::string* text);
// 0 with the entry of that index, 1 when there is none.
int32_t dlg_index_to_value(const dlg_ctrlinfo* info, int32_t index, std::string* out, bool contents_only);

// ---- Positions -----------------------------------------------------------------------
// Reads "x y [w h]" ("." keeps a value) from the cursor into pos (x, y, w,
// h): 0, 198 for a word that is neither "." nor an integer, 101 for a
// fifth word; pos changes only on success.
int32_t dlg_parse_position(tok_cursor* cur, int32_t pos[4]);
void dlg_position_set(cls_key resource, double x, double y);
int32_t dlg_position_get(cls_key resource, int32_t* x, int32_t* y);
void dlg_scale_rect(int32_t* x, int32_t* y, int32_t* w, int32_t* h);
extern double dlg_scale_x, dlg_scale_y;

// ---- Dialog helpers --------------------------------------------------------------
std::string dlg_title(cls_key resource);
int32_t dlg_set_title(cls_key resource, const char* text);
// How a message names a control: its error text, else its label without
// one trailing colon; tab (DLG_PGM_NAME bytes) receives its page's tab
// title when the name has a page part.
std::string dlg_ctrl_label_for_msg(cls_key resource, const char* name, char* tab);
// The texts of an array joined by blanks, quoted when there is more than
// one (compound quotes around a text with a quote or a parenthesis): 0, or
// 912 when they do not fit in size bytes.
int32_t dlg_join_quoted(cls_key array, char* buffer, size_t size);
// The open-failure alert unless the opening path reported it (301, 1000).
int32_t dlg_report_open_error(int32_t rc, const char* dialog);
