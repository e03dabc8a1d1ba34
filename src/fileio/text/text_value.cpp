// Text fields into numbers: the number reader, then the value labels.
#include "fileio/text/text_value.h"

#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "data/vlabels.h"
#include "fileio/text/sheet_scan.h"

namespace {

bool tv_is_blank(char c) { return c == ' ' || c == '\t'; }

char* trimmed(char* text)
{
    while (tv_is_blank(*text)) ++text;
    size_t n = strlen(text);
    while (n > 0 && tv_is_blank(text[n - 1])) --n;
    text[n] = 0;
    return text;
}

}  // namespace

int32_t io_text_to_value(char* text, double* out, io_value_target* target, int64_t obs)
{
    char* t = trimmed(text);
    // The numbers of syn_str_to_num, converted as the delimited reader
    // converts them; then ".", ".a" to ".z".
    if (io_text_number(t, static_cast<int32_t>(strlen(t)), out)) {
        // A number past the largest non-missing value is no number: ".",
        // not an extended missing value or an infinity.
        *out = syn_num_as_value(*out);
        return 0;
    }
    if (t[0] == '.' && (t[1] == 0 || (t[1] >= 'a' && t[1] <= 'z' && t[2] == 0))) {
        *out = mv_ext(t[1] == 0 ? 0 : t[1] - 'a' + 1);
        return 0;
    }
    const char* key = t[0] == '"' ? t + 1 : t;
    // The set is found by its name each time: an addition replaces it, and
    // several variables may share it.
    const bool named = target->lblname && target->lblname[0];
    const vl_set* set = named ? vl_find(target->lblname) : nullptr;
    if (set && vl_value_of(set, key, out) == 0) return 0;
    if (target->automatic && named && key[0]) {
        if (const int32_t code = vl_append_next(target->lblname, key)) {
            *out = code;
            return 0;
        }
    }
    *out = MV_SYS;
    out_level_scope lv(OUT_TEXT);
    // The text goes out as plain text, so that braces in it show as typed.
    std::string note = "'";
    note += key;
    note += "' cannot be read as a number";
    if (obs > 0) note += std::string(" for ") + target->varname + "[" + std::to_string(obs) + "]";
    out_ovtx("{bf:");
    out_text(note.c_str());
    out_ovtx("}\n");
    return -1;
}
