// Object paths, the "." command, assignment, creators and member calls.
#include "interp/class/class_path.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_scan.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/program.h"

namespace {

// Resolves dotted and subscripted object paths to nodes, and runs what they name: a member
// program, a creator, an assignment or a declaration. A path is tried against the current object
// first and then against the top-level names, with walk following the components and handing back
// an unresolved last name for call_step to run. The walk also records the slot it went through in
// cls_last_slot or cls_missing_slot, which assign and cls_clear_member must copy before anything
// else is evaluated. Member calls change the current object, the program scope and the command
// cursor, so cls_call_member saves and restores them around each run. Inside this file, -1 means
// "not found here, try the next reading", while positive codes are errors.
bool macro_mode = false;
// The last global lookup met a key text that is not (or no longer) alive.
bool key_refused = false;

// The end of a bracketed subscript starting at p ("["), or npos.
size_t bracket_end(const std::string& s, size_t p)
{
    // Nested subscripts are counted, so for "[a[1]]" the depth goes 1, 2, 1, 0 and the last
    // bracket is the one returned.
    int depth = 0;
    for (size_t i = p; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        else if (s[i] == ']' && --depth == 0) return i;
    }
    return std::string::npos;
}

// Walks the components of path from pos, starting at key (references
// followed). Returns the node reached, or null when the path cannot be
// resolved; rest receives an unresolved last member name (a call).
cls_node* walk(const std::string& path, size_t pos, cls_key* key, std::string* rest)
{
    rest->clear();
    cls_node* node = cls_deref(key);
    for (;;) {
        while (pos < path.size() && path[pos] == '.') ++pos;
        if (pos >= path.size()) return node;
        // A Super prefix is not a member to look up. The whole remaining text goes back in rest,
        // so that cls_call_member can choose the class where its search starts.
        if (path.compare(pos, 5, "Super") == 0 && pos + 5 < path.size() && (path[pos + 5] == '(' || path[pos + 5] == '.')) {
            *rest = path.substr(pos);
            return node;
        }
        if (!node) return nullptr;
        if (path[pos] == '[') {
            if (node->type != CLS_ARRAY) return nullptr;
            size_t e = bracket_end(path, pos);
            if (e == std::string::npos) return nullptr;
            bool is_text;
            double v;
            std::string t;
            int32_t rc;
            {
                // Output is held at command level while the subscript is evaluated, and the old
                // threshold is put back before the result is examined.
                uint8_t thr = out_threshold;
                out_threshold = OUT_COMMAND;
                rc = cls_eval_expr(path.substr(pos + 1, e - pos - 1), &is_text, &v, &t);
                out_threshold = thr;
            }
            if (rc || is_text || mv_is_missing(v)) return nullptr;
            // Subscripts count from 1 and slots from 0, and fractions are cut off: 2.7 becomes 2
            // and then slot 1. A subscript of 0 gives -1 and is refused, and the upper limit keeps
            // the cast to int32_t in range.
            double idx = std::trunc(v) - 1;
            if (idx < 0 || idx > 2147483646) return nullptr;
            int32_t i = static_cast<int32_t>(idx);
            cls_key arr = *key;
            // Recorded before the slot is read, so that a caller can later replace or clear this
            // very element.
            cls_last_slot = {arr, i};
            cls_key el = *cls_array_slot(node, i);
            pos = e + 1;
            if (!el) {
                // An empty element counts as assignable when nothing follows the subscript. In
                // "a[3].b" the missing a[3] is not recorded, because there is no node in which to
                // find b.
                if (cls_trim(path.substr(pos)).empty()) cls_missing_slot = {arr, i};
                return nullptr;
            }
            *key = el;
            node = cls_deref(key);
            continue;
        }
        size_t end = path.find_first_of(".[", pos);
        std::string name = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Nodes that are neither class nor object have no named members, so the slot stays on this
        // empty cell and the name is treated as unresolved below.
        cls_key* slot = &cls_null_cell;
        if (name.compare(0, 6, "__key(") == 0) {
            cls_key k;
            const char* after;
            size_t close = path.find(')', pos);
            if (close != std::string::npos && cls_key_parse(&k, path.c_str() + pos, &after) == 0) {
                *key = k;
                // A key text replaces the node reached so far, and the walk goes on from the node
                // it names.
                node = cls_deref(key);
                pos = close + 1;
                continue;
            }
        }
        if (node->type == CLS_CLASS) slot = cls_class_member(name.c_str(), *key);
        else if (node->type == CLS_OBJECT) slot = cls_instance_member(name.c_str(), *key);
        if (!*slot) {
            // An unresolved name at the end may still be a program or creator, so the node is
            // returned along with the name. In the middle of a path, as b in "a.b.c", it ends the
            // walk with a null key.
            if (end == std::string::npos) {
                *rest = name;
                return node;
            }
            *key = CLS_NULL;
            return nullptr;
        }
        *key = *slot;
        node = cls_deref(key);
        if (end == std::string::npos) return node;
        pos = end;
    }
}

// The top-level names, or a key text, first. first_missing: the first
// component is not a known name; alone: it is the whole path.
cls_node* lookup_global(const std::string& path_in, cls_key* key, std::string* rest, bool* first_missing, bool* alone)
{
    *first_missing = *alone = false;
    *key = CLS_NULL;
    rest->clear();
    std::string path = path_in;
    size_t pos = 0;
    while (pos < path.size() && path[pos] == '.') ++pos;
    if (path.compare(pos, 6, "__key(") == 0) {
        const char* after;
        if (cls_key_parse(key, path.c_str() + pos, &after) != 0) {
            // Lets cls_eval_path report a dead key as such, instead of as an unknown name. The
            // flag is set here but not cleared here.
            key_refused = true;
            return nullptr;
        }
        return walk(path, static_cast<size_t>(after - path.c_str()), key, rest);
    }
    size_t end = path.find_first_of(".[", pos);
    std::string first = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    int type = 0;
    // Nothing has been reached when the first name is unknown. The two flags tell cls_eval_path
    // whether to try the word as a function needing no object, or as a class name followed by a
    // creator.
    if (!cls_lookup_name(first.c_str(), &type, key)) {
        *first_missing = true;
        *alone = end == std::string::npos;
        *rest = *alone ? first : "";
        return nullptr;
    }
    if (end == std::string::npos) return cls_deref(key);
    return walk(path, end, key, rest);
}

}  // namespace

