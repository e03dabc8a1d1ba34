// The model line of the analysis of variance: the dependent variable, the
// terms with their interaction and nesting operators, the error terms
// marked by "/", the classification of the variables and the
// repeated-measures options.
#include "stats/cmd/anova_line_cmd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova10.h"

namespace {


// Returns 198 directly instead of through err_rc, so the text given is the message for the error.
int32_t ap_msg198(const char* text)
{
    out_error(text);
    return 198;
}

// anova_skip_to_qualifiers has no other exit from its loop, so it relies on this being true at the
// end of the text as well as at a keyword or bracket.
bool ap_ends_list(const char* tok) { return syn_is_keyword_or_bracket(tok); }

// The variable of a word: its number, or minus the lookup's code.
int32_t ap_lookup(const char* word) { return syn_var_lookup(word); }

// Appends a variable to the model's list (class undecided); its position,
// or -1 when the list is full.
int32_t ap_add_var(anova_model* m, int32_t var)
{
    // A variable used in several terms keeps its first position, so terms can refer to it by
    // position and its class is held once.
    const int32_t p = anova_var_position(m, var);
    if (p >= 0) return p;
    if (m->nvars >= m->varcap) return -1;
    m->vars[m->nvars] = static_cast<int16_t>(var);
    m->varclass[m->nvars] = 2;
    return m->nvars++;
}

// Sets the class of the listed variables: 0, or the code (142 not in the
// model, 144 classified the other way, a lookup's code).
int32_t ap_classify(anova_model* m, const char* text, uint8_t cls)
{
    // The list is a variable list: abbreviations, ranges and patterns name
    // the variables they stand for.
    tok_cursor c;
    // The first pass only counts words to size the buffer, and the cursor is then set up again
    // because counting used it up. With 10 variables in the data and 3 words there are 14 slots.
    tok_init(&c, text);
    int32_t words = 0;
    for (const char* w = tok_next(&c, tok_delims_word); *w; w = tok_next(&c, tok_delims_word)) ++words;
    std::vector<int32_t> vars(static_cast<size_t>(ds_K) + static_cast<size_t>(words) + 1);
    int32_t n = 0;
    tok_init(&c, text);
    if (int32_t rc = syn_varlist_into(&c, vars.data(), &n, static_cast<int32_t>(vars.size()), 0)) return rc;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = vars[static_cast<size_t>(i)];
        const int32_t p = anova_var_position(m, v);
        if (p < 0) return err_rc(142);
        // Naming a variable twice for the same class is harmless. One already set to 0 by category
        // and now listed as continuous, class 1, gives 144.
        if (m->varclass[p] != 2 && m->varclass[p] != cls) return err_rc(144);
        m->varclass[p] = cls;
    }
    return 0;
}

// Appends one term (k variables at model positions pos, operators ops).
int32_t ap_append_term(anova_model* m, const int32_t* pos, const uint8_t* ops, int32_t k, bool error_term)
{
    // The list ends in a four-byte zero, which the size includes, so off is the place of that zero
    // and the new record starts over it. A record is 14 fixed bytes, two per position and one per
    // operator: for k = 2 it is 20 bytes long, with positions at 14 and 16, operators at 18 and
    // 19, and the new zero at 20.
    const int32_t off = anova_terms_size(m) - 4;
    // Asks for more than the record and its end mark need: 34 bytes for k = 2, where 24 are
    // written.
    if (m->termcap - 1 < off + 9 * k + 16) return err_rc(146);
    uint8_t* t = m->terms + off;
    anova_st<int32_t>(t, 14 + 3 * k);
    anova_st<int32_t>(t + 4, -1);
    anova_st<int16_t>(t + 8, m->nterms);
    t[10] = static_cast<uint8_t>(k);
    anova_st<int16_t>(t + 11, 0);
    t[13] = 0;
    for (int32_t j = 0; j < k; ++j) {
        anova_st<int16_t>(t + 14 + 2 * j, static_cast<int16_t>(pos[j]));
        t[14 + 2 * k + j] = ops[j];
    }
    anova_st<int32_t>(t + 14 + 3 * k, 0);
    const int32_t e = m->nterms;
    ++m->nterms;
    // A link is the index of the error term, -1 for the residual, or -2 for an error term with
    // none of its own yet. For "a / b / c", with indexes from 0, adding b sets a to 1 and b to -2;
    // adding c leaves a alone, sets b to 2 and c to -2. The end mark must already be written,
    // since the walk depends on it.
    if (error_term) {
        // The new error term serves every earlier term still tested against
        // the residual, and the error term just before it.
        int32_t prev = -1;
        for (int32_t u = anova_term_next(m, -1); u >= 0 && u != off; u = anova_term_next(m, u)) {
            if (anova_term_link(m, u) == -1) anova_set_link(m, u, e);
            prev = u;
        }
        if (prev >= 0 && anova_term_link(m, prev) == -2) anova_set_link(m, prev, e);
        anova_set_link(m, off, -2);
    }
    return 0;
}

