/*
 * Tests one claim about a name, file, number, format or stored object, and answers with a return
 * code and, on failure, usually a message. The command function first handles the kinds that take
 * no qualifier, then tries the first word as a kind, and last takes it as the qualifier of the
 * kind that follows. The word readers all advance the same cursor, so each check starts where the
 * kind word ended and must itself look for surplus words. Checks report through shared helpers
 * that print the message and return the code, so callers can return the result directly.
 */
#include "data/cmd/confirm.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// "'TOKEN' found where EXPECTED expected", the token cut to 41 characters.
int32_t confirm_expected(const char* token, const char* expected)
{
    // The result is always 7, so a caller can print and fail in one return statement. A null token
    // prints as an empty one.
    out_level = OUT_ERROR;
    out_textf("'%.41s' found where %s expected\n", token ? token : "", expected);
    return 7;
}

int32_t confirm_var_expected(const char* token, const std::string& kind)
{
    return confirm_expected(token, (kind + " variable").c_str());
}

// Words split at blanks only.
std::string cf_next_blank_word(tok_cursor* cur)
{
    // The cursor stops at the blank after the word, and the end of the line gives an empty string,
    // which the loops below use as their stop. From "str# x" the first call returns "str#".
    const char* p = tok_skip_blanks(cur);
    const char* e = p;
    while (*e && *e != ' ' && *e != '\t') ++e;
    std::string w(p, e);
    cur->pos = e;
    return w;
}

// A matrix or scalar reference: a plain name, or e(name) / r(name).
struct cf_ref {
    char kind = 0;  // 0 plain, 'e', 'r'
    std::string name;
};

bool cf_parse_ref(const std::string& w, cf_ref* out)
{
    // The length must exceed 3 so that something stands between the parentheses: "e(b)" has 4
    // characters and substr(2, 1) yields "b". The shorter "e()" is taken as a plain name and left
    // to the name check.
    if (w.size() > 3 && (w[0] == 'e' || w[0] == 'r') && w[1] == '(' && w.back() == ')') {
        out->kind = w[0];
        out->name = w.substr(2, w.size() - 3);
    } else {
        out->kind = 0;
        out->name = w;
    }
    return !out->name.empty() && syn_check_name(out->name.c_str(), 0) == 0;
}

bool cf_matrix_exists(const cf_ref& r)
{
    if (r.kind == 'e') {
        est_matrix m;
        if (est_matrix_find(r.name.c_str(), &m)) return true;
        // A name is first looked up as typed; only then do the short names get a second try under
        // the stored ones, b as _b and V as VCE.
        const char* alias = r.name == "b" ? "_b" : r.name == "V" ? "VCE" : r.name == "Cns" ? "Cns" : nullptr;
        return alias && est_matrix_find(alias, &m);
    }
    if (r.kind == 'r') return false;  // no command posts r() matrices yet
    return obj_find_plain(r.name.c_str(), OBJ_MATRIX) != nullptr;
}

bool cf_scalar_exists(const cf_ref& r)
{
    if (r.kind == 'r') return res_r_scalar(r.name.c_str()) != nullptr;
    if (r.kind == 'e') return false;  // no command posts e() scalars yet
    int32_t len = 0;
    // Here 0 means that the scalar exists.
    return scalar_exists(r.name.c_str(), &len) == 0;
}

int32_t cf_confirm_objects(tok_cursor* cur, bool matrix)
{
    const char* what = matrix ? "matrix" : "scalar";
    std::vector<std::string> words;
    // All words are gathered before any is checked, so an empty list can be told apart (code 6)
    // from an object that is missing (code 111).
    for (std::string w = cf_next_blank_word(cur); !w.empty(); w = cf_next_blank_word(cur)) words.push_back(w);
    if (words.empty()) {
        out_level = OUT_ERROR;
        out_textf("nothing found where %s name expected\n", what);
        return 6;
    }
    for (const auto& w : words) {
        cf_ref r;
        // A word that is not a valid reference gets the same "not found" message as a valid one
        // without an object. The first failure ends the check, so later words are not looked at.
        const bool ok = cf_parse_ref(w, &r) && (matrix ? cf_matrix_exists(r) : cf_scalar_exists(r));
        if (!ok) {
            out_level = OUT_ERROR;
            out_textf("%s %s not found\n", what, w.c_str());
            return 111;
        }
    }
    return break_flag;
}

