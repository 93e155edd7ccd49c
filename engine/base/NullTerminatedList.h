#pragma once
// The classic `create(a, b, c, nullptr)` argument lists: collects what follows
// `first` up to the null into a vector. The caller owns va_start and va_end.

#include <cstdarg>
#include <vector>

namespace engine {

template <typename T>
std::vector<T*> collectNullTerminated(T* first, std::va_list& rest)
{
    std::vector<T*> items;
    for (T* next = first; next; next = va_arg(rest, T*))
        items.push_back(next);
    return items;
}

} // namespace engine
