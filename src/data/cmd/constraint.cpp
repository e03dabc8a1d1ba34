/*
 * Keeps numbered constraint texts in the object store and offers subcommands to define, list, drop
 * and query them. The store is the only state: each constraint is an OBJ_CONSTRAINT object named
 * by its number in decimal and holding a zero-terminated text. Listing and dropping share one
 * number parser that treats an empty argument as all numbers, and a line without a subcommand word
 * is taken as a definition.
 */
#include "data/cmd/constraint.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/numlist.h"

namespace {

constexpr int32_t CONS_MAX = 2000;

const char* cons_text(int32_t n)
{
    // The pointer leads to the stored object itself, not to a copy, so it must not be used after
    // cons_drop has freed that object.
    return static_cast<const char*>(obj_find_plain(std::to_string(n).c_str(), OBJ_CONSTRAINT));
}

void cons_drop(int32_t n)
{
    // Dropping a number that is not defined does nothing, so a whole range can be dropped without
    // checking it first.
    if (void* p = obj_find_plain(std::to_string(n).c_str(), OBJ_CONSTRAINT)) obj_free(p);
}

// An integer word from 1 to 2000: the number, or 0.
int32_t cons_number(const std::string& w)
{
    int32_t n = 0;
    // The bounds are left to the caller: 2500 comes back as 2500, and constraint_get refuses it.
    if (w.empty() || syn_str_to_int(w.c_str(), &n) != 0) return 0;
    return n;
}

int32_t constraint_define(tok_cursor* cur, const std::string& word, int32_t trailing_blanks)
{
    int32_t n = 0;
    if (word.empty() || syn_str_to_int(word.c_str(), &n) != 0) return err_rc(198);
    if (n < 1 || n > CONS_MAX) {
        out_level = OUT_ERROR;
        out_textf("constraint number must be between 1 and %d\n", CONS_MAX);
        return 198;
    }
    const char* text = tok_skip_blanks(cur);
    // A number without text removes the constraint, so "define 3" alone drops constraint 3 and
    // succeeds even if there was none.
    if (!*text) {
        cons_drop(n);
        return 0;
    }
    if (*text == '"') return err_rc(198);
    // The text runs to the end of the line as typed: the blanks the line
    // reader took off its end belong to it.
    std::string kept = text;
    kept.append(static_cast<size_t>(trailing_blanks), ' ');
    // The restored blanks count towards the length limit.
    const size_t len = kept.size();
    if (static_cast<int64_t>(len) > cmd_line_max) return err_rc(198);
    // The extra byte holds the terminating zero, which the copy below includes and cons_text
    // relies on.
    void* p = obj_replace(std::to_string(n).c_str(), OBJ_CONSTRAINT, 0, 0, 0, static_cast<int64_t>(len + 1));
    if (!p) return err_rc(950);
    memcpy(p, kept.c_str(), len + 1);
    return 0;
}

// The numbers a dir, list or drop names: all of them with _all or nothing.
int32_t cons_numbers(tok_cursor* cur, std::vector<int32_t>* out)
{
    out->clear();
    const char* rest = tok_skip_blanks(cur);
    bool all = !*rest;
    // The word must end after "_all", so "_allx" is left to the number list parser.
    if (strncmp(rest, "_all", 4) == 0 && (rest[4] == 0 || rest[4] == ' ')) {
        tok_next(cur, tok_delims_std);
        if (*tok_next(cur, tok_delims_std)) return err_rc(198);
        all = true;
    }
    if (all) {
        // All 2000 numbers are returned, defined or not; the callers pass over the undefined ones.
        for (int32_t n = 1; n <= CONS_MAX; ++n) out->push_back(n);
        return 0;
    }
    // The parser writes into an array with room for CONS_MAX numbers. It returns their count, to
    // which the vector is then cut, or a negated error.
    out->resize(CONS_MAX);
    const int32_t k = syn_numlist_ints(cur, nullptr, out->data(), 1, CONS_MAX,
                                       NUMLIST_LO | NUMLIST_HI, 1, CONS_MAX, nullptr);
    if (k < 0) return err_numlist(-k, 0);
    out->resize(static_cast<size_t>(k));
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    return 0;
}

int32_t constraint_list(tok_cursor* cur)
{
    std::vector<int32_t> nums;
    if (int32_t rc = cons_numbers(cur, &nums)) return rc;
    for (int32_t n : nums) {
        const char* text = cons_text(n);
        if (!text) continue;
        out_level = OUT_TEXT;
        out_textf("%6d:  ", n);
        out_level = OUT_RESULT;
        out_text(text);
        out_newline();
        if (break_flag) return 1;
    }
    return 0;
}

int32_t constraint_drop(tok_cursor* cur)
{
    // An empty argument must be refused here, because cons_numbers would read it as all
    // constraints.
    if (!*tok_skip_blanks(cur)) return err_rc(198);
    std::vector<int32_t> nums;
    if (int32_t rc = cons_numbers(cur, &nums)) return rc;
    // Nothing is dropped until the whole list has parsed, so an error in it leaves every
    // constraint in place.
    for (int32_t n : nums) cons_drop(n);
    return 0;
}

int32_t constraint_free(tok_cursor* cur)
{
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    res_r_clear();
    // The search runs downwards from 1999 and posts the first unused number: with 1999 and 1998
    // taken, the result is 1997.
    for (int32_t n = CONS_MAX - 1; n >= 1; --n) {
        if (!cons_text(n)) return res_r_post_macro("free", std::to_string(n).c_str(), RES_ORDINARY);
    }
    out_level = OUT_ERROR;
    out_text("no free constraints\n");
    return 1000;
}

int32_t constraint_get(tok_cursor* cur)
{
    // The old results are cleared before the arguments are checked, so they are gone even when the
    // command fails.
    res_r_clear();
    const int32_t n = cons_number(tok_next(cur, tok_delims_word));
    if (n < 1 || n > CONS_MAX || *tok_next(cur, tok_delims_word)) return err_rc(198);
    const char* text = cons_text(n);
    // An undefined number is not an error: "contents" is left out and "defined" is posted as 0.
    if (text) {
        if (int32_t rc = res_r_post_macro("contents", text, RES_ORDINARY)) return rc;
    }
    return res_r_post_scalar("defined", RES_ORDINARY, text ? 1 : 0);
}

}  // namespace

int32_t cmd_constraint(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    const std::string word = tok_next(cur, tok_delims_std);
    const char* w = word.c_str();
    if (word.empty()) return err_rc(198);
    // The least lengths keep the words apart: "d" means dir, "de" means define, and drop must be
    // written in full.
    if (tok_abbrev_match(w, "define", 2)) return constraint_define(cur, tok_next(cur, tok_delims_word), ctx.trailing_blanks);
    if (tok_abbrev_match(w, "dir", 1) || tok_abbrev_match(w, "list", 1)) return constraint_list(cur);
    if (tok_abbrev_match(w, "drop", 4)) return constraint_drop(cur);
    if (tok_abbrev_match(w, "free", 4)) return constraint_free(cur);
    if (tok_abbrev_match(w, "get", 3)) return constraint_get(cur);
    // The word already read serves as the number here, so "5 x = y" defines constraint 5. Any word
    // that is no integer ends in 198.
    return constraint_define(cur, word, ctx.trailing_blanks);
}
