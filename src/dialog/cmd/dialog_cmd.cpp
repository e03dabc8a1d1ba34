// The _dialog command: loading a dialog from its definition file.
#include "dialog/cmd/dialog_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "dialog/dlg_rsrc.h"
#include "interp/cmd_ctx.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"

namespace {

// An object name made of name characters: a letter or underscore first,
// then letters, digits and underscores, of any length (a dialog's object
// name may be longer than a variable's).
bool object_name_ok(const std::string& s)
{
    if (s.empty()) return false;
    const auto c0 = static_cast<unsigned char>(s[0]);
    if (!(c0 == '_' || (c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z'))) return false;
    for (unsigned char c : s)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

int32_t dialog_create(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (!t || !*t) return err_required("dialog name");
    const std::string name = t;
    if (syn_check_name(name.c_str(), 1)) return 198;
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, SYN_OPTIONS_ONLY)) return rc;
    const bool debug = syn_opt_onoff(&ctx.syn, "debug", 5, 0) == 1;
    std::vector<char> objname(DLG_NAME_MAX + 2);
    syn_opt_string(&ctx.syn, "__NAME", 6, objname.data(), static_cast<int>(objname.size()));
    const bool named = ctx.syn.last_found != 0;
    std::vector<char> message(1024);
    syn_opt_string(&ctx.syn, "__MESSAGE", 9, message.data(), static_cast<int>(message.size()));
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    dlg_rsrc r;
    r.rsrc_name = name;
    r.obj_name = named ? std::string(objname.data()) : name + "_dlg";
    if (!object_name_ok(r.obj_name)) return syn_report_bad_name(r.obj_name.c_str());
    const int32_t rc = dlg_parse(r);
    if (rc) return rc;
    if (debug) dlg_rsrc_dump(r);
    dlg_rsrc_free(r);
    return 0;
}

}  // namespace

int32_t cmd__dialog(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (t && !strcmp(t, "create")) return dialog_create(ctx);
    return err_rc(198);
}
