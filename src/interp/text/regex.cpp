/*
 * Compiles regular expressions and runs them over byte strings, and separately matches wildcard
 * patterns made of * and ?. A pattern is parsed into a tree of nodes, flattened into a list of
 * instructions and stored with hints about where a match can start and which text it must contain.
 * A search rejects subjects that lack that text, tries a short backtracking run, and if that gives
 * up continues with a marked backtracker or a breadth-first simulation, depending on the sizes.
 * Both kinds of matching poll for Break and answer no match once it is pressed.
 */
#include "interp/text/regex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/events.h"
#include "core/output.h"
#include "unicode/utf8text.h"

namespace {

// ---- Messages -------------------------------------------------------------------------

void regex_error(const char* message)
{
    out_level_scope level(OUT_ERROR);
    out_text("regexp: ");
    out_text(message);
    out_text("\n");
}

// ---- Compiler ---------------------------------------------------------------------------

enum : uint8_t { I_CHAR, I_ANY, I_SET, I_SPLIT, I_JMP, I_SAVE, I_BOL, I_EOL, I_MATCH };
// What a parse step reports upward through flagp. F_WIDTH: the part cannot match the empty string.
// F_SIMPLE: it takes exactly one byte, which matters to the size count alone. F_SPSTART: it begins
// with a * or ? piece, which makes compile look for a required literal.
enum { F_WIDTH = 1, F_SIMPLE = 2, F_SPSTART = 4 };
enum nkind : uint8_t { N_ALT, N_CAT, N_LIT, N_ANY, N_SET, N_BOL, N_EOL, N_GROUP, N_STAR, N_PLUS, N_QUEST };

// Children are indexes into parser::nodes, not pointers, because that vector may move its elements
// while the tree grows.
struct node {
    nkind kind;
    std::string lit;
    int32_t arg = 0;  // set index or group number
    std::vector<int32_t> kids;
};

// The bytes that end a run of ordinary characters in atom. "]" is not among them, so outside
// brackets it stands for itself.
constexpr const char* META = "^$.[()|?+*\\";
bool is_mult(char c) { return c == '*' || c == '+' || c == '?'; }

// Recursive descent over the pattern. Recursion goes one level per group,
// and there are at most 9 groups. size counts the bytes of the compact node
// form (3 per node plus operands), which bounds a program.
struct parser {
    const char* p = nullptr;
    // The next group number. Pair 0 is the whole match, so groups count from 1.
    int32_t npar = 1;
    int64_t size = 1;
    const char* err = nullptr;
    std::vector<node> nodes;
    std::vector<std::vector<bool>> sets;

    int32_t add(node n)
    {
        nodes.push_back(std::move(n));
        return static_cast<int32_t>(nodes.size() - 1);
    }
    // Keeps the first message. The -1 is passed up through each parse step, so parsing ends at the
    // first error.
    int32_t fail(const char* m)
    {
        if (!err) err = m;
        return -1;
    }

    // Parses alternatives separated by "|", either the whole pattern or the inside of a group
    // whose "(" atom has already consumed. Returns the node's index, or -1 after fail.
    int32_t reg(bool paren, int* flagp)
    {
        *flagp = F_WIDTH;
        int32_t parno = 0;
        if (paren) {
            if (npar >= REGEX_NSUB) return fail("too many ()");
            // The number is taken before the body is parsed, so groups are numbered by their
            // opening parenthesis: in "((a)b)" the outer group is 1 and the inner one 2.
            parno = npar++;
            size += 3;
        }
        node alt{N_ALT, {}, 0, {}};
        for (;;) {
            int flags;
            const int32_t br = branch(&flags);
            if (br < 0) return -1;
            alt.kids.push_back(br);
            // One alternative that can be empty makes the whole able to be empty.
            if (!(flags & F_WIDTH)) *flagp &= ~F_WIDTH;
            *flagp |= flags & F_SPSTART;
            if (*p != '|') break;
            ++p;
        }
        size += 3;
        if (paren) {
            if (*p != ')') return fail("unterminated ()");
            ++p;
        } else if (*p) {
            // branch stops without error only at NUL, "|" or ")", so what is left over here is a
            // ")" without its partner.
            return fail(*p == ')' ? "unmatched ()" : "internal error: junk on end");
        }
        const int32_t a = add(std::move(alt));
        if (!paren) return a;
        return add(node{N_GROUP, {}, parno, {a}});
    }

