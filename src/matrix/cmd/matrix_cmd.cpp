/*
 * Runs one line of the matrix command. cmd_matrix looks at the first two words: an equals sign or
 * bracket in second place makes the line an assignment, otherwise the first word is looked up in a
 * table and run_sub hands the cursor to a handler, and a word not in the table is passed on as a
 * _matrix_cmds line. The handlers share that one cursor, each reading on from where the dispatcher
 * stopped, and return 0 or an error code. Those that relabel rows or columns check the words
 * first, build a new stripe and only then swap it for the old one. Scratch matrices left by a
 * failed command are dropped in cmd_matrix.
 */
#include "matrix/est/est_restrict.h"
#include "matrix/cmd/matrix_cmd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/exec/prefix.h"
#include "interp/syntax/weights.h"
#include "matrix/cmd/matrix_accum_cmd.h"
#include "matrix/cmd/matrix_decomp_cmd.h"
#include "matrix/cmd/matrix_dissim_cmd.h"
#include "matrix/mat/mat_cat.h"
#include "matrix/cmd/est_post_cmd.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_table.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/mat/mat_input.h"
#include "matrix/mat/mat_list.h"
#include "matrix/mat/mat_ref.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "matrix/mat/mat_work_array.h"

namespace {

// Dropped by cmd_matrix when a command fails, so a handler that builds its results under these
// names can return early without cleaning up. The leading "<" also keeps them out of the
// matrix_dir listing.
constexpr const char* k_temps[] = {"<mat1>", "<mat2>", "<mat3>"};
// Holds the right-hand side of an element assignment when it is a matrix.
constexpr const char* k_matsub = "<matsub>";
// The longest word, in bytes, that rowprefix and colprefix accept.
constexpr int k_prefix_max = 305;

// Subcommands whose engines are not part of this build.
int32_t not_available(const char* what)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("matrix %s not available\n", what);
    return 198;
}

// ---- define ----------------------------------------------------------------------------

// A subscript: evaluated, nonmissing, rounded, within 1 ... matsize (503).
int32_t read_subscript(tok_cursor* cur, int stop_at_bracket, int32_t* out)
{
    auto prog = expr_prog_make();
    if (int32_t rc = expr_compile(cur, prog.get(), 0, stop_at_bracket, 0, nullptr, 0)) return rc;
    double x;
    if (int32_t rc = expr_eval_num_rc(nullptr, prog.get(), 1, &x)) return err_rc(rc);
    if (mv_is_missing(x)) return err_rc(503);
    // Rounding comes before the range test, so 0.6 becomes 1 and is accepted while 0.4 becomes 0
    // and gives 503. In the default rounding mode halves go to the even number: 2.5 selects 2. The
    // result is handed back counted from zero, so subscript 1 is stored as 0.
    x = std::nearbyint(x);
    if (x < 1 || x > matsize) return err_rc(503);
    *out = static_cast<int32_t>(x) - 1;
    return 0;
}