int32_t cf_confirm_names(tok_cursor* cur)
{
    // A bad name does not stop the loop: every word is examined, and rc stays 7 once set, even if
    // the names after it are good.
    int32_t rc = 0;
    bool any = false;
    for (std::string w = tok_next(cur, tok_delims_word); !w.empty(); w = tok_next(cur, tok_delims_word)) {
        any = true;
        if (syn_check_name(w.c_str(), 1)) {
            rc = 7;
            continue;
        }
        // A well-formed name is still refused when it is a reserved word, a keyword or a storage
        // type such as "float".
        if (syn_is_reserved(w.c_str()) || syn_is_keyword(w.c_str()) || syn_storage_type(w.c_str())) {
            out_level = OUT_ERROR;
            out_textf("%s invalid name (reserved word)\n", w.c_str());
            rc = 7;
        }
    }
    if (!any) {
        out_level = OUT_ERROR;
        out_text("nothing found where name expected\n");
        return 6;
    }
    return rc;
}

// ---- variable --------------------------------------------------------------------

bool cf_type_matches(const std::string& qual, uint16_t type)
{
    // Numeric types are reduced to their base type before the comparison, while string types keep
    // their exact type.
    const uint16_t t = ds_is_numeric(type) ? ds_base_type(type) : type;
    if (qual == "numeric") return ds_is_numeric(t);
    if (qual == "string") return ds_is_string(t);
    if (qual == "str#") return ds_is_str(t);
    // What is left is a concrete storage type, and it must be equal: str8 does not accept a
    // variable stored as str10, whereas "str#" accepts both.
    return syn_storage_type(qual.c_str()) == t;
}

// The words of a varlist up to a comma or the end.
std::vector<std::string> cf_list_words(const char* p)
{
    // A comma ends the list even without a blank before it: "a  b,exact" gives "a" and "b".
    // Repeated blanks produce no empty words.
    std::vector<std::string> words;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p || *p == ',') break;
        const char* e = p;
        while (*e && *e != ' ' && *e != '\t' && *e != ',') ++e;
        words.emplace_back(p, e);
        p = e;
    }
    return words;
}

int32_t confirm_variable(cmd_ctx& ctx, const std::string& qual)
{
    tok_cursor* cur = &ctx.cur;
    // The start of the list is kept because the words are split from this text again after the
    // parse, in order to check them one by one as typed.
    const char* list = tok_skip_blanks(cur);
    if (!*list || *list == ',') return confirm_expected(tok_next(cur, tok_delims_std), "varname");
    bool exact = false;
    // Names for new variables skip the parser, since its spec asks for variables that exist. As a
    // result no options are read for them.
    if (qual != "new") {
        syn_block* b = &ctx.syn;
        static constexpr syn_cmd_spec line_spec{
            .range = SYN_REFUSED,
            .cond = SYN_REFUSED,
            .varlist = SYN_REQUIRED,
            .weights = SYN_REFUSED,
            .using_file = SYN_REFUSED,
            .exp = SYN_REFUSED,
            .options = SYN_OPTIONAL,
            .existing = 1,
        };
        if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
        exact = syn_opt_onoff(b, "exact", 2, 0) != 0;
        if (int32_t rc = syn_opts_leftover(b)) return rc;
    }
    const std::vector<std::string> words = cf_list_words(list);
    if (qual == "new") {
        for (size_t i = 0; i < words.size(); ++i) {
            // The lookup is exact here, so a new name that merely abbreviates an existing one is
            // not matched to it. A negative result is a negated return code.
            const int32_t v = syn_var_find(words[i].c_str(), 0, 1);
            if (v < 0) return -v;
            // Each word is compared with those before it: in "x y x" the third word meets the
            // first and the check fails with 110.
            for (size_t j = 0; j < i; ++j) {
                if (words[j] == words[i]) {
                    out_level = OUT_ERROR;
                    out_textf("new variable %s mentioned more than once\n", words[i].c_str());
                    return 110;
                }
            }
        }
        return break_flag;
    }
    for (const auto& w : words) {
        // Either the exact option or switching set_varabbrev off rules out abbreviated names.
        const int32_t v = syn_var_find(w.c_str(), 1, exact || !set_varabbrev);
        if (v < 0) return -v;
        // An empty qualifier accepts every type. Otherwise a string variable make checked as
        // numeric gives "'make' found where numeric variable expected" and code 7.
        if (!qual.empty() && !cf_type_matches(qual, ds_typ[v - 1])) return confirm_var_expected(w.c_str(), qual);
    }
    return break_flag;
}

