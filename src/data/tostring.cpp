#include "data/tostring.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"

namespace {

// A format may be as wide as the formatter renders (a value too wide for
// it prints in full), so the texts get the formatter's whole buffer.
constexpr int TS_TEXT_BYTES = OUT_FMTBUF_SIZE;

// The decimal point is a period while the texts are made, as string() has it.
struct ts_dp_period_scope {
    uint8_t saved = set_dp_comma;
    ts_dp_period_scope() { set_dp_comma = 0; }
    ~ts_dp_period_scope() { set_dp_comma = saved; }
};

// The text of x in buf, trimmed; its length in *len.
const char* ts_text_of(const char* fmt, double x, char* buf, int32_t* len)
{
    fmt_to_str_n(buf, TS_TEXT_BYTES, fmt, x);
    const char* t = buf;
    while (*t == ' ') ++t;
    int32_t n = static_cast<int32_t>(strlen(t));
    while (n > 0 && t[n - 1] == ' ') --n;
    const_cast<char*>(t)[n] = 0;
    *len = n;
    return t;
}

// Whether the text reads back to x as the storage type holds it.
bool ts_exact(const char* text, double x, uint16_t type)
{
    double y;
    if (syn_str_to_num(text, &y, 1)) return false;
    if (x >= MV_SYS || y >= MV_SYS) return x == y;
    if (ds_base_type(type) == ST_FLOAT) return static_cast<double>(static_cast<float>(y)) == x;
    return y == x;
}

}  // namespace

void dm_tostring_measure(uint32_t var, const char* fmt, int32_t* width, int64_t* inexact)
{
    ts_dp_period_scope dp;
    const uint16_t type = ds_typ[var - 1];
    std::vector<char> text(TS_TEXT_BYTES);
    char* buf = text.data();
    int32_t w = 1;
    int64_t bad = 0;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        // On Break the fill that follows stops at once.
        util_poll_tick();
        if (break_flag) break;
        const double x = ds_get_num(ds_current, var, o);
        int32_t n;
        const char* t = ts_text_of(fmt, x, buf, &n);
        if (n > w) w = n;
        if (!ts_exact(t, x, type)) ++bad;
    }
    *width = w;
    *inexact = bad;
}

int32_t dm_tostring_fill(uint32_t var, uint32_t dst, const char* fmt)
{
    ts_dp_period_scope dp;
    std::vector<char> text(TS_TEXT_BYTES);
    char* buf = text.data();
    for (uint32_t o = 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        int32_t n;
        ds_set_str(ds_current, dst, o, ts_text_of(fmt, ds_get_num(ds_current, var, o), buf, &n));
    }
    return 0;
}

int32_t dm_tostring_replace(uint32_t var, const char* fmt, uint16_t str_type)
{
    dsadf* ds = ds_current;
    char name[DS_NAME_SIZE], dfmt[DS_FMT_SIZE];
    snprintf(name, sizeof name, "%s", ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE);
    dm_default_format(dfmt, str_type);
    // The copy is a second variable of the same name at the end; the label
    // and characteristics, kept under the name, serve both.
    if (int32_t rc = ds_add_var(ds, str_type, name, dfmt)) return rc;
    const uint32_t nv = ds_K;
    if (int32_t rc = dm_tostring_fill(var, nv, fmt)) {
        ds_trunc_vars_keep(ds, nv - 1);
        return rc;
    }
    ds_lbl[static_cast<size_t>(nv - 1) * DS_NAME_SIZE] = 0;
    // Texts sort otherwise than numbers: a sort order through var ends there.
    const int32_t cut = static_cast<int32_t>(var);
    dm_sort_cut_vars(&cut, 1);
    if (int32_t rc = ds_replace_var(ds, var)) {
        ds_trunc_vars_keep(ds, ds_K - 1);
        return rc;
    }
    return 0;
}
