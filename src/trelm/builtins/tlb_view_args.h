// Which arguments of each built-in may be a view onto the dataset: one line
// per built-in of the table, one letter per argument.
//   'v'  a view is taken as its copy would be: read through it, and what the
//        built-in leaves in the argument goes back to the dataset
//   'a'  an array only: a view is refused with 3103 "view found where array
//        required" before anything is written
//   'c'  an array where the built-in uses the argument (an output or an
//        operand that other arguments ask for); refused with 3103 then, not
//        looked at otherwise
// A '*' after the last letter repeats it for every further argument. A line
// with a count holds for that argument count only, before the line
// without one. The machine never hands a view at an 'a' or 'c' argument
// to the handler as an array of its cells (tl_call_builtin), so the
// handler's own array test refuses it in the order of its checks.
// tests/unit/trelm/tlb_viewcopy_test.cpp calls every built-in with views
// and with their copies and holds each to its line; a line's note says why
// no call with a view can reach the built-in, where none can.
#pragma once
#include <cstdint>
#include <span>

struct tlb_view_rule {
    const char* name;
    const char* args;
    int32_t count = 0;         // the argument count the letters are for; 0: any
    const char* note = nullptr;
};

std::span<const tlb_view_rule> tlb_view_rules();
// The letter of argument k (from 1) of name called with m arguments: 'v',
// 'a' or 'c', or 0 when no line covers it.
char tlb_view_letter(const char* name, int32_t m, int32_t k);
// The arguments of a line (a bit for each, the last for it and all after it)
// that are 'a' or 'c': those at which a view is never handed over as an
// array of its cells.
uint32_t tlb_view_array_bits(const tlb_view_rule& r);
