// Name lists, in-use tests, dropping and clearing of the Trelm workspace.
#include "trelm/front/tlf_housekeep.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_expr.h"
#include "trelm/hooks.h"

namespace {

bool hk_is_function(const void* p) { return obj_kind_of(p) == TL_KIND_FUNCTION; }

// Globals: values of level -1 with a name.
bool hk_is_global(const tl_matrix* v) { return v->lvl < 0 && v->name && v->name->name[0]; }

bool hk_on_stack(const void* p)
{
    if (!tl_stk.base) return false;
    for (void** s = tl_stk.base + 1; s <= tl_stk.top; ++s)
        if (*s == p) return true;
    return false;
}

}  // namespace

int32_t tl_namelist_init(tl_namelist* l)
{
    l->capacity = tl_heap_count() + 1000;
    l->items.clear();
    return 0;
}

void tl_namelist_free(tl_namelist* l) { l->items.clear(); }

int32_t tl_namelist_add(tl_namelist* l, void* object)
{
    for (void* p : l->items)
        if (p == object) return 0;
    if (static_cast<int64_t>(l->items.size()) >= l->capacity) {
        out_level_scope lvl(OUT_ERROR);
        out_text("too many list elements\n");
        return 1000;
    }
    l->items.push_back(object);
    return 0;
}

int32_t tl_namelist_match(tl_namelist* l, const char* prefix, int functions)
{
    const int min = static_cast<int>(strlen(prefix));
    auto matches = [&](const char* name) { return min == 0 || strncmp(name, prefix, static_cast<size_t>(min)) == 0; };
    if (functions) {
        for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) {
            if (!f->name || f->name->ctx || f->name->name2[0] || !matches(f->name->name)) continue;
            if (int32_t rc = tl_namelist_add(l, f)) return rc;
        }
    } else {
        for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) {
            if (v->lvl > 0 || !hk_is_global(v) || !matches(v->name->name)) continue;
            if (int32_t rc = tl_namelist_add(l, v)) return rc;
        }
    }
    return 0;
}

int32_t tl_namelist_parse(tl_namelist* l, tok_cursor* cur)
{
    std::string text = tok_skip_blanks(cur);
    size_t comma = text.find(',');
    if (comma != std::string::npos) {
        l->opts = tok_skip_blanks(cur) + comma + 1;
        text.resize(comma);
    } else {
        l->opts = nullptr;
    }
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (j == i) break;
        std::string tok = text.substr(i, j - i);
        i = j;
        l->given = 1;
        bool fn = false;
        if (tok.back() == ')') {
            if (tok.size() < 2 || tok[tok.size() - 2] != '(') {
                err_found_where(tok.c_str(), 0, "list element", 0);
                continue;
            }
            tok.resize(tok.size() - 2);
            fn = true;
        }
        if (fn && l->no_functions) {
            out_level_scope lvl(OUT_ERROR);
            out_text("functions not allowed\n");
            return 198;
        }
        if (!fn && l->no_matrices) {
            out_level_scope lvl(OUT_ERROR);
            out_text("matrices not allowed\n");
            return 198;
        }
        if (!tok.empty() && tok.back() == '*') {
            tok.pop_back();
            if (int32_t rc = tl_namelist_match(l, tok.c_str(), fn)) return rc;
            continue;
        }
        void* obj = nullptr;
        const size_t cc = tok.find("::");
        if (fn && cc != std::string::npos && cc > 0 && syn_check_name(tok.substr(0, cc).c_str(), 0) == 0 &&
            syn_check_name(tok.substr(cc + 2).c_str(), 0) == 0) {
            obj = tl_fn_find(nullptr, tok.substr(0, cc).c_str(), tok.substr(cc + 2).c_str());
        } else if (syn_check_name(tok.c_str(), 0) == 0) {
            obj = fn ? static_cast<void*>(tl_fn_find(nullptr, tok.c_str(), "")) : tl_find_named_value(tok.c_str());
            if (obj && !fn && !hk_is_global(static_cast<tl_matrix*>(obj))) obj = nullptr;
        } else {
            out_level_scope lvl(OUT_ERROR);
            out_textf("%s%sfound where name expected\n", tok.c_str(), fn ? "() " : " ");
            return 198;
        }
        if (!obj) {
            out_level_scope lvl(OUT_ERROR);
            out_textf("%s%snot found\n", tok.c_str(), fn ? "() " : " ");
            return 111;
        }
        if (int32_t rc = tl_namelist_add(l, obj)) return rc;
    }
    if (!l->given) {
        if (l->names_required) {
            out_level_scope lvl(OUT_ERROR);
            out_text("name(s) required\n");
            return 198;
        }
        if (!l->no_matrices)
            if (int32_t rc = tl_namelist_match(l, "", 0)) return rc;
        if (!l->no_functions)
            if (int32_t rc = tl_namelist_match(l, "", 1)) return rc;
    }
    return 0;
}

int tl_can_drop(void* object)
{
    if (hk_is_function(object)) return static_cast<tl_function*>(object)->lc < 2;
    if (tl_stmt_level == 0) return 1;
    return hk_on_stack(object) ? 0 : 1;
}

int tl_classdef_unused(tl_function* def)
{
    if (def->lc > 1) return 0;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f))
        if (f->name && f->name->name2[0] && strcmp(f->name->name, def->name->name) == 0 && f->lc > 1) return 0;
    return 1;
}

void tl_unname(void* object)
{
    auto* v = static_cast<tl_matrix*>(object);
    if (v->name) v->name->name[0] = 0;
    obj_rename(object, "");
}

