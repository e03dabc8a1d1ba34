#include "interp/exec/stack_room.h"

#include <pthread.h>

#include <cstdint>

namespace {
// This thread's stack: its lowest address (stacks grow down) and size, 0
// when unknown. Found once per thread.
struct stack_extent {
    uintptr_t floor = 0;
    size_t size = 0;
};

const stack_extent& extent()
{
    thread_local stack_extent e;
    thread_local bool known = false;
    if (known) return e;
    known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return e;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) e = {reinterpret_cast<uintptr_t>(addr), size};
    pthread_attr_destroy(&attr);
    return e;
}

constexpr size_t STACK_RESERVE = 512 * 1024;
}  // namespace

size_t stack_room()
{
    const uintptr_t floor = extent().floor;
    // The frame address is on the real stack even where a sanitizer keeps
    // locals elsewhere.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (floor == 0) return SIZE_MAX;
    if (here <= floor) return 0;
    return here - floor;
}

bool stack_nearly_full()
{
    // The lowest frame address with room left, found once per thread (0: the
    // stack is unknown, never full).
    thread_local uintptr_t lowest = 0;
    thread_local bool known = false;
    if (!known) {
        known = true;
        const stack_extent& e = extent();
        const size_t reserve = e.size / 4 < STACK_RESERVE ? e.size / 4 : STACK_RESERVE;
        if (e.floor != 0) lowest = e.floor + reserve;
    }
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < lowest;
}
