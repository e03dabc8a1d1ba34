/*
 * Builds the code of one unit as a growing array of 32-bit words in the global tlc_unit. A word
 * whose final value is not yet known is emitted as a placeholder number right after tlc_mark has
 * noted its position. Later tlc_resolve_literal turns literal indexes into positions, and
 * tlc_tags_resolve turns tag numbers into jump targets. tlc_code_clear has to run before a new
 * unit, because old marks and tags hold positions in the old code. tl_code_clear_caches works on a
 * code array it is handed, not on tlc_unit.
 */
#include "trelm/compiler/tlc_emit.h"

#include <string>

#include "trelm/compiler/tlc_class.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"

tlc_code_unit tlc_unit;
int32_t tlc_compile_state = TLC_STATE_IDLE;

namespace {

[[noreturn]] void fail_named(const char* format, const char* name)
{
    char text[160];
    snprintf(text, sizeof text, format, name);
    tlc_fail(text);
}

void room_for(std::size_t words)
{
    // Tested by subtraction so that a huge word count cannot wrap round in a sum; the first test
    // keeps limit - words from going below zero.
    const auto have = tlc_unit.code.size();
    if (words > static_cast<std::size_t>(tlc_unit.limit) || have > static_cast<std::size_t>(tlc_unit.limit) - words)
        tlc_fail("program too long\n");
}

}  // namespace

void tlc_code_clear()
{
    tlc_unit.code.clear();
    tlc_unit.code.reserve(static_cast<std::size_t>(TLC_CODE_LIMIT));
    tlc_unit.limit = TLC_CODE_LIMIT;
    tlc_unit.marks.clear();
    tlc_unit.tags.clear();
    tlc_unit.continue_tag = TLC_TAG_UNDEFINED;
    tlc_unit.break_tag = TLC_TAG_UNDEFINED;
}

void tlc_emit(int32_t word)
{
    room_for(1);
    tlc_unit.code.push_back(word);
}

void tlc_emit_bytes(const void* bytes, std::size_t n)
{
    const std::size_t words = (n + 3) / 4;
    room_for(words);
    auto& code = tlc_unit.code;
    const std::size_t at = code.size();
    // Zero words are appended first, so the bytes after the data in the last word are zero: 5
    // bytes take (5 + 3) / 4 = 2 words, with 3 bytes of padding.
    code.resize(at + words, 0);
    if (n > 0) std::memcpy(code.data() + at, bytes, n);
}

void tlc_emit_string(const char* text)
{
    const std::size_t n = std::strlen(text) + 1;
    // Count and text are checked together, so a string that does not fit leaves no stray count
    // word. "abcd" is 5 bytes with its NUL and gets the count 2.
    room_for(1 + (n + 3) / 4);
    tlc_emit(static_cast<int32_t>((n + 3) / 4));
    tlc_emit_bytes(text, n);
}

void tlc_emit_fnref(const char* name)
{
    if (const char* colon = std::strstr(name, "::")) {
        // A member function: its class's hash lets the run time tell a
        // class recompiled since.
        const std::string cls(name, static_cast<std::size_t>(colon - name));
        const tl_function* def = tl_class_find(cls.c_str());
        tlc_emit(TL_OP_PUSH_FUNC_SCOPED);
        for (int i = 0; i < 3; ++i) tlc_emit(0);
        tlc_emit_string(name);
        tlc_emit(def->code[TL_CD_HASH]);
        return;
    }
    tlc_emit(TL_OP_PUSH_FUNC);
    for (int i = 0; i < 3; ++i) tlc_emit(0);
    tlc_emit_string(name);
}

int32_t tlc_patch(int32_t position, int32_t word)
{
    tlc_unit.code.at(static_cast<std::size_t>(position)) = word;
    return position;
}

void tlc_mark(uint8_t kind)
{
    if (tlc_unit.marks.size() >= static_cast<std::size_t>(TLC_MAX_MARKS)) tlc_fail("fixup table full\n");
    // The mark takes the position of the next word, so it must be made directly before that word
    // is emitted.
    tlc_unit.marks.push_back({tlc_code_length(), kind});
}

