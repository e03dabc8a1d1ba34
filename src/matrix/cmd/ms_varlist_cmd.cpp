// Varlists read against a coefficient stripe instead of the dataset:
// _ms_extract_varlist (the coefficients a varlist selects),
// _ms_check_varlist (every variable and level must be a coefficient) and
// _unab (a varlist expanded with the stripe's levels and bases). The names
// of the varlist are looked up among the stripe's elements, so a model's
// variables need not be in memory.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// One member of a term as written: a factor (i., b., a level list or a
// single level) or a continuous variable, with its time-series text.
struct member {
    bool factor = false;
    bool omit = false;
    std::string ts, name, text;
    std::vector<int32_t> levels;  // empty: every level
};

// The members are split by kind, each group in written order, because selector::select compares
// each group position by position with the stripe. A term that is not an interaction has exactly
// one member, in one of the two vectors.
struct term {
    std::string text;
    std::vector<member> factors, vars;
    bool inter = false;
};

int32_t parse_member(const std::string& text, member* m)
{
    m->text = text;
    size_t used = 0;
    char ts[MS_TS_MAX + 2] = "";
    auto op = std::make_unique<fv_opspec>();
    if (int32_t rc = fv_op_parse(text.c_str(), &used, ts, op.get(), 1, 0, 0, 0)) return rc;
    m->ts = ts;
    m->name = text.substr(used);
    // When the operator parser stops in front of the dot, the dot is still at the head of the rest
    // and has to be dropped to leave the bare name.
    if (!m->name.empty() && m->name[0] == '.') m->name.erase(0, 1);
    m->omit = op->omit != 0;
    // An i. prefix, a level or a base setting each make the member a factor, and c. then overrides
    // all three.
    m->factor = op->factor != 0 || op->level_given != 0 || op->base != 0;
    if (op->continuous) m->factor = false;
    // A level list takes precedence over a single level. So i(2 3).a gives 2 and 3, 2.a gives 2,
    // and i.a leaves the vector empty, which has_level reads as every level.
    if (op->levels.count > 0) m->levels.assign(op->levels.levels, op->levels.levels + op->levels.count);
    else if (op->level_given && op->level.kind == 1) m->levels.push_back(op->level.value);
    // An operator with no name behind it, such as i. alone, is a syntax error.
    if (m->name.empty()) return err_rc(198);
    return 0;
}

// Splits on single # signs, so a ## must already have been written out by expand_word. The callers
// ensure this by running expand_list first.
int32_t parse_term(const std::string& text, term* t)
{
    t->text = text;
    size_t start = 0;
    std::vector<std::string> parts;
    // The loop goes one step past the end so that the last part is stored without separate code
    // after the loop.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '#') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    t->inter = parts.size() > 1;
    for (const std::string& p : parts) {
        member m;
        if (int32_t rc = parse_member(p, &m)) return rc;
        // Interaction members are factors unless written with c.
        if (t->inter && p.compare(0, 2, "c.") != 0) m.factor = true;
        (m.factor ? t->factors : t->vars).push_back(m);
    }
    return 0;
}

