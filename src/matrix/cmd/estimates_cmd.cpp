#include "matrix/cmd/estimates_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "interp/exec/dispatch.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/results_cmd.h"
#include "matrix/cmd/est_post_cmd.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_table.h"
#include "matrix/mat/mat_results_list.h"

namespace {

constexpr int32_t k_est_slots = 301;
constexpr int32_t k_est_system_slot = 300;
constexpr int32_t k_est_groups = 17;

struct est_slot {
    int32_t state = 0;  // 0 free, -1 held without results, else the type code
    std::string name;
    std::string varname;
    bool estimates = false;
    bool opnames = false;
    std::string file;  // the results' temporary file, renamed while held
};

struct est_hold_table {
    est_slot slots[k_est_slots];
    int32_t auto_restore = 0;  // slot + 1 of the hold made with restore
    bool temp_names = false;   // some hold is named by a temporary name
} EH;

// The object kind of group g of slot s.
int32_t est_held_kind(int32_t s, int32_t g) { return 62 + s + 301 * g; }

// Where each est_family of the results goes: whole kinds, and the kinds of
// which only the S_E_ objects belong to the results.
struct est_family {
    int32_t kind;
    int32_t group;
    bool se_only;
};
constexpr est_family k_est_families[] = {
    {RES_K_E_SCALAR, 0, false},        {RES_K_E_MACRO, 1, false},      {RES_K_E_MATRIX, 2, false},
    {RES_K_E_ROWS, 3, false},          {RES_K_E_COLS, 4, false},       {11, 5, true},
    {10, 6, true},                     {OBJ_MATRIX, 7, true},          {OBJ_SCALAR, 8, true},
    {RES_K_EST_STRIPE, 9, false},      {RES_K_EST, 10, false},         {OBJ_GLOBAL_MACRO, 10, true},
    {RES_K_E_ROWS_ELEM, 11, false},    {RES_K_E_COLS_ELEM, 12, false}, {RES_K_EST_STRIPE_ELEM, 15, false},
    {RES_K_EST_VLABEL, 16, false},
};

bool est_is_se(const char* name) { return std::strncmp(name, "S_E_", 4) == 0; }

// Every object of kind from (only the S_E_ ones with se_only) becomes kind to.
void est_move_kind(int32_t from, int32_t to, bool se_only)
{
    if (!se_only) {
        obj_retype_all(from, to);
        return;
    }
    std::vector<void*> found;
    for (void* p = obj_next(nullptr, nullptr, from, nullptr); p; p = obj_next(p, nullptr, from, nullptr))
        if (est_is_se(obj_name(p))) found.push_back(p);
    for (void* p : found) obj_retype(p, to);
}


int32_t est_find_slot(const std::string& name)
{
    for (int32_t s = 0; s < k_est_slots; ++s)
        if (EH.slots[s].state != 0 && EH.slots[s].name == name) return s;
    return -1;
}

// Gives variable v the name, its label and characteristics following it,
// without the checks of a new name: "(e)" is not a name a user may give.
void est_rename_var(int32_t v, const char* to)
{
    char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    if (void* label = obj_find_plain(name, OBJ_VAR_LABEL)) obj_rename(label, to);
    while (void* c = obj_find_plain(name, OBJ_CHAR)) obj_rename(c, to);
    std::snprintf(name, DS_NAME_SIZE, "%s", to);
    ds_note_var_change(static_cast<uint32_t>(v));
    ++ds_varname_change_count;
}

// The held sample stops being one: no characteristics, no label.
void est_strip_var(int32_t v)
{
    dm_char_drop_all(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
    ds_set_varlabel(static_cast<uint32_t>(v), "", nullptr);
}

// A byte variable holding only 0 and 1.
bool est_is_sample(int32_t v)
{
    if (ds_typ[v - 1] != ST_BYTE) return false;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
        if (x != 0 && x != 1) return false;
    }
    return true;
}

// Frees a slot with everything it holds, its sample variable included.
void est_drop_slot(int32_t s)
{
    est_slot& h = EH.slots[s];
    if (EH.auto_restore == s + 1) EH.auto_restore = 0;
    if (h.state != -1) {
        for (int32_t g = 0; g < k_est_groups; ++g) obj_free_type(est_held_kind(s, g));
        if (const int32_t v = ds_current ? syn_var_index(h.varname.c_str()) : 0; v > 0) {
            est_strip_var(v);
            int32_t vars[1] = {v};
            int32_t count = 1;
            if (dm_drop_vars(vars, &count, false) == 0 && count > 0 && v <= cmd_var_mark) --cmd_var_mark;
        }
        if (!h.file.empty()) std::remove((h.file + "." + std::to_string(s)).c_str());
    }
    h = est_slot{};
}

// Brings slot s back as the current results (what was current goes, the
// sample with it) and frees it.
void est_restore_slot(int32_t s)
{
    est_slot& h = EH.slots[s];
    err_est_abort(true, false);
    est_set_type(0, false);
    if (h.state != -1) {
        for (const est_family& f : k_est_families) {
            if (f.kind == OBJ_GLOBAL_MACRO) continue;  // shares group 10 with kind 5, split below
            if (f.group == 10) {
                std::vector<void*> found;
                const int32_t k = est_held_kind(s, 10);
                for (void* p = obj_next(nullptr, nullptr, k, nullptr); p; p = obj_next(p, nullptr, k, nullptr))
                    found.push_back(p);
                for (void* p : found) obj_retype(p, est_is_se(obj_name(p)) ? static_cast<int32_t>(OBJ_GLOBAL_MACRO) : static_cast<int32_t>(RES_K_EST));
                continue;
            }
            est_move_kind(est_held_kind(s, f.group), f.kind, false);
        }
        if (const int32_t v = ds_current ? syn_var_index(h.varname.c_str()) : 0; v > 0 && est_is_sample(v)) {
            est_strip_var(v);
            est_rename_var(v, "(e)");
        }
        if (!h.file.empty() && h.file.size() < sizeof res_est_tmpfile) {
            const std::string from = h.file + "." + std::to_string(s);
            if (std::rename(from.c_str(), h.file.c_str()) == 0)
                std::snprintf(res_est_tmpfile, sizeof res_est_tmpfile, "%s", h.file.c_str());
        }
        est_set_type(h.state, h.opnames);
    }
    if (EH.auto_restore == s + 1) EH.auto_restore = 0;
    h = est_slot{};
}

int32_t est_not_found(const std::string& name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("estimates %s not found\n", name.c_str());
    return 111;
}

// A name word, required and valid.
int32_t est_read_name(tok_cursor* cur, std::string* name)
{
    const char* w = tok_next(cur, tok_delims_std);
    if (!*w || std::strcmp(w, ",") == 0) return err_rc(198);
    if (int32_t rc = syn_check_name(w, 1)) return rc;
    *name = w;
    return 0;
}

constexpr const syn_cmd_spec& k_est_options_only = SYN_OPTIONS_ONLY;

int32_t est_hold(cmd_ctx& ctx)
{
    std::string name;
    if (int32_t rc = est_read_name(&ctx.cur, &name)) return rc;
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, k_est_options_only)) return rc;
    const bool copy = syn_opt_onoff(b, "copy", 1, 0) == 1;
    const bool restore = syn_opt_onoff(b, "restore", 1, 0) == 1;
    const bool nullok = syn_opt_onoff(b, "nullok", 1, 0) == 1;
    const bool estimates = syn_opt_onoff(b, "estimates", 9, 0) == 1;
    const bool estsystem = syn_opt_onoff(b, "estsystem", 9, 0) == 1;
    char varname[129] = "";
    syn_opt_string(b, "varname", 3, varname, sizeof varname);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (est_find_slot(name) >= 0) return err_name(3, name.c_str());
    const std::string var = varname[0] ? varname : name;
    if (int32_t rc = syn_check_name(var.c_str(), 1)) return rc;
    if (syn_var_index(var.c_str()) > 0) {
        out_level_scope lv(OUT_ERROR);
        out_textf("variable %s already defined\n", var.c_str());
        return 110;
    }
    const int32_t code = est_type_code();
    if (code == 0 && !nullok) return err_rc(301);
    if (restore && EH.auto_restore) {
        out_level_scope lv(OUT_ERROR);
        out_text("already exist held estimates for automatic restore\n");
        return 621;
    }
    int32_t s = -1;
    if (estsystem && EH.slots[k_est_system_slot].state == 0) s = k_est_system_slot;
    for (int32_t i = 0; s < 0 && i < k_est_system_slot; ++i)
        if (EH.slots[i].state == 0) s = i;
    if (s < 0) return err_rc(1000);

    est_slot& h = EH.slots[s];
    const int32_t esample = ds_current ? syn_var_index("(e)") : 0;
    if (code != 0) {
        if (int32_t rc = res_e_spill()) return rc;
        if (copy && esample > 0) {
            // The copy of the sample is a variable of its own that the
            // command keeps.
            if (int32_t rc = ds_add_var(ds_current, ST_BYTE, var.c_str(), "%8.0g")) return rc;
            const auto v = static_cast<uint32_t>(ds_K);
            for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, v, o, ds_get_num(ds_current, static_cast<uint32_t>(esample), o));
            cmd_var_mark = static_cast<int32_t>(ds_K);
        }
        if (copy) {
            // The current results stay; the slot gets a copy of each object.
            for (const est_family& f : k_est_families) {
                std::vector<std::pair<std::string, void*>> found;
                char oname[OBJ_NAME_MAX + 1];
                for (void* p = obj_next(nullptr, oname, f.kind, nullptr); p; p = obj_next(p, oname, f.kind, nullptr))
                    if (!f.se_only || est_is_se(oname)) found.emplace_back(oname, p);
                for (const auto& [n, p] : found)
                    if (!obj_new_copy_attr(n.c_str(), est_held_kind(s, f.group), obj_user_length(p), obj_attr1(p),
                                           obj_attr2(p), p, obj_size(p))) {
                        h.state = code;
                        h.varname = var;
                        est_drop_slot(s);
                        return 950;
                    }
            }
        } else {
            if (esample > 0) est_rename_var(esample, var.c_str());
            for (const est_family& f : k_est_families) est_move_kind(f.kind, est_held_kind(s, f.group), f.se_only);
            h.opnames = est_has_opnames();
            est_set_type(0, false);
            if (res_est_tmpfile[0]) {
                const std::string to = std::string(res_est_tmpfile) + "." + std::to_string(s);
                std::remove(to.c_str());
                if (std::rename(res_est_tmpfile, to.c_str()) == 0) {
                    h.file = res_est_tmpfile;
                    res_est_tmpfile[0] = 0;
                }
            }
        }
        if (copy) h.opnames = est_has_opnames();
        if (const int32_t v = esample > 0 ? syn_var_index(var.c_str()) : 0; v > 0)
            ds_set_varlabel(static_cast<uint32_t>(v),
                            estimates ? "esample() from estimates store" : "esample() from _estimates hold", nullptr);
    }
    h.state = code != 0 ? code : -1;
    h.name = name;
    h.varname = var;
    h.estimates = estimates;
    if (restore) EH.auto_restore = s + 1;
    if (util_is_tempname_since(name.c_str(), 0)) EH.temp_names = true;
    return 0;
}