// NAME[i,j] = exp: a number into one cell, a matrix as a block from (i,j).
int32_t define_element(tok_cursor* cur, const char* name)
{
    // Both are zero-based once read_subscript has filled them.
    int32_t i, j;
    if (int32_t rc = read_subscript(cur, 0, &i)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), ",") != 0) return err_rc(198);
    if (int32_t rc = read_subscript(cur, 1, &j)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "]") != 0) return err_rc(198);
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);

    auto prog = expr_prog_make();
    if (int32_t rc = expr_compile_matrix(cur, prog.get(), 5, 0, 0, 1)) return rc;
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    double x = MV_SYS;
    // A number lands in x and a matrix in the scratch matrix; result_kind tells which. The
    // evaluation is finished before the target is looked up or changed, so the expression may use
    // the target's own old values.
    if (int32_t rc = expr_eval_guarded(nullptr, prog.get(), k_matsub, 0, &x)) return rc;
    const bool is_matrix = prog->result_kind == EXPR_MATRIX;

    // Whatever happens below, the evaluated block goes.
    struct matsub_guard {
        ~matsub_guard() { mat_drop(k_matsub); }
    } guard;

    mat_handle t;
    if (int32_t rc = mat_find_operand(name, 9, &t)) return rc;
    // A number on the diagonal cannot break symmetry, so the matrix keeps its symmetric storage.
    // One bound is enough here because i equals j and a symmetric matrix is square.
    if (!is_matrix && i == j && t.type == MAT_SYMMETRIC) {
        if (i >= t.rows) return err_rc(503);
        mat_put(&t, i, j, x);
        return 0;
    }
    // An off-diagonal number or a block can make the matrix unsymmetric, so it is converted to
    // dense storage before any cell is written.
    if (t.type != MAT_DENSE) {
        mat_work_array ws = mat_new_work_array();
        if (!ws) return err_rc(909);
        if (int32_t rc = mat_set_storage(MAT_DENSE, name, 9, ws.get())) return rc;
        // The handle was taken before the storage changed, so it is looked up again; the old one
        // still describes the former layout.
        mat_lookup(name, &t);
    }
    if (!is_matrix) {
        if (i >= t.rows || j >= t.cols) return err_rc(503);
        mat_put(&t, i, j, x);
        return 0;
    }
    mat_handle v;
    mat_lookup(k_matsub, &v);
    // The whole block must fit before its first cell is written, so a refused block changes no
    // values. A 2 by 2 block at [2,2] of a 3 by 3 matrix fits (1 + 2 = 3); at [3,3] it gives 2 + 2
    // = 4 and 503.
    if (!v.object || i + v.rows > t.rows || j + v.cols > t.cols) return err_rc(503);
    for (int32_t r = 0; r < v.rows; ++r)
        for (int32_t c = 0; c < v.cols; ++c) mat_put(&t, i + r, j + c, mat_get(&v, r, c));
    return 0;
}

// Expects the cursor just after the name, at "[" or "=". The name is checked before the expression
// is read, so a bad or reserved name is reported ahead of any fault in the right-hand side.
int32_t matrix_define(tok_cursor* cur, const char* name)
{
    if (!*name) return syn_report_bad_name(name);
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    if (int32_t rc = syn_check_reserved(name)) return rc;
    const char* t = tok_next(cur, tok_delims_std);
    if (std::strcmp(t, "[") == 0) return define_element(cur, name);
    if (std::strcmp(t, "=") != 0) return err_rc(198);
    // The old forms are recognised by reading ahead; the cursor then goes back, so the parser that
    // takes over sees its text from the start.
    if (set_version <= 500) {
        // The forms of old versions: SRC[rows, cols] copies a block; B,C or
        // B\C where B is no matrix (or an empty one) means C.
        tok_state after_eq;
        tok_state_save(cur, &after_eq);
        const std::string first = tok_next(cur, tok_delims_std);
        const std::string sep = tok_next(cur, tok_delims_std);
        if (!first.empty() && syn_check_name(first.c_str(), 0) == 0 && sep == "[") {
            // mat_old_subscript reads the source name itself, hence the return to just after the
            // equals sign.
            tok_state_restore(cur, &after_eq);
            return mat_old_subscript(cur, name);
        }
        // True when the right-hand side is exactly two valid names joined by a comma or backslash
        // and the first is missing or empty. It lets a loop start with A = A,B before A exists:
        // the first pass gives just B.
        bool second_alone = false;
        tok_state at_second;
        if (sep == "," || sep == "\\") {
            tok_state_save(cur, &at_second);
            const std::string second = tok_next(cur, tok_delims_std);
            mat_handle h;
            // Set before the lookup so that the first name is sought among objects of kind 9.
            mat_cur_kind = 9;
            mat_lookup(first.c_str(), &h);
            second_alone = syn_check_name(first.c_str(), 0) == 0 && syn_check_name(second.c_str(), 0) == 0 &&
                           !*tok_next(cur, tok_delims_std) && (!h.object || h.rows < 1 || h.cols < 1);
        }
        // Resuming at the second name drops the first name and the separator from the expression.
        // Otherwise the whole right-hand side is compiled.
        if (second_alone) tok_state_restore(cur, &at_second);
        else tok_state_restore(cur, &after_eq);
    }
    auto prog = expr_prog_make();
    if (int32_t rc = expr_compile_matrix(cur, prog.get(), 5, 0, 0, 1)) return rc;
    // Anything left after a complete expression is an error, and is caught before the evaluation
    // can replace the target.
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    return expr_eval_matrix(nullptr, prog.get(), name, 0);
}

