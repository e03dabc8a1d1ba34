// Compiling the primaries that involve names: variables, calls of built-in
// and user functions, calls through pointers, subscripts, struct members,
// ++ and --, casts, NULL and VOID; and the left side of an assignment.
//
// These work on the token array and type stack of tlc_expr. Failures print
// their message at the error level and throw tlc_compile_failure.
#pragma once
#include <cstdint>

#include "trelm/compiler/tlc_expr.h"

// The primary tokens from..to-1 that tlc_compile_range could not split.
void tlc_compile_primary(tlc_token_array& a, int32_t from, int32_t to);

// Pushes a variable.
void tlc_push_name(const char* name);
// Inside a member function: this.name for a member variable that nothing
// local hides (true), else nothing (false).
bool tlc_push_member_name(const char* name);
// A member variable or function of the class object whose type is on top.
void tlc_member_var(const char* cls, const char* member, int same_class);
void tlc_member_call(tlc_token_array& a, int32_t pos, int32_t end, int via_super);
// Compiles the argument list a[open..end-1], "(" ... ")"; returns the count.
int32_t tlc_args(tlc_token_array& a, int32_t open, int32_t end);
// Compiles name "(" ... ")" where name is at a[pos].
void tlc_call(tlc_token_array& a, int32_t pos, int32_t end);
// Compiles an assignment target; the value's type is on the type stack and
// is replaced by the target's.
void tlc_target(tlc_token_array& a, int32_t from, int32_t to);
// The target type when a value of type value may be stored into it; fails
// with "type mismatch" otherwise.
int32_t tlc_assign_check(int32_t target, int32_t value);

// Whether a[from..to-1] is a member chain: s.a, p->q.r, (x).a[i], ...
// min_links is the least number of "." or "->" links.
bool tlc_is_member_chain(const tlc_token_array& a, int32_t from, int32_t to, int min_links);
