/*
 * Carries out the label commands: the first word of the line picks a handler, which reads the rest
 * of the line from the same cursor and returns 0 or a return code. A variable is tied to a value
 * label only by the name in its ds_lbl slot, while the sets themselves are found by name among the
 * stored objects, so either can exist without the other. Handlers check their input before
 * changing the data as far as they can, and those that change labels then raise a change counter.
 * Attaching or defining a set may also widen display formats.
 */
#include "data/cmd/label_cmd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/cmd/delims.h"
#include "data/cmd/label_lang_cmd.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "unicode/utf8text.h"

namespace {

// Bytes of a label text kept from the line before the label stores cut it
// to its characters.
constexpr size_t LINE_TEXT_BYTES = 320;
// Counted in characters, not bytes, so a label in a multi-byte script keeps as many characters as
// one in ASCII.
constexpr long LABEL_CHARS = 80;

// Variables are numbered from 1 and the slots from 0. An empty slot means that no value label is
// attached.
char* vlab_slot(uint32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
char* fmt_slot(uint32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }

bool is_text_type(uint16_t t) { return !ds_is_numeric(t); }

// At most n bytes of text, cut back to the start of the character that
// byte n falls in, so that no character is split.
size_t char_cut(const std::string& text, size_t n)
{
    if (text.size() <= n) return text.size();
    const long start = u8_char_start(text.data(), static_cast<long>(n), static_cast<long>(text.size()));
    // Falls back to a plain cut at n bytes when no character start is found.
    return start < 0 ? n : static_cast<size_t>(start);
}

// One token of text: a quoted string (its quotes dropped) or a word. The
// scratch line holds it; *quoted tells which it was. False when the line
// is used up.
bool read_text(tok_cursor* cur, char* line, std::string* text, bool* quoted = nullptr)
{
    tok_next_into(cur, line, tok_delims_word, 0, 0);
    if (!line[0]) return false;
    // The token keeps its opening quote, which is how an empty quoted string still counts as a
    // token and not as the end of the line.
    const bool q = line[0] == '"';
    if (quoted) *quoted = q;
    *text = q ? line + 1 : line;
    return true;
}

// Nothing more on the line, else 198.
int32_t expect_end(tok_cursor* cur)
{
    return *tok_next(cur, tok_delims_std) ? err_rc(198) : 0;
}

// The variable named next on the line: its number, or minus a return code
// after the message ("varname required" when there is none).
int32_t read_var(tok_cursor* cur)
{
    // Variable numbers are positive, so one result can carry both outcomes. Callers test for a
    // negative value and negate it to get the return code.
    const char* tok = tok_next(cur, dm_delims_no_tilde());
    if (!*tok) return -err_required("varname");
    return syn_var_lookup(tok);
}

// Widens the display format of every numeric variable that shows the set.
void widen_for_set(const char* name, const vl_set* set)
{
    if (!set) return;
    int width = -1;
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (is_text_type(ds_typ[v - 1]) || strcmp(vlab_slot(v), name) != 0) continue;
        // The width is measured only when the first variable using the set turns up, and is then
        // reused for the others.
        if (width < 0) width = vl_max_width(set);  // display columns, as list shows it
        fmt_widen(fmt_slot(v), width);
        ++fmt_change_count;
    }
}

// "label NAME already defined", 110.
int32_t already_defined(const char* name) { return err_phrase_fmt((std::string("label ") + name).c_str(), 42, 110); }

// ---- variable, data -------------------------------------------------------------------

void note_truncated()
{
    out_level_scope lvl(OUT_TEXT);
    char note[64];
    snprintf(note, sizeof note, "note: label truncated to %ld characters\n", LABEL_CHARS);
    out_text(note);
}

// The label text of variable and data: one token or nothing, then the end
// of the line. *cut tells whether the line held more than is kept.
int32_t read_label_text(tok_cursor* cur, std::string* text, bool* cut)
{
    mac_scratch_scope scope;
    char* line = mac_scratch_line();
    if (!line) return 9710;
    // A line without a token leaves the text empty and is not an error, so the caller goes on to
    // store an empty label.
    text->clear();
    if (read_text(cur, line, text)) {
        if (int32_t rc = expect_end(cur)) return rc;
    }
    // A first, generous cut in bytes. The limit in characters is applied afterwards, by the
    // variable label's setter or in label_data.
    const size_t keep = char_cut(*text, LINE_TEXT_BYTES);
    *cut = keep < text->size();
    text->resize(keep);
    return 0;
}

int32_t label_variable(tok_cursor* cur)
{
    const int32_t v = read_var(cur);
    if (v < 0) return -v;
    std::string text;
    bool cut = false;
    if (int32_t rc = read_label_text(cur, &text, &cut)) return rc;
    bool truncated = false;
    ds_set_varlabel(static_cast<uint32_t>(v), text.c_str(), &truncated);
    // Text can be lost at either cut, the one in bytes or the one in the setter, and one note
    // covers both.
    if (cut || truncated) note_truncated();
    return 0;
}

int32_t label_data(tok_cursor* cur)
{
    std::string text;
    bool cut = false;
    if (int32_t rc = read_label_text(cur, &text, &cut)) return rc;
    // ds_set_datalabel gets no truncation flag to fill, so the character limit is enforced here,
    // where the loss can still be noted.
    if (u8_strlen(text.data(), static_cast<long>(text.size())) > LABEL_CHARS) {
        text.resize(static_cast<size_t>(u8_char_offset(text.data(), static_cast<long>(text.size()), LABEL_CHARS)));
        cut = true;
    }
    ds_set_datalabel(text.c_str());
    ++ds_varlabel_change_count;
    if (cut) note_truncated();
    return 0;
}

// ---- values ------------------------------------------------------------------------------

// label values varlist [name|.] [, nofix]: the last word names the set
// ("." or nothing detaches); a single word is the varlist alone and
// detaches. Every variable is checked before any slot changes.
int32_t label_values(tok_cursor* cur)
{
    std::string line = tok_rest(cur);
    std::string opts;
    // Only the first comma divides the line. Everything after it is read as options.
    if (const size_t comma = line.find(','); comma != std::string::npos) {
        opts = line.substr(comma + 1);
        line.resize(comma);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Trailing blanks are gone by now. Otherwise the search for the last blank would find one of
    // them and take an empty name.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return err_required("varname");
    line.erase(0, first);
    std::string name;
    // "a b yesno" splits into the varlist "a b" and the name yesno. In "a b" the last word is b,
    // so b is taken as the set name and not as a variable.
    if (const size_t blank = line.find_last_of(" \t"); blank != std::string::npos) {
        name = line.substr(blank + 1);
        line.resize(blank);
    }
    if (name == ".") name.clear();
    // A single "." was left in the varlist by the split above, so it means that no variable was
    // given.
    if (line == ".") return err_required("varname");

    // Sized for the largest number of variables and never empty, so the parser always gets a
    // buffer with a true capacity.
    std::vector<int32_t> vars(std::max<uint32_t>(ds_maxvar, 1));
    int32_t n = 0;
    {
        tok_cursor vc;
        tok_init(&vc, line.c_str());
        if (int32_t rc = syn_varlist_into(&vc, vars.data(), &n, static_cast<int32_t>(vars.size()), 0)) return rc;
    }
    if (n == 0) return err_required("varname");
    // One string variable anywhere in the list refuses the whole command with 181.
    for (int32_t i = 0; i < n; ++i)
        if (is_text_type(ds_typ[vars[static_cast<size_t>(i)] - 1])) return err_rc(181);
    // Only the spelling of the name is checked. A set that is not defined yet may be attached.
    if (!name.empty())
        if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;

    bool fix = true;
    tok_cursor oc;
    tok_init(&oc, opts.c_str());
    // Either nothing, fix or nofix is accepted, in full, and a second word after it is refused.
    if (const std::string opt = tok_next(&oc, tok_delims_std); opt == "nofix") fix = false;
    else if (!opt.empty() && opt != "fix") return err_not_allowed(opt.c_str());
    if (const char* more = tok_next(&oc, tok_delims_std); *more) return err_not_allowed(more);

    for (int32_t i = 0; i < n; ++i) {
        const auto var = static_cast<uint32_t>(vars[static_cast<size_t>(i)]);
        // An empty name clears the slot, which is how a set is detached.
        snprintf(vlab_slot(var), DS_NAME_SIZE, "%s", name.c_str());
        if (fix && !name.empty()) fmt_fit_vlab_vars(var, var);
    }
    ++vl_change_count;
    return 0;
}

// ---- dir, list, drop ------------------------------------------------------------------------

std::vector<std::string> all_set_names()
{
    std::vector<std::string> names;
    char name[OBJ_NAME_MAX + 1];
    // Starts the walk with a null pointer and feeds each object back in to reach the next, until
    // null comes back.
    for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
        names.emplace_back(name);
    return names;
}

// Names up to the end of the line or up to stop (which is left unread);
// none or _all gives every set.
std::vector<std::string> read_names(tok_cursor* cur, const char* stop, bool* all)
{
    std::vector<std::string> names;
    *all = false;
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) break;
        if (stop && strcmp(t, stop) == 0) {
            // Puts the stop word back so that the syntax parser, which runs next in label save,
            // still finds it.
            tok_unget(cur);
            break;
        }
        if (strcmp(t, "_all") == 0) *all = true;
        else names.emplace_back(t);
    }
    // An empty list means every set, so a caller for which that would be destructive must refuse
    // the empty line itself, as label_drop does.
    if (names.empty()) *all = true;
    return names;
}

