// The engine's calls that keep the variable panes in step with the
// dataset, and the insertion target: where variable names clicked in the
// Variables pane go (the Command pane, or the variable field of a dialog).
#pragma once
#include <cstddef>
#include <functional>

// After each command, when the engine is back at its prompt: compares the
// dataset's change counters and the last return code with what it saw last
// and posts the update notifications of the panes that must reload.
void mw_data_changed();
// The Data Editor's own refresh after each command, told whether the data
// and whether the variables changed; filled by the Data Editor, which sits
// above this folder.
extern void (*mw_de_after_command)(bool data_changed, bool vars_changed);
// Each time the prompt is printed: "OVVariablePropertiesUpdateDataNotification"
// at most once per second (the first call only starts the clock).
void mw_varprops_changed();
// Observers of that refresh. It is told to them directly rather than posted
// by name, so that what a scripted session lists as posted does not depend
// on how long its commands took.
void mw_varprops_observe(const void* owner, std::function<void()> fn);
void mw_varprops_unobserve(const void* owner);

struct mw_exprbuild_req {
    char title[328];
    void (*insert)(const char* names, void* context);
    void* context;
};
void mw_exprbuild_req_clear(mw_exprbuild_req* r);
// Copies the record into the global target; null empties it.
void mw_exprbuild_req_set(const mw_exprbuild_req* r);
void mw_exprbuild_req_get(mw_exprbuild_req* r);
// The global target's context (null when there is none).
void* mw_exprbuild_target();
// The global target's insert with the names; false when there is none.
bool mw_exprbuild_insert(const char* names);
// The Command pane as the target ("Command Window").
void mw_exprbuild_req_command_pane();
