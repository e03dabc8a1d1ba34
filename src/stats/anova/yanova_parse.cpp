// The terms named to the test after the analysis of variance of a
// regression, and the level labels of its coefficient columns.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "stats/anova/anova_model.h"
#include "stats/anova/yanova.h"

// An exact name is looked for through the whole list first, so "age" finds age even when age2 is
// also in the model. After that the word may be the beginning of one name, and a second such name
// makes it ambiguous. An empty word matches no name as an abbreviation.
int32_t anova_var_lookup(const std::string& word, const std::vector<std::string>& names, const char* what)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word) return static_cast<int32_t>(i);
    int32_t hit = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (!word.empty() && names[i].compare(0, word.size(), word) == 0) {
            if (hit >= 0) return -err_ambiguous_abbrev(word.c_str());
            hit = static_cast<int32_t>(i);
        }
    if (hit >= 0) return hit;
    // The kind of analysis is printed first, so that the not-found message continues the same
    // line.
    out_error(what);
    out_error(" variable ");
    return -err_not_found(word.c_str());
}

namespace {

// Words, with joiner tokens of their own ("#" or, in the older form, "*",
// and "|").
std::vector<std::string> yp_tokens(const std::string& text, char cross)
{
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            flush();
        } else if (c == cross || c == '|') {
            flush();
            out.emplace_back(1, c);
        } else {
            cur += c;
        }
    }
    flush();
    return out;
}

bool yp_joiner(const std::string& t, char cross) { return t == "|" || (t.size() == 1 && t[0] == cross); }
// A token that cannot stand in a term: a further "/" or a comma.
bool yp_stray(const std::string& t) { return t == "/" || t == ","; }

}  // namespace

int32_t anova_termspec_parse(const anova_yanova* m, const std::string& text, yanova_termspec* s,
                             const std::vector<std::string>& names, const char* what, bool plain)
{
    // Each pass of the outer loop reads one term and each pass of the inner loop one member. The
    // text "a#b c" gives three members, the joiners 1, 0, 0 and the ends 2 and 3, each end being
    // the index just past its term. The stored variables are positions in the model's table, not
    // dataset indexes.
    s->count = 0;
    s->nunique = 0;
    const char cross = plain ? '*' : '#';
    const std::vector<std::string> tok = yp_tokens(text, cross);
    if (tok.empty() || yp_joiner(tok[0], cross)) return err_rc(198);
    int32_t n = 0;
    size_t i = 0;
    while (i < tok.size()) {
        for (;;) {
            // A member is required here, so a joiner at the end of the text, two joiners in a row
            // and a stray "/" or comma all end in 198.
            if (i >= tok.size() || yp_joiner(tok[i], cross) || yp_stray(tok[i])) return err_rc(198);
            std::string w = tok[i++];
            uint8_t cont = 0;
            // The length test leaves a bare "i." or "c." as it is, so that it goes to the lookup
            // as a name and not as an empty word.
            if (!plain && w.size() > 2 && (w.compare(0, 2, "i.") == 0 || w.compare(0, 2, "c.") == 0)) {
                cont = w[0] == 'c';
                w = w.substr(2);
            }
            const int32_t p = anova_var_lookup(w, names, what);
            if (p < 0) return -p;
            // Without prefixes the use is taken from the model: a variable that is continuous
            // throughout counts as continuous, and one used both ways counts as categorical.
            if (plain) cont = m->varkind[p] == 1;
            // The arrays hold matsize members.
            if (n >= s->cap) return err_rc(198);
            s->specvars[static_cast<size_t>(n)] = static_cast<int16_t>(p);
            s->contflags[static_cast<size_t>(n)] = cont;
            s->joins[static_cast<size_t>(n)] = 0;
            ++n;
            if (i < tok.size() && yp_joiner(tok[i], cross)) {
                s->joins[static_cast<size_t>(n - 1)] = tok[i] == "|" ? 2 : 1;
                ++i;
                continue;
            }
            break;
        }
        if (s->count >= s->cap) return err_rc(198);
        s->ends[static_cast<size_t>(s->count++)] = n;
    }
    // Normalizing has to come first, because the search for the model's own terms compares the
    // sorted members, and the loop above has filled just the members as written.
    anova_termspec_normalize(s);
    return anova_termspec_canonical(m, s);
}

void anova_column_levels(const anova_yanova* m, int32_t col, const std::vector<std::string>& names,
                         std::string lines[3])
{
    for (int i = 0; i < 3; ++i) lines[i].clear();
    // The column is 0-based here while the level records number theirs from 1, which is why col +
    // 1 is compared below. The constant stands right after the last column that belongs to a term.
    if (col == m->ncols && m->hascons) {
        lines[0] = "_cons";
        return;
    }
    int32_t t = -1, l = -1;
    for (int32_t u = yv_term_next(m, -1); u >= 0 && t < 0; u = yv_term_next(m, u)) {
        const int32_t L = yv_term_nlev(m, u);
        // Columns rise through the list, so a term whose last column lies before the wanted one
        // can be passed over without looking at its levels.
        if (L <= 0 || yv_level_col(m, u, L - 1) < col + 1) continue;
        for (int32_t j = 0; j < L; ++j)
            if (yv_level_col(m, u, j) == col + 1) {
                t = u;
                l = j;
                break;
            }
    }
    if (t < 0) return;
    int li = 0;
    // The name heads the first column of a term, its pieces joined again into one line, and the
    // level codes then begin on the second line. For later columns of the term they begin on the
    // first.
    if (l == 0) {
        std::string tl[4];
        anova_term_name(m, t, names, 78, tl);
        lines[0] = tl[0] + tl[1] + tl[2] + tl[3];
        li = 1;
    }
    const int32_t k = yv_term_nmem(m, t);
    // Continuous members keep the no-level mark, so that no integer level, which is stored as 0
    // for them, is taken for a real code.
    std::vector<int32_t> levels(static_cast<size_t>(k), ANOVA_NO_LEVEL);
    for (int32_t j = 0; j < k; ++j)
        if (yv_term_type(m, t, j) == 0) levels[static_cast<size_t>(j)] = yv_level_int(m, t, l, j);
    anova_level_code_lines(levels, li, lines);
}

void anova_column_label_show(const anova_yanova* m, int32_t col, const std::vector<std::string>& names, size_t width)
{
    std::string lines[3];
    anova_column_levels(m, col, names, lines);
    anova_label_lines_show(lines, width);
}
