/*
 * Two command handlers that read their words from the command's cursor and do nothing unless it is
 * executing. One streams a help topic into the current output, and the other resolves a help alias
 * and posts the answer in r(). Neither depends on the other.
 */
#include "help/cmd/chelp_cmd.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "help/help_lookup.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/sys/searchpath.h"

int32_t cmd_chelp(cmd_ctx& ctx)
{
    // In batch mode the request is declined with a message but still returns 0, so a do-file runs
    // on.
    if (!ctx.executing) return 0;
    if (batch_mode && !set_loghelp) {
        out_level_scope lvl(OUT_TEXT);
        out_text("request ignored because of batch mode\n");
        return 0;
    }
    // The help goes straight into the current stream; paging back through
    // earlier help pages needs the Viewer's line file.
    const int32_t rc = help_show_topic(tok_skip_blanks(&ctx.cur));
    // Only a positive code counts as an error; a negative one becomes 0.
    return rc > 0 ? rc : 0;
}

int32_t cmd__findhlpalias(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    char word[TOK_MAX + 1];
    str_lcopy(word, tok_next(&ctx.cur, tok_delims_word), sizeof word);
    // Exactly one word is accepted; none, or a second one, is a syntax error.
    if (!word[0] || *tok_next(&ctx.cur, tok_delims_word)) return err_rc(198);
    res_r_clear();
    char name[32];
    char path[PATH_MAX_ORVEL];
    char target[HELP_TOPIC_MAX + 1];
    // The format is %c followed by "help_alias", so the word's first letter picks the file:
    // "anova" is looked up in ahelp_alias.maint.
    snprintf(name, sizeof name, "%chelp_alias", word[0]);
    if (!path_find_ado(name, "maint", 1, path) || !help_alias_find(path, word, target, sizeof target, true)) return 111;
    res_r_post_macro("name", target, RES_ORDINARY);
    return 0;
}
