// _ms_at_parse: an at() specification read against a coefficient stripe
// into the grid of covariate values r(at), the statistic of every column
// r(statlist) and the variables named r(atvars).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// The order matters: stat_text takes the codes from ST_MEANS to ST_MAXS as a range, the ones that
// can carry the "o" prefix besides percentiles. A code put between them would join that range.
enum stat : int { ST_UNSET, ST_ASOBS, ST_ASBAL, ST_BASE, ST_MEANS, ST_MEDIANS, ST_MINS, ST_MAXS, ST_PCT, ST_ZERO, ST_GEN };

// A statistic as typed in parentheses. The default is the mean, which is what a covariate gets
// when nothing else is said; o records a leading "o" in the word, and pct has a meaning only with
// ST_PCT, where it is 1 to 99.
struct statistic {
    int code = ST_MEANS;
    bool o = false;
    int pct = 0;
};

// One covariate of the stripe, identified by factor, op and name together, so a variable used both
// as a factor and as a continuous predictor has two records. The parse fills st, values, lvalues
// and expr; the grid step then derives grid from them, and pos is the current place in the list
// while rows are written.
struct at_rec {
    bool factor = false;
    std::string op, name;
    statistic st;
    // For a factor these are level values, not weights: a 2 here later becomes 1 on level 2 and 0
    // on the others.
    std::vector<double> values;                  // continuous, or the factor as a whole
    std::vector<int32_t> levels;                 // factor levels
    // Stays -1 when the factor has no recorded base; the code tests for a negative value.
    int32_t base = -1;                           // base level value
    // Parallel to levels: lvalues[k] holds the weights typed for levels[k].
    std::vector<std::vector<double>> lvalues;    // per level
    std::string expr;
    size_t pos = 0;
    std::vector<std::vector<double>> grid;  // per level: the entries after padding (factor)
    // The number of values the covariate runs through in the grid; 0 means it is held at its
    // statistic. The first level can stand for the whole factor because the lists in grid are
    // padded to one length.
    size_t count() const { return factor ? (grid.empty() ? 0 : grid[0].size()) : values.size(); }
};

// Prints the parts as one line of error text and returns 198, so a caller can report and leave in
// a single return statement.
int32_t msg198(std::initializer_list<const char*> parts)
{
    out_level_scope lv(OUT_ERROR);
    for (const char* p : parts) out_text(p);
    out_text("\n");
    return 198;
}

int32_t invalid_stat(const std::string& w)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtxf("(%s) invalid statistic\n", w.c_str());
    return 198;
}

// True when w is an abbreviation of full with at least min characters. With "asbalanced" and 5,
// "asbal" passes, "asba" is too short and "asbalancedx" is too long.
bool prefix_of(const std::string& w, const char* full, size_t min)
{
    return w.size() >= min && w.size() <= strlen(full) && strncmp(w.c_str(), full, w.size()) == 0;
}

// Reads the word into a local and copies it to st at the end, so a rejected word leaves the
// caller's running statistic as it was.
int32_t read_stat(const std::string& word, statistic* st)
{
    statistic s;
    if (prefix_of(word, "asbalanced", 5)) s.code = ST_ASBAL;
    else if (prefix_of(word, "asobserved", 5)) s.code = ST_ASOBS;
    else if (word == "base") s.code = ST_BASE;
    else if (word == "zero") s.code = ST_ZERO;
    else {
        std::string w = word;
        // The "o" is cut off before the remaining words are compared: "op25" becomes "p25" with o
        // set. The four words tested above are compared whole, so "obase" is not accepted and ends
        // as an invalid statistic.
        if (!w.empty() && w[0] == 'o' && !prefix_of(w, "asobserved", 5)) {
            s.o = true;
            w.erase(0, 1);
        }
        if (prefix_of(w, "means", 4)) s.code = ST_MEANS;
        else if (prefix_of(w, "medians", 6)) s.code = ST_MEDIANS;
        else if (prefix_of(w, "mins", 3)) s.code = ST_MINS;
        else if (prefix_of(w, "maxs", 3)) s.code = ST_MAXS;
        else if (w.size() > 1 && w[0] == 'p') {
            char* end = nullptr;
            const long p = std::strtol(w.c_str() + 1, &end, 10);
            // A character left after the digits or a number outside 1 to 99 is refused, so "p25x",
            // "p0" and "p100" all fail, and the message shows the word as typed.
            if (*end || p < 1 || p > 99) return invalid_stat(word);
            s.code = ST_PCT;
            s.pct = static_cast<int>(p);
        } else {
            return invalid_stat(word);
        }
    }
    *st = s;
    return 0;
}

// The display word, which is the singular form for means, medians, mins and maxs. ST_UNSET and
// ST_ASOBS both read "asobserved" through the default; a percentile needs its number and is
// spelled out by the callers.
const char* stat_word(int code)
{
    switch (code) {
    case ST_ASBAL: return "asbalanced";
    case ST_BASE: return "base";
    case ST_MEANS: return "mean";
    case ST_MEDIANS: return "median";
    case ST_MINS: return "min";
    case ST_MAXS: return "max";
    case ST_ZERO: return "zero";
    default: return "asobserved";
    }
}

// The inverse of read_stat for output: code ST_PCT with pct 25 and o set gives "op25", ST_MEANS
// with o gives "omean". For a code outside the range the prefix is dropped.
std::string stat_text(const statistic& s)
{
    if (s.code == ST_PCT) return std::string(s.o ? "o" : "") + "p" + std::to_string(s.pct);
    const bool can_o = s.code >= ST_MEANS && s.code <= ST_MAXS;
    return std::string(s.o && can_o ? "o" : "") + stat_word(s.code);
}