int32_t est_unhold(cmd_ctx& ctx)
{
    std::string name;
    if (int32_t rc = est_read_name(&ctx.cur, &name)) return rc;
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, k_est_options_only)) return rc;
    const bool keep = syn_opt_onoff(b, "not", 3, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const int32_t s = est_find_slot(name);
    if (s < 0) return est_not_found(name);
    if (keep) {
        if (EH.auto_restore != s + 1) {
            out_level_scope lv(OUT_ERROR);
            out_textf("estimates %s not preserved with restore option\n", name.c_str());
            return 198;
        }
        EH.auto_restore = 0;
        return 0;
    }
    est_restore_slot(s);
    return 0;
}

int32_t est_drop(cmd_ctx& ctx)
{
    std::vector<std::string> names;
    for (const char* w = tok_next(&ctx.cur, tok_delims_std); *w; w = tok_next(&ctx.cur, tok_delims_std))
        names.emplace_back(w);
    if (names.empty()) return err_rc(198);
    if (names.size() == 1 && names[0] == "_all") {
        for (int32_t s = 0; s < k_est_slots; ++s)
            if (EH.slots[s].state != 0) est_drop_slot(s);
        return 0;
    }
    for (const std::string& n : names)
        if (est_find_slot(n) < 0) return err_rc(198);
    for (const std::string& n : names)
        if (int32_t s = est_find_slot(n); s >= 0) est_drop_slot(s);
    return 0;
}

