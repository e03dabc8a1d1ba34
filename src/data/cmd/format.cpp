/*
 * Sets or lists the display formats held in the data set's per-variable format slots. The command
 * first looks ahead in the line for a word beginning with "%": without one it lists formats, and
 * otherwise the word's position decides whether the format or the varlist is parsed first. Both
 * orders end in the same checks of format against variable types, and the slots are written only
 * after these pass, so a refused command changes no format. The token readers at the top also
 * serve other commands.
 */
#include "data/cmd/format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/bcal.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int dm_fmt_parse_token(tok_cursor* cur, char* dst, int kinds, syn_fmt* rec)
{
    // A null position reads as an empty rest of line. The token is cut here by hand, so the cursor
    // fields are set here too, and before any check: the cursor has moved on even when the format
    // is invalid.
    const char* p = cur->pos ? cur->pos : "";
    const char* e = p;
    while (*e && *e != ' ') ++e;
    cur->start = p;
    cur->pos = e;
    cur->pushed_back = 0;
    cur->redelivered = 0;
    // The added 1 counts the "%" put back in front. With "9.2f price" left on the line, e - p is
    // 4, the text becomes "%9.2f" and the cursor stops at the blank before price.
    if (e - p + 1 > FMT_TEXT_MAX) return DM_FMT_INVALID;
    char text[FMT_TEXT_MAX + 2];
    text[0] = '%';
    memcpy(text + 1, p, static_cast<size_t>(e - p));
    text[e - p + 1] = 0;
    if (syn_fmt_parse(text, kinds, rec)) return DM_FMT_INVALID;
    memcpy(dst, text, strlen(text) + 1);
    return rec->letter == 's' ? DM_FMT_STRING : DM_FMT_NUMERIC;
}

int dm_fmt_parse_arg(tok_cursor* cur, char* dst, int kinds)
{
    syn_fmt rec{};
    return dm_fmt_parse_token(cur, dst, kinds, &rec);
}

namespace {

// Variable numbers start at 1, so variable 3 has its name at offset 2 * DS_NAME_SIZE; a number
// below 1 would point before the table.
const char* name_of(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
char* fmt_slot(int32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }

bool is_string_var(int32_t v) { return !ds_is_numeric(ds_typ[v - 1]); }

// Whether the rest of the line holds a blank-delimited token that begins
// with "%", and whether it is the first one.
int find_format_token(const char* p, bool* first)
{
    // Reads the text without moving a cursor. For "price %9.2f" the word price clears at_first, so
    // the result is 1 with *first false. When nothing is found *first is left as the caller set
    // it.
    bool at_first = true;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '%') {
            *first = at_first;
            return 1;
        }
        at_first = false;
        while (*p && *p != ' ') ++p;
    }
    return 0;
}

// A business-calendar format gets a note that its calendar is not loaded
// (no calendar is loaded until business calendars have a layer of their
// own), saying whether its file was found.
void bcal_note(const char* format)
{
    char name[DS_NAME_SIZE] = "";
    syn_bcal_name(format, name);
    if (!name[0]) return;
    char path[5300];
    const bool found = path_find_ado(name, "ovbcal", 1, path) == 1;
    // The previous output level is kept here and put back at the end, so the note does not change
    // how later output is shown.
    const uint8_t level = out_set_level(OUT_TEXT);
    out_sync_class();
    out_ovtx("{p 0 4 2}\n");
    if (found) {
        out_ovtx("note: could not load business\n");
        out_ovtx("calendar file {bf}\n");
        out_text_keepclass(name);
        out_text_keepclass(".ovbcal");
        out_ovtx("{rm}");
        out_ovtx("{p_end}\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("Perhaps there is an error in the\n");
        out_ovtx("file.  Type {orvel bcal load ");
        out_text_keepclass(name);
        out_ovtx("}\n");
        out_ovtx("for more details.\n");
    } else {
        out_ovtx("note: file {bf}\n");
        out_text_keepclass(name);
        out_text_keepclass(".ovbcal");
        out_ovtx("{rm}\n");
        out_ovtx("not found\n");
    }
    out_ovtx("{p_end}\n");
    out_level = level;
}

int32_t list_formats(tok_cursor* cur, syn_block& b)
{
    static constexpr syn_cmd_spec line_spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, &b, line_spec)) return rc;
    if (b.vl_n == 0) return break_flag;
    std::vector<int32_t> shown;
    // The starting widths are the lengths of the two headings, 13 and 14, so a column is never
    // narrower than its heading.
    size_t n = 13, f = 14;
    for (int32_t i = 0; i < b.vl_n; ++i) {
        const int32_t v = b.vl_vr[i];
        if (v < 1) continue;
        // Without a varlist only formats longer than 11 characters are listed; named variables are
        // listed whatever their format's length.
        if (!b.has_vl && strlen(fmt_slot(v)) <= 11) continue;
        shown.push_back(v);
        n = std::max(n, strlen(name_of(v)));
        f = std::max(f, strlen(fmt_slot(v)));
    }
    if (shown.empty()) return 0;
    char rule[48];
    // The 2 is the gap between the columns: at the least widths the rule is 13 + 14 + 2 = 29 long.
    // The heading pads by n - 11 because 13 + (n - 11) is n + 2, where the formats start.
    snprintf(rule, sizeof rule, "  {hline %zu}\n", n + f + 2);
    const uint8_t level = out_set_level(OUT_TEXT);
    out_newline();
    out_text("  variable name");
    out_spaces(static_cast<int>(n) - 11);
    out_text("display format\n");
    out_sync_class();
    out_ovtx(rule);
    int32_t rc = 0;
    for (size_t i = 0; i < shown.size() && !rc; ++i) {
        if ((i + 1) % 5 == 0) {
            out_level = OUT_TEXT;
            out_sync_class();
            out_ovtx(rule);
        }
        const char* name = name_of(shown[i]);
        out_level = OUT_TEXT;
        out_text("  ");
        out_text(name);
        out_spaces(static_cast<int>(n + 2 - strlen(name)));
        out_level = OUT_RESULT;
        out_text(fmt_slot(shown[i]));
        // A nonzero result ends the loop and skips the closing rule, but the output level is still
        // restored below.
        rc = out_newline();
    }
    if (!rc) {
        out_level = OUT_TEXT;
        out_sync_class();
        out_ovtx(rule);
        rc = break_flag;
    }
    out_level = level;
    return rc;
}

