#pragma once

#include "platform/StreamOutput.h"

#include <QByteArrayView>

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
        // Written in pieces, as nothing more may be had to join them in.
        (void)(WriteStandardError(program) && WriteStandardError(": out of memory\n"));
        return 1;
    }
}

} // namespace vialwright