    int32_t branch(int* flagp)
    {
        *flagp = 0;
        size += 3;
        node cat{N_CAT, {}, 0, {}};
        while (*p && *p != '|' && *p != ')') {
            int flags;
            const int32_t pc = piece(&flags);
            if (pc < 0) return -1;
            *flagp |= flags & F_WIDTH;
            // Only the first piece decides how the branch starts.
            if (cat.kids.empty()) *flagp |= flags & F_SPSTART;
            cat.kids.push_back(pc);
        }
        // An empty alternative, as after the bar in "a|", is legal: a N_CAT without children,
        // which emits no code and matches the empty string.
        if (cat.kids.empty()) size += 3;
        return add(std::move(cat));
    }

    int32_t piece(int* flagp)
    {
        int flags;
        const int32_t at = atom(&flags);
        if (at < 0) return -1;
        const char op = *p;
        if (!is_mult(op)) {
            *flagp = flags;
            return at;
        }
        // Repeating an operand that can be empty could go round without consuming a byte, so
        // "(a*)*" is refused. "?" does not loop and accepts such an operand.
        if (!(flags & F_WIDTH) && op != '?') return fail("*+ operand could be empty");
        *flagp = op != '+' ? F_SPSTART : F_WIDTH;
        // The cost of the operator in the compact form. "ab*" counts 1 to start, 3 for the
        // alternation, 3 for the branch, 5 for each of the two letters and 3 for the simple star:
        // 20.
        size += op == '?' ? 9 : (flags & F_SIMPLE) ? 3 : 12;
        ++p;
        if (is_mult(*p)) return fail("nested *?+");
        return add(node{op == '*' ? N_STAR : op == '+' ? N_PLUS : N_QUEST, {}, 0, {at}});
    }

    // Parses a set after its "[" into 256 flags, one per byte value. atom has zeroed the flags
    // before the call, so they are only added to here.
    int32_t bracket(int* flagp)
    {
        bool negate = false;
        if (*p == '^') {
            negate = true;
            ++p;
        }
        std::vector<bool> set(256, false);
        int64_t count = 0;
        // Directly after "[" or "[^" these two are ordinary members: "[]a]" holds "]" and "a".
        if (*p == ']' || *p == '-') {
            set[static_cast<unsigned char>(*p++)] = true;
            ++count;
        }
        while (*p && *p != ']') {
            if (*p != '-') {
                set[static_cast<unsigned char>(*p++)] = true;
                ++count;
                continue;
            }
            ++p;
            // A "-" right before the closing bracket is a member, not a range.
            if (*p == ']' || *p == '\0') {
                set['-'] = true;
                ++count;
                continue;
            }
            // The low end is the byte before the "-" and is already in the set, so filling starts
            // one above it. "a-c" adds "b" and "c", and count goes from 1 to 3.
            const unsigned lo = static_cast<unsigned char>(p[-2]);
            const unsigned hi = static_cast<unsigned char>(*p);
            if (lo > hi) return fail("invalid [] range");
            for (unsigned c = lo + 1; c <= hi; ++c) set[c] = true;
            count += hi - lo;
            ++p;
        }
        if (*p != ']') return fail("unmatched []");
        ++p;
        // count is taken before negation and includes repeated members, so "[^a]" costs as much as
        // "[a]".
        size += 3 + count + 1;
        if (negate) {
            for (size_t c = 0; c < 256; ++c) set[c] = !set[c];
        }
        sets.push_back(std::move(set));
        *flagp |= F_WIDTH | F_SIMPLE;
        return add(node{N_SET, {}, static_cast<int32_t>(sets.size() - 1), {}});
    }

    // Parses one unit without its repetition operator. It consumes a byte first; the default case
    // steps back to reread it as part of a run.
    int32_t atom(int* flagp)
    {
        *flagp = 0;
        const char c = *p++;
        switch (c) {
        case '^': size += 3; return add(node{N_BOL, {}, 0, {}});
        case '$': size += 3; return add(node{N_EOL, {}, 0, {}});
        case '.':
            size += 3;
            *flagp |= F_WIDTH | F_SIMPLE;
            return add(node{N_ANY, {}, 0, {}});
        case '[': return bracket(flagp);
        case '(': {
            int flags;
            const int32_t r = reg(true, &flags);
            if (r < 0) return -1;
            *flagp |= flags & (F_WIDTH | F_SPSTART);
            return r;
        }
        case '\0':
        case '|':
        case ')': return fail("internal error: \\0|) unexpected");
        case '?':
        case '+':
        case '*': return fail("?+* follows nothing");
        case '\\':
            if (*p == '\0') return fail("trailing \\");
            size += 5;
            *flagp |= F_WIDTH | F_SIMPLE;
            // The escaped byte becomes a literal of its own, whatever it is, so a following
            // operator applies to it alone.
            return add(node{N_LIT, std::string(1, *p++), 0, {}});
        default: {
            --p;
            size_t len = strcspn(p, META);
            if (len == 0) return fail("internal error: strcspn 0");
            // A repetition binds to the last character only, so that one is left for the next
            // piece: "abc*" gives "ab" here and then "c" with the star.
            if (len > 1 && is_mult(p[len])) --len;
            *flagp |= F_WIDTH;
            if (len == 1) *flagp |= F_SIMPLE;
            size += 3 + static_cast<int64_t>(len) + 1;
            node n{N_LIT, std::string(p, len), 0, {}};
            p += len;
            return add(std::move(n));
        }
        }
    }
};

// Flattens the tree into instructions. Jump targets are indexes into code; those lying ahead are
// filled in once the code before them has been written.
struct emitter {
    const std::vector<node>& nodes;
    std::vector<regex_inst>& code;

