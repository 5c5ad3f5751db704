#pragma once

#include <cstdio>
#include <new>

namespace vialwright {

// Memory is bounded by design; should it run out all the same, the user gets a reason and a
// failed exit rather than an abort.
template <typename Body>
[[nodiscard]] int RunTellingOutOfMemory(const char* program, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
}

} // namespace vialwright
