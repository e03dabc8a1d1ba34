// Texts of the label ops.
#include "graph/text/text_labels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/dataset.h"
#include "graph/serset/serset_store.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"

namespace {

// Relies on the numeric type codes lying together between ST_DOUBLE and ST_BYTE.
bool glb_numeric_type(uint16_t t) { return t >= ST_DOUBLE && t <= ST_BYTE; }

// A string under a string display format. The format comes from the graph
// records, so it is never handed to printf: only a width and the
// justification are taken from it.
std::string glb_string_format(const char* s, const char* format)
{
    const char* f = format;
    if (*f != '%') return s;
    ++f;
    bool left = false;
    if (*f == '-') {
        left = true;
        ++f;
    }
    // The limit on w stops the digits before the number can overflow. A digit left over then fails
    // the test for "s", and the string comes back unchanged.
    long w = 0;
    while (*f >= '0' && *f <= '9' && w < 100000) w = w * 10 + (*f++ - '0');
    if (*f != 's' || f[1] != 0) return s;
    std::string t = s;
    // Only padding is done, never cutting: "abc" under "%-10s" gets seven blanks after it, and
    // under "%2s" it stays "abc".
    if (static_cast<long>(t.size()) < w) {
        std::string pad(static_cast<size_t>(w) - t.size(), ' ');
        t = left ? t + pad : pad + t;
    }
    return t;
}

// Null key, no string and empty string all become null, so the callers need a single test.
const char* glb_string_of(cls_key k)
{
    if (!k) return nullptr;
    const char* s = cls_get_string(k);
    return s && *s ? s : nullptr;
}

}  // namespace

std::string gr_value_label(int var, int64_t row, const char* format)
{
    if (glb_numeric_type(serset_var_type(var))) {
        char buf[OUT_FMTBUF_SIZE];
        fmt_to_str_n(buf, sizeof buf, format, serset_get_num(var, row));
        return str_trim(buf);
    }
    // Cleared first, so the label is empty if nothing is stored in it.
    char buf[2100] = {};
    serset_get_str(var, row, buf);
    return glb_string_format(buf, format);
}

std::string gr_coded_member(const char* key, double v) { return gr_coded_member_of(cls_find(key), v); }

std::string gr_coded_member_of(cls_key obj, double v)
{
    char name[64];
    // Missing values are sorted out first, because the branches below compare the sign and cut the
    // value to an int.
    if (mv_is_missing(v)) {
        // The display format names each missing code (., .a, ...) apart.
        char code[32];
        fmt_to_str_n(code, sizeof code, "%2.0g", v);
        snprintf(name, sizeof name, "__D_M%s", str_trim(code));
    } else if (v < 0) {
        // Codes are cut toward zero: -2.7 gives "__D_N2", 2.7 gives "__D_2", and -0.4 gives
        // "__D_N0", which differs from the "__D_0" of code 0.
        snprintf(name, sizeof name, "__D_N%d", static_cast<int>(std::trunc(-v)));
    } else {
        snprintf(name, sizeof name, "__D_%d", static_cast<int>(std::trunc(v)));
    }
    if (!obj) return "";
    int type = 0;
    const char* s = glb_string_of(cls_member(obj, name, &type));
    return s ? s : "";
}

std::string gr_coded_element(const char* key, double v) { return gr_coded_element_of(cls_find(key), v); }

std::string gr_coded_element_of(cls_key arr, double v)
{
    // Keeps the cast to int32_t in range, whose limit is about 2.147e9. Written as a negated "less
    // than", the test turns down NaN too.
    if (mv_is_missing(v) || !(std::fabs(v) < 2e9)) return "";
    if (!arr) return "";
    const char* s = glb_string_of(cls_array_get(arr, static_cast<int32_t>(std::trunc(v))));
    return s ? s : "";
}
