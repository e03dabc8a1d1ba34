/*
 * Runs wildcard matching and regular-expression matching, replacement and subexpression retrieval
 * for the expression evaluator, and offers the same regular-expression work on plain bytes.
 * Handlers take operands from the machine's stacks, call the expr_ functions and push the result.
 * The regular-expression paths share one static state, rs: prepare() keeps the last compiled
 * program, and a match copies its subject there because the program records positions as pointers
 * into the text. Subexpressions can be read only while that copy stands. A replacement matches
 * against text that does not outlive the call, so it withdraws the copy first.
 */
#include "interp/expr/expr_ops_regex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/text/regex.h"

namespace {

// A string operand's bytes.
std::string_view bytes_of(const strl_gso* v)
{
    int64_t n;
    const char* p = strl_gso_text(v, &n);
    return {p, static_cast<size_t>(n)};
}

// A string operand as the regular-expression functions read it: up to its
// first NUL byte.
std::string_view text_of(const strl_gso* v)
{
    std::string_view b = bytes_of(v);
    const size_t nul = b.find('\0');
    if (nul != std::string_view::npos) b = b.substr(0, nul);
    return b;
}

struct regex_state {
    regex_prog* prog = nullptr;
    std::string pattern;  // the text prog was compiled from (valid with prog)
    std::string subject;  // the last regexm() subject, which prog's positions point into
    // True only while prog's positions may be read. It is cleared before subject changes and
    // before a match on any other text.
    bool have_subject = false;
} rs;

// The program of re: the cached one when re is the pattern it came from,
// else a fresh compilation (false, after its message, when re does not
// compile; nothing is cached then).
bool prepare(std::string_view re)
{
    // The test of rs.prog is needed as well as the comparison: after a failed compilation the
    // pattern is empty and would equal an empty re.
    if (rs.prog && rs.pattern == re) return true;
    ovregfree(rs.prog);
    rs.prog = nullptr;
    rs.pattern.clear();
    try {
        const std::string text(re);
        rs.prog = ovregcomp(text.c_str());
        if (!rs.prog) return false;
        // This copy can throw after the compilation succeeded. The handler below then frees the
        // program, so that a program is never kept without its pattern text.
        rs.pattern = text;
    } catch (const std::bad_alloc&) {
        ovregfree(rs.prog);
        rs.prog = nullptr;
        return false;
    }
    return true;
}

double regexm_text(std::string_view s, std::string_view re)
{
    // A failed prepare() leaves rs.prog null, and that alone makes expr_regexs() refuse, whatever
    // have_subject says.
    if (!prepare(re)) return 0.0;
    // Cleared before the assignment, which may move or overwrite the bytes that earlier positions
    // point into. If it throws, the flag stays false.
    rs.have_subject = false;
    try {
        rs.subject.assign(s);
    } catch (const std::bad_alloc&) {
        return 0.0;
    }
    // Set whether or not the match succeeds; expr_regexs() then goes by the recorded slots. The
    // match must run on rs.subject and not on s, whose bytes the caller may release afterwards.
    rs.have_subject = true;
    return ovregexec_n(rs.prog, rs.subject.data(), static_cast<int64_t>(rs.subject.size())) ? 1.0 : 0.0;
}

// Joins up to three pieces into a new text with a closing NUL. Pieces "a", "X" and "d" give n = 3
// and an allocation of 4 bytes. Null means that the length or the allocation failed.
strl_gso* new_text(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    const uint64_t n = uint64_t{a.size()} + b.size() + c.size();
    // The sum is formed in 64 bits, and the NUL counts towards the limit: the longest text
    // accepted is 2147483646 bytes.
    if (n + 1 > static_cast<uint64_t>(INT32_MAX)) return nullptr;
    strl_gso* r = strl_gso_new(STRL_TEXT, static_cast<int64_t>(n) + 1, nullptr);
    if (!r || strl_is_status(r)) return nullptr;
    char* dst = const_cast<char*>(strl_gso_bytes(r));
    // An empty view may have no data pointer at all.
    if (!a.empty()) std::memcpy(dst, a.data(), a.size());
    if (!b.empty()) std::memcpy(dst + a.size(), b.data(), b.size());
    if (!c.empty()) std::memcpy(dst + a.size() + b.size(), c.data(), c.size());
    dst[n] = 0;
    return r;
}

// ---- Handlers: the first argument on top of its stack.

int32_t op_strmatch(expr_machine* m)
{
    const double r = expr_strmatch(m->str[-1], m->str[-2]);
    strl_gso_release(m->str[-1]);
    strl_gso_release(m->str[-2]);
    m->str -= 2;
    *m->num++ = r;
    // The result is pushed and the operands released even after Break, so the stacks are balanced
    // when 1 is returned.
    return break_flag ? 1 : 0;
}

int32_t op_regexm(expr_machine* m)
{
    const double r = expr_regexm(m->str[-1], m->str[-2]);
    strl_gso_release(m->str[-1]);
    strl_gso_release(m->str[-2]);
    m->str -= 2;
    *m->num++ = r;
    return break_flag ? 1 : 0;
}

// Takes three strings and leaves one: str drops by two and the result goes into the deepest slot.
// The operands are released only after expr_regexr() returns, as the result is built from their
// bytes. When it returns null, they stay on the stack.
int32_t op_regexr(expr_machine* m)
{
    int32_t rc = 0;
    strl_gso* r = expr_regexr(m->str[-1], m->str[-2], m->str[-3], &rc);
    if (!r) return 1;
    for (int k = 1; k <= 3; ++k) strl_gso_release(m->str[-k]);
    m->str -= 2;
    m->str[-1] = r;
    return rc;
}

// Moves from one stack to the other: the number is popped and the text pushed. A request that only
// prints a message still returns 0, because it yields an empty text rather than null.
int32_t op_regexs(expr_machine* m)
{
    strl_gso* r = expr_regexs(m->num[-1]);
    if (!r) return 1;
    --m->num;
    *m->str++ = r;
    return 0;
}

}  // namespace

