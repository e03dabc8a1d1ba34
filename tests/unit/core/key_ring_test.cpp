/*
 * Pushes key codes, text and whole command lines into the key ring and checks what the plain and
 * the editor reads give back, including breaks, closed input and lines withdrawn by owner. The
 * ring, its size and the hooks are globals, so the fixture allocates a small ring before each test
 * and resets this state afterwards. Hooks play the part of the event loop by queueing input while
 * a read waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"

namespace {

// The ring is sized from conslen; tests use a small one so that filling it is cheap.
class KeyRing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old size is saved first, and the new one is set before the allocation that reads it.
        saved_conslen_ = conslen;
        conslen = 15;  // 16 slots, 15 codes at most
        ASSERT_EQ(key_ring_alloc(nullptr), 0);
        beeps = 0;
        gui_hooks.beep = [] { ++beeps; };
        break_flag = 0;
    }
    void TearDown() override
    {
        key_ring_free();
        conslen = saved_conslen_;
        gui_hooks.beep = nullptr;
        gui_hooks.pump_events = nullptr;
        key_input_closed = 0;
        key_space_request = 0;
        break_flag = 0;
    }
    // Static so that the beep hook, a lambda without captures, can reach it.
    static inline int beeps = 0;
    int32_t saved_conslen_ = 0;
};

TEST_F(KeyRing, KeepsCapacityMinusOneCodesAndBeepsOnceForTheNext)
{
    // The sixteenth code, 'p', is dropped with one beep; 'a' to 'o' stay queued.
    for (int i = 0; i < 16; ++i) key_push(static_cast<uint32_t>('a' + i));
    EXPECT_EQ(key_ring_count(), 15);
    EXPECT_EQ(beeps, 1);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(key_ring_pop(), 'a' + i);
    EXPECT_FALSE(key_ring_nonempty());
}

TEST_F(KeyRing, HighBytesReadBackAsTheirByteValue)
{
    // As a signed char this byte is -23, so it must be widened without its sign to read back as
    // 233.
    key_push_str("\xE9");
    EXPECT_EQ(key_ring_pop(), 233);
}

TEST_F(KeyRing, SubCodeOfAFunctionKeyIsKept)
{
    key_push(16 | (120u << 8));  // F2
    EXPECT_EQ(key_ring_pop_edit(), 352);
    key_push(16 | (999u << 8));
    EXPECT_EQ(key_ring_pop_edit(), 0);
}

TEST_F(KeyRing, EditorCodesOfControlKeys)
{
    const struct {
        uint32_t code;
        int32_t expect;
    } cases[] = {{13, 10}, {3, 10}, {127, 338}, {1, 332}, {23, 341}, {5, 5}, {'x', 'x'}, {200, 200}};
    for (const auto& c : cases) {
        key_push(c.code);
        EXPECT_EQ(key_ring_pop_edit(), c.expect) << "code " << c.code;
    }
}

TEST_F(KeyRing, ACommandThatDoesNotFitIsRefusedWhole)
{
    EXPECT_EQ(key_push_command("0123456789abcde", 0), 1);  // 15 bytes and Enter exceed 15 codes
    EXPECT_EQ(key_ring_count(), 0);
    EXPECT_EQ(key_push_command("0123456789abc", 0), 0);  // 14 codes
    EXPECT_EQ(key_ring_count(), 14);
    EXPECT_EQ(key_push_command("x", 0), 1);  // needs 2, one is left
    EXPECT_EQ(key_ring_count(), 14);
}

TEST_F(KeyRing, TextPushedWhileMoreWaitsAnswersWithABlankAndStaysQueued)
{
    // The text arrives during the read itself. The read answers with a blank and consumes none of
    // the nine characters.
    gui_hooks.pump_events = [] { key_push_str("display 1"); };
    EXPECT_EQ(key_ring_pop_more(), 32);
    EXPECT_EQ(key_ring_count(), 9);
    EXPECT_EQ(key_ring_pop(), 'd');
}

TEST_F(KeyRing, BreakWhileWaitingGivesBreakCodeAndTheEditorSwallowsIt)
{
    // Static for the same reason as beeps, and set to zero below so that a repeated run starts
    // afresh.
    static int calls;
    calls = 0;
    gui_hooks.pump_events = [] {
        if (++calls == 1) util_break_request();
        else key_push('z');
    };
    polltime = 0;
    EXPECT_EQ(key_ring_pop(), KEY_BREAK);
    // The editor read does not return the break; it goes on waiting until a later pump supplies
    // 'z', and break_flag ends at 0.
    EXPECT_EQ(key_ring_pop_edit(), 'z');
    EXPECT_EQ(break_flag, 0);
    // The fixture does not restore polltime, so the test sets it itself.
    polltime = 10;
}

TEST_F(KeyRing, ClosedInputEndsAReadOfAnEmptyQueue)
{
    key_input_closed = 1;
    EXPECT_EQ(key_ring_pop_edit(), KEY_EOF);
}

}  // namespace

namespace {

// Tests for emptiness before each pop, because a pop from an empty ring waits for events.
std::vector<int32_t> drain_ring()
{
    std::vector<int32_t> out;
    while (key_ring_nonempty()) out.push_back(key_ring_pop());
    return out;
}

}  // namespace

TEST_F(KeyRing, WithdrawnLinesLeaveTheOthersInOrderWithTheNoteWhereTheFirstStood)
{
    // The ring's start is moved on first, so that the lines wrap round.
    for (int i = 0; i < 10; ++i) key_push('.');
    for (int i = 0; i < 10; ++i) key_ring_pop();
    ASSERT_EQ(key_push_command("a\xE9", 0), 0);  // a typed byte above 127: no owner's
    ASSERT_EQ(key_push_command_owned("x1", 0, 7), 0);
    ASSERT_EQ(key_push_command("c", 0), 0);
    ASSERT_EQ(key_push_command_owned("y", 1, 7), 0);
    ASSERT_EQ(key_push_command_owned("z", 0, 8), 0);
    EXPECT_EQ(key_ring_owned_lines(7), (std::vector<std::string>{"x1", "y"}));
    // Both lines of owner 7 go, but one note is left, in the place of "x1"; "y" leaves nothing
    // behind.
    EXPECT_EQ(key_ring_withdraw(7, "n"), 2);
    EXPECT_TRUE(key_ring_owned_lines(7).empty());
    EXPECT_EQ(key_ring_withdraw(7, "n"), 0);
    // E9 widened with its sign would be FFFFFFE9, with FFFF in the upper half. No line may be
    // taken for that owner's.
    EXPECT_EQ(key_ring_withdraw(0xFFFF, "n"), 0);
    const std::vector<int32_t> want{'a', 0xE9, 13, 255, 'n', 13, 'c', 13, 'z'};
    std::vector<int32_t> got;
    // Stops just before the Enter of "z", because the line's owner is reported as 8 only once that
    // Enter has been popped.
    for (size_t i = 0; i < want.size(); ++i) got.push_back(key_ring_pop());
    EXPECT_EQ(got, want);
    EXPECT_EQ(key_ring_line_owner(), 0);
    EXPECT_EQ(key_ring_pop(), 13);
    EXPECT_EQ(key_ring_line_owner(), 8);
    EXPECT_FALSE(key_ring_nonempty());
}

TEST_F(KeyRing, ANoteThatDoesNotFitIsLeftOut)
{
    ASSERT_EQ(key_push_command_owned("ab", 0, 3), 0);
    ASSERT_EQ(key_push_command("cdefghijk", 0), 0);
    // Withdrawing "ab" and its Enter leaves 10 of 15 codes in use. The note needs more than the 5
    // left, so it is omitted, yet the line still goes and is counted.
    EXPECT_EQ(key_ring_withdraw(3, "a note longer than the room"), 1);
    const std::vector<int32_t> want{'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 13};
    EXPECT_EQ(drain_ring(), want);
}