// The variables of a "bse" term: 0 with their numbers, 198 or 147.
int32_t ap_bse_vars(const anova_model* m, const char* text, std::vector<int32_t>* vars)
{
    // Variables and operators must alternate, beginning and ending with a variable, so "a*" fails
    // when the word after the operator is empty. Operators are checked but not returned. The
    // numbers are dataset numbers, not model positions, as anova_term_same_vars is given them
    // elsewhere.
    tok_cursor c;
    tok_init(&c, text);
    const char* w = tok_next(&c, tok_delims_std);
    for (;;) {
        if (!*w || std::strcmp(w, "*") == 0 || std::strcmp(w, "|") == 0) return ap_msg198("bse option invalid\n");
        const int32_t v = ap_lookup(w);
        if (v < 0) return -v;
        if (anova_var_position(m, v) < 0) return err_rc(147);
        vars->push_back(v);
        const char* op = tok_next(&c, tok_delims_std);
        if (!*op) return 0;
        if (std::strcmp(op, "*") != 0 && std::strcmp(op, "|") != 0) return ap_msg198("bse option invalid\n");
        w = tok_next(&c, tok_delims_std);
    }
}

// One variable named by an option: its number, 0 when absent, or minus a code.
int32_t ap_one_var(syn_block* b, const char* name, int min)
{
    int32_t v[2] = {0, 0};
    const int n = syn_opt_varlist(b, name, min, v, 1);
    return n == 1 ? v[0] : 0;
}

// The display options, read for new models and replays alike.
int32_t ap_display_opts(syn_block* b, anova_model* m, anova_parse_opts* o)
{
    // Shared by both paths of anova_parse_model and called last there, because it ends by judging
    // the leftover options: an option read after it would already have been refused.
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    if (syn_opt_onoff(b, "partial", 1, 0) == 1) m->sstype = 1;
    else m->sstype = syn_opt_onoff(b, "sequential", 2, 0) == 1 ? 2 : 1;
    m->dev = static_cast<uint8_t>(syn_opt_onoff(b, "dev", 3, 1) == 1);
    o->show_output = static_cast<uint8_t>(syn_opt_onoff(b, "output", 1, 1) == 1);
    o->show_regress = static_cast<uint8_t>(syn_opt_onoff(b, "regress", 1, 0) == 1);
    // Asking for regress turns the default of the anova table off, so regress alone shows one
    // table and regress with anova shows both.
    o->show_anova = static_cast<uint8_t>(syn_opt_onoff(b, "anova", 2, o->show_regress ? 0 : 1) == 1);
    o->show_detail = static_cast<uint8_t>(syn_opt_onoff(b, "detail", 1, 0) == 1);
    if (!o->show_output) o->show_anova = o->show_regress = o->show_detail = 0;
    m->mean = 0;
    return syn_opts_leftover(b);
}

}  // namespace

