// The tests run on a fitted multivariate analysis of variance after the
// fit: a constraint matrix, or terms of the model against the residual or
// against other terms, optionally on a transformation of the dependent
// variables; each prints its small table and posts r(H), r(E), r(stat),
// r(aux), r(eigvals), r(df) and r(df_r). The version-10 commands run the
// same computations on their own saved model, matrix names and table form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/manova/manova.h"
#include "stats/manova/manova_model.h"

struct yanova_termspec;

// The pieces of the test table; the version-10 form brings its own.
struct mv_test_table {
    int32_t (*header)(int32_t a);
    void (*row)(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats);
    void (*sep)();
    int32_t (*bottom)(int32_t a);
};

// What the current and the version-10 tests differ in.
struct mv_test_form {
    const char* model;           // the saved model object ("zmanova", "manova")
    mv_hyp_names names;          // the constraint matrices of the test and its error term
    int32_t note_indent;         // blanks before the closing note's two
    int32_t label_max;           // term-list label lines break past this many bytes
    const char* joiner;          // between crossed members in labels
    mv_test_table table;
    // The constraints of the terms of s stored as the estimation matrix
    // into (none left: dropped): 0 or a code.
    int32_t (*term_constraints)(const mv_zmanova_model& m, const yanova_termspec& s, const char* into);
};
// The current form: "zmanova", "L" and "L2", 21, 20, "#", the table of the fit.
mv_test_form mv_test_form_current();

// Tests the estimation matrix of form.names.L (built by the caller)
// against the residual; every dependent row is named " Constraint %d
// dropped". 0, 301, 506, 908, 909, 950, the Break code or a code of the
// hypothesis or statistics steps.
int32_t mv_manovatest_cns(const mv_zmanova_model& m, const mv_test_form& form);
// Tests the terms of spec against the residual, or against the terms of
// err when it holds any. Codes as above; an error term with too few
// constraints prints why and gives 506.
int32_t mv_manovatest_term(const mv_zmanova_model& m, const yanova_termspec& spec, const yanova_termspec& err,
                           const mv_test_form& form);

// The terms of a list into s, named by the model variables names (c. marks
// a member continuous, i. or nothing a factor), each replaced by the
// model's own: 198 (also past what s holds), 111, 147.
int32_t mv_termspec_parse(const mv_zmanova_model& m, const std::string& text, yanova_termspec* s,
                          const std::vector<std::string>& names);
// The position of the model variable that word names or abbreviates, or
// minus 111 after "manova variable" and the not-found or ambiguity message.
int32_t mv_var_lookup(const std::string& word, const std::vector<std::string>& names);
// A term list ends at an empty token, one that begins with "/", and the
// words with, using, if, in, %, = and the comma.
bool mv_term_end(const char* tok);
// The label lines of a term list, the longest line's length.
int32_t mv_termspec_label(const yanova_termspec& s, const std::vector<std::string>& names, const mv_test_form& form,
                          std::string lines[4]);

// The ordinary matrix matname checked (111, 504, 503 unless it has one
// column per dependent variable and at most that many rows), stored as the
// estimation matrix "ytransform" (950) and shown as its rows of weighted
// dependent variables (301 without the stripe "_bn"). 0, or the Break code.
int32_t mv_ytransform_set(const mv_zmanova_model& m, const char* matname);
// Prints the rows of the estimation matrix name (one column per
// coefficient of one equation, column j labelled labels[j]) as " Test
// constraint(s)" and "(1)    2.a - 3.a = 0" lines. The Break code.
int32_t mv_constraints_show(const char* name, const std::vector<std::string>& labels);