// Succeeds when the path resolves completely. A walk from the current object that leaves a name
// over is not accepted, and the top-level names are tried instead. On failure the result is null,
// but out may still hold the key of the point reached, so callers must test the result or whole.
cls_node* cls_lookup_path(const std::string& path, cls_key* out, bool* whole)
{
    std::string rest;
    *whole = false;
    if (cls_cur_object) {
        cls_key k = cls_cur_object;
        cls_node* n = walk(path, 0, &k, &rest);
        // A path that opens with a key text does not depend on the current object, so it is left
        // to the global lookup.
        if (n && rest.empty() && path.compare(0, 6, "__key(") != 0) {
            *out = k;
            *whole = true;
            return n;
        }
    }
    bool missing, alone;
    cls_key k;
    cls_node* n = lookup_global(path, &k, &rest, &missing, &alone);
    *out = k;
    *whole = n && rest.empty();
    return *whole ? n : nullptr;
}

cls_key cls_find(const char* path)
{
    cls_key k;
    bool whole;
    cls_node* n = cls_lookup_path(cls_strip_scope(path), &k, &whole);
    return n && whole ? k : CLS_NULL;
}

// Unlike cls_find, this accepts a path whose last name is unresolved, and the key returned is then
// that of the node where the walk stopped.
cls_key cls_find_rel(const char* path_in)
{
    std::string path = cls_strip_scope(path_in);
    std::string rest;
    if (cls_cur_object) {
        cls_key k = cls_cur_object;
        if (cls_node* n = walk(path, 0, &k, &rest); n) return k;
    }
    bool missing, alone;
    cls_key k;
    cls_node* n = lookup_global(path, &k, &rest, &missing, &alone);
    return n ? k : CLS_NULL;
}

// Does not fall back on the top-level names. A path that ends on obj's own key, such as an empty
// one, gives a null key, so a result always differs from the obj passed in.
cls_key cls_path_from(cls_key obj, const char* path)
{
    std::string rest;
    cls_key k = obj;
    cls_node* n = walk(path, 0, &k, &rest);
    if (!n || !rest.empty() || k == obj) return CLS_NULL;
    return k;
}

