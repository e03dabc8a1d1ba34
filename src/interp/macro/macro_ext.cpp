// The extended macro functions: the dispatcher and the functions that
// answer questions about the session.
#include "interp/macro/macro_ext.h"

#include "core/mem_alloc.h"
#include "core/results.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/ovtx_render.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "interp/exec/autoload.h"
#include "interp/expr/cvals.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_list.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/program.h"
#include "interp/text/regex.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "interp/sys/which.h"
#include "unicode/utf8text.h"

namespace {

// One size for the local buffers that receive stored names, whether from obj_next or from
// mac_ext_macname. Keep them in step, as neither call is told how large its buffer is.
constexpr int EXT_NAME_BUF = OBJ_NAME_MAX + 2;

// Whole-word, case-sensitive test, for words that may not be shortened; tok_abbrev_match is used
// where an abbreviation is accepted.
bool ext_is(const char* t, const char* word) { return strcmp(t, word) == 0; }

// Consumes one token and gives 198 if there was one. Functions that create something or write a
// result call it first, so a line with extra words fails before anything has been done.
int32_t ext_expect_end(tok_cursor* cur)
{
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    return 0;
}

// A word after a complete call is "not allowed".
int32_t end_not_allowed(tok_cursor* cur)
{
    // The offending word goes into the message here, whereas ext_expect_end reports the bare code
    // 198.
    const char* t = tok_next(cur, tok_delims_std);
    if (*t) return err_not_allowed(t);
    return 0;
}

// Copies text into result, cutting it to macrolen - 1 bytes so that the terminator still fits. The
// caller's buffer must therefore hold macrolen bytes, and text must not overlap it.
void ext_set_text(char* result, const char* text)
{
    // strnlen stops at the limit, so a very long text is not scanned to its end.
    const size_t n = strnlen(text, static_cast<size_t>(macrolen) - 1);
    memcpy(result, text, n);
    result[n] = 0;
}

// Writes n in decimal; the bound is again macrolen, the size the result buffer is taken to have.
void ext_set_number(char* result, int64_t n) { snprintf(result, static_cast<size_t>(macrolen), "%lld", static_cast<long long>(n)); }

// Appends word with a blank before it unless first; false (nothing
// written) when the text would reach macrolen bytes.
bool append_word(std::string& out, const char* word)
{
    // The blank counts only when there is already text: adding "cd" to "a b" needs 3 more bytes
    // and gives 6. The sum must stay below macrolen, which leaves one byte for the terminator when
    // the list is copied to the result.
    const size_t add = strlen(word) + (out.empty() ? 0 : 1);
    if (out.size() + add >= static_cast<size_t>(macrolen)) return false;
    if (!out.empty()) out.push_back(' ');
    out.append(word);
    return true;
}

// A plain or quoted word (file names, directories): its text into dst.
// false when there is none.
bool read_name_word(tok_cursor* cur, std::string* dst)
{
    // An empty token means the line has ended. A quoted empty name is different: it takes the
    // branch below and returns true with dst empty, which directory() reads as the current
    // directory.
    const char* t = tok_next(cur, tok_delims_word);
    if (!*t) return false;
    if (t[0] == '"' && !cur->redelivered) {
        const char *cs, *ce, *after;
        // On success cs..ce is the text between the quotes, which is copied out with its length
        // because it is not terminated there.
        if (tok_quoted_span(cur, nullptr, &cs, &ce, &after) == 0) {
            dst->assign(cs, static_cast<size_t>(ce - cs));
            return true;
        }
        // No complete quoted span was found, so the token is taken as it stands, without its
        // opening quote.
        dst->assign(t + 1);
        return true;
    }
    dst->assign(t);
    return true;
}

// ---- Variables ----------------------------------------------------------------------

// The variable named at the cursor with nothing after it: its number, or
// minus a return code after its message.
int32_t variable_alone(tok_cursor* cur)
{
    // The variable-list delimiters are used in place of the standard ones, since the word is
    // handed to the variable lookup.
    const char* t = tok_next(cur, syn_varlist_delims());
    if (!*t) return -err_rc(198);
    const int32_t v = syn_var_lookup(t);
    // The lookup's failure is already a negative return code, so it passes through unchanged; the
    // other two failures are negated here to match. Callers test for v < 0 and return -v.
    if (v < 0) return v;
    if (int32_t rc = end_not_allowed(cur)) return -rc;
    return v;
}

// Selects what variable_fact reports. The two label facts are written with a further word, as in
// "value label price", and the other two are not, as in "type price".
enum class var_fact { type, format, value_label, var_label };

// Serves four functions that differ in the array they read. The word "label" must be consumed
// before variable_alone runs, or it would be looked up as a variable.
int32_t variable_fact(tok_cursor* cur, char* result, var_fact what)
{
    if (what == var_fact::value_label || what == var_fact::var_label) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!tok_abbrev_match(t, "label", 1)) return err_not_allowed(t);
    }
    const int32_t v = variable_alone(cur);
    if (v < 0) return -v;
    // Variable numbers start at 1 while the dataset's arrays start at 0; variable 3 has its format
    // at ds_fmt + 2 * DS_FMT_SIZE.
    const size_t i = static_cast<size_t>(v - 1);
    switch (what) {
    case var_fact::type: ext_set_text(result, dm_stype_name(ds_typ[i])); break;
    case var_fact::format: ext_set_text(result, ds_fmt + i * DS_FMT_SIZE); break;
    case var_fact::value_label: ext_set_text(result, ds_lbl + i * DS_NAME_SIZE); break;
    // This call takes the buffer and its size and writes the label straight into result, so no
    // copy through ext_set_text is needed.
    case var_fact::var_label: ds_get_varlabel_n(static_cast<uint32_t>(v), result, macrolen); break;
    }
    return 0;
}

