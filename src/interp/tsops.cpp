#include "interp/tsops.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/output.h"
#include "data/chars.h"

int32_t syn_ts_settings()
{
    // The time variable is the characteristic _dta[_TStvar]; the commands
    // that set it do not exist yet, so no dataset has one.
    char tvar[130];
    dm_char_get_n("_dta", "_TStvar", tvar, sizeof tvar);
    out_error("time variable not set\n");
    return 111;
}

int32_t syn_tsop_check(const char* text, char* out)
{
    std::string canon;
    const char* p = text;
    if (!*p) return 198;
    while (*p) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (!strchr("LFDS", c)) return 198;
        canon += c;
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) canon += *p++;
    }
    canon += '.';
    if (canon.size() >= 20) return 198;
    memcpy(out, canon.c_str(), canon.size() + 1);
    return 0;
}
