#include "stats/manova/manova_order.h"

#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/est_results.h"
#include "matrix/aov_plist.h"

namespace {

std::string mo_trimmed(std::string s)
{
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

struct mo_dp_period {
    uint8_t saved = set_dp_comma;
    mo_dp_period() { set_dp_comma = 0; }
    ~mo_dp_period() { set_dp_comma = saved; }
};

}  // namespace

mv_column_desc mv_zmanova_column(const mv_zmanova_model& m, int32_t c, const std::vector<std::string>& names)
{
    mv_column_desc d;
    const int32_t k = m.ncols + m.hascons;
    if (m.hascons && c == k - 1) {
        d.desc = "_cons";
        d.tn = "1";
        d.tl = "c";
        d.found = true;
        return d;
    }
    const mo_dp_period period;
    const uint8_t* list = m.terms.data();
    const int32_t want = c + m.ndep;
    for (int64_t t = util_plist_next(list, -1); t >= 0; t = util_plist_next(list, t)) {
        const uint8_t* r = list + t;
        const int32_t n = r[10], L = util_read_i16(r + 11);
        const uint8_t* lev = r + 14 + 4 * n;
        for (int32_t l = 0; l < L; ++l, lev += 2 + 6 * n) {
            if (util_read_i16(lev) != want) continue;
            for (int32_t j = 0; j < n; ++j) {
                const auto pos = static_cast<size_t>(util_read_i16(r + 14 + 2 * j));
                const std::string nm = pos < names.size() ? names[pos] : "";
                const bool cont = r[14 + 2 * n + j] != 0;
                float v;
                util_memcpy(&v, lev + 4 + 6 * j, 4);
                const std::string val = mo_trimmed(fmt_num("%9.0g", v));
                if (j) d.desc += "*", d.tn += " ", d.tl += " ";
                d.desc += cont ? nm : "(" + nm + "==" + val + ")";
                d.tn += nm;
                d.tl += cont ? "c" : val;
            }
            d.tn = mo_trimmed(d.tn);
            d.tl = mo_trimmed(d.tl);
            d.found = true;
            return d;
        }
    }
    return d;
}

void mv_column_emit(int32_t c, const std::string& desc, bool show)
{
    if (!show) {
        res_r_post_macro(("tid" + std::to_string(c + 1)).c_str(), desc.c_str(), RES_ORDINARY);
        return;
    }
    {
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("{ralign 8:%d:}", c + 1);
    }
    out_level_scope lv(OUT_RESULT);
    out_ovtx("{col 10}");
    out_text(desc.c_str());
    out_newline();
}

int32_t mv_zmanova_show_order(const mv_zmanova_model& m, int32_t ncols, bool show, bool repeated_note)
{
    std::vector<std::string> names;
    est_stripe("mvns", &names);
    if (show) {
        out_level_scope lv(OUT_TEXT);
        out_text("\n Order of columns in the design matrix\n");
    }
    for (int32_t c = 0; c < ncols; ++c) {
        const mv_column_desc d = mv_zmanova_column(m, c, names);
        if (d.found) mv_column_emit(c, d.desc, show);
        util_poll_events();
        if (break_flag) return 1;
    }
    if (show && repeated_note && m.ndep > 1) {
        out_level_scope lv(OUT_TEXT);
        out_textf(" repeated for each of the %d dependent variables\n", m.ndep);
    }
    return break_flag;
}
