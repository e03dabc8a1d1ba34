// The dialog control classes: their member functions, their widgets'
// creators and the events those widgets report.
#pragma once
#include <cstdint>
#include <string>

#include "dialog/dlg_control.h"
#include "interp/class/class_node.h"

class dlg_widget;

// The member function of a control class, or null (then its parents').
dlg_member_fn dlg_ctl_resolve_button(const char* member);
dlg_member_fn dlg_ctl_resolve_text(const char* member);      // d_text, d_textbox
dlg_member_fn dlg_ctl_resolve_hyperlink(const char* member);
dlg_member_fn dlg_ctl_resolve_groupbox(const char* member);
dlg_member_fn dlg_ctl_resolve_frame(const char* member);
dlg_member_fn dlg_ctl_resolve_checkbox(const char* member);
dlg_member_fn dlg_ctl_resolve_radio(const char* member);
dlg_member_fn dlg_ctl_resolve_color(const char* member);
dlg_member_fn dlg_ctl_resolve_edit(const char* member);
dlg_member_fn dlg_ctl_resolve_spinner(const char* member);
dlg_member_fn dlg_ctl_resolve_combobox(const char* member);
dlg_member_fn dlg_ctl_resolve_listbox(const char* member);
dlg_member_fn dlg_ctl_resolve_treeview(const char* member);

// Installs the creators in the window builder and the event sink.
void dlg_ctl_install();

// ---- Shared by the class files ----------------------------------------------------
namespace dlg_ctl {
struct ctl_row {
    const char* name;
    dlg_member_fn fn;
};
dlg_member_fn ctl_find(const ctl_row* rows, size_t n, const char* member);
// The text cut to at most max bytes, at a character's start.
std::string ctl_cut(const std::string& text, size_t max);
// The widget of the current control, or null before its window exists.
dlg_widget* ctl_widget();
void ctl_diag(const char* text);
// The text argument of setlabel and the like: a quoted string's text, else
// the rest of the line, resolved.
std::string ctl_text_arg(const std::string& args);
// Steps every creator shares: the frame read and defaulted, the widget
// stored and linked, disabled and hidden applied.
bool ctl_read_frame(cls_key control, int32_t def_w, int32_t def_h, int32_t pos[4]);
bool ctl_link(cls_key control, dlg_widget* w);
void ctl_apply_state(cls_key control, dlg_widget* w);
void ctl_send(cls_key control, dlg_widget* w, const char* member, const char* guard_tag);

int32_t m_nothing(const std::string&);
int32_t m_enable(const std::string&);
int32_t m_disable(const std::string&);
int32_t m_show(const std::string&);
int32_t m_hide(const std::string&);
int32_t m_setfocus(const std::string&);
}  // namespace dlg_ctl
int32_t dlg_ctl_setposition(const std::string& args);
namespace dlg_ctl {
}  // namespace dlg_ctl

// The events of the state controls, for the event sink.
void dlg_checkbox_click(cls_key control, dlg_widget* w, bool on);
void dlg_radio_click(cls_key control, dlg_widget* w, bool on);
bool dlg_checkbox_create(dlg_widget* page, cls_key control, int32_t counter);
bool dlg_radio_create(dlg_widget* page, cls_key control, int32_t counter);
bool dlg_color_create(dlg_widget* page, cls_key control, int32_t counter);
void dlg_radio_build_reset();
// The text controls.
bool dlg_edit_create(dlg_widget* page, cls_key control, int32_t counter);
bool dlg_spinner_create(dlg_widget* page, cls_key control, int32_t counter);
void dlg_edit_changed(cls_key control, dlg_widget* w);
void dlg_spinner_sync(cls_key control, dlg_widget* w);
// File fields and expression fields (a field with a button).
bool dlg_editbutton_create(dlg_widget* page, cls_key control, int32_t counter);
void dlg_editbutton_changed(cls_key control, dlg_widget* w);
void dlg_browse_action(cls_key control, dlg_widget* w);
// A chosen file's name with the default extension: a name with a dot keeps
// it (one ending in a dot gets the extension there), one without gets it
// appended.
std::string dlg_browse_add_defext(const std::string& name, const std::string& ext);
dlg_member_fn dlg_ctl_resolve_browse(const char* member);
dlg_member_fn dlg_ctl_resolve_varlist(const char* member);
bool dlg_varlist_create(dlg_widget* page, cls_key control, int32_t counter);
void dlg_varlist_changed(cls_key control, dlg_widget* w);
dlg_member_fn dlg_ctl_resolve_exp(const char* member);
// The list controls.
bool dlg_combobox_create(dlg_widget* page, cls_key control, int32_t counter);
bool dlg_listbox_create(dlg_widget* page, cls_key control, int32_t counter);
bool dlg_treeview_create(dlg_widget* page, cls_key control, int32_t counter);
void dlg_list_event(cls_key control, dlg_widget* w, int32_t event);