double expr_strmatch(const strl_gso* s, const strl_gso* pattern)
{
    const std::string_view a = bytes_of(s), p = bytes_of(pattern);
    // The matcher takes int lengths, so a longer operand counts as no match instead of being cut
    // by the casts.
    if (a.size() > INT32_MAX || p.size() > INT32_MAX) return 0.0;
    return expr_wildcard_match(a.data(), static_cast<int>(a.size()), p.data(), static_cast<int>(p.size())) ? 1.0
                                                                                                       : 0.0;
}

double expr_strmatch_cstr(const char* s, const char* pattern)
{
    // A null pointer is read as the empty text, for the subject and the pattern alike.
    if (!s) s = "";
    if (!pattern) pattern = "";
    return expr_wildcard_match(s, static_cast<int>(strlen(s)), pattern, static_cast<int>(strlen(pattern))) ? 1.0
                                                                                                          : 0.0;
}

double expr_regexm(const strl_gso* s, const strl_gso* re) { return regexm_text(text_of(s), text_of(re)); }

strl_gso* expr_regexr(const strl_gso* s, const strl_gso* re, const strl_gso* repl, int32_t* rc)
{
    *rc = 0;
    const std::string_view subject = text_of(s);
    if (!prepare(text_of(re))) return new_text(subject);
    // The match below records pointers into the operand, which op_regexr() releases. Withdrawing
    // the subject keeps expr_regexs() from following them, so regexs() after regexr() finds no
    // match to read.
    rs.have_subject = false;
    rs.subject.clear();
    if (!ovregexec_n(rs.prog, subject.data(), static_cast<int64_t>(subject.size()))) {
        if (break_flag) *rc = 1;
        return new_text(subject);
    }
    // Slot 0 is the whole match. In "abcd" with "bc" matched, from is 1 and to is 3, and the
    // replacement "X" gives "aXd".
    const auto from = static_cast<size_t>(rs.prog->startp[0] - subject.data());
    const auto to = static_cast<size_t>(rs.prog->endp[0] - subject.data());
    return new_text(subject.substr(0, from), text_of(repl), subject.substr(to));
}

namespace {

std::string_view cut_at_nul(std::string_view b)
{
    const size_t nul = b.find('\0');
    return nul == std::string_view::npos ? b : b.substr(0, nul);
}

}  // namespace

double expr_regexm_text(std::string_view s, std::string_view re) { return regexm_text(cut_at_nul(s), cut_at_nul(re)); }