// Empties the slot that holds a member instead of changing the value in it, so other holders of
// the value keep it. A member that is already empty does not resolve and gives 4012.
int32_t cls_clear_member(cls_key obj, const char* path)
{
    cls_key o = obj;
    cls_node* n = cls_deref(&o);
    if (!n) return 4010;
    if (n->type != CLS_OBJECT) return 4005;
    cls_key saved_obj = cls_cur_object, saved_cls = cls_cur_class;
    // Subscripts in the path are expressions, so they are evaluated with this object as the
    // current one.
    cls_context_set(o);
    cls_last_slot = {};
    std::string rest;
    cls_key k = o;
    cls_node* t = walk(path, 0, &k, &rest);
    // Copied at once, since cls_last_slot is shared and a later walk would overwrite it.
    cls_slot_rec slot = cls_last_slot;
    cls_cur_object = saved_obj;
    cls_cur_class = saved_cls;
    if (!t || !rest.empty()) return 4012;
    cls_node* owner = cls_get(slot.owner);
    if (!owner) return 4028;
    // Index -1 marks a slot that is a reference node, and 0 or more is an element of an array.
    if (slot.index == -1 && owner->type == CLS_REF) {
        cls_key old = owner->ref;
        // The reference is cleared before the old value is released, so that it does not point at
        // a value being dropped.
        owner->ref = CLS_NULL;
        return cls_release(old);
    }
    if (slot.index >= 0 && owner->type == CLS_ARRAY) return cls_array_store(slot.owner, slot.index, CLS_NULL);
    return 4028;
}

// ---- Member programs --------------------------------------------------------------------

namespace {

struct found_program {
    std::string class_name;
    cls_engine_fn fn = nullptr;
};

// Searches depth first: the class itself, then each parent with all its ancestors, in the order of
// inheritance. The depth limit ends the search if the inheritance chain loops. parents_only skips
// the starting class alone, since the recursive calls pass false.
bool find_member_program(found_program* out, const char* name, cls_key cls, bool parents_only, int depth = 0)
{
    cls_node* c = cls_get(cls);
    if (!c || c->type != CLS_CLASS || depth > 100) return false;
    // The name is copied because loading a class below may change the node that c points to.
    std::string cname = c->name;
    if (!parents_only) {
        // An engine function takes precedence over a program of the same name in the same class.
        if (cls_engine_fn fn = cls_builtin_functions(cname.c_str(), name)) {
            out->class_name = cname;
            out->fn = fn;
            return true;
        }
        int found = 0;
        void* p = prog_find_scoped(name, cname.c_str(), &found);
        // If the first search fails without setting found, the class is loaded and the search is
        // made once more.
        if (!p && !found) {
            cls_load_class(cname.c_str());
            p = prog_find_scoped(name, cname.c_str(), &found);
        }
        if (p) {
            out->class_name = cname;
            out->fn = nullptr;
            return true;
        }
    }
    // Fetched again, as the load may have replaced or removed the class.
    c = cls_get(cls);
    if (!c) return false;
    cls_key inh = c->cls.inherits_array;
    int32_t n = c->cls.num_inherits;
    for (int32_t i = 0; i < n; ++i)
        if (find_member_program(out, name, cls_array_get(inh, i), false, depth + 1)) return true;
    return false;
}

// The cursors a member call saves the main cursor in and runs its program
// on, one pair per depth of nested calls, kept for the session: building a
// dialog calls a member of every control (and dropping it another), and a
// fresh cursor of TOK_MAX bytes per call was the dearest part of a call.
struct call_cursors {
    tok_cursor saved, args;
};
// Holds pointers, so a cursor pair in use by an outer call stays where it is when a deeper call
// makes the vector grow.
std::vector<std::unique_ptr<call_cursors>> call_cursor_pool;
size_t call_depth = 0;

// Takes the pair for the current depth and gives it back on scope exit. With calls nested three
// deep, depths 0, 1 and 2 use separate pairs, and the next call at depth 0 reuses the first.
// Copying is barred because a second destructor would lower the depth twice.
struct call_cursor_lease {
    call_cursors* c;
    call_cursor_lease()
    {
        if (call_depth == call_cursor_pool.size()) call_cursor_pool.push_back(std::make_unique<call_cursors>());
        c = call_cursor_pool[call_depth++].get();
    }
    ~call_cursor_lease() { --call_depth; }
    call_cursor_lease(const call_cursor_lease&) = delete;
    call_cursor_lease& operator=(const call_cursor_lease&) = delete;
};

}  // namespace

