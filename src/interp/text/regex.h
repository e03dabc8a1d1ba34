// Byte-oriented regular expressions and wildcard patterns.
//
// ovregcomp compiles a pattern (alternation |, concatenation, postfix * + ?,
// ^ $ . [set] [^set] (group) and backslash escapes; at most 9 groups) into a
// program; ovregexec finds the leftmost match in a NUL-terminated subject,
// preferring earlier alternatives and longer repetitions, and records where
// the whole match (slot 0) and each group start and end. A group inside a
// repetition keeps its last pass; a group that took no part keeps null
// pointers.
//
// Matching never recurses and never revisits a (node, position) pair, so it
// takes time and memory linear in the subject for a given pattern. It polls
// Break; an interrupted match reports no match and leaves break_flag set.
//
// Every failure prints "regexp: " and its message in the error style.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int REGEX_NSUB = 10;

struct regex_inst {
    uint8_t op;
    uint8_t ch;
    int32_t x;  // jump target, first choice, set index or capture slot
    int32_t y;  // second choice of a split
};

struct regex_prog {
    const char* startp[REGEX_NSUB];
    const char* endp[REGEX_NSUB];
    char regstart;        // every match starts with this byte, or 0
    char reganch;         // 1 when the only alternative starts with ^
    const char* regmust;  // a literal every match contains, or null
    int32_t regmlen;
    int32_t size;         // bytes the compact node form of the program takes
    // The matcher's form.
    std::vector<regex_inst> code;
    std::vector<std::vector<bool>> sets;
    std::string must;
    int32_t ncap;         // capture slots in use: 2 per group and 2 for the match
};

// The compiled pattern, or null after printing the message.
regex_prog* ovregcomp(const char* pattern);
// 1 when prog matches somewhere in subject, else 0 (no match, Break, or a
// null argument or damaged program, with its message).
int ovregexec(regex_prog* prog, const char* subject);
// The same for a subject of len bytes (which may hold NUL bytes; ^ and $
// then mean its first and last byte boundaries).
int ovregexec_n(regex_prog* prog, const char* subject, int64_t len);
void ovregfree(regex_prog* prog);
// ovregexec_n with the matcher chosen: 0 as ovregexec_n (a plain search
// with a step budget, then by the size of the work), 1 the backtracking one
// with marks, 2 the breadth-first one. Both give
// the same answer; tests compare them.
int ovregexec_with(regex_prog* prog, const char* subject, int64_t len, int matcher);

// Wildcard match of s (s_len bytes) against pattern (pattern_len bytes):
// * any run of bytes, ? one character (a valid UTF-8 sequence as a whole),
// a backslash before *, ? or a backslash takes that byte literally; a
// subject identical to the pattern always matches. 1 or 0 (0 after Break).
int expr_wildcard_match(const char* s, int s_len, const char* pattern, int pattern_len);
int expr_wildcard_match_n(const char* s, int s_len, const char* pattern, int pattern_len);