    int32_t here() const { return static_cast<int32_t>(code.size()); }
    // Returns the index of the new instruction. Callers keep the index and not a reference, since
    // a later put may move the vector.
    int32_t put(uint8_t op, int32_t x = 0, int32_t y = 0, uint8_t ch = 0)
    {
        code.push_back(regex_inst{op, ch, x, y});
        return here() - 1;
    }

    // Alternatives and repetitions prefer their first choice (x of a split).
    void emit(int32_t i)
    {
        const node& n = nodes[static_cast<size_t>(i)];
        switch (n.kind) {
        // Each alternative but the last gets a split before it and a jump to the common end after
        // it. "a|b" as a whole pattern gives 0 save, 1 split to 2 or 4, 2 "a", 3 jump to 5, 4 "b",
        // 5 save, 6 match.
        case N_ALT: {
            std::vector<int32_t> jumps;
            for (size_t k = 0; k + 1 < n.kids.size(); ++k) {
                const int32_t split = put(I_SPLIT);
                code[static_cast<size_t>(split)].x = here();
                emit(n.kids[k]);
                jumps.push_back(put(I_JMP));
                code[static_cast<size_t>(split)].y = here();
            }
            emit(n.kids.back());
            for (int32_t j : jumps) code[static_cast<size_t>(j)].x = here();
            break;
        }
        case N_CAT:
            for (int32_t k : n.kids) emit(k);
            break;
        case N_LIT:
            for (char c : n.lit) put(I_CHAR, 0, 0, static_cast<uint8_t>(c));
            break;
        case N_ANY: put(I_ANY); break;
        case N_SET: put(I_SET, n.arg); break;
        case N_BOL: put(I_BOL); break;
        case N_EOL: put(I_EOL); break;
        // Group n stores its start in slot 2n and its end in slot 2n+1.
        case N_GROUP:
            put(I_SAVE, 2 * n.arg);
            emit(n.kids[0]);
            put(I_SAVE, 2 * n.arg + 1);
            break;
        // The split stands before the body and the jump returns to it, so zero rounds are
        // possible. Entering the body is the first choice, which makes the star greedy.
        case N_STAR: {
            const int32_t split = put(I_SPLIT);
            code[static_cast<size_t>(split)].x = here();
            emit(n.kids[0]);
            put(I_JMP, split);
            code[static_cast<size_t>(split)].y = here();
            break;
        }
        case N_PLUS: {
            const int32_t top = here();
            emit(n.kids[0]);
            // The body runs once before the split is reached. here() is still the split's own
            // index when the arguments are evaluated, so the second choice is the instruction
            // after it.
            put(I_SPLIT, top, here() + 1);
            break;
        }
        case N_QUEST: {
            const int32_t split = put(I_SPLIT);
            code[static_cast<size_t>(split)].x = here();
            emit(n.kids[0]);
            code[static_cast<size_t>(split)].y = here();
            break;
        }
        }
    }
};

// ---- Matchers -------------------------------------------------------------------------

// Work polled for Break: one tick per this many steps.
constexpr uint32_t POLL_STEPS = 256;

// Counts the steps of one search. Its callers treat false as the end of the search and report no
// match.
struct poller {
    uint32_t steps = 0;
    // False once Break has been pressed.
    bool step()
    {
        // The mask works as a remainder because POLL_STEPS is a power of two; another value would
        // need a real division.
        if ((++steps & (POLL_STEPS - 1)) == 0) {
            util_poll_tick();
            if (break_flag) return false;
        }
        return true;
    }
};

inline bool consumes(const regex_prog& prog, const regex_inst& in, const char* s, int64_t pos, int64_t len)
{
    // This test also guards the read of s[pos], so callers may ask at the end of the subject.
    if (pos >= len) return false;
    const auto c = static_cast<unsigned char>(s[pos]);
    switch (in.op) {
    case I_CHAR: return c == in.ch;
    case I_ANY: return true;
    case I_SET: return prog.sets[static_cast<size_t>(in.x)][c];
    default: return false;
    }
}

// Where an attempt may start: every position, only 0 when anchored, or only
// where the required first byte stands. -1 when no start is left.
int64_t next_start(const regex_prog& prog, const char* s, int64_t from, int64_t len)
{
    // from may equal len, since a pattern that can be empty also matches at the very end.
    if (from > len) return -1;
    if (prog.reganch) return from == 0 ? 0 : -1;
    if (prog.regstart) {
        // A required first byte cannot stand at the end of the subject.
        if (from >= len) return -1;
        const void* hit = memchr(s + from, prog.regstart, static_cast<size_t>(len - from));
        return hit ? static_cast<const char*>(hit) - s : -1;
    }
    return from;
}

// Backtracking that marks each (instruction, position) it has tried: a
// pair that failed once fails again, whatever the path to it, so each is
// visited at most once over all starts. Used where the marks are few.
struct job {
    // An entry is one of two things. With slot -1 it is a path still to try, from pc at position
    // val; otherwise it undoes a capture and pc is unused.
    int32_t pc;
    int32_t slot;  // >= 0: restore capture slot to val
    int64_t val;   // position, or the old capture
};

// With marks false nothing is marked and the search gives up (-1) after
// budget steps: most patterns match or fail long before that, and then
// the marks, whose clearing costs as much as a short search, are saved.
int bitstate(const regex_prog& prog, const char* s, int64_t len, int64_t* caps, bool marks = true,
             uint64_t budget = 0)
{
    thread_local std::vector<uint64_t> visited;
    thread_local std::vector<job> stack;
    // The scratch is kept for the next search, but not at the size a
    // subject of megabytes grew it to (32 MB of jobs for one such match),
    // which would stay with the process for good.
    struct scratch_trim {
        ~scratch_trim()
        {
            constexpr size_t keep = size_t{1} << 20;
            if (visited.capacity() * sizeof(uint64_t) > keep) std::vector<uint64_t>().swap(visited);
            if (stack.capacity() * sizeof(job) > keep) std::vector<job>().swap(stack);
        }
    } trim;
    // One more than len, because the position after the last byte can be reached too. With 10
    // instructions and 99 bytes there are 1000 marks, held in 16 words.
    const auto width = static_cast<uint64_t>(len + 1);
    const size_t bits = prog.code.size() * width;
    if (marks) visited.assign((bits + 63) / 64, 0);
    poller poll;
    uint64_t steps = 0;
    // Starts are tried from left to right and the first match returns, so the leftmost match wins.
    // The marks are not cleared between starts.
    for (int64_t start = next_start(prog, s, 0, len); start >= 0; start = next_start(prog, s, start + 1, len)) {
        std::fill(caps, caps + prog.ncap, -1);
        stack.clear();
        stack.push_back(job{0, -1, start});
        while (!stack.empty()) {
            const job j = stack.back();
            stack.pop_back();
            // The paths begun after this save have all failed, so the old capture is put back
            // before an older path resumes.
            if (j.slot >= 0) {
                caps[j.slot] = j.val;
                continue;
            }
            int32_t pc = j.pc;
            int64_t pos = j.val;
            for (;;) {
                if (marks) {
                    const uint64_t key = static_cast<uint64_t>(pc) * width + static_cast<uint64_t>(pos);
                    uint64_t& word = visited[key >> 6];
                    const uint64_t bit = uint64_t{1} << (key & 63);
                    if (word & bit) break;
                    word |= bit;
                } else if (++steps > budget) {
                    // -1 means undecided, unlike 0 for no match, and makes ovregexec_with run
                    // another matcher.
                    return -1;
                }
                // 0 and not -1: after Break no second matcher should begin.
                if (!poll.step()) return 0;
                const regex_inst& in = prog.code[static_cast<size_t>(pc)];
                bool go = true;
                switch (in.op) {
                case I_CHAR:
                case I_ANY:
                case I_SET:
                    go = consumes(prog, in, s, pos, len);
                    ++pc;
                    ++pos;
                    break;
                case I_SPLIT:
                    // The second choice waits on the stack, to be taken only if all that follows
                    // from the first one fails.
                    stack.push_back(job{in.y, -1, pos});
                    pc = in.x;
                    break;
                case I_JMP: pc = in.x; break;
                case I_SAVE:
                    // The undo entry goes above the paths pushed earlier and below those pushed
                    // later, so exactly the earlier ones see the old value.
                    stack.push_back(job{0, in.x, caps[in.x]});
                    caps[in.x] = pos;
                    ++pc;
                    break;
                case I_BOL:
                    go = pos == 0;
                    ++pc;
                    break;
                case I_EOL:
                    go = pos == len;
                    ++pc;
                    break;
                case I_MATCH: return 1;
                default: regex_error("regexp corruption"); return 0;
                }
                if (!go) break;
            }
        }
    }
    return 0;
}

// The threads of one position in priority order, each instruction at most
// once, with the captures of the consuming ones.
struct thread_list {
    // dense holds the instructions in priority order and sparse maps an instruction to its place
    // in dense. Row i of caps, ncap values wide, belongs to dense[i].
    std::vector<int32_t> dense;
    std::vector<int32_t> sparse;
    std::vector<int64_t> caps;
    int32_t ncap = 0;
    void init(size_t ninst, int32_t n)
    {
        dense.clear();
        dense.reserve(ninst);
        sparse.assign(ninst, -1);
        caps.assign(ninst * static_cast<size_t>(n), -1);
        ncap = n;
    }
    bool has(int32_t pc) const
    {
        // sparse may hold places left from an earlier position, so an entry counts only if dense
        // points back to it. That is why clearing dense alone empties the list.
        const int32_t i = sparse[static_cast<size_t>(pc)];
        return i >= 0 && static_cast<size_t>(i) < dense.size() && dense[static_cast<size_t>(i)] == pc;
    }
    // pc must not be in the list yet. The returned row is not initialised for this thread;
    // add_thread fills it for the instructions that need it.
    int64_t* add(int32_t pc)
    {
        sparse[static_cast<size_t>(pc)] = static_cast<int32_t>(dense.size());
        dense.push_back(pc);
        return &caps[(dense.size() - 1) * static_cast<size_t>(ncap)];
    }
};

// Follows the non-consuming instructions from pc at pos into list, in the
// order the backtracker would take them.
void add_thread(const regex_prog& prog, thread_list& list, int32_t pc0, int64_t pos, int64_t len, int64_t* cur,
                std::vector<job>& stack)
{
    stack.clear();
    // val stays 0 for paths, because this whole walk happens at the single position pos.
    stack.push_back(job{pc0, -1, 0});
    while (!stack.empty()) {
        const job j = stack.back();
        stack.pop_back();
        if (j.slot >= 0) {
            cur[j.slot] = j.val;
            continue;
        }
        int32_t pc = j.pc;
        for (;;) {
            // The path that came first has the higher priority, so a later arrival at the same
            // instruction is dropped. This also ends any cycle.
            if (list.has(pc)) break;
            int64_t* slot_caps = list.add(pc);
            const regex_inst& in = prog.code[static_cast<size_t>(pc)];
            bool go = true;
            switch (in.op) {
            case I_SPLIT:
                stack.push_back(job{in.y, -1, 0});
                pc = in.x;
                break;
            case I_JMP: pc = in.x; break;
            case I_SAVE:
                stack.push_back(job{0, in.x, cur[in.x]});
                cur[in.x] = pos;
                ++pc;
                break;
            case I_BOL:
                go = pos == 0;
                ++pc;
                break;
            case I_EOL:
                go = pos == len;
                ++pc;
                break;
            default:
                // A consuming instruction or a match ends the path. Its captures are copied
                // because cur goes on changing for the other paths.
                std::copy(cur, cur + list.ncap, slot_caps);
                go = false;
                break;
            }
            if (!go) break;
        }
    }
}

// Breadth-first simulation: all threads advance together over the subject,
// memory in the size of the program alone. For long subjects.
int pike(const regex_prog& prog, const char* s, int64_t len, int64_t* caps)
{
    const size_t ninst = prog.code.size();
    thread_list clist, nlist;
    clist.init(ninst, prog.ncap);
    nlist.init(ninst, prog.ncap);
    std::vector<int64_t> cur(static_cast<size_t>(prog.ncap));
    std::vector<job> stack;
    bool matched = false;
    poller poll;
    int64_t pos = 0;
    for (;;) {
        // After a match no new starts are added, since a later start cannot beat an earlier one.
        // The surviving threads go on, as they rank above the one that matched.
        if (!matched) {
            if (clist.dense.empty()) {
                // With no thread alive nothing depends on the bytes in between, so the search
                // jumps straight to the next possible start.
                pos = next_start(prog, s, pos, len);
                if (pos < 0) break;
            }
            // The new start joins behind the running threads and so has lower priority than all
            // earlier starts.
            if (next_start(prog, s, pos, len) == pos) {
                std::fill(cur.begin(), cur.end(), -1);
                add_thread(prog, clist, 0, pos, len, cur.data(), stack);
            }
        }
        if (clist.dense.empty()) break;
        nlist.dense.clear();
        for (size_t i = 0; i < clist.dense.size(); ++i) {
            if (!poll.step()) return 0;
            const int32_t pc = clist.dense[i];
            const regex_inst& in = prog.code[static_cast<size_t>(pc)];
            const int64_t* tcaps = &clist.caps[i * static_cast<size_t>(prog.ncap)];
            if (in.op == I_MATCH) {
                matched = true;
                std::copy(tcaps, tcaps + prog.ncap, caps);
                break;  // threads of lower priority are dropped
            }
            // Splits, jumps, saves and anchors are in the list too, but consumes answers false for
            // them; add_thread has already followed them.
            if (consumes(prog, in, s, pos, len)) {
                std::copy(tcaps, tcaps + prog.ncap, cur.begin());
                add_thread(prog, nlist, pc + 1, pos + 1, len, cur.data(), stack);
            }
        }
        std::swap(clist, nlist);
        // The pass at pos == len is still needed, because a match instruction is recognised only
        // when its thread is visited.
        if (pos >= len) break;
        ++pos;
    }
    return matched ? 1 : 0;
}

// Above this many (instruction, position) marks the breadth-first matcher
// runs instead, keeping memory small for long subjects.
constexpr uint64_t BITSTATE_MAX_MARKS = uint64_t{1} << 20;

}  // namespace

