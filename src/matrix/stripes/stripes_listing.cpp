/*
 * Turns the elements of a stripe into lists of lines for a label column of w columns.
 * ms_stripe_lines calls ms_elem_lines for each element, which reads the element's spec, appends
 * the equation line and then the term in a layout chosen by the spec's type. With oneline set, the
 * simpler types first try to stay on one line by abbreviating the name, and fall back to separate
 * lines for operator and name. Measuring and abbreviating come from the label-fitting functions,
 * and ls_add breaks what is still too wide.
 */
#include "matrix/stripes/stripes_listing.h"

#include <algorithm>
#include <memory>
#include <string>

#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

namespace {

constexpr size_t LS_TEXT_MAX = 8192;

std::string ls_text(const ms_stripe* s, int32_t i, int style)
{
    // The text is written into a zero-filled buffer and returned through c_str(), so the result
    // ends at the first zero byte and does not carry the buffer's full length. A failed call gives
    // an empty text.
    std::string buf(LS_TEXT_MAX, '\0');
    if (ms_elem_text(s, i, style, 0, 0, 1, buf.data(), buf.size())) return "";
    return buf.c_str();
}

// Adds a line, broken into pieces of w columns when wider.
void ls_add(ms_lines* lines, std::string line, int w)
{
    // "abcdefg" at w = 3 becomes "abc", "def" and "g". If not even one character fits, the loop
    // stops and the rest is added uncut, since an empty piece would never shorten the line. An
    // empty text still adds one empty line.
    while (ms_cols(line) > w) {
        std::string piece = ms_cut_cols(line, w);
        if (piece.empty()) break;
        lines->push_back(piece);
        line.erase(0, piece.size());
    }
    lines->push_back(line);
}

// A factor member's level part: contrast prefix, level, b or o, vs level,
// operator and ".".
std::string ls_level_part(const ms_fpart& f, int32_t coding, uint8_t base, int32_t vs, bool omitted)
{
    std::string t = fv_coding_text(coding);
    t += std::to_string(f.level);
    // A base level is marked "b" even when it is also omitted, so "o" appears for other levels
    // alone. A negative vs means no comparison level; level 3 against 1 contributes "3vs1".
    if (base) t += "b";
    else if (omitted) t += "o";
    if (vs >= 0) t += "vs" + std::to_string(vs);
    return t + f.op + ".";
}

// A latent name with its levels in w columns: names of 5 columns or fewer
// stay whole, the others get 5 columns and an equal share of what is left;
// false when that does not fit.
bool ls_latent_share(const ms_lpart& l, bool err, int w, std::string* out)
{
    std::vector<std::string> parts{l.name};
    for (int32_t k = 0; k < l.n_levels; ++k) parts.push_back(l.levels[k]);
    // The fixed marks are paid for first: 2 columns for "e.", and for n levels two brackets and n
    // - 1 ">" signs, which is n + 1.
    int room = w - (err ? 2 : 0) - (l.n_levels > 0 ? l.n_levels + 1 : 0);
    int longer = 0;
    for (const std::string& p : parts) {
        if (ms_cols(p) <= 5) room -= ms_cols(p);
        else ++longer;
    }
    // With no long name there is nothing to shorten, and a share below 5 columns is refused. For w
    // = 14, a 12-column name and the levels "1" and "2", the room is 14 - 3 - 2 = 9, so the name
    // gets 9 columns and the result is 14 wide.
    if (longer == 0 || room < 5 * longer) return false;
    const int share = room / longer;
    std::string t = (err ? "e." : "") + (ms_cols(parts[0]) <= 5 ? parts[0] : ms_abbrev(parts[0], share));
    if (l.n_levels > 0) {
        t += "[";
        for (size_t k = 1; k < parts.size(); ++k)
            t += (k > 1 ? ">" : "") + (ms_cols(parts[k]) <= 5 ? parts[k] : ms_abbrev(parts[k], share));
        t += "]";
    }
    *out = t;
    // *out is filled even when this is false, so the caller must test the result before using it.
    return ms_cols(t) <= w;
}

}  // namespace