void tlc_resolve_literal(int32_t index, uint8_t kind)
{
    const int32_t here = tlc_code_length();
    for (auto& m : tlc_unit.marks) {
        if (m.pos == 0 || m.kind != kind) continue;
        int32_t& word = tlc_unit.code[static_cast<std::size_t>(m.pos)];
        if (word != index) continue;
        word = here;
        // The word now holds a position, which may equal the index of a later literal; the changed
        // kind keeps it from matching again.
        m.kind = TLC_MARK_DONE;
    }
}

int32_t tlc_tag_new(const char* name)
{
    auto& tags = tlc_unit.tags;
    if (tags.size() >= static_cast<std::size_t>(TLC_MAX_TAGS)) tlc_fail("too many branch points\n");
    tlc_tag_rec t{TLC_TAG_UNDEFINED, {}};
    if (name != nullptr) {
        if (std::strlen(name) >= static_cast<std::size_t>(TLC_TAG_NAME)) fail_named("%s:  tag name too long\n", name);
        std::strcpy(t.name, name);
    }
    tags.push_back(t);
    return static_cast<int32_t>(tags.size()) - 1;
}

int32_t tlc_tag_find(const char* name)
{
    const auto& tags = tlc_unit.tags;
    if (name != nullptr && name[0] != 0)
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (std::strcmp(tags[i].name, name) == 0) return static_cast<int32_t>(i);
    // A name not seen before gets an undefined tag, so a jump can be compiled before its target;
    // unnamed tags are new each time.
    return tlc_tag_new(name);
}

void tlc_tag_define(int32_t tag)
{
    tlc_tag_rec& t = tlc_unit.tags.at(static_cast<std::size_t>(tag));
    if (t.pos != TLC_TAG_UNDEFINED) {
        if (t.name[0] != 0) fail_named("%s:  tag multiply defined\n", t.name);
        tlc_fail("system failure:  redefined tag\n");
    }
    t.pos = tlc_code_length();
}

void tlc_tags_resolve()
{
    auto& code = tlc_unit.code;
    for (auto& m : tlc_unit.marks) {
        if (m.pos == 0 || m.kind != TLC_MARK_TAG) continue;
        int32_t& word = code[static_cast<std::size_t>(m.pos)];
        const tlc_tag_rec& t = tlc_unit.tags.at(static_cast<std::size_t>(word));
        if (t.pos == TLC_TAG_UNDEFINED) {
            if (t.name[0] != 0) fail_named("%s undefined tag\n", t.name);
            tlc_fail("system error:  UDpaddr\n");
        }
        word = t.pos;
        // From here on the word is an ordinary jump address: a second call skips it, and it can be
        // relocated when code moves.
        m.kind = TLC_MARK_JUMP;
    }
}

void tl_code_clear_caches(int32_t* code, int32_t count)
{
    // The walk begins after the release word and the version, which are not instructions.
    int32_t pos = 2;
    while (pos < count) {
        const int32_t op = code[pos];
        if (op == TL_OP_RET_VOID || op == TL_OP_REAL_POOL || op == TL_OP_STRING_POOL) return;
        const int32_t n = tl_op_length(code, pos, count);
        if (n == 0) return;  // damaged code: never write past its end
        if (op == TL_OP_PUSH_FUNC || op == TL_OP_CLASS_MEMBER || op == TL_OP_MCALL || op == TL_OP_PUSH_FUNC_SCOPED)
            code[pos + 1] = code[pos + 2] = code[pos + 3] = 0;
        pos += n;
    }
}

void tlc_clear_break()
{
    break_flag = 0;
    break_parked = 0;
}

void tlc_break_abort()
{
    if (err_reports_shown()) {
        out_level_scope level(OUT_ERROR);
        out_text("--Break--\n");
    }
    throw tlc_compile_failure{};
}

void tlc_compile_abort()
{
    if (tlc_compile_state == TLC_STATE_COMPILING) tlc_break_abort();
}