// The variable list is refused because the terms, with their operators, are read by
// anova_read_terms and not by the general syntax parser.
const syn_cmd_spec anova_line_spec{
    .varlist = SYN_REFUSED,
    .weights = SYN_OPTIONAL,
    .using_file = SYN_REFUSED,
    .exp = SYN_REFUSED,
    .options = SYN_OPTIONAL,
    .weight_kinds = SYN_WT_A | SYN_WT_F,
};

void anova_skip_to_qualifiers(tok_cursor* cur)
{
    for (;;) {
        // The state is saved before each word so that the one ending the list is still unread for
        // syn_parse_as.
        tok_state before;
        tok_state_save(cur, &before);
        const char* t = tok_next(cur, tok_delims_std);
        if (ap_ends_list(t)) {
            tok_state_restore(cur, &before);
            return;
        }
    }
}

// Reads the terms from the cursor after the dependent variable.
int32_t anova_read_terms(tok_cursor* cur, anova_model* m)
{
    int32_t last = -1;  // offset of the last term
    for (;;) {
        const char* tok = tok_next(cur, tok_delims_std);
        if (ap_ends_list(tok)) {
            tok_unget(cur);
            return 0;
        }
        bool error_term = false;
        std::string first;
        if (std::strcmp(tok, "/") == 0) {
            const char* nx = tok_next(cur, tok_delims_std);
            if (ap_ends_list(nx)) {
                // A "/" with no term after it sends the last term back to the residual: in "a / b
                // /" b goes from -2 to -1, while a is still tested against b. With no term read
                // yet it does nothing.
                if (last >= 0) anova_set_link(m, last, -1);
                tok_unget(cur);
                continue;
            }
            error_term = true;
            first = nx;
        } else {
            first = tok;
        }
        int32_t vars[9], pos[9];
        uint8_t ops[9] = {};
        int32_t k = 0;
        std::string word = first;
        for (;;) {
            // A term holds at most eight variables; this stops a ninth before it is looked up.
            if (k == 8) return err_rc(145);
            const int32_t v = ap_lookup(word.c_str());
            if (v < 0) return -v;
            // Variable numbers count from 1, the type array from 0.
            if (ds_is_string(ds_typ[v - 1])) return err_rc(109);
            vars[k++] = v;
            const char* op = tok_next(cur, tok_delims_std);
            if (std::strcmp(op, "*") == 0 || std::strcmp(op, "|") == 0) {
                // The operator is kept with the variable on its left, 1 for "*" and 2 for "|", and
                // the last variable keeps 0. So "b|a" gives 2, 0.
                ops[k - 1] = op[0] == '*' ? 1 : 2;
                const char* nx = tok_next(cur, tok_delims_std);
                if (ap_ends_list(nx) || std::strcmp(nx, "/") == 0 || std::strcmp(nx, "*") == 0 || std::strcmp(nx, "|") == 0)
                    return err_rc(198);
                word = nx;
                continue;
            }
            tok_unget(cur);
            break;
        }
        for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t))
            if (anova_term_same_vars(m, t, vars, k)) return err_rc(141);
        // Variables join the model only after the term has passed the duplicate check. One
        // repeated inside a term, as in x*x, gets the same position twice.
        for (int32_t j = 0; j < k; ++j) {
            pos[j] = ap_add_var(m, vars[j]);
            // More distinct variables than the model's list holds.
            if (pos[j] < 0) return err_rc(146);
        }
        last = anova_terms_size(m) - 4;
        if (int32_t rc = ap_append_term(m, pos, ops, k, error_term)) return rc;
    }
}