// Finds the program for name, starting from the object's class, and runs it with obj as the
// current object. It returns -1, with nothing reported or changed, when no class in the search has
// the program, so that callers can try another reading of the name.
int32_t cls_call_member(const char* name_in, cls_key obj, const char* args)
{
    std::string name = name_in;
    cls_key o = obj;
    cls_node* n = cls_deref(&o);
    if (!n) return 4010;
    cls_key start = n->type == CLS_OBJECT ? n->obj.classtype : n->type == CLS_CLASS ? o : CLS_NULL;
    if (!start) return err_rc(4013);
    bool parents_only = false;
    if (name.compare(0, 5, "Super") == 0 && name.size() > 5 && (name[5] == '(' || name[5] == '.')) {
        size_t p = 5;
        std::string cname;
        // For "Super(base).new" the bracket is at 5 and its close at 10, which gives the class
        // "base" and the member "new". The search then starts in the named class itself and not in
        // its parents.
        if (name[p] == '(') {
            size_t close = name.find(')', p);
            if (close == std::string::npos) return err_rc(198);
            cname = cls_trim(name.substr(p + 1, close - p - 1));
            p = close + 1;
        }
        while (p < name.size() && name[p] == '.') ++p;
        std::string member = cls_trim(name.substr(p));
        if (!cname.empty()) {
            int type = CLS_CLASS;
            cls_key c;
            if (!cls_lookup_name(cname.c_str(), &type, &c)) return err_rc_msg(cname.c_str(), 4013, 1);
            start = c;
        } else {
            int type = CLS_CLASS;
            cls_key c;
            // A bare Super starts from the class whose program is running, not from the object's
            // class. If C inherits B and B inherits A, Super.new inside B's program must reach A.
            // Starting from C's parents would find B's program again.
            if (!cls_lookup_name(prog_scope_name, &type, &c)) return err_rc(4013);
            start = c;
            parents_only = true;
        }
        name = member;
    }
    found_program fp;
    if (!find_member_program(&fp, name.c_str(), start, parents_only)) return -1;

    cls_key saved_obj = cls_cur_object, saved_cls = cls_cur_class;
    if (int32_t rc = cls_context_set(o)) return rc;
    char saved_scope[129];
    // The scope, word, line and cursor are global to the interpreter, and the program about to run
    // overwrites them. Anything it changes here must be put back below, on failure as well as
    // success.
    memcpy(saved_scope, prog_scope_name, sizeof saved_scope);
    std::string saved_word = cmd_word;
    std::string saved_line = cmd_line;
    call_cursor_lease cursors;
    tok_cursor* saved_cur = &cursors.c->saved;
    tok_save_full(&cmd_cursor, saved_cur);
    uint8_t saved_in_class = prog_in_class;
    cls_ref_inc(o);  // the object stays while its program runs

    int32_t rc;
    str_lcopy(prog_scope_name, fp.class_name.c_str(), sizeof prog_scope_name);
    if (fp.fn) {
        // An engine function gets the argument text directly and needs no cursor or command word
        // of its own.
        rc = fp.fn(args ? args : "");
    } else {
        std::string arg_text = args ? args : "";
        tok_cursor* cur = &cursors.c->args;
        tok_init(cur, arg_text.c_str());
        // The cursor comes from the pool and may have served an earlier call, so its token is
        // emptied before the program starts.
        cur->token[0] = 0;
        str_lcopy(cmd_word, name.c_str(), sizeof cmd_word);
        prog_in_class = 1;
        rc = exec_run(cur, EXEC_PROGRAM, 1);
    }

    prog_in_class = saved_in_class;
    memcpy(prog_scope_name, saved_scope, sizeof saved_scope);
    str_lcopy(cmd_word, saved_word.c_str(), sizeof cmd_word);
    memcpy(cmd_line, saved_line.c_str(), saved_line.size() + 1);
    tok_restore_full(saved_cur, &cmd_cursor);
    cls_cur_object = saved_obj;
    cls_cur_class = saved_cls;
    // The program may have removed the object itself, hence the check that the key is still alive.
    // A count of zero is left in place without unlinking, so a freshly made object survives its
    // own call.
    if (cls_get(o) && cls_ref_dec(o) <= 0) {
        // An object nothing else holds: the caller decides about it.
        cls_get(o)->refcount = 0;
    }
    return rc;
}

// Forwards unchanged to cls_call_member, with the same return codes, including -1 for a missing
// program.
int32_t cls_call_member_safe(const char* name, cls_key obj, const char* args)
{
    return cls_call_member(name, obj, args);
}

// ---- Evaluating paths ---------------------------------------------------------------------

