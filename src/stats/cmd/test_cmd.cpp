// _test and _anovatest: linear hypotheses about the coefficients of the
// last built-in estimation, tested by Wald; after an analysis of variance a
// list of model terms, optionally against a second list, tested by the
// sums of squares of the terms.
#include "stats/cmd/anova_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_restrict.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova10.h"
#include "stats/anova/yanova.h"
#include "stats/manova/manova_model.h"
#include "stats/manova/manova_table.h"
#include "stats/regress/reg_wald.h"

// Splits text at its first syntax word and parses the tail into b. For "a / b if x, symbolic" the
// first six characters go to lists and the part from if onwards to rest; without a syntax word
// rest is empty. The slash stays in lists, for the caller to cut at.
int32_t stat_term_lists_split(syn_block* b, const std::string& text, std::string* lists, std::string* rest)
{
    size_t cut = text.size();
    {
        tok_cursor c;
        tok_init(&c, text.c_str());
        const char* t = tok_next(&c, tok_delims_std);
        // A list that opens with the slash names nothing to test, so it is refused before either
        // output is written.
        if (std::strcmp(t, "/") == 0) return err_rc(198);
        for (; *t; t = tok_next(&c, tok_delims_std))
            if (syn_is_keyword(t)) {
                cut = static_cast<size_t>(tok_last_start(&c) - text.c_str());
                break;
            }
    }
    *lists = text.substr(0, cut);
    *rest = text.substr(cut);
    static constexpr syn_cmd_spec rules{
        .range = SYN_REFUSED,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    tok_cursor oc;
    tok_init(&oc, rest->c_str());
    return syn_parse_as(&oc, b, rules);
}

namespace {

// Holds a cloned model so that each return path frees it; m stays null when the clone fails.
struct tc_model_owner {
    anova_model* m = nullptr;
    ~tc_model_owner() { anova_free(m); }
};

// The specification and the options after its first comma outside
// brackets and parentheses.
void tc_split_options(const std::string& text, std::string* spec, std::string* opts)
{
    // One counter serves brackets and parentheses, and a surplus closing one is ignored. In
    // "[a,b]x = 1, notest" the first comma sits at depth 1 and the second at 0, so spec becomes
    // "[a,b]x = 1" and opts keeps its comma: ", notest".
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '(') ++depth;
        else if ((c == ']' || c == ')') && depth > 0) --depth;
        else if (c == ',' && depth == 0) {
            *spec = text.substr(0, i);
            *opts = text.substr(i);
            return;
        }
    }
    *spec = text;
    opts->clear();
}

// Parses ", options" (or nothing) into b.
int32_t tc_parse_opts(syn_block* b, const std::string& opts, tok_cursor* keep)
{
    // The cursor belongs to the caller, who keeps it and the option text alive while reading
    // options from b.
    tok_init(keep, opts.c_str());
    return syn_parse_as(keep, b, SYN_OPTIONS_ONLY);
}

