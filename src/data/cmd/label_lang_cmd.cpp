/*
 * Runs the language subcommand of _label: with no name it lists the label languages and posts r()
 * results, and with a name it selects, creates, renames or deletes one. label_language parses the
 * line first, then hands the name to one helper. The helpers check the name against the store,
 * print their own refusals and return a code, 0 for success. The languages themselves live behind
 * the dm_lang_ functions, so this code keeps no state between calls. label_read_opts is shared
 * with other label lines, so changes to it reach beyond languages.
 */
#include "data/cmd/label_lang_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/label_lang.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// A message of the language subcommand in the error style, then its code.
int32_t lang_refuse(const std::string& text, int32_t rc)
{
    // The code is passed back unchanged so that a caller can print and return in one statement. A
    // caller that passes 0 gets the message without a failure.
    out_level_scope lvl(OUT_ERROR);
    out_text(text.c_str());
    return rc;
}

// The code of a failed operation, with the message the store did not print.
int32_t lang_failed(int32_t rc)
{
    // Codes without a case here get their message from err_rc.
    if (rc == 1000) return lang_refuse("cannot create new language; too many languages\n", 1000);
    if (rc == 1004) return rc;  // the store printed its own message
    return err_rc(rc);
}

void say_now_current(const std::string& name)
{
    out_level_scope lvl(OUT_TEXT);
    out_text(("(language " + name + " now current language)\n").c_str());
}

// A {col} line: the text-style caption, then the command in the result style.
int32_t lang_col_line(const char* caption, const char* command)
{
    {
        out_level_scope lvl(OUT_TEXT);
        out_ovtx(caption);
    }
    out_level_scope lvl(OUT_RESULT);
    return out_ovtx(command);
}

// The r() results are posted last, so a listing that fails or is interrupted posts none of its
// own.
int32_t list_languages()
{
    // Old results go before the first call that can fail, so a failed listing does not leave them
    // behind.
    res_r_clear();
    if (int32_t rc = dm_lang_ensure()) return lang_failed(rc);
    const std::string current = dm_lang_current();
    const std::vector<std::string> names = dm_lang_list();
    {
        out_level_scope lvl(OUT_TEXT);
        out_ovtx("{title:Language for variable and value labels}\n");
        out_ovtx("\n");
    }
    // The list of choices and the hint on selecting are shown only from two languages up.
    if (names.size() <= 1) {
        {
            out_level_scope lvl(OUT_TEXT);
            out_ovtx("{p 4 4 2}\n");
            out_ovtx("In this dataset, value and variable labels\n");
            out_ovtx("have been defined in only one\n");
            out_ovtx("language:  ");
        }
        {
            out_level_scope lvl(OUT_RESULT);
            out_text(current.c_str());
        }
        out_level_scope lvl(OUT_TEXT);
        out_ovtx("\n");
        out_ovtx("{p_end}\n");
    } else {
        {
            out_level_scope lvl(OUT_TEXT);
            out_ovtx("    Available languages:\n");
        }
        for (const std::string& n : names) {
            out_level_scope lvl(OUT_RESULT);
            out_spaces(12);
            out_text(n.c_str());
            // A break ends the listing with code 1, before the results are posted.
            if (out_text("\n") || break_flag) return 1;
        }
        {
            out_level_scope lvl(OUT_TEXT);
            out_ovtx("\n");
        }
        lang_col_line("{col 5}Currently set is:{col 37}", (". label language " + current + "\n\n").c_str());
        lang_col_line("{col 5}To select different language:{col 37}", ". label language <{it:name}>\n");
    }
    {
        out_level_scope lvl(OUT_TEXT);
        out_ovtx("\n");
    }
    lang_col_line("{col 5}To create new language:{col 37}", ". label language <{it:name}>, new\n");
    lang_col_line("{col 5}To rename current language:{col 37}", ". label language <{it:name}>, rename\n");

    // With two languages en and fr, en being current, k is 2, language is en and languages holds
    // both names.
    if (int32_t rc = res_r_post_scalar("k", RES_ORDINARY, static_cast<double>(names.size()))) return rc;
    if (int32_t rc = res_r_post_macro("language", current.c_str(), RES_ORDINARY)) return rc;
    return res_r_post_macro("languages", dm_lang_join(names).c_str(), RES_ORDINARY);
}