namespace {

// Makes the value that a creator word asks for. The result is not yet held by anyone, except for a
// reference (code 4), which hands out an existing key.
int32_t create(int code, cls_key key, cls_node* n, cls_key* out)
{
    *out = CLS_NULL;
    int32_t rc = 0;
    switch (code) {
    case 4:  // ref
        *out = n->type == CLS_CLASS ? n->cls.prototype : key;
        // Tells assign that the value is a reference. It sets the flag to true before parsing and
        // refuses a plain "=" if it finds it false afterwards.
        cls_ref_flag = false;
        return 0;
    case 3: rc = cls_copy(out, key, false); break;
    case 1:
        if (n->type == CLS_ARRAY) rc = cls_array_copy(out, key, true);
        else rc = cls_clone(out, key, false);
        break;
    case 2: rc = cls_clone(out, key, false); break;
    case 5:
        // Applied to an object, this makes a fresh object from its class and does not copy the
        // object's own contents.
        if (n->type == CLS_OBJECT) rc = cls_copy(out, n->obj.classtype, false);
        else rc = cls_copy(out, key, false);
        break;
    }
    // Negative codes become 0, because a -1 would reach cls_eval_path as "not found here" and
    // start a second lookup.
    return rc < 0 ? 0 : rc;
}

// Runs the unresolved end of a path on the node reached, trying built-in functions, then creators,
// then member programs. A result of -1 means that none applied, and the caller goes on to its next
// scope.
int32_t call_step(const std::string& rest_in, cls_key key, cls_result* res)
{
    size_t p = 0;
    while (p < rest_in.size() && (rest_in[p] == ' ' || rest_in[p] == '\t' || rest_in[p] == '.')) ++p;
    std::string rest = rest_in.substr(p);
    size_t sp = rest.find_first_of(" \t,");
    std::string name = rest.substr(0, sp);
    std::string args = sp == std::string::npos ? "" : rest.substr(sp);
    // A single blank is dropped but a comma is kept: "f 1, x" gives the arguments "1, x", and "f,
    // x" gives ", x".
    if (!args.empty() && (args[0] == ' ' || args[0] == '\t')) args.erase(0, 1);
    res->d = MV_SYS;
    res->has_text = res->has_key = false;
    res->key = CLS_NULL;
    cls_node* n = cls_get(key);
    int type = n ? n->type : 0;
    int32_t rc = cls_builtin_call(name, key, type, args, macro_mode, res);
    // The built-in call returns 0 when the name is not its own, -1 when it has filled res, and a
    // positive code on error. Its -1 therefore turns into success here.
    if (rc) return rc == -1 ? 0 : rc;
    int code;
    if (n && cls_is_creator(name, &code) && name.compare(0, 5, "Super") != 0) {
        // Naming an object or class in a macro expansion takes a reference, so no copy is made
        // just to be turned into text.
        if (macro_mode && name.empty() && (type == CLS_OBJECT || type == CLS_CLASS)) code = 4;
        cls_key made;
        if ((rc = create(code, key, n, &made))) return rc;
        res->key = made;
        res->has_key = true;
        if (code != 5) return 0;
        cls_node* m = cls_get(made);
        if (!m || m->type != CLS_OBJECT) return 0;
        // Held while "new" runs, then let go without unlinking, so the object goes back with no
        // holder and the caller must store it or unlink it.
        cls_ref_inc(made);
        rc = cls_call_member("new", made, args.c_str());
        cls_ref_dec(made);
        // A class without a "new" program gives -1, which is accepted. On a real error the object
        // is unlinked and the key emptied while has_key stays true, so users of the result must
        // test the key too.
        if (rc > 0) {
            cls_unlink(made);
            res->key = CLS_NULL;
            return rc;
        }
        // Whatever "new" returned is dropped, because the result of the creation is the object.
        cls_ret_clear();
        return 0;
    }
    if (!n || (type != CLS_OBJECT && type != CLS_CLASS)) return -1;
    if (name.empty()) return -1;
    if (name.compare(0, 5, "Super") == 0) {
        // The program name follows "Super(...)." or "Super.".
        size_t e = rest.find_first_of(" \t,", 0);
        std::string full = rest.substr(0, e);
        args = e == std::string::npos ? "" : rest.substr(e + 1);
        name = full;
    }
    rc = cls_call_member(name.c_str(), key, args.c_str());
    if (rc) return rc;
    // The program's return value is a key (3), text (2) or number (1). Without one, res keeps the
    // system missing value set at the start.
    switch (cls_ret_kind_of()) {
    case 3:
        res->key = cls_ret_key();
        res->has_key = true;
        break;
    case 2:
        res->text = cls_ret_as_text();
        res->has_text = true;
        break;
    case 1: res->d = cls_ret_as_double(); break;
    default: break;
    }
    return 0;
}

}  // namespace