namespace {

// Parses, checks the size, emits the code and derives the start hints. Each failure it detects
// prints one message and returns null.
regex_prog* compile(const char* pattern)
{
    if (!pattern) {
        regex_error("NULL argument to ovregcomp");
        return nullptr;
    }
    parser ps;
    ps.p = pattern;
    int flags;
    const int32_t root = ps.reg(false, &flags);
    if (root < 0) {
        regex_error(ps.err);
        return nullptr;
    }
    if (ps.size >= 32767) {
        regex_error("regexp too big");
        return nullptr;
    }
    auto* prog = new (std::nothrow) regex_prog{};
    if (!prog) {
        regex_error("out of space");
        return nullptr;
    }
    prog->size = static_cast<int32_t>(ps.size);
    prog->sets = std::move(ps.sets);
    // Two slots per pair: npar counts the groups plus the whole match.
    prog->ncap = 2 * ps.npar;
    emitter em{ps.nodes, prog->code};
    // Slots 0 and 1 around the pattern record the whole match. The closing I_MATCH is also what
    // ovregexec_with checks for.
    em.put(I_SAVE, 0);
    em.emit(root);
    em.put(I_SAVE, 1);
    em.put(I_MATCH);

    // The start information of a single top-level alternative.
    const node& top = ps.nodes[static_cast<size_t>(root)];
    // With several alternatives no single first byte or literal is required of every match, so no
    // hints are set.
    if (top.kids.size() == 1) {
        const node& alt = ps.nodes[static_cast<size_t>(top.kids[0])];
        if (!alt.kids.empty()) {
            const node& first = ps.nodes[static_cast<size_t>(alt.kids[0])];
            // A repeated first character is a star, plus or question node and not N_LIT, so "a*b"
            // does not wrongly demand a leading "a".
            if (first.kind == N_LIT) prog->regstart = first.lit[0];
            else if (first.kind == N_BOL) prog->reganch = 1;
        }
        if (flags & F_SPSTART) {
            for (int32_t k : alt.kids) {
                const node& n = ps.nodes[static_cast<size_t>(k)];
                // Picks the longest literal directly in the branch, the later one on a tie. In
                // ".*ab.cd" both have two bytes and "cd" is taken. Literals under an operator or
                // in a group are not looked at.
                if (n.kind == N_LIT && n.lit.size() >= prog->must.size()) prog->must = n.lit;
            }
            if (!prog->must.empty()) {
                // regmust points into must, which therefore has to stay unchanged as long as the
                // program is used.
                prog->regmust = prog->must.c_str();
                prog->regmlen = static_cast<int32_t>(prog->must.size());
            }
        }
    }
    return prog;
}

}  // namespace

