/*
 * Turns a struct definition into a block of words and reads such blocks back. tlc_struct_compile
 * collects the members as local symbols, then writes a header, a member table of zeros, the type
 * records and the texts, patching the table as positions become known. tlc_struct_member searches
 * such a block by name and rebuilds the member's type in the current unit's table, since the block
 * stores type contents and not table indexes. Both sides depend on the same word offsets and must
 * change together. The last two functions take struct names from live matrices instead.
 */
#include "trelm/compiler/tlc_struct.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/settings.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/compiler/tlc_driver.h"

namespace {

enum : int32_t { REC_TYPE = 1, REC_TEXT = 2, REC_END = 3, TYPE_WORDS = 6 };

// Formats with one %s can use this too, as snprintf ignores the surplus argument; longer messages
// are cut to fit the buffer.
[[noreturn]] void struct_failf(const char* format, const char* a, const char* b = "")
{
    char text[600];
    std::snprintf(text, sizeof text, format, a, b);
    tlc_fail(text);
}

// A text record; returns the position of its first text word.
int32_t struct_emit_text(const char* text)
{
    tlc_emit(REC_TEXT);
    // The count includes its own word, so tl_struct_text takes 1 off again: "abc" with its NUL
    // fills one word and is stored with count 2.
    tlc_emit(1 + tl_string_words(static_cast<int32_t>(std::strlen(text))));
    const int32_t at = tlc_code_length();
    tlc_emit_bytes(text, std::strlen(text) + 1);
    return at;
}

}  // namespace

const char* tl_struct_text(const tl_function* def, int32_t p)
{
    const int32_t n = def->nwords;
    // The tag and count sit just before the text, so p must be at least 2. This also turns the -1
    // of an unnamed type into null.
    if (p < 2 || p >= n || def->code[p - 2] != REC_TEXT) return nullptr;
    const int32_t words = def->code[p - 1] - 1;
    // Compared with n - p rather than by adding to p, so a huge count cannot overflow.
    if (words < 1 || words > n - p) return nullptr;
    const char* s = reinterpret_cast<const char*>(def->code + p);
    // The NUL must lie within the record's own words, so callers can use the result as a C string.
    return std::memchr(s, 0, static_cast<size_t>(words) * 4) ? s : nullptr;
}

void tlc_struct_compile()
{
    tlc_unit_rec& u = tlc_unit_info;
    tlc_next_token();
    tlc_expect(TLC_NAME);
    tlc_check_new_name(tlc_lex.text);
    std::snprintf(u.fn_name, sizeof u.fn_name, "%.128s", tlc_lex.text);
    // This return type is what tlc_struct_member later checks to tell a struct definition from an
    // ordinary function.
    u.return_type = tl_type_add_simple(tlc_types, TL_T_STRUCTDEF, TL_O_SCALAR, 1);
    tlc_next_token();
    tlc_refill();
    tlc_match('{');

    // Members are symbols: a repeated name fails as a repeated local would.
    std::vector<int32_t> members;
    for (;;) {
        tlc_refill();
        if (tlc_lex.code == '}') break;
        if (!tlc_is_type_keyword()) tlc_fail("type declaration required\n");
        // One type serves the whole comma list that follows; the list may go on to the next line
        // after a comma.
        const int32_t type = tlc_type_decl();
        for (;;) {
            tlc_expect(TLC_NAME);
            const int32_t i = tlc_sym_add(tlc_lex.text, TLC_K_VARIABLE, TLC_S_LOCAL);
            tlc_symbols[static_cast<size_t>(i)].type = type;
            tlc_symbols[static_cast<size_t>(i)].declared = 1;
            // Indexes are kept, not pointers, because tlc_symbols may move as it grows.
            members.push_back(i);
            tlc_next_token();
            if (tlc_lex.code != ',') break;
            tlc_next_token();
            tlc_refill();
        }
        tlc_expect(TLC_EOL);
        tlc_next_token();
    }
    tlc_next_token();

    const int32_t n = static_cast<int32_t>(members.size());
    tlc_emit(TLC_RELEASE);
    // Versions below 9.00 are recorded as 900.
    tlc_emit(set_version < 900 ? 900 : set_version);
    tlc_emit(TLC_STRUCTDEF_MARK);
    tlc_emit(n);
    // Reserves three words per member so that the slots have fixed places before the records
    // follow. With two members the table is words 4 to 9 and the first type record starts at 10.
    // The patches below count from word 0, so the block must be first in the unit's code.
    for (int32_t i = 0; i < 3 * n; ++i) tlc_emit(0);

    // Each member's chain of type records, the pointer targets following
    // the pointers; chain[m] lists (record position, type index).
    std::vector<std::vector<std::pair<int32_t, int32_t>>> chains(static_cast<size_t>(n));
    for (int32_t m = 0; m < n; ++m) {
        tlc_patch(4 + 3 * m + 1, tlc_code_length());
        int32_t t = tlc_symbols[static_cast<size_t>(members[static_cast<size_t>(m)])].type;
        // The bound ends the walk even if the links formed a ring.
        for (int guard = 0; guard <= TL_MAX_TYPES; ++guard) {
            const tl_type_entry& e = tlc_types->entries[t];
            const int32_t at = tlc_code_length();
            chains[static_cast<size_t>(m)].push_back({at, t});
            tlc_emit(REC_TYPE);
            tlc_emit(e.eltype);
            tlc_emit(e.orgtype);
            tlc_emit(e.function);
            // Holds the place of the type's name, patched as at + 4 once the texts are written; it
            // stays -1 for a type without a name.
            tlc_emit(-1);
            const bool more = e.eltype == TL_T_POINTER && e.link >= 0;
            // The target's record follows at once: a pointer record at 10 links to 16, and the
            // record there ends the chain with -1.
            tlc_emit(more ? at + TYPE_WORDS : -1);
            if (!more) break;
            t = e.link;
        }
    }
    // Texts come after all the type records, because the links above rely on a chain's records
    // being adjacent.
    for (int32_t m = 0; m < n; ++m) {
        const tlc_symbol& s = tlc_symbols[static_cast<size_t>(members[static_cast<size_t>(m)])];
        tlc_patch(4 + 3 * m + 2, struct_emit_text(s.name));
        for (const auto& [at, t] : chains[static_cast<size_t>(m)])
            if (const char* name = tl_type_name(tlc_types, t)) tlc_patch(at + 4, struct_emit_text(name));
    }
    tlc_emit(REC_END);
}