// ---- rownames, colnames, roweq, coleq ------------------------------------------------------

// The words of a list: separated by blanks, quotes (simple and compound)
// keeping blanks inside a word. false when a quote is not closed.
bool split_words(const char* p, std::vector<std::string>* words)
{
    // One pass takes one word. Quotes may begin in the middle of a word and stay in its text: a "b
    // c" d gives three words, the second still with its quotes for ms_parse_spec to read.
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return true;
        const char* b = p;
        while (*p && *p != ' ' && *p != '\t') {
            if (*p == '"') {
                const char* q = std::strchr(p + 1, '"');
                if (!q) return false;
                p = q + 1;
            } else if (*p == '`' && p[1] == '"') {
                // Compound quotes nest, so openings and closings are counted and the word goes on
                // only after the outermost one closes. Text that ends with depth above zero is
                // unbalanced.
                int depth = 0;
                const char* q = p;
                while (*q) {
                    if (*q == '`' && q[1] == '"') {
                        ++depth;
                        q += 2;
                    } else if (*q == '"' && q[1] == '\'') {
                        q += 2;
                        if (--depth == 0) break;
                    } else {
                        ++q;
                    }
                }
                if (depth) return false;
                p = q;
            } else {
                ++p;
            }
        }
        words->emplace_back(b, p);
    }
}

// Element i of a stripe as a spec, with its equation's label; r1 ... (or
// c1 ...) when the matrix has no such element.
void old_element(const ms_stripe* s, int32_t i, bool columns, ms_spec* spec)
{
    // A null stripe or an index past its end is allowed; such elements get the generated name
    // below.
    if (s && i < ms_count(s) && ms_get_spec(s, i, spec) == 0) {
        char label[MS_LABEL_MAX + 8];
        // A label of "_" is the mark for none, so it is not copied into the spec.
        if (ms_text(s, i, i + 1, 1, 0, 0, label, sizeof label) == 0 && std::strcmp(label, "_") != 0)
            std::strcpy(spec->label, label);
        return;
    }
    ms_spec_init(spec);
    // Names count from one: index 0 gives r1 for a row or c1 for a column.
    std::snprintf(spec->var[0].name, sizeof spec->var[0].name, "%c%d", columns ? 'c' : 'r', i + 1);
    spec->n_var = 1;
}

// False for a word that carries only an equation, such as "x:". matrix_names uses this to tell
// naming an element from naming its equation.
bool has_name_part(const ms_spec& spec) { return spec.n_var + spec.n_factor + spec.n_latent > 0; }

// Whether a word has a colon outside quotes, and whether it ends with one.
bool word_colon(const std::string& w, bool* ends)
{
    // A colon between quotes is part of the text and does not count as the equation separator.
    bool in_quote = false, found = false;
    for (size_t k = 0; k < w.size(); ++k) {
        if (w[k] == '"') in_quote = !in_quote;
        else if (w[k] == ':' && !in_quote) found = true;
    }
    *ends = !w.empty() && w.back() == ':';
    return found;
}

// NAME = of the row and column labelling subcommands: an existing matrix
// followed by an equals sign (198 without it).
int32_t stripe_target(tok_cursor* cur, std::string* name, mat_handle* h)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (!*t) return syn_report_bad_name(t);
    *name = t;
    // The name was copied first because more tokens are read while the caller still needs it.
    if (int32_t rc = mat_find_checked(name->c_str(), h)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    return 0;
}

