#include "interp/syntax/parsecmd.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/syntax_args.h"
#include "interp/syntax/syntax_desc.h"

namespace {

constexpr int PARSE_CHARS_SIZE = 80;  // parse() holds at most 79 characters

bool compound_open(const char* p) { return p[0] == '`' && p[1] == '"'; }

// A text in double or compound quotes at the cursor, into dst (macrolen
// bytes) without its quotes; the cursor moves after it. 1 when the text is
// not quoted, 198 when it is not closed.
int32_t quoted_text(tok_cursor* cur, char* dst)
{
    const char* p = tok_skip_blanks(cur);
    int open = 0;
    const char* end;
    if (*p == '"')
        end = tok_quote_end(p, &open);
    else if (compound_open(p))
        end = tok_compound_end(p, &open);
    else
        return 1;
    if (open) return err_rc(198);
    const size_t skip = *p == '"' ? 1 : 2;
    size_t len = static_cast<size_t>(end - p) - 2 * skip;
    if (len > static_cast<size_t>(macrolen - 1)) len = static_cast<size_t>(macrolen - 1);
    memcpy(dst, p + skip, len);
    dst[len] = 0;
    cur->pos = end;
    cur->start = nullptr;
    cur->pushed_back = cur->redelivered = 0;
    return 0;
}

// The rest of the line holds only the option parse(chars); chars receives
// them, or stays empty.
int32_t own_options(tok_cursor* cur, syn_block* b, char* chars)
{
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    syn_opt_words(b, "parse", 1, chars, PARSE_CHARS_SIZE, INT_MAX);
    return syn_opts_leftover(b);
}

// A local's stored name that is a positive number without leading zero.
bool numbered_local(const char* stored)
{
    if (stored[0] != '_' || stored[1] < '1' || stored[1] > '9') return false;
    for (const char* p = stored + 2; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}
// parse on the rest of the context's line; first is the syntax command's
// first element, or null for the parse command itself.
int32_t parse_line(cmd_ctx& ctx, const syn_first* first)
{
    mac_scratch_scope scope;
    char* text = mac_scratch_line();
    if (!text) return 9710;
    int32_t rc = quoted_text(&ctx.cur, text);
    if (rc == 1) {
        // Unquoted: the arguments themselves, and the line holds only the options.
        if (!first && set_version < 600) return err_rc(198);
        mac_get_n("_0", text, macrolen);
    } else if (rc) {
        return rc;
    }
    char chars[PARSE_CHARS_SIZE];
    if ((rc = own_options(&ctx.cur, &ctx.syn, chars))) return rc;
    if (chars[0]) return syn_old_parse_split(text, chars);
    return syn_args_parse(text, first, &ctx.syn, ctx.var_mark);
}
}  // namespace

int32_t cmd_syntax(cmd_ctx& ctx)
{
    syn_descriptor d;
    if (syn_desc_parse(&ctx.cur, &d)) return err_rc(197);
    const struct {
        const char* name;
        const std::string& value;
    } macros[] = {{"_varlist", d.varlist}, {"_in", d.in},        {"_if", d.ifs},          {"_exp", d.exp},
                  {"_weight", d.weight},   {"_using", d.usings}, {"_options", d.options}};
    for (const auto& m : macros)
        if (mac_set(m.name, m.value.c_str())) return 950;
    return parse_line(ctx, &d.first);
}

int32_t cmd_parse(cmd_ctx& ctx) { return parse_line(ctx, nullptr); }

int32_t cmd_tokenize(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    mac_scratch_scope scope;
    char* text = mac_scratch_line();
    if (!text) return 9710;
    int32_t rc = quoted_text(&cur, text);
    if (rc == 1) {
        // Unquoted: up to the first comma outside quotes.
        const char* s = tok_skip_blanks(&cur);
        const char* p = s;
        while (*p && *p != ',') {
            if (*p == '"' || compound_open(p)) {
                int open;
                p = *p == '"' ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            } else {
                ++p;
            }
        }
        size_t len = static_cast<size_t>(p - s);
        if (len > static_cast<size_t>(macrolen - 1)) len = static_cast<size_t>(macrolen - 1);
        memcpy(text, s, len);
        text[len] = 0;
        cur.pos = p;
        cur.start = nullptr;
        cur.pushed_back = cur.redelivered = 0;
    } else if (rc) {
        return rc;
    }
    char chars[PARSE_CHARS_SIZE];
    if ((rc = own_options(&cur, &ctx.syn, chars))) return rc;
    return syn_old_parse_split(text, chars[0] ? chars : " ");
}

int32_t syn_old_parse_split(const char* text, const char* chars)
{
    // Numbers left from an earlier split must not survive.
    std::vector<std::string> old;
    char name[129];  // a stored name (mac_next)
    for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name))
        if (obj_kind_of(p) != OBJ_GLOBAL_MACRO && numbered_local(name)) old.emplace_back(name);
    for (const std::string& n : old) mac_drop(n.c_str());

    mac_scratch_scope scope;
    char* copy = mac_scratch_line();
    char* token = mac_scratch_line();
    if (!copy || !token) return 9710;
    strncpy(copy, text, static_cast<size_t>(macrolen - 1));
    copy[macrolen - 1] = 0;
    tok_cursor cur;
    tok_init(&cur, copy);
    for (int n = 1;; ++n) {
        tok_next_into(&cur, token, chars, 0, 0);
        if (!token[0]) break;
        const char* value = token[0] == '"' ? token + 1 : token;
        if (!*value) continue;
        const std::string local = "_" + std::to_string(n);
        if (mac_set(local.c_str(), value)) return 950;
    }
    return 0;
}