// `label lblname|(varname) value|maxlength [length] [, strict byte dcolumn]'.
int32_t value_label(tok_cursor* cur, char* result)
{
    // Stays empty when the function names a variable that has no value label attached. That is no
    // error: set is then null, and the value itself is returned below.
    char set_name[DS_NAME_SIZE] = "";
    const char* t = tok_next(cur, tok_delims_std);
    if (ext_is(t, "(")) {
        // The form with parentheses names a variable and uses the label set attached to it;
        // without them the word is the name of the set.
        t = tok_next(cur, syn_varlist_delims());
        const int32_t v = syn_var_lookup(t);
        if (v < 0) return -v;
        if (!ext_is(tok_next(cur, tok_delims_std), ")")) return err_rc(198);
        strcpy(set_name, ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
    } else {
        // The length is tested before strcpy, since set_name holds DS_NAME_SIZE bytes with the
        // terminator.
        if (!*t || strlen(t) >= static_cast<size_t>(DS_NAME_SIZE)) return err_rc(198);
        strcpy(set_name, t);
    }
    // A set name that is not defined also gives null and is handled like a variable without a
    // label, not as an error.
    const vl_set* set = set_name[0] ? vl_find(set_name) : nullptr;

    // Copied into a string because the word is needed again after the length and the options have
    // been read: first to convert it, then perhaps as the result.
    std::string value_word = tok_next(cur, tok_delims_value);
    if (value_word.empty() || value_word == ",") return err_rc(198);

    bool strict = false, byte = false, dcolumn = false;
    // Reads options up to the end of the line and is shared by both forms. strict is refused for
    // maxlength, where there is no value to fall back on. byte and dcolumn name different units
    // for the length, so giving both is 198.
    auto read_options = [&](bool allow_strict) -> int32_t {
        const char* o;
        while (*(o = tok_next(cur, tok_delims_std))) {
            if (allow_strict && tok_abbrev_match(o, "strict", 1))
                strict = true;
            else if (tok_abbrev_match(o, "byte", 1))
                byte = true;
            else if (tok_abbrev_match(o, "dcolumn", 1))
                dcolumn = true;
            else
                return err_rc(198);
        }
        if (byte && dcolumn) return err_rc(198);
        return 0;
    };

    // Must be tested before the word is converted to a number, as "maxlength" would fail there
    // with 198.
    if (value_word == "maxlength") {
        t = tok_next(cur, tok_delims_std);
        if (ext_is(t, ",")) {
            if (int32_t rc = read_options(false)) return rc;
        } else if (*t) {
            return err_rc(198);
        }
        int32_t n = 0;
        // The longest label is measured in bytes, display columns or, by default, characters. With
        // no set the answer stays 0.
        if (set) n = byte ? vl_max_textlen(set) : dcolumn ? vl_max_width(set) : vl_max_chars(set);
        ext_set_number(result, n);
        return 0;
    }

    // -1 means that no length was given. 0 is a valid length, so it cannot serve as that mark.
    int64_t limit = -1;
    // The token after the value is a length, a comma or the end. When it is a length, the next
    // token is read into t, so that the test for a comma below sees the right token in either
    // case.
    t = tok_next(cur, tok_delims_value);
    if (*t && !ext_is(t, ",")) {
        int32_t n;
        // The upper bound is the longest text that fits in result with its terminator.
        if (syn_str_to_int(t, &n) != 0 || n < 0 || n > macrolen - 1) return err_rc(198);
        limit = n;
        t = tok_next(cur, tok_delims_std);
    }
    if (ext_is(t, ",")) {
        if (int32_t rc = read_options(true)) return rc;
    } else if (*t) {
        return err_rc(198);
    }
    double x;
    // The value is converted only after the rest of the line has been parsed, so a bad option is
    // reported first. A value that is not a number is 198 even when there is no label set.
    if (syn_str_to_num(value_word.c_str(), &x, 1) != 0) return err_rc(198);

    bool found = false;
    // The system missing value is never looked up; it goes to the fallback and comes back as it
    // was written, or as "" with strict.
    if (set && x != MV_SYS) {
        const int lim = limit < 0 ? -1 : static_cast<int>(limit);
        // Without a length the unit makes no difference, so the same call serves both that case
        // and a length in bytes. Lengths in columns or characters have calls of their own.
        if (byte || limit < 0)
            found = vl_label_of(set, result, lim, macrolen, x);
        else if (dcolumn)
            found = vl_label_of_cols(set, result, lim, macrolen, x);
        else
            found = vl_label_of_chars(set, result, lim, macrolen, x);
    }
    if (found) {
        // Blanks at the end of the label are dropped, including those left there when a length cut
        // the text after a blank.
        size_t n = strlen(result);
        while (n > 0 && result[n - 1] == ' ') result[--n] = 0;
    } else {
        // The value has no label. It is returned as typed and not reformatted: asking for 3 in a
        // set that labels only 1 and 2 gives "3", or "" with strict.
        ext_set_text(result, strict ? "" : value_word.c_str());
    }
    return 0;
}

// `permname name [, length(#)]'.
int32_t permname(tok_cursor* cur, char* result)
{
    // Finds a name that no variable has yet: the given name if it is free, otherwise the name with
    // the lowest number that makes it free. Nothing is reserved, so two calls with no new variable
    // between them give the same name.
    std::string name = tok_next(cur, tok_delims_std);
    if (name.empty()) return err_rc(198);
    int64_t length = 32;
    const char* t = tok_next(cur, tok_delims_std);
    if (ext_is(t, ",")) {
        t = tok_next(cur, tok_delims_std);
        if (!tok_abbrev_match(t, "length", 1) || !ext_is(tok_next(cur, tok_delims_std), "(")) return err_rc(198);
        int32_t n;
        if (syn_str_to_int(tok_next(cur, tok_delims_std), &n) != 0) return err_rc(198);
        if (!ext_is(tok_next(cur, tok_delims_std), ")")) return err_rc(198);
        // Both outcomes of the range check end in 198; they differ in whether err_rc is called
        // here as well.
        if (n < 8 || n > 32) return syn_check_range("length", n, 8, 32) ? 198 : err_rc(198);
        length = n;
        if (int32_t rc = ext_expect_end(cur)) return rc;
    } else if (*t) {
        return err_rc(198);
    }
    // The cut comes before the name check and the lookup, so the shortened name is the one tested.
    // The length counts bytes.
    if (static_cast<int64_t>(name.size()) > length) name.resize(static_cast<size_t>(length));
    if (syn_check_name(name.c_str(), 1)) return 198;
    // Index 0 means that no variable has this name.
    if (syn_var_index(name.c_str()) == 0) {
        ext_set_text(result, name.c_str());
        return 0;
    }
    for (int32_t i = 1; i <= 99999; ++i) {
        const std::string digits = std::to_string(i);
        // The base gives up bytes to make room for the digits. With length(8) and "abcdefgh"
        // taken, the first candidate is "abcdefg1", and from 10 on the base is one shorter,
        // "abcdef10". A shorter name is kept whole: "income" gives "income1".
        const int64_t base_len = std::min<int64_t>(static_cast<int64_t>(name.size()), length - static_cast<int64_t>(digits.size()));
        if (base_len < 1) break;
        const std::string candidate = name.substr(0, static_cast<size_t>(base_len)) + digits;
        if (syn_var_index(candidate.c_str()) == 0) {
            ext_set_text(result, candidate.c_str());
            return 0;
        }
    }
    // Reached when no numbered candidate was free.
    return err_rc(110);
}

// `sortedby'.
int32_t sorted_by(tok_cursor* cur, char* result)
{
    if (int32_t rc = ext_expect_end(cur)) return rc;
    std::string out;
    // The sort list holds variable numbers from 1 and ends at the first entry that is not
    // positive; it may also be null. Unsorted data therefore give an empty result. If the names do
    // not fit, the list ends after the last whole name.
    for (int i = 0; ds_srt && ds_srt[i] > 0; ++i)
        if (!append_word(out, ds_nam + static_cast<size_t>(ds_srt[i] - 1) * DS_NAME_SIZE)) break;
    ext_set_text(result, out.c_str());
    return 0;
}

// `char evname[charname]' and `char evname[]'.
int32_t characteristic(tok_cursor* cur, char* result)
{
    // The brackets are found by searching the text, not by reading tokens, so blanks around the
    // owner and the name can be trimmed and an empty pair of brackets recognised.
    std::string rest = tok_rest(cur);
    const size_t open = rest.find('[');
    // The search starts at the opening bracket, so a closing one before it is not paired with it.
    // If there is no opening bracket, the next test returns 198 whatever was found here.
    const size_t close = rest.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return err_rc(198);
    auto trim = [](std::string s) {
        const size_t a = s.find_first_not_of(' ');
        if (a == std::string::npos) return std::string();
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    };
    const std::string owner = trim(rest.substr(0, open));
    const std::string name = trim(rest.substr(open + 1, close - open - 1));
    // An owner is required and nothing but blanks may follow the closing bracket; an empty name is
    // allowed and asks for the list of names.
    if (owner.empty() || trim(rest.substr(close + 1)).size()) return err_rc(198);
    std::string resolved = owner;
    // "_dta" stands for the dataset and is used as it is. Another owner must be a variable, and
    // the name stored in the dataset replaces the typed word, since the characteristics are looked
    // up by that name.
    if (owner != "_dta") {
        const int32_t v = syn_var_lookup(owner.c_str());
        if (v < 0) return -v;
        resolved = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    }
    // The rest of the line was handled as plain text, so the cursor is moved to the end by hand to
    // mark it as used.
    cur->pos += strlen(cur->pos);
    if (!name.empty()) {
        dm_char_get_n(resolved.c_str(), name.c_str(), result, static_cast<size_t>(macrolen));
        return 0;
    }
    std::vector<std::string> names;
    char owner_out[DM_CHAR_NAME_SIZE], name_out[DM_CHAR_NAME_SIZE];
    // Walks the owner's characteristics; the pointer returned by one call is passed to the next,
    // and null ends the walk.
    for (void* p = dm_char_next(nullptr, resolved.c_str(), owner_out, name_out, nullptr); p;
         p = dm_char_next(p, resolved.c_str(), owner_out, name_out, nullptr))
        names.emplace_back(name_out);
    std::string out;
    for (const std::string& n : names)
        if (!append_word(out, n.c_str())) break;
    ext_set_text(result, out.c_str());
    return 0;
}

// `dir dirname files|dirs|other pattern [, nofail respectcase]'.
int32_t directory(tok_cursor* cur, char* result)
{
    std::string dirname, pattern;
    if (!read_name_word(cur, &dirname) || dirname.size() >= PATH_MAX_ORVEL) return err_rc(198);
    const char* t = tok_next(cur, tok_delims_std);
    // 0 regular files, 1 directories, 2 anything else; the same numbers are given to the entries
    // as they are read below.
    int kind;
    if (tok_abbrev_match(t, "files", 4))
        kind = 0;
    else if (tok_abbrev_match(t, "dirs", 3))
        kind = 1;
    else if (ext_is(t, "other"))
        kind = 2;
    else
        return err_rc(198);
    if (!read_name_word(cur, &pattern) || pattern.size() >= PATH_MAX_ORVEL) return err_rc(198);
    // Decides what happens when the names do not fit in a macro: error 134, or with nofail a
    // shorter list. If both options are given, the last one counts. It has no effect on a missing
    // directory, which is 601 in either case.
    bool fail = true;
    t = tok_next(cur, tok_delims_std);
    if (ext_is(t, ",")) {
        while (*(t = tok_next(cur, tok_delims_std))) {
            if (tok_abbrev_match(t, "nofail", 6))
                fail = false;
            else if (tok_abbrev_match(t, "fail", 4))
                fail = true;
            else if (tok_abbrev_match(t, "respectcase", 7))
                continue;  // matching is always case-sensitive
            else
                return err_rc(198);
        }
    } else if (*t) {
        return err_rc(198);
    }

    DIR* d = opendir(dirname.empty() ? "." : dirname.c_str());
    if (!d) {
        out_level_scope lv(OUT_ERROR);
        out_text("directory ");
        out_text(dirname.c_str());
        out_text(" not found\n");
        return 601;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        // The entries for the directory itself and its parent are not listed under any kind.
        if (ext_is(n, ".") || ext_is(n, "..")) continue;
        struct stat st;
        const std::string path = (dirname.empty() ? std::string(".") : dirname) + "/" + n;
        // stat follows a symbolic link, so a link to a file counts as a file. A link whose target
        // is missing fails there and is then described by lstat, which puts it under "other". An
        // entry that neither call can describe is skipped.
        if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
        const int entry_kind = S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? 1 : 2;
        // Directories whose names begin with a dot are left out; files that begin with one are
        // listed if the pattern matches.
        if (entry_kind != kind || (kind == 1 && n[0] == '.')) continue;
        if (!expr_wildcard_match(n, static_cast<int>(strlen(n)), pattern.c_str(), static_cast<int>(pattern.size())))
            continue;
        names.emplace_back(n);
    }
    closedir(d);
    // Listed in byte order, so that a listing does not depend on the file system.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        // A name that contains a double quote is wrapped in compound quotes, so that the list can
        // be split into names again; other names get simple quotes. The quotes count toward the
        // macro's length.
        const bool compound = n.find('"') != std::string::npos;
        std::string quoted = compound ? "`\"" + n + "\"'" : "\"" + n + "\"";
        if (!append_word(out, quoted.c_str())) {
            // With nofail the list ends at the last whole name that fitted. The names were sorted
            // first, so these are the first ones in byte order.
            if (!fail) break;
            out_level_scope lv(OUT_ERROR);
            out_text("too many filenames\n");
            return 134;
        }
    }
    ext_set_text(result, out.c_str());
    return 0;
}

