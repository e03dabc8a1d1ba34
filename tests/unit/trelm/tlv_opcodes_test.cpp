#include "trelm/vm/tlv_opcodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TlOpcodes, FixedLengths)
{
    const struct {
        int32_t words;
        std::vector<int32_t> ops;
    } cases[] = {
        {1, {0, 2, 3, 11, 12, 13, 21, 30, 38, 39, 42, 45, 54, 78, 82, 118, 139, 150, 155, 169, -1}},
        {2, {1, 4, 5, 6, 7, 8, 9, 10, 24, 28, 31, 33, 40, 44, 57, 84, 89, 92, 94, 95, 96, 119, 121, 140}},
        {3, {25, 35, 55, 141, 167}},
        {4, {142}},
        {5, {165}},
        {8, {163}},
        {9, {164}},
    };
    for (const auto& c : cases)
        for (int32_t op : c.ops) {
            const int32_t code[] = {op, 0, 0, 0, 0, 0, 0, 0, 0};
            EXPECT_EQ(tl_op_length(code, 0), c.words) << "opcode " << op;
        }
}

TEST(TlOpcodes, InlineNameLengths)
{
    // Each instruction carries a name of 3 text words; the count word sits
    // after the fixed operands that precede it.
    const struct {
        int32_t words;  // with the 3-word name
        std::vector<int32_t> ops;
    } cases[] = {
        {5, {37, 97, 104, 111, 143, 146, 156, 159}},
        {6, {34, 120, 122, 137, 147, 149, 160, 162}},
        {8, {138}},
        {9, {166}},
        {6, {168}},
    };
    for (const auto& c : cases)
        for (int32_t op : c.ops) {
            std::vector<int32_t> code(12, 0);
            code[0] = op;
            const int32_t at = c.words - 3 - (op == 166 || op == 168 ? 2 : 1);
            code[static_cast<size_t>(at)] = 3;
            EXPECT_EQ(tl_op_length(code.data(), 0), c.words) << "opcode " << op;
        }
    // The word count is read where the instruction starts, not at word 0.
    const int32_t code[] = {80, 80, 37, 1, 0x636261, 2};
    EXPECT_EQ(tl_op_length(code, 2), 3);
    EXPECT_EQ(tl_string_words(3), 1);  // "abc" and its NUL
    EXPECT_EQ(tl_string_words(4), 2);  // "abcd" needs a second word for the NUL
    EXPECT_EQ(tl_string_words(0), 1);
}

TEST(TlOpcodes, DamagedNameCountStaysForward)
{
    const int32_t code[] = {37, -5};
    EXPECT_EQ(tl_op_length(code, 0), 2);
}

}  // namespace

// The listing steps over each instruction's operands, so an operand that
// happens to equal an opcode is never read as one, and a word that is no
// instruction stands out.
TEST(TlOpcodes, DisassemblyFollowsInstructionLengths)
{
    const struct {
        std::vector<int32_t> code;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{TL_OP_PUSH_REAL, TL_OP_RET, TL_OP_RET}, "push_real 3 ret"},
        {{TL_OP_MCALL, 1, 2, 3, 4, 5, 6, 7, 8, TL_OP_NEED_ROWVECTOR}, "mcall 1 2 3 4 5 6 7 8 need_rowvector"},
        {{TL_OP_FIND, 3, 1, 0x636261, TL_OP_RET}, "find 3 \"abc\" ret"},
        {{TL_OP_DECL, 2, 0x64636261, 0, TL_OP_POP}, "decl \"abcd\" pop"},
        {{TL_OP_VCALL_NAME, 1, 'x', TL_OP_RET, TL_OP_POP}, "vcall_name \"x\" 3 pop"},
        {{TL_OP_PUSH_FUNC_SCOPED, 7, 8, 9, 1, 'b', 5, TL_OP_RET}, "push_func_scoped 7 8 9 \"b\" 5 ret"},
        // Unassigned numbers and words outside the set, one word each.
        {{45, TL_OP_PUSH_ONE, 139, -1, 169, TL_OP_RET}, "?45 push_one ?139 ?-1 ?169 ret"},
        // An instruction the code ends inside of: every word left is shown raw.
        {{TL_OP_PUSH_ONE, TL_OP_MCALL, TL_OP_JMP, 2}, "push_one ?164 ?1 ?2"},
        {{TL_OP_DECL, 2, 0x61}, "?37 ?2 ?97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl_disasm(c.code.data(), static_cast<int32_t>(c.code.size())), c.text) << c.text;
}