// Stores s in the record if its kind of covariate can take it, and otherwise reports 198 and
// leaves the record unchanged. Base and asbalanced need levels, so they are for factors; medians,
// mins, maxs, percentiles and zero are for continuous variables. Means and asobserved pass for
// both.
int32_t give_stat(at_rec& r, const statistic& s)
{
    if (!r.factor && (s.code == ST_BASE || s.code == ST_ASBAL)) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("%s statistic not allowed with continuous variables\n", stat_word(s.code));
        return 198;
    }
    if (r.factor && (s.code == ST_MEDIANS || s.code == ST_MINS || s.code == ST_MAXS || s.code == ST_PCT ||
                     s.code == ST_ZERO)) {
        out_level_scope lv(OUT_ERROR);
        const std::string w = s.code == ST_PCT ? "p" + std::to_string(s.pct) : stat_word(s.code);
        out_ovtxf("%s statistic not allowed with factor variables\n", w.c_str());
        return 198;
    }
    r.st = s;
    return 0;
}

// A non-null level selects the "level N of factor variable" wording and kind is then ignored;
// otherwise kind is printed as the lead-in and must carry its own trailing blank.
int32_t not_in_covariates(const char* kind, const char* level, const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    if (level) out_ovtxf("level %s of factor variable ", level);
    else out_text(kind);
    out_ovtxf("'%s' not found in list of covariates\n", text.c_str());
    return 322;
}

// Tokens: blank, comma, "=", "(" and ")" separate; the last three are
// tokens of their own.
std::vector<std::string> tokens_of(const std::string& text)
{
    // For example "(mean) x=3" becomes "(", "mean", ")", "x", "=", "3". Blanks and commas are
    // lost, so text that must survive exactly has to be taken from the original string.
    std::vector<std::string> out;
    std::string w;
    auto flush = [&] {
        if (!w.empty()) out.push_back(w);
        w.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',') flush();
        else if (c == '=' || c == '(' || c == ')') {
            flush();
            out.emplace_back(1, c);
        } else {
            w += c;
        }
    }
    // The last word has no separator after it and would be dropped without this call.
    flush();
    return out;
}

// Keeps the order of first appearance: 1, 2, 1 is stored as 1, 2. A repeated value would otherwise
// multiply the rows of the grid with identical settings.
void add_unique(std::vector<double>& v, double x)
{
    for (double y : v)
        if (y == x) return;
    v.push_back(x);
}

// The at() records of the stripe's continuous variables and factors in
// the order their names first appear.
void collect(const ms_stripe* s, std::vector<at_rec>* recs)
{
    auto find = [&](bool factor, const char* op, const char* name) -> at_rec* {
        for (at_rec& r : *recs)
            if (r.factor == factor && r.op == op && r.name == name) return &r;
        return nullptr;
    };
    auto add_var = [&](const char* op, const char* name) {
        // The constant is not a covariate that can be set, so it gets no record.
        if (strcmp(name, "_cons") == 0 || find(false, op, name)) return;
        at_rec r;
        r.op = op;
        r.name = name;
        recs->push_back(r);
    };
    auto add_factor = [&](const char* op, const char* name) {
        if (find(true, op, name)) return;
        at_rec r;
        r.factor = true;
        r.op = op;
        r.name = name;
        // A factor without a term record still gets an at_rec, with no levels and no base, and so
        // takes up no column later.
        const int32_t rec = ms_find_fterm(s, op, name, -1, 0);
        if (const ms_fterm* f = rec >= 0 ? ms_fterm_of(s, rec) : nullptr) {
            // Levels are stored in the stripe's index order. That order is kept through lvalues,
            // grid, the columns of r(at) and their names, which are matched by position.
            for (int32_t k = 0; k < f->n_levels; ++k) r.levels.push_back(ms_level_value(s, rec, k));
            r.base = f->base;
        }
        r.lvalues.resize(r.levels.size());
        recs->push_back(r);
    };
    auto spec = std::make_unique<ms_spec>();
    for (int32_t i = 0; i < ms_count(s); ++i) {
        ms_spec_init(spec.get());
        // A column whose spec cannot be read is passed over rather than ending the scan.
        if (ms_get_spec(s, i, spec.get())) continue;
        const ms_spec& p = *spec;
        if (p.type == 0) add_var(p.var[0].op, p.var[0].name);
        else if (p.type == 2) add_factor(p.factor[0].op, p.factor[0].name);
        else if (p.type == 4 || p.type == 5) {
            // Interactions and products add each of their members as a covariate of its own, so a
            // variable that appears nowhere but inside an interaction can still be set.
            for (int32_t j = 0; j < p.n_factor; ++j) add_factor(p.factor[j].op, p.factor[j].name);
            for (int32_t j = 0; j < p.n_var; ++j) add_var(p.var[j].op, p.var[j].name);
        }
    }
}

std::string rec_text(const at_rec& r) { return r.op.empty() ? r.name : r.op + "." + r.name; }

// The record a name denotes: exact first, then an abbreviation when
// abbreviations are allowed; 111 ambiguous, 322 none.
int32_t resolve(std::vector<at_rec>& recs, const std::string& op, const std::string& name, at_rec** out)
{
    *out = nullptr;
    // The factor flag is not compared, so a plain name can yield a factor record, which then
    // stands for the factor as a whole.
    for (at_rec& r : recs)
        if (r.op == op && r.name == name) {
            *out = &r;
            return 0;
        }
    at_rec* hit = nullptr;
    int n = 0;
    // Just the name may be shortened; the operator has to match exactly. hit is overwritten by
    // later matches, which does no harm because it is used when n is 1.
    if (set_varabbrev)
        for (at_rec& r : recs)
            if (r.op == op && r.name.compare(0, name.size(), name) == 0) {
                hit = &r;
                ++n;
            }
    if (n > 1) return err_ambiguous_abbrev(name.c_str());
    if (n == 0) return not_in_covariates("variable ", nullptr, op.empty() ? name : op + "." + name);
    *out = hit;
    return 0;
}

