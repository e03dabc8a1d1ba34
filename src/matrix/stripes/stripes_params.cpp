/*
 * Recognises a parameter form by its prefix, parses what stands between the brackets into a spec,
 * and turns a spec back into label lines for a column of given width. Parsing runs through pp_form
 * and then pp_parse_arg, which share the type number as index into one prefix table. Labelling
 * goes through ms_eq_param_label, which picks a layout by the spec's type. The layouts first try
 * the whole text on one line and fall back to abbreviating or splitting when it is too wide. They
 * append to the caller's lines and keep no state between calls.
 */
#include "matrix/stripes/stripes_params.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/tokenizer.h"
#include "matrix/stripes/stripes_listing.h"
#include "matrix/stripes/stripes.h"

namespace {

// Longer texts are read as they stand: no parameter has such an argument.
constexpr size_t PP_TEXT_MAX = 5291;

// Indexed by parameter type, so the order here is part of the meaning: pp_form returns an index
// and the labels look the prefix up again by it. Entry 0 is the empty prefix of no parameter.
const char* const pp_prefix[] = {"", "mean(", "var(", "cov(", "corr(", "sd("};

// The parameter type a text begins with (and ends its form with ")"), 0
// for none; with_mean also takes mean(.
int32_t pp_form(const std::string& text, bool with_mean)
{
    if (text.size() > PP_TEXT_MAX || text.empty() || text.back() != ')') return 0;
    // No prefix begins another one, so the order of the tries does not affect the result.
    for (int32_t k = with_mean ? 1 : 2; k <= 5; ++k) {
        const size_t n = strlen(pp_prefix[k]);
        if (text.size() > n && text.compare(0, n, pp_prefix[k]) == 0) return k;
    }
    return 0;
}

// Needs a type that pp_form returned for this same text, which makes the text longer than its
// prefix and keeps the length below from wrapping. With cov(e.y,e.x) the prefix is 4 and the text
// 12 long, so 7 characters are cut out and e.y,e.x is parsed as e.y*e.x.
int32_t pp_parse_arg(const std::string& text, int32_t type, ms_spec* spec)
{
    const size_t n = strlen(pp_prefix[type]);
    std::string inside = text.substr(n, text.size() - n - 1);
    std::replace(inside.begin(), inside.end(), ',', '*');
    return ms_parse_spec(nullptr, spec, inside.c_str(), MS_SYNTAX_LEVEL, 1, 2, 1);
}

// The full text of the spec, or an empty string when ms_spec_text returns nonzero.
std::string pp_name_text(const ms_spec* spec)
{
    std::vector<char> buf(16384);
    if (ms_spec_text(spec, 2, 0, buf.data(), buf.size())) return "";
    return buf.data();
}

// A latent name with its levels abbreviated to w columns: the name and
// each level name longer than 4 characters get 5 columns and an equal
// share of what the short names, separators and brackets leave.
std::string pp_latent_fit(const ms_lpart& l, bool err, int w)
{
    std::vector<std::string> parts{l.name};
    for (int32_t k = 0; k < l.n_levels; ++k) parts.push_back(l.levels[k]);
    // Brackets and the ">" between levels take n_levels + 1 columns: two levels need "[", ">" and
    // "]".
    int left = w - (err ? 2 : 0) - (l.n_levels > 0 ? l.n_levels + 1 : 0);
    int longer = 0;
    for (const std::string& p : parts) {
        if (ms_cols(p) <= 4)
            left -= ms_cols(p);
        else
            ++longer, left -= 5;
    }
    // For Ability[school>id] in 20 columns, 17 remain after the punctuation, 7 after 5 for each
    // long name, and 5 after id; shared by two, cols is 5 + 2 = 7. When nothing remains, cols
    // stays 5 and the result can be wider than w, so callers measure it again.
    const int cols = 5 + (longer ? std::max(left, 0) / longer : 0);
    auto fit = [&](const std::string& p) { return ms_cols(p) <= 4 ? p : ms_abbrev(p, cols); };
    std::string t = (err ? "e." : "") + fit(parts[0]);
    if (l.n_levels > 0) {
        t += "[";
        for (size_t k = 1; k < parts.size(); ++k) t += (k > 1 ? ">" : "") + fit(parts[k]);
        t += "]";
    }
    return t;
}

int32_t pp_factor(const ms_spec* spec, int w, ms_lines* lines)
{
    const std::string whole = pp_name_text(spec);
    if (ms_cols(whole) <= w) {
        lines->push_back(whole);
        return 0;
    }
    const ms_fpart& f = spec->factor[0];
    std::string lead = std::to_string(f.level);
    // The base mark wins over the omitted mark, so a level carries one of them at most.
    if (spec->base[0])
        lead += "b";
    else if (spec->omitted || spec->f_omit[0])
        lead += "o";
    lead += std::string(f.op) + ".";
    // At least 5 columns must remain for the name to share the line; with fewer it gets the full
    // width of a second line.
    if (w - ms_cols(lead) > 4) {
        lines->push_back(lead + ms_abbrev(f.name, w - ms_cols(lead)));
    } else {
        lines->push_back(lead);
        lines->push_back(ms_abbrev(f.name, w));
    }
    return 0;
}

// Labels a single variable, with or without e. before it. Types 3 and 4 get no prefix here, since
// those forms belong to two members.
int32_t pp_name(const ms_spec* spec, int w, int32_t ptype, ms_lines* lines)
{
    const std::string prefix = ptype == 1 || ptype == 2 || ptype == 5 ? pp_prefix[ptype] : "";
    const std::string close = prefix.empty() ? "" : ")";
    const std::string whole = prefix + pp_name_text(spec) + close;
    if (ms_cols(whole) <= w) {
        lines->push_back(whole);
        return 0;
    }
    const bool err = spec->type == 1;
    const std::string marks = (spec->omitted ? "o" : "") + std::string(spec->var[0].op);
    // The error mark brings its own dot, other marks need one added, and a plain name gets none.
    const std::string head = prefix + marks + (err ? "e." : marks.empty() ? "" : ".");
    const int left = w - ms_cols(head) - ms_cols(close);
    // For var(e.consumption) in 12 columns, the head var(e. takes 6 and the bracket 1, leaving 5,
    // just enough for one line. In 11 columns 4 are left and the label takes two lines.
    if (left >= 5) {
        lines->push_back(head + ms_abbrev(spec->var[0].name, left) + close);
        return 0;
    }
    // The prefix stands alone (with its "." even when nothing else does).
    lines->push_back(prefix + marks + ".");
    // The error mark moves down to the name's line here, so its columns come off the name's share.
    const std::string e = err ? "e." : "";
    lines->push_back(e + ms_abbrev(spec->var[0].name, std::max(1, w - ms_cols(e) - ms_cols(close))) + close);
    return 0;
}

// Tries four layouts, from least to most broken up: the whole text, prefix and abbreviated name on
// one line, the prefix above the abbreviated name, and finally a term split by ms_split_term.
int32_t pp_latent(const ms_spec* spec, int w, int32_t ptype, ms_lines* lines)
{
    const std::string prefix = ptype == 1 || ptype == 2 || ptype == 5 ? pp_prefix[ptype] : "";
    const std::string close = prefix.empty() ? "" : ")";
    const ms_lpart& l = spec->latent[0];
    const bool err = spec->l_err[0] != 0;
    const std::string whole = prefix + pp_name_text(spec) + close;
    if (ms_cols(whole) <= w) {
        lines->push_back(whole);
        return 0;
    }
    const std::string near = prefix + pp_latent_fit(l, err, w - ms_cols(prefix) - ms_cols(close)) + close;
    if (ms_cols(near) <= w) {
        lines->push_back(near);
        return 0;
    }
    const std::string alone = pp_latent_fit(l, err, w - ms_cols(close)) + close;
    if (ms_cols(alone) <= w) {
        if (!prefix.empty()) lines->push_back(prefix);
        lines->push_back(alone);
        return 0;
    }
    // With a prefix, the error mark goes on the prefix line, which is why the text to split is
    // built without it.
    if (!prefix.empty()) lines->push_back(prefix + (err ? "e." : ""));
    return ms_split_term(ms_latent_text(l, false), w, close.empty() ? 0 : ')', lines);
}

// One member of an interaction or a two-variable parameter: the part
// before its name and the name.
struct pp_member {
    std::string head, name;
};

// Labels interactions and two-variable parameters. When the whole text is too wide, each member
// starts a line of its own, even if two short ones would fit together.
int32_t pp_inter(const ms_spec* spec, int w, int32_t ptype, ms_lines* lines)
{
    const int32_t others = spec->n_var + spec->n_latent;
    std::string prefix;
    // The prefix follows the number of members as well as ptype: two members under type 2 are
    // written cov(, not var(. With a factor or more than two members there is no prefix.
    if (ptype >= 2 && ptype <= 5 && spec->n_factor == 0 && others <= 2) {
        if (others == 1)
            prefix = ptype == 5 ? "sd(" : "var(";
        else
            prefix = ptype == 4 ? "corr(" : "cov(";
    }
    const std::string close = prefix.empty() ? "" : ")";
    std::string text = pp_name_text(spec);
    if (!prefix.empty()) {
        // Undoes the comma replacement of pp_parse_arg, so that the label reads as the parameter
        // is written.
        const size_t star = text.find('*');
        if (star != std::string::npos) text[star] = ',';
    }
    if (ms_cols(prefix + text + close) <= w) {
        lines->push_back(prefix + text + close);
        return 0;
    }
    const bool star = spec->type == 5;
    std::vector<pp_member> ms;
    auto add_factors = [&] {
        for (int32_t j = 0; j < spec->n_factor; ++j) {
            const ms_fpart& f = spec->factor[j];
            std::string h = std::to_string(f.level);
            if (spec->base[j])
                h += "b";
            else if (spec->f_omit[j])
                h += "o";
            ms.push_back({h + f.op + ".", f.name});
        }
    };
    auto add_vars = [&] {
        for (int32_t j = 0; j < spec->n_var; ++j) {
            // Outside the '*' form a variable carries a c, as in co. when omitted; within it a
            // plain variable has no head at all.
            std::string h = star ? (spec->v_omit[j] ? "o" : "") : (spec->v_omit[j] ? "co" : "c");
            h += spec->var[j].op;
            h += spec->v_err[j] ? "e." : h.empty() ? "" : ".";
            ms.push_back({h, spec->var[j].name});
        }
    };
    // Members are collected in display order, because the loop below gives the prefix to the first
    // and the closing bracket to the last.
    if (spec->vars_first) {
        add_vars();
        add_factors();
    } else {
        add_factors();
        add_vars();
    }
    for (int32_t j = 0; j < spec->n_latent; ++j) {
        const ms_lpart& l = spec->latent[j];
        std::string h = spec->l_omit[j] ? "o" : "";
        if (*l.op) h += std::string(l.op) + ".";
        ms.push_back({h, ms_latent_text(l, spec->l_err[j] != 0)});
    }
    const std::string sep = !prefix.empty() ? "," : star ? "*" : "#";
    for (size_t k = 0; k < ms.size(); ++k) {
        const bool last = k + 1 == ms.size();
        const std::string head = (k == 0 ? prefix : "") + ms[k].head;
        const std::string tail = last ? close : sep;
        const std::string& name = ms[k].name;
        // The separator or bracket after the name counts against the width too, so it stays on the
        // name's line.
        const int left = w - ms_cols(head) - ms_cols(tail);
        if (ms_cols(name) <= left) {
            lines->push_back(head + name + tail);
        } else if (left >= 5) {
            lines->push_back(head + ms_abbrev(name, left) + tail);
        } else {
            // A head left alone on its line gets a closing dot unless it already ends in one or in
            // the opening bracket, so o becomes o. and var( stays.
            const char end = head.empty() ? '.' : head.back();
            lines->push_back(end == '.' || end == '(' ? head : head + ".");
            lines->push_back(ms_abbrev(name, std::max(1, w - ms_cols(tail))) + tail);
        }
    }
    return 0;
}

}  // namespace

