/*
 * Keeps named scalars, numbers or strings, in the object store and carries out the command that
 * defines, lists and drops them. The stored length of each object decides how its payload is read,
 * so the writers and readers here must agree on it: 0 means a bare double, anything else a string
 * in one of two forms. A definition goes from the command's word test through the expression
 * parser and evaluator to one of the two setters. Listing reads the payloads directly, while the
 * getters hand out copies. Creating a scalar where none of that name exists first removes a matrix
 * so named.
 */
#include "interp/exec/scalars.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/scalar_kept.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"

namespace {

// Kinds of a classic matrix's row and column stripes.
constexpr int32_t OBJ_ROW_STRIPE = 10;
constexpr int32_t OBJ_COL_STRIPE = 11;
// The store marks its own copies of long string records in the flags byte.
constexpr uint8_t SCALAR_COPY = 0x80;
constexpr int64_t TEXT_MAX = 2045;  // longest text scalar_text gives

// With report unset only the code comes back and nothing is printed, so callers can probe for a
// scalar quietly.
int32_t not_found(const char* name, int report)
{
    if (!report) return 111;
    out_level_scope lv(OUT_ERROR);
    out_text("scalar ");
    return err_not_found(name);
}

int32_t mismatch(int report) { return report ? err_rc(109) : 109; }

// A scalar takes over the name of a classic matrix.
void remove_matrix(const char* name)
{
    // The stripes are objects of their own under the matrix's name, so all three kinds are looked
    // up and whichever exist are freed.
    for (int32_t kind : {static_cast<int32_t>(OBJ_MATRIX), OBJ_ROW_STRIPE, OBJ_COL_STRIPE})
        if (void* p = obj_find_plain(name, kind)) obj_free(p);
}

// The bytes a string value is stored as: the short form for a pooled text,
// otherwise the record with its contents inline.
std::vector<char> stored_form(const strl_gso* value)
{
    std::vector<char> bytes;
    if (value->type == STRL_POOLED) {
        const char* text = reinterpret_cast<const char*>(value) + 1;
        const size_t n = strlen(text);
        // The text "abc" takes 5 bytes: the leading 0, three letters and the NUL. Even an empty
        // text takes 2, so a string's length can never be 0, which would mark it as a number.
        bytes.resize(n + 2);
        bytes[0] = 0;
        memcpy(bytes.data() + 1, text, n + 1);
        return bytes;
    }
    const int32_t storlen = value->storlen < 0 ? 0 : value->storlen;
    // The header is built afresh, not copied from value, so that the flags byte says this record
    // belongs to the store. The length is the clamped one, matching the bytes that follow.
    const strl_gso head{value->type, 0, SCALAR_COPY, 0, storlen};
    bytes.resize(sizeof head + static_cast<size_t>(storlen));
    memcpy(bytes.data(), &head, sizeof head);
    if (storlen > 0) memcpy(bytes.data() + sizeof head, strl_gso_bytes(value), static_cast<size_t>(storlen));
    return bytes;
}

// A stored string as text for the listing: a binary value shows its NUL
// bytes as \0.
std::string display_text(const void* payload)
{
    const auto* rec = static_cast<const strl_gso*>(payload);
    // Byte 0 is the type in both stored forms, so it must be tested before any other header field
    // is read: a short string has no header behind it.
    if (rec->type == STRL_POOLED) return static_cast<const char*>(payload) + 1;
    const char* bytes = static_cast<const char*>(payload) + sizeof(strl_gso);
    const int64_t n = strl_textlen(rec->type, rec->storlen);
    std::string text;
    for (int64_t i = 0; i < n; ++i) {
        // The binary bytes a, NUL, b come out as a\0b; in a string of another type a NUL is left
        // out.
        if (bytes[i] == 0 && rec->type == STRL_BINARY) text += "\\0";
        else if (bytes[i] != 0) text += bytes[i];
    }
    return text;
}

int32_t scalar_drop(tok_cursor* cur)
{
    const int32_t r = syn_parse_objnames(cur, OBJ_SCALAR, 0, 0, "scalar");
    if (r > 0) return r;
    // -1 stands for every scalar; otherwise the names are read from the cursor until an empty
    // token ends them.
    if (r == -1) {
        obj_free_type(OBJ_SCALAR);
        return 0;
    }
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return 0;
        // Each name is looked up again when its turn comes, so one given twice is freed once and
        // then passed over.
        if (void* p = obj_find_plain(t, OBJ_SCALAR)) obj_free(p);
    }
}