// Splits text into path and arguments, then tries the current object and after it the top-level
// names. A "Global." prefix skips the first and "Local." the second.
int32_t cls_eval_path(const std::string& text, cls_result* res, int* type)
{
    res->d = MV_SYS;
    res->has_text = res->has_key = false;
    res->key = CLS_NULL;
    size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '.')) ++b;
    // The path ends at the first blank or comma outside brackets.
    size_t e = b;
    int depth = 0;
    // Blanks and commas inside brackets belong to the path: "a.b[i + 1].f 3, x" gives the path
    // "a.b[i + 1].f" and the arguments " 3, x".
    while (e < text.size()) {
        char c = text[e];
        if (c == '[' || c == '(') ++depth;
        else if ((c == ']' || c == ')') && depth) --depth;
        else if (!depth && (c == ' ' || c == '\t' || c == ',')) break;
        ++e;
    }
    std::string path = text.substr(b, e - b);
    std::string args = text.substr(e);
    if (path.empty()) return 199;
    bool global = false, local = false;
    const char* at = path.c_str();
    if (cls_strip_global_scope(&at)) {
        // Any number of "Global." parts name the one global scope.
        global = true;
        path.erase(0, static_cast<size_t>(at - path.c_str()));
    } else if (path == "Global") {
        global = true;
        path.clear();
    } else if (path.compare(0, 5, "Local") == 0 && (path.size() == 5 || path[5] == '.')) {
        local = true;
        path.erase(0, std::min<size_t>(6, path.size()));
    }
    std::string rest;
    if (cls_cur_object && !global) {
        cls_key k = cls_cur_object;
        cls_node* n = walk(path, 0, &k, &rest);
        if (n) {
            int32_t rc = call_step(rest + args, k, res);
            if (type) *type = cls_type_of(res->key);
            // A -1 is not yet an error: the name is neither a member nor a program of the current
            // object, but may still be a top-level name.
            if (rc != -1) return rc;
        }
    }
    if (!local) {
        bool missing, alone;
        cls_key k;
        // Cleared first because lookup_global only sets it, and an earlier lookup may have left it
        // on.
        key_refused = false;
        cls_node* n = lookup_global(path, &k, &rest, &missing, &alone);
        if (key_refused) return err_rc(4009);
        if (!n && missing) {
            if (alone) {
                // A single unknown word may be a built-in function that needs no object, so it is
                // run with a null key.
                int32_t rc = call_step(path + args, CLS_NULL, res);
                if (rc != -1) return rc;
            } else if (path.find('.') != std::string::npos) {
                // Handles a class that is not yet a known name. "widget.new" splits into the class
                // "widget" and the word "new", and the word must be a creator, since there is no
                // object yet on which to call anything else.
                size_t dot = path.find('.');
                std::string cname = path.substr(0, dot);
                std::string word = path.substr(dot + 1);
                int code;
                cls_key cls = CLS_NULL;
                if (cls_check_member_name(cname.c_str(), false) == 0) {
                    if (int32_t rc = cls_find_class(&cls, cname.c_str())) return rc;
                }
                if (!cls || !cls_is_creator(word, &code) || word.empty()) return err_rc_msg(path.c_str(), 4018, 1);
                k = cls;
                n = cls_get(cls);
                rest = word;
            }
        }
        if (n) {
            int32_t rc = call_step(rest + args, k, res);
            if (type) *type = cls_type_of(res->key);
            if (rc != -1) return rc;
        }
    }
    std::string what = rest.empty() ? path : rest;
    // Names the part that failed to resolve when it is known, otherwise the whole path.
    return err_rc_msg(what.c_str(), 4023, 1);
}

// Runs a path as if from inside obj. The result and any return value are dropped, and the previous
// object and class are current again afterwards, also when the path fails.
int32_t cls_exec_path(const char* text, cls_key obj)
{
    const char* p = text;
    while (*p == ' ' || *p == '.') ++p;
    if (!cls_get(obj)) return 4010;
    cls_key saved_obj = cls_cur_object, saved_cls = cls_cur_class;
    if (int32_t rc = cls_context_set(obj)) return rc;
    cls_result res;
    int type;
    int32_t rc = cls_eval_path(p, &res, &type);
    cls_cur_object = saved_obj;
    cls_cur_class = saved_cls;
    cls_ret_clear();
    return rc;
}