int tl_drop_named(void* object)
{
    auto* v = static_cast<tl_matrix*>(object);
    if (v->lvl > 0 || !v->name || !v->name->name[0]) return 0;
    if (v->lc <= 1) {
        if (hk_is_function(object)) tl_fn_destroy(static_cast<tl_function*>(object));
        else tl_free_value(object);
        return 1;
    }
    --v->lc;
    tl_unname(object);
    return 0;
}

void tl_drop_classdef(tl_function* def)
{
    for (tl_function* f = tl_fn_next(nullptr); f;) {
        tl_function* next = tl_fn_next(f);
        if (f->name && f->name->name2[0] && strcmp(f->name->name, def->name->name) == 0) tl_drop_named(f);
        f = next;
    }
    tl_drop_named(def);
}

int tl_is_named_global(const tl_matrix* v) { return v->lvl < 0 && v->name && v->name->name[0] ? 1 : 0; }

bool gw_sem_builder_open() { return false; }
void pdf_close_level()
{
    if (trelm_hooks.pdf_clear) trelm_hooks.pdf_clear(tl_stmt_level);
}
void pdf_table_clear() {}

void tl_clear_all()
{
    for (bool again = true; again;) {
        again = false;
        for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) {
            if (!hk_is_global(v) || !tl_can_drop(v)) continue;
            if (tl_drop_named(v)) {
                again = true;
                break;
            }
        }
    }
    for (tl_function* f = tl_fn_next(nullptr); f;) {
        tl_function* next = tl_fn_next(f);
        if (!f->name->ctx && f->lc == 1) tl_fn_destroy(f);
        f = next;
    }
    if (tl_stmt_level == 0) {
        for (tl_matrix* v = tl_value_next(nullptr); v;) {
            tl_matrix* next = tl_value_next(v);
            if (hk_is_global(v)) tl_free_value(v);
            v = next;
        }
        for (tl_function* f = tl_fn_next(nullptr); f;) {
            tl_function* next = tl_fn_next(f);
            if (!f->name->ctx) tl_fn_destroy(f);
            f = next;
        }
    }
    tl_fclose_level();
    pdf_close_level();
    if (tl_stmt_level == 0) tl_heap_release_caches();
}

void tl_unload_autoloaded()
{
    for (tl_function* f = tl_fn_next(nullptr); f;) {
        tl_function* next = tl_fn_next(f);
        if (f->loaded && f->lc == 1) tl_fn_destroy(f);
        f = next;
    }
}

void tl_drop_namespace(const char* ns)
{
    if (!ns || !*ns) return;
    std::vector<tl_function*> mine;
    for (void* p = obj_find_plain(ns, TL_KIND_FUNCTION); p; p = obj_find_next(p, TL_KIND_FUNCTION)) {
        auto* f = static_cast<tl_function*>(p);
        if (f->name && f->name->ctx) mine.push_back(f);
    }
    // A class goes with its members, and only when none of them is in use.
    auto class_of = [&mine](const tl_function* member) -> tl_function* {
        for (tl_function* f : mine)
            if (tl_is_classdef(f) && strcmp(f->name->name, member->name->name) == 0) return f;
        return nullptr;
    };
    auto class_unused = [&mine](const tl_function* def) {
        if (def->lc > 1) return false;
        for (const tl_function* f : mine)
            if (f->name->name2[0] && strcmp(f->name->name, def->name->name) == 0 && f->lc > 1) return false;
        return true;
    };
    // Everything is judged before anything goes; the classes go last.
    std::vector<tl_function*> functions, classes;
    for (tl_function* f : mine) {
        if (tl_is_classdef(f)) {
            if (class_unused(f)) classes.push_back(f);
            continue;
        }
        const tl_function* def = f->name->name2[0] ? class_of(f) : nullptr;
        if (def ? class_unused(def) : f->lc == 1) functions.push_back(f);
    }
    for (tl_function* f : functions) tl_fn_destroy(f);
    for (tl_function* def : classes) tl_fn_destroy(def);
}

int tl_try_empty()
{
    if (tl_stmt_level > 0) return 0;
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v))
        if (hk_is_global(v)) return 0;
    tl_unload_autoloaded();
    return tl_fn_next(nullptr) ? 0 : 1;
}

int32_t tl_mlib_official(int on, const char* rest)
{
    while (rest && (*rest == ' ' || *rest == '\t')) ++rest;
    if (rest && *rest) return err_rc(198);
    tl_mlib_official_mode = on != 0;
    return 0;
}

void tl_describe_header(int linkcount)
{
    out_level_scope lvl(OUT_TEXT);
    out_textf("\n      %s   type                        name and extent\n", linkcount ? "linkcnt" : "# bytes");
    out_ovtx("{hline 79}\n");
}

std::string tl_decl_text(const tl_function* f)
{
    std::string s = f->loaded ? "auto " : "";
    if (f->rorg == TL_O_VOID) return s + "void";
    static const char* const orgs[] = {"matrix", "scalar", "vector", "rowvector", "colvector"};
    s += tlc_eltype_name(f->rtype);
    s += ' ';
    s += f->rorg >= 0 && f->rorg <= 4 ? orgs[f->rorg] : "?";
    return s;
}

std::string tl_value_decl_text(const void* object)
{
    if (hk_is_function(object)) return tl_decl_text(static_cast<const tl_function*>(object));
    const auto* v = static_cast<const tl_matrix*>(object);
    std::string s = v->lvl != -1 ? "local " : "";
    s += tl_eltype_name(v->cu2);
    s += ' ';
    s += v->u1 == 1 && v->u2 == 1 ? "scalar" : v->u1 == 1 ? "rowvector" : v->u2 == 1 ? "colvector" : "matrix";
    return s;
}
