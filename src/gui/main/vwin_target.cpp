/*
 * Keeps one insertion target for the whole process and passes picked names to its callback, with
 * null names delivered as empty text.
 */
#include "gui/main/vwin_target.h"

namespace {
mw_exprbuild_req g_target;
}

void mw_exprbuild_req_clear(mw_exprbuild_req* req) { *req = mw_exprbuild_req{}; }
void mw_exprbuild_req_set(const mw_exprbuild_req& req) { g_target = req; }
const mw_exprbuild_req& mw_exprbuild_req_get() { return g_target; }

bool mw_vwin_target_deliver(const char* names)
{
    if (!g_target.insert || !g_target.target) return false;
    g_target.insert(names ? names : "", g_target.target);
    return true;
}
