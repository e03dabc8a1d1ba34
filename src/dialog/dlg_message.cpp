// The message interpreter of dialogs.
#include "dialog/dlg_message.h"

#include <cstdio>
#include <cstring>

#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_program.h"
#include "interp/class/class_path.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/exec/prefix.h"
#include "unicode/utf8text.h"

namespace {

// Counts the scripts and programs now running. A script's messages can start further scripts, and
// this count is what stops one that keeps starting itself. Class calls and view do not raise it.
int32_t nesting = 0;

struct nest_scope {
    nest_scope() { ++nesting; }
    ~nest_scope() { --nesting; }
};

bool class_call(const char* text, cls_key obj)
{
    if (!obj) return false;
    const exec_nest_guard keep;
    return cls_exec_path(text, obj) == 0;
}

// The block member of the resource a script or program message names,
// when nothing follows the name.
cls_key block_member(tok_cursor* c, cls_key resource, char* name, size_t size)
{
    snprintf(name, size, "%s", tok_next(c, tok_delims_std));
    if (!name[0] || *tok_skip_blanks(c)) return CLS_NULL;
    cls_key k = resource ? cls_member(resource, name, nullptr) : CLS_NULL;
    if (!k || !cls_deref(&k)) return CLS_NULL;
    return k;
}

bool run_script(const dlg_ctrlinfo* info, cls_key script)
{
    nest_scope nest;
    // The last index is asked for again on each pass, because a message may change the script
    // while it runs.
    for (int32_t i = 0; i <= cls_array_last(script); ++i) {
        cls_key e = cls_array_get(script, i);
        if (!e || !cls_deref(&e) || cls_type_of(e) != CLS_STRING) continue;
        // The message works on a copy, since it may replace or drop the element it came from. A
        // message that is not handled does not stop the ones after it.
        char text[DLG_MESSAGE_MAX + 1];
        snprintf(text, sizeof text, "%s", cls_get_string(e));
        dlg_send_message(info, text);
    }
    return true;
}

bool interpret(const dlg_ctrlinfo* info, const char* text)
{
    tok_cursor c;
    tok_init(&c, text);
    char word[64];
    // The word is copied because block_member reads another token before the word's first letter
    // is tested again.
    snprintf(word, sizeof word, "%s", tok_next(&c, tok_delims_std));
    const char* rest = tok_skip_blanks(&c);
    if (strcmp(word, ".") == 0) return false;
    if (strcmp(word, "action") == 0) return info->control && class_call(rest, info->control);
    if (strcmp(word, "gaction") == 0) return class_call(rest, info->resource);
    if (strcmp(word, "script") == 0 || strcmp(word, "program") == 0) {
        // This test comes before nest_scope raises the count, so a level equal to DLG_NEST_MAX
        // still passes and the next one is refused.
        if (nesting > DLG_NEST_MAX) return false;
        char name[DLG_PGM_NAME];
        const cls_key block = block_member(&c, info->resource, name, sizeof name);
        if (!block) return false;
        if (word[0] == 's') return cls_type_of(block) == CLS_ARRAY && run_script(info, block);
        nest_scope nest;
        char out[DLG_PGM_BUF];
        char err[DLG_PGM_NAME];
        // Output and error name go to local buffers and the return code is not looked at: the
        // message counts as handled once the program was run.
        runguipgm(out, DLG_PGM_BUF, block, info->resource, true, err, true);
        return true;
    }
    if (strcmp(word, "view") == 0) {
        exec_nest_guard().run("view", rest);
        return true;
    }
    // Here the first word is part of the class call itself, so the whole text is executed, not
    // rest.
    return class_call(text, info->resource);
}

}  // namespace

int32_t dlg_nesting_level() { return nesting; }

bool dlg_send_message(const dlg_ctrlinfo* info, const char* text)
{
    if (!text) return false;
    while (*text == ' ') ++text;
    char msg[DLG_MESSAGE_MAX + 1];
    const size_t n = dlg_cut_len(text, strlen(text), DLG_MESSAGE_MAX);
    memcpy(msg, text, n);
    msg[n] = 0;
    if (!msg[0]) return false;
    // A message a window sends while the engine waits at its prompt: what
    // it says is a note at the prompt.
    const input_note_scope notes;
    if (set_debug) {
        out_text("handle_message { : ");
        out_text(msg);
        out_text("\n");
    }
    bool handled = false;
    {
        // The executor's line and cursor are put back whatever the message ran.
        const exec_nest_guard keep;
        handled = interpret(info, msg);
    }
    if (set_debug) out_text("} end handle_message\n");
    return handled;
}

bool dlg_send_guarded(const dlg_ctrlinfo* info, const char* text, const char* name)
{
    cls_key count = info->control ? cls_member(info->control, "msgcount", nullptr) : CLS_NULL;
    // A control without a numeric msgcount has nothing to count with, so its message goes out
    // unguarded.
    if (!count || !cls_deref(&count) || cls_type_of(count) != CLS_DOUBLE) return dlg_send_message(info, text);
    // n is the depth this call would reach. A first message makes 1, one it triggers on the same
    // control makes 2, and a third would make 3: it is dropped, yet reported as handled.
    const double n = *cls_get_double(count) + 1;
    if (n > 2) {
        if (set_debug) {
            out_level_scope lv(OUT_ERROR);
            out_text("possible endless loop prevented in ");
            out_text(name ? name : "");
            out_text("\n");
        }
        return true;
    }
    cls_set_double(count, n);
    const bool handled = dlg_send_message(info, text);
    // The count is read afresh because the message may have changed it. If it was reset to 0, the
    // subtraction gives -1 and 0 is stored.
    const double after = *cls_get_double(count) - 1;
    cls_set_double(count, after > 0 ? after : 0);
    return handled;
}

int32_t dlg_run_named_program(cls_key resource, const char* name, char* out, char* errname)
{
    // Both texts are emptied first, so a refusal below does not leave old contents in them. out
    // must have room for DLG_PGM_BUF bytes.
    errname[0] = 0;
    out[0] = 0;
    if (nesting > DLG_NEST_MAX) return pgm_fail(9996, false, "program nested too deeply\n");
    cls_key k = cls_member(resource, name, nullptr);
    if (!k || !cls_deref(&k)) return pgm_fail(9016, false, "program ", name, " not found\n");
    nest_scope nest;
    return runguipgm(out, DLG_PGM_BUF, k, resource, true, errname, false);
}

bool dlg_send_to_dialog(const char* dialog, const char* text)
{
    cls_key res = cls_find(dialog);
    if (!res || !cls_deref(&res) || cls_type_of(res) != CLS_OBJECT) return false;
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.resource = res;
    return dlg_send_message(&info, text);
}
