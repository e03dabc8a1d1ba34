/*
 * Turns a class statement into one flat block of 32-bit words and answers questions about classes
 * by reading such blocks back. tlc_class_compile parses the lines into a member list,
 * cc_build_block appends header, slots, statics, functions, types and texts in that order, and the
 * words go out through tlc_emit. While the block grows, type and name fields are placeholders that
 * the last steps replace by word positions, where 0 means none. The look-ups climb from class to
 * parent by name through tl_class_find, so they can autoload a class or end in tlc_fail.
 */
#include "trelm/compiler/tlc_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/settings.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_driver.h"

namespace {

// Compared directly with tlc_lex.code, so the values must stay equal to the codes the lexer
// delivers for these words.
enum : int32_t {
    cc_KW_STATIC = 231,
    cc_KW_PRAGMA = 248,
    cc_KW_PUBLIC = 255,
    cc_KW_PRIVATE = 256,
    cc_KW_PROTECTED = 257,
    cc_KW_NEW = 261,
    cc_KW_VIRTUAL = 281,
};

// A format may use fewer than two %s, since surplus arguments are ignored. The text is cut at 599
// characters. Value-returning callers such as tl_class_func_lookup end in this call without a
// return statement, so it must never come back.
[[noreturn]] void cc_class_failf(const char* format, const char* a = "", const char* b = "")
{
    char text[600];
    std::snprintf(text, sizeof text, format, a, b);
    tlc_fail(text);
}

// Null when no scope hook is installed; callers treat null and the empty name alike and go
// straight to the global search.
const char* cc_scope_name() { return tlc_current_scope ? tlc_current_scope() : nullptr; }

// A member as declared in the class statement.
struct cc_member_decl {
    std::string name;
    // For a function this is the entry made by tl_type_as_function, not the entry of the declared
    // result type.
    int32_t type;  // in tlc_types
    int32_t access;
    bool function, is_virtual, is_static, is_final;
};

// The block being built: the words, the class's private type table, the
// fields that hold type indexes (converted to record positions at the end)
// and the names waiting for their text records.
struct cc_block_builder {
    // Positions are indexes into this vector, counted from the start of the block. Word 0 belongs
    // to the header, which is why 0 can stand for "no record".
    std::vector<int32_t> w;
    std::unique_ptr<tl_type_table> types = tl_types_new();
    std::vector<int32_t> type_fields;
    // Pairs of the word index of a name field and its text. Until cc_put_texts runs, the field
    // itself holds 0 and the name can be found only here.
    std::vector<std::pair<int32_t, std::string>> texts;