// ---- number, file, format -------------------------------------------------------

int32_t confirm_number(tok_cursor* cur, const std::string& qual)
{
    // An unknown qualifier is a syntax error (198), not a failed check (7).
    if (!qual.empty() && qual != "integer") return err_rc(198);
    const char* expected = qual.empty() ? "number" : "integer";
    const std::string w = tok_next(cur, tok_delims_word);
    if (w.empty()) return confirm_expected("", expected);
    if (qual == "integer") {
        // One sign is skipped and the rest must be digits: "-5" passes, a lone "-" fails because
        // nothing follows the sign, and "1e3" fails at the e. The value is never converted, so its
        // size does not matter.
        size_t i = (w[0] == '-' || w[0] == '+') ? 1 : 0;
        bool ok = i < w.size();
        for (; i < w.size(); ++i) ok = ok && w[i] >= '0' && w[i] <= '9';
        if (!ok) return confirm_expected(w.c_str(), expected);
    } else {
        double x;
        if (syn_str_to_num(w.c_str(), &x, 0)) return confirm_expected(w.c_str(), expected);
    }
    const std::string more = tok_next(cur, tok_delims_word);
    if (!more.empty()) return confirm_expected(more.c_str(), "nothing");
    return 0;
}

int32_t confirm_file(tok_cursor* cur, const std::string& qual)
{
    char word[TOK_MAX + 1];
    // The file name is read before the qualifier is judged, so a missing name gives 7 even after
    // an unknown qualifier.
    if (tok_get_word(cur, word) || !word[0]) return confirm_expected("", "filename");
    if (!qual.empty() && qual != "new") return err_rc(198);
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, word, sizeof path);
    if (int32_t rc = util_expand_tilde(path, 1)) return err_rc(rc);
    char abs[PATH_MAX_ORVEL];
    // If no absolute path can be formed, the expanded path is used as it is.
    if (!prog_path_absolute(path, nullptr, abs, sizeof abs, 0)) str_lcopy(abs, path, sizeof abs);
    const std::string more = tok_next(cur, tok_delims_word);
    if (!more.empty()) return confirm_expected(more.c_str(), "nothing");

    // Without waiting for a writer when the name is a FIFO: the check
    // only looks whether the file opens.
    const int rd = open(abs, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // The messages name the file as it was typed.
    if (qual.empty()) {
        if (rd < 0) return file_error(601, word);
        close(rd);
        return 0;
    }
    // For a new file, being able to open it proves that the name is taken.
    if (rd >= 0) {
        close(rd);
        return file_error(602, word);
    }
    // Created exclusively, so that only a file this check made is removed.
    const int fd = open(abs, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A file that exists but could not be opened for reading gets this far; the exclusive creation
    // then fails with EEXIST and still yields 602. Other failures, such as a missing directory,
    // yield 603.
    if (fd < 0) return file_error(errno == EEXIST ? 602 : 603, word);
    close(fd);
    unlink(abs);
    return 0;
}

int32_t confirm_format(tok_cursor* cur, const std::string& qual)
{
    const std::string expected = qual.empty() ? std::string("format") : qual + " format";
    const std::string w = cf_next_blank_word(cur);
    if (w.empty()) return confirm_expected("", expected.c_str());
    bool ok;
    auto starts = [&](const char* letters) {
        // The type letter follows the percent sign, or the minus sign if there is one: index 1 in
        // "%td", index 2 in "%-td". The size test comes first so that w[i] is a character of the
        // word.
        const size_t i = (w.size() > 1 && w[1] == '-') ? 2 : 1;
        return w.size() > i && w[0] == '%' && strchr(letters, w[i]) != nullptr;
    };
    if (qual.empty()) ok = !syn_fmt_parse(w.c_str(), FMT_ALLOW_ANY, nullptr);
    else if (qual == "numeric") ok = !syn_fmt_parse(w.c_str(), FMT_ALLOW_NUMERIC, nullptr);
    else if (qual == "string") ok = !syn_fmt_parse(w.c_str(), FMT_ALLOW_STRING, nullptr);
    else if (qual == "date") ok = starts("dt") && !syn_fmt_parse(w.c_str(), FMT_ALLOW_ANY, nullptr);
    else if (qual == "ts") {
        // Time-series formats: %t with a unit other than the daily one.
        const size_t i = (w.size() > 1 && w[1] == '-') ? 3 : 2;
        // The unit letter is one place after the t, so "%td" is refused for its d at index 2 and
        // "%-td" for its d at index 3, while "%tm" goes on to the full format check.
        ok = starts("t") && !(w.size() > i && w[i] == 'd') && !syn_fmt_parse(w.c_str(), FMT_ALLOW_ANY, nullptr);
    }
    else return err_rc(198);
    if (!ok) return confirm_expected(w.c_str(), expected.c_str());
    const std::string more = cf_next_blank_word(cur);
    if (!more.empty()) return confirm_expected(more.c_str(), "nothing");
    return break_flag;
}

// The kind word at the cursor with its cf_qualifier: the code of the check,
// or -1 when the word is no kind.
int32_t confirm_kind(cmd_ctx& ctx, const std::string& word, const std::string& qual)
{
    const char* w = word.c_str();
    if (tok_abbrev_match(w, "variable", 1)) {
        static const char* const quals[] = {"new", "numeric", "string", "str#"};
        // Besides the listed words, any storage type can qualify a variable. Others give 198 here,
        // before the variable list is read.
        bool known = qual.empty();
        for (const char* q : quals) known = known || qual == q;
        if (!known && !syn_storage_type(qual.c_str())) return err_rc(198);
        return confirm_variable(ctx, qual);
    }
    if (tok_abbrev_match(w, "number", 1)) return confirm_number(&ctx.cur, qual);
    if (tok_abbrev_match(w, "file", 1)) return confirm_file(&ctx.cur, qual);
    // Two letters are needed because a single f already means file.
    if (tok_abbrev_match(w, "format", 2)) return confirm_format(&ctx.cur, qual);
    return -1;
}

// A cf_qualifier as typed, in its full form ("str" is "string").
std::string cf_qualifier(const std::string& w)
{
    // Other words are kept to 9 characters, which leaves the known qualifiers and types such as
    // "str2045" whole.
    if (tok_abbrev_match(w.c_str(), "string", 3)) return "string";
    return w.substr(0, 9);
}

}  // namespace