// Works in two passes. The first parses the words and plans what each element takes; the second
// builds a new stripe from the plan and the old elements. With eq_only the words are equation
// names and the elements keep their own names.
int32_t matrix_names(tok_cursor* cur, bool columns, bool eq_only)
{
    std::string name;
    mat_handle h;
    if (int32_t rc = stripe_target(cur, &name, &h)) return rc;
    std::vector<std::string> words;
    if (!split_words(tok_rest(cur), &words)) return err_quotes_unbalanced();
    // The words were taken from the raw text rather than token by token, so the cursor is moved to
    // the end by hand.
    cur->pos += std::strlen(cur->pos);
    if (words.empty()) return 0;

    const int32_t n = columns ? h.cols : h.rows;
    // Fewer words than elements is fine, the rest being filled by the rules below; more is 503.
    if (static_cast<int32_t>(words.size()) > n) return err_rc(503);
    const int32_t kind = columns ? mat_colstripe_kind(9) : mat_rowstripe_kind(9);
    const ms_stripe* old = ms_find(name.c_str(), kind);

    // Where each element takes its name part (a word, or the old element)
    // and its equation (a word's, or the old one). Every word is parsed
    // here, so a bad one leaves the stripe as it was.
    struct source {
        // An index into words, or -1 to keep the old element's name.
        int32_t word = -1;
        bool has_eq = false;
        std::string eq;
    };
    // For three columns, the words a b plan a, b, b: the last name is repeated and the old
    // equations stay. The single word x: plans equation x for all three and keeps their names.
    std::vector<source> plan(static_cast<size_t>(n));
    auto spec = std::make_unique<ms_spec>();
    std::string last_eq;
    int32_t last_word = -1;
    bool eq_mode = eq_only;  // the remaining elements take the last equation
    for (int32_t i = 0; i < n; ++i) {
        source& d = plan[static_cast<size_t>(i)];
        if (i < static_cast<int32_t>(words.size())) {
            const std::string& w = words[static_cast<size_t>(i)];
            if (eq_only) {
                if (int32_t rc = ms_parse_spec(nullptr, spec.get(), w.c_str(), MS_SYNTAX_LEVEL, 0, 1, 1)) return rc;
                last_eq = spec->eq;
            } else {
                bool ends = false;
                // /eq names equation eq's constant.
                bool colon = word_colon(w, &ends) || w[0] == '/';
                if (int32_t rc = ms_parse_spec(nullptr, spec.get(), w.c_str(), MS_SYNTAX_LEVEL, 0, 0, 1)) return rc;
                // A whole element in quotes ("a:b") names its equation inside them.
                colon = colon || spec->eq[0] != '\0';
                // Only the last word's setting matters after the words run out: an equation alone
                // carries on to the remaining elements, while a name ends that.
                eq_mode = colon && !has_name_part(*spec);
                if (colon) last_eq = spec->eq;
                if (has_name_part(*spec)) last_word = d.word = i;
                // A word without an equation leaves the element in the equation it already had.
                if (!colon) continue;
            }
            d.has_eq = true;
            d.eq = last_eq;
        } else if (eq_mode) {
            d.has_eq = true;
            d.eq = last_eq;
        } else {
            // Past the last word the last name given is repeated. If no word gave a name this is
            // still -1, and the old name stays.
            d.word = last_word;
        }
    }
    // The replacement is built beside the old stripe, which is still being read. Until it is
    // renamed this function owns it and must free it on failure.
    ms_stripe* fresh = ms_new(nullptr, kind, n);
    if (!fresh) return 950;
    auto prev = std::make_unique<ms_spec>();
    for (int32_t i = 0; i < n; ++i) {
        const source& d = plan[static_cast<size_t>(i)];
        old_element(old, i, columns, prev.get());
        ms_spec* use = prev.get();
        if (d.word >= 0) {
            // The word supplies only the name part. Equation, label and value are carried over
            // from the old element, even if the word had an equation; that one is put in below
            // from the plan.
            ms_parse_spec(nullptr, spec.get(), words[static_cast<size_t>(d.word)].c_str(), MS_SYNTAX_LEVEL, 1, 0, 1);
            std::strcpy(spec->eq, prev->eq);
            std::strcpy(spec->label, prev->label);
            spec->value = prev->value;
            use = spec.get();
        }
        if (d.has_eq) str_lcopy(use->eq, d.eq.c_str(), sizeof use->eq);
        if (int32_t rc = ms_append_spec(fresh, use)) {
            ms_free(fresh);
            return rc;
        }
    }
    if (int32_t rc = ms_finish(fresh)) {
        ms_free(fresh);
        return rc;
    }
    // The old stripe goes only after the new one is finished, so earlier failures leave the matrix
    // labelled as before. The pointer old must not be used from here on.
    ms_drop(name.c_str(), kind);
    return ms_rename(fresh, name.c_str());
}

