/*
 * Carries out the version command and supplies the number, date and message helpers it uses.
 * cmd_version reads the release number, then shows the state, sets it through set_version_state,
 * or passes a command after ":" to version_run_under, which puts the old state back when that
 * command returns. A comma sends the line through with_options, which checks the options and then
 * joins one of the last two paths. The state is held in three globals, set_version,
 * set_userversion and ver_modern_missing, so code called from here sees a change at once.
 */
#include "interp/exec/version.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/options.h"
#include "interp/exec/prefix.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr int BORN_MAX = 80;  // longest born() text

// The position of the first ":" outside quotes and parentheses, or null.
const char* find_colon(const char* p)
{
    // A ")" at depth 0 is ignored, since a negative count would hide a later ":". In "born(a:b):
    // list" the first colon is met at depth 1 and passed over, the second at depth 0 and returned.
    int depth = 0;
    return tok_find_unquoted(p, [&depth](const char* c) {
        if (*c == '(') ++depth;
        else if (*c == ')' && depth > 0) --depth;
        else if (*c == ':' && depth == 0) return true;
        return false;
    });
}

// Sets the state as "version #" does outside a ":" run.
void set_version_state(int16_t v, uint8_t modern, int user)
{
    // With user, set_version stays as it is. Without it, a program body moves set_version alone:
    // "version 9" there gives 900 and leaves the user's own version untouched.
    if (user) {
        set_userversion = v;
    } else {
        set_version = v;
        if (!exec_in_program_body()) set_userversion = v;
    }
    ver_modern_missing = modern;
}

int32_t show()
{
    res_r_clear();
    // Slots other than 1 and 2 end up missing, so no value of an earlier command shows through.
    // Version 1420 is stored as 14.2.
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    res_legacy_slots[1] = set_version / 100.0;
    res_legacy_slots[2] = set_userversion / 100.0;
    out_level_scope lv(OUT_TEXT);
    out_text("version ");
    version_print(set_version);
    if (set_version <= 799 && ver_modern_missing) out_text(" (with modern treatment of missing values)");
    out_text("\n");
    return 0;
}

int32_t cannot_run(int16_t v)
{
    out_level_scope lv(OUT_ERROR);
    out_text("this is version ");
    version_print(VER_ENGINE);
    out_text(" of Orvel; it cannot run version ");
    version_print(v);
    out_text(" programs\n");
    // A number of the engine's own major release gets the free-update note, a later one the
    // purchase text: with VER_ENGINE at 1420, "14.5" (1450) takes the first branch and "15" (1500)
    // the second.
    if (v >= 1400 && v <= 1499) {
        version_update_note(v);
    } else {
        out_ovtx("{p 5 5 2}\n");
        out_ovtx("You can purchase the latest version of Orvel by visiting\n");
        out_ovtx("{browse \"https://www.orvel.org\":https://www.orvel.org}.\n");
        out_ovtx("{p_end}\n");
    }
    return 9;
}

// In a skipped block only the command after ":" matters, so that the
// block scanner still sees a brace opened by it.
int32_t skip_mode(cmd_ctx& ctx)
{
    // The number and options are not checked here, so a bad version in a skipped block raises no
    // error. Without a ":" there is no command to look at and the line is done.
    const char* colon = find_colon(tok_rest(&ctx.cur));
    if (!colon) return 0;
    tok_init(&ctx.cur, colon + 1);
    return cmd_dispatch_next(ctx, 0);
}

bool block_has_option(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) != 0;
}