// Tests hypotheses written in coefficients. The options are read first, the est_test is filled
// from the stored stripe and _b, the class decides how coefficients are named, and the parsed
// restrictions go to est_wald_test. cmd__test passes the form it detected; the term tests pass
// form 7 when no terms were given.
int32_t tc_est_test_cmd(syn_block* b, const std::string& text, int32_t form, int32_t cls)
{
    const ms_stripe* stripe = ms_find("colnames", RES_K_EST_STRIPE);
    if (!stripe) return err_rc(301);
    std::string spec, opts;
    tc_split_options(text, &spec, &opts);
    tok_cursor oc;
    if (int32_t rc = tc_parse_opts(b, opts, &oc)) return rc;
    est_test t;
    // Form 7 turns accumulate on without the option being typed.
    t.accumulate = syn_opt_onoff(b, "accumulate", 1, 0) == 1 || form == 7;
    t.constant = syn_opt_onoff(b, "constant", 4, 0) == 1;
    t.common = syn_opt_onoff(b, "common", 3, 0) == 1;
    const bool test = syn_opt_onoff(b, "test", 1, 1) == 1;
    const bool minimum = syn_opt_onoff(b, "minimum", 3, 0) == 1;
    char matvlc[256] = "";
    syn_opt_string(b, "matvlc", 6, matvlc, sizeof matvlc);
    // The buffer is longer than the 128 characters allowed, so an overlong name is seen and
    // refused instead of being cut to fit.
    if (*matvlc && (std::strlen(matvlc) > 128 || syn_check_name(matvlc, 0) != 0)) return err_rc(198);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    est_matrix bm;
    if (!est_matrix_find("_b", &bm)) return err_rc(301);
    t.matrix = "Rr";
    t.cls = cls;
    t.form = form;
    t.stripe = stripe;
    t.n = ms_count(stripe);
    t.bcols = bm.cols;
    // Class 4 counts a coefficient for each cell of _b, so a 2 by 3 matrix gives k = 6; for the
    // other classes k is the number of columns.
    t.k = cls == 4 ? bm.rows * bm.cols : bm.cols;
    t.show = true;
    t.blank_first = true;
    if (cls == 10) {
        // Restriction rows are named by the saved model's coefficients.
        anova_yanova* ym = anova_yanova_clone(nullptr);
        if (!ym) return err_rc(301);
        const std::vector<std::string> names = anova_vns_names();
        for (int32_t i = 0; i < t.k; ++i) t.own_names.push_back(anova_column_name(ym, i, names));
        t.own_names_parse = false;
        anova_yanova_free(ym);
    }
    if (cls == 9) {
        // [eq]name, name the saved model's coefficient of one equation.
        mv_manova_model m;
        if (!mv_manova_clone(nullptr, &m)) return err_rc(301);
        // h coefficients make up one equation, so i / h is the equation and i % h the place in it:
        // with h = 3, i = 4 is place 1 of equation 1, both counted from 0. The h > 0 test in the
        // loop keeps the division from meeting zero.
        const int32_t h = m.ncols + m.hascons;
        std::vector<std::string> names;
        est_stripe("mvn", &names);
        for (int32_t i = 0; h > 0 && i < t.k; ++i)
            t.own_names.push_back("[" + res_eq_label(i / h) + "]" + mv_coef_label(m, i % h, names));
    }
    if (cls == 2) {
        tc_model_owner own;
        own.m = anova_clone(nullptr);
        if (!own.m) return err_rc(301);
        const std::vector<std::string> names = anova_vn_names();
        for (int32_t i = 0; i < t.k; ++i) t.own_names.push_back(anova_coef_name(own.m, i, names));
    }
    int32_t rc;
    if (form == 1) {
        std::string s = spec;
        // The second sign of "==" is blanked so that one "=" is left to split at: "a==2" becomes
        // "a= 2", with sides "a" and " 2".
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '=' && s[i + 1] == '=') s[i + 1] = ' ';
        // After a leading bracket the search starts at its end, so an "=" inside the brackets does
        // not split the row.
        const size_t eq = s.find('=', s[0] == '[' ? s.find(']') : 0);
        rc = stat_constraint_row(&t, s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), cls == 2);
    } else {
        rc = est_test_parse(&t, spec.c_str(), false, false);
    }
    if (rc) return rc;
    // With notest the command ends once the specification has been parsed.
    if (!test) return 0;
    return est_wald_test(minimum, matvlc);
}

// ---- Term lists after an analysis of variance ---------------------------------------

// A model variable named by a word: its position, or minus a code.
int32_t tc_anova_test_var(const char* word, const std::vector<std::string>& names)
{
    // An exact name wins before abbreviations are tried; otherwise x could not be named in a model
    // that also holds x2.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word) return static_cast<int32_t>(i);
    // A second name with the same beginning makes the word ambiguous. Position 0 is a valid
    // answer, so errors come back negative.
    int32_t hit = -1;
    const size_t n = std::strlen(word);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, n, word) == 0) {
            if (hit >= 0) return -err_ambiguous_abbrev(word);
            hit = static_cast<int32_t>(i);
        }
    if (hit >= 0) return hit;
    out_error("anova variable ");
    return -err_not_found(word);
}