// rowprefix and colprefix: the words label the elements' equations.
int32_t matrix_prefix(tok_cursor* cur, bool columns)
{
    std::string name;
    mat_handle h;
    if (int32_t rc = stripe_target(cur, &name, &h)) return rc;
    std::vector<std::string> words;
    for (const char* p = tok_rest(cur);;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* b = p;
        while (*p && *p != ' ') ++p;
        words.emplace_back(*b == '"' ? b + 1 : b, p);
    }
    cur->pos += std::strlen(cur->pos);

    const int32_t n = columns ? h.cols : h.rows;
    // As with the names, there may be fewer words than elements but not more.
    if (static_cast<int32_t>(words.size()) > n) return err_rc(503);
    // Every word is checked before the stripe changes.
    for (const std::string& w : words) {
        if (w.size() > static_cast<size_t>(k_prefix_max)) {
            out_level_scope lv(OUT_ERROR);
            out_textf("invalid matrix %sprefix name\n", columns ? "col" : "row");
            return 198;
        }
    }
    const int32_t kind = columns ? mat_colstripe_kind(9) : mat_rowstripe_kind(9);
    const ms_stripe* old = ms_find(name.c_str(), kind);
    // A label belongs to an equation: the last word given to any element of
    // an equation labels all of them.
    std::vector<std::string> labels(static_cast<size_t>(n));
    // Kept apart from the labels because an empty label is a real request: it clears the old one,
    // while an unlabelled element keeps its own.
    std::vector<bool> labelled(static_cast<size_t>(n));
    // Each pass takes one run of neighbouring elements in the same equation. With equations x x y
    // and words A B C, the run x gets B and y gets C; with the word A alone, x gets A and y is
    // left as it was. Without an old stripe each element is a run of its own.
    for (int32_t first = 0; first < n;) {
        int32_t end = first + 1;
        while (end < n && old && ms_same_eq(old, first, end)) ++end;
        const std::string* word = nullptr;
        for (int32_t i = first; i < end && i < static_cast<int32_t>(words.size()); ++i)
            word = &words[static_cast<size_t>(i)];
        if (word)
            for (int32_t i = first; i < end; ++i) {
                // The word "_" removes the label.
                labels[static_cast<size_t>(i)] = *word == "_" ? "" : *word;
                labelled[static_cast<size_t>(i)] = true;
            }
        first = end;
    }
    // The same build-then-swap as in matrix_names: the old stripe is read to the end before it is
    // dropped.
    ms_stripe* fresh = ms_new(nullptr, kind, n);
    if (!fresh) return 950;
    auto spec = std::make_unique<ms_spec>();
    for (int32_t i = 0; i < n; ++i) {
        old_element(old, i, columns, spec.get());
        if (labelled[static_cast<size_t>(i)])
            str_lcopy(spec->label, labels[static_cast<size_t>(i)].c_str(), sizeof spec->label);
        if (int32_t rc = ms_append_spec(fresh, spec.get())) {
            ms_free(fresh);
            return rc;
        }
    }
    if (int32_t rc = ms_finish(fresh)) {
        ms_free(fresh);
        return rc;
    }
    ms_drop(name.c_str(), kind);
    return ms_rename(fresh, name.c_str());
}

