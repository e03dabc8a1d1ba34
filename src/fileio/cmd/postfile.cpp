// postfile, post, postclose and postutil: their lines parsed once, the
// postings kept by fileio/postfile.
#include "fileio/cmd/postfile.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The posting name that begins every line: a valid name (198 after the
// name check's message).
int32_t read_posting_name(tok_cursor* cur, std::string* name)
{
    *name = tok_next(cur, tok_delims_std);
    return syn_check_name(name->c_str(), 1);
}

// The open posting named at the start of a post or postclose line; neither
// runs under by.
int32_t find_posting(cmd_ctx& ctx, post_rec** p)
{
    if (ctx.by.mode) return err_rc(190);
    std::string name;
    if (int32_t rc = read_posting_name(&ctx.cur, &name)) return rc;
    *p = post_find(name.c_str());
    // A return of 0 means *p points to an open posting, which is why the callers use it without a
    // null test. When no posting has that name, post_not_found supplies the code.
    return *p ? 0 : post_not_found(name.c_str());
}

int32_t refuse_strl()
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    // The text is sent one source line at a time with a newline after each; the paragraph
    // directives around the second sentence are lines of their own.
    for (const char* line : {"{bf:strL} variables not allowed", "{p 4 4 2}", "You may include {bf:str}{it:#} variables in",
                             "datasets created by {bf:postfile}, but you may", "not include {bf:strL} variables.",
                             "{p_end}"}) {
        out_ovtx(line);
        out_ovtx("\n");
    }
    return 109;
}

// One name of the newvarlist, of type (0: untyped).
int32_t add_var(const char* name, uint16_t type, std::vector<post_var>* vars)
{
    // Tested ahead of the general name check so that _all gets its own message and code.
    if (strcmp(name, "_all") == 0) return err_not_allowed(name);
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    post_var v{};
    str_lcopy(v.name, name, sizeof v.name);
    v.type = type;
    vars->push_back(v);
    return 0;
}

// A parsed observation's expression program, kept for the whole run: post
// runs once per observation of a simulation, and the program is large.
expr_prog& post_prog()
{
    // Built on the first call and then shared by every expression of every post line, so whoever
    // compiles into it must clear it before the next use.
    static const std::unique_ptr<expr_prog> prog = std::make_unique<expr_prog>();
    return *prog;
}

// Clears the shared program on every way out of post_one, a failed compile or evaluation included.
struct prog_release {
    expr_prog* p;
    ~prog_release() { expr_prog_clear(p); }
};

// Closes the posting after a faulty post line (writing what was posted
// before it) and returns rc.
int32_t close_with(post_rec* p, int32_t rc)
{
    // The result of closing is dropped, so the caller reports the fault in the line and not
    // whatever closing returned.
    post_close(p);
    return rc;
}

// The second number follows how: with three variables, "more than" gives "3 expressions expected
// and more than 3 found", and "only" with two read gives "and only 2 found".
int32_t count_message(const char* how, int32_t n, int32_t found)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("post:  %d %s expected and %s %d found\n", n, n == 1 ? "expression" : "expressions", how, found);
    return 198;
}

// Evaluates expression i (from 0) at the cursor into the posting's slot
// for variable i.
int32_t post_one(tok_cursor* cur, post_rec* p, int32_t i)
{
    const uint16_t t = post_var_type(p, i);
    // The type declared for the variable, not the look of the expression, decides between string
    // and numeric compilation and evaluation.
    const bool text = ds_is_str(t);
    expr_prog* prog = &post_prog();
    prog_release release{prog};
    if (int32_t rc = expr_compile(cur, prog, text ? 1 : 0, 0, 0, nullptr, 0)) {
        out_level_scope lv(OUT_ERROR);
        // Printed after the compiler's own message to say which expression it meant; i counts from
        // 0, the message from 1.
        out_textf("post:  above message corresponds to expression %d, variable %s\n", i + 1, post_var_name(p, i));
        return rc;
    }
    // Variables stand for their values in the first observation.
    if (text) {
        strl_gso* v = nullptr;
        if (int32_t rc = expr_eval_strobj(nullptr, prog, 1, &v)) {
            strl_gso_release(v);
            return err_dsa_rc(rc);
        }
        int64_t n = 0;
        const char* bytes = strl_gso_text(v, &n);
        // A string value is posted only up to its first zero byte: five bytes "ab", zero, "cd" are
        // posted as "ab" with n = 2. An empty value skips the search.
        const void* nul = n > 0 ? memchr(bytes, 0, static_cast<size_t>(n)) : nullptr;
        if (nul) n = static_cast<const char*>(nul) - bytes;
        // The bytes were obtained from v, so they are handed over before v is released.
        post_put_str(p, i, bytes, n);
        strl_gso_release(v);
        return 0;
    }
    double x = 0;
    if (int32_t rc = expr_eval_num_rc(nullptr, prog, 1, &x)) return err_rc(rc);
    post_put_num(p, i, x);
    return 0;
}

}  // namespace