// The caller owns the program and releases it with ovregfree. Null means a message has been
// printed.
regex_prog* ovregcomp(const char* pattern)
{
    try {
        return compile(pattern);
    } catch (const std::bad_alloc&) {
        regex_error("out of space");
        return nullptr;
    }
}

void ovregfree(regex_prog* prog) { delete prog; }

int ovregexec_n(regex_prog* prog, const char* subject, int64_t len) { return ovregexec_with(prog, subject, len, 0); }

// Matcher 0 chooses by itself, 1 forces the marked backtracker and any other value the
// breadth-first one. len counts bytes, so the subject may contain NUL.
int ovregexec_with(regex_prog* prog, const char* subject, int64_t len, int matcher)
{
    if (!prog || !subject) {
        regex_error("NULL argument to ovregexec");
        return 0;
    }
    if (prog->code.empty() || prog->code.back().op != I_MATCH) {
        regex_error("corrupted regexp");
        return 0;
    }
    // Cleared before the first search step, so after a failed search no pointers from an earlier
    // subject remain.
    std::fill(prog->startp, prog->startp + REGEX_NSUB, nullptr);
    std::fill(prog->endp, prog->endp + REGEX_NSUB, nullptr);
    if (prog->regmust &&
        !memmem(subject, static_cast<size_t>(len), prog->regmust, static_cast<size_t>(prog->regmlen)))
        return 0;
    // Large enough for any compiled program, as the parser refuses a group once npar reaches
    // REGEX_NSUB.
    int64_t caps[2 * REGEX_NSUB];
    const uint64_t marks = prog->code.size() * static_cast<uint64_t>(len + 1);
    int r = -1;
    try {
        if (matcher == 0) {
            // Grows with the sum of both sizes, not their product: 7 instructions and 100 bytes
            // allow 4 * 107 + 256 = 684 steps.
            const uint64_t budget = 4 * (prog->code.size() + static_cast<uint64_t>(len)) + 256;
            r = bitstate(*prog, subject, len, caps, false, budget);
        }
        if (r < 0) {
            // With 20 instructions the marked backtracker serves subjects up to 52427 bytes, as 20
            // * 52428 is just below the limit; longer ones go to pike.
            const bool backtrack = matcher == 1 || (matcher == 0 && marks <= BITSTATE_MAX_MARKS);
            r = backtrack ? bitstate(*prog, subject, len, caps) : pike(*prog, subject, len, caps);
        }
    } catch (const std::bad_alloc&) {
        return 0;  // no room to search: no match
    }
    if (!r) return 0;
    for (int k = 0; 2 * k + 1 < prog->ncap; ++k) {
        // A group on a path not taken has no captures and keeps its null pointers.
        if (caps[2 * k] < 0 || caps[2 * k + 1] < 0) continue;
        prog->startp[k] = subject + caps[2 * k];
        // The end points one past the last byte. For "b(c)" on "abcd" pair 0 spans offsets 1 to 3
        // and pair 1 offsets 2 to 3.
        prog->endp[k] = subject + caps[2 * k + 1];
    }
    return 1;
}