// ---- drop, rename, dir -----------------------------------------------------------------

int32_t matrix_drop(tok_cursor* cur)
{
    const int32_t r = syn_parse_objnames(cur, OBJ_MATRIX, 0, 0, "matrix");
    if (r > 0) return r;
    // Here -1 stands for all matrices, so whole object types are freed instead of single names.
    if (r == -1) {
        for (int32_t k : {9, 10, 11, 50, 51}) obj_free_type(k);
        return 0;
    }
    // The names are still to be read from the cursor, and an empty token ends the list.
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return 0;
        mat_drop(t);
    }
}

// Takes no arguments. Break ends the listing early and its flag becomes the return code.
int32_t matrix_dir(tok_cursor* cur)
{
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_MATRIX, nullptr); p; p = obj_next(p, name, OBJ_MATRIX, nullptr)) {
        if (break_flag) break;
        // The evaluator's and the subcommands' scratch matrices are not the user's.
        if (name[0] == '<' || (name[0] >= '0' && name[0] <= '9')) continue;
        mat_handle h;
        mat_lookup(name, &h);
        out_textf("    %9s[%d,%d]\n", name, h.rows, h.cols);
    }
    return break_flag;
}

// old new [, replace]: the matrix and its stripes take the new name, in
// the new reference's family.
int32_t matrix_rename(tok_cursor* cur, syn_block* b)
{
    // A parsed reference holds a family character in front and the name from the second character
    // on, which is why the lookups and the reserved word check use + 1.
    char from[MAT_REF_SIZE], to[MAT_REF_SIZE];
    if (int32_t rc = mat_ref_parse(cur, from, 1)) return rc;
    if (int32_t rc = mat_ref_parse(cur, to, 2)) return rc;
    if (int32_t rc = syn_check_reserved(to + 1)) return rc;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) == 1;
    // Checked after replace has been read, since it refuses whatever options are still unclaimed.
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const int32_t from_kind = mat_kind_of(from[0]), to_kind = mat_kind_of(to[0]);
    const bool exists = obj_find_plain(from + 1, from_kind) != nullptr;
    mat_cur_kind = 9;
    // A missing source is reported before an occupied target, and both before anything is moved.
    if (!exists) return mat_ref_not_found(from);
    // Without replace an existing target in the new family gives error 3 and stays as it is.
    if (!replace && obj_find_plain(to + 1, to_kind)) {
        char text[MAT_REF_SIZE + 32];
        mat_ref_describe(text, "matrix", to);
        return err_name(3, text);
    }
    return mat_move(to, from, replace ? 1 : 0);
}

// ---- The dispatcher ----------------------------------------------------------------------

enum class sub {
    input, define, accum, cat, colprefix, coleq, colnames, dir, dispcns, dissimilarity, drop, eigenvalues, list,
    glsaccum, opaccum, makecns, mlout, post, rowprefix, roweq, rownames, score, substitute, svd, symeigen, vecaccum,
    repost, rename
};

struct sub_entry {
    const char* name;
    int min;  // 0: the exact word
    sub id;
};