// `properties cmdname'.
int32_t properties(tok_cursor* cur, char* result)
{
    std::string name = tok_next(cur, tok_delims_std);
    if (name.empty() || syn_check_name(name.c_str(), 1)) return 198;
    if (int32_t rc = ext_expect_end(cur)) return rc;
    // Built-in commands come before programs. One that is not named below returns 0 with the empty
    // text that mac_ext_function put in result.
    if (const char* builtin = exec_canonical_name(name.c_str())) {
        if (ext_is(builtin, "_regress") || ext_is(builtin, "_probit") || ext_is(builtin, "_oprobit"))
            ext_set_text(result, "svy");
        else if (ext_is(builtin, "_logit") || ext_is(builtin, "_ologit"))
            ext_set_text(result, "or svy");
        else if (ext_is(builtin, "_mlogit"))
            ext_set_text(result, "rrr svy");
        return 0;
    }
    void* prog = prog_find(name.c_str(), prog_def_scope(), 1);
    if (!prog) {
        char path[4096];
        // The program is not in memory, so its file is looked for and loaded, because the
        // properties are kept in the program's record.
        if (path_find_ado(name.c_str(), "ado", 1, path)) {
            char saved[sizeof cmd_word];
            // cmd_word belongs to the command now running. It is set to the program's name for the
            // time of the load and put back before rc is tested, so a failed load restores it too.
            memcpy(saved, cmd_word, sizeof saved);
            snprintf(cmd_word, sizeof cmd_word, "%s", name.c_str());
            const int32_t rc = exec_autoload(name.c_str(), "ado", 0);
            memcpy(cmd_word, saved, sizeof saved);
            if (rc) return rc;
            // The load returns a code and not the program, so the lookup is repeated. A file that
            // loads without defining this name ends as not found.
            prog = prog_find(name.c_str(), prog_def_scope(), 1);
        }
    }
    if (!prog) return err_not_found(name.c_str());
    ext_set_text(result, static_cast<const prog_rec*>(prog)->properties);
    return 0;
}

