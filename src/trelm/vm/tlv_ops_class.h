// Class members at run time: static members through an object, member
// calls bound by position, virtual calls (through a given ancestor or by
// dynamic dispatch), the conversion to an ancestor class, and the
// constructor and destructor chains run when class values are made and
// freed.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_vm.h"

tl_function* tl_class_def_at(const tl_matrix* v, int32_t slot, int32_t hash);
int tl_class_member_resolve(tl_function* def, int32_t pos);
tl_function* tl_class_virtual_find(tl_function* def, const char* name);

// Runs f, whose single argument (the object) has just been pushed, from
// outside the dispatch loop; the registers come back as they were. Returns
// false when Break stopped it before it ran.
bool tl_call_with_self(tl_function* f);

// Runs f with its m arguments on top of the stack from inside an opcode
// handler; the result replaces them.
void tl_call_nested(tl_function* f, int32_t m);

void tl_class_run_constructors(tl_matrix* v);
void tl_class_run_destructors(tl_matrix* v);

void tl_ops_class_fill(tl_op_handler* t);
