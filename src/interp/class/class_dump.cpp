// The class system's diagnostic views: the node dump, the top-level names,
// r() descriptions of nodes, the formatted display of a class or object,
// and member names by position.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
#include "interp/macro/macro.h"

namespace {

// Prints the class system's nodes, classes and objects, and leaves their details in r() for
// programs to read. Commands that take a path mostly resolve it with cls_find_rel_exact, read the
// node, write lines through at and post values through post. The node dump and the list of
// top-level names instead walk the nodes with cls_each_node, whose callback returns false to stop.
// Member names by position depend on the current object and class, which cls_nameof switches for
// the length of one lookup and then restores.
std::string hex(cls_key k)
{
    char b[24];
    snprintf(b, sizeof b, "%" PRIx64, k);
    return b;
}

// The output level is held by a scope object, so it applies to this one text and the caller's
// level returns afterwards.
void at(uint8_t level, const std::string& text)
{
    out_level_scope lv(level);
    out_text(text.c_str());
}

// The attribute lets the compiler check the arguments against the format, which a variadic
// function would otherwise not get.
std::string fmtf(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmtf(const char* f, ...)
{
    // vsnprintf stops at the buffer's size, so a result is at most 511 characters and a longer one
    // is cut.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// The overload decides the kind of result: a text becomes a macro, while a number, integers
// included, becomes a scalar.
void post(const char* name, const std::string& v) { res_r_post_macro(name, v.c_str(), RES_ORDINARY); }
void post(const char* name, double v) { res_r_post_scalar(name, RES_ORDINARY, v); }

// The node a path names: a lone top-level name is its own node (a
// reference), anything longer is followed to its value.
cls_key cls_find_rel_exact(const std::string& path_in)
{
    std::string path = cls_strip_scope(cls_trim(path_in));
    if (path.find_first_of(".[(") == std::string::npos) {
        // Inside an object its own member hides a top-level node of the same name. If neither
        // exists, the name is still tried as a path below.
        if (cls_cur_object) {
            cls_key k = *cls_instance_member(path.c_str(), cls_cur_object);
            if (k) return k;
        }
        int type = 0;
        cls_key k;
        if (cls_lookup_name(path.c_str(), &type, &k)) return k;
    }
    cls_key k;
    bool whole;
    cls_node* n = cls_lookup_path(path, &k, &whole);
    // A path that was followed only in part counts as not found.
    return n && whole ? k : CLS_NULL;
}

}  // namespace

// A short one-line form of a node's value; a null key and types without a case below give an empty
// text. width must be at least 1, because width - 1 is converted to an unsigned size.
std::string cls_value_text(int width, cls_key key)
{
    cls_node* n = cls_get(key);
    std::string t;
    if (!n) return t;
    switch (n->type) {
    case CLS_DOUBLE: {
        char buf[OUT_FMTBUF_SIZE];
        fmt_to_str(buf, ("%" + std::to_string(width) + ".0g").c_str(), n->d);
        t = buf;
        break;
    }
    case CLS_STRING:
    case CLS_TMPSTRING: t = n->s; break;
    case CLS_OBJECT: t = cls_class_name(key); break;
    case CLS_REF: t = hex(n->ref); break;
    // The number is the highest index, so an array of three elements shows maxdex=2.
    case CLS_ARRAY: t = fmtf("maxdex=%d", n->arr().nels); break;
    case CLS_BLOB: {
        uint32_t v = 0;
        // At most four bytes are copied over a zero, so a blob shorter than that reads no further
        // than its own end.
        memcpy(&v, n->s.data(), std::min<size_t>(4, n->s.size()));
        t = fmtf("(blob) %x...", v);
        break;
    }
    default: break;
    }
    if (static_cast<int>(t.size()) > width - 1) t.resize(static_cast<size_t>(width - 1));
    return t;
}

// Lists the nodes and sums up their sizes. A filter of 0 accepts all types, and summary_only drops
// the rows but keeps the totals.
int32_t cls_dump(bool top_only, bool summary_only, int filter)
{
    res_r_clear();
    // Each inner row is one printed line, so the headings of the three flag columns read
    // downwards; the heading line after them adds the last letters.
    static const char* const head[5][3] = {{"h", "t", "c"}, {"a", "o", "h"}, {"s", "p", "k"}, {"n", "l", "e"}, {"m", "v", "d"}};
    for (auto& h : head) at(OUT_TEXT, fmtf("%28s %1s %1s %1s \n", "", h[0], h[1], h[2]));
    at(OUT_TEXT, fmtf("%28s %1s %1s %1s %4s %3s %9s %8s value\n", "name", "m", "v", "y", "len", "rct", "type", "key"));
    at(OUT_TEXT, std::string(28, '-') + " - - - ---- --- --------- -------- " + std::string(16, '-') + "\n");
    int64_t count = 0, names = 0, data = 0, overhead = 0;
    cls_each_node(top_only, [&](cls_key key, cls_node* n, int bucket) {
        // Nodes of another type are skipped before the counting, so the totals describe the
        // filtered set.
        if (filter && filter != n->type) return true;
        ++count;
        // Sizes are reckoned, not measured: 128 for a name and 24 for a node. Two nodes of length
        // 8, one of them named, give 16 + 48 + 128 = 192.
        if (n->has_name) names += 128;
        data += n->length;
        overhead += 24;
        if (!summary_only) {
            // A node with a name and a bucket number shows the bucket in brackets; one without a
            // name leaves the column blank.
            std::string label = n->has_name ? (bucket >= 0 ? fmtf("[%4d] %20s", bucket, n->name.c_str()) : n->name) : "";
            std::string line = fmtf("%28s %1d %1d %1d %4d %3d %9s %8s ", label.c_str(), n->has_name, n->top_level,
                                    n->registered, n->length, n->refcount, cls_type_word(n->type), hex(key).c_str());
            bool nonzero = n->type == CLS_DOUBLE ? (n->d != 0 && (reinterpret_cast<const unsigned char*>(&n->d)[0] != 0))
                                                 : !cls_value_text(16, key).empty();
            if (nonzero) line += cls_value_text(16, key);
            at(OUT_RESULT, line + "\n");
        }
        // A break ends the walk but not the command: the summary then covers the nodes visited so
        // far.
        return !break_flag;
    });
    at(OUT_RESULT, "\n");
    at(OUT_TEXT, "cls system summary:\n");
    at(OUT_RESULT, fmtf("   Number of items/objects=%-8d\n", static_cast<int>(count)));
    at(OUT_RESULT, fmtf("   Sizes:  total=%-8d  data=%-8d  overhead=%-8d  names=%-8d\n",
                        static_cast<int>(data + overhead + names), static_cast<int>(data), static_cast<int>(overhead),
                        static_cast<int>(names)));
    post("N", static_cast<double>(count));
    post("memory", static_cast<double>(data + overhead + names));
    return 0;
}

int32_t cls_toplevel(const std::string& args)
{
    // Without options, class types are listed and names carry no leading dot.
    bool classtype = true, dots = false;
    cls_value_src src{args, 0};
    std::string tok = cls_token(src);
    if (!tok.empty()) {
        if (tok != ",") return err_rc(198);
        for (std::string w = cls_token(src, " \t"); !w.empty(); w = cls_token(src, " \t")) {
            if (tok_abbrev_match(w.c_str(), "classtype", 6)) classtype = true;
            else if (w.size() > 2 && w.compare(0, 2, "no") == 0 && tok_abbrev_match(w.c_str() + 2, "classtype", 6))
                classtype = false;
            else if (tok_abbrev_match(w.c_str(), "dots", 3)) dots = true;
            else return err_rc_msg(("option " + w + " not allowed").c_str(), 198, 0);
        }
    }
    std::string list;
    bool truncated = false;
    cls_each_node(true, [&](cls_key, cls_node* n, int) {
        if (!n->has_name || (!classtype && n->type == CLS_CLASS)) return true;
        std::string item = (dots ? "." : "") + n->name;
        // The 1 stands for the separating blank. With macrolen 20 and a list of 10, a name of 8
        // makes 19 and fits, while one of 9 makes 20 and ends the walk, so no name is cut in the
        // middle.
        if (list.size() + item.size() + 1 >= static_cast<size_t>(macrolen)) {
            truncated = true;
            return false;
        }
        if (!list.empty()) list += ' ';
        list += item;
        return true;
    });
    if (truncated) at(OUT_TEXT, "names exceed macro length, list truncated\n");
    // When no name qualifies, r(list) is not posted by this call.
    if (!list.empty()) post("list", list);
    return 0;
}

// Posts a node's fields to r(): first those of its type, then the ones common to the types handled
// here.
int32_t cls_describe(const std::string& path)
{
    cls_key key = cls_find_rel_exact(path);
    cls_node* n = cls_get(key);
    if (!n) return err_rc_msg(path.c_str(), 4012, 1);
    switch (n->type) {
    case CLS_DOUBLE:
        post("type", std::string("double"));
        post("value", n->d);
        break;
    case CLS_STRING:
        post("type", std::string("string"));
        post("value", n->s);
        break;
    case CLS_OBJECT:
        post("type", std::string("class"));
        post("classtype", hex(n->obj.classtype));
        post("attrib_array", hex(n->obj.attrib_array));
        post("dynamic_array", hex(n->obj.dynamic_array));
        post("num_attribs", n->obj.num_attribs);
        post("num_dynamics", n->obj.num_dynamics);
        break;
    case CLS_CODE:
        post("type", std::string("code"));
        at(OUT_ERROR, "Codes not yet implemented\n");
        break;
    case CLS_REF: {
        post("type", std::string("key"));
        post("data_key", hex(n->ref));
        post("key_name", n->name);
        post("key_key", hex(key));
        // A null reference ends here with only the reference's own fields posted, without the
        // common ones at the end.
        if (!n->ref) return 0;
        // The target is described by the same function through its key text. Its r(type) replaces
        // "key", while data_key, key_name and key_key remain.
        return cls_describe(cls_key_text(n->ref));
    }
    case CLS_ARRAY: {
        post("type", std::string("array"));
        post("keys_per_node", n->arr().keys_per_node);
        post("size", n->arr().size);
        post("nels", n->arr().nels);
        post("node0", hex(n->arr().el.empty() ? CLS_NULL : key));
        std::string keys;
        // nels is the last valid index, hence the <=; an empty array with -1 skips the loop.
        for (int32_t i = 0; i <= n->arr().nels; ++i) {
            // The reserve of 20 covers the longest addition, a blank and 16 hexadecimal digits, so
            // a key is never cut.
            if (keys.size() + 20 > static_cast<size_t>(macrolen)) {
                at(OUT_INFORM, "note: too many keys for macro\n");
                break;
            }
            if (i) keys += ' ';
            cls_key e = n->arr().el[static_cast<size_t>(i)];
            keys += e ? hex(e) : "null";
        }
        post("array_keys", keys);
        break;
    }
    case CLS_CLASS:
        post("type", std::string("classtype"));
        post("prototype", hex(n->cls.prototype));
        post("inherits_array", hex(n->cls.inherits_array));
        post("class_attrib_array", hex(n->cls.class_attrib_array));
        post("num_inherits", n->cls.num_inherits);
        post("num_class_attribs", n->cls.num_class_attribs);
        break;
    case CLS_CONTEXT: post("type", std::string("context")); break;
    case CLS_ARRAYNODE: post("type", std::string("array node")); break;
    case CLS_ENCODING:
    case CLS_BLOB: post("type", std::string("blob")); break;
    // An unlisted type leaves before the common fields are posted.
    default: return err_rc(4006);
    }
    post("length", n->length);
    post("typecode", n->type);
    post("name", n->name);
    post("key", hex(key));
    // Comes from the shared cls_last_slot and not from the node itself.
    post("own_key", hex(cls_last_slot.owner));
    return 0;
}

namespace {

// Prints one row per member. Names come from the nodes in names_array; values come from the same
// index of values_array when values_from_object is set, otherwise from the name node or the node
// it refers to.
void member_rows(cls_key names_array, int32_t count, cls_key values_array, bool values_from_object)
{
    for (int32_t i = 0; i < count; ++i) {
        cls_key m = cls_array_get(names_array, i);
        cls_node* mn = cls_get(m);
        std::string name = mn && mn->has_name ? mn->name : "";
        cls_key v = values_from_object ? cls_array_get(values_array, i) : (mn && mn->type == CLS_REF ? mn->ref : m);
        // cls_deref moves v along to the final node, so the second reference column and the type
        // describe the value itself.
        cls_node* vn = cls_deref(&v);
        std::string value;
        if (vn && vn->type == CLS_DOUBLE) {
            char buf[OUT_FMTBUF_SIZE];
            fmt_to_str(buf, "%14.0g", vn->d);
            value = cls_trim(buf);
        } else if (vn && vn->type == CLS_STRING) {
            // Fits the 14-character column: a string of 14 is shown whole, one of 15 as its first
            // 11 characters and three dots.
            value = vn->s.size() < 15 ? vn->s : vn->s.substr(0, 11) + "...";
        }
        at(OUT_RESULT, fmtf("%32s %8s  %8s  %-9s %14s\n", name.c_str(), hex(m).c_str(), hex(v).c_str(),
                            cls_type_word(vn ? vn->type : 0), value.c_str()));
    }
}

void heading(bool prototype)
{
    at(OUT_TEXT, prototype ? std::string(33, ' ') + "prototype   value\n" : std::string(36, ' ') + "key      value\n");
    at(OUT_TEXT, std::string(28, ' ') + "name reference reference type" + std::string(15, ' ') + "value\n");
    at(OUT_TEXT, "  " + std::string(30, '-') + " " + std::string(9, '-') + " " + std::string(9, '-') + " " +
                     std::string(9, '-') + " " + std::string(14, '-') + "\n");
}

// Callers choose blanks so that values line up: label and blanks make 17 characters for the short
// labels and 32 for the longer reference labels, as in "Inspecting:" with 11 + 6.
void line(const char* label, int blanks, const std::string& value)
{
    at(OUT_TEXT, std::string(label) + std::string(static_cast<size_t>(blanks), ' '));
    at(OUT_RESULT, value + "\n");
}

}  // namespace

int32_t cls_inspect(const std::string& name)
{
    // An empty name is accepted and shows nothing.
    if (name.empty()) return 0;
    cls_key key = cls_find_rel_exact(name);
    // References are followed, so a name that refers to an object shows that object, and key then
    // holds the object's own key.
    cls_node* n = cls_deref(&key);
    if (!n) return err_rc_msg(name.c_str(), 4012, 1);
    bool object = n->type == CLS_OBJECT;
    cls_key ck;
    // Both cases lead to the class node: an object names its class, a class is its own.
    if (object) ck = n->obj.classtype;
    else if (n->type == CLS_CLASS) ck = key;
    else return err_rc_msg(name.c_str(), 4014, 1);
    cls_node* c = cls_get(ck);
    // Class and prototype are checked before the first line is printed, so an error leaves no
    // partial display.
    if (!c) return err_rc(4018);
    if (c->type != CLS_CLASS) return err_rc(4013);
    cls_node* p = cls_get(c->cls.prototype);
    if (!p) return err_rc(4018);
    if (p->type != CLS_OBJECT) return err_rc(4014);
    line("Inspecting:", 6, name);
    line("Object type:", 5, object ? "class" : "classtype");
    line("Reference:", 7, hex(key));
    // The count is the prototype's, for an object as well; the rows further down use it too.
    line("Attributes:", 6, fmtf("%-6d", p->obj.num_attribs));
    if (object) line("Dynamic Attribs:", 1, fmtf("%-6d", n->obj.num_dynamics));
    line("Classtype:", 7, c->name);
    if (object) line("Classtype reference:", 12, hex(ck));
    line("Class attrib array reference:", 3, hex(c->cls.class_attrib_array));
    if (object) {
        line("Attribute array reference:", 6, hex(n->obj.attrib_array));
        line("Dynamic attrib array reference:", 1, hex(n->obj.dynamic_array));
    }
    line("Prototype reference:", 12, hex(c->cls.prototype));
    line("Prototype array reference:", 6, hex(p->obj.attrib_array));
    at(OUT_TEXT, "Class attributes:\n");
    if (c->cls.num_class_attribs) {
        heading(false);
        member_rows(c->cls.class_attrib_array, c->cls.num_class_attribs, CLS_NULL, false);
    }
    at(OUT_TEXT, object ? "Instance attributes:\n" : "Prototype attributes:\n");
    if (p->obj.num_attribs) {
        heading(true);
        // The prototype supplies the names. An object's values stand at the same positions in its
        // own array; for a class the prototype's nodes supply the values as well.
        member_rows(p->obj.attrib_array, p->obj.num_attribs, object ? n->obj.attrib_array : CLS_NULL, object);
    }
    if (object) {
        at(OUT_TEXT, "Dynamic attributes:\n");
        if (n->obj.num_dynamics) {
            heading(false);
            member_rows(n->obj.dynamic_array, n->obj.num_dynamics, CLS_NULL, false);
        }
    }
    return 0;
}

namespace {

int32_t nameof_local(const std::string& tok_in)
{
    std::string tok = cls_strip_scope(tok_in);
    size_t lb = tok.find('['), rb = tok.find(']');
    // The form is word[number]: "classmv[3]" gives the word "classmv" and position 3. Missing or
    // reversed brackets give 4029, while text after the closing bracket gives 198.
    if (lb == std::string::npos || rb == std::string::npos || rb < lb) return err_rc(4029);
    if (rb + 1 != tok.size()) return err_rc(198);
    std::string word = tok.substr(0, lb);
    double v;
    // Positions start at 1, so 0 and negative numbers are refused along with text that is no
    // number.
    if (syn_str_to_num(tok.substr(lb + 1, rb - lb - 1).c_str(), &v, 0) || v < 1) return err_rc(4029);
    if (!cls_cur_object) return err_rc(4010);
    // The fraction is dropped before the shift to a zero-based index: 2.7 becomes 2 and then index
    // 1.
    int32_t i = static_cast<int32_t>(v) - 1;
    cls_node* o = cls_get(cls_cur_object);
    cls_node* c = cls_get(cls_cur_class);
    // Stays empty for an unknown word or a position past the end; r(name) is then posted empty and
    // the call succeeds.
    std::string name;
    if (word == "classmv" && c) {
        if (i < c->cls.num_class_attribs) name = cls_member_name_at(c->cls.class_attrib_array, i);
    } else if (word == "instancemv" && c) {
        // Instance member names are read from the class's prototype, not from the object.
        cls_node* p = cls_get(c->cls.prototype);
        if (p && i < p->obj.num_attribs) name = cls_member_name_at(p->obj.attrib_array, i);
    } else if (word == "dynamicmv" && o && o->type == CLS_OBJECT) {
        if (i < o->obj.num_dynamics) name = cls_member_name_at(o->obj.dynamic_array, i);
    }
    post("name", name);
    return 0;
}

}  // namespace

// Takes a member reference alone, for the current context, or a path followed by one: in "obj
// dynamicmv[2]" the first word selects the object whose second dynamic member is named.
int32_t cls_nameof(const std::string& args, bool local)
{
    res_r_clear();
    cls_value_src src{args, 0};
    std::string tok = cls_token(src, " \t");
    if (tok.empty()) return err_rc(4012);
    std::string t = cls_strip_scope(tok);
    // Only the beginning of the word is compared here; nameof_local checks the full word and its
    // brackets.
    if (local || t.compare(0, 7, "classmv") == 0 || t.compare(0, 10, "instancemv") == 0 ||
        t.compare(0, 9, "dynamicmv") == 0)
        return nameof_local(tok);
    cls_key k = cls_find_rel(t.c_str());
    cls_node* n = cls_get(k);
    if (!n) return err_rc_msg(t.c_str(), 4010, 1);
    if (n->type != CLS_OBJECT && n->type != CLS_CLASS) return err_rc(4014);
    // Kept because cls_context_set replaces the current context. The result is held in rc until
    // both are restored, so an error from the lookup restores them too.
    cls_key saved_obj = cls_cur_object, saved_cls = cls_cur_class;
    cls_context_set(k);
    std::string next = cls_token(src, " \t");
    int32_t rc = next.empty() ? err_rc(4012) : nameof_local(next);
    cls_cur_object = saved_obj;
    cls_cur_class = saved_cls;
    return rc;
}

int32_t cls_dmm(const std::string& path)
{
    cls_key key = cls_find_rel_exact(cls_trim(path));
    cls_node* n = cls_get(key);
    if (!n) return err_rc_msg(cls_trim(path).c_str(), 4012, 1);
    // Cleared only after the node is found, so a failed lookup leaves the earlier r() results in
    // place.
    res_r_clear();
    // Doubles are posted as a scalar; for other types the node's text field is posted as a macro.
    if (n->type == CLS_DOUBLE) post("data", n->d);
    else post("data", n->s);
    post("length", n->length);
    post("type", n->type);
    post("name", n->name);
    post("key", hex(key));
    return 0;
}