int32_t anova_classify_vars(syn_block* b, anova_model* m)
{
    // Any number of names may be listed (a repeated or extraneous one is
    // judged by name); the buffer bounds the words.
    std::vector<char> buf(static_cast<size_t>(macrolen > 0 ? macrolen : 4096) + 1, 0);
    const int bsz = static_cast<int>(buf.size());
    const int nv = bsz;
    bool cat = false, cont = false;
    // class is read only when category gives nothing. The first byte is cleared between attempts
    // so that text from an earlier option cannot pass for the next one's.
    if (syn_opt_words(b, "category", 2, buf.data(), bsz, nv) && buf[0]) {
        cat = true;
        if (int32_t rc = ap_classify(m, buf.data(), 0)) return rc;
    } else if (buf[0] = 0, syn_opt_words(b, "class", 2, buf.data(), bsz, nv) && buf[0]) {
        cat = true;
        if (int32_t rc = ap_classify(m, buf.data(), 0)) return rc;
    }
    buf[0] = 0;
    if (syn_opt_words(b, "continuous", 4, buf.data(), bsz, nv) && buf[0]) {
        cont = true;
        if (int32_t rc = ap_classify(m, buf.data(), 1)) return rc;
    }
    // Unlisted variables take the class opposite to the one list given, or category when there is
    // none. For a, b and x, continuous(x) makes a and b category. With both lists given, an
    // unlisted variable is an error, 143.
    for (int32_t i = 0; i < m->nvars; ++i) {
        if (m->varclass[i] != 2) continue;
        if (cat && cont) return err_rc(143);
        m->varclass[i] = cat ? 1 : 0;
    }
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        const int32_t k = anova_term_nvars(m, t);
        bool any = false;
        // A continuous variable may repeat, so x*x can stand for a square, but a category variable
        // appearing twice gives 140. Byte 13 of the record notes whether the term has a continuous
        // variable.
        for (int32_t j = 0; j < k; ++j) {
            const int32_t p = anova_term_var(m, t, j);
            if (m->varclass[p] == 1) {
                any = true;
                continue;
            }
            for (int32_t i = j + 1; i < k; ++i)
                if (anova_term_var(m, t, i) == p) return err_rc(140);
        }
        m->terms[t + 13] = any ? 1 : 0;
    }
    return 0;
}