// A term list ends at the end of the text, at a slash or at a syntax word.
bool tc_term_end(const char* tok) { return !*tok || std::strcmp(tok, "/") == 0 || syn_is_keyword(tok); }

// Reads terms until the list ends, one per pass of the outer loop, and resolves them against the
// model. Each variable carries the operator that follows it: 1 for "*", 2 for "|", 0 for none. So
// "a*b|c" gives the variables a, b, c with the operators 1, 2, 0. An empty list is an error, which
// also catches a slash with nothing after it.
int32_t tc_anova_test_terms(const anova_model* m, const std::string& text, anova_spec* s,
                         const std::vector<std::string>& names)
{
    tok_cursor c;
    tok_init(&c, text.c_str());
    const char* tok = tok_next(&c, tok_delims_std);
    if (tc_term_end(tok)) return err_rc(198);
    while (!tc_term_end(tok)) {
        std::vector<int32_t> vars;
        std::vector<uint8_t> ops;
        for (;;) {
            const int32_t v = tc_anova_test_var(tok, names);
            if (v < 0) return -v;
            vars.push_back(v);
            ops.push_back(0);
            tok = tok_next(&c, tok_delims_std);
            if (std::strcmp(tok, "*") != 0 && std::strcmp(tok, "|") != 0) break;
            ops.back() = tok[0] == '*' ? 1 : 2;
            tok = tok_next(&c, tok_delims_std);
            // An operator must be followed by another variable.
            if (tc_term_end(tok)) return err_rc(198);
        }
        s->terms.push_back(vars);
        s->ops.push_back(ops);
    }
    // The caller has already cut at the first slash, so a slash met here is a second one, as in "a
    // / b / c".
    if (*tok) return err_rc(198);
    return anova_spec_resolve(m, s);
}

// The term lists of a test after an analysis of variance: the terms to
// test and, after "/", the error terms; what follows the first syntax word
// may hold an if condition and the options.
int32_t tc_test_lists(syn_block* b, const std::string& text, bool* symbolic, bool* empty, std::string* first,
                      std::string* second, bool* slashed)
{
    // The options read below stay in rest.
    std::string spec, rest;
    if (int32_t rc = stat_term_lists_split(b, text, &spec, &rest)) return rc;
    *symbolic = syn_opt_onoff(b, "symbolic", 1, 0) == 1;
    // Before version 6 the error terms were an option.
    char error[128] = "";
    // From version 6 on, error() is not read and the leftover check refuses it.
    const bool old = set_version < 600;
    if (old) syn_opt_string(b, "error", 1, error, 100);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The old option is rewritten as a slash list, so terms a with error(b) become "a / b" and the
    // split below serves both forms.
    if (old && *error) spec += std::string(" / ") + error;
    const size_t slash = spec.find('/');
    *first = spec.substr(0, slash);
    *second = slash == std::string::npos ? "" : spec.substr(slash + 1);
    *slashed = slash != std::string::npos;
    // The symbolic display shows only the tested terms and has no place for error terms.
    if (*symbolic && *slashed) return err_rc(198);
    *empty = first->find_first_not_of(' ') == std::string::npos;
    // Error terms need terms to test in front of them.
    if (*empty && *slashed) return err_rc(198);
    return 0;
}

// Fills num with the terms to test and den with the error terms. When there are no terms both stay
// as they came, and the caller must look at empty before using them.
int32_t tc_anova_test_parse(syn_block* b, const anova_model* m, const std::string& text, bool* symbolic, bool* empty,
                         anova_spec* num, anova_spec* den)
{
    std::string first, second;
    bool slashed = false;
    if (int32_t rc = tc_test_lists(b, text, symbolic, empty, &first, &second, &slashed)) return rc;
    if (*empty) return 0;
    // Only the presence of a slash matters by now, so the flag becomes a position that is either 0
    // or npos.
    const size_t slash = slashed ? 0 : std::string::npos;
    const std::vector<std::string> names = anova_vn_names();
    if (int32_t rc = tc_anova_test_terms(m, first, num, names)) return rc;
    if (slash != std::string::npos)
        if (int32_t rc = tc_anova_test_terms(m, second, den, names)) return rc;
    return 0;
}

