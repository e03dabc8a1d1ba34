/*
 * Cuts the clause at the first brackets and the first equals sign, so [aw=x==2] gives x==2 and
 * [x], with no equals sign, an empty string.
 */
#include "stats/cmd/weight_text.h"

#include <cstring>

std::string stat_weight_exp(const char* rest)
{
    const char* open = std::strchr(rest, '[');
    if (!open) return "";
    const char* close = std::strchr(open, ']');
    if (!close) return "";
    std::string t(open + 1, close);
    const size_t eq = t.find('=');
    t = eq == std::string::npos ? "" : t.substr(eq + 1);
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}