// Asking for the language already in use is a success with a note. That test comes first, so the
// store is not asked to switch.
int32_t select_language(const std::string& name)
{
    const std::string current = dm_lang_current();
    if (current == name) {
        out_level_scope lvl(OUT_TEXT);
        out_text("(");
        {
            out_level_scope res(OUT_RESULT);
            out_text(name.c_str());
        }
        out_text(" already current language)\n");
        return 0;
    }
    if (!dm_lang_is_defined(name.c_str())) return lang_refuse("language " + name + " not defined\n", 111);
    if (int32_t rc = dm_lang_select(name.c_str())) return lang_failed(rc);
    return 0;
}

// An existing name is refused with 110 before the store is changed; copy is handed on to the
// store.
int32_t new_language(const std::string& name, bool copy)
{
    if (dm_lang_is_defined(name.c_str())) return lang_refuse("language " + name + " already exists\n", 110);
    if (int32_t rc = dm_lang_new(name.c_str(), copy)) return lang_failed(rc);
    say_now_current(name);
    return 0;
}

// The new name must be unused. The current language counts as defined, so renaming en to en also
// ends with 110.
int32_t rename_language(const std::string& name)
{
    if (dm_lang_is_defined(name.c_str())) return lang_refuse("language " + name + " already exists\n", 110);
    // The old name is read before the rename, because afterwards the store would report the new
    // one as current.
    const std::string old = dm_lang_current();
    if (int32_t rc = dm_lang_rename(name.c_str())) return lang_failed(rc);
    out_level_scope lvl(OUT_TEXT);
    out_text(("(language " + old + " renamed " + name + ")\n").c_str());
    return 0;
}

int32_t delete_language(const std::string& name)
{
    if (!dm_lang_is_defined(name.c_str())) return lang_refuse("language " + name + " not defined\n", 111);
    // Only the last remaining language is refused. A current language that has others beside it
    // may go, and another then takes its place.
    if (dm_lang_is_current(name.c_str()) && dm_lang_list().size() <= 1)
        return lang_refuse("language " + name + " is the only language defined; it may not be deleted\n", 119);
    // An empty name after the call means there is no change of current language to report.
    std::string now_current;
    if (int32_t rc = dm_lang_delete(name.c_str(), &now_current)) return lang_failed(rc);
    if (!now_current.empty()) say_now_current(now_current);
    return 0;
}

}  // namespace

int32_t label_read_opts(tok_cursor* cur, syn_block* b)
{
    // Cleared before the early return below, so a line without options does not see those of an
    // earlier parse.
    b->opt_n = 0;
    syn_opts_reset(b);
    const char* t = tok_next(cur, tok_delims_std);
    if (!*t) return 0;
    if (strcmp(t, ",") != 0) return err_rc(198);
    static constexpr syn_cmd_spec line_spec{.options = SYN_OPTIONAL};
    syn_cmd_spec_apply(b, line_spec);
    return syn_parse_opts(cur, b);
}

// Reads the name, then the options, and checks the whole line before the store is touched. The
// existence of the language is left to the helpers.
int32_t label_language(tok_cursor* cur, syn_block* b)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty()) return list_languages();
    // A line such as "language, new" has options but no name, and is an error rather than a
    // request for the list.
    if (name == ",") return syn_report_bad_name("");
    if (!dm_lang_name_ok(name.c_str())) return syn_report_bad_name(name.c_str());

    if (int32_t rc = label_read_opts(cur, b)) return rc;
    const int is_new = syn_opt_onoff(b, "new", 3, 0);
    const int copy = syn_opt_onoff(b, "copy", 4, 0);
    const int rename = syn_opt_onoff(b, "rename", 3, 0);
    const int del = syn_opt_onoff(b, "delete", 6, 0);
    // Has to follow the four lookups above: what they did not take is an option this subcommand
    // does not know.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The flags are added up as 0 or 1, so a sum of 2 or 3 means that actions were combined.
    if (is_new + rename + del > 1)
        return lang_refuse("options -delete-, -new-, and -rename- may be not be combined\n", 198);
    // The result is ignored on purpose of the 0 code: the message appears and the line goes on, so
    // "fr, copy" still selects fr.
    if (copy && !is_new) lang_refuse("option -copy- may only be specified with option -new-\n", 0);

    // Comes after the syntax checks, so a mistyped line returns before the store is called, and
    // before the helpers, which query the store.
    if (int32_t rc = dm_lang_ensure()) return lang_failed(rc);
    if (is_new) return new_language(name, copy != 0);
    if (rename) return rename_language(name);
    if (del) return delete_language(name);
    return select_language(name);
}
