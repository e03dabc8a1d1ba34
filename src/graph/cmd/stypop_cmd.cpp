// stypop populate|clear|stylefile: the style lists and style files.
#include "graph/cmd/stypop_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/gr_style.h"
#include "interp/exec/cmd_ctx.h"

namespace {

// The next argument word (at most 128 bytes); false when missing or longer.
bool sp_word(cmd_ctx& ctx, std::string* out)
{
    *out = tok_next(&ctx.cur, tok_delims_std);
    // Exactly 128 bytes still pass. The word is stored in *out even when the result is false.
    return !out->empty() && out->size() <= 128;
}

bool sp_end(cmd_ctx& ctx) { return *tok_skip_blanks(&ctx.cur) == 0; }

// An optional last word; false when it is too long or more words follow.
bool sp_optional(cmd_ctx& ctx, std::string* out, const char* dflt)
{
    if (sp_end(ctx)) {
        *out = dflt;
        return true;
    }
    // The end is tested only after the word has been taken, so a further word makes the whole call
    // fail.
    return sp_word(ctx, out) && sp_end(ctx);
}

}  // namespace

int32_t cmd_stypop(cmd_ctx& ctx)
{
    std::string sub = tok_next(&ctx.cur, tok_delims_std);
    if (sub.empty()) return err_rc(198);
    std::string a, b, ext;
    // Accepts shortened forms from three letters on: "pop" passes and "po" does not. The other two
    // subcommands must be written out.
    if (sub.size() >= 3 && strncmp(sub.c_str(), "populate", sub.size()) == 0 && sub.size() <= 8) {
        if (!sp_word(ctx, &a) || !sp_word(ctx, &b) || !sp_optional(ctx, &ext, ".style")) return err_rc(198);
        // The extension has to be set first, since gr_style_populate() is given only the two
        // words.
        gr_style_set_ext(ext.c_str());
        gr_style_populate(a.c_str(), b.c_str());
        // Any break comes back as 1, whatever value the flag holds.
        return break_flag ? 1 : 0;
    }
    if (sub == "clear") {
        if (!sp_word(ctx, &a) || !sp_end(ctx)) return err_rc(198);
        gr_style_drop(a.c_str());
        return 0;
    }
    if (sub == "stylefile") {
        if (!sp_word(ctx, &a) || !sp_word(ctx, &b) || !sp_optional(ctx, &ext, ".style")) return err_rc(198);
        std::string path;
        // The result is a set of bits: 1 means the file exists, 2 that it is updateable. A value
        // of 3 posts 1 for both, a value of 1 posts 1 and 0.
        int flags = gr_style_file(a.c_str(), b.c_str(), ext.c_str(), &path);
        // Cleared only now, so a syntax error leaves the earlier r() results alone.
        res_r_clear();
        res_r_post_scalar("exists", 0, (flags & 1) ? 1 : 0);
        res_r_post_scalar("updateable", 0, (flags & 2) ? 1 : 0);
        // Without a path r(filename) is not posted at all, rather than posted empty.
        if (!path.empty()) res_r_post_macro("filename", path.c_str(), 0);
        return 0;
    }
    out_level_scope lv(OUT_ERROR);
    out_text(("stypop:  unrecognized subcmd " + sub + "\n").c_str());
    return 198;
}