// The term specifications were made from the model, so they are freed before it.
struct tc_yanova_owner {
    anova_yanova* m = nullptr;
    yanova_termspec* s = nullptr;
    yanova_termspec* e = nullptr;
    ~tc_yanova_owner()
    {
        anova_termspec_free(e);
        anova_termspec_free(s);
        anova_yanova_free(m);
    }
};

// Declared ahead because its definition needs the printing template further down.
int32_t tc_yanova_symbolic(const anova_yanova* m, const yanova_termspec* s);

// The test of terms after the analysis of variance of a regression.
int32_t tc_yanova_test(syn_block* b, const std::string& text)
{
    tc_yanova_owner own;
    own.m = anova_yanova_clone(nullptr);
    // A saved model that exists but could not be cloned gives 909, a missing one 301.
    if (!own.m) return err_rc(obj_find_plain("yanova", RES_K_EST) ? 909 : 301);
    own.s = anova_termspec_new(own.m);
    own.e = anova_termspec_new(own.m);
    if (!own.s || !own.e) return err_rc(909);
    std::string first, second;
    bool symbolic = false, empty = false, slashed = false;
    if (int32_t rc = tc_test_lists(b, text, &symbolic, &empty, &first, &second, &slashed)) return rc;
    const std::vector<std::string> names = anova_vns_names();
    if (!empty) {
        if (int32_t rc = anova_termspec_parse(own.m, first, own.s, names)) return rc;
        // Without a slash own.e stays as it was created and is still passed to the display.
        if (slashed)
            if (int32_t rc = anova_termspec_parse(own.m, second, own.e, names)) return rc;
    }
    // A null specification asks for the rows of the whole matrix.
    if (symbolic) return tc_yanova_symbolic(own.m, empty ? nullptr : own.s);
    // No terms: the same text is parsed again as a coefficient test, with form 7 and class 10
    // fixed.
    if (empty) return tc_est_test_cmd(b, text, 7, 10);
    return anova_test_display(own.m, *own.s, *own.e);
}

// One restriction value as a sign and a magnitude: 0 below 1e-5, else an
// integer or the reciprocal of one when within 1e-5 of it.
struct tc_sym_value {
    // A sign of 0 marks a value that counts as zero, and the printer skips it.
    int sign = 0;
    double mag = 0;
    int kind = 0;  // 0 plain, 1 integer, 2 reciprocal
    int32_t whole = 0;
};
// mag is replaced by the exact integer or reciprocal, so that values differing by rounding compare
// equal when grouped: 0.499999999 and 0.5 both become 1/2. Integers are tried first, so 1 is the
// integer 1 and not 1/1.
tc_sym_value tc_sym_of(double v)
{
    tc_sym_value s;
    const double a = std::fabs(v);
    if (a < 1e-5) return s;
    s.sign = v < 0 ? -1 : 1;
    s.mag = a;
    const double r = std::floor(a + 0.5);
    if (r >= 1 && r < 32000 && std::fabs(a - r) < 1e-5) {
        s.kind = 1;
        s.whole = static_cast<int32_t>(r);
        s.mag = r;
        return s;
    }
    // The tolerance applies to the reciprocal, not the value: 0.333333 inverts to about 3.000003
    // and becomes 1/3, while 0.33333 inverts to about 3.00003 and stays plain.
    const double ia = 1 / a, ir = std::floor(ia + 0.5);
    if (ir >= 1 && ir < 32000 && std::fabs(ia - ir) < 1e-5) {
        s.kind = 2;
        s.whole = static_cast<int32_t>(ir);
        s.mag = 1 / ir;
    }
    return s;
}