int32_t tlc_struct_member(const char* struct_name, const char* member, int32_t* type)
{
    const char* scope = tlc_current_scope ? tlc_current_scope() : nullptr;
    // Functions already loaded are tried first, and the library is searched only when that finds
    // nothing.
    const tl_function* def = tl_fn_find(scope, struct_name, nullptr);
    if (!def) def = tl_autoload(nullptr, struct_name);
    if (!def) struct_failf("struct %s undefined\n", struct_name);
    // The length is tested before code[2] is read. Five words are the least a block can have: four
    // of header and the end record of a struct without members.
    if (def->rtype != TL_T_STRUCTDEF || def->nwords < 5 || def->code[2] != TLC_STRUCTDEF_MARK)
        struct_failf("function %s() is not a struct\n", struct_name);

    const int32_t* code = def->code;
    const int32_t words = def->nwords;
    const int32_t n = code[3];
    // The member count comes from the block itself, so each slot is also checked against the
    // block's length.
    for (int32_t m = 0; m >= 0 && m < n && 4 + 3 * m + 2 < words; ++m) {
        const char* name = tl_struct_text(def, code[4 + 3 * m + 2]);
        if (!name || std::strcmp(name, member) != 0) continue;
        // The chain outwards from its innermost type.
        std::vector<int32_t> chain;
        // Records are gathered from the outermost pointer inwards and built in reverse, since a
        // pointer type needs its target's index. For a pointer to a real scalar, the real scalar
        // is added first and the pointer to it second. The size test stops a chain that loops.
        for (int32_t at = code[4 + 3 * m + 1]; at >= 0 && at + TYPE_WORDS <= words && code[at] == REC_TYPE;
             at = code[at + 5]) {
            chain.push_back(at);
            if (chain.size() > static_cast<size_t>(TL_MAX_TYPES)) break;
        }
        int32_t built = -1;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const int32_t* r = code + *it;
            const int el = r[1], org = r[2], fn = r[3];
            if (el == TL_T_CLASS || el == TL_T_STRUCT) {
                const char* tname = tl_struct_text(def, r[4]);
                built = tl_type_add(tlc_types, el, tname ? tname : "", org, fn);
            } else if (el == TL_T_POINTER && built >= 0) {
                built = tl_type_pointer_to(tlc_types, org, fn, built);
            } else if (el == TL_T_POINTER) {
                // A pointer with no record behind it was declared without a target, so it gets the
                // default one.
                built = tl_type_pointer_default(tlc_types, org, fn);
            } else {
                built = tl_type_add_simple(tlc_types, el, org, fn);
            }
        }
        // No usable type record: the member is treated as a transmorphic matrix.
        if (built < 0) built = tl_type_add_simple(tlc_types, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
        if (type) *type = built;
        return m;
    }
    struct_failf("%s not found -- struct %s contains no such member\n", member, struct_name);
}

const char* tl_struct_name_at_lin(const tl_matrix* v, int64_t k)
{
    if (!v || v->cu2 != TL_STRUCT || !v->data || k < 0) return nullptr;
    // Widened before multiplying, so large dimensions do not overflow 32 bits.
    if (k >= static_cast<int64_t>(v->u1) * v->u2) return nullptr;
    const auto* inst = static_cast<tl_matrix* const*>(v->data)[k];
    if (!inst || !inst->name || inst->name->name2[0] == 0) return nullptr;
    return inst->name->name2;
}

const char* tl_struct_name_at(const tl_matrix* v, int32_t i, int32_t j)
{
    // The column needs its own check: in a 2 by 3 matrix, (0, 3) would give k = 3, which is
    // element (1, 0).
    if (!v || i < 0 || j < 0 || i >= v->u1 || j >= v->u2) return nullptr;
    return tl_struct_name_at_lin(v, static_cast<int64_t>(i) * v->u2 + j);
}
