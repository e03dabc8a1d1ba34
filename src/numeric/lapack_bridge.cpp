#include "numeric/lapack_bridge.h"

#include <cstdio>
#include <string>

#include "core/output.h"

int32_t lapack_silent = 0;
int32_t lapack_error = 0;

namespace {
struct bridge_state {
    int32_t pending = 0;  // status recorded by lapack_abort since the guard opened
};
bridge_state bridge;
}  // namespace

void lapack_print(const char* text)
{
    if (!text) return;
    out_level_scope level(OUT_ERROR);
    out_text("lapack: ");
    std::string rest(text);
    size_t start = 0;
    for (;;) {
        size_t nl = rest.find('\n', start);
        if (nl == std::string::npos) {
            if (start < rest.size()) out_text(rest.c_str() + start);
            break;
        }
        out_text(rest.substr(start, nl - start).c_str());
        out_newline();
        start = nl + 1;
    }
}

void lapack_set_error(int32_t code, const char* text)
{
    lapack_print(text);
    lapack_error = code;
}

void lapack_abort(int32_t status)
{
    bridge.pending = status == 0 ? -9999 : status;
}

void lapack_abort_io() { lapack_abort(9616); }

void lapack_stop(const char* text)
{
    if (lapack_silent) return;
    if (text) lapack_print(text);
    lapack_abort(1);
}

lapack_guard::lapack_guard(bool silent) : saved_silent_(lapack_silent)
{
    bridge.pending = 0;
    if (silent) lapack_silent = 1;
}

lapack_guard::~lapack_guard() { lapack_silent = saved_silent_; }

int32_t lapack_guard::status() const { return bridge.pending; }

extern "C" void xerbla_(const char* name, const int* info, int name_len)
{
    if (!lapack_silent) {
        std::string routine(name, name_len > 0 ? static_cast<size_t>(name_len) : 0);
        while (!routine.empty() && routine.back() == ' ') routine.pop_back();
        char line[160];
        std::snprintf(line, sizeof line, "** On entry to %s parameter number %d had an illegal value\n",
                      routine.c_str(), info ? *info : 0);
        lapack_print(line);
    }
    lapack_abort(info && *info != 0 ? *info : -9999);
}