// *ptype is written on success alone. A zero kind does not reject the text: the type as written is
// kept, whereas ms_parse_param_spec refuses such an argument.
int32_t ms_param_text_spec(const char* text, ms_spec* spec, int32_t* ptype)
{
    const std::string t = text ? text : "";
    const int32_t type = pp_form(t, true);
    if (!type || pp_parse_arg(t, type, spec) != 0) return 0;
    int32_t kind = type;
    // ms_parm_kind reads the parsed spec, so this must follow pp_parse_arg. Its result replaces
    // the written type.
    if (type == 2 || type == 3) kind = ms_parm_kind(spec, 0);
    if (type == 4) kind = ms_parm_kind(spec, 1);
    *ptype = kind ? kind : type;
    return *ptype;
}

int32_t ms_parse_param_spec(tok_cursor* cur, ms_spec* spec, int* is_param, const char* text)
{
    *is_param = 0;
    std::string all = text ? text : cur ? tok_rest(cur) : "";
    // The cursor moves to its end whether or not the text then parses. The rest has to be copied
    // first, since afterwards nothing is left to read.
    if (!text && cur) cur->pos += strlen(cur->pos);
    // Without mean( among the forms, a text starting with it goes to the ordinary parser.
    const int32_t type = pp_form(all, false);
    if (!type) return ms_parse_spec(nullptr, spec, all.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1);
    *is_param = 1;
    // *is_param is already 1 here, so a caller sees a parameter form even when its argument fails.
    if (int32_t rc = pp_parse_arg(all, type, spec)) return rc;
    switch (type) {
    case 2:
    case 3: return ms_parm_kind(spec, 0) ? 0 : 1;
    case 4: return ms_parm_kind(spec, 1) ? 0 : 1;
    // Type 5, sd(, is what remains here: factor levels are type 2 and interactions 4 and above.
    default: return spec->type == 2 || spec->type >= 4 ? 1 : 0;
    }
}

int32_t ms_eq_param_label(const ms_spec* spec, int w, int32_t ptype, ms_lines* lines)
{
    // A width below 1 is raised to 1 once here, and the layouts below rely on it.
    w = std::max(w, 1);
    switch (spec->type) {
    case 2: return pp_factor(spec, w, lines);
    case 0:
    case 1: return pp_name(spec, w, ptype, lines);
    case 3: return pp_latent(spec, w, ptype, lines);
    default: return pp_inter(spec, w, ptype, lines);
    }
}

int32_t ms_param_label(const std::string& text, int w, ms_lines* lines)
{
    auto spec = std::make_unique<ms_spec>();
    int32_t ptype = 0;
    // The parameter reading comes first. If it fails, ptype is still 0 and the whole text is
    // parsed again into the same spec, so the label has no prefix.
    if (ms_param_text_spec(text.c_str(), spec.get(), &ptype) ||
        ms_parse_spec(nullptr, spec.get(), text.c_str(), MS_SYNTAX_LEVEL, 1, 2, 1) == 0)
        return ms_eq_param_label(spec.get(), w, ptype, lines);
    lines->push_back(ms_abbrev(text, std::max(w, 1)));
    return 0;
}
