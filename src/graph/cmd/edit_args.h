// The words of the _gedi and _sedi lines, read the same way by both: a
// word loses its quotes (plain or compound), a subcommand that takes a
// fixed argument list refuses what follows it, and at the debug levels that
// ask for it the line is echoed before it runs.
#pragma once
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"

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

// pref and prefclear: the setting name of group in the editor's family
// ("gedi_" or "sedi_"), cleared, or set to the value next() reads. 1 when a
// key or the value is too long for the preferences.
template <class Next>
int32_t ed_pref(const char* family, const std::string& group, const std::string& name, bool clear, Next next)
{
    if (group.size() > PREF_KEY_MAX || name.size() > PREF_KEY_MAX) return 1;
    const std::string g = family + group;
    if (clear) {
        set_pref_remove(g.c_str(), name.c_str());
        return 0;
    }
    const std::string value = next();
    if (value.size() > PREF_TEXT_MAX) return 1;
    set_pref_put_str(g.c_str(), name.c_str(), value.c_str());
    return 0;
}

// The command line as typed, shown whatever the output level.
inline void ed_echo_line()
{
    const uint8_t saved_threshold = out_threshold;
    out_threshold = OUT_COMMAND;
    {
        out_level_scope lv(OUT_COMMAND);
        out_text(exec_line_text());
        out_text("\n");
    }
    out_threshold = saved_threshold;
    out_flush();
}