void show_all()
{
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_SCALAR, nullptr); p; p = obj_next(p, name, OBJ_SCALAR, nullptr)) {
        scalar_show(name);
        // Tested after each scalar, so a break stops a long listing between two entries.
        if (break_flag) return;
    }
}

}  // namespace

// ---- The store ----------------------------------------------------------------------

int32_t scalar_exists(const char* name, int32_t* length)
{
    int32_t n = 0;
    if (!obj_find(name, OBJ_SCALAR, &n)) {
        *length = 0;
        return 111;
    }
    *length = n;
    return 0;
}

int32_t scalar_get(const char* name, double* value, int report)
{
    int32_t n = 0;
    const void* payload = obj_find(name, OBJ_SCALAR, &n);
    if (!payload) return not_found(name, report);
    if (n != 0) return mismatch(report);
    memcpy(value, payload, sizeof(double));
    return 0;
}

int32_t scalar_set(const char* name, const double* value)
{
    int32_t n = 0;
    void* old = obj_find(name, OBJ_SCALAR, &n);
    // A number over a number is written in place: the object stays where it is and the store sees
    // no removal or creation, which suits a loop that sets the same scalar at every pass.
    if (old && n == 0) {
        memcpy(old, value, sizeof(double));
        return 0;
    }
    if (old) obj_free(old);
    else remove_matrix(name);
    // The length given is 0 although 8 bytes are reserved; that 0 is what marks the payload as a
    // number.
    void* p = obj_new(name, OBJ_SCALAR, 0, sizeof(double));
    if (!p) return 950;
    memcpy(p, value, sizeof(double));
    return 0;
}

int32_t scalar_set_str(const char* name, const strl_gso* value)
{
    int32_t n = 0;
    void* old = obj_find(name, OBJ_SCALAR, &n);
    if (!value) {
        if (old) obj_free(old);
        return 0;
    }
    // The bytes are laid out in a buffer of their own before the store is touched, so both the
    // overwrite and the new object copy from finished data.
    const std::vector<char> bytes = stored_form(value);
    const auto size = static_cast<int32_t>(bytes.size());
    if (old && n == size) {
        memcpy(old, bytes.data(), bytes.size());
        return 0;
    }
    if (!old) remove_matrix(name);
    // The new object is made before the old one goes, so that a failure
    // leaves no half-made scalar behind, only none.
    void* p = obj_new(name, OBJ_SCALAR, size, size);
    if (old) obj_free(old);
    if (!p) return 950;
    memcpy(p, bytes.data(), bytes.size());
    return 0;
}

int32_t scalar_get_str(const char* name, strl_gso** value, int report)
{
    int32_t n = 0;
    const void* payload = obj_find(name, OBJ_SCALAR, &n);
    if (!payload) return not_found(name, report);
    if (n == 0) return mismatch(report);
    const auto* stored = static_cast<const strl_gso*>(payload);
    strl_gso* copy;
    if (stored->type == STRL_POOLED) {
        const char* text = static_cast<const char*>(payload) + 1;
        // The count includes the NUL: "abc" is passed as 4 bytes.
        copy = strl_gso_new(STRL_TEXT, static_cast<int64_t>(strlen(text)) + 1, text);
    } else {
        copy = strl_gso_new(stored->type, stored->storlen, static_cast<const char*>(payload) + sizeof(strl_gso));
    }
    // On failure *value is left as it was; on success the caller owns the copy and must release
    // it, as scalar_text does.
    if (!copy) return report ? err_rc(950) : 950;
    *value = copy;
    return 0;
}

int32_t scalar_text(char* dst, const char* name, int report)
{
    // Set first, so that dst holds an empty string whenever the fetch fails.
    dst[0] = 0;
    strl_gso* value = nullptr;
    if (int32_t rc = scalar_get_str(name, &value, report)) return rc;
    strl_gso_cstr(dst, value, TEXT_MAX + 1);
    strl_gso_release(value);
    return 0;
}

