// The Variables pane's insertion target: where the names the user picks in
// the pane go instead of the Command pane (a dialog's variable-list or
// expression field while it has the focus). The pane delivers through
// mw_vwin_target_deliver; whoever installs a target clears it before the
// target goes away.
#pragma once

struct mw_exprbuild_req {
    void (*insert)(const char* names, void* target) = nullptr;
    void* target = nullptr;
};

void mw_exprbuild_req_clear(mw_exprbuild_req* req);
void mw_exprbuild_req_set(const mw_exprbuild_req& req);
const mw_exprbuild_req& mw_exprbuild_req_get();
// The names (joined by blanks) to the target; false when there is none.
bool mw_vwin_target_deliver(const char* names);
