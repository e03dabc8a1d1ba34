// class exit and the return value of class programs.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/class/class_path.h"

namespace {
struct class_return {
    int32_t kind = 0;  // 0 none, 1 number, 2 text, 3 class node
    double number = 0;
    char* text = nullptr;  // payload of the object "cret"
    cls_key key = CLS_NULL;
    std::string formatted;
} cr;
}  // namespace

void cls_ret_clear()
{
    obj_free_type(OBJ_CLASS_RET);
    cr.text = nullptr;
    cr.key = CLS_NULL;
    cr.kind = 0;
}

void cls_ret_set_key(cls_key key)
{
    cls_ret_clear();
    cr.key = key;
    cr.kind = 3;
}

cls_key cls_ret_key() { return cr.kind == 3 && cls_get(cr.key) ? cr.key : CLS_NULL; }

int cls_ret_set_text(const char* start, const char* end)
{
    size_t n = static_cast<size_t>(end - start);
    if (cr.kind == 2 && cr.text && strlen(cr.text) == n && memcmp(cr.text, start, n) == 0) return 0;
    cls_ret_clear();
    void* p = obj_new("cret", OBJ_CLASS_RET, static_cast<int32_t>(n), static_cast<int64_t>(n) + 1);
    if (!p) return 1;
    memcpy(p, start, n);
    static_cast<char*>(p)[n] = 0;
    cr.text = static_cast<char*>(p);
    cr.kind = 2;
    return 0;
}

void cls_ret_set_number(double value)
{
    cls_ret_clear();
    cr.number = value;
    cr.kind = 1;
}

const char* cls_ret_as_text()
{
    if (cr.kind == 2) return cr.text;
    if (cr.kind == 1) {
        char buf[32];
        if (mv_is_missing(cr.number)) {
            int k = mv_letter(cr.number);
            snprintf(buf, sizeof buf, k ? ".%c" : ".", 'a' + k - 1);
        } else {
            snprintf(buf, sizeof buf, "%.15g", cr.number);
        }
        cr.formatted = buf;
        return cr.formatted.c_str();
    }
    return "";
}

double cls_ret_as_double() { return cr.kind == 1 ? cr.number : MV_SYS; }
int32_t cls_ret_kind_of() { return cr.kind; }

int32_t cls_class_exit(cmd_ctx& ctx)
{
    if (!(cmd_in_program && prog_in_class)) {
        uint8_t saved = out_set_level(OUT_ERROR);
        out_text("command -class exit- can only be used in a class program\n");
        out_level = saved;
        return 198;
    }
    cls_ret_clear();
    const char* p = tok_skip_blanks(&ctx.cur);
    if (*p) {
        const char *cs, *ce;
        if (*p == '.' && !(p[1] >= '0' && p[1] <= '9')) {
            cls_result res;
            int type = 0;
            std::string path = p;
            if (int32_t rc = cls_eval_path(path, &res, &type)) return rc;
            if (res.has_key) cls_ret_set_key(res.key);
            else if (res.has_text) {
                if (cls_ret_set_text(res.text.data(), res.text.data() + res.text.size())) return err_rc(950);
            } else cls_ret_set_number(res.d);
        } else if ((*p == '"' || (p[0] == '`' && p[1] == '"')) && (ce = cls_match_close(p)) != nullptr &&
                   *str_skip_blanks(ce + 1) == 0) {
            cs = p[0] == '"' ? p + 1 : p + 2;
            if (p[0] == '`') --ce;
            if (cls_ret_set_text(cs, ce)) return err_rc(950);
        } else {
            syn_block& b = ctx.syn;
            static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .exp = SYN_REQUIRED};
            syn_cmd_spec_apply(&b, line_spec);
            syn_implicit_eq(&ctx.cur);
            int32_t rc = syn_parse(&ctx.cur, &b);
            if (rc) return rc;
            cls_ret_set_number(expr_eval_num(&b, b.wepgm, 1));
        }
    }
    cmd_exit_pending = 1;
    return 0;
}
