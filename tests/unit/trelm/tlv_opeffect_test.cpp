// Every opcode of the handler table keeps the stack effect its line of the
// opcode list declares: run on the entries it declares it works on, each
// tried with plain values of several kinds (tl_arity_probe.h), with the
// slots below them traps, a handler reads no entry below them, and when it
// succeeds it leaves the declared number of entries in their place and the
// instruction pointer on its last operand word.
//
// An opcode is run here when it stands alone: a fixed effect, at most one
// operand word and no inline name. Those with names, cached lookups or
// calls need a compiled function around them; the statement transcripts
// run them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "trelm/tl_arity_probe.h"
#include "trelm/tl_view_fixture.h"
#include "trelm/vm/tlv_opcodes.h"

namespace {

namespace ap = arity_probe;

struct op_line {
    const char* name;
    int32_t number, in, out;
};

#define OP_LINE(name, number, in, out) {#name, number, in, out},
constexpr op_line op_lines[] = {TL_OPCODE_LIST(OP_LINE)};
#undef OP_LINE

constexpr int OP_UNBALANCED = 12, OP_ASTRAY = 13;
constexpr int32_t OP_BELOW = 3, OP_ABOVE = 4, OP_SLOTS = 16;
// Every operand word: a code index past the instruction (where a literal
// waits, and where a taken jump lands as a fall-through would), and a frame
// slot that holds a value.
constexpr int32_t OP_W = 4;

// The words of the instruction op as the table measures it, and whether it
// carries an inline name (its length follows a count word).
int32_t op_words(int32_t op, bool* named)
{
    int32_t a[16] = {0, 0, op}, b[16] = {0, 0, op};
    for (int i = 3; i < 16; ++i) a[i] = 0, b[i] = 3;
    const int32_t n = tl_op_length(a, 2);
    *named = tl_op_length(b, 2) != n;
    return n;
}

// Runs op's handler on in entries in a child: an outcome, or OP_UNBALANCED
// or OP_ASTRAY for a success that leaves other than out entries, or the
// instruction pointer elsewhere than on its last word.
int op_probe(const op_line& l, int32_t words, const std::string& dir)
{
    const int32_t n = l.in;
    return ap::in_child(n + OP_ABOVE + OP_BELOW, dir, 20, [&](ap::traps& t) {
        // The instruction, then a string literal "a" at word OP_W.
        int32_t code[16] = {0, 0, l.number};
        for (int i = 3; i < 16; ++i) code[i] = OP_W;
        code[OP_W] = 1;
        code[OP_W + 1] = 'a';
        void* frame[OP_SLOTS];
        for (void*& s : frame) {
            tl_matrix* v = tl_new_real(1);
            v->lc = 1;
            s = v;
        }
        return ap::search(n, OP_ABOVE, tl_arity::AR_KINDS, 300, [&](const int32_t* kind, bool* refused) {
            tl_errcode = 0;
            tl_regs.bi_name = nullptr;
            tl_regs.code = code;
            tl_regs.ip = code + 2;
            tl_regs.frame = frame;
            tl_regs.nargs = OP_SLOTS;
            tl_arity::ar_push_args(t, n, OP_ABOVE, OP_BELOW, kind);
            void** const top = tl_stk.top;
            for (int32_t j = 0; j < OP_ABOVE; ++j) tl_stk.top[1 + j] = t.trap(n + j);
            const int32_t page = ap::run_guarded([&] { tl_op_table[l.number](); });
            *refused = tl_errcode != 0;
            if (page < 0 && !*refused) {
                if (tl_stk.top != top - l.in + l.out) _exit(OP_UNBALANCED);
                if (tl_regs.ip != code + 2 + words - 1) _exit(OP_ASTRAY);
            }
            return page;
        });
    });
}

using TlOpEffect = TlBuiltinsSession;

TEST_F(TlOpEffect, EveryStandaloneOpcodeKeepsItsDeclaredStackEffect)
{
    std::string dir = ::testing::TempDir() + "orvel_opfx_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    bool saw_add = false, saw_literal = false;
    for (const op_line& l : op_lines) {
        if (l.in < 0 || tl_op_table[l.number] == tl_op_unimplemented) continue;
        bool named = false;
        const int32_t words = op_words(l.number, &named);
        if (named || words > 2) continue;
        saw_add = saw_add || l.number == TL_OP_ADD;
        saw_literal = saw_literal || l.number == TL_OP_PUSH_STR;
        const int o = op_probe(l, words, dir);
        EXPECT_EQ(o, ap::CLEAN) << l.name << " (" << l.number << ") "
                                << (o == OP_UNBALANCED ? "leaves other than its declared entries"
                                    : o == OP_ASTRAY   ? "leaves the instruction pointer off its last word"
                                                       : ap::outcome_text(o));
    }
    // The walk reaches the operators and the opcodes with an operand word.
    EXPECT_TRUE(saw_add);
    EXPECT_TRUE(saw_literal);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