int32_t label_dir(tok_cursor* cur)
{
    if (const char* more = tok_next(cur, tok_delims_std); *more) return err_not_allowed(more);
    res_r_clear();
    std::string joined;
    bool full = false;
    out_level_scope lvl(OUT_TEXT);
    for (const std::string& name : all_set_names()) {
        // A Break or a failed write leaves before r(names) is posted.
        if (out_text(name.c_str()) || out_text("\n") || break_flag) return 1;
        if (full) continue;
        // Length after adding a separating blank and the name. Once a name does not fit below
        // conslen, later ones are left out of r(names) even if they are shorter, but all of them
        // are still printed.
        const size_t len = joined.size() + (joined.empty() ? 0 : 1) + name.size();
        if (len >= static_cast<size_t>(conslen)) {
            full = true;
            continue;
        }
        if (!joined.empty()) joined += ' ';
        joined += name;
    }
    return res_r_post_macro("names", joined.c_str(), RES_ORDINARY);
}

int32_t not_found(const char* name)
{
    out_level_scope lvl(OUT_ERROR);
    out_ovtx_reset();
    out_text("value label ");
    out_ovtx("{bf}");
    out_text(name);
    out_ovtx("{sf} ");
    out_text("not found\n");
    return 111;
}

int32_t label_list(tok_cursor* cur)
{
    res_r_clear();
    bool all = false;
    std::vector<std::string> names = read_names(cur, nullptr, &all);
    if (all) names = all_set_names();
    const vl_set* last = nullptr;
    for (const std::string& name : names) {
        // Sets are looked up one at a time as they are printed, so those before an unknown name
        // have already been listed when 111 is returned.
        const vl_set* set = vl_find(name.c_str());
        if (!set) return not_found(name.c_str());
        {
            out_level_scope lvl(OUT_TEXT);
            out_text(name.c_str());
            if (out_text(":\n")) return 1;
        }
        out_level_scope lvl(OUT_RESULT);
        if (vl_list(set) || break_flag) return 1;
        last = set;
    }
    // With no set in memory the command succeeds and leaves r() empty. Otherwise the results
    // describe the last set listed.
    if (!last) return 0;
    double lo, hi;
    int miss;
    int32_t k;
    vl_minmax(last, &lo, &hi, &miss, &k);
    if (int32_t rc = res_r_post_scalar("min", RES_ORDINARY, lo)) return rc;
    if (int32_t rc = res_r_post_scalar("max", RES_ORDINARY, hi)) return rc;
    if (int32_t rc = res_r_post_scalar("hasemiss", RES_ORDINARY, miss)) return rc;
    return res_r_post_scalar("k", RES_ORDINARY, k);
}

