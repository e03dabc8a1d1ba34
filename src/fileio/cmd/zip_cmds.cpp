#include "fileio/cmd/zip_cmds.h"

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "fileio/zip/zip_archive.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

void error_line(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
}

// Frees the job on every way out.
struct job_guard {
    zip_job job;
    job_guard() { zip_job_init(&job); }
    ~job_guard() { zip_job_free(&job); }
};

// The next word before the options, or false at "," or the end (the
// cursor left before it).
bool next_word(tok_cursor* cur, std::string* word)
{
    tok_state at;
    tok_state_save(cur, &at);
    std::string w(TOK_MAX + 1, '\0');
    if (tok_get_word(cur, w.data()) != 0) {
        tok_state_restore(cur, &at);
        return false;
    }
    *word = w.c_str();
    return true;
}

int32_t parse_options(cmd_ctx& ctx)
{
    constexpr const syn_cmd_spec& spec = SYN_OPTIONS_ONLY;
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}

// password(text): the text without one pair of enclosing double quotes;
// empty when not given.
std::string password_option(syn_block* b)
{
    std::string text(PATH_MAX_ORVEL, '\0');
    syn_opt_string(b, "password", 1, text.data(), static_cast<int>(text.size()));
    std::string p = text.c_str();
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    return p;
}

}  // namespace

int32_t cmd__zipfile(cmd_ctx& ctx)
{
    job_guard g;
    std::string archive(TOK_MAX + 1, '\0');
    if (int32_t rc = tok_get_word(&ctx.cur, archive.data())) return err_rc(rc);
    archive = archive.c_str();
    if (int32_t rc = zip_job_set_path(&g.job, archive.c_str())) return err_rc(rc);

    std::string word;
    if (!next_word(&ctx.cur, &word)) {
        error_line("specify at least one file or folder to include in the zip file\n");
        return 198;
    }
    do {
        if (zip_job_add(&g.job, word.c_str()) != 0) error_line("error adding " + word + " to zip file\n");
    } while (next_word(&ctx.cur, &word));

    if (int32_t rc = parse_options(ctx)) return rc;
    syn_block* b = &ctx.syn;
    const std::string password = password_option(b);
    const bool overwrite = syn_opt_onoff(b, "overwrite", 1, 0) != 0;
    const int32_t level = syn_opt_int(b, "level", 1, 6);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (level < 1 || level > 9) {
        error_line("level option must be in range [1..9]\n");
        return 198;
    }
    g.job.level = level;
    if (!password.empty())
        if (int32_t rc = zip_job_set_password(&g.job, password.c_str())) return err_rc(rc);

    if (file_exists(archive.c_str()) && !overwrite) {
        error_line("can't overwrite existing file without specifying overwrite option\n");
        return 602;
    }
    if (int32_t rc = zip_write(&g.job, 0)) {
        // A Break, or a folder already said to be one.
        if (rc == 1 || g.job.folder) return rc;
        error_line("could not perform zip\n");
        return rc;
    }
    out_level_scope lv(OUT_TEXT);
    out_sync_class();
    out_text(("successfully zipped " + archive + "\n").c_str());
    return 0;
}

int32_t cmd__unzipfile(cmd_ctx& ctx)
{
    job_guard g;
    std::string archive(TOK_MAX + 1, '\0');
    if (int32_t rc = tok_get_word(&ctx.cur, archive.data())) return err_rc(rc);
    archive = archive.c_str();
    if (int32_t rc = zip_job_set_path(&g.job, archive.c_str())) return err_rc(rc);
    std::string entry;
    const bool one = next_word(&ctx.cur, &entry);

    if (int32_t rc = parse_options(ctx)) return rc;
    syn_block* b = &ctx.syn;
    const std::string password = password_option(b);
    const bool overwrite = syn_opt_onoff(b, "overwrite", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    zip_job_set_overwrite(&g.job, overwrite ? 1 : 0);
    if (!password.empty())
        if (int32_t rc = zip_job_set_password(&g.job, password.c_str())) return err_rc(rc);

    if (int32_t rc = zip_extract(&g.job, one ? entry.c_str() : nullptr, 0)) {
        // A Break, or a folder already said to be one.
        if (rc == 1 || g.job.folder) return rc;
        if (g.job.refused > 0 && !one) {
            const int n = g.job.refused;
            error_line("unzipped " + archive + " to current directory but for the " + std::to_string(n) +
                       (n == 1 ? " entry" : " entries") + " skipped above\n");
        } else {
            error_line("could not perform unzip\n");
        }
        return rc;
    }
    out_level_scope lv(OUT_TEXT);
    out_sync_class();
    out_text(("successfully unzipped " + archive + " to current directory\n").c_str());
    return 0;
}