// The number is the shortest abbreviation accepted: rown is rownames, but row is too short for all
// three row subcommands and falls through to the command file. The first matching entry wins.
constexpr sub_entry k_subs[] = {
    {"input", 2, sub::input},          {"define", 3, sub::define},
    {"accum", 2, sub::accum},          {"cat", 0, sub::cat},
    {"colprefix", 4, sub::colprefix},  {"coleq", 4, sub::coleq},
    {"colnames", 4, sub::colnames},    {"dir", 1, sub::dir},
    {"dispCns", 7, sub::dispcns},      {"dissimilarity", 3, sub::dissimilarity},
    {"drop", 4, sub::drop},            {"eigenvalues", 8, sub::eigenvalues},
    {"list", 1, sub::list},            {"glsaccum", 4, sub::glsaccum},
    {"opaccum", 7, sub::opaccum},      {"makeCns", 6, sub::makecns},
    {"mlout", 4, sub::mlout},          {"post", 4, sub::post},
    {"rowprefix", 4, sub::rowprefix},  {"roweq", 4, sub::roweq},
    {"rownames", 4, sub::rownames},    {"score", 3, sub::score},
    {"substitute", 3, sub::substitute}, {"svd", 3, sub::svd},
    {"symeigen", 4, sub::symeigen},    {"vecaccum", 4, sub::vecaccum},
    {"repost", 6, sub::repost},        {"rename", 3, sub::rename},
};

const sub_entry* find_sub(const char* word)
{
    for (const sub_entry& e : k_subs) {
        // From set_version 1100 on, list is passed over here, so cmd_matrix sends it to the
        // command file instead.
        if (e.id == sub::list && set_version >= 1100) continue;
        if (e.min == 0 ? std::strcmp(word, e.name) == 0 : tok_abbrev_match(word, e.name, e.min)) return &e;
    }
    return nullptr;
}

// matrix makeCns: the rest of the line, for the engine to read as
// constraints.
int32_t matrix_makecns(tok_cursor* cur)
{
    // Copied out before the cursor is moved to the end of the line.
    const std::string text = tok_rest(cur);
    cur->pos += std::strlen(cur->pos);
    return est_matrix_makecns(text);
}

// matrix dispCns [, r]: for a posted maximum-likelihood result (or one of
// type 10), its constraints listed, or with r left in r().
int32_t matrix_dispcns(tok_cursor* cur)
{
    const int32_t cls = est_last_class();
    // Constraints are shown only for estimation classes 6 and 7 or type code 10; other results, or
    // none, give 301.
    if (cls != 6 && cls != 7 && est_type_code() != 10) return err_rc(301);
    // Strips blanks at both ends; text of blanks alone becomes empty, which keeps the length
    // arithmetic from running on npos.
    auto trim = [](const std::string& t) {
        const size_t a = t.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
    };
    const std::string rest = trim(tok_rest(cur));
    cur->pos += std::strlen(cur->pos);
    bool to_r = false;
    if (!rest.empty()) {
        // Only an option part may follow. A comma with nothing after it is accepted and means the
        // plain listing.
        if (rest[0] != ',') return err_rc(198);
        const std::string opt = trim(rest.substr(1));
        if (opt == "r") {
            to_r = true;
        } else if (!opt.empty()) {
            out_set_level(OUT_ERROR);
            out_textf("option %s not allowed\n", opt.c_str());
            return 198;
        }
    }
    return est_cns_display(est_type_code(), to_r);
}

// matrix mlout: its options read here, the table drawn by the engine.
int32_t matrix_mlout(tok_cursor* cur, syn_block* b)
{
    if (int32_t rc = syn_parse_as(cur, b, SYN_OPTIONS_ONLY)) return rc;
    est_mlout_opts o;
    syn_opt_string(b, "eform", 2, o.eform, 12);
    o.first = syn_opt_onoff(b, "first", 1, 0) == 1;
    o.plus = syn_opt_onoff(b, "plus", 2, 0) == 1;
    // The default of -1 tells the engine that neq() was not given.
    o.neq = syn_opt_int(b, "neq", 3, -1);
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return est_mlout(o);
}