int32_t label_drop(tok_cursor* cur)
{
    // Without this test a bare "label drop" would count as _all in read_names and remove every
    // set.
    if (!*tok_skip_blanks(cur)) return err_required("name or _all");
    bool all = false;
    const std::vector<std::string> names = read_names(cur, nullptr, &all);
    if (all) {
        obj_free_type(OBJ_VALUE_LABEL);
    } else {
        for (const std::string& name : names) obj_free(vl_find(name.c_str()));
    }
    ++ds_varlabel_change_count;
    return 0;
}

// ---- define --------------------------------------------------------------------------------

struct label_pair {
    // One checked value with its text. The list owns the texts until the set has taken them.
    double value;
    std::string text;
};

// Works in three stages: it collects the tokens, checks the options, the name and every pair, and
// only then touches the stored set.
int32_t label_define(tok_cursor* cur, syn_block* b)
{
    mac_scratch_scope scope;
    char* line = mac_scratch_line();
    if (!line) return 9710;

    // Every token up to the comma that starts the options.
    std::vector<std::string> toks;
    // Runs parallel to toks. The quotes are already stripped there, yet a quoted name or number
    // must still be refused.
    std::vector<bool> quoted;
    const char* options = nullptr;
    for (;;) {
        std::string t;
        bool q = false;
        if (!read_text(cur, line, &t, &q)) break;
        // Only a bare comma starts the options, so a quoted "," can serve as a label text.
        if (!q && t == ",") {
            options = tok_rest(cur);
            break;
        }
        toks.push_back(std::move(t));
        quoted.push_back(q);
    }

    int add = 0, modify = 0, replace = 0, fix = 1;
    // This line does not go through syn_parse_as, so the option state is cleared by hand. That
    // happens even when no options follow.
    b->opt_n = 0;
    syn_opts_reset(b);
    if (options) {
        static constexpr syn_cmd_spec line_spec{.options = SYN_OPTIONAL};
        syn_cmd_spec_apply(b, line_spec);
        tok_cursor oc;
        tok_init(&oc, options);
        if (int32_t rc = syn_parse_opts(&oc, b)) return rc;
        add = syn_opt_onoff(b, "add", 1, 0);
        modify = syn_opt_onoff(b, "modify", 6, 0);
        replace = syn_opt_onoff(b, "replace", 7, 0);
        fix = syn_opt_onoff(b, "fix", 3, 1);
        if (int32_t rc = syn_opts_leftover(b)) return rc;
        if (replace && (add || modify)) {
            out_level_scope lvl(OUT_ERROR);
            out_text("option replace may not be combined with option add or option modify\n");
            return 198;
        }
    }
    // Modify includes add: it may change the text of known values and bring in new ones, and it
    // gets past the check that the set is not yet defined.
    if (modify) add = 1;

    if (toks.empty()) return err_rc(198);
    const std::string& name = toks[0];
    if (quoted[0]) return syn_report_bad_name(("\"" + name + "\"").c_str());
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    vl_set* existing = vl_find(name.c_str());
    // An existing set is touched only with add, modify or replace. Without one of them the command
    // ends with 110.
    if (existing && !add && !replace) return already_defined(name.c_str());
    if (toks.size() < 2) return err_rc(198);

    // Every pair is checked before anything changes.
    std::vector<label_pair> pairs;
    // After the name, odd positions hold values and even ones texts: in "yn 0 no 1 yes", token 1
    // is 0 and token 2 is no. The texts may be quoted or bare words.
    for (size_t i = 1; i < toks.size(); i += 2) {
        double x;
        if (quoted[i] || syn_str_to_num(toks[i].c_str(), &x, 1)) return err_rc(198);
        if (int32_t rc = vl_check_value(1, x)) return rc;
        // A value without a text is an error. The value itself is checked first, so a bad one is
        // reported with its own code.
        if (i + 1 >= toks.size()) return err_rc(198);
        std::string text = toks[i + 1];
        text.resize(char_cut(text, VL_TEXT_LIMIT));
        // With add alone, a value that already has a text may not get another and gives 7196. An
        // empty new text is let through.
        if (existing && !replace && !modify && !text.empty() && vl_lookup(existing, nullptr, 0, 0, x) >= 0)
            return err_rc(7196);
        pairs.push_back({x, std::move(text)});
    }

    // A replacing set is built beside the old one, which it hides until
    // it is complete, so that a failure leaves the old one as it was.
    const bool fresh = !existing || replace;
    vl_set* set = fresh ? vl_create(name.c_str(), 0, 0) : existing;
    if (!set) return vl_last_rc();
    // The texts are passed as pointers into pairs, so pairs must not change before vl_define_pairs
    // returns.
    std::vector<double> values;
    std::vector<const char*> texts;
    for (const label_pair& p : pairs) {
        values.push_back(p.value);
        texts.push_back(p.text.c_str());
    }
    // The set goes in by address, so the code below uses set again and not the earlier pointer.
    if (vl_define_pairs(&set, static_cast<int32_t>(pairs.size()), values.data(), texts.data())) {
        // The code is fetched before obj_free runs, so that freeing the unfinished set cannot
        // disturb it.
        const int32_t rc = vl_last_rc();
        if (fresh) {
            obj_free(set);
            return rc;
        }
        // An existing set is kept even when defining fails, so formats and the change counter are
        // brought up to date as they are after success.
        if (fix) widen_for_set(name.c_str(), set);
        ++ds_varlabel_change_count;
        return rc;
    }
    // The old set goes only now that its replacement is complete.
    if (fresh && existing) obj_free(existing);
    if (fix) widen_for_set(name.c_str(), set);
    ++ds_varlabel_change_count;
    return 0;
}

