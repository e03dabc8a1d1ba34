// The bytes as a regular expression and a subject (the pattern up to the
// first line end, the subject after it): compiled, matched by both matchers,
// which must agree on the match and every recorded slot; then through the
// expression functions (regexm, regexs for every slot, regexr) and, with the
// pattern as a wildcard pattern, strmatch checked against a plain search.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/strl.h"
#include "harness.h"
#include "interp/expr/expr_ops_regex.h"
#include "interp/text/regex.h"
#include "unicode/utf8text.h"

namespace {

// Every way of matching, with a table of tried (token, position) pairs;
// small inputs only. The wildcard pattern's tokens: * any run, ? one
// character (a valid UTF-8 sequence whole), \*, \? and \\ literal.
struct wild_ref {
    const std::string &s, &p;
    std::vector<signed char> memo;
    wild_ref(const std::string& subject, const std::string& pattern)
        : s(subject), p(pattern), memo((s.size() + 1) * (p.size() + 1), -1)
    {
    }
    int char_len(size_t i) const
    {
        int32_t cp;
        int n;
        if (u8_decode_char(s.data() + i, static_cast<long>(s.size() - i), &cp, &n) != 0 || n < 1) return 1;
        return n;
    }
    bool at(size_t si, size_t pi)
    {
        signed char& m = memo[si * (p.size() + 1) + pi];
        if (m >= 0) return m;
        bool r;
        if (pi == p.size()) r = si == s.size();
        else if (p[pi] == '*') r = at(si, pi + 1) || (si < s.size() && at(si + 1, pi));
        else if (si == s.size()) r = false;
        else if (p[pi] == '?') r = at(si + static_cast<size_t>(char_len(si)), pi + 1);
        else if (p[pi] == '\\' && pi + 1 < p.size() && strchr("*?\\", p[pi + 1]))
            r = s[si] == p[pi + 1] && at(si + 1, pi + 2);
        else r = s[si] == p[pi] && at(si + 1, pi + 1);
        m = r;
        return r;
    }
};

strl_gso* text(const std::string& t) { return strl_gso_new(STRL_TEXT, static_cast<int64_t>(t.size()) + 1, t.data()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\n');
    std::string pattern = bytes.substr(0, cut);
    const std::string subject = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    fuzz_input input;

    if (pattern.find('\0') == std::string::npos) {
        if (regex_prog* prog = ovregcomp(pattern.c_str())) {
            const char* s = subject.data();
            const auto len = static_cast<int64_t>(subject.size());
            const int a = ovregexec_with(prog, s, len, 1);
            const char* sa[REGEX_NSUB * 2];
            std::memcpy(sa, prog->startp, sizeof prog->startp);
            std::memcpy(sa + REGEX_NSUB, prog->endp, sizeof prog->endp);
            const int b = ovregexec_with(prog, s, len, 2);
            if (a != b || std::memcmp(sa, prog->startp, sizeof prog->startp) ||
                std::memcmp(sa + REGEX_NSUB, prog->endp, sizeof prog->endp))
                abort();
            for (int k = 0; k < REGEX_NSUB; ++k) {
                if (!prog->startp[k] != !prog->endp[k]) abort();
                const char *b = prog->startp[k], *e = prog->endp[k];
                if (b && (b < s || e > s + len || b > e)) abort();
            }
            ovregfree(prog);
        }
    }

    strl_gso* sv = text(subject);
    strl_gso* pv = text(pattern);
    strl_gso* rv = text("<>");
    if (sv && pv && rv) {
        expr_regexm(sv, pv);
        for (int k = -1; k <= 10; ++k) strl_gso_release(expr_regexs(k));
        int32_t rc;
        if (strl_gso* r = expr_regexr(sv, pv, rv, &rc)) strl_gso_release(r);
        // The operands as the values hold them (a short text ends at a NUL).
        int64_t ns, np;
        const char* ps = strl_gso_text(sv, &ns);
        const std::string s_held(ps, static_cast<size_t>(ns)), p_held(strl_gso_text(pv, &np), static_cast<size_t>(np));
        if (s_held.size() <= 256 && p_held.size() <= 256) {
            wild_ref ref(s_held, p_held);
            if (expr_strmatch(sv, pv) != (s_held == p_held || ref.at(0, 0) ? 1.0 : 0.0)) abort();
        }
    }
    strl_gso_release(sv);
    strl_gso_release(pv);
    strl_gso_release(rv);
    return 0;
}
