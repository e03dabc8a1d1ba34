/*
 * Turns a design column number back into the variables and levels it stands for by searching the
 * model's packed term list. mv_zmanova_show_order fetches the variable names and hands them to
 * mv_zmanova_list_columns, which looks up one column at a time and passes what it finds to
 * anova_column_emit. The search reads the current form's byte layout directly, so a version-10
 * record must not be passed in.
 */
#include "stats/manova/manova_order.h"

#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "stats/anova/anova10.h"
#include "stats/anova/aov_plist.h"

mv_column_desc mv_zmanova_column(const mv_zmanova_model& m, int32_t c, const std::vector<std::string>& names)
{
    mv_column_desc d;
    const int32_t k = m.ncols + m.hascons;
    // The constant is answered before the search: with ncols 5 and hascons 1, k is 6 and c 5 is
    // the constant.
    if (m.hascons && c == k - 1) {
        d.desc = "_cons";
        d.tn = "1";
        d.tl = "c";
        d.found = true;
        return d;
    }
    const anova_dp_period period;
    const uint8_t* list = m.terms.data();
    // Level records count the dependent variables' columns first: with ndep 2, output column 0 is
    // record column 2.
    const int32_t want = c + m.ndep;
    for (int64_t t = util_plist_next(list, -1); t >= 0; t = util_plist_next(list, t)) {
        const uint8_t* r = list + t;
        const int32_t n = r[10], L = util_read_i16(r + 11);
        const uint8_t* lev = r + 14 + 4 * n;
        for (int32_t l = 0; l < L; ++l, lev += 2 + 6 * n) {
            if (util_read_i16(lev) != want) continue;
            for (int32_t j = 0; j < n; ++j) {
                // A negative position turns into a huge size_t, so the one bounds test rejects it
                // too and the name stays empty.
                const auto pos = static_cast<size_t>(util_read_i16(r + 14 + 2 * j));
                const std::string nm = pos < names.size() ? names[pos] : "";
                const bool cont = r[14 + 2 * n + j] != 0;
                float v;
                // The records are unaligned, so the float is copied out rather than read through a
                // pointer.
                util_memcpy(&v, lev + 4 + 6 * j, 4);
                const std::string val = anova_trimmed(fmt_num("%9.0g", v));
                if (j) d.desc += "*", d.tn += " ", d.tl += " ";
                d.desc += cont ? nm : "(" + nm + "==" + val + ")";
                d.tn += nm;
                d.tl += cont ? "c" : val;
            }
            d.tn = anova_trimmed(d.tn);
            d.tl = anova_trimmed(d.tl);
            d.found = true;
            return d;
        }
    }
    return d;
}

int32_t mv_zmanova_list_columns(const mv_zmanova_model& m, int32_t ncols, const std::vector<std::string>& names,
                                bool show, bool repeated_note)
{
    if (show) {
        out_level_scope lv(OUT_TEXT);
        out_text("\n Order of columns in the design matrix\n");
    }
    for (int32_t c = 0; c < ncols; ++c) {
        const mv_column_desc d = mv_zmanova_column(m, c, names);
        // A column without a match is skipped, but the later ones keep their own number c.
        if (d.found) anova_column_emit(c, d.desc, show);
        util_poll_events();
        if (break_flag) return 1;
    }
    if (show && repeated_note && m.ndep > 1) {
        out_level_scope lv(OUT_TEXT);
        out_textf(" repeated for each of the %d dependent variables\n", m.ndep);
    }
    return break_flag;
}

int32_t mv_zmanova_show_order(const mv_zmanova_model& m, int32_t ncols, bool show, bool repeated_note)
{
    std::vector<std::string> names;
    est_stripe("mvns", &names);
    return mv_zmanova_list_columns(m, ncols, names, show, repeated_note);
}
