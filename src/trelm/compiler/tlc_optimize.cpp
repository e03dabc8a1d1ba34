#include "trelm/compiler/tlc_optimize.h"

#include <array>
#include <cstdio>
#include <new>
#include <vector>

#include "core/output.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"

namespace {

constexpr int MAX_THREAD_STEPS = 10000;

int32_t& word(int32_t pos) { return tlc_unit.code[static_cast<std::size_t>(pos)]; }
int32_t length() { return tlc_code_length(); }

void diagnostic(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_text(text);
}

bool is_live_jump(const tlc_mark_rec& m) { return m.pos != 0 && m.kind == TLC_MARK_JUMP; }

bool never_falls_through(int32_t op) { return op == TL_OP_JMP || op == TL_OP_RET || op == TL_OP_RET_VOID; }

// How many jumps land on each position, and the instruction before each
// instruction start, for one walk. The walk restarts after every rewrite,
// so the predecessors are found lazily, only as far as a lookup needs them,
// and the vectors keep their storage from walk to walk.
struct code_map {
    std::vector<int32_t> n;
    std::vector<int32_t> before;  // -1: none, or not an instruction start
    int32_t frontier = 2;         // before[] is filled below this position
    int32_t last = -1;            // the instruction that starts at frontier's predecessor

    void build()
    {
        const auto len = static_cast<std::size_t>(length());
        n.assign(len + 1, 0);
        for (const auto& m : tlc_unit.marks) {
            if (!is_live_jump(m)) continue;
            const int32_t a = word(m.pos);
            if (a >= 0 && a <= length()) ++n[static_cast<std::size_t>(a)];
        }
        if (before.size() < len + 1) before.resize(len + 1);
        frontier = 2;
        last = -1;
    }
    bool hit(int32_t pos) const { return pos >= 0 && pos < static_cast<int32_t>(n.size()) && n[static_cast<std::size_t>(pos)] > 0; }
    // The instruction whose successor is pos, or -1.
    int32_t instruction_before(int32_t pos)
    {
        if (pos < 2 || pos >= length()) return -1;
        while (frontier <= pos) {
            const int32_t next = frontier + tl_op_length(tlc_unit.code.data(), frontier);
            before[static_cast<std::size_t>(frontier)] = last;
            for (int32_t w = frontier + 1; w < next && w <= length(); ++w) before[static_cast<std::size_t>(w)] = -1;
            last = frontier;
            frontier = next;
        }
        return before[static_cast<std::size_t>(pos)];
    }
};

// The positions of the last four instructions visited, newest first.
struct history {
    std::array<int32_t, 4> pos{};
    int count = 0;
    void push(int32_t p)
    {
        for (int k = 3; k > 0; --k) pos[static_cast<std::size_t>(k)] = pos[static_cast<std::size_t>(k - 1)];
        pos[0] = p;
        if (count < 4) ++count;
    }
    int32_t at(int k) const { return k < count ? pos[static_cast<std::size_t>(k)] : -1; }
};

// Pass 1: 5 k, 2, 7 k becomes 5 k.
bool store_pop_load()
{
    int32_t prev2 = -1, prev = -1;
    for (int32_t i = 2; i < length(); i = tlc_next_op(i)) {
        if (word(i) == TL_OP_LOAD && prev >= 0 && word(prev) == TL_OP_POP && prev2 >= 0 &&
            word(prev2) == TL_OP_STORE && word(prev2 + 1) == word(i + 1) && tlc_delete(prev, i + 2, false) == 0)
            return true;
        prev2 = prev;
        prev = i;
    }
    return false;
}

// The instruction that precedes a pop once increments and decrements of
// locals are skipped, or -1.
int32_t before_skipping_inc_dec(const history& h)
{
    for (int k = 0; k < h.count; ++k) {
        const int32_t p = h.at(k);
        if (word(p) != TL_OP_INC_SLOT && word(p) != TL_OP_DEC_SLOT) return p;
    }
    return -1;
}

int32_t store_and_pop(int32_t op)
{
    switch (op) {
    case TL_OP_STORE: return TL_OP_STORE_POP;
    case TL_OP_RANGE_STORE_SLOT: return TL_OP_RANGE_STORE_SLOT_POP;
    case TL_OP_SUB1_STORE_SLOT: return TL_OP_SUB1_STORE_SLOT_POP;
    case TL_OP_SUB2_STORE_SLOT: return TL_OP_SUB2_STORE_SLOT_POP;
    default: return 0;
    }
}

// Follows the jump at i through unconditional jumps; true when its target
// changed.
bool thread_jump(int32_t i)
{
    int32_t target = word(i + 1);
    int steps = 0;
    while (target >= 2 && target + 1 < length() && word(target) == TL_OP_JMP) {
        if (++steps > MAX_THREAD_STEPS)
            tlc_fail("optimizer:  too many recursive goto's\n"
                     "            (program probably contains endless loop)\n");
        target = word(target + 1);
    }
    if (target == word(i + 1)) return false;
    word(i + 1) = target;
    return true;
}

// Moves the block that the jump at i leads to in place of the jump, when
// nothing else enters the block.
bool move_block(int32_t i, code_map& targets)
{
    const int32_t t = word(i + 1);
    if (t < 2 || t >= length() || targets.n[static_cast<std::size_t>(t)] != 1) return false;
    const int32_t before = targets.instruction_before(t);
    if (before < 0 || !never_falls_through(word(before))) return false;
    int32_t e = -1;
    for (int32_t j = t; j < length(); j = tlc_next_op(j))
        if (never_falls_through(word(j))) {
            e = j + tl_op_length(tlc_unit.code.data(), j);
            break;
        }
    if (e < 0) {
        diagnostic("optimize:  unterminated block not optimized\n");
        return false;
    }
    // A block that holds the jump itself (a loop closing on its own start)
    // stays where it is.
    if (t < i && e > i) return false;
    const int32_t L = e - t;
    const auto& code = tlc_unit.code;
    const auto at = [](int32_t p) { return static_cast<std::ptrdiff_t>(p); };
    // A jump onto the removed jump now lands on the moved block.
    const auto map = [&](int32_t pos) -> int32_t {
        if (pos == i) return t > i ? i : i - L;
        if (pos == i + 1) return 0;
        const int32_t moved = tlc_remap(pos, t, e, i);
        const bool in_block = pos >= t && pos < e;
        return !in_block && pos >= i + 2 ? moved - 2 : moved;
    };
    std::vector<int32_t> out;
    try {
        out.reserve(code.size() - 2);
    } catch (const std::bad_alloc&) {
        tlc_fail("out of memory\n");
    }
    const auto b = code.begin();
    if (t > i) {
        out.insert(out.end(), b, b + at(i));
        out.insert(out.end(), b + at(t), b + at(e));
        out.insert(out.end(), b + at(i + 2), b + at(t));
        out.insert(out.end(), b + at(e), code.end());
    } else {
        out.insert(out.end(), b, b + at(t));
        out.insert(out.end(), b + at(e), b + at(i));
        out.insert(out.end(), b + at(t), b + at(e));
        out.insert(out.end(), b + at(i + 2), code.end());
    }
    for (auto& m : tlc_unit.marks) {
        if (m.pos == 0) continue;
        const int32_t np = map(m.pos);
        if (np != 0 && m.kind == TLC_MARK_JUMP) out[static_cast<std::size_t>(np)] = map(word(m.pos));
        m.pos = np;
    }
    tlc_unit.code.swap(out);
    return true;
}

// One walk of pass 2; true after the first rewrite.
bool rewrite_once(code_map& targets)
{
    targets.build();
    history h;
    for (int32_t i = 2; i < length(); h.push(i), i = tlc_next_op(i)) {
        const int32_t op = word(i);
        const int32_t p = h.at(0);
        if (op == TL_OP_POP) {
            const int32_t q = before_skipping_inc_dec(h);
            if (q >= 0 && word(q) == TL_OP_LOAD) {
                if (tlc_delete(i, i + 1, false) == 0) {
                    tlc_delete(q, q + 2, true);
                    return true;
                }
            } else if (q >= 0 && store_and_pop(word(q)) != 0 && !targets.hit(i)) {
                word(q) = store_and_pop(word(q));
                tlc_delete(i, i + 1, false);
                return true;
            }
        }
        if (op == TL_OP_JMP || op == TL_OP_POP_JF || op == TL_OP_JF) {
            if (thread_jump(i)) return true;
            if (op == TL_OP_JMP) {
                const int32_t target = word(i + 1);
                if (target == i + 2) {
                    tlc_delete(i, i + 2, true);
                    return true;
                }
                if (target >= 2 && target < length() && word(target) == TL_OP_RET) {
                    word(i) = TL_OP_RET;
                    tlc_delete(i + 1, i + 2, true);
                    return true;
                }
            }
        }
        if (op == TL_OP_JF && p >= 0 && word(p) >= TL_OP_EQ && word(p) <= TL_OP_NE && !targets.hit(i)) {
            word(i) = TL_OP_POP_JF;
            return true;
        }
        if (p >= 0) {
            const int32_t pop = word(p);
            if (pop == TL_OP_LOAD && op == TL_OP_LOAD && word(p + 1) == word(i + 1) && !targets.hit(i)) {
                word(i) = TL_OP_DUP;
                tlc_delete(i + 1, i + 2, true);
                return true;
            }
            const int32_t pp = h.at(1);
            if (op == TL_OP_MEMBER && pop == TL_OP_MEMBER && pp >= 0 && word(pp) == TL_OP_LOAD && !targets.hit(p) &&
                !targets.hit(i)) {
                // 7 k, 140 a, 140 b: the opcode words of both 140s go.
                word(pp) = TL_OP_MEMBER2_SLOT;
                tlc_delete(i, i + 1, true);
                tlc_delete(p, p + 1, true);
                return true;
            }
            if (op == TL_OP_MEMBER && pop == TL_OP_LOAD && !targets.hit(i)) {
                const int32_t next = i + 2;
                if (next >= length() || word(next) != TL_OP_MEMBER) {
                    word(p) = TL_OP_MEMBER_SLOT;
                    tlc_delete(i, i + 1, true);
                    return true;
                }
            }
            if (never_falls_through(pop)) {
                int32_t j = i;
                while (j < length() && !targets.hit(j)) j = tlc_next_op(j);
                if (j > length()) j = length();
                if (j > i && tlc_delete(i, j, false) == 0) return true;
            }
        }
        if (op == TL_OP_JMP && move_block(i, targets)) return true;
    }
    return false;
}

}  // namespace

