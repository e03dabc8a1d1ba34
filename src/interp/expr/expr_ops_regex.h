// The evaluator's wildcard and regular-expression functions: strmatch(),
// regexm(), regexr() and regexs(), with the state that links regexs() to
// the last regexm(): the compiled program of the last pattern (reused while
// the same pattern comes again), that pattern's text and a copy of the last
// regexm() subject, which the recorded match positions point into.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct strl_gso;

// 1.0 when s matches the wildcard pattern (interp/text/regex.h), else 0.0; on
// the operands' bytes and lengths.
double expr_strmatch(const strl_gso* s, const strl_gso* pattern);
double expr_strmatch_cstr(const char* s, const char* pattern);

// 1.0 when re matches somewhere in s, else 0.0; the positions of the match
// stay recorded for regexs(). A pattern that does not compile gives 0.0.
double expr_regexm(const strl_gso* s, const strl_gso* re);
// s with the first match of re replaced by repl, whole however long; s
// itself (its text up to a NUL) when re does not match or does not compile.
// Null when memory runs out. *rc is 1 after Break, else 0.
strl_gso* expr_regexr(const strl_gso* s, const strl_gso* re, const strl_gso* repl, int32_t* rc);
// Subexpression n (0 the whole match) of the last regexm(); the empty text,
// with a message, when there is none to read or n is outside 0 to 9.
strl_gso* expr_regexs(double n);

// The same two on bytes, for callers that hold no string operands (the
// matrix language's regexm() and regexr() share this state): each text is
// read up to its first NUL. expr_regexr_text leaves the result in *out and
// gives false when memory ran out; *rc is 1 after Break, else 0.
double expr_regexm_text(std::string_view s, std::string_view re);
bool expr_regexr_text(std::string_view s, std::string_view re, std::string_view repl, std::string* out, int32_t* rc);

// Forgets the compiled pattern and the last regexm() subject with its
// match: a new session's regexs() reads no match of the last one.
void expr_regex_forget();

// Queries of the regular-expression state without strings: mode -101 the
// number of leading slots (0, 1, ...) that hold a recorded match, 0 to 10;
// -110 the length of the longest recorded subexpression (0 when none);
// -100 regexm() of the text in buffer against re. Other modes give 0.
double expr_regex_core(char* buffer, const char* re, const char* repl, double mode);