    int32_t at() const { return static_cast<int32_t>(w.size()); }
    void put(int32_t x) { w.push_back(x); }
    void type_field(int32_t t)
    {
        // The position has to be noted before put moves the end of the block on.
        type_fields.push_back(at());
        put(t);
    }
    void text_field(const char* s)
    {
        // A null or empty name gets no text record, so its field stays 0.
        if (s && *s) texts.emplace_back(at(), s);
        put(0);
    }
    // The fields a variable entry, slot or static, begins with.
    void var_entry(int32_t tag, int32_t access, int32_t is_final, int32_t type, const char* name)
    {
        put(tag);
        put(access);
        put(is_final);
        type_field(type);
        text_field(name);
    }
};

// Entry t of table `from` copied into the class's table.
int32_t cc_import_from_table(tl_type_table* to, const tl_type_table* from, int32_t t)
{
    // Negative indexes pass through as "no type". A pointer's target is copied first, because the
    // new pointer entry needs the target's index in the receiving table, which can differ from its
    // index in the source.
    if (t < 0) return -1;
    const tl_type_entry& e = from->entries[t];
    if (e.eltype == TL_T_POINTER) {
        if (e.link >= 0) return tl_type_pointer_to(to, e.orgtype, e.function, cc_import_from_table(to, from, e.link));
        return tl_type_pointer_default(to, e.orgtype, e.function);
    }
    if (e.eltype == TL_T_CLASS || e.eltype == TL_T_STRUCT) {
        const char* name = tl_type_name(from, t);
        return tl_type_add(to, e.eltype, name ? name : "", e.orgtype, e.function);
    }
    return tl_type_add_simple(to, e.eltype, e.orgtype, e.function);
}

// The type record at word p of a block copied into a table.
int32_t cc_import_from_block(tl_type_table* to, const tl_function* def, int32_t p, int depth = 0)
{
    const int32_t* c = def->code;
    // Position 0, a record running past the block, a wrong tag or too deep a nesting all give a
    // transmorphic matrix instead of an error. The depth limit also ends a chain of pointer
    // records that leads back to itself.
    if (p <= 0 || p + TL_CD_TYPE_WORDS > def->nwords || c[p] != TL_CD_TAG_TYPE || depth > TL_MAX_TYPES)
        return tl_type_add_simple(to, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    const int el = c[p + TL_CD_T_ELTYPE], org = c[p + TL_CD_T_ORG], fn = c[p + TL_CD_T_FUNCTION];
    if (el == TL_T_POINTER) {
        // A target of 0 marks a pointer declared without a target type.
        if (c[p + TL_CD_T_TARGET] > 0)
            return tl_type_pointer_to(to, org, fn, cc_import_from_block(to, def, c[p + TL_CD_T_TARGET], depth + 1));
        return tl_type_pointer_default(to, org, fn);
    }
    if (el == TL_T_CLASS || el == TL_T_STRUCT) {
        const char* name = tl_cd_text(def, c[p + TL_CD_T_NAME]);
        return tl_type_add(to, el, name ? name : "", org, fn);
    }
    return tl_type_add_simple(to, el, org, fn);
}

// Two entries of one table describe the same type.
bool cc_same_type(const tl_type_table* t, int32_t a, int32_t b, int depth = 0)
{
    // Compares by content, so two entries with different indexes can still match. Structures and
    // classes are told apart by name, pointers by what they point to. Pointer chains nested beyond
    // the depth limit count as different.
    if (a < 0 || b < 0) return a == b;
    const tl_type_entry& x = t->entries[a];
    const tl_type_entry& y = t->entries[b];
    if (x.eltype != y.eltype || x.orgtype != y.orgtype || x.function != y.function) return false;
    if (x.eltype == TL_T_STRUCT || x.eltype == TL_T_CLASS || x.eltype == TL_T_STRUCTDEF || x.eltype == TL_T_CLASSDEF) {
        const char* n1 = tl_type_name(t, a);
        const char* n2 = tl_type_name(t, b);
        return std::strcmp(n1 ? n1 : "", n2 ? n2 : "") == 0;
    }
    if (x.eltype == TL_T_POINTER) {
        if (x.link < 0 || y.link < 0) return x.link == y.link;
        return depth < TL_MAX_TYPES && cc_same_type(t, x.link, y.link, depth + 1);
    }
    return true;
}

bool cc_name_is(const tl_function* def, int32_t p, const char* name)
{
    // A position without text matches no name, not even an empty one.
    const char* s = tl_cd_text(def, p);
    return s && std::strcmp(s, name) == 0;
}

// Reads the modifiers and names of one member line.
void cc_read_member_line(std::vector<cc_member_decl>& members, int32_t default_access)
{
    // The modifiers and the type may come in free order, each at most once; a repeated one ends
    // the loop and is then met where a name is expected. They hold for each name on the line:
    // "static real scalar a, b" makes two static members.
    int32_t type = -1, access = default_access;
    bool has_type = false, has_access = false, is_virtual = false, is_static = false, is_final = false;
    for (;;) {
        const int32_t c = tlc_lex.code;
        if (!has_type && tlc_is_type_keyword()) {
            type = tlc_type_decl();
            has_type = true;
            // tlc_type_decl has already moved past the type, so the common tlc_next_token below
            // must be skipped.
            continue;
        }
        if (c == cc_KW_VIRTUAL && !is_virtual) {
            is_virtual = true;
        } else if (c == cc_KW_STATIC && !is_static) {
            is_static = true;
        } else if (c == TLC_NAME && !is_final && std::strcmp(tlc_lex.text, "final") == 0 && tlc_peek() != ',' &&
                   tlc_peek() != TLC_EOL && tlc_peek() != '(') {
            is_final = true;
        } else if ((c == cc_KW_PUBLIC || c == cc_KW_PROTECTED || c == cc_KW_PRIVATE) && !has_access) {
            has_access = true;
            access = c == cc_KW_PUBLIC ? TL_ACCESS_PUBLIC : c == cc_KW_PROTECTED ? TL_ACCESS_PROTECTED : TL_ACCESS_PRIVATE;
        } else {
            break;
        }
        tlc_next_token();
    }
    // Without a written type the member is a transmorphic matrix. For new() and destroy() this
    // means that void has to be spelled out, or the check below rejects them.
    if (!has_type) type = tl_type_add_simple(tlc_types, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    for (;;) {
        // "new" arrives as a keyword token and not as TLC_NAME, so it is let through by its code
        // and its name is supplied by hand.
        if (tlc_lex.code != cc_KW_NEW) tlc_expect(TLC_NAME);
        const std::string name = tlc_lex.code == cc_KW_NEW ? "new" : tlc_lex.text;
        tlc_next_token();
        bool function = false;
        if (tlc_lex.code == '(') {
            tlc_next_token();
            tlc_match(')');
            function = true;
        } else if (is_virtual) {
            // The token is known not to be '(' here, so this reports a virtual member written
            // without parentheses.
            tlc_expect('(');
        }
        if (function) {
            if (is_virtual && is_static) tlc_fail("virtual functions may not be static\n");
            if (name == "new" || name == "destroy") {
                if (tlc_types->entries[type].orgtype != TL_O_VOID) cc_class_failf("%s() must be void\n", name.c_str());
                if (is_virtual) cc_class_failf("%s() may not be virtual\n", name.c_str());
                if (is_static) cc_class_failf("%s() may not be static\n", name.c_str());
                if (is_final) cc_class_failf("%s() may not be final\n", name.c_str());
            }
        }
        // The symbol keeps the declared type, while the member list gets the function form of it;
        // the two must not be mixed up.
        const int32_t k = tlc_sym_add(name.c_str(), function ? TLC_K_FUNCTION : TLC_K_VARIABLE, TLC_S_LOCAL);
        tlc_symbols[static_cast<size_t>(k)].type = type;
        tlc_symbols[static_cast<size_t>(k)].declared = 1;
        const int32_t t = function ? tl_type_as_function(tlc_types, type) : type;
        members.push_back({name, t, access, function, is_virtual, is_static, is_final});
        if (tlc_lex.code != ',') break;
        tlc_next_token();
        tlc_refill();
    }
    tlc_expect(TLC_EOL);
    tlc_next_token();
}

// Whether a class or an ancestor marks the function final.
bool cc_function_final_above(tl_function* parent, const char* name)
{
    // Looks at both kinds of function record on each level, starting with the parent itself.
    // Without a parent the answer is false. The name sits at the same offset in own and virtual
    // records, so TL_CD_F_NAME serves both.
    for (tl_function* d = parent; d;) {
        for (int32_t k = 0; k < d->code[TL_CD_NOWN]; ++k) {
            const int32_t p = tl_cd_own_at(d, k);
            if (d->code[p + TL_CD_F_FINAL] && cc_name_is(d, d->code[p + TL_CD_F_NAME], name)) return true;
        }
        for (int32_t k = 0; k < d->code[TL_CD_NVIRTUAL]; ++k) {
            const int32_t p = tl_cd_virtual_at(d, k);
            if (d->code[p + TL_CD_V_FINAL] && cc_name_is(d, d->code[p + TL_CD_F_NAME], name)) return true;
        }
        d = d->code[TL_CD_PARENT] ? tl_class_find(tl_cd_parent_name(d)) : nullptr;
    }
    return false;
}

// The header: release, version and mark, the class's name and, when it
// extends one, its parent's name and hash.
void cc_put_header(cc_block_builder& b, const char* class_name, tl_function* parent)
{
    b.put(TLC_RELEASE);
    // The stored version never falls below 900: a setting of 800 is written as 900, one of 1100 as
    // 1100.
    b.put(set_version < 900 ? 900 : set_version);
    b.put(TL_CLASSDEF_MARK);
    // Three words are already written, so this fills the header up to exactly TL_CD_HEADER words.
    // The later steps set header words by index and rely on their being there, and on 0 where they
    // set nothing.
    for (int32_t i = 3; i < TL_CD_HEADER; ++i) b.put(0);
    b.texts.emplace_back(TL_CD_NAME, class_name);
    b.w[TL_CD_FIRST_SLOT] = TL_CD_HEADER;
    if (parent) {
        b.texts.emplace_back(TL_CD_PARENT, tl_cd_name(parent));
        // Takes the hash the parent has at this moment. It becomes part of the words this class's
        // own hash is computed from.
        b.w[TL_CD_PARENT_HASH] = parent->code[TL_CD_HASH];
    }
}

// Variable slots: the ancestors' first, then the class's own, then "&0".
void cc_put_slots(cc_block_builder& b, tl_function* parent, const std::vector<cc_member_decl>& members)
{
    tl_type_table* ct = b.types.get();
    if (parent) {
        // Inherited slots keep their numbers. If the parent has x, y and "&0" (3 slots) and this
        // class adds z, the order is x, y, the parent's "&0", z, "&0": TL_CD_INHERITED is 3,
        // TL_CD_SLOTS is 5, and z is slot 3.
        b.w[TL_CD_INHERITED] = parent->code[TL_CD_SLOTS];
        for (int32_t i = 0; i < parent->code[TL_CD_SLOTS]; ++i) {
            const int32_t p = tl_cd_slot_at(parent, i);
            b.var_entry(TL_CD_TAG_SLOT, parent->code[p + TL_CD_ACCESS], parent->code[p + TL_CD_FINAL],
                        cc_import_from_block(ct, parent, parent->code[p + TL_CD_TYPE]),
                        tl_cd_text(parent, parent->code[p + TL_CD_VNAME]));
        }
    }
    for (const cc_member_decl& m : members) {
        if (m.function || m.is_static) continue;
        // A null parent is allowed here; the look-up then finds nothing final.
        if (tl_class_var_is_final(parent, m.name.c_str()))
            cc_class_failf("%s:  variable declared final may not be redefined\n", m.name.c_str());
        b.var_entry(TL_CD_TAG_SLOT, m.access, m.is_final, cc_import_from_table(ct, tlc_types, m.type), m.name.c_str());
    }
    // This slot must come last: the look-ups take TL_CD_SLOTS - 1 as the class's own slot.
    b.var_entry(TL_CD_TAG_SLOT, TL_ACCESS_PRIVATE, 0, tl_type_add_simple(ct, TL_T_CLASSDEF, TL_O_MATRIX, 0), "&0");
    // The count is derived from the length, so slots must directly follow the header and var_entry
    // must write exactly TL_CD_SLOT_WORDS words.
    b.w[TL_CD_SLOTS] = (b.at() - TL_CD_HEADER) / TL_CD_SLOT_WORDS;
}

void cc_put_statics(cc_block_builder& b, tl_function* parent, const std::vector<cc_member_decl>& members)
{
    tl_type_table* ct = b.types.get();
    // Inherited statics are not copied, unlike slots. Whoever looks for one has to climb to the
    // parent's block, as classvarlookup does.
    b.w[TL_CD_FIRST_STATIC] = b.at();
    int32_t nstatic = 0;
    for (const cc_member_decl& m : members) {
        if (m.function || !m.is_static) continue;
        if (tl_class_var_is_final(parent, m.name.c_str()))
            cc_class_failf("%s:  static variable declared final may not be redefined\n", m.name.c_str());
        b.var_entry(TL_CD_TAG_STATIC, m.access, m.is_final, cc_import_from_table(ct, tlc_types, m.type),
                    m.name.c_str());
        // A static record is longer than a slot by these two words, so it cannot be stepped over
        // with the slot size.
        b.put(0);
        b.put(0);
        ++nstatic;
    }
    b.w[TL_CD_NSTATIC] = nstatic;
}

// A plain function named like an inherited virtual one overrides it.
void cc_mark_overrides(tl_function* parent, std::vector<cc_member_decl>& members)
{
    // Must run before the functions are written, because the next two steps divide the members by
    // is_virtual. The direct parent is enough to check, since its block repeats the virtual
    // functions it inherited.
    if (!parent) return;
    for (cc_member_decl& m : members) {
        if (!m.function || m.is_virtual) continue;
        for (int32_t k = 0; k < parent->code[TL_CD_NVIRTUAL]; ++k)
            if (cc_name_is(parent, parent->code[tl_cd_virtual_at(parent, k) + TL_CD_F_NAME], m.name.c_str()))
                m.is_virtual = true;
    }
}

// The class's own (non-virtual) functions; their count.
int32_t cc_put_own_functions(cc_block_builder& b, tl_function* parent, const std::vector<cc_member_decl>& members)
{
    tl_type_table* ct = b.types.get();
    b.w[TL_CD_FIRST_OWN] = b.at();
    int32_t nown = 0;
    for (const cc_member_decl& m : members) {
        if (!m.function || m.is_virtual) continue;
        if (cc_function_final_above(parent, m.name.c_str()))
            cc_class_failf("%s():  function declared final may not be modified\n", m.name.c_str());
        // The header keeps the positions of these two records; each stays 0 when the class does
        // not declare the function.
        if (m.name == "new") b.w[TL_CD_NEW] = b.at();
        if (m.name == "destroy") b.w[TL_CD_DESTROY] = b.at();
        // Own and virtual records are both nine words, with type and name at offsets 4 and 5.
        // Offsets 1 and 2 differ: final and static here, level and final in a virtual record.
        b.put(TL_CD_TAG_OWN);
        b.put(m.is_final);
        b.put(m.is_static);
        b.put(m.access);
        b.type_field(cc_import_from_table(ct, tlc_types, m.type));
        b.text_field(m.name.c_str());
        b.put(0);
        b.put(0);
        b.put(0);
        // The limit covers own and virtual functions together, which is why the count is handed on
        // to cc_put_virtuals.
        if (++nown > TL_MAX_CLASS_FUNCS) tlc_fail("too many class member functions\n");
    }
    b.w[TL_CD_NOWN] = nown;
    return nown;
}

// The virtual functions: the inherited ones first, then the class's new
// ones; a function overriding an inherited one takes over its record.
void cc_put_virtuals(cc_block_builder& b, tl_function* parent, const std::vector<cc_member_decl>& members, int32_t nown)
{
    tl_type_table* ct = b.types.get();
    b.w[TL_CD_FIRST_VIRTUAL] = b.at();
    std::vector<int32_t> vpos;  // word index of each virtual record
    if (parent) {
        if (nown + parent->code[TL_CD_NVIRTUAL] > TL_MAX_CLASS_FUNCS) tlc_fail("too many class member functions\n");
        for (int32_t k = 0; k < parent->code[TL_CD_NVIRTUAL]; ++k) {
            const int32_t p = tl_cd_virtual_at(parent, k);
            vpos.push_back(b.at());
            b.put(TL_CD_TAG_VIRTUAL);
            // The level says how far up the implementation lies: 0 is this class, -1 the parent,
            // -2 the grandparent. Each inheritance therefore lowers it by one.
            b.put(parent->code[p + TL_CD_V_LEVEL] - 1);
            b.put(parent->code[p + TL_CD_V_FINAL]);
            b.put(parent->code[p + TL_CD_V_ACCESS]);
            b.type_field(cc_import_from_block(ct, parent, parent->code[p + TL_CD_F_TYPE]));
            b.text_field(tl_cd_text(parent, parent->code[p + TL_CD_F_NAME]));
            b.put(0);
            b.put(0);
            b.put(0);
        }
    }
    for (const cc_member_decl& m : members) {
        if (!m.function || !m.is_virtual) continue;
        const int32_t t = cc_import_from_table(ct, tlc_types, m.type);
        int32_t found = -1;
        for (int32_t p : vpos) {
            // The name fields of the records just written still hold 0, so the name is found
            // through the waiting texts, by the index of its field.
            const auto it = std::find_if(b.texts.begin(), b.texts.end(),
                                         [&](const auto& x) { return x.first == p + TL_CD_F_NAME; });
            if (it != b.texts.end() && it->second == m.name) found = p;
        }
        if (found >= 0) {
            // The field still holds an index into the class's type table at this stage. After
            // cc_put_types it is a word position, and this comparison would no longer work.
            if (!cc_same_type(ct, b.w[static_cast<size_t>(found + TL_CD_F_TYPE)], t))
                cc_class_failf("%s():  virtual function type mismatch\n", m.name.c_str());
            if (b.w[static_cast<size_t>(found + TL_CD_V_FINAL)])
                cc_class_failf("%s():  virtual function declared final may not be modified\n", m.name.c_str());
            // The override keeps the inherited record's place, so the order of virtual functions
            // stays the parent's; level 0 now says that this class implements it.
            b.w[static_cast<size_t>(found + TL_CD_V_LEVEL)] = 0;
            b.w[static_cast<size_t>(found + TL_CD_V_ACCESS)] = m.access;
            continue;
        }
        if (nown + static_cast<int32_t>(vpos.size()) + 1 > TL_MAX_CLASS_FUNCS)
            tlc_fail("too many class member functions\n");
        vpos.push_back(b.at());
        b.put(TL_CD_TAG_VIRTUAL);
        b.put(0);
        b.put(m.is_final);
        b.put(m.access);
        b.type_field(t);
        b.text_field(m.name.c_str());
        b.put(0);
        b.put(0);
        b.put(0);
    }
    b.w[TL_CD_NVIRTUAL] = static_cast<int32_t>(vpos.size());
}

// Type records in table order, then every type field made a position.
void cc_put_types(cc_block_builder& b)
{
    tl_type_table* ct = b.types.get();
    // Runs after the last type_field call, since types added later would get no record, and before
    // cc_put_texts, since the type names join the waiting texts here.
    b.w[TL_CD_FIRST_TYPE] = b.at();
    std::vector<int32_t> type_at(static_cast<size_t>(ct->count));
    std::vector<int32_t> target_fields;
    for (int32_t t = 0; t < ct->count; ++t) {
        const tl_type_entry& e = ct->entries[t];
        type_at[static_cast<size_t>(t)] = b.at();
        b.put(TL_CD_TAG_TYPE);
        b.put(e.eltype);
        b.put(e.orgtype);
        b.put(e.function);
        target_fields.push_back(b.at());
        // Anything but a pointer gets -1, which becomes position 0 below.
        b.put(e.eltype == TL_T_POINTER ? e.link : -1);
        b.text_field(tl_type_name(ct, t));
    }
    // Indexes are converted once all records are placed, so a link to a later entry resolves too.
    // Records are six words: if the first starts at word 60, entry 2 starts at 72, and a field
    // holding 2 becomes 72. An index outside the table becomes 0.
    auto position_of = [&](int32_t t) { return t < 0 || t >= ct->count ? 0 : type_at[static_cast<size_t>(t)]; };
    for (int32_t f : b.type_fields) b.w[static_cast<size_t>(f)] = position_of(b.w[static_cast<size_t>(f)]);
    for (int32_t f : target_fields) b.w[static_cast<size_t>(f)] = position_of(b.w[static_cast<size_t>(f)]);
}

// Texts: each written once, in the order of the references.
void cc_put_texts(cc_block_builder& b)
{
    std::vector<std::pair<std::string, int32_t>> written;
    for (const auto& [field, text] : b.texts) {
        // 0 can mean "not written yet" because texts are placed behind the header.
        int32_t pos = 0;
        for (const auto& [s, p] : written)
            if (s == text) pos = p;
        if (!pos) {
            // Leaves room for at least one zero byte at the end: "abc" takes one word, "abcd"
            // takes two.
            const int32_t n = static_cast<int32_t>(text.size() / 4 + 1);
            b.put(TL_CD_TAG_TEXT);
            b.put(n);
            // References point at the first word of characters, past the tag and the length.
            pos = b.at();
            std::vector<int32_t> words(static_cast<size_t>(n), 0);
            std::memcpy(words.data(), text.data(), text.size());
            b.w.insert(b.w.end(), words.begin(), words.end());
            written.emplace_back(text, pos);
        }
        b.w[static_cast<size_t>(field)] = pos;
    }
}

void cc_build_block(cc_block_builder& b, const char* class_name, tl_function* parent, std::vector<cc_member_decl>& members)
{
    // The order is binding. Slots must follow the header, overrides must be marked before
    // functions are divided, and types and texts come last because they fill in fields written
    // earlier.
    cc_put_header(b, class_name, parent);
    cc_put_slots(b, parent, members);
    cc_put_statics(b, parent, members);
    cc_mark_overrides(parent, members);
    const int32_t nown = cc_put_own_functions(b, parent, members);
    cc_put_virtuals(b, parent, members, nown);
    cc_put_types(b);
    cc_put_texts(b);
    b.put(TL_CD_TAG_END);
    // Computed last, over the finished block with its end tag and while the hash word itself is
    // still 0. A change to any word before this point alters the input of the hash.
    b.w[TL_CD_HASH] = static_cast<int32_t>(tl_class_hash(b.w.data(), b.at()));
}

}  // namespace

void tlc_class_compile()
{
    tlc_unit_rec& u = tlc_unit_info;
    // Entered with the lexer on the token before the class name.
    tlc_next_token();
    tlc_expect(TLC_NAME);
    tlc_check_new_name(tlc_lex.text);
    std::snprintf(u.fn_name, sizeof u.fn_name, "%.128s", tlc_lex.text);
    u.return_type = tl_type_add_simple(tlc_types, TL_T_CLASSDEF, TL_O_SCALAR, 1);
    tlc_next_token();
    tl_function* parent = nullptr;
    // "extends" is no keyword but a plain name, so it is recognised by its text. The parent must
    // be found at once, because its slots and virtual functions are copied into this block.
    if (tlc_lex.code == TLC_NAME && std::strcmp(tlc_lex.text, "extends") == 0) {
        tlc_next_token();
        tlc_expect(TLC_NAME);
        parent = tl_class_find(tlc_lex.text);
        tlc_next_token();
    } else if (tlc_lex.code != TLC_EOL && tlc_lex.code != '{') {
        cc_class_failf("%s found where nothing or extends expected\n", tlc_lex.text);
    }
    tlc_refill();
    tlc_match('{');

    std::vector<cc_member_decl> members;
    int32_t access = TL_ACCESS_PUBLIC;
    for (;;) {
        tlc_refill();
        const int32_t c = tlc_lex.code;
        if (c == '}') break;
        if (c == cc_KW_PRAGMA) {
            while (tlc_lex.code != TLC_EOL) tlc_next_token();
            tlc_next_token();
            continue;
        }
        // With a colon the word sets the default access for the lines that follow. Without one, as
        // in "private real scalar x", it is left to cc_read_member_line and affects that line
        // alone.
        if ((c == cc_KW_PUBLIC || c == cc_KW_PROTECTED || c == cc_KW_PRIVATE) && tlc_peek() == ':') {
            access = c == cc_KW_PUBLIC ? TL_ACCESS_PUBLIC : c == cc_KW_PROTECTED ? TL_ACCESS_PROTECTED : TL_ACCESS_PRIVATE;
            tlc_next_token();
            tlc_next_token();
            tlc_refill();
            // A label directly before the closing brace is an error: '}' is not the name asked for
            // here.
            if (tlc_lex.code == '}') tlc_expect(TLC_NAME);
        }
        cc_read_member_line(members, access);
    }
    tlc_next_token();

    cc_block_builder b;
    cc_build_block(b, u.fn_name, parent, members);
    for (int32_t x : b.w) tlc_emit(x);
}

// ---- Look-ups -------------------------------------------------------------------

tl_function* tl_class_find(const char* name)
{
    // Searches the current scope, then the global one, then autoloads; the first hit decides. An
    // ordinary function of that name ends the search with an error, even if a class of the same
    // name could be found further on. Never returns null, so callers use the result unchecked.
    const char* scope = cc_scope_name();
    tl_function* def = scope && *scope ? tl_fn_find(scope, name, "") : nullptr;
    if (!def) def = tl_fn_find(nullptr, name, "");
    if (!def) def = tl_autoload(name, "");
    if (!def) cc_class_failf("class %s undefined\n", name);
    if (!tl_is_classdef(def)) cc_class_failf("function %s() is not a class\n", name);
    return def;
}

int tl_class_exists(const char* name)
{
    // Same search order as tl_class_find, but a missing name or a plain function gives 0 instead
    // of an error. Asking can autoload the definition.
    const char* scope = cc_scope_name();
    tl_function* def = scope && *scope ? tl_fn_find(scope, name, "") : nullptr;
    if (!def) def = tl_fn_find(nullptr, name, "");
    if (!def) def = tl_autoload(name, "");
    return def && tl_is_classdef(def) ? 1 : 0;
}

int tl_class_parent(const char* name, char* buffer)
{
    // Returns 1 and leaves the buffer alone when the class has no parent, 0 when the name was
    // copied. The buffer needs TL_CLASS_NAME_MAX + 1 bytes.
    tl_function* def = tl_class_find(name);
    if (def->code[TL_CD_PARENT] == 0) return 1;
    const char* parent = tl_cd_parent_name(def);
    // Called for its error alone: a parent that cannot be found is reported here.
    tl_class_find(parent);
    std::snprintf(buffer, TL_CLASS_NAME_MAX + 1, "%s", parent);
    return 0;
}

int tl_class_isa(const char* a, const char* b)
{
    // A class counts as its own descendant, so equal names give 1. Both names must be classes,
    // even when the answer would be 0; the counter bounds the climb.
    tl_function* def = tl_class_find(a);
    tl_class_find(b);
    for (int guard = 0; def && guard < 1000; ++guard) {
        if (std::strcmp(tl_cd_name(def), b) == 0) return 1;
        def = def->code[TL_CD_PARENT] ? tl_class_find(tl_cd_parent_name(def)) : nullptr;
    }
    return 0;
}

int tl_class_var_is_final(const tl_function* def, const char* name)
{
    // A null class gives 0. Slots of ancestors are already in the first block, but statics are
    // seen only by climbing.
    for (int guard = 0; def && guard < 1000; ++guard) {
        for (int32_t i = 0; i < def->code[TL_CD_SLOTS]; ++i) {
            const int32_t p = tl_cd_slot_at(def, i);
            if (def->code[p + TL_CD_FINAL] && cc_name_is(def, def->code[p + TL_CD_VNAME], name)) return 1;
        }
        for (int32_t j = 0; j < def->code[TL_CD_NSTATIC]; ++j) {
            const int32_t p = tl_cd_static_at(def, j);
            if (def->code[p + TL_CD_FINAL] && cc_name_is(def, def->code[p + TL_CD_VNAME], name)) return 1;
        }
        def = def->code[TL_CD_PARENT] ? tl_class_find(tl_cd_parent_name(def)) : nullptr;
    }
    return 0;
}

int32_t tl_class_type_import(const tl_function* def, int32_t p) { return cc_import_from_block(tlc_types, def, p); }

int32_t tl_class_type_record_import(const tl_function* def, int32_t p)
{
    // Does not follow a pointer record to its target: a pointer to a real scalar comes back as a
    // pointer with the default target. Other records are imported as in tl_class_type_import.
    const int32_t* c = def->code;
    if (p <= 0 || p + TL_CD_TYPE_WORDS > def->nwords || c[p] != TL_CD_TAG_TYPE)
        return tl_type_add_simple(tlc_types, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    if (c[p + TL_CD_T_ELTYPE] == TL_T_POINTER)
        return tl_type_pointer_default(tlc_types, c[p + TL_CD_T_ORG], c[p + TL_CD_T_FUNCTION]);
    return cc_import_from_block(tlc_types, def, p);
}

int classvarlookup(tl_class_var_ref* r, int allow_nonpublic, int quiet, const char* cls, const char* member)
{
    *r = tl_class_var_ref{};
    // An unknown class is an error even when quiet is set; quiet covers only a missing member.
    tl_function* def = tl_class_find(cls);
    const int32_t* c = def->code;
    r->hash = c[TL_CD_HASH];
    r->own_slot = c[TL_CD_SLOTS] - 1;

    int32_t slot = -1;
    // Goes from the last slot down, so a redeclared variable hides the inherited one. With
    // allow_nonpublic, protected slots match anywhere, private ones only from TL_CD_INHERITED on,
    // which are the class's own.
    for (int32_t i = c[TL_CD_SLOTS] - 1; i >= 0 && slot < 0; --i) {
        const int32_t p = tl_cd_slot_at(def, i);
        const int32_t a = c[p + TL_CD_ACCESS];
        if (!cc_name_is(def, c[p + TL_CD_VNAME], member)) continue;
        if (a == TL_ACCESS_PUBLIC || (allow_nonpublic && (a == TL_ACCESS_PROTECTED || i >= c[TL_CD_INHERITED])))
            slot = i;
    }
    tl_function* sdef = nullptr;
    int32_t slevel = 0, spos = 0;
    int32_t level = 0;
    // The level falls by one per generation, also in the step that ends the loop, which is why the
    // level of the hit is saved in slevel.
    for (tl_function* d = def; d && !sdef; --level) {
        for (int32_t j = d->code[TL_CD_NSTATIC] - 1; j >= 0; --j) {
            const int32_t p = tl_cd_static_at(d, j);
            const int32_t a = d->code[p + TL_CD_ACCESS];
            if (!cc_name_is(d, d->code[p + TL_CD_VNAME], member)) continue;
            if (a == TL_ACCESS_PUBLIC || (allow_nonpublic && (a == TL_ACCESS_PROTECTED || level == 0))) {
                sdef = d;
                slevel = level;
                spos = p;
                break;
            }
        }
        if (!sdef) d = d->code[TL_CD_PARENT] ? tl_class_find(tl_cd_parent_name(d)) : nullptr;
    }
    if (slot < 0 && !sdef) {
        if (quiet) return 0;
        cc_class_failf("%s not found in class %s\n", member, cls);
    }
    bool use_static = sdef != nullptr;
    // An instance and a static variable share the name, so the one declared nearer to the class
    // wins.
    if (slot >= 0 && sdef) {
        // howfarback: how many classes up the instance variable is defined.
        int32_t vlevel = 0;
        // A slot below TL_CD_INHERITED came from further up. Slot 1 in a class that inherits 3
        // belongs to an ancestor; if the parent inherits none, the loop stops there with vlevel
        // -1. A static in the class itself has level 0 and wins, as 0 > -1.
        for (tl_function* d = def; slot < d->code[TL_CD_INHERITED]; --vlevel) {
            if (!d->code[TL_CD_PARENT]) tlc_fail("howfarback system failure 1\n");
            d = tl_class_find(tl_cd_parent_name(d));
        }
        if (vlevel == slevel) tlc_fail("classvarlookup sysfail 1\n");
        use_static = slevel > vlevel;
    }
    r->found = 1;
    if (use_static) {
        r->is_static = 1;
        r->level = slevel;
        r->static_pos = spos;
        // A static's type is read from the block of the class that declares it, while an instance
        // variable's type is at hand in the asked class, whose slots include the inherited ones.
        r->type = tl_class_type_import(sdef, sdef->code[spos + TL_CD_TYPE]);
    } else {
        r->slot = slot;
        r->type = tl_class_type_import(def, c[tl_cd_slot_at(def, slot) + TL_CD_TYPE]);
    }
    return 1;
}

int tl_class_var_find(tl_class_var_ref* r, const char* cls, const char* member)
{
    // Looks with nonpublic access and quietly, so a missing member gives 0.
    return classvarlookup(r, 1, 1, cls, member);
}

int tl_class_func_lookup(tl_class_func_ref* r, int allow_nonpublic, int quiet, const char* cls, const char* fn)
{
    *r = tl_class_func_ref{};
    tl_function* def = tl_class_find(cls);
    const int32_t* c = def->code;
    r->hash = c[TL_CD_HASH];
    r->own_slot = c[TL_CD_SLOTS] - 1;

    // 0 serves as "none", since no function record starts at word 0.
    int32_t vfound = 0;
    for (int32_t k = c[TL_CD_NVIRTUAL] - 1; k >= 0 && !vfound; --k) {
        const int32_t p = tl_cd_virtual_at(def, k);
        const int32_t a = c[p + TL_CD_V_ACCESS];
        if (!cc_name_is(def, c[p + TL_CD_F_NAME], fn)) continue;
        // A private virtual function is visible only at level 0, when this class itself implements
        // it.
        if (a == TL_ACCESS_PUBLIC || (allow_nonpublic && (a == TL_ACCESS_PROTECTED || c[p + TL_CD_V_LEVEL] == 0)))
            vfound = p;
    }
    int32_t level = 0;
    // Own functions are tried first, through the whole chain of parents, and return at once. The
    // virtual record found above is used only when no accessible own function has the name.
    for (tl_function* d = def; d; --level) {
        for (int32_t k = 0; k < d->code[TL_CD_NOWN]; ++k) {
            const int32_t p = tl_cd_own_at(d, k);
            const int32_t a = d->code[p + TL_CD_F_ACCESS];
            if (!cc_name_is(d, d->code[p + TL_CD_F_NAME], fn)) continue;
            if (a == TL_ACCESS_PUBLIC || (allow_nonpublic && (a == TL_ACCESS_PROTECTED || level == 0))) {
                r->found = 1;
                r->is_static = static_cast<uint8_t>(d->code[p + TL_CD_F_STATIC] != 0);
                r->type = tl_class_type_import(d, d->code[p + TL_CD_F_TYPE]);
                r->level = level;
                r->own_pos = p;
                std::snprintf(r->defining, sizeof r->defining, "%s", tl_cd_name(d));
                return 1;
            }
        }
        d = d->code[TL_CD_PARENT] ? tl_class_find(tl_cd_parent_name(d)) : nullptr;
    }
    if (vfound) {
        r->found = 1;
        r->is_virtual = 1;
        r->type = tl_class_type_import(def, c[vfound + TL_CD_F_TYPE]);
        r->virtual_pos = vfound;
        r->level = c[vfound + TL_CD_V_LEVEL];
        // Names the class asked for, not the ancestor that implements the function; the level
        // tells how far up that is.
        std::snprintf(r->defining, sizeof r->defining, "%s", cls);
        return 1;
    }
    if (quiet) return 0;
    cc_class_failf("function %s() not declared in class %s\n", fn, cls);
}

// ---- Member functions in memory -------------------------------------------------

namespace {

// Calls f(name) for every own, then virtual, record; stops on nonzero.
template <class F>
int cc_for_each_function_record(const tl_function* def, F&& f)
{
    // The callback can be handed a null name when a record has no text, so it has to cope with
    // that.
    for (int32_t k = 0; k < def->code[TL_CD_NOWN]; ++k)
        if (int rc = f(tl_cd_text(def, def->code[tl_cd_own_at(def, k) + TL_CD_F_NAME]))) return rc;
    for (int32_t k = 0; k < def->code[TL_CD_NVIRTUAL]; ++k)
        if (int rc = f(tl_cd_text(def, def->code[tl_cd_virtual_at(def, k) + TL_CD_F_NAME]))) return rc;
    return 0;
}

tl_function* cc_member_in_memory(const tl_function* def, const char* name)
{
    // Member functions are found under the pair of class name and function name. This never
    // autoloads, so null means just that the function is not in memory now.
    const char* cls = tl_cd_name(def);
    if (!cls || !name) return nullptr;
    const char* scope = cc_scope_name();
    tl_function* f = scope && *scope ? tl_fn_find(scope, cls, name) : nullptr;
    return f ? f : tl_fn_find(nullptr, cls, name);
}

}  // namespace

int tl_class_members_collect(const tl_function* def, tl_function** out, int32_t* count)
{
    *count = 0;
    // Checked before anything is stored, so an output array of TL_MAX_CLASS_FUNCS entries is large
    // enough.
    if (def->code[TL_CD_NOWN] + def->code[TL_CD_NVIRTUAL] > TL_MAX_CLASS_FUNCS) return 1;
    return cc_for_each_function_record(def, [&](const char* name) {
        tl_function* f = cc_member_in_memory(def, name);
        // The first missing function ends the walk with 1; the count then covers those found
        // before it.
        if (!f) {
            out_level_scope level(OUT_ERROR);
            out_textf("%s::%s not implemented\n", tl_cd_name(def), name ? name : "");
            return 1;
        }
        out[(*count)++] = f;
        return 0;
    });
}

int tl_class_members_list(const tl_function* def, tl_function** out, int32_t* count)
{
    *count = 0;
    if (def->code[TL_CD_NOWN] + def->code[TL_CD_NVIRTUAL] > TL_MAX_CLASS_FUNCS) return 1;
    // Missing functions are passed over, so the count may be lower than the number of records, and
    // the result is still 0. Only too many records give 1.
    cc_for_each_function_record(def, [&](const char* name) {
        if (tl_function* f = cc_member_in_memory(def, name)) out[(*count)++] = f;
        return 0;
    });
    return 0;
}

int tl_class_members_complete(const tl_function* def)
{
    // The callback returns 1 for a missing function to stop the walk, and the outer test turns
    // this round: 1 means all are in memory. A class without functions is complete.
    return cc_for_each_function_record(def, [&](const char* name) { return cc_member_in_memory(def, name) ? 0 : 1; }) ? 0
                                                                                                                : 1;
}

void tl_class_report_undefined(const tl_function* def)
{
    cc_for_each_function_record(def, [&](const char* name) {
        if (!cc_member_in_memory(def, name)) {
            out_level_scope level(OUT_ERROR);
            out_textf("%s::%s() declared but not defined\n", tl_cd_name(def), name ? name : "");
        }
        // Returning 0 keeps the walk going, so each missing function is reported and not just the
        // first.
        return 0;
    });
}