std::vector<term> split_terms(const std::string& list, int32_t* rc)
{
    std::vector<term> out;
    *rc = 0;
    // Terms are separated by blanks outside parentheses, as in i(2 3).a.
    std::string w;
    int depth = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        // A blank is supplied after the last character so that the final word is flushed like the
        // others.
        const char c = i < list.size() ? list[i] : ' ';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if ((c == ' ' || c == '\t') && depth <= 0) {
            if (w.empty()) continue;
            term t;
            // On an error the terms read so far are returned, so callers must test *rc before
            // using the list.
            if ((*rc = parse_term(w, &t))) return out;
            out.push_back(t);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

bool wild_match(const char* p, const char* t)
{
    for (; *p; ++p, ++t) {
        if (*p == '*') {
            // The star is tried against every remaining tail, beginning with the whole one. For
            // x*2 and x12 the tail 12 fails and the tail 2 matches. The end of the text is tested
            // after the attempt, so a closing star can match nothing.
            for (const char* q = t;; ++q) {
                if (wild_match(p + 1, q)) return true;
                if (!*q) return false;
            }
        }
        if (!*t || (*p != '?' && *p != *t)) return false;
    }
    // The pattern is used up here, so it is a match only if the text is too.
    return !*t;
}

// The stripe names a written name stands for: itself when exact, the
// names a pattern (* and ? and ~ for exactly one) matches, or the one name
// it abbreviates; left as written when nothing matches, so that the reader
// reports it. 111 after the report for an ambiguous abbreviation or a ~
// pattern matching more than one name.
int32_t resolve_name(const std::vector<std::string>& names, const std::string& name, std::vector<std::string>* out)
{
    out->clear();
    const bool tilde = name.find('~') != std::string::npos;
    if (tilde || name.find_first_of("*?") != std::string::npos) {
        std::string pat = name;
        // A ~ matches just like a star. The difference is the limit below: x~2 is an error if both
        // x12 and x22 exist, while x*2 gives both.
        for (char& c : pat)
            if (c == '~') c = '*';
        for (const std::string& n : names)
            if (wild_match(pat.c_str(), n.c_str())) out->push_back(n);
        if (tilde && out->size() > 1) return err_ambiguous_abbrev(name.c_str());
        if (out->empty()) out->push_back(name);
        return 0;
    }
    // An exact name is looked for before abbreviations, so price is not ambiguous when price2 is
    // in the stripe as well.
    for (const std::string& n : names)
        if (n == name) {
            out->push_back(n);
            return 0;
        }
    // Abbreviations count only while the varabbrev setting is on. The list must hold each name
    // once, because a repeated name would look like two candidates.
    if (set_varabbrev)
        for (const std::string& n : names)
            if (n.compare(0, name.size(), name) == 0) out->push_back(n);
    if (out->size() > 1) return err_ambiguous_abbrev(name.c_str());
    if (out->empty()) out->push_back(name);
    return 0;
}

// One word of the list with its names read against the stripe: a##b
// stands for a, b and a#b (members factors unless written with c.), and
// each pattern for every name it matches.
int32_t expand_word(const std::vector<std::string>& names, const std::string& word, std::vector<std::string>* out)
{
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = word.find("##", from);
        parts.push_back(word.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    std::vector<std::string> words;
    if (parts.size() == 1) {
        words.push_back(word);
    } else {
        // Eight parts already give 2^8 - 1 = 255 terms, and a longer chain is refused with 103.
        if (parts.size() > 8) return err_rc(103);
        // The parts become factors here because a main effect standing alone would otherwise be
        // read as a continuous variable by parse_term.
        for (std::string& p : parts)
            if (p.find('.') == std::string::npos) p = "i." + p;
        // Each mask is one non-empty subset of the parts, with bit j standing for part j. For
        // a##b, masks 1, 2 and 3 give i.a, i.b and i.a#i.b, so each main effect precedes the
        // interactions built on it.
        for (uint32_t mask = 1; mask < (1u << parts.size()); ++mask) {
            std::string w;
            for (size_t j = 0; j < parts.size(); ++j)
                if (mask & (1u << j)) w += (w.empty() ? "" : "#") + parts[j];
            words.push_back(w);
        }
    }
    for (const std::string& w : words) {
        // Members, each with every name its pattern gives.
        std::vector<std::string> done{""};
        size_t from = 0;
        for (;;) {
            const size_t at = w.find('#', from);
            const std::string m = w.substr(from, at == std::string::npos ? std::string::npos : at - from);
            int depth = 0;
            size_t dot = std::string::npos;
            for (size_t i = 0; i < m.size(); ++i) {
                depth += m[i] == '(' ? 1 : m[i] == ')' ? -1 : 0;
                // The last dot outside parentheses ends the prefix. In i(2 3).L.x the prefix is
                // "i(2 3).L." and only x is looked up among the names.
                if (m[i] == '.' && depth == 0) dot = i;
            }
            const std::string prefix = dot == std::string::npos ? "" : m.substr(0, dot + 1);
            std::vector<std::string> alt;
            if (int32_t rc = resolve_name(names, m.substr(prefix.size()), &alt)) return rc;
            // Builds every combination of the words so far with the names for this member, later
            // members varying fastest. If x* matches x1 and x2, then x*#z becomes x1#z and x2#z. A
            // # is put in front from the second member on, when from is no longer 0.
            std::vector<std::string> next;
            for (const std::string& d : done)
                for (const std::string& a : alt) next.push_back(d + (from ? "#" : "") + prefix + a);
            done.swap(next);
            if (at == std::string::npos) break;
            from = at + 1;
        }
        out->insert(out->end(), done.begin(), done.end());
    }
    return 0;
}

// The list with its names read against the stripe (see expand_word).
int32_t expand_list(const ms_stripe* s, const std::string& list, std::string* out)
{
    std::vector<std::string> names;
    // The names come from the whole stripe, not from one equation, so a pattern or abbreviation is
    // judged against all the equations even if the selection is later limited to one.
    if (int32_t rc = ms_varname_list(s, nullptr, &names)) return rc;
    std::string w;
    int depth = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ' ';
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if ((c == ' ' || c == '\t') && depth <= 0) {
            if (w.empty()) continue;
            std::vector<std::string> words;
            if (int32_t rc = expand_word(names, w, &words)) return rc;
            // Words are joined by single blanks, but blanks inside parentheses survive, which is
            // why split_terms has to track the depth again. The text is appended, so out must be
            // empty at the start.
            for (const std::string& x : words) *out += (out->empty() ? "" : " ") + x;
            w.clear();
        } else {
            w += c;
        }
    }
    return 0;
}

// Builds one message from optional pieces: level 4, kind "factor " and name a give "level 4 of
// factor a not found in list of covariates". The kind carries its own trailing blank, and
// interactions pass no member because their name is the full term text.
int32_t not_found(bool on, const char* kind, const member* m, const char* level, const std::string& name)
{
    if (!on) return 0;
    out_level_scope lv(OUT_ERROR);
    std::string text = "{p}";
    if (level) text += std::string("level ") + level + " of ";
    text += kind;
    if (m && !m->ts.empty()) text += m->ts + ".";
    text += name + " not found in list of covariates{p_end}\n";
    out_ovtx(text.c_str());
    return 111;
}

bool has_level(const std::vector<int32_t>& levels, int32_t v)
{
    if (levels.empty()) return true;
    for (int32_t x : levels)
        if (x == v) return true;
    return false;
}

// Selects elements from the half-open range first to end. load must run before select, since the
// vectors it fills are indexed by i - first. The first three fields are set by position in the
// braces of each caller, so their order matters.
struct selector {
    const ms_stripe* s;
    int32_t first, end;
    bool omitted = true;
    bool fatal = true;
    std::vector<uint8_t> sel;
    std::vector<int32_t> order;  // elements in the order terms select them
    std::vector<std::unique_ptr<ms_spec>> specs;

    void load()
    {
        for (int32_t i = first; i < end; ++i) {
            auto p = std::make_unique<ms_spec>();
            ms_spec_init(p.get());
            // Type 99 matches none of the types select looks for, so an element whose parts cannot
            // be read is passed over. It still takes a slot, which keeps the index i - first
            // valid.
            if (ms_get_spec(s, i, p.get())) p->type = 99;
            specs.push_back(std::move(p));
        }
        sel.assign(static_cast<size_t>(end - first), 0);
    }
    const ms_spec& at(int32_t i) const { return *specs[static_cast<size_t>(i - first)]; }
    void pick(int32_t i)
    {
        // With noomitted the element is skipped silently, and select still treats the term as
        // found.
        if (!omitted && ms_is_omitted(s, i)) return;
        uint8_t& f = sel[static_cast<size_t>(i - first)];
        // An element enters order at its first selection only, so overlapping terms such as a and
        // a* do not list it twice.
        if (!f) order.push_back(i);
        f = 1;
    }

    // The term's elements; 111 after the report (0 when fatal is off).
    int32_t select(const term& t)
    {
        // A continuous variable takes the first matching element and stops, so if it occurs in
        // several equations of the range, the earliest one counts. Written with an omit operator,
        // it matches only an element that is marked omitted.
        if (!t.inter && t.vars.size() == 1) {
            const member& m = t.vars[0];
            for (int32_t i = first; i < end; ++i) {
                const ms_spec& p = at(i);
                if (p.type == 0 && m.name == p.var[0].name && m.ts == p.var[0].op &&
                    (!m.omit || ms_is_omitted(s, i))) {
                    pick(i);
                    return 0;
                }
            }
            return fatal ? not_found(true, "variable ", &m, nullptr, m.name) : 0;
        }
        if (!t.inter) {
            const member& m = t.factors[0];
            bool any = false;
            // One flag for each requested level, so that a factor that is present but lacks a
            // level can be reported by that level.
            std::vector<uint8_t> seen(m.levels.size(), 0);
            for (int32_t i = first; i < end; ++i) {
                const ms_spec& p = at(i);
                if (p.type != 2 || m.name != p.factor[0].name || m.ts != p.factor[0].op) continue;
                any = true;
                for (size_t k = 0; k < m.levels.size(); ++k) seen[k] |= m.levels[k] == p.factor[0].level;
                if (has_level(m.levels, p.factor[0].level)) pick(i);
            }
            if (!any) return fatal ? not_found(true, "factor ", &m, nullptr, m.name) : 0;
            for (size_t k = 0; k < m.levels.size(); ++k)
                if (!seen[k]) {
                    char lv[32];
                    snprintf(lv, sizeof lv, "%d", m.levels[k]);
                    // The levels that do exist were picked before this point. With nofatal, i(2
                    // 9).a on a factor without level 9 therefore still selects level 2.
                    return fatal ? not_found(true, "factor ", &m, lv, m.name) : 0;
                }
            return 0;
        }
        bool any = false;
        for (int32_t i = first; i < end; ++i) {
            const ms_spec& p = at(i);
            // The counts are compared first, which keeps the indexes into t.factors and t.vars in
            // range in the loops below.
            if (p.type != 4 || p.n_factor != static_cast<int32_t>(t.factors.size()) ||
                p.n_var != static_cast<int32_t>(t.vars.size()))
                continue;
            bool same = true, inside = true;
            for (int32_t j = 0; j < p.n_factor && same; ++j) {
                const member& m = t.factors[static_cast<size_t>(j)];
                // Members are compared by position, so a#b does not select the cells of a stripe
                // that holds b#a.
                same = m.name == p.factor[j].name && m.ts == p.factor[j].op;
                inside = inside && has_level(m.levels, p.factor[j].level);
            }
            for (int32_t j = 0; j < p.n_var && same; ++j)
                same = t.vars[static_cast<size_t>(j)].name == p.var[j].name && t.vars[static_cast<size_t>(j)].ts == p.var[j].op;
            if (!same) continue;
            // The names alone decide whether the interaction exists. Levels only narrow what is
            // picked, so asking for a cell the stripe does not hold selects nothing and gives no
            // error.
            any = true;
            if (inside) pick(i);
        }
        return any || !fatal ? 0 : not_found(true, "interaction ", nullptr, nullptr, t.text);
    }

    std::string text(bool stripe_order) const
    {
        std::string out;
        char buf[4096];
        auto add = [&](int32_t i) {
            // An element whose text cannot be produced is left out of the list and the rest
            // carries on.
            if (ms_elem_text(s, i, 2, 0, 1, 1, buf, sizeof buf)) return;
            if (!out.empty()) out += ' ';
            out += buf;
        };
        // If the stripe holds a before b and the user typed "b a", stripe order gives "a b" and
        // the other gives "b a".
        if (stripe_order) {
            for (int32_t i = first; i < end; ++i)
                if (sel[static_cast<size_t>(i - first)]) add(i);
        } else {
            for (int32_t i : order) add(i);
        }
        return out;
    }
};

// The varlist part of the line (up to the first comma) and the options;
// the cursor reads the caller's copy of the line, which must outlive it.
int32_t split_line(cmd_ctx& ctx, std::string& line, std::string* list)
{
    line = tok_rest(&ctx.cur);
    // This is the first comma of any kind, not one outside parentheses as in ms_find_comma, so
    // level lists are written with blanks, as in i(2 3).a.
    const size_t comma = line.find(',');
    *list = line.substr(0, comma);
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    return ms_parse_options(ctx);
}

}  // namespace

int32_t cmd__ms_extract_varlist(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string line, list;
    if (int32_t rc = split_line(ctx, line, &list)) return rc;
    char eqtext[MS_EQ_MAX + 2] = "#1";
    syn_opt_string(&b, "equation", 2, eqtext, sizeof eqtext);
    // An empty equation() falls back to the first equation, the same as leaving the option out.
    if (!eqtext[0]) strcpy(eqtext, "#1");
    const bool omitted = syn_opt_onoff(&b, "omitted", 3, 1) != 0;
    const bool fatal = syn_opt_onoff(&b, "fatal", 5, 1) != 0;
    const bool noisily = syn_opt_find(&b, &oc, "noisily", 3, 0) > 0;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, false);
    // A missing or empty estimation stripe means there are no results, which is 301. For a matrix
    // the user named it is 111.
    if (!s || ms_count(s) == 0) return r.est ? err_rc(301) : ms_err_matrix_not_found();
    int32_t first = 0, end = 0;
    if (int32_t rc = ms_eq_span(s, eqtext, nullptr, &first, &end)) return rc;
    std::string full;
    // Patterns, abbreviations and ## are written out before the terms are parsed, as parse_term
    // handles none of them.
    if (int32_t rc = expand_list(s, list, &full)) return rc;
    int32_t rc = 0;
    const std::vector<term> terms = split_terms(full, &rc);
    if (rc) return rc;
    // Clearing comes after the whole line has been accepted, so a syntax error keeps the earlier
    // r() results. A term that is not found, further down, does not.
    res_r_clear();
    if (terms.empty()) return 0;
    selector sl{s, first, end};
    sl.omitted = omitted;
    sl.fatal = fatal;
    sl.load();
    for (const term& t : terms)
        if (int32_t src = sl.select(t)) return src;
    const std::string out = sl.text(true);
    // Nothing may be selected when nofatal or noomitted is given. r(varlist) is then left unset
    // instead of being posted empty.
    if (!out.empty())
        if (int32_t prc = res_r_post_macro("varlist", out.c_str(), RES_ORDINARY)) return prc;
    if (noisily) ms_show_para(out);
    return break_flag;
}

