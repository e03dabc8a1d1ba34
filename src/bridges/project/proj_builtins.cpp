// The matrix language's project store built-ins (_proj_*): each checks its
// arguments, makes one store call and gives a real scalar. A failed check
// and every store failure give -1 silently; only the index path of
// _proj_get_listindex() raises errors of its own.
#include "bridges/project/proj_builtins.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "bridges/docx/docx_args.h"
#include "bridges/project/proj_store.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_served.h"

namespace {

// The longest index path passed on; a longer one is no node of any
// project the store could hold for the callers.
constexpr int32_t PB_PATH_IN_MAX = 30;

// A handler's argument frame: a run-time error already pending counts as
// a failed check.
struct proj_args : docx_args {
    proj_args(int32_t m, const char* name, const char* kinds)
        : docx_args(m, name, pending() ? "" : kinds, true), failed_(pending())
    {
        if (failed_) {
            tl_errcode = 0;
            tl_result_real(m, -1);
        }
    }
    bool ok() const { return !failed_ && docx_args::ok(); }
    // Gives the store's result, a negative one as -1.
    void give(int32_t rc) { finish(rc < 0 ? -1 : rc); }

private:
    static bool pending() { return tl_errcode != 0; }
    bool failed_;
};

template <class P>
P pb_arg_as(const proj_args& a, int k)
{
    if constexpr (std::is_same_v<P, int32_t>)
        return a.i(k);
    else
        return a.s(k);
}

template <class... P, size_t... K>
int32_t pb_apply(const proj_args& a, int32_t (*call)(P...), std::index_sequence<K...>)
{
    return call(pb_arg_as<P>(a, static_cast<int>(K))...);
}

// A built-in whose arguments, of the kinds given, are the store call's
// parameters in order.
template <class... P>
void pb_forward(int32_t m, const char* name, const char* kinds, int32_t (*call)(P...))
{
    proj_args a(m, name, kinds);
    if (a.ok()) a.give(pb_apply(a, call, std::index_sequence_for<P...>{}));
}

void tlb__proj_new(int32_t m) { pb_forward(m, "_proj_new()", "SSR", proj_new_project); }
void tlb__proj_open(int32_t m) { pb_forward(m, "_proj_open()", "SR", proj_open_project); }
void tlb__proj_save(int32_t m) { pb_forward(m, "_proj_save()", "RS", proj_save_project); }
void tlb__proj_get_list(int32_t m) { pb_forward(m, "_proj_get_list()", "R", proj_get_tree_depth_list); }
void tlb__proj_get_size(int32_t m) { pb_forward(m, "_proj_get_size()", "R", proj_get_tree_size); }
void tlb__proj_get_node_pathisrel(int32_t m)
{
    pb_forward(m, "_proj_get_node_pathisrel()", "RR", proj_get_node_path_is_rel);
}
void tlb__proj_get_node_type(int32_t m) { pb_forward(m, "_proj_get_node_type()", "RR", proj_get_node_type); }
void tlb__proj_get_node_collapsed(int32_t m)
{
    pb_forward(m, "_proj_get_node_collapsed()", "RR", proj_get_node_is_collapsed);
}
void tlb__proj_chg_node_collapsed(int32_t m)
{
    pb_forward(m, "_proj_chg_node_collapsed()", "RR", proj_chg_node_collapsed);
}
void tlb__proj_get_node_children_no(int32_t m)
{
    pb_forward(m, "_proj_get_node_children_no()", "RR", proj_get_node_no_of_child);
}
void tlb__proj_get_node_level(int32_t m) { pb_forward(m, "_proj_get_node_level()", "RR", proj_get_node_level); }
void tlb__proj_remove_node(int32_t m) { pb_forward(m, "_proj_remove_node()", "RR", proj_remove_node); }
void tlb__proj_add_node(int32_t m) { pb_forward(m, "_proj_add_node()", "RRSRSRR", proj_add_node_at); }

// Makes the output argument a 1 by 1 string holding text: false when it
// cannot be.
bool pb_put_text(tl_matrix* out, const char* text)
{
    if (tl_is_function(out)) return false;
    if (tl_resize(out, TL_STRING, 0, 1, 1) != 0) return false;
    return tl_str_set(static_cast<void**>(out->data), 0, text, static_cast<int64_t>(strlen(text))) == 0;
}

// The name or path built-ins: the text goes into the last argument only
// after the store gave it.
void pb_text_result(int32_t m, proj_args& a, int32_t rc, const char* text)
{
    if (rc < 0) {
        a.give(rc);
        return;
    }
    if (!pb_put_text(tl_arg(m, m), text)) {
        tl_errcode = 0;
        a.give(-1);
        return;
    }
    a.give(rc);
}

void tlb__proj_get_node_name(int32_t m)
{
    proj_args a(m, "_proj_get_node_name()", "RR");
    if (!a.ok()) return;
    char buf[PROJ_TEXT_BUF] = "";
    pb_text_result(m, a, proj_get_node_name(a.i(0), a.i(1), buf), buf);
}

void tlb__proj_get_node_path(int32_t m)
{
    proj_args a(m, "_proj_get_node_path()", "RRR");
    if (!a.ok()) return;
    char buf[PROJ_TEXT_BUF] = "";
    pb_text_result(m, a, proj_get_node_path(a.i(0), a.i(1), a.i(2), buf), buf);
}

void tlb__proj_get_indexpath(int32_t m)
{
    proj_args a(m, "_proj_get_indexpath()", "RR");
    if (!a.ok()) return;
    int32_t path[PROJ_PATH_CAP];
    const int32_t n = proj_get_index_path(a.i(0), a.i(1), path, PROJ_PATH_CAP);
    if (n < 1) {
        a.give(-1);
        return;
    }
    tl_matrix* out = tl_arg(m, 3);
    if (tl_is_function(out) || tl_resize(out, TL_REAL, 0, 1, n) != 0) {
        tl_errcode = 0;
        a.give(-1);
        return;
    }
    auto* cells = static_cast<double*>(out->data);
    for (int32_t k = 0; k < n; ++k) cells[k] = path[k];
    a.give(n);
}

void tlb__proj_get_listindex(int32_t m)
{
    proj_args a(m, "_proj_get_listindex()", "R");
    if (!a.ok()) return;
    void* p = tl_arg_any(m, 2);
    // The index path's own errors stand: the machine reports them.
    if (!tl_test_matrix(p)) return;
    const auto* v = static_cast<const tl_matrix*>(p);
    if (!tl_test_vector(v) || !tl_test_real(v)) return;
    const int64_t n = int64_t(v->u1) * v->u2;
    if (n > PB_PATH_IN_MAX) {
        a.give(-1);
        return;
    }
    int32_t path[PB_PATH_IN_MAX];
    for (int64_t k = 0; k < n; ++k)
        if (!docx_int_of(tl_real_at(v, k), &path[k])) {
            a.give(-1);
            return;
        }
    a.give(proj_get_list_index(a.i(0), path, static_cast<int32_t>(n)));
}

struct proj_bi_row {
    const char* name;
    tl_builtin_fn fn;
};

constexpr proj_bi_row proj_bi_rows[] = {
    {"_proj_new", tlb__proj_new},
    {"_proj_open", tlb__proj_open},
    {"_proj_save", tlb__proj_save},
    {"_proj_get_list", tlb__proj_get_list},
    {"_proj_get_size", tlb__proj_get_size},
    {"_proj_get_node_name", tlb__proj_get_node_name},
    {"_proj_get_node_path", tlb__proj_get_node_path},
    {"_proj_get_node_pathisrel", tlb__proj_get_node_pathisrel},
    {"_proj_get_node_type", tlb__proj_get_node_type},
    {"_proj_get_node_collapsed", tlb__proj_get_node_collapsed},
    {"_proj_chg_node_collapsed", tlb__proj_chg_node_collapsed},
    {"_proj_get_node_children_no", tlb__proj_get_node_children_no},
    {"_proj_get_node_level", tlb__proj_get_node_level},
    {"_proj_remove_node", tlb__proj_remove_node},
    {"_proj_add_node", tlb__proj_add_node},
    {"_proj_get_listindex", tlb__proj_get_listindex},
    {"_proj_get_indexpath", tlb__proj_get_indexpath},
};

}  // namespace

void proj_install()
{
    for (const proj_bi_row& h : proj_bi_rows) tlb_serve(h.name, h.fn);
}