int32_t cmd_confirm(cmd_ctx& ctx)
{
    // The command is refused while a by mode is active.
    if (ctx.by.mode) return err_rc(190);
    tok_cursor* cur = &ctx.cur;
    // Words split at blanks: a cf_qualifier may be "str#".
    const std::string word = cf_next_blank_word(cur);
    const char* w = word.c_str();
    if (tok_abbrev_match(w, "existence", 1)) {
        util_poll_tick();
        // Any text after the blanks is enough; its content is not looked at. With nothing there,
        // the helper's 7 is replaced by 6, the code used for an empty list elsewhere.
        if (*tok_skip_blanks(cur)) return break_flag;
        confirm_expected("", "something");
        return 6;
    }
    if (tok_abbrev_match(w, "names", 4)) return cf_confirm_names(cur);
    if (tok_abbrev_match(w, "matrix", 3)) return cf_confirm_objects(cur, true);
    if (tok_abbrev_match(w, "scalar", 3)) return cf_confirm_objects(cur, false);
    if (word.empty()) return err_rc(198);
    // In "file x" the first word is itself a kind. In "new file x" it is not, so the first call
    // returns -1 without moving the cursor, and the second one runs with kind "file" and qualifier
    // "new". If neither word is a kind, the result is 198.
    const int32_t rc = confirm_kind(ctx, word, "");
    if (rc >= 0) return rc;
    const std::string kind = cf_next_blank_word(cur);
    const int32_t rc2 = confirm_kind(ctx, kind, cf_qualifier(word));
    return rc2 >= 0 ? rc2 : err_rc(198);
}