// The restriction rows R (their names from row_name) column by column,
// each column's label shown first by label.
template <class Label, class RowName>
int32_t tc_symbolic_print(const std::vector<std::vector<double>>& R, int32_t k, Label label, RowName row_name)
{
    // Each column becomes one line in which neighbouring values of equal magnitude share a factor.
    // With rows r1 to r4 holding 0.5, 0.5, -0.5 and 1, the line reads " 1/2 (r1+r2-r3) + r4".
    for (int32_t c = 0; c < k; ++c) {
        label(c);
        std::vector<tc_sym_value> v;
        for (const auto& row : R) v.push_back(tc_sym_of(row[static_cast<size_t>(c)]));
        std::vector<uint8_t> done(v.size(), 0);
        std::string text;
        bool first = true;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].sign == 0 || done[i]) continue;
            std::vector<size_t> group{i};
            done[i] = 1;
            // A value of exactly +1 stands alone, since it has no factor to share; -1 does open a
            // group, so that -1 and -1 print as "-(r1+r2)".
            if (!(v[i].sign > 0 && v[i].mag == 1)) {
                // The run passes over zeros and stops at the first other magnitude, so 0.5, 1, 0.5
                // stays three separate parts.
                size_t end = i + 1;
                size_t lastnz = i;
                for (; end < v.size(); ++end) {
                    if (v[end].sign == 0) continue;
                    if (v[end].mag != v[i].mag) break;
                    lastnz = end;
                }
                for (size_t j = i + 1; j <= lastnz; ++j)
                    if (v[j].sign != 0 && !done[j]) {
                        group.push_back(j);
                        done[j] = 1;
                    }
            }
            const int sg = v[i].sign;
            // The first part takes a bare sign or a blank, later ones a spaced operator.
            text += first ? (sg < 0 ? "-" : " ") : (sg < 0 ? " - " : " + ");
            first = false;
            if (v[i].mag != 1) {
                if (v[i].kind == 2) text += "1/" + std::to_string(v[i].whole);
                else if (v[i].kind == 1) text += std::to_string(v[i].whole);
                else text += fmt_num("%8.0g", v[i].mag);
                text += " ";
            }
            if (group.size() > 1) text += "(";
            for (size_t g = 0; g < group.size(); ++g) {
                // Signs inside the parentheses are relative to the one in front: -0.5 and 0.5
                // print as "-1/2 (r1-r2)".
                if (g) text += v[group[g]].sign == sg ? "+" : "-";
                text += row_name(group[g]);
            }
            if (group.size() > 1) text += ")";
        }
        // No part was written, so each value in the column counted as zero.
        if (first) text = "0";
        {
            out_level_scope lv(OUT_RESULT);
            out_text((text + "\n").c_str());
        }
        // A break is noticed between columns and ends the listing with code 1.
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

// Prints the hypothesis matrix of the given terms or, with s null or without terms, the rows of L
// itself.
int32_t tc_anova_test_symbolic(const anova_model* m, const anova_spec* s)
{
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x)) return rc;
    std::vector<std::vector<double>> R;
    std::vector<int32_t> ids;
    if (s && !s->terms.empty()) {
        if (int32_t rc = anova_term_hypothesis(m, *s, x, &R, &ids)) return rc;
    } else {
        // L is stored row by row, k values to a row: with k = 3, row 1 is elements 3 to 5.
        for (int32_t i = 0; i < x.k; ++i) {
            R.emplace_back(x.L.begin() + static_cast<ptrdiff_t>(i) * x.k, x.L.begin() + static_cast<ptrdiff_t>(i + 1) * x.k);
            ids.push_back(i);
        }
    }
    // Rows are named by their ids as they stand, so the first row of L is r0.
    const std::vector<std::string> names = anova_vn_names();
    return tc_symbolic_print(
        R, x.k, [&](int32_t c) { anova_coef_label_show(m, c, names, 14); },
        [&](size_t r) { return "r" + std::to_string(ids[r]); });
}

