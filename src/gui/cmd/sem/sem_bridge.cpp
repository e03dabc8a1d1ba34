/*
 * Keeps the window's side of each SEM diagram and carries texts and selections between the model
 * and the canvas. The bridge functions find a diagram's state in one map keyed by its context,
 * made at first use, and update its property sheet, group pop-up and toolbar count there. Sheet
 * rows are collected first; a reload then works out which categories stand open. Text from the
 * dialog goes the other way: it is encoded, tried as a statement and only then sent.
 */
#include "gui/cmd/sem/sem_bridge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "core/errors.h"
#include "core/output.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_canvas_iface.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/cmd/sem/sem_strip.h"
#include "interp/text/literal.h"

namespace {

// How the model writes a line end inside a text's one-line value.
const std::string TEXT_SEPARATOR = "<26>";

// A map keeps its entries in place when others come or go, so a pointer from sem_window_state_of
// holds until that diagram is forgotten.
std::map<const ginfodf*, sem_window_state>& states()
{
    static std::map<const ginfodf*, sem_window_state> m;
    return m;
}

// The model's group names, false when it has none.
bool model_groups(std::vector<std::string>* out) { return sem_settings_source().list("__SEMG.dbsettings.groups", out); }

// The search resumes after the text put in, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
std::string replaced(std::string t, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = t.find(from, at)) != std::string::npos; at += to.size()) t.replace(at, from.size(), to);
    return t;
}

}  // namespace

void sem_property_sheet::add(const std::string& category, const std::string& name, const std::string& value,
                             const std::string& long_description)
{
    sem_property_category* cat = nullptr;
    for (sem_property_category& k : categories)
        if (k.name == category) cat = &k;
    // Categories keep the order of their first row; a repeated row name adds another row and does
    // not replace the earlier one.
    if (!cat) {
        categories.push_back({category, {}});
        cat = &categories.back();
    }
    cat->rows.push_back({name, value, long_description});
}

// With an empty map every category opens and the map stays empty. Otherwise the map decides, and a
// category new to it is entered as open: with A stored as false, categories A and B give B alone,
// and B is stored as true.
std::vector<std::string> sem_property_open(const std::vector<sem_property_category>& categories,
                                           std::map<std::string, bool>* expanded)
{
    std::vector<std::string> open;
    const bool all = expanded->empty();
    for (const sem_property_category& k : categories) {
        const auto it = expanded->find(k.name);
        if (all) {
            open.push_back(k.name);
        } else if (it == expanded->end()) {
            (*expanded)[k.name] = true;
            open.push_back(k.name);
        } else if (it->second) {
            open.push_back(k.name);
        }
    }
    return open;
}

std::vector<std::string> sem_property_sheet::refresh() { return sem_property_open(categories, &expanded); }

void sem_groups_update(sem_group_popup* p, int32_t group, const std::vector<std::string>* groups)
{
    p->enabled = group >= 0;
    // A negative group only disables the pop-up; its items and selection stay as they were.
    if (!p->enabled || !groups) return;
    p->items = *groups;
    // An index past the end keeps the earlier selection: with three items, group 3 changes
    // nothing.
    if (group < static_cast<int32_t>(p->items.size())) p->selected = group;
}

bool sem_text_dialog_signal(bool edit, int32_t x, int32_t y, const std::string& text, std::string* signal,
                            std::string* value)
{
    // The pairs go first, or a carriage return would be left before each separator: "a\r\nb"
    // becomes "a<26>b".
    std::string t = replaced(replaced(text, "\r\n", "\n"), "\n", TEXT_SEPARATOR);
    if (edit) {
        *signal = "SetTextSelected";
        *value = t;
    } else {
        std::string word;
        // Quoted as any user text for a command line; the signal puts the
        // backslashes before "$" and "`" for the whole value itself.
        if (!literal_quote(t, false, &word)) return false;
        *signal = "AddText";
        *value = std::to_string(x) + " " + std::to_string(y) + " " + word;
    }
    // A value the model's command line could not take whole is dropped.
    std::string probe;
    return gr_sem_statement("x", signal->c_str(), value->c_str(), "", &probe);
}

