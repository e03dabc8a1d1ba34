#include "interp/syntax.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/tokenizer.h"

syn_block cmd_dispatch_block;

namespace {
std::string inserted_line;  // a line with "=" inserted, kept while it is parsed

void free_options(syn_block* b)
{
    for (int i = 0; i < b->n_options; ++i) {
        free(b->options[i]);
        b->options[i] = nullptr;
    }
    b->n_options = 0;
}

// Splits the text after the comma into options: words, each with an
// optional parenthesised argument.
int32_t split_options(syn_block* b, const char* p)
{
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) return 0;
        const char* start = p;
        while (*p && *p != ' ' && *p != '(') ++p;
        if (*p == '(') {
            int depth = 0;
            for (; *p; ++p) {
                if (*p == '"') {
                    const char* q = strchr(p + 1, '"');
                    if (!q) return err_unmatched_quote();
                    p = q;
                    continue;
                }
                if (*p == '(') ++depth;
                else if (*p == ')' && --depth == 0) {
                    ++p;
                    break;
                }
            }
            if (depth > 0) {
                out_error(") required\n");
                return 100;
            }
        }
        if (b->n_options == SYN_MAX_OPTIONS) return err_rc(1003);
        b->options[b->n_options++] = strndup(start, static_cast<size_t>(p - start));
    }
}
}  // namespace

void syn_block_clear(syn_block* b)
{
    free_options(b);
    *b = syn_block{};
    b->flag = 1;
}

void syn_block_reset(syn_block* b)
{
    free_options(b);
    b->spec_varlist = b->spec_if = b->spec_in = b->spec_using = b->spec_exp = SYN_REFUSED;
    b->spec_options = SYN_OPTIONAL;
    b->first_obs = 1;
    b->last_obs = 0;
    b->has_exp = 0;
    expr_prog_clear(&b->exp);
    b->exp_obs = 1;
    b->using_file[0] = 0;
    b->last_found = 0;
    memset(b->option_flags, 0, sizeof b->option_flags);
}

void syn_insert_equals(tok_cursor* cur)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    const char* t = tok_next(cur, tok_delims_std);
    bool insert = *t && strcmp(t, ",") != 0 && strcmp(t, "=") != 0;
    tok_state_restore(cur, &saved);
    if (!insert) return;
    inserted_line = "=";
    inserted_line += tok_skip_blanks(cur);
    tok_init(cur, inserted_line.c_str());
}

int32_t syn_parse(tok_cursor* cur, syn_block* b)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (strcmp(t, "=") == 0) {
        if (b->spec_exp == SYN_REFUSED) return err_rc(198);
        int32_t rc = expr_compile(cur, &b->exp);
        if (rc) return rc;
        b->has_exp = 1;
        t = tok_next(cur, tok_delims_std);
    } else if (b->spec_exp == SYN_REQUIRED) {
        return err_rc(198);
    }
    if (strcmp(t, ",") == 0) {
        if (b->spec_options == SYN_REFUSED) return err_rc(198);
        int32_t rc = split_options(b, tok_rest(cur));
        cur->pos += strlen(cur->pos);
        return rc;
    }
    if (*t) return err_rc(198);
    return 0;
}

void syn_opts_reset(syn_block* b) { memset(b->option_flags, 0, sizeof b->option_flags); }

int syn_opt_find(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg)
{
    for (int i = 0; i < b->n_options; ++i) {
        if (b->option_flags[i] & 1) continue;
        tok_init(cur, b->options[i]);
        const char* w = tok_next(cur, tok_delims_value);
        if (!tok_abbrev_match(w, name, min)) continue;
        b->option_flags[i] |= 2;
        const char* n = tok_next(cur, tok_delims_value);
        bool has_arg = strcmp(n, "(") == 0;
        if (has_arg == (with_arg != 0)) {
            b->option_flags[i] |= 1;
            b->last_found = i + 1;
            if (!has_arg) tok_unget(cur);
            return i + 1;
        }
    }
    b->last_found = 0;
    return 0;
}

int syn_opt_onoff(syn_block* b, const char* name, int min, int dflt)
{
    tok_cursor cur;
    if (syn_opt_find(b, &cur, name, min, 0)) return 1;
    std::string no = std::string("no") + std::string(name).substr(0, 125);
    if (syn_opt_find(b, &cur, no.c_str(), min + 2, 0)) return 0;
    return dflt;
}

int32_t syn_opts_leftover(syn_block* b)
{
    for (int i = 0; i < b->n_options; ++i) {
        if (b->option_flags[i] & 1) continue;
        tok_cursor cur;
        tok_init(&cur, b->options[i]);
        std::string first = tok_next(&cur, tok_delims_value);
        bool paren = strcmp(tok_next(&cur, tok_delims_value), "(") == 0;
        uint8_t saved = out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_sync_class();
        out_ovtx("option ");
        out_ovtx("{bf:");
        out_text_keepclass(first.c_str());
        if (paren) out_text_keepclass("()");
        out_ovtx("} ");
        out_ovtx((b->option_flags[i] & 2) ? "incorrectly specified\n" : "not allowed\n");
        (void)saved;
        return 198;
    }
    return 0;
}
