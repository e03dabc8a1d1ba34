/*
 * Builds small units of compiled words by hand, runs the optimiser over them and compares what is
 * left as disassembled text. Table rows go through check, which loads the code into the global
 * tlc_unit, optimises it in place and reads it back with listing. Addresses count words from the
 * start of the unit, so code begins at word 2, behind two header words. The unit outlives each
 * test, so a test that uses it loads or clears it first. Marks are compared along with the code,
 * since a jump that moves must take its mark with it.
 */
#include "trelm/compiler/tlc_optimize.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/output_capture.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"

namespace {

using words = std::vector<int32_t>;

bool is_jump(int32_t op) { return op == 1 || op == 10 || op == 28; }

// The operand positions of every jump in the unit.
std::set<int32_t> jump_operands()
{
    std::set<int32_t> s;
    // Steps by whole instructions, so an operand that happens to equal a jump opcode is not taken
    // for one: in {28, 10, 80} word 2 is a jump, and word 3, which holds 10, is passed over.
    for (int32_t i = 2; i < tlc_code_length(); i += tl_op_length(tlc_unit.code.data(), i))
        if (is_jump(tlc_unit.code[static_cast<std::size_t>(i)])) s.insert(i + 1);
    return s;
}

// Loads a unit: the two header words, then code from word 2, with a jump
// mark on every jump operand and a real-literal mark on the words at reals.
void load(const words& code, const std::set<int32_t>& reals = {})
{
    tlc_code_clear();
    tlc_emit(1420);
    tlc_emit(1400);
    tlc_unit.code.insert(tlc_unit.code.end(), code.begin(), code.end());
    // The code has to be in place before the marks, because jump_operands finds their positions by
    // walking tlc_unit.code.
    for (int32_t at : jump_operands()) tlc_unit.marks.push_back({at, TLC_MARK_JUMP});
    for (int32_t at : reals) tlc_unit.marks.push_back({at, TLC_MARK_REAL});
}

words body() { return words(tlc_unit.code.begin() + 2, tlc_unit.code.end()); }
// Jump operands print as unit positions although the text starts at word 2, so "jf 7" names the
// word at index 5 of body().
std::string listing()
{
    const words w = body();
    return tl_disasm(w.data(), static_cast<int32_t>(w.size()));
}

// A mark with position 0 counts as dead. Word 0 is a header word, so no operand can sit there.
std::set<int32_t> live_marks(uint8_t kind)
{
    std::set<int32_t> s;
    for (const auto& m : tlc_unit.marks)
        if (m.pos != 0 && m.kind == kind) s.insert(m.pos);
    return s;
}

struct opt_case {
    const char* what;
    words code;  // from word 2
    const char* want;  // from word 2, as text
};

// Besides the code, every jump left must still carry its mark and no mark
// may sit elsewhere.
void check(const opt_case& c)
{
    load(c.code);
    // The capture must be open before the optimiser runs, so that a stray diagnostic fails the
    // case.
    output_capture cap;
    tlc_optimise();
    EXPECT_EQ(listing(), c.want) << c.what;
    EXPECT_EQ(live_marks(TLC_MARK_JUMP), jump_operands()) << c.what;
    EXPECT_EQ(cap.text(), "") << c.what;
}

TEST(TlOptimize, PushesAndStoresBeforeAPop)
{
    // A store leaves its value on the stack, so a pop followed by a load of the same local only
    // drops that value and fetches it again; both can go. In the last row the jump to word 8 lands
    // on the load, which therefore stays. The store at word 5 takes over the pop at word 7,
    // everything behind it moves down one word, and the jump becomes "jf 7".
    const opt_case cases[] = {
        {"store, pop, load of the same local", {80, 5, 3, 2, 7, 3, 41, 30}, "push_one store 3 display ret_void"},
        {"store, pop, load of another local", {80, 5, 3, 2, 7, 4, 41, 30},
         "push_one store_pop 3 load 4 display ret_void"},
        {"push then pop vanish", {80, 6, 1, 7, 1, 2, 30}, "push_one store_pop 1 ret_void"},
        {"i++ as a statement keeps the increment", {7, 1, 8, 1, 2, 30}, "inc_slot 1 ret_void"},
        {"increments and decrements are skipped", {80, 5, 1, 9, 2, 8, 3, 2, 30},
         "push_one store_pop 1 dec_slot 2 inc_slot 3 ret_void"},
        {"store", {80, 5, 4, 2, 30}, "push_one store_pop 4 ret_void"},
        {"range store", {80, 80, 24, 4, 2, 30}, "push_one push_one range_store_slot_pop 4 ret_void"},
        {"subscript store", {80, 80, 94, 4, 2, 30}, "push_one push_one sub1_store_slot_pop 4 ret_void"},
        {"double-subscript store", {80, 80, 80, 92, 4, 2, 30},
         "push_one push_one push_one sub2_store_slot_pop 4 ret_void"},
        // A jump onto the pop keeps the pop and the store or push before it.
        {"pop that is a jump target", {80, 28, 7, 5, 4, 2, 30}, "push_one jf 7 store 4 pop ret_void"},
        {"load before a pop that is a jump target", {80, 28, 7, 7, 4, 2, 30}, "push_one jf 7 load 4 pop ret_void"},
        // A jump onto the load keeps it; the store still absorbs the pop.
        {"store, pop, load entered by a jump", {80, 28, 8, 5, 3, 2, 7, 3, 41, 30},
         "push_one jf 7 store_pop 3 load 3 display ret_void"},
    };
    for (const auto& c : cases) check(c);
}

TEST(TlOptimize, FusedInstructions)
{
    // Two instructions may merge only if no jump lands on the second one; a jump onto the first is
    // harmless, because the merged instruction starts at the same word. With the load at word 5
    // and the member at word 7, a jump to 5 still gives member_slot, while a jump to 7 keeps the
    // pair apart.
    const opt_case cases[] = {
        {"comparison then branch", {7, 1, 7, 2, 18, 28, 12, 80, 6, 3, 30},
         "load 1 load 2 lt pop_jf 12 push_one store_pop 3 ret_void"},
        {"branch entered by a jump", {7, 1, 7, 2, 18, 28, 12, 80, 28, 7, 30},
         "load 1 load 2 lt jf 12 push_one jf 7 ret_void"},
        {"same local twice", {7, 1, 7, 1, 21, 3}, "load 1 dup mul ret"},
        {"same local twice, the second a jump target", {80, 28, 7, 7, 1, 7, 1, 21, 3},
         "push_one jf 7 load 1 load 1 mul ret"},
        {"member of a member of a local", {7, 1, 140, 2, 140, 3, 41, 3}, "member2_slot 1 2 3 display ret"},
        {"member of a local", {7, 1, 140, 2, 41, 3}, "member_slot 1 2 display ret"},
        {"member of a local entered by a jump", {80, 28, 5, 7, 1, 140, 2, 41, 3},
         "push_one jf 5 member_slot 1 2 display ret"},
        {"member that is a jump target", {80, 28, 7, 7, 1, 140, 2, 41, 3}, "push_one jf 7 load 1 member 2 display ret"},
    };
    for (const auto& c : cases) check(c);
}

TEST(TlOptimize, JumpsAndUnreachableCode)
{
    // Expected addresses follow from the words removed before the target. In "jump to a return"
    // the branch aims at word 8. The two-word jmp at word 5 turns into a one-word ret and the
    // unreachable push_zero at word 7 goes, so the target becomes word 6. In the row with one
    // backward jump, the block at words 6 and 7 takes the place of the jmp that ended the unit.
    const opt_case cases[] = {
        {"jump to the next instruction", {80, 1, 5, 41, 3}, "push_one display ret"},
        {"jump to a return", {80, 28, 8, 1, 9, 79, 81, 3}, "push_one jf 6 ret push_missing ret"},
        {"branch threaded through a jump", {80, 28, 7, 80, 3, 1, 10, 79, 81, 3},
         "push_one jf 7 push_one ret push_missing ret"},
        {"code after a return", {80, 3, 80, 41, 2, 30}, "push_one ret"},
        {"a jumped-to label keeps the code before it", {28, 8, 80, 1, 9, 79, 41, 81, 3},
         "jf 7 push_one jmp 8 display push_missing ret"},
        {"the prologue moves in front of the body", {1, 7, 80, 41, 30, 105, 1, 0x78, 1, 4},
         "decl_real_scalar \"x\" push_one display ret_void"},
        {"a block reached by one backward jump moves to it", {28, 8, 80, 3, 79, 3, 81, 1, 6},
         "jf 6 push_one ret push_missing push_zero ret"},
        {"a block entered by two jumps stays", {28, 7, 80, 1, 10, 81, 41, 3, 79, 28, 10, 3},
         "jf 7 push_one jmp 10 push_missing display ret push_zero jf 10 ret"},
        {"a loop closing on its own start stays", {30, 80, 41, 1, 3}, "ret_void push_one display jmp 3"},
    };
    for (const auto& c : cases) check(c);
}

TEST(TlOptimize, DiagnosticsAndEndlessLoops)
{
    // A forward jump to a block that never ends is left alone, with a note.
    load({1, 5, 3, 80, 41});
    {
        output_capture cap;
        tlc_optimise();
        EXPECT_EQ(cap.text(), "optimize:  unterminated block not optimized\n");
    }
    // The block itself was not moved. The ret at word 4 was unreachable, and without it the jmp
    // led to the next instruction, so both are gone.
    EXPECT_EQ(listing(), "push_one display");

    // goto L with L: goto L, and two jumps to each other.
    const words loops[] = {{80, 1, 3, 3}, {80, 1, 5, 1, 3, 3}};
    for (const auto& code : loops) {
        load(code);
        output_capture cap(200);
        EXPECT_THROW(tlc_optimise(), tlc_compile_failure);
        EXPECT_EQ(cap.text(),
                  "optimizer:  too many recursive goto's\n"
                  "            (program probably contains endless loop)\n");
    }

    // The same through a label: L: goto L.
    tlc_code_clear();
    tlc_emit(1420);
    tlc_emit(1400);
    tlc_tag_define(tlc_tag_find("L"));
    tlc_emit(1);
    // The mark is set between the opcode and its operand, and tlc_tags_resolve runs once the label
    // and the jump are both in the unit.
    tlc_mark(TLC_MARK_TAG);
    tlc_emit(tlc_tag_find("L"));
    tlc_emit(30);
    tlc_tags_resolve();
    {
        output_capture cap(200);
        EXPECT_THROW(tlc_optimise(), tlc_compile_failure);
        EXPECT_NE(cap.text().find("too many recursive goto's"), std::string::npos);
    }

    load({80, 0, 3});
    output_capture cap;
    // The address of the next word is returned even though the message is printed.
    EXPECT_EQ(tlc_next_op(2), 3);
    EXPECT_EQ(cap.text(), "nxtopadr failed at li=2 i=3\n");
}

TEST(TlOptimize, DeleteKeepsAddressesAndMarks)
{
    // 2: 28 ->10, 4: 80, 5: 80, 6: 1 ->2, 8: 31 with a literal reference, 10: 30
    const words code = {28, 10, 80, 80, 1, 2, 31, 0, 30};
    load(code, {9});
    EXPECT_TRUE(tlc_is_target(10, 11));
    EXPECT_TRUE(tlc_is_target(2, 3));
    // The range is half-open and covers jump targets, not jumps: the targets here are 2 and 10,
    // and [3,10) holds neither.
    EXPECT_FALSE(tlc_is_target(3, 10));
    // Word 10 is a jump target, so an unforced delete refuses with 1 and leaves the code as it
    // was.
    EXPECT_EQ(tlc_delete(10, 11, false), 1);
    EXPECT_EQ(body(), code);

    // Two words go, so what lay behind them shifts by two: the branch target 10 becomes 8, and the
    // literal's mark moves from 9 to 7.
    EXPECT_EQ(tlc_delete(4, 6, false), 0);
    EXPECT_EQ(listing(), "jf 8 jmp 2 push_real 0 ret_void");
    EXPECT_EQ(live_marks(TLC_MARK_JUMP), (std::set<int32_t>{3, 5}));
    EXPECT_EQ(live_marks(TLC_MARK_REAL), std::set<int32_t>{7});

    // Forced: the jump onto the deleted branch lands on what follows it; the
    // mark of the branch's operand dies.
    EXPECT_EQ(tlc_delete(2, 4, true), 0);
    EXPECT_EQ(listing(), "jmp 2 push_real 0 ret_void");
    EXPECT_EQ(live_marks(TLC_MARK_JUMP), std::set<int32_t>{3});
    EXPECT_EQ(live_marks(TLC_MARK_REAL), std::set<int32_t>{5});
}

TEST(TlOptimize, Remap)
{
    const struct {
        // dest is the block's new start when it moves down, but the position just past its new end
        // when it moves up. The words it jumps over shift the other way by its length: with
        // [10,14) going to 4, word 10 becomes 4 and word 9 becomes 13.
        int32_t pos, start, end, dest, want;
    } cases[] = {
        // block [10,14) down to 4
        {3, 10, 14, 4, 3}, {4, 10, 14, 4, 8}, {9, 10, 14, 4, 13}, {10, 10, 14, 4, 4},
        {13, 10, 14, 4, 7}, {14, 10, 14, 4, 14},
        // block [4,8) up so that it ends at 12
        {3, 4, 8, 12, 3}, {4, 4, 8, 12, 8}, {7, 4, 8, 12, 11}, {8, 4, 8, 12, 4},
        {11, 4, 8, 12, 7}, {12, 4, 8, 12, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tlc_remap(c.pos, c.start, c.end, c.dest), c.want)
            << c.pos << " [" << c.start << "," << c.end << ") -> " << c.dest;
}

}  // namespace
