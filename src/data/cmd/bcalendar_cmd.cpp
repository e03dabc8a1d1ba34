/*
 * Handles the load subcommand: it reads the calendar word and an optional debug flag, turns the
 * word into a calendar name, finds its file, loads it and posts the calendar's properties in r().
 * Syntax is checked completely before the file search, and the search comes before the "loading"
 * line, so that line appears only for a file that was found. Results are posted only after the
 * load succeeded and the record was found by name.
 */
#include "data/cmd/bcalendar_cmd.h"

#include <initializer_list>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/bcal.h"
#include "interp/exec/cmd_ctx.h"

namespace {

// The longest word taken for a calendar name or %tb format.
constexpr size_t BCAL_WORD_MAX = 208;
constexpr char BLANK_ONLY[] = " ";

// Prints the lines at error level and gives 198; a caller that needs another code ignores this
// result.
int32_t bcalendar_error(std::initializer_list<const char*> lines)
{
    out_level_scope lv(OUT_ERROR);
    for (const char* line : lines) {
        out_ovtx(line);
        out_newline();
    }
    return 198;
}

}  // namespace

int32_t cmd__bcalendar(cmd_ctx& ctx)
{
    const std::string sub = tok_next(&ctx.cur, BLANK_ONLY);
    if (!tok_abbrev_match(sub.c_str(), "load", 4)) return err_rc(198);
    // Cleared once the subcommand is accepted: a wrong subcommand leaves earlier r() results
    // alone, while later failures leave none of them behind.
    res_r_clear();

    const std::string word = tok_next(&ctx.cur, BLANK_ONLY);
    if (word.empty()) return bcalendar_error({"nothing found where calendar name or %fmt expected"});
    if (word.size() > BCAL_WORD_MAX) {
        const std::string quoted = "\"" + word + "\"";
        return bcalendar_error({"{p 0 4 2}", quoted.c_str(), "is too long to be a calendar name of %fmt", "{p_end}"});
    }
    std::string extra = tok_next(&ctx.cur, BLANK_ONLY);
    int debug = 0;
    // Only the exact word 1 turns debugging on; another word stays in extra and is refused below.
    if (extra == "1") {
        debug = 1;
        extra = tok_next(&ctx.cur, BLANK_ONLY);
    }
    if (!extra.empty()) {
        const std::string quoted = "\"" + extra + "\"";
        return bcalendar_error({"{p 0 4 2}", quoted.c_str(), "found where nothing expected", "{p_end}"});
    }

    char name[BCAL_NAME_SIZE];
    if (!bcal_name_of(name, word.c_str())) {
        const std::string bold = "{bf}" + word + "{rm}";
        return bcalendar_error({"{p 0 4 2}", bold.c_str(), "is an invalid calendar name or %fmt", "{p_end}"});
    }
    char path[PATH_MAX_ORVEL];
    if (!bcal_file_find(name, path)) {
        const std::string file = std::string("file {bf}") + name + ".ovbcal{rm}";
        // The 198 is dropped here, because a missing file must return 601.
        bcalendar_error({"{p 0 4 2}", file.c_str(), "not found", "{p_end}"});
        return 601;
    }
    {
        out_level_scope lv(OUT_TEXT);
        const std::string loading = std::string("loading {bf}") + path + "{rm} ...";
        out_ovtx("{p 0 4 2}");
        out_newline();
        out_ovtx(loading.c_str());
        out_newline();
        out_ovtx("{p_end}");
        out_newline();
    }
    if (int32_t rc = bcal_load(path, name, 1, debug)) return rc;

    // bcal_load gives back only a code, so the record is looked up by the name it was loaded
    // under.
    const bcal_rec* cal = bcal_find(name);
    if (!cal) return err_rc(601);
    res_r_post_macro("name", cal->name, RES_ORDINARY);
    res_r_post_macro("purpose", cal->purpose, RES_ORDINARY);
    res_r_post_scalar("min_date_td", RES_ORDINARY, cal->min_cdate);
    res_r_post_scalar("max_date_td", RES_ORDINARY, cal->max_cdate);
    res_r_post_scalar("ctr_date_td", RES_ORDINARY, cal->ctr_cdate);
    // The _tb results are the same two dates as the _td ones, converted by the calendar just
    // loaded.
    res_r_post_scalar("min_date_tb", RES_ORDINARY, bcal_bofd(cal, cal->min_cdate));
    res_r_post_scalar("max_date_tb", RES_ORDINARY, bcal_bofd(cal, cal->max_cdate));
    res_r_post_scalar("n_omitted_dow", RES_ORDINARY, cal->n_dow);
    res_r_post_scalar("n_omitted_oth", RES_ORDINARY, cal->omitted.n);
    return 0;
}