// Reads names up to the first keyword. A storage type covers the one name after it or a
// parenthesised group, and nothing beyond: "a double b float (x y) c" gives a and c type 0, b
// double, x and y float. After a failure vars may hold the names read so far.
int32_t post_parse_vars(tok_cursor* cur, std::vector<post_var>* vars)
{
    vars->clear();
    for (;;) {
        tok_state before;
        tok_state_save(cur, &before);
        const std::string word = tok_next(cur, tok_delims_std);
        if (syn_is_keyword(word.c_str())) {
            // The keyword is put back so that the syntax parser, which runs next on the same
            // cursor, still sees it.
            tok_state_restore(cur, &before);
            return 0;
        }
        const uint16_t type = syn_storage_type(word.c_str());
        // Refused as soon as the type is read, whether one name or a group would follow.
        if (type == ST_STRL) return refuse_strl();
        if (!type) {
            if (int32_t rc = add_var(word.c_str(), 0, vars)) return rc;
            continue;
        }
        const std::string next = tok_next(cur, tok_delims_std);
        if (next != "(") {
            // A type needs a name, so "double using" is an error, not the end of the list.
            if (syn_is_keyword(next.c_str())) return err_rc(198);
            if (int32_t rc = add_var(next.c_str(), type, vars)) return rc;
            continue;
        }
        int32_t in_group = 0;
        for (;;) {
            const std::string name = tok_next(cur, tok_delims_std);
            if (name == ")") break;
            // An empty token here means the line ended before the closing parenthesis.
            if (name.empty()) return err_rc(198);
            if (int32_t rc = add_var(name.c_str(), type, vars)) return rc;
            ++in_group;
        }
        // Empty parentheses after a type declare nothing and are refused.
        if (in_group == 0) return err_rc(198);
    }
}

int32_t cmd_postfile(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    std::string name;
    if (int32_t rc = read_posting_name(cur, &name)) return rc;

    std::vector<post_var> vars;
    if (int32_t rc = post_parse_vars(cur, &vars)) return rc;
    if (vars.empty()) return err_rc(198);
    // A count equal to ds_maxvar is already too many.
    if (vars.size() >= ds_maxvar) {
        err_rc(103);
        err_more_vars(ds_maxvar);
        return 103;
    }
    // The comparison is exact, so x and X are two variables; the first repeated name is the one
    // reported.
    std::unordered_set<std::string> seen;
    for (const post_var& v : vars) {
        if (seen.insert(v.name).second) continue;
        out_level_scope lv(OUT_ERROR);
        out_textf("postfile: variable %s already exists\n", v.name);
        return 110;
    }

    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    // Stands for an absent every(), so that a typed every(0) can be told apart and refused;
    // post_open receives 0 when the option was absent.
    constexpr int32_t NOT_GIVEN = INT32_MIN;
    const int32_t every = syn_opt_int(b, "every", 1, NOT_GIVEN);
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    const bool dbl = syn_opt_onoff(b, "double", 1, 0) != 0;
    // Has to come after all the options above have been looked up, since it reports what remains.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (every == 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("every(0) invalid; must be greater than 0\n");
        return 198;
    }
    // Untyped variables wait until here because the double option comes after the list; explicit
    // types are left alone.
    for (post_var& v : vars)
        if (!v.type) v.type = dbl ? ST_DOUBLE : ST_FLOAT;

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "dta", 0, path);
    return post_open(name.c_str(), vars.data(), static_cast<int32_t>(vars.size()), every == NOT_GIVEN ? 0 : every,
                     path, replace);
}

int32_t cmd_post(cmd_ctx& ctx)
{
    post_rec* p = nullptr;
    if (int32_t rc = find_posting(ctx, &p)) return rc;
    tok_cursor* cur = &ctx.cur;

    const int32_t n = p->nvars;
    int32_t found = 0;
    for (;;) {
        const char* at = tok_skip_blanks(cur);
        if (!*at) break;
        // Checked before evaluating, so post_one never gets an index past the last variable. The
        // message is printed before the posting is closed.
        if (found == n) return close_with(p, count_message("more than", n, n));
        if (*at != '(') {
            if (set_version >= 700) {
                out_level_scope lv(OUT_ERROR);
                out_text("post command requires expressions be bound in parenthesis\n");
                return close_with(p, 198);
            }
            // Below version 700 an expression may stand bare, and one "=" in front of it is
            // skipped.
            if (*at == '=') cur->pos = at + 1;
        }
        if (int32_t rc = post_one(cur, p, found)) return close_with(p, rc);
        ++found;
    }
    if (found < n) return close_with(p, count_message("only", n, found));
    if (int32_t rc = post_commit(p)) return rc;
    // Break is looked at only after the commit, so the observation just evaluated is not dropped.
    return break_flag ? 1 : 0;
}

int32_t cmd_postclose(cmd_ctx& ctx)
{
    post_rec* p = nullptr;
    if (int32_t rc = find_posting(ctx, &p)) return rc;
    // Extra text is refused before closing, which leaves the posting open.
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    return post_close(p);
}

int32_t cmd_postutil(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    const std::string word = tok_next(cur, tok_delims_std);
    // Consumes a token, so each branch calls it once, and before acting: "clear" with anything
    // after it closes nothing.
    auto nothing_follows = [cur] { return !*tok_next(cur, tok_delims_std); };
    if (word == "clear") {
        if (!nothing_follows()) return err_rc(198);
        post_close_all();
        return 0;
    }
    if (word == "dir") {
        if (!nothing_follows()) return err_rc(198);
        return post_list();
    }
    if (!word.empty() && tok_abbrev_match(word.c_str(), "describe", 1)) {
        std::string name;
        if (int32_t rc = read_posting_name(cur, &name)) return rc;
        if (!nothing_follows()) return err_rc(198);
        return post_describe(name.c_str());
    }
    return err_rc(198);
}
