#pragma once
// Counts the heap allocations of the benchmark program that includes it, by
// replacing the global operator new. Include it in exactly one source file of
// a program: the replacements are definitions.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline std::size_t count = 0;
inline std::size_t bytes = 0; // asked for, never given back: an upper bound of what is held
}

// Out of line like the deletes below: inlined, GCC pairs their malloc and free with
// new-expressions and reports a mismatch that is not there.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++allocation_counter::count;
    allocation_counter::bytes += size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    std::free(memory);
}

__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