int ovregexec(regex_prog* prog, const char* subject)
{
    // A null subject is passed on with length 0, so that the null check in ovregexec_with reports
    // it.
    return ovregexec_n(prog, subject, subject ? static_cast<int64_t>(strlen(subject)) : 0);
}

// ---- Wildcards ------------------------------------------------------------------------

namespace {

enum : uint8_t { W_STAR, W_ONE, W_BYTE };
// byte has a meaning for W_BYTE only.
struct wtoken {
    uint8_t kind;
    uint8_t byte;
};

std::vector<wtoken> wild_tokens(const char* p, int m, bool* has_one)
{
    std::vector<wtoken> t;
    *has_one = false;
    for (int i = 0; i < m; ++i) {
        const char c = p[i];
        // A backslash escapes only *, ? and itself; before anything else, or at the end, it is an
        // ordinary byte.
        if (c == '\\' && i + 1 < m && (p[i + 1] == '*' || p[i + 1] == '?' || p[i + 1] == '\\')) {
            t.push_back({W_BYTE, static_cast<uint8_t>(p[++i])});
        } else if (c == '*') {
            // A run of stars matches the same texts as one star, so one token is kept.
            if (t.empty() || t.back().kind != W_STAR) t.push_back({W_STAR, 0});
        } else if (c == '?') {
            t.push_back({W_ONE, 0});
            *has_one = true;
        } else {
            t.push_back({W_BYTE, static_cast<uint8_t>(c)});
        }
    }
    return t;
}

// The length of the character at s[at], which must lie before n. Bytes that do not decode count as
// one each, so the result is at least 1 and the caller always advances.
int char_bytes(const char* s, int at, int n)
{
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return 1;
    int32_t cp;
    int bytes;
    if (u8_decode_char(s + at, n - at, &cp, &bytes) != 0 || bytes < 1) return 1;
    return bytes;
}

// Every token but ? takes one byte: the last * seen absorbs one byte more
// after each mismatch, and no earlier choice needs revisiting.
int wild_greedy(const std::vector<wtoken>& t, const char* s, int n)
{
    const size_t m = t.size();
    // star_t is the token after the last star, SIZE_MAX before any star is seen; star_s is the
    // position where that star's share of the subject ends.
    size_t ti = 0, star_t = SIZE_MAX;
    int si = 0, star_s = 0;
    poller poll;
    for (;;) {
        if (ti < m && t[ti].kind == W_STAR) {
            star_t = ++ti;
            star_s = si;
            if (star_t == m) return 1;
            continue;
        }
        if (ti == m && si == n) return 1;
        if (ti < m && si < n) {
            if (t[ti].kind == W_ONE) {
                si += char_bytes(s, si, n);
                ++ti;
                continue;
            }
            if (static_cast<unsigned char>(s[si]) == t[ti].byte) {
                ++si;
                ++ti;
                continue;
            }
        }
        // No star to stretch, or it has already taken the whole subject.
        if (star_t == SIZE_MAX || star_s >= n) return 0;
        if (!poll.step()) return 0;
        // Gives the star one byte more and retries what follows it. For "*ab" on "aab" the first
        // try fails at the second "a"; with star_s 1 the rest matches.
        si = ++star_s;
        ti = star_t;
    }
}

// The general case, where ? may take several bytes: the set of pattern
// positions reachable at each subject position, position by position. A
// character is at most 4 bytes, so 5 rows suffice.
int wild_sets(const std::vector<wtoken>& t, const char* s, int n)
{
    const size_t m = t.size();
    constexpr int ROWS = 5;
    // Entry ti of row(si) says that the first ti tokens can match the first si bytes. The rows are
    // reused in a ring, position 5 taking the place of position 0.
    std::vector<uint8_t> rows(ROWS * (m + 1), 0);
    auto row = [&](int at) { return &rows[static_cast<size_t>(at % ROWS) * (m + 1)]; };
    row(0)[0] = 1;
    poller poll;
    for (int si = 0; si <= n; ++si) {
        uint8_t* r = row(si);
        bool any = false;
        for (size_t ti = 0; ti <= m; ++ti) {
            if (!r[ti]) continue;
            any = true;
            // A star may take nothing. The upward scan visits ti + 1 next, so the effect carries
            // on within the same pass.
            if (ti < m && t[ti].kind == W_STAR) r[ti + 1] = 1;
        }
        if (si == n) return r[m];
        // An empty row is not yet a failure: when ? takes a two-byte character at position 0, row
        // 1 stays empty and row 2 is set. Only if the next four rows are empty too is the match
        // lost.
        if (!any) {
            bool ahead = false;
            for (int k = 1; k < ROWS && !ahead; ++k)
                for (size_t ti = 0; ti <= m && !ahead; ++ti) ahead = row(si + k)[ti];
            if (!ahead) return 0;
        }
        for (size_t ti = 0; ti < m; ++ti) {
            if (!r[ti]) continue;
            if (!poll.step()) return 0;
            switch (t[ti].kind) {
            // The star takes this byte and stays the current token.
            case W_STAR: row(si + 1)[ti] = 1; break;
            case W_ONE: {
                const int len = char_bytes(s, si, n);
                if (si + len <= n) row(si + len)[ti + 1] = 1;
                break;
            }
            default:
                if (static_cast<unsigned char>(s[si]) == t[ti].byte) row(si + 1)[ti + 1] = 1;
                break;
            }
        }
        // The slot must be empty before the ring reaches it again for position si + 5.
        std::fill(r, r + m + 1, 0);
    }
    return 0;
}

}  // namespace

int expr_wildcard_match_n(const char* s, int s_len, const char* pattern, int pattern_len)
{
    if (s_len < 0) s_len = 0;
    if (pattern_len < 0) pattern_len = 0;
    // Equal texts match without looking at the pattern's special characters, so "a\*b" matches
    // itself as well as "a*b". The test for length 0 keeps memcmp from being called for empty
    // texts.
    if (s_len == pattern_len && (s_len == 0 || std::memcmp(s, pattern, static_cast<size_t>(s_len)) == 0)) return 1;
    bool has_one;
    const std::vector<wtoken> t = wild_tokens(pattern, pattern_len, &has_one);
    bool ascii = true;
    if (has_one)
        for (int i = 0; i < s_len && ascii; ++i) ascii = static_cast<unsigned char>(s[i]) < 0x80;
    // Only ? depends on character lengths. Without it, or when every subject byte is ASCII, each
    // non-star token takes one byte and the cheaper greedy matcher is exact.
    return has_one && !ascii ? wild_sets(t, s, s_len) : wild_greedy(t, s, s_len);
}

int expr_wildcard_match(const char* s, int s_len, const char* pattern, int pattern_len)
{
    return expr_wildcard_match_n(s, s_len, pattern, pattern_len);
}