std::string cls_macroexpand(const char* text, int32_t* rc_out)
{
    cls_result res;
    int type = 0;
    // Saved and not simply reset, because evaluating a path can lead to another expansion inside
    // this one.
    bool saved_mode = macro_mode;
    macro_mode = true;
    int32_t rc;
    {
        // Both output settings are restored, since the programs run by the path may change the
        // level as well.
        uint8_t lvl = out_level, thr = out_threshold;
        out_threshold = OUT_COMMAND;
        rc = cls_eval_path(text, &res, &type);
        out_level = lvl;
        out_threshold = thr;
    }
    macro_mode = saved_mode;
    if (rc_out) *rc_out = rc;
    if (rc) return "";
    if (res.has_key) {
        cls_key k = res.key;
        cls_node* n = cls_deref(&k);
        if (!n) return "";
        if (n->type == CLS_OBJECT || n->type == CLS_CLASS) {
            // The held count keeps a temporary object alive through its "macroexpand" program, and
            // the object is unlinked afterwards if nobody else holds it.
            cls_ref_inc(k);
            rc = cls_call_member("macroexpand", k);
            if (cls_ref_dec(k) <= 0 && cls_get(k)) cls_unlink(k);
            if (rc) return "";
            std::string out;
            switch (cls_ret_kind_of()) {
            case 3: {
                cls_key v = cls_ret_key();
                cls_node* vn = cls_deref(&v);
                if (vn && vn->type == CLS_DOUBLE) out = cls_num_text(vn->d);
                else if (vn && vn->type == CLS_STRING) out = vn->s;
                break;
            }
            case 2: out = cls_ret_as_text(); break;
            case 1: out = cls_num_text(cls_ret_as_double()); break;
            default: break;
            }
            cls_ret_clear();
            return out;
        }
        if (n->type == CLS_DOUBLE) return cls_num_text(n->d);
        if (n->type == CLS_STRING) return n->s;
        return "";
    }
    if (res.has_text) return res.text;
    // A missing number expands to nothing unless the result is marked from_double, in which case
    // its missing code is written out.
    if (mv_is_missing(res.d) && !res.from_double) return "";
    return cls_num_text(res.d);
}

// ---- The "." command ------------------------------------------------------------------------

namespace {

// A failed store into an array element, reported.
int32_t report_store(int32_t rc)
{
    if (rc == 950) {
        cls_err_line("insufficient memory\n");
        return rc;
    }
    return rc ? err_rc(rc) : 0;
}

// Stores a value in an existing target. It returns -1 when the target does not exist, which
// cls_dot_text takes as a request to declare it.
int32_t assign(const std::string& text)
{
    cls_value_src src{text, 0};
    std::string target = cls_path_token(src);
    if (target.empty()) return err_rc(198);
    cls_ref_flag = true;
    bool by_ref = false;
    // "a.b.ref = x" is treated like "a.b : x": the suffix is cut off and the slot itself is
    // pointed at the value.
    if (target.size() > 4 && target.compare(target.size() - 4, 4, ".ref") == 0) {
        by_ref = true;
        target.erase(target.size() - 4);
    }
    const char* at = target.c_str();
    const bool global_only = cls_strip_global_scope(&at) != 0;
    target.erase(0, static_cast<size_t>(at - target.c_str()));
    cls_last_slot = {};
    cls_missing_slot = {};
    cls_key old = CLS_NULL;
    cls_node* n = nullptr;
    std::string rest;
    if (!global_only && cls_cur_object) {
        cls_key kk = cls_cur_object;
        n = walk(target, 0, &kk, &rest);
        if (n && rest.empty()) old = kk;
        else n = nullptr;
    }
    if (!n) {
        cls_last_slot = {};
        cls_missing_slot = {};
        bool missing, alone;
        n = lookup_global(target, &old, &rest, &missing, &alone);
        if (n && !rest.empty()) n = nullptr;
    }
    // Kept now, because parsing the value can walk other paths and overwrite cls_last_slot.
    cls_slot_rec slot = cls_last_slot;
    std::string op = cls_token(src);
    if (op != "=" && op != ":") {
        if (!n && !cls_missing_slot.owner) return -1;
        return err_rc(198);
    }
    if (op == ":") by_ref = true;
    if (!n) {
        // An empty array element has no type to match, so the value is parsed freely and stored in
        // the recorded slot.
        if (!cls_missing_slot.owner) return -1;
        cls_slot_rec miss = cls_missing_slot;
        cls_key v;
        if (int32_t rc = cls_parse_value(&v, src, 0, CLS_NULL, false)) return rc;
        cls_nest_scope nest;
        return report_store(cls_array_store(miss.owner, miss.index, v));
    }
    int ttype = n->type;
    // The type and class of the present value are passed on, so the new value is parsed against
    // them.
    cls_key tclass = ttype == CLS_OBJECT ? n->obj.classtype : CLS_NULL;
    cls_key v;
    if (int32_t rc = cls_parse_value(&v, src, ttype, tclass, false)) return rc;
    if (by_ref) {
        cls_node* owner = cls_get(slot.owner);
        if (owner && slot.index == -1 && owner->type == CLS_REF) {
            cls_key prev = owner->ref;
            owner->ref = v;
            // The new value is counted before the old one is released. When both are the same key,
            // the other order could drop the value while it is being assigned.
            cls_ref_inc(v);
            cls_release(prev);
            return 0;
        }
        if (owner && slot.index >= 0 && owner->type == CLS_ARRAY) {
            return report_store(cls_array_store(slot.owner, slot.index, v));
        }
        // With no slot to point at the value, it is unlinked if nothing else holds it.
        if (cls_ref_count(v) <= 0) cls_unlink(v);
        return err_rc(4028);
    }
    if (!cls_ref_flag) {
        cls_err_line("= assignment of a reference is not allowed\n");
        return 9999;
    }
    // A plain "=" leaves the slot alone and passes the new value together with the old key.
    return cls_rekey(v, old);
}

}  // namespace