// Expects the cursor just after the subcommand word. Handlers that parse options also need the
// syntax block; var_mark is passed by pointer to score and by value to post and repost.
int32_t run_sub(const sub_entry& e, tok_cursor* cur, syn_block* syn, int32_t* var_mark, bool eclass)
{
    switch (e.id) {
    case sub::input: return mat_input(cur);
    case sub::define:
    case sub::substitute: {
        // Copied because matrix_define reads further tokens while it still uses the name.
        const std::string name = tok_next(cur, tok_delims_std);
        return matrix_define(cur, name.c_str());
    }
    case sub::colprefix: return matrix_prefix(cur, true);
    case sub::rowprefix: return matrix_prefix(cur, false);
    case sub::coleq: return matrix_names(cur, true, true);
    case sub::roweq: return matrix_names(cur, false, true);
    case sub::colnames: return matrix_names(cur, true, false);
    case sub::rownames: return matrix_names(cur, false, false);
    case sub::dir: return matrix_dir(cur);
    case sub::drop: return matrix_drop(cur);
    case sub::list: return mat_list(cur, syn);
    case sub::rename: return matrix_rename(cur, syn);
    case sub::eigenvalues: return matrix_eigenvalues(cur);
    case sub::symeigen: return matrix_symeigen(cur);
    case sub::svd: return matrix_svd(cur);
    case sub::accum: return matrix_accum(cur, syn);
    case sub::vecaccum: return matrix_vecaccum(cur, syn);
    case sub::opaccum: return matrix_opaccum(cur, syn);
    case sub::glsaccum: return matrix_glsaccum(cur, syn);
    case sub::score: return matrix_score(cur, syn, var_mark);
    case sub::cat: return mat_cat(cur);
    case sub::mlout: return matrix_mlout(cur, syn);
    case sub::post: return est_post_line(cur, syn, *var_mark);
    case sub::repost: return est_repost_line(cur, syn, *var_mark, eclass);
    case sub::makecns: return matrix_makecns(cur);
    case sub::dispcns: return matrix_dispcns(cur);
    case sub::dissimilarity: return matrix_dissimilarity(cur, syn);
    default: return not_available(e.name);
    }
}

}  // namespace

int32_t cmd_mat_put_rr(cmd_ctx& ctx)
{
    const std::string name = tok_next(&ctx.cur, tok_delims_std);
    // Exactly one word is accepted: no name, or anything after it, is 198.
    if (name.empty() || *tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    return est_cns_install(name.c_str(), "Rr");
}

int32_t cmd_matrix(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    mat_cur_kind = 9;
    tok_state at_start;
    // The decision needs two tokens, so the start is saved to allow going back.
    tok_state_save(&cur, &at_start);
    const std::string word = tok_next(&cur, tok_delims_std);
    const std::string next = tok_next(&cur, tok_delims_std);
    int32_t rc;
    // This test comes before the table, so a matrix may share a subcommand's name: matrix list = B
    // assigns to a matrix called list.
    if (next == "=" || next == "[") {
        tok_state_restore(&cur, &at_start);
        // Takes the name again, leaving the cursor at the "=" or "[" that matrix_define reads
        // first.
        tok_next(&cur, tok_delims_std);
        rc = matrix_define(&cur, word.c_str());
    } else {
        // Gives the second token back, as it belongs to the handler or to the forwarded line.
        tok_unget(&cur);
        if (const sub_entry* e = find_sub(word.c_str())) {
            rc = run_sub(*e, &cur, &ctx.syn, &ctx.var_mark, ctx.run_class == 3);
        } else {
            // The rest of the line is copied into the new command before the cursor is moved past
            // it.
            std::string line = "_matrix_cmds " + word + " " + tok_rest(&cur);
            cur.pos += std::strlen(cur.pos);
            // The command file runs under an older version; what the names
            // typed mean is decided by the version they were typed under.
            const int16_t saved = mat_list_request_version;
            // Set only while the command file runs; the saved value is put back whatever the
            // result, so nested calls do not disturb each other.
            mat_list_request_version = set_version;
            rc = exec_text(line.c_str());
            mat_list_request_version = saved;
        }
    }
    mat_cur_kind = 9;
    // One place to clean up for handlers that stop halfway, for instance matrix_svd after a failed
    // decomposition.
    if (rc)
        for (const char* t : k_temps) mat_drop(t);
    return rc;
}