int32_t cmd__ms_check_varlist(cmd_ctx& ctx)
{
    std::string line, list;
    if (int32_t rc = split_line(ctx, line, &list)) return rc;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s || ms_count(s) == 0) return err_rc(301);
    std::string full;
    if (int32_t rc = expand_list(s, list, &full)) return rc;
    int32_t rc = 0;
    const std::vector<term> terms = split_terms(full, &rc);
    if (rc) return rc;
    res_r_clear();
    // The range covers all equations, so a term passes if any of them has it. The omitted and
    // fatal defaults stay on: an omitted coefficient counts as present, and the first missing term
    // ends the command.
    selector sl{s, 0, ms_count(s)};
    sl.load();
    std::string out;
    for (const term& t : terms) {
        if (int32_t src = sl.select(t)) return src;
        if (!out.empty()) out += ' ';
        // The result is the text of the expanded terms, not the elements they select. So a##b
        // comes back as i.a i.b i.a#i.b, and the selection serves only as a test.
        out += t.text;
    }
    if (!out.empty()) return res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
    return 0;
}

int32_t cmd__unab(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    // The results are cleared before the line is read, so even a syntax error leaves r() empty,
    // unlike in the two commands above.
    res_r_clear();
    std::string line, list;
    if (int32_t rc = split_line(ctx, line, &list)) return rc;
    const bool row = syn_opt_find(&b, &oc, "row", 3, 0) > 0;
    const bool needbase = syn_opt_find(&b, &oc, "needbase", 8, 0) > 0;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, row);
    // Only a matrix named by the user has to exist. If the estimation stripe is missing, whether
    // by default or asked for with e(b), the command goes on with the dataset instead.
    if (!s && given && !r.est) return ms_err_matrix_not_found();
    if (!s) {
        // Without results the varlist is read against the dataset.
        syn_local_block lb;
        if (lb.init_rc()) return lb.init_rc();
        static constexpr syn_cmd_spec plain{
            .tsops = SYN_REFUSED,
            .factor_vars = 3,
            .range = SYN_REFUSED,
            .cond = SYN_REFUSED,
            .varlist = SYN_OPTIONAL,
            .weights = SYN_REFUSED,
            .using_file = SYN_REFUSED,
            .exp = SYN_REFUSED,
            .options = SYN_REFUSED,
        };
        tok_cursor c;
        tok_init(&c, list.c_str());
        // The list is parsed into a block of its own, so the options already read into ctx.syn are
        // not overwritten.
        if (int32_t rc = syn_parse_as(&c, lb.get(), plain)) return rc;
        std::string out;
        for (int32_t k = 0; k < lb->vl_n; ++k) {
            if (!out.empty()) out += ' ';
            const int32_t v = lb->vl_vr[k];
            // Variables are numbered from 1 and their names sit in slots of 129 bytes, so variable
            // 3 starts at offset 258.
            if (v > 0) out += ds_nam + 129 * (v - 1);
        }
        return out.empty() ? 0 : res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
    }
    std::string full;
    if (int32_t rc = expand_list(s, list, &full)) return rc;
    int32_t rc = 0;
    const std::vector<term> terms = split_terms(full, &rc);
    if (rc) return rc;
    selector sl{s, 0, ms_count(s)};
    sl.load();
    for (const term& t : terms) {
        // The base is checked before the term is selected. A factor the stripe does not know gives
        // a negative record and is passed over here, so that select reports it as not found.
        if (needbase)
            for (const member& m : t.factors) {
                const int32_t rec = ms_find_fterm(s, m.ts.c_str(), m.name.c_str(), -1, 0);
                const ms_fterm* f = rec >= 0 ? ms_fterm_of(s, rec) : nullptr;
                // A negative base means that no base level is set for the factor.
                if (f && f->base < 0) {
                    out_level_scope lv(OUT_ERROR);
                    out_ovtxf("base level for factor %s required\n", m.name.c_str());
                    return 198;
                }
            }
        if (int32_t src = sl.select(t)) return src;
    }
    // The names come back in the order the user's terms selected them, whereas _ms_extract_varlist
    // returns them in stripe order.
    const std::string out = sl.text(false);
    return out.empty() ? 0 : res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
}