int32_t est_dir(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, k_est_options_only)) return rc;
    const bool only_estimates = syn_opt_onoff(b, "estimates", 9, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    res_r_clear();
    std::string names, varnames;
    for (const est_slot& h : EH.slots) {
        if (h.state == 0 || (only_estimates && !h.estimates)) continue;
        out_text(h.name.c_str());
        out_newline();
        if (names.size() + h.name.size() + 1 < 165200) names += (names.empty() ? "" : " ") + h.name;
        if (varnames.size() + h.varname.size() + 1 < 165200) varnames += (varnames.empty() ? "" : " ") + h.varname;
    }
    if (int32_t rc = res_r_post_macro("names", names.c_str(), RES_ORDINARY)) return rc;
    return res_r_post_macro("varnames", varnames.c_str(), RES_ORDINARY);
}

int32_t est_clear(cmd_ctx& ctx)
{
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    est_holds_clear();
    return 0;
}

// The three commands that share the table: estimates (callers below
// version 8), ereturn and _estimates.
enum est_mode : uint8_t { EST_OLD = 1, EST_ERETURN = 2, EST_HOLDS = 4 };

int32_t est_list(cmd_ctx& ctx) { return res_list(&ctx.cur, RES_CLASS_E); }

int32_t est_e_clear(cmd_ctx& ctx)
{
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    err_est_abort(true, false);
    return break_flag ? 1 : 0;
}

