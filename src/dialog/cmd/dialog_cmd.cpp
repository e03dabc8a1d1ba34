// The _dialog command: loading a dialog from its definition file.
#include "dialog/cmd/dialog_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_rsrc.h"
#include "interp/cmd_ctx.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"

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

// _dialog create name [instance] [, __NAME(name) debug __MESSAGE(text)]
int32_t dialog_create(cmd_ctx& ctx)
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
    if (tok_peek(&ctx.cur) && tok_peek(&ctx.cur) != ',') {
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
    return dlg_load(r, req);
}

}  // namespace

int32_t cmd__dialog(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (t && !strcmp(t, "create")) return dialog_create(ctx);
    return 198;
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
