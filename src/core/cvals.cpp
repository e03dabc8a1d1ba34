/*
 * Answers lookups of the read-only system values by name. set_cval tries the table of numbers,
 * then the table of texts, then the settings and the hooks, and reports whether it found a number,
 * a text or nothing. set_cval_str builds on it: it turns the answer into trimmed text and fits
 * that to the caller's buffer.
 */
#include "core/cvals.h"

#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/memory.h"
#include "core/settings.h"

// Its slots start out null, and hooked() turns a null slot into 0, so lookups work before any of
// them is filled.
cval_hooks_t cval_hooks;

namespace {
struct numeric_value {
    const char* name;
    double value;
};
// The constants among the c() values.
constexpr numeric_value CONSTANTS[] = {
    {"pi", 3.141592653589793},
    {"orvel_version", 14.2},
    {"maxdouble", 0x1.fffffffffffffp+1022},
    {"mindouble", -0x1.fffffffffffffp+1022},
    {"epsdouble", 0x1p-52},
    {"smallestdouble", 0x1p-1022},
    {"maxfloat", 0x1.fffffep+126},
    {"minfloat", -0x1.fffffep+126},
    {"epsfloat", 0x1p-23},
    {"maxlong", 2147483620.0},
    {"minlong", -2147483647.0},
    {"maxint", 32740.0},
    {"minint", -32767.0},
    {"maxbyte", 100.0},
    {"minbyte", -127.0},
    {"maxstrvarlen", 2045.0},
    {"namelen", 32.0},
    {"bit", 64.0},
};

struct text_value {
    const char* name;
    const char* text;
};
// Each text must be nonempty to agree with the kind 2 that is returned for it.
constexpr text_value TEXTS[] = {
    {"dirsep", "/"},
    {"byteorder", "lohi"},
    {"alpha", "a b c d e f g h i j k l m n o p q r s t u v w x y z"},
    {"ALPHA", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"},
};

double hooked(int64_t (*fn)()) { return fn ? static_cast<double>(fn()) : 0.0; }

// Names whose numbers set_cval_str prints with the wider %18.0g.
bool is_version_value(const char* name)
{
    return strcmp(name, "version") == 0 || strcmp(name, "userversion") == 0 || strcmp(name, "orvel_version") == 0;
}
}  // namespace

int set_cval(const char* name, const char** text, double* number)
{
    *text = "";
    *number = 0;
    // The tables come first, so a name added to one of them hides a branch of the same name below.
    for (const numeric_value& c : CONSTANTS) {
        if (strcmp(c.name, name) == 0) {
            *number = c.value;
            return 1;
        }
    }
    for (const text_value& t : TEXTS) {
        if (strcmp(t.name, name) == 0) {
            *text = t.text;
            return 2;
        }
    }
    if (strcmp(name, "version") == 0) *number = set_version / 100.0;
    else if (strcmp(name, "userversion") == 0) *number = set_userversion / 100.0;
    else if (strcmp(name, "N") == 0) *number = hooked(cval_hooks.obs);
    else if (strcmp(name, "k") == 0) *number = hooked(cval_hooks.vars);
    else if (strcmp(name, "maxvar") == 0) *number = hooked(cval_hooks.maxvar);
    else if (strcmp(name, "matsize") == 0) *number = matsize;
    else if (strcmp(name, "macrolen") == 0) *number = macrolen;
    else if (strcmp(name, "cmdlen") == 0) *number = conslen;
    else if (strcmp(name, "linesize") == 0) *number = set_linesize;
    else if (strcmp(name, "varabbrev") == 0) *text = set_varabbrev ? "on" : "off";
    else return 0;
    // The kind follows from the text: a branch that sets only the number leaves "" and gives 1,
    // while varabbrev fills the text and gives 2.
    return **text ? 2 : 1;
}

char* set_cval_str(const char* name, char* dst, int32_t size)
{
    // With no room even for a terminator, dst is returned unwritten.
    if (size <= 0) return dst;
    const char* text = "";
    double number = 0;
    std::string value;
    switch (set_cval(name, &text, &number)) {
    case 1: {
        char rendered[64];
        fmt_to_str_n(rendered, sizeof rendered, is_version_value(name) ? "%18.0g" : "%11.0g", number);
        value = rendered;
        // The format pads with blanks, which are cut at both ends; a result of blanks only becomes
        // "".
        const size_t first = value.find_first_not_of(' ');
        value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') - first + 1);
        break;
    }
    case 2: value = text; break;
    default: break;
    }
    if (size != macrolen && value.size() > static_cast<size_t>(size - 1)) {
        value.resize(static_cast<size_t>(size - 1));
        // Two dots replace the last two characters kept. With size 8, "abcdefghij" is first cut to
        // "abcdefg" and then becomes "abcde..". With size 2 only one character is left, so no dots
        // are put in.
        if (value.size() >= 2) value.replace(value.size() - 2, 2, "..");
    }
    if (size == macrolen || value.size() < static_cast<size_t>(size)) {
        memcpy(dst, value.c_str(), value.size() + 1);
    }
    return dst;
}