// A factor named in e(asbalanced) (followed by a blank or the end) is
// held at its balanced statistic.
void mark_asbalanced(std::vector<at_rec>& recs, const char* asbal)
{
    for (at_rec& x : recs) {
        if (!x.factor) continue;
        const std::string n = rec_text(x);
        // strstr also finds the name inside longer names, so a hit counts only when a blank or an
        // end of the text is on both sides. Looking for "a" in "ab a", the first hit is followed
        // by "b" and is passed over, and the search goes on one character later to the real one.
        for (const char* p = strstr(asbal, n.c_str()); p; p = strstr(p + 1, n.c_str())) {
            const char after = p[n.size()];
            const bool starts = p == asbal || p[-1] == ' ';
            if (starts && (after == ' ' || after == '\0')) x.st.code = ST_ASBAL;
        }
    }
}

// The statistics and values the at() text gives the covariates, in order;
// atvars receives the covariates it names. 0 or the error's code (its
// message shown).
int32_t read_at_spec(const std::string& spec_text, std::vector<at_rec>& recs, std::string& atvars)
{
    // The running statistic: a word in parentheses changes it for the names that follow, until the
    // next such word. In "(median) x (zero) z", x gets the median and z gets zero.
    statistic cur;
    const std::vector<std::string> tk = tokens_of(spec_text);
    auto spec = std::make_unique<ms_spec>();
    for (size_t i = 0; i < tk.size(); ++i) {
        const std::string& w = tk[i];
        if (w == "(") {
            // Exactly one word must stand between the parentheses; the bounds are tested before
            // each token is read.
            if (i + 1 >= tk.size() || tk[i + 1] == ")" || i + 2 >= tk.size() || tk[i + 2] != ")") {
                out_level_scope lv(OUT_ERROR);
                out_text("invalid at() specification;\nunmatched open parenthesis\n");
                return 198;
            }
            if (int32_t rc = read_stat(tk[i + 1], &cur)) return rc;
            // Two steps here and one from the loop header move past "(", the word and ")".
            i += 2;
            continue;
        }
        if (w == "_all" || w == "*" || prefix_of(w, "_continuous", 2) || prefix_of(w, "_factors", 2)) {
            const bool cont = w != "_factors" && !prefix_of(w, "_factors", 2);
            const bool fact = w == "_all" || w == "*" || !cont;
            // The first record that cannot take the statistic ends the parse with give_stat's
            // error.
            for (at_rec& x : recs)
                if ((x.factor && fact) || (!x.factor && cont))
                    if (int32_t rc = give_stat(x, cur)) return rc;
            continue;
        }
        if (w == "_cons") return msg198({"invalid at() specification;\n", "_cons", " not allowed"});
        ms_spec_init(spec.get());
        // Names are read by the stripe's own parser, so operators and level notation arrive
        // already split up in the spec.
        if (int32_t rc = ms_parse_spec(nullptr, spec.get(), w.c_str(), MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
        const ms_spec& p = *spec;
        if (p.type == 1 || p.type == 3 || p.type == 4 || p.type == 5) {
            const char* what = p.type == 1 ? "error terms" : p.type == 3 ? "latent terms"
                               : p.type == 4 ? "levels of interactions" : "levels of products";
            return msg198({"invalid at() specification;\n", what, " not allowed"});
        }
        at_rec* x = nullptr;
        // Stays -1 when the covariate is named as a whole; otherwise it is the index into levels
        // and lvalues that the values typed after "=" belong to.
        int32_t level_at = -1;
        if (p.type == 2) {
            const std::string op = p.factor[0].op, name = p.factor[0].name;
            for (at_rec& y : recs)
                if (y.factor && y.op == op && (y.name == name || (set_varabbrev && y.name.compare(0, name.size(), name) == 0))) {
                    x = &y;
                    // An exact name stops the search, so an earlier abbreviation match cannot win
                    // over it.
                    if (y.name == name) break;
                }
            if (!x) return not_in_covariates("factor ", nullptr, name);
            for (size_t k = 0; k < x->levels.size(); ++k)
                if (x->levels[k] == p.factor[0].level) level_at = static_cast<int32_t>(k);
            if (level_at < 0) {
                char lv[32];
                snprintf(lv, sizeof lv, "%d", p.factor[0].level);
                return not_in_covariates("", lv, name);
            }
        } else {
            if (int32_t rc = resolve(recs, p.var[0].op, p.var[0].name, &x)) return rc;
        }
        if (!atvars.empty()) atvars += ' ';
        atvars += rec_text(*x);
        // A name with no "=" after it takes the running statistic. With "=" the statistic is left
        // alone, because the values decide the covariate's columns.
        if (i + 1 >= tk.size() || tk[i + 1] != "=") {
            if (int32_t rc = give_stat(*x, cur)) return rc;
            continue;
        }
        // Moves from the name past "=" to the first token of the value. The bounds test below
        // catches a text that ends right after "=".
        i += 2;
        if (i >= tk.size()) {
            out_level_scope lv(OUT_ERROR);
            out_text("'' found where number expected\n");
            return 7;
        }
        std::vector<double> vals;
        if (prefix_of(tk[i], "generate", 3)) {
            if (x->factor)
                return msg198({"invalid at() specification;\n", "suboption generate() not allowed",
                                " with factor variables"});
            if (i + 1 >= tk.size() || tk[i + 1] != "(")
                return msg198({"invalid at() specification;\n", "suboption generate() incorrectly specified"});
            // The expression runs to the matching parenthesis of the text.
            const size_t at = spec_text.find('(', spec_text.find(tk[i]));
            int depth = 0;
            size_t e = at;
            for (; e < spec_text.size(); ++e) {
                if (spec_text[e] == '(') ++depth;
                if (spec_text[e] == ')' && --depth == 0) break;
            }
            x->expr = spec_text.substr(at + 1, e - at - 1);
            x->st.code = ST_GEN;
            // The expression was cut from the text because the tokens no longer hold its blanks
            // and commas. The tokens still have to be stepped over, up to the parenthesis that
            // balances the first one, or the parts of the expression would be read as covariate
            // names.
            int d = 0;
            for (++i; i < tk.size(); ++i) {
                if (tk[i] == "(") ++d;
                if (tk[i] == ")" && --d == 0) break;
            }
            continue;
        }
        if (tk[i] == "(") {
            std::string nl;
            for (++i; i < tk.size() && tk[i] != ")"; ++i) nl += tk[i] + " ";
            std::vector<double> buf(101);
            // A negative result is the negated error code; otherwise the first n entries of buf
            // are the numbers.
            const int32_t n = syn_numlist_reals(nullptr, nl.c_str(), buf.data(), 1, 100, 0, 0, 0, nullptr);
            if (n < 0) return err_numlist(-n, 0);
            if (n > set_matsize) return err_rc(123);
            vals.assign(buf.begin(), buf.begin() + n);
        } else {
            const std::string& t = tk[i];
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // Tested ahead of the check for leftover characters: strtod reads no number from "."
            // or ".a", so these would otherwise be reported as plain text instead of as missing
            // values.
            if (t == "." || (t.size() == 2 && t[0] == '.' && t[1] >= 'a' && t[1] <= 'z')) {
                out_level_scope lv(OUT_ERROR);
                out_text("missing value found where number expected\n");
                return 7;
            }
            // strtod stops at the first character it cannot use, so "3x" is refused here rather
            // than read as 3.
            if (t.empty() || *end) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("'%s' found where number expected\n", t.c_str());
                return 7;
            }
            vals.push_back(v);
        }
        for (double v : vals) {
            if (v >= MV_SYS) {
                out_level_scope lv(OUT_ERROR);
                out_text("missing value found where number expected\n");
                return 7;
            }
            // Values of a single level keep their duplicates, because their position pairs them
            // with the values of the other levels: 1.a=(.5 .5) with 2.a=(.5 .5) means two settings
            // of a. Values of a whole covariate stand alone, so repeats are dropped.
            if (level_at >= 0) x->lvalues[static_cast<size_t>(level_at)].push_back(v);
            else add_unique(x->values, v);
        }
    }

    return 0;
}

}  // namespace

