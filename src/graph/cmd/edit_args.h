// The words of the _gedi and _sedi lines, read the same way by both: a
// word loses its quotes (plain or compound), a subcommand that takes a
// fixed argument list refuses what follows it, and at the debug levels that
// ask for it the line is echoed before it runs.
#pragma once
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/dispatch.h"

inline std::string ed_unquote(const char* t)
{
    std::string w = t ? t : "";
    if (w.size() >= 2 && w[0] == '`' && w[1] == '"') {
        w.erase(0, 2);
        if (w.size() >= 2 && w.compare(w.size() - 2, 2, "\"'") == 0) w.resize(w.size() - 2);
    } else if (!w.empty() && w[0] == '"') {
        w.erase(0, 1);
        if (!w.empty() && w.back() == '"') w.pop_back();
    }
    return w;
}

// Nothing may follow: 0, or the next word's "not allowed".
inline int32_t ed_tail(tok_cursor& cur)
{
    std::string t = tok_next(&cur, tok_delims_std);
    return t.empty() ? 0 : err_not_allowed(t.c_str());
}

// A number of digits only, lo..hi.
inline bool ed_digits(const std::string& t, int lo, int hi, int32_t* v)
{
    if (t.empty() || t.size() > 9) return false;
    for (char ch : t)
        if (ch < '0' || ch > '9') return false;
    *v = std::stoi(t);
    return *v >= lo && *v <= hi;
}

// The command line as typed, shown whatever the output level.
inline void ed_echo_line()
{
    const uint8_t saved_threshold = out_threshold;
    out_threshold = OUT_COMMAND;
    {
        out_level_scope lv(OUT_COMMAND);
        out_text(cmd_line);
        out_text("\n");
    }
    out_threshold = saved_threshold;
    out_flush();
}
