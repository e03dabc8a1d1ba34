/*
 * Searches the help index for the words before the first comma, with the options after it choosing
 * where and how. The command fills one request from the options, and the key files are then
 * searched one after another into that request, which gathers the counts. Those counts end up in
 * r(matches) and r(entries). The web part prints only a notice. Options are checked in full before
 * any stored result is touched.
 */
#include "help/cmd/lookup_cmd.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/file_errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "help/search_index.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Tells whether the option was given; the cursor is only there because syn_opt_find wants one.
bool search_flag(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) > 0;
}

// The key file named by using(): a bare name is looked for along the
// ado-path, a name with a "/" is taken as it stands.
int32_t using_path(const char* given, char* path)
{
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, given, sizeof name);
    if (!strchr(name, '/')) {
        if (path_find_ado(name, "key", 1, path)) return 0;
        char shown[PATH_MAX_ORVEL];
        snprintf(shown, sizeof shown, "%s.key", name);
        return file_error(601, shown);
    }
    char ext[16];
    prog_path_ext(ext, name, 12);
    // The 5 covers ".key" and its terminator, so the append cannot overrun name.
    if (!ext[0] && strlen(name) + 5 < sizeof name) strcat(name, ".key");
    str_lcopy(path, name, PATH_MAX_ORVEL);
    return 0;
}

int32_t search_local(help_search_req& req, const char* using_name)
{
    out_ovtx("\n{title:Search of official help files, FAQs, Examples, QJs, and QRBs}\n");
    char path[PATH_MAX_ORVEL];
    // A file named by using() is searched instead of the standard ones, not in addition.
    if (using_name[0]) {
        if (int32_t rc = using_path(using_name, path)) return rc;
        return help_search_keyfile(req, path);
    }
    char name[16];
    // 1 to 15 give orvel1 to orvel15, 16 gives site and 17 user. A file not found is skipped, but
    // a search that fails ends the loop with its code.
    for (int i = 1; i <= 17; ++i) {
        if (i <= 15) snprintf(name, sizeof name, "orvel%d", i);
        else str_lcopy(name, i == 16 ? "site" : "user", sizeof name);
        if (!path_find_ado(name, "key", 1, path)) continue;
        if (int32_t rc = help_search_keyfile(req, path)) return rc;
    }
    return 0;
}

// The web part waits for the HTTP client; until then it says so.
void search_web()
{
    out_ovtx("\n{title:Web resources from Orvel and other users}\n\n");
    out_text("(searching the web is not available in this version)\n");
}

// Restarts the current output stream on every way out of the scope, including an early return when
// a search fails.
struct restart_on_exit {
    ~restart_on_exit()
    {
        if (out_current) out_stream_restart(out_current);
    }
};

}  // namespace

int32_t cmd_lookup(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    const char* line = tok_skip_blanks(&ctx.cur);
    const char* comma = strchr(line, ',');
    char words[PATH_MAX_ORVEL];
    // The first comma divides the line, even inside quotes. In "linear model, local" n is 12: the
    // words are "linear model" and the option text ", local", comma included.
    const size_t n = comma ? static_cast<size_t>(comma - line) : strlen(line);
    snprintf(words, sizeof words, "%.*s", static_cast<int>(n), line);
    str_trim(words);
    if (!words[0]) return err_rc(198);

    // The options, parsed by the standard parser from their own copy.
    auto opts = std::make_unique<char[]>(strlen(line) - n + 1);
    strcpy(opts.get(), line + n);
    tok_cursor cur;
    tok_init(&cur, opts.get());
    syn_block& b = ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&cur, &b, line_spec)) return rc;

    auto req = std::make_unique<help_search_req>();
    char using_name[PATH_MAX_ORVEL] = "";
    bool local = search_flag(&b, "local", 1);
    bool web = search_flag(&b, "all", 2);
    // "all" asks for both places, while "net" below turns on the web only.
    if (web) local = true;
    const bool net = search_flag(&b, "net", 1);
    if (net) web = true;
    // With net, the index options are not looked up, so giving one, such as author, is refused as
    // left over.
    if (!net) {
        req->detail = syn_opt_onoff(&b, "detail", 1, 1) != 0;
        req->any = search_flag(&b, "or", 2);
        req->separate = syn_opt_onoff(&b, "separate", 3, 1) != 0;
        req->exact = search_flag(&b, "exact", 2);
        // Options that only the local index can serve select it by themselves, so the default
        // setting is not consulted. detail, or, separate and exact do not have this effect.
        bool implied = false;
        if (search_flag(&b, "author", 1)) req->mode = HELP_SEARCH_AUTHOR, implied = true;
        // Tested after author, so entry wins when both are given.
        if (search_flag(&b, "entry", 3)) req->mode = HELP_SEARCH_ENTRY, implied = true;
        if (search_flag(&b, "historical", 1)) req->historical = true, implied = true;
        if (syn_opt_string(&b, "class", 1, req->cls, sizeof req->cls)[0]) implied = true;
        // Later matches overwrite earlier ones: faq beats qrb, qrb beats manual, manual beats
        // class(), and qj below beats them all.
        for (const char* c : {"manual", "qrb", "faq"})
            if (search_flag(&b, c, 3)) str_lcopy(req->cls, c, sizeof req->cls), implied = true;
        if (search_flag(&b, "qj", 2)) str_lcopy(req->cls, "qj", sizeof req->cls), implied = true;
        if (syn_opt_string(&b, "using", 5, using_name, sizeof using_name)[0]) implied = true;
        if (implied) local = true;
    }
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // Without a choice on the line the setting decides: 1 searches locally, 2 on the web, and
    // other values do both.
    if (!local && !web) {
        local = set_searchdefault != 2;
        web = set_searchdefault != 1;
    }

    res_r_clear();
    // Set to missing so that no value from an earlier command remains in the old slots.
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    // Posted as 0 before the search, so both results exist even if it fails partway.
    res_r_post_scalar("matches", RES_ORDINARY, 0);
    res_r_post_scalar("entries", RES_ORDINARY, 0);

    // Declared before the level scope and therefore destroyed after it: the output level ends
    // first, then the stream is restarted.
    restart_on_exit restart;
    out_level_scope lvl(OUT_TEXT);
    if (local) {
        // Prepares the request once with the words; search_local then uses it for each key file.
        help_search_begin(*req, words);
        if (int32_t rc = search_local(*req, using_name)) return rc;
    }
    if (web) search_web();
    out_ovtx("\n(end of search)\n");
    // Posting adds a result; the counts posted at the start are updated.
    res_r_reset_scalar("matches", RES_ORDINARY, static_cast<double>(req->matches));
    res_r_reset_scalar("entries", RES_ORDINARY, static_cast<double>(req->entries));
    return 0;
}