// Splits the line at the comma, reads the options, collects the covariates of the stripe and lets
// read_at_spec fill their records. It then builds the values of each factor, crosses all
// covariates into the rows of r(at), and posts the column names, r(statlist) and r(atvars).
// Columns, names and statlist words are written in three separate passes that must walk recs in
// the same order.
int32_t cmd__ms_at_parse(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    char asbal[4096] = "";
    res_e_get_macro("asbalanced", asbal, sizeof asbal);
    const std::string line = tok_rest(&ctx.cur);
    size_t comma = 0;
    // The comma is looked for by a helper instead of a plain search; when none is found the whole
    // line is the specification and the option cursor is given an empty text.
    if (int32_t rc = ms_find_comma(line.c_str(), &comma)) return rc;
    const std::string spec_text = line.substr(0, comma);
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool asobserved = syn_opt_find(&b, &oc, "asobserved", 5, 0) > 0;
    const bool force = syn_opt_find(&b, &oc, "force", 5, 0) > 0;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, false);
    if (!s) return r.est ? err_rc(301) : ms_err_matrix_not_found();

    std::vector<at_rec> recs;
    collect(s, &recs);
    mark_asbalanced(recs, asbal);
    if (recs.empty()) {
        res_r_clear();
        return 0;
    }
    // The marks from e(asbalanced) count only with asobserved, where they are kept and the other
    // covariates become unset, shown as "asobserved". Without the option every record starts at
    // the default mean. This has to precede read_at_spec, whose settings it would wipe out.
    for (at_rec& x : recs) {
        if (!asobserved) x.st = statistic{};
        else if (x.st.code != ST_ASBAL) x.st.code = ST_UNSET;
    }
    // From here on an error also clears r(), so results of an earlier command cannot be taken for
    // this one's. The returns above leave r() alone.
    auto fail = [](int32_t rc) {
        res_r_clear();
        return rc;
    };
    std::string atvars;
    if (int32_t rc = read_at_spec(spec_text, recs, atvars)) return fail(rc);

    // Bases, then the grid.
    size_t rows = 1;
    for (at_rec& x : recs) {
        if (!x.factor) {
            if (!x.values.empty()) rows *= x.values.size();
            continue;
        }
        // True when the factor has values of either kind, for the whole or for some level.
        bool any = !x.values.empty();
        for (const auto& l : x.lvalues) any = any || !l.empty();
        // The base statistic is turned into an explicit value, so the grid gets 1 on the base
        // level and 0 on the others. Values typed by the user take precedence, and then no base is
        // needed.
        if (x.st.code == ST_BASE && !any) {
            if (x.base < 0) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("%s has no base level\n", rec_text(x).c_str());
                return fail(322);
            }
            x.values.push_back(x.base);
            any = true;
        }
        if (!any) continue;
        size_t longest = 0;
        for (const auto& l : x.lvalues) longest = std::max(longest, l.size());
        x.grid = x.lvalues;
        // Padding comes before the whole-factor values are added, so that each later entry lands
        // at the same position in every level. With 1.a=(.2 .4) and 2.a=.8, level 2 becomes .8, 0;
        // the second setting then sums to .4 and is refused below unless force is given.
        for (auto& l : x.grid) l.resize(longest, 0.0);
        // Each whole-factor value adds one setting: for levels 1, 2, 3 the value 2 appends 0, 1,
        // 0.
        for (double v : x.values)
            for (size_t k = 0; k < x.levels.size(); ++k) x.grid[k].push_back(x.levels[k] == v ? 1 : 0);
        if (!x.grid.empty()) rows *= x.grid[0].size();
    }
    // The row count is the product of the covariates' counts and is tested before memory for the
    // grid is taken.
    if (rows > static_cast<size_t>(set_matsize)) return fail(err_rc(908));

    res_r_clear();
    std::string statlist;
    size_t cols = 0;
    // One column for a continuous variable and one per level for a factor.
    for (const at_rec& x : recs) cols += x.factor ? x.levels.size() : 1;
    auto word_of = [&](const at_rec& x, size_t n) {
        if (x.st.code == ST_GEN && !x.factor) return x.expr;
        // Tested before the count, since a base turned into a value gives a count of 1 and would
        // be shown as "value".
        if (x.st.code == ST_BASE) return std::string("base");
        if (n == 1) return std::string("value");
        if (n > 1) return std::string("values");
        return stat_text(x.st);
    };
    for (const at_rec& x : recs) {
        const size_t n = x.count();
        const std::string w = word_of(x, n);
        // The word is repeated for each level, so r(statlist) has one word per column of r(at).
        for (size_t k = 0; k < (x.factor ? x.levels.size() : 1); ++k) {
            if (!statlist.empty()) statlist += ' ';
            statlist += w;
        }
    }
    // Cells start as missing; a covariate held at a statistic is never written, and its missing
    // value says that statlist has to be consulted.
    std::vector<double> grid(rows * cols, MV_SYS);
    for (size_t row = 0; row < rows; ++row) {
        // Odometer: the last variable varies fastest.
        size_t rest = row;
        for (size_t q = recs.size(); q-- > 0;) {
            at_rec& x = recs[q];
            const size_t n = x.count();
            if (n == 0) continue;
            // The row number is read as a number with mixed bases, the last covariate being the
            // lowest digit. With counts 2 and 3, row 4 gives 4 % 3 = 1 for the last and 4 / 3 = 1
            // for the first. Covariates with count 0 take no digit, which also avoids dividing by
            // zero.
            x.pos = rest % n;
            rest /= n;
        }
        size_t c = 0;
        for (const at_rec& x : recs) {
            if (!x.factor) {
                if (!x.values.empty()) grid[row * cols + c] = x.values[x.pos];
                ++c;
                continue;
            }
            if (x.count() > 0) {
                double sum = 0;
                for (size_t k = 0; k < x.levels.size(); ++k) {
                    grid[row * cols + c + k] = x.grid[k][x.pos];
                    sum += x.grid[k][x.pos];
                }
                // The tolerance lets rounded shares through: three times .333 sums to .999 and
                // passes, three times .33 sums to .99 and fails. force skips the test.
                if (!force && std::fabs(sum - 1) > 0.005) {
                    out_level_scope lv(OUT_ERROR);
                    out_ovtxf("at values for factor %s do not sum to 1\n", rec_text(x).c_str());
                    return fail(198);
                }
            }
            // Moves on by the number of levels even when the factor was not set, so the following
            // covariates stay in their own columns.
            c += x.levels.size();
        }
    }
    if (ms_post_rmatrix("at", grid, static_cast<int32_t>(rows), static_cast<int32_t>(cols))) return fail(err_rc(950));
    ms_stripe* cs = ms_reset("at", RES_K_R_MATRIX, 1, static_cast<int32_t>(cols));
    if (!cs) return fail(err_rc(950));
    auto spec = std::make_unique<ms_spec>();
    for (const at_rec& x : recs) {
        if (!x.factor) {
            if (ms_append(cs, nullptr, 0, x.op.c_str(), x.name.c_str())) return fail(err_rc(950));
            continue;
        }
        for (int32_t v : x.levels) {
            // Builds the name the way the parser reads it: level 1 as the base of a gives "1b.a",
            // and level 2 with operator L gives "2L.a".
            const std::string t = std::to_string(v) + (v == x.base ? "b" : "") + (x.op.empty() ? "" : x.op) + "." + x.name;
            ms_spec_init(spec.get());
            if (ms_parse_spec(nullptr, spec.get(), t.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1) || ms_append_spec(cs, spec.get()))
                return fail(err_rc(950));
        }
    }
    res_r_post_macro("statlist", statlist.c_str(), RES_ORDINARY);
    if (!atvars.empty()) res_r_post_macro("atvars", atvars.c_str(), RES_ORDINARY);
    return break_flag;
}