int32_t est_display(cmd_ctx& ctx)
{
    const std::string rest = tok_rest(&ctx.cur);
    ctx.cur.pos += std::strlen(ctx.cur.pos);
    return est_display_prepare(rest);
}
int32_t est_do_post(cmd_ctx& ctx) { return est_post_line(&ctx.cur, &ctx.syn, ctx.var_mark); }
int32_t est_do_repost(cmd_ctx& ctx)
{
    return est_repost_line(&ctx.cur, &ctx.syn, ctx.var_mark, ctx.run_class == 3);
}

int32_t est_post(cmd_ctx& ctx)
{
    tok_unget(&ctx.cur);
    return ereturn_post_line(ctx);
}

struct est_sub {
    const char* name;
    int32_t min;
    uint8_t modes;
    int32_t (*run)(cmd_ctx&);
};
// Rows are tried in order: "clear" clears e() for estimates and ereturn and
// the holds for _estimates.
constexpr est_sub k_est_subs[] = {
    {"list", 2, EST_OLD | EST_ERETURN, est_list},
    {"clear", 5, EST_OLD | EST_ERETURN, est_e_clear},
    {"display", 2, EST_OLD | EST_ERETURN, est_display},
    {"post", 4, EST_OLD | EST_ERETURN, est_do_post},
    {"repost", 6, EST_OLD | EST_ERETURN, est_do_repost},
    {"local", 3, EST_OLD | EST_ERETURN, est_post},
    {"scalar", 3, EST_OLD | EST_ERETURN, est_post},
    {"matrix", 3, EST_OLD | EST_ERETURN, est_post},
    {"unhold", 1, EST_OLD | EST_HOLDS, est_unhold},
    {"hold", 1, EST_OLD | EST_HOLDS, est_hold},
    {"drop", 4, EST_OLD | EST_HOLDS, est_drop},
    {"dir", 3, EST_OLD | EST_HOLDS, est_dir},
    {"clear", 5, EST_HOLDS, est_clear},
};

int32_t est_run(cmd_ctx& ctx, uint8_t mode)
{
    const std::string w = tok_next(&ctx.cur, tok_delims_std);
    for (const est_sub& r : k_est_subs)
        if ((r.modes & mode) && tok_abbrev_match(w.c_str(), r.name, r.min)) return r.run(ctx);
    // A category word (visible, hidden, historical) leads a posting line.
    if (mode != EST_HOLDS && !w.empty()) {
        tok_unget(&ctx.cur);
        return ereturn_post_line(ctx);
    }
    return err_rc(198);
}

}  // namespace

int32_t cmd__estimates(cmd_ctx& ctx) { return est_run(ctx, EST_HOLDS); }
int32_t cmd_estimates(cmd_ctx& ctx) { return est_run(ctx, EST_OLD); }
int32_t cmd_ereturn(cmd_ctx& ctx) { return est_run(ctx, EST_ERETURN); }

int32_t est_hold_mark_take()
{
    const int32_t mark = EH.auto_restore;
    EH.auto_restore = 0;
    return mark;
}

void est_hold_program_end(int32_t caller_mark, int64_t tempname_mark)
{
    if (EH.auto_restore) est_restore_slot(EH.auto_restore - 1);
    EH.auto_restore = caller_mark > 0 && caller_mark <= k_est_slots && EH.slots[caller_mark - 1].state != 0 ? caller_mark : 0;
    if (EH.temp_names) est_hold_drop_temps(tempname_mark);
}

void est_hold_drop_temps(int64_t mark)
{
    bool left = false;
    for (int32_t s = 0; s < k_est_slots; ++s) {
        const est_slot& h = EH.slots[s];
        if (h.state == 0 || !util_is_tempname_since(h.name.c_str(), 0)) continue;
        if (util_is_tempname_since(h.name.c_str(), mark))
            est_drop_slot(s);
        else
            left = true;
    }
    EH.temp_names = left;
}

const char* est_hold_name(int32_t slot)
{
    if (slot < 0 || slot >= k_est_slots || EH.slots[slot].state == 0) return "";
    return EH.slots[slot].name.c_str();
}

void est_holds_clear()
{
    for (int32_t s = 0; s < k_est_slots; ++s)
        if (EH.slots[s].state != 0) est_drop_slot(s);
    EH.temp_names = false;
}
