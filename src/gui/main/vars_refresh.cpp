/*
 * Compares the dataset's change counters with a saved snapshot, turns the differences into pane
 * notifications, and passes two summary flags on to the Data Editor's hook. A separate path calls
 * registered observers at a limited rate. The rest keeps one insertion target, a function with its
 * context, through which clicked names reach the Command pane or a dialog field. Both parts keep
 * their state in the single rs record.
 */
#include "gui/main/vars_refresh.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/cells.h"
#include "gui/kit/kit_notify.h"
#include "gui/main/command_view.h"
#include "gui/main/vars_model.h"
#include "interp/exec/dispatch.h"

namespace {

// Positions in ds_change_state's counters, so the order has to match that array, and the snapshot
// needs one element for each. C_SNAPSHOTS is not tested by name, but it still counts in the
// comparison of the whole array.
enum counter : int {
    C_DATA = 0,
    C_OBS,
    C_VALUES,
    C_LABELS,
    C_VALUE_LABELS,
    C_FORMATS,
    C_SORT,
    C_NOTES,
    C_SNAPSHOTS,
    C_NAMES,
};

struct refresh_state {
    int32_t snapshot[10] = {};
    bool have_snapshot = false;
    bool clock_started = false;
    std::chrono::steady_clock::time_point last_post;
    mw_exprbuild_req target{};
    std::vector<std::pair<const void*, std::function<void()>>> varprops_observers;
} rs;

void command_pane_insert(const char* names, void*) { mw_cmd_insert_text(names); }

}  // namespace

void (*mw_de_after_command)(bool data_changed, bool vars_changed) = nullptr;

void mw_data_changed()
{
    const ds_change_state now = ds_change_state_get();
    // On the first call no counter can differ, so only a nonzero return code or one of the flags
    // makes the panes reload.
    if (!rs.have_snapshot) {
        // What start-up did is the first snapshot.
        memcpy(rs.snapshot, now.counters, sizeof rs.snapshot);
        rs.have_snapshot = true;
    }
    auto changed = [&](int c) { return now.counters[c] != rs.snapshot[c]; };
    OVVariablesObject::resetData();
    if (changed(C_VALUE_LABELS)) OVVariablesObject::resetValueLabelArray();
    const bool any_counter = memcmp(now.counters, rs.snapshot, sizeof rs.snapshot) != 0;
    const bool any_flag = now.new_dataset || now.var_list_changed || now.saved;
    // Both summaries are worked out before the snapshot is overwritten below; after that,
    // changed() would answer false for every counter.
    const bool data_changed = changed(C_DATA) || changed(C_VALUES) || changed(C_SORT) || changed(C_OBS);
    const bool vars_changed = now.var_list_changed || changed(C_FORMATS) || changed(C_NAMES) ||
                              changed(C_VALUE_LABELS) || changed(C_LABELS);
    // A command that ended with an error posts the properties update even when no counter moved.
    if (cmd_rc != 0 || any_counter || any_flag) {
        kit_post("OVVariablePropertiesUpdateNotification");
        OVVariablesObject::resetValueLabelArray();
        if (now.new_dataset || now.var_list_changed || changed(C_LABELS) || changed(C_VALUE_LABELS) ||
            changed(C_FORMATS) || changed(C_NOTES) || changed(C_NAMES)) {
            kit_post("OVVariablesViewUpdateNotification");
            kit_post("OVVariablesEditorViewControllerUpdateNotification");
        }
        if (changed(C_VALUE_LABELS) || changed(C_LABELS)) kit_post("OVValueLabelDialogUpdateNotification");
    }
    if (changed(C_NOTES)) kit_post("OVNotesLabelDialogUpdateNotification");
    memcpy(rs.snapshot, now.counters, sizeof rs.snapshot);
    // The editor reads the dataset-replaced flag before it is cleared.
    if (mw_de_after_command) mw_de_after_command(data_changed, vars_changed);
    if (any_flag) ds_change_flags_clear();
}

void mw_varprops_changed()
{
    const auto now = std::chrono::steady_clock::now();
    if (!rs.clock_started) {
        rs.clock_started = true;
        rs.last_post = now;
        return;
    }
    // With the clock started at 0 s, a call at 0.4 s returns here, one at 1.2 s goes through, and
    // the next can go through from 2.2 s.
    if (now - rs.last_post < std::chrono::seconds(1)) return;
    rs.last_post = now;
    // "OVVariablePropertiesUpdateDataNotification"
    const auto observers = rs.varprops_observers;
    // The loop runs over a copy, so a callback may add or remove observers without invalidating
    // the iteration.
    for (const auto& o : observers) o.second();
}

void mw_varprops_observe(const void* owner, std::function<void()> fn)
{
    rs.varprops_observers.emplace_back(owner, std::move(fn));
}

void mw_varprops_unobserve(const void* owner)
{
    // Drops all entries of the owner, since observing twice adds two.
    std::erase_if(rs.varprops_observers, [owner](const auto& o) { return o.first == owner; });
}

void mw_exprbuild_req_clear(mw_exprbuild_req* r)
{
    if (!r) return;
    r->title[0] = 0;
    r->insert = nullptr;
    r->context = nullptr;
}

void mw_exprbuild_req_set(const mw_exprbuild_req* r)
{
    if (!r) return mw_exprbuild_req_clear(&rs.target);
    rs.target = *r;
    // The caller's title may fill the whole array without a terminator.
    rs.target.title[sizeof rs.target.title - 1] = 0;
}

void mw_exprbuild_req_get(mw_exprbuild_req* r)
{
    if (r) *r = rs.target;
}

// Null does not prove that there is no target: the Command pane is set with a null context and
// still takes names.
void* mw_exprbuild_target() { return rs.target.insert ? rs.target.context : nullptr; }

bool mw_exprbuild_insert(const char* names)
{
    if (!rs.target.insert) return false;
    rs.target.insert(names, rs.target.context);
    return true;
}

void mw_exprbuild_req_command_pane()
{
    mw_exprbuild_req r{};
    strncpy(r.title, "Command Window", 320);
    r.insert = command_pane_insert;
    mw_exprbuild_req_set(&r);
}