// `tsnorm opstring [, varname]'.
int32_t ts_normalise(tok_cursor* cur, char* result)
{
    std::string text = tok_next(cur, tok_delims_word);
    if (text.empty()) return err_rc(198);
    bool with_var = false;
    const char* t = tok_next(cur, tok_delims_std);
    if (ext_is(t, ",")) {
        if (!tok_abbrev_match(tok_next(cur, tok_delims_std), "varname", 3)) return err_rc(198);
        with_var = true;
        if (int32_t rc = ext_expect_end(cur)) return rc;
    } else if (*t) {
        return err_rc(198);
    }
    std::string ops = text, var;
    if (with_var) {
        // With varname the text is split at its last dot: "L.D.gnp" gives the operators "L.D" and
        // the variable "gnp". Without a dot the whole text is the variable and the operators are
        // empty.
        const size_t dot = text.rfind('.');
        ops = dot == std::string::npos ? std::string() : text.substr(0, dot);
        var = dot == std::string::npos ? text : text.substr(dot + 1);
        // Only the form of the name is checked; the variable need not exist.
        if (syn_check_name(var.c_str(), 1)) return 198;
    }
    syn_tsop rec{};
    if (int32_t rc = syn_tsop_parse(&rec, ops.c_str())) return rc;
    std::string out = syn_tsop_text(&rec, 0);
    // When the operators come to nothing, the dot is left out as well and the result is the bare
    // name.
    if (with_var) out = out.empty() ? var : out + "." + var;
    ext_set_text(result, out.c_str());
    return 0;
}