// ---- _ms_dydx_parse --------------------------------------------------------------------------

int32_t cmd__ms_dydx_parse(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    const std::string line = tok_rest(&ctx.cur);
    const size_t comma = line.find(',');
    const std::string list = line.substr(0, comma);
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool ey = syn_opt_find(&b, &oc, "ey", 2, 0) > 0;
    const bool ex = syn_opt_find(&b, &oc, "ex", 2, 0) > 0;
    ms_ref r;
    bool given = false;
    if (int32_t rc = ms_opt_matrix(&b, &r, &given)) return rc;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    const ms_stripe* s = ms_ref_stripe(r, false);
    if (!s) return r.est ? err_rc(301) : ms_err_matrix_not_found();
    // The two flags serve to name the calling option in the messages; the selection itself does
    // not depend on them.
    const char* opt = ey && ex ? "eyex()" : ey ? "eydx()" : ex ? "dyex()" : "dydx()";
    auto head = [&] {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("invalid %s option;\n", opt);
    };
    std::vector<at_rec> recs;
    collect(s, &recs);
    // sel marks a covariate as chosen, lsel the chosen levels of a factor. Both are indexed like
    // recs, which does not change after this point.
    std::vector<uint8_t> sel(recs.size(), 0);
    std::vector<std::vector<uint8_t>> lsel(recs.size());
    for (size_t i = 0; i < recs.size(); ++i) lsel[i].assign(recs[i].levels.size(), 0);
    auto all_levels = [&](size_t i) {
        sel[i] = 1;
        std::fill(lsel[i].begin(), lsel[i].end(), 1);
    };
    bool any_factor = false;
    for (const at_rec& x : recs) any_factor = any_factor || x.factor;
    tok_cursor c;
    tok_init(&c, list.c_str());
    auto spec = std::make_unique<ms_spec>();
    for (const char* w = tok_next(&c, tok_delims_word); *w; w = tok_next(&c, tok_delims_word)) {
        const std::string item = w;
        const bool all = item == "_all" || item == "*";
        if (all || prefix_of(item, "_continuous", 2)) {
            for (size_t i = 0; i < recs.size(); ++i)
                if (!recs[i].factor) sel[i] = 1;
        }
        if ((all && any_factor) || prefix_of(item, "_factors", 2)) {
            for (size_t i = 0; i < recs.size(); ++i)
                if (recs[i].factor) all_levels(i);
        }
        // Skips the name parser for the keywords. It stands after both blocks because "_all" and
        // "*" have to pass through each of them.
        if (all || prefix_of(item, "_continuous", 2) || prefix_of(item, "_factors", 2)) continue;
        ms_spec_init(spec.get());
        if (int32_t rc = ms_parse_spec(nullptr, spec.get(), item.c_str(), MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
        const ms_spec& p = *spec;
        if (p.type == 1 || p.type == 3 || p.type == 4 || p.type == 5) {
            head();
            const char* what = p.type == 1 ? "error terms" : p.type == 3 ? "latent terms"
                               : p.type == 4 ? "levels of interactions" : "levels of products";
            return msg198({what, " not allowed"});
        }
        if (p.type == 2) {
            // recs.size() stands for "not found". With a level in front, the factor's name must be
            // written in full; abbreviations are tried further down, for plain names.
            size_t hit = recs.size();
            for (size_t i = 0; i < recs.size(); ++i)
                if (recs[i].factor && recs[i].op == p.factor[0].op && recs[i].name == p.factor[0].name) hit = i;
            if (hit == recs.size()) {
                head();
                return not_in_covariates("factor ", nullptr, p.factor[0].name);
            }
            bool found = false;
            for (size_t k = 0; k < recs[hit].levels.size(); ++k)
                if (recs[hit].levels[k] == p.factor[0].level) lsel[hit][k] = 1, found = true;
            if (!found) {
                head();
                char lv[32];
                snprintf(lv, sizeof lv, "%d", p.factor[0].level);
                return not_in_covariates("", lv, p.factor[0].name);
            }
            // Set only after the level is known to exist; the output loop needs both marks.
            sel[hit] = 1;
            continue;
        }
        // A name: exact first, else abbreviations of one candidate.
        const std::string op = p.var[0].op, name = p.var[0].name;
        std::vector<size_t> exact, abbrev;
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i].op != op) continue;
            if (recs[i].name == name) exact.push_back(i);
            else if (set_varabbrev && recs[i].name.compare(0, name.size(), name) == 0) abbrev.push_back(i);
        }
        // collect keeps one record per kind, operator and name, so two exact matches can only be
        // the factor and the continuous form of the same variable, and the name alone does not
        // tell which is meant.
        if (exact.size() > 1) {
            head();
            out_level_scope lv(OUT_ERROR);
            out_ovtxf("{p 0 0 2}variable %s may not be present in model as factor and continuous predictor{p_end}\n",
                      name.c_str());
            return 111;
        }
        const std::vector<size_t>& hits = exact.empty() ? abbrev : exact;
        if (hits.size() > 1) {
            head();
            return err_ambiguous_abbrev(name.c_str());
        }
        if (hits.empty()) {
            head();
            return not_in_covariates("variable ", nullptr, op.empty() ? name : op + "." + name);
        }
        if (recs[hits[0]].factor) all_levels(hits[0]);
        else sel[hits[0]] = 1;
    }
    res_r_clear();
    std::string out;
    auto add = [&](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    for (size_t i = 0; i < recs.size(); ++i) {
        if (!sel[i]) continue;
        const at_rec& x = recs[i];
        if (!x.factor) {
            add(rec_text(x));
            continue;
        }
        for (size_t k = 0; k < x.levels.size(); ++k) {
            const bool base = x.levels[k] == x.base;
            // The base level is listed along with any chosen level, so the factor keeps its
            // reference in the result. For a with levels 1, 2, 3 and base 1, typing 3.a gives
            // "1b.a 3.a".
            if (!lsel[i][k] && !base) continue;
            add(std::to_string(x.levels[k]) + (base ? "b" : "") + x.op + "." + x.name);
        }
    }
    if (!out.empty()) return res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
    return 0;
}