// Reads the line in two passes: it skips ahead to parse the qualifiers and options into b, then
// returns to the start for the dependent variable and terms. The model goes into *out before the
// steps that can still fail, so the caller has to free it on an error too. A line with no
// variables is a replay, which works on a clone of the stored model and needs estimates of type 2.
int32_t anova_parse_model(tok_cursor* cur, syn_block* b, anova_model** out, anova_parse_opts* o, int* replay)
{
    *out = nullptr;
    *replay = 0;
    *o = anova_parse_opts{};
    const std::string line = tok_rest(cur);
    tok_state start;
    tok_state_save(cur, &start);
    const syn_cmd_spec& spec = anova_line_spec;
    const char* tok = tok_next(cur, tok_delims_std);
    if (ap_ends_list(tok)) {
        tok_unget(cur);
        if (est_type_code() != 2) return err_rc(301);
        anova_model* m = anova_clone(nullptr);
        if (!m) return err_rc(909);
        *out = m;
        *replay = 1;
        if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
        return ap_display_opts(b, m, o);
    }
    anova_model* m = anova_model_new(nullptr);
    if (!m) return err_rc(909);
    *out = m;
    // Five bytes for "anova" and one for the closing zero: the line " y a" needs 10.
    m->cmdline = static_cast<char*>(std::malloc(line.size() + 6));
    if (!m->cmdline) return err_rc(909);
    std::memcpy(m->cmdline, "anova", 5);
    std::memcpy(m->cmdline + 5, line.c_str(), line.size() + 1);
    anova_skip_to_qualifiers(cur);
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    tok_state_restore(cur, &start);
    anova_model_reset(m);

    tok = tok_next(cur, tok_delims_std);
    const int32_t dv = ap_lookup(tok);
    if (dv < 0) return -dv;
    if (ds_is_string(ds_typ[dv - 1])) return err_rc(109);
    m->depvar = static_cast<int16_t>(dv);
    std::snprintf(m->depname, sizeof m->depname, "%s", ds_nam + static_cast<size_t>(dv - 1) * DS_NAME_SIZE);
    {
        // Looks one word ahead and steps back. Without this check anova_read_terms would take the
        // "/" as marking an error term with no term before it to serve.
        tok_state at;
        tok_state_save(cur, &at);
        if (std::strcmp(tok_next(cur, tok_delims_std), "/") == 0) {
            out_error("Invalid use of /\n");
            return err_rc(198);
        }
        tok_state_restore(cur, &at);
    }
    if (int32_t rc = anova_read_terms(cur, m)) return rc;

    // Has to follow the terms, which put the variables in the model's list, and precede the
    // repeated option, which tests their classes.
    if (int32_t rc = anova_classify_vars(b, m)) return rc;

    // Weights: analytic unless the old form says otherwise.
    m->wscale = 1;
    if (b->has_wexp) m->wscale = static_cast<uint8_t>(syn_weight_default(b, SYN_WT_A, 2));

    // Repeated measures.
    std::vector<char> buf(static_cast<size_t>(macrolen > 0 ? macrolen : 4096) + 1, 0);
    const int bsz = static_cast<int>(buf.size());
    const int nv = bsz;
    if (syn_opt_words(b, "repeated", 3, buf.data(), std::min(bsz, 515), 4) && buf[0]) {
        tok_cursor c;
        tok_init(&c, buf.data());
        for (const char* w = tok_next(&c, tok_delims_word); *w; w = tok_next(&c, tok_delims_word)) {
            const int32_t v = ap_lookup(w);
            if (v < 0) return -v;
            const int32_t p = anova_var_position(m, v);
            if (p < 0) return err_rc(147);
            // Repeated variables must be category variables, and listing one twice gives 141.
            if (m->varclass[p] == 1) return err_rc(144);
            for (int32_t i = 0; i < o->n_repeated; ++i)
                if (o->repeated_vars[i] == v) return err_rc(141);
            o->repeated_vars[o->n_repeated++] = static_cast<int16_t>(v);
        }
        if (b->has_wexp && b->wt_kind == SYN_WT_A) {
            out_error("aweights not allowed with repeated() option\n");
            return 406;
        }
    }

    anova_rank_terms(m);

    // Options of repeated measures.
    buf[0] = 0;
    if (syn_opt_words(b, "bse", 3, buf.data(), std::min(bsz, 1048), 15) && buf[0]) {
        if (o->n_repeated == 0) return ap_msg198("bse option allowed only with repeated option\n");
        std::vector<int32_t> vars;
        if (int32_t rc = ap_bse_vars(m, buf.data(), &vars)) return rc;
        int32_t found = -1;
        // The walk yields offsets, but bse_term keeps the term's index, read after
        // anova_rank_terms has run.
        for (int32_t t = anova_term_next(m, -1); t >= 0 && found < 0; t = anova_term_next(m, t))
            if (anova_term_same_vars(m, t, vars.data(), static_cast<int32_t>(vars.size()))) found = anova_term_index(m, t);
        if (found < 0) return ap_msg198("bse term not found in model\n");
        o->bse_term = found;
    }
    if (int32_t v = ap_one_var(b, "bseunit", 7)) {
        if (o->n_repeated == 0) return ap_msg198("bseunit option allowed only with repeated option\n");
        o->bseunit_var = v;
    }
    if (int32_t v = ap_one_var(b, "grouping", 5)) {
        if (o->n_repeated == 0) return ap_msg198("grouping option allowed only with repeated option\n");
        o->grouping_var = v;
    }
    // On by default. It is read before the display options because their leftover check would
    // otherwise refuse it.
    m->constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 4, 1) == 1);
    return ap_display_opts(b, m, o);
}