// `r(scalars)', `e(macros)', `s(...)'.
int32_t saved_list(char result_class, tok_cursor* cur, char* result)
{
    // The class letter has already been read as the function's name by mac_ext_function, so the
    // text here starts at the parenthesis.
    if (!ext_is(tok_next(cur, tok_delims_std), "(")) return err_rc(198);
    std::string kind = tok_next(cur, tok_delims_std);
    if (kind != "scalars" && kind != "macros" && kind != "matrices" && kind != "functions") return err_rc(198);
    if (!ext_is(tok_next(cur, tok_delims_std), ")")) return err_rc(198);
    if (int32_t rc = ext_expect_end(cur)) return rc;
    // A letter other than r or e is taken as s; the dispatcher passes just these three.
    const int cls = result_class == 'r' ? RES_CLASS_R : result_class == 'e' ? RES_CLASS_E : RES_CLASS_S;
    const int what = kind == "scalars" ? 1 : kind == "macros" ? 2 : kind == "matrices" ? 3 : 4;
    return res_names_list(cls, what, result, macrolen);
}

// `constraint #' and `constraint dir'.
int32_t constraint(tok_cursor* cur, char* result)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (ext_is(t, "dir")) {
        if (int32_t rc = ext_expect_end(cur)) return rc;
        std::vector<long long> numbers;
        char name[EXT_NAME_BUF];
        for (void* p = obj_next(nullptr, name, OBJ_CONSTRAINT, nullptr); p; p = obj_next(p, name, OBJ_CONSTRAINT, nullptr)) {
            // Constraints are stored under their numbers as text. Converting them back lets the
            // list be sorted by value, so that 2 comes before 10.
            numbers.push_back(atoll(name));
            poll_counter += 1;
            // Events are polled once the counter reaches its limit and not at every step, so a
            // long walk can be interrupted at little cost. A pending break ends it with return
            // code 1 and leaves result empty.
            if (poll_counter >= poll_every_fast) util_poll_events();
            if (break_flag) return 1;
        }
        std::sort(numbers.begin(), numbers.end());
        std::string out;
        for (long long n : numbers)
            if (!append_word(out, std::to_string(n).c_str())) break;
        ext_set_text(result, out.c_str());
        return 0;
    }
    int32_t n;
    if (syn_str_to_int(t, &n) != 0 || n < 0) return err_rc(198);
    if (int32_t rc = ext_expect_end(cur)) return rc;
    // The number is turned back into plain digits to form the name used in the store. A constraint
    // that is not defined is no error: result stays empty.
    if (const char* text = static_cast<const char*>(obj_find_plain(std::to_string(n).c_str(), OBJ_CONSTRAINT)))
        ext_set_text(result, text);
    return 0;
}

// `all globals|scalars|matrices ["pattern"]', and from 8.20 on `all
// numeric scalars' and `all string scalars'.
int32_t object_list(tok_cursor* cur, char* result)
{
    const char* t = tok_next(cur, tok_delims_std);
    int only = 0;  // 1 numeric scalars, 2 string scalars
    // Under an earlier version setting these two words are not recognised and fall through to the
    // 198 below.
    if (set_version >= 820 && (ext_is(t, "numeric") || ext_is(t, "string"))) {
        only = t[0] == 'n' ? 1 : 2;
        t = tok_next(cur, tok_delims_std);
        if (!ext_is(t, "scalars")) return err_rc(198);
    }
    int32_t kind;
    if (ext_is(t, "globals"))
        kind = OBJ_GLOBAL_MACRO;
    else if (ext_is(t, "scalars"))
        kind = OBJ_SCALAR;
    else if (ext_is(t, "matrices"))
        kind = OBJ_MATRIX;
    else
        return err_rc(198);
    std::string pattern;
    bool has_pattern = false;
    t = tok_next(cur, tok_delims_std);
    if (*t) {
        // The pattern must be quoted. The token keeps its opening quote, which is why the copy
        // starts at t + 1.
        if (t[0] != '"' || tok_last_start(cur)[0] != '"') return err_rc(198);
        pattern = t + 1;
        if (pattern.size() >= 2048) return err_rc(198);
        has_pattern = true;
        if (int32_t rc = ext_expect_end(cur)) return rc;
    }
    std::string out;
    char name[EXT_NAME_BUF];
    for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr)) {
        // A user length of 0 marks a numeric scalar, and any other length a string scalar.
        if (only == 1 && obj_user_length(p) != 0) continue;
        if (only == 2 && obj_user_length(p) == 0) continue;
        if (has_pattern &&
            !expr_wildcard_match(name, static_cast<int>(strlen(name)), pattern.c_str(), static_cast<int>(pattern.size())))
            continue;
        // Names come in the order of the walk and are not sorted. When the next one does not fit,
        // the list ends without an error.
        if (!append_word(out, name)) break;
    }
    ext_set_text(result, out.c_str());
    return 0;
}

