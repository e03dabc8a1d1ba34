/*
 * The emitter tests build code in the shared tlc_unit: tlc_code_clear empties it, then words,
 * marks and tags are appended and the outcome is compared as raw words or as a disassembly. A mark
 * or tag applies to the place where the next word will go, so it has to be recorded before that
 * word is emitted. Failing calls run through failure_of, which checks both the exception and the
 * printed message. Two further tests work outside that buffer, on hand-written code arrays and on
 * the break flags.
 */
#include "trelm/compiler/tlc_emit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "support/output_capture.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"

namespace {

std::vector<int32_t> words_of(std::initializer_list<int32_t> w) { return w; }
// The emitted code from word from on, as text.
std::string listing(int32_t from)
{
    // Jump operands print as they are stored, counted from the start of the code and not from word
    // from.
    return tl_disasm(tlc_unit.code.data() + from, static_cast<int32_t>(tlc_unit.code.size()) - from);
}

// Runs f, which must abort the compile, and returns what it printed.
template <class F>
std::string failure_of(F f)
{
    // The capture has to exist before f runs, since the message is printed ahead of the throw.
    output_capture cap;
    EXPECT_THROW(f(), tlc_compile_failure);
    return cap.text();
}

TEST(TlEmit, StringOperandsAndBytes)
{
    // A string takes length / 4 + 1 words, the first character in the lowest byte, so at least one
    // zero byte follows the text. "abc" fits one word with its zero, while "abcd" fills a word and
    // needs a second one holding just zeros.
    const struct {
        const char* text;
        std::vector<int32_t> words;  // after the count word
    } cases[] = {
        {"", {0}},
        {"abc", {0x00636261}},
        {"abcd", {0x64636261, 0}},
        {"abcdefg", {0x64636261, 0x00676665}},
    };
    for (const auto& c : cases) {
        tlc_code_clear();
        tlc_emit_string(c.text);
        ASSERT_EQ(tlc_code_length(), 1 + static_cast<int32_t>(c.words.size())) << c.text;
        EXPECT_EQ(tlc_unit.code[0], static_cast<int32_t>(c.words.size()));
        EXPECT_EQ(std::vector<int32_t>(tlc_unit.code.begin() + 1, tlc_unit.code.end()), c.words) << c.text;
        // tl_string_words takes the length without the zero byte and leaves out the count word.
        EXPECT_EQ(tl_string_words(static_cast<int32_t>(std::string(c.text).size())), static_cast<int32_t>(c.words.size()));
    }

    tlc_code_clear();
    const unsigned char five[] = {1, 2, 3, 4, 5};
    // Raw bytes get neither a count word nor an ending zero: five bytes give two words, the last
    // one padded, and zero bytes add nothing.
    tlc_emit_bytes(five, 5);
    tlc_emit_bytes(five, 0);
    EXPECT_EQ(tlc_unit.code, words_of({0x04030201, 0x00000005}));

    // The reference to a function: opcode, three cache words, the name; the
    // whole instruction walks as one.
    tlc_code_clear();
    tlc_emit_fnref("sqrtx");
    EXPECT_EQ(tlc_unit.code, words_of({TL_OP_PUSH_FUNC, 0, 0, 0, 2, 0x74727173, 0x78}));
    // One opcode, three cache words, a count and two name words make 7. A walker that misjudged
    // this length would take name words for opcodes.
    EXPECT_EQ(tl_op_length(tlc_unit.code.data(), 0), tlc_code_length());

    tlc_emit(TL_OP_PUSH_ONE);
    // The reference filled words 0 to 6, so the push is word 7; tlc_patch overwrites it and
    // returns its position.
    EXPECT_EQ(tlc_patch(7, TL_OP_PUSH_ZERO), 7);
    EXPECT_EQ(tlc_unit.code[7], TL_OP_PUSH_ZERO);
}

TEST(TlEmit, CodeLimit)
{
    tlc_code_clear();
    // Filling up to the limit itself is allowed; the failure comes with the word after it, and the
    // length then stays as it was.
    for (int32_t i = 0; i < TLC_CODE_LIMIT; ++i) tlc_emit(TL_OP_PUSH_ONE);
    EXPECT_EQ(tlc_code_length(), 20950);
    EXPECT_EQ(failure_of([] { tlc_emit(TL_OP_POP); }), "program too long\n");
    EXPECT_EQ(tlc_code_length(), 20950);

    // Multi-word appends fail whole when their last word would not fit.
    tlc_code_clear();
    // Two free words remain. "abcd" needs three with its count, and nine bytes need three as well,
    // so neither may leave a partial operand behind; "abc" needs exactly two.
    for (int32_t i = 0; i < TLC_CODE_LIMIT - 2; ++i) tlc_emit(TL_OP_PUSH_ONE);
    EXPECT_EQ(failure_of([] { tlc_emit_string("abcd"); }), "program too long\n");
    EXPECT_EQ(failure_of([] { tlc_emit_bytes("123456789", 9); }), "program too long\n");
    EXPECT_EQ(tlc_code_length(), TLC_CODE_LIMIT - 2);
    tlc_emit_string("abc");
    EXPECT_EQ(tlc_code_length(), TLC_CODE_LIMIT);
}

TEST(TlEmit, MarksAndLiteralReferences)
{
    tlc_code_clear();
    tlc_emit(TL_OP_PUSH_REAL);
    // The mark notes the position of the coming operand, here word 1, so it goes between the
    // opcode and the operand.
    tlc_mark(TLC_MARK_REAL);
    tlc_emit(1);  // real literal 1
    tlc_emit(TL_OP_PUSH_STR);
    tlc_mark(TLC_MARK_STRING);
    tlc_emit(1);  // string literal 1: a different pool
    tlc_emit(TL_OP_PUSH_REAL);
    tlc_mark(TLC_MARK_REAL);
    tlc_emit(0);
    tlc_emit(TL_OP_PUSH_REAL);
    tlc_mark(TLC_MARK_REAL);
    tlc_emit(1);
    tlc_emit(TL_OP_RET_VOID);
    // The nine words emitted so far end at position 9, and that position replaces index 1 in each
    // open real reference. Real index 0 and string index 1 must stay, as both the index and the
    // kind have to match.
    tlc_resolve_literal(1, TLC_MARK_REAL);
    EXPECT_EQ(listing(0), "push_real 9 push_str 1 push_real 0 push_real 9 ret_void");
    EXPECT_EQ(tlc_unit.marks[0].kind, TLC_MARK_DONE);
    EXPECT_EQ(tlc_unit.marks[1].kind, TLC_MARK_STRING);
    EXPECT_EQ(tlc_unit.marks[2].kind, TLC_MARK_REAL);
    EXPECT_EQ(tlc_unit.marks[3].kind, TLC_MARK_DONE);
    // A resolved reference is not touched again, though it now equals an
    // index of the same pool.
    tlc_emit(0);
    // The code is now 10 words long, so a second pass over word 1 would change its 9 to 10. The
    // done mark prevents that.
    tlc_resolve_literal(9, TLC_MARK_REAL);
    EXPECT_EQ(tlc_unit.code[1], 9);
    EXPECT_EQ(tlc_unit.marks[0].kind, TLC_MARK_DONE);

    tlc_code_clear();
    for (int i = 0; i < TLC_MAX_MARKS; ++i) tlc_mark(TLC_MARK_JUMP);
    EXPECT_EQ(failure_of([] { tlc_mark(TLC_MARK_JUMP); }), "fixup table full\n");
}

TEST(TlEmit, TagsResolveToPositions)
{
    tlc_code_clear();
    // Two words ahead of the first instruction show that tags resolve to positions from the start
    // of the code, and that unmarked words are left alone.
    tlc_emit(1420);
    tlc_emit(1400);
    const int32_t loop = tlc_tag_new(nullptr);
    // Looking up an unknown name creates the tag, which lets a jump name a label before its
    // definition; a later lookup gives the same tag.
    const int32_t label = tlc_tag_find("L");
    EXPECT_EQ(tlc_tag_find("L"), label);
    EXPECT_NE(tlc_tag_find("abcdefg"), label);  // 7 characters are allowed
    tlc_emit(TL_OP_JMP);
    tlc_mark(TLC_MARK_TAG);
    tlc_emit(label);  // forward reference
    // The tag takes the current code length as its position: loop becomes 4 here, and label
    // becomes 5 after the next push.
    tlc_tag_define(loop);
    tlc_emit(TL_OP_PUSH_ONE);
    tlc_tag_define(label);
    tlc_emit(TL_OP_JF);
    tlc_mark(TLC_MARK_TAG);
    tlc_emit(loop);
    tlc_tags_resolve();
    EXPECT_EQ(words_of({tlc_unit.code[0], tlc_unit.code[1]}), words_of({1420, 1400}));
    EXPECT_EQ(listing(2), "jmp 5 push_one jf 4");
    // Resolving turns tag marks into jump marks, so the operands are still known as code positions
    // afterwards.
    for (const auto& m : tlc_unit.marks) EXPECT_EQ(m.kind, TLC_MARK_JUMP);
}

TEST(TlEmit, TagFailures)
{
    const struct {
        void (*f)();
        const char* message;
    } cases[] = {
        {[] { tlc_tag_new("abcdefgh"); }, "abcdefgh:  tag name too long\n"},
        {[] { tlc_tag_define(tlc_tag_find("L")), tlc_tag_define(tlc_tag_find("L")); }, "L:  tag multiply defined\n"},
        {[] {
             // A tag made without a name has nothing to print, so defining it twice gives the
             // system failure text instead of the named message.
             const int32_t t = tlc_tag_new(nullptr);
             tlc_tag_define(t);
             tlc_tag_define(t);
         },
         "system failure:  redefined tag\n"},
        {[] {
             tlc_emit(TL_OP_JMP);
             tlc_mark(TLC_MARK_TAG);
             tlc_emit(tlc_tag_find("L"));
             tlc_tags_resolve();
         },
         "L undefined tag\n"},
        {[] {
             tlc_emit(TL_OP_JMP);
             tlc_mark(TLC_MARK_TAG);
             tlc_emit(tlc_tag_new(""));
             tlc_tags_resolve();
         },
         "system error:  UDpaddr\n"},
        {[] {
             // Unnamed tags use up the table too, so the lookup of a new name finds no free entry.
             for (int i = 0; i < TLC_MAX_TAGS; ++i) tlc_tag_new(nullptr);
             tlc_tag_find("L");
         },
         "too many branch points\n"},
    };
    for (const auto& c : cases) {
        // Clearing must drop tags and marks along with the code: one case defines L, and a later
        // one expects L to be undefined.
        tlc_code_clear();
        tlc_emit(1420);
        tlc_emit(1400);
        EXPECT_EQ(failure_of(c.f), c.message);
    }
}

TEST(TlEmit, ClearCachesWalksByInstructionLengths)
{
    // 138 with a name, 164, 163, 166, then a 37 whose name words hold what
    // looks like a 138, and code after the 30 is left alone.
    std::vector<int32_t> code = {1420, 1400,
                                 138, 7, 8, 9, 1, 0x61,
                                 164, 7, 8, 9, 1, 2, 3, 4, 5,
                                 163, 7, 8, 9, 1, 2, 3, 4,
                                 166, 7, 8, 9, 1, 0x62, 5,
                                 37, 2, 138, 7,
                                 30,
                                 138, 7, 8, 9};
    std::vector<int32_t> want = code;
    // These are the opcode positions, and the three words after each are its cache. The 138 at 34
    // is name data and the one at 37 lies behind the 30, so neither is in the list.
    for (int at : {2, 8, 17, 25})
        for (int k = 1; k <= 3; ++k) want[static_cast<std::size_t>(at + k)] = 0;
    tl_code_clear_caches(code.data(), static_cast<int32_t>(code.size()));
    EXPECT_EQ(code, want);

    // Damaged code ending inside an instruction is never written past.
    std::vector<int32_t> cut = {1420, 1400, 80, 164, 7, 8};
    // The 164 at word 3 would have its cache in words 4 to 6, but the array ends at word 5, so
    // even the two present cache words stay.
    tl_code_clear_caches(cut.data(), 6);
    EXPECT_EQ(cut, words_of({1420, 1400, 80, 164, 7, 8}));
    std::vector<int32_t> long_name = {1420, 1400, 138, 7, 8, 9, 1000};
    // Here the cache words do lie inside the array, but the name count of 1000 carries the
    // instruction far past the end, and so nothing is cleared.
    tl_code_clear_caches(long_name.data(), 7);
    EXPECT_EQ(long_name[3], 7);
}

TEST(TlEmit, BreakAbortsOnlyWhileCompiling)
{
    // The compile state is global and is put back at the end, so that later tests see the value
    // they would have had.
    const int32_t saved_state = tlc_compile_state;
    break_flag = 1;
    break_parked = 1;
    tlc_clear_break();
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(break_parked, 0);

    tlc_compile_state = TLC_STATE_EXECUTING;
    {
        output_capture cap;
        // While executing, the call has to return without printing or throwing; an exception here
        // would fail the test.
        tlc_compile_abort();
        EXPECT_EQ(cap.text(), "");
    }
    tlc_compile_state = TLC_STATE_COMPILING;
    EXPECT_EQ(failure_of([] { tlc_compile_abort(); }), "--Break--\n");
    tlc_compile_state = saved_state;
}

}  // namespace
