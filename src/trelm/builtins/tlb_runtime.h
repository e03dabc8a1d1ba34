// Run-time controls and small services: Break interruption and the parked
// Break, -more-, the memory that Trelm objects use, the 100 timers, the
// column-major test hooks and the handler of the table's unused slots.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_runtime_rows();

// Switches Break interruption on or off and gives the previous state. A
// Break that arrived while it was off is parked and released when it goes
// back on.
bool tlb_breakintr_switch(bool on);

void tlb_setbreakintr(int32_t m);
void tlb_querybreakintr(int32_t m);
void tlb_breakkey(int32_t m);
void tlb_breakkeyreset(int32_t m);
void tlb_setmore(int32_t m);
void tlb_setmoreonexit(int32_t m);
void tlb_sys_memory(int32_t m);
void tlb_timer_clear(int32_t m);
void tlb_timer_on(int32_t m);
void tlb_timer_off(int32_t m);
void tlb_timer_value(int32_t m);
void tlb__testflopin(int32_t m);
void tlb__testflopout(int32_t m);
// The handler of every number that no built-in has: "null()", 3995.
void tlb_null(int32_t m);