// Width of text in the graph font at 36 points, in hundredths of the
// point size scaled by 1.05. No graph font service exists in this build:
// the stand-in metric gives every display column the advance of a
// fixed-pitch face, 0.6 of the point size.
double graph_text_width(const char* text)
{
    constexpr double points = 36.0;
    constexpr double advance = 0.6;
    // A text 10 columns wide gives 10 * 0.6 * 36 = 216. graph_length scales this further.
    return u8_display_width(text, static_cast<long>(strlen(text))) * advance * points;
}

// Measures text written directly on the line, not the contents of a macro. Blanks around it are
// dropped before the quotes are looked for, while blanks inside the quotes count.
int32_t graph_length(tok_cursor* cur, char* result)
{
    // The text is the rest of the line; one enclosing pair of simple or
    // compound quotes is not part of it.
    std::string text = tok_skip_blanks(cur);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // The size tests keep a lone quote character from being taken as both the opening and the
    // closing one. Compound quotes take two bytes at each end, hence 4.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    else if (text.size() >= 4 && text.compare(0, 2, "`\"") == 0 && text.compare(text.size() - 2, 2, "\"'") == 0)
        text = text.substr(2, text.size() - 4);
    // An installed hook replaces the built-in measure; both results are scaled in the same way
    // below.
    const double w = interp_hooks.graph_text_width ? interp_hooks.graph_text_width(text.c_str())
                                                   : graph_text_width(text.c_str());
    // Ten columns under the built-in measure give 216 * 1.05 / 100 = 2.268.
    const double width = w * 1.05 / 100.0;
    cur->pos += strlen(cur->pos);
    char number[48];
    mac_number_text(number, width, "%18.0g");
    ext_set_text(result, number);
    return 0;
}

// Shared by copy, ustrlen and udstrlen, which read the same arguments and differ in what they
// report: 0 the text, 1 its length in characters, 2 its width in display columns. mac_ext_length
// gives the length in bytes.
int32_t macro_value(tok_cursor* cur, char* result, int what)
{
    char name[EXT_NAME_BUF];
    if (int32_t rc = mac_ext_macname(cur, name)) return rc;
    if (int32_t rc = ext_expect_end(cur)) return rc;
    // Works on a copy of the value, held as a terminated text.
    std::vector<char> value = mlist_value_copy(name);
    const long n = static_cast<long>(strlen(value.data()));
    switch (what) {
    case 0: ext_set_text(result, value.data()); break;
    case 1: ext_set_number(result, u8_strlen(value.data(), n)); break;
    default: ext_set_number(result, u8_display_width(value.data(), n)); break;
    }
    return 0;
}

// rownames ... colfullnames: the matrix layer writes the texts; without it
// every matrix name is unknown.
int32_t matrix_stripe(tok_cursor* cur, char* result, const char* function)
{
    if (interp_hooks.stripe_text) {
        // "row" and "col" are both three letters long, so the rest of the name says which part is
        // wanted: "roweq" gives columns 0 and what 0, "colfullnames" gives columns 1 and what 3.
        // This needs the full name from the table, not a word the user may have shortened.
        const int columns = strncmp(function, "col", 3) == 0;
        const char* tail = function + 3;
        const int what = strcmp(tail, "eq") == 0 ? 0 : strcmp(tail, "prefix") == 0 ? 1 : strcmp(tail, "names") == 0 ? 2 : 3;
        return interp_hooks.stripe_text(cur, result, columns, what);
    }
    const char* t = tok_next(cur, tok_delims_std);
    if (!*t) return err_rc(198);
    return err_matrix_not_found(t);
}

// One value for each case of mac_ext_function. Names that are handled alike share one: the eight
// row and column functions use stripe, and strlen uses length.
enum class fn_id {
    type, format, value, variable, environment, tempvar, tempfile, stripe, sortedby, display, word, chars,
    label, regexmatch, regexreplace, regexsubexp, list, set, log, subinstr, sysdir, piece, data, dir,
    adosubdir, length_graph, ovtxlength, graphovtxlength, properties, pwd, dirsep, tsnorm, r, e, s, serset,
    length, permname, constraint, all, copy, ustrlen, udstrlen
};

// One row of the table below: the full name, the fewest letters that are accepted for it, and the
// case it leads to.
struct fn_entry {
    const char* name;
    int min;  // 0: the whole word
    fn_id id;
};

