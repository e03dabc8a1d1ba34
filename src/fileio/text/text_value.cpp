#include "fileio/text/text_value.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "data/dataset.h"
#include "data/vlabels.h"

namespace {

// The whole of s as a number or a missing value.
bool text_number(const std::string& s, double* value)
{
    if (s.empty()) return false;
    if (s[0] == '.') {
        if (s.size() == 1) {
            *value = MV_SYS;
            return true;
        }
        if (s.size() == 2 && s[1] >= 'a' && s[1] <= 'z') {
            *value = mv_ext(s[1] - 'a' + 1);
            return true;
        }
    }
    // Only decimal notation: strtod would also take inf, nan and hex.
    for (char c : s)
        if (!strchr("0123456789+-.eE", c)) return false;
    char* end = nullptr;
    const double x = strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    *value = x;
    return true;
}

}  // namespace

int32_t io_text_to_value(const char* text, double* value, const vl_set** set, uint32_t var, bool automatic,
                         int64_t obs)
{
    std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    s = a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
    if (text_number(s, value)) return 0;
    const char* label = text[0] == '"' ? text + 1 : text;
    if (set && *set && vl_value_of(*set, label, value) == 0) return 0;
    const char* setname = ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    if (automatic && setname[0] && label[0]) {
        const int32_t code = vl_append_next(setname, label);
        if (code != 0) {
            *value = code;
            if (set) *set = vl_find(setname);
            return 0;
        }
    }
    *value = MV_SYS;
    const uint8_t saved = out_set_level(OUT_TEXT);
    // The text goes out as plain text, so that braces in it are shown as typed.
    std::string note = "'";
    note += text;
    note += "' cannot be read as a number";
    if (obs > 0) {
        note += " for ";
        note += ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
        note += "[" + std::to_string(obs) + "]";
    }
    out_ovtx("{bf:");
    out_text(note.c_str());
    out_ovtx("}\n");
    out_level = saved;
    return -1;
}
