// How much of the thread's stack is left.
//
// The parts of the interpreter that recurse once per level of what they
// read (the expression compiler, nested brace blocks) bound their depth by
// count, and also stop while ample stack remains, since how much one level
// takes differs between builds (sanitizers make frames several times larger).
#pragma once
#include <cstddef>

// Bytes between the caller's frame and the end of the thread's stack; a
// large number when the stack's extent cannot be found.
size_t stack_room();

// Whether a recursing reader should stop here: less than a reserve is left
// for the work of the level it stops at (messages, cleanup). The reserve is
// 512 KB, or a quarter of a smaller stack.
bool stack_nearly_full();