// ---- copy ----------------------------------------------------------------------------------

int32_t label_copy(tok_cursor* cur, syn_block* b)
{
    const std::string from = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(from.c_str(), 1)) return rc;
    const std::string to = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(to.c_str(), 1)) return rc;
    if (int32_t rc = label_read_opts(cur, b)) return rc;
    const int replace = syn_opt_onoff(b, "replace", 7, 0);
    const int eclass = syn_opt_onoff(b, "eclass", 6, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const vl_set* src = vl_find(from.c_str());
    if (!src) return err_label_not_found(from.c_str());
    // The option decides only the kind of object that is looked for and created as the target. The
    // source is found in the same way in both cases.
    const int32_t kind = eclass ? OBJ_ECLASS_VALUE_LABEL : OBJ_VALUE_LABEL;
    if (void* old = obj_find_plain(to.c_str(), kind)) {
        // This test comes first, so copying a set onto itself without replace also gives 110.
        if (!replace) return already_defined(to.c_str());
        // A set copied onto itself is already there.
        if (old == src) return 0;
        // Reached only when the old object is not the source, so the copy below still has valid
        // data to read.
        obj_free(old);
    }
    if (!obj_new_copy(to.c_str(), kind, 0, src, vl_bytes(src))) return 950;
    ++ds_varlabel_change_count;
    return 0;
}

