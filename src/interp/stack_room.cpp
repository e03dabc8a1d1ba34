#include "interp/stack_room.h"

#include <pthread.h>

#include <cstdint>

namespace {
// The lowest address of this thread's stack (stacks grow down), 0 when
// unknown. Found once per thread.
uintptr_t stack_floor()
{
    thread_local uintptr_t floor = 0;
    thread_local bool known = false;
    if (known) return floor;
    known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return floor;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) floor = reinterpret_cast<uintptr_t>(addr);
    pthread_attr_destroy(&attr);
    return floor;
}
}  // namespace

size_t stack_room()
{
    const uintptr_t floor = stack_floor();
    // The frame address is on the real stack even where a sanitizer keeps
    // locals elsewhere.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (floor == 0) return SIZE_MAX;
    if (here <= floor) return 0;
    return here - floor;
}