// ---- The command ----------------------------------------------------------------------

void scalar_show(const char* name)
{
    int32_t n = 0;
    const void* payload = obj_find(name, OBJ_SCALAR, &n);
    if (!payload) return;
    {
        out_level_scope lv(OUT_TEXT);
        out_textf("%10s = ", name);
    }
    out_level_scope lv(OUT_RESULT);
    if (n == 0) {
        double x;
        memcpy(&x, payload, sizeof x);
        out_text(fmt_num("%10.0g", x));
    } else {
        const std::string text = display_text(payload);
        // Written by count, not as a format, so percent signs in the text print as they are.
        out_str_bytes(text.data(), static_cast<long>(text.size()), 0);
    }
    out_text("\n");
}

namespace {
// scalar list/dir: the names at the cursor, or every scalar.
int32_t scalar_list(tok_cursor* cur)
{
    const int32_t r = syn_parse_objnames(cur, OBJ_SCALAR, 1, 0, "scalar");
    if (r > 0) return r;
    if (r < 0) {
        show_all();
        return break_flag;
    }
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return break_flag;
        scalar_show(t);
    }
}

// "[define] name = exp [in range]" at the cursor, parsed into b and stored.
int32_t scalar_define(tok_cursor* cur, syn_block* block, int skip_keyword)
{
    if (skip_keyword) tok_next(cur, tok_delims_std);
    const std::string name = tok_next(cur, tok_delims_std);
    // The name is checked before the expression is parsed, so a bad name is reported ahead of any
    // error in the expression.
    if (name.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    if (int32_t rc = syn_check_reserved(name.c_str())) return rc;

    syn_block& b = *block;
    // String scalars came with version 8.2.
    const syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .options = SYN_REFUSED,
        .exp_type = static_cast<uint8_t>(set_version >= 820 ? 3 : 0),
    };
    if (int32_t rc = syn_parse_as(cur, &b, line_spec)) return rc;

    expr_prog* prog = b.wepgm;
    // One value is needed, so the expression is evaluated at the first observation of the range
    // only.
    const int64_t obs = b.in_first;
    if (prog->result_kind == EXPR_STRING) {
        strl_gso* value = nullptr;
        int32_t rc = expr_eval_strobj(&b, prog, obs, &value);
        if (rc) rc = err_rc(rc);
        else rc = scalar_set_str(name.c_str(), value);  // the store reports 950 itself
        // The setter stores a copy, so the evaluated value is released here whether or not storing
        // it worked.
        strl_gso_release(value);
        return rc;
    }
    if (prog->result_kind != EXPR_NUMERIC) return err_rc(109);
    double x;
    if (int32_t rc = expr_eval_num_rc(&b, prog, obs, &x)) return err_rc(rc);
    const int32_t rc = scalar_set(name.c_str(), &x);
    // A loop's line runs kept from its next pass on.
    if (rc == 0) exec_scalar_kept_learn(prog);
    return rc;
}
}  // namespace

int32_t cmd_scalar(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    tok_state start;
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_std);
    // Two tokens are read ahead and the cursor is then put back, so each branch below parses from
    // the first word again. The first is copied to a string because it is still needed after the
    // second read.
    const bool assignment = strcmp(tok_next(cur, tok_delims_std), "=") == 0;
    tok_state_restore(cur, &start);

    // "scalar list = 1" defines a scalar named list.
    if (assignment) return scalar_define(cur, &ctx.syn, 0);
    const char* w = first.c_str();
    if (tok_abbrev_match(w, "define", 2)) return scalar_define(cur, &ctx.syn, 1);
    if (tok_abbrev_match(w, "dir", 2) || tok_abbrev_match(w, "list", 1)) {
        tok_next(cur, tok_delims_std);
        return scalar_list(cur);
    }
    // The minimum of 4 demands the whole word, so a shortened "dro" drops nothing and is taken as
    // a scalar's name.
    if (tok_abbrev_match(w, "drop", 4)) {
        tok_next(cur, tok_delims_std);
        return scalar_drop(cur);
    }
    return scalar_define(cur, &ctx.syn, 0);
}