int32_t refuse(const char* text, int32_t rc)
{
    out_level = OUT_ERROR;
    out_text(text);
    return rc;
}

}  // namespace

int32_t cmd_format(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block& b = ctx.syn;
    bool first = false;
    if (!find_format_token(tok_rest(cur), &first)) return list_formats(cur, b);

    static constexpr syn_cmd_spec line_spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REQUIRED};
    syn_cmd_spec_apply(&b, line_spec);
    char format[DS_FMT_SIZE];
    int kind;
    if (first) {
        tok_next(cur, tok_delims_std);  // the "%"
        kind = dm_fmt_parse_arg(cur, format, FMT_ALLOW_ANY);
        if (kind == DM_FMT_INVALID) return err_rc(120);
        if (int32_t rc = syn_parse(cur, &b)) return rc;
        if (b.vl_n == 0) return err_rc(111);
    } else {
        static constexpr syn_cmd_spec line_spec{.rest = 1};
        if (int32_t rc = syn_parse_as(cur, &b, line_spec)) return rc;
        // The parser stops at the first token it does not take, which must be the "%" that starts
        // the format.
        const char* t = cur->token;
        if (!*t) return err_required("%fmt");
        if (strcmp(t, "%") != 0) return err_rc(120);
        if (b.vl_n == 0) return err_rc(111);
        kind = dm_fmt_parse_arg(cur, format, FMT_ALLOW_ANY);
        if (kind == DM_FMT_INVALID) return err_rc(120);
        // The format must end the line: in "price %9.2f mpg" the leftover mpg gives 198.
        if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    }

    int nstring = 0;
    for (int32_t i = 0; i < b.vl_n; ++i) nstring += is_string_var(b.vl_vr[i]);
    // Two string variables among three give nstring 2 against vl_n 3, which is refused; past this
    // line nstring is either 0 or the whole list.
    if (nstring && nstring != b.vl_n) return refuse("varlist must contain all numeric or all string variables\n", 109);
    if (nstring && kind != DM_FMT_STRING) return refuse("string %fmt required for string variables\n", 120);
    if (!nstring && kind != DM_FMT_NUMERIC) return refuse("numeric %fmt required for numeric variables\n", 120);
    if (!nstring && syn_fmt_kind(format) == FMT_KIND_TB) {
        // Checking the format loaded its calendar when it could.
        const bcal_rec* cal = bcal_find(format);
        // A calendar that is not usable only brings a note; the format is still set.
        if (!cal || !cal->valid) bcal_note(format);
    }

    for (int32_t i = 0; i < b.vl_n; ++i) {
        char* slot = fmt_slot(b.vl_vr[i]);
        // Clearing the whole slot removes the tail of a longer old format and supplies the
        // terminating zero, which the copy below leaves out.
        memset(slot, 0, DS_FMT_SIZE);
        memcpy(slot, format, strlen(format));
    }
    // Counted once per successful command, however many variables it named.
    ++fmt_change_count;
    return 0;
}
