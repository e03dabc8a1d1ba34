// The graph editor's contextual toolbar: for the object last named by
// _gedi toolbar, a row of small controls bound to its style settings
// (pop-ups, fields, buttons, a check box, menus) and a More button, as a
// toolkit-neutral list that a window lays out. Each control carries named
// properties, a callback and its datum; a change runs the callback, which
// queues a _gm_dlg_edits command for the editor programs.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ginfodf;
struct gr_tbt_control;

enum gr_tbt_kind : uint8_t { TBT_LABEL, TBT_POPUP, TBT_PULLDOWN, TBT_FIELD, TBT_BUTTON, TBT_CHECK };

using gr_tbt_callback = void (*)(ginfodf* c, gr_tbt_control& ctl);

struct gr_tbt_control {
    gr_tbt_kind kind = TBT_LABEL;
    int32_t tag = 0;
    double x = 0, y = 0, w = 0, h = 0;
    std::string text, tooltip;
    std::vector<std::string> items;
    std::vector<std::string> actions;  // a cell menu's action words, by item
    int32_t selected = -1;
    bool enabled = true;
    bool on = false;  // a check box's state
    gr_tbt_callback callback = nullptr;
    std::string datum;
};

struct gr_tbt_toolbar {
    std::vector<gr_tbt_control> controls;  // in Tab order, More last
    std::map<std::string, std::string> props;  // "tag.name"
    double height = 28;
};

// The toolbar of a context (made on first use).
gr_tbt_toolbar& gr_tbt_of(ginfodf* c);

void gr_ed_set_toolbar_object(ginfodf* c, const char* type, const char* obj, int32_t index);
void gr_tbt_build(ginfodf* c);
void gr_tbt_rebuild(ginfodf* c);
gr_tbt_control* gr_tbt_find(ginfodf* c, int32_t tag);

void gr_tbt_set_value(ginfodf* c, int32_t tag, const char* name, const std::string& value);
// The property, or null when absent.
const std::string* gr_tbt_get_value(ginfodf* c, int32_t tag, const char* name);
void gr_tbt_set_int(ginfodf* c, int32_t tag, const char* name, long v);
long gr_tbt_get_int(ginfodf* c, int32_t tag, const char* name);

// The window's side: a pick, a committed field, Escape in a field, a
// button, the check box; each runs the control's callback as the user's
// change would.
void gr_tbt_pick(ginfodf* c, int32_t tag, int32_t item);
void gr_tbt_commit_field(ginfodf* c, int32_t tag, const char* text);
int gr_tbt_refresh_text(ginfodf* c, int32_t tag);
void gr_tbt_press(ginfodf* c, int32_t tag);
void gr_tbt_check(ginfodf* c, int32_t tag, bool on);
