// Between the heap and the heap inventory: while on, headers that the
// header cache cannot take stay allocated until it is switched off.
#pragma once

void tl_heap_defer_headers(bool on);