std::string ms_latent_text(const ms_lpart& l, bool err)
{
    // A latent name L with the levels 1 and 2 gives "L[1>2]", or "e.L[1>2]" for an error term.
    // Nothing is shortened here; fitting is left to the caller.
    std::string t = (err ? "e." : "") + std::string(l.name);
    if (l.n_levels > 0) {
        t += "[";
        for (int32_t k = 0; k < l.n_levels; ++k) t += (k ? ">" : "") + std::string(l.levels[k]);
        t += "]";
    }
    return t;
}

int32_t ms_elem_lines(const ms_stripe* s, int32_t i, int w, int oneline, int colon, ms_lines* lines)
{
    // A missing stripe or an index out of range gives 1000, and a failure to read the spec passes
    // its own code on. Both happen before anything is appended.
    if (!s || i < 0 || i >= ms_count(s)) return 1000;
    w = std::max(w, 1);
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_get_spec(s, i, spec.get())) return rc;
    const ms_spec& sp = *spec;
    // The equation line.
    std::string eq = sp.eq;
    // In one-line mode the equation may run 20 columns past w. An equation that reaches the limit
    // is cut one column shorter when a colon follows: 10 columns at L = 10 become 9 plus ":".
    const int L = oneline ? w + 20 : w;
    if (!eq.empty() && ms_cols(eq) >= L) eq = ms_abbrev(eq, L - (colon ? 1 : 0));
    if (colon && !eq.empty()) eq += ':';
    // Appended even when empty, and then without a colon, so the equation takes one line and the
    // term's lines follow it.
    lines->push_back(eq);
    const std::string full = ls_text(s, i, 2);
    // The whole text must be narrower than w here; one of exactly w columns goes on to the layouts
    // below. Type 3 is left out because its own branch tests for a fit.
    if (oneline && ms_cols(full) < w && sp.type != 3) {
        lines->push_back(full);
        return 0;
    }
    switch (sp.type) {
    case 0:
    case 1: {
        const bool err = sp.type == 1;
        std::string head = (sp.omitted ? "o" : "") + std::string(sp.var[0].op);
        if (oneline) {
            const std::string prefix = head + (err ? "e." : head.empty() ? "" : ".");
            // The name must keep at least 5 columns beside its prefix. With less, control falls
            // through to the layout with the operator on a line of its own.
            if (w - ms_cols(prefix) >= 5) {
                lines->push_back(prefix + ms_abbrev(sp.var[0].name, w - ms_cols(prefix)));
                return 0;
            }
        }
        if (!head.empty()) ls_add(lines, head + ".", w);
        ls_add(lines, ms_abbrev((err ? "e." : "") + std::string(sp.var[0].name), w), w);
        return 0;
    }
    case 2: {
        const std::string level = ls_level_part(sp.factor[0], sp.coding[0], sp.base[0], sp.vs[0], sp.omitted);
        // The same 5-column rule as for plain variables, with the level part as the prefix.
        if (oneline && w - ms_cols(level) >= 5) {
            lines->push_back(level + ms_abbrev(sp.factor[0].name, w - ms_cols(level)));
            return 0;
        }
        ls_add(lines, level, w);
        ls_add(lines, ms_abbrev(sp.factor[0].name, w), w);
        return 0;
    }
    case 3: {
        const ms_lpart& l = sp.latent[0];
        const bool err = sp.l_err[0] != 0;
        const std::string head = (sp.omitted ? "o" : "") + std::string(l.op);
        const std::string text = ms_latent_text(l, err);
        if (oneline) {
            // Tries the whole text first, then shared widths. Sharing is tried only without an
            // operator prefix, since ls_latent_share reserves no columns for one.
            if (ms_cols(head + (head.empty() ? "" : ".") + text) <= w) {
                lines->push_back(head + (head.empty() ? "" : ".") + text);
                return 0;
            }
            std::string shared;
            if (head.empty() && ls_latent_share(l, err, w, &shared)) {
                lines->push_back(shared);
                return 0;
            }
        }
        if (!head.empty()) ls_add(lines, head + ".", w);
        // If the name alone fits, name and levels are broken together at the column limit.
        // Otherwise the name is abbreviated on its own and the bracketed levels start a new line.
        if (ms_cols((err ? "e." : "") + std::string(l.name)) <= w) {
            ls_add(lines, text, w);
        } else {
            ls_add(lines, ms_abbrev((err ? "e." : "") + std::string(l.name), w), w);
            if (l.n_levels > 0) {
                std::string t = "[";
                for (int32_t k = 0; k < l.n_levels; ++k) t += (k ? ">" : "") + std::string(l.levels[k]);
                ls_add(lines, t + "]", w);
            }
        }
        return 0;
    }
    default: {
        // One line a member, the separator after all but the last.
        const char joiner = sp.type == 5 ? '*' : '#';
        // The members are collected first, factors before variables before latents, because the
        // separator depends on which one is last and the layout needs prefix and name apart.
        std::vector<std::pair<std::string, std::string>> parts;  // prefix, name
        for (int32_t j = 0; j < sp.n_factor; ++j)
            parts.push_back({ls_level_part(sp.factor[j], sp.coding[j], sp.base[j], sp.vs[j], sp.f_omit[j] != 0),
                             sp.factor[j].name});
        for (int32_t j = 0; j < sp.n_var; ++j) {
            std::string head = sp.v_err[j] ? std::string(sp.var[j].op) + "e" : std::string(sp.v_omit[j] ? "co" : "c") + sp.var[j].op;
            parts.push_back({head + ".", sp.var[j].name});
        }
        for (int32_t j = 0; j < sp.n_latent; ++j) {
            std::string head = std::string(sp.latent[j].op) + (sp.l_err[j] ? "e" : "");
            parts.push_back({head.empty() ? "" : head + ".", ms_latent_text(sp.latent[j], false)});
        }
        bool own_used = false;
        for (size_t j = 0; j < parts.size(); ++j) {
            const bool last = j + 1 == parts.size();
            std::string sep;
            if (!last) {
                char c = joiner;
                // The first factor member with a separator of its own uses it, once; the other
                // gaps get the joiner. The comparison with n_factor also keeps the index within
                // the factor members.
                if (!own_used && static_cast<int32_t>(j) < sp.n_factor && sp.sep[j]) {
                    c = static_cast<char>(sp.sep[j]);
                    own_used = true;
                }
                sep = std::string(1, c);
            }
            const std::string& pre = parts[j].first;
            const std::string& name = parts[j].second;
            // What remains for the name beside prefix and separator. With w = 12, prefix "c." and
            // "#", 9 columns are left, so a longer name is abbreviated to 9. Below 6 columns the
            // prefix gets its own line, and the separator stays with the name.
            const int left = w - ms_cols(pre) - static_cast<int>(sep.size());
            if (ms_cols(pre + name + sep) <= w) {
                lines->push_back(pre + name + sep);
            } else if (left >= 6) {
                lines->push_back(pre + ms_abbrev(name, left) + sep);
            } else {
                ls_add(lines, pre, w);
                ls_add(lines, ms_abbrev(name, w - static_cast<int>(sep.size())) + sep, w);
            }
        }
        return 0;
    }
    }
}

bool ms_stripe_lines(const ms_stripe* s, int w, int oneline, int colon, std::vector<ms_lines>* out)
{
    out->clear();
    // A null stripe counts as having no elements and succeeds with an empty result.
    const int32_t n = s ? ms_count(s) : 0;
    out->resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (ms_elem_lines(s, i, w, oneline, colon, &(*out)[static_cast<size_t>(i)]) != 0) {
            // The result is all or nothing: one failing element discards the lines of those before
            // it. On success item i belongs to element i.
            out->clear();
            return false;
        }
    return true;
}