// "version #, options [: command]".
int32_t with_options(cmd_ctx& ctx, int16_t v)
{
    // The command after ":" is not the version command's to parse.
    const char* rest = tok_rest(&ctx.cur);
    const char* colon = find_colon(rest);
    // The options are copied because they must end at the colon while the command's line stays
    // intact. For "version 9, missing: list" the copy holds "missing", and the comma that
    // cmd_version consumed is put back in front for the parser.
    const std::string options = colon ? std::string(rest, colon) : std::string(rest);

    syn_block& b = ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    tok_cursor cur;
    const std::string line = ", " + options;
    tok_init(&cur, line.c_str());
    if (int32_t rc = syn_parse_as(&cur, &b, line_spec)) return rc;

    const bool keep_missing = block_has_option(&b, "missing", 3);
    const bool user = block_has_option(&b, "user", 4);
    std::string born;
    bool born_given = false;
    {
        tok_cursor arg;
        if (syn_opt_find(&b, &arg, "born", 4, 1)) {
            // The buffer has room for macrolen bytes, and at least one when macrolen is not
            // positive. Assigning through c_str() then cuts the text at its terminator.
            std::string text(static_cast<size_t>(macrolen > 0 ? macrolen : 1), '\0');
            if (int32_t rc = syn_opt_arg_text(&arg, text.data())) return rc;
            born = text.c_str();
            born_given = true;
        }
    }
    // Comes after the lookups of missing, user and born, so that what is still left over is an
    // option this command does not know.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    if (born_given) {
        int y, m, d;
        if (born.size() > BORN_MAX || version_date_parse(born.c_str(), &y, &m, &d)) {
            out_level_scope lv(OUT_ERROR);
            out_text("\"");
            out_text(born.c_str());
            out_text("\" invalid date\n");
            return 198;
        }
        // Year, month and day are packed into one number that sorts by date: 20 Dec 2017 gives
        // 20171220, above the engine's 20171219, and is refused with 9; 19 Dec 2017 itself passes.
        if (y * 10000 + m * 100 + d > VER_BORN_YEAR * 10000 + VER_BORN_MONTH * 100 + VER_BORN_DAY) {
            out_level_scope lv(OUT_ERROR);
            out_text("you must update the Orvel executable to run this program\n");
            version_update_note(0);
            return 9;
        }
    }

    // The missing option keeps the flag in force; otherwise the version decides it, 799 giving 0
    // and 800 giving 1.
    const uint8_t modern = keep_missing ? ver_modern_missing : static_cast<uint8_t>(v >= 800);
    if (colon) {
        // The cursor is put on the colon, not past it, because version_run_under reads the ":"
        // itself and returns 198 without one.
        tok_init(&ctx.cur, colon);
        return version_run_under(ctx, v, modern, user);
    }
    set_version_state(v, modern, user);
    return 0;
}

const char* const MONTHS[] = {"january", "february", "march",     "april",   "may",      "june",
                              "july",    "august",   "september", "october", "november", "december"};

}  // namespace

int32_t version_parse(const char* text, int16_t* out)
{
    const char* p = text;
    int whole = 0, nwhole = 0;
    // Digits past the second are counted but not added: the number is
    // refused anyway, and a long run must not overflow.
    while (isdigit(static_cast<unsigned char>(*p))) {
        if (nwhole < 3) whole = whole * 10 + (*p - '0');
        ++p;
        ++nwhole;
    }
    if (nwhole < 1 || nwhole > 2) return 198;
    if (!*p) {
        *out = static_cast<int16_t>(whole * 100);
        return 0;
    }
    if (*p++ != '.') return 198;
    int frac = 0, nfrac = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        if (nfrac < 3) frac = frac * 10 + (*p - '0');
        ++p;
        ++nfrac;
    }
    if (*p || nfrac > 2) return 198;
    // The digits read as one number; one decimal counts tenths, two
    // hundredths, and none leaves the whole number as hundredths ("10." is 10).
    int v = whole;
    // "9.2" goes 9, 90, 92, 920 and "9.05" goes 9, 900, 905. The largest input, "99.99", gives
    // 9999, which fits int16_t.
    for (int i = 0; i < nfrac; ++i) v *= 10;
    v += frac;
    if (nfrac == 1) v *= 10;
    *out = static_cast<int16_t>(v);
    return 0;
}