// The first match wins, so a new entry must not share an accepted abbreviation with an earlier
// one. The minimums keep the present names apart: "rown", "rowe", "rowp" and "rowf" differ at the
// fourth letter, and "regex" is regexmatch because the other two need six letters.
constexpr fn_entry functions[] = {
    {"type", 1, fn_id::type},
    {"format", 1, fn_id::format},
    {"value", 3, fn_id::value},
    {"variable", 3, fn_id::variable},
    {"environment", 3, fn_id::environment},
    {"tempvar", 5, fn_id::tempvar},
    {"tempfile", 5, fn_id::tempfile},
    {"rownames", 4, fn_id::stripe},
    {"colnames", 4, fn_id::stripe},
    {"roweq", 4, fn_id::stripe},
    {"coleq", 4, fn_id::stripe},
    {"rowprefix", 4, fn_id::stripe},
    {"colprefix", 4, fn_id::stripe},
    {"rowfullnames", 4, fn_id::stripe},
    {"colfullnames", 4, fn_id::stripe},
    {"sortedby", 4, fn_id::sortedby},
    {"display", 2, fn_id::display},
    {"word", 4, fn_id::word},
    {"char", 4, fn_id::chars},
    {"label", 3, fn_id::label},
    {"regexmatch", 5, fn_id::regexmatch},
    {"regexreplace", 6, fn_id::regexreplace},
    {"regexsubexp", 6, fn_id::regexsubexp},
    {"list", 4, fn_id::list},
    {"set", 3, fn_id::set},
    {"log", 3, fn_id::log},
    {"subinstr", 8, fn_id::subinstr},
    {"sysdir", 6, fn_id::sysdir},
    {"piece", 0, fn_id::piece},
    {"data", 0, fn_id::data},
    {"dir", 0, fn_id::dir},
    {"adosubdir", 0, fn_id::adosubdir},
    {"_length", 0, fn_id::length_graph},
    {"ovtxlength", 0, fn_id::ovtxlength},
    {"graphovtxlength", 0, fn_id::graphovtxlength},
    {"properties", 0, fn_id::properties},
    {"pwd", 0, fn_id::pwd},
    {"dirsep", 0, fn_id::dirsep},
    {"tsnorm", 0, fn_id::tsnorm},
    {"r", 0, fn_id::r},
    {"e", 0, fn_id::e},
    {"s", 0, fn_id::s},
    {"serset", 0, fn_id::serset},
    {"length", 0, fn_id::length},
    {"strlen", 0, fn_id::length},
    {"permname", 0, fn_id::permname},
    {"constraint", 0, fn_id::constraint},
    {"all", 0, fn_id::all},
    {"copy", 0, fn_id::copy},
    {"ustrlen", 0, fn_id::ustrlen},
    {"udstrlen", 0, fn_id::udstrlen},
};

// Returns the entry and not just its id, since matrix_stripe needs the full name. Null means that
// the word is no function.
const fn_entry* find_function(const char* word)
{
    for (const fn_entry& f : functions) {
        if (f.min == 0 ? ext_is(word, f.name) : tok_abbrev_match(word, f.name, f.min)) return &f;
    }
    return nullptr;
}

}  // namespace

// ---- Saved-result names ------------------------------------------------------------

// ---- Shared readers -------------------------------------------------------------

int32_t mac_ext_macname(tok_cursor* cur, char* name)
{
    // Reads "local name" or "global name" and writes the name under which the macro is stored; the
    // kind word may be shortened to one letter. Whether the macro exists is not checked here.
    const char* t = tok_next(cur, tok_delims_std);
    bool local;
    if (*t && tok_abbrev_match(t, "local", 1))
        local = true;
    else if (*t && tok_abbrev_match(t, "global", 1))
        local = false;
    else
        return err_rc(198);
    t = tok_next(cur, tok_delims_std);
    if (!*t) return err_rc(198);
    return mlist_store_name(t, local, name);
}

// Reads a quoted text into dst, which must hold macrolen bytes. Failure is a plain 198, not passed
// through err_rc, and dst is then left as it was.
int32_t mac_ext_quoted(tok_cursor* cur, char* dst)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (t[0] != '"' || cur->redelivered) return 198;
    const char *cs, *ce, *after;
    if (tok_quoted_span(cur, nullptr, &cs, &ce, &after) != 0) return 198;
    size_t n = static_cast<size_t>(ce - cs);
    // A longer text is cut without an error, leaving room for the terminator.
    if (n > static_cast<size_t>(macrolen) - 1) n = static_cast<size_t>(macrolen) - 1;
    memcpy(dst, cs, n);
    dst[n] = 0;
    return 0;
}

// The length in bytes, taken from the stored length without copying the value.
int32_t mac_ext_length(tok_cursor* cur, char* result)
{
    char name[EXT_NAME_BUF];
    if (int32_t rc = mac_ext_macname(cur, name)) return rc;
    if (int32_t rc = ext_expect_end(cur)) return rc;
    int32_t length = 0;
    mac_find_len(name, &length);
    // The stored length is one more than the text's own, so 6 is reported as 5. A macro that is
    // not found leaves length at 0, and the test keeps that from becoming -1.
    ext_set_number(result, length > 0 ? length - 1 : 0);
    return 0;
}

// Measures the macro's value as it would be displayed, so the answer can differ from the count of
// bytes given by mac_ext_length.
int32_t mac_ext_ovtxlen(tok_cursor* cur, char* result, int graph)
{
    char name[EXT_NAME_BUF];
    if (int32_t rc = mac_ext_macname(cur, name)) return rc;
    if (int32_t rc = ext_expect_end(cur)) return rc;
    std::vector<char> value = mlist_value_copy(name);
    // Graph text is measured as the Results window measures it: this build
    // has no graph text renderer of its own.
    (void)graph;
    ext_set_number(result, out_ovtx_width(value.data()));
    return 0;
}

// Writes the working directory to dst and returns dst. If it cannot be had, or does not fit in
// size bytes, the text is empty and no error is raised.
char* mac_pwd_text(char* dst, int32_t size)
{
    if (!getcwd(dst, static_cast<size_t>(size))) {
        dst[0] = 0;
        return dst;
    }
    size_t n = strlen(dst);
    // A slash at the end is dropped, except when the path is the root "/" alone, which would
    // otherwise become empty.
    if (n > 1 && dst[n - 1] == '/') dst[n - 1] = 0;
    return dst;
}

// ---- The dispatcher ------------------------------------------------------------------

