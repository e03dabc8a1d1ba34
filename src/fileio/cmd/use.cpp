// The use command: reads its line once and answers the loader's questions
// (which variables, which observations) from what it read.
#include "fileio/cmd/use.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/strutil.h"
#include "core/window_title.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/varnames.h"
#include "fileio/cmd/file_varlist.h"
#include "fileio/dta/dta_load.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

bool is(const char* a, const char* b) { return strcmp(a, b) == 0; }

bool is_qualifier(const char* token) { return is(token, "using") || is(token, "if") || is(token, "in"); }

// What the parse of a use line takes: a using file and options always; a
// range that may pass any N (the file's is not known yet) and an
// if-condition located but not compiled (its variables do not exist yet).
void use_spec(syn_block* b)
{
    static constexpr syn_cmd_spec line_spec{
        .range = 2,
        .cond = 4,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    syn_cmd_spec_apply(b, line_spec);
}

// The line as the one parse read it. The qualifiers, the file name and the
// options are in the context's syntax block; what needs the file waits here.
struct use_line {
    cmd_ctx* ctx = nullptr;
    bool subset = false;      // a variable list before "using"
    tok_cursor varlist;       // at the variable list (subset form)
    const char* qualifiers = nullptr;  // where the first parse began after the list
    std::string if_text;      // from the if-condition to the end of the line
    bool in_before_if = false;
};

// Whether "in" comes after the if-condition that ends at text_end: the
// range and the condition are then checked in that order, as the line
// reads.
bool range_follows(const char* text_end)
{
    tok_cursor c;
    tok_init(&c, text_end);
    std::string file(PATH_MAX_ORVEL, '\0');
    for (;;) {
        const char* t = tok_next(&c, tok_delims_std);
        if (!*t || is(t, ",")) return false;
        if (is(t, "in")) return true;
        if (is(t, "using")) tok_get_word(&c, file.data());
    }
}

// The one parse: which form the line has, then its qualifiers and options.
int32_t parse_line(cmd_ctx& ctx, use_line* u, int* clear, int* label)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    tok_state start;
    tok_state_save(cur, &start);

    // Which form: a qualifier first (use [if] [in] using file), a "using"
    // later (use varlist ... using file), or a file name (use file ..., read
    // as the second form with "using" put in front).
    bool insert = false;
    const std::string first = tok_next(cur, tok_delims_std);
    if (first.empty()) {
        insert = true;
    } else if (!is_qualifier(first.c_str())) {
        for (;;) {
            const std::string t = tok_next(cur, tok_delims_std);
            if (t.empty()) break;
            if (t == "using") {
                u->subset = true;
                break;
            }
        }
        insert = !u->subset;
    }
    tok_state_restore(cur, &start);

    if (u->subset) {
        // The variable list names the file's variables: it is read once the
        // file's names are known. The qualifiers follow it.
        tok_save_full(cur, &u->varlist);
        for (;;) {
            const std::string t = tok_next(cur, tok_delims_std);
            if (t.empty() || t == "," || is_qualifier(t.c_str())) {
                tok_unget(cur);
                break;
            }
        }
        u->qualifiers = tok_skip_blanks(cur);
    }
    if (insert) tok_push_text(cur, "using");
    use_spec(b);
    if (int32_t rc = syn_parse(cur, b)) return rc;
    *clear = syn_opt_onoff(b, "clear", 5, 0);
    if (!*clear) *clear = syn_opt_onoff(b, "replace", 7, 0);
    *label = syn_opt_onoff(b, "label", 1, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (b->has_if) {
        u->if_text = b->ifpgm->text_begin;
        u->in_before_if = b->has_in && !range_follows(b->ifpgm->text_end);
    }
    return 0;
}

// ---- The variables of the subset form ------------------------------------------------------

// The standard parse from where the variable list ended, for its errors
// only: a line with weights, an =exp or a stray word between the list and
// the qualifiers fails as the parse of the whole line fails.
int32_t check_after_list(tok_cursor* cur)
{
    syn_local_block rest;
    if (rest.init_rc()) return rest.init_rc();
    use_spec(rest.get());
    return syn_parse(cur, rest.get());
}

int32_t choose_vars(void* arg, const char* names, const uint16_t* types, int32_t K, std::vector<int32_t>* vars)
{
    const use_line* u = static_cast<const use_line*>(arg);
    tok_cursor cur;
    tok_save_full(&u->varlist, &cur);
    bool named = false;
    if (int32_t rc = file_varlist_parse(&cur, names, types, K, vars, &named)) return rc;
    if (tok_skip_blanks(&cur) != u->qualifiers)
        if (int32_t rc = check_after_list(&cur)) return rc;
    if (!named)
        for (int32_t v = 1; v <= K; ++v) vars->push_back(v);
    return 0;
}

// ---- The observations ------------------------------------------------------------------

// One end of the range against the file's N: "l" is N (an empty file has
// no last observation); a number or "f" was read by the parse.
int32_t range_end(const std::string& typed, int32_t value, int32_t N, int32_t* out)
{
    if (typed != "l" && typed != "L") {
        *out = value;
        return 0;
    }
    if (N < 1) {
        out_set_level(OUT_ERROR);
        out_textf("'%s' ", typed.c_str());
        out_text("invalid observation number\n");
        return 198;
    }
    *out = N;
    return 0;
}

int32_t resolve_range(const syn_block* b, int32_t N, int32_t* lo, int32_t* hi)
{
    const char* slash = strchr(b->in_text, '/');
    const std::string first = slash ? std::string(b->in_text, slash) : std::string(b->in_text);
    if (int32_t rc = range_end(first, b->in_first, N, lo)) return rc;
    *hi = *lo;
    if (slash)
        if (int32_t rc = range_end(slash + 1, b->in_last, N, hi)) return rc;
    if (*hi < *lo || *lo < 1 || *hi > N) {
        out_error("observation numbers out of range\n");
        return 198;
    }
    return 0;
}

int32_t compile_if(const use_line* u)
{
    syn_block* b = &u->ctx->syn;
    tok_cursor cur;
    tok_init(&cur, u->if_text.c_str());
    const int32_t rc = expr_compile(&cur, b->ifpgm, EXPR_NUMERIC, 0, 0, ds_nam, static_cast<int32_t>(ds_K));
    b->ifpgm->zero_on_error = 1;
    return rc;
}

// The range against the file's N and the if-condition compiled against the
// variables just loaded, in the order the line gives them. While the
// observations are tested, the condition sees the file's N as _N and the
// range as its bounds.
int32_t prepare_obs(void* arg, int32_t N, int32_t* first, int32_t* last, bool* test)
{
    const use_line* u = static_cast<const use_line*>(arg);
    syn_block* b = &u->ctx->syn;
    int32_t lo = 1, hi = N;
    const auto range = [&] { return b->has_in ? resolve_range(b, N, &lo, &hi) : 0; };
    const auto condition = [&] { return b->has_if ? compile_if(u) : 0; };
    const uint8_t level = out_set_level(OUT_ERROR);
    if (int32_t rc = u->in_before_if ? range() : condition()) return rc;
    if (int32_t rc = u->in_before_if ? condition() : range()) return rc;
    out_set_level(level);
    b->in_first = lo;
    b->in_last = hi;
    expr_group_set(1, N);
    *first = lo;
    *last = hi;
    *test = b->has_if != 0;
    return 0;
}

bool keep_obs(void* arg, uint32_t o) { return util_if_true_in(&static_cast<const use_line*>(arg)->ctx->syn, o) != 0; }

int32_t use(cmd_ctx& ctx)
{
    use_line u;
    u.ctx = &ctx;
    int clear = 0, label = 1;
    if (int32_t rc = parse_line(ctx, &u, &clear, &label)) return rc;
    if (!clear && ds_change_count != 0) return err_rc(4);

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(ctx.syn.using_fn, "dta", 0, path);
    const dta_var_choice vars{choose_vars, &u};
    const dta_obs_filter obs{prepare_obs, keep_obs, &u};
    dta_load_opts opts;
    opts.value_labels = label != 0;
    opts.vars = u.subset ? &vars : nullptr;
    opts.obs = ctx.syn.has_if || ctx.syn.has_in ? &obs : nullptr;
    dta_load_result loaded;
    const int32_t rc = dta_load(path, opts, &loaded);
    if (loaded.loaded) {
        mac_set("S_FN", path);
        gui_set_dataset_name(path);
        gui_refresh_title(0);
        gui_recent_files_add(path, 0);
        if (loaded.timestamp[0]) mac_set("S_FNDATE", loaded.timestamp);
    }
    return rc;
}

}  // namespace

int32_t cmd_use(cmd_ctx& ctx)
{
    const int32_t rc = use(ctx);
    // The loaded variables stay.
    ctx.var_mark = static_cast<int32_t>(ds_K);
    // The parse let the range run past any N and the test of the
    // observations ran under the file's N: no group is running now.
    expr_group_set(0, 0);
    return rc;
}