int32_t version_date_parse(const char* text, int* year, int* month, int* day)
{
    auto is_sep = [](char c) { return c == ' ' || c == '-' || c == '/' || c == ',' || c == '.'; };
    const char* p = text;
    while (is_sep(*p)) ++p;
    int d = 0, nd = 0;
    while (isdigit(static_cast<unsigned char>(*p)) && nd < 3) {
        d = d * 10 + (*p++ - '0');
        ++nd;
    }
    if (nd < 1 || nd > 2) return 198;
    while (is_sep(*p)) ++p;
    const char* name = p;
    while (isalpha(static_cast<unsigned char>(*p))) ++p;
    const size_t len = static_cast<size_t>(p - name);
    int m = 0;
    // A month needs three letters or more and may be cut anywhere after that, in either case:
    // "Dec", "sept" and "JUNE" match, "ju" does not. Three letters already tell the twelve names
    // apart, so at most one i matches.
    for (int i = 0; i < 12 && len >= 3; ++i)
        if (len <= strlen(MONTHS[i]) && strncasecmp(name, MONTHS[i], len) == 0) m = i + 1;
    if (!m) return 198;
    while (is_sep(*p)) ++p;
    int y = 0, ny = 0;
    // Up to five digits are read so that a five-digit year fails the ny test below, while y stays
    // far from overflow.
    while (isdigit(static_cast<unsigned char>(*p)) && ny < 5) {
        y = y * 10 + (*p++ - '0');
        ++ny;
    }
    while (is_sep(*p)) ++p;
    if (ny != 4 || *p) return 198;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 29 Feb 2000 is accepted (divisible by 400) and 29 Feb 1900 refused (divisible by 100 only).
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int dmax = days[m - 1] + (m == 2 && leap ? 1 : 0);
    // The results are stored after the last check, so a failed call leaves them unset;
    // with_options reads its y, m and d after a 0 return only.
    if (d < 1 || d > dmax) return 198;
    *year = y;
    *month = m;
    *day = d;
    return 0;
}

void version_print(int16_t version)
{
    // A whole release gets its ".0" here, as the general format would print 1400 as 14. The format
    // pads to 11 columns, hence the blanks skipped below.
    if (version % 100 == 0) {
        out_textf("%d.0", version / 100);
        return;
    }
    const char* s = fmt_num("%11.0g", version / 100.0);
    while (*s == ' ') ++s;
    out_text(s);
}

void version_update_note(int16_t version)
{
    out_ovtx("{p 5 5 2}\n");
    out_ovtx("A free update");
    if (version) {
        out_ovtx(" to version ");
        version_print(version);
    }
    out_ovtx(" is available; type {orvel update} and follow\n");
    out_ovtx("the instructions, or visit\n");
    out_ovtx("{browse \"https://www.orvel.org/update\":https://www.orvel.org/update}.\n");
    out_ovtx("If you do not have an Internet connection,\n");
    out_ovtx("contact the Orvel team for the latest version.\n");
    out_ovtx("{p_end}\n");
}

int32_t version_run_under(cmd_ctx& ctx, int16_t version, uint8_t modern_missing, int user)
{
    if (strcmp(tok_next(&ctx.cur, tok_delims_std), ":") != 0) return err_rc(198);

    // The member initialisers copy the state before set_version_state changes it, and the
    // destructor restores it on leaving the function, after the dispatched command has returned
    // its code.
    struct saved_state {
        int16_t version = set_version, userversion = set_userversion;
        uint8_t modern = ver_modern_missing;
        int user;
        ~saved_state()
        {
            // Under user this function did not touch set_version, so a change that the command
            // itself made to it is kept.
            if (!user) set_version = version;
            set_userversion = userversion;
            ver_modern_missing = modern;
        }
    } saved;
    saved.user = user;

    set_version_state(version, modern_missing, user);
    return cmd_dispatch_next(ctx, 0);
}

int32_t cmd_version(cmd_ctx& ctx)
{
    if (!ctx.executing) return skip_mode(ctx);

    const char* t = tok_next(&ctx.cur, tok_delims_value);
    if (!*t) return show();
    int16_t v;
    if (version_parse(t, &v)) return err_rc(198);
    // Values below 100 parse but name no release: "10." reads as 10 and is refused here.
    if (v < 100 || v > VER_ENGINE) return cannot_run(v);

    const char* next = tok_next(&ctx.cur, tok_delims_value);
    if (!*next) {
        set_version_state(v, static_cast<uint8_t>(v >= 800), 0);
        return 0;
    }
    if (strcmp(next, ":") == 0) {
        // The ":" is given back because version_run_under expects to read it.
        tok_unget(&ctx.cur);
        return version_run_under(ctx, v, static_cast<uint8_t>(v >= 800), 0);
    }
    if (strcmp(next, ",") == 0) return with_options(ctx, v);
    return err_rc(198);
}