bool expr_regexr_text(std::string_view s, std::string_view re, std::string_view repl, std::string* out, int32_t* rc)
{
    *rc = 0;
    const std::string_view subject = cut_at_nul(s);
    try {
        if (!prepare(cut_at_nul(re))) {
            out->assign(subject);
            return true;
        }
        // Same rule as in expr_regexr(): the positions will point into the local text, which is
        // gone on return.
        rs.have_subject = false;
        rs.subject.clear();
        // The matcher reads a NUL-terminated subject.
        const std::string text(subject);
        if (!ovregexec_n(rs.prog, text.data(), static_cast<int64_t>(text.size()))) {
            if (break_flag) *rc = 1;
            out->assign(text);
            return true;
        }
        const auto from = static_cast<size_t>(rs.prog->startp[0] - text.data());
        const auto to = static_cast<size_t>(rs.prog->endp[0] - text.data());
        // r still views the caller's bytes when out is cleared, so repl must not point into *out.
        const std::string_view r = cut_at_nul(repl);
        out->clear();
        out->reserve(text.size() + r.size());
        out->append(text, 0, from).append(r).append(text, to, std::string::npos);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

strl_gso* expr_regexs(double n)
{
    int k = -1;
    // Admits n from 0 to 10 and drops the fraction, so 2.9 reads slot 2. Missing and negative
    // values leave k at -1; 10 passes here but is refused by the k <= 9 test below.
    if (!mv_is_missing(n) && -n >= -10 && -n <= 0) k = static_cast<int>(std::trunc(n));
    if (!rs.prog || !rs.have_subject) {
        {
            out_level_scope level(OUT_ERROR);
            out_text("a regular expression match function must be executed prior to retrieving a subexpression\n");
        }
        err_required("regexm");
        return new_text({});
    }
    // A slot with either pointer null holds no text, so asking for it ends in the numeric-list
    // message and an empty result.
    if (k >= 0 && k <= 9 && rs.prog->startp[k] && rs.prog->endp[k])
        return new_text(std::string_view(rs.prog->startp[k],
                                         static_cast<size_t>(rs.prog->endp[k] - rs.prog->startp[k])));
    err_numlist(125, 1);
    return new_text({});
}

double expr_regex_core(char* buffer, const char* re, const char* /*repl*/, double mode)
{
    // This mode replaces the recorded match, while the two others only read it. It needs no
    // earlier match, so it is handled before the state is tested.
    if (mode == -100) return buffer && re ? regexm_text(buffer, re) : 0.0;
    if (mode != -101 && mode != -110) return 0.0;
    if (!rs.prog || !rs.have_subject) return 0.0;
    if (mode == -101) {
        // Counting stops at the first empty slot: with slots 0, 1 and 3 filled the answer is 2.
        // The scan for the longest one below passes over gaps instead.
        int k = 0;
        while (k < REGEX_NSUB && rs.prog->startp[k] && rs.prog->endp[k]) ++k;
        return k;
    }
    int64_t longest = 0;
    for (int k = 0; k < REGEX_NSUB; ++k)
        if (rs.prog->startp[k] && rs.prog->endp[k])
            longest = std::max<int64_t>(longest, rs.prog->endp[k] - rs.prog->startp[k]);
    return static_cast<double>(longest);
}

namespace {

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"match", OP_STRMATCH, 2, 1, 0, 0, expr_by(op_strmatch)},
    {"strmatch", OP_STRMATCH, 2, 1, 0, 0},
    {"regex", OP_REGEXM, 2, 1, 0, 0, expr_by(op_regexm)},
    {"regexm", OP_REGEXM, 2, 1, 0, 0},
    {"regexr", OP_REGEXR, 3, 1, 1, 0, expr_by(op_regexr)},
    {"regexs", OP_REGEXS, 1, 0, 1, 0, expr_by(op_regexs)},
};

}  // namespace

// Names that share an opcode, such as match and strmatch, have the handler on one row only.
const expr_family expr_regex_functions = {"regex", MAIN_ROWS, {}, {}, {}, {}, {}};

void expr_regex_forget()
{
    ovregfree(rs.prog);
    rs.prog = nullptr;
    // Swapping with a temporary gives back the string's memory, which clear() would usually keep.
    std::string().swap(rs.pattern);
    std::string().swap(rs.subject);
    rs.have_subject = false;
}
