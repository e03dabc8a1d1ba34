// The _dialog command (loading, showing and discarding dialogs), the
// ON_DOTPROMPT switches and the dialogs built into the interface.
#include "dialog/cmd/dialog_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_submit.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "dialog/dlg_rsrc.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The longest __MESSAGE text.
constexpr int MESSAGE_MAX = 5399;

// An object name made of name characters: a letter or underscore first,
// then letters, digits and underscores, of any length (the object-name
// limit is checked when "_dlg" is appended).
bool object_name_ok(const std::string& s)
{
    if (s.empty()) return false;
    const auto c0 = static_cast<unsigned char>(s[0]);
    if (!(c0 == '_' || (c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z'))) return false;
    for (unsigned char c : s)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// _dialog create name [instance] [, __NAME(name) debug __MESSAGE(text)];
// show takes no instance and shows what it loaded.
int32_t dialog_create(cmd_ctx& ctx, bool show)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    std::string name = t ? t : "";
    if (syn_check_name(name.c_str(), 1)) return 198;
    // The generic post-estimation names open the dialog of the current
    // results; what e() names must be a name like any other.
    if (name == "predict" || name == "estat" || name == "mfx") {
        std::string found;
        const bool ok = name == "predict" ? dlg_predict_name(&found)
                        : name == "estat" ? dlg_estat_name(&found)
                                          : dlg_mfx_name(&found);
        if (!ok) return err_rc(301);
        if (syn_check_name(found.c_str(), 1)) return 198;
        name = found;
    }
    std::string instance;
    if (!show && tok_peek(&ctx.cur) && tok_peek(&ctx.cur) != ',') {
        instance = tok_next(&ctx.cur, tok_delims_std);
        if (syn_check_name(instance.c_str(), 1)) return 198;
    }
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, SYN_OPTIONS_ONLY)) return rc;
    const bool debug = syn_opt_onoff(&ctx.syn, "debug", 5, 0) == 1;
    std::vector<char> objname(DLG_NAME_MAX + 1);
    bool named = false;
    if (instance.empty()) {
        syn_opt_words(&ctx.syn, "__NAME", 6, objname.data(), static_cast<int>(objname.size()), 1);
        named = ctx.syn.last_found != 0;
    }
    std::vector<char> message(MESSAGE_MAX + 1);
    syn_opt_words(&ctx.syn, "__MESSAGE", 9, message.data(), static_cast<int>(message.size()), 1);
    const bool has_message = ctx.syn.last_found != 0;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    dlg_rsrc r;
    r.rsrc_name = name;
    if (!instance.empty()) {
        r.obj_name = instance;
    } else {
        std::string base = named ? std::string(objname.data()) : name;
        // The object name reaches the class system as a path: only name
        // characters may make it up.
        if (!object_name_ok(base)) return syn_report_bad_name(base.c_str());
        if (int32_t rc = dlg_object_name(&base)) return rc;
        r.obj_name = base;
    }
    dlg_load_request req;
    req.debug = debug;
    req.message = has_message ? message.data() : nullptr;
    const std::string obj = r.obj_name;
    if (int32_t rc = dlg_load(r, req)) return rc;
    return show ? dlg_show(obj.c_str(), false, nullptr, false) : 0;
}

// _dialog run objectname
int32_t dialog_run(cmd_ctx& ctx)
{
    const std::string name = tok_next(&ctx.cur, tok_delims_std);
    if (syn_check_name(name.c_str(), 1)) return 198;
    if (*tok_skip_blanks(&ctx.cur)) return err_rc(101);
    return dlg_show(name.c_str(), false, nullptr, false);
}

bool on_screen(const char* name)
{
    const cls_key k = cls_find(name);
    return k && cls_member(k, "_dlg_hwnd", nullptr);
}

// _dialog discard [objectname]
int32_t dialog_discard(cmd_ctx& ctx)
{
    const char* p = tok_skip_blanks(&ctx.cur);
    if (*p == '"') ++p;
    std::string name = tok_next(&ctx.cur, tok_delims_std);
    if (!name.empty() && name[0] == '"') name.erase(0, 1);
    if (name.empty()) {
        std::vector<std::string> names;
        for (int i = 0; const char* e = dlg_table_entry(i); ++i) names.push_back(e);
        for (const auto& n : names) {
            const cls_key k = cls_find(n.c_str());
            if (!k || !cls_member(k, "_dlg_hwnd", nullptr)) continue;
            dlg_close_window(k);
            cls_drop(n.c_str(), false);
        }
        dlg_table_clear();
        return 0;
    }
    name.resize(std::min<size_t>(name.size(), 124));
    for (int i = 0; const char* e = dlg_table_entry(i); ++i) {
        if (strncmp(e, name.c_str(), 124) != 0 || strlen(e) != name.size() || !on_screen(e)) continue;
        dlg_close_window(cls_find(e));
        dlg_table_remove(i);
        return 0;
    }
    return 111;
}

}  // namespace

int32_t cmd__dialog(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (t && !strcmp(t, "create")) return dialog_create(ctx, false);
    if (t && !strcmp(t, "show")) return dialog_create(ctx, true);
    if (t && !strcmp(t, "run")) return dialog_run(ctx);
    if (t && !strcmp(t, "discard")) return dialog_discard(ctx);
    return 198;
}

int32_t cmd__ondot_block(cmd_ctx&)
{
    dlg_ondot_set_blocked(true);
    return 0;
}

int32_t cmd__ondot_unblock(cmd_ctx&)
{
    dlg_ondot_set_blocked(false);
    return 0;
}

// The console program has none of the interface's own dialogs: they are
// refused as in batch mode, with the code a caller can test. The desktop
// opens them through its opener.
int32_t cmd_about_dlg(cmd_ctx& ctx)
{
    if (!dlg_has_builtin_opener()) {
        err_rc(8002);
        return 8002;
    }
    if (*tok_next(&ctx.cur, tok_delims_std)) {
        err_rc(198);
        return 198;
    }
    // The command word as typed may be an abbreviation: the table's name counts.
    dlg_builtin_dialog(ctx.name);
    return 0;
}

int32_t dialog_open_named(const char* name, const char* instance, const char* args)
{
    if (syn_check_name(name, 1)) return 198;
    dlg_rsrc r;
    r.rsrc_name = name;
    if (*instance) {
        if (syn_check_name(instance, 1)) return 198;
        r.obj_name = instance;
    } else {
        std::string base = name;
        if (!object_name_ok(base)) return syn_report_bad_name(base.c_str());
        if (int32_t rc = dlg_object_name(&base)) return rc;
        r.obj_name = base;
    }
    dlg_load_request req;
    req.message = *args ? args : nullptr;
    return dlg_load(r, req);
}