int32_t tlc_next_op(int32_t position)
{
    const int32_t next = position + tl_op_length(tlc_unit.code.data(), position);
    if (next < length() && (word(next) < 1 || word(next) > TL_OP_LAST)) {
        char text[80];
        snprintf(text, sizeof text, "nxtopadr failed at li=%d i=%d\n", position, next);
        diagnostic(text);
    }
    return next;
}

bool tlc_is_target(int32_t from, int32_t to)
{
    for (const auto& m : tlc_unit.marks) {
        if (!is_live_jump(m)) continue;
        const int32_t a = word(m.pos);
        if (a >= from && a < to) return true;
    }
    return false;
}

int tlc_delete(int32_t from, int32_t to, bool force)
{
    if (to <= from) return 0;
    if (!force && tlc_is_target(from, to)) return 1;
    const int32_t n = to - from;
    for (auto& m : tlc_unit.marks)
        if (m.pos >= from && m.pos < to) m.pos = 0;
    for (const auto& m : tlc_unit.marks) {
        if (!is_live_jump(m)) continue;
        int32_t& a = word(m.pos);
        // An address inside the range (only when forced) moves to what
        // follows it, like an address at its start.
        if (a >= to)
            a -= n;
        else if (a > from)
            a = from;
    }
    for (auto& m : tlc_unit.marks)
        if (m.pos > from) m.pos -= n;
    auto& code = tlc_unit.code;
    code.erase(code.begin() + from, code.begin() + to);
    return 0;
}

int32_t tlc_remap(int32_t position, int32_t start, int32_t end, int32_t dest)
{
    const int32_t n = end - start;
    if (position >= start && position < end) return dest < start ? dest + (position - start) : dest - (end - position);
    if (dest < start && position >= dest && position < start) return position + n;
    if (dest > end && position >= end && position < dest) return position - n;
    return position;
}

void tlc_optimise()
{
    while (store_pop_load()) {
    }
    code_map targets;
    while (rewrite_once(targets)) {
    }
}