// ---- save ----------------------------------------------------------------------------------

// The file name with ".do" when its last component has no extension.
std::string with_do_ext(const char* given)
{
    // The search starts one character after the base, so a leading dot is not an extension:
    // ".labels" becomes ".labels.do". A dot in a directory does not count either: "out.d/labels"
    // becomes "out.d/labels.do", while "a.txt" stays.
    std::string path = given;
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', base + 1) == std::string::npos) path += ".do";
    return path;
}

int32_t label_save(tok_cursor* cur, syn_block* b)
{
    bool all = false;
    // The names stand before "using", so they are taken off the line first and the general parser
    // sees only the remainder.
    std::vector<std::string> names = read_names(cur, "using", &all);
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const int replace = syn_opt_onoff(b, "replace", 7, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (all) names = all_set_names();
    // Every set is found before the file is opened, so an unknown name cannot cost the user an
    // existing file.
    std::vector<const vl_set*> sets;
    for (const std::string& name : names) {
        const vl_set* s = vl_find(name.c_str());
        if (!s) return not_found(name.c_str());
        sets.push_back(s);
    }

    const std::string path = with_do_ext(b->using_fn);
    int32_t rc = 0;
    uint32_t mode = FO_WRITE;
    if (replace) mode |= FO_REPLACE;
    io_bfile* f = io_bf_open(path.c_str(), mode, IO_BUFSIZE_UNIT, 1, &rc);
    if (!f) return rc;
    for (const vl_set* s : sets) {
        rc = vl_write_define(f->fd, s);
        if (rc) break;
    }
    if (rc) {
        // The mark must be set before the close, which is handed the same file object. The write
        // error is what gets returned, not the result of this close.
        f->failed = 1;
        io_bf_close(f);
        return rc == 693 ? file_error(693, path.c_str()) : rc;
    }
    // Closing can fail even after every write succeeded, so its code is checked too.
    if (int32_t crc = io_bf_close(f)) return file_error(crc, path.c_str());
    // The result is dropped on purpose: the file is complete at this point and the command returns
    // 0.
    file_error(697, path.c_str());
    return 0;
}

}  // namespace

int32_t cmd__label(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    const std::string word = tok_next(cur, tok_delims_std);
    const char* w = word.c_str();
    if (!*w) return err_rc(198);
    // The number is the shortest abbreviation accepted. The minimum lengths keep the words apart,
    // so the order of the tests does not matter: "l" can only be list, as language needs four
    // letters, and drop, copy and save must be written in full.
    if (tok_abbrev_match(w, "variable", 3)) return label_variable(cur);
    if (tok_abbrev_match(w, "values", 3)) return label_values(cur);
    if (tok_abbrev_match(w, "data", 2)) return label_data(cur);
    if (tok_abbrev_match(w, "dir", 2)) return label_dir(cur);
    if (tok_abbrev_match(w, "list", 1)) return label_list(cur);
    if (tok_abbrev_match(w, "drop", 4)) return label_drop(cur);
    if (tok_abbrev_match(w, "define", 2)) return label_define(cur, &ctx.syn);
    if (tok_abbrev_match(w, "copy", 4)) return label_copy(cur, &ctx.syn);
    if (tok_abbrev_match(w, "save", 4)) return label_save(cur, &ctx.syn);
    if (tok_abbrev_match(w, "language", 4)) return label_language(cur, &ctx.syn);
    return err_rc(198);
}
