// The meaning of each design column of a cells model: its term's variables
// and levels, listed ("Order of columns in the design matrix") or returned
// in r().
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "stats/anova/anova10.h"

// Holds set_dp_comma at 0 for the object's lifetime, so numbers are formatted alike whatever the
// setting; the destructor restores the old value on each way out, including the early return on
// Break.
anova_dp_period::anova_dp_period() : saved(set_dp_comma) { set_dp_comma = 0; }
anova_dp_period::~anova_dp_period() { set_dp_comma = saved; }

std::string anova_trimmed(std::string s)
{
    // For an all-blank string this erases everything; the next search then gives npos, npos + 1
    // wraps to 0, and erase(0) on the empty string does nothing.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void anova_column_emit(int32_t c, const std::string& desc, bool show)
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

int32_t anova_describe_columns(const anova_model* m, int32_t ncols, const std::vector<std::string>& names, bool alt,
                               bool show)
{
    anova_dp_period period;
    if (show) {
        out_level_scope lv(OUT_TEXT);
        out_text("\n Order of columns in the design matrix\n");
    }
    for (int32_t c = 0; c < ncols; ++c) {
        std::string desc, tn, tl;
        if (c == 0 && m->constant) {
            desc = "_cons";
            tn = "1";
            tl = "c";
        } else {
            // Design column 1 belongs to the constant even in a model without one: c = 0 without a
            // constant looks up column 2, as does c = 1 with one.
            const int32_t column = c + 1 + (1 - m->constant);
            int32_t t = -1, cell = -1;
            anova_column_cell(m, column, &t, &cell);
            if (t < 0) continue;  // no cell holds the column
            for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) {
                const auto p = static_cast<size_t>(anova_term_var(m, t, j));
                const std::string nm = p < names.size() ? names[p] : "";
                const int32_t off = anova_cell_offset(m, t, cell);
                float v;
                // A cell opens with its int16 column and each member takes 6 bytes, level before
                // value, so member 1's float lies at 4 + 6 = 10, unaligned and therefore copied.
                std::memcpy(&v, m->terms + off + 4 + 6 * j, 4);
                const bool cont = anova_cell_level(m, t, cell, j) == 0;
                const std::string val = anova_trimmed(fmt_num("%9.0g", v));
                // All three separators depend on this if. Value 2 of a crossed with continuous x
                // gives desc "(a==2)*x", tn "a x" and tl "2 c".
                if (j) desc += "*", tn += " ", tl += " ";
                desc += cont ? nm : "(" + nm + "==" + val + ")";
                tn += nm;
                tl += cont ? "c" : val;
            }
        }
        const std::string no = std::to_string(c + 1);
        if (alt) {
            res_r_post_macro(("tn" + no).c_str(), anova_trimmed(tn).c_str(), RES_ORDINARY);
            res_r_post_macro(("tl" + no).c_str(), anova_trimmed(tl).c_str(), RES_ORDINARY);
        } else {
            anova_column_emit(c, desc, show);
        }
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}
