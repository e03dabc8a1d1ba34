/*
 * Gives the machine's shared registers their single definition and starting values.
 */
#include "trelm/vm/tlv_vmstate.h"

int32_t tl_call_depth = -1;
int32_t tl_errcode = 0;
int32_t tl_first_errcode = 0;
int32_t tl_stmt_level = 0;
int32_t tl_generation = 2;
tl_vm_regs tl_regs = {};
int32_t tl_activity = 0;