void sem_text_dialog_accept(ginfodf* c, bool edit, int32_t x, int32_t y, const std::string& text)
{
    if (!c) return;
    std::string signal, value;
    // A text that cannot be sent is refused with the beep of a refused key.
    if (!sem_text_dialog_signal(edit, x, y, text, &signal, &value)) return gui_beep_sys();
    sem_signal(c->name, signal.c_str(), value.c_str(), edit ? "modify text" : "add text");
    sem_signal(c->name, "UpdateDlg", "text", "");
}

// Line ends come back as a plain "\n", also where the text was entered with "\r\n".
std::string sem_text_dialog_initial(const std::string& model_text) { return replaced(model_text, TEXT_SEPARATOR, "\n"); }

// Picks objects by number, sorted and without repeats: with five objects, "5 2,2 0" picks 0 and 2,
// the 5 being the count itself.
int32_t sem_select_objects(ginfodf* c, const char* numbers)
{
    sem_canvas* canvas = sem_canvas_of(c);
    if (!canvas) return 0;
    const int32_t count = canvas->object_count();
    // The model separates its numbers by any punctuation but signs; "/"
    // separates too (it is no range here).
    static const char* const DELIMS = " \t\\'`~:;,<>/?!|#$%^&*()=[]{}@";
    std::vector<int32_t> picked;
    const char* p = numbers ? numbers : "";
    while (*p) {
        p += strspn(p, DELIMS);
        if (!*p) break;
        const size_t n = strcspn(p, DELIMS);
        std::string token(p, n);
        p += n;
        // The double quote is not among the delimiters, so it would stay on the token and atoi
        // would read 0.
        if (token[0] == '"') token.erase(0, 1);
        const int32_t v = atoi(token.c_str());
        if (v < 0 || v > count) {
            // One number out of range drops the whole request, including numbers already read.
            canvas->set_selection(nullptr, 0);
            return err_rc(125);
        }
        // The count itself names no object: the model may lead with it.
        if (v < count) picked.push_back(v);
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    canvas->set_selection(picked.data(), static_cast<int32_t>(picked.size()));
    return 0;
}

// Asking creates the state when there is none, so null comes back only for a null context.
sem_window_state* sem_window_state_of(const ginfodf* c) { return c ? &states()[c] : nullptr; }

// Ends the life of pointers handed out for this diagram; without it, a later context at the same
// address would find the old state.
void sem_window_state_forget(const ginfodf* c) { states().erase(c); }

void sem_bridge_set_properties(ginfodf* c, const char* category, const char* name, const char* value,
                               const char* long_description)
{
    if (!c) return;
    // Null texts become empty ones, since a std::string cannot be made from null.
    sem_window_state_of(c)->sheet.add(category ? category : "", name ? name : "", value ? value : "",
                                      long_description ? long_description : "");
}

void sem_bridge_clear_properties(ginfodf* c)
{
    if (c) sem_window_state_of(c)->sheet.clear();
}

void sem_bridge_reset_properties(ginfodf* c)
{
    if (c) sem_window_state_of(c)->sheet.reset();
}

void sem_bridge_reload_properties(ginfodf* c)
{
    if (!c) return;
    sem_window_state* s = sem_window_state_of(c);
    // The open list is a snapshot; rows added later do not show in it until the next reload.
    s->open = s->sheet.refresh();
}

void sem_bridge_update_groups(ginfodf* c)
{
    if (!c) return;
    std::vector<std::string> names;
    // The group is tested first, so the settings are not read for a negative one. When no names
    // are found, null leaves the old items in place.
    const bool have = c->sem.group >= 0 && model_groups(&names);
    sem_groups_update(&sem_window_state_of(c)->groups, c->sem.group, have ? &names : nullptr);
}

void sem_bridge_set_doc_edited(ginfodf* c)
{
    if (c) sem_window_state_of(c)->doc_edited = c->sem.dirty;
}

void sem_bridge_validate_toolbar(ginfodf* c)
{
    // Only counts the request; the toolbar itself is not touched here.
    if (c) ++sem_window_state_of(c)->validations;
}
