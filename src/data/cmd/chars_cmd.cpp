/*
 * Parses the char command and the char macro function and carries them out on the characteristics
 * store. cmd_char looks one token ahead to choose between a definition and a subcommand;
 * definitions, listings and the macro function all read owner[name] through dm_char_parse_ref.
 * Listings, the macro function and rename collect an owner's characteristics with entries_of,
 * which sorts them because the store promises no order. The collected entries point into the
 * store, so they must be used before those characteristics change.
 */
#include "data/cmd/chars_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/cmd/delims.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// Variable numbers start at 1, so v must not be 0; names lie in fixed slots of DS_NAME_SIZE bytes.
const char* var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Cuts to 128 bytes and always terminates; dst must hold DM_CHAR_NAME_SIZE bytes.
void copy_name(char* dst, const char* src)
{
    const size_t n = strnlen(src, DM_CHAR_NAME_SIZE - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Names with their digit runs compared as numbers, so that note2 comes
// before note10.
bool natural_less(const char* a, const char* b)
{
    while (*a && *b) {
        const bool da = *a >= '0' && *a <= '9', db = *b >= '0' && *b <= '9';
        if (da && db) {
            while (*a == '0') ++a;
            while (*b == '0') ++b;
            // With leading zeros skipped, the longer run is the larger number, and runs of equal
            // length compare digit by digit, so long runs cannot overflow. For note2 and note10
            // the lengths are 1 and 2, which puts note2 first.
            const size_t la = strspn(a, "0123456789"), lb = strspn(b, "0123456789");
            if (la != lb) return la < lb;
            if (const int c = strncmp(a, b, la)) return c < 0;
            a += la;
            b += lb;
            continue;
        }
        // Compared as unsigned bytes, so UTF-8 letters sort after ASCII whatever the sign of char.
        if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
        ++a;
        ++b;
    }
    // A name that ends first is the smaller; two that end together give false, as std::sort
    // requires for equal elements.
    return *b != 0;
}

// The name is a copy, but contents points into the store's object and is good only while that
// object stays.
struct char_entry {
    std::string name;
    const char* contents;
};

// The owner's characteristics in name order.
std::vector<char_entry> entries_of(const char* owner)
{
    std::vector<char_entry> out;
    char name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    for (void* p = dm_char_next(nullptr, owner, nullptr, name, &contents); p;
         p = dm_char_next(p, owner, nullptr, name, &contents))
        out.push_back({name, contents});
    std::sort(out.begin(), out.end(),
              [](const char_entry& x, const char_entry& y) { return natural_less(x.name.c_str(), y.name.c_str()); });
    return out;
}

// One line of the listing; nonzero after Break.
int32_t list_line(const char* owner, const char* name, const char* contents)
{
    const std::string shown = syn_name_abbrev(owner, 12);
    const int ow = u8_display_width(shown.c_str(), -1), nw = u8_display_width(name, -1);
    out_set_level(OUT_TEXT);
    out_text("  ");
    out_text(shown.c_str());
    out_text("[");
    out_text(name);
    out_text("]:");
    // Contents start after 30 columns. For _dta[note1], ow is 4 and nw is 5: the label takes 14
    // columns and the padding 16. From ow + nw = 25 on no padding would be left, so the contents
    // go on a line of their own.
    if (ow + nw + 3 < 28) {
        out_ovtxf("{space %d}", 25 - ow - nw);
    } else {
        out_newline();
        out_ovtx("{space 30}");
    }
    // A line size of 80 gives w = 49; contents of 49 columns or more are cut to 47 and followed by
    // two dots.
    const int w = std::clamp(set_linesize - 31, 20, 250);
    out_set_level(OUT_RESULT);
    if (u8_display_width(contents, -1) >= w) {
        const long bytes = u8_cols_to_bytes(contents, -1, w - 2, 0);
        out_write_n(contents, bytes, 0);
        out_set_level(OUT_TEXT);
        out_text("..");
    } else {
        out_text(contents);
    }
    return out_newline();
}

// Asking for a single characteristic that does not exist prints nothing and still gives 0.
int32_t list_owner(const char* owner, const char* only)
{
    if (only) {
        const char* contents = dm_char_ptr(owner, only);
        return contents ? list_line(owner, only, contents) : 0;
    }
    for (const char_entry& e : entries_of(owner))
        if (list_line(owner, e.name.c_str(), e.contents)) return 1;
    return 0;
}

int32_t char_list(tok_cursor* cur)
{
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    if (int32_t rc = dm_char_parse_ref(cur, owner, name, 1, 1)) return rc;
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    // list_line switches the output level as it prints, so the level is kept here and put back
    // after the listing, also when it stopped early.
    uint8_t level = out_level;
    int32_t rc = 0;
    if (owner[0]) {
        rc = list_owner(owner, name[0] ? name : nullptr);
    } else {
        rc = list_owner("_dta", nullptr);
        // Copy each name: a listing may stop the loop, never change the dataset.
        for (uint32_t v = 1; !rc && v <= ds_K; ++v) {
            copy_name(owner, var_name(v));
            rc = list_owner(owner, nullptr);
        }
    }
    out_set_level(level);
    return rc ? 1 : 0;
}

// char [define] owner[name] text.
int32_t char_define(tok_cursor* cur)
{
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    if (int32_t rc = dm_char_parse_ref(cur, owner, name, 0, 0)) return rc;
    std::string text = tok_rest(cur);
    text.resize(strlen(str_trim(text.data())));
    const size_t n = text.size();
    // Only the outer pair of quotes is removed; inner ones stay in the text. The length tests keep
    // one quote character from serving as both the opening and the closing one. A quoted empty
    // text becomes empty and so deletes the characteristic.
    if (n >= 2 && text[0] == '`' && text[1] == '"') {
        if (n < 4 || text[n - 2] != '"' || text[n - 1] != '\'') return err_rc(198);
        text = text.substr(2, n - 4);
    } else if (n >= 1 && text[0] == '"') {
        if (n < 2 || text[n - 1] != '"') return err_rc(198);
        text = text.substr(1, n - 2);
    }
    return dm_char_set(owner, name, text.c_str());
}

// char rename oldvar newvar [, replace].
int32_t char_rename(tok_cursor* cur)
{
    syn_local_block local;
    if (int32_t rc = local.init_rc()) return rc;
    syn_block* b = local.get();
    static constexpr syn_cmd_spec line_spec{
        .tsops = SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const int replace = syn_opt_onoff(b, "replace", 7, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!b->has_vl || b->vl_n < 2) return err_rc(102);
    if (b->vl_n > 2) return err_rc(103);
    // This must come before the replace step: a variable renamed to itself would clash with all
    // its own characteristics and lose them.
    if (b->vl_vr[0] == b->vl_vr[1]) return 0;
    char from[DM_CHAR_NAME_SIZE], to[DM_CHAR_NAME_SIZE];
    copy_name(from, var_name(static_cast<uint32_t>(b->vl_vr[0])));
    copy_name(to, var_name(static_cast<uint32_t>(b->vl_vr[1])));

    // Every clash is checked before anything moves.
    const std::vector<char_entry> moving = entries_of(from);
    if (!replace) {
        for (const char_entry& e : moving) {
            if (!dm_char_ptr(to, e.name.c_str())) continue;
            out_level_scope level(OUT_ERROR);
            out_text("characteristic ");
            out_text(to);
            out_text("[");
            out_text(e.name.c_str());
            out_text("] ");
            out_text("already exists\n");
            return 110;
        }
    }
    if (moving.empty()) return 0;
    // dm_char_rename_owner requires that the target has none of the moving names, so clashing ones
    // are deleted first; the target's other characteristics stay.
    for (const char_entry& e : moving)
        if (dm_char_ptr(to, e.name.c_str())) dm_char_set(to, e.name.c_str(), nullptr);
    dm_char_rename_owner(from, to);
    // Advanced whatever the moved names are, not just for notes.
    ++ds_char_change_count;
    return 0;
}

}  // namespace

int32_t dm_char_parse_ref(tok_cursor* cur, char* owner, char* name, int owner_optional, int name_optional)
{
    // Emptied first, so that the early returns for omitted parts leave empty strings for the
    // caller to test.
    owner[0] = name[0] = 0;
    const char* tok = tok_next(cur, dm_delims_no_tilde());
    if (!*tok) return owner_optional ? 0 : err_rc(198);
    if (strcmp(tok, "_dta") == 0) {
        strcpy(owner, "_dta");
    } else {
        const int32_t v = syn_var_lookup(tok);
        // A failed lookup gives its return code negated.
        if (v < 0) return -v;
        // The variable's full name is stored instead of the token, because the store matches
        // owners exactly and the token may be an abbreviation or a pattern.
        copy_name(owner, var_name(static_cast<uint32_t>(v)));
    }
    if (strcmp(tok_next(cur, tok_delims_std), "[") != 0) return err_rc(198);
    tok = tok_next(cur, tok_delims_std);
    if (strcmp(tok, "]") == 0) return name_optional ? 0 : err_rc(198);
    if (int32_t rc = syn_check_name(tok, 1)) return rc;
    copy_name(name, tok);
    if (strcmp(tok_next(cur, tok_delims_std), "]") != 0) return err_rc(198);
    return 0;
}

int32_t cmd_char(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    tok_state start;
    tok_state_save(cur, &start);
    std::string word = tok_next(cur, dm_delims_no_tilde());
    // A word followed by "[" is the owner of a definition.
    tok_state after_word;
    tok_state_save(cur, &after_word);
    // In "char x[note1] text" the bracket after x marks a definition, so parsing restarts at x. In
    // "char define x[note1] text" the next token is x, so only the look-ahead is undone. Testing
    // the bracket first also lets a variable named list be an owner.
    const bool reference = strcmp(tok_next(cur, tok_delims_std), "[") == 0;
    tok_state_restore(cur, &after_word);
    if (reference) {
        tok_state_restore(cur, &start);
        return char_define(cur);
    }
    const char* w = word.c_str();
    if (tok_abbrev_match(w, "define", 2)) return char_define(cur);
    if (tok_abbrev_match(w, "list", 1) || tok_abbrev_match(w, "dir", 2)) return char_list(cur);
    if (tok_abbrev_match(w, "rename", 3)) return char_rename(cur);
    return err_rc(198);
}

int32_t dm_char_macro(tok_cursor* cur, char* dst)
{
    dst[0] = 0;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    if (int32_t rc = dm_char_parse_ref(cur, owner, name, 0, 1)) return rc;
    if (name[0]) {
        dm_char_get_n(owner, name, dst, static_cast<size_t>(macrolen));
        return 0;
    }
    size_t len = 0;
    for (const char_entry& e : entries_of(owner)) {
        // Counts the separating blank for all names but the first.
        const size_t add = e.name.size() + (len ? 1 : 0);
        // Stops at the first name that does not fit whole, leaving room for the NUL. With macrolen
        // 10, note1 takes 5 bytes and note2 would bring the list to 11, so the result is note1.
        if (len + add >= static_cast<size_t>(macrolen)) break;
        if (len) dst[len++] = ' ';
        memcpy(dst + len, e.name.c_str(), e.name.size());
        len += e.name.size();
    }
    dst[len] = 0;
    return 0;
}