int32_t mac_ext_function(tok_cursor* cur, char* result)
{
    // Cleared first because several functions return 0 without writing: an environment variable
    // that is not set, a constraint that is not defined, a built-in command without properties. A
    // line that fails before writing leaves an empty text as well.
    result[0] = 0;
    const char* word = tok_next(cur, tok_delims_std);
    if (!*word) return err_rc(198);
    const fn_entry* f = find_function(word);
    // The unknown word itself is named in the message; a missing one was reported as 198 above.
    if (!f) return err_not_allowed(word);

    switch (f->id) {
    case fn_id::type: return variable_fact(cur, result, var_fact::type);
    case fn_id::format: return variable_fact(cur, result, var_fact::format);
    case fn_id::value: return variable_fact(cur, result, var_fact::value_label);
    case fn_id::variable: return variable_fact(cur, result, var_fact::var_label);
    case fn_id::environment: {
        const char* t = tok_next(cur, tok_delims_word);
        if (!*t) return err_rc(198);
        const char* value = getenv(t);
        // A variable that is not set gives an empty macro and return code 0, so a caller cannot
        // tell it from one set to nothing.
        if (!value) return 0;
        size_t n = strlen(value);
        if (n >= static_cast<size_t>(macrolen)) n = static_cast<size_t>(macrolen) - 2;
        memcpy(result, value, n);
        result[n] = 0;
        return 0;
    }
    case fn_id::tempvar:
        // The end of the line is checked before the name is made, so that a line in error does not
        // use one up.
        if (int32_t rc = ext_expect_end(cur)) return rc;
        util_tempname_new(result);
        return 0;
    case fn_id::tempfile:
        if (int32_t rc = ext_expect_end(cur)) return rc;
        util_tmpfile_new(result);
        return 0;
    // Passes the name from the table and not the word typed: matrix_stripe compares whole endings,
    // and for "rown" it would not find "names".
    case fn_id::stripe: return matrix_stripe(cur, result, f->name);
    case fn_id::sortedby: return sorted_by(cur, result);
    case fn_id::display:
        // display is supplied by another layer through a hook; while none is installed, the
        // function is refused with 198.
        if (!interp_hooks.ext_display) return err_rc(198);
        return interp_hooks.ext_display(cur, cmd_dispatch_block, result);
    case fn_id::word: return mac_ext_word(cur, result);
    case fn_id::chars: return characteristic(cur, result);
    case fn_id::label: return value_label(cur, result);
    case fn_id::regexmatch: return mac_ext_regex(cur, result, 0);
    case fn_id::regexreplace: return mac_ext_regex(cur, result, 1);
    case fn_id::regexsubexp: return mac_ext_regex(cur, result, 2);
    case fn_id::list: return mac_list_function(cur, result);
    case fn_id::set: return set_xmac_set(cur, result);
    case fn_id::log: return set_xmac_log(cur, result);
    case fn_id::subinstr: return mac_ext_subinstr(cur, result);
    case fn_id::sysdir: {
        std::string name;
        if (!read_name_word(cur, &name) || name.size() >= static_cast<size_t>(PATH_SYSDIR_MAX)) return err_rc(198);
        if (int32_t rc = ext_expect_end(cur)) return rc;
        // path_sysdir_expand is given a buffer of fixed size that it may write to, not the string
        // itself. The resize fills the rest with zeros, which also terminates the name.
        std::vector<char> entry(name.begin(), name.end());
        entry.resize(static_cast<size_t>(PATH_SYSDIR_MAX) + 2, 0);
        ext_set_text(result, path_sysdir_expand(entry.data()));
        return 0;
    }
    case fn_id::piece: return mac_ext_piece(cur, result);
    case fn_id::data: {
        if (!tok_abbrev_match(tok_next(cur, tok_delims_std), "label", 1)) return err_rc(198);
        if (int32_t rc = ext_expect_end(cur)) return rc;
        char label[321];
        ext_set_text(result, ds_get_datalabel(label));
        return 0;
    }
    case fn_id::dir: return directory(cur, result);
    case fn_id::adosubdir: {
        std::string name;
        if (!read_name_word(cur, &name)) return err_rc(198);
        if (int32_t rc = ext_expect_end(cur)) return rc;
        char sub[64];
        ext_set_text(result, prog_subdir_for(name.c_str(), sub));
        return 0;
    }
    case fn_id::length_graph: return graph_length(cur, result);
    case fn_id::ovtxlength: return mac_ext_ovtxlen(cur, result, 0);
    case fn_id::graphovtxlength: return mac_ext_ovtxlen(cur, result, 1);
    case fn_id::properties: return properties(cur, result);
    case fn_id::pwd:
        if (int32_t rc = ext_expect_end(cur)) return rc;
        // No copy through ext_set_text is needed, as mac_pwd_text writes within the size it is
        // given.
        mac_pwd_text(result, macrolen);
        return 0;
    case fn_id::dirsep:
        if (int32_t rc = ext_expect_end(cur)) return rc;
        strcpy(result, "/");
        return 0;
    case fn_id::tsnorm: return ts_normalise(cur, result);
    case fn_id::r: return saved_list('r', cur, result);
    case fn_id::e: return saved_list('e', cur, result);
    case fn_id::s: return saved_list('s', cur, result);
    case fn_id::serset:
        if (!interp_hooks.serset_macro) return err_rc(198);
        return interp_hooks.serset_macro(cur, result);
    case fn_id::length: return mac_ext_length(cur, result);
    case fn_id::permname: return permname(cur, result);
    case fn_id::constraint: return constraint(cur, result);
    case fn_id::all: return object_list(cur, result);
    case fn_id::copy: return macro_value(cur, result, 0);
    case fn_id::ustrlen: return macro_value(cur, result, 1);
    case fn_id::udstrlen: return macro_value(cur, result, 2);
    }
    // Every case above returns, so this is reached only for an id that has been added without a
    // case.
    return err_rc(198);
}