// The same after the analysis of variance of a regression: rows r1, r2, ...
// by coefficient, the constant's r0.
int32_t tc_yanova_symbolic(const anova_yanova* m, const yanova_termspec* s)
{
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x, true, "H")) return rc;
    std::vector<std::vector<double>> R;
    std::vector<int32_t> ids;
    if (s && s->count > 0) {
        if (int32_t rc = anova_term_hypothesis(m, *s, x, &R, &ids)) return rc;
    } else {
        for (int32_t i = 0; i < x.k; ++i) {
            R.emplace_back(x.L.begin() + static_cast<ptrdiff_t>(i) * x.k, x.L.begin() + static_cast<ptrdiff_t>(i + 1) * x.k);
            ids.push_back(i);
        }
    }
    const std::vector<std::string> names = anova_vns_names();
    return tc_symbolic_print(
        R, x.k, [&](int32_t c) { anova_column_label_show(m, c, names, 14); },
        [&](size_t r) {
            // With k = 4 and a constant, id 0 prints as r1 and id 3, the constant's, as r0.
            const int32_t v = ids[r] + 1;
            return "r" + std::to_string(v == x.k && m->hascons ? 0 : v);
        });
}

}  // namespace

// Chooses between the coefficient test and the term tests from the class of the last estimation,
// the form of the specification and the options. Classes other than 2 and 10 go by coefficients;
// those two go by terms unless the form is 1 or the choice was made generic below.
int32_t cmd__test(cmd_ctx& ctx, int anova)
{
    // Done first, so the old r() is gone even when the command then fails.
    res_r_clear();
    const int32_t cls = est_last_class();
    if (cls < 0 || cls > 11 || cls == 0 || cls == 5) return err_rc(301);
    const std::string text = tok_rest(&ctx.cur);
    bool generic = cls != 2 && cls != 10;
    std::string spec, opts;
    tc_split_options(text, &spec, &opts);
    if (!generic) {
        // notest builds coefficient constraints, so it takes the generic road.
        tok_cursor c;
        tok_init(&c, opts.c_str());
        if (std::strcmp(tok_next(&c, tok_delims_std), ",") == 0) {
            const char* w = tok_next(&c, tok_delims_std);
            if (std::strlen(w) >= 3 && tok_abbrev_match(w, "notest", 3)) generic = true;
        }
        // Class 10 reaches the term test only when anova is set.
        if (cls == 10 && !anova) generic = true;
    }
    const int32_t form = est_test_form(spec.c_str());
    if (form == 0) return err_rc(198);
    // Class 9, and class 11 when anova is set, accept just forms 1 and 7.
    if ((cls == 9 || (cls == 11 && anova)) && form != 1 && form != 7) return err_rc(198);
    {
        // The variance matrix is required on each road, the symbolic display included.
        est_matrix v;
        if (!est_matrix_find("VCE", &v)) return err_rc(321);
    }
    // Form 1 goes to the coefficient test even after an analysis of variance.
    if (generic || form == 1) return tc_est_test_cmd(&ctx.syn, text, form, cls);
    if (cls == 10) return tc_yanova_test(&ctx.syn, text);
    tc_model_owner own;
    own.m = anova_clone(nullptr);
    if (!own.m) return err_rc(obj_find_plain("anova", RES_K_EST) ? 909 : 301);
    anova_spec num, den;
    bool symbolic = false, empty = false;
    if (int32_t rc = tc_anova_test_parse(&ctx.syn, own.m, text, &symbolic, &empty, &num, &den)) return rc;
    if (symbolic) return tc_anova_test_symbolic(own.m, empty ? nullptr : &num);
    // As in the regression variant, an empty list becomes a coefficient test with form 7, and the
    // options are parsed again from text.
    if (empty) return tc_est_test_cmd(&ctx.syn, text, 7, 2);
    // den is passed even without a slash, when it holds no terms.
    return anova_test_table(own.m, num, &den);
}