// Creates a named top-level object from a declaration. The name belongs to a reference node that
// holds the value, and a name already in use is refused with 4031 instead of being overwritten.
int32_t cls_declare_text(const std::string& text)
{
    cls_value_src src{text, 0};
    cls_key v;
    std::string name;
    int32_t rc;
    {
        cls_nest_scope nest;
        rc = cls_parse_member(&v, &name, src);
    }
    if (rc == -1) return 0;
    if (rc) return rc;
    int type = 0;
    cls_key existing;
    if (cls_lookup_name(name.c_str(), &type, &existing)) {
        if (cls_ref_count(v) <= 0) cls_unlink(v);
        return err_rc_msg(name.c_str(), 4031, 0);
    }
    int32_t saved = cls_nesting;
    // The reference is created at nesting 0 even when the command runs inside a program, and the
    // real nesting is restored before the status is checked.
    cls_nesting = 0;
    cls_key ref;
    rc = cls_node_new(CLS_REF, name.c_str(), &ref);
    cls_nesting = saved;
    if (rc) {
        if (cls_ref_count(v) <= 0) cls_unlink(v);
        return rc;
    }
    cls_get(ref)->ref = v;
    cls_ref_inc(v);
    return 0;
}

// Decides what a "." command is: a leading type word means a declaration, a path followed by "="
// or ":" an assignment, and anything else a path to evaluate.
int32_t cls_dot_text(const std::string& text_in)
{
    cls_log(text_in);
    size_t b = 0;
    while (b < text_in.size() && (text_in[b] == ' ' || text_in[b] == '.')) ++b;
    std::string text = text_in.substr(b);
    int32_t rc = 0;
    if (cls_trim(text).empty()) return 0;
    cls_value_src src{text, 0};
    std::string first = cls_token(src);
    static const char* const types[] = {"double", "number", "string", "class", "code", "array"};
    bool is_type = false;
    for (const char* t : types)
        if (first == t) is_type = true;
    if (is_type) {
        rc = cls_declare_text(text);
    } else {
        // A separate reader looks ahead past the path, so assign can parse the text again from its
        // start.
        cls_value_src probe{text, 0};
        cls_path_token(probe);
        char c = cls_peek(probe);
        if (c == '=' || c == ':') {
            rc = assign(text);
            // "x = 3" with no x yet makes assign return -1, and the same text is then taken as a
            // declaration.
            if (rc == -1) rc = cls_declare_text(text);
        } else {
            cls_result res;
            int type;
            rc = cls_eval_path(text, &res, &type);
            // A value made by the command and held by nobody is unlinked here, while a result that
            // has a holder stays.
            if (res.has_key && res.key && cls_ref_count(res.key) <= 0) cls_unlink(res.key);
        }
    }
    cls_ret_clear();
    return rc;
}

int32_t cls_dot_command()
{
    // The text is copied out of the command cursor, because member calls use that cursor while the
    // command is still being carried out.
    std::string text = tok_last_start(&cmd_cursor);
    return cls_dot_text(text);
}