// ---- _ms_balance ----------------------------------------------------------------------------

namespace {

// A factor to balance: named whole, or (with reweight) by some levels.
struct balance_sel {
    // The number of the factor's term record in the stripe; interactions refer to their member
    // factors by the same number, so one comparison serves both.
    int32_t rec = -1;
    bool whole = false;
    std::string op, name;
    std::vector<uint8_t> level;  // by level index
};

// Whether element i is an empty cell: an omitted one other than a base,
// or one without weight when frequencies are recorded.
bool empty_cell(const ms_stripe* s, int32_t i)
{
    if (ms_is_omitted(s, i) && !ms_is_base(s, i)) return true;
    return ms_get_state(s) >= 2 && ms_get_sumw(s, i) == 0;
}

// The balancing multipliers. Columns of the selected factors share their
// coefficient equally: the strict rule over all of a factor's levels, the
// reweighting rule over its selected levels and the interaction cells that
// are neither empty nor outside the selection, among the cells with the
// same levels of the other members. Everything else keeps 1.
void balance_multipliers(const ms_stripe* s, const std::vector<balance_sel>& sel, bool reweight,
                         std::vector<double>* mult)
{
    const int32_t n = ms_count(s);
    auto find = [&](int32_t rec) -> const balance_sel* {
        for (const balance_sel& x : sel)
            if (x.rec == rec) return &x;
        return nullptr;
    };
    // Whether a cell takes part in the sharing. It must be called on balanced elements only: for a
    // plain factor term the result of find is used without a null test, and the callers check
    // balanced first.
    auto available = [&](int32_t i) {
        if (!reweight) return true;
        if (empty_cell(s, i)) return false;
        const ms_elem* e = ms_elem_at(s, i);
        const ms_namerec* nr = ms_rec(s, e->namerec);
        if (nr->kind == MS_TERM_FACTOR) return find(e->namerec)->level[static_cast<size_t>(e->index)] != 0;
        const ms_iterm* it = ms_iterm_of(s, e->namerec);
        for (int32_t j = 0; j < it->n_factor; ++j)
            if (const balance_sel* x = find(it->factor[j]))
                if (!x->level[static_cast<size_t>(ms_cell_level(s, e->namerec, e->index, j))]) return false;
        return true;
    };
    // The levels of the members not balanced: cells sharing them are
    // averaged together.
    auto key = [&](int32_t i) {
        std::vector<int32_t> k;
        const ms_elem* e = ms_elem_at(s, i);
        // Starting with the term's record keeps cells of different terms apart. For a plain factor
        // that is the whole key, so its levels form one group.
        k.push_back(e->namerec);
        if (ms_rec(s, e->namerec)->kind != MS_TERM_INTER) return k;
        const ms_iterm* it = ms_iterm_of(s, e->namerec);
        for (int32_t j = 0; j < it->n_factor; ++j)
            if (!find(it->factor[j])) k.push_back(ms_cell_level(s, e->namerec, e->index, j));
        return k;
    };
    std::vector<uint8_t> balanced(static_cast<size_t>(n), 0);
    // First pass, the strict rule: a cell gets 1 over the product of the level counts of its
    // balanced members. With a at 3 levels and b at 2, a cell of a#b gets 1/3 when a alone is
    // balanced and 1/6 when both are.
    for (int32_t i = 0; i < n; ++i) {
        const ms_elem* e = ms_elem_at(s, i);
        const ms_namerec* nr = ms_rec(s, e->namerec);
        double m = 1;
        if (nr && nr->kind == MS_TERM_FACTOR && find(e->namerec)) {
            balanced[static_cast<size_t>(i)] = 1;
            const ms_fterm* ft = ms_fterm_of(s, e->namerec);
            m = ft && ft->n_levels > 0 ? 1.0 / ft->n_levels : MV_SYS;
        } else if (nr && nr->kind == MS_TERM_INTER) {
            const ms_iterm* it = ms_iterm_of(s, e->namerec);
            for (int32_t j = 0; it && j < it->n_factor; ++j) {
                if (!find(it->factor[j])) continue;
                balanced[static_cast<size_t>(i)] = 1;
                const ms_fterm* ft = ms_fterm_of(s, it->factor[j]);
                // Once m is missing it stays missing for the remaining members, and the caller
                // turns that into an error.
                m = ft && ft->n_levels > 0 && m != MV_SYS ? m / ft->n_levels : MV_SYS;
            }
        }
        (*mult)[static_cast<size_t>(i)] = m;
    }
    // Strict multipliers are final. Reweighting goes on and replaces the values of the balanced
    // elements.
    if (!reweight) return;
    for (int32_t i = 0; i < n; ++i) {
        if (!balanced[static_cast<size_t>(i)]) continue;
        if (!available(i)) {
            (*mult)[static_cast<size_t>(i)] = 0;
            continue;
        }
        const std::vector<int32_t> k = key(i);
        // Counts the cells that share with i, itself included, within the same equation. If a has
        // 3 levels and cell 3.a#1.b is empty, balancing a gives 1/2 to the other two cells with
        // 1.b, 0 to the empty one, and 1/3 to each cell with 2.b. Every balanced element is
        // compared with all others, so the work grows with the square of the columns.
        int32_t count = 0;
        for (int32_t q = 0; q < n; ++q)
            if (balanced[static_cast<size_t>(q)] && ms_same_eq(s, i, q) && available(q) && key(q) == k) ++count;
        (*mult)[static_cast<size_t>(i)] = count > 0 ? 1.0 / count : MV_SYS;
    }
}

}  // namespace

// Multiplies the current estimates by balancing weights and posts the weights as r(mult) and the
// products as r(b). The list is first gathered into sel, then reduced to the factors that really
// apply, and balance_multipliers does the arithmetic.
int32_t cmd__ms_balance(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    mat_handle bh;
    {
        // mat_cur_kind is shared with other code, so it is put back right after the lookup, before
        // any return can leave it changed.
        const int32_t saved = mat_cur_kind;
        mat_cur_kind = 5;
        mat_lookup("_b", &bh);
        mat_cur_kind = saved;
    }
    // Names and coefficients are matched by column number below, so their counts must agree.
    if (!s || !bh.object || ms_count(s) != bh.cols) return err_rc(301);
    const std::string line = tok_rest(&ctx.cur);
    const size_t comma = line.find(',');
    const std::string list = line.substr(0, comma);
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool strict = syn_opt_find(&b, &oc, "strict", 6, 0) > 0;
    const bool reweight = syn_opt_find(&b, &oc, "reweight", 3, 0) > 0;
    char consvar[130] = "_cons";
    syn_opt_string(&b, "consvar", 7, consvar, sizeof consvar);
    if (!consvar[0]) strcpy(consvar, "_cons");
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (strict && reweight) return msg198({"only one of strict or reweight is allowed"});

    res_r_clear();
    const int32_t n = ms_count(s);
    // Starts as missing so that an element left without a multiplier would be caught by the test
    // after the computation.
    std::vector<double> mult(static_cast<size_t>(n), MV_SYS);
    std::vector<balance_sel> sel;
    // Finds or adds the entry of a factor, so several levels of one factor gather in one place.
    // The reference points into sel and is good only until the next entry is added; the loop below
    // drops it at the end of each turn.
    auto entry = [&](int32_t rec, const char* op, const char* name) -> balance_sel& {
        for (balance_sel& x : sel)
            if (x.rec == rec) return x;
        balance_sel x;
        x.rec = rec;
        x.op = op;
        x.name = name;
        const ms_fterm* ft = ms_fterm_of(s, rec);
        x.level.assign(static_cast<size_t>(ft ? std::max(ft->n_levels, 0) : 0), 0);
        sel.push_back(x);
        return sel.back();
    };
    tok_cursor c;
    tok_init(&c, list.c_str());
    auto spec = std::make_unique<ms_spec>();
    for (const char* w = tok_next(&c, tok_delims_word); *w; w = tok_next(&c, tok_delims_word)) {
        const std::string item = w;
        ms_spec_init(spec.get());
        if (int32_t rc = ms_parse_spec(nullptr, spec.get(), item.c_str(), MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
        const ms_spec& p = *spec;
        if (p.type == 1 || p.type == 3 || p.type == 4 || p.type == 5) {
            const char* what = p.type == 1 ? "error terms" : p.type == 3 ? "latent terms"
                               : p.type == 4 ? "levels of interactions" : "levels of products";
            return msg198({what, " not allowed"});
        }
        const char* op = p.type == 2 ? p.factor[0].op : p.var[0].op;
        const char* name = p.type == 2 ? p.factor[0].name : p.var[0].name;
        const int32_t rec = ms_find_fterm(s, op, name, -1, 0);
        const std::string shown = *op ? std::string(op) + "." + name : std::string(name);
        if (rec < 0) return not_in_covariates("factor ", nullptr, shown);
        balance_sel& x = entry(rec, op, name);
        if (p.type != 2) {
            x.whole = true;
            continue;
        }
        bool found = false;
        for (size_t k = 0; k < x.level.size(); ++k)
            if (ms_level_value(s, rec, static_cast<int32_t>(k)) == p.factor[0].level) x.level[k] = 1, found = true;
        if (!found) return not_in_covariates("", std::to_string(p.factor[0].level).c_str(), shown);
    }
    // Level selections count only when reweighting; a factor named whole
    // balances over all its levels.
    std::vector<balance_sel> use;
    for (balance_sel& x : sel) {
        if (x.whole) std::fill(x.level.begin(), x.level.end(), 1);
        // Without reweight, a factor named only by levels is left out: "2.a" alone then leaves
        // nothing to balance and ends with 102.
        if (x.whole || reweight) use.push_back(x);
    }
    if (use.empty()) return err_rc(102);
    balance_multipliers(s, use, reweight, &mult);
    for (double m : mult)
        if (m == MV_SYS) return err_rc(9999);

    // These hold pointers into the strings of use, which must stay unchanged until the names have
    // been written. Factors selected by level are not passed on.
    std::vector<const char*> ops, names;
    for (const balance_sel& x : use)
        if (x.whole) {
            ops.push_back(x.op.c_str());
            names.push_back(x.name.c_str());
        }
    std::vector<double> bm(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) bm[static_cast<size_t>(i)] = mat_get(&bh, 0, i) * mult[static_cast<size_t>(i)];
    for (const auto& [rname, v] : {std::pair<const char*, const std::vector<double>*>{"mult", &mult}, {"b", &bm}}) {
        ms_stripe* cs = nullptr;
        // The order is fixed: the vector is posted, its stripe is reset, and the names are added
        // to that stripe. If a step fails for either result, r() is cleared so that one is not
        // left without the other.
        if (ms_post_rowvec(rname, *v) || !(cs = ms_reset(rname, RES_K_R_MATRIX, 1, n)) ||
            ms_balance_append(cs, s, static_cast<int32_t>(ops.size()), ops.data(), names.data(), consvar)) {
            res_r_clear();
            return err_rc(950);
        }
    }
    return 0;
}
